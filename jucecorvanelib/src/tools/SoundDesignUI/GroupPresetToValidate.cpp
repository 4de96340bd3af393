/*
 * Shows one kind of validation finding and drives its correction. The list recycles its row
 * components through Update, and each row hands its clicks back to the group, to load a preset or
 * to fix one finding. "Fix All" runs in steps on the message thread: buttonClicked claims the
 * controller's task state, timerCallback corrects one finding per tick, and EndFixAll marks the
 * task finished. That shared state is also what RefuseWhileBusy tests, so a second fix cannot
 * start in between.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/GroupPresetToValidate.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetValidationReport.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/BottomInfoBar.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabPresetValidator.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <map>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

std::string GetCheckKindName(int32_t kind)
{
    const std::string label = GetValidationErrorLabel(kind);
    // Kinds without a label of their own are still listed, by number.
    return label.empty() ? "Check " + std::to_string(kind) : label;
}

std::string GetFixHelpText(int32_t kind)
{
    static const std::map<int32_t, std::string> help = {
        {10, "Remove characteristics not authorized."},
        {11, "Force the type according to the subtype."},
        {12, "Reset Min-Max to 0-1 and change macro value while keeping the parameter value when it's possible"},
        {13, "Reset invalid (invisible) macro on slot 0, keep existing macros on slot 1."},
        {14, "Set Parts to Active."},
    };
    const auto found = help.find(kind);
    return found == help.end() ? std::string() : found->second;
}

// ---- row ----

CustomLabelListener::CustomLabelListener(GroupPresetToValidate* group, int row, std::string presetPath)
    : mGroup(group), mRow(row), mPresetPath(std::move(presetPath))
{
    setEditable(false, false, false);
}

void CustomLabelListener::mouseDown(const juce::MouseEvent& event)
{
    if (mGroup == nullptr)
        return;
    // The label covers the whole row and takes its clicks, so the selection has to be forwarded to
    // the list by hand.
    mGroup->GetList().selectRowsBasedOnModifierKeys(mRow, event.mods, false);
    // A double click arrives here twice: with count 1 it only selects, with count 2 it also loads.
    if (event.getNumberOfClicks() > 1)
        mGroup->LoadPreset(mPresetPath);
}

LinePresetToValidate::LinePresetToValidate(GroupPresetToValidate* group, const PresetCheckResult& result, int row,
                                           bool mayFix)
    : mResult(result), mGroup(group), mMayFix(mayFix), mMessageLabel(group, row, result.path)
{
    mMessageLabel.setText(ToJuceString(result.message), juce::dontSendNotification);
    mMessageLabel.setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF));
    addAndMakeVisible(mMessageLabel);
    if (mMayFix)
    {
        mFixButton.setButtonText("Fix");
        mFixButton.addListener(this);
        addAndMakeVisible(mFixButton);
    }
    mFixButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF47464d));
    mFixButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xFFFFFFFF));
    mFixButton.setLookAndFeel(&mLookAndFeel);
}

// The look and feel is a member of this row, so the button lets go of it before either is
// destroyed.
LinePresetToValidate::~LinePresetToValidate() { mFixButton.setLookAndFeel(nullptr); }

// Serves new and recycled rows alike. The list reuses a component for another index while
// scrolling, so the finding, the index and the path must change together, or a click would act on
// the finding shown before. Selected text turns black because paintListBoxItem fills that row
// white.
void LinePresetToValidate::Update(const PresetCheckResult& result, int row, bool selected)
{
    mResult = result;
    mMessageLabel.setText(ToJuceString(result.message), juce::dontSendNotification);
    mMessageLabel.mRow = row;
    mMessageLabel.mPresetPath = result.path;
    mMessageLabel.setColour(juce::Label::textColourId, selected ? juce::Colour(0xFF000000) : juce::Colour(0xFFFFFFFF));
}

void LinePresetToValidate::resized()
{
    const int w = getWidth(), h = getHeight();
    mMessageLabel.setBounds(0, 0, w, h);
    // The button was added after the label and so lies on top of its right end. At a row height of
    // 25 it starts at y 1 and is 22 high.
    if (mMayFix)
        mFixButton.setBounds(w - int(mFixButtonWidth), h / 16, int(mFixButtonWidth), h - h / 8);
}

void LinePresetToValidate::buttonClicked(juce::Button* button)
{
    if (button == &mFixButton && mGroup != nullptr)
        mGroup->FixOne(mResult);
}

// ---- group ----

GroupPresetToValidate::GroupPresetToValidate(int32_t kind, const std::list<PresetCheckResult>& results, bool mayFix,
                                             SoundDesignerModeController* controller, TabPresetValidator* tab,
                                             float width, float heightLimit)
    : mTab(tab), mMayFix(mayFix), mController(controller), mResults(results.begin(), results.end()), mKind(kind)
{
    mList.setModel(this);
    const std::string name = GetCheckKindName(kind);
    // Without an explanation mHelpText stays empty, and mouseEnter and mouseExit then leave the
    // status bar alone.
    if (const std::string help = GetFixHelpText(kind); !help.empty())
        mHelpText = "[HELP] " + help;
    // The caller's wish holds only if a preset manager exists and reports sound-design mode;
    // otherwise "Fix All" is not set up.
    if (mMayFix)
        mMayFix = controller != nullptr && controller->mPresetManager != nullptr &&
                  controller->mPresetManager->IsSoundDesignMode();
    if (mMayFix && !mResults.empty())
    {
        mFixAllButton.addListener(this);
        // Lets the group receive the button's enter and exit events, which drive the help text.
        mFixAllButton.addMouseListener(this, false);
        mFixAllButton.setName(ToJuceString(name));
        mFixAllButton.setButtonText("Fix All");
        mFixAllButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
        mFixAllButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xFFFFFFFF));
        mFixAllButton.setLookAndFeel(&mLookAndFeel);
        addAndMakeVisible(mFixAllButton);
    }
    mFoldButton.setLookAndFeel(&mLookAndFeel);
    mFoldButton.addListener(this);
    addAndMakeVisible(mFoldButton);
    mTitle.setFont(juce::Font(20.0f, juce::Font::plain));
    mTitle.setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF));
    mTitle.setText(ToJuceString(name + " (" + std::to_string(mResults.size()) + ") "),
                   juce::dontSendNotification);
    addAndMakeVisible(mTitle);
    addAndMakeVisible(mList);
    mList.setColour(juce::ListBox::outlineColourId, juce::Colour(0xFF808080));
    mList.setColour(juce::ListBox::backgroundColourId, mListBackground);
    mList.setOutlineThickness(1);
    mList.setMultipleSelectionEnabled(false);
    mList.setRowHeight(mRowHeight);
    mList.updateContent();
    mList.getVerticalScrollBar().setLookAndFeel(&mLookAndFeel);
    mList.getViewport()->setScrollBarThickness(10);
    // With a limit of 800, 10 findings need 250 pixels of rows and the group becomes 275 high. 40
    // findings would need 1000, so the group takes half the limit plus the margin, 405, and its
    // list scrolls.
    const int rows = int(mResults.size()) * mRowHeight;
    const int height = float(rows) < heightLimit ? rows + mHeaderHeight + mBottomMargin
                                                 : int(heightLimit * 0.5f) + mBottomMargin;
    setSize(int(width) - 20, height);
}

GroupPresetToValidate::~GroupPresetToValidate()
{
    // Whatever points back into this object is cut before the members go: the timer, the list's
    // model, the mouse listener and the look-and-feel pointers.
    stopTimer();
    mList.setModel(nullptr);
    mList.getVerticalScrollBar().setLookAndFeel(nullptr);
    mFixAllButton.removeMouseListener(this);
    mFixAllButton.setLookAndFeel(nullptr);
    mFoldButton.setLookAndFeel(nullptr);
}

void GroupPresetToValidate::resized()
{
    const int w = getWidth(), h = getHeight();
    const int rows = int(mResults.size()) * mRowHeight;
    mFoldButton.setBounds(0, 4, mIndent, mIndent);
    mFixAllButton.setBounds(w - mFixAllWidth, 0, mFixAllWidth, mHeaderHeight);
    mTitle.setBounds(mIndent, 0, w - 80, mHeaderHeight);
    // The 2 extra pixels make room for the one-pixel outline at top and bottom, so 3 rows get 77
    // and need no scrolling. A folded list is skipped, since buttonClicked has already given it an
    // empty size.
    if (mList.isVisible())
        mList.setBounds(mIndent, mHeaderHeight, w - mIndent, rows < h - mHeaderHeight ? rows + 2 : h - mHeaderHeight);
}

void GroupPresetToValidate::paintListBoxItem(int, juce::Graphics& g, int, int, bool selected)
{
    if (selected)
        g.fillAll(juce::Colour(0xFFFFFFFF));
}

// The list passes in the component it holds for a row and takes over the one returned. An existing
// component must therefore be returned or deleted here, or it leaks.
juce::Component* GroupPresetToValidate::refreshComponentForRow(int row, bool selected, juce::Component* existing)
{
    const bool inRange = row >= 0 && row < int(mResults.size());
    if (!inRange)
    {
        delete existing;
        return nullptr;
    }
    auto* line = dynamic_cast<LinePresetToValidate*>(existing);
    if (line == nullptr)
    {
        delete existing;
        line = new LinePresetToValidate(this, mResults[std::size_t(row)], row, mMayFix);
    }
    line->Update(mResults[std::size_t(row)], row, selected);
    // Runs on every refresh of a selected row, not just after a click, so the tab can be told
    // about the same selection repeatedly.
    if (selected && mTab != nullptr)
        mTab->DeselectOtherGroups(this);
    return line;
}

// Throws when there is no browser controller to load into. A controller of another class makes the
// cast null, and the request is dropped silently.
void GroupPresetToValidate::LoadPreset(const std::string& path)
{
    if (mController == nullptr || mController->mPresetManager == nullptr ||
        !mController->mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    if (auto* browser = dynamic_cast<PresetBrowserController*>(&mController->mPresetManager->GetPresetBrowserController()))
        browser->LoadPresetFromPath(0, 0, path, 3);
}

// Returns true when the caller must give up. It uses mController unchecked, so callers test it for
// null first. Any state but idle refuses, a finished task that has not yet gone back to idle
// included.
bool GroupPresetToValidate::RefuseWhileBusy()
{
    if (mController->mTaskState.load() == eTask_Idle)
        return false;
    mController->SetMessage("A task is running. Wait or cancel it", eMessage_Warning);
    mController->ShowProgress();
    return true;
}

void GroupPresetToValidate::FixOne(PresetCheckResult& result)
{
    if (mController == nullptr || RefuseWhileBusy())
        return;
    // The fix tells the page, which rebuilds its groups: this row and group go with it.
    PresetCheckResult finding = result;
    mController->CorrectPreset(finding);
    mController->FixPreset(finding, true);
}

void GroupPresetToValidate::buttonClicked(juce::Button* button)
{
    if (button == &mFoldButton)
    {
        // Saved only on the way to folded, because afterwards getHeight is just the header's 20. A
        // group 275 high stores 275, shrinks to 20 and gets 275 back when unfolded.
        if (mList.isVisible())
            mUnfoldedHeight = getHeight();
        mList.setVisible(!mList.isVisible());
        const int w = getWidth();
        const int rows = int(mResults.size()) * mRowHeight;
        int height = mHeaderHeight;
        // resized leaves a hidden list alone, so its bounds are emptied here.
        if (!mList.isVisible())
            mList.setBounds(mIndent, mHeaderHeight, 0, 0);
        else if (rows < getHeight() - 30)
        {
            mList.setBounds(mIndent, mHeaderHeight, w - mIndent, rows);
            height = rows + 30;
        }
        else
        {
            mList.setBounds(mIndent, mHeaderHeight, w - mIndent, mUnfoldedHeight - 30);
            height = mUnfoldedHeight;
        }
        // A changed size runs resized, which gives a visible list its final bounds.
        setSize(w, height);
        // Called once the new size is in place, so the handler reads the final height.
        if (mOnHeightChanged)
            mOnHeightChanged();
        repaint();
        return;
    }
    if (button != &mFixAllButton || mController == nullptr || RefuseWhileBusy())
        return;
    // The message, progress and state are set before ShowProgress, so the bar starts on a task
    // that is already running.
    mController->SetMessage("Fixing...", eMessage_Success);
    mController->mProgress = 0.0;
    mController->mTaskState = eTask_Running;
    mController->ShowProgress();
    mNextFix = 0;
    mFixFailed = false;
    // While it runs the task state refuses every other fix and task; the buttons wait too.
    mFixAllButton.setEnabled(false);
    startTimer(100);
    // The first finding is fixed at once instead of after the first interval. With 3 findings the
    // click fixes one, the next two ticks fix the others, and the third tick ends the run.
    timerCallback();
}

void GroupPresetToValidate::timerCallback()
{
    // Tested before the end of the list, so a cancel requested after the last fix is still
    // reported as cancelled. Presets fixed up to then are not rolled back.
    if (mController->mTaskState.load() == eTask_CancelRequested)
    {
        EndFixAll("Fixing cancelled", eMessage_Warning);
        return;
    }
    if (mNextFix >= mResults.size())
    {
        if (mFixFailed)
            EndFixAll("Some Fixes failed", eMessage_Warning);
        else
            EndFixAll("Fixed " + std::to_string(mResults.size()) + " Presets", eMessage_Success);
        return;
    }
    // The index moves on before the fix, so a failing finding is not tried again. The copy keeps
    // the listed finding as it was reported.
    PresetCheckResult finding = mResults[mNextFix++];
    // A finding that CorrectPreset rejects never reaches FixPreset. Members are still read after
    // this call, so it must not lead to the group being deleted; FixOne, which passes true,
    // touches nothing afterwards.
    if (!mController->CorrectPreset(finding) || !mController->FixPreset(finding, false))
        mFixFailed = true;
    // Failed findings count too: with 4 findings each step adds 0.25, and the sum reaches 1.0
    // after the last.
    mController->mProgress = mController->mProgress.load() + 1.0 / double(mResults.size());
}

void GroupPresetToValidate::EndFixAll(const std::string& message, int32_t type)
{
    stopTimer();
    // A cancelled run stops short of full progress, so it is filled up here. The text tells it
    // apart from the warning about failed fixes, so it must stay identical to the one in
    // timerCallback.
    if (type == eMessage_Warning && message == "Fixing cancelled")
        mController->mProgress = 1.0;
    mController->SetMessage(message, type);
    // The bar's next tick tells the pages (which rebuild and delete this group) and goes idle.
    mController->mTaskState = eTask_Finished;
    mController->ShowProgress();
}

void GroupPresetToValidate::mouseEnter(const juce::MouseEvent& event)
{
    // The group also gets enter events of its own; only those of the "Fix All" button count.
    if (event.eventComponent != &mFixAllButton || mHelpText.empty() || mController == nullptr)
        return;
    // The cast gives null when no bar is set or when it is another implementation, and the help is
    // then skipped.
    if (auto* bar = dynamic_cast<BottomInfoBar*>(mController->mBottomInfoBar))
        bar->ShowHelp(mHelpText);
}

void GroupPresetToValidate::mouseExit(const juce::MouseEvent& event)
{
    if (event.eventComponent != &mFixAllButton || mHelpText.empty() || mController == nullptr)
        return;
    if (auto* bar = dynamic_cast<BottomInfoBar*>(mController->mBottomInfoBar))
        bar->HideHelp();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
