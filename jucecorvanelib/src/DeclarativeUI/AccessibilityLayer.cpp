#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayer.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cctype>
#include <unordered_set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

std::string LayerShortcutText(const juce::ModifierKeys& inModifiers, int inKeyCode)
{
    if (inKeyCode <= 0)
    {
        CLOG_ERROR("common", inKeyCode, " : Invalid key code, cannot create a shortcut string");
        return {};
    }
    std::string text;
    if (inModifiers.isCtrlDown())
        text += "Ctrl+";
    if (inModifiers.isShiftDown())
        text += "Shift+";
    if (inModifiers.isAltDown())
        text += "Alt+";
    text += juce::String::charToString(juce::juce_wchar(inKeyCode)).toLowerCase().toStdString();
    return text;
}

namespace
{

// Showing, enabled (or reacting while disabled through an ancestor), not ignored by accessibility,
// wanting the focus and not disabled itself.
bool CanTakeFocus(SmartComponent& inCandidate)
{
    if (!inCandidate.isShowing())
        return false;
    if (!inCandidate.isEnabled() && !inCandidate.GetReactToMouseWhenDisabled())
        return false;
    // A candidate without an accessibility handler is examined without that test.
    if (const juce::AccessibilityHandler* handler = inCandidate.getAccessibilityHandler())
        if (handler->isIgnored())
            return false;
    return inCandidate.getWantsKeyboardFocus() && !inCandidate.IsDisabledItself();
}

} // namespace

SmartComponent* FindNextFocusComponent(SmartComponent* inStart, bool inForward)
{
    if (inStart == nullptr || inStart->GetAccessibilityLayer() == nullptr)
        return nullptr;
    AccessibilityLayer* layer = inStart->GetAccessibilityLayer();
    // Layers that wrap around yield their components again: a second visit means that none of
    // them can take the focus.
    std::unordered_set<const SmartComponent*> examined;
    for (;;)
    {
        SmartComponent* candidate = layer->GetNextComponent(inForward);
        if (candidate == nullptr || !examined.insert(candidate).second)
            return nullptr;
        if (CanTakeFocus(*candidate))
            return candidate;
        layer = candidate->GetAccessibilityLayer();
        if (layer == nullptr)
            return nullptr;
        layer->onSmartComponentFocusGained(candidate);
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
