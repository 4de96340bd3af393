#include "jucecorvanelib/src/PresetManager/AsyncPresetLoader.h"

#include "basictools/CException.h"
#include "tests/common/ModuleEndGate.h"
#include "tests/common/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// One entry for each request that got as far as the apply step. A request whose reading failed or
// threw leaves none, so there can be fewer entries than statuses.
struct Loaded
{
    std::string path;
    uint32_t slot = 0;
    int applied = -1;
    bool onLoaderThread = false;
    std::string stopReason;   // when stopped
};

// Stands in for the preset manager: reads "missing*" paths as not found, "throw*" paths
// throw ("throwown*" our own error, with its throw site), and applies through the loader as the manager's load does (an abandoned or stopped
// load reports success). A path can be held inside the apply step until released.
class FakeSteps : public IAsyncPresetLoadSteps
{
public:
    // Set after construction, since the loader needs the steps first; it must be set before a
    // request runs, because LoadInitialisedPreset uses it.
    AsyncPresetLoader* mLoader = nullptr;

    int InitPresetToLoad(const PresetToLoadInfo& request, PresetData& preset, bool) override
    {
        // rfind from position 0 tests for a prefix. The longer "throwown" is tested before
        // "throw", which would match it too.
        if (request.mPath.rfind("throwown", 0) == 0)
            throw CException("its part names an unknown instrument", __FILE__, __LINE__);
        if (request.mPath.rfind("throw", 0) == 0)
            throw std::runtime_error("unreadable");
        if (request.mPath.rfind("missing", 0) == 0)
            return 1;
        // LoadPreset gets no request, so the preset's name carries the path to it.
        preset.mId.mName = request.mPath;
        return 0;
    }

    // Runs on the worker for an asynchronous request and on the caller's thread for a synchronous
    // one; the entry notes which.
    bool LoadInitialisedPreset(const PresetToLoadInfo& request, PresetData& preset) override
    {
        // The mutex is taken only after this call, because ApplyPreset leads to LoadPreset, which
        // locks the same mutex; holding it here would deadlock.
        const int applied = mLoader->ApplyPreset(preset, request, nullptr);
        std::lock_guard<std::mutex> lock(mMutex);
        mLoaded.push_back({request.mPath, request.mSlot, applied, IsPresetLoaderThread(),
                           applied == AsyncPresetLoader::kStopped ? mLoader->StopReason() : ""});
        mChanged.notify_all();
        // Abandoned and stopped loads count as success, so only a preset that was refused is a
        // failure.
        return applied != AsyncPresetLoader::kNotApplied;
    }

    bool LoadPreset(PresetData& preset, uint32_t, IPresetParamWrapper*, bool) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (preset.mId.mName == mHeldPath)
        {
            mHolding = true;
            mChanged.notify_all();
            // Waiting gives up the mutex, so the test can go on queueing and reading records while
            // the worker stands here. Clearing the held path is what ends the wait.
            mChanged.wait(lock, [this] { return mHeldPath.empty(); });
            mHolding = false;
        }
        // A name that begins with "bad" is refused, which ends as kNotApplied.
        return preset.mId.mName.rfind("bad", 0) != 0;
    }

    bool HasController() const override { return true; }
    bool IsMultiPartMode() const override { return mMultiPartMode; }
    void PrepareSlotInstrument(uint32_t slot, InstrumentId instrument) override
    {
        // Recorded without the mutex: the test that reads this list calls ApplyPreset on its own
        // thread, with no worker started.
        mPrepared.emplace_back(slot, instrument);
    }

    void DeliverLoadResult(int status) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStatuses.push_back(status);
        mChanged.notify_all();
        // Thrown after the status is stored and announced, so a waiting test still sees the
        // status.
        if (mThrowOnDeliver)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    }

    // Wakes no waiter, so a test that reads the failures first waits for a status or for the
    // loader to be idle.
    void ReportLoadFailure(const PresetToLoadInfo& request, const std::string& problem) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mFailures.emplace_back(request.mTicket, problem);
    }
    std::vector<std::pair<uint64_t, std::string>> Failures()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mFailures;
    }

    // Must be called before the request is made, or the worker may already have passed the check
    // in LoadPreset.
    void Hold(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHeldPath = path;
    }
    void WaitUntilHolding()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The time limit turns a worker that never arrives into a failed test instead of a hang. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(mChanged.wait_for(lock, std::chrono::seconds(10), [this] { return mHolding; }));
    }
    // Forgets the path as well, so a later load of the same name runs straight through until Hold
    // is called again.
    void Release()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHeldPath.clear();
        mChanged.notify_all();
    }
    // The count is the total since the fixture was made, not the number of new statuses.
    void WaitForStatuses(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        ASSERT_TRUE(mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mStatuses.size() >= count; }));
    }
    std::vector<Loaded> LoadedSoFar()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLoaded;
    }
    std::vector<int> Statuses()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStatuses;
    }

    bool mMultiPartMode = false;
    bool mThrowOnDeliver = false;
    std::vector<std::pair<uint32_t, InstrumentId>> mPrepared;

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::string mHeldPath;
    bool mHolding = false;
    std::vector<Loaded> mLoaded;
    std::vector<int> mStatuses;
    std::vector<std::pair<uint64_t, std::string>> mFailures;
};

class AsyncPresetLoaderTest : public testing::Test
{
protected:
    AsyncPresetLoaderTest() { mSteps.mLoader = &mLoader; }

    // The last value makes the request asynchronous; the tests pass 0 there for a load on the
    // calling thread. Slot 0 is the whole preset, 1 and 2 are its parts.
    void Async(const std::string& path, uint32_t slot) { mLoader.RequestLoad({path, slot, 1}); }

    // Keeps the worker inside the apply step of a request "hold" for the slot.
    void LoadHeld(uint32_t slot)
    {
        // The order matters: the path is marked first, then requested, and the helper returns only
        // once the worker is known to be held.
        mSteps.Hold("hold");
        Async("hold", slot);
        mSteps.WaitUntilHolding();
    }

    // The busy flag drops just after the status is handed over.
    bool WaitUntilIdle()
    {
        // Gives up after about ten seconds, 2000 turns of 5 ms.
        for (int i = 0; i < 2000 && mLoader.IsLoading(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !mLoader.IsLoading();
    }

    static std::vector<std::string> Paths(const std::vector<Loaded>& loaded)
    {
        std::vector<std::string> paths;
        for (const auto& l : loaded)
            paths.push_back(l.path);
        return paths;
    }

    // The steps come before the loader, which keeps working with them: they are built first and
    // still exist while the loader is being destroyed.
    FakeSteps mSteps;
    AsyncPresetLoader mLoader{mSteps};
};

// A waiting request gives way to a newer one for the same slot, a whole preset replaces everything
// that waits, and a slot above 2 is dropped. In the first case p1 waits, whole replaces it and p2
// joins behind, so whole and p2 load. In the case of twelve, q8 is what is left for slot 2 until
// q9 replaces it, and q11 is the last of slot 0.
TEST_F(AsyncPresetLoaderTest, BurstsAreCoalescedBySlot)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, uint32_t>> queued;
        std::vector<std::string> loaded;
    } cases[] = {
        {"part, whole, part", {{"p1", 1}, {"whole", 0}, {"p2", 2}}, {"whole", "p2"}},
        {"same part thrice", {{"a", 2}, {"b", 2}, {"c", 2}}, {"c"}},
        {"no such slot", {{"three", 3}, {"p1", 1}}, {"p1"}},
        // However long the burst, what the user chose last loads.
        {"twelve, the last loads",
         {{"q0", 2}, {"q1", 2}, {"q2", 2}, {"q3", 2}, {"q4", 2}, {"q5", 2}, {"q6", 2}, {"q7", 2}, {"q8", 2},
          {"q9", 0}, {"q10", 0}, {"q11", 0}},
         {"q11"}},
        {"forty parts, then one of the other part",
         [] {
             // The forty requests for slot 1 shrink to r39; the one for slot 2 has nothing to
             // replace and loads after it.
             std::vector<std::pair<std::string, uint32_t>> burst;
             for (int i = 0; i < 40; ++i)
                 burst.emplace_back("r" + std::to_string(i), 1);
             burst.emplace_back("last2", 2);
             return burst;
         }(),
         {"r39", "last2"}},
    };
    mLoader.Start();
    std::size_t done = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // With the worker held, the whole burst has to wait in the queue. Otherwise the worker
        // might take the first request before the second one arrives and there would be nothing to
        // replace.
        LoadHeld(2);
        for (const auto& [path, slot] : c.queued)
            Async(path, slot);
        mSteps.Release();
        // The held load gives a status too: the first case brings the total to 1 + 2 = 3, the
        // second to 3 + 2 = 5.
        done += 1 + c.loaded.size();
        mSteps.WaitForStatuses(done);
        const auto loaded = mSteps.LoadedSoFar();
        ASSERT_EQ(loaded.size(), done);
        // Only the last entries belong to this case's queue; the one just before them is the held
        // load.
        const std::vector<Loaded> tail(loaded.end() - static_cast<std::ptrdiff_t>(c.loaded.size()), loaded.end());
        EXPECT_EQ(Paths(tail), c.loaded);
        for (const auto& l : tail)
        {
            EXPECT_EQ(l.applied, AsyncPresetLoader::kApplied);
            EXPECT_TRUE(l.onLoaderThread);
        }
    }
    EXPECT_TRUE(WaitUntilIdle());
}

// Whoever waits for a request learns how it ended when it was not loaded: replaced while it
// waited or while it loaded, or failed with its reason.
TEST_F(AsyncPresetLoaderTest, EveryRequestThatIsNotLoadedIsReportedWithWhy)
{
    mLoader.Start();
    mSteps.Hold("hold");
    // The fifth value is the ticket by which the failure reports name the request.
    mLoader.RequestLoad({"hold", 2, 1, 0, 1});
    mSteps.WaitUntilHolding();
    // The request b replaces a while a waits, so ticket 2 is reported first, and whole then does
    // the same to b.
    mLoader.RequestLoad({"a", 2, 1, 0, 2});
    mLoader.RequestLoad({"b", 2, 1, 0, 3});
    // A whole preset replaces what waits and also makes the running load of slot 2 pointless,
    // which is reported once that load lets go.
    mLoader.RequestLoad({"whole", 0, 1, 0, 4});
    mLoader.RequestLoad({"three", 3, 1, 0, 5});
    mSteps.Release();
    // The two statuses are those of hold and whole. From here each request waits for the one
    // before, as all of them are for slot 0 and would otherwise replace each other.
    mSteps.WaitForStatuses(2);
    mLoader.RequestLoad({"missing", 0, 1, 0, 6});
    mSteps.WaitForStatuses(3);
    // An exception is reported twice under its ticket: first with its own text, then with the
    // general message that a missing preset also gets.
    mLoader.RequestLoad({"throw", 0, 1, 0, 7});
    mSteps.WaitForStatuses(4);
    mLoader.RequestLoad({"throwown", 0, 1, 0, 8});
    mSteps.WaitForStatuses(5);
    ASSERT_TRUE(WaitUntilIdle());
    const std::vector<std::pair<uint64_t, std::string>> expected = {
        {2, "a newer load request replaced it before it began"},
        {3, "a newer load request replaced it before it began"},
        {5, "there is no slot 3"},
        {1, "a newer load request replaced it while it was loading"},
        {6, "the preset could not be loaded"},
        {7, "unreadable"},
        {7, "the preset could not be loaded"},
        // Where it was thrown is the log's.
        {8, "its part names an unknown instrument"},
        {8, "the preset could not be loaded"},
    };
    // The order is compared as well. Tickets 2, 3 and 5 are settled while the worker is still
    // held, so they come before ticket 1.
    EXPECT_EQ(mSteps.Failures(), expected);
}

// The held load is always for slot 1. A request for slot 1 or for the whole preset makes it end as
// kAbandoned, while one for slot 2 lets it finish and then loads behind it.
TEST_F(AsyncPresetLoaderTest, NewerRequestForTheSlotOrWholePresetAbandonsTheRunningLoad)
{
    const struct { const char* name; std::string next; uint32_t slot; int heldResult; } cases[] = {
        {"same part", "newer1", 1, AsyncPresetLoader::kAbandoned},
        {"whole preset", "whole", 0, AsyncPresetLoader::kAbandoned},
        {"other part", "other2", 2, AsyncPresetLoader::kApplied},
    };
    mLoader.Start();
    std::size_t done = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadHeld(1);
        Async(c.next, c.slot);
        mSteps.Release();
        // Each case adds two statuses and two entries, the held load's and then that of the
        // request that followed.
        done += 2;
        mSteps.WaitForStatuses(done);
        const auto loaded = mSteps.LoadedSoFar();
        ASSERT_EQ(loaded.size(), done);
        EXPECT_EQ(loaded[done - 2].path, "hold");
        EXPECT_EQ(loaded[done - 2].applied, c.heldResult);
        EXPECT_EQ(loaded[done - 1].path, c.next);
        EXPECT_EQ(loaded[done - 1].applied, AsyncPresetLoader::kApplied);
    }
    // An abandoned load is no failure: the toolbar shows nothing for it.
    EXPECT_EQ(mSteps.Statuses(), std::vector<int>(done, 0));
}

// A newer request that fails (its file is missing) does not cost the user the load it made
// pointless: that one runs again. One that loads keeps what it replaced replaced.
TEST_F(AsyncPresetLoaderTest, AFailedNewerRequestRerunsTheLoadItAbandoned)
{
    // The rerun must keep the slot of the abandoned load and not take that of the failed one: in
    // the second case slot 2 comes back after slot 0 failed.
    const struct { const char* name; uint32_t heldSlot; std::string next; uint32_t slot; bool rerun; } cases[] = {
        {"same part", 1, "missing1", 1, true},
        {"whole preset", 2, "missing0", 0, true},
        {"newer loads", 1, "newer1", 1, false},
    };
    mLoader.Start();
    std::size_t done = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadHeld(c.heldSlot);
        Async(c.next, c.slot);
        mSteps.Release();
        // A rerun gives three statuses: the abandoned load, the missing preset and the second try.
        // The missing preset leaves no entry in the list of loads.
        done += c.rerun ? 3 : 2;
        mSteps.WaitForStatuses(done);
        // Waiting until the loader is idle gives a rerun that should not happen the time to show
        // up as the last entry.
        EXPECT_TRUE(WaitUntilIdle());
        const auto loaded = mSteps.LoadedSoFar();
        ASSERT_GE(loaded.size(), 2u);
        // The second run of "hold" is not held, because Release has cleared the path.
        EXPECT_EQ(loaded.back().path, c.rerun ? "hold" : c.next);
        EXPECT_EQ(loaded.back().applied, AsyncPresetLoader::kApplied);
        EXPECT_EQ(loaded.back().slot, c.rerun ? c.heldSlot : c.slot);
    }
    EXPECT_EQ(mSteps.Statuses().size(), done);
}

TEST_F(AsyncPresetLoaderTest, FailedLoadsReportTheirStatusAndLeaveTheLoaderReady)
{
    // Every delivery throws in this test. That the next case is served at all shows that the
    // exception does not end the worker.
    mSteps.mThrowOnDeliver = true;
    mLoader.Start();
    // Status 1 means the preset could not be found; 2 covers both a preset that was refused and an
    // exception while reading.
    const struct { const char* path; int status; } cases[] = {
        {"missing", 1}, {"bad", 2}, {"throw", 2}, {"good", 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].path);
        Async(cases[i].path, 0);
        mSteps.WaitForStatuses(i + 1);
        EXPECT_EQ(mSteps.Statuses()[i], cases[i].status);
    }
    const auto loaded = mSteps.LoadedSoFar();
    // Only "bad" and "good" got as far as the apply step.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].applied, AsyncPresetLoader::kNotApplied);
    EXPECT_EQ(loaded[1].applied, AsyncPresetLoader::kApplied);
    EXPECT_TRUE(WaitUntilIdle());
}

TEST_F(AsyncPresetLoaderTest, SynchronousRequestCancelsTheQueueAndLoadsOnTheCaller)
{
    mLoader.Start();
    LoadHeld(1);
    // Both of these wait behind the held load and must vanish: neither appears among the loads
    // below.
    Async("queued0", 0);
    Async("queued2", 2);
    // The held load lets go once the synchronous request has asked it to.
    std::thread release([this] {
        // A thread of its own is needed because the request below blocks this one until the held
        // load has let go. Waiting for IsCancelling makes sure the load is released only after it
        // was asked to stop, so that it ends as kStopped and not as kApplied.
        EXPECT_TRUE(Corvane::Test::WaitFor([this] { return mLoader.IsCancelling(); }));
        mSteps.Release();
    });
    mLoader.RequestLoad({"sync", 0, 0});
    release.join();

    const auto loaded = mSteps.LoadedSoFar();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].path, "hold");
    EXPECT_EQ(loaded[0].applied, AsyncPresetLoader::kStopped);
    EXPECT_EQ(loaded[0].stopReason, "a load on the message thread cancelled it");
    EXPECT_EQ(loaded[1].path, "sync");
    EXPECT_EQ(loaded[1].applied, AsyncPresetLoader::kApplied);
    EXPECT_FALSE(loaded[1].onLoaderThread);
    // The synchronous load has no status for the toolbar.
    EXPECT_EQ(mSteps.Statuses().size(), 1u);

    // The loader still takes asynchronous requests afterwards.
    Async("after", 1);
    mSteps.WaitForStatuses(2);
    EXPECT_EQ(mSteps.LoadedSoFar().back().path, "after");
}

TEST_F(AsyncPresetLoaderTest, StopLoadingIsIdempotent)
{
    // Stopping before the first start must not count as closing, as the loader is started right
    // after it.
    mLoader.StopLoading();
    mLoader.Start();
    mLoader.StopLoading();
    mLoader.StopLoading();
    EXPECT_FALSE(mLoader.IsThreadRunning());
    // A stopped loader lets go of what is still asked of it; one never started loads at once.
    mLoader.RequestLoad({"afterStop", 0, 0});
    // A second loader with its own steps, so that the results of the stopped one and of the one
    // never started stay apart.
    FakeSteps steps;
    AsyncPresetLoader neverStarted(steps);
    steps.mLoader = &neverStarted;
    // There is no worker to stop here, and the request after it must still be applied on this
    // thread.
    neverStarted.StopLoading();
    neverStarted.RequestLoad({"sync", 0, 0});
    // The request after the stop does reach the apply step and is turned away there, which is why
    // it has an entry.
    ASSERT_EQ(mSteps.LoadedSoFar().size(), 1u);
    EXPECT_EQ(mSteps.LoadedSoFar()[0].applied, AsyncPresetLoader::kStopped);
    EXPECT_EQ(mSteps.LoadedSoFar()[0].stopReason, AsyncPresetLoader::kClosingReason);
    ASSERT_EQ(steps.LoadedSoFar().size(), 1u);
    EXPECT_EQ(steps.LoadedSoFar()[0].applied, AsyncPresetLoader::kApplied);
}

// A host that ends the module with an instance alive: the module's end waits for the load under
// way (which used to go on into the module's destroyed objects), the load lets go at its next
// step, nothing is loaded afterwards, and the owner still stops its worker.
TEST_F(AsyncPresetLoaderTest, TheModulesEndWaitsForTheLoadUnderWayAndNoLoadStartsAfterIt)
{
    const Corvane::Test::ModuleEndGate gate;
    mLoader.Start();
    LoadHeld(1);
    // A load under way counts as one piece of work at the gate, and the module's end waits for
    // that count to reach 0.
    EXPECT_EQ(gate.Working(), 1) << "the module's end would not wait for the load";
    // The end begins while the load is still held, so that the load finds out at its next step
    // after the release and ends as kStopped with the closing reason.
    gate.BeginEnd();
    mSteps.Release();
    mSteps.WaitForStatuses(1);
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return gate.Working() == 0; })) << "the load's work was never left";

    // Neither request may reach the steps once the end has begun. This differs from a loader that
    // was only stopped, where a synchronous request still gets an entry.
    Async("afterTheEnd", 1);
    mLoader.RequestLoad({"syncAfterTheEnd", 0, 0});
    // The owner's stop comes last and must still end the worker thread, although the module's end
    // has already begun.
    mLoader.StopLoading();
    EXPECT_FALSE(mLoader.IsThreadRunning());
    const auto loaded = mSteps.LoadedSoFar();
    ASSERT_EQ(Paths(loaded), std::vector<std::string>{"hold"});
    EXPECT_EQ(loaded[0].applied, AsyncPresetLoader::kStopped);
    EXPECT_EQ(loaded[0].stopReason, AsyncPresetLoader::kClosingReason);
    EXPECT_EQ(mSteps.Statuses().size(), 1u);
}

// ApplyPreset prepares an instrument for each slot before it loads a preset of several parts. The
// first child goes to slot 1 and the second to slot 2, so children 26 and 4 give {1, 26} and {2,
// 4}; in multi-part mode slot 0 is prepared with 37 before them. A request for one part prepares
// that slot alone, with instrument 0 if the preset has no such child. A single preset prepares
// nothing, even if it lists children.
TEST(AsyncPresetLoaderInstruments, MultiPartPresetsPrepareTheirSlots)
{
    PresetDataId child26;
    child26.mInstrument = 26;
    PresetDataId child4;
    child4.mInstrument = 4;
    const struct
    {
        const char* name;
        int32_t instrument;
        std::vector<PresetDataId> children;
        uint32_t slot;
        bool multiPartMode;
        std::vector<std::pair<uint32_t, InstrumentId>> prepared;
    } cases[] = {
        {"single preset", 37, {child26}, 0, true, {}},
        {"whole multi", 60, {child26, child4}, 0, false, {{1, 26}, {2, 4}}},
        {"whole multi, multi-part mode", 50, {child26}, 0, true, {{0, 37}, {1, 26}}},
        {"part 1", 1, {child26, child4}, 1, false, {{1, 26}}},
        {"part 2 of a one-part preset", 60, {child26}, 2, false, {{2, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeSteps steps;
        steps.mMultiPartMode = c.multiPartMode;
        // Never started, so ApplyPreset runs on this thread and the list is complete when it
        // returns.
        AsyncPresetLoader loader(steps);
        PresetData preset;
        preset.mId.mInstrument = c.instrument;
        preset.mChildren = c.children;
        EXPECT_EQ(loader.ApplyPreset(preset, {"p", c.slot, 0}, nullptr), AsyncPresetLoader::kApplied);
        EXPECT_EQ(steps.mPrepared, c.prepared);
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
