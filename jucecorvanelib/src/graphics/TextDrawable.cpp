/*
 * Reads the text settings of a drawable from XML and paints its text. Each setting is optional,
 * and the getters search the chain of parents for a value before using a default. Draw applies the
 * rotation and the mirror as transforms, lays the glyphs out in untransformed coordinates, then
 * paints the glow beneath the text. GetFont combines separately inherited parts, so the typeface
 * may come from one drawable and the size from another.
 */
#include "jucecorvanelib/src/graphics/TextDrawable.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib {

namespace {

// Gives GetText something lasting to return by reference when no drawable of the chain has a text.
const std::string kEmptyText;

std::string QuotedEnd(const std::string& inText)
{
    return ": \"" + inText + "\".";
}

} // namespace

// The reference points into the drawable that holds the text, so it must not be kept beyond a
// change of that text or the life of that drawable.
const std::string& TextDrawable::GetText() const
{
    const TextDrawable* holder = FindHolder(this, &TextDrawable::mText);
    return holder != nullptr ? *holder->mText : kEmptyText;
}

const juce::Font* TextDrawable::GetInheritedFont() const
{
    const TextDrawable* holder = FindHolder(this, &TextDrawable::mFont);
    return holder != nullptr ? &*holder->mFont : nullptr;
}

float TextDrawable::GetFontSize() const
{
    if (const auto size = InheritedLength(this, &TextDrawable::mFontSize))
        return *size;
    // Without a size in the chain, the scale of the topmost drawable counts, not that of this one:
    // a top scale of 2 gives 28.
    const IDrawable* top = this;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    return kDefaultFontSize * top->GetScale();
}

juce::Font TextDrawable::GetFont() const
{
    const juce::Font* inherited = GetInheritedFont();
    juce::Font font = inherited != nullptr ? *inherited : juce::Font(kDefaultFontSize);
    // Works on a copy, so the font held by a parent stays as it is. Spacing and underline are
    // applied just when set to something other than 0 or false; otherwise the font keeps its own.
    font = font.withPointHeight(GetFontSize());
    if (const float spacing = GetCharSpacing(); spacing != 0.0f)
        font.setExtraKerningFactor(spacing);
    if (GetUnderline())
        font.setUnderline(true);
    return font;
}

bool TextDrawable::IsInvisible() const
{
    return GetText().empty() || GetFontSize() <= 0.0f || GetColour().getAlpha() == 0;
}

void TextDrawable::Draw(juce::Graphics& g)
{
    if (IsInvisible())
        return;
    const juce::Graphics::ScopedSaveState state(g);
    const juce::Colour colour = GetColour();
    const auto area = GetArea();
    if (const float angle = GetRotation(); angle != 0.0f)
    {
        const auto pivot = GetRotationStyle() == Rotation::TopLeft ? area.getPosition() : area.getCentre();
        g.addTransform(juce::AffineTransform::rotation(angle, pivot.x, pivot.y));
    }
    // Added after the rotation, so it acts on the glyphs first and the mirrored text is then
    // turned.
    if (GetFlipHorizontally())
        g.addTransform(juce::AffineTransform(-1.0f, 0.0f, area.getWidth(), 0.0f, 1.0f, 0.0f));
    juce::GlyphArrangement glyphs;
    LayoutGlyphs(glyphs, GetText(), true);
    if (GetGlow())
    {
        // The glow has a tenth of the text's alpha, so 200 gives 20, and a radius of half the
        // whole-number height, so 25 gives 12. It is painted before the glyphs to lie under them.
        const auto alpha = juce::uint8(std::min(255L, std::lround(colour.getAlpha() * 0.1)));
        const juce::DropShadow glow(colour.withAlpha(alpha), int(area.getHeight()) / 2, {0, 0});
        juce::Path outlines;
        glyphs.createPath(outlines);
        DrawShadowForPath(glow, g, outlines, false);
    }
    g.setColour(colour);
    glyphs.draw(g);
}

int TextDrawable::GetJustificationFromAttribute(const std::string& inText, const std::string& inDrawableName)
{
    char* end = nullptr;
    // Base 0 accepts "36", "0x24" and "044" for the same flags. A number other than 0 is returned
    // without checking which flags it holds.
    const long number = std::strtol(inText.c_str(), &end, 0);
    if (number != 0)
        return int(number);
    // Tells a written "0", where strtol consumed characters, from letters, where it consumed none
    // and end stays at the start.
    if (end != inText.c_str())
        return 0;
    if (inText.empty() || inText.size() > 2)
        throw CException("Bad justification type for drawable " + inDrawableName + QuotedEnd(inText),
                         "GetJustificationFromAttribute", 892);
    int flags = 0;
    bool horizontal = false;
    bool vertical = false;
    for (const char letter : inText)
    {
        int flag = 0;
        bool isHorizontal = false;
        // The cast matters because tolower is undefined for negative char values other than EOF.
        switch (std::tolower(static_cast<unsigned char>(letter)))
        {
        case 'l': flag = juce::Justification::left, isHorizontal = true; break;
        case 'r': flag = juce::Justification::right, isHorizontal = true; break;
        case 'j': flag = juce::Justification::horizontallyJustified, isHorizontal = true; break;
        // Sets neither direction, as centring is filled in after the loop. So "lc" equals "l", and
        // "cc" equals "c".
        case 'c': continue;
        case 't': flag = juce::Justification::top; break;
        case 'b': flag = juce::Justification::bottom; break;
        default:
            throw CException("Unknown justification flag '" + std::string(1, letter) + "' for drawable " +
                                 inDrawableName + QuotedEnd(inText),
                             "GetJustificationFromAttribute", 923);
        }
        // Two letters for the same direction are refused, whether they differ, as in "lr", or
        // repeat, as in "ll".
        if (isHorizontal && horizontal)
            throw CException("2 horizontal flags in justification type for drawable " + inDrawableName +
                                 QuotedEnd(inText),
                             "GetJustificationFromAttribute", 928);
        if (!isHorizontal && vertical)
            throw CException("2 vertical flags in justification type for drawable " + inDrawableName + QuotedEnd(inText),
                             "GetJustificationFromAttribute", 933);
        (isHorizontal ? horizontal : vertical) = true;
        flags |= flag;
    }
    // Completes the direction no letter named: "l" is left, 1, plus vertically centred, 32, which
    // makes 33.
    if (!horizontal)
        flags |= juce::Justification::horizontallyCentred;
    if (!vertical)
        flags |= juce::Justification::verticallyCentred;
    return flags;
}

// Writes the members directly instead of through the setters. On a repeated call, a missing text,
// colour or rotation is reset and so inherited again, whereas a missing font, justification,
// rotation style, layout mode or case keeps its earlier value. If a bad attribute throws, the
// settings read before it stay changed.
void TextDrawable::InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                               const std::string& inPrefix, bool inReadArea)
{
    const auto find = [&](const char* inName) {
        return XMLUtils::FindPrefixedAttribute(inName, inPrefix, inNode, inStyleNode);
    };
    const auto optionalBool = [&](const char* inName) {
        return XMLUtils::GetOptionalPrefixedBool(inShared, inName, inPrefix, inNode, inStyleNode);
    };
    const auto optionalFloat = [&](const char* inName) {
        return XMLUtils::GetOptionalPrefixedFloat(inShared, inName, inPrefix, inNode, inStyleNode);
    };
    const auto resolved = [&](const char* inName) {
        return XMLUtils::GetResolvedPrefixedStringAttribute(inShared, inName, inPrefix, inNode, inStyleNode, "");
    };

    if (const auto* text = find("text"))
        mText = inShared.ResolveText(std::string_view(text->value(), text->value_size()));
    else
        mText.reset();
    mEllipsize = optionalBool("text-ellipsize");
    if (const std::string font = resolved("text-font"); !font.empty())
        mFont = AFont::GetInstance()->GetFont(font);
    mFontSize = optionalFloat("text-fontsize");
    if (const auto* colour = find("text-color"))
        mColour = AColour::GetColourFromAttribute(colour, inShared);
    else
        mColour.reset();
    if (const std::string justify = resolved("text-justify"); !justify.empty())
        mJustification = GetJustificationFromAttribute(justify, {});
    // Converts degrees to the radians Draw passes to the transform: 90 becomes about 1.5708.
    if (const auto degrees = optionalFloat("text-rotate"))
        mRotation = *degrees * 0.017453294f;
    else
        mRotation.reset();
    if (const std::string style = resolved("text-rotate-style"); !style.empty())
    {
        if (style == "left")
            mRotationStyle = Rotation::TopLeft;
        else if (style == "center")
            mRotationStyle = Rotation::Centre;
        else
            throw CException("[TextDrawable] Invalid rotation type attribute: " + style, "InitFromXML", 804);
    }

    const auto multiline = optionalBool("text-multiline");
    const auto fitted = optionalBool("text-fitted");
    if (multiline.value_or(false) && fitted.value_or(false))
        throw CException("[TextDrawable] Attributes text-multiline and text-fitted are exclusive.", "InitFromXML", 814);
    // An explicit false has a meaning: text-multiline set to false alone stores SingleLine, which
    // overrides a mode inherited from a parent. With neither attribute, the mode is left alone.
    if (multiline || fitted)
        mLayoutMode = multiline.value_or(false) ? LayoutMode::Multiline
                      : fitted.value_or(false)  ? LayoutMode::Fitted
                                                : LayoutMode::SingleLine;

    // The value may be an expression using the shared constants; its result is cut towards zero,
    // so 2.9 gives 2 lines.
    if (const auto* lines = find("text-fitted-max-lines"))
        mFittedMaxLines = int32_t(VodizivUdo::ArithmeticExpression::Evaluate(
            std::string_view(lines->value(), lines->value_size()), inShared.mDoubleConstants));
    else
        mFittedMaxLines.reset();
    mFittedMaxAmount = optionalFloat("text-fitted-max-amount");
    mAutoReduceFontSize = optionalBool("text-auto-reduce-fontsize");

    const auto upper = optionalBool("text-uppercase");
    const auto lower = optionalBool("text-lowercase");
    const auto title = optionalBool("text-titlecase");
    // As with the layout mode, a lone false stores None and so stops an inherited case. At most
    // one of the three may be true, which is why the order of the tests below does not matter.
    if (upper || lower || title)
    {
        const int trueCount = int(upper.value_or(false)) + int(lower.value_or(false)) + int(title.value_or(false));
        if (trueCount > 1)
            throw CException("[TextDrawable] Attributes text-uppercase and text-lowercase and text-titlecase are "
                             "exclusive.",
                             "InitFromXML", 844);
        mCase = upper.value_or(false)   ? TextCase::Upper
                : lower.value_or(false) ? TextCase::Lower
                : title.value_or(false) ? TextCase::Title
                                        : TextCase::None;
    }
    mCharSpacing = optionalFloat("text-char-spacing");
    mGlow = optionalBool("text-glow");
    mUnderline = optionalBool("text-underline");
    mFlipHorizontally = optionalBool("text-flip-horizontally");

    // The names above carry "text-" themselves, but the area reader gets it as part of the prefix:
    // "title-" becomes "title-text-". This keeps the text's area attributes apart from those read
    // with the plain prefix.
    if (inReadArea)
        InitAreaFromXML(inNode, inStyleNode, inShared, inPrefix + "text-");
}

} // namespace Corvane::JuceCorvaneLib
