#include "jucecorvanelib/src/PresetManager/AsyncPresetLoader.h"

#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <array>
#include <chrono>
#include <optional>
#include <thread>

namespace Corvane::JuceCorvaneLib
{

namespace
{

thread_local bool sIsPresetLoaderThread = false;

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
    StopLoading();
}

void AsyncPresetLoader::RequestLoad(const PresetToLoadInfo& request)
{
    if (request.mAsync != 0)
    {
        // A full queue drops the request; the worker is woken all the same.
        mQueue.push(request);
        Wake();
        return;
    }
    if (IsThreadRunning())
    {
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
    while (!IsStopRequested() && !mCancel.load() && mQueue.read_available() > 0)
    {
        std::array<std::optional<PresetToLoadInfo>, 3> bySlot;
        mQueue.consume_all([&bySlot](const PresetToLoadInfo& request) {
            if (request.mSlot == 0)
            {
                for (auto& entry : bySlot)
                    entry.reset();
                bySlot[0] = request;
            }
            else if (request.mSlot < bySlot.size())
                bySlot[request.mSlot] = request;
        });
        for (const auto& entry : bySlot)
            if (entry && !IsStopRequested() && !mCancel.load())
                LoadOne(*entry);
    }
    if (mCancel.load())
    {
        mQueue.consume_all([](const PresetToLoadInfo&) {});
        mCancel.exchange(false);
    }
}

void AsyncPresetLoader::LoadOne(const PresetToLoadInfo& request)
{
    mBusy.exchange(true);
    mRequest = request;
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
        status = 2;
    }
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

bool AsyncPresetLoader::IsAbandoned(uint32_t slot)
{
    if (!mSteps.HasController() || IsStopRequested() || mCancel.load())
        return true;
    // Only the consumer may look at the front; a synchronous load runs with the worker idle
    // and the queue emptied by the cancel.
    if (mQueue.read_available() == 0)
        return false;
    const uint32_t next = mQueue.front().mSlot;
    return next == 0 || next == slot;
}

void AsyncPresetLoader::PrepareInstruments(const PresetData& preset, uint32_t slot)
{
    if (!IsMultiContainer(preset.mId.mInstrument))
        return;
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
    if (IsAbandoned(request.mSlot))
        return kAbandoned;
    PrepareInstruments(preset, request.mSlot);
    if (IsAbandoned(request.mSlot))
        return kAbandoned;
    const bool loaded = mSteps.LoadPreset(preset, request.mSlot, wrapper, request.mAsync != 0);
    if (IsAbandoned(request.mSlot))
        return kAbandoned;
    return loaded ? kApplied : kNotApplied;
}

} // namespace Corvane::JuceCorvaneLib
