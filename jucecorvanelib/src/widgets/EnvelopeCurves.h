#pragma once
// The geometry of the envelope editors, shared by their drawing, their handles and their
// feedback markers: the exponential stage curve of the ADSR editor, the tension curve of the
// multi-point editors, the laws that turn a vertical handle drag into a new bend or tension, and
// the ADSR editor's stage lengths and levels in pixels.
// Pure functions; any thread.

#include <cstdint>

namespace Corvane::JuceCorvaneLib::EnvelopeCurves
{

// ---- ADSR stages -------------------------------------------------------------------------------

// y at the fraction t (0..1) of a stage from y0 to y1 with curvature c (0 is straight):
// y0 + (y1 - y0) x (exp(c t) - 1) / (exp(c) - 1).
double StageCurveY(double inY0, double inY1, double inCurvature, double inT);

// The height of an ADSR bend handle at t: straight for c = 0, a step for |c| >= 1000 (y0 for
// c >= 1000, y1 for c <= -1000), else the stage curve in its numerically safe form for c > 0,
// clamped between the two ends.
double StageHandleY(double inY0, double inY1, double inCurvature, double inT);

// A stage's length as a fraction of a full stage (not clamped), from the normalised value v and
// the plain values P(v) and P(1): rates run backwards, linear time follows the plain value.
double StageFraction(double inValue, double inPlain, double inPlainMax, bool inUsingRates, bool inLinearTime);

// The height above the bottom of a level v in an editor of height H whose points measure g.
double LevelHeight(double inValue, double inHeight, double inPointSize, bool inBipolar);
// The level a point centre at y gives: the inverse of LevelHeight, clamped to 0..1.
double LevelFromY(double inY, double inHeight, double inPointSize, bool inBipolar);

// A bend handle's drag: the new bend from the old one when the pointer went from the last offset
// to the new one (pixels, downward positive), 50 pixels per e-fold, 500 with fine; the sign turns
// when the stage rises on screen (its start lower than its end), so dragging up always raises the
// stage's middle. Clamped to +-max.
float BendFromDrag(float inBend, float inLastOffset, float inNewOffset, bool inFine, bool inStartAboveEnd,
                   float inMaxBend);

// ---- multi-point segments ----------------------------------------------------------------------

// Tension T in [-Tmax, Tmax] and the stored curve value c in [0, 1] (0.5 straight).
float TensionFromCurve(float inCurve, float inMaxTension);
float CurveFromTension(float inTension, float inMaxTension);

// y at x of a segment from (x0, y0) to (x1, y1) with tension T: straight for T = 0, a step for
// |T| >= 1000, the exponential forms for T < 0 and T > 0, clamped between y0 and y1; y0 when the
// segment has no width.
double SegmentCurveY(double inX0, double inY0, double inX1, double inY1, double inTension, double inX);

// The vertical zoom z of a multi-point editor of height h applied to a centre y.
double ZoomY(double inY, double inHeight, double inZoom, bool inBipolar);

} // namespace Corvane::JuceCorvaneLib::EnvelopeCurves
