#pragma once
// A control that draws and edits a highlighted range of its own (a slider with a highlighted
// region): the highlight container around it binds its region parameter to the control's and
// hands the edit over to it.
// Threads: message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SmartComponent;
}

class Highlightable
{
public:
    // The id of the control's region parameter.
    virtual int32_t GetHighlightParamId() = 0;
    // The user asked to edit the range (the container's edit button was switched on).
    virtual void BeginHighlightEdit(DeclarativeUI::SmartComponent* inClicked, const juce::MouseEvent& inEvent) = 0;
    virtual void ClearHighlight() = 0;

protected:
    ~Highlightable() = default;
};

} // namespace Corvane::JuceCorvaneLib
