// The population task on its worker thread while the message thread keeps querying.

#include "BrowserControllerFixture.h"
#include "tests/common/WaitFor.h"

#include <chrono>
#include <ctime>
#include <future>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;

TEST_F(BrowserControllerTest, AsynchronousPopulationCompletesOnATimerTick)
{
    for (int i = 0; i < 40; ++i)
        WriteOwnPreset(i % 2 == 0, "Bank " + std::to_string(i % 3), "Preset " + std::to_string(i));
    MakeController().Initialize(true, true, false);
    EXPECT_EQ(controller->GetTimerInterval(), 1000);

    // Ticks and queries on this thread while the worker writes through its own connection.
    for (int tick = 0; tick < 2000 && manager.databaseChanged == 0; ++tick)
    {
        controller->filterPresetList(true, true);
        controller->CountAllPresets();
        controller->timerCallback(0);
        if (manager.databaseChanged == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(manager.databaseChanged, 1);
    EXPECT_FALSE(controller->IsDatabaseBusy());
    EXPECT_FALSE(controller->IsPopulating());
    EXPECT_FALSE(controller->IsDatabaseChanged());
    EXPECT_EQ(controller->CountAllPresets(), 40u);
    controller->filterPresetList(true, true);
    EXPECT_EQ(controller->GetFilters().mPresetList.size(), 40u);
}

TEST_F(BrowserControllerTest, DestroyingDuringPopulationWaitsForTheTask)
{
    for (int i = 0; i < 40; ++i)
        WriteOwnPreset(false, "Bank", "Preset " + std::to_string(i));
    MakeController().Initialize(true, true, false);
    controller.reset();
    EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
}

// The worker commits its indexing in batches; a write on the message thread's connection gets
// in between them instead of waiting for the whole library (or failing as busy).
TEST_F(BrowserControllerTest, MessageThreadWritesCompleteWhileALibraryIsIndexed)
{
    for (int i = 0; i < 1500; ++i)
        WriteOwnPreset(false, "Bank " + std::to_string(i % 7), "Preset " + std::to_string(i),
                       i % 2 == 0 ? "Bass" : "Lead");
    MakeController().Initialize(true, true, false);
    Database& database = controller->GetDatabase();

    int writes = 0;
    int writesDuringIndexing = 0;
    for (int i = 0; i < 400 && controller->IsDatabaseBusy(); ++i)
    {
        const int64_t row = writes++;
        ASSERT_EQ(database.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                                   {"probe" + std::to_string(row % 4), "1", row}),
                  0);
        if (controller->IsDatabaseBusy())
            ++writesDuringIndexing;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(writesDuringIndexing, 0);
    // Indexing the whole library can take long under sanitizers on a loaded machine; the bound
    // only keeps a hung worker from hanging the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (controller->IsDatabaseBusy() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(controller->IsDatabaseBusy());
    EXPECT_EQ(controller->CountAllPresets(), 1500u);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Status WHERE name LIKE 'probe%'"), std::to_string(std::min(writes, 4)));
}

// Two instances of one process start together: the one that took the update mark populates, and
// the other, finding a holder that runs, leaves the scan to it and learns of its end from the
// Status rows.
TEST_F(BrowserControllerTest, TwoInstancesOfOneProcessStartingTogetherPopulateOnce)
{
    WriteOwnPreset(false, "Mine", "Alpha");
    std::promise<void> open;
    GatedController first(DatabasePath(), &manager, {"Lumo V"});
    first.gate = open.get_future().share();
    first.Initialize(true, true, false);
    CountingController second(DatabasePath(), &manager, {"Lumo V"});
    second.Initialize(true, true, false);
    EXPECT_EQ(first.GetTimerInterval(), 1000);
    EXPECT_EQ(second.GetTimerInterval(), 500);
    EXPECT_TRUE(second.IsPopulating());
    second.timerCallback(0);   // the holder still runs
    EXPECT_TRUE(second.IsPopulating());

    open.set_value();
    for (int tick = 0; tick < 4000 && first.IsPopulating(); ++tick)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(first.IsPopulating());
    second.timerCallback(0);
    EXPECT_FALSE(second.IsPopulating());
    EXPECT_EQ(Sql("SELECT group_concat(name, ',') FROM Preset_Id"), "Alpha");
    EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
}

// A population that held the update mark as long as a start trusts it is taken over by the next
// start (as behind a holder of another host, or one that hangs). When it goes on, none of its
// writes lands any more and its end leaves the mark to the population that took its place, so
// that a third start still waits; it then waits too, as a start would, trusting the one that took
// its place for as long, on its own clock.
TEST_F(BrowserControllerTest, APopulationTakenOverWritesNoMoreAndEndsOnlyItsOwnMark)
{
    WriteOwnPreset(false, "Mine", "Alpha");
    const auto names = [&] { return Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"); };
    const auto holder = [&] { return Sql("SELECT value FROM Status WHERE name = 'DBUpdateHolder'"); };
    RecordingPresetManager firstManager;
    std::promise<void> openFirst;
    GatedController first(DatabasePath(), &firstManager, {"Lumo V"});
    first.gate = openFirst.get_future().share();
    first.Initialize(true, true, false);
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return first.updates.load() == 1; }));
    const std::string firstHolder = holder();
    // Read by the first population's next step, the other folders, once it goes on.
    WritePreset("Other Synth", false, "Theirs", "Late");
    Sql("UPDATE Status SET timestamp = '" + std::to_string(std::time(nullptr) - 121) + "' WHERE name = 'DBUpdate'");

    std::promise<void> openSecond;
    GatedController second(DatabasePath(), &manager, {"Lumo V"});
    second.gate = openSecond.get_future().share();
    second.Initialize(true, true, false);
    EXPECT_EQ(second.GetTimerInterval(), 1000);
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return second.updates.load() == 1; }));
    const std::string secondHolder = holder();
    EXPECT_NE(secondHolder, firstHolder);

    openFirst.set_value();
    ASSERT_TRUE(Corvane::Test::WaitFor([&] {
        first.timerCallback(0);
        return firstManager.databaseChanged != 0;
    }));
    EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), "1");
    EXPECT_EQ(holder(), secondHolder);
    EXPECT_EQ(names(), "Alpha") << "the population taken over wrote on";
    EXPECT_TRUE(first.IsPopulating());
    // Synchronous: the 10 s rule would not hide a scan.
    CountingController third(DatabasePath(), &manager, {"Lumo V"});
    third.Initialize(true, false, false);
    EXPECT_EQ(third.GetTimerInterval(), 500) << "a third start scanned beside the second";
    // The mark as a holder whose clock differs shows it: the first does not take it back at once.
    Sql("UPDATE Status SET timestamp = '" + std::to_string(std::time(nullptr) - 121) + "' WHERE name = 'DBUpdate'");
    first.timerCallback(0);
    EXPECT_EQ(holder(), secondHolder);
    EXPECT_TRUE(first.IsPopulating());

    openSecond.set_value();
    ASSERT_TRUE(Corvane::Test::WaitFor([&] { return !second.IsPopulating(); }));
    EXPECT_EQ(Sql("SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
    EXPECT_EQ(names(), "Alpha,Late");
    for (PresetBrowserController* waiting : {static_cast<PresetBrowserController*>(&first), static_cast<PresetBrowserController*>(&third)})
    {
        waiting->timerCallback(0);
        EXPECT_FALSE(waiting->IsPopulating());
    }
}
