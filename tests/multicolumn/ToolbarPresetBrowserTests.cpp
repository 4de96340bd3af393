// The preset toolbar browser ("MCBToolbarPresetBrowser") over an indexed library, built from a
// document with the preset toolbar whose preset button opens it, on a private X server: the
// columns walked with the X server's pointer and keys, a chosen preset handed to the browser
// controller and loaded by the toolbar after its delay; the folders of the first column (types,
// subtypes, "Filter"), the instrument of the loaded preset or part, how a choice keeps the
// controller's filters in step, a dispatcher made to follow the browser, and the refusals.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBToolbarBrowser.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/builder/SlotCalls.h"
#include "tests/multicolumn/ColumnTexts.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;

namespace Corvane::Test
{
namespace
{

class Heard : public DeclarativeUI::Slots
{
public:
    Heard()
    {
        RegisterSlot<void(const std::string&)>("Path", DeclarativeUI::e_void_string,
                                               [this](const std::string& inText) { mPaths.push_back(inText); });
    }
    std::vector<std::string> mPaths;
};

// The browser of two columns of 140 pixels.
std::string BrowserElement(const std::string& inAttributes)
{
    return R"(<MCBToolbarPresetBrowser title="Presets" x="0" y="0" w="280" h="200" bg-color="FF15171C" close-on-click="0" )"
           R"(close-on-return="0" animation-duration-ms="0" zoomable-component="Scroll" list-container="Columns" )"
           R"(list-template="ColumnT" item-template="ItemT" )" +
           inAttributes +
           R"(><zoomablecomponent title="Scroll" attached_comp="Columns" x="0" y="0" w="280" h="200">)"
           R"(<smartcomponent title="Columns" x="0" y="0" w="280" h="200"/></zoomablecomponent>)"
           R"(<MCBBrowserlistcontainer title="ColumnT" x="0" y="0" w="140" h="200" bg-color="FF1E2129"/>)"
           R"(<MCBBrowsertextitem title="ItemT" list-names="" x="0" y="0" w="140" h="24" bg-color="FF1E2129" text-color="FFC8CDD6" )"
           R"(text-color-active="FFFFFFFF" bg-active-color="FF3D6FD9" bg-color-pre-selected="FF2D3A55" text-fontsize="13" )"
           R"(text-justify="l"/></MCBToolbarPresetBrowser>)";
}

// The toolbar (its five buttons, the save dialog it requires), the message popup, and the
// container its preset button opens, holding the browser (in place of "%" in inAround).
std::string Document(const std::string& inBrowserAttributes, const std::string& inAround = "%")
{
    const auto button = [](int inX) {
        return R"(x=")" + std::to_string(inX) + R"(" y="0" w="30" h="26" bg-color="FF323845" text-color="FFE6E9EF")";
    };
    const std::string browser = BrowserElement(inBrowserAttributes);
    std::string around = inAround;
    around.replace(around.find('%'), 1, browser);
    return R"(<rootnode><components x="0" y="0" w="420" h="300" bg-color="FF1B1E24">
      <browser_toolbar_preset title="Toolbar" x="10" y="10" w="400" h="30">
        <button title="Toolbar_Preset_Favorite" )" + button(0) + R"( text="L"/>
        <button title="Toolbar_Preset_Previous" )" + button(35) + R"( text="&lt;"/>
        <button title="Toolbar_Preset_Preset" x="70" y="0" w="220" h="26" bg-color="FF1E222A" text-color="FFE6E9EF" text-fontsize="14"/>
        <button title="Toolbar_Preset_Next" )" + button(295) + R"( text="&gt;"/>
        <button title="Toolbar_Settings_Button" )" + button(330) + R"( text="S"/>
      </browser_toolbar_preset>
      )" + std::string(kPresetSavePopupElement) + R"(
      )" + std::string(kMessagePopupElement) + R"(
      <toplevel title="PresetToolbarPopup Container" x="70" y="45" w="280" h="200" bg-color="FF23252B">)" + around +
           R"(</toplevel>
    </components>
    <actions><connect src="PresetToolbarPopup Container" signal="OpenFinished" dest="Presets" slot="OpenBrowser"/></actions>
    </rootnode>)";
}

class ToolbarPresetBrowser : public BrowserLibrary, public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    // Ordered by name: Amber Pad, Deep Bass, Glass Keys, Night Pad, Odd Lead.
    void BuildBrowser(const std::string& inBrowserAttributes = {}, const std::string& inAround = "%")
    {
        UseBuiltContent();
        Index({{"Core", "Amber Pad", "Pad", "Mara", "Atmosphere"},
               {"Core", "Deep Bass", "Bass", "Ivo", "Sub Bass"},
               {"Core", "Glass Keys", "Keys", "Ivo", "Bells"},
               {"Mine", "Night Pad", "Pad", "Me", "Choir", true},
               {"Mine", "Odd Lead", "Lead", "Me", "Solo Lead", true}});
        mManager.SetPresetRootFolder(BrowserLibrary::mFolder.Path().string());
        mPresetManager = &mManager;
        Load("Core", "Amber Pad", false);
        ASSERT_TRUE(Build(Document(inBrowserAttributes, inAround))) << Error();
        mToolbar = dynamic_cast<BrowserToolbarPreset*>(Find("Toolbar"));
        mBrowser = dynamic_cast<MCBToolbarBrowser*>(Find("Presets"));
        ASSERT_NE(mToolbar, nullptr);
        ASSERT_NE(mBrowser, nullptr);
        EXPECT_TRUE(DeclarativeUI::SignalConnector(*mBrowser, mHeard).Connect("ItemPathChanged", "Path"));
    }
    // The manager's loaded preset, as after a load of that library preset.
    void Load(const std::string& inBank, const std::string& inName, bool inUser, int32_t inInstrument = 37)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mBank = inBank;
        preset.mId.mIsFactory = !inUser;
        preset.mId.mInstrument = inInstrument;
        mManager.SetCurrentPreset(preset, {}, 0);
    }
    std::string FileOf(const std::string& inBank, const std::string& inName, bool inUser) const
    {
        return (std::filesystem::path(BrowserLibrary::mFolder.Path().string()) / PresetBrowserController::kOwnInstrumentFolder /
                (inUser ? "User" : "Factory") / inBank / inName)
            .lexically_normal()
            .string();
    }
    std::string Column(size_t inIndex) const { return ColumnText(*mBrowser, inIndex); }
    // The first column's folders, each with its presets: "All: Amber Pad, Deep Bass | Pad: ...".
    std::string Tree() const
    {
        std::string text;
        const MCBTreeNode* root = mBrowser->GetRootNode();
        for (uint64_t i = 0; root != nullptr && i < root->GetChildCount(); ++i)
        {
            const MCBTreeNode* folder = root->GetChild(i);
            text += (text.empty() ? "" : " | ") + std::string(folder->GetName()) + ":";
            for (uint64_t j = 0; j < folder->GetChildCount(); ++j)
                text += (j == 0 ? " " : ", ") + std::string(folder->GetChild(j)->GetName());
        }
        return text;
    }
    MCBTreeNode* Node(const std::string& inFolder, const std::string& inPreset) const
    {
        MCBTreeNode* folder = mBrowser->GetRootNode()->FindChild(inFolder);
        return folder == nullptr ? nullptr : folder->FindChild(inPreset);
    }
    // Chosen as a click on its row would choose it.
    void Choose(const std::string& inFolder, const std::string& inPreset)
    {
        MCBTreeNode* node = Node(inFolder, inPreset);
        ASSERT_NE(node, nullptr) << inFolder << "/" << inPreset;
        mBrowser->SelectItem(node, false, false);
    }
    void ClickRow(size_t inColumn, size_t inRow)
    {
        ASSERT_LT(inColumn, mBrowser->GetLists().size());
        IMCBBrowserItem* item = mBrowser->GetLists()[inColumn]->GetItem(inRow);
        ASSERT_NE(item, nullptr);
        const juce::Point<int> at = item->getScreenBounds().getCentre().translated(-30, 0);
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}));
        UiSession::RunUntil([] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); });
    }
    static std::string Names(const std::set<std::string>& inSelection)
    {
        std::string text;
        for (const std::string& name : inSelection)
            text += (text.empty() ? "" : ";") + name;
        return text;
    }
    void Like(const std::string& inName)
    {
        const std::string key = Sql("SELECT key_id FROM Preset_Id WHERE name = '" + inName + "';");
        ASSERT_TRUE(mController->SetFavorite(key, true, false, -1, true)) << inName;
    }
    // As the search bar searches.
    void Search(const std::string& inText)
    {
        mController->SetSearchText(inText);
        mController->filterPresetList(true, true);
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (const PresetRow& row : mController->GetFilters().mPresetList)
            names.push_back(row.id.mName);
        return names;
    }
    BrowserToolbarPreset* mToolbar = nullptr;
    MCBToolbarBrowser* mBrowser = nullptr;
    Heard mHeard;
};

TEST_F(ToolbarPresetBrowser, ThePresetButtonOpensTheColumnsAndAChosenPresetLoadsThroughTheToolbar)
{
    ASSERT_NO_FATAL_FAILURE(BuildBrowser());
    juce::Component* container = Find("PresetToolbarPopup Container");
    ASSERT_NE(container, nullptr);
    container->setVisible(false);
    ShowOnScreen();
    mView->toFront(true);

    // The preset button opens the container, whose opening opens the browser on the loaded preset.
    const juce::Point<int> button = static_cast<juce::Component*>(mToolbar->GetPresetButton())->getScreenBounds().getCentre();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(button.x), std::to_string(button.y), "click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return container->isShowing() && mBrowser->GetLists().size() >= 2; }, 20s));
    EXPECT_EQ(Column(0), "All*^, Bass, Keys, Lead, Pad");
    EXPECT_EQ(Column(1), "Amber Pad*^, Deep Bass, Glass Keys, Night Pad, Odd Lead");

    // A click on a folder shows its presets; a click on one chooses it: the controller's current
    // row, the toolbar's name at once, the load after the toolbar's delay.
    ASSERT_NO_FATAL_FAILURE(ClickRow(0, 4));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Column(1) == "Amber Pad, Night Pad"; }, 10s)) << Column(1);
    ASSERT_NO_FATAL_FAILURE(ClickRow(1, 1));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mManager.mLoadedPaths.empty(); }, 20s));
    EXPECT_EQ(mManager.mLoadedPaths, std::vector<std::string>{FileOf("Mine", "Night Pad", true)});
    EXPECT_EQ(mToolbar->GetPresetButton()->GetText(), "Night Pad");
    EXPECT_EQ(mController->GetModel().mCurrentPath, FileOf("Mine", "Night Pad", true));
    EXPECT_EQ(mHeard.mPaths, std::vector<std::string>{"PadNight Pad"}) << "its folder's name, then its own";
    // The controller's list follows the folder: the type "Pad".
    EXPECT_EQ(Names(mController->GetTypesController().mSelection), "Pad");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Amber Pad", "Night Pad"}));
    EXPECT_EQ(Column(0), "All, Bass, Keys, Lead, Pad*^");
    EXPECT_EQ(Column(1), "Amber Pad, Night Pad*^");
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "multicolumn", "toolbar-preset-browser"));

    // Keys: up to the first preset of the folder, return chooses it; left goes back to the folders.
    Load("Mine", "Night Pad", true);
    ASSERT_TRUE(XdoTool({"key", "--delay", "60", "Up", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mManager.mLoadedPaths.size() == 2; }, 20s)) << Column(1);
    EXPECT_EQ(mManager.mLoadedPaths.back(), FileOf("Core", "Amber Pad", false));
    EXPECT_EQ(mToolbar->GetPresetButton()->GetText(), "Amber Pad");
    ASSERT_TRUE(XdoTool({"key", "--delay", "60", "Left", "Up", "Up", "Up", "Up", "Right", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mManager.mLoadedPaths.size() == 3; }, 20s)) << Column(0) << " / " << Column(1);
    // Back under "All": the controller's filters are cleared.
    EXPECT_EQ(mManager.mLoadedPaths.back(), FileOf("Core", "Amber Pad", false));
    EXPECT_EQ(Names(mController->GetTypesController().mSelection), "");
    EXPECT_EQ(Listed().size(), 5u);

    // The browser's steps choose the neighbouring preset, which the toolbar loads in turn.
    for (const auto& [slot, name] : std::vector<std::pair<const char*, const char*>>{{"Next", "Deep Bass"},
                                                                                    {"Next", "Glass Keys"},
                                                                                    {"Previous", "Deep Bass"}})
    {
        const size_t before = mManager.mLoadedPaths.size();
        CallSlot<void()>(*mBrowser, slot);
        ASSERT_TRUE(UiSession::RunUntil([&] { return mManager.mLoadedPaths.size() == before + 1; }, 20s)) << slot;
        EXPECT_EQ(mManager.mLoadedPaths.back(), FileOf("Core", name, false)) << slot;
        EXPECT_EQ(mToolbar->GetPresetButton()->GetText(), name);
    }
    EXPECT_EQ(Column(1), "Amber Pad, Deep Bass*^, Glass Keys, Night Pad, Odd Lead");
}

TEST_F(ToolbarPresetBrowser, TheFirstColumnHoldsAllThenTheFilterWhileNarrowedThenTheTypes)
{
    ASSERT_NO_FATAL_FAILURE(BuildBrowser());
    const std::string all = "All: Amber Pad, Deep Bass, Glass Keys, Night Pad, Odd Lead";
    const std::string types = "Bass: Deep Bass | Keys: Glass Keys | Lead: Odd Lead | Pad: Amber Pad, Night Pad";
    const struct
    {
        const char* mWhat;
        std::function<void(PresetBrowserController&)> mNarrow;
        std::string mTree;
    } cases[] = {
        {"nothing", [](PresetBrowserController&) {}, all + " | " + types},
        // "Filter" holds the controller's result list, after "All".
        {"a search", [](PresetBrowserController& ioController) { ioController.SetSearchText("pad");
             ioController.filterPresetList(true, true);
         },
         all + " | Filter: Amber Pad, Night Pad | " + types},
        // One type is a folder, not a filter; two are a filter.
        {"one type", [](PresetBrowserController& ioController) { ioController.GetTypesController().SetSelection({"Pad"}, true); },
         all + " | " + types},
        {"two types",
         [](PresetBrowserController& ioController) { ioController.GetTypesController().SetSelection({"Pad", "Lead"}, true); },
         all + " | Filter: Amber Pad, Night Pad, Odd Lead | " + types},
        // The liked page is.
        {"the liked page",
         [this](PresetBrowserController& ioController) {
             Like("Glass Keys");
             ioController.SetLibraryFilter(Library::Liked, false);
         },
         all + " | Filter: Glass Keys | " + types},
        // The user page is no "Filter" of its own.
        {"the user page", [](PresetBrowserController& ioController) { ioController.SetLibraryFilter(Library::User, false); },
         all + " | " + types},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        mController->SetLibraryFilter(Library::All, false);
        mController->ClearFilters(true);
        c.mNarrow(*mController);
        mBrowser->RefreshData();
        EXPECT_EQ(Tree(), c.mTree);
    }
}

TEST_F(ToolbarPresetBrowser, TheLoadedPresetOrItsPartChoosesTheInstrumentAndTheDefaultItem)
{
    ASSERT_NO_FATAL_FAILURE(BuildBrowser());
    const struct
    {
        int32_t mLoaded;
        std::vector<int32_t> mParts;
        int32_t mPart;
        InstrumentId mInstrument;
        int32_t mMode;
    } cases[] = {
        {37, {}, 0, 37, 2},
        {0, {}, 0, 105, 2},
        {26, {}, 0, 26, 1},
        // A multi-part preset with part 2 selected: that part's instrument.
        {60, {37, 26}, 2, 26, 1},
        {60, {37, 26}, 0, 60, 2},
        {60, {37}, 2, 60, 2},
        // Only multi-part kinds have parts.
        {37, {26}, 1, 37, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mLoaded) + " part " + std::to_string(c.mPart));
        Load("Core", "Amber Pad", false, c.mLoaded);
        mManager.EditCurrentPreset().mChildren.clear();
        for (int32_t part : c.mParts)
            mManager.EditCurrentPreset().mChildren.emplace_back().mInstrument = part;
        mManager.SetCurrentPart(c.mPart);
        mBrowser->RefreshData();
        EXPECT_EQ(mBrowser->GetInstrumentId(), c.mInstrument);
        EXPECT_EQ(mBrowser->GetPresetMode(), c.mMode);
    }
    mManager.SetCurrentPart(0);

    // The loaded preset is found again in the folder the controller's filters name.
    const struct
    {
        std::function<void()> mState;
        const char* mSelected;   // folder/preset
        const char* mLastFolder;
    } defaults[] = {
        {[this] { Load("Mine", "Night Pad", true); }, "All/Night Pad", "All"},
        {[this] { mController->GetTypesController().SetSelection({"Pad"}, true); }, "Pad/Night Pad", "Pad"},
        {[this] { Search("night"); }, "Filter/Night Pad", "Filter"},
        // Not in the filtered folder: that folder, chosen as a folder.
        {[this] { Search("lead"); }, "Filter", "Filter"},
        // Not listed at all: the first preset of "All".
        {[this] {
             mController->ClearFilters(true);
             Load("Gone", "Gone", false);
         },
         "All/Amber Pad", "All"},
    };
    for (const auto& d : defaults)
    {
        SCOPED_TRACE(d.mSelected);
        d.mState();
        mBrowser->RefreshData();
        const MCBTreeNode* selected = mBrowser->GetSelectedNode();
        ASSERT_NE(selected, nullptr);
        const std::string shown = selected->IsLeaf()
                                      ? std::string(selected->GetParent()->GetName()) + "/" + std::string(selected->GetName())
                                      : std::string(selected->GetName());
        EXPECT_EQ(shown, d.mSelected);
        EXPECT_EQ(mBrowser->GetLastFolderName(), d.mLastFolder);
    }
}

TEST_F(ToolbarPresetBrowser, AChoiceKeepsTheControllersFiltersInStepWithItsFolder)
{
    // Listed types become their subtypes (taxonomy order, only those holding presets), before the
    // other types; a type the instrument lacks is ignored, pieces are kept as written.
    ASSERT_NO_FATAL_FAILURE(BuildBrowser(R"(show-subtypes-for-types="Pad;Organ; Lead;Bass")"));
    mBrowser->RefreshData();
    ASSERT_EQ(Tree(), "All: Amber Pad, Deep Bass, Glass Keys, Night Pad, Odd Lead | Choir: Night Pad | "
                      "Atmosphere: Amber Pad | Sub Bass: Deep Bass | Keys: Glass Keys | Lead: Odd Lead");
    const struct
    {
        std::function<void()> mBefore;
        const char* mFolder;
        const char* mPreset;
        const char* mTypes;
        const char* mSubtypes;
        const char* mSearch;
        std::vector<std::string> mListed;
    } steps[] = {
        // A subtype of a listed type narrows the subtypes filter.
        {{}, "Choir", "Night Pad", "", "Choir", "", {"Night Pad"}},
        // Another folder while another filter is set: the filters go first, then the folder narrows.
        {{}, "Lead", "Odd Lead", "Lead", "", "", {"Odd Lead"}},
        // "All" after another folder clears every filter and the search text.
        {[this] { Search("o"); }, "All", "Deep Bass", "", "", "", {"Amber Pad", "Deep Bass", "Glass Keys", "Night Pad", "Odd Lead"}},
        {{}, "Keys", "Glass Keys", "Keys", "", "", {"Glass Keys"}},
        // A second choice in the same folder leaves the filters alone.
        {[this] { Search("zz"); }, "Keys", "Glass Keys", "Keys", "", "zz", {}},
        {{}, "Sub Bass", "Deep Bass", "", "Sub Bass", "", {"Deep Bass"}},
        // The liked page: a preset it does not hold in another folder makes the filters go; the
        // liked presets are not narrowed to the folder.
        {[this] {
             Like("Glass Keys");
             mController->SetLibraryFilter(Library::Liked, false);
             Search("keys");
         },
         "Choir", "Night Pad", "", "", "", {"Glass Keys"}},
        // The user page holds the preset: the filters stay and the last folder is forgotten.
        {[this] {
             mController->ClearFilters(true);
             mController->SetLibraryFilter(Library::User, false);
         },
         "Lead", "Odd Lead", "", "", "", {"Night Pad", "Odd Lead"}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string(step.mFolder) + "/" + step.mPreset);
        if (step.mBefore)
            step.mBefore();
        ASSERT_NO_FATAL_FAILURE(Choose(step.mFolder, step.mPreset));
        EXPECT_EQ(Names(mController->GetTypesController().mSelection), step.mTypes);
        EXPECT_EQ(Names(mController->GetSubtypesController().mSelection), step.mSubtypes);
        EXPECT_EQ(mController->GetFilters().mState.searchText, step.mSearch);
        std::vector<std::string> listed = Listed();
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, step.mListed);
        EXPECT_EQ(mController->GetCurrentPresetId().mName, step.mPreset);
        EXPECT_EQ(mToolbar->GetPendingPresetPath(), mController->GetModel().mCurrentPath);
        EXPECT_TRUE(mToolbar->HasPendingLoad());
    }
    EXPECT_EQ(mBrowser->GetLastFolderName(), "");
    // Presets are never deleted here.
    MCBTreeNode* node = Node("Lead", "Odd Lead");
    EXPECT_FALSE(mBrowser->DeleteItemAndUpdate(node));
    EXPECT_TRUE(std::filesystem::exists(FileOf("Mine", "Odd Lead", true)));
    EXPECT_NE(Node("Lead", "Odd Lead"), nullptr);
}

TEST_F(ToolbarPresetBrowser, AChoiceInAnotherFolderRefillsOrRemovesTheFilterFolder)
{
    ASSERT_NO_FATAL_FAILURE(BuildBrowser());
    const std::string types = "Bass: Deep Bass | Keys: Glass Keys | Lead: Odd Lead | Pad: Amber Pad, Night Pad";
    const struct
    {
        const char* mFolder;
        const char* mPreset;
        std::string mTree;
    } cases[] = {
        // The search goes, the folder narrows the list: "Filter" shows the new list.
        {"Keys", "Glass Keys", "All: Amber Pad, Deep Bass, Glass Keys, Night Pad, Odd Lead | Filter: Glass Keys | " + types},
        // Under "All" nothing narrows any more: "Filter" goes.
        {"All", "Deep Bass", "All: Amber Pad, Deep Bass, Glass Keys, Night Pad, Odd Lead | " + types},
        // A choice inside "Filter" leaves it as it is.
        {"Filter", "Night Pad", "All: Amber Pad, Deep Bass, Glass Keys, Night Pad, Odd Lead | Filter: Amber Pad, Night Pad | " + types},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.mFolder) + "/" + c.mPreset);
        mController->ClearFilters(true);
        Search("pad");
        mBrowser->RefreshData();
        ASSERT_EQ(mBrowser->GetLastFolderName(), "Filter");
        ASSERT_NO_FATAL_FAILURE(Choose(c.mFolder, c.mPreset));
        EXPECT_EQ(Tree(), c.mTree);
        EXPECT_EQ(mController->GetCurrentPresetId().mName, c.mPreset);
    }
}

TEST_F(ToolbarPresetBrowser, ADispatcherActivatesTheBrowserThatFindsTheLoadedPreset)
{
    ASSERT_NO_FATAL_FAILURE(BuildBrowser(
        {}, R"(<MCBDispatcher title="Both" x="0" y="0" w="280" h="200" default-browser="Other">%)"
            R"(<MCBToolbarPresetBrowser title="Other" x="0" y="0" w="280" h="200" animation-duration-ms="0" )"
            R"(list-template="OtherT" item-template="OtherI"><MCBBrowserlistcontainer title="OtherT" x="0" y="0" w="140" h="200"/>)"
            R"(<MCBBrowsertextitem title="OtherI" list-names="" x="0" y="0" w="140" h="24"/></MCBToolbarPresetBrowser></MCBDispatcher>)"));
    auto* dispatcher = dynamic_cast<MCBDispatcher*>(Find("Both"));
    ASSERT_NE(dispatcher, nullptr);
    ASSERT_EQ(dispatcher->GetActiveBrowser(), Find("Other"));
    // Its rebuild finds the loaded preset under "All": it becomes the active browser, opened
    // without a second rebuild under the first.
    Load("Mine", "Night Pad", true);
    CallSlot<void()>(*mBrowser, "RefreshData");
    EXPECT_EQ(dispatcher->GetActiveBrowser(), mBrowser);
    ASSERT_NE(mBrowser->GetSelectedNode(), nullptr);
    EXPECT_EQ(mBrowser->GetSelectedNode()->GetPath(false), "AllNight Pad");
    EXPECT_TRUE(mBrowser->isVisible());
}

TEST_F(ToolbarPresetBrowser, WithoutABrowserControllerTheElementIsRefused)
{
    UseBuiltContent();
    mPresetManager = &mManager;
    ASSERT_FALSE(Build("<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + std::string(kMessagePopupElement) +
                       BrowserElement({}) + "</components></rootnode>"));
    EXPECT_NE(Error().find("The preset Browser Controller hasn't been created yet"), std::string::npos) << Error();
    EXPECT_EQ(SplitTypeList(""), std::vector<std::string>{});
    EXPECT_EQ(SplitTypeList(";Pad;;Lead;"), (std::vector<std::string>{"", "Pad", "", "Lead"}));
}

} // namespace
} // namespace Corvane::Test
