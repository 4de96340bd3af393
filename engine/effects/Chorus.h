#pragma once
// Chorus (and the flanger's engine): up to three voices per channel, each reading a modulated
// delay line with all-pass interpolation, swept by its own LFO with phases spread over the
// voices; optional one-pole filters and feedback in the voice loop; equal-power dry/wet mix.
// Construction and Configure on the set-up thread; everything else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/DelayLineBase.h"
#include "engine/effects/EffectLFO.h"
#include "engine/effects/EffectUnit.h"
#include "engine/effects/OnePole.h"
#include "engine/effects/SilentRest.h"
#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SmootherLPF.h"
#include "engine/framework/SmootherSRL.h"
#include "engine/framework/StereoBiquad.h"

#include <algorithm>
#include <string>

namespace Corvane::dsp {

class Chorus : public EffectUnit
{
public:
    enum Param : uint32_t
    {
        kDryWet,
        kDelay,
        kDepth,
        kFreq,
        kFeedback,
        kFBPolarity,
        kStereoMode,
        kVoices,
        kLFOShape,
        kMidiSync,
        kRateSyncedType,
        kRateSynced,
        kLPFfc,
        kHPFfc,
        kLPFOn,
        kHPFOn,
        kNumParams
    };
    static constexpr uint32_t kMaxVoices = 3;

    explicit Chorus(const std::string& name = "Chorus");

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    // Settings changed since the last block are applied, the loop filters' cutoffs stepped.
    bool PreProcess(const ProcessArgs&) override
    {
        if (mAnyChanged || mLpOn || mHpOn)
            PrepareBlock();
        return true;
    }
    void Process(const ProcessArgs& args) override;

    uint32_t VoiceCount() const { return mVoices; }
    uint32_t LineLength(uint32_t channel, uint32_t voice) const { return mLines[channel][voice].GetLength(); }
    uint32_t VoiceOffset(uint32_t voice) const { return mOffsets[voice]; }
    float TargetDepthSamples() const { return float(mDepthSmoother.mTarget); }
    float TargetDelaySamples() const { return float(mDelaySmoother.mTarget); }
    float FeedbackSign() const { return mFeedbackSign; }
    EffectLFO& Lfo(uint32_t v) { return mLfos[v]; }

    // The next block's inputs 0 and 1 (two buffers) have yet to go through filter: Process runs
    // it over them before it hears them, inside the one-voice mono loop or the first voice's
    // stereo line pair where that runs, and
    // lets it go. What the input buffers hold afterwards is left open.
    void SetInputFilter(StereoBiquad* filter) { mInputFilter = filter; }
    bool HoldsInputFilter() const { return mInputFilter != nullptr; }
    // The next block's outputs are to be scaled by *gain (the master volume, settled), until set
    // to null: the mix of every voice's lines (not the one-voice mono loop) multiplies each sample
    // by it as it writes it. ScaledOutputs says whether the last block did.
    void SetOutputGain(const float* gain)
    {
        mOutputGain = gain;
        mScaledOutputs = false;
    }
    bool ScaledOutputs() const { return mScaledOutputs; }

    // Settled: the lines and loop filters have died away and were cleared, nothing glides, and
    // the sweeps' rate is unmodulated, so that AdvanceRestingClocks moves them over a left-out
    // block as Process would (context: the block's timing).
    bool RestsInSilence();
    void AdvanceRestingClocks(const ProcessArgs& context);

private:
    void PrepareBlock();
    // The block's sweeps: each voice's LFO and the smoothers of its values, into the first six
    // work blocks (lfoInput: the rate's modulation, or null).
    void StartSmoothersAtTargets(const ProcessArgs& args);
    void RunSweeps(const ProcessArgs& args, float* lfoInput, uint32_t n);
    // After a block: lines and loop filters below the tail level, under a silent input, are cleared.
    void NoteTail(const float* in0, const float* in1, const float* out0, const float* out1, uint32_t n);
    void ApplyChanges();
    // One stretch of the block from start: the mono chorus of one voice in one loop, its inputs
    // through filter first where it is given (false where it cannot run so), or every voice's
    // lines and their mix.
    bool RunMonoVoice(const float* in0, const float* in1, StereoBiquad* filter, float* out0, float* out1,
                      uint32_t start, uint32_t len);
    // The input filter, when given, goes through the stretch of in0 and in1 first (see Process).
    void RunVoices(float* in0, float* in1, StereoBiquad* filter, float* out0, float* out1, uint32_t start,
                   uint32_t len, const float* gain);
    float DelaySamples() { return std::max(Plain(kDelay) * mSamplesPerMs, 2.0f); }
    float DepthSamples(float delay) { return std::clamp(Plain(kDepth) * mSamplesPerMs, 0.0f, delay - 2.0f); }

    EffectLFO mLfos[kMaxVoices];
    DelayLineBase<float> mLines[2][kMaxVoices];
    uint32_t mOffsets[kMaxVoices] = {0, 0, 0};
    float mSampleRate = 44100.0f, mInvSampleRate = 1.0f / 44100.0f, mSamplesPerMs = 44.1f;
    uint32_t mBlockLength = 0;
    uint32_t mVoices = 0;
    float mInvVoices = 1.0f, mVoiceNorm = 1.0f;
    uint32_t mChannels = 2;
    bool mStereo = false;
    float mFeedbackSign = 1.0f;
    bool mLpOn = false, mHpOn = false;
    float mLpCutoff = 20.0f, mHpCutoff = 20.0f;
    OnePole mLp, mHp;
    float mLpState[2][kMaxVoices] = {}, mHpState[2][kMaxVoices] = {};
    float mRate = 0.99f;
    SmootherInterpLPF mMixSmoother;
    SmootherLPF mDelaySmoother, mDepthSmoother, mFeedbackSmoother;
    SmootherSRL mLpSmoother, mHpSmoother;
    SmootherInterpLPF mLfoSmoothers[2][kMaxVoices];
    bool mGainsCurrent = false;
    // The feedback block, and the delay and depth blocks, hold their resting targets.
    bool mFeedbackHeld = false, mTapsHeld = false;
    bool mMixMovedBefore = false;
    AlignedBuffer mWork; // 6 LFO blocks, mix, delay, depth, dry, wet, feedback
    StereoBiquad* mInputFilter = nullptr;
    const float* mOutputGain = nullptr;
    bool mScaledOutputs = false;
    TailWatch mTail;
    bool mSweepsModulated = true;
};

} // namespace Corvane::dsp
