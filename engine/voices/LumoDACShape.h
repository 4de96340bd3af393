#pragma once
// The converter's grid and polynomial four samples at a time (LumoDAC::ShapeBlock): Quantize and
// Shape with every branch computed and the right one selected, the same operations on the same
// values, so the same results. Compiled twice: in LumoDAC.cpp for SSE2, the floor of x86-64, and
// in LumoDACSse41.cpp for SSE4.1, where the truncation is one instruction; the functions are
// static, so each file keeps its own, and the SSE4.1 file includes nothing else.

#include <emmintrin.h>
#ifdef __SSE4_1__
#include <smmintrin.h>
#endif

#include <cstdint>

namespace Corvane::dsp::DacShape {

// Run built for SSE4.1 (LumoDACSse41.cpp): only on processors that have it.
uint32_t RunSse41(const float* in, float* out, uint32_t n);

// std::trunc of four values.
static inline __m128 Trunc(__m128 v)
{
#ifdef __SSE4_1__
    return _mm_round_ps(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
#else
    // The integer conversion below 2^23, where it is exact (the sign copied back keeps -0);
    // larger values, infinities and NaN are their own truncation.
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 magnitude = _mm_andnot_ps(sign, v);
    const __m128 small = _mm_cmplt_ps(magnitude, _mm_set1_ps(8388608.0f));
    const __m128 whole = _mm_or_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(v)), _mm_and_ps(sign, v));
    return _mm_or_ps(_mm_and_ps(small, whole), _mm_andnot_ps(small, v));
#endif
}

static inline __m128 Select(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// Shape(Quantize(in[i])) into out[i] (16-byte aligned) for the whole groups of four of n samples;
// returns how many were written.
static inline uint32_t Run(const float* in, float* out, uint32_t n)
{
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(in + i);
        const __m128 fine = _mm_mul_ps(Trunc(_mm_mul_ps(x, _mm_set1_ps(8192.0f))), _mm_set1_ps(1.0f / 8192.0f));
        const __m128 coarse = Trunc(_mm_mul_ps(x, _mm_set1_ps(4096.0f)));
        const __m128 middle = _mm_mul_ps(coarse, _mm_set1_ps(0.00024367188f));
        const __m128 high =
            _mm_mul_ps(Trunc(_mm_mul_ps(coarse, _mm_set1_ps(0.99808f))), _mm_set1_ps(0.00024268676f));
        const __m128 q = Select(_mm_cmple_ps(x, _mm_set1_ps(0.04074999f)), fine,
                                Select(_mm_cmple_ps(x, _mm_set1_ps(0.12675f)), middle, high));
        __m128 t = _mm_mul_ps(q, _mm_set1_ps(-0.19200015f));
        t = _mm_mul_ps(q, _mm_add_ps(_mm_set1_ps(-0.06499994f), t));
        t = _mm_mul_ps(q, _mm_add_ps(_mm_set1_ps(-0.004499972f), t));
        t = _mm_mul_ps(q, _mm_add_ps(_mm_set1_ps(1.0f), t));
        _mm_store_ps(out + i, t);
    }
    return i;
}

} // namespace Corvane::dsp::DacShape
