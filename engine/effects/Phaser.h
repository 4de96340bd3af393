#pragma once
// Phaser: per channel a chain of 2 to 12 first-order all-pass stages with feedback from the
// last stage, swept by an LFO (right channel offset in phase), mixed with the dry signal.
// Construction and Configure on the set-up thread; everything else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/EffectContainer.h"
#include "engine/effects/EffectLFO.h"
#include "engine/effects/SilentRest.h"
#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SmootherSRL.h"

#include <string>

namespace Corvane::dsp {

class Phaser : public EffectContainer<EffectLFO>
{
public:
    enum Own : uint32_t
    {
        kGain,
        kFreq,
        kNPoles,
        kFeedback,
        kLFOAmount,
        kStereo,
        kLFOWaveform,
        kNumOwn
    };
    static constexpr int kMaxStages = 12;

    explicit Phaser(const std::string& name = "Phaser");

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    // Stage coefficient for a frequency in Hz.
    float Coefficient(float f) const;
    static float Compensation(float feedback);
    int Stages() const { return mStages; }
    float CoefficientNow(int channel) const { return mCoefSmoother[channel].mCurrent; }
    EffectLFO& Lfo() { return Child<0>(); }

    // Settled: the stages' ringing has died away and was cleared, the gains rest, and the sweep
    // is unmodulated from outside, so that AdvanceRestingClocks moves its LFO and coefficient
    // ramps over a left-out block as Process would (context: the block's timing).
    bool RestsInSilence();
    void AdvanceRestingClocks(const ProcessArgs& context);

private:
    struct ChannelState
    {
        float uPrev = 0.0f;
        float prev[kMaxStages] = {};
        float cur[kMaxStages] = {};
    };
    void ClearStages();
    // The block's sweep: the LFO (lfoInput: its modulation, or null) and each channel's
    // coefficient ramp into the work blocks, offset by offset (null: none).
    void RunSweep(const ProcessArgs& args, float* lfoInput, const float* offset, uint32_t n);
    float StatePeak() const;

    float mSampleRate = 44100.0f, mTwoFs = 88200.0f;
    uint32_t mBlockLength = 0;
    int mStages = 2;
    float mA0 = 0.98585f;
    float mLfoAmount = 0.0f;
    bool mLfoOn = false;
    int mWaveform = 0;
    ChannelState mState[2];
    SmootherInterpLPF mGainSmoother, mFeedbackSmoother;
    SmootherSRL mCoefSmoother[2];
    AlignedBuffer mWork; // g, 1/(1+g), f, c, coef L, coef R, LFO L, LFO R
    TailWatch mTail;
    bool mSweepModulated = true;
};

} // namespace Corvane::dsp
