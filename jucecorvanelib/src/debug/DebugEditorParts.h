#pragma once
// The pieces the debug window's panels are made of: a labelled one-line attribute row, the base
// of the panels that edit the selected component, the panels' title style and their buttons.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class Button;
}

namespace Corvane::JuceCorvaneLib::Debug
{

using DeclarativeUI::ISmartComponentListener;
using DeclarativeUI::SmartComponent;

// A row: the attribute's name on the left (100 wide), its value in a text field beside it.
class ComponentAttributeEditor : public SmartComponent
{
public:
    explicit ComponentAttributeEditor(const std::string& inName);

    juce::TextEditor& GetTextField() { return mTextField; }

private:
    SmartComponent mLabel;
    juce::TextEditor mTextField;
};

// A panel showing values of the component the debug window selected, in its rows.
class DebugComponentEditor : public ISmartComponentListener, public SmartComponent, public juce::TextEditor::Listener
{
public:
    explicit DebugComponentEditor(const std::string& inName);
    ~DebugComponentEditor() override;

    // Holds the component and listens to it; null forgets the held one. The caller clears before
    // setting another and refreshes afterwards.
    void SetComponent(SmartComponent* inComponent);
    SmartComponent* GetComponent() const { return mComponent; }
    virtual void UpdateFromComponent() = 0;

    // The first row of that name, null when none.
    ComponentAttributeEditor* FindAttributeEditor(const std::string& inName) const;
    void SetAttributeText(const std::string& inName, const std::string& inText);
    std::string GetAttributeText(const std::string& inName) const;
    // The row's text as an arithmetic expression, truncated to an integer; 0 for a missing or empty
    // row. Throws CException for a text that is no expression.
    int32_t GetAttributeValueAsInt(const std::string& inName) const;

protected:
    ComponentAttributeEditor& AddRow(const std::string& inName);
    // Rows at x 50, at least 350 wide and 40 high, one under the other from y 50.
    void LayoutRows();

    SmartComponent* mComponent = nullptr;
    std::vector<std::unique_ptr<ComponentAttributeEditor>> mRows;
};

// A panel's title: 16 pixels high, the menu text colour, left aligned, a child of the parent.
void SetupTitleLabel(SmartComponent& ioTitle, SmartComponent& ioParent, const std::string& inText);

// A button of the debug tools in the menu colours (light blue while toggled on), taking clicks in
// its whole rectangle; the caller owns it.
std::unique_ptr<Button> AddDebugButton(SmartComponent& ioParent, ISmartComponentListener* inListener,
                                       const std::string& inName, const std::string& inText, bool inToggle = false);

} // namespace Corvane::JuceCorvaneLib::Debug
