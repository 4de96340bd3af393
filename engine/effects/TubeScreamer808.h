#pragma once
// Diode-clipping overdrive modelled as a circuit: input high-pass, a wave-digital op-amp
// clipping stage whose antiparallel diode pair is solved in closed form (Wright omega), a
// tone stage following the tone knob, output level and dry/wet mix, plus a clipping indicator.
// Construction and Configure on the set-up thread; everything else on the audio thread.

#include "engine/effects/EffectUnit.h"
#include "engine/effects/SilentRest.h"
#include "engine/framework/SmootherLPF.h"

#include <cstdint>
#include <string>

namespace Corvane::dsp {

class TubeScreamer808 : public EffectUnit
{
public:
    enum Param : uint32_t
    {
        kDryWet,
        kDrive,
        kTone,
        kLevel,
        kStereo,
        kInGainCompensated,
        kClippingLED,
        kNumParams
    };

    explicit TubeScreamer808(const std::string& name = "TS808");

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    // Approximation of the Wright omega function used by the diode solver.
    static float WrightOmega(float z);

    struct ToneCoefficients
    {
        float b0, b1, b2, a1, a2;
    };
    // Tone stage for knob position t at the configured rate.
    ToneCoefficients ToneStage(float t) const;
    float DiodeResistance() const { return mRd; }

    // Settled: the circuit's states have died away and were cleared under a silent input, and
    // nothing glides. A settled circuit given silence gives silence without solving it (the
    // solver's rounding would otherwise leave a trace of a value in it).
    bool RestsInSilence();

private:
    void UpdateDrive(float d);
    // The states that die away under silence (all but the diode stage's), their largest magnitude.
    float StatePeak() const;
    void ClearStates();
    void ClearDecayingStates();

    float mSampleRate = 44100.0f;
    float mGainIn = 1.0f, mGainOut = 1.0f;
    float mHpB0 = 0, mHpA1 = 0;
    float mHp[2] = {0, 0};
    float mR4 = 0, mK1 = 0, mK2 = 0, mK3 = 0;
    float mRd = 51000.0f, mGamma = 0, mR = 0, mK4 = 0, mTwoIsR = 0, mLw = 0;
    float mS1[2] = {0, 0}, mS2[2] = {0, 0}, mS3[2] = {0, 0};
    float mLastDrive = -1.0f, mLastTone = -1.0f;
    ToneCoefficients mTone{0, 0, 0, 0, 0};
    float mZ1[2] = {0, 0}, mZ2[2] = {0, 0};
    float mLevelGain = 0.0f;
    uint32_t mChannels = 2;
    SmootherLPF mMixSmoother, mDriveSmoother, mToneSmoother, mLevelSmoother;
    float mEnvelope = 0.0f;
    float mIndicatorCoef = 1.0f;
    bool mSettled = false;
};

} // namespace Corvane::dsp
