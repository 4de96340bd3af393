/*
 * Turns a row of point centres into a line path and an area path in pixels, then draws both. Build
 * has to run before Paint whenever the centres or the size change, since Paint takes the finished
 * paths as they are. The glowing line is drawn first and the translucent area over it.
 */
#include "jucecorvanelib/src/widgets/CurvePaths.h"

#include "jucecorvanelib/src/ALookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::CurvePaths
{

bool Build(const std::vector<juce::Point<float>>& inCentres, float inGap, float inWidth, float inHeight,
           juce::Path& ioLine, juce::Path& ioFill)
{
    if (inGap > 0.0f)
    {
        if (inCentres.size() < 2)
            return false;
        // Collected in a local path so that returning false leaves both of the caller's paths as
        // they were.
        juce::Path gapped;
        for (size_t i = 0; i + 1 < inCentres.size(); ++i)
        {
            const juce::Point<float> a = inCentres[i], b = inCentres[i + 1];
            const float d = a.getDistanceFrom(b);
            // Coincident centres have no direction, and the division by d below would fail.
            if (d <= 0.0f)
                continue;
            // With a = (0, 0), b = (30, 40) and a gap of 10, d is 50 and step is (6, 8), so the
            // segment runs from (6, 8) to (24, 32).
            const juce::Point<float> step = (b - a) * (inGap / d);
            const juce::Point<float> from = a + step, to = b - step;
            gapped.startNewSubPath(float(int(from.x)), float(int(from.y)));
            gapped.lineTo(float(int(to.x)), float(int(to.y)));
        }
        if (gapped.isEmpty())
            return false;
        ioLine = gapped;
    }
    else
    {
        ioLine.clear();
        for (size_t i = 0; i < inCentres.size(); ++i)
        {
            if (i == 0)
                ioLine.startNewSubPath(inCentres[i]);
            else
                ioLine.lineTo(inCentres[i]);
        }
    }
    ioFill.clear();
    if (!inCentres.empty())
    {
        ioFill.startNewSubPath(0.0f, inHeight);
        ioFill.lineTo(0.0f, inCentres.front().y);
        for (const auto& centre : inCentres)
            ioFill.lineTo(centre);
        ioFill.lineTo(inWidth, inCentres.back().y);
        ioFill.lineTo(inWidth, inHeight);
    }
    return true;
}

void Paint(juce::Graphics& g, juce::Path& ioLine, const juce::Path& inFill, juce::Colour inColour, float inScale,
           float inHeight)
{
    ALookAndFeel::GetInstance()->StrokePathWithGlow(g, ioLine, inColour, 3.0f * inScale, 30.0f * inScale);
    // An opaque colour gives lround(127.5) = 128 for the top of the gradient.
    const auto top = juce::uint8(std::min(255, int(std::lround(inColour.getAlpha() * 0.5f))));
    g.setGradientFill(juce::ColourGradient(inColour.withAlpha(juce::uint8(0)), 0.0f, inHeight, inColour.withAlpha(top),
                                           0.0f, 0.0f, false));
    if (!inFill.isEmpty())
        g.fillPath(inFill);
}

} // namespace Corvane::JuceCorvaneLib::CurvePaths
