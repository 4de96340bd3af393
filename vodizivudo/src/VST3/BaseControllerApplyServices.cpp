// Services of the parameter application: part transfers, hardware and screen-reader messages,
// MIDI-controller parameter tests, the slots' settings records, GUI-building flags and engine
// value overrides. Message thread.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"

namespace Corvane::VodizivUdo
{

namespace
{
// Clears the internal bit before dividing, so an internal id and its public counterpart give the
// same slot. The quotient has no upper bound here: check it against kControllerSlotCount before
// indexing mSlotBanks.
uint32_t SlotOf(uint32_t inId)
{
    return (inId & ~kInternalParamBit) / kParamIdSlotFactor;
}
} // namespace

// Writes outValue only when it returns true, so the caller's loop over parts 1 and 2 can pass one
// variable and keep the value of the part that did toggle.
bool BaseController::ToggleSlotTransferParam(const BaseParameter& inParam, uint32_t inId, uint32_t inPart,
                                             float& outValue)
{
    const auto twin =
        GetParamIdFromName("SlotTransfer" + std::to_string(inPart) + "_" + inParam.GetDescriptor().mName, 0);
    if (!twin)
        return false;
    // Each parameter toggles its twin once, until the mapping manager empties its list.
    if (mParamMappingMgr && mParamMappingMgr->AddTransferredParam(inId))
        return false;
    const BaseParameter* param = FindParameter(*twin);
    if (param == nullptr || !param->GetValue().IsFloat())
        return false;
    // The twin is flipped from its own value, not from the value just applied to inParam: 0
    // becomes 1, which the caller announces as "On", and 1 becomes 0, announced as "Off".
    outValue = 1.0f - param->GetValue().GetFloat();
    ForceParamValue(SourceKind::kFramework, *twin, ParamValue(outValue));
    return true;
}

void BaseController::ShowHardwareMessage(const std::string& inText)
{
    if (mOutputHWManager)
        mOutputHWManager->ShowScreenMessage(inText);
}

void BaseController::AnnounceForAccessibility(const std::string& inText)
{
    if (IsAccessibilityEnabled() && mEditorView != nullptr)
        mEditorView->AnnounceForAccessibility(inText);
}

bool BaseController::IsMidiControllerChannelParam(uint32_t inId, uint32_t inEntry) const
{
    if (inEntry >= kVst3MidiControllerCount)
        return false;
    // An id counts only when its found flag is set, so an entry that was not found can't match by
    // chance.
    const MidiControllerIds& ids = mParamIdBanks[GetLoadingBankIndex()].MidiController(inEntry);
    if (ids.mFound && ids.mId == inId)
        return true;
    for (uint32_t channel = 0; channel < kMidiChannelCount; ++channel)
        if (ids.mChannelFound[channel] && ids.mChannelIds[channel] == inId)
            return true;
    return false;
}

// ApplyParamValueTo calls this after SetValue, because it reads the value back from the parameter.
// The record is keyed by parameter name, not by id.
void BaseController::UpdatePresetDataFromParam(uint32_t inId)
{
    const uint32_t slot = SlotOf(inId);
    const BaseParameter* param = FindParameter(inId);
    if (slot >= kControllerSlotCount || param == nullptr)
        return;
    Preferences& preferences = mSlotBanks[0][slot].mPreferences;
    const std::string& name = param->GetDescriptor().mName;
    const ParamValue& value = param->GetValue();
    if (value.IsFloat())
        preferences.SetParamPref(name, value.GetFloat());
    else
        preferences.SetDataPref(name, value.GetData(), size_t(value.GetSize()));
}

// A plain flag, not a counter: after two calls with true, a single false ends the building state.
// While it is set, MarksPresetModified refuses edits of every slot.
void BaseController::SetSlotGuiBuilding(uint32_t inSlot, bool inBuilding)
{
    if (inSlot < kControllerSlotCount)
        mSlotBanks[0][inSlot].mGuiBuilding = inBuilding;
}

bool BaseController::IsAnySlotGuiBuilding() const
{
    for (const SlotData& slot : mSlotBanks[0])
        if (slot.mGuiBuilding)
            return true;
    return false;
}

bool BaseController::SetEngineValueOverride(uint32_t inSlot, uint32_t inId, float inValue)
{
    if (inSlot >= kControllerSlotCount || inId == kNoParamId)
        return false;
    // The first free entry is only remembered while the scan goes on, since inId may sit further
    // along. With entries {5, free, 9}, a call for 9 updates the third and leaves the second free.
    SlotData::EngineValueOverride* free = nullptr;
    for (SlotData::EngineValueOverride& entry : mSlotBanks[0][inSlot].mEngineValueOverrides)
    {
        if (entry.mId == inId)
        {
            entry.mValue = inValue;
            return true;
        }
        if (entry.mId == kNoParamId && free == nullptr)
            free = &entry;
    }
    if (free == nullptr)
    {
        CLOG("parameters", 3, "[SetEngineValueOverride] slot ", inSlot, " holds no more overrides: ", inId, " refused");
        return false;
    }
    *free = {inId, inValue};
    return true;
}

void BaseController::ClearEngineValueOverrides(uint32_t inSlot)
{
    if (inSlot < kControllerSlotCount)
        mSlotBanks[0][inSlot].mEngineValueOverrides.fill({});
}

} // namespace Corvane::VodizivUdo
