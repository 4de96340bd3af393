// Pack download and installation against the local download service: the pack page's phases, the
// checks that keep a pack from outside to its own folders, and the install queue.

#include "StoreFixture.h"

#include "jucecorvanelib/src/SoundStore/PackFiles.h"
#include "tests/common/LogCapture.h"

#include <fstream>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Every test here starts with the store already open and a recording panel attached. The
// constructor body runs after the members are built, so the panel exists when its address is
// handed over. Attaching comes before opening, so the panel also records what the opening shows.
class StoreInstallTest : public StoreTest
{
protected:
    StoreInstallTest()
    {
        store->AttachStoreLists(&panel, {});
        store->SetStoreOpen(true);
    }
    // Selecting the pack is all a test does to ask for it: the request to the manager follows from
    // the selection, with no further call.
    void Choose(const std::string& pack) { store->GetAllPacksList().SetSelection({pack}, true); }
    // Gives one "name|flag" row per preset, sorted by name, and an empty string when the pack has
    // none. The flag is 1 while a preset is hidden in the browser and 0 once it shows there. The
    // name goes into the SQL as it is, so it must hold no apostrophe.
    std::string InstalledPresets(const std::string& pack)
    {
        return Sql("SELECT pi.name, pi.hide_in_browser FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE p.name = '" +
                   pack + "' ORDER BY pi.name");
    }
    // Every file below the test's folder except the fixture's own (archives, catalogue, database).
    std::vector<std::string> WrittenFiles()
    {
        std::vector<std::string> files;
        for (fs::recursive_directory_iterator it(folder.Path()), end; it != end; ++it)
        {
            const std::string relative = fs::relative(it->path(), folder.Path()).string();
            // The status is that of the entry itself, so a link is not followed to its target.
            // Both exclusions compare the start of the path, which also leaves out files SQLite
            // puts beside the database, such as db.db3-wal.
            if (fs::is_regular_file(fs::symlink_status(it->path())) && relative.rfind("feed/", 0) != 0 &&
                relative.rfind("presets/db.db3", 0) != 0)
                files.push_back(relative);
        }
        return files;
    }

    RecordingStorePanel panel;
};

TEST_F(StoreInstallTest, ChoosingAPackDownloadsItAndTheInstallPutsItsPresetsInTheBrowser)
{
    // The digest returned here goes into the catalogue record. The download is accepted only when
    // the archive matches it, so the two have to be made together.
    const std::string digest = WritePackArchive("Deep Pack", 7, {"Bass One", "Lead Two"},
                                                {{"Samples/Deep Pack/kick.wav", "RIFF"}, {"Shared/Deep Pack/info.txt", "i"}});
    SyncCatalogue({PackRecord(7, "Deep Pack", digest)});

    Choose("Deep Pack");
    // The request goes out during the selection itself, while its result waits in the message
    // queue. That is why the phase still reads Downloading here and changes only after the
    // messages are drained.
    EXPECT_EQ(manager.requests, std::vector<std::string>{"7:"});
    EXPECT_EQ(store->GetCurrentPackPhase(), Downloading);
    DrainMessages();
    EXPECT_EQ(store->GetCurrentPackPhase(), ReadyToInstall);
    EXPECT_EQ(InstalledPresets("Deep Pack"), "Bass One|1\nLead Two|1") << "auditioned hidden before the install";
    ASSERT_EQ(panel.rows.size(), 2u) << "the store shows the downloaded presets";
    EXPECT_EQ(panel.rows[0].name, "Bass One");

    store->InstallCurrentPack();
    EXPECT_EQ(store->GetCurrentPackPhase(), PhaseInstalled);
    EXPECT_EQ(store->GetCurrentPack().state, Installed);
    // The same two rows as before the install, with the flag turned from 1 to 0: the install
    // reveals the presets already there instead of adding them again.
    EXPECT_EQ(InstalledPresets("Deep Pack"), "Bass One|0\nLead Two|0");
    const fs::path presets(PresetsFolder());
    EXPECT_TRUE(fs::is_regular_file(presets / "Lumo V" / "Factory" / "Deep Pack" / "Bass One"));
    EXPECT_TRUE(fs::is_regular_file(presets / "Deep Pack.json"));
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / "samples" / "Deep Pack" / "kick.wav"));
    // Shared lies next to the presets folder and not inside it, hence the step up.
    EXPECT_TRUE(fs::is_regular_file(presets / ".." / "Shared" / "Deep Pack" / "info.txt"));
    EXPECT_FALSE(store->HasPackDownload("Deep Pack"));
    EXPECT_TRUE(store->IsPackInstalled("Deep Pack"));
    // The whole record is compared, so this also fails if the panel is told twice that a download
    // runs or has ended.
    EXPECT_EQ(panel.downloading, (std::vector<int>{1, 0}));
    EXPECT_NE(std::find(manager.events.begin(), manager.events.end(), "Store/Install Pack"), manager.events.end());
}

TEST_F(StoreInstallTest, ARefusedArchiveWritesNothingAndEndsTheRequest)
{
    Corvane::Test::LogCapture log({"soundstore"}, "store_install_refused", true);
    // Only the digest case uses this archive, and it comes first in the table. The other cases
    // write a Pack.zip of their own.
    const std::string good = WritePackArchive("Pack", 9, {"Bass One"});
    const struct
    {
        const char* label;
        std::vector<ArchiveEntry> entries;
        bool wrongDigest;
        const char* message;
    } cases[] = {
        {"digest", {}, true, "digest does not match"},
        {"parent step", {{"Presets/../../escaped.txt", "x"}}, false, "would be written outside its folder"},
        {"absolute", {{"/tmp/escaped.txt", "x"}}, false, "would be written outside its folder"},
        {"other tree", {{"Other/escaped.txt", "x"}}, false, "lies outside the pack's Presets"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Without this a message left by an earlier case could satisfy the check of a later one;
        // three of the cases share wording.
        log.Clear();
        std::string digest = good;
        if (!c.entries.empty())
        {
            // The archive starts with the files of a sound pack and the bad entry comes last. An
            // install that wrote entries as it met them would leave the first two behind and fail
            // the check for written files.
            std::vector<ArchiveEntry> entries = {{"Presets/Lumo V/Factory/Pack/Bass One", PresetFileBytes("Pack", "Bass One", 9)},
                                                 {"Presets/Pack.json", "{\"version\":\"1\"}"}};
            entries.insert(entries.end(), c.entries.begin(), c.entries.end());
            digest = WriteArchive("Pack.zip", entries);
        }
        // Sixty-four zeros have the length of a digest in hex but do not match the archive, so the
        // comparison itself has to refuse it.
        SyncCatalogue({PackRecord(9, "Pack", c.wrongDigest ? std::string(64, '0') : digest)});
        // The same pack is chosen in every round, so the selection is emptied first to make each
        // choice a new one.
        store->GetAllPacksList().ClearSelection(true);
        Choose("Pack");
        DrainMessages();
        EXPECT_TRUE(log.Contains(c.message)) << log.All();
        // A refused pack stays in Checking and never reaches ReadyToInstall, while its request is
        // dropped from those under way.
        EXPECT_EQ(store->GetCurrentPackPhase(), Checking);
        EXPECT_FALSE(store->IsPackDownloadRequested(9));
        EXPECT_EQ(WrittenFiles(), std::vector<std::string>{});
        EXPECT_EQ(InstalledPresets("Pack"), "");
    }
}

TEST_F(StoreInstallTest, APackNameThatIsNoPlainFolderNameIsNeverDownloaded)
{
    Corvane::Test::LogCapture log({"soundstore"}, "store_install_name", true);
    SyncCatalogue({PackRecord(4, "../Escape", "")});
    // The pack is asked for in both ways a user can, by selection and by name, and neither may
    // reach the manager.
    Choose("../Escape");
    store->InstallPackByName("../Escape");
    EXPECT_TRUE(manager.requests.empty());
    EXPECT_TRUE(log.Contains("Can't download pack \"../Escape\"")) << log.All();
}

TEST_F(StoreInstallTest, ATileDownloadWhileAnotherPackIsShownInstallsThroughTheQueue)
{
    SyncCatalogue({PackRecord(1, "Shown", WritePackArchive("Shown", 1, {"S1"})),
                   PackRecord(2, "Queued", WritePackArchive("Queued", 2, {"Q1"})),
                   PackRecord(3, "Later", WritePackArchive("Later", 3, {"L1"}))});
    // This pack is downloaded but stays uninstalled up to the end of the test: being shown on the
    // page does not put it in the install queue.
    Choose("Shown");
    DrainMessages();
    store->InstallPackByName("Queued");
    store->InstallPackByName("Later");
    EXPECT_TRUE(store->IsPackDownloadRequested(2));
    DrainMessages();
    // FireTimer tells whether the timer was running. The first tick installs Queued, the second
    // installs Later, and the third finds the timer stopped.
    EXPECT_TRUE(FireTimer(SoundStoreController::kInstallQueueTimer));
    EXPECT_TRUE(store->IsPackInstalled("Queued"));
    EXPECT_FALSE(store->IsPackInstalled("Later")) << "one pack per tick";
    EXPECT_TRUE(FireTimer(SoundStoreController::kInstallQueueTimer));
    EXPECT_TRUE(store->IsPackInstalled("Later"));
    EXPECT_FALSE(FireTimer(SoundStoreController::kInstallQueueTimer)) << "the queue's timer stops when it is empty";
    EXPECT_FALSE(store->IsPackInstalled("Shown"));
}

TEST_F(StoreInstallTest, ChoosingAnInstalledPackEndsInstalledWithoutADownload)
{
    SyncCatalogue({PackRecord(5, "Owned", WritePackArchive("Owned", 5, {"O1"}))});
    Choose("Owned");
    DrainMessages();
    store->InstallCurrentPack();
    store->GetAllPacksList().ClearSelection(true);
    EXPECT_EQ(store->GetCurrentPackPhase(), PhaseNone);
    // Forgets the request of the first download, so that the check below speaks of the second
    // choice alone.
    manager.requests.clear();

    Choose("Owned");
    EXPECT_EQ(store->GetCurrentPackPhase(), PhaseInstalled);
    EXPECT_TRUE(manager.requests.empty());
}

TEST(StorePackFiles, ACopyMergesFoldersAndRefusesLinksAndSpecialFiles)
{
    TempFolder folder;
    const fs::path source = folder.Path() / "source";
    const fs::path target = folder.Path() / "target";
    fs::create_directories(source / "bank");
    fs::create_directories(target / "bank");
    std::ofstream((source / "bank" / "new").string()) << "new";
    std::ofstream((target / "bank" / "kept").string()) << "kept";
    // The target holds a file under the name that is a folder in the source. The folder has to
    // take its place.
    std::ofstream((target / "replaced").string()) << "old file";
    fs::create_directories(source / "replaced");
    std::ofstream((folder.Path() / "secret").string()) << "secret";
    fs::create_symlink(folder.Path() / "secret", source / "bank" / "link");
    // This link leads to the folder that holds both source and target, so a copy that followed it
    // would run into its own output.
    fs::create_directory_symlink(folder.Path(), source / "tree");

    // The result is false although the ordinary files are copied: a refused entry is skipped and
    // does not stop the rest. A caller can't take false to mean that the target is unchanged.
    EXPECT_FALSE(CopyFolderContents(source.string(), target.string())) << "the links fail the copy";
    EXPECT_TRUE(fs::is_regular_file(target / "bank" / "new"));
    EXPECT_TRUE(fs::is_regular_file(target / "bank" / "kept"));
    EXPECT_TRUE(fs::is_directory(target / "replaced"));
    // The link's own status is asked for, so even a link whose target is missing would be found
    // here.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "bank" / "link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "tree")));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
