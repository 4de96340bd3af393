// Services around the reserved parameters: their presence, rules attached to them, the GUI
// visibility the editor reports and the hardware-controller choice reset.

#include "vodizivudo/src/VST3/BaseController.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

namespace Corvane::VodizivUdo
{

namespace
{
// Runs the action on the reserved parameter's id when the slot has that parameter; answers
// whether it has.
template <typename Action>
bool WithReservedId(std::optional<uint32_t> inId, Action inAction)
{
    // Presence alone is tested, not the value, so a parameter whose id is 0 still gets its action.
    if (inId)
        inAction(*inId);
    return inId.has_value();
}
} // namespace

bool BaseController::HasReservedInternalParam(uint32_t inIndex, uint32_t inSlot) const
{
    return GetReservedInternalParamId(inIndex, inSlot).has_value();
}

bool BaseController::HasReservedHostParam(uint32_t inIndex, uint32_t inSlot) const
{
    return GetReservedHostParamId(inIndex, inSlot).has_value();
}

// Gives false when the slot has no such parameter, and then nothing is attached. A rule attached
// here is taken off by DetachParamActionFromReservedInternal with the same index, slot and action
// pointer.
bool BaseController::AttachParamActionToReservedInternal(uint32_t inIndex, uint32_t inSlot, IParamAction* inAction)
{
    return WithReservedId(GetReservedInternalParamId(inIndex, inSlot),
                          [&](uint32_t id) { AttachParamAction(id, inAction); });
}

bool BaseController::AttachParamActionToReservedSlotParam(uint32_t inIndex, uint32_t inSlot, IParamAction* inAction)
{
    return WithReservedId(GetReservedSlotParamId(inIndex, inSlot),
                          [&](uint32_t id) { AttachParamAction(id, inAction); });
}

bool BaseController::DetachParamActionFromReservedInternal(uint32_t inIndex, uint32_t inSlot, IParamAction* inAction)
{
    return WithReservedId(GetReservedInternalParamId(inIndex, inSlot),
                          [&](uint32_t id) { UnregisterListener(id, inAction); });
}

bool BaseController::DetachParamActionFromReservedSlotParam(uint32_t inIndex, uint32_t inSlot, IParamAction* inAction)
{
    return WithReservedId(GetReservedSlotParamId(inIndex, inSlot),
                          [&](uint32_t id) { UnregisterListener(id, inAction); });
}

// Only slot 0 is looked up. Without the parameter the reset does nothing.
void BaseController::ResetMidiControllerParam()
{
    if (const auto id = GetReservedInternalParamId(ReservedInternal::kMidiController, 0))
        ForceParamValue(SourceKind::kFramework, *id, ParamValue(0.0f));
}

bool BaseController::IsSlotGuiVisible(uint32_t inSlot) const
{
    // The range test comes first, so an unknown slot counts as not visible instead of reading past
    // the array.
    return inSlot < mGuiVisible.size() && mGuiVisible[inSlot].load() != 0;
}

void BaseController::SetSlotGuiVisible(uint32_t inSlot)
{
    if (inSlot >= mGuiVisible.size())
        return;
    // The flag is set before the parameter is forced, so code that reacts to the parameter already
    // finds the slot visible.
    mGuiVisible[inSlot].exchange(1);
    ForceSlotGuiVisibleParam(inSlot, 1.0f);
}

void BaseController::ClearSlotGuiVisible(uint32_t inSlot, bool inNotify)
{
    if (inSlot >= mGuiVisible.size())
        return;
    mGuiVisible[inSlot].exchange(0);
    // The flag is cleared in every case. The parameter follows only if the caller wants it and the
    // controller is not terminated.
    if (inNotify && !mTerminated)
        ForceSlotGuiVisibleParam(inSlot, 0.0f);
}

void BaseController::ForceSlotGuiVisibleParam(uint32_t inSlot, float inValue)
{
    const auto id = GetReservedInternalParamId(ReservedInternal::kGuiVisible, inSlot);
    // A slot can have a reserved id with no parameter registered under it; nothing is forced then.
    if (id && FindParameter(*id) != nullptr)
        ForceParamValue(SourceKind::kFramework, *id, ParamValue(inValue));
}

bool BaseController::BuildSlotGui(uint32_t inSlot, const std::string& inInstrument, bool inLight, bool inCaseCheck)
{
    return mEditor != nullptr && mEditor->BuildSlotGui(inSlot, inInstrument, inLight, inCaseCheck);
}

// Sets the flag and parameter of slot 0, then does the same for the part currently selected in the
// preset manager.
void BaseController::SetGuiVisible(bool inVisible)
{
    const ParamValue visible(inVisible ? 1.0f : 0.0f);
    mGuiVisible[0].exchange(inVisible ? 1 : 0);
    // Before initialisation only the slot 0 flag is kept and no parameter is touched.
    if (!mInitialised)
        return;
    const auto id = GetReservedInternalParamId(ReservedInternal::kGuiVisible, 0);
    if (!id)
        return;
    ForceParamValue(SourceKind::kFramework, *id, visible);
    const int32_t part = mPresetManager ? mPresetManager->GetCurrentPart() : 0;
    // Part 0 was handled above, and a negative part is dropped before the cast to unsigned. With
    // part 3 current and a UI builder for it, slots 0 and 3 both change.
    if (part < 1 || part >= int32_t(kControllerSlotCount) || !HasSlotUIBuilder(uint32_t(part)))
        return;
    mGuiVisible[size_t(part)].exchange(inVisible ? 1 : 0);
    ForceSlotGuiVisibleParam(uint32_t(part), inVisible ? 1.0f : 0.0f);
}

} // namespace Corvane::VodizivUdo
