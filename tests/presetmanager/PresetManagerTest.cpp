// The plug-in's preset manager over a controller double: the two steps of a load and what each
// way out of a load gives back, the single and multi-part rules, SysEx import and the texts of
// preset parameters.

#include "FakePresetController.h"
#include "TestInstrument.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "tests/common/LogCapture.h"
#include "tests/common/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <unistd.h>

using namespace PresetManagerTest;
using namespace Corvane::JuceCorvaneLib;

namespace
{
namespace fs = std::filesystem;

// The id that the controller double returns for the reserved parameter {0, 4, 0}. The manager sets
// it to 1 when a load begins and to 0 when it ends.
constexpr uint32_t kPresetLoadingId = 900;

// Holds the loader inside the parameter writes of its load until released.
class HeldWrite
{
public:
    // Installs the hook at once, so the object has to exist before the load is requested. The hook
    // then blocks whichever thread performs the write.
    explicit HeldWrite(FakeController& ioController) : mController(ioController)
    {
        mController.mOnWrite = [this] {
            std::unique_lock<std::mutex> lock(mMutex);
            mInside = true;
            // Announces the arrival before blocking. The wait gives up the mutex, which lets
            // WaitUntilInside and Release take it.
            mChanged.notify_all();
            mChanged.wait(lock, [this] { return mRelease; });
        };
    }
    // The release has to come first: clearing the hook would not wake a thread already waiting in
    // it.
    ~HeldWrite()
    {
        Release();
        mController.mOnWrite = nullptr;
    }
    // The hook holds this object's address, so a copy would leave it pointing at the original.
    HeldWrite(const HeldWrite&) = delete;
    HeldWrite& operator=(const HeldWrite&) = delete;
    // Returns false when no write arrives within ten seconds, so a stalled loader fails the test
    // instead of hanging it. The flag covers a write that arrived before this call.
    bool WaitUntilInside()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(10), [this] { return mInside; });
    }
    void Release()
    {
        {
            // The lock ends before the notification, so a woken thread need not wait for the mutex
            // again.
            std::lock_guard<std::mutex> lock(mMutex);
            mRelease = true;
        }
        mChanged.notify_all();
    }

private:
    FakeController& mController;
    std::mutex mMutex;
    std::condition_variable mChanged;
    // Both flags are guarded by mMutex and are not reset. Once released, later writes pass
    // straight through.
    bool mInside = false;
    bool mRelease = false;
};

// Gives each test its own folder, controller double and manager. The test thread plays the message
// thread: what the loader posts stays queued in the double until a test calls RunPosted, which
// lets a test stop between the two steps of a load.
class ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildTestInstruments();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        mFolder = fs::path(LUMO_BINARY_DIR) / ("preset-manager-test-" + std::to_string(::getpid()));
        fs::create_directories(mFolder / "resources");
        fs::create_directories(mFolder / "preset");
        // The resources object is shared by the whole process, so the folder is set again for each
        // test.
        Corvane::Resources::GetInstance()->SetResourcesFolder((mFolder / "resources").string());
        mController.mReserved[{0, 4, 0}] = kPresetLoadingId;
    }
    void TearDown() override
    {
        // The manager goes before its folder is removed, so that nothing of it is still working on
        // the files.
        mManager.reset();
        // With an error code, a failed removal does not throw out of the tear-down.
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    // Creates the manager on first use, so a test can prepare the controller beforehand. The
    // creation is not guarded by a lock: a test that uses the manager from a second thread must
    // have called this on its own thread first.
    PresetManager& Manager()
    {
        if (!mManager)
            mManager = std::make_unique<PresetManager>(&mController);
        return *mManager;
    }

    // Writes a preset of instrument 37 with a single value and returns its path. A failed write is
    // reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
    std::string WritePreset(const std::string& inName, float inCutoff, const std::string& inVersion = "1.9.4")
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mBank = "Bank";
        preset.mId.mInstrument = 37;
        preset.mId.mInstrumentVersion = inVersion;
        preset.mValues["Cutoff"] = inCutoff;
        const std::string path = (mFolder / (inName + ".preset")).string();
        EXPECT_TRUE(WritePresetFile(path, preset));
        return path;
    }

    // An asynchronous request is handled by the loader thread, a synchronous one on the calling
    // thread before RequestLoad returns.
    static PresetToLoadInfo Request(const std::string& inPath, bool inAsync, uint32_t inSlot = 0)
    {
        PresetToLoadInfo request;
        request.mPath = inPath;
        request.mSlot = inSlot;
        request.mAsync = inAsync ? 1 : 0;
        return request;
    }

    // Waits until the loader has handed step 2 (or its result) to the message thread.
    void WaitForPosted(size_t inCount = 1)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mController.PostedCount() < inCount && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // ASSERT leaves this helper, not the test that called it, so a test goes on after a
        // timeout with the failure recorded.
        ASSERT_GE(mController.PostedCount(), inCount);
    }

    // The loader thread lets go of its request just after posting its last report.
    bool WaitForLoaderIdle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Manager().IsRequestInProgress() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !Manager().IsRequestInProgress();
    }

    // The result -1 means that no live value was ever written. The presets used here keep Cutoff
    // between 0 and 1, so the two cannot be confused.
    float LiveCutoff() { return mController.Live().count(kCutoff) ? mController.Live().at(kCutoff).GetFloat() : -1.0f; }

    fs::path mFolder;
    // Declared before the manager, which holds its address, so that the manager is destroyed
    // first.
    FakeController mController;
    std::unique_ptr<PresetManager> mManager;
};

// With a null controller the queries return neutral values instead of dereferencing it: false, 0,
// an empty text or null. The current preset still names instrument 37.
TEST_F(ManagerTest, WithoutControllerEveryBindingAnswersForAMissingController)
{
    PresetManager manager(nullptr);
    EXPECT_EQ(manager.GetSlotInstrumentName(0), GetInstrumentName(37, true));
    EXPECT_EQ(manager.GetCurrentPreset().mId.mInstrument, 37);
    EXPECT_FALSE(manager.IsPresetLoading());
    EXPECT_FALSE(manager.IsPresetLoadingOrBusy());
    EXPECT_FALSE(manager.GetControllerFlag2());
    EXPECT_FLOAT_EQ(manager.GetReservedParam13(), 0.0f);
    EXPECT_FALSE(manager.CanImportSysex("a.syx"));
    EXPECT_EQ(manager.GetSysexConvertor(), nullptr);
    EXPECT_FALSE(manager.AddParamMapping());
    EXPECT_FALSE(manager.ApplyPresetData(PresetData()));
    EXPECT_FALSE(manager.IsInstrumentParameterFileValid(37));
    EXPECT_EQ(manager.GetDisplayName("Cutoff Display"), "");
    EXPECT_EQ(manager.GetUndoSystem(), nullptr);
    EXPECT_EQ(manager.UpdateParamMappings(), 0);
    EXPECT_TRUE(manager.GetCurrentPresetData().mValues.empty());
}

// Stops between the steps to see what each one does. Step 1 runs on the loader thread and fills
// the staged set, and step 2 runs in RunPosted and makes that set live.
TEST_F(ManagerTest, AsynchronousLoadWritesTheLoadTimeSetThenMakesItLiveOnTheMessageThread)
{
    const std::string path = WritePreset("Warm", 0.1f);
    Manager().RequestLoad(Request(path, true));
    WaitForPosted();
    // Step 1 is done: the values wait in the load-time set, nothing is live yet.
    EXPECT_EQ(mController.Staged().at(kCutoff), ParamValue(0.1f));
    EXPECT_EQ(LiveCutoff(), -1.0f);
    EXPECT_FALSE(mController.IsApplyingPresetValues());
    // Discards what was logged up to here, so the list compared below holds the calls of step 2
    // alone.
    mController.TakeCalls();

    mController.RunPosted();
    EXPECT_EQ(LiveCutoff(), 0.1f);
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mName, "Warm");
    EXPECT_EQ(Manager().GetCurrentPresetPath(), path);
    // The order matters: the undo step opens before the slot is touched, the commit, the rules and
    // the push all happen between lock and unlock, and the undo step closes last, after the
    // loading state has come down.
    const std::vector<std::string> steps = {"loading on", "undo begin", "lock 0",      "commit 0",  "rules 0",
                                            "rules 1",    "rules 2",    "push 0",      "unlock 0",  "changed 0 4",
                                            "restart",    "loading off", "undo end"};
    EXPECT_EQ(mController.TakeCalls(), steps);
    // The loading state went up and came down again, on the reserved parameter too.
    EXPECT_FALSE(Manager().IsPresetLoading());
    // The loader may still be finishing its request after step 2 has run. Waiting for it keeps the
    // read of the recorded writes below apart from its work.
    EXPECT_TRUE(WaitForLoaderIdle());
    // Picks the writes to the loading parameter out of all recorded ones, in order. Exactly one 1
    // and one 0 are allowed, so a repeated or unfinished switch fails.
    std::vector<float> loading;
    for (const auto& [id, value] : mController.mSet)
        if (id == kPresetLoadingId)
            loading.push_back(value.GetFloat());
    EXPECT_EQ(loading, (std::vector<float>{1.0f, 0.0f}));
}

// Nothing is posted and nothing is staged: the values go straight to the live set, so there is no
// commit among the calls.
TEST_F(ManagerTest, SynchronousLoadRunsBothStepsOnTheCaller)
{
    Manager().RequestLoad(Request(WritePreset("Dry", 0.8f), false));
    EXPECT_EQ(mController.PostedCount(), 0u);
    EXPECT_EQ(LiveCutoff(), 0.8f);
    EXPECT_TRUE(mController.Staged().empty());
    const auto calls = mController.TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "commit 0"), 0);
    EXPECT_EQ(calls.front(), "undo begin");   // the snapshot precedes the first live write
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mName, "Dry");
    EXPECT_FALSE(Manager().IsPresetLoading());
}

// The push in step 2 throws, and because the load is synchronous the exception reaches the caller
// of RequestLoad. On the way out the slot lock, the undo step, the loading state and the request
// must all be given back, or the second load here could not run.
TEST_F(ManagerTest, FailedStepTwoGivesBackTheLoadingStateAndTheNextLoadRuns)
{
    mController.mThrowOnPush = true;
    EXPECT_THROW(Manager().RequestLoad(Request(WritePreset("Broken", 0.2f), false)), std::runtime_error);
    EXPECT_FALSE(Manager().IsPresetLoading());
    EXPECT_FALSE(Manager().IsRequestInProgress());
    const auto calls = mController.TakeCalls();
    // The undo step closes last on the failing path as well, as it does after a successful load.
    EXPECT_EQ(calls.back(), "undo end");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "unlock 0"), calls.end());

    mController.mThrowOnPush = false;
    Manager().RequestLoad(Request(WritePreset("Fine", 0.3f), false));
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mName, "Fine");
    EXPECT_EQ(LiveCutoff(), 0.3f);
}

// One way for a load to be turned down. Without writeFile the path leads to no file and the
// version is not used. The name becomes part of the test's name, and logged is a text that must
// appear in the log.
struct Refusal
{
    const char* name;
    bool writeFile;
    const char* version;
    const char* logged;
};

class LoadRefusal : public ManagerTest, public ::testing::WithParamInterface<Refusal>
{
};

// Runs the same refusal synchronously and then asynchronously on one manager. No preset was loaded
// before, so untouched means no live Cutoff, an empty staged set and a nameless current preset.
TEST_P(LoadRefusal, LeavesParametersAndCurrentPresetAlone)
{
    Corvane::Test::LogCapture log({"preset"}, "preset-manager-test");
    const std::string path = GetParam().writeFile ? WritePreset("Later", 0.4f, GetParam().version)
                                                  : (mFolder / "nowhere.preset").string();
    for (bool async : {false, true})
    {
        Manager().RequestLoad(Request(path, async));
        // Only the asynchronous request reports through the message queue, so there is nothing to
        // wait for in the other case.
        if (async)
            WaitForPosted();
        mController.RunPosted();
        EXPECT_EQ(LiveCutoff(), -1.0f);
        EXPECT_TRUE(mController.Staged().empty());
        EXPECT_TRUE(Manager().GetCurrentPreset().mId.mName.empty());
        EXPECT_TRUE(WaitForLoaderIdle());
        EXPECT_FALSE(Manager().IsPresetLoading());
    }
    EXPECT_TRUE(log.Contains(GetParam().logged)) << log.All();
}

// Version 9.0.0 is newer than the program's own, so that file is read and then refused. The
// generator returns the case's name, which googletest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LoadRefusal,
                         ::testing::Values(Refusal{"Missing", false, "", "Error preset file does not exist at path: "},
                                           Refusal{"Newer", true, "9.0.0", "Preset saved by a newer version"}),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

// A load on the message thread while an asynchronous one waits for its step 2 (which needs that
// thread) is not dropped: it loads, and the superseded step 2 then does nothing.
TEST_F(ManagerTest, MessageThreadLoadWhileStepTwoIsPendingSupersedesIt)
{
    // The worker posts the step 2 and then its load's report: both are waited for, so that no
    // late report is taken for the next load's step 2.
    Manager().RequestLoad(Request(WritePreset("First", 0.1f), true));
    WaitForPosted(2);
    PresetData other;
    other.mId.mName = "Other";
    other.mId.mBank = "Bank";
    other.mValues["Cutoff"] = 0.9f;
    // Called on the message thread, where waiting for the pending step 2 would never end, since
    // that step can run nowhere else. The load therefore goes ahead and returns true.
    EXPECT_TRUE(Manager().Load(other, Request("other", false)));
    EXPECT_EQ(LiveCutoff(), 0.9f);
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mName, "Other");
    // Runs the superseded step 2 now. Its 0.1 must not overwrite the 0.9 that was loaded after it
    // was posted.
    mController.RunPosted();
    EXPECT_EQ(LiveCutoff(), 0.9f);
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mName, "Other");
    EXPECT_FALSE(Manager().IsPresetLoading());
    // The loader takes the next request as usual.
    Manager().RequestLoad(Request(WritePreset("Next", 0.3f), true));
    WaitForPosted(2);
    mController.RunPosted();
    EXPECT_EQ(LiveCutoff(), 0.3f);
}

// A request for a missing file while a valid load waits for its step 2 does not cancel that load.
TEST_F(ManagerTest, AFailedRequestLeavesAPendingStepTwoToLoad)
{
    Manager().RequestLoad(Request(WritePreset("First", 0.1f), true));
    WaitForPosted();
    Manager().RequestLoad(Request((mFolder / "nowhere.preset").string(), true));
    // The failure's report is posted after the pending step 2.
    WaitForPosted(2);
    // Runs the valid step 2 first and the failure's report after it. Neither the failed request
    // nor its report may cancel the load or leave the loading state on.
    mController.RunPosted();
    EXPECT_EQ(LiveCutoff(), 0.1f);
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mName, "First");
    EXPECT_FALSE(Manager().IsPresetLoading());
    EXPECT_TRUE(WaitForLoaderIdle());
}

TEST_F(ManagerTest, TerminatingReleasesALoadWaitingForPendingStepTwo)
{
    // The worker posts the step 2 and then its load's report: both are waited for, so that no
    // late report is taken for the next load's step 2.
    Manager().RequestLoad(Request(WritePreset("First", 0.1f), true));
    WaitForPosted(2);
    PresetData other;
    other.mId.mName = "Other";
    other.mId.mBank = "Bank";
    // On a thread other than the message thread, Load may wait for the pending step 2. The test
    // thread does not run that step before the abort, so AbortLoads is what ends the wait, with
    // the result false.
    auto waiting = std::async(std::launch::async, [&] { return Manager().Load(other, Request("other", false)); });
    // A timeout here shows that the load is really waiting. The launch policy async matters: a
    // deferred task would report deferred instead.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
    Manager().AbortLoads();
    EXPECT_FALSE(waiting.get());
    mController.RunPosted();
}

// A load under way when the instance closes ends with that reason, not as one replaced by a newer
// request that nobody asked for; the closing's own reason goes to the requests that never ran.
TEST_F(ManagerTest, ALoadCutShortByTheClosingSaysSo)
{
    // Created before the request, so that the very first write of the load is held.
    HeldWrite held(mController);
    PresetToLoadInfo request = Request(WritePreset("Slow", 0.1f), true);
    // The ticket lets the test ask afterwards how this request ended.
    request.mTicket = Manager().GetLoadEnds()->NewTicket();
    Manager().RequestLoad(request);
    ASSERT_TRUE(held.WaitUntilInside());
    // Runs on a second thread, because the load cannot finish before this thread releases the
    // write.
    auto closing = std::async(std::launch::async, [&] { Manager().AbortLoads(); });
    // The cancelling must be visible before the write is released. Otherwise the load could run to
    // its normal end and the test would see no interruption.
    EXPECT_TRUE(Corvane::Test::WaitFor([&] { return Manager().GetAsyncLoader().IsCancelling(); }));
    held.Release();
    closing.get();
    // A wait of zero is enough: once AbortLoads has returned, the end must already have been
    // reported.
    const auto end = Manager().GetLoadEnds()->Wait(request.mTicket, std::chrono::milliseconds(0));
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->loaded);
    EXPECT_EQ(end->problem, "the preset loads were stopped (the instance is closing)");
    mController.RunPosted();
}

// The worker waits for a step 2 that only this thread can run, and this thread then asks for a
// synchronous load. The call has to return without the watchdog's help. Which of the three presets
// ends up live is not checked.
TEST_F(ManagerTest, SynchronousRequestDoesNotWaitForeverOnAWorkerWaitingForStepTwo)
{
    Manager().RequestLoad(Request(WritePreset("First", 0.1f), true));
    WaitForPosted();
    // The second request's step 1 waits for the first step 2, which needs this thread.
    Manager().RequestLoad(Request(WritePreset("Second", 0.2f), true));
    // Gives the worker time to take up the second request and reach its wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::atomic<bool> done{false};
    std::atomic<bool> rescued{false};
    // Frees the test from the dead lock it looks for.
    std::thread watchdog([&] {
        // The limit of five seconds applies only when the call hangs. Normally done is set first
        // and the thread ends at its next look, at most about 5 ms later.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!done.load())
        {
            // Recorded before the abort unblocks the main thread, so the check after the join sees
            // that the call needed help.
            rescued = true;
            Manager().AbortLoads();
        }
    });
    Manager().RequestLoad(Request(WritePreset("Third", 0.3f), false));
    done = true;
    watchdog.join();
    EXPECT_FALSE(rescued.load());
    mController.RunPosted();
    EXPECT_FALSE(Manager().IsPresetLoading());
    EXPECT_FALSE(Manager().IsRequestInProgress());
}

TEST_F(ManagerTest, ConversionsAreRefusedWhileARequestLoads)
{
    // Held by pointer so that the hook can be removed before the last conversion, while the test
    // goes on.
    auto held = std::make_unique<HeldWrite>(mController);
    Manager().RequestLoad(Request(WritePreset("Slow", 0.1f), true));
    ASSERT_TRUE(held->WaitUntilInside());
    Corvane::Test::LogCapture log({"preset"}, "preset-manager-test");
    // The load is stopped inside a write at this point. Both conversions must refuse, log the
    // reason and leave the mode single.
    EXPECT_FALSE(Manager().ConvertSingleOnSlot1ToMulti());
    EXPECT_FALSE(Manager().TurnMultiToSingle(1));
    EXPECT_TRUE(log.Contains("Cannot convert to multi during a preset load"));
    EXPECT_TRUE(log.Contains("Cannot come back to single during a preset load"));
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mMode, eMode_Single);
    held->Release();
    WaitForPosted();
    mController.RunPosted();
    held.reset();
    // The same call succeeds once the load has ended, so the refusal came from the load and not
    // from the preset.
    EXPECT_TRUE(Manager().ConvertSingleOnSlot1ToMulti());
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mMode, eMode_Multi);
}

// Compares the full data with the identity for a loaded single preset and for a multi preset with
// children. The identity must equal the data in everything but the values, and must leave the
// manager in the same transfer mode.
TEST_F(ManagerTest, ThePresetsIdentityIsItsDataWithoutValuesAndLeavesTheTransferModeAsTheDataDoes)
{
    PresetData multi;
    multi.mId.mName = "Whole";
    multi.mId.mBank = "Bank";
    multi.mId.mInstrument = 60;
    multi.mId.mMode = eMode_Multi;
    multi.mChildren.resize(2);
    multi.mChildren[0].mName = "Part A";
    multi.mChildren[1].mName = "Part B";
    multi.mChildrenSubLists = {{multi.mChildren[1]}, {}};
    multi.mValues["Cutoff"] = 0.3f;
    for (const bool loaded : {true, false})
    {
        SCOPED_TRACE(loaded ? "loaded single" : "multi set as current");
        if (loaded)
            Manager().RequestLoad(Request(WritePreset("Warm", 0.1f), false));
        else
            Manager().SetCurrentPreset(multi, "x", 0);
        // Another transfer mode first: the one each call leaves decides which parameters a
        // later listing gives.
        const std::vector<uint32_t> transfer = Manager().GetTransferParamIds(0);
        const PresetData data = Manager().GetCurrentPresetData();
        const std::vector<uint32_t> afterData = Manager().GetParamIds(0);
        // The two modes must list different parameters. If they gave the same list, the comparison
        // after the identity call would prove nothing.
        EXPECT_NE(afterData, transfer);
        // Goes back to the other mode, so that the identity call has to change it again by itself.
        Manager().GetTransferParamIds(0);
        const PresetData identity = Manager().GetCurrentPresetIdentity();
        EXPECT_EQ(Manager().GetParamIds(0), afterData);
        EXPECT_FALSE(data.mValues.empty());
        EXPECT_TRUE(identity.mValues.empty());
        EXPECT_TRUE(identity.mDataValues.empty());
        EXPECT_EQ(identity.mId, data.mId);
        EXPECT_EQ(identity.mChildren, data.mChildren);
        EXPECT_EQ(identity.mChildrenSubLists, data.mChildrenSubLists);
    }
    // The two also agree for a manager without a controller.
    EXPECT_EQ(PresetManager(nullptr).GetCurrentPresetIdentity().mId, PresetManager(nullptr).GetCurrentPresetData().mId);
}

// Here parts is the number of children, removed is the part to take out, counted from 1, and name
// is what the preset must be called afterwards.
struct SingleCase
{
    size_t parts;
    uint32_t removed;
    const char* name;
};

TEST_F(ManagerTest, BackToSingleTakesTheNameOfTheRemainingPart)
{
    // Removing part 2 of two leaves "Part A", and removing part 1 leaves "Part B". With a single
    // child there is no second part to remove, and the preset keeps its own name, "Whole".
    for (const SingleCase& c : {SingleCase{2, 2, "Part A"}, SingleCase{2, 1, "Part B"}, SingleCase{1, 2, "Whole"}})
    {
        SCOPED_TRACE(c.removed);
        PresetData preset;
        preset.mId.mName = "Whole";
        preset.mId.mBank = "Bank";
        preset.mId.mInstrument = 60;
        preset.mId.mMode = eMode_Multi;
        preset.mChildren.resize(c.parts);
        preset.mChildren[0].mName = "Part A";
        if (c.parts > 1)
            preset.mChildren[1].mName = "Part B";
        Manager().SetCurrentPreset(preset, "x", 0);
        EXPECT_TRUE(Manager().TurnMultiToSingle(c.removed));
        EXPECT_EQ(Manager().GetCurrentPreset().mId.mName, c.name);
        EXPECT_EQ(Manager().GetCurrentPreset().mId.mMode, eMode_Single);
    }
}

// One edit of a single preset: the instrument, the id of the edited parameter, and whether the
// edit must turn the preset into a multi.
struct EditCase
{
    const char* name;
    int32_t instrument;
    uint32_t parameter;
    bool converts;
};

class EditConversion : public ManagerTest, public ::testing::WithParamInterface<EditCase>
{
};

// SelectPart stands for the edit. The preset counts as modified in every case, including those
// where the mode stays single.
TEST_P(EditConversion, EditOfAMultiOnlyParameterMakesTheSinglePresetMulti)
{
    PresetData preset;
    preset.mId.mName = "S";
    preset.mId.mBank = "Bank";
    preset.mId.mInstrument = GetParam().instrument;
    Manager().SetCurrentPreset(preset, "x", 0);
    Manager().SelectPart(GetParam().parameter, 0, -1);
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mMode, GetParam().converts ? eMode_Multi : eMode_Single);
    EXPECT_TRUE(Manager().IsModified());
    Manager().SelectPart(GetParam().parameter, 0, -1);   // a second edit changes nothing more
    EXPECT_EQ(Manager().GetCurrentPreset().mId.mMode, GetParam().converts ? eMode_Multi : eMode_Single);
}

// Only instrument 60 with parameter 1 converts. The same instrument does not convert for parameter
// 0 or for 1000001, which lies in slot 1, and parameter 1 does not convert instruments 1 and 37.
INSTANTIATE_TEST_SUITE_P(Cases, EditConversion,
                         ::testing::Values(EditCase{"MultiInstrument", 60, 1, true},
                                           EditCase{"SinglePartParameter", 60, 0, false},
                                           EditCase{"PartSlotParameter", 60, 1000001, false},
                                           EditCase{"OtherMultiKind", 1, 1, false},
                                           EditCase{"ThisProduct", 37, 1, false}),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

TEST_F(ManagerTest, MacroMappingsOfPartsAreRemappedFirst)
{
    PresetData preset;
    preset.mId.mInstrument = 37;
    Manager().SetCurrentPreset(preset, "x", 0);
    EXPECT_EQ(Manager().UpdateParamMappings(), 0);
    using Calls = std::vector<std::pair<uint32_t, uint32_t>>;
    // Each pair is a slot and a mapping index. Instrument 37 has slot 0 alone, so there are four
    // calls.
    EXPECT_EQ(mController.mRemaps, (Calls{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    mController.mRemaps.clear();
    preset.mId.mInstrument = 60;
    Manager().SetCurrentPreset(preset, "x", 0);
    // Makes the double report a change for slot 2, which turns the result from 0 into 1.
    mController.mRemapChangesSlot = 2;
    EXPECT_EQ(Manager().UpdateParamMappings(), 1);
    // Three slots with four mappings each make 12 calls. For one mapping the parts 1 and 2 come
    // first and slot 0 last, before the next mapping starts.
    EXPECT_EQ(mController.mRemaps.size(), 12u);
    EXPECT_EQ((Calls(mController.mRemaps.begin(), mController.mRemaps.begin() + 3)), (Calls{{1, 0}, {2, 0}, {0, 0}}));
}

// Part 0 has no editor of its own to show, so it only moves the focus of the mappings.
TEST_F(ManagerTest, FocusedPartShowsItsEditorAndFocusesTheMappings)
{
    const struct { int32_t part; std::vector<std::string> calls; } cases[] = {
        {2, {"show part 2", "mapping part 2"}},
        {1, {"show part 1", "mapping part 1"}},
        {0, {"mapping part 0"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.part);
        mController.TakeCalls();
        Manager().SetCurrentPart(c.part);
        EXPECT_EQ(Manager().GetFocusedPart(), uint32_t(c.part));
        EXPECT_EQ(mController.TakeCalls(), c.calls);
    }
}

// Removal needs both a name and a bank. If either is empty, the result holds no value, even though
// the preset has the two parts.
TEST_F(ManagerTest, OnlyANamedPresetOfABankLosesAPart)
{
    const struct { const char* name; const char* bank; bool removes; } cases[] = {
        {"Whole", "Bank", true}, {"", "Bank", false}, {"Whole", "", false}, {"", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << "/" << c.bank);
        PresetData preset;
        preset.mId.mName = c.name;
        preset.mId.mBank = c.bank;
        preset.mId.mInstrument = 60;
        preset.mId.mMode = eMode_Multi;
        preset.mChildren.resize(2);
        Manager().SetCurrentPreset(preset, "x", 0);
        EXPECT_EQ(Manager().RemoveCurrentPresetSlot(2).has_value(), c.removes);
    }
}

TEST_F(ManagerTest, ReservedParametersOfTheHardwareAndThePresetMode)
{
    // Ids that the double returns for the reserved parameters used here. The last number of the
    // key is the part, so the mode of part 2 has an id of its own.
    constexpr uint32_t kDisplay = 910, kMode = 920, kModePart2 = 921;
    mController.mReserved[{2, 12, 0}] = kDisplay;
    mController.mReserved[{0, 5, 0}] = kMode;
    mController.mReserved[{0, 5, 2}] = kModePart2;
    mController.mItemCounts[kDisplay] = 5;
    // The position is cut to a whole item and divided by the item count less one: 2.7 becomes 2,
    // and 2 / (5 - 1) gives 0.5. Rounding up to 3 would give 0.75.
    Manager().SelectHardwareFilterDisplay(2.7f);
    EXPECT_FLOAT_EQ(mController.GetParamValue(kDisplay), 0.5f);
    // With one item the divisor would be 0. The result must be 0 whatever position is asked for.
    mController.mItemCounts[kDisplay] = 1;
    Manager().SelectHardwareFilterDisplay(3.0f);
    EXPECT_FLOAT_EQ(mController.GetParamValue(kDisplay), 0.0f);

    PresetData preset;
    preset.mId.mInstrument = 60;
    preset.mId.mMode = eMode_Multi;
    // One child means that there is a part 1 but no part 2, which the last check relies on.
    preset.mChildren.resize(1);
    Manager().SetCurrentPreset(preset, "x", 0);
    EXPECT_FLOAT_EQ(mController.GetParamValue(kMode), 1.0f);
    Manager().SetReservedParam5(2);   // no second part: the preset's own mode
    EXPECT_FLOAT_EQ(mController.GetParamValue(kModePart2), 1.0f);
}

// A convertor whose patches are the names set by the test. Without names the loading fails, which
// stands for an unreadable file.
class FakeConvertor : public ISysexConvertor
{
public:
    bool Load(const boost::filesystem::path&) override { return !mNames.empty(); }
    int32_t GetPatchCount() override { return int32_t(mNames.size()); }
    const std::string& GetPatchName(uint32_t inIndex) override { return mNames.at(inIndex); }
    const FloatParams& Convert(uint32_t inIndex) override
    {
        // Gives Cutoff twice, so the test can see which pair wins. The result refers to a member
        // that the next call overwrites.
        mValues = {{"Cutoff", 0.1f * float(inIndex)}, {"Cutoff", 0.5f}};
        return mValues;
    }
    std::vector<std::string> mNames;
    FloatParams mValues;
};

TEST_F(ManagerTest, SysexPatchesBecomeNumberedPresetsOfTheSysexBank)
{
    FakeConvertor convertor;
    mController.mConvertor = &convertor;
    // The second name loses its slash and colon and becomes "AB C". Nothing is left of the third,
    // which takes the file's stem, "dump". With several patches a two-digit number goes in front.
    convertor.mNames = {"Brass 1", "A/B: C", " ?*| "};
    std::vector<PresetData> records;
    Manager().ImportSysexFile((mFolder / "dump.syx").string(), records, "Mine");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].mId.mName, "01 Brass 1");
    EXPECT_EQ(records[1].mId.mName, "02 AB C");
    EXPECT_EQ(records[2].mId.mName, "03 dump");
    for (const PresetData& record : records)
    {
        EXPECT_EQ(record.mId.mBank, "Mine_Sysex");
        EXPECT_EQ(record.mId.mType, "Keys");
        EXPECT_EQ(record.mId.mSoundDesigner, "SysEx");
        EXPECT_EQ(record.mId.mInstrument, 37);
        EXPECT_EQ(record.mValues.at("Cutoff"), 0.5f);   // the later pair wins
        // Each record is also written as a file, below the resources folder under the instrument,
        // "User" and the bank. The second check makes sure that no such folder appears under the
        // current directory.
        EXPECT_TRUE(fs::exists(mFolder / "preset" / GetInstrumentName(37, true) / "User" / "Mine_Sysex" /
                               record.mId.mName))
            << record.mId.mName;
        EXPECT_FALSE(fs::exists(fs::current_path() / GetInstrumentName(37, true)))
            << record.mId.mName;
    }
    // A file with a single patch gets no number in front of the name.
    convertor.mNames = {"Solo"};
    records.clear();
    Manager().ImportSysexFile((mFolder / "one.syx").string(), records, "Mine");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].mId.mName, "Solo");
    convertor.mNames.clear();
    records.clear();
    // The convertor now refuses the file, and the import must return with no records and no
    // exception.
    Manager().ImportSysexFile("empty.syx", records, "Mine");
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(Manager().CanImportSysex("x.syx"));
    EXPECT_EQ(Manager().GetSysexConvertor(), &convertor);
}

// A patch named as no preset may be, a folder's name, a device's, one ending with a dot, takes
// the file's name; one of a file of no such name is not written.
TEST_F(ManagerTest, APatchNamedAsNoPresetMayBeTakesTheFileName)
{
    FakeConvertor convertor;
    mController.mConvertor = &convertor;
    const fs::path bank = mFolder / "preset" / GetInstrumentName(37, true) / "User" / "Mine_Sysex";
    struct Case
    {
        std::vector<std::string> mPatches;
        const char* mFile;
        std::vector<std::string> mNames;
    };
    // The number depends on the count of patches, not on which names are replaced: "Pad." becomes
    // "01 pads" beside "02 Lead". The stem of "...syx" is ".." and "PRN" is a device name on
    // Windows, so neither can replace the bad patch name and the record's name stays empty.
    for (const Case& c : {Case{{".."}, "dump.syx", {"dump"}}, Case{{".", " .. "}, "two.syx", {"01 two", "02 two"}},
                          Case{{"CON"}, "lab.syx", {"lab"}}, Case{{"Pad.", "Lead"}, "pads.syx", {"01 pads", "02 Lead"}},
                          Case{{".."}, "...syx", {""}}, Case{{"AUX"}, "PRN.syx", {""}}})
    {
        SCOPED_TRACE(c.mFile);
        convertor.mNames = c.mPatches;
        std::vector<PresetData> records;
        Manager().ImportSysexFile((mFolder / c.mFile).string(), records, "Mine");
        ASSERT_EQ(records.size(), c.mNames.size());
        for (size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_EQ(records[i].mId.mName, c.mNames[i]);
            if (!c.mNames[i].empty())
                EXPECT_TRUE(fs::is_regular_file(bank / c.mNames[i]));
        }
    }
    // The nameless presets are not written.
    size_t files = 0;
    // Six files for eight patches: dump, 01 two, 02 two, lab, 01 pads and 02 Lead. Counting the
    // whole tree also finds a file written to a wrong place.
    for (const auto& entry : fs::recursive_directory_iterator(mFolder / "preset"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 6u);
}

// Holds a parameter of instrument 37, its stored value, the version that saved it, and the display
// name and text expected for them.
struct TextCase
{
    const char* name;
    const char* parameter;
    float value;
    const char* version;
    const char* displayName;
    const char* text;
};

class ParameterText : public ManagerTest, public ::testing::WithParamInterface<TextCase>
{
};

// The text depends on the saving version, because the list of items behind a value can differ
// between versions.
TEST_P(ParameterText, ShowsTheValueAsTheSavingVersionUnderstoodIt)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(Manager().GetParamDisplayText(37, c.parameter, c.value, c.version),
              std::make_pair(std::string(c.displayName), std::string(c.text)));
}

// The value 0.9 of Mode reads "B" for 1.1.5 and "C" for 2.0.0. A value of 1.0 must give the last
// item and not run past the list. An unknown parameter shows its own name and the plain number
// with six decimals.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterText,
    ::testing::Values(TextCase{"OlderList", "Mode", 0.9f, "1.1.5", "Mode Display", "B"},
                      TextCase{"NewerThanEveryVersion", "Mode", 0.9f, "2.0.0", "Mode Display", "C"},
                      TextCase{"LastItem", "Wave", 1.0f, "2.0.0", "Wave Display", "E"},
                      TextCase{"Continuous", "Cutoff", 0.5f, "", "Cutoff Display", "10010"},
                      TextCase{"Unknown", "Nothing", 0.25f, "", "Nothing", "0.250000"}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

// The two directions treat unknown names differently: the way to a display name returns the given
// name unchanged, while the way back returns an empty text.
TEST_F(ManagerTest, DisplayNamesAndBack)
{
    EXPECT_EQ(Manager().GetParamDisplayNameByName(37, "Cutoff"), "Cutoff Display");
    EXPECT_EQ(Manager().GetParamDisplayNameByName(37, "Nothing"), "Nothing");
    EXPECT_EQ(Manager().GetDisplayName("Range Display"), "Range");
    EXPECT_EQ(Manager().GetDisplayName("No Such"), "");
}

} // namespace
