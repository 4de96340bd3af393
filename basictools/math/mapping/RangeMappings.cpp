/*
 * Computes four bent curves and their inverses. In each pair Map and Unmap read the same members,
 * set by the constructor, so the two formulas must be changed together. The harmonic curve also
 * has a block form that has to follow its scalar Map.
 */
#include "basictools/math/mapping/RangeMappings.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/FastMath.h"

#include <cmath>

namespace Corvane::MappingTools
{

using namespace FastMath;

float HarmonicMapping::Map(float x) const
{
    if (x < 0.5f)
        return 1.0f / (mH + 2.0f * x * (1.0f - mH));
    if (x == 0.5f)
        return 1.0f;
    return (mH - 1.0f) * (2.0f * x - 1.0f) + 1.0f;
}

float HarmonicMapping::Unmap(float y) const
{
    // Chooses the half by comparing y with 1, which matches Map for h above 1. For h 4, y 2.5
    // gives 1.5 / 6 + 0.5 = 0.75.
    if (y < 1.0f)
        return (1.0f / y - mH) / (2.0f - 2.0f * mH);
    if (y == 1.0f)
        return 0.5f;
    return (y - 1.0f) / (2.0f * mH - 2.0f) + 0.5f;
}

void HarmonicMapping::MapBlock(float* values, uint32_t count) const
{
    const __m128 h = _mm_set1_ps(mH);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 oneMinusH = _mm_sub_ps(one, h);
    const __m128 hMinusOne = _mm_sub_ps(h, one);
    // Both halves are computed for all four lanes and the mask picks one. At exactly 0.5 the high
    // formula already gives 1, so the scalar version's middle case is not needed.
    ForEachGroup(values, count, [&](__m128 v) {
        const __m128 twice = _mm_mul_ps(two, v);
        const __m128 low = Reciprocal(_mm_add_ps(_mm_mul_ps(twice, oneMinusH), h));
        const __m128 high = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(twice, one), hMinusOne), one);
        return Select(_mm_cmplt_ps(v, half), low, high);
    });
}

float PiecewiseLinearPotardMapping::Map(float x) const
{
    if (x < 0.75f)
        return x * 1.3333334f * mV;
    return (1.0f - mV) * (4.0f * x - 3.0f) + mV;
}

float PiecewiseLinearPotardMapping::Unmap(float y) const
{
    const float x = y < mV ? y * 0.75f / mV : (y - mV) * 0.25f / (1.0f - mV) + 0.75f;
    return std::fmin(std::fmax(x, 0.0f), 1.0f);
}

InversePotardMapping::InversePotardMapping(float min, float max)
{
    // The negated condition makes NaN bounds throw as well; 0 is refused because its reciprocal is
    // taken below.
    if (!((min > 0.0f && max > 0.0f) || (min < 0.0f && max < 0.0f)))
        throw CException("Inverse Mapping range should not cross 0 value", __FILE__, __LINE__);
    if (!(min < max))
        throw CException("Max value must be bigger than min value", __FILE__, __LINE__);
    mMin = min;
    mInvMax = 1.0f / max;
    mMax = max;
    mInvMin = 1.0f / min;
}

float InversePotardMapping::Map(float x) const
{
    // For 1..4, x 0.5 gives 1 / 0.625 = 1.6, normalised to 0.2.
    return (1.0f / ((mInvMin - mInvMax) * x + mInvMax) - mMin) / (mMax - mMin);
}

float InversePotardMapping::Unmap(float y) const
{
    return (1.0f / ((mMax - mMin) * y + mMin) - mInvMax) / (mInvMin - mInvMax);
}

// count includes both end notes: 13 spans 12 semitones, so position 1 gives twice f0.
SemiToneToFreqMapping::SemiToneToFreqMapping(float f0, float count)
    : mF0(f0), mSemitones(count - 1.0f), mInvF0(1.0f / f0), mInvSemitones(1.0f / (count - 1.0f))
{
}

float SemiToneToFreqMapping::Map(float x) const
{
    return mF0 * exp2f(x * mSemitones * mTwelfth);
}

float SemiToneToFreqMapping::Unmap(float y) const
{
    return log2f(y * mInvF0) * (mInvSemitones * 12.0f);
}

} // namespace Corvane::MappingTools
