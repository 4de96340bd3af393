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

} // namespace Corvane::JuceCorvaneLib
