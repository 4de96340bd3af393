#pragma once
// Low-frequency oscillator on the generator base: six wave shapes, amplitude, unipolar output,
// an optional second channel with a phase spread, smoothing, fade-in after each restart, and
// read-only feedback of its phase and value.
// Rows: 0 rate (handled by the base, once per block), 1 amplitude, 2 phase.
// Outputs: 0 first channel, 1 second channel (written only with "Stereo" on).
// Threads: audio thread only; no allocation after Configure.

#include "engine/framework/SmootherLPF.h"
#include "engine/modulation/IGenerator.h"
#include "engine/modulation/XorShift32.h"

namespace Corvane::dsp {

class LFO : public IGenerator
{
public:
    enum Param : uint32_t
    {
        kWaveform = kBaseParamCount,
        kAmp,
        kSmooth,
        kSmoothRateLinked,
        kFade,
        kStereo,
        kStereoSpread,
        kSnHStereoMode,
        kUnipolar,
        kCurrentPhaseFeedback,
        kCurrentValueLFeedback,
        kLfoParamCount
    };
    enum Shape : int32_t
    {
        kSine = 0,
        kTriangle,
        kFallingRamp,
        kRisingRamp,
        kSquare,
        kRandomStep
    };
    static constexpr float kFadeNormaliser = 22025.5f;

    // A seed of 0 seeds from the clock.
    LFO(std::string name, uint32_t seed);

    void Configure(uint32_t blockSize, float sampleRate) override;
    void Initialize(bool flag) override;
    bool PreProcess(const ProcessArgs& args) override;
    void ResetState() override;
    bool Generate(const ProcessArgs& args) override;
    // RunModule's whole work for a block that changes no setting and that the base's quick step
    // takes (control rate, free running, nothing restarts, moves or modulates it), in one call:
    // the same state and outputs. False when it does not apply, with nothing done.
    bool RunQuickBlock(const ProcessArgs& args);

    static float Shape(int32_t shape, float x);
    // The fade gain at progress p: (e^(10 p) - 1) / 22025.5 through the fast power of two.
    static float FadeGain(float p);

    int32_t mChannels = 1;
    int32_t mShape = 0;
    int32_t mRandomStereoMode = 0;
    XorShift32 mRandom;
    float mHeld[2] = {0.0f, 0.0f};
    float mPreviousLeft = 0.0f;
    bool mRightUpdated = false;
    float mPreviousPhase = 0.0f;
    bool mUnipolar = false;
    bool mSmoothingOn = false;
    bool mSmoothLinked = false;
    float mFadeProgress = 0.0f;
    float mFadeIncrement = 0.0f;
    float mLfoSampleRate = 44100.0f;
    float mControlRateFactor = 44.0f;
    SmootherLPF mSmoothers[2];
    // The smoothing starts at the first value it smooths after the set-up or a load rather than
    // gliding to it from 0.
    bool mSmoothersStart = true;

private:
    void SetSmoothingTime(float seconds);
    float ChannelValue(uint32_t channel, uint32_t j, float x);
    // Generate's work over the first n samples of the record.
    void GenerateSamples(const ProcessArgs& args, uint32_t n);
};

} // namespace Corvane::dsp
