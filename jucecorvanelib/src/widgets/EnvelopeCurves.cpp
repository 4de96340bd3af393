/*
 * Converts between envelope values and the positions at which an editor draws them. The curve
 * functions blend two end heights by a ratio of expm1 terms, with the straight case split off
 * because the ratio is 0 / 0 there. The remaining functions map levels, stage lengths, zoom and
 * drags, and nothing is kept between calls.
 */
#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::EnvelopeCurves
{

namespace
{
// std::clamp needs its low bound first, but a falling stage passes its higher end as inA, so the
// ends are sorted here.
double ClampBetween(double inValue, double inA, double inB)
{
    return std::clamp(inValue, std::min(inA, inB), std::max(inA, inB));
}
} // namespace

double StageCurveY(double inY0, double inY1, double inCurvature, double inT)
{
    if (inCurvature == 0.0)
        return inY0 + (inY1 - inY0) * inT;
    return inY0 + (inY1 - inY0) * std::expm1(inCurvature * inT) / std::expm1(inCurvature);
}

double StageHandleY(double inY0, double inY1, double inCurvature, double inT)
{
    if (inCurvature == 0.0)
        return inY0 + (inY1 - inY0) * inT;
    if (inCurvature >= 1000.0)
        return inY0;
    if (inCurvature <= -1000.0)
        return inY1;
    // The mirrored form keeps exp() from overflowing for large positive curvatures.
    const double y = inCurvature > 0.0
                         ? inY1 + (inY0 - inY1) * std::expm1(-inCurvature * (1.0 - inT)) / std::expm1(-inCurvature)
                         : StageCurveY(inY0, inY1, inCurvature, inT);
    return ClampBetween(y, inY0, inY1);
}

double StageFraction(double inValue, double inPlain, double inPlainMax, bool inUsingRates, bool inLinearTime)
{
    if (!inLinearTime)
        return inUsingRates ? 1.0 - inValue : inValue;
    // Guards the division below. With rates, a plain value of 3 out of 4 gives (4 - 3) / 4 = 0.25.
    if (inPlainMax == 0.0)
        return 0.0;
    return inUsingRates ? (inPlainMax - inPlain) / inPlainMax : inPlain / inPlainMax;
}

double LevelHeight(double inValue, double inHeight, double inPointSize, bool inBipolar)
{
    // With height 100 and point size 10, bipolar levels 0..1 span 5..95, keeping the whole point
    // visible; otherwise they span 0..95 and level 0 sits on the bottom edge.
    return inBipolar ? (inHeight - inPointSize) * inValue + inPointSize / 2.0
                     : (inHeight - inPointSize / 2.0) * inValue;
}

double LevelFromY(double inY, double inHeight, double inPointSize, bool inBipolar)
{
    const double offset = inBipolar ? inPointSize / 2.0 : 0.0;
    const double span = inBipolar ? inHeight - inPointSize : inHeight - inPointSize / 2.0;
    // An editor no taller than its margins has no usable span and gives 0 instead of dividing by
    // it.
    return span <= 0.0 ? 0.0 : std::clamp((inHeight - inY - offset) / span, 0.0, 1.0);
}

float BendFromDrag(float inBend, float inLastOffset, float inNewOffset, bool inFine, bool inStartAboveEnd,
                   float inMaxBend)
{
    auto step = float(double(inLastOffset - inNewOffset) / (inFine ? 500.0 : 50.0));
    if (inStartAboveEnd)
        step = -step;
    // The step scales 1 + |bend|, so the logarithm's argument never drops below 1. From bend 1, 50
    // pixels down without the flag give 2e - 1, about 4.44.
    const float bent = inBend < 0.0f ? -std::expm1(std::log(1.0f - inBend) + step)
                                     : std::expm1(std::log(1.0f + inBend) - step);
    return std::clamp(bent, -inMaxBend, inMaxBend);
}

float TensionFromCurve(float inCurve, float inMaxTension)
{
    return inMaxTension * (2.0f * inCurve - 1.0f);
}

float CurveFromTension(float inTension, float inMaxTension)
{
    return inMaxTension == 0.0f ? 0.0f : (inTension + inMaxTension) / (2.0f * inMaxTension);
}

double SegmentCurveY(double inX0, double inY0, double inX1, double inY1, double inTension, double inX)
{
    if (inX0 == inX1)
        return inY0;
    const double s = (inX - inX0) / (inX1 - inX0);
    double y;
    if (inTension == 0.0)
        y = inY0 + s * (inY1 - inY0);
    else if (std::abs(inTension) >= 1000.0)
        y = inTension > 0.0 ? inY0 : inY1;
    else if (inTension < 0.0)
        y = inY0 + (inY1 - inY0) * std::expm1(inTension * s) / std::expm1(inTension);
    else
        y = inY1 + (inY0 - inY1) * std::expm1(-inTension * (1.0 - s)) / std::expm1(-inTension);
    // An x outside the segment also ends up within y0..y1 here.
    return ClampBetween(y, inY0, inY1);
}

double ZoomY(double inY, double inHeight, double inZoom, bool inBipolar)
{
    if (inBipolar)
        return (inY - inHeight / 2.0) * inZoom + inHeight / 2.0;
    // A negative zoom mirrors as well: height 100, zoom -1 and y 25 give 75.
    return inZoom >= 0.0 ? (inY - inHeight) * inZoom + inHeight : inZoom * inY + inHeight;
}

} // namespace Corvane::JuceCorvaneLib::EnvelopeCurves
