// Undo recording around preset loads and the controller's undo switches: a preset load enters
// the history as one change, whatever the number of parameters it sets.

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/PresetUndoableChange.h"

namespace Corvane::VodizivUdo
{

JuceCorvaneLib::PresetData BaseController::CapturePresetRecord() const
{
    JuceCorvaneLib::PresetData record = BuildStateRecord();
    // Values that only presets carry come back too.
    CollectParamValues(record, kFlagSavedInPreset);
    record.mId = mLastPresetData.mId;
    record.mChildren = mLastPresetData.mChildren;
    record.mChildrenSubLists = mLastPresetData.mChildrenSubLists;
    return record;
}

std::string BaseController::GetBrowserEntryName() const
{
    // The preset browser's current row; without a browser (or a row) the selection has no name,
    // and the load is still recorded: an undo step must not depend on the browser being shown.
    const JuceCorvaneLib::PresetBrowserController* browser = FindBrowser(mPresetManager.get());
    return browser != nullptr ? browser->GetCurrentPresetId().mName : std::string();
}

void BaseController::BeginPresetLoadRecording(int32_t inPart)
{
    if (mRecordingPresetLoad || mUndoSystem.IsApplying() || mStateBeingApplied || !mInitialised || !mUndoEnabled)
        return;
    mUndoWasEnabled = mUndoSystem.IsRecordingEnabled();
    // The individual parameter changes of the load are not recorded.
    mUndoSystem.SetRecordingEnabled(false);
    mPresetLoadPart = inPart;
    mPresetBefore = CapturePresetRecord();
    // The preset manager's mark: it also hears of changes the controller's flag misses.
    mPresetLoadModifiedFlag = mPresetManager ? mPresetManager->IsModified() : mPresetModified;
    mRecordingPresetLoad = true;
    mPresetNameBefore = GetBrowserEntryName();
}

void BaseController::EndPresetLoadRecording(const std::string& inText)
{
    if (!mUndoEnabled)
        return;
    if (mStateBeingApplied || !mInitialised)
    {
        mUndoSystem.Clear();
        return;
    }
    if (!mRecordingPresetLoad)
        return;
    if (mUndoSystem.IsApplying())
    {
        // An undo step started while the load ran: the load is not recorded, but recording
        // must not stay switched off.
        mUndoSystem.SetRecordingEnabled(mUndoWasEnabled);
        mRecordingPresetLoad = false;
        mPresetLoadPart = 0;
        return;
    }
    mPresetAfter = CapturePresetRecord();
    // A load whose rules changed values ends modified; a redo marks it so again.
    const bool modifiedAfter = mPresetManager ? mPresetManager->IsModified() : mPresetModified;
    const std::string nameAfter = GetBrowserEntryName();
    mUndoSystem.SetRecordingEnabled(mUndoWasEnabled);
    auto apply = [this](const JuceCorvaneLib::PresetData& inData, bool inModified) {
        // Applied as a load is: who hears the loading state's end (the A/B comparison, whose
        // two versions become the sound applied) hears it here too.
        if (mPresetManager)
            mPresetManager->SetPresetLoading(true, false);
        ApplyPresetValues(inData);
        RememberLastPreset(inData);
        mPresetModified = inModified;
        if (!mPresetManager)
            return;
        // The preset the values come from is the current one again, and the browser shows it.
        mPresetManager->SetCurrentPresetId(inData.mId, 0);
        mPresetManager->SetPresetLoading(false, false);
        mPresetManager->SetModified(false);
        mPresetManager->NotifyCurrentPresetChanged();
        if (JuceCorvaneLib::PresetBrowserController* browser = FindBrowser(mPresetManager.get()))
            browser->SelectPreset(inData.mId);   // selects the row; loads nothing
        if (inModified)
            mPresetManager->MarkPresetModified(0, 0, -1);
    };
    mUndoSystem.AddChange(std::make_unique<PresetUndoableChange>(apply, mPresetLoadModifiedFlag, modifiedAfter,
                                                                 mPresetBefore, mPresetAfter, mPresetLoadPart,
                                                                 mPresetNameBefore, nameAfter, inText));
    mPresetLoadPart = 0;
    mRecordingPresetLoad = false;
}

void BaseController::CancelPresetLoadRecording()
{
    if (!mRecordingPresetLoad)
        return;
    mUndoSystem.SetRecordingEnabled(mUndoWasEnabled);
    mRecordingPresetLoad = false;
    mPresetLoadPart = 0;
}

void BaseController::SetUndoEnabled(bool inEnabled, bool inClearWhenDisabled)
{
    mUndoEnabled = inEnabled;
    // A preset load being recorded holds the history's recording off; it restores this flag.
    if (mRecordingPresetLoad)
        mUndoWasEnabled = inEnabled;
    else
        mUndoSystem.SetRecordingEnabled(inEnabled);
    if (inClearWhenDisabled && !inEnabled)
        mUndoSystem.Clear();
}

void BaseController::AddUndoListener(UndoSystem::Listener* inListener)
{
    mUndoSystem.AddListener(inListener);
}

void BaseController::RemoveUndoListener(UndoSystem::Listener* inListener)
{
    mUndoSystem.RemoveListener(inListener);
}

} // namespace Corvane::VodizivUdo
