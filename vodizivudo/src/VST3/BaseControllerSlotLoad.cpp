// The commit of a preset loaded into the standby bank: once the preset loader has given each
// slot its instrument (BaseControllerSlotInstrument.cpp) and written the values into bank 1, it
// marks what did not change and exchanges the banks.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/actions/ISamplesManager.h"

#include <utility>

namespace Corvane::VodizivUdo
{

namespace
{
// Calls the function with every parameter id of an instrument placed in a slot.
template <class Function>
void ForEachParamId(const ParameterDescriptors& inDescriptors, uint32_t inSlot, Function inFunction)
{
    const uint32_t base = inSlot * kParamIdSlotFactor;
    for (uint32_t i = 0; i < inDescriptors.GetVstParamCount(); ++i)
        inFunction(base + i);
    for (uint32_t i = 0; i < inDescriptors.GetInternalParamCount(); ++i)
        inFunction((base + i) | kInternalParamBit);
}
} // namespace

void BaseController::MarkUnchangedParams(uint32_t inSlot)
{
    if (inSlot >= kControllerSlotCount)
        return;
    const int32_t instrument = mSlotBanks[1][inSlot].mInstrumentId;
    if (instrument == 0 || instrument != mSlotBanks[0][inSlot].mInstrumentId)
        return;
    const ParameterDescriptors* descriptors =
        InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(instrument));
    if (descriptors == nullptr)
        return;
    ForEachParamId(*descriptors, inSlot, [this](uint32_t inId) {
        const BaseParameter* current = GetParameterInBank(inId, 0);
        BaseParameter* standby = GetParameterInBank(inId, 1);
        if (current != nullptr && standby != nullptr && !current->IsChanging() &&
            current->GetValue() == standby->GetValue())
            standby->SetChanging(false);
    });
}

void BaseController::CommitSlotLoad(uint32_t inSlot, int32_t inStandby)
{
    if (inSlot >= kControllerSlotCount)
        return;
    SlotData& current = mSlotBanks[0][inSlot];
    SlotData& standby = mSlotBanks[1][inSlot];
    if (inStandby != 0)
    {
        const bool sameInstrument = standby.mInstrumentId == current.mInstrumentId;
        if (!sameInstrument && mParamMappingMgr != nullptr)
            mParamMappingMgr->ClearSlot(inSlot);
        // Listeners attached during the load hear the parameters that are now current.
        mParamListeners.MergePending(inSlot);
        // Slot 0's host-visible parameters live in the containers; an empty standby container
        // means the load never built slot 0 there, and the host keeps its parameters.
        const bool exchangeContainers = inSlot == 0 && mStandbyParameters.getParameterCount() != 0;
        if (inSlot != 0 || exchangeContainers)
        {
            if (inSlot != 0)
                CommitSlotOwnedObjects(inSlot, sameInstrument);
            SwapSlotBanks(inSlot, true);
            if (exchangeContainers)
                parameters.swap(mStandbyParameters);
            std::swap(current.mEngineUpdatePending, standby.mEngineUpdatePending);
            std::swap(current.mMappingUpdatePending, standby.mMappingUpdatePending);
            // A part's settings follow its instrument; slot 0 keeps the instrument's own.
            if (inSlot != 0)
                std::swap(current.mPreferences, standby.mPreferences);
        }
        LinkSlotRules();
    }
    if (current.mEngineUpdatePending)
    {
        current.mEngineUpdatePending = false;
        // Once processing runs, the audio thread takes the prepared engine through the engine
        // exchange that the loader requests.
        if (mPlugInsManager != nullptr && mPlugInsManager->GetSlotCount() > inSlot && !IsProcessStarted())
            ActivatePreparedEngine(inSlot);
    }
    // The slot's consumed engine output data stays with the engine host's timer: the queues it
    // sits in have the audio thread at their other end, which the slot lock does not keep away.
    if (inSlot == 1 || inSlot == 2)
    {
        SetSlotActive(inSlot, current.mInstrumentId);
        OnSlotEngineUpdate(inSlot);
    }
    if (current.mMappingUpdatePending)
    {
        current.mMappingUpdatePending = false;
        if (mParamMappingMgr != nullptr)
            mParamMappingMgr->SwapSlotRecords(inSlot);
    }
}

void BaseController::CommitSlotOwnedObjects(uint32_t inSlot, bool inSameInstrument)
{
    SlotRules& playing = mSlotRules.at(inSlot);
    SlotRules& loaded = mStandbySlotRules.at(inSlot);
    // The samples the slot plays stay in use: their users move to the loaded manager.
    auto* playingSamples = dynamic_cast<ISamplesManager*>(playing.mSamplesManager.get());
    auto* loadedSamples = dynamic_cast<ISamplesManager*>(loaded.mSamplesManager.get());
    if (inSameInstrument && playingSamples != nullptr && loadedSamples != nullptr)
        playingSamples->HandOverSampleUsers(*loadedSamples);
    // The playing rules go (each leaves the parameters it listens to); the loaded ones take
    // their place and the standby set starts empty for the next load.
    playing.Clear();
    std::swap(playing, loaded);
}

void BaseController::ActivatePreparedEngine(uint32_t inSlot)
{
    ProcessorInstance& prepared = mPlugInsManager->GetStandbyInstance(inSlot);
    if (prepared.mHandler == nullptr)
        return;
    const bool held = mPlugInsManager->OwnsMainLock(inSlot);
    if (!held)
        mPlugInsManager->AcquireMainLock(inSlot);
    ProcessorInstance& active = mPlugInsManager->GetMainInstance(inSlot);
    ProcessorInstance previous = std::move(active);
    active = std::move(prepared);
    if (!held)
        mPlugInsManager->ReleaseMainLock(inSlot);
    if (previous.mHandler != nullptr)
        mPlugInsManager->AddToCacheOrDestroy(std::move(previous));
    SlotData& record = mSlotBanks[0][inSlot];
    record.mHasEngine = true;
    record.mPreviousInstrumentId = record.mCurrentInstrumentId;
    record.mCurrentInstrumentId = record.mInstrumentId;
    BindSlotParametersToEngines(inSlot, true);
}

void BaseController::PrepareStandbySlot(uint32_t inSlot, int32_t inInstrumentId)
{
    if (inSlot >= kControllerSlotCount)
        return;
    RegisterSlotParameters(inSlot, inInstrumentId, 1);
    const int32_t instrument = mSlotBanks[1][inSlot].mInstrumentId;
    const ParameterDescriptors* descriptors =
        instrument != 0 ? InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(instrument)) : nullptr;
    if (descriptors == nullptr)
        return;
    ForEachParamId(*descriptors, inSlot, [this](uint32_t inId) {
        if (BaseParameter* param = GetParameterInBank(inId, 1))
            param->SetChanging(false);
    });
    // The settings values of the part's instrument are the load's first values: the preset's
    // own values, written next, take their place where both have one.
    if (inSlot != 0 && std::exchange(mSlotBanks[1][inSlot].mPreferencesPending, false))
        ApplyPreferenceParams(inSlot, 1);
}

void BaseController::CommitStandbyPresetLoad(uint32_t inSlot)
{
    if (inSlot >= kControllerSlotCount)
        return;
    const int32_t instrument = mSlotBanks[1][inSlot].mInstrumentId;
    const ParameterDescriptors* descriptors =
        instrument != 0 ? InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(uint32_t(instrument)) : nullptr;
    // A preset holds only the values it saves: the others (preferences, state-only values)
    // must not fall back to what the standby copy held since the previous load.
    if (descriptors != nullptr && instrument == mSlotBanks[0][inSlot].mInstrumentId)
        ForEachParamId(*descriptors, inSlot, [this](uint32_t inId) {
            const BaseParameter* current = GetParameterInBank(inId, 0);
            BaseParameter* standby = GetParameterInBank(inId, 1);
            if (current == nullptr || standby == nullptr || standby->IsChanging())
                return;
            ParamValue value(current->GetValue());
            standby->SetValue(value, SourceKind::kSilent, ParamNotifyMode::kNever);
            standby->SetChanging(false);
        });
    MarkUnchangedParams(inSlot);
    CommitSlotLoad(inSlot, 1);
    if (descriptors == nullptr || mSlotBanks[0][inSlot].mInstrumentId != instrument)
        return;
    // Applied again as preset values: listeners, rules and the host's sample paths follow as
    // for a load on the message thread; the engine gets them from the binding that follows.
    ForEachParamId(*descriptors, inSlot, [this](uint32_t inId) {
        BaseParameter* param = GetParameterInBank(inId, 0);
        if (param == nullptr || !param->IsChanging())
            return;
        param->SetChanging(false);
        ApplyParamValue(SourceKind::kPresetLoad, inId, ParamValue(param->GetValue()));
    });
}

void BaseController::SetSlotActive(uint32_t inPart, int32_t inInstrumentId)
{
    const auto first = GetParamIdBank(0).Get(ReservedTable::kSlot, ReservedSlot::kSlotActive1, 0);
    if (!first || inPart < 1 || inPart > 2)
        return;
    CLOG("audio_engine", 2, "[Controller] set param SlotActive to ", inInstrumentId, " on slot ", inPart);
    ForceParamValue(SourceKind::kFramework, *first + inPart - 1, ParamValue(inInstrumentId != 0 ? 1.0f : 0.0f));
}

} // namespace Corvane::VodizivUdo
