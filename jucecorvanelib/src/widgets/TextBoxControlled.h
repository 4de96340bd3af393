#pragma once
// TextBoxControlled: the text box bound to one parameter ("textbox" with a "param"). A data
// parameter is shown as its bytes, or with "dec" and "hex" as the 32-bit number of its first four
// bytes; a discrete parameter as its step plus "discrete-offset", in decimal or hexadecimal.
// What the user types goes back into the parameter: the first accepted change of an edit opens
// an edit gesture, the validation that ends the edit (Return, Escape, a click elsewhere) closes
// it, so one edit is one host edit and one undo step.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/TextBox.h"

namespace Corvane::JuceCorvaneLib
{

class TextBoxControlled : public TextBox, public DeclarativeUI::IViewControlled
{
public:
    // CException "<name>: TextBox parameter must be data or discrete." and, for a discrete
    // parameter with a data type other than "dec" and "hex", "<name>: TextBox with discrete param
    // must have data-type="dec" or data-type="hex".".
    static TextBoxControlled* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                     SShared& ioShared, const STextBoxAttribute& inAttributes);

    TextBoxControlled(const std::string& inName, const STextBoxAttribute& inAttributes,
                      DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId);
    ~TextBoxControlled() override;

    // Shows the parameter's value and emits "TextUpdated".
    virtual void UpdateViewFromModel(int32_t inIndex);
    void ParameterValueChanged(int32_t inParamId) override { UpdateViewFromModel(inParamId); }
    void EncodeText() override;
    void NotifyTextValidated(bool inEmit) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool IsEditGestureOpen() const { return mEditGestureBegun; }

private:
    bool IsNumeric() const { return mDataType == kDecimal || mDataType == kHexadecimal; }

    bool mEditGestureBegun = false;
    std::unique_ptr<DeclarativeUI::Signal<void(const std::string&)>> mTextUpdatedSignal;
};

} // namespace Corvane::JuceCorvaneLib
