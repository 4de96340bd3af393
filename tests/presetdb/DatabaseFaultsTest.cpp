// Faults a user's machine meets, injected into the preset database: a damaged file (random bytes,
// truncated, garbled pages), another program holding its write lock, a read-only file, a folder
// that cannot hold it. Each case checks that nothing is lost and that the answers are true.

#include "BrowserControllerFixture.h"
#include "PostedTasks.h"
#include "tests/common/LogCapture.h"
#include "tests/common/WaitFor.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <future>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = boost::filesystem;

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff offset)
{
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xff);
    return bytes;
}

constexpr uint8_t kCheckpointTruncate = 3;

enum class Damage
{
    RandomBytes,
    Truncated,
    GarbledPages
};

void DamageFile(const std::string& path, Damage damage)
{
    const std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 4096u);
    const size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    switch (damage)
    {
    case Damage::RandomBytes:
        WriteBytes(path, RandomBytes(bytes.size(), 1), 0);
        break;
    case Damage::Truncated:
        fs::resize_file(path, bytes.size() / 2);
        break;
    case Damage::GarbledPages:
        // Twenty pages after the header's page, or all of them in a smaller file.
        for (size_t page = 1; page <= 20 && (page + 1) * pageSize <= bytes.size(); ++page)
            WriteBytes(path, RandomBytes(pageSize, static_cast<unsigned>(page)), static_cast<std::streamoff>(page * pageSize));
        break;
    }
}

// The damaged files kept aside (their write-ahead logs beside them are not counted).
std::vector<std::string> KeptDamagedFiles(const fs::path& folder)
{
    std::vector<std::string> kept;
    for (fs::directory_iterator entry(folder), end; entry != end; ++entry)
        if (const std::string name = entry->path().filename().string();
            name.rfind("db.db3.corrupt-", 0) == 0 && name.compare(name.size() - 4, 4, "-wal") != 0)
            kept.push_back(entry->path().string());
    return kept;
}

std::vector<std::string> Names(const std::vector<PresetDataId>& ids)
{
    std::vector<std::string> names;
    for (const PresetDataId& id : ids)
        names.push_back(id.mName);
    std::sort(names.begin(), names.end());
    return names;
}

class DatabaseFaultsTest : public BrowserControllerTest
{
protected:
    // A factory and a user preset, indexed by a first start.
    void IndexTwoPresets()
    {
        WriteOwnPreset(true, "Factory Bank", "Factory One");
        mUserPreset = WriteOwnPreset(false, "Mine", "User One");
        MakeController().Initialize(true, false, false);
        controller.reset();
        ASSERT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "2");
    }

    // A refill of the running controller meets the file's damage: it reads on a connection of
    // its own, from the file as it is now (the list held from before is not trusted).
    static void MeetDamage(PresetBrowserController& browser, PostedTasks& tasks)
    {
        browser.GetFilters().ForgetListQuery();
        browser.RefillInBackground([] {});
        while (browser.IsRefillPending())
            ASSERT_TRUE(tasks.RunNext());
        ASSERT_TRUE(browser.GetDatabase().IsDamageSeen());
    }
    void DamageWhileInUse(PostedTasks& tasks)
    {
        DamageFile(DatabasePath(), Damage::RandomBytes);
        MeetDamage(*controller, tasks);
    }

    std::vector<std::string> ListedNames() { return Names(controller->GetPresets(2, PresetBrowserController::kOwnInstrumentId)); }

    // The identity a save hands over: the one its file holds.
    static PresetDataId SavedId(const std::string& path)
    {
        PresetData preset;
        EXPECT_TRUE(ReadPresetFile(path, preset, 0));
        return preset.mId;
    }

    std::string mUserPreset;
};
} // namespace

// A damaged file is kept as it was, under a name that says why, and the list is rebuilt from the
// preset files at once: the factory bank and the user's presets are listed, and the user is told
// once.
TEST_F(DatabaseFaultsTest, ADamagedDatabaseIsKeptAsideAndTheListRebuilt)
{
    const std::pair<const char*, Damage> cases[] = {
        {"random bytes", Damage::RandomBytes}, {"truncated", Damage::Truncated}, {"garbled pages", Damage::GarbledPages}};
    for (const auto& [label, damage] : cases)
    {
        SCOPED_TRACE(label);
        controller.reset();
        for (const std::string& kept : KeptDamagedFiles(folder.Path()))
            fs::remove(kept);
        fs::remove(DatabasePath());
        IndexTwoPresets();
        DamageFile(DatabasePath(), damage);
        const std::string damaged = ReadBytes(DatabasePath());

        MakeController().Initialize(true, false, false);
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Factory One", "User One"}));
        const std::vector<std::string> kept = KeptDamagedFiles(folder.Path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), damaged);
        const std::string notice = controller->TakeEditorNotice();
        EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
        EXPECT_NE(notice.find(fs::path(kept[0]).filename().string()), std::string::npos) << notice;
        EXPECT_EQ(controller->TakeEditorNotice(), "");

        // The next start finds the new file sound: nothing more is moved.
        MakeController().Initialize(true, false, false);
        EXPECT_EQ(KeptDamagedFiles(folder.Path()).size(), 1u);
        EXPECT_EQ(controller->TakeEditorNotice(), "");
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Factory One", "User One"}));
    }
}

// A file damaged while the instance runs, and damaged again later in the same session: each time
// the first statement that meets the damage marks it, and the next tick keeps the file aside, puts
// a new one in its place and fills it from the preset files; the user is told once each time, and
// saves go on into the new file.
TEST_F(DatabaseFaultsTest, ADatabaseDamagedWhileInUseIsReplacedAtTheNextTickEachTime)
{
    IndexTwoPresets();
    PostedTasks tasks;
    MakeController().SetBackgroundPoster(tasks.Poster());
    controller->Initialize(true, false, false);
    EXPECT_EQ(controller->TakeEditorNotice(), "");
    std::vector<std::string> listed{"Factory One", "User One"};
    for (const char* name : {"User Two", "User Three"})
    {
        SCOPED_TRACE(name);
        // Everything written reaches the file first: the damage is then met by every read.
        controller->GetDatabase().Checkpoint(kCheckpointTruncate);
        ASSERT_NO_FATAL_FAILURE(DamageWhileInUse(tasks));

        controller->timerCallback(0);
        EXPECT_FALSE(controller->GetDatabase().IsDamageSeen());
        EXPECT_EQ(KeptDamagedFiles(folder.Path()).size(), listed.size() - 1);
        EXPECT_EQ(ListedNames(), listed);
        const std::string notice = controller->TakeEditorNotice();
        EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
        EXPECT_EQ(controller->TakeEditorNotice(), "");
        const std::string path = WriteOwnPreset(false, "Mine", name);
        EXPECT_EQ(controller->RecordSavedPreset(SavedId(path), path), "");
        EXPECT_EQ(controller->GetUnlistedSaveCount(), 0u);
        listed.push_back(name);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(ListedNames(), listed);
    }
    controller.reset();
}

// Two instances on one database file meet its damage: the first to tick keeps the file aside and
// puts a new one in its place; the other goes on with that new file rather than moving it aside in
// turn, and the saves of both are listed in it.
TEST_F(DatabaseFaultsTest, TwoInstancesMeetingOneDamageReplaceTheFileOnce)
{
    IndexTwoPresets();
    PostedTasks tasks[2];
    std::unique_ptr<CountingController> instances[2];
    for (int i = 0; i < 2; ++i)
    {
        instances[i] = std::make_unique<CountingController>(DatabasePath(), &manager,
                                                            std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
        instances[i]->SetBackgroundPoster(tasks[i].Poster());
        instances[i]->Initialize(true, false, false);
    }
    instances[0]->GetDatabase().Checkpoint(kCheckpointTruncate);
    DamageFile(DatabasePath(), Damage::RandomBytes);
    for (int i = 0; i < 2; ++i)
        ASSERT_NO_FATAL_FAILURE(MeetDamage(*instances[i], tasks[i]));
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        instances[i]->timerCallback(0);
        EXPECT_FALSE(instances[i]->GetDatabase().IsDamageSeen());
        EXPECT_EQ(KeptDamagedFiles(folder.Path()).size(), 1u);
        EXPECT_EQ(Names(instances[i]->GetPresets(2, PresetBrowserController::kOwnInstrumentId)),
                  (std::vector<std::string>{"Factory One", "User One"}));
    }
    for (int i = 0; i < 2; ++i)
    {
        const std::string path = WriteOwnPreset(false, "Mine", "Saved By " + std::to_string(i));
        EXPECT_EQ(instances[i]->RecordSavedPreset(SavedId(path), path), "") << i;
    }
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name LIKE 'Saved By %'"), "2");
}

// Damage met while the instance runs, in a folder that no longer lets the file be moved aside (made
// read-only meanwhile): the browser goes on with a temporary database filled from the preset
// files, says why saving is off, and leaves nothing behind.
TEST_F(DatabaseFaultsTest, ADamagedDatabaseThatCannotBeMovedAsideGivesWayToATemporaryOne)
{
    IndexTwoPresets();
    WithoutRootRights user(folder.Path());
    PostedTasks tasks;
    MakeController().SetBackgroundPoster(tasks.Poster());
    controller->Initialize(true, false, false);
    controller->GetDatabase().Checkpoint(kCheckpointTruncate);
    ASSERT_EQ(chmod(folder.Path().c_str(), S_IRUSR | S_IXUSR), 0);
    ASSERT_NO_FATAL_FAILURE(DamageWhileInUse(tasks));

    controller->timerCallback(0);
    const std::string temporary = controller->GetDatabase().GetPath();
    EXPECT_NE(temporary, DatabasePath());
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Factory One", "User One"}));
    EXPECT_EQ(controller->TakeEditorNotice(), "Saving is off: the preset database is damaged and cannot be replaced.");
    EXPECT_TRUE(KeptDamagedFiles(folder.Path()).empty());
    controller.reset();
    EXPECT_FALSE(fs::exists(temporary));
    chmod(folder.Path().c_str(), S_IRWXU);
}

// An instance ended by a signal leaves its temporary database (with its log and index) behind: a
// later start removes it, but not that of an instance that still runs. An earlier version's file,
// whose name does not say its process, goes once no process has it open.
TEST_F(DatabaseFaultsTest, TheTemporaryDatabaseOfAKilledInstanceGoesAtALaterStart)
{
    const fs::path temporaries = folder.Path() / "temporaries";
    fs::create_directories(temporaries);
    const char* formerTemporaries = std::getenv("TMPDIR");
    const std::string formerValue = formerTemporaries != nullptr ? formerTemporaries : "";
    ASSERT_EQ(::setenv("TMPDIR", temporaries.c_str(), 1), 0);
    // A data folder that is missing: the instances run on temporary databases.
    const std::string database = folder.File("missing/db.db3");
    const std::vector<std::string> instruments{GetInstrumentName(kOwnInstrumentId, true)};
    // An instance in a child process of its own, which says its temporary database's path and waits.
    auto startInstance = [&](std::string& outPath) {
        int said[2];
        if (::pipe(said) != 0)
            return pid_t(-1);
        const pid_t child = ::fork();
        if (child == 0)
        {
            PresetBrowserController instance(database, &manager, instruments);
            const std::string path = instance.GetDatabase().GetPath() + "\n";
            if (::write(said[1], path.data(), path.size()) != static_cast<ssize_t>(path.size()))
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(said[1]);
        char c = 0;
        while (::read(said[0], &c, 1) == 1 && c != '\n')
            outPath += c;
        ::close(said[0]);
        return child;
    };
    std::string killedPath;
    std::string runningPath;
    const pid_t killed = startInstance(killedPath);
    const pid_t running = startInstance(runningPath);
    ASSERT_GT(killed, 0);
    ASSERT_GT(running, 0);
    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    ASSERT_TRUE(fs::exists(killedPath)) << killedPath;
    ASSERT_EQ(fs::path(killedPath).parent_path(), temporaries);
    // Names of an earlier version, without the process: removed when no process has them open.
    const fs::path earlierLeft = temporaries / "lumo-presets-1a2b-3c4d-5e6f.db3";
    const fs::path earlierOpen = temporaries / "lumo-presets-0123-4567-89ab.db3";
    for (const fs::path& earlier : {earlierLeft, earlierOpen})
        std::ofstream(earlier.string()) << "x";
    std::ifstream held(earlierOpen.string());
    {
        PresetBrowserController later(database, &manager, instruments);
        later.Initialize(true, false, false);
        for (const char* companion : {"", "-wal", "-shm", "-journal"})
            EXPECT_FALSE(fs::exists(killedPath + companion)) << companion;
        EXPECT_TRUE(fs::exists(runningPath)) << runningPath;
        EXPECT_FALSE(fs::exists(earlierLeft));
        EXPECT_TRUE(fs::exists(earlierOpen));
        EXPECT_TRUE(fs::exists(later.GetDatabase().GetPath()));
    }
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    if (formerTemporaries != nullptr)
        ::setenv("TMPDIR", formerValue.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// A sound database is left alone, and the saves of a normal start answer that they are listed.
TEST_F(DatabaseFaultsTest, ASoundDatabaseIsKeptAndSavesAreListed)
{
    IndexTwoPresets();
    MakeController().Initialize(true, false, false);
    EXPECT_TRUE(KeptDamagedFiles(folder.Path()).empty());
    EXPECT_EQ(controller->TakeEditorNotice(), "");
    const std::string path = WriteOwnPreset(false, "Mine", "User Two");
    EXPECT_EQ(controller->RecordSavedPreset(SavedId(path), path), "");
    EXPECT_EQ(controller->GetUnlistedSaveCount(), 0u);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'User Two'"), "1");
}

// Another program holds the write lock: the save says the preset is not listed and why, waits a
// bounded time, and the row comes at the first tick after the lock is gone, without a restart.
TEST_F(DatabaseFaultsTest, ASaveIntoALockedDatabaseSaysSoAndIsListedOnceTheLockIsGone)
{
    IndexTwoPresets();
    MakeController().Initialize(true, false, false);
    const std::string path = WriteOwnPreset(false, "Mine", "User Two");
    {
        HeldWriteLock lock(DatabasePath());
        const auto start = std::chrono::steady_clock::now();
        const std::string problem = controller->RecordSavedPreset(SavedId(path), path);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("save into the locked database answered after %.2f s\n", seconds);
        EXPECT_NE(problem.find("locked"), std::string::npos) << problem;
        EXPECT_EQ(controller->GetUnlistedSaveCount(), 1u);
        // Still locked: a tick tries without making the message thread wait, and keeps it.
        controller->timerCallback(0);
        EXPECT_EQ(controller->GetUnlistedSaveCount(), 1u);
    }
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'User Two'"), "0");
    controller->timerCallback(0);
    EXPECT_EQ(controller->GetUnlistedSaveCount(), 0u);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = 'User Two'"), "1");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Factory One", "User One", "User Two"}));
    EXPECT_TRUE(fs::exists(mUserPreset));
}

// Another program holds the write lock when an instance starts (behind a killed start's mark
// too): the list shows the presets as the last scan left them, the editor says it is brought up to
// date once the lock is gone and that nothing is lost, and the ticks ask again without making the
// message thread wait. The first tick after the lock's end scans: what changed meanwhile is listed.
TEST_F(DatabaseFaultsTest, AStartThatFindsTheDatabaseLockedScansOnceTheLockIsGone)
{
    struct Case
    {
        const char* label;
        bool runAsync;
        bool behindAKilledStart;
    };
    for (const Case& c : {Case{"asynchronous start", true, false}, Case{"synchronous start behind a killed start's mark", false, true}})
    {
        SCOPED_TRACE(c.label);
        controller.reset();
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        IndexTwoPresets();
        if (c.behindAKilledStart)
        {
            const pid_t gone = ::fork();
            if (gone == 0)
                ::_exit(0);
            ::waitpid(gone, nullptr, 0);
            char host[256] = {};
            ::gethostname(host, sizeof(host) - 1);
            Sql("UPDATE Status SET value = '1' WHERE name = 'DBUpdate'; INSERT INTO Status (name, value, timestamp) VALUES "
                "('DBUpdateHolder', '" + std::to_string(gone) + "@" + host + "', '1')");
        }
        fs::remove(mUserPreset);
        WriteOwnPreset(false, "Mine", "User Two");
        const std::vector<std::string> before{"Factory One", "User One"};
        // Made first: making the instance waits for the lock too (its instrument rows), not what
        // is looked at here.
        MakeController();
        {
            HeldWriteLock lock(DatabasePath(), true);
            controller->Initialize(true, c.runAsync, false);
            EXPECT_EQ(controller->GetTimerInterval(), 500);
            EXPECT_EQ(ListedNames(), before);
            const std::string notice = controller->TakeEditorNotice();
            EXPECT_NE(notice.find("locked by another program"), std::string::npos) << notice;
            EXPECT_NE(notice.find("No preset is lost"), std::string::npos) << notice;
            controller->timerCallback(0);
            EXPECT_EQ(ListedNames(), before);
        }
        ASSERT_TRUE(Corvane::Test::WaitFor(
            [&] {
                controller->timerCallback(0);
                return !controller->IsPopulating();
            },
            std::chrono::minutes(1)));
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Factory One", "User Two"}));
        EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
        EXPECT_EQ(controller->TakeEditorNotice().find("locked"), std::string::npos);
    }
}

// A lock another program takes while the scan runs refuses some of its writes: the scan runs
// again at the first tick after its end, once the lock is gone, even with nothing changed in the
// folders since it began (which would leave out a start's scan within 10 s of the last).
TEST_F(DatabaseFaultsTest, AScanALockCutShortRunsAgainOnceTheLockIsGone)
{
    IndexTwoPresets();
    WriteOwnPreset(false, "Mine", "User Two");
    AgeFolders(folder.Path());
    // The last scan a minute ago: this start scans.
    Sql("UPDATE Status SET timestamp = " + std::to_string(std::time(nullptr) - 60) + " WHERE name = 'DBUpdate'");
    Corvane::Test::LogCapture log({"database"}, "database-faults-lock-in-scan");
    std::promise<void> open;
    GatedController gated(DatabasePath(), &manager, {GetInstrumentName(kOwnInstrumentId, true)});
    gated.gate = open.get_future().share();
    gated.Initialize(true, true, false);
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return gated.updates.load() == 1; }));
    {
        HeldWriteLock lock(DatabasePath(), true);
        open.set_value();
        ASSERT_TRUE(Corvane::Test::WaitFor([&] { return log.Contains("query failed with error code 5"); }, std::chrono::minutes(1)));
    }
    ASSERT_TRUE(Corvane::Test::WaitFor(
        [&] {
            gated.timerCallback(0);
            return gated.updates.load() == 4 && !gated.IsPopulating();
        },
        std::chrono::minutes(1)))
        << gated.updates.load() << " updates";
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"), "Factory One,User One,User Two");
    EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
}

// Two instances saving into one database at once: each save takes the write lock in turn, every
// answer is that the preset is listed, and every preset is.
TEST_F(DatabaseFaultsTest, TwoInstancesSavingAtOnceAreBothListed)
{
    IndexTwoPresets();
    constexpr int kSaves = 40;
    std::vector<std::string> paths[2];
    for (int instance = 0; instance < 2; ++instance)
        for (int i = 0; i < kSaves; ++i)
            paths[instance].push_back(WriteOwnPreset(false, "Mine", "Save " + std::to_string(instance) + "-" + std::to_string(i)));
    std::unique_ptr<CountingController> instances[2];
    for (auto& instance : instances)
        instance = std::make_unique<CountingController>(DatabasePath(), &manager,
                                                        std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
    std::vector<std::string> problems[2];
    std::promise<void> start;
    std::shared_future<void> go = start.get_future().share();
    auto saves = [&](int instance) {
        go.wait();
        for (const std::string& path : paths[instance])
            problems[instance].push_back(instances[instance]->RecordSavedPreset(SavedId(path), path));
    };
    auto first = std::async(std::launch::async, saves, 0);
    auto second = std::async(std::launch::async, saves, 1);
    start.set_value();
    first.get();
    second.get();
    for (int instance = 0; instance < 2; ++instance)
        EXPECT_EQ(problems[instance], std::vector<std::string>(kSaves, "")) << instance;
    instances[0].reset();
    instances[1].reset();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name LIKE 'Save %'"), std::to_string(2 * kSaves));
}

// A database file the user may not write: the presets are listed, a save says it is not listed
// because the file is read-only and leaves the file as it was; once the file may be written, the
// next tick lists it, and so does the next start.
TEST_F(DatabaseFaultsTest, ASaveIntoAReadOnlyDatabaseSaysSoAndIsListedOnceItIsWritable)
{
    IndexTwoPresets();
    WithoutRootRights user(folder.Path());
    fs::permissions(DatabasePath(), fs::owner_read | fs::group_read | fs::others_read);
    const std::string before = ReadBytes(DatabasePath());
    MakeController().Initialize(true, false, false);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Factory One", "User One"}));
    EXPECT_EQ(controller->TakeEditorNotice(), "");
    const std::string path = WriteOwnPreset(false, "Mine", "User Two");
    const std::string problem = controller->RecordSavedPreset(SavedId(path), path);
    EXPECT_NE(problem.find("read-only"), std::string::npos) << problem;
    EXPECT_EQ(controller->GetUnlistedSaveCount(), 1u);
    controller->timerCallback(0);
    EXPECT_EQ(controller->GetUnlistedSaveCount(), 1u);
    EXPECT_EQ(ReadBytes(DatabasePath()), before);

    fs::permissions(DatabasePath(), fs::owner_read | fs::owner_write | fs::group_read | fs::others_read);
    controller->timerCallback(0);
    EXPECT_EQ(controller->GetUnlistedSaveCount(), 0u);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Factory One", "User One", "User Two"}));
    const std::string later = WriteOwnPreset(false, "Mine", "User Three");
    EXPECT_EQ(controller->RecordSavedPreset(SavedId(later), later), "");
    MakeController().Initialize(true, false, false);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Factory One", "User One", "User Three", "User Two"}));
}

// A preset folder that cannot hold the database (read-only, or missing under a read-only parent):
// the controller is built all the same, lists the presets it can read and says why saving is off,
// each time the editor opens; nothing is written into the folder.
TEST_F(DatabaseFaultsTest, AFolderThatCannotHoldTheDatabaseListsThePresetsWithSavingOff)
{
    WriteOwnPreset(true, "Factory Bank", "Factory One");
    WriteOwnPreset(false, "Mine", "User One");
    WithoutRootRights user(folder.Path());
    const mode_t readOnly = S_IRUSR | S_IXUSR | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
    ASSERT_EQ(chmod(folder.Path().c_str(), readOnly), 0);
    struct Case
    {
        const char* label;
        std::string databasePath;
        const char* reason;
    };
    const Case cases[] = {
        {"read-only folder", DatabasePath(), "is read-only"},
        {"missing folder", folder.File("missing/db.db3"), "is missing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string temporary;
        {
            PresetBrowserController browser(c.databasePath, &manager,
                                            std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
            browser.Initialize(true, false, false);
            if (fs::exists(folder.Path() / PresetBrowserController::kOwnInstrumentFolder) && c.databasePath == DatabasePath())
                EXPECT_EQ(Names(browser.GetPresets(2, PresetBrowserController::kOwnInstrumentId)),
                          (std::vector<std::string>{"Factory One", "User One"}));
            for (int open = 0; open < 2; ++open)
            {
                const std::string notice = browser.TakeEditorNotice();
                EXPECT_NE(notice.find("Saving is off"), std::string::npos) << notice;
                EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
            }
            temporary = browser.GetDatabase().GetPath();
            EXPECT_TRUE(fs::exists(temporary));
        }
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_FALSE(fs::exists(DatabasePath()));
    }
    chmod(folder.Path().c_str(), S_IRWXU | readOnly);
}
