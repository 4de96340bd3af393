#pragma once
// ContentWindow: the tutorial editor window's content: the toolbar over the left third, the list
// of the tutorial's steps below it with "New Step", "Move Up" and "Move Down", and the step editor
// over the right two thirds. The list is rebuilt at every change of the model.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/TutoEditor/TELookAndFeel.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorToolbar.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoStepEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

class ContentWindow : public juce::Component, public juce::Button::Listener, public TutoCompObserver
{
public:
    explicit ContentWindow(TutoEditorController* inController);
    ~ContentWindow() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* inButton) override;
    void OnTutoChanged() override;

    TutoEditorToolbar& GetToolbar() { return mToolbar; }
    TutoStepEditor& GetStepEditor() { return mStepEditor; }
    juce::Component& GetStepList() { return mStepList; }
    juce::Viewport& GetStepListViewport() { return mStepListViewport; }
    juce::TextButton& GetNewStepButton() { return mNewStepButton; }
    juce::TextButton& GetMoveUpButton() { return mMoveUpButton; }
    juce::TextButton& GetMoveDownButton() { return mMoveDownButton; }

private:
    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController;
    juce::Colour mBackgroundColour;
    TutoEditorToolbar mToolbar;
    TutoStepEditor mStepEditor;
    juce::Component mStepList;
    juce::Viewport mStepListViewport;
    juce::TextButton mNewStepButton;
    juce::TextButton mMoveUpButton;
    juce::TextButton mMoveDownButton;
    int32_t mNumSteps = 0;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
