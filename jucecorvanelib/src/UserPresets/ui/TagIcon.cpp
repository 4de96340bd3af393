/*
 * Draws one tag icon on a transparent image; a malformed colour throws before anything is drawn.
 */
#include "jucecorvanelib/src/UserPresets/ui/TagIcon.h"

#include "jucecorvanelib/src/AColour.h"

namespace Corvane::JuceCorvaneLib
{

juce::Image MakeTagIcon(const std::string& inColour, bool inFilled)
{
    juce::Image icon(juce::Image::ARGB, 100, 100, true);
    const juce::Colour colour = AColour::ParseHexColourOrThrow(inColour);
    juce::Graphics g(icon);
    g.setColour(colour);
    // The 10-pixel stroke straddles its outline, so the ring spans 10 to 90.
    if (inFilled)
        g.fillEllipse(0.0f, 0.0f, 100.0f, 100.0f);
    else
        g.drawEllipse(15.0f, 15.0f, 70.0f, 70.0f, 10.0f);
    return icon;
}

} // namespace Corvane::JuceCorvaneLib
