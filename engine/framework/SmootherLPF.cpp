/*
 * Covers a fixed fraction of the remaining distance to the target on each NextValue, then lands on
 * it exactly. UpdateCoefficients sets that fraction; until it runs mCoef is 0 and NextValue jumps
 * straight to the target.
 */
#include "engine/framework/SmootherLPF.h"

#include <algorithm>
#include <cmath>

namespace Corvane::dsp {

// The floor keeps the threshold above zero for a target of 0, where no step could pass NextValue's
// strict test.
double SmootherLPF::ThresholdFor(double target) { return std::max(std::abs(target) * 1e-12, 1e-20); }

float SmootherLPF::NextValue()
{
    const double d = (mTarget - mCurrent) * mCoef;
    if (std::abs(d) < mThreshold)
        mCurrent = mTarget;
    else
        mCurrent += d;
    return float(mCurrent);
}

void SmootherLPF::SetTarget(float target)
{
    const double x = target;
    if (x != mTarget) {
        mTarget = x;
        mThreshold = ThresholdFor(x);
    }
}

void SmootherLPF::SetValue(float value) { mTarget = mCurrent = value; }

void SmootherLPF::SetValueAndTarget(float current, float target)
{
    mCurrent = current;
    mTarget = target;
}

void SmootherLPF::UpdateCoefficients()
{
    // After mTime seconds the remaining distance is e^-5 of the start.
    const double a = std::exp(double(mStepSamples) / (mTime * -0.2 * mSampleRate));
    mCoef = 1.0 - a;
    mInvCoef = 1.0 / (1.0 - a);
    mCoef4 = (a * a) * (a * a);
}

} // namespace Corvane::dsp
