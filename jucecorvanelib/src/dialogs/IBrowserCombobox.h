#pragma once
// What the browser-combobox popup uses of the preset views' editable combobox: the combobox is a
// smart component the popup listens to, and it may have a text box into which a name is typed.
// Threads: the message thread.

namespace Corvane::JuceCorvaneLib
{

class TextBox;

class IBrowserCombobox
{
public:
    virtual ~IBrowserCombobox() = default;
    // Its text box; null when it has none.
    virtual TextBox* GetTextBox() const = 0;
};

} // namespace Corvane::JuceCorvaneLib
