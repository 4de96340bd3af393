#include "BrowserViewDoubles.h"
#include "PlaylistTestSupport.h"

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include <fstream>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

namespace
{
struct RecordingPlaylistView : IPlaylistController::IView
{
    void OnPlaylistChanged() override { heard.push_back("changed"); }
    void OnCurrentElementChanged(int32_t i) override { heard.push_back("current " + std::to_string(i)); }
    void ShowElement(int32_t i) override { heard.push_back("show " + std::to_string(i)); }
    void OnSelectedElementChanged(int32_t i) override { heard.push_back("selected " + std::to_string(i)); }
    std::vector<std::string> heard;
};
} // namespace

using PlaylistModel = PlaylistTest;

TEST_F(PlaylistModel, NamesAreCheckedBeforeAnythingIsWritten)
{
    const struct
    {
        std::string name;
        std::string error;
    } refused[] = {
        {"", "This Playlist name cannot be empty."},
        {" Live", "This Playlist name cannot start or end with a space."},
        {"..", "This Playlist name cannot start or end with a dot."},
        {"a/b", "This Playlist name cannot hold a slash or a backslash."},
        {"a\\b", "This Playlist name cannot hold a slash or a backslash."},
        {"Live.~99999.1.tmp", "This Playlist name cannot end like the program's temporary files (\".~<number>.<number>.tmp\")."},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        std::string error;
        EXPECT_FALSE(Model().CreatePlaylist(name, error, true, {alpha}));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlists_V2"), "0");
    EXPECT_FALSE(fs::exists(folder.Path() / "Lumo V" / "Playlists"));

    std::string error;
    std::string name = "It's live";
    ASSERT_TRUE(Model().CreatePlaylist(name, error, false, {}));
    EXPECT_FALSE(Model().CreatePlaylist(name, error, false, {}));
    EXPECT_EQ(error, "This Playlist already exists.");
    ASSERT_TRUE(Model().CreatePlaylist(name, error, true, {}));
    EXPECT_EQ(name, "It's live (1)");
    name = "It's live";
    ASSERT_TRUE(Model().CreatePlaylist(name, error, true, {}));
    EXPECT_EQ(name, "It's live (2)");
    EXPECT_EQ(Model().GetPlaylistNames(), (std::vector<std::string>{"It's live", "It's live (1)", "It's live (2)"}));
}

TEST_F(PlaylistModel, RenameDeleteAndMoveKeepTheOrderOnDiskAndInTheDatabase)
{
    std::string error;
    for (std::string name : {"A", "B", "C"})
        ASSERT_TRUE(Model().CreatePlaylist(name, error, false, {alpha}));
    Model().SetPlaylist("B");
    ASSERT_TRUE(Model().RenamePlaylist("B", "Bee", error));
    EXPECT_EQ(Model().GetCurrentPlaylistName(), "Bee");
    EXPECT_FALSE(Model().RenamePlaylist("A", "C", error));
    EXPECT_EQ(error, "This playlist already exists");
    EXPECT_FALSE(Model().RenamePlaylist("Nope", "D", error));
    EXPECT_EQ(error, "This playlist does not exist");

    Model().MovePlaylist(2, -1);   // C to the front
    EXPECT_EQ(Model().GetPlaylistNames(), (std::vector<std::string>{"C", "A", "Bee"}));
    EXPECT_EQ(Sql("SELECT group_concat(name || '=' || idx, ',') FROM (SELECT * FROM Playlists_V2 ORDER BY idx)"), "C=0,A=1,Bee=2");
    EXPECT_NE(ReadFileText(PlaylistJson("Bee")).find(R"({"idx":2,)"), std::string::npos);
    Model().MovePlaylist(0, 3);   // invalid target: nothing moves
    EXPECT_EQ(Model().GetPlaylistNames(), (std::vector<std::string>{"C", "A", "Bee"}));

    ASSERT_TRUE(Model().DeletePlaylist("A"));
    EXPECT_FALSE(Model().DeletePlaylist("A"));
    EXPECT_EQ(Sql("SELECT group_concat(name || '=' || idx, ',') FROM (SELECT * FROM Playlists_V2 ORDER BY idx)"), "C=0,Bee=1");
    EXPECT_FALSE(fs::exists(PlaylistFolder("A")));
    ASSERT_TRUE(Model().DeletePlaylist("Bee"));
    EXPECT_EQ(Model().GetCurrentPlaylistName(), "");
    EXPECT_TRUE(fs::exists(alpha));

    ASSERT_TRUE(Model().DuplicatePlaylist("C", "C2", error));
    EXPECT_EQ(Model().GetCurrentPlaylistName(), "C2");
    EXPECT_FALSE(Model().DuplicatePlaylist("C", "C", error));
    EXPECT_EQ(error, "You must select a different name");
}

// A connected controller that shows the playlist hears of each preset chosen, with its song; two
// controllers mark the loaded preset their own way. A playlist chosen in the menu brings the
// controller's browsing up to date.
TEST_F(PlaylistModel, AHardwareControllerShowsTheChosenPresetAndItsSong)
{
    MakeLive();
    Model().SetPlaylist("Live");
    RecordingHardware hardware;
    manager.outputHardware = &hardware;
    ASSERT_TRUE(Model().SelectElement(2, false));
    EXPECT_TRUE(hardware.playlistPresets.empty()); // not showing the playlist

    hardware.showingPlaylist = true;
    const struct
    {
        bool entryLevel;
        bool kibo3;
        const char* shown;
    } cases[] = {{false, false, "2 *Beta / Song 1"}, {false, true, "*2 Beta / Song 1"}, {true, false, "2 Beta / Song 1"}};
    for (const auto& c : cases)
    {
        hardware.entryLevel = c.entryLevel;
        hardware.kibo3 = c.kibo3;
        hardware.playlistPresets.clear();
        ASSERT_TRUE(Model().SelectElement(2, false));
        EXPECT_EQ(hardware.playlistPresets, std::vector<std::string>{c.shown});
    }
    hardware.playlistPresets.clear();
    ASSERT_TRUE(Model().SelectElement(4, true));
    EXPECT_EQ(hardware.playlistPresets, std::vector<std::string>{"1 Alpha / Encore"});

    Model().OnPlaylistClicked();
    EXPECT_EQ(hardware.browserStateUpdates, 1);
    manager.outputHardware = nullptr;
    Model().OnPlaylistClicked();
    ASSERT_TRUE(Model().SelectElement(1, false));
    EXPECT_EQ(hardware.browserStateUpdates, 1);
}

TEST_F(PlaylistModel, ElementsLoadSelectAndStepThroughTheSongs)
{
    MakeLive();
    RecordingPlaylistView view;
    Model().AddView(&view);
    Model().SetPlaylist("Live");
    // 0 Song 1, 1 Alpha, 2 Beta, 3 Encore, 4 Alpha
    const auto& elements = Model().GetElements();
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_TRUE(elements[0].isSong);
    EXPECT_EQ(elements[3].songName, "Encore");
    EXPECT_EQ(elements[4].preset.name, "Alpha");
    EXPECT_EQ(view.heard, (std::vector<std::string>{"changed"}));
    EXPECT_TRUE(Model().IsPlaylistMode());

    view.heard.clear();
    ASSERT_TRUE(Model().SelectElement(2, false));
    EXPECT_EQ(manager.loadedPaths.back(), elements[2].preset.filePath);
    EXPECT_EQ(Model().GetCurrentPresetUuid(), elements[2].preset.uuid);
    EXPECT_EQ(view.heard, (std::vector<std::string>{"show 2", "selected 2", "show 2", "current 2"}));
    EXPECT_EQ(Model().GetPresetDisplayName(elements[2].preset, true), "2 *Beta");
    EXPECT_EQ(Model().GetCurrentSongName(), "Song 1");
    EXPECT_FALSE(Model().SelectElement(5, false));
    EXPECT_FALSE(Model().SelectElement(-2, false));

    // By song, with wrap-around; by number from the chosen song on.
    Model().StepSong(true);
    EXPECT_EQ(Model().GetLoadedIndex(), 4);
    Model().StepSong(true);
    EXPECT_EQ(Model().GetLoadedIndex(), 1);
    ASSERT_TRUE(Model().SelectEntryInSong(2));   // over the Encore's header
    EXPECT_EQ(Model().GetLoadedIndex(), 4);
    Model().SetSongCursor(1);
    ASSERT_TRUE(Model().SelectEntryInSong(0));
    EXPECT_EQ(Model().GetLoadedIndex(), 4);
    EXPECT_FALSE(Model().SelectEntryInSong(1));

    // What the state restores: the element of the uuid becomes current without a load.
    const size_t loads = manager.loadedPaths.size();
    ASSERT_TRUE(Model().SelectElementByUuid(elements[2].preset.uuid));
    EXPECT_EQ(Model().GetLoadedIndex(), 2);
    EXPECT_EQ(manager.loadedPaths.size(), loads);
    ASSERT_TRUE(Model().SelectElement(-1, false));
    EXPECT_EQ(Model().GetCurrentPresetUuid(), "");
    Model().RemoveView(&view);

    // Removing presets changes the file; the model follows at the next refresh.
    Model().RemovePresets({1, 3});
    EXPECT_EQ(Model().GetElements().size(), 5u);
    Model().RefreshPlaylist("Live");
    EXPECT_EQ(Model().GetElements().size(), 4u);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlist_Presets"), "2");
}

TEST_F(PlaylistModel, TheSelectionMovesBySongAndTheLoadedElementIsReported)
{
    MakeLive();
    std::string error;
    for (std::string song : {"Empty", "Finale"})
        ASSERT_TRUE(Model().CreateSong("Live", song, error, false));
    // Into Finale: Beta appended, then Alpha put in front of it.
    Model().AddPresetsToPlaylistSong({{beta, -1}, {alpha, 0}}, "Live", "Finale");
    RecordingPlaylistView view;
    Model().AddView(&view);
    Model().SetPlaylist("Live");
    // 0 Song 1, 1 Alpha, 2 Beta, 3 Encore, 4 Alpha, 5 Empty, 6 Finale, 7 Alpha, 8 Beta
    const auto& elements = Model().GetElements();
    ASSERT_EQ(elements.size(), 9u);
    EXPECT_EQ(elements[7].preset.name, "Alpha");
    EXPECT_EQ(elements[8].preset.name, "Beta");

    EXPECT_EQ(Model().GetCurrentPresetInfo(), (std::pair<std::string, std::string>{}));
    ASSERT_TRUE(Model().SelectElement(2, false));
    EXPECT_EQ(Model().GetCurrentPresetInfo(), (std::pair<std::string, std::string>{"Song 1", "Beta"}));
    EXPECT_EQ(Model().GetSelectedPresetDisplayName(true), "2 *Beta");
    EXPECT_EQ(manager.playlistPositions, (std::vector<float>{2.0f}));

    // Only the selection moves; nothing loads.
    const size_t loads = manager.loadedPaths.size();
    const struct
    {
        bool next;
        bool toFirstPreset;
        int32_t selected;
    } steps[] = {
        {true, false, 3},  {true, false, 5},  {true, false, 6}, {true, false, 6},   // the last song: no further
        {false, false, 5}, {false, true, 4},  {true, true, 7},  {false, true, 4},
        {false, true, 1},  {false, false, 1},   // at the first preset: no further
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::to_string(step.selected));
        view.heard.clear();
        if (step.next)
            Model().SelectNextSong(step.toFirstPreset);
        else
            Model().SelectPreviousSong(step.toFirstPreset);
        EXPECT_EQ(Model().GetCursorIndex(), step.selected);
    }
    Model().SetCursorIndex(2);
    view.heard.clear();
    Model().SelectPreviousSong(false);   // inside the first song: no song before it
    EXPECT_EQ(Model().GetCursorIndex(), -1);
    EXPECT_EQ(view.heard, (std::vector<std::string>{"selected -1"}));
    EXPECT_EQ(manager.loadedPaths.size(), loads);
    EXPECT_EQ(Model().GetLoadedIndex(), 2);
    EXPECT_EQ(Model().GetSelectedPresetDisplayName(true), "");

    ASSERT_TRUE(Model().SelectElement(3, false));   // a header keeps the loaded preset
    EXPECT_EQ(Model().GetLoadedIndex(), 2);
    Model().SetLoadedIndex(5);
    EXPECT_EQ(Model().GetCurrentPresetInfo(), (std::pair<std::string, std::string>{"Empty", "No preset"}));

    const auto songs = Model().GetSongsOfElements({6, 0});
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].name, "Song 1");
    EXPECT_EQ(songs[1].presets.size(), 2u);

    // Removed by playlist name: file and database change, the model waits for its refresh.
    Model().RemovePresetsFromPlaylist("Live", {elements[7].preset});
    EXPECT_EQ(Model().GetElements().size(), 9u);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlist_Presets"), "4");
    Model().RefreshPlaylist("Live");
    EXPECT_EQ(Model().GetElements().size(), 8u);
    Model().RemoveView(&view);
}

TEST_F(PlaylistModel, PresetsAndSongsMoveTogetherBehindTheTarget)
{
    MakeLive();
    Model().SetPlaylist("Live");
    const auto rows = [&] {
        std::vector<std::string> out;
        for (const PlaylistElement& element : Model().GetElements())
            out.push_back(element.isSong ? "#" + element.songName : element.preset.name);
        return out;
    };
    // Beta behind the Encore's header: the first preset of the Encore, its copy in that folder.
    std::vector<PlaylistElement> elements = Model().GetElements();
    const PlaylistPresetInfo beta = elements[2].preset;
    Model().MovePresets("Live", elements, {beta}, 3);
    Model().RefreshPlaylist("Live");
    EXPECT_EQ(rows(), (std::vector<std::string>{"#Song 1", "Alpha", "#Encore", "Beta", "Alpha"}));
    EXPECT_TRUE(fs::is_regular_file(PlaylistFolder("Live") / "Encore" / beta.uuid / "Beta"));
    EXPECT_FALSE(fs::exists(PlaylistFolder("Live") / "Song 1" / beta.uuid));

    std::vector<PlaylistSong> songs = Model().GetCurrentSongs();
    Model().MoveSongs("Live", songs, {{songs[1].idx, songs[1].key}}, -1);
    Model().RefreshPlaylist("Live");
    EXPECT_EQ(rows(), (std::vector<std::string>{"#Encore", "Beta", "Alpha", "#Song 1", "Alpha"}));
    EXPECT_EQ(Sql("SELECT group_concat(name || '=' || idx, ',') FROM (SELECT * FROM Playlist_Songs ORDER BY idx)"),
              "Encore=0,Song 1=1");
    Model().MoveSongs("Live", songs, {{0, songs[0].key}}, 2);   // no such place: nothing moves
    EXPECT_EQ(songs[0].name, "Encore");
}

TEST_F(PlaylistModel, ThePopulationListsPlaylistsAndDropsThoseWhoseFolderWent)
{
    MakeLive();
    std::string name = "Gone";
    std::string error;
    ASSERT_TRUE(Model().CreatePlaylist(name, error, false, {alpha}));
    fs::remove_all(PlaylistFolder("Gone"));
    MakeController();
    EXPECT_EQ(controller->GetPlaylistController()->GetPlaylistNames(), (std::vector<std::string>{"Live", "Gone"}));
    controller->Initialize(true, false, false);
    EXPECT_EQ(controller->GetPlaylistController()->GetPlaylistNames(), (std::vector<std::string>{"Live"}));
    Model().SetPlaylist("Live");
    EXPECT_EQ(Model().GetElements().size(), 5u);
}

// A database found damaged at the start is rebuilt from the files: the playlists come back from
// theirs (names, order, songs and presets), once, and the user is told what came back.
TEST_F(PlaylistModel, ARebuiltDatabaseGetsThePlaylistsBackFromTheirFiles)
{
    MakeLive();
    std::string name = "Gig";
    std::string error;
    ASSERT_TRUE(Model().CreatePlaylist(name, error, false, {beta}));
    Model().MovePlaylist(1, -1);
    const std::vector<std::string> names{"Gig", "Live"};
    ASSERT_EQ(Model().GetPlaylistNames(), names);
    const std::string live = PresetRows("Live");
    const std::string gig = PresetRows("Gig");
    const std::string songs = Sql("SELECT group_concat(ps.name || '=' || ps.idx, ',') FROM (SELECT * FROM Playlist_Songs ORDER BY idx) ps");
    controller.reset();
    {
        std::ofstream damage(DatabasePath(), std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 65536; ++i)
            damage.put(static_cast<char>((i * 7919) % 251));
    }

    MakeController().Initialize(true, false, false);
    EXPECT_EQ(Model().GetPlaylistNames(), names);
    EXPECT_EQ(PresetRows("Live"), live);
    EXPECT_EQ(PresetRows("Gig"), gig);
    EXPECT_EQ(Sql("SELECT group_concat(ps.name || '=' || ps.idx, ',') FROM (SELECT * FROM Playlist_Songs ORDER BY idx) ps"), songs);
    Model().SetPlaylist("Live");
    EXPECT_EQ(Model().GetElements().size(), 5u);
    const std::string notice = controller->TakeEditorNotice();
    EXPECT_NE(notice.find("back are 1 factory preset, 1 preset of yours, 0 tags with their presets and 2 playlists."),
              std::string::npos)
        << notice;

    // The next start finds the rows: nothing is made twice.
    MakeController().Initialize(true, false, false);
    EXPECT_EQ(Model().GetPlaylistNames(), names);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlists_V2"), "2");
    EXPECT_EQ(PresetRows("Live"), live);
    EXPECT_EQ(controller->TakeEditorNotice(), "");
}

} // namespace Corvane::JuceCorvaneLib::Test
