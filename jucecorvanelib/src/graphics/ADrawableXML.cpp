// Reading a composite drawable from the attributes of an element (or its predefined style).
#include "jucecorvanelib/src/graphics/ADrawable.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib {

// Tries the value as a number first and as letters only when no digits were found. With base 0,
// "1" and "0x1" both give Sides::All, and any other number gives 0. Text after a number is
// ignored, so letters count only from the start: "tl" gives Top | Left. An empty value throws,
// which is why InitFromXML calls this only for non-empty text.
int ADrawable::GetSidesFromAttribute(const std::string& inValue, const std::string& inDrawableName,
                                     int inMaxLetters)
{
    char* end = nullptr;
    const long number = std::strtol(inValue.c_str(), &end, 0);
    if (number != 0)
        return number == 1 ? Sides::All : 0;
    // A parsed zero moves end past the digits, which tells "0" apart from text without a number.
    // Without this test "0" would reach the switch and throw as an unknown flag.
    if (end != inValue.c_str())
        return 0;
    const std::string quoted = ": \"" + inValue + "\".";
    // The limit comes from the caller: "tlr" throws for rounded-corners, which allows two letters,
    // and passes for border-style, which allows three.
    if (inValue.empty() || int(inValue.size()) > inMaxLetters)
        throw CException("Bad corner flag for drawable " + inDrawableName + quoted, "GetSidesFromAttribute", 807);
    int sides = 0;
    // The flags are combined with OR, so order, case and repeats don't matter: "tl" and "LT" give
    // the same sides. The cast to unsigned char is needed because std::tolower is undefined for
    // negative char values.
    for (const char letter : inValue)
        switch (std::tolower(static_cast<unsigned char>(letter)))
        {
        case 'a': sides |= Sides::All; break;
        case 't': sides |= Sides::Top; break;
        case 'b': sides |= Sides::Bottom; break;
        case 'l': sides |= Sides::Left; break;
        case 'r': sides |= Sides::Right; break;
        default:
            throw CException("Unknown Corner flag '" + std::string(1, letter) + "' for drawable " + inDrawableName +
                                 quoted,
                             "GetSidesFromAttribute", 829);
        }
    return sides;
}

// Reads the layers first, then the drawable's own values, because the border rule below needs the
// thickness the stroke layer has just read. With the prefix "knob-" the background is looked up
// under "knob-bg-". When a malformed side flag throws, the layers read before it keep their new
// values.
void ADrawable::InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                            const std::string& inPrefix, bool inReadArea)
{
    const auto has = [&](const std::string& inLayerPrefix) {
        return XMLUtils::HasPrefixedAttribute(inLayerPrefix, inNode, inStyleNode);
    };
    const auto resolved = [&](const char* inName) {
        return XMLUtils::GetResolvedPrefixedStringAttribute(inShared, inName, inPrefix, inNode, inStyleNode, "");
    };
    const auto optionalFloat = [&](const char* inName) {
        return XMLUtils::GetOptionalPrefixedFloat(inShared, inName, inPrefix, inNode, inStyleNode);
    };

    if (has(inPrefix + "bg-"))
        mBackground.InitFromXML(inNode, inStyleNode, inShared, inPrefix + "bg-", false);
    if (has(inPrefix + "border-"))
        mBorder.InitFromXML(inNode, inStyleNode, inShared, inPrefix + "border-", false);
    // The text layer gets the bare prefix, unlike the other layers, because its attribute names
    // already begin with "text".
    if (has(inPrefix + "text"))
        mText.InitFromXML(inNode, inStyleNode, inShared, inPrefix, true);
    if (has(inPrefix + "fg-"))
        mForeground.InitFromXML(inNode, inStyleNode, inShared, inPrefix + "fg-", false);

    // An absent attribute leaves the earlier corners in place, whereas the size below is assigned
    // in either case and becomes empty when absent.
    if (const std::string corners = resolved("rounded-corners"); !corners.empty())
        mRoundedCorners = GetSidesFromAttribute(corners, mName, 2);
    mRoundedCornersSize = optionalFloat("rounded-corners-size");
    // A corner size alone rounds every corner.
    if (mRoundedCornersSize.value_or(0.0f) > 0.0f && GetRoundedCorners() == 0)
        mRoundedCorners = int(Sides::All);

    mBorderOffset = optionalFloat("border-offset");
    if (const std::string style = resolved("border-style"); !style.empty())
        mBorderStyle = GetSidesFromAttribute(style, mName, 3);
    // Kept as an optional so that an explicit "off" differs from no answer. The thickness rule
    // below tests only whether a value is present, so a border switched off here stays off even
    // with a thickness of 2.
    mBorderEnabled = XMLUtils::GetOptionalPrefixedBool(inShared, "border", inPrefix, inNode, inStyleNode);
    // A border thickness turns the border on unless this drawable says otherwise.
    if (mBorder.GetThickness() > 0.0f && !GetBorderEnabled() && !mBorderEnabled)
        mBorderEnabled = true;
    mTextDisplay = XMLUtils::GetOptionalPrefixedBool(inShared, "text-display", inPrefix, inNode, inStyleNode);

    if (inReadArea)
        InitAreaFromXML(inNode, inStyleNode, inShared, inPrefix);
    // What follows is looked up without a prefix. A drawable read with a prefix has to stop here,
    // or it would take over attributes meant for the unprefixed one on the same element.
    if (!inPrefix.empty())
        return;

    if (Gradient::IsDefinedInXML(inNode, inStyleNode, {}))
    {
        Gradient gradient;
        gradient.InitFromXML(inNode, inStyleNode, inShared, mName, {});
        // Done after the "bg-" attributes were read, so the unprefixed gradient is the last one
        // handed to the background.
        mBackground.SetGradient(gradient);
    }
    ReadShortTextForms(inNode, inStyleNode, inShared);
}

// The older short forms of text attributes; read after the text layer, so they win.
void ADrawable::ReadShortTextForms(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared)
{
    // The default bound is the largest finite float. The result is tested for presence by the
    // callers below, so an explicit 0 is still applied.
    const auto number = [&](const char* inName, double inMax = 3.4028234663852886e38) {
        return XMLUtils::GetOptionalPrefixedFloat(inShared, inName, {}, inNode, inStyleNode, inMax);
    };
    if (const std::string font =
            XMLUtils::GetResolvedPrefixedStringAttribute(inShared, "font", {}, inNode, inStyleNode, "");
        !font.empty())
        mText.SetFont(AFont::GetInstance()->GetFont(font));
    if (const auto size = number("fontsize"))
        mText.SetFontSize(*size);
    if (const auto ellipsize = XMLUtils::GetOptionalPrefixedBool(inShared, "ellipsize", {}, inNode, inStyleNode))
        mText.SetEllipsize(*ellipsize);
    // The layout mode must already be settled by the text layer, since both fitted values are
    // ignored in the other modes.
    if (mText.GetLayoutMode() == TextDrawable::LayoutMode::Fitted)
    {
        // A float cannot hold 2147483647 and rounds it to 2147483648, one more than int32_t can
        // take. Clamping in double brings it back to 2147483647 before the cast. Fractions are cut
        // off, so 2.9 gives 2 lines.
        if (const auto lines = number("fitted-max-lines", 2147483647.0))
            mText.SetFittedMaxLines(int32_t(std::clamp(double(*lines), -2147483648.0, 2147483647.0)));
        if (const auto squeeze = number("fitted-horizontal-squeeze"))
            mText.SetFittedMaxAmount(*squeeze);
    }
    if (const auto underline = number("underline"))
        mText.SetUnderline(*underline != 0.0f);
    // Zero selects None rather than leaving the case alone, so it also cancels a lower or title
    // case set by the text layer.
    if (const auto uppercase = number("uppercase"))
        mText.SetCase(*uppercase != 0.0f ? TextDrawable::TextCase::Upper : TextDrawable::TextCase::None);
    if (const auto spacing = number("text-spacing"))
        mText.SetCharSpacing(*spacing);
}

} // namespace Corvane::JuceCorvaneLib
