#pragma once
// Multimode filter: first-order sections, one to three trapezoidal state-variable stages, or an
// integer-delay comb, with smoothing, modulation inputs, cutoff FM, gain compensation against
// resonance, an optional saturating bass-compensated SVF, a fade on mode changes and a bypass
// while fully open. Construction, SetModeList and Configure on the set-up thread; everything
// else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/DelayLineBase.h"
#include "engine/effects/EffectUnit.h"
#include "engine/effects/SilentRest.h"
#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SmootherLPF.h"
#include "engine/framework/SmootherSRL.h"

#include <cstdint>
#include <vector>

namespace Corvane::dsp {

class MultiModeFilter : public EffectUnit
{
public:
    enum Param : uint32_t
    {
        kStereo,
        kMode,
        kFreq,
        kCombFreq,
        kQ,
        kGain,
        kFMAmount,
        kConfBypassOnOpen,
        kConfFadeOnModeChange,
        kConfGainCompensationOn,
        kBassComp,
        kConfFMAudioRate,
        kNumParams
    };

    // Internal modes (numbers as the mode list holds them).
    enum Mode : int
    {
        kLowPass6 = 0,
        kLowPass12 = 1,
        kHighPass6 = 4,
        kHighPass12 = 5,
        kBandPass6x2 = 8,
        kBandPass1 = 9,
        kAllPass1 = 12,
        kNotch1 = 15,
        kBell = 18,
        kCombFeedback = 19,
        kCombFeedForward = 20,
        kNumModes = 21
    };

    enum class Structure
    {
        FirstOrder,
        Svf,
        Comb
    };

    MultiModeFilter();

    // Ignored once configured. The list must be set, non-empty, before the first Configure.
    void SetModeList(const std::vector<int>& modes);
    float GetModeStep(int mode) const { return mode >= 0 && mode < kNumModes ? mModeStep[mode] : -1.0f; }

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    void UpdateCoefficients();
    void ResetSmoothers(const ProcessArgs& args);

    // Compensation factor for the current mode, stage count, Q and comb feedback.
    float CompensationValue() const;
    static float BassGainDb(float q);

    int CurrentMode() const { return mMode; }
    Structure CurrentStructure() const { return mStructure; }
    float Cutoff() const { return mCutoff; }
    float CombFeedback() const { return mCombFeedback; }
    bool BypassedOpen() const { return mBypassedOpen; }
    uint32_t CombLineLength() const { return mComb[0].GetLength(); }
    float FirstOrderA1(int set) const { return mFo[set].a1; }

    // Settled: the filter's ringing has died away and was cleared (or it passes its input as it
    // is), no fade runs and nothing glides.
    bool RestsInSilence();

private:
    enum class Fade
    {
        Idle,
        Out,
        In
    };

    struct FirstOrder
    {
        float b0 = 0, b1 = 0, a1 = 0;
        float s[2] = {0, 0};
    };

    void ModeSetUp(const ProcessArgs& args);
    void ClearStates();
    // The largest magnitude the current structure's states hold.
    float StatePeak() const;
    // After a block: ringing below the tail level, under a silent input, is cleared.
    void NoteTail(const ProcessArgs& args, uint32_t channels, uint32_t n);
    int SelectedMode();
    bool Input3Connected(const ProcessArgs& args) const;
    float ModulatedCombFeedback(const ProcessArgs& args);
    void ComputeSvfTargets(float cutoff, float& a1, float& a2, float& a3) const;
    void RunFirstOrder(const ProcessArgs& args, uint32_t channels, uint32_t n);
    void RunSvf(const ProcessArgs& args, uint32_t channels, uint32_t n);
    void RunComb(const ProcessArgs& args, uint32_t channels, uint32_t n);

    std::vector<int> mModeList;
    float mModeStep[kNumModes];
    bool mConfigured = false;

    int mMode = kLowPass12;
    Structure mStructure = Structure::Svf;
    int mStages = 1;
    float mCutoff = 20000.0f, mQ = 0.70710677f, mK = 1.41421354f;
    float mRawCombFeedback = 0.0f, mCombFeedback = 0.0f, mBellGain = 1.0f;
    bool mStereo = false, mBypassEnabled = false, mBypassedOpen = false, mFadeEnabled = false;
    bool mGainCompensation = true, mBassRequested = false, mBassActive = false;
    bool mFmAudioRequested = false, mFmAudioActive = false;
    float mBassInputGain = 1.0f, mFmAmount = 0.0f;
    Fade mFade = Fade::Idle;
    uint32_t mFadeCounter = 0;
    float mFadeStep = 0.0f;
    float mFadeSpan = 1.0f;

    FirstOrder mFo[2];
    float mA1 = 0, mA2 = 0, mA3 = 0, mM0 = 0, mM1 = 0, mM2 = 0;
    float mTa1 = 0, mTa2 = 0, mTa3 = 0, mTm1 = 0;
    float mIa1 = 0, mIa2 = 0, mIa3 = 0, mIm1 = 0;
    float mIc1[3][2] = {}, mIc2[3][2] = {};
    DelayLineBase<float> mComb[2];

    float mSampleRate = 44100.0f, mInvSampleRate = 1.0f / 44100.0f, mInvBlock = 1.0f;
    uint32_t mBlockLength = 0;
    float mFreqLow = 20.0f, mFreqHigh = 20000.0f;
    SmootherLPF mCutoffSmoother, mBellSmoother, mQSmoother;
    SmootherSRL mCombSmoother;
    SmootherInterpLPF mCompSmoother, mBassSmoother;
    AlignedBuffer mCombDelay, mOutGain, mBassGain, mFmCutoff;
    TailWatch mTail;
};

} // namespace Corvane::dsp
