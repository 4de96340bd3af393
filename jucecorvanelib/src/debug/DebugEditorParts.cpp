#include "jucecorvanelib/src/debug/DebugEditorParts.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <map>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
juce::Colour MenuColour(const char* inName)
{
    return AColour::GetInstance()->GetColour(inName);
}
} // namespace

ComponentAttributeEditor::ComponentAttributeEditor(const std::string& inName)
    : SmartComponent(inName), mLabel(inName + "_label")
{
    mLabel.GetDrawable().mText.SetJustification(juce::Justification::left);
    // Wide enough for the longest row name ("display_name").
    mLabel.setBounds(0, 0, 112, 40);
    mLabel.GetDrawable().SetTextColour(MenuColour("popupmenu-text"));
    mLabel.SetText(inName);
    mLabel.setVisible(true);
    addChildComponent(mLabel);
    mTextField.setBounds(112, 10, 238, 20);
    mTextField.setVisible(true);
    addChildComponent(mTextField);
}

DebugComponentEditor::DebugComponentEditor(const std::string& inName)
    : ISmartComponentListener(inName), SmartComponent(inName)
{
}

DebugComponentEditor::~DebugComponentEditor()
{
    if (mComponent != nullptr)
        mComponent->RemoveListener(this);
    while (!mRows.empty())
        mRows.pop_back();
}

void DebugComponentEditor::SetComponent(SmartComponent* inComponent)
{
    if (inComponent != nullptr)
    {
        mComponent = inComponent;
        mComponent->AddListener(this);
        return;
    }
    if (mComponent != nullptr)
        mComponent->RemoveListener(this);
    mComponent = nullptr;
}

ComponentAttributeEditor* DebugComponentEditor::FindAttributeEditor(const std::string& inName) const
{
    for (const auto& row : mRows)
        if (row->getName().toStdString() == inName)
            return row.get();
    return nullptr;
}

void DebugComponentEditor::SetAttributeText(const std::string& inName, const std::string& inText)
{
    if (ComponentAttributeEditor* row = FindAttributeEditor(inName))
        row->GetTextField().setText(ToJuceString(inText), true);
}

std::string DebugComponentEditor::GetAttributeText(const std::string& inName) const
{
    const ComponentAttributeEditor* row = FindAttributeEditor(inName);
    return row != nullptr ? const_cast<ComponentAttributeEditor*>(row)->GetTextField().getText().toStdString()
                          : std::string();
}

int32_t DebugComponentEditor::GetAttributeValueAsInt(const std::string& inName) const
{
    const std::string text = GetAttributeText(inName);
    if (text.empty())
        return 0;
    const std::map<std::string, double> noConstants;
    return int32_t(VodizivUdo::ArithmeticExpression::Evaluate(text, noConstants));
}

ComponentAttributeEditor& DebugComponentEditor::AddRow(const std::string& inName)
{
    mRows.push_back(std::make_unique<ComponentAttributeEditor>(inName));
    return *mRows.back();
}

void DebugComponentEditor::LayoutRows()
{
    int y = 50;
    for (const auto& row : mRows)
    {
        row->setBounds(50, y, std::max(row->getWidth(), 350), 40);
        y += row->getHeight();
    }
}

void SetupTitleLabel(SmartComponent& ioTitle, SmartComponent& ioParent, const std::string& inText)
{
    ioTitle.GetDrawable().SetTextColour(MenuColour("popupmenu-text"));
    ioTitle.GetDrawable().mText.SetJustification(juce::Justification::left);
    ioTitle.GetDrawable().mText.SetFontSize(16.0f);
    ioTitle.SetText(inText);
    ioTitle.setVisible(true);
    ioParent.addChildComponent(ioTitle);
}

std::unique_ptr<Button> AddDebugButton(SmartComponent& ioParent, ISmartComponentListener* inListener,
                                       const std::string& inName, const std::string& inText, bool inToggle)
{
    const juce::Colour background = MenuColour("popupmenu-bg");
    const juce::Colour text = MenuColour("popupmenu-text");
    auto button = std::make_unique<Button>(inName, inToggle);
    button->SetAlphaHitTest(false);
    button->SetText(inText);
    button->SetBackgroundColourActive(juce::Colour(0xFF00BCFAu));
    button->SetBackgroundColourInactive(background);
    button->GetDrawable().SetTextColour(text);
    button->AddListener(inListener);
    button->setVisible(true);
    ioParent.addChildComponent(*button);
    return button;
}

} // namespace Corvane::JuceCorvaneLib::Debug
