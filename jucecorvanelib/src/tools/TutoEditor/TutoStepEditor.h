#pragma once
// TutoStepEditor: the panel in which the author edits the current step: its title (the tutorial
// name characters only), its texts (one row each, "Add Text"), six signal rows (a button picks a
// destination in the plug-in's interface, a box its slot), the component and zone modes, the
// preset preloaded by the step (the plug-in's current state captured) and the spelling check of
// its texts with a list of warnings. Rebuilt from the model at every change.
// Threads: the message thread.

#include "jucecorvanelib/src/tools/TutoEditor/TELookAndFeel.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

// Every byte is a letter, a digit or one of "._- (){}[]&'" (the empty text too).
bool IsValidTutorialName(const std::string& inName);
// For each word of the text (split at white space, one final ?,;:!+&-. dropped) that the speller
// refuses and has suggestions for: "<word> -> <suggestion> <suggestion> ".
void AppendSpellWarnings(Hunspell& ioSpeller, const std::string& inText, std::vector<std::string>& ioWarnings);

class TutoStepEditor : public juce::Component,
                       public juce::Button::Listener,
                       public juce::TextEditor::Listener,
                       public juce::ComboBox::Listener,
                       public TutoCompObserver
{
public:
    explicit TutoStepEditor(TutoEditorController* inController);
    ~TutoStepEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* inButton) override;
    void textEditorTextChanged(juce::TextEditor& inEditor) override;
    void comboBoxChanged(juce::ComboBox* inBox) override;
    void OnTutoChanged() override;

    void CommitZones();
    void RefreshSignalRows();
    void CaptureStepPreset();
    void CheckSpelling();

    juce::Component& GetSubstepList() { return mSubstepList; }
    juce::Component& GetWarningList() { return mWarningList; }
    juce::TextEditor& GetTitleEditor() { return mTitleEditor; }
    juce::Label& GetPresetLabel() { return mPresetLabel; }
    juce::Label& GetStepTitleLabel() { return mStepTitleLabel; }
    juce::TextButton& GetAddTextButton() { return mAddTextButton; }
    juce::TextButton& GetSavePresetButton() { return mSavePresetButton; }
    juce::TextButton& GetComponentSelectionButton() { return mComponentSelectionButton; }
    juce::TextButton& GetZonesButton() { return mZonesButton; }
    juce::TextButton& GetCheckSpellButton() { return mCheckSpellButton; }
    juce::TextButton& GetSignalButton(int inRow) { return *mSignalButtons.at(inRow); }
    juce::ComboBox& GetSlotBox(int inRow) { return *mSlotBoxes.at(inRow); }

private:
    TELookAndFeel mLookAndFeel;
    TutoEditorController* mController;
    juce::Label mStepTitleLabel;
    juce::TextEditor mTitleEditor;
    juce::Label mPresetLabel;
    juce::TextButton mSavePresetButton;
    juce::Component mSubstepList;
    juce::Viewport mSubstepViewport;
    juce::TextButton mAddTextButton;
    juce::Component mWarningList;
    juce::Viewport mWarningViewport;
    juce::Label mWarningsLabel;
    juce::TextButton mComponentSelectionButton;
    juce::TextButton mZonesButton;
    juce::TextButton mCheckSpellButton;
    std::map<int, std::unique_ptr<juce::TextButton>> mSignalButtons;
    std::map<int, std::unique_ptr<juce::ComboBox>> mSlotBoxes;
    int mButtonWidth = 50;
    juce::Colour mBackgroundColour{0xFF27272D};
    int mBottomButtonHeight = 30;
    int mFieldWidth = 250;
    int mRowHeight = 30;
    int mWarningLineHeight = 16;
    int mSubstepHeight = 60;
    int mSubstepGap = 5;
    int mMargin = 10;
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
