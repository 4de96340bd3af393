// The file browser ("MCBFileBrowser") built from a small document over a private folder of
// presets, on a private X server: its columns, navigation with the X server's pointer and keys,
// the chosen file written to the bound parameters and announced, user folders added and removed
// (the list file and the tree agree), deletion kept inside the user's part, "Save As" names, and
// a picture.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ITextInputPopup.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserItem.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBBrowserListContainer.h"
#include "jucecorvanelib/src/MultiColumnBrowser/MCBFileBrowser.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/FakePopups.h"
#include "tests/builder/SlotCalls.h"
#include "tests/common/LogCapture.h"
#include "tests/multicolumn/ColumnTexts.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
using Corvane::Test::CallSlot;

using Corvane::Test::FakeMessagePopup;

using Corvane::Test::FakeTextInput;

class Heard : public DeclarativeUI::Slots
{
public:
    Heard()
    {
        for (const char* name : {"Parent", "First", "Name", "Path", "Save"})
            RegisterSlot<void(const std::string&)>(name, DeclarativeUI::e_void_string,
                                                   [this, name](const std::string& inText) {
                                                       mHeard.push_back(std::string(name) + " " + inText);
                                                   });
    }
    std::vector<std::string> mHeard;
};

class FileBrowserDisplay : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    FileBrowserDisplay()
    {
        for (const char* file : {"Presets/Factory/Bass/Deep.json", "Presets/Factory/Bass/Fat.json",
                                 "Presets/Factory/Keys/Piano 10.json", "Presets/Factory/Keys/Piano 2.json",
                                 "Presets/Factory/Keys/notes.txt", "Presets/User/Mine/Lead.json",
                                 "Presets/User/Mine/Pluck.json", "Elsewhere/Found.json"})
            Touch(file);
        fs::create_directories(mFolder + "/Presets/User/Empty/Inner");
        mParams[0] = {"Path", {}, 0, 0.0f, std::string(512, '\0')};
        mParams[1] = {"Name", {}, 0, 0.0f, std::string(64, '\0')};
        mCustomComponents = &Corvane::Test::CreateFakePopup;
    }
    void Touch(const std::string& inRelative)
    {
        fs::create_directories(fs::path(mFolder + "/" + inRelative).parent_path());
        std::ofstream(mFolder + "/" + inRelative) << "{}";
    }
    // The browser of three columns of 130 pixels in a view 300 wide, scrolling at once.
    MCBFileBrowser* BuildBrowser(const std::string& inAttributes = {})
    {
        std::string xml =
            R"(<gui><components x="0" y="0" w="400" h="300"><test-message-popup title="MessagePopup" x="0" y="0" w="1" h="1"/>)"
            R"(<test-text-input title="TextInputPopup" x="0" y="0" w="1" h="1"/>)"
            R"(<MCBFileBrowser title="Files" x="0" y="0" w="300" h="200" bg-color="FF15171C" root-folder="Presets" extensions=".json" )"
            R"(user-folders-file="prefs/user-folders.json" create-user-directory="1" close-on-click="0" close-on-return="0" )"
            R"(animation-duration-ms="0" zoomable-component="Scroll" list-container="Columns" list-template="ColumnT" item-template="ItemT" )" +
            inAttributes +
            R"(><multiple_params param="Path" title="selected-item"/><multiple_params param="Name" title="selected-item-name"/>)"
            R"(<zoomablecomponent title="Scroll" attached_comp="Columns" x="0" y="0" w="300" h="200">)"
            R"(<smartcomponent title="Columns" x="0" y="0" w="300" h="200"/></zoomablecomponent>)"
            R"(<MCBBrowserlistcontainer title="ColumnT" x="0" y="0" w="130" h="200" bg-color="FF1E2129"/>)"
            R"(<MCBBrowsertextitem title="ItemT" list-names="" x="0" y="0" w="130" h="26" bg-color="FF1E2129" text-color="FFC8CDD6" )"
            R"(text-color-active="FFFFFFFF" bg-active-color="FF3D6FD9" bg-color-pre-selected="FF2D3A55" text-fontsize="13" text-justify="l">)"
            R"(<smartcomponent title="ItemT_DeleteIcon" x="108" y="5" w="16" h="16" bg-color="FFD9534F"/></MCBBrowsertextitem>)"
            R"(</MCBFileBrowser></components></gui>)";
        if (!mBuildEdit.first.empty())
        {
            const size_t at = xml.find(mBuildEdit.first);
            EXPECT_NE(at, std::string::npos) << mBuildEdit.first;
            xml.replace(at, mBuildEdit.first.size(), mBuildEdit.second);
        }
        if (!Build(xml))
            return nullptr;
        auto* browser = dynamic_cast<MCBFileBrowser*>(Find("Files"));
        if (browser == nullptr)
            return nullptr;
        for (const auto& [signal, slot] : std::vector<std::pair<const char*, const char*>>{
                 {"ParentItemNameChanged", "Parent"}, {"FirstColumnItemNameChanged", "First"},
                 {"ItemNameChanged", "Name"}, {"ItemPathChanged", "Path"}, {"SaveFile", "Save"}})
            EXPECT_TRUE(DeclarativeUI::SignalConnector(*browser, mHeard).Connect(signal, slot)) << signal;
        return browser;
    }
    void Open(MCBFileBrowser& ioBrowser)
    {
        ShowOnScreen();
        CallSlot<void()>(ioBrowser, "OpenBrowser");
        UiSession::RunUntil([&] { return !ioBrowser.GetLists().empty() && ioBrowser.GetLists()[0]->GetItemCount() > 0; });
    }
    static std::string Column(const MCBFileBrowser& inBrowser, size_t inIndex)
    {
        return Corvane::Test::ColumnText(inBrowser, inIndex);
    }
    void Click(const MCBFileBrowser& inBrowser, size_t inColumn, size_t inRow)
    {
        IMCBBrowserItem* item = inBrowser.GetLists()[inColumn]->GetItem(inRow);
        ASSERT_NE(item, nullptr);
        const juce::Point<int> at = item->getScreenBounds().getCentre().translated(-30, 0);
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}));
        UiSession::RunUntil([] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); });
        UiSession::RunFor(50ms);
    }
    void Keys(const std::vector<std::string>& inKeys)
    {
        std::vector<std::string> arguments = {"key", "--delay", "60"};
        arguments.insert(arguments.end(), inKeys.begin(), inKeys.end());
        ASSERT_TRUE(Corvane::Test::XdoTool(arguments));
        UiSession::RunFor(150ms);
    }
    std::string Text(uint32_t inParam) { return mBuilder->mParams[inParam].mData.c_str(); }
    std::string Path(const std::string& inRelative) const { return mFolder + "/" + inRelative; }
    // The path the browser shows for a file of the presets: the base folder's doubled slash.
    std::string Shown(const std::string& inRelative) const { return mFolder + "//Presets/" + inRelative; }
    FakeMessagePopup& Popup() { return dynamic_cast<FakeMessagePopup&>(*Find("MessagePopup")); }
    std::vector<std::string> Said() { return std::exchange(mHeard.mHeard, {}); }
    Heard mHeard;
    // Replaces the first text by the second in the document BuildBrowser builds.
    std::pair<std::string, std::string> mBuildEdit;
};

// The items' own pictures and icons: state images and SVG icons named by the item (in lower case)
// or by the conversion file, the pre-selected item's image, the default factory icon, the item
// icon's colours by state and the selected icon in its place while the item is selected.
TEST_F(FileBrowserDisplay, ItemsShowTheirOwnImagesAndIconsNamedByTheConversionFile)
{
    const struct
    {
        const char* file;
        juce::uint32 colour;
    } pictures[] = {{"img/bass_off.png", 0xFF5A2A2A},  {"img/bass_on.png", 0xFFB04040},
                    {"img/piano_off.png", 0xFF2A3A5A}, {"img/piano_on.png", 0xFF4060B0},
                    {"img/piano_pre_selected.png", 0xFF40A0A0}, {"img/mine_off.png", 0xFF2A5A2A},
                    {"img/mine_hover_off.png", 0xFF3A7A3A}};
    for (const auto& picture : pictures)
        WritePicture(picture.file, juce::Colour(picture.colour), 130, 26);
    const char* const shapes[][2] = {{"corvane", R"(<circle cx="8" cy="8" r="6" fill="#000000"/>)"},
                                     {"keyicon", R"(<rect x="2" y="2" width="12" height="12" fill="#000000"/>)"},
                                     {"user", R"(<path d="M8 2 L14 14 L2 14 Z" fill="#000000"/>)"},
                                     {"bass", R"(<rect x="2" y="6" width="12" height="4" fill="#000000"/>)"}};
    for (const auto& [name, shape] : shapes)
        Write(std::string("icons/") + name + ".svg",
              std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)") + shape +
                  "</svg>");
    // Keys take the piano pictures and their own icon; Mine keeps its key for the pictures; a key
    // in capitals, a short line and a later line for the same key change nothing.
    Write("items.txt", "keys;piano;keyicon\nmine;;user\nKEYS;bass;bass\nshort;x\nkeys;bass;bass\n;a;b;c\n");
    const std::string images = R"(image-folder=")" + mFolder + R"(/img" image-extension=".png" image-is-background="1" icon-folder=")" +
                               mFolder + R"(/icons" item-conversion-file=")" + mFolder + R"(/items.txt")";
    const std::string icons = R"(<smartcomponent title="ItemT_ItemIcon" x="110" y="5" w="16" h="16" text-color="FFFFFFFF"
        disable-text-color="FF7A808C" hover-text-color="FFFFCC00"/>
        <smartcomponent title="ItemT_SelectedIcon" x="110" y="5" w="16" h="16" bg-color="FF7FD08A"/>)";
    for (const bool defaultIcon : {true, false})
    {
        SCOPED_TRACE(defaultIcon);
        // The pictures are the items' backgrounds: no colours over them.
        mBuildEdit = {R"(bg-color="FF1E2129" text-color="FFC8CDD6" text-color-active="FFFFFFFF" bg-active-color="FF3D6FD9" )"
                      R"(bg-color-pre-selected="FF2D3A55" text-fontsize="13" text-justify="l">)",
                      R"(text-color="FFC8CDD6" text-color-active="FFFFFFFF" text-color-pre-selected="FFFFE080" text-fontsize="13" )"
                      R"(text-justify="l" )" + images +
                          R"( use-default-factory-icon=")" + (defaultIcon ? "1" : "0") + R"(">)" + icons};
        MCBFileBrowser* browser = BuildBrowser();
        ASSERT_NE(browser, nullptr) << Error();
        Open(*browser);
        ASSERT_EQ(Column(*browser, 0), "Bass*^, Keys, Mine");
        const auto item = [&](size_t inColumn, size_t inRow) {
            return dynamic_cast<MCBBrowserItem*>(browser->GetLists()[inColumn]->GetItem(inRow));
        };
        MCBBrowserItem& bass = *item(0, 0);
        MCBBrowserItem& keys = *item(0, 1);
        MCBBrowserItem& mine = *item(0, 2);
        EXPECT_EQ(bass.GetImageNames().at("keys"), "piano");
        EXPECT_EQ(bass.GetIconNames().at("mine"), "user");
        EXPECT_EQ(bass.GetImageNames().at("KEYS"), "bass");
        EXPECT_EQ(bass.GetImageNames().size(), 3u) << "no entry for a short line or an empty key";

        // The state images, with the plain ones standing in for the hover and pre-selected ones.
        const auto image = [&](const MCBBrowserItem& inItem, const char* inAttribute) {
            const std::string path = inItem.GetImageAttributeText(inAttribute);
            return path.empty() ? std::string("-") : fs::path(path).filename().string();
        };
        const struct
        {
            const MCBBrowserItem* item;
            const char* images;   // off, hover off, on, hover on, pre-selected
        } expected[] = {{&bass, "bass_off.png bass_off.png bass_on.png bass_on.png bass_on.png"},
                        {&keys, "piano_off.png piano_off.png piano_on.png piano_on.png piano_pre_selected.png"},
                        {&mine, "mine_off.png mine_hover_off.png - - -"},
                        {item(1, 0), "- - - - -"}};
        for (const auto& e : expected)
        {
            std::string shown;
            for (const char* attribute : {"img-off", "img-hover-off", "img-on", "img-hover-on", "img-pre-selected"})
                shown += (shown.empty() ? "" : " ") + image(*e.item, attribute);
            EXPECT_EQ(shown, e.images) << e.item->GetText();
        }
        // The item icons: from the conversion file, else the factory's own or the key.
        const auto icon = [&](const MCBBrowserItem& inItem) {
            return inItem.GetItemIcon() != nullptr ? fs::path(inItem.GetItemIcon()->GetImageAttributeText("bg-image")).filename().string()
                                                   : std::string("none");
        };
        EXPECT_EQ(icon(bass), defaultIcon ? "corvane.svg" : "bass.svg");
        EXPECT_EQ(icon(keys), "keyicon.svg");
        EXPECT_EQ(icon(mine), "user.svg");
        // The selected item shows its selected icon instead; the others their icon in the state's colours.
        ASSERT_NE(bass.GetSelectedIcon(), nullptr);
        EXPECT_TRUE(bass.GetSelectedIcon()->isVisible());
        EXPECT_FALSE(bass.GetItemIcon()->isVisible());
        EXPECT_FALSE(keys.GetSelectedIcon()->isVisible());
        EXPECT_TRUE(keys.GetItemIcon()->isVisible());
        EXPECT_EQ(keys.GetItemIcon()->GetDrawable().mText.GetColour(), juce::Colour(0xFF7A808Cu));
        EXPECT_EQ(keys.GetItemIcon()->GetHoverDrawable().mText.GetColour(), juce::Colour(0xFFFFCC00u));

        // A click pre-selects Keys: it shows its pre-selected picture, Bass its on picture, Mine its off one.
        Click(*browser, 0, 1);
        ASSERT_EQ(Column(*browser, 0), "Bass*, Keys^, Mine");
        EXPECT_EQ(keys.GetItemIcon()->GetDrawable().mText.GetColour(), juce::Colour(0xFF7A808Cu));
        EXPECT_EQ(keys.GetItemIcon()->GetHoverDrawable().mText.GetColour(), juce::Colour(0xFF7A808Cu));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", "0", "0"}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !keys.IsHovered(); }));
        const juce::Image shown = Corvane::Test::RenderComponent(*browser);
        for (const auto& [row, colour] : std::vector<std::pair<size_t, juce::uint32>>{{0, 0xFFB04040}, {1, 0xFF40A0A0}, {2, 0xFF2A5A2A}})
        {
            const juce::Point<int> corner = item(0, row)->getScreenPosition() - browser->getScreenPosition() + juce::Point<int>(60, 2);
            EXPECT_EQ(shown.getPixelAt(corner.x, corner.y), juce::Colour(colour)) << row;
        }
        if (defaultIcon)
            EXPECT_TRUE(Corvane::Test::MatchesPicture(shown, "multicolumn", "browser-item-images"));
    }
}

// Where no Shared folder is found (a product installed without the maker's shared content, a
// build outside the source tree), an item whose conversion file is named in it goes without its
// conversions, the log names the file and the item, and the browser builds.
TEST_F(FileBrowserDisplay, AConversionFileInAMissingSharedFolderIsALoggedErrorOfItsItem)
{
    try
    {
        const std::string shared = Corvane::Resources::GetSharedFolder();
        GTEST_SKIP() << "a Shared folder is found at " << shared << " (a build inside the source tree)";
    }
    catch (const std::exception&)
    {
    }
    Corvane::Test::LogCapture log({"GUI"}, "file-browser-shared");
    mBuildEdit = {R"(text-justify="l">)", R"(text-justify="l" item-conversion-file="__SHARED__/items.txt">)"};
    MCBFileBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    Open(*browser);
    ASSERT_EQ(Column(*browser, 0), "Bass*^, Keys, Mine");
    EXPECT_TRUE(dynamic_cast<MCBBrowserItem*>(browser->GetLists()[0]->GetItem(0))->GetImageNames().empty());
    EXPECT_TRUE(log.Contains("__SHARED__/items.txt of ItemT")) << log.All();
}

} // namespace

TEST_F(FileBrowserDisplay, ColumnsFollowThePointerAndTheKeysAndAChosenFileIsWrittenAndAnnounced)
{
    MCBFileBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    Open(*browser);
    // Both halves share the first column, folders before files and "Empty" (holding only an empty
    // folder) left out; nothing was named, so the first file is the default.
    EXPECT_EQ(Column(*browser, 0), "Bass*^, Keys, Mine");
    EXPECT_EQ(Column(*browser, 1), "Deep*^, Fat");

    // A click on a folder pre-selects it and fills the next column in natural order.
    Click(*browser, 0, 1);
    EXPECT_EQ(Column(*browser, 0), "Bass*, Keys^, Mine");
    EXPECT_EQ(Column(*browser, 1), "Piano 2, Piano 10");
    EXPECT_EQ(Said(), std::vector<std::string>{});
    // A click on a file chooses it: the parameters name it and the signals tell it.
    Click(*browser, 1, 1);
    EXPECT_EQ(Text(0), Shown("Factory/Keys/Piano 10.json"));
    EXPECT_EQ(Text(1), "Piano 10");
    EXPECT_EQ(Said(), (std::vector<std::string>{"Parent Keys", "First Keys", "Name Piano 10",
                                                 "Path " + Shown("Factory/Keys/Piano 10.json")}));

    // Keys: up pre-selects, return chooses; left goes back to the folders, down and right enter
    // the next folder.
    Keys({"Up"});
    EXPECT_EQ(Column(*browser, 1), "Piano 2^, Piano 10*");
    EXPECT_EQ(Text(1), "Piano 10");
    Keys({"Return"});
    EXPECT_EQ(Text(1), "Piano 2");
    EXPECT_EQ(Said().back(), "Path " + Shown("Factory/Keys/Piano 2.json"));
    Keys({"Left", "Down", "Right"});
    EXPECT_EQ(Column(*browser, 0), "Bass, Keys*, Mine^");
    EXPECT_EQ(Column(*browser, 1), "Lead^, Pluck");
    // Right on a file and left in the first column are not the browser's.
    EXPECT_FALSE(browser->keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    Keys({"Left"});
    EXPECT_FALSE(browser->keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    // Down past the last folder wraps round to the first.
    Keys({"Down"});
    EXPECT_EQ(Column(*browser, 0), "Bass^, Keys*, Mine");

    // The host sets the parameter: the file it names is chosen and told, without a write.
    const std::string chosen = Path("Presets/User/Mine/Pluck.json");
    mBuilder->mParams[0].mData.replace(0, chosen.size() + 1, chosen.c_str(), chosen.size() + 1);
    browser->ParameterValueChanged(0);
    EXPECT_EQ(Column(*browser, 0), "Bass, Keys, Mine*^");
    EXPECT_EQ(Column(*browser, 1), "Lead, Pluck*^");
    EXPECT_EQ(Said(), (std::vector<std::string>{"Path Pluck.json", "Name Pluck", "Parent Mine", "First Mine"}));

    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*browser), "multicolumn", "file-browser"));
}

TEST_F(FileBrowserDisplay, UserFoldersComeAndGoInTheListFileAndTheTreeButNeverOnDisk)
{
    MCBFileBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    Open(*browser);
    const std::string listFile = Path("prefs/user-folders.json");
    const std::string elsewhere = fs::canonical(Path("Elsewhere")).string();
    const auto listed = [&] {
        std::ifstream in(listFile);
        const juce::var json = juce::JSON::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        std::string text;
        if (const auto* folders = json.getProperty("user-folders", {}).getArray())
            for (const juce::var& folder : *folders)
                text += folder.toString().toStdString() + ";";
        return text;
    };

    // Another writing of a listed folder adds nothing; the folder joins the first column.
    CallSlot<void(const std::string&)>(*browser, "AddUserFolder", Path("Elsewhere") + "/");
    CallSlot<void(const std::string&)>(*browser, "AddUserFolder", Path("Elsewhere/."));
    EXPECT_EQ(listed(), elsewhere + ";");
    EXPECT_EQ(Column(*browser, 0), "Bass*^, Elsewhere, Keys, Mine");
    // A folder that does not exist is refused with its message; the list stays.
    CallSlot<void(const std::string&)>(*browser, "AddUserFolder", Path("Nowhere/../../missing"));
    EXPECT_EQ(Popup().mTitle, "User Folder Error");
    EXPECT_EQ(Popup().mMessage, "Hard drives cannot be added as a user folder.\nOnly folders containing audio files can be added.");
    EXPECT_EQ(listed(), elsewhere + ";");
    // Removing a folder that is not listed writes the list unchanged.
    CallSlot<void(const std::string&)>(*browser, "RemoveUserFolder", Path("Presets"));
    EXPECT_EQ(listed(), elsewhere + ";");

    // The user folder's delete icon, reached with the pointer, asks first; "Ok" takes the folder
    // out of the list and the column, and leaves it on the disk.
    IMCBBrowserItem* item = browser->GetLists()[0]->GetItem(1);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->GetDeleteIcon(), nullptr);
    const juce::Point<int> hover = item->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(hover.x), std::to_string(hover.y)}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return item->GetDeleteIcon()->isVisible(); }));
    const juce::Point<int> icon = item->GetDeleteIcon()->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(icon.x), std::to_string(icon.y), "click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Popup().mTitle == "Remove Folder"; }));
    EXPECT_TRUE(Popup().Press(0));
    EXPECT_EQ(listed(), "");
    EXPECT_EQ(Column(*browser, 0), "Bass*^, Keys, Mine");
    EXPECT_TRUE(fs::exists(Path("Elsewhere/Found.json")));
}

TEST_F(FileBrowserDisplay, OnlyTheUsersFilesCanBeDeletedAndAFailedDeletionLeavesTheTree)
{
    MCBFileBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    Open(*browser);
    // Factory files offer no delete icon, and a deletion asked anyway changes nothing.
    ASSERT_NE(browser->GetLists()[1]->GetItem(0), nullptr);
    EXPECT_EQ(browser->GetLists()[1]->GetItem(0)->GetDeleteIcon(), nullptr);
    MCBTreeNode* deep = browser->GetSelectedNode();
    ASSERT_EQ(std::string(deep->GetDisplayName()), "Deep");
    EXPECT_FALSE(browser->DeleteItemAndUpdate(deep));
    EXPECT_TRUE(fs::exists(Path("Presets/Factory/Bass/Deep.json")));
    EXPECT_EQ(Column(*browser, 1), "Deep*^, Fat");

    // A file of the user's half: the pointer on its delete icon, the question, "Ok".
    Click(*browser, 0, 2);
    EXPECT_EQ(Column(*browser, 1), "Lead, Pluck");
    IMCBBrowserItem* lead = browser->GetLists()[1]->GetItem(0);
    ASSERT_NE(lead->GetDeleteIcon(), nullptr);
    const juce::Point<int> hover = lead->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(hover.x), std::to_string(hover.y)}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return lead->GetDeleteIcon()->isVisible(); }));
    const juce::Point<int> icon = lead->GetDeleteIcon()->getScreenBounds().getCentre();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(icon.x), std::to_string(icon.y), "click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return Popup().mOpened > 0; }));
    EXPECT_EQ(Popup().mMessage, "Are you sure you want to remove this file ?");
    // The file went away before the answer: the deletion fails and the tree keeps the row.
    fs::rename(Path("Presets/User/Mine/Lead.json"), Path("Lead.json"));
    EXPECT_TRUE(Popup().Press(0));
    EXPECT_EQ(Column(*browser, 1).find("Lead"), 0u);
    fs::rename(Path("Lead.json"), Path("Presets/User/Mine/Lead.json"));
    // An answer after a rebuild finds the row again by its place and path.
    CallSlot<void()>(*browser, "RefreshData");
    Click(*browser, 0, 2);
    EXPECT_TRUE(Popup().Press(0));
    EXPECT_FALSE(fs::exists(Path("Presets/User/Mine/Lead.json")));
    MCBTreeNode* mine = browser->GetRootNode()->FindNodeByPath("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetChildCount(), 1u);
    EXPECT_NE(mine->FindChild("Pluck.json"), nullptr);
}

TEST_F(FileBrowserDisplay, SaveAsTakesOneCheckedNameInTheUserDirectory)
{
    MCBFileBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    Open(*browser);
    Touch("Presets/User/User/Taken.json");
    auto& input = dynamic_cast<FakeTextInput&>(*Find("TextInputPopup"));
    CallSlot<void()>(*browser, "SaveAs");
    EXPECT_EQ(input.mOpened, 1);
    EXPECT_EQ(input.mTitleShown, "Save As");
    EXPECT_EQ(input.mInitial, "Deep");
    EXPECT_EQ(input.mMaxLength, 32);
    Said();
    const std::string userDirectory = browser->GetUserDirectory();
    EXPECT_TRUE(SamePathByComponents(userDirectory, Path("Presets/User/User")));
    struct Case
    {
        const char* mName;
        bool mCloses;
        std::vector<std::string> mSaid;
    };
    for (const Case& c : std::vector<Case>{
             {"", false, {}},
             {" Lead", false, {}},
             {"Lead.", false, {}},
             {"CON", false, {}},
             {"../Evil", false, {}},
             {"a/b", false, {}},
             {"..", false, {}},
             {"Bass", true, {"Save " + userDirectory + "/Bass.json", "Name Bass"}},
             // An existing file is asked about first; nothing is saved yet.
             {"Taken", true, {}},
         })
    {
        EXPECT_EQ(input.mCallback(c.mName), c.mCloses) << c.mName;
        EXPECT_EQ(Said(), c.mSaid) << c.mName;
    }
    EXPECT_EQ(Popup().mMessage, "File 'Taken' already exists. Do you want to replace it?");
    EXPECT_TRUE(Popup().Press(0));
    EXPECT_EQ(Said(), std::vector<std::string>{"Save " + userDirectory + "/Taken.json"});
    EXPECT_FALSE(fs::exists(Path("Evil.json")));
    EXPECT_FALSE(fs::exists(Path("Presets/User/Evil.json")));
}

TEST_F(FileBrowserDisplay, ItsElementRefusesWhatCannotWork)
{
    struct Case
    {
        const char* mFind;
        const char* mReplace;
        const char* mError;
    };
    for (const Case& c : std::vector<Case>{
             {R"(root-folder="Presets")", "", "Attribute (root-folder) required not defined"},
             {R"(extensions=".json")", R"(extensions=".json" wildcards="*.json")",
              "[MCBFileBrowser] cannot use both attributes 'wildcards' and 'extensions' together, prefer using attribute extensions"},
             {R"(item-template="ItemT")", R"(item-template="Missing")", "The declared item template Missing could not be found !"},
             {R"(list-template="ColumnT")", R"(list-template="Nowhere")", "The declared list template Nowhere could not be found !"},
             {R"(zoomable-component="Scroll")", R"(zoomable-component="Columns")",
              "[SmartComponent] Mandatory child Columns was found but didn't have the expected type"},
             {R"(close-on-click="0")", R"(close-on-click="0" reorder-unlisted-content="listed.txt")",
              "Attribute (unlisted-content-category) required not defined"},
         })
    {
        mBuildEdit = {c.mFind, c.mReplace};
        EXPECT_EQ(BuildBrowser(), nullptr) << c.mFind;
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}

TEST_F(FileBrowserDisplay, TheViewEasesToTheDeepestColumnAndDropsTheColumnsLeftBehind)
{
    Touch("Presets/Factory/Bass/Sub/Low/Deepest.json");
    const std::string piano = Path("Presets/Factory/Keys/Piano 2.json");
    mParams[0].mData.replace(0, piano.size(), piano);
    mBuildEdit = {R"(animation-duration-ms="0")", R"(animation-duration-ms="120" easing="OutQuad")"};
    MCBFileBrowser* browser = BuildBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    Open(*browser);
    EXPECT_EQ(Column(*browser, 1), "Piano 2*^, Piano 10");
    auto& scroll = dynamic_cast<ZoomableComponent&>(*Find("Scroll"));
    // Over to Bass, then down its folders Sub and Low: four columns of 130 in a view of 300 ease
    // to the last.
    Keys({"Left", "Up", "Right", "Right", "Right"});
    ASSERT_TRUE(UiSession::RunUntil([&] { return browser->GetLists().size() == 4 && !browser->IsAnimating(); }));
    EXPECT_EQ(Column(*browser, 3), "Deepest^");
    EXPECT_EQ(scroll.GetViewport().getViewPositionX(), 4 * 130 - 300);
    // Back in the first column: the columns behind go once the view has eased back.
    Keys({"Left", "Left", "Left"});
    EXPECT_TRUE(UiSession::RunUntil([&] { return !browser->IsAnimating(); }));
    EXPECT_EQ(browser->GetLists().size(), 2u);
    EXPECT_EQ(scroll.GetViewport().getViewPositionX(), 0);
    EXPECT_EQ(Find("Columns")->getNumChildComponents(), 2);
}
