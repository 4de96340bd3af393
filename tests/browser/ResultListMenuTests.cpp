// The result list's context menu on the private X server, with the X server's pointer and a right
// click as a person makes it: the row under the pointer becomes the selection and is loaded, or a
// selection it belongs to stays; the user's tags are ticked when a preset carries them and toggle
// on every selected preset; "Add To Playlist" and "+ New Playlist" put the presets into a
// playlist, "Copy To Bank" into a user bank; "Delete Preset" is offered only for user presets and
// asks first. A click with Control extends the selection. A picture of the menu.
#include "tests/browser/BrowserTestSupport.h"

#include "DiskFaults.h"

#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/UserPresets/TagFile.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "tests/product/PanelMenus.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
namespace fs = boost::filesystem;

namespace Corvane::Test
{
namespace
{

class ResultListMenu : public BrowserPageOnScreen
{
protected:
    void SetUp() override
    {
        std::vector<LibrarySpec> presets = SmallLibrary();
        presets.push_back({"Mine", "My Lead", "Lead", "Me", "", true});
        presets.push_back({"Mine", "My Pad", "Pad", "Me", "", true});
        std::string document = PageDocumentWith(
            R"(
      <newplaylistbutton title="New Playlist Button" x="0" y="280" w="90" h="18" monostable="true" text="+ New"/>)",
            R"(
    <connect src="PRL Body" signal="CreateNewPlaylist" dest="New Playlist Button" slot="NewPlaylistFromResultList"/>)");
        document.insert(document.rfind("</components>"), kViewPopupsElements);
        ASSERT_NE(BuildPage(presets, document), nullptr);
        ASSERT_NO_FATAL_FAILURE(Show());
    }
    int RowOf(const std::string& inName) const
    {
        const auto names = RowNames();
        return int(std::find(names.begin(), names.end(), inName) - names.begin());
    }
    // A right click on the preset's row, until its menu shows (with its first tag: the disabled
    // "Tags..." above them is nothing a screen reader reads).
    void RightClick(const std::string& inName)
    {
        ASSERT_NO_FATAL_FAILURE(MoveTo(RowOnScreen(inName)));
        ASSERT_TRUE(XdoTool({"click", "3"}));
        ASSERT_TRUE(UiSession::RunUntil(
            [] {
                juce::Component* item = ProductTest::FindMenuItem("Red");
                return item != nullptr && item->isShowing();
            },
            20s))
            << inName << ", " << ProductTest::MenuWindows(mHost).size() << " menus, selection "
            << mPage->GetPresetList()->GetSelectedRows().size();
    }
    // The pointer on a submenu's entry, until the submenu shows that item.
    void OpenSubMenu(const juce::String& inEntry, const juce::String& inItem)
    {
        juce::Component* entry = ProductTest::FindMenuItem(inEntry);
        ASSERT_NE(entry, nullptr) << inEntry;
        ASSERT_NO_FATAL_FAILURE(MoveTo(entry->getScreenBounds().getCentre()));
        ASSERT_TRUE(UiSession::RunUntil(
            [&] {
                juce::Component* item = ProductTest::FindMenuItem(inItem);
                return item != nullptr && item->isShowing();
            },
            20s))
            << inItem;
    }
    static bool IsTicked(const juce::String& inItem)
    {
        juce::Component* item = ProductTest::FindMenuItem(inItem);
        return item != nullptr && item->getAccessibilityHandler()->getCurrentState().isChecked();
    }
    std::string Tagged(const std::string& inTag) const
    {
        return Sql("SELECT p.name FROM Preset_Tags_V2 pt JOIN Preset_Id p ON p.key_id = pt.preset_key JOIN Tags_V2 t ON "
                   "t.key_id = pt.tag_key WHERE t.name = '" + inTag + "' ORDER BY p.name");
    }
    std::string PresetsInPlaylist(const std::string& inName) const
    {
        return Sql("SELECT p.name FROM Playlist_Presets pp JOIN Preset_Id p ON p.key_id = pp.preset_key JOIN Playlists_V2 l ON "
                   "l.key_id = pp.playlist_key JOIN Playlist_Songs s ON s.key_id = pp.song_key WHERE l.name = '" + inName +
                   "' ORDER BY s.idx, pp.idx");
    }
    void ClickOn(const std::string& inComponent)
    {
        ASSERT_NO_FATAL_FAILURE(MoveTo(Find(inComponent)->getScreenBounds().getCentre()));
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
};

} // namespace

TEST_F(ResultListMenu, ARightClickedRowIsSelectedAndLoadedAndItsTagsToggleOnTheWholeSelection)
{
    PresetsResultList& list = *mPage->GetPresetList();
    ASSERT_NO_FATAL_FAILURE(RightClick("Cold Lead"));
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{RowOf("Cold Lead")});
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mManager.mLoadedPaths.empty(); }, 20s));
    EXPECT_NE(mManager.mLoadedPaths.back().find("Cold Lead"), std::string::npos) << mManager.mLoadedPaths.back();
    // A factory preset is not deleted from here.
    EXPECT_EQ(ProductTest::FindMenuItem("Delete Preset"), nullptr);
    for (const char* entry : {"Red", "Orange", "Add To Playlist", "Copy To Bank"})
        EXPECT_NE(ProductTest::FindMenuItem(entry), nullptr) << entry;
    const std::vector<juce::Component*> menus = ProductTest::MenuWindows(mHost);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*menus.front()), "browser", "result-list-context-menu"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Red"));
    EXPECT_EQ(Tagged("Red"), "Cold Lead");

    // Shift extends the selection to Fuzz Bass (nothing more is loaded); a right click inside it
    // keeps it. Red is ticked as one of them carries it, and chosen it leaves all of them.
    const size_t loads = mManager.mLoadedPaths.size();
    ASSERT_NO_FATAL_FAILURE(MoveTo(RowOnScreen("Fuzz Bass")));
    ASSERT_TRUE(XdoTool({"keydown", "shift"}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(XdoTool({"keyup", "shift"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return list.GetSelectedRows().size() == 4; }, 20s));
    ASSERT_NO_FATAL_FAILURE(RightClick("Deep Bass"));
    EXPECT_EQ(list.GetSelectedRows().size(), 4u);
    EXPECT_TRUE(IsTicked("Red"));
    EXPECT_FALSE(IsTicked("Orange"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Red"));
    EXPECT_EQ(Tagged("Red"), "");
    ASSERT_NO_FATAL_FAILURE(RightClick("Echo Pad"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Orange"));
    EXPECT_EQ(Tagged("Orange"), "Cold Lead\nDeep Bass\nEcho Pad\nFuzz Bass");
    EXPECT_EQ(mManager.mLoadedPaths.size(), loads);

    // A right click on a row outside the selection makes it the selection.
    ASSERT_NO_FATAL_FAILURE(RightClick("Amber Pad"));
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{RowOf("Amber Pad")});
    EXPECT_FALSE(IsTicked("Orange"));
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(UiSession::RunUntil([&] { return ProductTest::MenuWindows(mHost).empty(); }, 20s));
    // Control (the command key here) with a click adds a row to the selection: no menu.
    const size_t loaded = mManager.mLoadedPaths.size();
    ASSERT_NO_FATAL_FAILURE(MoveTo(RowOnScreen("Glass Keys")));
    ASSERT_TRUE(XdoTool({"keydown", "ctrl"}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(XdoTool({"keyup", "ctrl"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return list.GetSelectedRows().size() == 2; }, 20s));
    EXPECT_TRUE(list.IsRowSelected(RowOf("Amber Pad")) && list.IsRowSelected(RowOf("Glass Keys")));
    EXPECT_TRUE(ProductTest::MenuWindows(mHost).empty());
    EXPECT_EQ(mManager.mLoadedPaths.size(), loaded);
}

TEST_F(ResultListMenu, ThePresetsGoIntoANewOrAnExistingPlaylistAndAreCopiedIntoAUserBank)
{
    // "+ New Playlist" names a playlist that takes the right-clicked preset.
    ASSERT_NO_FATAL_FAILURE(RightClick("Cold Lead"));
    ASSERT_NO_FATAL_FAILURE(OpenSubMenu("Add To Playlist", "+ New Playlist"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("+ New Playlist"));
    auto* naming = dynamic_cast<TextInputPopup*>(Find("TextInputPopup"));
    ASSERT_NE(naming, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return naming->isVisible(); }, 20s));
    ASSERT_NO_FATAL_FAILURE(ClickOn("TextInputPopup Buttons 1"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return PresetsInPlaylist("Playlist 1") == "Cold Lead"; }, 20s));

    // The playlist is offered next time and takes the rows chosen now.
    ASSERT_NO_FATAL_FAILURE(RightClick("Amber Pad"));
    ASSERT_NO_FATAL_FAILURE(OpenSubMenu("Add To Playlist", "Playlist 1"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Playlist 1"));
    EXPECT_EQ(PresetsInPlaylist("Playlist 1"), "Cold Lead\nAmber Pad");

    // Copied into the user's bank, the factory preset stays where it was.
    ASSERT_NO_FATAL_FAILURE(RightClick("Glass Keys"));
    ASSERT_NO_FATAL_FAILURE(OpenSubMenu("Copy To Bank", "Mine"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Mine"));
    EXPECT_EQ(Sql("SELECT p.name FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE pi.name = 'Glass Keys' ORDER BY p.name"),
              "Extra\nMine");
    EXPECT_TRUE(fs::exists(BrowserLibrary::mFolder.Path() / PresetBrowserController::kOwnInstrumentFolder / "User" / "Mine" / "Glass Keys"));
}

TEST_F(ResultListMenu, AUserPresetIsDeletedOnceTheQuestionIsAnsweredAndAFactoryOneIsNotOffered)
{
    PresetsResultList& list = *mPage->GetPresetList();
    ASSERT_NO_FATAL_FAILURE(RightClick("My Pad"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Delete Preset"));
    auto* question = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return question->isVisible(); }, 20s));
    EXPECT_EQ(question->GetTitle(), "Delete Preset");
    EXPECT_EQ(Find("MessagePopup Message")->GetText(), "Are you sure you want to delete 1 preset?");
    const std::string file = Sql("SELECT file_path FROM Preset_Id WHERE name = 'My Pad'");
    ASSERT_TRUE(fs::exists(file));
    ASSERT_NO_FATAL_FAILURE(ClickOn("MessagePopup Buttons 1"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return RowOf("My Pad") == int(RowNames().size()); }, 20s));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Sql("SELECT count(*) FROM Preset_Id WHERE name = 'My Pad'"), "0");

    // With a factory preset in the selection, deletion is not offered.
    ASSERT_NO_FATAL_FAILURE(MoveTo(RowOnScreen("My Lead")));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_NO_FATAL_FAILURE(MoveTo(RowOnScreen("Glass Keys")));
    ASSERT_TRUE(XdoTool({"keydown", "shift"}));
    ASSERT_TRUE(XdoTool({"click", "1"}));
    ASSERT_TRUE(XdoTool({"keyup", "shift"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return list.GetSelectedRows().size() == 2; }, 20s));
    ASSERT_NO_FATAL_FAILURE(RightClick("My Lead"));
    EXPECT_EQ(ProductTest::FindMenuItem("Delete Preset"), nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(UiSession::RunUntil([&] { return ProductTest::MenuWindows(mHost).empty(); }, 20s));
}

// A preset whose file the disk keeps (its bank's folder mounted read-only): the question's answer
// says it stays listed and why, and its row stays.
TEST_F(ResultListMenu, ADeletionTheDiskRefusesSaysThePresetStaysListed)
{
    const std::string file = Sql("SELECT file_path FROM Preset_Id WHERE name = 'My Pad'");
    const Corvane::JuceCorvaneLib::Test::DiskFault fault(fs::path(file).parent_path(), Corvane::JuceCorvaneLib::Test::DiskFaultKind::ReadOnly,
                                                         BrowserLibrary::mFolder.Path());
    if (!fault.IsInPlace())
        GTEST_SKIP() << fault.Problem();
    ASSERT_NO_FATAL_FAILURE(RightClick("My Pad"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Delete Preset"));
    auto* popup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup->isVisible(); }, 20s));
    ASSERT_NO_FATAL_FAILURE(ClickOn("MessagePopup Buttons 1"));
    const std::string answer =
        "Not every preset was deleted: 1 preset stays listed, as its file stays: cannot remove " + file + ": Read-only file system.";
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("MessagePopup Message")->GetText() == answer; }, 20s))
        << Find("MessagePopup Message")->GetText();
    EXPECT_EQ(popup->GetTitle(), "Presets not wholly deleted");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(Sql("SELECT count(*) FROM Preset_Id WHERE name = 'My Pad'"), "1");
    EXPECT_TRUE(UiSession::RunUntil([&] { return RowOf("My Pad") < int(RowNames().size()); }, 20s));
    // The answer's pop-up may be taller than this small page: Return presses its button.
    popup->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(UiSession::RunUntil([&] { return !popup->isVisible(); }, 20s));
}

} // namespace Corvane::Test

TEST_F(ResultListMenu, TheMenuOffersTheTagsTheTagListShowsAndAHiddenOneThePresetCarries)
{
    // What the tag list's edit switch does: the tag file and the database told.
    const auto showInMenu = [&](const std::string& inTag, bool inShown) {
        Corvane::JuceCorvaneLib::TagFile file(inTag, *mController);
        file.GetData().show_in_menu = inShown;
        mController->GetModel().SetTagShowInMenu(file.GetTagKey(), inShown);
        file.Save(false);
    };
    const auto menuShows = [&](const std::vector<std::string>& inTags) {
        std::vector<std::string> shown;
        for (const std::string& tag : {"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"})
            if (ProductTest::FindMenuItem(tag) != nullptr)
                shown.push_back(tag);
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE(UiSession::RunUntil([&] { return ProductTest::MenuWindows(mHost).empty(); }, 20s));
        return shown == inTags;
    };
    // As the tag list: the tags shown in menus, in their order.
    ASSERT_EQ(Sql("SELECT name FROM Tags_V2 WHERE show_in_menu = 1 ORDER BY idx"), "Red\nOrange\nYellow");
    ASSERT_NO_FATAL_FAILURE(RightClick("Cold Lead"));
    EXPECT_TRUE(menuShows({"Red", "Orange", "Yellow"}));
    // A tag shown (as the tag list's edit switch shows it) is offered too.
    showInMenu("Green", true);
    ASSERT_NO_FATAL_FAILURE(RightClick("Cold Lead"));
    ASSERT_NE(ProductTest::FindMenuItem("Green"), nullptr);
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Green"));
    EXPECT_EQ(Tagged("Green"), "Cold Lead");
    // Hidden again, it is offered only to the presets that carry it, to take it off.
    showInMenu("Green", false);
    ASSERT_NO_FATAL_FAILURE(RightClick("Amber Pad"));
    EXPECT_TRUE(menuShows({"Red", "Orange", "Yellow"}));
    ASSERT_NO_FATAL_FAILURE(RightClick("Cold Lead"));
    EXPECT_TRUE(IsTicked("Green"));
    ASSERT_NO_FATAL_FAILURE(ProductTest::ChooseMenuItemByText("Green"));
    EXPECT_EQ(Tagged("Green"), "");
    ASSERT_NO_FATAL_FAILURE(RightClick("Cold Lead"));
    EXPECT_TRUE(menuShows({"Red", "Orange", "Yellow"}));
}
