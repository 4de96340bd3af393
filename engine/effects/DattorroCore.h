#pragma once
// Plate reverberator core, mono in, stereo out: predelay, four input all-pass diffusers and a
// figure-of-eight tank of two halves (modulated all-pass, delay, damping low-pass, all-pass,
// delay), seven output taps per side. Nominal lengths are those of the 29761 Hz reference
// design, scaled by the sample rate and a gliding size factor; a freeze mode holds the tank.
// Construction and Configure on the set-up thread; everything else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/DelayLineBase.h"
#include "engine/effects/EffectUnit.h"
#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SmootherLPF.h"

#include <string>

namespace Corvane::dsp {

class DattorroCore : public EffectUnit
{
public:
    enum Param : uint32_t
    {
        kPredelay,
        kE_Id1,
        kE_Id2,
        kDecay,
        kE_Dd1,
        kE_Dd2,
        kDamping,
        kE_Excursion,
        kE_MKFosc,
        kE_MDFosc,
        kE_Size,
        kSmoothTimeDelay,
        kFreeze,
        kInterpType,
        kNumParams
    };

    // Elements in the order of the nominal-length table.
    enum Element
    {
        kAP142,
        kAP407,
        kAP379,
        kAP277,
        kAP908,
        kD4217,
        kAP2656,
        kD3163,
        kAP672,
        kD4453,
        kAP1800,
        kD3720,
        kNumElements
    };

    explicit DattorroCore(const std::string& name = "");

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    void UpdateLengths();

    uint32_t ElementLength(Element e) const { return mLength[e]; }
    float EffectiveRate() const { return mFs; }
    bool Frozen() const { return mFrozen; }
    float PhaseIncrement(int lfo) const { return mPhaseInc[lfo]; }
    float CurrentSize() const { return mSize; }

    // When every line and damping state holds less than level: clears them (the tank's tail has
    // died away) and answers true.
    bool SettleTail(float level);
    // Whether the next block would change nothing but the modulation's phases, given silence and
    // a settled tail: not frozen, every smoother at rest.
    bool AtRest() const;
    // Moves the modulation's phases over n samples as a block of n samples does.
    void AdvanceModulation(uint32_t n);

private:
    struct Tap
    {
        Element element;
        float position;
        float sign;
    };

    void WrapPhases();
    float Read(Element e, float position, bool fractional) const;
    float AllpassRead(Element e, float position, bool fractional) const;
    float Allpass(Element e, float x, float position, bool fractional);

    DelayLineBase<float> mPredelay;
    DelayLineBase<float> mLines[kNumElements];
    float mCoef[kNumElements] = {};
    uint32_t mLength[kNumElements] = {};
    float mFraction[kNumElements] = {};
    uint32_t mTapPos[14] = {};
    float mTapFrac[14] = {};

    float mFs = 29761.0f, mK = 1.0f;
    uint32_t mBlockLength = 0;
    float mSize = 1.0f;
    float mDamp[2] = {0, 0};
    float mPhase[2] = {0, 0}, mPhaseInc[2] = {0, 0};
    float mExcursion = 16.0f;
    bool mExcursionSettled = false;
    bool mFrozen = false;
    SmootherLPF mPredelaySmoother, mDecaySmoother;
    SmootherInterpLPF mSizeSmoother, mExcursionSmoother;
    AlignedBuffer mWork; // decay, predelay, off1, off2, phase1, phase2, silence, predelayed, excursion
};

} // namespace Corvane::dsp
