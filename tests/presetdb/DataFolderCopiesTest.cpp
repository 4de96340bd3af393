// A user's data folder (database, presets, tags, playlists) copied or moved to another home and
// started there: its database names the files of the former place, which may still be there. The
// list holds each preset once, from the files of the folder that runs; names, tags and playlists
// lead there, and a bank deleted there is gone for good. A row of a file in no data folder stays.

#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/TagsController.h"

#include <boost/filesystem.hpp>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

namespace
{

class DataFolderCopies : public ::testing::Test
{
protected:
    ~DataFolderCopies() override { controller.reset(); }

    fs::path Home(const char* name) const { return folder.Path() / name / "Presets"; }
    std::string UserPreset(const fs::path& home, const std::string& bank, const std::string& name) const
    {
        return (fs::canonical(home) / "Lumo V" / "User" / bank / name).string();
    }
    void WriteUserPreset(const fs::path& home, const std::string& bank, const std::string& name)
    {
        const fs::path path = home / "Lumo V" / "User" / bank / name;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(WritePresetFile(path.string(), MakeOwnPreset(false, bank, name)));
        fs::last_write_time(path, 1000);
    }
    // An instance on that data folder, its start-up population done (or, started as a host starts
    // it, with the population on a thread of its own: left out when one ended moments ago).
    void Run(const fs::path& home, bool asHostStarts = false)
    {
        controller.reset();
        root = fs::canonical(home).string();
        controller = std::make_unique<CountingController>(root + "/db.db3", &manager,
                                                          std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
        controller->Initialize(true, asHostStarts, false);
    }
    std::string Sql(const std::string& query) const { return TrimLines(RunSqlite3(root + "/db.db3", query)); }
    std::vector<std::string> FilesNamed(const std::string& name, const std::string& bank)
    {
        std::vector<PresetFileMatch> matches;
        controller->GetFilters().FindPresetFiles(matches, name, bank, 0);
        std::vector<std::string> files;
        for (const PresetFileMatch& match : matches)
            files.push_back(match.filePath);
        return files;
    }
    PlaylistController& Playlists() { return static_cast<PlaylistController&>(*controller->GetPlaylistController()); }

    TempFolder folder;
    RecordingPresetManager manager;
    std::unique_ptr<CountingController> controller;
    std::string root;
};

// As `cp -a` does it: modification times kept, so the copy's files look unchanged to the scan.
void CopyPreserving(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::execlp("cp", "cp", "-a", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
} // namespace

TEST_F(DataFolderCopies, ACopiedOrMovedDataFolderListsEachPresetOnceFromItsOwnFiles)
{
    struct Case
    {
        const char* label;
        bool moved;
        bool olderDatabase;   // one that never noted the folder it was made in
    };
    const Case cases[] = {
        {"copied", false, false},
        {"moved", true, false},
        {"copied, database of an older version", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        controller.reset();
        fs::remove_all(folder.Path() / "a");
        fs::remove_all(folder.Path() / "b");
        const fs::path original = Home("a");
        const fs::path copy = Home("b");
        for (const char* name : {"One", "Two"})
            ASSERT_NO_FATAL_FAILURE(WriteUserPreset(original, "MyBank", name));
        ASSERT_NO_FATAL_FAILURE(WriteUserPreset(original, "Doomed", "Gone"));
        Run(original);
        controller->GetTagsController().AddPresetsToTag({UserPreset(original, "MyBank", "One")}, "Red");
        std::string playlist = "Gig";
        std::string error;
        ASSERT_TRUE(Playlists().CreatePlaylist(playlist, error, false, {UserPreset(original, "MyBank", "Two")})) << error;
        // A file of no data folder, as the store indexes a pack's preview where it downloaded it.
        const fs::path preview = folder.Path() / "downloads" / "Preview";
        fs::create_directories(preview.parent_path());
        PresetData previewPreset = MakeOwnPreset(true, "Pack", "Preview");
        previewPreset.mId.mPlaylistPreset = 1;
        ASSERT_TRUE(WritePresetFile(preview.string(), previewPreset));
        ASSERT_GT(controller->AddPresetToDatabase(previewPreset.mId, preview.string(), 0, true), 0);
        if (c.olderDatabase)
            Sql("DELETE FROM Status WHERE name = 'DataFolder'");
        controller.reset();
        if (c.moved)
            fs::rename(folder.Path() / "a", folder.Path() / "b");
        else
            ASSERT_NO_FATAL_FAILURE(CopyPreserving(original, copy));

        Run(copy);
        EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id WHERE hide_in_browser = 0 ORDER BY name)"),
                  "Gone,One,Two");
        EXPECT_EQ(Sql("SELECT group_concat(file_path, ',') FROM Preset_Id WHERE substr(file_path, 1, " +
                      std::to_string(root.size() + 1) + ") != '" + root + "/'"),
                  preview.string());
        EXPECT_EQ(FilesNamed("One", "MyBank"), std::vector<std::string>{UserPreset(copy, "MyBank", "One")});
        EXPECT_EQ(controller->GetModel().GetPresetTagNames(UserPreset(copy, "MyBank", "One")), std::vector<std::string>{"Red"});
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Tags_V2"), "1");
        Playlists().SetPlaylist("Gig");
        ASSERT_EQ(Playlists().GetElements().size(), 2u);
        EXPECT_EQ(Playlists().GetElements()[1].preset.name, "Two");

        // The bank goes from the folder that runs, and only from it.
        EXPECT_TRUE(controller->DeletePack("Doomed"));
        EXPECT_FALSE(fs::exists(UserPreset(copy, "Doomed", "Gone")));
        if (!c.moved)
            EXPECT_TRUE(fs::exists(UserPreset(original, "Doomed", "Gone")));
        Run(copy);
        EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id WHERE hide_in_browser = 0 ORDER BY name)"),
                  "One,Two");
        // The original lists its own files, the bank it still has included.
        if (!c.moved)
        {
            Run(original);
            EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id WHERE hide_in_browser = 0 ORDER BY name)"),
                      "Gone,One,Two");
            EXPECT_EQ(FilesNamed("One", "MyBank"), std::vector<std::string>{UserPreset(original, "MyBank", "One")});
        }
    }
}

// Copied or moved and started at once, while a start leaves the scan out (the original's ended
// moments ago and nothing changed since): the rows still go to the files of the folder that runs,
// so a load finds its own file and a deletion removes its own bank.
TEST_F(DataFolderCopies, ACopyOrMoveStartedAtOnceListsItsOwnFiles)
{
    struct Case
    {
        const char* label;
        bool moved;
        bool copyOfACopy;   // copied from a copy that never ran
        bool whileScanning;  // copied while the original's instance, still running, held the update mark
    };
    for (const Case& c : {Case{"copied", false, false, false}, Case{"moved", true, false, false}, Case{"copy of a copy", false, true, false},
                          Case{"copied while the original scanned", false, false, true}})
    {
        SCOPED_TRACE(c.label);
        controller.reset();
        for (const char* home : {"a", "b", "c"})
            fs::remove_all(folder.Path() / home);
        const fs::path original = Home("a");
        const fs::path copy = c.copyOfACopy ? Home("c") : Home("b");
        ASSERT_NO_FATAL_FAILURE(WriteUserPreset(original, "MyBank", "One"));
        ASSERT_NO_FATAL_FAILURE(WriteUserPreset(original, "Doomed", "Gone"));
        AgeFolders(original);
        Run(original);
        controller->GetTagsController().AddPresetsToTag({UserPreset(original, "MyBank", "One")}, "Red");
        controller.reset();
        AgeFolders(original);
        if (c.moved)
            fs::rename(folder.Path() / "a", folder.Path() / "b");
        else
            ASSERT_NO_FATAL_FAILURE(CopyPreserving(original, Home("b")));
        if (c.copyOfACopy)
            ASSERT_NO_FATAL_FAILURE(CopyPreserving(Home("b"), copy));
        // The holder: a process that runs on (this one's child), its mark fresh.
        pid_t holder = -1;
        if (c.whileScanning)
        {
            holder = ::fork();
            if (holder == 0)
            {
                ::pause();
                ::_exit(0);
            }
            char host[256] = {};
            ::gethostname(host, sizeof(host) - 1);
            RunSqlite3((copy / "db.db3").string(), "UPDATE Status SET value = '1' WHERE name = 'DBUpdate'; INSERT OR REPLACE INTO Status "
                                                   "(name, value, timestamp) VALUES ('DBUpdateHolder', '" + std::to_string(holder) +
                                                       "@" + host + "', '1')");
        }

        Run(copy, true);
        if (holder > 0)
        {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
        EXPECT_EQ(controller->GetTimerInterval(), 500) << "the start scanned: nothing shows the rows were taken without it";
        EXPECT_EQ(FilesNamed("One", "MyBank"), std::vector<std::string>{UserPreset(copy, "MyBank", "One")});
        EXPECT_EQ(controller->GetModel().GetPresetTagNames(UserPreset(copy, "MyBank", "One")), std::vector<std::string>{"Red"});
        EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DataFolder'"), root);
        EXPECT_TRUE(controller->DeletePack("Doomed"));
        EXPECT_FALSE(fs::exists(UserPreset(copy, "Doomed", "Gone")));
        if (!c.moved)
            EXPECT_TRUE(fs::exists(UserPreset(original, "Doomed", "Gone")));
    }
}

} // namespace Corvane::JuceCorvaneLib::Test
