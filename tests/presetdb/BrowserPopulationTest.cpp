#include "BrowserControllerFixture.h"

#include "basictools/Resources.h"
#include "tests/common/KilledWriter.h"
#include "tests/common/LogCapture.h"
#include "tests/common/WaitFor.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;
namespace fs = boost::filesystem;

namespace
{
int64_t Now()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path.string()) << text;
}
} // namespace

// The Status row "DBUpdate" left by earlier starts decides whether this start populates.
TEST_F(BrowserControllerTest, PopulationDecisionFollowsTheStatusRow)
{
    struct Case
    {
        const char* label;
        const char* value;   // nullptr: no row
        int64_t age;         // seconds before now (negative: in the future); INT64_MIN: stamp 0
        bool runAsync;
        bool populates;
        const char* rowAfter;
        int timerMs;
        bool folderChanged = false;   // since the population began: a file written into a bank
    };
    constexpr int64_t kZeroStamp = INT64_MIN;
    const Case cases[] = {
        {"fresh database", nullptr, 0, false, true, "0", 0},
        {"fresh database, async", nullptr, 0, true, true, "0", 1000},
        {"other instance populating", "1", 60, true, false, "1", 500},
        {"other instance stalled", "1", 121, false, true, "0", 0},
        {"recent population, async", "0", 5, true, false, "0", 500},
        {"recent population, a bank changed since, async", "0", 5, true, true, "0", 1000, true},
        {"recent population, sync", "0", 5, false, true, "0", 0},
        {"population without stamp", "0", kZeroStamp, true, true, "0", 1000},
        {"population ten seconds ago", "0", 10, true, true, "0", 1000},
        {"stamp in the future", "0", -5, true, false, "0", 500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        controller.reset();
        fs::remove(DatabasePath());
        WriteOwnPreset(false, "Mine", "Alpha");
        if (!c.folderChanged)
            AgeFolders(folder.Path());
        MakeController();
        if (c.value != nullptr)
        {
            const int64_t stamp = c.age == kZeroStamp ? 0 : Now() - c.age;
            Sql("INSERT INTO Status (name, value, timestamp) VALUES ('DBUpdate', '" + std::string(c.value) + "', '" +
                std::to_string(stamp) + "')");
        }
        controller->Initialize(true, c.runAsync, false);
        EXPECT_EQ(controller->GetTimerInterval(), c.timerMs);
        if (!c.populates && std::string(c.value) == "0")
        {
            EXPECT_FALSE(controller->IsDatabaseBusy());
        }
        // Destroying the controller would stop a running population: let it end first.
        for (int wait = 0; c.populates && c.runAsync && controller->IsDatabaseBusy() && wait < 2000; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        controller.reset();
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), c.populates ? "1" : "0");
        EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), c.rowAfter);
    }
}

TEST_F(BrowserControllerTest, InitializeWithoutPopulationStartsNothing)
{
    WriteOwnPreset(false, "Mine", "Alpha");
    MakeController().Initialize(false, true, false);
    EXPECT_EQ(controller->GetTimerInterval(), 0);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Status"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "0");
}

// One synchronous start over a tree with every kind of input the population reads.
TEST_F(BrowserControllerTest, PopulationIndexesTheTreeAndMergesTheCatalogue)
{
    const std::string alpha = WriteOwnPreset(true, "Basics", "Alpha");
    WriteOwnPreset(true, "Basics", "Beta");
    const std::string gamma = WriteOwnPreset(false, "Mine", "Gamma", "Synth Lead");
    WritePreset("Other Synth", false, "Theirs", "Delta");
    WritePreset("shared", false, "Lower", "Epsilon");   // only "Shared" is skipped, case-sensitively
    for (const char* skipped : {"Shared", "tmp", "FactoryEdit"})
        WritePreset(skipped, false, "Skipped", std::string("In ") + skipped);
    WriteText(folder.Path() / "loose file", "x");
    WriteText(folder.Path() / PresetBrowserController::kOwnInstrumentFolder / "presets.featured.xml",
              "<rootnode><item path=\"/Lumo V/Factory/Basics/Alpha\"/>"
              "<item path=\"/Lumo V/Factory/Basics/Nowhere\"/>"
              "<item path=\"/Lumo V/User/Mine/Gamma\" ignore-not-existing=\"1\"/><other path=\"x\"/></rootnode>");
    const fs::path resources = folder.Path() / "resources";
    WriteText(resources / "descriptions.xml",
              "<rootnode><item table_display_name=\"Types\" name=\"Bass\" description=\"Low end's friend\"/>"
              "<item table_display_name=\"Types\" name=\"Bass\" description=\"second, ignored\"/>"
              "<item table_display_name=\"Banks\" name=\"Basics\" description=\"'; DROP TABLE Preset_Id; --\"/></rootnode>");
    Corvane::Resources::GetInstance()->SetResourcesFolder(resources.string());

    MakeController();
    Sql("INSERT INTO Tags_V2 (name, display_name) VALUES ('Work', 'Work')");
    fs::create_directories(folder.Path() / "Lumo V" / "Playlists" / "Kept");
    Sql("INSERT INTO Playlists_V2 (name, instrument_key, last_change) VALUES ('Kept', 37, '1'), ('Gone', 37, '1')");
    Sql("INSERT INTO Status (name, value, timestamp) VALUES ('UpdateCounter', '41', '1')");
    controller->SetDatabaseExisted(false);
    controller->Initialize(true, false, false);

    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"),
              "Alpha,Beta,Delta,Epsilon,Gamma");
    EXPECT_EQ(Sql("SELECT group_concat(p.file_path || '=' || f.featured_idx, ',') FROM Featured f JOIN Preset_Id p ON "
                  "p.key_id = f.preset_key ORDER BY f.featured_idx"),
              gamma + "=1," + alpha + "=3");
    EXPECT_EQ(Sql("SELECT group_concat(table_display_name || '/' || name || '=' || description, '|') FROM "
                  "(SELECT * FROM Descriptions ORDER BY key_id)"),
              "Types/Bass=Low end's friend|Banks/Basics='; DROP TABLE Preset_Id; --");
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Tags_V2 ORDER BY idx)"),
              "Red,Orange,Yellow,Green,Blue,Purple,Gray");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Types_V2 WHERE name = 'Synth Lead'"), "0");
    EXPECT_EQ(Sql("SELECT t.name FROM Preset_Id p JOIN Types_V2 t ON t.key_id = p.type_v2 WHERE p.name = 'Gamma'"), "Lead");
    // The data folder the rows' paths were made in tells a copied folder's rows.
    EXPECT_EQ(Sql("SELECT group_concat(name || '=' || value, ',') FROM (SELECT * FROM Status ORDER BY name)"),
              "DBUpdate=0,DBUpdateBegan=1,DataFolder=" + fs::canonical(folder.Path()).string() + ",UpdateCounter=0");
    EXPECT_TRUE(fs::is_directory(folder.Path() / "Shared" / "Tags"));
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM Playlists_V2"), "Kept");
    EXPECT_FALSE(controller->IsPopulating());
    EXPECT_TRUE(controller->IsDatabaseChanged());
    Corvane::Resources::GetInstance()->SetResourcesFolder("");
}

// A damaged featured list or description file leaves only itself out.
TEST_F(BrowserControllerTest, DamagedCatalogueFilesLeaveTheRestOfThePopulation)
{
    WriteOwnPreset(true, "Basics", "Alpha");
    WriteText(folder.Path() / PresetBrowserController::kOwnInstrumentFolder / "presets.featured.xml",
              "<rootnode><item path=</rootnode>");
    const fs::path resources = folder.Path() / "resources";
    WriteText(resources / "descriptions.xml", "<rootnode><item name=\"x\"");
    Corvane::Resources::GetInstance()->SetResourcesFolder(resources.string());
    Corvane::Test::LogCapture log({"database"}, "browser-population-damaged");

    MakeController();
    controller->SetDatabaseExisted(false);
    controller->Initialize(true, false, false);

    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM Preset_Id"), "Alpha");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Featured"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Descriptions"), "0");
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Tags_V2 ORDER BY idx)"),
              "Red,Orange,Yellow,Green,Blue,Purple,Gray");
    EXPECT_TRUE(controller->IsDatabaseChanged());
    EXPECT_TRUE(log.Contains("presets.featured.xml left out")) << log.All();
    EXPECT_TRUE(log.Contains("descriptions.xml left out")) << log.All();
    Corvane::Resources::GetInstance()->SetResourcesFolder("");
}

TEST_F(BrowserControllerTest, LaterStartsFollowAddedChangedAndRemovedFiles)
{
    WriteOwnPreset(false, "Mine", "Alpha");
    const std::string beta = WriteOwnPreset(false, "Mine", "Beta");
    MakeController().Initialize(true, false, false);
    const std::string betaKey = Sql("SELECT key_id FROM Preset_Id WHERE name = 'Beta'");

    WriteOwnPreset(false, "Mine", "Beta", "Keys", 2000);   // changed
    WriteOwnPreset(false, "Mine", "Gamma");                 // added
    fs::remove(folder.Path() / PresetBrowserController::kOwnInstrumentFolder / "User" / "Mine" / "Alpha");
    WritePreset("Other Synth", false, "Theirs", "Delta");
    controller->populateDatabase();

    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"), "Beta,Delta,Gamma");
    EXPECT_EQ(Sql("SELECT t.name || ':' || p.time_last_save FROM Preset_Id p JOIN Types_V2 t ON t.key_id = p.type_v2 "
                  "WHERE p.name = 'Beta'"),
              "Keys:2000");
    EXPECT_EQ(Sql("SELECT key_id FROM Preset_Id WHERE file_path = '" + beta + "'"), betaKey);
}

// Saves killed mid-write leave temporary files beside the preset: the next start removes those
// of writers that are gone and lists none of them, nor a running writer's.
TEST_F(BrowserControllerTest, TheTemporariesOfKilledSavesGoAtTheNextStartAndAreNeverListed)
{
    const std::string s06 = WriteOwnPreset(false, "Mine", "S06");
    const fs::path bank = fs::path(s06).parent_path();
    PresetData large;
    large.mId.mName = "S06";
    large.mId.mBank = "Mine";
    large.mId.mInstrument = static_cast<int32_t>(PresetBrowserController::kOwnInstrumentId);
    for (int i = 0; i < 20000; ++i)
        large.mValues["Value " + std::to_string(i)] = 0.25f;
    for (int round = 0; round < 20; ++round)
        ASSERT_TRUE(Corvane::Test::KillWriterAfter(1 + round % 3, [&](unsigned) { return WritePresetFile(s06, large); }));
    // What the rounds may or may not have left, for certain: a complete one of a writer that is
    // gone, and a running writer's (this process's).
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string own = std::to_string(::getpid());
    fs::copy_file(s06, bank / ("S06.~" + std::to_string(gone) + ".1537.tmp"));
    fs::copy_file(s06, bank / ("S07.~" + own + "." + own + ".tmp"));

    MakeController().populateDatabase();
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM Preset_Id"), "S06");
    std::vector<std::string> left;
    for (fs::directory_iterator it(bank), end; it != end; ++it)
        left.push_back(it->path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"S06", "S07.~" + own + "." + own + ".tmp"}));
}

// Saves killed once their files were whole, before their rows: the next start lists the files even
// when it comes right after the last scan, when a start with nothing changed leaves the scan out.
TEST_F(BrowserControllerTest, TheFilesOfSavesKilledBeforeTheirRowsAreListedByTheNextStartInAnyCase)
{
    const std::string alpha = WriteOwnPreset(false, "Mine", "Alpha");
    const fs::path bank = fs::path(alpha).parent_path();
    MakeController().Initialize(true, false, false);
    controller.reset();
    const auto names = [&] { return Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"); };
    // The folders as that scan left them: it began after their last change.
    AgeFolders(folder.Path());
    MakeController().Initialize(true, true, false);
    EXPECT_EQ(controller->GetTimerInterval(), 500) << "a start right after a scan, with nothing changed, scans again";
    controller.reset();

    PresetData preset = MakeOwnPreset(false, "Mine", "Killed");
    ASSERT_TRUE(Corvane::Test::KillWriterAfter(2, [&](unsigned n) {
        preset.mId.mName = "Killed " + std::to_string(n);
        return WritePresetFile((bank / preset.mId.mName).string(), preset);
    }));
    MakeController().Initialize(true, true, false);
    EXPECT_EQ(controller->GetTimerInterval(), 1000);
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return !controller->IsDatabaseBusy(); }, std::chrono::seconds(60)));
    EXPECT_EQ(names().rfind("Alpha,Killed 0,Killed 1", 0), 0u) << names();
}

// A start killed in the middle of its scan leaves the update mark set: the next start takes it over
// at once, removes what killed writers left and scans. A mark whose holder still runs keeps the
// next start from scanning (that start leaves the mark as it is), but not from the removal, and
// once that holder is killed the waiting start scans.
TEST_F(BrowserControllerTest, AStartKilledWhilePopulatingHoldsOffNoLaterStart)
{
    struct Case
    {
        const char* label;
        bool holderKilled;
    };
    for (const Case& c : {Case{"holder killed", true}, Case{"holder running", false}})
    {
        SCOPED_TRACE(c.label);
        controller.reset();
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        WriteOwnPreset(false, "Mine", "Alpha");
        // The holder: a start of its own process, held in the middle of its scan.
        int inScan[2];
        ASSERT_EQ(::pipe(inScan), 0);
        const pid_t holder = ::fork();
        if (holder == 0)
        {
            struct HeldStart : PresetBrowserController
            {
                using PresetBrowserController::PresetBrowserController;
                void OnDatabaseUpdated() override
                {
                    const char reached = 1;
                    if (::write(signal, &reached, 1) != 1)
                        ::_exit(1);
                    for (;;)
                        ::pause();
                }
                int signal = -1;
            };
            HeldStart start(DatabasePath(), &manager, {"Lumo V"});
            start.signal = inScan[1];
            start.Initialize(true, false, false);
            ::_exit(1);
        }
        ::close(inScan[1]);
        char reached = 0;
        ASSERT_EQ(::read(inScan[0], &reached, 1), 1);
        ::close(inScan[0]);
        if (c.holderKilled)
        {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
        // As if its scan began a minute ago, well within the time a running holder is trusted.
        const std::string stamp = std::to_string(Now() - 60);
        Sql("UPDATE Status SET timestamp = '" + stamp + "' WHERE name = 'DBUpdate'");
        // Left meanwhile: a tag write's temporary file of a writer that is gone, and a new save.
        const pid_t gone = ::fork();
        if (gone == 0)
            ::_exit(0);
        ::waitpid(gone, nullptr, 0);
        const fs::path leftover = folder.Path() / "Shared" / "Tags" / ("Red.json.~" + std::to_string(gone) + ".9753.tmp");
        WriteText(leftover, "{\"name\": ");
        WriteOwnPreset(false, "Mine", "Beta");

        MakeController().Initialize(true, false, false);
        EXPECT_FALSE(fs::exists(leftover));
        if (c.holderKilled)
        {
            EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"), "Alpha,Beta");
            EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
        }
        else
        {
            EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM Preset_Id"), "Alpha");
            EXPECT_EQ(Sql("SELECT value || ' ' || timestamp FROM Status WHERE name = 'DBUpdate'"), "1 " + stamp);
            EXPECT_EQ(controller->GetTimerInterval(), 500);
            // Killed now: the waiting start scans in its place at its next tick.
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
            controller->timerCallback(0);
            EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"), "Alpha,Beta");
            EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
        }
    }
}

// A running instance waiting behind the update mark of another host's instance (a process it
// cannot look at) scans in its place once the mark is as old as a start trusts it, as a start
// would: what changed meanwhile is listed.
TEST_F(BrowserControllerTest, AWaitBehindAnotherHostsMarkEndsByTheMarksAge)
{
    WriteOwnPreset(false, "Mine", "Alpha");
    const std::string gone = WriteOwnPreset(false, "Mine", "Gone");
    MakeController().Initialize(true, false, false);
    const auto names = [&] { return Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"); };
    const auto markAged = [&](int64_t seconds) {
        Sql("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('DBUpdate', '1', '" + std::to_string(Now() - seconds) +
            "'), ('DBUpdateHolder', '4242@another-host', '1')");
    };
    markAged(60);
    MakeController().Initialize(true, false, false);
    EXPECT_EQ(controller->GetTimerInterval(), 500);
    fs::remove(gone);
    WriteOwnPreset(false, "Mine", "New");

    controller->timerCallback(0);
    EXPECT_EQ(names(), "Alpha,Gone");
    EXPECT_TRUE(controller->IsPopulating());
    // As if a minute more had gone by, the holder still silent.
    markAged(121);
    controller->timerCallback(0);
    EXPECT_EQ(names(), "Alpha,New");
    EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
    EXPECT_FALSE(controller->IsPopulating());
}

TEST_F(BrowserControllerTest, StopRequestedBeforeTheTaskOnlyRunsTheCommonEnd)
{
    WriteOwnPreset(false, "Mine", "Alpha");
    struct Stopping : CountingController
    {
        using CountingController::CountingController;
        void RequestStop() { mStopRequest = true; }
    };
    Stopping stopping(DatabasePath(), &manager, {"Lumo V"});
    stopping.RequestStop();
    stopping.populateDatabase();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "0");
    EXPECT_EQ(Sql("SELECT group_concat(name || '=' || value, ',') FROM (SELECT * FROM Status ORDER BY name)"),
              "DBUpdate=0,UpdateCounter=0");
}

TEST_F(BrowserControllerTest, UpdateCounterBumps)
{
    MakeController();
    struct Case
    {
        const char* before;   // nullptr: no row
        const char* after;
    };
    for (const Case& c : {Case{nullptr, "0"}, Case{"41", "42"}, Case{"abc", "0"}, Case{"7x", "8"}})
    {
        SCOPED_TRACE(c.before != nullptr ? c.before : "no row");
        Sql("DELETE FROM Status");
        if (c.before != nullptr)
            Sql("INSERT INTO Status (name, value, timestamp) VALUES ('UpdateCounter', '" + std::string(c.before) + "', '1')");
        controller->IncrementUpdateCounter();
        EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'UpdateCounter'"), c.after);
    }
}

// The timer of an instance that did not populate learns from the Status rows what others did.
TEST_F(BrowserControllerTest, TimerFollowsOtherInstances)
{
    MakeController();
    Sql("INSERT INTO Status (name, value, timestamp) VALUES ('DBUpdate', '1', '" + std::to_string(Now() - 30) + "')");
    controller->Initialize(true, true, false);
    EXPECT_EQ(controller->GetTimerInterval(), 500);
    EXPECT_TRUE(controller->IsPopulating());

    controller->timerCallback(1);   // not the watch timer
    EXPECT_EQ(controller->GetTimerInterval(), 500);
    controller->timerCallback(0);
    EXPECT_EQ(controller->GetTimerInterval(), 5000);
    EXPECT_EQ(manager.databaseChanged, 0);

    Sql("UPDATE Status SET value = '0' WHERE name = 'DBUpdate'");
    controller->timerCallback(0);
    EXPECT_FALSE(controller->IsPopulating());
    EXPECT_FALSE(controller->IsDatabaseBusy());
    EXPECT_EQ(manager.databaseChanged, 1);

    const int refreshes = controller->refreshes;
    Sql("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('UpdateCounter', '3', '1')");
    controller->timerCallback(0);
    EXPECT_EQ(controller->refreshes, refreshes + 1);
    controller->timerCallback(0);   // unchanged counter: nothing
    EXPECT_EQ(controller->refreshes, refreshes + 1);

    Sql("UPDATE Status SET timestamp = 'not a number' WHERE name = 'UpdateCounter'");
    controller->timerCallback(0);   // a failed status read ends the tick quietly
    EXPECT_EQ(controller->refreshes, refreshes + 1);
}

TEST_F(BrowserControllerTest, ShowingTheBrowserPreparesItOnce)
{
    MakeController();
    controller->SetBrowserVisible(true);
    controller->SetBrowserVisible(false);
    controller->SetBrowserVisible(true);
    controller->EnsureBrowserReady();
    EXPECT_EQ(controller->refreshes, 1);
    EXPECT_TRUE(controller->IsBrowserVisible());
}
