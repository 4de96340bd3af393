#include "PlaylistTestSupport.h"

#include "basictools/CException.h"
#include "basictools/FileReplace.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"

#include <regex>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

namespace
{
// A written playlist file with its uuids replaced by U1, U2, ... in order of appearance.
std::string WithNumberedUuids(std::string text)
{
    const std::regex uuid("[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}");
    std::vector<std::string> seen;
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), uuid);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it)
    {
        const std::string found = it->str();
        auto at = std::find(seen.begin(), seen.end(), found);
        if (at == seen.end())
            at = seen.insert(seen.end(), found);
        out += text.substr(last, static_cast<size_t>(it->position()) - last) + "U" + std::to_string(at - seen.begin() + 1);
        last = static_cast<size_t>(it->position() + it->length());
    }
    return out + text.substr(last);
}
} // namespace

using PlaylistFiles = PlaylistTest;

TEST_F(PlaylistFiles, ANewPlaylistCopiesItsPresetsAndWritesTheExactLayout)
{
    {
        auto first = Open("First");   // registered at 0, nothing written yet
        EXPECT_FALSE(fs::exists(PlaylistJson("First")));
    }
    auto live = Open("Rock'n Roll");
    EXPECT_EQ(Sql("SELECT idx FROM Playlists_V2 WHERE name = 'Rock''n Roll'"), "1");
    live->AddPresetToLastSong(alpha);
    live->AddPresetToLastSong(beta);
    live->Save(true);

    EXPECT_EQ(WithNumberedUuids(ReadFileText(PlaylistJson("Rock'n Roll"))),
              R"({"idx":1,"instrument":"Lumo V","name":"Rock'n Roll","songs":[{"idx":0,"name":"Song 1","presets":[)"
              R"({"idx":0,"name":"Alpha","path":"/Lumo V/Playlists/Rock'n Roll/Song 1/U1/Alpha","uuid":"U1"},)"
              R"({"idx":1,"name":"Beta","path":"/Lumo V/Playlists/Rock'n Roll/Song 1/U2/Beta","uuid":"U2"}]}],"version":2})");
    EXPECT_EQ(WithNumberedUuids(PresetRows("Rock'n Roll")), "Song 1/U1/Alpha@0,Song 1/U2/Beta@1");
    // The copies are hidden user presets of their own; the factory one remembers where it came from.
    const JsonData::SongPreset& copy = live->GetData().songs[0].presets[1];
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(Root() + copy.path, read, 0));
    EXPECT_FALSE(read.mId.mIsFactory);
    EXPECT_EQ(read.mId.mBank, "User");
    EXPECT_EQ(read.mId.mOriginalPackName, "Factory");
    EXPECT_EQ(Sql("SELECT hide_in_browser FROM Preset_Id WHERE file_path = " + Quoted(Root() + copy.path)), "1");
    EXPECT_TRUE(fs::exists(beta));
}

TEST_F(PlaylistFiles, HostileOrBrokenFilesAreReportedAndLeftAsTheyAre)
{
    const std::string entry = R"({"idx":0,"name":"Alpha","path":"/Lumo V/Playlists/Live/S/0000-0000-0000-0000/Alpha","uuid":"0000-0000-0000-0000"})";
    const auto file = [](const std::string& top, const std::string& songs) {
        return "{" + top + R"("instrument":"Lumo V","name":"Live","songs":)" + songs + "}";
    };
    struct Case
    {
        const char* what;
        std::string text;
        size_t songs;   // read when readable
        bool readable;
    };
    const Case cases[] = {
        {"version 1 without idx", file(R"("version":1,)", "[]"), 0, true},
        {"version 7", file(R"("version":7,"idx":4,)", R"([{"idx":0,"name":"S","presets":[)" + entry + "]}]"), 1, true},
        {"version 2 without idx", file(R"("version":2,)", "[]"), 0, false},
        {"song named ..", file(R"("version":2,"idx":0,)", R"([{"idx":0,"name":"..","presets":[]}])"), 0, false},
        {"song with a separator", file(R"("version":2,"idx":0,)", R"([{"idx":0,"name":"a/b","presets":[]}])"), 0, false},
        {"entry climbing out", file(R"("version":2,"idx":0,)", R"([{"idx":0,"name":"S","presets":[{"idx":0,"name":"x","path":"/Lumo V/../../etc/x","uuid":"u"}]}])"), 0, false},
        {"uuid with a separator", file(R"("version":2,"idx":0,)", R"([{"idx":0,"name":"S","presets":[{"idx":0,"name":"x","path":"/x","uuid":"a\\b"}]}])"), 0, false},
        {"songs not a list", file(R"("version":2,"idx":0,)", "{}"), 0, false},
        {"not JSON", "{\"version\":", 0, false},
        {"two values", file(R"("version":1,)", "[]") + "{}", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Sql("DELETE FROM Playlists_V2");
        WriteFileText(PlaylistJson("Live"), c.text);
        auto live = Open("Live");
        EXPECT_EQ(live->IsUnreadable(), !c.readable);
        EXPECT_EQ(live->GetData().songs.size(), c.songs);
        EXPECT_EQ(live->GetData().name, "Live");
        live->Save(false);
        if (c.readable)
            EXPECT_NE(ReadFileText(PlaylistJson("Live")).find(R"("version":2)"), std::string::npos);
        else
            EXPECT_EQ(ReadFileText(PlaylistJson("Live")), c.text);
    }
    for (const char* name : {"..", "a/b", "", "."})
        EXPECT_THROW(Open(name), Corvane::CException) << name;
}

TEST_F(PlaylistFiles, RemovingAnEntryThatNamesAnotherPresetKeepsThatPreset)
{
    // An edited file whose entry points at a preset of the user's bank instead of a copy.
    WriteFileText(PlaylistJson("Live"),
                  R"({"idx":0,"instrument":"Lumo V","name":"Live","songs":[{"idx":0,"name":"S","presets":[)"
                  R"({"idx":0,"name":"Alpha","path":"/Lumo V/User/Mine/Alpha","uuid":"0000-0000-0000-0000"}]}],"version":2})");
    auto live = Open("Live");
    ASSERT_FALSE(live->IsUnreadable());
    PlaylistPresetInfo entry;
    entry.uuid = "0000-0000-0000-0000";
    entry.filePath = alpha;
    live->RemovePresets({entry});
    live->Save(true);
    EXPECT_TRUE(live->GetData().songs.at(0).presets.empty());
    live->DeleteAll();
    EXPECT_TRUE(fs::is_regular_file(alpha));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Alpha'"), "1");
    EXPECT_FALSE(fs::exists(PlaylistFolder("Live")));
}

TEST_F(PlaylistFiles, EntriesWhosePresetWentAreDroppedAndRenumbered)
{
    for (const bool fixed : {false, true})
    {
        SCOPED_TRACE(fixed ? "fixed layout" : "free layout");
        const std::string name = fixed ? "Fixed" : "Free";
        PlaylistFile live(name, "Lumo V", *controller, controller->GetModel(), true, fixed);
        for (int i = 0; i < 3; ++i)
            live.AddPresetToLastSong(alpha);
        live.Save(true);
        const std::string middle = Root() + live.GetData().songs[0].presets[1].path;
        fs::remove(middle);
        EXPECT_TRUE(live.UpdateDatabase());
        const auto& presets = live.GetData().songs[0].presets;
        ASSERT_EQ(presets.size(), 2u);
        EXPECT_EQ(presets[0].idx, 0);
        EXPECT_EQ(presets[1].idx, fixed ? 2 : 1);
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE file_path = '" + middle + "'"), "0");
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlist_Presets pp JOIN Playlists_V2 p ON p.key_id = pp.playlist_key "
                      "WHERE p.name = '" + name + "'"),
                  "2");
    }
}

TEST_F(PlaylistFiles, RenameMoveAndDeleteKeepFilesRowsAndRecordTogether)
{
    auto live = Open("Live");
    live->AddPresetToLastSong(alpha);
    live->AddSong("Encore");
    live->AddPreset(beta, "Encore", -1);
    live->AddPreset(alpha, "Encore", 0);   // inserted first; the others move up
    live->Save(true);
    ASSERT_EQ(live->GetData().songs[1].presets[0].name, "Alpha");
    EXPECT_EQ(live->GetData().songs[1].presets[1].idx, 1);

    live->Rename("Gig");
    live->RenameSong("Encore", "Finale");
    const std::string uuid = live->GetData().songs[1].presets[1].uuid;
    EXPECT_TRUE(live->RenamePreset(uuid, "Beta 2"));
    EXPECT_FALSE(live->RenamePreset("none", "x"));
    live->Save(true);
    EXPECT_FALSE(fs::exists(PlaylistFolder("Live")));
    EXPECT_TRUE(fs::is_regular_file(PlaylistFolder("Gig") / "Finale" / uuid / "Beta 2"));
    EXPECT_EQ(WithNumberedUuids(PresetRows("Gig")), "Song 1/U1/Alpha@0,Finale/U2/Alpha@0,Finale/U3/Beta 2@1");

    // The editor's order: the Finale's Beta first in Song 1, then the Finale with its Alpha.
    auto reread = Open("Gig");
    std::vector<PlaylistElement> elements;
    const auto element = [&](int song, int entry) {
        const JsonData::SongPreset& p = reread->GetData().songs[size_t(song)].presets[size_t(entry)];
        PlaylistPresetInfo info;
        info.name = p.name;
        info.uuid = p.uuid;
        info.filePath = Root() + p.path;
        return PlaylistElement::FromPreset(info);
    };
    PlaylistSong first{0, -1, "Song 1", {}};
    PlaylistSong finale{1, -1, "Finale", {}};
    elements = {PlaylistElement::FromSong(first), element(1, 1), element(0, 0), PlaylistElement::FromSong(finale), element(1, 0)};
    reread->ApplyElements(elements);
    reread->Save(true);
    EXPECT_EQ(WithNumberedUuids(PresetRows("Gig")), "Song 1/U1/Beta 2@0,Song 1/U2/Alpha@1,Finale/U3/Alpha@0");
    EXPECT_TRUE(fs::is_regular_file(PlaylistFolder("Gig") / "Song 1" / uuid / "Beta 2"));
    EXPECT_FALSE(fs::exists(PlaylistFolder("Gig") / "Finale" / uuid));

    reread->DeleteSong("Song 1");
    reread->Save(true);
    ASSERT_EQ(reread->GetData().songs.size(), 1u);
    EXPECT_EQ(reread->GetData().songs[0].idx, 0);
    EXPECT_FALSE(fs::exists(PlaylistFolder("Gig") / "Song 1"));
    EXPECT_EQ(Sql("SELECT group_concat(name) FROM Playlist_Songs"), "Finale");

    reread->DeleteAll();
    EXPECT_FALSE(fs::exists(PlaylistFolder("Gig")));
    EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM Playlists_V2) + (SELECT COUNT(*) FROM Playlist_Presets) + "
                  "(SELECT COUNT(*) FROM Preset_Id WHERE hide_in_browser = 1)"),
              "0");
    EXPECT_TRUE(fs::exists(alpha));
    EXPECT_TRUE(fs::exists(beta));
}

TEST_F(PlaylistFiles, ADuplicateHasFreshCopiesAndSkipsMissingPresets)
{
    auto live = Open("Live");
    live->AddPresetToLastSong(alpha);
    live->AddPresetToLastSong(beta);
    live->Save(true);
    fs::remove(Root() + live->GetData().songs[0].presets[1].path);
    PlaylistFile copy(*live, "Live Copy");
    copy.Save(true);
    ASSERT_EQ(copy.GetData().songs.at(0).presets.size(), 1u);
    EXPECT_NE(copy.GetData().songs[0].presets[0].uuid, live->GetData().songs[0].presets[0].uuid);
    EXPECT_TRUE(fs::is_regular_file(Root() + copy.GetData().songs[0].presets[0].path));
    EXPECT_EQ(WithNumberedUuids(PresetRows("Live Copy")), "Song 1/U1/Alpha@0");
}

// The file is the playlist's reference, its rows an index: the rows change only once the file
// holds the change, and every start makes them what the files say (a crash between the file and
// its rows, a database made anew).
TEST_F(PlaylistFiles, TheRowsFollowOnlyAWrittenFileAndEachStartRebuildsThemFromTheFiles)
{
    MakeLive();
    const std::string rows = PresetRows("Live");
    const std::string songs = "SELECT group_concat(name || '=' || idx, ',') FROM (SELECT * FROM Playlist_Songs ORDER BY idx)";
    ASSERT_EQ(Sql(songs), "Song 1=0,Encore=1");
    const std::string written = ReadFileText(PlaylistJson("Live"));

    // The temporary file of this thread's next write cannot be made: a folder stands in its place.
    const fs::path temporary = Corvane::TemporaryPathOf(PlaylistJson("Live").string());
    fs::create_directories(temporary);
    Model().AddPresets({beta}, "Live");
    EXPECT_EQ(ReadFileText(PlaylistJson("Live")), written);
    EXPECT_EQ(PresetRows("Live"), rows) << "the rows name a preset that the file does not";
    fs::remove(temporary);

    // Rows that lag or run ahead of the file, as a crash between the two leaves them.
    Sql("DELETE FROM Playlist_Presets WHERE uuid IN (SELECT uuid FROM Playlist_Presets LIMIT 2); "
        "UPDATE Playlists_V2 SET idx = 7; UPDATE Playlist_Songs SET idx = 5 WHERE name = 'Encore'; "
        "INSERT INTO Playlist_Songs (playlist_key, name, idx) SELECT key_id, 'Lost', 2 FROM Playlists_V2");
    controller.reset();
    MakeController().populateDatabase();
    EXPECT_EQ(PresetRows("Live"), rows);
    EXPECT_EQ(Sql(songs), "Song 1=0,Encore=1");
    EXPECT_EQ(Sql("SELECT idx FROM Playlists_V2 WHERE name = 'Live'"), "0");

    // A database made anew from the files has the playlist again.
    controller.reset();
    fs::remove(DatabasePath());
    MakeController().populateDatabase();
    EXPECT_EQ(PresetRows("Live"), rows);
    EXPECT_EQ(Sql(songs), "Song 1=0,Encore=1");
    EXPECT_EQ(ReadFileText(PlaylistJson("Live")), written);
}

} // namespace Corvane::JuceCorvaneLib::Test
