#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SimdClones.h"

#include <emmintrin.h>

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

namespace {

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
    double p[4];
    p[0] = a;
    p[1] = a * a;
    p[2] = p[1] * a;
    p[3] = p[1] * p[1];
    // The four lanes in two pairs of doubles: per sample the same operations as one at a time.
    __m128d p01 = _mm_set_pd(p[1], p[0]);
    __m128d p23 = _mm_set_pd(p[3], p[2]);
    const __m128d coef4 = _mm_set1_pd(s.mCoef4);
    const __m128d snapV = _mm_set1_pd(snap);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
    // Where |x| < snap holds, a; elsewhere b.
    const auto select = [&](__m128d x, __m128d a, __m128d b) {
        const __m128d small = _mm_cmplt_pd(_mm_and_pd(x, magnitude), snapV);
        return _mm_or_pd(_mm_and_pd(small, a), _mm_andnot_pd(small, b));
    };
    __m128d v23 = _mm_set1_pd(y); // the last pair written (y when nothing is)
    if (s.mRampPos < s.mRampLength - 1) {
        const double R = s.mRampValue;
        const double i = s.mRampInc;
        const double L = a * s.mInvCoef * i; // lag of the low-pass behind a line of slope i
        const double E = y - R + L;
        const __m128d RV = _mm_set1_pd(R), iV = _mm_set1_pd(i), LV = _mm_set1_pd(L), EV = _mm_set1_pd(E);
        const __m128d four = _mm_set1_pd(4.0);
        __m128d j01 = _mm_set_pd(2.0, 1.0), j23 = _mm_set_pd(4.0, 3.0); // sample numbers from 1
        // v = R + j i, plus D = E p - L unless |D| < snap.
        const auto lanes = [&](__m128d pl, __m128d jl) {
            const __m128d D = _mm_sub_pd(_mm_mul_pd(EV, pl), LV);
            const __m128d v = _mm_add_pd(RV, _mm_mul_pd(jl, iV));
            return select(D, v, _mm_add_pd(v, D));
        };
        for (uint32_t j0 = 0; j0 < n; j0 += 4) {
            const __m128d v01 = lanes(p01, j01);
            v23 = lanes(p23, j23);
            _mm_store_ps(out + j0, _mm_movelh_ps(_mm_cvtpd_ps(v01), _mm_cvtpd_ps(v23)));
            p01 = _mm_mul_pd(p01, coef4);
            p23 = _mm_mul_pd(p23, coef4);
            j01 = _mm_add_pd(j01, four);
            j23 = _mm_add_pd(j23, four);
        }
        s.mRampPos += n;
    } else {
        const __m128d DV = _mm_set1_pd(y - t), tV = _mm_set1_pd(t);
        // v = t + D p unless |D p| < snap, where it is t.
        const auto lanes = [&](__m128d pl) {
            const __m128d dj = _mm_mul_pd(DV, pl);
            return select(dj, tV, _mm_add_pd(tV, dj));
        };
        for (uint32_t j0 = 0; j0 < n; j0 += 4) {
            const __m128d v01 = lanes(p01);
            v23 = lanes(p23);
            _mm_store_ps(out + j0, _mm_movelh_ps(_mm_cvtpd_ps(v01), _mm_cvtpd_ps(v23)));
            p01 = _mm_mul_pd(p01, coef4);
            p23 = _mm_mul_pd(p23, coef4);
        }
    }
    const double last = _mm_cvtsd_f64(_mm_unpackhi_pd(v23, v23));
    s.mRampValue = t;
    s.mCurrent = last;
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
