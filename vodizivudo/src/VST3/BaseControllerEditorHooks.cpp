// What the controller passes on to the editor view, the mapping manager and the hardware
// controller's screen when the user edits: widget notices, the edited part, the save indicator.

#include "vodizivudo/src/VST3/BaseController.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

namespace Corvane::VodizivUdo
{

// The editor is built on the first successful call and kept in mEditor, so later calls only ask it
// for a new view.
Steinberg::IPlugView* BaseController::createView(Steinberg::FIDString /*name*/)
{
    if (RefusesHostCalls())
        return nullptr;
    // Comes after the refusal check, so a refused call leaves the message loop alone, and lasts
    // until whichever return is taken.
    const MessageLoopScope hold(mMessageLoop.get());
    if (!mInitialised || mTerminating)
    {
        CLOG("gui", 4, "[createView] the controller is not initialised");
        return nullptr;
    }
    if (!mEditor)
    {
        const auto& create = GetControllerServiceFactories().mEditor;
        if (!create)
        {
            CLOG("gui", 2, "[createView] no editor in this build");
            return nullptr;
        }
        // If the factory yields null, mEditorView keeps its value and the next call tries to build
        // again.
        mEditor = create(*this);
        if (!mEditor)
            return nullptr;
        // A borrowed pointer: mEditor owns the object, so this must not be used once mEditor is
        // reset or replaced.
        mEditorView = mEditor.get();
    }
    // The selectors built with the view record themselves; they are told their mappings after.
    if (mParamMappingMgr)
        mParamMappingMgr->RefreshMappingDisplays(true);
    // A null result takes the same path as a view, so the refresh opened with true is still closed
    // with false.
    Steinberg::IPlugView* view = mEditor->CreateView();
    if (mParamMappingMgr)
        mParamMappingMgr->RefreshMappingDisplays(false);
    // The keyboard's colours follow half a second after the view, once the GUI has settled.
    if (mNKSHostNotifier.IsNKSHost())
        mNKSColorUpdaterTimer.Start(kNKSColourDelay);
    // The hardware's screens are read again with the view (a changed document shows), and the
    // hardware shows the current preset.
    if (IOutputHWManager* hardware = HardwareShowingPresets(); hardware != nullptr && hardware->BuildSysexBrowser("", true))
        hardware->RefreshBrowser(true);
    return view;
}

// Returns 1 when the file was written and 0 on any refusal or failure. An empty inPath selects the
// documents folder and a name built from the instrument, ending in _ParamNames.xml.
uint32_t BaseController::ExportParamNames(const std::string& inPath, uint32_t inSlot)
{
    if (inSlot >= kControllerSlotCount)
        return 0;
    const int32_t instrument = GetSlotInstrumentId(inSlot);
    // Rejected before the id is cast to unsigned below, where -1 would turn into 4294967295.
    if (instrument <= 0)
    {
        CLOG("gui", 4, "[ExportParamNames] no instrument in slot ", inSlot);
        return 0;
    }
    std::string path = inPath;
    if (path.empty())
    {
        std::string documents;
        if (!ExpandSpecialFolder(SpecialFolder::Documents, documents))
            return 0;
        path = documents + "/" + JuceCorvaneLib::GetInstrumentName(JuceCorvaneLib::InstrumentId(instrument), true) +
               "_ParamNames.xml";
    }
    // A standard exception from the dump ends here as a log line and a 0, so callers need only
    // test the result.
    try
    {
        return InstrumentParamDescArray::GetInstance()->DumpXml(path, uint32_t(instrument)) ? 1 : 0;
    }
    catch (const std::exception& error)
    {
        CLOG("gui", 4, "[ExportParamNames] ", error.what());
        return 0;
    }
}

// Tells the editor that its view is gone but keeps mEditor, which createView reuses for the next
// view.
void BaseController::editorDestroyed(Steinberg::Vst::EditorView* editor)
{
    // A view the host releases after the module's end finds nothing to tell.
    if (RefusesHostCalls())
        return;
    const MessageLoopScope hold(mMessageLoop.get());
    CLOG("exit", 0, "In : BaseController:", __LINE__, " [editorDestroyed] ");
    if (mEditor)
        mEditor->OnViewDestroyed(editor);
}

void BaseController::editorAttached(Steinberg::Vst::EditorView* /*editor*/)
{
    CLOG("init", 0, "In : BaseController:", __LINE__, " [editorAttached] ");
    // Views are counted because more than one can be attached: with two open, removing one leaves
    // 1 and the GUI stays visible.
    ++mAttachedEditorViews;
    SetGuiVisible(true);
}

void BaseController::editorRemoved(Steinberg::Vst::EditorView* /*editor*/)
{
    CLOG("exit", 0, "In : BaseController:", __LINE__, " [editorRemoved] ");
    // A removal without a matching attach leaves the count at zero instead of taking it below.
    if (mAttachedEditorViews > 0)
        --mAttachedEditorViews;
    if (mAttachedEditorViews == 0)
        SetGuiVisible(false);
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
    // Part 0 is refused here, while SetMappingFocusedPart accepts it. Valid parts run from 1 to
    // kControllerSlotCount - 1.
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
    // Focusing part 0 while the mapping manager's current slot is another one ends assign mode.
    // Moving the focus to any other part leaves the mode as it is.
    if (inPart == 0 && mParamMappingMgr->GetCurrentSlot() != 0)
        mParamMappingMgr->SetAssignMode(false);
}

bool BaseController::HasMacroWithAssignedTarget() const
{
    return mParamMappingMgr && mParamMappingMgr->HasMacroWithAssignedTarget();
}

bool BaseController::HasMacroWithSpecialTarget() const
{
    return mParamMappingMgr && mParamMappingMgr->HasMacroWithSpecialTarget();
}

void BaseController::LoadCurrentMappingSlot(uint32_t inSlot, uint64_t inIndex, bool inSingle)
{
    if (mParamMappingMgr)
        mParamMappingMgr->ReloadSlotMacros(inSlot, inIndex, inSingle);
}

// Only a query, despite its name: it hands nothing on, and answers whether the preset information
// is being edited. Without a preset manager the answer is false.
bool BaseController::ForwardToPresetManager() const
{
    return mPresetManager && mPresetManager->IsPresetInfoEdited();
}

// Callers get a record in every case. Without a preset manager it is a default-constructed one.
JuceCorvaneLib::PresetData BaseController::GetCurrentPresetRecord() const
{
    return mPresetManager ? mPresetManager->GetCurrentPresetData() : JuceCorvaneLib::PresetData();
}

// Derives the indicator from the preset manager's modified state, so it can switch it on or off.
// Without a preset manager it goes off. The state is set before the refresh so that the screen is
// drawn with the new one.
void BaseController::UpdateHardwareSaveIndicator()
{
    if (!mOutputHWManager)
        return;
    mOutputHWManager->SetSaveIndicator(mPresetManager && mPresetManager->IsModified());
    mOutputHWManager->RefreshScreen();
    mOutputHWManager->UpdateSaveLed(false);
}

// The preset is refreshed first and the indicator is then worked out again, since the preset now
// shown may differ in its modified state.
void BaseController::ShowCurrentPresetOnHardware()
{
    IOutputHWManager* hardware = HardwareShowingPresets();
    if (hardware == nullptr)
        return;
    hardware->RefreshPreset(false);
    UpdateHardwareSaveIndicator();
}

// Switches the indicator on without asking the preset manager, and never off;
// UpdateHardwareSaveIndicator does that. Leaving early when it is already on spares the hardware a
// screen refresh for each further edit.
void BaseController::MarkHardwareSaveIndicator()
{
    if (!mOutputHWManager || mOutputHWManager->GetSaveIndicator())
        return;
    mOutputHWManager->SetSaveIndicator(true);
    mOutputHWManager->RefreshScreen();
    mOutputHWManager->UpdateSaveLed(false);
}

} // namespace Corvane::VodizivUdo
