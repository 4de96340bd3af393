// The simple preset toolbar built from a document over an indexed library, on the private X
// server: a press of the X server's pointer on its preset button opens the filter menu; "ALL",
// a bank and a type narrow the browser's result list (only one of the two filters at a time);
// "Delete current" asks first, deletes a user preset's file and row, and refuses a factory preset.
// The preset toolbar's button opens the view's preset list container when there is one; its
// "popup-*" options shape the preset list and what a pick filters; its settings menu follows
// where the editor runs; the information's background takes the preset's type picture; it tells
// the view of each load and shows why one failed.
#include "tests/browser/BrowserTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ui/SimpleBrowserToolbarPreset.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/PresetManager/PresetPopupMenu.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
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

// The toolbar of that element with its five buttons, the save dialog and the message popup, and
// the extra elements.
std::string Document(bool inInlineDelete, const std::string& inTag = "simple_browser_toolbar_preset",
                     const std::string& inExtra = {}, const std::string& inAttributes = {})
{
    const std::string button = R"(x="0" y="0" w="30" h="26" bg-color="FF323845" text-color="FFE6E9EF")";
    return R"(<rootnode><components x="0" y="0" w="420" h="300" bg-color="FF1B1E24">
      <)" + inTag + R"( title="Toolbar" x="10" y="10" w="400" h="30" inline-delete=")" +
           (inInlineDelete ? "true" : "false") + R"(" )" + inAttributes + R"(>
        <button title="Toolbar_Preset_Favorite" )" + button + R"( text="L"/>
        <button title="Toolbar_Preset_Previous" )" + button + R"( text="&lt;"/>
        <button title="Toolbar_Preset_Preset" x="70" y="0" w="220" h="26" bg-color="FF1E222A" text-color="FFE6E9EF" text-fontsize="14"/>
        <button title="Toolbar_Preset_Next" )" + button + R"( text="&gt;"/>
        <button title="Toolbar_Settings_Button" )" + button + R"( text="S"/>
      </)" + inTag + R"(>
      )" + kPresetSavePopupElement + R"(
      )" + kMessagePopupElement + inExtra + R"(
    </components></rootnode>)";
}

struct Entry
{
    int id;
    std::string text;
    bool ticked;
    bool operator==(const Entry& inOther) const
    {
        return id == inOther.id && text == inOther.text && ticked == inOther.ticked;
    }
};

// One level of a menu; a submenu's entry as its title followed by ">".
std::vector<Entry> Entries(const juce::PopupMenu& inMenu)
{
    std::vector<Entry> entries;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator)
            entries.push_back({0, "-", false});
        else
            entries.push_back({item.itemID, item.text.toStdString() + (item.subMenu ? ">" : ""), item.isTicked});
    }
    return entries;
}

std::vector<Entry> SubEntries(const juce::PopupMenu& inMenu, const std::string& inTitle)
{
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text.toStdString() == inTitle)
            return Entries(*it.getItem().subMenu);
    return {};
}

class SimpleToolbar : public BrowserLibrary, public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    void BuildToolbar(bool inInlineDelete, const std::string& inDocument = {},
                      const std::vector<LibrarySpec>& inLibrary = {{"Core", "Amber Pad", "Pad", "Mara"},
                                                                   {"core", "Deep Bass", "Bass", "Ivo"},
                                                                   {"Mine", "Night Pad", "Pad", "Me", "", true},
                                                                   {"Mine", "Odd Lead", "Lead", "Me", "", true}})
    {
        UseBuiltContent();
        Index(inLibrary);
        mManager.SetPresetRootFolder(BrowserLibrary::mFolder.Path().string());
        mPresetManager = &mManager;
        ASSERT_TRUE(Build(inDocument.empty() ? Document(inInlineDelete) : inDocument)) << Error();
        mToolbar = dynamic_cast<SimpleBrowserToolbarPreset*>(Find("Toolbar"));
        mPopup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
        if (inDocument.empty())
            ASSERT_NE(mToolbar, nullptr);
        ASSERT_NE(mPopup, nullptr);
    }
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : mController->GetResultListPresets())
            names.push_back(id.mName);
        std::sort(names.begin(), names.end());
        return names;
    }
    juce::PopupMenu Menu()
    {
        return mToolbar->BuildFilterMenu(mBanks, mTypes);
    }
    void Choose(int inItemId) { mToolbar->ApplyChoice(inItemId, mBanks, mTypes); }
    // Makes the named library preset the manager's current one.
    void Show(const std::string& inBank, const std::string& inName, bool inUser)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mBank = inBank;
        preset.mId.mIsFactory = !inUser;
        preset.mId.mInstrument = int32_t(PresetBrowserController::kOwnInstrumentId);
        mManager.SetCurrentPreset(preset, {}, 0);
    }
    std::filesystem::path FileOf(const std::string& inBank, const std::string& inName, bool inUser) const
    {
        return std::filesystem::path(BrowserLibrary::mFolder.Path().string()) /
               PresetBrowserController::kOwnInstrumentFolder / (inUser ? "User" : "Factory") / inBank / inName;
    }
    juce::Component* MenuWindow() const { return ShowingWindowBesides(mView.get()); }
    std::string Message() const { return mPopup->GetMessageComponent()->GetText(); }
    SimpleBrowserToolbarPreset* mToolbar = nullptr;
    MessagePopup* mPopup = nullptr;
    std::vector<std::string> mBanks;
    std::vector<std::string> mTypes;
};

TEST_F(SimpleToolbar, TheMenuNarrowsTheListToOneBankOrOneTypeAndAllClearsIt)
{
    ASSERT_NO_FATAL_FAILURE(BuildToolbar(false));
    mController->filterPresetList(true, true);
    const std::vector<std::string> all{"Amber Pad", "Deep Bass", "Night Pad", "Odd Lead"};
    EXPECT_EQ(Listed(), all);

    // Nothing chosen yet: "ALL" ticked; banks by lower-case name (two that differ only in case
    // both listed), then the types; no delete entry.
    juce::PopupMenu menu = Menu();
    EXPECT_EQ(Entries(menu), (std::vector<Entry>{{1, "ALL", true}, {0, "-", false}, {0, "Banks>", false}, {0, "Types>", false}}));
    EXPECT_EQ(mBanks, (std::vector<std::string>{"Core", "core", "Mine"}));
    EXPECT_EQ(SubEntries(menu, "Banks"), (std::vector<Entry>{{2, "Core", false}, {3, "core", false}, {4, "Mine", false}}));
    EXPECT_EQ(SubEntries(menu, "Types"), (std::vector<Entry>{{5, "Bass", false}, {6, "Lead", false}, {7, "Pad", false}}));

    const struct
    {
        int mChoice;
        std::vector<std::string> mListed;
        int32_t mFilter;
        const char* mTicked;   // the ticked entry of the menu opened next
    } steps[] = {
        {7, {"Amber Pad", "Night Pad"}, SimpleBrowserToolbarPreset::kTypeFilter, "Pad"},
        // A bank after a type: the type filter goes.
        {4, {"Night Pad", "Odd Lead"}, SimpleBrowserToolbarPreset::kBankFilter, "Mine"},
        // Of two names that differ in case, only the exact one.
        {2, {"Amber Pad"}, SimpleBrowserToolbarPreset::kBankFilter, "Core"},
        {1, all, SimpleBrowserToolbarPreset::kNoFilter, "ALL"},
    };
    for (const auto& step : steps)
    {
        Choose(step.mChoice);
        EXPECT_EQ(Listed(), step.mListed) << step.mChoice;
        EXPECT_EQ(mToolbar->GetPresetListFilter(), step.mFilter) << step.mChoice;
        menu = Menu();
        std::vector<std::string> ticked;
        for (const std::vector<Entry>& level : {Entries(menu), SubEntries(menu, "Banks"), SubEntries(menu, "Types")})
            for (const Entry& entry : level)
                if (entry.ticked)
                    ticked.push_back(entry.text);
        EXPECT_EQ(ticked, std::vector<std::string>{step.mTicked}) << step.mChoice;
    }
    // Dismissed: nothing changes.
    Choose(6);
    Choose(0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Odd Lead"}));
    EXPECT_EQ(mToolbar->GetPresetListFilter(), SimpleBrowserToolbarPreset::kTypeFilter);
}

TEST_F(SimpleToolbar, APressOnThePresetButtonOpensTheMenuAndLeavesTheButtonUntoggled)
{
    ASSERT_NO_FATAL_FAILURE(BuildToolbar(true));
    mView->setTopLeftPosition(30, 30);
    mView->addToDesktop(0);
    mView->setVisible(true);
    // The menu stays open only while a window of the process has the keyboard focus.
    mView->toFront(true);
    UiSession::RunFor(200ms);
    Button* button = mToolbar->GetPresetButton();
    const juce::Point<int> centre = static_cast<juce::Component*>(button)->getScreenBounds().getCentre();
    ASSERT_TRUE(XdoTool({"mousemove", std::to_string(centre.x), std::to_string(centre.y)}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return MenuWindow() != nullptr; }, 20s));
    EXPECT_TRUE(button->GetToggleState());
    UiSession::RunFor(300ms);
    juce::Component* window = MenuWindow();
    ASSERT_NE(window, nullptr);
    // At least as wide as the button, hanging from it.
    EXPECT_GE(window->getWidth(), static_cast<juce::Component*>(button)->getWidth());
    EXPECT_TRUE(MatchesPicture(RenderComponent(*window), "browser", "simple_toolbar_menu"));
    ASSERT_TRUE(XdoTool({"key", "Escape"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !button->GetToggleState(); }, 20s));
    EXPECT_EQ(mToolbar->GetPresetListFilter(), SimpleBrowserToolbarPreset::kNoFilter);
}

TEST_F(SimpleToolbar, DeleteCurrentAsksFirstDeletesAUserPresetAndRefusesAFactoryOne)
{
    ASSERT_NO_FATAL_FAILURE(BuildToolbar(true));
    mController->filterPresetList(true, true);
    const std::vector<Entry> entries = Entries(Menu());
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[4], (Entry{SimpleBrowserToolbarPreset::kDeleteItemId, "Delete current", false}));
    EXPECT_EQ(entries[5].text, "-");

    // A factory preset: refused, the file stays.
    Show("Core", "Amber Pad", false);
    Choose(SimpleBrowserToolbarPreset::kDeleteItemId);
    EXPECT_TRUE(mPopup->IsOpen());
    EXPECT_EQ(mPopup->GetTitle(), "Delete");
    EXPECT_EQ(Message(), "You are not allowed to delete the selected preset");
    mPopup->OnButtonClicked(mPopup->GetButton(0));
    EXPECT_FALSE(mPopup->IsOpen());
    EXPECT_TRUE(std::filesystem::exists(FileOf("Core", "Amber Pad", false)));

    // A user preset: Cancel keeps it, Ok deletes the file and the row.
    Show("Mine", "Night Pad", true);
    Choose(SimpleBrowserToolbarPreset::kDeleteItemId);
    EXPECT_EQ(Message(), "Are you sure you want to delete preset Night Pad?");
    mPopup->OnButtonClicked(mPopup->GetButton(1));
    EXPECT_TRUE(std::filesystem::exists(FileOf("Mine", "Night Pad", true)));
    Choose(SimpleBrowserToolbarPreset::kDeleteItemId);
    mPopup->OnButtonClicked(mPopup->GetButton(0));
    EXPECT_FALSE(mPopup->IsOpen());
    EXPECT_FALSE(std::filesystem::exists(FileOf("Mine", "Night Pad", true)));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Night Pad';"), "0");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Amber Pad", "Deep Bass", "Odd Lead"}));
}

TEST_F(SimpleToolbar, ThePresetButtonOfThePresetToolbarOpensTheViewsListContainer)
{
    ASSERT_NO_FATAL_FAILURE(BuildToolbar(
        false, Document(false, "browser_toolbar_preset",
                        R"(<toplevel title="PresetToolbarPopup Container" x="10" y="40" w="300" h="200" bg-color="FF23252B"/>)")));
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("Toolbar"));
    ASSERT_NE(toolbar, nullptr);
    juce::Component* container = Find("PresetToolbarPopup Container");
    ASSERT_NE(container, nullptr);
    container->setVisible(false);
    toolbar->onSmartComponentClicked(toolbar->GetPresetButton(), DeclarativeUI::SmartComponent::SyntheticMouseEvent());
    EXPECT_TRUE(container->isVisible());
    EXPECT_EQ(ShowingWindowBesides(mView.get()), nullptr) << "no menu besides";
}

// Where the editor runs: the standalone application and one host get the zoom keys named; the
// standalone application and another host have no "Save as Opening Preset"; "IsStandalone"
// tells the view.
TEST_F(SimpleToolbar, TheSettingsMenuFollowsWhereTheEditorRuns)
{
    struct Case
    {
        bool mStandalone;
        int32_t mHost;
        std::string mZoomOut, mZoomIn;
        bool mOpeningPreset;
    };
    std::string document =
        Document(false, "browser_toolbar_preset", R"(<label title="Standalone Mark" x="0" y="200" w="7" h="10"/>)");
    document.insert(document.rfind("</rootnode>"),
                    R"(<actions><connect src="Toolbar" signal="IsStandalone" dest="Standalone Mark" slot="SetWidth"/></actions>)");
    bool indexed = false;
    for (const Case& row : {Case{false, 0, "Zoom Out", "Zoom In", true},
                            Case{true, 0, "Zoom Out (Cmd -)", "Zoom In (Cmd +)", false},
                            Case{false, BrowserToolbarPreset::kHostGivingZoomKeys, "Zoom Out (Cmd -)", "Zoom In (Cmd +)", true},
                            Case{false, BrowserToolbarPreset::kHostWithOwnOpeningPreset, "Zoom Out", "Zoom In", false}})
    {
        SCOPED_TRACE(std::to_string(row.mStandalone) + " " + std::to_string(row.mHost));
        mStandalone = row.mStandalone;
        mHostCode = row.mHost;
        if (!indexed)
            ASSERT_NO_FATAL_FAILURE(BuildToolbar(false, document));
        else
            ASSERT_TRUE(Build(document)) << Error();
        indexed = true;
        auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("Toolbar"));
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(Find("Standalone Mark")->getWidth(), row.mStandalone ? 1 : 0);
        juce::PopupMenu menu;
        toolbar->BuildSettingsMenuResolution(menu);
        const std::vector<Entry> sizes = SubEntries(menu, "Resize Window");
        ASSERT_GE(sizes.size(), 2u);
        EXPECT_EQ(sizes[0].text, row.mZoomOut);
        EXPECT_EQ(sizes[1].text, row.mZoomIn);
        juce::PopupMenu opening;
        toolbar->BuildSettingsMenuSaveAsOpeningPreset(opening);
        EXPECT_EQ(Entries(opening).size(), row.mOpeningPreset ? 1u : 0u);
    }
}

// The information's background shows the loaded preset's type picture: one of the type's variant
// folders chosen by the preset's name (the same name the same folder), the default picture for a
// type without. A step tells a screen reader the name it shows.
TEST_F(SimpleToolbar, TheBackgroundShowsThePresetsTypePictureAndAStepIsTold)
{
    // The size folder the builder would have chosen.
    CorvaneImageManager::GetInstance()->SetSizeConstant("100");
    const std::filesystem::path bmp =
        std::filesystem::path(BuilderTest::mFolder) / "images" / "norl8_images" / "bmp" / "100" / "preset_bg";
    for (const char* folder : {"Pad/1", "Pad/2", "Pad/3", "Default"})
    {
        std::filesystem::create_directories(bmp / folder);
        juce::Image picture(juce::Image::ARGB, 4, 4, true);
        juce::FileOutputStream out(juce::File((bmp / folder / "PRESET-INFO.png").string()));
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
    }
    ASSERT_NO_FATAL_FAILURE(BuildToolbar(
        false, Document(false, "browser_toolbar_preset",
                        R"(<smartcomponent title="preset info viewer image background" x="0" y="200" w="40" h="40"/>)")));
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("Toolbar"));
    ASSERT_NE(toolbar, nullptr);
    const std::string root = "images/norl8_images/bmp/__SIZE__/preset_bg/";
    PresetDataId id;
    id.mType = "Pad";
    for (const char* name : {"Amber Pad", "Night Pad", "Echo Pad"})
    {
        id.mName = name;
        const size_t variant = std::hash<std::string>{}(name) % 3 + 1;
        EXPECT_EQ(toolbar->GetPresetBackgroundPath(id), root + "Pad/" + std::to_string(variant) + "/PRESET-INFO.png") << name;
    }
    id.mType = "Bass";
    EXPECT_EQ(toolbar->GetPresetBackgroundPath(id), root + "Default/PRESET-INFO.png");

    PresetData preset;
    preset.mId.mName = "Night Pad";
    preset.mId.mBank = "Mine";
    preset.mId.mType = "Pad";
    preset.mId.mInstrument = int32_t(PresetBrowserController::kOwnInstrumentId);
    mManager.SetCurrentPreset(preset, {}, 0);
    auto* background = Find("preset info viewer image background");
    const std::string shown = "Pad/" + std::to_string(std::hash<std::string>{}("Night Pad") % 3 + 1) + "/PRESET-INFO.png";
    for (const char* attribute : {"bg-image", "bg-image-hover"})
    {
        const std::string path = background->GetImageAttributeText(attribute);
        EXPECT_EQ(path.substr(path.size() - std::min(path.size(), shown.size())), shown) << attribute << ": " << path;
    }

    std::vector<std::string> told;
    PresetBrowserController::SetAnnouncementsEnabled(true);
    PresetBrowserController::SetAnnouncementPoster([&](const std::string& inText) { told.push_back(inText); });
    mController->filterPresetList(true, true);
    toolbar->StepToNextPreset();
    const std::string stepped = mController->GetCurrentPresetId().mName;
    EXPECT_EQ(told, std::vector<std::string>{stepped});
    EXPECT_EQ(static_cast<juce::Component*>(toolbar->GetPresetButton())->getTitle().toStdString(), stepped);
    PresetBrowserController::SetAnnouncementPoster({});
    PresetBrowserController::SetAnnouncementsEnabled(false);
}

// What the toolbar tells the view of each load: "StopLoadPreset", "LoadPreset" or
// "LoadPresetMulti", "LoadAnyPreset", then the name by "ChangeCurrentPresetName" or its multi form;
// of a load's outcome: "StartLoadPreset" when it was applied, the reason in the message popup
// when not (a hidden toolbar says nothing). The banner shows the product's name.
TEST_F(SimpleToolbar, TheToolbarTellsTheViewOfEachLoadAndShowsWhyOneFailed)
{
    std::string document = Document(false, "browser_toolbar_preset");
    document.insert(document.find("</browser_toolbar_preset>"), R"(<label title="Toolbar_banner" x="300" y="0" w="100" h="26"/>)");
    ASSERT_NO_FATAL_FAILURE(BuildToolbar(false, document));
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("Toolbar"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(Find("Toolbar_banner")->GetText(), "Lumo V");
    std::vector<std::string> heard;
    for (const char* name : {"StopLoadPreset", "LoadPreset", "LoadPresetMulti", "LoadAnyPreset", "StartLoadPreset"})
        boost::any_cast<DeclarativeUI::Signal<void()>*>(toolbar->FindSignal(name)->value)->connect([&heard, name] {
            heard.push_back(name);
        });
    for (const char* name : {"ChangeCurrentPresetName", "ChangeCurrentPresetMultiName"})
        boost::any_cast<DeclarativeUI::Signal<void(const std::string&)>*>(toolbar->FindSignal(name)->value)
            ->connect([&heard, name](const std::string& inText) { heard.push_back(std::string(name) + " " + inText); });

    PresetData preset;
    preset.mId.mName = "Night Pad";
    preset.mId.mBank = "Mine";
    mManager.SetCurrentPreset(preset, {}, 0);   // tells its listeners
    EXPECT_EQ(heard, (std::vector<std::string>{"StopLoadPreset", "LoadPreset", "LoadAnyPreset",
                                               "ChangeCurrentPresetName Night Pad"}));
    heard.clear();
    preset.mId.mName = "Duo";
    preset.mId.mMode = eMode_Multi;
    mManager.SetCurrentPreset(preset, {}, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"StopLoadPreset", "LoadPresetMulti", "LoadAnyPreset",
                                               "ChangeCurrentPresetMultiName Duo"}));

    // Outcomes come through the browser controller, which has the toolbar.
    heard.clear();
    auto* next = dynamic_cast<Button*>(Find("Toolbar_Preset_Next"));
    next->SetToggleState(true);
    mController->ShowLoadResult(0);
    EXPECT_EQ(heard, std::vector<std::string>{"StartLoadPreset"});
    EXPECT_FALSE(next->GetToggleState());
    mController->ShowLoadResult(1);
    EXPECT_FALSE(mPopup->IsOpen()) << "a toolbar not shown says nothing";
    ASSERT_NO_FATAL_FAILURE(ShowOnScreen());
    mController->ShowLoadResult(1);
    EXPECT_TRUE(mPopup->IsOpen());
    EXPECT_EQ(Message(), "The preset can't be found.");
    mPopup->Close();
    mController->ShowLoadResult(2);
    EXPECT_EQ(Message(), "This preset can't be opened in this version of Lumo V.\nPlease update to the latest version.");
}

// A name wider than the preset button shows its beginning and "..." with the modified mark, never
// cut inside a character; a damaged installation is said in the message popup as the view opens.
TEST_F(SimpleToolbar, ALongNameShowsItsBeginningAndADamagedInstallationIsSaidAtTheStart)
{
    const juce::Font font(14.0f);
    struct Case
    {
        std::string mName, mMark;
        float mWidth;
    };
    for (const Case& row : {Case{"Pad", "", 200.0f}, Case{"A very long preset name", "", 60.0f},
                            Case{"\xC3\x9Cber P\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4" "d", "*", 45.0f}, Case{"Pad", "*", 5.0f}})
    {
        const std::string shown = BrowserToolbarPreset::FitName(row.mName, row.mMark, font, row.mWidth);
        SCOPED_TRACE(row.mName + " -> " + shown);
        const bool whole = shown == row.mName + row.mMark;
        EXPECT_TRUE(whole || shown.size() >= 3 + row.mMark.size());
        if (!whole)
        {
            EXPECT_EQ(shown.substr(shown.size() - 3 - row.mMark.size()), "..." + row.mMark);
            EXPECT_EQ(row.mName.rfind(shown.substr(0, shown.size() - 3 - row.mMark.size()), 0), 0u);
        }
        EXPECT_TRUE(whole || std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(shown.c_str()))) <= row.mWidth ||
                    shown == "..." + row.mMark);
        EXPECT_EQ(juce::String::fromUTF8(shown.c_str()).toStdString(), shown) << "cut inside a character";
    }
    EXPECT_EQ(BrowserToolbarPreset::FitName("Pad", "", font, 200.0f), "Pad");
    EXPECT_EQ(BrowserToolbarPreset::FitName("Pad", "*", font, 5.0f), "...*");

    ASSERT_NO_FATAL_FAILURE(BuildToolbar(false, Document(false, "browser_toolbar_preset")));
    EXPECT_FALSE(mPopup->IsOpen());
    mController->SetCriticalFilesIntact(false);
    ASSERT_TRUE(Build(Document(false, "browser_toolbar_preset"))) << Error();
    mPopup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(mPopup, nullptr);
    EXPECT_TRUE(mPopup->IsOpen());
    EXPECT_EQ(Message(), "Some critical files are corrupted. Please reinstall your plugin.");
}

// The titles of the sub-menus on the way down to the item of that text ("/" at the top), "" when
// the menu has no such item.
std::string PathTo(const PresetPopupMenu::Node& inNode, const std::string& inText)
{
    for (const PresetPopupMenu::Node& child : inNode.children)
    {
        if (!child.subMenu && child.text == inText)
            return "/";
        if (child.subMenu)
            if (const std::string below = PathTo(child, inText); !below.empty())
                return "/" + child.text + below;
    }
    return {};
}

// The preset toolbar's "popup-*" options over a library with sub-types: the preset list shows the
// sub-types of the listed types, and a preset picked past the "All" section sets the type filter
// (and, for the listed types, the sub-type filter).
TEST_F(SimpleToolbar, ThePresetListShowsTheSubtypesOfTheListedTypesAndAPickFiltersByIt)
{
    const std::vector<LibrarySpec> library = {{"Core", "Amber Pad", "Pad", "Mara", "Atmosphere"},
                                              {"Core", "Echo Pad", "Pad", "Ivo", "Evolving Pad"},
                                              {"Core", "Deep Bass", "Bass", "Ivo", "Sub Bass"}};
    BuildToolbar(false, Document(false, "browser_toolbar_preset", {}, R"(popup-show-subtype-for-types="Pad")"), library);
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("Toolbar"));
    ASSERT_NE(toolbar, nullptr);
    auto menu = toolbar->MakePresetMenu();
    menu->ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
    EXPECT_EQ(PathTo(menu->GetMenu(), "Amber Pad"), "/All Packs/All Presets/");
    // Past "All Presets": Pad's presets under its sub-types, Bass's under the type.
    PresetPopupMenu::Node core;
    for (const PresetPopupMenu::Node& child : menu->GetMenu().children)
        if (child.text == "Core")
            core = child;
    PresetPopupMenu::Node types;
    types.children.assign(core.children.begin() + 1, core.children.end());
    EXPECT_EQ(PathTo(types, "Amber Pad"), "/Atmosphere/");
    EXPECT_EQ(PathTo(types, "Echo Pad"), "/Evolving Pad/");
    EXPECT_EQ(PathTo(types, "Deep Bass"), "/Bass/");

    struct Row
    {
        std::string mName, mType, mSubtype;
        std::vector<std::string> mTypes, mSubtypes;
    };
    for (const Row& row : {Row{"Amber Pad", "Pad", "Atmosphere", {"Pad"}, {"Atmosphere"}},
                           Row{"Deep Bass", "Bass", "Sub Bass", {"Bass"}, {}}})
    {
        mController->ClearFilters(true);
        PresetDataId picked;
        picked.mName = row.mName;
        picked.mType = row.mType;
        picked.mSubtype = row.mSubtype;
        toolbar->FilterByPickedType(picked);
        const PresetFilters& filters = mController->GetFilters();
        EXPECT_EQ(std::vector<std::string>(filters.mTypes.mSelection.begin(), filters.mTypes.mSelection.end()), row.mTypes)
            << row.mName;
        EXPECT_EQ(std::vector<std::string>(filters.mSubtypes.mSelection.begin(), filters.mSubtypes.mSelection.end()),
                  row.mSubtypes)
            << row.mName;
    }
}

} // namespace
} // namespace Corvane::Test
