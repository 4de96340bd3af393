// A part about to receive another instrument on the message thread: what belonged to the
// instrument it held goes (its settings are saved first, its GUI is taken down, its rules and
// its place in the edited preset go), and the preset manager learns whether the edited preset
// still plays one part only.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/ControllerPresetBinding.h"

namespace Corvane::VodizivUdo
{

namespace
{
// Instruments whose presets hold parts (the two editions of the multi-part container).
constexpr int32_t kPartPresetKinds[] = {1, 60};
} // namespace

void BaseController::PrepareSlotForInstrument(uint32_t inSlot)
{
    if (inSlot == 0 || inSlot >= kControllerSlotCount)
        return;
    SlotData& slot = mSlotBanks[0][inSlot];
    if (slot.mInstrumentId != 0 && !slot.mPreferences.GetPath().empty())
        slot.mPreferences.Save();
    if (mPresetManager)
        mPresetManager->RemoveCurrentPresetSlot(inSlot);
    if (mEditorView != nullptr)
        mEditorView->UnloadSlotGui(inSlot, false);
    // The rules leave the parameters they listen to while those still exist.
    mSlotRules[inSlot].Clear();
    LinkSlotRules();
}

void BaseController::UpdateSinglePartFlag(int32_t inInstrumentId)
{
    if (!mPresetManager)
        return;
    const JuceCorvaneLib::PresetDataId& current = mPresetManager->GetCurrentPreset().mId;
    bool partKind = false;
    for (const int32_t kind : kPartPresetKinds)
        partKind = partKind || current.mInstrument == kind;
    const bool twoParts = mPresetBinding != nullptr && mPresetBinding->IsMultiPartMode() && partKind &&
                          current.mInstrumentPart1 != 0 && current.mInstrumentPart2 != 0;
    mPresetManager->SetSinglePart(!twoParts && inInstrumentId != 0);
}

} // namespace Corvane::VodizivUdo
