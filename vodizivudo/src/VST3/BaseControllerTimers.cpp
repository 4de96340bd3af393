// The message listener's timers as the controller runs them: starting and stopping them from any
// thread, and the work of each (engine release, browser selection, editor focus, long press,
// sound preview).

#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/PresetBrowserSetup.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/BaseControllerMessageListener.h"

#include <utility>

namespace Corvane::VodizivUdo
{

namespace
{
// The one controller whose long press on a complete two-part preset edits the split point.
const char* const kSplitPromptController = "Tastra Essential mk3";
const char* const kMidiControllerSetting = "MidiController";

} // namespace

// Safe to call off the message thread: the call then posts itself and returns, so the timer is not
// yet running when the caller continues. The range check comes first because the id later indexes
// kIntervalsMs.
void BaseController::StartMessageTimer(int32_t inTimerId)
{
    if (!MessageTimer::IsValid(inTimerId))
    {
        CLOG("message", 3, "[StartMessageTimer] no timer ", inTimerId);
        return;
    }
    if (!IsMessageThread())
    {
        PostTask([this, inTimerId] { StartMessageTimer(inTimerId); });
        return;
    }
    // Tested only after the thread hop, so a posted start sees the listener as it is when the task
    // runs, not when it was requested.
    if (!mMessageListener)
    {
        CLOG("message", 2, "[StartMessageTimer] no message listener: timer ", inTimerId, " not started");
        return;
    }
    mMessageListener->startTimer(inTimerId, MessageTimer::kIntervalsMs[inTimerId]);
}

// From another thread the stop is only queued, so the timer may still fire before the posted task
// runs.
void BaseController::StopMessageTimer(int32_t inTimerId)
{
    if (!MessageTimer::IsValid(inTimerId))
        return;
    if (!IsMessageThread())
    {
        PostTask([this, inTimerId] { StopMessageTimer(inTimerId); });
        return;
    }
    if (mMessageListener)
        mMessageListener->stopTimer(inTimerId);
}

bool BaseController::IsMessageTimerRunning(int32_t inTimerId) const
{
    return mMessageListener && mMessageListener->isTimerRunning(inTimerId);
}

bool BaseController::IsSwapCompletionTimerRunning() const
{
    return IsMessageTimerRunning(MessageTimer::kEngineRelease);
}

// Each tick advances the pending swaps; a false result from CompleteEngineSwaps ends the timer.
void BaseController::RunEngineReleaseTimer()
{
    if (!CompleteEngineSwaps())
        StopMessageTimer(MessageTimer::kEngineRelease);
}

void BaseController::RefreshBrowserSelection(bool inStop)
{
    // The timer stops even when the browser is missing: a throw every second helps nobody.
    struct StopOnExit
    {
        BaseController& mController;
        bool mStop;
        // Runs on each way out of the function, early returns and exceptions included, which is
        // why the object is declared before the first check. With inStop false it leaves both the
        // timer and mBrowseTimerFired untouched.
        ~StopOnExit()
        {
            if (!mStop)
                return;
            mController.StopMessageTimer(MessageTimer::kBrowserSelection);
            mController.mBrowseTimerFired = true;
        }
    } stopOnExit{*this, inStop};

    if (!mPresetManager)
        return;
    auto* browser = BrowserOf(*mPresetManager);
    if (browser == nullptr)
        return;
    const JuceCorvaneLib::BrowseNode* category = browser->GetCurrentBrowseNode();
    // While browsing, only a ListItem node lets the selection through; with no node or another
    // kind, the pending selection stays uncommitted.
    if (browser->IsBrowsing() && (category == nullptr || category->mKind != JuceCorvaneLib::BrowseNodeKind::ListItem))
        return;
    // The commit comes before the id is read, so the id reflects the browser's state after the
    // commit.
    const int32_t index = browser->CommitPendingSelection();
    const JuceCorvaneLib::PresetDataId preset = browser->GetCurrentPresetId();
    // The output hardware gets the first chance at the preset. The browser selects it itself only
    // when there is no manager or the offer returns false.
    if (!mOutputHWManager || !mOutputHWManager->OfferPresetSelection(index, preset))
        browser->SelectPreset(preset);
}

// Reads and clears in one step: after a stopping refresh the first call returns true and later
// ones false until the next such refresh.
bool BaseController::TakeBrowseTimerFired()
{
    return std::exchange(mBrowseTimerFired, false);
}

void BaseController::RunEditorFocusTimer()
{
    if (mEditorView == nullptr || !mEditorView->HasRootComponent())
        return;
    if (!mEditorView->RootHasKeyboardFocus())
        mEditorView->GrabRootKeyboardFocus();
    // Focus is queried again because a grab may not succeed; until it does, the timer keeps
    // running and the next tick tries again.
    if (mEditorView->RootHasKeyboardFocus())
        StopMessageTimer(MessageTimer::kEditorFocus);
}

void BaseController::RunLongPressTimer()
{
    // The timer runs until the button is released; the press acts once.
    if (mLongPressHandled)
        return;
    // Stays set until TakeLongPressHandled clears it; without that call, later long presses would
    // do nothing.
    mLongPressHandled = true;
    const bool twoParts = IsCurrentPresetTwoPart();
    if (twoParts && mOutputHWManager && GetCurrentMidiControllerName() == kSplitPromptController)
        mOutputHWManager->ShowSplitPointPrompt();
    else
        CyclePartSelection();
}

bool BaseController::TakeLongPressHandled()
{
    return std::exchange(mLongPressHandled, false);
}

void BaseController::RunSoundPreviewTimer()
{
    if (!ServicePreviewTimer())
        StopMessageTimer(MessageTimer::kSoundPreview);
}

bool BaseController::ServicePreviewTimer()
{
    return mPreviewPlayer && mPreviewPlayer->ServicePreviewTimer();
}

void BaseController::SetSoundPreviewUrl(const std::string& inUrl)
{
    if (mPreviewPlayer)
        mPreviewPlayer->SetUrl(inUrl);
}

std::string BaseController::GetCurrentMidiControllerName() const
{
    // A missing setting gives an empty name, which cannot match kSplitPromptController, so a long
    // press then cycles the parts.
    const auto entry = mSettings.find(kMidiControllerSetting);
    return entry != mSettings.end() ? entry->second : std::string();
}

} // namespace Corvane::VodizivUdo
