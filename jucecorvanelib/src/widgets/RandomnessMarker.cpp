/*
 * Paints up to two pairs of fading wedges around the centre of a click-through component, one pair
 * for each axis, sized by that axis's amount as a fraction of the component.
 */
#include "jucecorvanelib/src/widgets/RandomnessMarker.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

RandomnessMarker::RandomnessMarker(const std::string& inName, int inIndex) : SmartComponent(inName), mIndex(inIndex)
{
    setBounds(getBounds().withCentre({0, 0}));
    setInterceptsMouseClicks(false, false);
}

void RandomnessMarker::PaintContent(juce::Graphics& g)
{
    if (mHorizontalAmount == 0.0f && mVerticalAmount == 0.0f)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float d = float(mDiameter);
    const juce::Point<float> centre{w / 2.0f, h / 2.0f};
    // Gives 128 when highlighted and 76 otherwise, halves going to the even number.
    const auto alpha = juce::uint8(std::nearbyint(255.0 * (mHighlighted ? 0.5 : 0.3)));
    // A wedge from the apex to the point's circle, filled with a glow fading towards the apex,
    // then its mirror image.
    const auto wedge = [&](juce::Point<float> inApex, float inFrom, float inTo, const juce::AffineTransform& inMirror) {
        juce::Path path;
        path.startNewSubPath(inApex);
        path.addCentredArc(centre.x, centre.y, d / 2.0f, d / 2.0f, 0.0f, inFrom, inTo);
        path.closeSubPath();
        // The gradient is radial around the centre, so the same fill also fits the mirrored wedge.
        g.setGradientFill(juce::ColourGradient(mColour.withAlpha(alpha), centre, mColour.withAlpha(juce::uint8(0)),
                                               inApex, true));
        g.fillPath(path);
        path.applyTransform(inMirror);
        g.fillPath(path);
    };
    const float pi = juce::MathConstants<float>::pi;
    // Drawn only when the apex lies outside the circle. With a height of 100, an amount of 0.5 and
    // a diameter of 10, v is 50 and the apexes are at y = 25 and 75. Arc angles run clockwise from
    // the top, so this arc is the upper quarter and the one below the left quarter.
    if (const float v = mVerticalAmount * h; v > d)
        wedge({w / 2.0f, (h - v) / 2.0f}, -pi / 4.0f, pi / 4.0f,
              juce::AffineTransform::verticalFlip(h));
    if (const float horizontal = mHorizontalAmount * w; horizontal > d)
        wedge({(w - horizontal) / 2.0f, h / 2.0f}, -3.0f * pi / 4.0f, -pi / 4.0f,
              juce::AffineTransform::rotation(pi, centre.x, centre.y));
}

} // namespace Corvane::JuceCorvaneLib
