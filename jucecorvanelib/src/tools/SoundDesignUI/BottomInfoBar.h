#pragma once
// BottomInfoBar: the sound-design window's status line. On a 3 ms timer it shows the
// controller's message in its kind's colour, the running task's progress with a cancel button,
// fades to black once idle, and tells the controller's observers when a worker task ended.
// A help text can stand in for the message while the pointer rests on a "Fix All" button.
// Threads: the message thread only; the worker changes what the bar polls.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/SDLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <string>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

class BottomInfoBar : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Timer,
                      public ISoundDesignStatusBar
{
public:
    BottomInfoBar(SoundDesignerModeController* controller, const std::atomic<double>* progress,
                  std::atomic<int32_t>* taskState);
    ~BottomInfoBar() override;

    // The controller's ShowProgress: the cancel button shows, the fade starts again, the timer runs.
    void ShowProgress() override;
    void timerCallback() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    // Types 0 to 4 set the text and its colour; any other type changes nothing.
    void ShowMessage(int32_t type, const std::string& text);
    void ShowHelp(const std::string& help);
    void HideHelp();

    static juce::Colour MessageColour(int32_t type);
    const juce::Label& GetLabel() const { return mLabel; }
    juce::TextButton& GetCancelButton() { return mCancelButton; }
    juce::Colour GetStatusColour() const { return mStatusColour; }
    float GetFade() const { return mFade; }
    bool IsHelpShown() const { return mHelpShown; }

private:
    void LayOut(bool running);

    juce::Colour mSavedColour;
    std::string mSavedText;
    bool mHelpShown = false;
    SDLookAndFeel mLookAndFeel;
    float mFade = 0.0f;
    juce::Label mLabel;
    SoundDesignerModeController* mController = nullptr;
    juce::Font mFont;
    juce::Colour mStatusColour;
    juce::TextButton mCancelButton;
    const std::atomic<double>* mControllerProgress = nullptr;
    std::atomic<int32_t>* mControllerTaskState = nullptr;
    juce::Colour mProgressColour;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
