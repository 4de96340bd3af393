/*
 * Turns the child elements of a tutorial widget into text styles, puts a style on a drawable and
 * measures wrapped text. ReadTextStyles fills an array indexed by text kind; the other two
 * functions work on a single style or font and keep no state between calls. Measured and drawn
 * text therefore agree only if the caller uses the same font height, width and justification for
 * both.
 */
#include "jucecorvanelib/src/Tutorials/TutoTextStyles.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ADrawable.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <limits>

namespace Corvane::JuceCorvaneLib::Tutorials
{

TextStyles ReadTextStyles(const rapidxml::xml_node<char>& inNode, const SShared& inShared, bool inWithTextX)
{
    TextStyles styles;
    // The largest int32_t is passed as the upper bound, so sizes and offsets get no tighter limit
    // of their own here.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (int32_t kind = 0; kind < kTextKindCount; ++kind)
    {
        const std::string name(TextKindName(TextKind(kind)));
        const rapidxml::xml_node<char>* element = inNode.first_node(name.c_str());
        if (element == nullptr)
            continue;
        const rapidxml::xml_node<char>* style = GetStyleNode(inShared, element->first_attribute("predefined-style"));
        TextStyle& s = styles[size_t(kind)];
        // Checked on its own because the resolving read that follows is handed an empty default
        // and is not one of the "required" reads.
        XMLUtils::GetRequiredAttribute("font", element, style);
        s.font = AFont::GetInstance()->GetFont(
            XMLUtils::GetResolvedStringAttribute(inShared, "font", element, style, {}));
        s.fontSize = float(XMLUtils::GetRequiredBoundedAttribute<int32_t>("fontsize", element, style,
                                                                          inShared.mDoubleConstants, kMax, name));
        s.colour = AColour::GetRequiredColourAttribute("text-color", element, style, inShared, name);
        s.textY = float(XMLUtils::GetRequiredBoundedAttribute<int32_t>("text-y", element, style,
                                                                       inShared.mDoubleConstants, kMax, name));
        // Without the flag textX keeps its default of 0, and the element need not carry "text-x".
        if (inWithTextX)
            s.textX = float(XMLUtils::GetRequiredBoundedAttribute<int32_t>("text-x", element, style,
                                                                           inShared.mDoubleConstants, kMax, name));
        s.upperCase = XMLUtils::GetBoolAttribute("uppercase", element, style, false, inShared.mDoubleConstants);
    }
    return styles;
}

void ApplyTextStyle(ADrawable& ioDrawable, const TextStyle& inStyle, float inScale, int inJustification, bool inMultiline)
{
    // The style's size is a height in unscaled units: 26 at a scale of 1.5 gives a font 39 high.
    // The text object takes points, hence the conversion from this same font.
    const juce::Font font = inStyle.font.withHeight(inStyle.fontSize * inScale);
    ioDrawable.SetFont(font, false);
    ioDrawable.mText.SetFontSize(font.getHeightInPoints());
    ioDrawable.mText.SetJustification(inJustification);
    if (inMultiline)
        ioDrawable.mText.SetLayoutMode(TextDrawable::LayoutMode::Multiline);
    ioDrawable.SetTextColour(inStyle.colour);
    ioDrawable.mText.SetCase(inStyle.upperCase ? TextDrawable::TextCase::Upper : TextDrawable::TextCase::None);
}

float WrappedTextHeight(const std::string& inText, const juce::Font& inFont, float inWidth, int inJustification)
{
    juce::GlyphArrangement glyphs;
    // The start position is irrelevant, since only the height of the box is used.
    glyphs.addJustifiedText(inFont, ToJuceString(inText), 0.0f, 0.0f, inWidth,
                            juce::Justification(inJustification), 0.0f);
    // A count of -1 takes in the glyphs up to the last one, so every wrapped line counts.
    return glyphs.getBoundingBox(0, -1, true).getHeight();
}

} // namespace Corvane::JuceCorvaneLib::Tutorials
