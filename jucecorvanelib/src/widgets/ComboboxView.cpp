/*
 * Draws a combobox's text line and drop-down glyph and keeps a strip free for the glyph.
 * SetUpDropDown reads the glyph's settings, and UpdateTextArea turns them into the width the text
 * rectangle gives up, again on each layout and text change. PaintContent places the glyph from the
 * same size, offset and scale, so the two calculations must change together. Colours that were not
 * given are stored as one marker value, which the painting and the mouse handlers test for.
 */
#include "jucecorvanelib/src/widgets/ComboboxView.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
// Transparent white stands for a colour that was not given, so an attribute with exactly this
// value counts as unset. The colour fields in the header start with the same number.
constexpr uint32_t kUnsetArgb = 0x00FFFFFFu;
// U+E908 of the icon font, the drop-down arrow.
constexpr const char* kDefaultGlyph = "\xEE\xA4\x88";

bool IsSet(juce::Colour inColour)
{
    return inColour.getARGB() != kUnsetArgb;
}

juce::Colour OptionalColour(std::string_view inName, const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    return AColour::GetOptionalColourAttribute(inName, inNode, inStyle, ioShared).value_or(juce::Colour(kUnsetArgb));
}
} // namespace

ComboboxView::ComboboxView(const std::string& inName) : SmartComponent(inName)
{
}

void ComboboxView::SetUpDropDown(const Node* inNode, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto& constants = ioShared.mDoubleConstants;
    mMaxCharacters = XMLUtils::GetBoundedAttribute<int32_t>("nb-char-max", inNode, style, -1, constants,
                                                            std::numeric_limits<int32_t>::max());
    mDefaultText = XMLUtils::GetResolvedStringAttribute(ioShared, "default-text", inNode, style, "");
    mTextDisplayed = XMLUtils::GetBoolAttribute("text-displayed", inNode, style, true, constants);
    // Presence decides here, not the value: with "display-drop-down" set to false the glyph's
    // attributes are still read and checked, while without the attribute their fields keep the
    // defaults.
    if (XMLUtils::FindAttribute("display-drop-down", inNode, style) == nullptr)
        return;
    mGlyphText = XMLUtils::GetResolvedStringAttribute(ioShared, "custom-dropdown-icon", inNode, style, kDefaultGlyph);
    mGlyphOffsetX = XMLUtils::GetBoundedAttribute<int32_t>("dropdown-icon-offset-x", inNode, style, 0, constants,
                                                           std::numeric_limits<int32_t>::max());
    mGlyphOffsetY = XMLUtils::GetBoundedAttribute<int32_t>("dropdown-icon-offset-y", inNode, style, 0, constants,
                                                           std::numeric_limits<int32_t>::max());
    // A negative size makes the glyph as high as the component.
    mGlyphSize = XMLUtils::GetBoundedAttribute<float>("drop-down-size", inNode, style, -1.0f, constants,
                                                      std::numeric_limits<float>::max());
    const std::string fontName = XMLUtils::GetResolvedStringAttribute(ioShared, "drop-down-font", inNode, style,
                                                                      kFontIcons);
    try
    {
        mGlyphFont = AFont::GetInstance()->GetFont(fontName);
    }
    catch (const CException&)
    {
        // A font that is not installed: the toolkit's default font draws the glyph.
        mGlyphFont = juce::Font();
    }
    mResponsiveGlyph = XMLUtils::GetBoolAttribute("responsive-drop-down", inNode, style, false, constants);
    mGlyphColour = OptionalColour("drop-down-color", inNode, style, ioShared);
    mGlyphOnLeft = XMLUtils::GetBoolAttribute("drop-down-on-left", inNode, style, false, constants);
    mGlyphHoverColour = OptionalColour("drop-down-hover-color", inNode, style, ioShared);
    if (IsSet(mGlyphHoverColour))
        SetRepaintsOnMouseActivity(true);
    mGlyphDisplayed = XMLUtils::GetBoolAttribute("display-drop-down", inNode, style, false, constants);
    // The glyph takes room from the text, so a text that no longer fits is shortened with an
    // ellipsis.
    if (mGlyphDisplayed && !mDrawable.mText.GetEllipsize())
        mDrawable.mText.SetEllipsize(true);
    if (mResponsiveGlyph && mGlyphOffsetX != 0)
        throw CException("Incompatible attributes ('dropdown-icon-offset-x' and 'responsive-drop-down') on component " +
                             GetTitle(),
                         __FILE__, __LINE__);
}

void ComboboxView::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    SmartComponent::InitSpecificFromXML(inNode, inStyle, ioShared);
    // A hover text colour of its own only when the hover look did not get one.
    if (mHoverLook.Read().mText.GetColour() != mDrawable.mText.GetColour())
        return;
    const juce::Colour colour = OptionalColour("text-color-hover", inNode, inStyle, ioShared);
    if (!IsSet(colour))
        return;
    mHoverLook.Get().mText.SetColour(colour);
    SetRepaintsOnMouseActivity(true);
}

void ComboboxView::SetDisplayedText(const std::string& inText)
{
    // With a maximum of 4, "Sawtooth" becomes "Sawt"; -1 leaves the text whole and any lower
    // number cuts it to nothing. The default text is not cut.
    std::string text = inText;
    if (mMaxCharacters != -1 && text.size() > size_t(std::max(mMaxCharacters, 0)))
        text.resize(size_t(std::max(mMaxCharacters, 0)));
    if (mTextDisplayed)
        SetText(mDefaultText.empty() ? text : mDefaultText);
    UpdateTextArea();
    Fire(mBuiltInSignals.mTextChanged, text);
    repaint();
}

void ComboboxView::UpdateTextArea()
{
    // A component without a size is left alone, because the fractions below divide by width and
    // height.
    if (!mGlyphDisplayed || getWidth() <= 0 || getHeight() <= 0)
        return;
    const float width = float(getWidth());
    const float height = float(getHeight());
    // Taken once, from the rectangle before the first SetArea below. Later calls start from these
    // fractions, since the current area already has the reserve taken out and follows an older
    // size.
    if (!mTextAreaFraction.has_value())
    {
        const juce::Rectangle<float> area = mDrawable.mText.GetArea();
        mTextAreaFraction = juce::Rectangle<float>(area.getX() / width, area.getY() / height,
                                                   area.getWidth() / width, area.getHeight() / height);
    }
    const juce::Rectangle<float> given(mTextAreaFraction->getX() * width, mTextAreaFraction->getY() * height,
                                       mTextAreaFraction->getWidth() * width, mTextAreaFraction->getHeight() * height);
    const float scale = GetScale();
    // At scale 1 and without an offset, a 200 by 20 component with a negative glyph size reserves
    // 20, so a text starting at x 5 gets width 175. With size 12, offset 3 and scale 2 the reserve
    // is 30.
    const int reserve = mGlyphSize < 0.0f ? int(scale * float(mGlyphOffsetX) + height)
                                          : int(scale * (mGlyphSize + float(mGlyphOffsetX)));
    juce::Rectangle<float> area = given;
    area.setWidth(std::max(0.0f, width - float(reserve) - given.getX()));
    // The width already leaves out the reserve, so the shifted text still ends at the right edge:
    // 25 plus 175 is 200.
    if (mGlyphOnLeft)
        area.setX(given.getX() + float(reserve));
    mDrawable.mText.SetArea(area);
}

void ComboboxView::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    UpdateTextArea();
}

void ComboboxView::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    if (mGlyphDisplayed && !mGlyphText.empty())
    {
        const float scale = GetScale();
        const float height = float(getHeight());
        const float fontHeight = mGlyphSize < 0.0f ? height : scale * mGlyphSize;
        const juce::Font font = mGlyphFont.withHeight(fontHeight);
        const juce::String glyph = ToJuceString(mGlyphText);
        // At least as wide as the font is high, which is the glyph width UpdateTextArea reckons
        // with; a wider glyph gets its full width.
        const float box = std::max(fontHeight, font.getStringWidthFloat(glyph));
        int x = mGlyphOnLeft ? int(scale * float(mGlyphOffsetX))
                             : getWidth() - int(scale * float(mGlyphOffsetX) + box);
        if (mResponsiveGlyph)
        {
            // Moves the glyph next to the text, but not beyond its place at the edge. With width
            // 200, box 20 and no offset that place is 180; a text from 10 to 60 pulls the glyph to
            // 70, half a box after the text.
            const juce::Rectangle<float> text = mDrawable.mText.GetTextBounds(GetText(), true);
            x = mGlyphOnLeft ? std::max(x, int(text.getX() - 1.5f * box))
                             : std::min(x, int(text.getX() + text.getWidth() + 0.5f * box));
        }
        // The hover colour wins over the glyph's own colour, which wins over the text colour.
        juce::Colour colour = mDrawable.mText.GetColour();
        if (IsHovered() && IsSet(mGlyphHoverColour))
            colour = mGlyphHoverColour;
        else if (IsSet(mGlyphColour))
            colour = mGlyphColour;
        g.setColour(colour);
        g.setFont(font);
        g.drawText(glyph, x, int(scale * float(mGlyphOffsetY)), int(box), getHeight(),
                   juce::Justification::centredLeft, false);
    }
    // The overlays come last so that they lie over text and glyph, the disabled one on top.
    PaintMidiOverlay(g);
    PaintDisabledOverlay(g);
}

void ComboboxView::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    // SetGlyphHoverColour does not switch on repainting on mouse activity as SetUpDropDown does,
    // so the repaint is requested here.
    if (IsSet(mGlyphHoverColour))
        repaint();
}

void ComboboxView::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    if (IsDisabledHere() && !mReactToMouseWhenDisabled)
        return;
    if (IsSet(mGlyphHoverColour))
        repaint();
}

void ComboboxIconItem::PaintContent(juce::Graphics& g)
{
    // The current item keeps its normal background even while the menu highlights it.
    const juce::Colour colour = mHighlighted && !mIsCurrent ? mHoverLook.Read().mBackground.GetColour()
                                                              : mDrawable.mBackground.GetColour();
    g.fillAll(colour);
    mDrawable.PaintText(g);
}

} // namespace Corvane::JuceCorvaneLib
