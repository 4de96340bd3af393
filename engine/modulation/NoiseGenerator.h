#pragma once
// Noise source: white noise from a 32-bit xorshift generator, coloured into blue, pink, brown,
// a darker pink-brown, or a continuous blend from brown through pink and white to blue.
// The output is hard-limited to [-1, 1]. One output, one (unread) input; for the blend,
// modulation row 0 moves the colour.
// Threads: audio thread only; Configure sizes everything, Process allocates nothing.

#include "engine/framework/UnitModule.h"
#include "engine/modulation/XorShift32.h"

#include <vector>

namespace Corvane::dsp {

class NoiseGenerator : public UnitModule
{
public:
    enum Param : uint32_t
    {
        kNoiseType = 0,
        kNoiseColor = 1
    };
    enum Type : int32_t
    {
        kBlue = 0,
        kWhite,
        kPink,
        kBrown,
        kPinkBrown,
        kBlend
    };

    // A seed of 0 seeds from the clock.
    explicit NoiseGenerator(int32_t seed);

    void Configure(uint32_t blockSize, float sampleRate) override;
    void Initialize(bool flag) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    int32_t mNoiseType = kWhite;
    uint32_t mBandCount = 0;
    std::vector<float> mBandCoefficients;
    std::vector<float> mBandWeights;
    std::vector<float> mBandStates;
    float mPinkGain = 0.0f;
    float mIntegrator = 0.0f;
    float mPreviousWhite = 0.0f;
    float mDcA = 0.0f;
    float mDcB = 0.0f;
    float mDcState = 0.0f;
    float mB0 = 0.0f, mB1 = 0.0f, mB2 = 0.0f, mA1 = 0.0f, mA2 = 0.0f;
    float mS1 = 0.0f, mS2 = 0.0f;
    float mBrownGain = 0.0f;
    float mPinkBrownGain = 0.0f;
    float mBlueGain = 0.0f;
    float mColour = 0.0f;
    XorShift32 mRandom;
    std::vector<float> mScratch;

private:
    void ClearStates();
    void Blue(float* x, uint32_t n);
    void Pink(float* x, uint32_t n);
    void Brown(float* x, uint32_t n);
};

} // namespace Corvane::dsp
