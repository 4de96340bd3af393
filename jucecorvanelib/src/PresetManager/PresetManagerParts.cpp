// Single and multi-part presets around the running plug-in: no conversion while a load is
// under way, the automatic conversion to multi when a multi-only parameter of a single preset
// of the multi instrument is edited, the focused part, macro mappings of parts, part removal.

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include "jucecorvanelib/src/Preset/PresetConversions.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

namespace Corvane::JuceCorvaneLib
{

bool PresetManager::ConvertSingleOnSlot1ToMulti()
{
    if (mRequestInProgress.load())
    {
        PresetLog("preset", 3, "Cannot convert to multi during a preset load");
        return false;
    }
    IPresetManager::ConvertSingleOnSlot1ToMulti();
    return true;
}

bool PresetManager::TurnMultiToSingle(uint32_t slotToRemove)
{
    if (mRequestInProgress.load())
    {
        PresetLog("preset", 3, "Cannot come back to single during a preset load");
        return false;
    }
    return IPresetManager::TurnMultiToSingle(slotToRemove);
}

void PresetManager::SelectPart(uint32_t parameterId, int32_t slot, int32_t child)
{
    IPresetManager::SelectPart(parameterId, slot, child);
    if (mCurrentPreset.mId.mInstrument != int32_t(kMultiInstrumentId) ||
        (parameterId & ~VodizivUdo::kInternalParamBit) >= VodizivUdo::kParamIdSlotFactor ||
        mCurrentPreset.mId.mMode == eMode_Multi)
        return;
    const VodizivUdo::ParamDescriptor* descriptor = nullptr;
    if (const auto* descriptors =
            VodizivUdo::InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(kMultiInstrumentId))
        descriptor = &descriptors->GetDescriptor(parameterId);
    else
        PresetLog("internal", 4, "out of range param id ", parameterId, ". Deduced slot id :", 0);
    if (descriptor == nullptr && mController != nullptr)
        descriptor = &mController->GetFallbackDescriptor();
    // A parameter with a single-part id belongs to the single part: editing it keeps the
    // preset single. The fallback descriptor has none.
    if (descriptor != nullptr && descriptor->mSingleId >= 0)
        return;
    ConvertSingleOnSlot1ToMulti();
}

void PresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool copyToAllParts)
{
    IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(copyToAllParts);
    SetReservedParam5(mCurrentPart);
}

void PresetManager::SetCurrentPart(int32_t part)
{
    IPresetManager::SetCurrentPart(part);
    if (mController == nullptr)
        return;
    if (part > 0)
        mController->ShowPartEditor(uint32_t(part));
    mController->SetMappingFocusedPart(uint32_t(std::max(part, 0)));
}

int32_t PresetManager::UpdateParamMappings()
{
    if (mController == nullptr)
        return 0;
    bool changed = false;
    for (uint32_t set = 0; set < 4; ++set)
    {
        if (mCurrentPreset.mId.mInstrument == int32_t(kMultiInstrumentId))
        {
            changed = mController->RemapMacroSet(1, set) || changed;
            changed = mController->RemapMacroSet(2, set) || changed;
        }
        changed = mController->RemapMacroSet(0, set) || changed;
    }
    return changed ? 1 : 0;
}

std::optional<bool> PresetManager::RemoveCurrentPresetSlot(uint32_t slot)
{
    if (mCurrentPreset.mId.mName.empty() || mCurrentPreset.mId.mBank.empty())
        return std::nullopt;
    return RemoveSlot(mCurrentPreset, slot);
}

} // namespace Corvane::JuceCorvaneLib
