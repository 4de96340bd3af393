/*
 * Lays out the editor window and keeps its row list in line with the controller's steps. The
 * constructor registers the window as an observer; each OnTutoChanged then deletes the rows,
 * creates one for each step, shows or hides the editing controls and ends in resized(), which
 * gives the new rows their places. Button clicks go the other way, into the controller. The rows
 * are heap objects known only as children of mStepList, so this class deletes them itself.
 */
#include "jucecorvanelib/src/tools/TutoEditor/ContentWindow.h"

#include "jucecorvanelib/src/tools/TutoEditor/TutoStepItem.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

ContentWindow::ContentWindow(TutoEditorController* inController)
    : mController(inController),
      mBackgroundColour(juce::Colour::fromString("FF1b1b20")),
      mToolbar(inController, this),
      mStepEditor(inController),
      mStepListViewport("")
{
    mStepListViewport.setScrollBarThickness(5);
    addAndMakeVisible(mStepList);
    addAndMakeVisible(mToolbar);
    // Added hidden, as are the three buttons below; OnTutoChanged shows them once a tutorial is
    // loaded.
    addChildComponent(mStepEditor);
    addAndMakeVisible(mStepListViewport);
    // This moves mStepList from the window into the viewport. The false keeps the viewport from
    // deleting it, since it is a member here.
    mStepListViewport.setViewedComponent(&mStepList, false);
    mNewStepButton.setButtonText("New Step");
    mNewStepButton.setColour(juce::TextButton::buttonColourId, juce::Colours::green);
    mNewStepButton.setColour(juce::TextButton::buttonOnColourId, juce::Colours::green);
    mMoveUpButton.setButtonText("Move Up");
    mMoveDownButton.setButtonText("Move Down");
    for (juce::TextButton* button : {&mNewStepButton, &mMoveUpButton, &mMoveDownButton})
    {
        if (button != &mNewStepButton)
            button->setColour(juce::TextButton::buttonColourId, juce::Colours::darkblue);
        button->setLookAndFeel(&mLookAndFeel);
        addChildComponent(button);
        button->addListener(this);
    }
    mController->AddObserver(this);
}

ContentWindow::~ContentWindow()
{
    // Deleting a JUCE component takes it out of its parent, so the count drops by one on each pass
    // and the loop ends.
    while (mStepList.getNumChildComponents() > 0)
        delete mStepList.getChildComponent(mStepList.getNumChildComponents() - 1);
    // A look-and-feel must not be destroyed while a component still refers to it, so the buttons
    // let go of it first.
    for (juce::TextButton* button : {&mNewStepButton, &mMoveUpButton, &mMoveDownButton})
        button->setLookAndFeel(nullptr);
}

void ContentWindow::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
}

void ContentWindow::resized()
{
    // With W = 900 and H = 600 the left column is 300 wide, b is 80, the buttons start at x = 20,
    // 100 and 180, and the step editor covers x from 300 to 900.
    const int W = getWidth(), H = getHeight();
    mToolbar.setBounds(0, 0, W / 3, 30);
    mNumSteps = int32_t(mController->GetSteps().size());
    mStepListViewport.setBounds(0, 30, W / 3 - 20, H - 60);
    mStepList.setBounds(0, 30, W / 3 - 40, mNumSteps * 35);
    // Both bounds are needed: a resize can come when the model's step count and the rows built so
    // far differ.
    for (int i = 0; i < mNumSteps && i < mStepList.getNumChildComponents(); ++i)
        mStepList.getChildComponent(i)->setBounds(20, 35 * i, W / 3 - 60, 35);
    const int b = W / 9 - 20;
    mNewStepButton.setBounds(20, H - 30, b, 30);
    mMoveUpButton.setBounds(20 + b, H - 30, b, 30);
    mMoveDownButton.setBounds(20 + 2 * b, H - 30, b, 30);
    mStepEditor.setBounds(W / 3, 0, (2 * W) / 3, H);
}

void ContentWindow::buttonClicked(juce::Button* inButton)
{
    if (inButton == &mNewStepButton)
    {
        mController->AddStep();
        OnTutoChanged();
    }
    else if (inButton == &mMoveUpButton)
        mController->MoveStepUp();
    else if (inButton == &mMoveDownButton)
        mController->MoveStepDown();
}

void ContentWindow::OnTutoChanged()
{
    while (mStepList.getNumChildComponents() > 0)
        delete mStepList.getChildComponent(mStepList.getNumChildComponents() - 1);
    const StepController* current = mController->GetCurrentStep();
    int n = 1;
    for (const StepController& step : mController->GetSteps())
    {
        // The label counts positions from 1, while mIndex identifies the step to the item and in
        // the comparison with the current step.
        auto* item = new TutoStepItem(mController, step.mIndex, "Step " + juce::String(n++),
                                      ToJuceString(step.mTitle),
                                      current != nullptr && step.mIndex == current->mIndex);
        mStepList.addAndMakeVisible(item);
    }
    for (juce::Component* child : std::initializer_list<juce::Component*>{&mStepEditor, &mNewStepButton, &mMoveUpButton,
                                                                          &mMoveDownButton})
        child->setVisible(mController->mLoaded);
    // The new rows have no bounds yet, and the list's height depends on the number of steps.
    resized();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
