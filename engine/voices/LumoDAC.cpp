#include "engine/voices/LumoDAC.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::dsp {

LumoDAC::LumoDAC(std::string name) : UnitModule(std::move(name), 2, 2, std::vector<std::string>{"Bypass"}) {}

void LumoDAC::Configure(uint32_t, float sampleRate)
{
    const float w = 94247.78f / sampleRate; // 2 pi x 15 kHz / rate
    const float cw = std::cos(w);
    const float alpha = std::sin(w) * 0.70710677f;
    const float d = 1.0f / (1.0f + alpha);
    b1 = (1.0f - cw) * d;
    b0 = b2 = 0.5f * b1;
    a1 = -2.0f * cw * d;
    a2 = (1.0f - alpha) * d;
}

void LumoDAC::Initialize(bool) { z1L = z2L = z1R = z2R = 0.0f; }

bool LumoDAC::PreProcess(const ProcessArgs&)
{
    if (mChanged[0] != 0)
        bypass = mParams[0].GetNormalizedValue() > 0.5f;
    return true;
}

float LumoDAC::Quantize(float x)
{
    // Truncation toward zero, as the integer conversion does, without its overflow.
    if (x <= 0.04074999f)
        return std::trunc(x * 8192.0f) / 8192.0f;
    if (x <= 0.12675f)
        return std::trunc(x * 4096.0f) * 0.00024367188f;
    return std::trunc(std::trunc(x * 4096.0f) * 0.99808f) * 0.00024268676f;
}

float LumoDAC::Shape(float q)
{
    constexpr float c1 = -0.004499972f;
    constexpr float c2 = -0.06499994f;
    constexpr float c3 = -0.19200015f;
    return q * (1.0f + q * (c1 + q * (c2 + q * c3)));
}

namespace {

// std::trunc of four values: the integer conversion below 2^23, where it is exact (the sign
// copied back keeps -0); larger values, infinities and NaN are their own truncation.
inline __m128 Trunc(__m128 v)
{
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 magnitude = _mm_andnot_ps(sign, v);
    const __m128 small = _mm_cmplt_ps(magnitude, _mm_set1_ps(8388608.0f));
    const __m128 whole = _mm_or_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(v)), _mm_and_ps(sign, v));
    return _mm_or_ps(_mm_and_ps(small, whole), _mm_andnot_ps(small, v));
}

inline __m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

} // namespace

void LumoDAC::ShapeBlock(const float* in, float* out, uint32_t n)
{
    // Quantize and Shape with every branch computed and the right one selected: the same
    // operations on the same values, so the same results.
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
    for (; i < n; ++i)
        out[i] = Shape(Quantize(in[i]));
}

void LumoDAC::Process(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const float* inL = args.mInputs[0];
    const float* inR = args.mInputs[1];
    float* outL = args.mOutputs[0];
    float* outR = args.mOutputs[1];
    if (bypass) {
        if (outL != inL)
            std::memmove(outL, inL, sizeof(float) * n);
        if (outR != inR)
            std::memmove(outR, inR, sizeof(float) * n);
        return;
    }
    // The grid and the polynomial a block at a time, four samples at once; then the filter's
    // recursion, which must go sample by sample.
    constexpr uint32_t kChunk = 64;
    alignas(16) float shapedL[kChunk];
    alignas(16) float shapedR[kChunk];
    for (uint32_t done = 0; done < n; done += kChunk) {
        const uint32_t m = std::min(kChunk, n - done);
        ShapeBlock(inL + done, shapedL, m);
        ShapeBlock(inR + done, shapedR, m);
        for (uint32_t i = 0; i < m; ++i) {
            const float sl = shapedL[i];
            const float sr = shapedR[i];
            const float yl = b0 * sl + z1L;
            const float yr = b0 * sr + z1R;
            z1L = z2L + b1 * sl - a1 * yl;
            z1R = z2R + b1 * sr - a1 * yr;
            z2L = b2 * sl - a2 * yl;
            z2R = b2 * sr - a2 * yr;
            outL[done + i] = yl;
            outR[done + i] = yr;
        }
    }
}

} // namespace Corvane::dsp
