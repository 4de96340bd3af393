// What the controller passes on to the editor view, the mapping manager and the hardware
// controller's screen when the user edits: widget notices, the edited part, the save indicator.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"

namespace Corvane::VodizivUdo
{

namespace
{
constexpr float kSaveLedLevel = 0.5f;
}

void BaseController::NotifyGuiValueSet(uint32_t inParamId, float inExtra)
{
    if (mEditorView != nullptr)
        mEditorView->OnGuiValueSet(inParamId, inExtra);
}

void BaseController::NotifyGuiEditBegan(uint32_t inParamId, float inExtra)
{
    if (mEditorView != nullptr)
        mEditorView->OnGuiEditBegan(inParamId, inExtra);
}

void BaseController::NotifyGuiEditEnded(uint32_t inParamId, float inExtra)
{
    if (mEditorView != nullptr)
        mEditorView->OnGuiEditEnded(inParamId, inExtra);
}

void BaseController::ShowPartEditor(uint32_t inPart)
{
    if (inPart == 0 || inPart >= kControllerSlotCount)
    {
        CLOG("gui", 4, "[ShowPartEditor] no part ", inPart);
        return;
    }
    if (mEditorView == nullptr)
    {
        CLOG("gui", 0, "[ShowPartEditor] editor not available: part ", inPart, " not shown");
        return;
    }
    mEditorView->ShowPartEditor(inPart);
}

void BaseController::SetMappingFocusedPart(uint32_t inPart)
{
    if (inPart >= kControllerSlotCount)
    {
        CLOG("gui", 4, "[SetMappingFocusedPart] no part ", inPart);
        return;
    }
    if (!mParamMappingMgr)
    {
        CLOG("gui", 0, "[SetMappingFocusedPart] mapping manager not available");
        return;
    }
    mParamMappingMgr->SetFocusedPart(inPart);
    if (inPart == 0 && mParamMappingMgr->GetCurrentSlot() != 0)
        mParamMappingMgr->SetAssignMode(false);
}

bool BaseController::ForwardToPresetManager() const
{
    return mPresetManager && mPresetManager->IsPresetInfoEdited();
}

JuceCorvaneLib::PresetData BaseController::GetCurrentPresetRecord() const
{
    return mPresetManager ? mPresetManager->GetCurrentPresetData() : JuceCorvaneLib::PresetData();
}

void BaseController::UpdateHardwareSaveIndicator()
{
    if (!mOutputHWManager)
        return;
    mOutputHWManager->SetSaveIndicator(mPresetManager && mPresetManager->IsModified());
    mOutputHWManager->RefreshScreen();
    mOutputHWManager->UpdateSaveLed(kSaveLedLevel);
}

void BaseController::MarkHardwareSaveIndicator()
{
    if (!mOutputHWManager || mOutputHWManager->GetSaveIndicator())
        return;
    mOutputHWManager->SetSaveIndicator(true);
    mOutputHWManager->RefreshScreen();
    mOutputHWManager->UpdateSaveLed(kSaveLedLevel);
}

} // namespace Corvane::VodizivUdo
