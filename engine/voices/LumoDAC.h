#pragma once
// The converter stage at the synth's output: each sample is reduced to a coarse integer grid
// whose step and gain change with the level, bent by a small polynomial and smoothed by a 15 kHz
// Butterworth low-pass. Stereo unit module with the single parameter "Bypass".
// Audio thread only.

#include "engine/framework/UnitModule.h"

namespace Corvane::dsp {

class LumoDAC : public UnitModule
{
public:
    explicit LumoDAC(std::string name = "LumoDAC");

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    // The grid and shaping of one sample, before the filter.
    static float Quantize(float x);
    static float Shape(float q);
    // Shape(Quantize(in[i])) into out[i] (16-byte aligned) for n samples.
    static void ShapeBlock(const float* in, float* out, uint32_t n);

    bool bypass = false;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1L = 0.0f, z2L = 0.0f, z1R = 0.0f, z2R = 0.0f;
};

} // namespace Corvane::dsp
