#include "engine/framework/SmootherSRL.h"

#include <cmath>

namespace Corvane::dsp {

float SmootherSRL::NextValue()
{
    // A NaN on either side compares unequal but must freeze the value, hence the explicit test.
    if (mCurrent == mTarget || std::isnan(mCurrent) || std::isnan(mTarget))
        return mCurrent;
    const float d = mMaxDelta;
    const float e = mTarget - mCurrent;
    if (e > d)
        mCurrent += d;
    else if (e > -d)
        mCurrent = mTarget;
    else
        mCurrent -= d;
    return mCurrent;
}

void SmootherSRL::SetTarget(float target) { mTarget = target; }

void SmootherSRL::SetValue(float value) { mTarget = mCurrent = value; }

void SmootherSRL::SetValueAndTarget(float current, float target)
{
    mCurrent = current;
    mTarget = target;
}

void SmootherSRL::UpdateCoefficients()
{
    mMaxDelta = float(double(mRange) * double(mStepSamples) / (double(mTime) * double(mSampleRate)));
}

float SmootherSRL::FillRamp(float* out, uint32_t n)
{
    const float c = mCurrent;
    const float t = mTarget;
    if (c == t) {
        for (uint32_t k = 0; k < n; ++k)
            out[k] = t;
        return t;
    }
    const float d = mMaxDelta;
    const float e = t - c;
    const float span = d * float(n);
    // Offsets advance by 4d per group of four, as the vector form does, so that results do not
    // depend on whether the loop is vectorised.
    float o[4] = {d, 2.0f * d, 3.0f * d, 4.0f * d};
    const float step4 = 4.0f * d;
    for (uint32_t k = 0; k < n; k += 4) {
        for (uint32_t l = 0; l < 4; ++l) {
            const float ok = o[l];
            float v;
            if (e > 0.0f) {
                if (e >= span)
                    v = c + ok;
                else
                    v = ok < e ? c + ok : t;
            } else {
                if (e > -span)
                    v = e < -ok ? c - ok : t;
                else
                    v = c - ok;
            }
            out[k + l] = v;
            o[l] = ok + step4;
        }
    }
    mCurrent = out[n - 1];
    return mCurrent;
}

} // namespace Corvane::dsp
