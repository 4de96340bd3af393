// BaseLookAndFeel's drawing of JUCE's standard widgets.
#include "jucecorvanelib/src/ALookAndFeel.h"

#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib {
namespace {

// JUCE reports a component as disabled when one of its parents is, so a widget in a disabled panel
// gets the disabled look too.
bool IsDisabled(const juce::Component& inComponent)
{
    return !inComponent.isEnabled();
}

} // namespace

// Scrollbars ------------------------------------------------------------------------------------

void BaseLookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                          int buttonDirection, bool, bool, bool isButtonDown)
{
    // Working in fractions of the button's size lets the arrow scale with the bar.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    juce::Path p;
    // The direction is JUCE's: 0 up, 1 right, 2 down, 3 left. Any other value leaves the path
    // empty, and the fill and stroke below then draw nothing.
    switch (buttonDirection)
    {
    case 0: p.addTriangle(0.5f * w, 0.2f * h, 0.1f * w, 0.7f * h, 0.9f * w, 0.7f * h); break;
    case 1: p.addTriangle(0.8f * w, 0.5f * h, 0.3f * w, 0.1f * h, 0.3f * w, 0.9f * h); break;
    case 2: p.addTriangle(0.5f * w, 0.8f * h, 0.1f * w, 0.3f * h, 0.9f * w, 0.3f * h); break;
    case 3: p.addTriangle(0.2f * w, 0.5f * h, 0.7f * w, 0.1f * h, 0.7f * w, 0.9f * h); break;
    default: break;
    }
    auto colour = bar.findColour(juce::ScrollBar::thumbColourId);
    // The arrow takes the thumb's colour, so both change together; contrasting moves it away from
    // its own brightness while the button is held.
    g.setColour(isButtonDown ? colour.contrasting(0.2f) : colour);
    g.fillPath(p);
    g.setColour(juce::Colour(0x80000000));
    g.strokePath(p, juce::PathStrokeType(0.5f));
}

// Draws the track, then the thumb over it, from two metrics. Both corner radii are a tenth of the
// corner metric times the thickness of the shape they belong to, so 5 gives fully round ends. With
// a thickness of 10, an indent metric of 1 and a corner metric of 5, the track gets radius 5 and
// the thumb, 8 thick, radius 4.
void BaseLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                    bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    const float thickness = static_cast<float>(isScrollbarVertical ? width : height);
    const float indent = GetMetric("scrollbar-thumbindent") * thickness;
    const float corner = GetMetric("scrollbar-roundedcorner");
    const float trackCorner = 0.1f * thickness * corner;
    // The inset i below is 0.1 * indent and is taken off both sides, so thickness - 0.2 * indent
    // is the thumb's real thickness. Change the two together.
    const float thumbCorner = (thickness - 0.2f * indent) * 0.1f * corner;
    // Without a thumb the track is left out as well.
    if (thumbSize <= 0)
        return;
    const juce::Rectangle<float> track(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                       static_cast<float>(height));
    const float i = 0.1f * indent;
    const juce::Rectangle<float> thumb =
        isScrollbarVertical
            ? juce::Rectangle<float>(x + i, thumbStartPosition + i, width - 2 * i, thumbSize - 2 * i)
            : juce::Rectangle<float>(thumbStartPosition + i, y + i, thumbSize - 2 * i, height - 2 * i);
    const auto background = bar.findColour(juce::ScrollBar::backgroundColourId);
    // A fully transparent background colour means no track, which saves the fill.
    if (background.getAlpha() != 0)
    {
        g.setColour(background);
        g.fillRoundedRectangle(track, trackCorner);
    }
    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    g.fillRoundedRectangle(thumb, thumbCorner);
}

int BaseLookAndFeel::getMinimumScrollbarThumbSize(juce::ScrollBar& bar)
{
    // For a vertical bar this is twice its width, but never more than its height: 10 wide and 200
    // high gives 20, 10 wide and 15 high gives 15.
    return std::min(bar.getHeight(), bar.getWidth() * 2);
}

int BaseLookAndFeel::getDefaultScrollbarWidth()
{
    return 5;
}

int BaseLookAndFeel::getScrollbarButtonSize(juce::ScrollBar& bar)
{
    // The size is measured along the bar and comes from its thickness: a vertical bar 5 wide gets
    // buttons 7 long.
    return 2 + (bar.isVertical() ? bar.getWidth() : bar.getHeight());
}

// Buttons ---------------------------------------------------------------------------------------

void BaseLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                           bool shouldDrawButtonAsDown)
{
    // One pixel stays free on each side, so that the outline of a pressed button, drawn on the
    // full bounds, shows around the fill. The colour JUCE passes in is not used, so a button's own
    // background colour has no effect here.
    const auto area = juce::Rectangle<float>(1.0f, 1.0f, button.getWidth() - 2.0f, button.getHeight() - 2.0f);
    if (shouldDrawButtonAsDown)
    {
        g.setColour(juce::Colour(0xff111116));
        g.fillRoundedRectangle(area, 2.0f);
        g.setColour(juce::Colour(0xff00bcfa));
        g.drawRoundedRectangle(0.0f, 0.0f, static_cast<float>(button.getWidth()),
                               static_cast<float>(button.getHeight()), 1.0f, 1.0f);
    }
    else
    {
        g.setColour(juce::Colour(0xff1b1b20));
        g.fillRoundedRectangle(area, 2.0f);
    }
    g.setColour(juce::Colours::black);
}

void BaseLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    // The disabled grey wins over the button's own text colours, whether it is pressed or not.
    if (IsDisabled(button))
        g.setColour(juce::Colour(0xff808080));
    else
        g.setColour(button.findColour(shouldDrawButtonAsDown ? juce::TextButton::textColourOnId
                                                             : juce::TextButton::textColourOffId));
    // The font comes from the inherited getTextButtonFont, so a subclass that overrides it changes
    // the text here too.
    g.setFont(getTextButtonFont(button, button.getHeight()));
    g.drawFittedText(button.getButtonText(), 4, 4, button.getWidth() - 8, button.getHeight() - 8,
                     juce::Justification::centred, 1);
}

void BaseLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                  bool ticked, bool isEnabled, bool highlighted, bool down)
{
    // The same flag switches drawToggleButton, so box and text are either both JUCE's or both
    // drawn here.
    if (useDefaultToggleButton)
    {
        juce::LookAndFeel_V2::drawTickBox(g, component, x, y, w, h, ticked, isEnabled, highlighted, down);
        return;
    }
    g.setColour(juce::Colour(0xff2a2a2a));
    g.fillRoundedRectangle(x, y, w, h, 5.0f);
    if (!ticked)
        return;
    // The tick's colour is a named colour of AColour and not a JUCE colour id, so setting colours
    // on the component does not change it.
    g.setColour(AColour::GetInstance()->GetColour("embrix-blue"));
    const auto tick = getTickShape(1.0f);
    const auto bounds = tick.getBounds();
    // Fits the tick into 13 by 11 pixels without distortion. A shape taller than that proportion
    // is limited by its height, a flatter one by its width: 20 by 10 has the ratio 0.5, below
    // 0.846, so the scale is 13 / 20 = 0.65 and the result 13 by 6.5. The size of the box plays no
    // part.
    const float scale = bounds.getHeight() / bounds.getWidth() > 11.0f / 13.0f ? 11.0f / bounds.getHeight()
                                                                              : 13.0f / bounds.getWidth();
    // The order matters: the tick is centred on the origin first, because scaling works from
    // there, and only then moved to the middle of the box. Half a pixel left and down adjusts the
    // final position.
    g.fillPath(tick, juce::AffineTransform::translation(-bounds.getCentreX(), -bounds.getCentreY())
                         .scaled(scale)
                         .translated(x + w / 2.0f - 0.5f, y + h / 2.0f + 0.5f));
}

void BaseLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    // JUCE's version calls the virtual drawTickBox in its turn, which sees the same flag and
    // passes on to JUCE as well.
    if (useDefaultToggleButton)
    {
        juce::LookAndFeel_V2::drawToggleButton(g, button, highlighted, down);
        return;
    }
    // The box is a square as high as the button but at most 20, placed at the top left, while the
    // text is centred over the full height. For a button 24 high the box is 20, the text starts at
    // 28 and ends 2 pixels before the right edge.
    const float size = std::min(static_cast<float>(button.getHeight()), 20.0f);
    drawTickBox(g, button, 0.0f, 0.0f, size, size, button.getToggleState(), !IsDisabled(button), highlighted, down);
    g.setColour(juce::Colours::white);
    // Must follow setColour, which would replace the opacity again.
    if (IsDisabled(button))
        g.setOpacity(0.5f);
    g.drawFittedText(button.getButtonText(), static_cast<int>(size) + 8, 0,
                     button.getWidth() - static_cast<int>(size) - 10, button.getHeight(),
                     juce::Justification::centredLeft, 1);
}

// Alert windows, tree views, text editors, bubbles ------------------------------------------------

void BaseLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                                   juce::TextLayout& layout)
{
    juce::LookAndFeel_V2::drawAlertBox(g, window, textArea, layout);
}

int BaseLookAndFeel::getAlertBoxWindowFlags()
{
    // The semi-transparent flag tells the native window that its content may have see-through
    // pixels, such as those around rounded corners.
    return juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowIsSemiTransparent;
}

int BaseLookAndFeel::getAlertWindowButtonHeight()
{
    return 20;
}

juce::Font BaseLookAndFeel::getAlertWindowFont()
{
    // The title bar also starts from this font and changes only its height, so another typeface
    // here shows up there too.
    return juce::Font(12.0f);
}

void BaseLookAndFeel::drawTreeviewPlusMinusBox(juce::Graphics& g, const juce::Rectangle<float>& area,
                                               juce::Colour backgroundColour, bool isOpen, bool)
{
    const int ix = static_cast<int>(area.getX());
    const int iy = static_cast<int>(area.getY());
    const int iw = static_cast<int>(area.getWidth());
    const int ih = static_cast<int>(area.getHeight());
    g.setColour(backgroundColour);
    g.drawRoundedRectangle(area.getX(), static_cast<float>(iy + (ih - iw) / 2), static_cast<float>(iw),
                           static_cast<float>(ih), 5.0f, 1.0f);
    // The bars have a fixed size of 8 by 2 around the middle, whatever the area. In an area 16 by
    // 16 at the origin this one covers x 4 to 12 and y 7 to 9. A closed item adds the upright bar,
    // which turns the minus into a plus.
    g.fillRect(ix + iw / 2 - 4, iy + ih / 2 - 1, 8, 2);
    if (!isOpen)
        g.fillRect(ix + iw / 2 - 1, iy + ih / 2 - 4, 2, 8);
}

void BaseLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A disabled editor gets neither outline nor shadow.
    if (IsDisabled(editor))
        return;
    juce::Colour colour;
    juce::Colour shadow;
    // Passing true counts focus held by a child component as well. A read-only editor keeps the
    // normal outline even with the focus.
    if (editor.hasKeyboardFocus(true) && !editor.isReadOnly())
    {
        colour = editor.findColour(juce::TextEditor::focusedOutlineColourId);
        const auto base = editor.findColour(juce::TextEditor::shadowColourId);
        // The shadow keeps three quarters of its alpha while focused: 100 becomes 75, 255 becomes
        // 191. The cast selects the overload that takes 0 to 255; a float argument would be read
        // as a proportion from 0 to 1.
        shadow = base.withAlpha(static_cast<juce::uint8>(std::min(255.0f, std::nearbyint(base.getAlpha() * 0.75f))));
    }
    else
    {
        colour = editor.findColour(juce::TextEditor::outlineColourId);
        shadow = editor.findColour(juce::TextEditor::shadowColourId);
    }
    g.setColour(colour);
    g.drawRect(0, 0, width, height, 1);
    g.setOpacity(1.0f);
    // The bevel is 3 pixels thick and the height is given 2 too large, so two of its three bottom
    // rows fall below the editor and the shadow looks lighter there than at the top.
    juce::LookAndFeel_V2::drawBevel(g, 0, 0, width, height + 2, 3, shadow, shadow, true, false);
}

void BaseLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                 const juce::Rectangle<float>& body)
{
    juce::Path p;
    // The arrow's base is 15 wide at most and shrinks with small bubbles, so that it fits on a
    // side: a body of 60 by 20 gives min(15, 18, 6) = 6.
    const float arrowBase = std::min({15.0f, 0.3f * body.getWidth(), 0.3f * body.getHeight()});
    p.addBubble(body.reduced(2.0f), body, tip, 5.0f, arrowBase);
    g.setColour(juce::Colours::white);
    g.fillPath(p);
    g.setColour(juce::Colour(0xffd3d3d3).darker(0.4f));
    g.strokePath(p, juce::PathStrokeType(1.33f));
}

// Popup menus -----------------------------------------------------------------------------------

void BaseLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    // No component is passed in, so the colour is looked up on this look-and-feel itself.
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

// Draws one menu row in layers: highlight, then icon or tick, submenu mark, text and shortcut. The
// Graphics object carries the current colour and font from step to step, so a step that changes
// the font has to put it back.
void BaseLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                        bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                        const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    const int x = area.getX();
    const int y = area.getY();
    const int w = area.getWidth();
    const int h = area.getHeight();
    if (isSeparator)
    {
        const int f = static_cast<int>(w * 0.1);
        g.setColour(findColour(PopupMenuSeparatorColourId));
        g.fillRect(x + f, y + h / 2, std::max(w - 2 * f, 0), std::max(static_cast<int>(h * 0.1), 1));
        return;
    }
    const auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour(juce::PopupMenu::textColourId);
    const juce::Rectangle<int> r(x + 1, y + 1, std::max(w - 2, 0), std::max(h - 2, 0));
    if (isHighlighted)
    {
        const int m = static_cast<int>(w * 0.015);
        const juce::Rectangle<int> highlight(r.getX() + m, r.getY(), std::max(r.getWidth() - 2 * m, 0), r.getHeight());
        // The metric is a fraction of the row's height, not a pixel count: 0.5 makes the ends of
        // the highlight fully round, and 0 or less gives a plain rectangle.
        const float corner = GetMetric("popupmenu-rounded-corner-size");
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        if (corner <= 0.0f)
            g.fillRect(highlight);
        else
            g.fillRoundedRectangle(highlight.toFloat(), corner * r.getHeight());
        // A highlighted row uses this colour even when the item brings a text colour of its own.
        g.setColour(findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
        g.setColour(textColour);
    // Has to come after the colour is set, as setColour would undo it. It dims what is drawn with
    // the current colour: tick, submenu mark, text and shortcut.
    if (!isActive)
        g.setOpacity(0.3f);

    const auto menuFont = getPopupMenuFont();
    auto font = menuFont;
    // The text height follows the row, not the menu font: a row 28 high gets text 20 high. The
    // unchanged menuFont is kept for measuring the submenu arrow below.
    font.setHeight(h / 1.4f);
    g.setFont(font);

    // The icon column is 1.25 times the inner height, with a quarter of that height as margin. A
    // row 22 high has r 20 high, so t is 5, iw is 25 and the icon area 15 by 10. The column is
    // reserved in each row, with or without an icon, so the texts of a menu line up.
    const int t = r.getHeight() / 4;
    const int iw = std::min(r.getWidth(), 5 * r.getHeight() / 4);
    const juce::Rectangle<int> iconArea(r.getX() + t, r.getY() + t, std::max(iw - 2 * t, 0),
                                        std::max(r.getHeight() - 2 * t, 0));
    juce::Rectangle<int> textArea(r.getX() + iw, r.getY(), r.getWidth() - iw, r.getHeight());

    if (icon != nullptr)
    {
        // The recolouring below changes the drawable, and the icon belongs to the caller, so it is
        // done on a copy.
        auto copy = icon->createCopy();
        const auto iconColour = isHighlighted ? findColour(juce::PopupMenu::highlightedTextColourId) : textColour;
        if (auto* glyph = dynamic_cast<juce::DrawableText*>(copy.get()))
        {
            glyph->setColour(iconColour);
            const float s = static_cast<float>(std::max(iconArea.getWidth(), 0));
            // A text glyph gets a square as wide as the icon area, centred on it vertically. For
            // an area of 15 by 10 the square starts 2.5 above it and ends 2.5 below, which gives
            // the glyph more height than the area has.
            const juce::Rectangle<float> square(static_cast<float>(iconArea.getX()),
                                                iconArea.getY() + (iconArea.getHeight() - iconArea.getWidth()) / 2.0f,
                                                s, s);
            glyph->setBoundingBox(juce::Parallelogram<float>(square));
            glyph->setFontHeight(s);
            glyph->drawWithin(g, square, juce::RectanglePlacement::centred, 1.0f);
        }
        else
        {
            // Only pure black parts take the text colour; other colours in the icon stay as they
            // are. The placement flag shrinks large icons but does not enlarge small ones.
            copy->replaceColour(juce::Colours::black, iconColour);
            copy->drawWithin(g, iconArea.toFloat(),
                             juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }
    }
    else if (isTicked)
    {
        // A configured string is drawn as a glyph of the icon font; with an empty one the
        // inherited tick shape is fitted into the same area.
        const auto& tickIcon = GetString("popupmenu-tick-icon");
        if (!tickIcon.empty())
        {
            g.setFont(GetIconFont().withHeight(font.getHeight()));
            g.drawFittedText(ToJuceString(tickIcon), iconArea, juce::Justification::centredLeft, 1);
            // The submenu mark, the text and the shortcut below rely on the row's font being
            // current.
            g.setFont(font);
        }
        else
        {
            const auto tick = getTickShape(1.0f);
            g.fillPath(tick, tick.getTransformToScaleToFit(iconArea.toFloat(), true));
        }
    }

    if (hasSubMenu)
    {
        const auto& subMenuIcon = GetString("popupmenu-submenu-icon");
        if (!subMenuIcon.empty())
        {
            g.setFont(GetIconFont().withHeight(font.getHeight()));
            // Right alignment within 97 percent of the width leaves a small gap at the edge: 200
            // pixels give 194.
            const int width = std::max(static_cast<int>(std::round(0.97 * textArea.getWidth())), 0);
            g.drawFittedText(ToJuceString(subMenuIcon),
                             juce::Rectangle<int>(textArea.getX(), r.getY(), width, r.getHeight()),
                             juce::Justification::centredRight, 1);
            g.setFont(font);
        }
        else
        {
            // The arrow is sized from the menu font's own ascent, not from the row. An ascent of
            // 20 reserves 12 pixels at the right and draws a triangle 12 high and 7.2 wide at
            // their left.
            const float a = menuFont.getAscent();
            const int ah = std::min(static_cast<int>(0.6f * a), textArea.getWidth());
            const float ax = static_cast<float>(textArea.getRight() - ah);
            const float c = static_cast<float>(r.getY() + r.getHeight() / 2);
            juce::Path arrow;
            arrow.addTriangle(ax, c - 0.3f * a, ax, c + 0.3f * a, ax + 0.36f * a, c);
            g.fillPath(arrow);
            // Narrows the text area, so that the item's text ends before the arrow.
            textArea.removeFromRight(ah);
        }
    }

    // Text and shortcut share this box, one aligned left and the other right, with 3 pixels kept
    // free at the right edge.
    const auto textBox = textArea.withWidth(std::max(textArea.getWidth() - 3, 0));
    g.drawFittedText(text, textBox, juce::Justification::centredLeft, 1);
    if (shortcutKeyText.isNotEmpty())
    {
        auto small = font.withHeight(font.getHeight() * 0.75f);
        small.setHorizontalScale(0.95f);
        g.setFont(small);
        g.drawText(shortcutKeyText, textBox, juce::Justification::centredRight, true);
    }
}

juce::Font BaseLookAndFeel::getPopupMenuFont()
{
    return popupMenuFont;
}

void BaseLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll(juce::Colour(0xff1c1c1c));
}

// Combo boxes, sliders, tooltips ------------------------------------------------------------------

void BaseLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int buttonY, int,
                                   int buttonH, juce::ComboBox& box)
{
    // The padding is taken off all four sides of the background. It does not move the arrows.
    const float p = GetMetric("combo-txt-padding");
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(p, p, width - 2 * p, height - 2 * p, GetMetric("combo-roundedcorner"));
    // A disabled box shows its background without arrows.
    if (IsDisabled(box))
        return;
    const float Y = static_cast<float>(buttonY);
    const float H = static_cast<float>(buttonH);
    // The arrows stand at the left edge: x is derived from the button's height, and the button's
    // own x and width are ignored. With a height of 20 at y 0 they span x 6 to 14, the upper one y
    // 5 to 9 and the lower one y 11 to 15.
    juce::Path arrows;
    if (GetMetric("combo-two-triangles") != 0.0f)
        arrows.addTriangle(0.5f * H, Y + 0.25f * H, 0.7f * H, Y + 0.45f * H, 0.3f * H, Y + 0.45f * H);
    arrows.addTriangle(0.5f * H, Y + 0.75f * H, 0.7f * H, Y + 0.55f * H, 0.3f * H, Y + 0.55f * H);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    g.fillPath(arrows);
}

juce::Font BaseLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    // The height is 85 percent of the box, capped at 17, which a box 20 high reaches. The lower
    // limit keeps the font height above zero while the box has no size yet.
    return juce::Font(std::max(std::min(box.getHeight() * 0.85f, 17.0f), 0.1f));
}

void BaseLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // The 15 pixels at the left are the room for the arrows that drawComboBox puts there; change
    // the two together.
    label.setBounds(15, 1, box.getWidth() - 15, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
}

void BaseLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, const juce::Slider::SliderStyle style,
                                       juce::Slider& slider)
{
    // Only the horizontal bar style has its own look. The vertical bar and the styles with a thumb
    // go to JUCE.
    if (style != juce::Slider::LinearBar)
    {
        juce::LookAndFeel_V2::drawLinearSlider(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                               slider);
        return;
    }
    g.setColour(slider.findColour(juce::Slider::thumbColourId));
    // sliderPos is a position and not a length, so x is subtracted: x 2 and position 52.7 fill 50
    // pixels.
    g.fillRect(x, y, static_cast<int>(sliderPos) - x, height);
}

// A call leaves an error-level entry in the "gui" log, which shows that a JUCE tooltip window is
// in use.
void BaseLookAndFeel::drawTooltip(juce::Graphics&, const juce::String&, int, int)
{
    // The editor shows its own tooltip window; JUCE's is not drawn.
    JCL_LOG_AT("gui", CLog::kError, "A reactiver si c'est necessaire");
}

// Windows ---------------------------------------------------------------------------------------

void BaseLookAndFeel::drawCornerResizer(juce::Graphics& g, int w, int h, bool, bool)
{
    // Three grooves of a dark and a light line, one pixel apart. Each number is the distance from
    // the right and bottom edges at which the diagonal starts and ends: for 20 by 20, 4 runs from
    // (16, 18) to (18, 16). The largest, 13, sets the size the corner needs.
    const std::pair<int, juce::uint32> lines[] = {{4, 0xff555555}, {5, 0xffd3d3d3}, {8, 0xff555555},
                                                  {9, 0xffd3d3d3}, {12, 0xff555555}, {13, 0xffd3d3d3}};
    for (const auto& [k, colour] : lines)
    {
        g.setColour(juce::Colour(colour));
        g.drawLine(static_cast<float>(w - k), static_cast<float>(h - 2), static_cast<float>(w - 2),
                   static_cast<float>(h - k));
    }
}

// Empty on purpose of the override: the inherited drawing does not run, so the window has no
// visible border.
void BaseLookAndFeel::drawResizableWindowBorder(juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                                juce::ResizableWindow&)
{
}

void BaseLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                 int titleSpaceX, int titleSpaceW, const juce::Image* icon, bool)
{
    g.setColour(juce::Colour(0xff111015));
    g.fillRect(0, 0, w, h);
    const auto titleFont = getAlertWindowFont().withHeight(20.0f);
    g.setFont(titleFont);
    // The window may have been made without a close button, in which case no room is set aside for
    // it.
    const int closeWidth = window.getCloseButton() != nullptr ? window.getCloseButton()->getWidth() : 0;
    int textX = titleSpaceX + closeWidth;
    int textW = titleSpaceW - closeWidth;
    // An invalid image has height 0, which would be the divisor below.
    if (icon != nullptr && icon->isValid())
    {
        const int iconH = static_cast<int>(titleFont.getHeight());
        // Keeps the proportions at the font's height of 20: an image of 64 by 32 becomes 40 by 20.
        // Multiplying before dividing keeps the precision that integer division would lose.
        const int iconW = icon->getWidth() * iconH / icon->getHeight();
        // Only the icon fades when the window is inactive; the title is set to opaque white
        // further down.
        g.setOpacity(window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin(*icon, titleSpaceX, (h - iconH) / 2, iconW + 4, iconH, juce::RectanglePlacement::centred,
                          false);
        textX += iconW + 4 + titleSpaceX;
        textW -= iconW + 4 + titleSpaceX;
    }
    auto nameFont = DefaultPopupMenuFont();
    nameFont.setBold(true);
    nameFont.setHeight(15.0f);
    g.setFont(nameFont);
    g.setColour(juce::Colours::white);
    g.drawText(window.getName(), textX, (h - 20) / 2, textW, 20, juce::Justification::centredLeft, true);
}

juce::Button* BaseLookAndFeel::createDocumentWindowButton(int buttonType)
{
    if (buttonType != juce::DocumentWindow::closeButton)
        return juce::LookAndFeel_V3::createDocumentWindowButton(buttonType);
    // The caller takes ownership of the button. setImages makes its own copies of the drawables,
    // so the members stay with this look-and-feel, and changing them later does not reach buttons
    // that already exist.
    auto* button = new juce::DrawableButton("Close", juce::DrawableButton::ImageFitted);
    button->setImages(&closeButtonNormal, &closeButtonOver, &closeButtonDown);
    return button;
}

} // namespace Corvane::JuceCorvaneLib
