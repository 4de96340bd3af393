#include "engine/voices/LumoDAC.h"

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
    auto run = [&](float x, float& z1, float& z2) {
        const float s = Shape(Quantize(x));
        const float y = b0 * s + z1;
        z1 = z2 + b1 * s - a1 * y;
        z2 = b2 * s - a2 * y;
        return y;
    };
    for (uint32_t i = 0; i < n; ++i) {
        const float l = inL[i];
        const float r = inR[i];
        outL[i] = run(l, z1L, z2L);
        outR[i] = run(r, z1R, z2R);
    }
}

} // namespace Corvane::dsp
