#include "engine/voices/LumoDAC.h"
#include "engine/voices/LumoDACShape.h"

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

// Decided when the library loads, so the audio thread never meets a guarded initialisation.
bool HasSse41()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.1");
}
const bool kHasSse41 = HasSse41();
bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool kHasAvx2 = HasAvx2();

} // namespace

void LumoDAC::ShapeBlock(const float* in, float* out, uint32_t n)
{
    // Processors with SSE4.1 truncate in one instruction, with AVX2 eight samples at once; the
    // values are the same.
    uint32_t i = kHasAvx2    ? DacShape::RunAvx2(in, out, n)
                 : kHasSse41 ? DacShape::RunSse41(in, out, n)
                             : DacShape::Run(in, out, n);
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
    // recursion, which must go sample by sample: both channels side by side in the two low lanes
    // of one register, each lane with the operations of one channel in their order (the high lanes
    // carry a copy of the next sample and are never stored).
    constexpr uint32_t kChunk = 64;
    alignas(16) float shapedL[kChunk];
    alignas(16) float shapedR[kChunk];
    __m128 z1 = _mm_setr_ps(z1L, z1R, 0.0f, 0.0f);
    __m128 z2 = _mm_setr_ps(z2L, z2R, 0.0f, 0.0f);
    const __m128 c0 = _mm_set1_ps(b0), c1 = _mm_set1_ps(b1), c2 = _mm_set1_ps(b2);
    const __m128 d1 = _mm_set1_ps(a1), d2 = _mm_set1_ps(a2);
    // One sample of both channels: s holds left and right in lanes 0 and 1.
    const auto step = [&](__m128 s) {
        const __m128 y = _mm_add_ps(_mm_mul_ps(c0, s), z1);
        z1 = _mm_sub_ps(_mm_add_ps(z2, _mm_mul_ps(c1, s)), _mm_mul_ps(d1, y));
        z2 = _mm_sub_ps(_mm_mul_ps(c2, s), _mm_mul_ps(d2, y));
        return y;
    };
    for (uint32_t done = 0; done < n; done += kChunk) {
        const uint32_t m = std::min(kChunk, n - done);
        ShapeBlock(inL + done, shapedL, m);
        ShapeBlock(inR + done, shapedR, m);
        uint32_t i = 0;
        for (; i + 4 <= m; i += 4) {
            const __m128 l = _mm_load_ps(shapedL + i);
            const __m128 r = _mm_load_ps(shapedR + i);
            const __m128 s01 = _mm_unpacklo_ps(l, r); // l0 r0 l1 r1
            const __m128 s23 = _mm_unpackhi_ps(l, r); // l2 r2 l3 r3
            const __m128 y0 = step(s01);
            const __m128 y1 = step(_mm_movehl_ps(s01, s01));
            const __m128 y2 = step(s23);
            const __m128 y3 = step(_mm_movehl_ps(s23, s23));
            const __m128 t01 = _mm_unpacklo_ps(y0, y1); // yl0 yl1 yr0 yr1
            const __m128 t23 = _mm_unpacklo_ps(y2, y3); // yl2 yl3 yr2 yr3
            _mm_storeu_ps(outL + done + i, _mm_movelh_ps(t01, t23));
            _mm_storeu_ps(outR + done + i, _mm_movehl_ps(t23, t01));
        }
        for (; i < m; ++i) {
            const __m128 y = step(_mm_unpacklo_ps(_mm_load_ss(shapedL + i), _mm_load_ss(shapedR + i)));
            _mm_store_ss(outL + done + i, y);
            _mm_store_ss(outR + done + i, _mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
        }
    }
    alignas(16) float state[8];
    _mm_store_ps(state, z1);
    _mm_store_ps(state + 4, z2);
    z1L = state[0];
    z1R = state[1];
    z2L = state[4];
    z2R = state[5];
}

} // namespace Corvane::dsp
