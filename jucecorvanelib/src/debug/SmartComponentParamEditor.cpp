#include "jucecorvanelib/src/debug/SmartComponentParamEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <cstdio>

namespace Corvane::JuceCorvaneLib::Debug
{

SmartComponentParamEditor::SmartComponentParamEditor(const std::string& inName)
    : DebugComponentEditor(inName), mTitle(inName + "_title")
{
    AddRow("param");
    AddRow("val");
    AddRow("display_name").GetTextField().addListener(this);
    SetupTitleLabel(mTitle, *this, "Param Editor");
}

SmartComponentParamEditor::~SmartComponentParamEditor()
{
    for (const auto& row : mRows)
        if (row->getName() == "display_name")
            row->GetTextField().removeListener(this);
}

void SmartComponentParamEditor::UpdateLayout()
{
    mTitle.setBounds(25, 0, getWidth(), 50);
    LayoutRows();
    for (const auto& row : mRows)
    {
        row->setVisible(true);
        addChildComponent(*row);
    }
}

void SmartComponentParamEditor::UpdateFromComponent()
{
    auto* controlled = dynamic_cast<DeclarativeUI::IViewControlled*>(mComponent);
    if (controlled == nullptr || !controlled->HasParameterController())
    {
        for (const char* name : {"param", "val", "display_name"})
            SetAttributeText(name, "");
        return;
    }
    const int32_t index = std::max(controlled->GetCurrentParamIdx(), 0);
    const auto id = int32_t(controlled->GetParamIdFromIdx(index));
    const std::string name = controlled->GetParamName(id);
    const auto entered = mDisplayNames.find(name);
    const std::string displayName =
        entered != mDisplayNames.end() ? entered->second : controlled->GetParamDisplayName(id);
    float value = 0.0f;
    try
    {
        value = controlled->GetParameterController(id)->GetValue();
    }
    catch (const std::exception&)
    {
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%.4f", double(value));
    mCurrentParamName = name;
    SetAttributeText("param", name);
    SetAttributeText("val", text);
    SetAttributeText("display_name", displayName);
}

void SmartComponentParamEditor::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    StoreDisplayName(inEditor.getText().toStdString());
}

void SmartComponentParamEditor::textEditorFocusLost(juce::TextEditor& inEditor)
{
    StoreDisplayName(inEditor.getText().toStdString());
}

void SmartComponentParamEditor::StoreDisplayName(const std::string& inText)
{
    if (mComponent == nullptr || mCurrentParamName.empty())
        return;
    mDisplayNames.emplace(mCurrentParamName, inText);
}

} // namespace Corvane::JuceCorvaneLib::Debug
