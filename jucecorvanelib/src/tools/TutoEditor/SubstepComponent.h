#pragma once
// SubstepComponent: one text entry of the current step in the step editor: a multi-line text
// field, its style ("header" ... "above-header") and a "Remove" button. Edits go straight into the
// model; the row knows its substep by its position, and rows are rebuilt at every model change.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/TutoEditor/TELookAndFeel.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

class SubstepComponent : public juce::Component,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener,
                         public juce::ComboBox::Listener,
                         public TutoCompObserver
{
public:
    SubstepComponent(TutoEditorController* inController, int inIndex, const std::string& inText, int inStyle);
    ~SubstepComponent();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* inButton) override;
    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void comboBoxChanged(juce::ComboBox* inBox) override;
    void OnTutoChanged() override {}

    juce::TextEditor& GetTextEditor() { return mTextEditor; }
    juce::ComboBox& GetStyleBox() { return mStyleBox; }
    juce::TextButton& GetRemoveButton() { return mRemoveButton; }

private:
    Substep* Target() const;

    TELookAndFeel mLookAndFeel;
    int mIndex;
    juce::TextEditor mTextEditor;
    juce::ComboBox mStyleBox;
    juce::TextButton mRemoveButton;
    TutoEditorController* mController;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
