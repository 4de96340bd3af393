// The browser's refills read on a worker thread with its own connection and handed over on this
// thread (the message thread of these tests) through a queue the tests drain.

#include "BrowserControllerFixture.h"
#include "PostedTasks.h"

#include <chrono>
#include <thread>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;

namespace
{

class BrowserRefillTest : public BrowserControllerTest
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 30; ++i)
            WriteOwnPreset(true, "Bank " + std::to_string(i % 3), "Preset " + std::to_string(i));
        MakeController().Initialize(true, false, false);
        controller->filterPresetList(true, true);
        ASSERT_EQ(controller->GetFilters().mPresetList.size(), 30u);
    }
    // The workers are waited for before the queue they post to goes.
    void TearDown() override { controller.reset(); }

    void Rename(const std::string& from, const std::string& to)
    {
        ASSERT_EQ(controller->GetDatabase().execute("UPDATE Preset_Id SET name = ? WHERE name = ?", {to, from}), 0);
    }
    std::string FirstRow() const { return controller->GetFilters().mPresetList.front().id.mName; }
    // Runs what the workers post until no refill is pending.
    void RunUntilRefilled()
    {
        while (controller->IsRefillPending())
            ASSERT_TRUE(tasks.RunNext()) << "no refill came back";
    }

    PostedTasks tasks;
    std::vector<std::string> refreshes;
};

} // namespace

TEST_F(BrowserRefillTest, TheListKeepsItsRowsUntilTheRowsReadOnAWorkerArrive)
{
    // Without a poster the refresh runs at once.
    Rename("Preset 7", "A First");
    controller->RefillInBackground([this] {
        refreshes.push_back("at once");
        controller->filterPresetList(true, true);
    });
    EXPECT_EQ(refreshes, std::vector<std::string>{"at once"});
    EXPECT_EQ(FirstRow(), "A First");

    controller->SetBackgroundPoster(tasks.Poster());
    Rename("Preset 8", "A Before");
    controller->RefillInBackground([this] {
        refreshes.push_back("read");
        controller->filterPresetList(true, true);
    });
    EXPECT_TRUE(controller->IsRefillPending());
    EXPECT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(FirstRow(), "A First");   // the rows held meanwhile

    RunUntilRefilled();
    EXPECT_EQ((std::vector<std::string>{"at once", "read"}), refreshes);
    EXPECT_EQ(FirstRow(), "A Before");
    EXPECT_EQ(controller->GetFilters().mPresetList.size(), 30u);
    EXPECT_EQ(tasks.Count(), 0u);

    // Over the database as the list last read it, nothing is read again.
    controller->RefillInBackground([this] { refreshes.push_back("unchanged"); });
    EXPECT_EQ(refreshes.back(), "unchanged");
    EXPECT_FALSE(controller->IsRefillPending());
}

TEST_F(BrowserRefillTest, RowsReadBeforeAWriteAreReadAgainNotShown)
{
    controller->SetBackgroundPoster(tasks.Poster());
    Rename("Preset 7", "A First");
    controller->RefillInBackground([this] {
        refreshes.push_back("refresh");
        controller->filterPresetList(true, true);
    });
    // The worker's rows are on their way when this thread writes again.
    for (int wait = 0; wait < 60000 && tasks.Count() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(tasks.Count(), 1u);
    Rename("Preset 9", "A Before");
    ASSERT_TRUE(tasks.RunNext());
    EXPECT_TRUE(refreshes.empty());
    EXPECT_EQ(FirstRow(), "Preset 0");
    EXPECT_TRUE(controller->IsRefillPending());

    RunUntilRefilled();
    EXPECT_EQ(refreshes, std::vector<std::string>{"refresh"});
    EXPECT_EQ(FirstRow(), "A Before");
    EXPECT_EQ(controller->GetFilters().mPresetList[1].id.mName, "A First");
}

TEST_F(BrowserRefillTest, ALaterRefillSupersedesTheEarlierReadAndEveryRefreshRunsInOrder)
{
    controller->SetBackgroundPoster(tasks.Poster());
    Rename("Preset 7", "A First");
    controller->RefillInBackground([this] { refreshes.push_back("first"); });
    controller->GetFilters().mState.searchText = "Preset 1";
    controller->RefillInBackground([this] {
        refreshes.push_back("second");
        controller->filterPresetList(true, true);
    });
    RunUntilRefilled();
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), refreshes);
    // Preset 1 and Preset 10 to 19.
    EXPECT_EQ(controller->GetFilters().mPresetList.size(), 11u);
    // A superseded read that still posted hands nothing over.
    while (tasks.Count() != 0)
        ASSERT_TRUE(tasks.RunNext());
    EXPECT_EQ(refreshes.size(), 2u);
}

TEST_F(BrowserRefillTest, AControllerDestroyedWithARefillOnItsWayIsReachedByNothing)
{
    controller->SetBackgroundPoster(tasks.Poster());
    Rename("Preset 7", "A First");
    controller->RefillInBackground([this] { refreshes.push_back("refresh"); });
    controller.reset();
    while (tasks.Count() != 0)
        ASSERT_TRUE(tasks.RunNext());
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(BrowserRefillTest, AfterADeleteTheNextRowIsLoadedFromTheListReadOnAWorker)
{
    controller->SetBackgroundPoster(tasks.Poster());
    const std::vector<PresetRow>& rows = controller->GetFilters().mPresetList;
    const std::string last = rows.back().id.mName;
    ASSERT_TRUE(controller->LoadPresetAtIndex(29));
    const size_t loads = manager.loadedPaths.size();
    controller->GetModel().mSelectedRows = {29};
    controller->DeleteSelectedPresets();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id WHERE name = '" + last + "'"), "0");
    EXPECT_EQ(rows.size(), 30u);   // shown until the new rows arrive
    EXPECT_EQ(manager.loadedPaths.size(), loads);

    RunUntilRefilled();
    ASSERT_EQ(rows.size(), 29u);
    EXPECT_EQ(controller->GetModel().mSelectedRows, std::vector<int32_t>{28});
    ASSERT_EQ(manager.loadedPaths.size(), loads + 1);
    EXPECT_EQ(manager.loadedPaths.back(), rows.back().filePath);
}

TEST_F(BrowserRefillTest, AfterTheDatabaseChangedTheTickReadsTheRowsOnAWorker)
{
    ASSERT_TRUE(controller->IsDatabaseChanged());   // the population wrote
    controller->SetBackgroundPoster(tasks.Poster());
    Rename("Preset 7", "A First");
    controller->timerCallback(0);
    EXPECT_FALSE(controller->IsDatabaseChanged());
    EXPECT_TRUE(controller->IsRefillPending());
    EXPECT_EQ(FirstRow(), "Preset 0");   // the rows held meanwhile

    RunUntilRefilled();
    EXPECT_EQ(FirstRow(), "A First");
    EXPECT_EQ(controller->GetFilters().mPresetList.size(), 30u);
}

// At start-up the list's first rows are read on a worker once the library is indexed; a program
// change that comes before them loads its row when they come.
TEST_F(BrowserControllerTest, AProgramChangeBeforeTheFirstRowsLoadsItsRowWhenTheyCome)
{
    for (int i = 0; i < 12; ++i)
        WriteOwnPreset(true, "Bank", "Preset " + std::to_string(10 + i));
    PostedTasks tasks;
    MakeController().SetBackgroundPoster(tasks.Poster());
    controller->Initialize(true, true, false);
    for (int tick = 0; tick < 2000 && manager.databaseChanged == 0; ++tick)
    {
        controller->timerCallback(0);
        if (manager.databaseChanged == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(manager.databaseChanged, 1);
    const std::vector<PresetRow>& rows = controller->GetFilters().mPresetList;
    EXPECT_TRUE(controller->IsRefillPending());
    EXPECT_TRUE(rows.empty());

    EXPECT_FALSE(controller->LoadPresetAtIndex(3));
    EXPECT_TRUE(manager.loadedPaths.empty());
    while (controller->IsRefillPending())
        ASSERT_TRUE(tasks.RunNext()) << "no refill came back";
    ASSERT_EQ(rows.size(), 12u);
    ASSERT_EQ(manager.loadedPaths.size(), 1u);
    EXPECT_EQ(manager.loadedPaths.back(), rows[3].filePath);
    EXPECT_EQ(rows[3].id.mName, "Preset 13");
    controller.reset();   // its workers go before the queue they post to
}
