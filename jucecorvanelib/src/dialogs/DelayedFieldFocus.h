#pragma once
// A dialog gives one of its text fields the keyboard a moment after it opened (once it is laid out
// and shown). A click in one of its fields may come first, a quick hand's or on a loaded machine:
// that field then keeps the keyboard, and what was typed there stays as typed (the text is not
// selected again for the next key to replace). Under a window manager the toolkit may have handed
// the keyboard back to the dialog itself meanwhile (the click's field is given it again with the
// next key): the field still edits.
// Threads: the message thread.

#include "jucecorvanelib/src/widgets/TextBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib
{

// Whether a text box inside the dialog edits, or a text field inside it has the keyboard.
inline bool TypingBegunIn(const juce::Component& inDialog)
{
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && inDialog.isParentOf(focused) &&
        (dynamic_cast<juce::TextEditor*>(focused) != nullptr ||
         focused->findParentComponentOfClass<juce::TextEditor>() != nullptr))
        return true;
    for (const juce::Component* child : inDialog.getChildren())
    {
        const auto* box = dynamic_cast<const TextBox*>(child);
        if ((box != nullptr && box->IsEditing()) || TypingBegunIn(*child))
            return true;
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib
