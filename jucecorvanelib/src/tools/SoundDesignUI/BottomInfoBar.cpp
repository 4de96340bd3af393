/*
 * Shows the controller's message, the progress of a running task and a cancel button. The
 * controller calls ShowProgress to start a short timer; each tick fetches the message, passes a
 * finished task back to the controller and otherwise fades the status colour once nothing is
 * running. Progress and task state are read through atomics that the worker may change meanwhile.
 * Help text temporarily takes the place of the message.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/BottomInfoBar.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

BottomInfoBar::BottomInfoBar(SoundDesignerModeController* controller, const std::atomic<double>* progress,
                             std::atomic<int32_t>* taskState)
    : mController(controller), mFont(20.0f, juce::Font::plain), mStatusColour(0xFF000000),
      mControllerProgress(progress), mControllerTaskState(taskState), mProgressColour(0xFF03bcfa)
{
    mLabel.setText("Please select a Pack and press Validate", juce::dontSendNotification);
    mLabel.setJustificationType(juce::Justification::centred);
    mLabel.setFont(mFont);
    addAndMakeVisible(mLabel);
    addAndMakeVisible(mCancelButton);
    mCancelButton.setButtonText("CANCEL");
    mCancelButton.setVisible(false);
    mCancelButton.setColour(juce::TextButton::buttonColourId, mProgressColour);
    mCancelButton.setColour(juce::TextButton::buttonOnColourId, mProgressColour);
    mCancelButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xFFFFFFFF));
    mCancelButton.setLookAndFeel(&mLookAndFeel);
    mCancelButton.addListener(this);
    if (mController != nullptr)
        mController->SetStatusBar(this);
}

BottomInfoBar::~BottomInfoBar()
{
    stopTimer();
    // Detaches only if the controller still points to this bar, so a bar registered later stays
    // connected.
    if (mController != nullptr && mController->mBottomInfoBar == this)
        mController->SetStatusBar(nullptr);
    // The button must let go of mLookAndFeel before that member is destroyed.
    mCancelButton.setLookAndFeel(nullptr);
}

juce::Colour BottomInfoBar::MessageColour(int32_t type)
{
    switch (type)
    {
    case eMessage_Error: return juce::Colour(0xFFFF0000);
    case eMessage_Success: return juce::Colour(0xFF008000);
    case eMessage_Warning: return juce::Colour(0xFFFF8C00);
    case eMessage_Info: return juce::Colour(0xFF0000FF);
    case eMessage_Help: return juce::Colour(0xFFDAA520);
    default: return {};
    }
}

void BottomInfoBar::LayOut(bool running)
{
    const int w = getWidth(), h = getHeight();
    if (running)
    {
        // The label takes three quarters and the button the rest: at a width of 800 the button
        // starts at 600 and is 200 wide.
        mLabel.setBounds(0, 0, int(float(w) * 0.75f), h);
        mCancelButton.setBounds(int(float(w) * 0.75f), 0, int(float(w) * 0.25f), h);
    }
    else
        mLabel.setBounds(0, 0, w, h);
}

void BottomInfoBar::ShowProgress()
{
    // Also called for a plain message without a task; the first tick then hides the button again
    // and starts the fade.
    mCancelButton.setVisible(true);
    LayOut(true);
    mFade = 0.0f;
    stopTimer();
    startTimer(3);
}

void BottomInfoBar::timerCallback()
{
    if (mController != nullptr)
    {
        // Polling a copy lets a worker set messages without touching any component; the label
        // changes only here on the message thread.
        const auto [text, type] = mController->GetMessage();
        ShowMessage(type, text);
    }
    const int32_t state = mControllerTaskState != nullptr ? mControllerTaskState->load() : eTask_Idle;
    if (state == eTask_Finished)
    {
        // The controller tells the observers and returns to idle.
        if (mController != nullptr)
            mController->OnStatusTimer();
    }
    else if (state != eTask_Running)
    {
        mCancelButton.setVisible(false);
        mLabel.setBounds(0, 0, getWidth(), getHeight());
        // From 0, steps of 0.0075 reach 0.75 after about 100 ticks, roughly 0.3 seconds at the
        // nominal 3 ms. The fade then jumps to 1 and the timer stops.
        mFade += 0.0075f;
        if (mFade >= 0.75f)
        {
            mFade = 1.0f;
            stopTimer();
        }
    }
    repaint();
}

void BottomInfoBar::paint(juce::Graphics& g)
{
    const int32_t state = mControllerTaskState != nullptr ? mControllerTaskState->load() : eTask_Idle;
    if (state == eTask_Running)
    {
        g.fillAll(juce::Colour(0xFF000000));
        const double progress = mControllerProgress != nullptr ? mControllerProgress->load() : 0.0;
        const int limit = int(std::lround(double(getWidth()) * 0.75));
        // Progress is a sum of steps and may pass 1, so the bar is held within the label's three
        // quarters. At a width of 800, progress 0.5 fills 300 pixels and the limit is 600.
        const int p = std::clamp(int(std::lround(double(getWidth()) * 0.75 * progress)), 0, limit);
        g.setColour(mProgressColour);
        g.fillRect(0, 0, p, getHeight());
        return;
    }
    const juce::Colour base = mHelpShown ? juce::Colour(0xFFDAA520) : juce::Colour(0xFF000000);
    // The base colour is laid over the status colour with the fade as its opacity: 0 shows the
    // pure status colour, 0.5 gives alpha 128, and 1 leaves only black, or the help colour while
    // help is shown.
    const int alpha = std::clamp(int(std::lround(mFade * 255.0f)), 0, 255);
    g.fillAll(mStatusColour.overlaidWith(base.withAlpha(uint8_t(alpha))));
}

void BottomInfoBar::resized()
{
    const int32_t state = mControllerTaskState != nullptr ? mControllerTaskState->load() : eTask_Idle;
    LayOut(state == eTask_Running);
}

void BottomInfoBar::buttonClicked(juce::Button* button)
{
    // Only a running task is cancelled: a late click on a finished one must not leave the
    // runner in the cancel state, which refuses every later task.
    if (button == &mCancelButton && mController != nullptr && mControllerTaskState != nullptr &&
        mControllerTaskState->load() == eTask_Running)
        mController->RequestCancel();
}

void BottomInfoBar::ShowMessage(int32_t type, const std::string& text)
{
    // An unknown type leaves both the text and the colour as they were.
    if (type < eMessage_Error || type > eMessage_Help)
        return;
    mLabel.setText(ToJuceString(text), juce::dontSendNotification);
    mStatusColour = MessageColour(type);
}

void BottomInfoBar::ShowHelp(const std::string& help)
{
    // The current colour and text must be saved before ShowMessage overwrites them; HideHelp puts
    // them back.
    mSavedColour = mStatusColour;
    mSavedText = mLabel.getText().toStdString();
    ShowMessage(eMessage_Help, help);
    mHelpShown = true;
    repaint();
}

void BottomInfoBar::HideHelp()
{
    mHelpShown = false;
    // While the timer runs, the next tick replaces this restored text with the controller's
    // current message.
    mLabel.setText(ToJuceString(mSavedText), juce::dontSendNotification);
    mStatusColour = mSavedColour;
    repaint();
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
