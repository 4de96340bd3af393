#pragma once
// Set-up helpers for the framework's smoothers as the effect units use them, so each unit's
// Configure states only its times, rates and ramp lengths. Set-up thread only.

#include "engine/framework/SmootherInterpLPF.h"
#include "engine/framework/SmootherLPF.h"
#include "engine/framework/SmootherSRL.h"

#include <algorithm>
#include <cstdint>

namespace Corvane::dsp::SmootherSetUp {

// stepSamples: samples per update (1 for per-sample use, the block length for per-block use).
inline void LPF(SmootherLPF& s, double time, float sampleRate, uint32_t stepSamples = 1)
{
    s.mTime = time;
    s.mSampleRate = sampleRate;
    s.mStepSamples = stepSamples == 0 ? 1 : stepSamples;
    s.UpdateCoefficients();
}

inline void InterpLPF(SmootherInterpLPF& s, double time, float sampleRate, uint32_t rampLength)
{
    LPF(s, time, sampleRate, 1);
    s.mRampLength = rampLength == 0 ? 1 : rampLength;
    s.mInvRampLength = 1.0 / double(s.mRampLength);
}

// range: the span crossed in `time` seconds; stepSamples as above.
inline void SRL(SmootherSRL& s, float time, float sampleRate, float range, uint32_t stepSamples = 1)
{
    s.mTime = time;
    s.mSampleRate = sampleRate;
    s.mRange = range;
    s.mStepSamples = stepSamples == 0 ? 1 : stepSamples;
    s.UpdateCoefficients();
}

// Per-sample fill of a one-pole smoother (one update per sample).
inline void FillLPF(SmootherLPF& s, float* out, uint32_t n)
{
    // At its target the smoother stays there: every later value is the same.
    uint32_t i = 0;
    for (; i < n && s.mCurrent != s.mTarget; ++i)
        out[i] = s.NextValue();
    std::fill(out + i, out + n, float(s.mTarget));
}

// Aims a smoother at its block's target. In the first block after a reset or a preset load
// (fresh) it starts there: a glide from the value an earlier setting left would play that
// setting at the first note struck with the load.
template <class S>
inline void Aim(S& s, float target, bool fresh)
{
    if (__builtin_expect(fresh, false))
        s.SetValue(target);
    s.SetTarget(target); // the target a fresh smoother holds already
}

// Whether a smoother has reached its target.
inline bool AtRest(const SmootherSRL& s) { return s.mCurrent == s.mTarget; }
inline bool AtRest(const SmootherLPF& s) { return s.mCurrent == s.mTarget; }

} // namespace Corvane::dsp::SmootherSetUp
