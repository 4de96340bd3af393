/*
 * Keeps a text box and one parameter in step, in both directions. UpdateViewFromModel turns the
 * parameter's bytes or discrete step into text; EncodeText turns the edited text back into bytes
 * or a normalised value. Both share the data type and the discrete offset, so a change to one
 * conversion needs the matching change in the other. EncodeText opens the edit gesture, and
 * NotifyTextValidated or the destructor closes it, with mEditGestureBegun ensuring that each begin
 * gets one end.
 */
#include "jucecorvanelib/src/widgets/TextBoxControlled.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;

namespace
{
// The buffer holds the longest result: "0x", 16 digits and the final zero make 19 characters. 255
// becomes "0xff".
std::string HexText(uint64_t inValue)
{
    char buffer[24];
    std::snprintf(buffer, sizeof(buffer), "0x%llx", static_cast<unsigned long long>(inValue));
    return buffer;
}
} // namespace

TextBoxControlled* TextBoxControlled::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared, const STextBoxAttribute& inAttributes)
{
    const SParameterAttribute parameter =
        ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // The controller is reached through the box, so the box must exist before the parameter can be
    // checked. The unique_ptr deletes it if a check below throws.
    auto box = std::make_unique<TextBoxControlled>(inName, inAttributes, ioShared.mParamControllerGenerator,
                                                   uint32_t(parameter.mParamId));
    auto* controller = box->GetParameterController(-1);
    const bool data = controller->GetDataSize() > 0;
    if (!data && !controller->IsDiscrete())
        throw CException(inName + ": TextBox parameter must be data or discrete.", __FILE__, __LINE__);
    // A discrete parameter is shown and read back as a step number, which the text data types have
    // no conversion for.
    if (!data && !box->IsNumeric())
        throw CException(inName + ": TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".",
                         __FILE__, __LINE__);
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameter, *box, false);
    IViewControlled::RegisterParamTooltip(box.get(), *box, ioShared.mParamTooltipManager, parameter);
    // Fills in the current value at once; otherwise the box would wait for the first parameter
    // change.
    box->UpdateViewFromModel(-1);
    return box.release();
}

// Binds exactly one parameter but shows nothing yet: whoever constructs a box directly must also
// call UpdateViewFromModel.
TextBoxControlled::TextBoxControlled(const std::string& inName, const STextBoxAttribute& inAttributes,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : TextBox(inName, inAttributes), IViewControlled(inGenerator, {inParamId}, this)
{
}

TextBoxControlled::~TextBoxControlled()
{
    // The gesture is ended in the destructor body, while the IViewControlled base that carries it
    // is still alive.
    DisconnectIncoming();
    // An edit cut short still reaches the host as a finished gesture.
    if (mEditGestureBegun)
        EndNotifiedParamsGesture();
}

void TextBoxControlled::UpdateViewFromModel(int32_t /*inIndex*/)
{
    auto* controller = GetParameterController(-1);
    std::string text;
    if (controller->GetDataSize() > 0)
    {
        const DeclarativeUI::DataBlock block = controller->GetData();
        if (IsNumeric())
        {
            // Starting from zero covers a missing block and one shorter than four bytes. On a
            // little-endian machine the two bytes 2C 01 give 300; bytes after the fourth are
            // ignored.
            uint32_t value = 0;
            if (block.mData != nullptr)
                std::memcpy(&value, block.mData, std::min<size_t>(block.mSize, sizeof(value)));
            text = mDataType == kHexadecimal ? HexText(value) : std::to_string(value);
        }
        else if (block.mData != nullptr)
        {
            // The bytes up to the first zero: a text padded to the parameter's size.
            text.assign(reinterpret_cast<const char*>(block.mData), block.mSize);
            // c_str() ends in a zero even when the block has none, so strlen stops at the block's
            // end at the latest. A six-byte block "Pad" plus three zeros gives "Pad".
            text.resize(std::strlen(text.c_str()));
        }
    }
    else
    {
        const int32_t count = controller->GetDiscreteValueCount();
        int32_t step = 0;
        // The test keeps std::clamp from getting an upper bound below its lower one. With 5
        // values, 0.75 gives 3.75 and so step 3; 1.0 gives 5 and is clamped to 4.
        if (count >= 1)
            step = std::clamp(int32_t(controller->GetValue() * float(count)), 0, count - 1);
        // The sum is made in 64 bits because the offset may be as large as an int32_t allows. Step
        // 3 with offset 1 shows "4".
        const int64_t shown = int64_t(step) + mDiscreteOffset;
        text = mDataType == kHexadecimal ? HexText(uint64_t(shown)) : std::to_string(shown);
    }
    // During an edit an empty text stays empty, so clearing the box doesn't put the placeholder
    // under the user's cursor.
    if (text.empty() && mForceEmptyText && !mEditing)
        text = mEmptyText;
    if (text != GetText())
    {
        SmartComponent::SetText(text);
        if (mDrawable.mText.GetEllipsize())
            mFullText = text;
        // The false argument suppresses the editor's change message, so a value coming from the
        // parameter isn't taken for typing.
        mEditor.setText(ToJuceString(text), false);
        if (mHideEditorWhenNotFocused && !mEditing)
            ShowEditorOrText(GetText().empty());
        repaint();
    }
    // Emitted even when the text did not change. The pointer is null until "TextUpdated" has been
    // registered.
    if (mTextUpdatedSignal)
        (*mTextUpdatedSignal)(GetText());
}

void TextBoxControlled::EncodeText()
{
    TextBox::EncodeText();
    // Later calls within the same edit find the flag set and join the open gesture.
    if (!mEditGestureBegun && mEditGestureAllowed)
    {
        BeginNotifiedParamsGesture();
        mEditGestureBegun = true;
    }
    auto* controller = GetParameterController(-1);
    const std::string& text = GetText();
    if (const uint32_t size = controller->GetDataSize(); size > 0)
    {
        std::vector<uint8_t> bytes;
        if (IsNumeric())
        {
            if (const std::optional<uint32_t> value = ReadNumber(text, mDataType == kHexadecimal, "EncodeText"))
            {
                bytes.resize(sizeof(uint32_t));
                std::memcpy(bytes.data(), &*value, sizeof(uint32_t));
            }
        }
        else
            bytes.assign(text.begin(), text.end());
        // Brings the bytes to the parameter's exact size: shorter content is padded with zeros,
        // longer content is cut.
        bytes.resize(size, 0);
        controller->SetData({bytes.data(), uint32_t(bytes.size())}, true);
        return;
    }
    // At most nine characters get through to the conversion. An empty or longer text leaves the
    // parameter alone, and the box goes back to showing its value.
    if (text.empty() || text.size() >= 10)
    {
        UpdateViewFromModel(-1);
        return;
    }
    // Base 16 also accepts the "0x" prefix that HexText writes. With offset 1, a typed "4" means
    // step 3.
    const int64_t typed = std::strtoll(text.c_str(), nullptr, mDataType == kHexadecimal ? 16 : 10) - mDiscreteOffset;
    const int32_t count = controller->GetDiscreteValueCount();
    int64_t value = typed;
    if (value >= count)
        value = count - 1;
    const auto step = int32_t(std::max<int64_t>(value, 0));
    // A single value would divide by zero. Step 3 of 5 becomes 3/4 = 0.75, which
    // UpdateViewFromModel turns back into step 3.
    const float normalised = count == 1 ? 0.0f : float(step) / float(count - 1);
    // The box shows the value the parameter took when the typed one had to be limited.
    const bool limited = typed < 0 || typed >= count;
    SetNotifiedParamsValue(limited, normalised);
}

void TextBoxControlled::NotifyTextValidated(bool inEmit)
{
    // The base class runs first, so anything it still writes to the parameter falls inside the
    // open gesture.
    TextBox::NotifyTextValidated(inEmit);
    if (mEditGestureBegun)
    {
        EndNotifiedParamsGesture();
        // Clearing the flag lets the next edit open its own gesture and keeps the destructor from
        // ending this one twice.
        mEditGestureBegun = false;
    }
}

bool TextBoxControlled::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "TextUpdated")
        return TextBox::RegisterSignalImpl(inName);
    // The signal object must exist before its address is registered, and it stays owned by the
    // box.
    mTextUpdatedSignal = std::make_unique<DeclarativeUI::Signal<void(const std::string&)>>();
    RegisterSignal(inName, SignatureIndexOf<void(const std::string&)>, mTextUpdatedSignal.get());
    return true;
}

} // namespace Corvane::JuceCorvaneLib
