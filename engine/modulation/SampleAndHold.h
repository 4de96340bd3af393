#pragma once
// Sample-and-hold on the generator base: takes a new value at each clock cycle start (or on a
// gate), from its input or a random source, and glides toward it with a one-pole rise/fall or
// a raised-cosine transition. Reports a gate state through "GateOut".
// Rows: 0 the signal to sample, 1 rate modulation (once per block), 2 "RiseTime", 3 "FallTime".
// Threads: audio thread only; no allocation after Configure.

#include "engine/modulation/IGenerator.h"
#include "engine/modulation/XorShift32.h"

namespace Corvane::dsp {

// Matrix source sampled for each "SampleAndHold_Source" choice (0..15); any other choice gives 17.
uint32_t SampleAndHoldSourceTable(int32_t choice);

class SampleAndHold : public IGenerator
{
public:
    enum Param : uint32_t
    {
        kRiseTime = kBaseParamCount,
        kFallTime,
        kLinkTimes,
        kUseClock,
        kUseWhiteNoise,
        kGateOut,
        kConfSmoothMode,
        kSampleAndHoldParamCount
    };

    // A seed of 0 seeds from the clock.
    SampleAndHold(std::string name, uint32_t seed);

    void Configure(uint32_t blockSize, float sampleRate) override;
    void Initialize(bool flag) override;
    bool PreProcess(const ProcessArgs& args) override;
    bool Generate(const ProcessArgs& args) override;

    float mCurrent = 0.0f;
    float mTarget = 0.0f;
    bool mPendingTrigger = false;
    float mLastRise = 0.0f;
    float mLastFall = 0.0f;
    float mRiseCoefficient = 1.0f;
    float mFallCoefficient = 1.0f;
    XorShift32 mRandom;
    bool mUseClock = true;
    bool mUseWhiteNoise = true;
    bool mLinkTimes = false;
    float mShSampleRate = 44100.0f;
    float mControlRateFactor = 44.0f;
    float mGenerationRate = 44100.0f / 44.0f;
    float mGenerationPeriod = 44.0f / 44100.0f;
    float mCosineStart = 0.0f;
    float mCosineProgress = 0.0f;
    float mCosineIncrement = 1.0f;

private:
    float Coefficient(float seconds) const;
};

} // namespace Corvane::dsp
