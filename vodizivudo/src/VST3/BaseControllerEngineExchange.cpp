// Slot banks, the engine exchange requested by the preset loader, the slot load locks, and the
// values the engine reports back.
//
// Threads: the exchange requests and the load locks run on the preset loader's worker thread;
// the audio thread carries the exchange out inside process; completion and the output values
// run on the message thread (RunMessageTimers). They meet only through atomics.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsMixer.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/BaseControllerMessageListener.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kMultiCoreReservedIndex = 18;
constexpr uint32_t kOutputFlagGeneral = 3;
constexpr auto kSwapWaitLimit = std::chrono::microseconds(499999);

uint32_t SlotOfId(uint32_t inId)
{
    return (inId & ~kInternalParamBit) / kParamIdSlotFactor;
}

} // namespace

// --- Engine exchange ---

void BaseController::SwapEnginesForPreset(const int32_t inInstrumentIds[3], uint32_t inBankIndex)
{
    const auto& chosen = mSlotBanks.at(inBankIndex == 1 ? 1 : 0);
    uint32_t mask = 0;
    for (uint32_t k = 0; k < kControllerSlotCount; ++k)
        if (chosen[k].mHasEngine)
        {
            OnEngineSwapRequested(k);
            mask |= 1u << k;
        }
    if (mask == 0)
        return;
    if (!IsProcessStarted())
    {
        for (uint32_t k = 0; k < kControllerSlotCount; ++k)
            if (mask & (1u << k))
                ExchangeAtOnce(k, inInstrumentIds[k]);
        return;
    }
    for (uint32_t k = 0; k < kControllerSlotCount; ++k)
        if (mask & (1u << k))
        {
            mSlotBanks[0][k].mPendingInstrumentId = inInstrumentIds[k];
            mSlotBanks[0][k].mEngineSwapState.store(EngineSwap::kRequested);
        }
    WaitForEngineSwap(mask);
}

void BaseController::SwapEngineForSlot(uint32_t inSlot, int32_t inInstrumentId, uint32_t inBankIndex)
{
    if (inSlot >= kControllerSlotCount || !mSlotBanks.at(inBankIndex == 1 ? 1 : 0)[inSlot].mHasEngine)
        return;
    OnEngineSwapRequested(inSlot);
    if (!IsProcessStarted())
    {
        ExchangeAtOnce(inSlot, inInstrumentId);
        return;
    }
    mSlotBanks[0][inSlot].mPendingInstrumentId = inInstrumentId;
    mSlotBanks[0][inSlot].mEngineSwapState.store(EngineSwap::kRequested);
    WaitForEngineSwap(1u << inSlot);
}

void BaseController::WaitForEngineSwap(uint32_t inMask)
{
    auto pending = [&] {
        for (uint32_t k = 0; k < kControllerSlotCount; ++k)
            if ((inMask & (1u << k)) && mSlotBanks[0][k].mEngineSwapState.load() == EngineSwap::kRequested)
                return true;
        return false;
    };
    const auto start = std::chrono::system_clock::now();
    while (pending())
    {
        if (std::chrono::system_clock::now() - start > kSwapWaitLimit)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The request stays: the audio thread may still take it, the message listener's timer 0
    // completes it then.
    if (pending())
        CLOG("internal", 4, "Timeout before end of engine swap");
    if (CompleteEngineSwaps())
        StartMessageTimer(MessageTimer::kEngineRelease);
}

bool BaseController::CompleteEngineSwaps()
{
    if (!mPlugInsManager)
        return false;
    std::lock_guard<std::mutex> releasing(mEngineReleaseMutex);
    bool busy = false;
    const uint32_t slots = std::min<uint32_t>(mPlugInsManager->GetSlotCount(), kControllerSlotCount);
    for (uint32_t slot = 0; slot < slots; ++slot)
    {
        std::atomic<int32_t>& state = mSlotBanks[0][slot].mEngineSwapState;
        const int32_t value = state.load();
        if (value == EngineSwap::kDone)
        {
            mPlugInsManager->LockSlot(slot);
            state.store(EngineSwap::kIdle);
        }
        else if (value != EngineSwap::kIdle)
            busy = true;
    }
    return busy;
}

void BaseController::ExchangeAtOnce(uint32_t inSlot, int32_t inInstrumentId)
{
    if (mPlugInsManager && inSlot < mPlugInsManager->GetSlotCount())
    {
        mPlugInsManager->AcquireMainLock(inSlot);
        ProcessorInstance& active = mPlugInsManager->GetMainInstance(inSlot);
        ProcessorInstance& second = mPlugInsManager->GetSecondInstance(inSlot);
        ProcessorInstance& third = mPlugInsManager->GetStandbyInstance(inSlot);
        ProcessorInstance formerActive = std::move(active);
        active = std::move(third);
        third = std::move(second);
        second = std::move(formerActive);
        mPlugInsManager->ReleaseMainLock(inSlot);
    }
    SlotData& slot = mSlotBanks[0][inSlot];
    slot.mPreviousInstrumentId = slot.mCurrentInstrumentId;
    slot.mCurrentInstrumentId = inInstrumentId;
}

void BaseController::RecycleRetiredEngines()
{
    if (!mPlugInsManager || !mPlugInsMixer)
        return;
    for (uint32_t slot = 0; slot < mPlugInsManager->GetSlotCount(); ++slot)
    {
        ProcessorInstance& retired = mPlugInsManager->GetStandbyInstance(slot);
        if (retired.mHandler == nullptr)
            continue;
        ProcessorInstance moved = std::move(retired);
        mPlugInsManager->AddToCacheOrDestroy(std::move(moved));
    }
}

void BaseController::SetSlotLoadLock(bool inLock, uint32_t inSlot)
{
    if (!inLock && inSlot == 0)
        if (const auto id = GetReservedSlotParamId(kMultiCoreReservedIndex, 0))
            if (const BaseParameter* param = FindParameter(*id))
            {
                const ParamValue& value = param->GetValue();
                if (!value.IsFloat())
                    CLOG("internal", 4, "GetFloat called on a ParamValue containing data.");
                mOutputFlags[kOutputFlagGeneral].store(value.IsFloat() && value.GetFloat() > 0.5f);
            }
    if (!mPlugInsManager || !mPlugInsMixer || inSlot >= mPlugInsManager->GetSlotCount())
        return;
    auto apply = [&](uint32_t inTarget) {
        if (inLock)
            mPlugInsManager->AcquireMainLock(inTarget);
        else
            mPlugInsManager->ReleaseMainLock(inTarget);
    };
    apply(inSlot);
    if (inSlot == 0 && mPlugInsManager->GetSlotCount() >= 2)
        for (uint32_t slot = 1; slot < mPlugInsManager->GetSlotCount(); ++slot)
            apply(slot);
}

// --- Message-thread timers and output values ---

void BaseController::RefreshSettingsForAudioThread()
{
    if (const auto id = GetReservedSlotParamId(kMultiCoreReservedIndex, 0))
        mMultiCoreFlag = GetParamValue(*id) > 0.5f;
    if (mProcessDataManager && mProcessDataManager->IsSetUp())
        mProcessDataManager->RefreshMidiSettings();
}

void BaseController::RunMessageTimers()
{
    if (!IsMessageThread())
        return;
    if (const auto id = GetReservedSlotParamId(kMultiCoreReservedIndex, 0))
        mMultiCoreFlag = GetParamValue(*id) > 0.5f;
    if (mProcessDataManager)
        mProcessDataManager->TimerCallback();
    PullEngineOutputValues();
    DispatchMessages();
}

void BaseController::PullEngineOutputValues()
{
    if (IsLoadingPreset() || !mPlugInsManager)
        return;
    const std::vector<OutputParamTable>& tables = mPlugInsManager->LockAllSlots();
    for (uint32_t slot = 0; slot < kControllerSlotCount && slot < tables.size(); ++slot)
    {
        if (mSlotBanks[0][slot].mInstrumentId == 0)
            continue;
        for (const OutputEntry& entry : tables[slot].mFirst)
            ApplyEngineOutputValue(slot, entry.mParamIndex, entry.mValue, entry.mValueCount);
        if (IsSlotExtraOutputEnabled(slot))
            for (const OutputEntry& entry : tables[slot].mSecond)
                ApplyEngineOutputValue(slot, entry.mParamIndex, entry.mValue, entry.mValueCount);
    }
}

void BaseController::ApplyEngineOutputValue(uint32_t inSlot, uint32_t inIndex, const ParamValue& inValue,
                                            int32_t inStepCount)
{
    const uint32_t id = inIndex + inSlot * kParamIdSlotFactor;
    if (!inValue.IsFloat())
    {
        ForceParamValue(SourceKind::kEngineValue, id, inValue);
        return;
    }
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(mSlotBanks[0][inSlot].mInstrumentId));
    if (descriptors == nullptr)
        return;
    const float value = PlugInHandler::ScaleIProcessorValueToParam(descriptors->GetDescriptor(inIndex),
                                                                   uint32_t(std::max(inStepCount, 0)), inValue.GetFloat());
    const float current = GetParamValue(id);
    if (std::isnan(value) || std::isnan(current) || value != current)
        ForceParamValue(SourceKind::kEngineValue, id, ParamValue(value));
}

// --- The engine host's view of the controller ---

void BaseController::SetParamFromOrigin(int32_t /*inOrigin*/, uint32_t inParamId, float inValue)
{
    SetParamValue(SourceKind::kEngineValue, inParamId, ParamValue(inValue));
}

void BaseController::SetParamDataFromOrigin(int32_t /*inOrigin*/, uint32_t inParamId, const void* inData,
                                            size_t inSize)
{
    ParamValue value;
    value.SetData(inData, inSize);
    SetParamValue(SourceKind::kEngineValue, inParamId, value);
}

const ParamDescriptor* BaseController::GetParamDescriptor(uint32_t inParamId) const
{
    // The audio thread asks too: descriptor tables are lock-free, parameter objects are not.
    const uint32_t slot = SlotOfId(inParamId);
    if (slot >= kControllerSlotCount)
        return nullptr;
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(mSlotBanks[0][slot].mInstrumentId));
    if (descriptors == nullptr)
        return nullptr;
    const uint32_t plain = (inParamId & ~kInternalParamBit) - slot * kParamIdSlotFactor;
    const size_t count =
        IsInternalIndex(inParamId) ? descriptors->GetInternalParamCount() : descriptors->GetVstParamCount();
    if (plain >= count)
        return nullptr;
    return &descriptors->GetDescriptor(plain | (inParamId & kInternalParamBit));
}

std::optional<uint32_t> BaseController::FindParamIdOfEngineIndex(uint32_t inSlot, uint32_t inEngineIndex) const
{
    if (inSlot >= kControllerSlotCount)
        return std::nullopt;
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(mSlotBanks[0][inSlot].mInstrumentId));
    if (descriptors == nullptr)
        return std::nullopt;
    const auto index = descriptors->FindParamIndexOfEngineIndex(inEngineIndex);
    if (!index)
        return std::nullopt;
    return ((*index & ~kInternalParamBit) + inSlot * kParamIdSlotFactor) | (*index & kInternalParamBit);
}

std::optional<float> BaseController::GetParamFloatValue(uint32_t /*inSlot*/, uint32_t inParamId) const
{
    const std::optional<float> value = TryGetParamFloat(inParamId);
    return value ? std::optional<float>(GetForcedEngineValue(inParamId, *value)) : value;
}

void BaseController::PrefetchParam(uint32_t inParamId) const
{
    if (const BaseParameter* param = GetParameterInBank(inParamId, GetLoadingBankIndex()))
        param->Prefetch();
}

bool BaseController::GetParamData(uint32_t inParamId, const void*& outData, std::size_t& outSize) const
{
    const BaseParameter* param = FindParameter(inParamId);
    if (param == nullptr || param->GetValue().IsFloat())
        return false;
    outData = param->GetValue().GetData();
    outSize = size_t(param->GetValue().GetSize());
    return true;
}

int32_t BaseController::GetPresetLoadingParamId(uint32_t inSlot) const
{
    const auto id = GetReservedSlotParamId(ReservedSlot::kPresetLoading, inSlot);
    return id ? int32_t(*id) : -1;
}

void BaseController::SendToEngine(uint32_t inId, const ParamValue& inValue)
{
    if (!mProcessDataManager || !mProcessDataManager->IsSetUp())
        return;
    const ParamDescriptor* descriptor = GetParamDescriptor(inId);
    if (descriptor == nullptr || descriptor->mEngineParamIndex == ~0u)
        return;
    if (inValue.IsFloat())
    {
        const float value = GetForcedEngineValue(inId, inValue.GetFloat());
        mProcessDataManager->PushParamDataToProcessorFromUIThread(inId, &value, sizeof(value));
    }
    else
        mProcessDataManager->PushParamDataToProcessorFromUIThread(inId, inValue.GetData(), inValue.GetSize());
}

} // namespace Corvane::VodizivUdo
