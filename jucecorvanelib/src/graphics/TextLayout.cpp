// The placement of a text drawable's glyphs in its text rectangle: one line (optionally with the
// font reduced to the width), word-wrapped lines (optionally cut with "..." at the height), or
// text fitted by the toolkit with the font lowered until the allowed line count holds.
#include "jucecorvanelib/src/graphics/TextDrawable.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cctype>
#include <cmath>
#include <set>

namespace Corvane::JuceCorvaneLib {

namespace {

// The toolkit's font height limits.
float LimitedHeight(float inHeight)
{
    return juce::jlimit(0.1f, 10000.0f, inHeight);
}

int CountLines(juce::GlyphArrangement& inGlyphs)
{
    std::set<int> tops;
    for (int i = 0; i < inGlyphs.getNumGlyphs(); ++i)
        tops.insert(int(inGlyphs.getGlyph(i).getTop()));
    return int(tops.size());
}

} // namespace

std::string TextDrawable::ApplyCase(std::string inText, TextCase inCase)
{
    switch (inCase)
    {
    case TextCase::Upper:
        // The cast matters because std::toupper is undefined for a negative char. The change works
        // byte by byte under the current C locale.
        for (char& c : inText)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        break;
    case TextCase::Lower:
        for (char& c : inText)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        break;
    case TextCase::Title:
    {
        // Only whitespace starts a new word, and the rest of each word is lowered: "heLLO lo-FI"
        // becomes "Hello Lo-fi".
        bool wordStart = true;
        for (char& c : inText)
        {
            const auto byte = static_cast<unsigned char>(c);
            if (std::isspace(byte))
                wordStart = true;
            else
            {
                c = char(wordStart ? std::toupper(byte) : std::tolower(byte));
                wordStart = false;
            }
        }
        break;
    }
    case TextCase::None:
        break;
    }
    return inText;
}

std::string TextDrawable::GetDisplayText() const
{
    return ApplyCase(GetText(), GetCase());
}

// Applies the case itself, so callers pass the raw text. The dots need both the drawable's own
// setting and the caller's permission, and the fitted mode takes no notice of either. Pass an
// empty arrangement: the layouts below align, measure or count every glyph in it, not just the
// ones they add.
void TextDrawable::LayoutGlyphs(juce::GlyphArrangement& ioGlyphs, const std::string& inText,
                                bool inAllowEllipsis) const
{
    const juce::Font font = GetFont();
    const auto area = GetArea();
    const bool ellipsis = GetEllipsize() && inAllowEllipsis;
    const juce::String text = ToJuceString(ApplyCase(inText, GetCase()));
    switch (GetLayoutMode())
    {
    case LayoutMode::SingleLine:
        LayoutSingleLine(ioGlyphs, font, text, area, ellipsis);
        break;
    case LayoutMode::Multiline:
        LayoutMultiline(ioGlyphs, font, text, area, ellipsis);
        break;
    case LayoutMode::Fitted:
        LayoutFitted(ioGlyphs, font, text, area);
        break;
    }
}

void TextDrawable::LayoutSingleLine(juce::GlyphArrangement& ioGlyphs, juce::Font inFont, const juce::String& inText,
                                    juce::Rectangle<float> inArea, bool inEllipsis) const
{
    if (GetAutoReduceFontSize())
    {
        const float width = inFont.getStringWidthFloat(inText);
        if (width > inArea.getWidth())
        {
            // Scales the height by the ratio of the widths: text 200 wide in an area of 150 takes
            // a height of 20 down to 15. The font is passed by value, so the smaller height stays
            // within this call.
            const float height = LimitedHeight(inFont.getHeight() * inArea.getWidth() / width);
            if (height != inFont.getHeight())
                inFont.setHeight(height);
        }
    }
    // The line is built at the origin and only then moved into the area, so the two zeros have no
    // effect on the final position.
    ioGlyphs.addCurtailedLineOfText(inFont, inText, 0.0f, 0.0f, inArea.getWidth(), inEllipsis);
    ioGlyphs.justifyGlyphs(0, ioGlyphs.getNumGlyphs(), inArea.getX(), inArea.getY(), inArea.getWidth(),
                           inArea.getHeight(), GetJustification());
}

void TextDrawable::LayoutMultiline(juce::GlyphArrangement& ioGlyphs, const juce::Font& inFont,
                                   const juce::String& inText, juce::Rectangle<float> inArea, bool inEllipsis) const
{
    const juce::Justification justification(GetJustification());
    // The lines start at baseline 0, not at the top of the area. Only x is final here; the shift
    // at the end sets the vertical position.
    ioGlyphs.addJustifiedText(inFont, inText, inArea.getX(), 0.0f, inArea.getWidth(), justification, 0.0f);

    if (inEllipsis && ioGlyphs.getNumGlyphs() > 0)
    {
        // The height is measured from the first glyph's top because the text is not in the area
        // yet. A top of -12 and a height of 30 allow bottoms down to 18.
        const float allowedBottom = ioGlyphs.getGlyph(0).getTop() + inArea.getHeight();
        int overflow = -1;
        for (int i = 0; i < ioGlyphs.getNumGlyphs(); ++i)
            if (ioGlyphs.getGlyph(i).getBottom() > allowedBottom)
            {
                overflow = i;
                break;
            }
        // -1 means that everything fits, and 0 that even the first glyph is too tall, which leaves
        // nothing to put the dots after. The text stays whole in both cases.
        if (overflow > 0)
        {
            const float ellipsisWidth = std::ceil(inFont.getStringWidthFloat("..."));
            const float limit = inArea.getRight() - ellipsisWidth;
            int cut = -1;
            // If the dots fit after the last glyph within the height, the cut is there. Otherwise
            // the search goes back, into earlier lines if need be, to a space that ends before the
            // limit, and cuts in front of it so the dots touch the word. With a right edge of 100
            // and dots 9.2 wide, rounded up to 10, the limit is 90.
            if (ioGlyphs.getGlyph(overflow - 1).getRight() < limit)
                cut = overflow - 1;
            else
                for (int k = overflow - 1; k >= 0; --k)
                    if (ioGlyphs.getGlyph(k).isWhitespace() && ioGlyphs.getGlyph(k).getRight() < limit)
                    {
                        cut = k - 1;
                        break;
                    }
            if (cut > 0)
            {
                const auto& last = ioGlyphs.getGlyph(cut);
                // The position is copied first, since "last" refers into the arrangement that the
                // next two calls change. The huge width keeps the dots themselves from being
                // curtailed.
                const float x = last.getRight();
                const float baseline = last.getBaselineY();
                ioGlyphs.removeRangeOfGlyphs(cut + 1, -1);
                ioGlyphs.addCurtailedLineOfText(inFont, "...", x, baseline, 1.0e10f, false);
            }
        }
    }

    // Measured after any cut, so the dots and the dropped lines count. With an area at y 10 and
    // 100 high and a box at y -12 and 40 high, the shift is 22 for top, 82 for bottom and 52 for
    // centred text.
    const auto box = ioGlyphs.getBoundingBox(0, -1, true);
    float shift = inArea.getY() - box.getY();
    if (justification.testFlags(juce::Justification::bottom))
        shift += inArea.getHeight() - box.getHeight();
    else if (justification.testFlags(juce::Justification::verticallyCentred))
        shift += (inArea.getHeight() - box.getHeight()) / 2.0f;
    if (shift != 0.0f)
        ioGlyphs.moveRangeOfGlyphs(0, -1, 0.0f, shift);
}

void TextDrawable::LayoutFitted(juce::GlyphArrangement& ioGlyphs, juce::Font inFont, const juce::String& inText,
                                juce::Rectangle<float> inArea) const
{
    const int maxLines = GetFittedMaxLines();
    const float squeeze = GetFittedMaxAmount();
    const juce::Justification justification(GetJustification());
    // Captures the font by reference, so each call uses the height the loop has just set.
    const auto add = [&] {
        ioGlyphs.addFittedText(inFont, inText, inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(),
                               justification, maxLines, squeeze);
    };
    add();
    // Glyphs are appended, so the old ones must be cleared before each new try. The loop ends once
    // the lines fit or the height is no longer above 8, even if there are still too many lines;
    // from 12 that takes about 40 steps.
    while (CountLines(ioGlyphs) > maxLines && inFont.getHeight() > 8.0f)
    {
        ioGlyphs.clear();
        inFont.setHeight(LimitedHeight(inFont.getHeight() - 0.1f));
        add();
    }
}

juce::Rectangle<float> TextDrawable::GetTextBounds(const std::string& inText, bool inAllowEllipsis) const
{
    if (inText.empty())
        return {};
    juce::GlyphArrangement glyphs;
    LayoutGlyphs(glyphs, inText, inAllowEllipsis);
    return glyphs.getBoundingBox(0, -1, true);
}

} // namespace Corvane::JuceCorvaneLib
