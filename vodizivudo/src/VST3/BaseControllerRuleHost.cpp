// What the parameter rules ask of the controller: descriptors and values of parameters, writes
// that skip unchanged values, edit gestures, the states that hold rules back, descriptions
// shown to the host, the preset manager's listeners, and the slots' instruments.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/actions/ParamLinked.h"
#include "vodizivudo/src/actions/PolyLimiter.h"
#include "vodizivudo/src/actions/PresetParametersLock.h"

namespace Corvane::VodizivUdo
{

const ParamDescriptor& BaseController::GetParamDescOrDefault(uint32_t inParamId) const
{
    return GetBuilderParamDescriptor(inParamId);
}

// Reads the bank being loaded, so during a load rules see the incoming values. An unknown id reads
// as 0, which a caller can't tell from a real 0.
ParamValue BaseController::GetParamCurrentValue(uint32_t inParamId) const
{
    const BaseParameter* param = GetParameterInBank(inParamId, GetLoadingBankIndex());
    return param != nullptr ? param->GetValue() : ParamValue(0.0f);
}

void BaseController::SetParamValueIfChanged(uint32_t inSource, uint32_t inParamId, const ParamValue& inValue)
{
    // The comparison is made on the message thread only. From another thread the value is written
    // even when it is equal.
    if (IsMessageThread())
    {
        const BaseParameter* param = GetParameterInBank(inParamId, GetLoadingBankIndex());
        if (param != nullptr && param->GetValue() == inValue)
            return;
    }
    SetParamValueWithSource(inSource, inParamId, inValue);
}

// The forced values are published before the hand-over, so GetForcedEngineValue already answers
// with the limiter's present values when the engine gets this one. The value comes from bank 0,
// not from the bank being loaded.
void BaseController::ResendParamToEngine(uint32_t inParamId)
{
    PublishForcedEngineValues();
    if (const BaseParameter* param = GetParameterInBank(inParamId, 0))
        HandToSlotEngine(inParamId, param->GetValue(), SourceKind::kFramework);
}

// Opens an edit gesture as the framework source; EndRuleEdit must close it for the same parameter.
void BaseController::BeginRuleEdit(uint32_t inParamId)
{
    BeginEdit(SourceKind::kFramework, inParamId);
}

void BaseController::EndRuleEdit(uint32_t inParamId)
{
    EndEdit(SourceKind::kFramework, inParamId);
}

bool BaseController::IsPresetLoadInProgress() const
{
    return mPresetLoading.load();
}

bool BaseController::IsRestoringStateFromPreset() const
{
    return mStateBeingApplied.load();
}

bool BaseController::IsBuildingAnySlotGui() const
{
    return IsAnySlotGuiBuilding();
}

bool BaseController::IsUndoSystemBusy() const
{
    return mUndoSystem.IsApplying();
}

bool BaseController::IsControllerInitialised() const
{
    return mInitialised;
}

void BaseController::SetParamDisplayName(uint32_t inParamId, const std::string& inName)
{
    SetParamTitle(inParamId, inName);
}

void BaseController::SetParamDescMapping(uint32_t inParamId, const ParamMapping& inMapping)
{
    SetParamMapping(inParamId, inMapping);
}

void BaseController::SetParamDescUnit(uint32_t inParamId, const std::string& inUnit)
{
    SetParamUnit(inParamId, inUnit);
}

void BaseController::SetParamDescDefault(uint32_t inParamId, float inDefault)
{
    SetParamDefaultValue(inParamId, inDefault);
}

void BaseController::AddPresetListener(JuceCorvaneLib::IPresetManager::IListener* inListener)
{
    // Without a preset manager the listener is dropped, not remembered for later.
    if (mPresetManager)
        mPresetManager->AddListener(inListener);
}

void BaseController::RemovePresetListener(JuceCorvaneLib::IPresetManager::IListener* inListener)
{
    if (mPresetManager)
        mPresetManager->RemoveListener(inListener);
}

void BaseController::MarkPresetEditedByRule(uint32_t inParamId)
{
    // The internal bit is masked off before dividing, so internal and host ids fall into slots
    // alike. With a factor F, id 2F + 5 belongs to slot 2 whether the bit is set or not.
    uint32_t slot = (inParamId & ~kInternalParamBit) / kParamIdSlotFactor;
    if (slot >= kControllerSlotCount)
    {
        CLOG("internal", 4, "out of range slot id ", inParamId);
        // An id beyond the last slot is logged and the edit is charged to slot 0, so the preset
        // still becomes modified.
        slot = 0;
    }
    MarkPresetModified(inParamId, slot, GetParamDescOrDefault(inParamId).mSubPresetIndex);
}

int32_t BaseController::GetRuleSlotInstrument(uint32_t inSlot) const
{
    // An unknown slot answers 0, and GetRuleSlotInstrumentName then looks up the name of
    // instrument 0.
    return inSlot < kControllerSlotCount ? mSlotBanks.at(GetLoadingBankIndex())[inSlot].mInstrumentId : 0;
}

std::string BaseController::GetRuleSlotInstrumentName(uint32_t inSlot) const
{
    return JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::InstrumentId(GetRuleSlotInstrument(inSlot)), true);
}

std::optional<uint32_t> BaseController::GetReservedRuleParamId(uint32_t inIndex, uint32_t inSlot) const
{
    return GetReservedInternalParamId(inIndex, inSlot);
}

// Copies what the poly limiters of bank 0 force into a fixed table of atomics for each slot, which
// GetForcedEngineValue reads without a lock.
void BaseController::PublishForcedEngineValues()
{
    for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
    {
        std::vector<std::pair<uint32_t, float>> values;
        // A slot without a limiter leaves the list empty, which withdraws all its entries below.
        if (const PolyLimiter* limiter = mSlotBanks[0][slot].mPolyLimiter)
            values = limiter->GetForcedValues();
        for (size_t i = 0; i < mForcedEngineValues[slot].size(); ++i)
        {
            ForcedEngineValue& entry = mForcedEngineValues[slot][i];
            // With four entries and two forced values, entries 0 and 1 are filled and 2 and 3 get
            // kNoParamId. Values beyond the size of the table are not published.
            if (i < values.size())
            {
                // The value goes in before the id. The release store on the id pairs with the
                // acquire load in GetForcedEngineValue, so a reader that sees the new id also sees
                // this value or a later one.
                entry.mValue.store(values[i].second, std::memory_order_relaxed);
                entry.mId.store(values[i].first, std::memory_order_release);
            }
            else
                entry.mId.store(kNoParamId, std::memory_order_release);
        }
    }
}

// Gives the forced value if one is published for the id, otherwise the caller's own value
// unchanged.
float BaseController::GetForcedEngineValue(uint32_t inParamId, float inValue) const
{
    const uint32_t slot = (inParamId & ~kInternalParamBit) / kParamIdSlotFactor;
    if (slot >= kControllerSlotCount)
        return inValue;
    for (const ForcedEngineValue& entry : mForcedEngineValues[slot])
        if (entry.mId.load(std::memory_order_acquire) == inParamId)
            return entry.mValue.load(std::memory_order_relaxed);
    return inValue;
}

// Links are applied before locks, so a locked value has the last word over a linked one. The
// result tells only whether a lock changed something; changes made by links are not reported.
bool BaseController::RunSlotParameterRules(uint32_t inSlot)
{
    if (inSlot >= kControllerSlotCount)
        return false;
    const SlotRules& rules = mSlotRules[inSlot];
    for (const auto& rule : rules.mLinkedParams)
        if (auto* link = dynamic_cast<ParamLinked*>(rule.get()))
            link->ReapplyAll();
    bool changed = false;
    for (const auto& rule : rules.mPresetParametersLocks)
        if (auto* lock = dynamic_cast<PresetParametersLock*>(rule.get()))
            changed = lock->ReapplyLockedValues() || changed;
    return changed;
}

} // namespace Corvane::VodizivUdo
