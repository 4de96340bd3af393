#include "engine/voices/LumoDAC.h"
#include "engine/voices/LumoDACShape.h"
#include "engine/framework/SimdClones.h"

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
    filter.b1 = (1.0f - cw) * d;
    filter.b0 = filter.b2 = 0.5f * filter.b1;
    filter.a1 = -2.0f * cw * d;
    filter.a2 = (1.0f - alpha) * d;
}

void LumoDAC::Initialize(bool) { filter.Reset(); }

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
const bool kHasAvx2 = CpuHasAvx2();

// The same samples, bit for bit, as memcmp compares them (whose call costs more than the
// comparison of a block).
bool SameSamples(const float* a, const float* b, uint32_t n)
{
    uint32_t differ = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t x, y;
        std::memcpy(&x, a + i, 4);
        std::memcpy(&y, b + i, 4);
        differ |= x ^ y;
    }
    return differ == 0;
}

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

void LumoDAC::ShapeScaledBlock(const float* in, float gain, float* out, uint32_t n)
{
    uint32_t i = kHasAvx2    ? DacShape::RunScaledAvx2(in, gain, out, n)
                 : kHasSse41 ? DacShape::RunScaledSse41(in, gain, out, n)
                             : DacShape::RunScaled(in, gain, out, n);
    for (; i < n; ++i)
        out[i] = Shape(Quantize(in[i] * gain));
}

void LumoDAC::Process(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    const float* inL = args.mInputs[0];
    const float* inR = args.mInputs[1];
    float* outL = args.mOutputs[0];
    float* outR = args.mOutputs[1];
    filterLeft = false;
    const bool scaled = inputScaled;
    const float gain = inputGain;
    if (bypass) {
        if (scaled) {
            for (uint32_t i = 0; i < n; ++i)
                outL[i] = inL[i] * gain;
            if (inR != inL)
                for (uint32_t i = 0; i < n; ++i)
                    outR[i] = inR[i] * gain;
            else if (outR != outL)
                std::memcpy(outR, outL, sizeof(float) * n);
            return;
        }
        if (outL != inL)
            std::memmove(outL, inL, sizeof(float) * n);
        if (outR != inR)
            std::memmove(outR, inR, sizeof(float) * n);
        return;
    }
    const auto shape = [scaled, gain](const float* in, float* out, uint32_t count) {
        if (scaled)
            ShapeScaledBlock(in, gain, out, count);
        else
            ShapeBlock(in, out, count);
    };
    // A centred mono source gives both channels the same samples: shaped once (the same
    // samples stay the same when scaled by one gain).
    const bool sameInputs = inL == inR || SameSamples(inL, inR, n);
    if (leaveFilter) {
        shape(inL, outL, n);
        if (sameInputs)
            std::memcpy(outR, outL, sizeof(float) * n);
        else
            shape(inR, outR, n);
        filterLeft = true;
        return;
    }
    // The grid and the polynomial a block at a time, four samples at once; then the filter's
    // recursion, which must go sample by sample.
    constexpr uint32_t kChunk = 64;
    alignas(16) float shapedL[kChunk];
    alignas(16) float shapedR[kChunk];
    for (uint32_t done = 0; done < n; done += kChunk) {
        const uint32_t m = std::min(kChunk, n - done);
        shape(inL + done, shapedL, m);
        if (!sameInputs)
            shape(inR + done, shapedR, m);
        filter.Run(shapedL, sameInputs ? shapedL : shapedR, outL + done, outR + done, m);
    }
}

} // namespace Corvane::dsp
