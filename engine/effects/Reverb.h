#pragma once
// The slot's reverb: band-limits the stereo input, feeds its mono sum to the plate core and
// mixes the core's two outputs with the dry signal (equal-power, fixed wet gain), with a
// stereo-width control of the wet signal and an output gain.
// Construction and Configure on the set-up thread; everything else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/DattorroCore.h"
#include "engine/effects/EffectContainer.h"
#include "engine/effects/OnePole.h"
#include "engine/effects/SilentRest.h"
#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SmootherLPF.h"

#include <string>

namespace Corvane::dsp {

// The core as the reverb exposes it: its last parameter ("InterpType") has no index here.
class ReverbCore : public DattorroCore
{
public:
    ReverbCore()
        : DattorroCore("")
    {
    }
    uint32_t GetParameterCount() const { return DattorroCore::kInterpType; }
};

class Reverb : public EffectContainer<ReverbCore>
{
public:
    enum Own : uint32_t
    {
        kLPBandWith,
        kHPBandWith,
        kWet,
        kOutputGain,
        kMSMix,
        kNumOwn
    };

    explicit Reverb(const std::string& name = "Dattorro");

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    DattorroCore& Core() { return Child<0>(); }
    float OutputGain() const { return mGain; }
    float LowPassCutoff() const { return mLpCutoff; }
    float HighPassCutoff() const { return mHpCutoff; }

    // Settled: the tail has died away and was cleared, nothing glides, the tank is not frozen.
    bool RestsInSilence();
    void AdvanceRestingClocks(const ProcessArgs& context) { Child<0>().AdvanceModulation(context.mNumSamples); }

private:
    void UpdateFilters();
    // After a block: a tail below what the output can show, under a silent input, is cleared.
    void NoteTail(const float* inL, const float* inR, const float* outL, const float* outR, uint32_t n);

    float mFs = 29761.0f;
    uint32_t mBlockLength = 0;
    OnePole mLp, mHp;
    float mLpState[2] = {0, 0}, mHpState[2] = {0, 0};
    float mLpCutoff = 0, mHpCutoff = 0;
    bool mCutoffRead = false;
    bool mLpModulatedBefore = true, mHpModulatedBefore = true;
    SmootherInterpLPF mWetSmoother, mStereoSmoother;
    SmootherLPF mGainSmoother;
    float mGain = 1.0f;
    TailWatch mTail;
    AlignedBuffer mWork; // wet angle, mono feed, filtered L, filtered R, core L, core R, stereo
};

} // namespace Corvane::dsp
