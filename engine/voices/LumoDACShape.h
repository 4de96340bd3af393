#pragma once
// The converter's grid and polynomial four samples at a time (LumoDAC::ShapeBlock): Quantize and
// Shape with every branch computed and the right one selected, the same operations on the same
// values, so the same results. Compiled three times: in LumoDAC.cpp for SSE2, the floor of
// x86-64, in LumoDACSse41.cpp for SSE4.1, where the truncation is one instruction, and in
// LumoDACAvx2.cpp for AVX2, eight samples at a time; the functions are static, so each file keeps
// its own, and those files include nothing else.

#include <emmintrin.h>
#ifdef __SSE4_1__
#include <smmintrin.h>
#endif
#ifdef __AVX2__
#include <immintrin.h>
#endif

#include <cstdint>

namespace Corvane::dsp::DacShape {

// Run built for SSE4.1 (LumoDACSse41.cpp) and AVX2 (LumoDACAvx2.cpp): only on processors that
// have them.
uint32_t RunSse41(const float* in, float* out, uint32_t n);
uint32_t RunAvx2(const float* in, float* out, uint32_t n);
uint32_t RunScaledSse41(const float* in, float gain, float* out, uint32_t n);
uint32_t RunScaledAvx2(const float* in, float gain, float* out, uint32_t n);

// Lane operations of the 128-bit registers and, where the file is built for AVX2, of the 256-bit
// ones: the shaping below is written once over them.
static inline __m128 Set1(__m128, float x) { return _mm_set1_ps(x); }
static inline __m128 Mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
static inline __m128 Add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
static inline __m128 CmpLe(__m128 a, __m128 b) { return _mm_cmple_ps(a, b); }
static inline __m128 Select(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
static inline __m128 Load(__m128, const float* p) { return _mm_loadu_ps(p); }
static inline void Store(float* p, __m128 v) { _mm_storeu_ps(p, v); }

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

#ifdef __AVX2__
static inline __m256 Set1(__m256, float x) { return _mm256_set1_ps(x); }
static inline __m256 Mul(__m256 a, __m256 b) { return _mm256_mul_ps(a, b); }
static inline __m256 Add(__m256 a, __m256 b) { return _mm256_add_ps(a, b); }
static inline __m256 CmpLe(__m256 a, __m256 b) { return _mm256_cmp_ps(a, b, _CMP_LE_OS); }
static inline __m256 Select(__m256 mask, __m256 a, __m256 b)
{
    return _mm256_or_ps(_mm256_and_ps(mask, a), _mm256_andnot_ps(mask, b));
}
static inline __m256 Load(__m256, const float* p) { return _mm256_loadu_ps(p); }
static inline void Store(float* p, __m256 v) { _mm256_storeu_ps(p, v); }
static inline __m256 Trunc(__m256 v) { return _mm256_round_ps(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
#endif

// Shape(Quantize(x)) of a register of values.
template <class V>
static inline V ShapeLanes(V x)
{
    const V fine = Mul(Trunc(Mul(x, Set1(x, 8192.0f))), Set1(x, 1.0f / 8192.0f));
    const V coarse = Trunc(Mul(x, Set1(x, 4096.0f)));
    const V middle = Mul(coarse, Set1(x, 0.00024367188f));
    const V high = Mul(Trunc(Mul(coarse, Set1(x, 0.99808f))), Set1(x, 0.00024268676f));
    const V q = Select(CmpLe(x, Set1(x, 0.04074999f)), fine, Select(CmpLe(x, Set1(x, 0.12675f)), middle, high));
    V t = Mul(q, Set1(x, -0.19200015f));
    t = Mul(q, Add(Set1(x, -0.06499994f), t));
    t = Mul(q, Add(Set1(x, -0.004499972f), t));
    return Mul(q, Add(Set1(x, 1.0f), t));
}

// Shape(Quantize(in[i])) into out[i] for the whole groups of four of n samples (eight at a time
// where the file is built for AVX2); returns how many were written.
static inline uint32_t Run(const float* in, float* out, uint32_t n)
{
    uint32_t i = 0;
#ifdef __AVX2__
    for (; i + 8 <= n; i += 8)
        Store(out + i, ShapeLanes(Load(__m256(), in + i)));
#endif
    for (; i + 4 <= n; i += 4)
        Store(out + i, ShapeLanes(Load(__m128(), in + i)));
    return i;
}

// The same for in[i] * gain (the product rounded as a pass that scales the block first rounds it).
static inline uint32_t RunScaled(const float* in, float gain, float* out, uint32_t n)
{
    uint32_t i = 0;
#ifdef __AVX2__
    const __m256 g8 = Set1(__m256(), gain);
    for (; i + 8 <= n; i += 8)
        Store(out + i, ShapeLanes(Mul(Load(__m256(), in + i), g8)));
#endif
    const __m128 g4 = Set1(__m128(), gain);
    for (; i + 4 <= n; i += 4)
        Store(out + i, ShapeLanes(Mul(Load(__m128(), in + i), g4)));
    return i;
}

} // namespace Corvane::dsp::DacShape
