#pragma once
// Stereo echo: free or tempo-synchronised time, filtered feedback, stereo-width or ping-pong.
// Construction and Configure on the set-up thread; everything else on the audio thread.

#include "engine/effects/AlignedBuffer.h"
#include "engine/effects/DelayLineBase.h"
#include "engine/effects/EffectUnit.h"
#include "engine/effects/SilentRest.h"
#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SmootherLPF.h"
#include "engine/framework/SmootherSRL.h"

#include <array>
#include <cstdint>
#include <string>

namespace Corvane::dsp {

// Note lengths in whole notes that the delay's synchronised time steps through.
extern const std::array<float, 9> kDelayNoteTable;

struct Biquad
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    static Biquad HighPass(float fc, float fs) { return Design(fc, fs, 1.0f); }
    static Biquad LowPass(float fc, float fs) { return Design(fc, fs, -1.0f); }
    static Biquad Design(float fc, float fs, float sign);
};

class Delay : public EffectUnit
{
public:
    enum Param : uint32_t
    {
        kDelayTimeMs,
        kFeedback,
        kWet,
        kHPFreq,
        kLPFreq,
        kStereoWidth,
        kStereoWidthPP,
        kStereoMode,
        kMidiSync,
        kRateSyncedType,
        kDelayTimeSynced,
        kDelayFineMs,
        kVibratoMaxAmount,
        kNumParams
    };

    explicit Delay(const std::string& name);

    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    // Synchronised delay in samples for note index i at the given tempo and synced type.
    float SyncedDelaySamples(int index, float tempo) const;
    int MinDelay() const { return mMinDelay; }
    int MaxDelay() const { return mMaxDelay; }
    float CurrentDelaySamples() const { return float(mDelaySmoother.mCurrent); }
    uint32_t LineLength(int line) const { return line == 0 ? mLineA.GetLength() : mLineB.GetLength(); }
    float HighPassCutoff() const { return mHpCutoff; }

    // Settled: the echoes have died away and were cleared, nothing glides, and the time is free
    // (a synchronised time follows the host's tempo, which may change in the silence).
    bool RestsInSilence();

private:
    struct FilterState
    {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        float Run(const Biquad& q, float x)
        {
            const float y = q.b0 * x + q.b1 * x1 + q.b2 * x2 - q.a1 * y1 - q.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    // Clears the lines and filters once everything they hold is below the tail level.
    void SettleTail();

    std::array<float, 9> mNotes;
    DelayLineBase<float> mLineA, mLineB;
    float mSampleRate = 44100.0f, mSamplesPerMs = 44.1f, mInvSampleRate = 1.0f / 44100.0f;
    uint32_t mBlockLength = 0;
    int mMaxDelay = 0, mMinDelay = 2;
    float mTempo = 120.0f;
    bool mPingPong = false, mSynced = false;
    int mSyncedType = 0;
    float mVibratoRange = 100.0f;
    float mHpCutoff = 20.0f, mLpCutoff = 250.0f;
    Biquad mHp, mLp;
    FilterState mHpState[2], mLpState[2];
    SmootherLPF mDelaySmoother, mWidthSmoother;
    SmootherInterpLPF mWetSmoother, mSeparationSmoother;
    SmootherSRL mHpSmoother, mLpSmoother;
    AlignedBuffer mWork; // Z, W, wet, dry, PP
    TailWatch mTail;
};

} // namespace Corvane::dsp
