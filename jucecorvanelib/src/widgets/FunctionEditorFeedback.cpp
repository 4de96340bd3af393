// The function editor's playback markers: where the engine reads the function, from the phase
// within the current segment and the index of the point that ends it.
#include "jucecorvanelib/src/widgets/FunctionEditor.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

std::optional<juce::Rectangle<float>> FunctionEditor::GetFeedbackMarker(size_t inChannel) const
{
    if (inChannel > 1 || (inChannel == 1 && !mAttributes.mStereoFeedback))
        return std::nullopt;
    const Feedback& feedback = mFeedback[inChannel];
    const auto count = int32_t(mFunction.mPoints.size());
    if (feedback.mNext <= 0 || feedback.mNext > count)
        return std::nullopt;
    const float period = mScreen.mWidth - 2.0f * mScreen.mMargin;
    const FunctionPoint& from = mFunction.mPoints[size_t(feedback.mNext - 1)];
    // The segment after the last point ends on the first point a period later.
    const FunctionPoint& to = mFunction.mPoints[size_t(feedback.mNext % count)];
    const float x0 = mScreen.ToPixelX(from.mX), y0 = mScreen.ToPixelY(from.mY);
    const float x1 = mScreen.ToPixelX(to.mX) + (feedback.mNext == count ? period : 0.0f);
    const float y1 = mScreen.ToPixelY(to.mY);
    float x = x0 + (x1 - x0) * feedback.mPhase;
    const float tension = std::clamp(from.mTension, -mAttributes.mMaxTension, mAttributes.mMaxTension);
    const float y = x0 == x1 || x == x1 ? y1
                    : x == x0           ? y0
                                        : FunctionPoints::ComputeCurveValue(x0, y0, x1, y1, x, tension, mFunction.mCosine,
                                                                            mAttributes.mMaxTension);
    if (x < mScreen.mMargin)
        x += period;
    else if (x > std::ceil(mScreen.mWidth - mScreen.mMargin))
        x -= period;
    const float side = float(mAttributes.mPointSize) * GetScale() / 2.0f;
    return juce::Rectangle<float>(side, side).withCentre({x, y});
}

void FunctionEditor::PaintFeedback(juce::Graphics& g) const
{
    const float top = mScreen.mMargin, height = mScreen.mHeight - 2.0f * mScreen.mMargin;
    const float band = std::max(1.0f, mAttributes.mFeedbackWidth < 0.0f ? float(getWidth()) * 0.1f
                                                                         : GetScale() * mAttributes.mFeedbackWidth);
    const juce::Colour colour = mAttributes.mFeedbackColour;
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto marker = GetFeedbackMarker(channel);
        if (!marker)
            continue;
        const float x = std::floor(marker->getCentreX());
        switch (mAttributes.mFeedbackType)
        {
        case kFeedbackPoint:
        {
            const float diameter = float(mAttributes.mFeedbackPointSize) * GetScale();
            g.setColour(mAttributes.mCurveColour);
            g.fillEllipse(juce::Rectangle<float>(diameter, diameter).withCentre(marker->getCentre()));
            break;
        }
        case kFeedbackVerticalBar:
            g.setColour(colour);
            g.fillRect(juce::Rectangle<float>(x - 1.0f, top, 2.0f, height));
            break;
        case kFeedbackHardScanner:
            // The band the engine has just played, up to the marker.
            g.setColour(colour.withMultipliedAlpha(0.35f));
            g.fillRect(juce::Rectangle<float>(x - band, top, band, height));
            break;
        default:
            g.setGradientFill(juce::ColourGradient(colour.withAlpha(0.0f), x - band, top,
                                                   colour.withMultipliedAlpha(0.5f), x, top, false));
            g.fillRect(juce::Rectangle<float>(x - band, top, band, height));
            break;
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
