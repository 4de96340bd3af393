// The playlists menu, the new-playlist button and the playlist editor built from a document over
// an indexed library, on the private X server with the X server's pointer: a playlist made by the
// button and its naming popup, a row dragged from the result list onto a playlist of the menu
// (its file and the database agree), the editor showing the opened playlist, a click loading a
// preset, presets reordered by dragging in the editor, copied from one playlist and pasted into
// another, and playlists reordered in the menu; songs added and renamed, deletions asked first.
// Presets dragged from the editor onto another playlist; a playlist exported from its menu into an
// archive. Pictures of the menu, the editor and its item
// menu.
#include "tests/browser/BrowserTestSupport.h"

#include "DiskFaults.h"

#include "jucecorvanelib/src/PresetBrowser/ui/ToolkitMessagePump.h"

#include "jucecorvanelib/src/PresetBrowser/ui/PresetsResultList.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/ui/NewPlaylistButton.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistComponent.h"
#include "jucecorvanelib/src/UserPresets/ui/PlaylistsMenu.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <boost/signals2.hpp>
#include <thread>

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>

using namespace Corvane::JuceCorvaneLib;
using namespace std::chrono_literals;
using Corvane::JuceCorvaneLib::Test::DiskFault;
using Corvane::JuceCorvaneLib::Test::DiskFaultKind;

namespace Corvane::Test
{
namespace
{

// The list on the left, the playlists and their button in the middle, the editor on the right.
const std::string kPlaylistsPage = R"(<rootnode>
  <predefined-styles>
    <predefined-style title="List" bg-color="FF1E222A" text-color="FFE6E9EF" title-color="FFF2F4F8" header-color="FF8F98A8"
      bar-color="FF3A4150" font="Inter-Regular.ttf" fontsize-title="14" fontsize="13" scrollbar-width="6" row-height="24"
      bg-hover-color="FF2A2F3A" bg-active-color="FF2E6AB0" text-hover-color="FFFFFFFF" text-active-color="FFFFFFFF"
      text-color-grey="FFAEB6C4"/>
    <predefined-style title="Views" bg-color="FF1B1E24" text-color="FFC3C9D4" text-fontsize="13" item-h="24" item-spacing="4"
      item-hover-color="FF2A2F3A" item-active-color="FF2E6AB0" text-color-hover="FFFFFFFF" text-color-active="FFFFFFFF"
      text-color-grey="FF8F98A8" dragging-line-color="FFFFB628" item-rounded-corners-size="3"/>
  </predefined-styles>
  <components x="0" y="0" w="400" h="300">
    <presetbrowser title="Browser" x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <zoomablecomponent title="PRL Scroll" x="0" y="0" w="110" h="300" attached_comp="PRL Body" zooming="0" scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
        <presetbrowserresultlist title="PRL Body" x="0" y="0" w="110" h="300" predefined-style="List" display-only-preset-name="1"/>
      </zoomablecomponent>
      <smartfilledcomponent title="List Packs Filter" x="116" y="296" w="100" h="2" item-h="20"/>
      <smartfilledcomponent title="List Types Filter" x="116" y="298" w="100" h="2" item-h="20"/>
      <newplaylistbutton title="New Playlist Button" x="116" y="4" w="100" h="24" monostable="true" text="+ New" bg-color="FF262B35"
        text-color="FFC3C9D4" text-fontsize="13" rounded-corners-size="3"/>
      <button title="New Song Button" x="116" y="240" w="70" h="24" monostable="true" text="+ Song" bg-color="FF262B35"
        text-color="FFC3C9D4" text-fontsize="13" rounded-corners-size="3"/>
      <button title="Playlist Menu Button" x="190" y="240" w="26" h="24" monostable="true" text="..." bg-color="FF262B35"
        text-color="FFC3C9D4" text-fontsize="13" rounded-corners-size="3"/>
      <playlistsmenu title="Playlists Menu" x="116" y="34" w="100" h="200" predefined-style="Views"/>
      <label title="Playlist Editor Current Playlist Name" x="222" y="4" w="174" h="20" text-color="FFE6E9EF" text-fontsize="14" text-justify="l"/>
      <label title="Playlist Editor Current Playlist Info" x="222" y="23" w="174" h="26" text-color="FF8F98A8" text-fontsize="10" text-justify="tl" text-multiline="1"/>
      <zoomablecomponent title="Playlist Editor Zoomable" x="222" y="50" w="174" h="246" attached_comp="Playlist Editor" zooming="0" scroll-x-on-drag="0" use-keyboard="0" show-scrollbar="vertical">
        <playlistcomponent title="Playlist Editor" x="0" y="0" w="174" h="246" predefined-style="Views" item-spacing="0"/>
      </zoomablecomponent>
    </presetbrowser>
    )" + std::string(kViewPopupsElements) + R"(
  </components>
  <actions>
    <connect src="New Song Button" signal="MouseUpVoid" dest="Playlist Editor" slot="CreateNewSong"/>
    <connect src="Playlist Menu Button" signal="MouseUpVoid" dest="Playlist Editor" slot="PlaylistMenuClicked"/>
  </actions>
</rootnode>)";

class PlaylistViews : public BrowserPageOnScreen
{
protected:
    void BuildViews()
    {
        ASSERT_NE(BuildPage(SmallLibrary(), kPlaylistsPage), nullptr);
        mMenu = dynamic_cast<PlaylistsMenu*>(Find("Playlists Menu"));
        mEditor = dynamic_cast<PlaylistComponent*>(Find("Playlist Editor"));
        mButton = dynamic_cast<NewPlaylistButton*>(Find("New Playlist Button"));
        mModel = dynamic_cast<PlaylistController*>(mController->GetPlaylistController());
        ASSERT_TRUE(mMenu != nullptr && mEditor != nullptr && mButton != nullptr && mModel != nullptr);
        ASSERT_NO_FATAL_FAILURE(Show());
    }
    void ClickAt(juce::Point<int> inScreen)
    {
        MoveTo(inScreen);
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    juce::Point<int> ItemOnScreen(const UserPresetsViewBase& inView, size_t inIndex, int inDy = 0) const
    {
        return inView.GetItems().at(inIndex)->getScreenBounds().getCentre() + juce::Point<int>(0, inDy);
    }
    // Export from the first playlist's right-click menu, into the file typed into the save
    // dialog's name field; the please-wait popup shows behind the dialog. Ends once the popup has
    // closed or shows the export's failure.
    void ExportFirstPlaylist(const boost::filesystem::path& inArchive)
    {
        auto* wait = Find("MessagePopup");
        MoveTo(ItemOnScreen(*mMenu, 0));
        ASSERT_TRUE(XdoTool({"click", "3"}));
        juce::Component* menu = nullptr;
        ASSERT_TRUE(UiSession::RunUntil([&] { return (menu = MenuWindow()) != nullptr; }, 20s));
        // The dialog's window, once it shows, and its name field: the lowest text field in it.
        juce::TextEditor* field = nullptr;
        const auto dialogShows = [&] {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (juce::Component* c = desktop.getComponent(i); c->isShowing() && c->getName().startsWith("Export Playlist"))
                {
                    std::function<void(juce::Component&)> look = [&](juce::Component& inParent) {
                        for (juce::Component* child : inParent.getChildren())
                        {
                            if (auto* editor = dynamic_cast<juce::TextEditor*>(child); editor != nullptr && editor->isShowing() &&
                                (field == nullptr || editor->getScreenY() > field->getScreenY()))
                                field = editor;
                            look(*child);
                        }
                    };
                    look(*c);
                    return field != nullptr;
                }
            return false;
        };
        ASSERT_NO_FATAL_FAILURE(PressMenuEntry(*menu, 3, 4, dialogShows));
        EXPECT_TRUE(wait->isVisible());
        EXPECT_EQ(Find("MessagePopup Message")->GetDrawable().GetText(), "Exporting, please wait . . .");
        ASSERT_NO_FATAL_FAILURE(ClickAt(field->getScreenBounds().getCentre()));
        ASSERT_TRUE(XdoTool({"key", "ctrl+a"}));
        ASSERT_TRUE(XdoTool({"type", "--delay", "20", inArchive.string()}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return field->getText().toStdString() == inArchive.string(); }, 20s));
        // The first Return takes the typed path into the dialog, the second confirms it.
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        ASSERT_TRUE(XdoTool({"key", "Return"}));
        ASSERT_TRUE(UiSession::RunUntil(
            [&] {
                return !dialogShows() && (!wait->isVisible() || Find("MessagePopup Message")->GetDrawable().GetText() !=
                                                                     "Exporting, please wait . . .");
            },
            20s))
            << boost::filesystem::exists(inArchive) << wait->isVisible() << dialogShows();
    }
    // Makes a playlist through the button and its naming popup, under the name it proposes.
    void NewPlaylist(const std::string& inName)
    {
        ASSERT_NO_FATAL_FAILURE(ClickAt(mButton->getScreenBounds().getCentre()));
        auto* popup = dynamic_cast<TextInputPopup*>(Find("TextInputPopup"));
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(UiSession::RunUntil([&] { return popup->isVisible(); }, 20s));
        EXPECT_EQ(popup->GetTextEntry()->GetText(), inName);
        ASSERT_NO_FATAL_FAILURE(ClickAt(Find("TextInputPopup Buttons 1")->getScreenBounds().getCentre()));
        ASSERT_TRUE(UiSession::RunUntil([&] { return !popup->isVisible(); }, 20s));
        ASSERT_TRUE(UiSession::RunUntil(
            [&] {
                const auto names = ItemNames(*mMenu);
                return !names.empty() && names.back() == inName;
            },
            20s))
            << mModel->GetPlaylistNames().size() << " playlists, " << mMenu->GetItems().size() << " items, menu " << mModel->HasMenu();
    }
    static std::vector<std::string> ItemNames(const UserPresetsViewBase& inView)
    {
        std::vector<std::string> names;
        for (const auto& item : inView.GetItems())
            if (auto* preset = dynamic_cast<const PresetsDetailComponent*>(item.get()))
                names.push_back(preset->mPreset.name);
            else if (auto* playlist = dynamic_cast<const PlaylistDetailComponent*>(item.get()))
                names.push_back(playlist->mPlaylist.name);
            else if (auto* song = dynamic_cast<const SongDetailComponent*>(item.get()))
                names.push_back(song->mSong.name);
            else
                names.push_back(item->GetDrawable().GetText());
        return names;
    }
    std::string PlaylistFile(const std::string& inName) const
    {
        std::ifstream in((BrowserLibrary::mFolder.Path() / "Lumo V" / "Playlists" / inName / (inName + ".json")).string());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The presets of the playlist in the database, in their order.
    std::string PresetsInDatabase(const std::string& inName) const
    {
        return Sql("SELECT p.name FROM Playlist_Presets pp JOIN Preset_Id p ON p.key_id = pp.preset_key JOIN Playlists_V2 l ON "
                   "l.key_id = pp.playlist_key JOIN Playlist_Songs s ON s.key_id = pp.song_key WHERE l.name = '" + inName +
                   "' ORDER BY s.idx, pp.idx");
    }

    // The pop-up menu's window, when one shows.
    juce::Component* MenuWindow() const
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (juce::Component* c = desktop.getComponent(i); c != &mHost && c->isShowing())
                return c;
        return nullptr;
    }
    // Presses entry inIndex of the menu's inCount entries until inChosen holds: the menu looks at
    // the buttons on its own timer, so the press is held and given again when a loaded machine
    // missed it.
    void PressMenuEntry(const juce::Component& inMenu, int inIndex, int inCount, const std::function<bool()>& inChosen)
    {
        const juce::Rectangle<int> entries = inMenu.getScreenBounds();
        MoveTo({entries.getX() + 30, entries.getY() + entries.getHeight() * (2 * inIndex + 1) / (2 * inCount)});
        for (int attempt = 0; attempt < 5 && !inChosen(); ++attempt)
        {
            ASSERT_TRUE(XdoTool({"mousedown", "1"}));
            UiSession::RunFor(300ms);
            ASSERT_TRUE(XdoTool({"mouseup", "1"}));
            UiSession::RunUntil(inChosen, 2s);
        }
        ASSERT_TRUE(inChosen());
    }

    PlaylistsMenu* mMenu = nullptr;
    PlaylistComponent* mEditor = nullptr;
    NewPlaylistButton* mButton = nullptr;
    PlaylistController* mModel = nullptr;
};

TEST_F(PlaylistViews, AButtonMadePlaylistTakesDraggedRowsThatTheEditorShowsAndLoads)
{
    ASSERT_NO_FATAL_FAILURE(BuildViews());
    ASSERT_NO_FATAL_FAILURE(NewPlaylist("Playlist 1"));
    EXPECT_EQ(Sql("SELECT name FROM Playlist_Songs"), "Song 1");
    EXPECT_NE(PlaylistFile("Playlist 1").find("\"Song 1\""), std::string::npos);

    // Rows dragged onto the playlist's item: appended to its last song, file and database alike.
    for (const char* name : {"Cold Lead", "Amber Pad", "Deep Bass"})
        ASSERT_NO_FATAL_FAILURE(Drag(RowOnScreen(name), ItemOnScreen(*mMenu, 0), [&] { return mMenu->GetHoveredIndex().has_value(); }));
    EXPECT_EQ(PresetsInDatabase("Playlist 1"), "Cold Lead\nAmber Pad\nDeep Bass");
    const std::string file = PlaylistFile("Playlist 1");
    EXPECT_LT(file.find("Cold Lead"), file.find("Amber Pad"));
    EXPECT_LT(file.find("Amber Pad"), file.find("Deep Bass"));
    EXPECT_TRUE(mManager.mLoadedPaths.empty());

    // Opened from the menu, the editor shows the song and its presets; a click loads one. (Its
    // last change at a fixed time, for the picture.)
    Sql("UPDATE Playlists_V2 SET last_change = 1766000000");
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mMenu, 0)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mEditor->GetItems().size() == 4; }, 20s));
    EXPECT_EQ(ItemNames(*mEditor), (std::vector<std::string>{"Song 1", "Cold Lead", "Amber Pad", "Deep Bass"}));
    EXPECT_EQ(Find("Playlist Editor Current Playlist Name")->GetDrawable().GetText(), "Playlist 1");
    EXPECT_EQ(Find("Playlist Editor Current Playlist Info")->GetDrawable().GetText(), "1 Song - Last updated on 17/12/2025 - 19:33");
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mEditor, 2)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mManager.mLoadedPaths.size() == 1; }, 20s));
    EXPECT_NE(mManager.mLoadedPaths[0].find("Amber Pad"), std::string::npos) << mManager.mLoadedPaths[0];
    EXPECT_EQ(mModel->GetLoadedIndex(), 2);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mView), "browser", "playlist_editor"));

    // Deep Bass dragged above Cold Lead: the playlist's order changes on disk and in the database.
    ASSERT_NO_FATAL_FAILURE(Drag(ItemOnScreen(*mEditor, 3), ItemOnScreen(*mEditor, 1, -8),
                                 [&] { return mEditor->GetDraggingLine().isVisible(); }));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ItemNames(*mEditor)[1] == "Deep Bass"; }, 20s));
    EXPECT_EQ(ItemNames(*mEditor), (std::vector<std::string>{"Song 1", "Deep Bass", "Cold Lead", "Amber Pad"}));
    EXPECT_EQ(PresetsInDatabase("Playlist 1"), "Deep Bass\nCold Lead\nAmber Pad");
    const std::string moved = PlaylistFile("Playlist 1");
    EXPECT_LT(moved.find("Deep Bass"), moved.find("Cold Lead"));

    // A selection dragged comes in the list's order, whatever order its rows were picked in.
    const std::vector<std::string> names = RowNames();
    const auto rowOf = [&](const char* inName) { return int(std::find(names.begin(), names.end(), inName) - names.begin()); };
    ASSERT_LT(rowOf("Brass Stab"), rowOf("Echo Pad"));
    mPage->GetPresetList()->SetSelection({rowOf("Echo Pad"), rowOf("Brass Stab")}, false);
    ASSERT_NO_FATAL_FAILURE(Drag(RowOnScreen("Echo Pad"), ItemOnScreen(*mMenu, 0), [&] { return mMenu->GetHoveredIndex().has_value(); }));
    EXPECT_EQ(PresetsInDatabase("Playlist 1"), "Deep Bass\nCold Lead\nAmber Pad\nBrass Stab\nEcho Pad");
}

// A drag of a row tells its start (one preset) and its end, and runs the callback a target left
// for its end once, after the release; passing over the new-playlist button lights it only while
// the drag is over it.
TEST_F(PlaylistViews, ARowDragIsToldAndTheNewButtonItCrossedIsUnlitAgain)
{
    ASSERT_NO_FATAL_FAILURE(BuildViews());
    PresetsResultList& list = *mPage->GetPresetList();
    std::vector<int> started;
    int single = 0, dropped = 0;
    std::vector<boost::signals2::scoped_connection> connections;
    connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void(int)>*>(list.FindSignal("StartDraggingPresetList")->value)
                                 ->connect([&](int inCount) { started.push_back(inCount); }));
    connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(list.FindSignal("StartDraggingPreset")->value)
                                 ->connect([&] { ++single; }));
    int ended = 0, endedAtDrop = -1;
    connections.emplace_back(boost::any_cast<DeclarativeUI::Signal<void()>*>(list.FindSignal("PresetDropped")->value)
                                 ->connect([&] {
                                     ++dropped;
                                     endedAtDrop = ended;
                                 }));
    list.mOnDragEnded = [&] { ++ended; };
    const juce::Point<int> from = RowOnScreen("Cold Lead");
    ASSERT_NO_FATAL_FAILURE(MoveTo(from));
    ASSERT_TRUE(XdoTool({"mousedown", "1"}));
    ASSERT_NO_FATAL_FAILURE(MoveTo(from + juce::Point<int>(0, 9)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mHost.isDragAndDropActive(); }, 20s));
    EXPECT_EQ(started, std::vector<int>{1});
    EXPECT_EQ(single, 1);
    ASSERT_NO_FATAL_FAILURE(MoveTo(mButton->getScreenBounds().getCentre()));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mButton->IsHovered(); }, 20s));
    // On to the editor's title, which takes no presets.
    ASSERT_NO_FATAL_FAILURE(MoveTo(Find("Playlist Editor Current Playlist Name")->getScreenBounds().getCentre()));
    EXPECT_TRUE(UiSession::RunUntil([&] { return !mButton->IsHovered(); }, 20s));
    ASSERT_TRUE(XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !mHost.isDragAndDropActive() && dropped == 1; }, 20s));
    EXPECT_EQ(endedAtDrop, 0);
    ASSERT_TRUE(UiSession::RunUntil([&] { return ended == 1; }, 20s));
    EXPECT_FALSE(list.mOnDragEnded);
    EXPECT_FALSE(mButton->IsHovered());
    EXPECT_TRUE(mModel->GetPlaylistNames().empty());
}

TEST_F(PlaylistViews, PresetsCopiedInOnePlaylistArePastedIntoAnotherAndPlaylistsMoveInTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(BuildViews());
    ASSERT_NO_FATAL_FAILURE(NewPlaylist("Playlist 1"));
    ASSERT_NO_FATAL_FAILURE(NewPlaylist("Playlist 2"));
    mModel->AddPresets({Sql("SELECT file_path FROM Preset_Id WHERE name = 'Echo Pad'"),
                        Sql("SELECT file_path FROM Preset_Id WHERE name = 'Fuzz Bass'")},
                       "Playlist 1");
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mMenu, 0)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mEditor->GetItems().size() == 3; }, 20s))
        << ::testing::PrintToString(ItemNames(*mEditor)) << " in " << mModel->GetCurrentPlaylistName() << ", "
        << ::testing::PrintToString(ItemNames(*mMenu));
    // Both presets selected (a click, then Shift and a click) and copied; a drop target would
    // load the first of them (the playlist's own copy).
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mEditor, 1)));
    ASSERT_TRUE(XdoTool({"keydown", "shift"}));
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mEditor, 2)));
    ASSERT_TRUE(XdoTool({"keyup", "shift"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mEditor->GetSelection().size() == 2; }, 20s));
    EXPECT_EQ(mEditor->GetDraggedPresetPath(),
              Sql("SELECT file_path FROM Preset_Id WHERE name = 'Echo Pad' AND file_path LIKE '%/Playlist 1/%'"));
    mEditor->grabKeyboardFocus();
    ASSERT_TRUE(UiSession::RunUntil([&] { return mEditor->hasKeyboardFocus(false); }, 20s));
    ASSERT_TRUE(XdoTool({"key", "ctrl+c"}));

    // Into the second playlist, after its song header.
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mMenu, 1)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ItemNames(*mEditor) == std::vector<std::string>{"Song 1"}; }, 20s));
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mEditor, 0)));
    mEditor->grabKeyboardFocus();
    ASSERT_TRUE(UiSession::RunUntil([&] { return mEditor->hasKeyboardFocus(false) && !mEditor->GetSelection().empty(); }, 20s));
    // A song's header is no preset to drop.
    EXPECT_EQ(mEditor->GetDraggedPresetPath(), "");
    ASSERT_TRUE(XdoTool({"key", "ctrl+v"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mEditor->GetItems().size() == 3; }, 20s));
    EXPECT_EQ(ItemNames(*mEditor), (std::vector<std::string>{"Song 1", "Echo Pad", "Fuzz Bass"}));
    EXPECT_EQ(PresetsInDatabase("Playlist 2"), "Echo Pad\nFuzz Bass");
    EXPECT_EQ(PresetsInDatabase("Playlist 1"), "Echo Pad\nFuzz Bass");
    EXPECT_NE(PlaylistFile("Playlist 2").find("Fuzz Bass"), std::string::npos);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*mMenu), "browser", "playlists_menu"));

    // Second dragged above First in the menu.
    ASSERT_NO_FATAL_FAILURE(Drag(ItemOnScreen(*mMenu, 1), ItemOnScreen(*mMenu, 0, -8),
                                 [&] { return mMenu->GetDraggingLine().isVisible(); }));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ItemNames(*mMenu) == std::vector<std::string>{"Playlist 2", "Playlist 1"}; }, 20s));
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Playlists_V2 ORDER BY idx)"), "Playlist 2,Playlist 1");
}

// The editor's slot asks for a new song's name, a double click renames a song, a deletion from the
// right-click menu or the Delete key asks first (Cancel keeps the preset), and the playlist's menu
// saves it under another name; file and database follow each change.
TEST_F(PlaylistViews, TheEditorAddsAndRenamesSongsAndAsksBeforeDeleting)
{
    ASSERT_NO_FATAL_FAILURE(BuildViews());
    ASSERT_NO_FATAL_FAILURE(NewPlaylist("Playlist 1"));
    mModel->AddPresets({Sql("SELECT file_path FROM Preset_Id WHERE name = 'Amber Pad'"),
                        Sql("SELECT file_path FROM Preset_Id WHERE name = 'Cold Lead'")},
                       "Playlist 1");
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mMenu, 0)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mEditor->GetItems().size() == 3; }, 20s));
    auto* names = dynamic_cast<TextInputPopup*>(Find("TextInputPopup"));
    ASSERT_NE(names, nullptr);
    const auto press = [&](const char* inButton) { ClickAt(Find(inButton)->getScreenBounds().getCentre()); };

    // "+ Song": the popup proposes the next free song name.
    ASSERT_NO_FATAL_FAILURE(press("New Song Button"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return names->isVisible(); }, 20s));
    EXPECT_EQ(names->GetTextEntry()->GetText(), "Song 2");
    EXPECT_EQ(Find("TextInputPopup Title")->GetDrawable().GetText(), "New Song");
    ASSERT_NO_FATAL_FAILURE(press("TextInputPopup Buttons 1"));
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return ItemNames(*mEditor) == std::vector<std::string>{"Song 1", "Amber Pad", "Cold Lead", "Song 2"}; }, 20s))
        << ::testing::PrintToString(ItemNames(*mEditor));
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Playlist_Songs ORDER BY idx)"), "Song 1,Song 2");

    // A double click on the new song renames it.
    MoveTo(ItemOnScreen(*mEditor, 3));
    ASSERT_TRUE(XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return names->isVisible(); }, 20s));
    EXPECT_EQ(Find("TextInputPopup Title")->GetDrawable().GetText(), "Rename Song");
    EXPECT_EQ(names->GetTextEntry()->GetText(), "Song 2");
    ASSERT_NO_FATAL_FAILURE(ClickAt(names->GetTextEntry()->getScreenBounds().getCentre()));
    ASSERT_TRUE(XdoTool({"key", "ctrl+a"}));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "Encore"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return names->GetTextEntry()->GetText() == "Encore"; }, 20s));
    ASSERT_NO_FATAL_FAILURE(press("TextInputPopup Buttons 1"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ItemNames(*mEditor).back() == "Encore"; }, 20s));
    EXPECT_NE(PlaylistFile("Playlist 1").find("\"Encore\""), std::string::npos);

    // A right click on Cold Lead: Rename, Copy, Paste, Delete, Duplicate; Delete asks, Ok removes it.
    auto* question = Find("MessagePopup");
    const auto answer = [&](const std::string& inLabel) {
        for (const char* button : {"MessagePopup Buttons 1", "MessagePopup Buttons 2"})
            if (Find(button)->GetDrawable().GetText() == inLabel)
                return press(button);
        ADD_FAILURE() << "no button " << inLabel;
    };
    MoveTo(ItemOnScreen(*mEditor, 2));
    ASSERT_TRUE(XdoTool({"click", "3"}));
    juce::Component* menu = nullptr;
    ASSERT_TRUE(UiSession::RunUntil([&] { return (menu = MenuWindow()) != nullptr; }, 20s));
    UiSession::RunFor(300ms);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*menu), "browser", "playlist_editor_item_menu"));
    ASSERT_NO_FATAL_FAILURE(PressMenuEntry(*menu, 3, 5, [&] { return question->isVisible(); }));
    EXPECT_EQ(Find("MessagePopup Message")->GetDrawable().GetText(), "Are you sure you want to delete 1 Preset ?\n");
    ASSERT_NO_FATAL_FAILURE(answer("Ok"));
    ASSERT_TRUE(UiSession::RunUntil(
        [&] { return ItemNames(*mEditor) == std::vector<std::string>{"Song 1", "Amber Pad", "Encore"}; }, 20s))
        << ::testing::PrintToString(ItemNames(*mEditor));
    EXPECT_EQ(PresetsInDatabase("Playlist 1"), "Amber Pad");

    // The Delete key asks too; Cancel keeps the preset.
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mEditor, 1)));
    mEditor->grabKeyboardFocus();
    ASSERT_TRUE(UiSession::RunUntil([&] { return mEditor->hasKeyboardFocus(false); }, 20s));
    ASSERT_TRUE(XdoTool({"key", "Delete"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return question->isVisible(); }, 20s));
    ASSERT_NO_FATAL_FAILURE(answer("Cancel"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !question->isVisible(); }, 20s));
    EXPECT_EQ(PresetsInDatabase("Playlist 1"), "Amber Pad");
    EXPECT_EQ(mEditor->GetItems().size(), 3u);

    // The playlist's menu: Save Playlist As copies it under the typed name.
    ASSERT_NO_FATAL_FAILURE(press("Playlist Menu Button"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return (menu = MenuWindow()) != nullptr; }, 20s));
    ASSERT_NO_FATAL_FAILURE(PressMenuEntry(*menu, 1, 4, [&] { return names->isVisible(); }));
    EXPECT_EQ(Find("TextInputPopup Title")->GetDrawable().GetText(), "Save Playlist As");
    EXPECT_EQ(names->GetTextEntry()->GetText(), "Playlist 1");
    ASSERT_NO_FATAL_FAILURE(ClickAt(names->GetTextEntry()->getScreenBounds().getCentre()));
    ASSERT_TRUE(XdoTool({"key", "ctrl+a"}));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "Second Set"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return names->GetTextEntry()->GetText() == "Second Set"; }, 20s));
    ASSERT_NO_FATAL_FAILURE(press("TextInputPopup Buttons 1"));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ItemNames(*mMenu).size() == 2; }, 20s));
    EXPECT_EQ(PresetsInDatabase("Second Set"), "Amber Pad");
}

// Presets dragged from the editor onto another playlist of the menu are pasted there; the
// playlist they came from keeps them.
TEST_F(PlaylistViews, PresetsDraggedFromTheEditorOntoAnotherPlaylistArePastedThere)
{
    ASSERT_NO_FATAL_FAILURE(BuildViews());
    ASSERT_NO_FATAL_FAILURE(NewPlaylist("Playlist 1"));
    ASSERT_NO_FATAL_FAILURE(NewPlaylist("Playlist 2"));
    mModel->AddPresets({Sql("SELECT file_path FROM Preset_Id WHERE name = 'Echo Pad'")}, "Playlist 1");
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mMenu, 0)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return mEditor->GetItems().size() == 2; }, 20s));
    ASSERT_NO_FATAL_FAILURE(Drag(ItemOnScreen(*mEditor, 1), ItemOnScreen(*mMenu, 1), [&] { return mMenu->GetHoveredIndex() == 1u; }));
    ASSERT_TRUE(UiSession::RunUntil([&] { return PresetsInDatabase("Playlist 2") == "Echo Pad"; }, 20s))
        << PresetsInDatabase("Playlist 2");
    EXPECT_EQ(PresetsInDatabase("Playlist 1"), "Echo Pad");
    EXPECT_NE(PlaylistFile("Playlist 2").find("Echo Pad"), std::string::npos);
}

// Export from a playlist's right-click menu: a please-wait popup behind the save dialog, the
// archive written where the dialog's name field says, holding the playlist's folder.
TEST_F(PlaylistViews, APlaylistExportedFromItsMenuIsOneArchiveOfItsFolder)
{
    ASSERT_NO_FATAL_FAILURE(BuildViews());
    ASSERT_NO_FATAL_FAILURE(NewPlaylist("Playlist 1"));
    mModel->AddPresets({Sql("SELECT file_path FROM Preset_Id WHERE name = 'Amber Pad'")}, "Playlist 1");
    const boost::filesystem::path archive = BrowserLibrary::mFolder.Path() / "Set.kplst";
    ASSERT_NO_FATAL_FAILURE(ExportFirstPlaylist(archive));
    EXPECT_FALSE(Find("MessagePopup")->isVisible());
    juce::ZipFile zip(juce::File(archive.string()));
    std::vector<std::string> entries;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        entries.push_back(zip.getEntry(i)->filename.toStdString());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Playlist 1/Playlist 1.json"), entries.end())
        << ::testing::PrintToString(entries);
}

// An export into a folder on a disk mounted read-only: the popup says the playlist could not be
// exported and why, in the system's words, and no archive is there.
TEST_F(PlaylistViews, AnExportTheDiskRefusesSaysWhyInItsPopup)
{
    ASSERT_NO_FATAL_FAILURE(BuildViews());
    ASSERT_NO_FATAL_FAILURE(NewPlaylist("Playlist 1"));
    const boost::filesystem::path exports = BrowserLibrary::mFolder.Path() / "Exports";
    const DiskFault fault(exports, DiskFaultKind::ReadOnly, BrowserLibrary::mFolder.Path());
    if (!fault.IsInPlace())
        GTEST_SKIP() << fault.Problem();
    const boost::filesystem::path archive = exports / "Set.kplst";
    ASSERT_NO_FATAL_FAILURE(ExportFirstPlaylist(archive));
    EXPECT_TRUE(Find("MessagePopup")->isVisible());
    const std::string message = Find("MessagePopup Message")->GetDrawable().GetText();
    EXPECT_EQ(message.rfind("The playlist Playlist 1 could not be exported: cannot write " + archive.string(), 0), 0u) << message;
    EXPECT_NE(message.find("Read-only file system"), std::string::npos) << message;
    EXPECT_FALSE(boost::filesystem::exists(archive));
}

// A song renamed with a double click while the playlists lie on a disk mounted read-only: the
// popup says the playlist could not be saved and why, and the song keeps its name in the editor,
// the file and the database.
TEST_F(PlaylistViews, ASongRenameTheDiskRefusesSaysWhyAndKeepsTheName)
{
    ASSERT_NO_FATAL_FAILURE(BuildViews());
    ASSERT_NO_FATAL_FAILURE(NewPlaylist("Playlist 1"));
    ASSERT_NO_FATAL_FAILURE(ClickAt(ItemOnScreen(*mMenu, 0)));
    ASSERT_TRUE(UiSession::RunUntil([&] { return ItemNames(*mEditor) == std::vector<std::string>{"Song 1"}; }, 20s))
        << ::testing::PrintToString(ItemNames(*mEditor));
    const std::string file = PlaylistFile("Playlist 1");
    const DiskFault fault(BrowserLibrary::mFolder.Path() / "Lumo V", DiskFaultKind::ReadOnly, BrowserLibrary::mFolder.Path());
    if (!fault.IsInPlace())
        GTEST_SKIP() << fault.Problem();
    auto* names = dynamic_cast<TextInputPopup*>(Find("TextInputPopup"));
    ASSERT_NE(names, nullptr);
    MoveTo(ItemOnScreen(*mEditor, 0));
    ASSERT_TRUE(XdoTool({"click", "--repeat", "2", "--delay", "60", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return names->isVisible(); }, 20s));
    ASSERT_NO_FATAL_FAILURE(ClickAt(names->GetTextEntry()->getScreenBounds().getCentre()));
    ASSERT_TRUE(XdoTool({"key", "ctrl+a"}));
    ASSERT_TRUE(XdoTool({"type", "--delay", "40", "Encore"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return names->GetTextEntry()->GetText() == "Encore"; }, 20s));
    ASSERT_NO_FATAL_FAILURE(ClickAt(Find("TextInputPopup Buttons 1")->getScreenBounds().getCentre()));
    auto* popup = Find("MessagePopup");
    ASSERT_TRUE(UiSession::RunUntil([&] { return popup->isVisible(); }, 20s));
    const std::string message = Find("MessagePopup Message")->GetDrawable().GetText();
    EXPECT_EQ(message.rfind("The playlist Playlist 1 could not be saved: cannot write ", 0), 0u) << message;
    EXPECT_NE(message.find("Read-only file system"), std::string::npos) << message;
    EXPECT_EQ(ItemNames(*mEditor), std::vector<std::string>{"Song 1"});
    EXPECT_EQ(PlaylistFile("Playlist 1"), file);
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM Playlist_Songs"), "Song 1");
}

TEST_F(PlaylistViews, WithoutABrowserControllerTheViewsAreRefused)
{
    UseBuiltContent();
    for (const char* element : {"playlistsmenu", "playlistcomponent", "newplaylistbutton"})
    {
        SCOPED_TRACE(element);
        EXPECT_FALSE(Build(std::string(R"(<rootnode><components x="0" y="0" w="400" h="300"><)") + element +
                           R"( title="View" x="0" y="0" w="100" h="200"/></components></rootnode>)"));
        EXPECT_NE(Error().find("The preset Browser Controller hasn't been created yet"), std::string::npos) << Error();
    }
}

// While the message thread waits for an archive import's worker it runs what is pending (the
// toolbar gives the playlist model this pump); off the message thread it runs nothing.
TEST(ToolkitMessagePump, RunsThePendingMessagesOnTheMessageThreadOnly)
{
    UiSession::Start();
    UiSession::RunFor(std::chrono::milliseconds(10));
    std::atomic<int> ran{0};
    juce::MessageManager::callAsync([&] { ++ran; });
    juce::MessageManager::callAsync([&] { ++ran; });
    std::thread([] { PumpToolkitMessages(); }).join();
    EXPECT_EQ(ran, 0);
    PumpToolkitMessages();
    EXPECT_EQ(ran, 2);
}

} // namespace
} // namespace Corvane::Test
