#pragma once
// What a smart component needs of the accessibility layer it belongs to: the layer's focus order
// with its cursor, its first and last leaves, and its keyboard shortcuts. The layers themselves
// (declared in the XML) implement it; a layer listens to its components and moves its cursor onto
// a component that gains the focus.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class AccessibilityLayer : public ISmartComponentListener
{
public:
    using ISmartComponentListener::ISmartComponentListener;
    // The component after (or before) the cursor in the layer's order, nested layers walked;
    // null when the order is exhausted.
    virtual SmartComponent* GetNextComponent(bool inForward) = 0;
    // The first or last leaf component of the layer's tree, null when it has none.
    virtual SmartComponent* FindFirstOrLastLeafComponent(bool inFirst) = 0;
    // The component of a shortcut text ("Ctrl+", "Shift+", "Alt+", then the key in lower case).
    virtual SmartComponent* FindShortcut(const std::string& inShortcut) = 0;
    // Puts a component into the layer's order at the index (0 .. the number of components); false
    // for none, one the layer holds already or an index outside the order (here: always).
    virtual bool InsertComponent(SmartComponent* /*inComponent*/, int /*inIndex*/) { return false; }
    // Where the component stands in the layer's order, -1 when it is not in it.
    virtual int IndexOfComponent(const SmartComponent* /*inComponent*/) const { return -1; }
};

// The shortcut text of a key: "Ctrl+", "Shift+", "Alt+" for the modifiers present, in this order,
// then the key's character in lower case; a key code not above 0 logs and gives "".
std::string LayerShortcutText(const juce::ModifierKeys& inModifiers, int inKeyCode);

// The next component that can really take the focus from the start, forward (Tab) or backward
// (Shift+Tab), in the order of the accessibility layers; skipped candidates move the layers'
// cursors. Null when the start is null, belongs to no layer, or the order holds no suitable one.
SmartComponent* FindNextFocusComponent(SmartComponent* inStart, bool inForward);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
