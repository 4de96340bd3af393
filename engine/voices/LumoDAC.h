#pragma once
// The converter stage at the synth's output: each sample is reduced to a coarse integer grid
// whose step and gain change with the level, bent by a small polynomial and smoothed by a 15 kHz
// Butterworth low-pass. Stereo unit module with the single parameter "Bypass".
// Audio thread only.

#include "engine/framework/StereoBiquad.h"
#include "engine/framework/UnitModule.h"

namespace Corvane::dsp {

class LumoDAC : public UnitModule
{
public:
    explicit LumoDAC(std::string name = "LumoDAC");

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs&) override
    {
        if (mChanged[0] != 0)
            bypass = mParams[0].GetNormalizedValue() > 0.5f;
        return true;
    }
    void Process(const ProcessArgs& args) override;

    // The grid and shaping of one sample, before the filter.
    static float Quantize(float x);
    static float Shape(float q);
    // Shape(Quantize(in[i])) into out[i] for n samples.
    static void ShapeBlock(const float* in, float* out, uint32_t n);
    // Shape(Quantize(in[i] * gain)) into out[i] for n samples.
    static void ShapeScaledBlock(const float* in, float gain, float* out, uint32_t n);

    bool bypass = false;
    StereoBiquad filter;
    // Set before a block: Process writes the shaped samples only and sets filterLeft, leaving
    // the filter to the stage that reads them next, which runs it over exactly those samples
    // before it hears them. Bypassed, the block is copied as ever and nothing is left.
    bool leaveFilter = false;
    bool filterLeft = false;
    // Set before a block: the inputs are still to be multiplied by inputGain (the synth's settled
    // output gain, left to this stage), which Process does as it reads them.
    bool inputScaled = false;
    float inputGain = 1.0f;
};

} // namespace Corvane::dsp
