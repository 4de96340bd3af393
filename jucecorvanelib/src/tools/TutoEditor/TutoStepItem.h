#pragma once
// TutoStepItem: one entry of the tutorial editor's step list: "Step <n>: " and the step's title,
// filled while the mouse is over it, outlined when its step is the current one; a click selects
// the step and its "Remove" button removes it. Items are rebuilt at every change of the model.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/TutoEditor/TELookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

class TutoEditorController;

class TutoStepItem : public juce::ToggleButton, public juce::Button::Listener
{
public:
    // inName: "Step " and the step's position; inStepIndex: the step's index in the model.
    TutoStepItem(TutoEditorController* inController, int inStepIndex, const juce::String& inName,
                 const juce::String& inTitle, bool inSelected);
    ~TutoStepItem() override;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* inButton) override;

    juce::TextButton& GetRemoveButton() { return mRemoveButton; }
    const juce::Label& GetTitleLabel() const { return mTitleLabel; }
    const juce::Label& GetNumberLabel() const { return mNumberLabel; }

private:
    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController;
    juce::Label mNumberLabel;
    juce::Label mTitleLabel;
    juce::TextButton mRemoveButton;
    int mStepIndex;
    juce::Colour mBackgroundColour;
    juce::Colour mSelectedColour;
    juce::Colour mHoverColour;
    bool mHovered = false;
    bool mSelected;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
