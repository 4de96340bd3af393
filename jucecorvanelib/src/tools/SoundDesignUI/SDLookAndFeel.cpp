/*
 * Paints scrollbars, button backgrounds and toggle buttons for the components that are given this
 * look and feel. It keeps no drawing state between calls: shapes are worked out from the arguments
 * each time, and button backgrounds are passed on to a drawing function shared with TutoEditor.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/SDLookAndFeel.h"

#include "jucecorvanelib/src/tools/TutoEditor/TELookAndFeel.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

void SDLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                  bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.fillAll(juce::Colour(0xFFFFFFFF));
    // Only bars thicker than 15 pixels get a margin around the slot, and the thumb sits one pixel
    // further in. A bar 10 wide has a slot of 10 with corner radius 5 and a thumb of 8 with radius
    // 4.
    const int slotIndent = std::min(width, height) > 15 ? 1 : 0;
    const int thumbIndent = slotIndent + 1;
    juce::Path slot, thumb;
    float gx1 = 0, gy1 = 0, gx2 = 0, gy2 = 0;
    float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    if (isScrollbarVertical)
    {
        slot.addRoundedRectangle(float(x + slotIndent), float(y + slotIndent), float(width - 2 * slotIndent),
                                 float(height - 2 * slotIndent), float(width - 2 * slotIndent) * 0.5f);
        if (thumbSize > 0)
            thumb.addRoundedRectangle(float(x + thumbIndent), float(thumbStartPosition + thumbIndent),
                                      float(width - 2 * thumbIndent), float(thumbSize - 2 * thumbIndent),
                                      float(width - 2 * thumbIndent) * 0.5f);
        // The gradients run across the bar, not along it: a vertical bar sets only the x ends and
        // a horizontal one only the y ends, the others staying 0.
        gx1 = float(x);
        gx2 = float(x) + float(width) * 0.7f;
        sx1 = float(x) + float(width) * 0.6f;
        sx2 = float(x + width);
    }
    else
    {
        slot.addRoundedRectangle(float(x + slotIndent), float(y + slotIndent), float(width - 2 * slotIndent),
                                 float(height - 2 * slotIndent), float(height - 2 * slotIndent) * 0.5f);
        if (thumbSize > 0)
            thumb.addRoundedRectangle(float(thumbStartPosition + thumbIndent), float(y + thumbIndent),
                                      float(thumbSize - 2 * thumbIndent), float(height - 2 * thumbIndent),
                                      float(height - 2 * thumbIndent) * 0.5f);
        gy1 = float(y);
        gy2 = float(y) + float(height) * 0.7f;
        sy1 = float(y) + float(height) * 0.6f;
        sy2 = float(y + height);
    }
    const juce::Colour thumbColour(0xFFFFFFFF);
    // Overlaying opaque black leaves plain black, so both ends of the gradient match and the slot
    // is filled evenly.
    const juce::Colour track = thumbColour.overlaidWith(juce::Colour(0xFF000000));
    g.setGradientFill(juce::ColourGradient(track, gx1, gy1, track, gx2, gy2, false));
    g.fillPath(slot);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x00000000), sx1, sy1, juce::Colour(0x19000000), sx2, sy2, false));
    g.fillPath(slot);
    // With no thumb size the thumb path was left empty, and the bar ends with its slot.
    if (thumbSize <= 0)
        return;
    g.setColour(thumbColour);
    g.fillPath(thumb);
    {
        // The shading is clipped to the right or lower half, from x + 5 on a vertical bar 10 wide.
        // The saved state lifts the clip again, so the outline below goes round the whole thumb.
        juce::Graphics::ScopedSaveState saved(g);
        if (isScrollbarVertical)
            g.reduceClipRegion(x + width / 2, y, width, height);
        else
            g.reduceClipRegion(x, y + height / 2, width, height);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0x10000000), sx1, sy1, juce::Colour(0x00000000), sx2, sy2, false));
        g.fillPath(thumb);
    }
    g.setColour(juce::Colour(0x4C000000));
    g.strokePath(thumb, juce::PathStrokeType(0.4f));
}

void SDLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    TutoEditor::DrawFlatButtonBackground(g, button, backgroundColour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void SDLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const float s = float(button.getWidth());
    g.setColour(juce::Colour(0xFFFFFFFF));
    juce::Path triangle;
    triangle.startNewSubPath(0.0f, 0.0f);
    triangle.lineTo(s, 0.0f);
    // 0.866 is half the square root of 3, which makes the triangle equilateral and pointing down:
    // a button 12 wide has its tip at about (6, 10.4).
    triangle.lineTo(s * 0.5f, s * 0.8660254f);
    triangle.closeSubPath();
    // The angle is in radians, about 29 degrees, and the turn is around the top left corner, not
    // the triangle's centre.
    if (button.getToggleState())
        g.fillPath(triangle, juce::AffineTransform::rotation(0.5f));
    else
        g.fillPath(triangle);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
