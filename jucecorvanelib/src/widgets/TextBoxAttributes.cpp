// The text box's element: its attribute record and its creator.

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/TextBoxControlled.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <array>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

// Turns a text box element into a settings record, then into a component. Each setting is looked
// up through the element together with its "predefined-style" node, and numeric values may be
// expressions over the shared constants. GetTextBoxAttribute throws a CException on an unknown
// data type, an overlong password character or a reserved colour. Create runs it first, so such
// errors surface before a component exists, whether the plain TextBox or the parameter-bound
// TextBoxControlled is then chosen.
TextBox::STextBoxAttribute TextBox::GetTextBoxAttribute(const Node* inNode, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const std::string tag(inNode->name(), inNode->name_size());
    const auto& constants = ioShared.mDoubleConstants;
    const auto flag = [&](std::string_view inName, bool inDefault) {
        return XMLUtils::GetBoolAttribute(inName, inNode, style, inDefault, constants);
    };
    // The cast to int32_t drops any fraction: an expression giving 12.8 yields 12. The default is
    // returned as it is, without evaluation.
    const auto number = [&](std::string_view inName, int32_t inDefault) {
        const auto* attribute = XMLUtils::FindAttribute(inName, inNode, style);
        if (attribute == nullptr)
            return inDefault;
        return int32_t(VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(attribute), constants));
    };
    STextBoxAttribute record;
    // Without "data-type" the record keeps the type it was constructed with.
    if (const auto* type = XMLUtils::FindAttribute("data-type", inNode, style))
    {
        static constexpr std::array<std::pair<std::string_view, DataType>, 5> kTypes = {{
            {"dec", kDecimal},
            {"string", kString},
            {"filename", kFileName},
            {"limited-string", kLimitedString},
            {"hex", kHexadecimal},
        }};
        // The comparison is exact and case-sensitive, so "hex" is accepted while "Hex" or "hex "
        // ends in the exception below.
        const std::string_view value = XMLUtils::AttributeText(type);
        bool known = false;
        for (const auto& [name, dataType] : kTypes)
            if (value == name)
            {
                record.mDataType = dataType;
                known = true;
            }
        if (!known)
            throw CException(tag + ": unknown data type '" + std::string(value) + "'", __FILE__, __LINE__);
    }
    if (const std::string password =
            XMLUtils::GetResolvedStringAttribute(ioShared, "password-char", inNode, style, "");
        !password.empty())
    {
        // One UTF-16 code unit: a character outside the Basic Multilingual Plane takes two.
        const juce::String text = juce::String::fromUTF8(password.c_str(), int(password.size()));
        // The count is made on the decoded text, not on its UTF-8 bytes: "é" is two bytes but one
        // unit and passes, while "ab" and U+1F600 both count two and are refused.
        size_t units = 0;
        for (auto c = text.getCharPointer(); !c.isEmpty(); ++c)
            units += *c > 0xFFFF ? 2 : 1;
        if (units != 1)
            throw CException(tag + ": password-char: must be only one unicode character.", __FILE__, __LINE__);
        record.mPasswordChar = text[0];
    }
    record.mEditable = flag("editable", false);
    // The cursor attribute is read only for an editable box; otherwise the record's initial value
    // stays.
    if (record.mEditable)
        record.mIBeamCursor = flag("use-ibeam-cursor", false);
    record.mFitToText = flag("fit-to-text", false);
    record.mShowScrollbar = flag("show-scrollbar", false);
    record.mScrollbarWidth = number("scrollbar-width", -1);
    record.mMaxLength = number("max-length", 0);
    // The presence of "multiline" decides here, not its value: with multiline="false",
    // "return-starts-new-line" is still read. Without the attribute both fields keep their initial
    // values.
    if (XMLUtils::FindAttribute("multiline", inNode, style) != nullptr)
    {
        record.mMultiline = flag("multiline", false);
        record.mReturnStartsNewLine = flag("return-starts-new-line", false);
    }
    // Unlike the other flags read here, this one is on when the attribute is absent.
    record.mImmediateTextUpdate = flag("immediate-text-update", true);
    // An absent attribute leaves the target colour untouched. Transparent white (alpha 0, RGB
    // FFFFFF) is the value of an unset colour, so accepting it would make a chosen colour look
    // like none; transparent black, 0x00000000, passes.
    const auto colour = [&](std::string_view inName, juce::Colour& outColour) {
        const auto read = AColour::GetOptionalColourAttribute(inName, inNode, style, ioShared);
        if (!read.has_value())
            return;
        if (read->getARGB() == 0x00FFFFFFu)
            throw CException("Cannot use transparentwhite colour for attribute " + std::string(inName) +
                                 " on component " + tag + " as it is the default value",
                             __FILE__, __LINE__);
        outColour = *read;
    };
    colour("highlight-color", record.mHighlightColour);
    colour("highlighted-text-color", record.mHighlightedTextColour);
    colour("focused-border-color", record.mFocusedBorderColour);
    record.mEmptyText = XMLUtils::GetResolvedStringAttribute(ioShared, "empty-text", inNode, style, "");
    record.mEditOnDoubleClickOnly = flag("dont-edit-on-simple-click", false);
    // TextBoxControlled adds this offset to a discrete step when showing it and takes it off the
    // typed number again.
    record.mDiscreteOffset = XMLUtils::GetBoundedAttribute<int32_t>("discrete-offset", inNode, style, 0, constants,
                                                                    std::numeric_limits<int32_t>::max());
    record.mJustifyTextEditor = flag("justify-text-editor", false);
    record.mHideEditorIfNotFocused = flag("hide-editor-if-not-focused", false);
    // With this flag, TextBoxControlled puts "empty-text" in place of an empty parameter text,
    // except during an edit.
    record.mForceEmptyText = flag("force-empty-text", false);
    return record;
}

DeclarativeUI::SmartComponent* TextBox::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const STextBoxAttribute attributes = GetTextBoxAttribute(inNode, ioShared);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // The style node is searched too, so a "param" given only by the predefined style also makes a
    // bound box.
    if (XMLUtils::FindAttribute("param", inNode, style) != nullptr)
        return TextBoxControlled::Create(inNode, inName, ioShared, attributes);
    // The result is a bare pointer from new, so the caller has to take ownership.
    return new TextBox(inName, attributes);
}

} // namespace Corvane::JuceCorvaneLib
