#pragma once
// A dialog gives one of its text fields the keyboard a moment after it opened (once it is laid out
// and shown). A click in one of its fields may come first, a quick hand's or on a loaded machine:
// the keyboard then stays in that field, and what was typed there stays as typed (the field's
// text is not selected again for the next key to replace).
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

// Whether a text field inside the dialog has the keyboard.
inline bool FieldOfDialogHasKeyboard(const juce::Component& inDialog)
{
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && inDialog.isParentOf(focused) &&
           (dynamic_cast<juce::TextEditor*>(focused) != nullptr ||
            focused->findParentComponentOfClass<juce::TextEditor>() != nullptr);
}

} // namespace Corvane::JuceCorvaneLib
