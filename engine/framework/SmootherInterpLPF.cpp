#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SimdClones.h"

#include <cmath>
#include <cstdint>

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

namespace {

// Four doubles and four floats, in two 128-bit registers each for SSE2 and one 256-bit register
// for AVX2; a lane mask.
using Doubles = double __attribute__((vector_size(32)));
using Floats = float __attribute__((vector_size(16)));
using Mask = int64_t __attribute__((vector_size(32)));

// FillBlock's work, built for SSE2 and for AVX2 (the same operations either way).
LUMO_SIMD_CLONES void FillInto(SmootherInterpLPF& s, float* out, uint32_t n)
{
    const double y = s.mCurrent;
    const double t = s.mTarget;
    if (y == t) {
        const float tf = float(t);
        for (uint32_t j = 0; j < n; ++j)
            out[j] = tf;
        return;
    }
    const double a = 1.0 - s.mCoef;
    const double snap = s.mThreshold * a * s.mInvCoef;
    // Powers a^1..a^4 advance by mCoef4 per group of four, so no pow() runs per sample.
    const double p2 = a * a;
    Doubles p = {a, p2, p2 * a, p2 * p2};
    // The four samples of a group side by side: per sample the same operations as one at a time.
    const Doubles coef4 = {s.mCoef4, s.mCoef4, s.mCoef4, s.mCoef4};
    const Doubles snapV = {snap, snap, snap, snap};
    // |x| < snap compares the bits of x but its sign.
    constexpr int64_t kMagnitude = 0x7fffffffffffffff;
    const Mask magnitude = {kMagnitude, kMagnitude, kMagnitude, kMagnitude};
    Doubles v = {y, y, y, y}; // the last group written (y when nothing is)
    if (s.mRampPos < s.mRampLength - 1) {
        const double R = s.mRampValue;
        const double i = s.mRampInc;
        const double L = a * s.mInvCoef * i; // lag of the low-pass behind a line of slope i
        const double E = y - R + L;
        Doubles j = {1.0, 2.0, 3.0, 4.0}; // sample numbers from 1
        // v = R + j i, plus D = E p - L unless |D| < snap.
        for (uint32_t j0 = 0; j0 < n; j0 += 4) {
            const Doubles D = E * p - L;
            const Doubles line = R + j * i;
            v = Doubles(Mask(D) & magnitude) < snapV ? line : line + D;
            *reinterpret_cast<Floats*>(out + j0) = __builtin_convertvector(v, Floats);
            p *= coef4;
            j += 4.0;
        }
        s.mRampPos += n;
    } else {
        // v = t + D p unless |D p| < snap, where it is t.
        const double D = y - t;
        const Doubles target = {t, t, t, t};
        for (uint32_t j0 = 0; j0 < n; j0 += 4) {
            const Doubles dj = D * p;
            v = Doubles(Mask(dj) & magnitude) < snapV ? target : t + dj;
            *reinterpret_cast<Floats*>(out + j0) = __builtin_convertvector(v, Floats);
            p *= coef4;
        }
    }
    s.mRampValue = t;
    s.mCurrent = v[3];
}

} // namespace

void SmootherInterpLPF::FillBlock(float* out, uint32_t n) { FillInto(*this, out, n); }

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
