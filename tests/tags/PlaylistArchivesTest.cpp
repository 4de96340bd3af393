/*
 * Exports playlists to .kplst archives and imports them again, along with archives repacked by
 * other tools, archives of the older player and hostile ones. Helpers read and write zip files
 * directly, so a test can put in any member name, content or file mode. Most tests start from the
 * playlist that MakeLive sets up and compare the JSON, the copied presets and the database rows
 * after an import. ExpectNoTrace then checks that the import left no work files, whether it
 * succeeded, was refused or was killed.
 */
#include "PlaylistTestSupport.h"

#include "tests/common/KilledWriter.h"
#include "tests/common/LogCapture.h"

#include "basictools/FileReplace.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "ziptool/src/ZipFile.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

namespace
{
// The stream ends with this call, so callers use only the directory of the result: names and
// compression methods.
ZipFile ReadZip(const fs::path& path)
{
    ZipFile zip;
    std::ifstream input(path.string(), std::ios::binary);
    zip.Read(input);
    return zip;
}

// One entry of an archive to be written. A name ending in "/" with no contents is a folder.
struct Member
{
    std::string name;
    std::string contents;
    uint32_t mode = 0;   // none: as archives of other systems leave it
};

// Names go in as given, without any check, which is what lets the tests build archives that climb
// out of their folder. A failed assertion in here ends this helper and not the calling test.
void WriteZip(const fs::path& path, const std::vector<Member>& members)
{
    ZipFile zip;
    for (const Member& member : members)
    {
        std::istringstream contents(member.contents);
        ASSERT_TRUE(zip.AddFile(member.name, contents));
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes, so the link
        // mode 0120777 becomes 0xA1FF0000. The entry exists only after AddFile, and the value must
        // be in place before Write.
        zip.mDirectory.back().externalAttributes = member.mode << 16;
    }
    std::ofstream output(path.string(), std::ios::binary);
    zip.Write(output);
}
} // namespace

class PlaylistArchives : public PlaylistTest
{
protected:
    // Gives the uuids in file order, song by song, so two lists are equal only if the order of the
    // entries is kept as well.
    std::vector<std::string> Uuids(const std::string& playlist)
    {
        std::vector<std::string> uuids;
        const auto file = Open(playlist);
        for (const JsonData::Song& song : file->GetData().songs)
            for (const JsonData::SongPreset& entry : song.presets)
                uuids.push_back(entry.uuid);
        return uuids;
    }
    // Nothing of an import is left: no work folder, nothing next to the data folder.
    void ExpectNoTrace()
    {
        // A missing tmp folder sets the error and ends the loop at once, which counts as nothing
        // left behind.
        boost::system::error_code error;
        for (fs::directory_iterator it(folder.Path() / "tmp", error), end; !error && it != end; ++it)
            ADD_FAILURE() << "left behind: " << it->path();
        // The climbing paths used in this file lead here: from the data folder, "/Lumo
        // V/../../evil" ends next to it.
        EXPECT_FALSE(fs::exists(folder.Path().parent_path() / "evil"));
    }
    Corvane::Test::LogCapture log{{"playlists", "init", "preset"}, "tags_archives"};
};

TEST_F(PlaylistArchives, ExportAndImportKeepTheContentAndASecondImportGetsNewUuids)
{
    MakeLive();
    const fs::path file = folder.Path() / "Live.kplst";
    ASSERT_TRUE(Model().Export("Live", file.string(), "Live"));
    std::vector<std::string> names;
    for (const ZipDirectoryEntry& entry : ReadZip(file).mDirectory)
        names.push_back(entry.fileName);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Live/");
    EXPECT_NE(std::find(names.begin(), names.end(), "Live/Live.json"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Live/Encore/"), names.end());
    // That is 1 + 1 + 2 + 6 = 10 entries, so a stray file in the export fails the test as well.
    EXPECT_EQ(names.size(), 1u + 1u + 2u + 3u * 2u);   // top, json, two songs, three copies with their folders

    const std::vector<std::string> uuids = Uuids("Live");
    const std::string text = ReadFileText(PlaylistJson("Live"));
    // With the playlist deleted, its name and uuids are free again, so the first import can
    // restore the JSON byte for byte.
    ASSERT_TRUE(Model().DeletePlaylist("Live"));
    ASSERT_TRUE(Model().Import(file.string()));
    EXPECT_EQ(ReadFileText(PlaylistJson("Live")), text);
    EXPECT_EQ(Uuids("Live"), uuids);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlist_Presets"), "3");

    PlaylistController::ImportOutcome outcome;
    // This time "Live" is still there. The import has to take another name and give every entry a
    // new uuid, or two playlists would share the same ones.
    ASSERT_TRUE(Model().Import(file.string(), &outcome));
    EXPECT_EQ(outcome.name, "Live (1)");
    EXPECT_EQ(Model().GetPlaylistNames(), (std::vector<std::string>{"Live", "Live (1)"}));
    const std::vector<std::string> renewed = Uuids("Live (1)");
    ASSERT_EQ(renewed.size(), 3u);
    for (const std::string& uuid : renewed)
        EXPECT_EQ(std::find(uuids.begin(), uuids.end(), uuid), uuids.end()) << uuid;
    EXPECT_TRUE(fs::is_regular_file(PlaylistJson("Live (1)")));
    Model().SetPlaylist("Live (1)");
    // Two songs and three presets make five elements.
    EXPECT_EQ(Model().GetElements().size(), 5u);
    for (const PlaylistElement& element : Model().GetElements())
        if (!element.isSong)
            EXPECT_TRUE(fs::is_regular_file(element.preset.filePath)) << element.preset.filePath;
    ExpectNoTrace();

    // An archive the user renamed keeps the playlist's own name.
    const fs::path renamed = folder.Path() / "Copy of Live.kplst";
    fs::copy_file(file, renamed);
    // Frees the name "Live". The import must then use it and not "Copy of Live", the name of the
    // archive file.
    ASSERT_TRUE(Model().DeletePlaylist("Live"));
    ASSERT_TRUE(Model().Import(renamed.string()));
    EXPECT_TRUE(fs::is_regular_file(PlaylistJson("Live")));
}

// An import killed at any point of its work leaves, at the next start, the whole playlist or none
// of it: every playlist folder and every listed playlist complete (its JSON under its own name,
// every entry a copy inside it, every copy with its row), no work folder, no temporary file.
TEST_F(PlaylistArchives, AnImportKilledAtAnyPointLeavesTheWholePlaylistOrNone)
{
    MakeLive();
    const fs::path file = folder.Path() / "Live.kplst";
    ASSERT_TRUE(Model().Export("Live", file.string(), "Live"));
    // One whole import is timed first, so the kills below spread over its real length on this
    // machine.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Model().Import(file.string()));
    const auto importTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // The test gives up its own controller, so each writer builds one and opens the database for
    // itself.
    controller.reset();
    // The delay before the kill runs from 0 to 90 percent of the measured time, in steps of a
    // tenth, and passes through that range twice. With an import of 50000 microseconds, round 7
    // waits 35000.
    for (int round = 0; round < 20; ++round)
        ASSERT_TRUE(Corvane::Test::KillWriterAfter(
            1 + round % 2,
            [&](unsigned) {
                // A writer's first call is also a fresh start over whatever the previous killed
                // one left, so the clean-up itself is exercised between the rounds.
                if (!controller)
                    MakeController().populateDatabase();
                return Model().Import(file.string());
            },
            importTime * (round % 10) / 10));

    // This is the next start: it has to clear away what the last killed import left before the
    // folders are examined.
    MakeController().populateDatabase();
    const fs::path playlists = folder.Path() / "Lumo V" / "Playlists";
    std::vector<std::string> folders;
    for (fs::directory_iterator it(playlists), end; it != end; ++it)
        folders.push_back(it->path().filename().string());
    std::sort(folders.begin(), folders.end());
    // "Live" and "Live (1)" were there before the rounds. A third folder proves that at least one
    // writer finished an import, so the checks below do not pass merely because nothing happened.
    EXPECT_GT(folders.size(), 2u);
    const std::vector<std::string> listed = Model().GetPlaylistNames();
    for (const std::string& name : listed)
        EXPECT_NE(std::find(folders.begin(), folders.end(), name), folders.end()) << name << " is listed without its folder";
    for (const std::string& name : folders)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::is_regular_file(PlaylistJson(name)));
        JsonData::Playlist data = nlohmann::json::parse(ReadFileText(PlaylistJson(name))).get<JsonData::Playlist>();
        size_t entries = 0;
        for (const JsonData::Song& song : data.songs)
            for (const JsonData::SongPreset& entry : song.presets)
            {
                ++entries;
                // The path must hold the playlist's own name. A JSON file of "Live (2)" whose
                // entries still point into "Live" would fail here, even though those files exist.
                EXPECT_EQ(entry.path.rfind("/Lumo V/Playlists/" + name + "/", 0), 0u) << entry.path;
                EXPECT_TRUE(fs::is_regular_file(folder.Path().string() + entry.path)) << entry.path;
            }
        EXPECT_EQ(entries, 3u);
        // A complete folder that is not listed is accepted, so the rows are counted only for
        // listed playlists. The reverse, a listed name without its folder, has already failed
        // above.
        if (std::find(listed.begin(), listed.end(), name) != listed.end())
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlist_Presets pp JOIN Playlists_V2 p ON p.key_id = pp.playlist_key WHERE p.name = " +
                          Quoted(name)),
                      "3");
    }
    ExpectNoTrace();
    // Looks through the whole test folder, since a file being replaced at the time of a kill could
    // leave its temporary copy anywhere in it.
    for (fs::recursive_directory_iterator it(folder.Path()), end; it != end; ++it)
        EXPECT_FALSE(Corvane::IsInterruptedWriteFile(it->path().filename().string())) << it->path();
}

// Archives packed again by a zip tool hold deflated members.
TEST_F(PlaylistArchives, AnArchiveWithDeflatedMembersImports)
{
    MakeLive();
    const fs::path file = folder.Path() / "Live.kplst";
    ASSERT_TRUE(Model().Export("Live", file.string(), "Live"));
    const std::string text = ReadFileText(PlaylistJson("Live"));
    const fs::path unpacked = folder.Path() / "unpacked";
    const fs::path repacked = folder.Path() / "Repacked.kplst";
    // Needs the unzip and zip tools on the machine. The archive is packed from inside the unpacked
    // folder, so its entries start with "Live/" as in the export.
    const std::string command = "cd '" + folder.Path().string() + "' && unzip -q Live.kplst -d unpacked && cd unpacked && zip -qr -9 '" +
                                repacked.string() + "' Live";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    fs::remove_all(unpacked);
    bool deflated = false;
    // Method 8 is deflate. The zip tool stores a member when packing would not make it smaller, so
    // the test makes sure that at least one was really deflated.
    for (const ZipDirectoryEntry& entry : ReadZip(repacked).mDirectory)
        deflated = deflated || entry.compressionMethod == 8;
    ASSERT_TRUE(deflated);

    ASSERT_TRUE(Model().DeletePlaylist("Live"));
    ASSERT_TRUE(Model().Import(repacked.string())) << log.All();
    EXPECT_EQ(ReadFileText(PlaylistJson("Live")), text);
    ExpectNoTrace();
}

TEST_F(PlaylistArchives, HostileArchivesAreRefusedAndLeaveNothing)
{
    MakeLive();
    const std::string json = ReadFileText(PlaylistJson("Live"));
    // Sound JSON apart from the instrument, so that is the only ground for refusing it.
    const std::string other = R"({"idx":0,"instrument":"Other","name":"Evil","songs":[],"version":2})";
    const std::string climbing =
        R"({"idx":0,"instrument":"Lumo V","name":"Evil","songs":[{"idx":0,"name":"S","presets":[{"idx":0,"name":"x","path":"/Lumo V/../../evil","uuid":"u"}]}],"version":2})";
    // This path stays inside the data folder but names a preset of the user's own. Every entry has
    // to be a copy inside its playlist, so it is refused as well.
    const std::string foreign =
        R"({"idx":0,"instrument":"Lumo V","name":"Evil","songs":[{"idx":0,"name":"S","presets":[{"idx":0,"name":"Alpha","path":"/Lumo V/User/Mine/Alpha","uuid":"u"}]}],"version":2})";
    // Each refusal says why (the console answers it).
    const struct
    {
        const char* what;
        std::vector<Member> members;
        const char* reason;
    } cases[] = {
        {"parent folder", {{"Evil/", ""}, {"Evil/Evil.json", other}, {"Evil/../../evil", "x"}}, "the archive is refused: "},
        {"absolute", {{"/tmp/evil", "x"}}, "the archive is refused: "},
        {"back slash", {{"Evil\\..\\evil", "x"}}, "the archive is refused: "},
        {"symbolic link", {{"Evil/", ""}, {"Evil/Evil.json", json}, {"Evil/link", "/etc/passwd", 0120777}}, "the archive is refused: "},
        {"device", {{"Evil/", ""}, {"Evil/dev", "", 0020644}}, "the archive is refused: "},
        {"other instrument", {{"Evil/", ""}, {"Evil/Evil.json", other}}, "the playlist is one of another instrument (\"Other\", not \"Lumo V\")"},
        {"no JSON", {{"Evil/", ""}, {"Evil/S/", ""}}, "the archive holds no playlist file Evil.json"},
        {"broken JSON", {{"Evil/", ""}, {"Evil/Evil.json", "{\"instrument\":"}}, "the playlist file cannot be read: "},
        {"entry climbing out", {{"Evil/", ""}, {"Evil/Evil.json", climbing}}, "the playlist file cannot be read: "},
        {"entry naming a user preset", {{"Evil/", ""}, {"Evil/Evil.json", foreign}},
         "the entry \"Alpha\" names a preset outside the playlist (/Lumo V/User/Mine/Alpha)"},
    };
    const fs::path file = folder.Path() / "Evil.kplst";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteZip(file, c.members);
        // Clears the log so that the import line checked below is this case's own.
        log.Clear();
        PlaylistController::ImportOutcome outcome;
        EXPECT_FALSE(Model().Import(file.string(), &outcome));
        EXPECT_EQ(outcome.refusal.rfind(c.reason, 0), 0u) << outcome.refusal;
        EXPECT_TRUE(log.Contains("[PlaylistController::Import]")) << log.All();
        EXPECT_FALSE(fs::exists(PlaylistFolder("Evil")));
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlists_V2 WHERE name = 'Evil'"), "0");
        ExpectNoTrace();
    }
    // The bytes are the signature of a zip member, but no directory follows. Recognising the
    // signature must not be enough to go on.
    std::ofstream(file.string(), std::ios::binary) << "PK\x03\x04 not really a zip";
    EXPECT_FALSE(Model().Import(file.string()));
    ExpectNoTrace();
    EXPECT_TRUE(fs::exists(alpha));
    // The playlist that was there before is still the only one after all the refusals.
    EXPECT_EQ(Model().GetPlaylistNames(), (std::vector<std::string>{"Live"}));
}

// A playlist, a song or a preset copy of a name that no editor field takes refuses the archive
// whole, naming the name and the rule it breaks.
TEST_F(PlaylistArchives, NamesTheRuleRefusesRefuseTheArchive)
{
    // The end of the message shared by the control character cases. The word before it tells
    // whether a playlist, a song or a preset is meant.
    const std::string control = "name cannot hold a control character (a tab, a line break or another).";
    // Each case breaks one rule in one of the three names and keeps the other two valid, so the
    // reason must name exactly that one. Control characters are shown escaped, a tab as \x09,
    // which keeps the message on one line.
    const struct
    {
        std::string playlist;
        std::string song;
        std::string preset;
        std::string reason;
    } cases[] = {
        {".Hid", "S", "x", "\".Hid\": This playlist name cannot start or end with a dot."},
        {"a\tb", "S", "x", "\"a\\x09b\": This playlist " + control},
        {"CON", "S", "x", "\"CON\": This playlist name cannot be used because it's reserved by the system."},
        {"Keep.~99999.1.tmp", "S", "x",
         "\"Keep.~99999.1.tmp\": This playlist name cannot end like the program's temporary files (\".~<number>.<number>.tmp\")."},
        {"Evil", "So\x01ng", "x", "\"So\\x01ng\": This song " + control},
        {"Evil", "S\x7f", "x", "\"S\\x7F\": This song " + control},
        {"Evil", "S", "a\nb", "\"a\\x0Ab\": This preset " + control},
        {"Evil", "S", "trail.", "\"trail.\": This preset name cannot start or end with a dot."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        // The path is built from the same names and lies inside the playlist, so the entry can't
        // be refused for pointing elsewhere before its name is looked at.
        const nlohmann::json entry = {{"idx", 0}, {"name", c.preset}, {"uuid", "u"},
                                      {"path", "/Lumo V/Playlists/" + c.playlist + "/" + c.song + "/u/" + c.preset}};
        const nlohmann::json playlist = {{"idx", 0}, {"instrument", "Lumo V"}, {"name", c.playlist}, {"version", 2},
                                         {"songs", {{{"idx", 0}, {"name", c.song}, {"presets", {entry}}}}}};
        const fs::path file = folder.Path() / (c.playlist + ".kplst");
        // The file, the top folder and the JSON all carry the playlist's name, as in a real
        // export, so they give no other reason for a refusal.
        WriteZip(file, {{c.playlist + "/", ""}, {c.playlist + "/" + c.playlist + ".json", playlist.dump()}});
        PlaylistController::ImportOutcome outcome;
        EXPECT_FALSE(Model().Import(file.string(), &outcome));
        EXPECT_EQ(outcome.refusal, "the archive is refused: the name " + c.reason);
        EXPECT_FALSE(fs::exists(PlaylistFolder(c.playlist)));
        // This test makes no playlist of its own, so the whole table has to be empty.
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Playlists_V2"), "0");
        ExpectNoTrace();
        fs::remove(file);
    }
}

TEST_F(PlaylistArchives, AnArchiveOfTheOlderPlayerBecomesOnePlaylist)
{
    // The preset goes through a file because WritePresetFile writes to a path; its bytes are then
    // read back to be put into the archive.
    std::stringstream preset;
    {
        PresetData data;
        data.mId.mName = "Warm Pad";
        data.mId.mBank = "Old";
        data.mValues["Volume"] = 0.25f;
        const fs::path staged = folder.Path() / "staged";
        ASSERT_TRUE(WritePresetFile(staged.string(), data));
        preset << ReadFileText(staged);
    }
    // Good and bad entries are mixed on purpose: a path that climbs out, a song named "..", one
    // with the reserved name CON, and an entry name ending in a dot. Only "Opening" with one
    // preset and "Close" with one preset are to remain.
    const std::string concert = R"(<rootnode><playlist name="Opening"><preset path="Pads/Warm Pad"/>)"
                                R"(<preset path="../../../evil" name="x"/></playlist>)"
                                R"(<playlist name=".."><preset path="Pads/Warm Pad"/></playlist>)"
                                R"(<playlist name="CON"><preset path="Pads/Warm Pad"/></playlist>)"
                                R"(<playlist name="Close"><preset path="Pads/Warm Pad" name="Again"/>)"
                                R"(<preset path="Pads/Warm Pad" name="trail."/></playlist></rootnode>)";
    const fs::path file = folder.Path() / "Old.kplst";
    WriteZip(file, {{"Old.kplst/", ""}, {"Old.kplst/Playlist/plugin.concert.xml", concert},
                    {"Old.kplst/Playlist/Opening/Pads/Warm Pad", preset.str()},
                    {"Old.kplst/Playlist/Close/Pads/Warm Pad", preset.str()}});
    // Unlike an archive of the present format, this one is not refused whole for a bad name: the
    // import succeeds and leaves out the entries it can't take.
    ASSERT_TRUE(Model().Import(file.string())) << log.All();
    EXPECT_EQ(Model().GetPlaylistNames(), (std::vector<std::string>{"Old"}));
    Model().SetPlaylist("Old");
    std::vector<std::string> rows;
    // The rows use the name of the copied file. The second copy takes "Again" from the concert
    // file, although the preset inside it was written with the name "Warm Pad".
    for (const PlaylistElement& element : Model().GetElements())
        rows.push_back(element.isSong ? "#" + element.songName : fs::path(element.preset.filePath).filename().string());
    EXPECT_EQ(rows, (std::vector<std::string>{"#Opening", "Warm Pad", "#Close", "Again"}));
    ExpectNoTrace();
}

} // namespace Corvane::JuceCorvaneLib::Test
