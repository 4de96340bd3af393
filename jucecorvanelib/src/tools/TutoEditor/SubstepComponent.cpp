/*
 * Fills a row with a substep's text and style and writes later edits back to the model. Each edit
 * looks the substep up again through Target() and is dropped when there is none. Removal goes
 * through the controller instead.
 */
#include "jucecorvanelib/src/tools/TutoEditor/SubstepComponent.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

SubstepComponent::SubstepComponent(TutoEditorController* inController, int inIndex, const std::string& inText,
                                   int inStyle)
    : mIndex(inIndex), mController(inController)
{
    mTextEditor.setMultiLine(true, true);
    mTextEditor.setReturnKeyStartsNewLine(true);
    mTextEditor.addListener(this);
    addAndMakeVisible(mTextEditor);
    // The text kinds but "title" (0), by their ids.
    for (int kind = 1; kind < Tutorials::kTextKindCount; ++kind)
        mStyleBox.addItem(juce::String(std::string(Tutorials::TextKindName(Tutorials::TextKind(kind)))), kind);
    // An item's id equals its text kind, so the selected id can be stored as the style without
    // conversion.
    mStyleBox.setSelectedId(1, juce::sendNotificationAsync);
    mStyleBox.addListener(this);
    addAndMakeVisible(mStyleBox);
    mRemoveButton.setButtonText("Remove");
    mRemoveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF8B0000));
    mRemoveButton.setLookAndFeel(&mLookAndFeel);
    addAndMakeVisible(mRemoveButton);
    mRemoveButton.addListener(this);
    // The true notifies the listener, so the field's text is also written back to the substep.
    mTextEditor.setText(ToJuceString(inText), true);
    mStyleBox.setSelectedId(inStyle, juce::sendNotificationAsync);
}

SubstepComponent::~SubstepComponent()
{
    mRemoveButton.setLookAndFeel(nullptr);
}

// Returns null without a loaded tutorial, a current step or a substep at mIndex. The pointer leads
// into a vector, so use it at once and do not keep it across changes to the substeps.
Substep* SubstepComponent::Target() const
{
    StepController* step = mController->GetCurrentStep();
    if (!mController->mLoaded || step == nullptr || mIndex < 0 || size_t(mIndex) >= step->mSubsteps.size())
        return nullptr;
    return &step->mSubsteps[size_t(mIndex)];
}

void SubstepComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::white);
}

void SubstepComponent::resized()
{
    // For a row of 800 by 80 the text gets 700 pixels, and the box and the button get 50 each, 40
    // high and starting at y = 20.
    const int w = getWidth(), h = getHeight();
    mTextEditor.setBounds(0, 0, w * 7 / 8, h);
    mStyleBox.setBounds(w * 7 / 8, h / 4, w / 16, h / 2);
    mRemoveButton.setBounds(w * 15 / 16, h / 4, w / 16, h / 2);
}

// RemoveSubstep must stay the last action here, because the row may no longer exist when it
// returns.
void SubstepComponent::buttonClicked(juce::Button* inButton)
{
    // The controller's observers rebuild the rows, this one included.
    if (inButton == &mRemoveButton)
        mController->RemoveSubstep(mIndex);
}

void SubstepComponent::textEditorTextChanged(juce::TextEditor& inEditor)
{
    // The observers are not told, so typing does not rebuild the row under the caret.
    if (Substep* substep = Target(); substep != nullptr && &inEditor == &mTextEditor)
        substep->mText = mTextEditor.getText().toStdString();
}

void SubstepComponent::comboBoxChanged(juce::ComboBox* inBox)
{
    if (Substep* substep = Target(); substep != nullptr && inBox == &mStyleBox)
        substep->mStyle = mStyleBox.getSelectedId();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
