#pragma once
// Feed-forward compressor: peak detector (optionally on a side chain, optionally smoothed),
// static gain computer in dB with ratio or infinite ratio and soft knee, attack/release on the
// reduction, optional reduction limit and lookahead, input/output/makeup gains and a dry/wet
// mix; reports its gain reduction through "OutGainReduction".
// Construction and Configure on the set-up thread; everything else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/DelayLineBase.h"
#include "engine/effects/DynamicsModuleInterface.h"
#include "engine/effects/SilentRest.h"
#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SmootherLPF.h"

#include <string>

namespace Corvane::dsp {

class Compressor : public DynamicsModuleInterface<>
{
public:
    enum Param : uint32_t
    {
        kConfOnlyComputeGain,
        kWet,
        kInGainCompensated,
        kInputGain,
        kOutputGain,
        kAttack,
        kRelease,
        kThreshold,
        kRatio,
        kRatioInfinite,
        kKneeWidth,
        kMakeup,
        kStereoMode,
        kOutGainReduction,
        kLevelMeasureSmoothAR,
        kLevelMeasureAtMs,
        kLevelMeasureReMs,
        kLookaheadEnable,
        kLookaheadTimeMs,
        kConfStereo,
        kSideChain,
        kGRLimitEnable,
        kGRLimit,
        kNumParams
    };

    explicit Compressor(const std::string& name);

    void ConfigureDynamics(uint32_t blockLength, float sampleRate) override;
    void InitializeDynamics(bool flag) override;
    bool PreProcessDynamics(const ProcessArgs& args) override;
    void ProcessDynamics(const ProcessArgs& args) override;

    // Static gain in dB (zero or negative) for a level L, threshold T, slope s = 1/R - 1 (or
    // -1 for infinite ratio) and knee width K.
    static float GainComputer(float L, float T, float s, float K);
    static float MeterValue(float reductionDb);

    // Settled: no gain reduction left, the level detector at zero, every smoother at rest and,
    // with lookahead, its lines holding only silence and unit gains.
    bool RestsInSilence() const;

    uint32_t LookaheadSamples() const { return mLookahead; }
    uint32_t LineLength() const { return mLines[0].GetLength(); }
    float MakeupGain() const { return mMakeupGain; }

private:
    float mSampleRate = 44100.0f;
    // Empties the lookahead's lines.
    void ClearLines();
    DelayLineBase<float> mLines[4]; // audio L, audio R, gain 0, gain 1
    uint32_t mLookahead = 0;
    float mGainIn = 0.0f, mGainOut = 0.0f;
    bool mLinked = false;
    uint32_t mDetectors = 1;
    float mKnee = 0.0f;
    bool mHardKnee = true;
    float mMakeupGain = 1.0f;
    bool mMakeup = false, mLevelSmoothing = false, mRatioInfinite = false;
    SmootherLPF mInGainSmoother, mOutGainSmoother, mRatioSmoother, mThresholdSmoother;
    SmootherInterpLPF mWetSmoother;
    AlignedBuffer mWet;
    bool mStereoConfig = true, mSideChain = false, mLimit = false;
    float mLimitDb = -140.0f;
    // After a silent block: the lookahead's reach of its lines holds silence and unit gains.
    bool mLookaheadSettled = false;
};

} // namespace Corvane::dsp
