#pragma once

// Four-lane approximations of ln and exp used by the block forms of the curves
// (Cephes single-precision polynomials), and a refined reciprocal estimate.

#include <cstdint>
#include <emmintrin.h>

namespace Corvane::MappingTools::FastMath
{

// ln of each lane; lanes <= 0 come out with all bits set.
inline __m128 Log(__m128 x)
{
    const __m128 invalid = _mm_cmple_ps(x, _mm_setzero_ps());
    x = _mm_max_ps(x, _mm_set1_ps(1.1754944e-38f));
    __m128i bits = _mm_castps_si128(x);
    __m128i exponent = _mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(127));
    // Mantissa in [0.5, 1): keep the fraction bits, exponent of 0.5.
    bits = _mm_and_si128(bits, _mm_set1_epi32(0x007FFFFF));
    bits = _mm_or_si128(bits, _mm_castps_si128(_mm_set1_ps(0.5f)));
    __m128 m = _mm_castsi128_ps(bits);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 small = _mm_cmplt_ps(m, _mm_set1_ps(0.70710677f));
    // m < sqrt(1/2): z = 2m - 1, e stays; else z = m - 1, e + 1.
    __m128 e = _mm_cvtepi32_ps(exponent);
    e = _mm_add_ps(e, _mm_andnot_ps(small, one));
    const __m128 z = _mm_sub_ps(_mm_add_ps(m, _mm_and_ps(small, m)), one);

    __m128 p = _mm_set1_ps(0.070376836f);
    p = _mm_sub_ps(_mm_mul_ps(p, z), _mm_set1_ps(0.1151461f));
    p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(0.116769984f));
    p = _mm_sub_ps(_mm_mul_ps(p, z), _mm_set1_ps(0.12420141f));
    p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(0.14249323f));
    p = _mm_sub_ps(_mm_mul_ps(p, z), _mm_set1_ps(0.16668057f));
    p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(0.20000714f));
    p = _mm_sub_ps(_mm_mul_ps(p, z), _mm_set1_ps(0.24999994f));
    p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(0.3333333f));
    const __m128 z2 = _mm_mul_ps(z, z);
    const __m128 tail = _mm_mul_ps(z2, _mm_sub_ps(_mm_mul_ps(z, p), _mm_set1_ps(0.5f)));
    const __m128 result = _mm_add_ps(_mm_add_ps(_mm_mul_ps(e, _mm_set1_ps(0.6931472f)), z), tail);
    return _mm_or_ps(result, invalid);
}

// e to the power of each lane.
inline __m128 Exp(__m128 t)
{
    // An all-bits-set lane leaves min as the upper bound.
    t = _mm_min_ps(t, _mm_set1_ps(88.37626f));
    t = _mm_max_ps(t, _mm_set1_ps(-88.37626f));
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 scaled = _mm_add_ps(_mm_mul_ps(t, _mm_set1_ps(1.442695f)), _mm_set1_ps(0.5f));
    // floor by truncation, minus 1 where the truncation is above.
    __m128 n = _mm_cvtepi32_ps(_mm_cvttps_epi32(scaled));
    n = _mm_sub_ps(n, _mm_and_ps(_mm_cmpgt_ps(n, scaled), one));
    const __m128 r = _mm_sub_ps(t, _mm_mul_ps(n, _mm_set1_ps(0.6931472f)));

    __m128 p = _mm_set1_ps(0.00019875691f);
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(0.0013981999f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(0.008333452f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(0.041665796f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(0.16666666f));
    p = _mm_add_ps(_mm_mul_ps(p, r), _mm_set1_ps(0.5f));
    const __m128 poly = _mm_add_ps(_mm_add_ps(one, r), _mm_mul_ps(_mm_mul_ps(r, r), p));

    const __m128i power = _mm_slli_epi32(_mm_add_epi32(_mm_cvttps_epi32(n), _mm_set1_epi32(127)), 23);
    return _mm_mul_ps(poly, _mm_castsi128_ps(power));
}

// 1/d from the hardware estimate refined by one Newton step.
inline __m128 Reciprocal(__m128 d)
{
    const __m128 r0 = _mm_rcp_ps(d);
    return _mm_add_ps(r0, _mm_mul_ps(r0, _mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(d, r0))));
}

inline __m128 Select(__m128 mask, __m128 ifTrue, __m128 ifFalse)
{
    return _mm_or_ps(_mm_and_ps(mask, ifTrue), _mm_andnot_ps(mask, ifFalse));
}

// Applies op to each whole group of four; a remainder (and a count below 4) stays unchanged.
template <class Op>
inline void ForEachGroup(float* values, uint32_t count, Op op)
{
    for (uint32_t i = 0; i + 4 <= count; i += 4)
        _mm_storeu_ps(values + i, op(_mm_loadu_ps(values + i)));
}

} // namespace Corvane::MappingTools::FastMath
