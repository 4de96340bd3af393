#include "engine/voices/LumoDAC.h"
#include "engine/voices/LumoDACShape.h"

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
    // recursion, which must go sample by sample.
    constexpr uint32_t kChunk = 64;
    alignas(16) float shapedL[kChunk];
    alignas(16) float shapedR[kChunk];
    // The filter state in locals: the output stores could alias the members as far as the
    // compiler knows, which would put a memory round trip into the recursion.
    float z1l = z1L, z2l = z2L, z1r = z1R, z2r = z2R;
    const float c0 = b0, c1 = b1, c2 = b2, d1 = a1, d2 = a2;
    for (uint32_t done = 0; done < n; done += kChunk) {
        const uint32_t m = std::min(kChunk, n - done);
        ShapeBlock(inL + done, shapedL, m);
        ShapeBlock(inR + done, shapedR, m);
        for (uint32_t i = 0; i < m; ++i) {
            const float sl = shapedL[i];
            const float sr = shapedR[i];
            const float yl = c0 * sl + z1l;
            const float yr = c0 * sr + z1r;
            z1l = z2l + c1 * sl - d1 * yl;
            z1r = z2r + c1 * sr - d1 * yr;
            z2l = c2 * sl - d2 * yl;
            z2r = c2 * sr - d2 * yr;
            outL[done + i] = yl;
            outR[done + i] = yr;
        }
    }
    z1L = z1l;
    z2L = z2l;
    z1R = z1r;
    z2R = z2r;
}

} // namespace Corvane::dsp
