/*
 * Paints button backgrounds: the override hands over to a free function, which other
 * look-and-feels can call without deriving from this class. The fill colour is worked out first
 * from focus, enabled state and mouse state, then the shape is chosen by whether the button is
 * joined to a neighbour.
 */
#include "jucecorvanelib/src/tools/TutoEditor/TELookAndFeel.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

void TELookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& inButton, const juce::Colour& inBackground,
                                         bool inMouseOver, bool inPressed)
{
    DrawFlatButtonBackground(g, inButton, inBackground, inMouseOver, inPressed);
}

void DrawFlatButtonBackground(juce::Graphics& g, juce::Button& inButton, const juce::Colour& inBackground,
                              bool inMouseOver, bool inPressed)
{
    // The half-pixel inset centres the one-pixel outline on whole pixels: a width of 100 gives 0.5
    // to 99.5. The maximum keeps an empty button from getting a negative size.
    const juce::Rectangle<float> area(0.5f, 0.5f, std::max(0.0f, float(inButton.getWidth()) - 1.0f),
                                      std::max(0.0f, float(inButton.getHeight()) - 1.0f));
    const float saturation = inButton.hasKeyboardFocus(true) ? 1.3f : 0.9f;
    juce::Colour colour = inBackground.withMultipliedSaturation(saturation)
                              .withMultipliedAlpha(inButton.isEnabled() ? 1.0f : 0.5f);
    // Pressed is tested first, as a pressed button is usually under the mouse too.
    if (inPressed)
        colour = colour.contrasting(0.2f);
    else if (inMouseOver)
        colour = colour.contrasting(0.05f);
    g.setColour(colour);
    const juce::Colour outline = inButton.findColour(juce::ComboBox::outlineColourId);
    if (inButton.isConnectedOnLeft() || inButton.isConnectedOnRight())
    {
        juce::Path path;
        // A button connected only on its right gets left = true and right = false, so just its two
        // left corners are rounded.
        const bool left = !inButton.isConnectedOnLeft(), right = !inButton.isConnectedOnRight();
        path.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), 6.0f, 6.0f, left, right,
                                 left, right);
        g.fillPath(path);
        g.setColour(outline);
        g.strokePath(path, juce::PathStrokeType(1.0f));
        return;
    }
    g.fillRect(area);
    g.setColour(outline);
    g.drawRect(area, 1.0f);
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
