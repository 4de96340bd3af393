// The two-step preset load. Step 1 (Load) runs on the thread that read the preset file: it
// prepares the engines and writes the values through the parameter wrapper. Step 2
// (ApplyLoadedPreset) runs on the message thread: it makes the values live in the controller,
// the engines, the parameter rules and the host, and makes the preset the current one. Every
// way out of a load lowers what it raised: the loading state, the applying flag and the
// load-in-progress mark.

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/PresetManager/PresetParamWrapper.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// Runs its function when the scope ends, whichever way it ends.
template <class Function>
class ScopeExit
{
public:
    // The function runs inside a destructor, so an exception leaving it would end the program.
    explicit ScopeExit(Function function) : mFunction(std::move(function)) {}
    ~ScopeExit() { mFunction(); }
    // A copy would run the function a second time, for instance unlocking a mutex already given
    // back.
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Function mFunction;
};

// Logs the time from its construction to the end of its scope, early returns and exceptions
// included. It has to be a named local: a temporary would end, and log, at once. The steady clock
// keeps the figure right when the system time is changed.
class ElapsedLog
{
public:
    explicit ElapsedLog(std::string label) : mLabel(std::move(label)), mStart(std::chrono::steady_clock::now()) {}
    ~ElapsedLog()
    {
        const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart);
        PresetLog("timing", 2, mLabel, " : ", elapsed.count(), " ms");
    }

private:
    std::string mLabel;
    std::chrono::steady_clock::time_point mStart;
};

// Why a preset file that exists could not be read: the system's reason when it cannot be opened.
std::string WhyPresetFileUnreadable(const std::string& path)
{
    // Cleared so that the reason given below comes from this attempt to open the file and not from
    // an older failure.
    errno = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        std::fclose(file);
        return "its file " + path + " is not a preset file that can be read";
    }
    return "its file " + path + " cannot be opened: " + std::strerror(errno);
}

} // namespace

void PresetManager::RequestLoad(const PresetToLoadInfo& request)
{
    mAsyncLoader->RequestLoad(request);
}

// Returns 0 with the preset read, 1 when there is no regular file at the path and 2 when it cannot
// be read. On 0 the load-in-progress mark stays up and LoadInitialisedPreset lowers it, so that
// call has to follow; the two failures lower it here.
int PresetManager::InitPresetToLoad(const PresetToLoadInfo& request, PresetData& preset, bool /*announce*/)
{
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mRecordedRequest = request;
    }
    mRequestInProgress.exchange(true);
    std::error_code error;
    // The overload with an error code does not throw. A folder at the path fails the test like a
    // missing file.
    if (!std::filesystem::is_regular_file(request.mPath, error))
    {
        PRESET_LOG_ERROR("preset", "InitPresetToLoad", "Error preset file does not exist at path: ",
                         QuotePath(request.mPath));
        // The system's reason is added when it says more than that the file is missing, for
        // example a folder that may not be entered.
        ReportLoadFailure(request, "its file " + request.mPath + " does not exist" +
                                       (error && error != std::errc::no_such_file_or_directory ? " (" + error.message() + ")" : ""));
        mRequestInProgress.exchange(false);
        return 1;
    }
    if (!ReadPresetFile(request.mPath, preset, eReadPreset_Upgrade))
    {
        PRESET_LOG_ERROR("preset", "InitPresetToLoad", "Error could not read preset file ", QuotePath(request.mPath));
        ReportLoadFailure(request, WhyPresetFileUnreadable(request.mPath));
        mRequestInProgress.exchange(false);
        return 2;
    }
    return 0;
}

bool PresetManager::LoadInitialisedPreset(const PresetToLoadInfo& request, PresetData& preset)
{
    // Declared first, so the mark goes down on each way out, exceptions included. It covers step
    // 1: a step 2 posted to the message thread may still be waiting when it falls.
    const ScopeExit clearMark([this] { mRequestInProgress.exchange(false); });
    // One missing name is enough to refuse here, while LoadPreset refuses when both are missing.
    if (preset.mId.mBank.empty() || preset.mId.mName.empty())
    {
        PRESET_LOG_ERROR("preset", "LoadInitialisedPreset", "can not load a preset that has no bank nor preset name : ",
                         preset.mId.ToString());
        ReportLoadFailure(request, "its file " + request.mPath + " names no bank or no preset");
        return false;
    }
    return Load(preset, request);
}

bool PresetManager::LoadPreset(PresetData& preset, uint32_t slot, IPresetParamWrapper* wrapper, bool async)
{
    if (wrapper == nullptr)
        return false;
    // The transfer mode is chosen anew for each load, because the wrapper keeps the mode an
    // earlier call left, such as the one GetCurrentPresetIdentity sets.
    if (IsControllerRestoring())
        wrapper->SetTransferMode1();
    else
        wrapper->SetTransferMode2();
    if (preset.mId.mBank.empty() && preset.mId.mName.empty())
    {
        PresetLog("preset", 4, "can not load a preset that has no bank nor preset name : ", preset.mId.ToString());
        return false;
    }
    const ElapsedLog timing("PresetLoader::LoadPreset " + preset.mId.ToString());
    return wrapper->LoadPresetOnSlot(preset, slot, async ? 1 : 0);
}

bool PresetManager::IsMultiPartMode() const
{
    return mController != nullptr && mController->IsMultiPartMode();
}

void PresetManager::PrepareSlotInstrument(uint32_t slot, InstrumentId instrument)
{
    if (mController != nullptr)
        mController->PrepareSlotInstrument(slot, instrument);
}

void PresetManager::DeliverLoadResult(int status)
{
    // Logged, and shown by the view's preset toolbar when there is one, on the message thread.
    std::weak_ptr<PresetManager*> alive = mAliveToken;
    // Captures the weak token and the status but not this, since it may run after the manager is
    // gone; the message is then logged and the display skipped. Status 0 logs nothing but still
    // reaches the browser controller.
    auto show = [alive, status] {
        if (status == 1)
            PresetLog("preset", 4, "The preset can't be found.");
        else if (status != 0)
            PresetLog("preset", 4, "The preset could not be loaded.");
        if (const auto manager = alive.lock(); manager && (*manager)->HasPresetBrowserController())
            (*manager)->GetPresetBrowserController().ShowLoadResult(status);
    };
    if (mController != nullptr && !mController->IsMessageThread())
        mController->PostToMessageThread(show);
    else
        show();
}

void PresetManager::ReportLoadFailure(const PresetToLoadInfo& request, const std::string& problem)
{
    // Requests without a ticket need no check here, as Report ignores ticket 0.
    mLoadEnds->Report(request.mTicket, PresetLoadEnd{false, {}, problem});
}

// Asks for a fade by moving the slot's state from 0 to 1, then polls each millisecond until it is
// neither 1 nor 2. The state is moved on from elsewhere, so the wait is limited to 100 ms and the
// load goes on even if the fade never finishes.
void PresetManager::FadeOutSlot(uint32_t slot, bool resetAfter)
{
    std::atomic<int32_t>* state = mController->GetTransitionState(slot);
    if (state == nullptr)
        return;
    int32_t idle = 0;
    // Exchanged only from 0, so a transition already under way is not started again but waited
    // for.
    state->compare_exchange_strong(idle, 1);
    const auto deadline = std::chrono::system_clock::now() + std::chrono::milliseconds(100);
    while ((state->load() == 1 || state->load() == 2) && std::chrono::system_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Without the reset the state stays as the fade left it, and step 2 puts it back to 0 once the
    // engines are locked.
    if (resetAfter)
        state->store(0);
}

// Needs a controller, and is called with mLoadMutex held.
void PresetManager::PrepareEnginesForLoad(uint32_t slot)
{
    if (!mController->IsEngineHostingActive())
        return;
    mController->RecycleReleasedEngines();
    const uint32_t slots = mController->GetEngineSlotCount();
    if (slots > 0 && !mController->IsRestoringHostState() && mController->IsSmoothTransitionOn() &&
        mController->IsProcessingRunning())
        FadeOutSlot(slot, true);
    bool busy = false;
    for (uint32_t s = 0; s < slots; ++s)
    {
        std::atomic<int32_t>* release = mController->GetEngineReleaseState(s);
        if (release == nullptr)
            continue;
        const int32_t value = release->load();
        // State 3 is a finished release: the instance is recycled and the slot returns to 0. Other
        // values but 0 are releases still running, which keep the timer alive. With states 0, 3
        // and 2, slot 1 is recycled and slot 2 leaves the timer on.
        if (value == 3)
        {
            mController->RecycleSlotInstance(s);
            release->store(0);
        }
        else if (value != 0)
            busy = true;
    }
    if (!busy)
        mController->StopEngineReleaseTimer();
}

// Step 1 of a load. True does not mean that the preset is live: step 2 may only be posted, or the
// request given up for a newer one. Each refusal below reports its reason under the ticket; a load
// that gets through leaves the report to ApplyLoadedPreset.
bool PresetManager::Load(PresetData& preset, const PresetToLoadInfo& request)
{
    const bool async = request.mAsync != 0;
    // Without a controller the calling thread counts as the message thread, so step 2 runs
    // directly.
    const bool onMessageThread = mController == nullptr || mController->IsMessageThread();
    // Step 2 holds mLoadMutex on this same thread, so a load started from inside it would wait for
    // the mutex forever.
    if (mController != nullptr && onMessageThread && mApplyingStepTwo.load())
    {
        PresetLog("preset", 3, "A preset load during the second step of another is refused: ", preset.mId.ToString());
        ReportLoadFailure(request, "another preset was being made live");
        return false;
    }
    // A pending step 2 needs the message thread: a load there supersedes it (the pending one then
    // finds a newer load applied and does nothing); other threads wait for it.
    while (mStepTwoPending.load() && !(mController != nullptr && onMessageThread))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Looked at on each turn, so AbortLoads does not have to wait for the pending step 2.
        if (mAbortLoads.load())
        {
            ReportLoadFailure(request, AsyncPresetLoader::kClosingReason);
            return false;
        }
        // A synchronous request waits on the message thread for the worker to let go, and the
        // pending step 2 needs that thread: the worker gives up its load instead of waiting.
        if (IsPresetLoaderThread() && mAsyncLoader->IsCancelling())
        {
            ReportLoadFailure(request, AsyncPresetLoader::kCancelledReason);
            return true;
        }
    }
    // Lives outside the locked block: the mutex must be free again before step 2, which locks it
    // itself, possibly on this same thread.
    LoadStepTwoContext context;
    {
        std::lock_guard<std::mutex> lock(mLoadMutex);
        if (mController != nullptr)
            PrepareEnginesForLoad(request.mSlot);
        // Checked before any value is written: a refused preset leaves the parameters alone.
        CheckPresetParamWrapper();
        if (!IsPresetVersionSupported(preset, kOwnInstrumentId))
        {
            PresetLog("preset", 3, "Preset saved by a newer version, not loaded: ", preset.mId.ToString());
            ReportLoadFailure(request, "it was saved by a newer version");
            return false;
        }
        // A load on the message thread writes the live values in this step: the undo snapshot of
        // the sound before the preset is taken now.
        const bool snapshot = mController != nullptr && onMessageThread && !async;
        if (snapshot)
            mController->BeginPresetChangeUndo(request.mSlot);
        int result = AsyncPresetLoader::kNotApplied;
        {
            SetApplyingPreset(true);
            // Lowers the applying flag even when applying the values throws, and before the result
            // is looked at.
            const ScopeExit applied([this] { SetApplyingPreset(false); });
            result = mAsyncLoader->ApplyPreset(preset, request, mPresetParamWrapper.get());
        }
        // Nothing was applied, so the snapshot would make an undo step without a change. After a
        // success it stays until step 2 lowers the loading state, which ends the step.
        if (snapshot && result != AsyncPresetLoader::kApplied)
            mController->DropPresetChangeUndo();
        if (result == AsyncPresetLoader::kNotApplied)
        {
            ReportLoadFailure(request, "its values could not be applied");
            return false;
        }
        // Neither is a failure of the preset's: the toolbar shows nothing for them.
        if (result == AsyncPresetLoader::kAbandoned || result == AsyncPresetLoader::kStopped)
        {
            ReportLoadFailure(request, result == AsyncPresetLoader::kStopped ? mAsyncLoader->StopReason()
                                                                             : "a newer load request replaced it while it was loading");
            return true;
        }
        // Raised with the mutex still held, so that a load on another thread cannot slip in
        // between the two steps and overwrite the values just written.
        mStepTwoPending.exchange(true);
        // The counter gives each applied load its generation. If load 7 waits for its step 2 and a
        // load on the message thread becomes 8, the step 2 of load 7 finds 7 against 8 and does
        // nothing.
        context = LoadStepTwoContext{preset, request, async, ++mAppliedLoads};
    }
    if (mController == nullptr || onMessageThread)
        return ApplyLoadedPreset(context);
    std::weak_ptr<PresetManager*> alive = mAliveToken;
    // The closure owns copies of the preset and the request, since the caller's may be gone when
    // it runs.
    mController->PostToMessageThread([alive, context]() mutable {
        const auto manager = alive.lock();
        if (!manager)
            return;
        // Nobody above the message loop's call could deal with an exception, and whoever waits for
        // the ticket would sit out the whole timeout. It becomes the reason the load ended.
        try
        {
            (*manager)->ApplyLoadedPreset(context);
        }
        catch (const std::exception& e)
        {
            PRESET_LOG_ERROR("preset", "ApplyLoadedPreset", e.what());
            (*manager)->ReportLoadFailure(context.request, UserMessageOf(e));
        }
    });
    return true;
}

// Step 2: assigns the instruments, raises the loading state, locks the engines, brings the
// parameters and rules up to date, pushes the values and then makes the preset current. Returns
// what the push to the engines returned, or true when a newer load replaced this one.
bool PresetManager::ApplyLoadedPreset(LoadStepTwoContext& context)
{
    if (mApplyingStepTwo.load())
    {
        // Each early return lowers the pending mark as well; left up, it would hold the loader
        // thread in Load.
        mStepTwoPending.exchange(false);
        ReportLoadFailure(context.request, "another preset was being made live");
        return false;
    }
    if (mController == nullptr)
    {
        mStepTwoPending.exchange(false);
        mLoadEnds->Report(context.request.mTicket, PresetLoadEnd{true, context.preset.mId.mName, {}});
        return true;
    }
    const uint32_t slot = context.request.mSlot;
    // A newer load went through its step 1 since: it replaces this one.
    if (context.generation != mAppliedLoads.load())
    {
        mStepTwoPending.exchange(false);
        ReportLoadFailure(context.request, "a newer load request replaced it while it was loading");
        return true;
    }
    // Raised before the mutex is taken, so that a load attempted on this thread from now on is
    // refused instead of blocking.
    mApplyingStepTwo.exchange(true);
    const ElapsedLog timing("Load '" + context.preset.mId.mName + "' Step 2");
    std::unique_lock<std::mutex> lock(mLoadMutex);
    // Lowered only once the mutex is held: a loader thread waiting in Load leaves its loop, but
    // then stops at the mutex until this step is done.
    mStepTwoPending.exchange(false);
    bool loadingRaised = false;
    bool enginesLocked = false;
    // Whatever happens below, the loading state, the engine locks, the mutex and the step flag
    // are given back.
    const ScopeExit release([&] {
        // The two flags tell how far the step came, so an early exit does not unlock engines that
        // were never locked or end a loading state that was never raised. The mutex is given back
        // before the step flag falls.
        if (enginesLocked)
            mController->SetSlotEnginesLocked(false, slot);
        if (loadingRaised)
            SetPresetLoading(false, slot != 0);
        lock.unlock();
        mApplyingStepTwo.exchange(false);
    });

    const bool hosting = mController->IsEngineHostingActive();
    // With hosted engines any fade was done and reset in step 1, so the transition state is left
    // alone below. Otherwise the fade runs here and its state is reset after the engines are
    // locked.
    bool faded = false;
    if (hosting)
    {
        const InstrumentId instrument = ToInstrumentId(context.preset.mId.mInstrument);
        if (slot == 0)
        {
            InstrumentId part1 = 0;
            InstrumentId part2 = 0;
            // A multi container brings the instruments of its first two children; a missing child
            // counts as 0. With one child, part1 is that child's instrument and part2 is 0.
            if (IsMultiContainer(context.preset.mId.mInstrument))
            {
                part1 = context.preset.mChildren.size() >= 1 ? ToInstrumentId(context.preset.mChildren[0].mInstrument) : 0;
                part2 = context.preset.mChildren.size() >= 2 ? ToInstrumentId(context.preset.mChildren[1].mInstrument) : 0;
            }
            mController->AssignSlotInstruments(instrument, part1, part2, context.async);
        }
        else
            mController->AssignSlotInstrument(slot, instrument, context.async);
        mController->RecycleReleasedEngines();
        faded = true;
    }
    else if (!mController->IsRestoringHostState() && mController->IsSmoothTransitionOn() &&
             mController->IsProcessingRunning() && mController->GetEngineSlotCount() == 0)
        FadeOutSlot(slot, false);

    SetPresetLoading(true, slot != 0);
    loadingRaised = true;
    mController->LockSlotEngines(slot);
    enginesLocked = true;
    // An asynchronous step 1 wrote to the load-time set, which becomes live here. A synchronous
    // one wrote the live values already.
    if (context.async)
        mController->CommitLoadTimeParameters(slot);
    if (slot == 0)
        mController->ResetSlotMappings();
    if (!faded)
        if (std::atomic<int32_t>* state = mController->GetTransitionState(slot))
            state->store(0);
    mController->RefreshSlotProcessingData(slot, context.async);
    bool changed = false;
    if (slot == 0)
        for (uint32_t s = 0; s < 3; ++s)
            changed = mController->RunSlotParameterRules(s) || changed;
    else
        changed = mController->RunSlotParameterRules(slot);
    const bool result = mController->PushParametersToEngines(slot);
    // Comes before the mappings, the browser and the hardware are served, so that they meet the
    // new preset as the current one.
    SetCurrentPreset(context.preset, context.request.mPath, slot);
    mController->ApplyPresetMappings(slot);
    mController->SetSlotEnginesLocked(false, slot);
    // Cleared so that the scope's end does not unlock the engines a second time.
    enginesLocked = false;
    if (mPresetBrowserController)
        mPresetBrowserController->OnPresetLoaded(context.preset);
    mController->MarkSlotChanged(slot, 4);
    mController->SendCurrentPresetToHardware();
    // A host that is restoring its state is not asked to read the parameters again in the middle
    // of it.
    if (!mController->IsRestoringHostState())
        mController->RequestHostParamRestart();
    // When the rules changed a value, the sound no longer matches the file, so the preset shows as
    // modified right after loading. A request can also ask for the mark.
    if (context.async && (changed || context.request.mMarkModified != 0))
    {
        mModified = true;
        NotifyCurrentPresetChanged();
    }
    // Whoever waits for the ticket may wake before this scope has ended, with the loading state
    // still raised for a moment.
    mLoadEnds->Report(context.request.mTicket, PresetLoadEnd{true, context.preset.mId.mName, {}});
    return result;
}

void PresetManager::SetCurrentPreset(PresetData preset, const std::string& path, uint32_t slot)
{
    RecordPresetUsage();
    IPresetManager::SetCurrentPreset(std::move(preset), path, slot);
    uint32_t part = slot;
    // A multi container whose own mode is not multi reports for its first part: slot 0 becomes
    // part 1, and SetReservedParam5 then reads the mode of the first child. Other loads report for
    // the slot they went to.
    if (IsMultiContainer(mCurrentPreset.mId.mInstrument) && slot == 0 && mCurrentPreset.mId.mMode != eMode_Multi)
        part = 1;
    SetReservedParam5(int32_t(part));
}

bool PresetManager::LoadThroughPresetLoader(const PresetLoadRequest& request)
{
    // Without a path there is no file for the loader to read, so the base handles the request.
    if (request.path.empty())
        return IPresetManager::LoadThroughPresetLoader(request);
    PresetToLoadInfo info;
    info.mPath = request.path;
    info.mSlot = request.slot;
    info.mAsync = 1;
    // The ticket is drawn before the request is handed over, because the loader thread may end the
    // load before RequestLoad returns. True below means that the request was passed on; its
    // outcome comes under the ticket.
    info.mTicket = mLoadEnds->NewTicket();
    RequestLoad(info);
    return true;
}

// For a preset already read: it skips InitPresetToLoad, so the request is recorded here, and it
// takes no ticket, so the caller learns the outcome from the return value.
bool PresetManager::LoadPresetData(PresetData& preset, const PresetLoadRequest& request)
{
    PresetToLoadInfo info;
    info.mPath = request.path;
    info.mSlot = request.slot;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mRecordedRequest = info;
    }
    return Load(preset, info);
}

} // namespace Corvane::JuceCorvaneLib
