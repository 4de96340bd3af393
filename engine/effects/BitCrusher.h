#pragma once
// Bit crusher: DC blocker, optional anti-alias low-pass, sample-and-hold rate reduction with
// optional jitter, fractional-bit quantiser optionally inside a mu-law compander, dry/wet mix.
// Construction and Configure on the set-up thread; everything else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/EffectUnit.h"
#include "engine/framework/SmootherInterpLPF.h"

#include <cstdint>
#include <string>

namespace Corvane::dsp {

class BitCrusher : public EffectUnit
{
public:
    enum Param : uint32_t
    {
        kWet,
        kBitdepth,
        kDownsample,
        kFrequency,
        kStereoBC,
        kAliasing,
        kJitter,
        kJitterRate,
        kJitterMode,
        kMode,
        kScale,
        kConfDownSample,
        kConfAliasing,
        kConfScale,
        kConfFeedbackOn,
        kInGainCompensated,
        kNumParams
    };

    explicit BitCrusher(const std::string& name);

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    // Tests fix the jitter's random sequence with this.
    void SeedRandom(uint32_t seed) { mRandom = seed != 0 ? seed : 1u; }

    // Quantiser constants of the current bit depth (for tests).
    float DeadZone() const { return mDeadZone; }
    float QuantStep() const { return mStep; }
    float HoldPeriod(int channel) const { return mPeriod[channel]; }

    // The compander's bit-level approximations.
    static float FastLog2(float x);
    static float FastLog2Expansion(float x);
    static float FastPow2(float d);

private:
    uint32_t NextRandom();
    void UpdateAntiAlias();
    void UpdateQuantiser(float bits);

    float mSampleRate = 44100.0f;
    float mInvSampleRate = 1.0f / 44100.0f;
    uint32_t mBlockLength = 0;
    AlignedBuffer mWet;
    SmootherInterpLPF mWetSmoother;

    float mDcB0 = 1.0f, mDcA1 = 0.0f;
    float mDcState[2] = {0, 0};
    float mPeriod[2] = {1, 1}, mInvPeriod[2] = {1, 1};
    float mPhase[2] = {0, 0}, mHeld[2] = {0, 0}, mSlope[2] = {0, 0};

    float mDeadZone = 0, mScaleQ = 0, mOffset = 0, mStep = 0, mLastBits = -1.0f;
    float mHoldFrequency = 1.0f;
    int mHoldMode = 0;
    float mAliasAmount = 0.0f;
    float mAa1 = 0, mAa2 = 0, mAa3 = 0;
    float mSvf[2][2][2] = {}; // [stage][channel][ic1, ic2]

    uint32_t mRandom = 1;
    float mJitterOffset = 0, mJitterAmount = 0, mJitterInterval = 0, mSampleCounter = 0;
    float mMu = 0.1f;
    bool mCompanding = false, mAntiAlias = false, mFeedback = false;
    int mConfDownSample = 0, mJitterMode = 0;
    float mScaleLow = 0.1f;
    float mGainIn = 0, mGainOut = 0;
    uint32_t mChannels = 0;
};

} // namespace Corvane::dsp
