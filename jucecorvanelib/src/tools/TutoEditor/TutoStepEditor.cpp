#include "jucecorvanelib/src/tools/TutoEditor/TutoStepEditor.h"

#include "jucecorvanelib/src/tools/TutoEditor/SubstepComponent.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
constexpr const char* kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

void DeleteChildren(juce::Component& ioList)
{
    while (ioList.getNumChildComponents() > 0)
        delete ioList.getChildComponent(ioList.getNumChildComponents() - 1);
}

int TextWidth(const juce::Label& inLabel)
{
    return int(std::ceil(inLabel.getFont().getStringWidthFloat(inLabel.getText())));
}

void SetText(juce::Button& ioButton, const juce::String& inText)
{
    if (ioButton.getButtonText() == inText)
        return;
    ioButton.setButtonText(inText);
    ioButton.repaint();
}
} // namespace

bool IsValidTutorialName(const std::string& inName)
{
    for (const char c : inName)
        if (c == '\0' || std::strchr(kNameCharacters, c) == nullptr)
            return false;
    return true;
}

TutoStepEditor::TutoStepEditor(TutoEditorController* inController) : mController(inController)
{
    mStepTitleLabel.setText("Step Title ", juce::dontSendNotification);
    mSavePresetButton.setButtonText("Save current state as preloaded preset");
    mAddTextButton.setButtonText("Add Text");
    mAddTextButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
    mAddTextButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF008000));
    mWarningsLabel.setText("Spell warnings:", juce::dontSendNotification);
    mComponentSelectionButton.setButtonText("Component Selection");
    mZonesButton.setButtonText("Zones Editor");
    mCheckSpellButton.setButtonText("Check Spell");
    mWarningViewport.setScrollBarThickness(4);
    mWarningViewport.setScrollBarsShown(true, false, false, false);
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &mPresetLabel, &mStepTitleLabel, &mTitleEditor, &mSubstepList, &mSubstepViewport, &mAddTextButton,
             &mSavePresetButton, &mComponentSelectionButton, &mWarningsLabel, &mWarningViewport, &mCheckSpellButton,
             &mZonesButton, &mWarningList})
        addAndMakeVisible(child);
    mSubstepViewport.setViewedComponent(&mSubstepList, false);
    mSubstepViewport.setScrollBarThickness(5);
    mWarningViewport.setViewedComponent(&mWarningList, false);
    for (juce::TextButton* button : {&mAddTextButton, &mSavePresetButton, &mComponentSelectionButton, &mZonesButton,
                                     &mCheckSpellButton})
        button->addListener(this);
    mTitleEditor.addListener(this);
    for (juce::TextButton* button : {&mZonesButton, &mComponentSelectionButton})
    {
        button->setClickingTogglesState(true);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF00008B));
        button->setLookAndFeel(&mLookAndFeel);
    }
    mAddTextButton.setLookAndFeel(&mLookAndFeel);
    for (int row = 0; row < 6; ++row)
    {
        auto button = std::make_unique<juce::TextButton>("Select Component");
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF006400));
        button->setLookAndFeel(&mLookAndFeel);
        button->setClickingTogglesState(true);
        button->addListener(this);
        addAndMakeVisible(*button);
        mSignalButtons[row] = std::move(button);
        auto box = std::make_unique<juce::ComboBox>();
        box->addListener(this);
        for (int slot : {1, 2})
            box->addItem(juce::String(*SlotName(slot)), slot);
        box->setSelectedId(1, juce::sendNotificationAsync);
        addChildComponent(*box);
        mSlotBoxes[row] = std::move(box);
    }
    mController->AddObserver(this);
}

TutoStepEditor::~TutoStepEditor()
{
    DeleteChildren(mSubstepList);
    DeleteChildren(mWarningList);
    for (juce::TextButton* button : {&mZonesButton, &mComponentSelectionButton, &mAddTextButton})
        button->setLookAndFeel(nullptr);
    for (auto& [row, button] : mSignalButtons)
        button->setLookAndFeel(nullptr);
}

void TutoStepEditor::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
    g.setColour(juce::Colours::white);
}

void TutoStepEditor::resized()
{
    const int W = getWidth(), H = getHeight(), m = mMargin, r = mRowHeight, f = mFieldWidth, h = mBottomButtonHeight;
    mButtonWidth = W / 6;
    const int b = mButtonWidth;
    mStepTitleLabel.setBounds(m, 0, TextWidth(mStepTitleLabel) + m, r);
    mTitleEditor.setBounds(2 * m + mStepTitleLabel.getWidth(), 0, f, r);
    mPresetLabel.setBounds((W - f) / 2, 0, f, r);
    mSavePresetButton.setBounds(W - f, 0, f, r);
    int x = 2 * m;
    for (auto& [row, button] : mSignalButtons)
    {
        button->setBounds(x, 2 * m + r, W / 8, 30);
        mSlotBoxes[row]->setBounds(x, 2 * m + r + 30, W / 8, 30);
        x += W / 8 + m;
    }
    const int T = 2 * m + r + mSubstepGap + 60;
    mSubstepViewport.setBounds(2 * m, T, W - 3 * m, int(float(H) * 0.8333333f) - (2 * m + r + mSubstepGap + 2 * m + 60 + h));
    mSubstepList.setBounds(2 * m, T, W - 4 * m, (mSubstepHeight + mSubstepGap) * mSubstepList.getNumChildComponents());
    for (int k = 0; k < mSubstepList.getNumChildComponents(); ++k)
        mSubstepList.getChildComponent(k)->setBounds(0, k * (mSubstepHeight + mSubstepGap), W - 4 * m, mSubstepHeight);
    const int B = T + mSubstepViewport.getHeight();
    mWarningsLabel.setBounds(0, B + m, TextWidth(mWarningsLabel), 20);
    mCheckSpellButton.setBounds(mWarningsLabel.getWidth() + m, B + m, mWarningsLabel.getWidth(), 20);
    mWarningViewport.setBounds(0, B + m + 20, W - 2 * m, H - (B + 2 * m + h) - 20);
    mWarningList.setBounds(0, B + m + 20, W, mWarningLineHeight * mWarningList.getNumChildComponents());
    for (int k = 0; k < mWarningList.getNumChildComponents(); ++k)
        mWarningList.getChildComponent(k)->setBounds(0, k * mWarningLineHeight, W - 4 * m, mWarningLineHeight);
    mAddTextButton.setBounds(0, H - h, b, h);
    mComponentSelectionButton.setBounds(W - 2 * b, H - h, b, h);
    mZonesButton.setBounds(W - b, H - h, b, h);
}

void TutoStepEditor::OnTutoChanged()
{
    DeleteChildren(mSubstepList);
    const StepController* step = mController->GetCurrentStep();
    if (step != nullptr)
        for (size_t i = 0; i < step->mSubsteps.size(); ++i)
        {
            auto* row = new SubstepComponent(mController, int(i), step->mSubsteps[i].mText, step->mSubsteps[i].mStyle);
            row->setBounds(row->getX(), row->getY(), getWidth(), mSubstepHeight);
            row->setName("Substep " + juce::String(int(i)));
            mSubstepList.addAndMakeVisible(row);
        }
    resized();
    const bool any = !mController->GetSteps().empty();
    juce::String title = any && step != nullptr ? ToJuceString(step->mTitle) : juce::String();
    mTitleEditor.setText(title.removeCharacters("\r").removeCharacters("\n"), true);
    mStepTitleLabel.setText("Step " + juce::String(mController->GetCurrentStepPosition()) + " title ",
                            juce::sendNotification);
    const std::string preset = step != nullptr ? step->mPreset : std::string();
    mPresetLabel.setText(preset.empty() ? juce::String() : "Preload preset: " + ToJuceString(preset),
                         juce::dontSendNotification);
    RefreshSignalRows();
}

void TutoStepEditor::RefreshSignalRows()
{
    for (auto& [row, button] : mSignalButtons)
    {
        const SignalRow* record = mController->GetSignalRow(row);
        DeclarativeUI::SmartComponent* component = mController->GetSignalRowComponent(row);
        juce::ComboBox& box = *mSlotBoxes[row];
        if (component != nullptr)
        {
            SetText(*button, component->getName());
            box.setVisible(true);
            box.setSelectedId(record != nullptr ? record->mSlot : 1, juce::sendNotificationAsync);
        }
        else
        {
            SetText(*button, "Select Component");
            box.setVisible(false);
        }
    }
}

void TutoStepEditor::CommitZones()
{
    StepController* step = mController->GetCurrentStep();
    if (TutoZoneSelection* zones = mController->GetZoneSelection(); step != nullptr && zones != nullptr)
        step->mZones = zones->mZones;
    SetText(mZonesButton, "Zones Selection");
    mZonesButton.setToggleState(false, juce::dontSendNotification);
}

void TutoStepEditor::buttonClicked(juce::Button* inButton)
{
    for (auto& [row, button] : mSignalButtons)
    {
        if (button.get() != inButton)
        {
            button->setToggleState(false, juce::dontSendNotification);
            continue;
        }
        const bool selecting = mController->mEditMode == EditMode::SignalTargetSelection && mController->mSelectedSignalRow == row;
        mController->mEditMode = selecting ? EditMode::None : EditMode::SignalTargetSelection;
        mController->mSelectedSignalRow = row;
        mController->RefreshHighlights();
        mComponentSelectionButton.setToggleState(false, juce::dontSendNotification);
        CommitZones();
        RefreshSignalRows();
    }
    if (inButton == &mAddTextButton)
    {
        if (StepController* step = mController->GetCurrentStep(); mController->mLoaded && step != nullptr)
        {
            step->mSubsteps.push_back({std::string(), int(Tutorials::TextKind::Header), {}});
            mController->NotifyObservers();
            mController->RefreshStepTargets();
        }
        OnTutoChanged();
    }
    else if (inButton == &mComponentSelectionButton)
    {
        mController->mEditMode =
            mController->mEditMode == EditMode::ComponentSelection ? EditMode::None : EditMode::ComponentSelection;
        mController->mSelectedSignalRow = 0;
        mController->RefreshHighlights();
        for (auto& [row, button] : mSignalButtons)
            button->setToggleState(false, juce::dontSendNotification);
        RefreshSignalRows();
        CommitZones();
    }
    else if (inButton == &mSavePresetButton)
        CaptureStepPreset();
    else if (inButton == &mZonesButton)
    {
        const bool on = mZonesButton.getToggleState();
        mController->mEditMode = mController->mEditMode == EditMode::ZoneEditing ? EditMode::None : EditMode::ZoneEditing;
        mController->mSelectedSignalRow = 0;
        mController->RefreshHighlights();
        if (on)
        {
            SetText(mZonesButton, "Save Zones");
            mComponentSelectionButton.setToggleState(false, juce::dontSendNotification);
            for (auto& [row, button] : mSignalButtons)
                button->setToggleState(false, juce::dontSendNotification);
            RefreshSignalRows();
        }
        else
            CommitZones();
    }
    else if (inButton == &mCheckSpellButton)
        CheckSpelling();
}

void TutoStepEditor::textEditorTextChanged(juce::TextEditor& inEditor)
{
    if (&inEditor != &mTitleEditor)
        return;
    const std::string text = mTitleEditor.getText().toStdString();
    if (!IsValidTutorialName(text))
    {
        mTitleEditor.setText("Wrong character in step name !", false);
        return;
    }
    StepController* step = mController->GetCurrentStep();
    if (!mController->mLoaded || step == nullptr)
        return;
    step->mTitle = text;
    if (step->mScreenNode != nullptr)
        if (auto* title = step->mScreenNode->first_attribute("title"))
            title->value(mController->GetDocument().allocate_string(text.c_str(), text.size() + 1), text.size());
}

void TutoStepEditor::comboBoxChanged(juce::ComboBox* inBox)
{
    for (auto& [row, box] : mSlotBoxes)
    {
        if (box.get() != inBox)
            continue;
        DeclarativeUI::SmartComponent* component = mController->GetSignalRowComponent(row);
        if (component == nullptr)
            return;
        const std::string name = component->getName().toStdString();
        const std::string slot = box->getText().toStdString();
        if (box->getSelectedId() != 0 && !slot.empty())
        {
            mController->RemoveSignal(name);
            mController->SetSignalSlot(name, SlotId(slot));
        }
        return;
    }
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
