/*
 * Keeps one waiting request per slot for the worker to load, while a synchronous request takes the
 * worker out of the way and loads on its caller's thread. RequestLoad fills mWaiting and wakes the
 * worker; Execute empties it and hands the entries to LoadOne, which reads the file and starts the
 * load through mSteps. ApplyPreset is called back in the middle of that load and asks LetGo
 * between its steps whether to go on. mWaiting is shared under mWaitingMutex, and mCancel is the
 * handshake between the two threads.
 */
#include "jucecorvanelib/src/PresetManager/AsyncPresetLoader.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{

// One copy per thread: Execute sets the worker's own, so other threads keep reading false and no
// lock is needed.
thread_local bool sIsPresetLoaderThread = false;

// Slots count from 1 and children from 0: slot 2 reads mChildren[1]. Slot 0, or slot 3 with two
// children, is logged and gives 0.
InstrumentId InstrumentOfSlot(const PresetData& preset, uint32_t slot)
{
    if (slot == 0 || preset.mChildren.size() < slot)
    {
        PresetLog("preset", 1, "Cannot get instrument on slot ", slot, " - only ", preset.mChildren.size(),
                  " slots availables");
        return 0;
    }
    return ToInstrumentId(preset.mChildren[slot - 1].mInstrument);
}

} // namespace

bool IsPresetLoaderThread()
{
    return sIsPresetLoaderThread;
}

AsyncPresetLoader::~AsyncPresetLoader()
{
    // The worker uses this object's members, so it has to end before they are destroyed.
    StopLoading();
}

void AsyncPresetLoader::RequestLoad(const PresetToLoadInfo& request)
{
    if (request.mAsync != 0)
    {
        if (request.mSlot >= kSlots)
        {
            PresetLog("preset", 3, "No slot ", request.mSlot, " for the request to load ", QuotePath(request.mPath));
            mSteps.ReportLoadFailure(request, "there is no slot " + std::to_string(request.mSlot));
            return;
        }
        // Collected under the lock and reported after it, so that mSteps is not called with
        // mWaitingMutex held. With parts 1 and 2 waiting, a request for slot 0 drops both; one for
        // slot 1 drops just its own predecessor.
        Requests replaced;
        {
            std::lock_guard<std::mutex> lock(mWaitingMutex);
            if (request.mSlot == 0)
                replaced = std::exchange(mWaiting, Requests{});
            else
                replaced[request.mSlot] = std::exchange(mWaiting[request.mSlot], std::nullopt);
            mWaiting[request.mSlot] = request;
        }
        ReportDropped(replaced, "a newer load request replaced it before it began");
        Wake();
        return;
    }
    // Once the module's end has begun the worker runs no job that would take the cancel back, and
    // nothing more is loaded.
    if (ModuleEnding())
        return;
    if (IsThreadRunning())
    {
        // The worker takes the cancel back at the end of Execute, and that is what releases this
        // wait. Until then it may still be using mRequest and mSteps, so the load below must not
        // start earlier.
        mCancel.exchange(true);
        Wake();
        while (IsThreadRunning() && mCancel.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mRequest = request;
    PresetData preset;
    if (mSteps.InitPresetToLoad(request, preset, true) == 0)
        mSteps.LoadInitialisedPreset(request, preset);
}

void AsyncPresetLoader::Execute()
{
    sIsPresetLoaderThread = true;
    Requests taken;
    // Requests can arrive during a load, so the waiting ones are taken again until none are left.
    // Slot 0 comes first in a batch, so a part requested after a whole preset is loaded over it.
    while (!IsStopRequested() && !mCancel.load() && TakeWaiting(taken))
        for (const auto& entry : taken)
            if (entry && !IsStopRequested() && !mCancel.load())
                LoadOne(*entry);
    if (mCancel.load())
    {
        if (TakeWaiting(taken))
            ReportDropped(taken, "a load on the message thread cancelled it before it began");
        // Cleared before mCancel, so that a load abandoned earlier cannot come back after the
        // synchronous one.
        mAbandoned.fill(std::nullopt);
        mCancel.exchange(false);
    }
}

void AsyncPresetLoader::ReportDropped(const Requests& requests, const std::string& problem)
{
    for (const auto& entry : requests)
        if (entry)
            mSteps.ReportLoadFailure(*entry, problem);
}

bool AsyncPresetLoader::TakeWaiting(Requests& outRequests)
{
    // Copying and clearing under one lock keeps a request that arrives in between from being lost.
    std::lock_guard<std::mutex> lock(mWaitingMutex);
    outRequests = mWaiting;
    mWaiting.fill(std::nullopt);
    return std::any_of(outRequests.begin(), outRequests.end(), [](const auto& entry) { return entry.has_value(); });
}

void AsyncPresetLoader::RequeueAbandoned(uint32_t slot)
{
    std::lock_guard<std::mutex> lock(mWaitingMutex);
    for (uint32_t s = 0; s < kSlots; ++s)
    {
        if (!mAbandoned[s] || (slot != 0 && s != slot))
            continue;
        // A failed request for slot 0 reaches this for each slot, one for slot 1 just for slot 1.
        // Anything newer waiting in slot 0 or in the same slot wins, and the abandoned load is
        // then forgotten.
        if (!mWaiting[0] && !mWaiting[s])
        {
            PresetLog("preset", 2, "Loading again ", QuotePath(mAbandoned[s]->mPath), " after a newer request failed");
            mWaiting[s] = mAbandoned[s];
        }
        mAbandoned[s].reset();
    }
}

void AsyncPresetLoader::LoadOne(const PresetToLoadInfo& request)
{
    mBusy.exchange(true);
    mRequest = request;
    // LetGo sets this during the load, so it is reset before the first step.
    mCurrentAbandoned = false;
    int status = 2;
    try
    {
        PresetData preset;
        status = mSteps.InitPresetToLoad(request, preset, false);
        if (status == 0)
            status = mSteps.LoadInitialisedPreset(request, preset) ? 0 : 2;
    }
    catch (const std::exception& e)
    {
        // A throwing load must neither end the worker nor leave it busy.
        PRESET_LOG_ERROR("preset", "AsyncPresetLoader::LoadOne", "Loading ", QuotePath(request.mPath),
                         " failed: ", e.what());
        mSteps.ReportLoadFailure(request, UserMessageOf(e));
        status = 2;
    }
    // The step that failed has said why; this is for one that did not.
    if (status != 0)
        mSteps.ReportLoadFailure(request, "the preset could not be loaded");
    if (mCurrentAbandoned)
    {
        mSteps.ReportLoadFailure(request, "a newer load request replaced it while it was loading");
        mAbandoned[request.mSlot] = request;
    }
    else if (status == 0)
    {
        // Loaded: what it replaced stays replaced.
        for (uint32_t s = 0; s < kSlots; ++s)
            if (request.mSlot == 0 || s == request.mSlot)
                mAbandoned[s].reset();
    }
    else
        RequeueAbandoned(request.mSlot);
    // Outside the try above, hence Deliver catches for itself; mBusy stays set until the result
    // has been handed over.
    Deliver(status);
    mBusy.exchange(false);
}

void AsyncPresetLoader::Deliver(int status)
{
    try
    {
        mSteps.DeliverLoadResult(status);
    }
    catch (const std::exception& e)
    {
        PRESET_LOG_ERROR("preset", "AsyncPresetLoader::Deliver", e.what());
    }
}

int AsyncPresetLoader::LetGo(uint32_t slot)
{
    if (!mSteps.HasController() || IsStopRequested() || mCancel.load())
        return kStopped;
    // A synchronous load runs with the worker idle and the waiting requests dropped by the cancel.
    bool newer = false;
    {
        std::lock_guard<std::mutex> lock(mWaitingMutex);
        // A part gives way to a newer request for itself or for the whole preset; a whole preset
        // gives way just to another whole one. With slot 1 loading, a request waiting in slot 0
        // gives kAbandoned, while one in slot 2 lets it go on.
        newer = mWaiting[0].has_value() || (slot < kSlots && mWaiting[slot].has_value());
    }
    if (newer && IsPresetLoaderThread() && slot < kSlots)
        mCurrentAbandoned = true;
    return newer ? kAbandoned : 0;
}

std::string AsyncPresetLoader::StopReason() const
{
    // Tested in the same order as in LetGo, with the absent controller as the remaining case.
    if (IsStopRequested())
        return kClosingReason;
    if (mCancel.load())
        return kCancelledReason;
    return "there is no instrument to load it into";
}

void AsyncPresetLoader::PrepareInstruments(const PresetData& preset, uint32_t slot)
{
    if (!IsMultiContainer(preset.mId.mInstrument))
        return;
    // A part load prepares its own slot alone; a whole preset prepares slots 1 and 2 from its
    // first two children, as far as they exist.
    if (slot > 0)
    {
        mSteps.PrepareSlotInstrument(slot, InstrumentOfSlot(preset, slot));
        return;
    }
    if (mSteps.IsMultiPartMode())
        mSteps.PrepareSlotInstrument(0, kOwnInstrumentId);
    if (!preset.mChildren.empty())
        mSteps.PrepareSlotInstrument(1, ToInstrumentId(preset.mChildren[0].mInstrument));
    if (preset.mChildren.size() >= 2)
        mSteps.PrepareSlotInstrument(2, ToInstrumentId(preset.mChildren[1].mInstrument));
}

int AsyncPresetLoader::ApplyPreset(PresetData& preset, const PresetToLoadInfo& request, IPresetParamWrapper* wrapper)
{
    if (const int end = LetGo(request.mSlot))
        return end;
    PrepareInstruments(preset, request.mSlot);
    if (const int end = LetGo(request.mSlot))
        return end;
    const bool loaded = mSteps.LoadPreset(preset, request.mSlot, wrapper, request.mAsync != 0);
    // Asked again after the parameters are written: a load that succeeded still ends as abandoned
    // or stopped if a newer request or a cancel came meanwhile.
    if (const int end = LetGo(request.mSlot))
        return end;
    return loaded ? kApplied : kNotApplied;
}

} // namespace Corvane::JuceCorvaneLib
