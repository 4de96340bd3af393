#include "jucecorvanelib/src/tools/TutoEditor/TutoStepItem.h"

#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

TutoStepItem::TutoStepItem(TutoEditorController* inController, int inStepIndex, const juce::String& inName,
                           const juce::String& inTitle, bool inSelected)
    : juce::ToggleButton(inName),
      mController(inController),
      mStepIndex(inStepIndex),
      mBackgroundColour(juce::Colour::fromString("FF27272d")),
      mSelectedColour(juce::Colour::fromString("FF007491")),
      mHoverColour(juce::Colour::fromString("FF47474d")),
      mSelected(inSelected)
{
    setClickingTogglesState(true);
    mNumberLabel.setText(inName + ": ", juce::dontSendNotification);
    mTitleLabel.setText(inTitle.substring(0, 50).removeCharacters("\n"), juce::dontSendNotification);
    mRemoveButton.setButtonText("Remove");
    mRemoveButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF8B0000));
    mRemoveButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF8B0000));
    mRemoveButton.setLookAndFeel(&mLookAndFeel);
    for (juce::Label* label : {&mNumberLabel, &mTitleLabel})
    {
        label->setInterceptsMouseClicks(false, true);
        addAndMakeVisible(*label);
    }
    addAndMakeVisible(mRemoveButton);
    mRemoveButton.addListener(this);
    addListener(this);
}

TutoStepItem::~TutoStepItem()
{
    mRemoveButton.setLookAndFeel(nullptr);
}

void TutoStepItem::mouseEnter(const juce::MouseEvent&)
{
    mHovered = true;
    repaint();
}

void TutoStepItem::mouseExit(const juce::MouseEvent&)
{
    mHovered = false;
    repaint();
}

void TutoStepItem::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
    if (mHovered)
    {
        g.setColour(mHoverColour);
        g.fillRect(getLocalBounds().toFloat());
    }
    if (mSelected)
    {
        g.setColour(mSelectedColour);
        g.drawRect(getLocalBounds().toFloat(), 2.0f);
    }
    g.setColour(juce::Colours::white);
}

void TutoStepItem::resized()
{
    const int y = (getHeight() - 20) / 2;
    mNumberLabel.setBounds(20, y, 50, 20);
    mTitleLabel.setBounds(90, y, std::min(getWidth() / 2, 400), 20);
    mRemoveButton.setBounds(getWidth() - 70, y, 50, 20);
}

void TutoStepItem::buttonClicked(juce::Button* inButton)
{
    // Both calls rebuild the list, this item included: nothing of it is used afterwards.
    if (inButton == this)
        mController->SelectStep(mStepIndex);
    else if (inButton == &mRemoveButton)
        mController->RemoveStep(mStepIndex);
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
