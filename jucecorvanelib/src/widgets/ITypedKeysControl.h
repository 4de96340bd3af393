#pragma once
// A control that is no text field but opens one when a key is typed on it (a value slider: a
// click, then a digit). Between the click and the key it holds the keyboard as a text field does,
// and what keeps the keyboard with the field a click gave it to (a window manager moves it away
// at the click) keeps it with such a control too.
// Threads: the message thread.

namespace Corvane::JuceCorvaneLib
{

class ITypedKeysControl
{
public:
    virtual ~ITypedKeysControl() = default;
    // Whether it holds the keyboard for a key to be typed (its editor not open yet).
    virtual bool WaitsForTypedKey() const = 0;
    // Takes the keyboard back for the key to come (the toolkit gave it to another component).
    virtual void TakeKeyboardForTyping() = 0;
};

} // namespace Corvane::JuceCorvaneLib
