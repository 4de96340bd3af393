#include "engine/framework/SmootherInterpLPF.h"

#include <cmath>

namespace Corvane::dsp {

float SmootherInterpLPF::NextValue()
{
    if (mRampPos < mRampLength - 1) {
        mRampValue += mRampInc;
        mRampPos += 1;
    } else {
        mRampValue = mTarget;
    }
    const double d = (mRampValue - mCurrent) * mCoef;
    if (std::abs(d) < mThreshold)
        mCurrent = mRampValue;
    else
        mCurrent += d;
    return float(mCurrent);
}

void SmootherInterpLPF::SetTarget(float target)
{
    const double x = target;
    if (x != mRampValue) {
        mTarget = x;
        mRampPos = 0;
        mRampInc = (x - mRampValue) * mInvRampLength;
        mThreshold = ThresholdFor(x);
    }
}

void SmootherInterpLPF::SetValue(float value)
{
    mTarget = mCurrent = mRampValue = value;
    mRampPos = mRampLength - 1;
    mRampInc = 0.0;
}

void SmootherInterpLPF::SetValueAndTarget(float current, float target)
{
    if (current == target) {
        SetValue(current);
        return;
    }
    mTarget = target;
    mThreshold = ThresholdFor(target);
    mRampPos = 0;
    mRampInc = (double(target) - double(current)) * mInvRampLength;
    mCurrent = mRampValue = current;
}

void SmootherInterpLPF::FillBlock(float* out, uint32_t n)
{
    const double y = mCurrent;
    const double t = mTarget;
    if (y == t) {
        const float tf = float(t);
        for (uint32_t j = 0; j < n; ++j)
            out[j] = tf;
        return;
    }
    const double a = 1.0 - mCoef;
    const double snap = mThreshold * a * mInvCoef;
    // Powers a^1..a^4 advance by mCoef4 per group of four, so no pow() runs per sample.
    double p[4];
    p[0] = a;
    p[1] = a * a;
    p[2] = p[1] * a;
    p[3] = p[1] * p[1];
    double last = y;
    if (mRampPos < mRampLength - 1) {
        const double R = mRampValue;
        const double i = mRampInc;
        const double L = a * mInvCoef * i; // lag of the low-pass behind a line of slope i
        const double E = y - R + L;
        for (uint32_t j0 = 0; j0 < n; j0 += 4) {
            for (uint32_t l = 0; l < 4; ++l) {
                const uint32_t j = j0 + l + 1;
                const double D = E * p[l] - L;
                double v = R + double(j) * i;
                if (!(std::abs(D) < snap))
                    v += D;
                out[j - 1] = float(v);
                last = v;
                p[l] *= mCoef4;
            }
        }
        mRampPos += n;
    } else {
        const double D = y - t;
        for (uint32_t j0 = 0; j0 < n; j0 += 4) {
            for (uint32_t l = 0; l < 4; ++l) {
                const double dj = D * p[l];
                const double v = std::abs(dj) < snap ? t : t + dj;
                out[j0 + l] = float(v);
                last = v;
                p[l] *= mCoef4;
            }
        }
    }
    mRampValue = t;
    mCurrent = last;
}

void SmootherInterpLPF::Advance(uint32_t n)
{
    const double y = mCurrent;
    const double t = mTarget;
    if (y == t)
        return;
    const double a = 1.0 - mCoef;
    const double snap = mThreshold * a * mInvCoef;
    // FillBlock's last value comes from its fourth power, advanced by mCoef4 once per earlier group.
    const double a2 = a * a;
    double p = a2 * a2;
    for (uint32_t j0 = 4; j0 < n; j0 += 4)
        p *= mCoef4;
    double last;
    if (mRampPos < mRampLength - 1) {
        const double R = mRampValue;
        const double i = mRampInc;
        const double L = a * mInvCoef * i;
        const double E = y - R + L;
        const double D = E * p - L;
        last = R + double(n) * i;
        if (!(std::abs(D) < snap))
            last += D;
        mRampPos += n;
    } else {
        const double dj = (y - t) * p;
        last = std::abs(dj) < snap ? t : t + dj;
    }
    mRampValue = t;
    mCurrent = last;
}

} // namespace Corvane::dsp
