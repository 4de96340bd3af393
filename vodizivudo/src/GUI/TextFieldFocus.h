#pragma once
// Keeps the keyboard with the text field a click gave it to, inside a window embedded in a host's
// window under a window manager. There a click first makes the window manager give the keyboard
// to the host's top-level window; the toolkit notes that its own window lost it, the field takes
// it on the click, and when the keyboard comes back to the plug-in's window the toolkit hands it
// to the component that had it before the click: the keeper (JuceCorvaneLib::ClickedFieldKeeper)
// gives it back to the field. A field with the keyboard takes the X keyboard focus from the host's
// window for the plug-in's own; when the field is left and no other part of the panel takes the
// keyboard, the host's top-level window gets it back.
// Threads: the toolkit's message thread.

#include "jucecorvanelib/src/widgets/ClickedFieldKeeper.h"

namespace Corvane::VodizivUdo
{

class TextFieldFocus : public JuceCorvaneLib::ClickedFieldKeeper
{
public:
    // The component on the plug-in's window: its clicks and focus are watched while this lives.
    explicit TextFieldFocus(juce::Component& inTop) : ClickedFieldKeeper(inTop) {}

private:
    // The keys go to the field also where the pointer is outside the plug-in's window.
    void FieldFocused() override;
    // The host's top-level window gets the keyboard back when the plug-in's window has it.
    void FieldLeft() override;
};

} // namespace Corvane::VodizivUdo
