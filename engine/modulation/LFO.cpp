/*
 * Turns the phase, trigger and rate buffers of the generator base into modulation values.
 * PreProcess caches changed settings in members; GenerateSamples then takes each phase through
 * ChannelValue, unipolar mapping, amplitude, smoothing and fade, in that order, and reports the
 * block's first phase and value as feedback. Generate and RunQuickBlock both end there and share
 * its state. Configure has to come first, since the smoothers and the fade step depend on sample
 * rate and block size.
 */
#include "engine/modulation/LFO.h"

#include "engine/modulation/CurveApprox.h"
#include "engine/modulation/PhaseMath.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Corvane::dsp {

namespace {
using PhaseMath::Frac;

// The LFO's parameters with their curves, before its constructor sets them: the same for every
// LFO (a voice holds two), so built once, read-only afterwards, and shared.
const std::vector<ModuleParam>& LfoParameters()
{
    static const std::vector<ModuleParam> params = [] {
        // The names must stay in the order of LFO::Param from kWaveform on, because those enum
        // values index this vector.
        std::vector<ModuleParam> p = IGenerator::BaseParameters(
            {"Waveform", "Amp", "Smooth", "SmoothRateLinked", "Fade", "Stereo", "StereoSpread", "SnHStereoMode",
             "Unipolar", "CurrentPhaseFeedback", "CurrentValueLFeedback"});
        p[LFO::kStereoSpread].DeclareMapped(MappingTools::PotardMappingType(1), false, 0.0f, 360.0f, 1.0f, 0.0f);
        p[LFO::kCurrentValueLFeedback].DeclareMapped(MappingTools::PotardMappingType(1), false, -1.0f, 1.0f, 1.0f,
                                                    0.0f);
        return p;
    }();
    return params;
}
} // namespace

LFO::LFO(std::string name, uint32_t seed)
    : IGenerator(SharedParameters(LfoParameters()), std::move(name), 3, 2), mRandom(seed)
{
    UnitModule::SetParameterPlainValue(kMode, 2.0f);
    mRateModMode = 2;
    mRateModRow = 0;
    DeclareSteppedParameter(kWaveform, 6, 0.0f, 1.0f);
    DeclareSteppedParameter(kSnHStereoMode, 2, 0.0f, 1.0f);
    DeclareSteppedParameter(kSmoothRateLinked, 2, 0.0f, 1.0f);
    UnitModule::SetParameterValue(kSmooth, 0.0f);
    UnitModule::SetParameterValue(kSmoothRateLinked, 0.0f);
    UnitModule::SetParameterValue(kFade, 0.0f);
    UnitModule::SetParameterValue(kAmp, 1.0f);
    UnitModule::SetParameterValue(kUnipolar, 0.0f);
    UnitModule::SetParameterPlainValue(kSnHStereoMode, 0.0f);
    for (auto& s : mSmoothers)
    {
        s.mTime = 1.0;
        s.mStepSamples = 1;
    }
}

void LFO::Configure(uint32_t blockSize, float sampleRate)
{
    IGenerator::Configure(blockSize, sampleRate);
    mLfoSampleRate = sampleRate;
    // Samples covered by one generated value. At control rate a 64-sample block makes it 64, so
    // smoothers and fade advance by a whole block per value.
    mControlRateFactor = mParams[kControlRate].GetNormalizedValue() > 0.5f ? float(blockSize) : 1.0f;
    for (auto& s : mSmoothers)
    {
        s.mSampleRate = sampleRate;
        s.mStepSamples = uint32_t(mControlRateFactor);
        s.UpdateCoefficients();
    }
}

void LFO::Initialize(bool)
{
    mLastPlaying = false;
    ResetState();
    for (auto& s : mSmoothers)
        s.SetValue(0.0f);
    // ResetState leaves this flag alone, so a restart glides on from the smoothers' current level.
    mSmoothersStart = true;
    const float v = mRandom.NextBipolar();
    mHeld[0] = mHeld[1] = v;
    mRightUpdated = false;
}

void LFO::ResetState()
{
    IGenerator::ResetState();
    const float v = mRandom.NextBipolar();
    mHeld[0] = mHeld[1] = v;
    mFadeProgress = GetParameterPlainValue(kFade) > 0.0f ? 0.0f : 1.0f;
}

void LFO::SetSmoothingTime(float seconds)
{
    for (auto& s : mSmoothers)
    {
        s.mTime = std::max(double(seconds), 1e-12);
        s.UpdateCoefficients();
    }
}

bool LFO::PreProcess(const ProcessArgs& args)
{
    IGenerator::PreProcess(args);
    if (!mAnyChanged)
        return true;
    if (IsParameterChanged(kStereo))
        mChannels = GetParameterPlainValue(kStereo) > 0.5f ? 2 : 1;
    if (IsParameterChanged(kWaveform))
        mShape = int32_t(GetParameterPlainValue(kWaveform));
    if (IsParameterChanged(kSnHStereoMode))
        mRandomStereoMode = int32_t(GetParameterPlainValue(kSnHStereoMode));
    if (IsParameterChanged(kSmooth) || IsParameterChanged(kSmoothRateLinked))
    {
        mSmoothLinked = mParams[kSmoothRateLinked].GetNormalizedValue() > 0.5f;
        if (!mSmoothLinked)
        {
            const float t = GetParameterPlainValue(kSmooth);
            mSmoothingOn = t > 0.0f;
            SetSmoothingTime(t);
        }
    }
    if (IsParameterChanged(kFade))
    {
        const float f = GetParameterPlainValue(kFade);
        // Progress reaches 1 after f seconds: f = 2 at 48000 Hz with 64 samples per value gives 64
        // / 96000, or 1500 values. Progress itself is kept, so a new time changes the speed of a
        // running fade but does not restart a finished one.
        if (f > 0.0f)
            mFadeIncrement = mControlRateFactor / (f * mLfoSampleRate);
        else
            mFadeProgress = 1.0f;
    }
    if (IsParameterChanged(kUnipolar))
        mUnipolar = mParams[kUnipolar].GetNormalizedValue() > 0.5f;
    return true;
}

float LFO::Shape(int32_t shape, float x)
{
    switch (shape)
    {
    case kSine: return std::sin(6.2831855f * x);
    case kTriangle: return x < 0.25f ? 4.0f * x : (x < 0.75f ? 2.0f - 4.0f * x : 4.0f * x - 4.0f);
    case kFallingRamp: return 1.0f - 2.0f * x;
    case kRisingRamp: return 2.0f * x - 1.0f;
    case kSquare: return x < 0.5f ? 1.0f : -1.0f;
    default: return 0.0f;
    }
}

float LFO::FadeGain(float p)
{
    // 14.42695 is 10 * log2(e), which turns the power of two into e^(10 p). At p = 0.5 the gain is
    // only about 0.007, so most of the rise comes late. The min is needed because p can pass 1
    // inside a block.
    return (CurveApprox::FastPow2(std::min(1.0f, p) * 14.42695f) - 1.0f) / kFadeNormaliser;
}

float LFO::ChannelValue(uint32_t channel, uint32_t j, float x)
{
    if (mShape != kRandomStep)
        return Shape(mShape, x);
    const float phase = mPhaseBuffer[j];
    const bool start = mTriggerBuffer[j] > 0.5f;
    if (channel == 0)
    {
        mPreviousLeft = mHeld[0];
        if (start)
        {
            mHeld[0] = mRandom.NextBipolar();
            if (mRandomStereoMode == 1)
                mHeld[1] = -mHeld[0];
            mRightUpdated = false;
        }
        return mHeld[0];
    }
    if (mRandomStereoMode != 0)
        return mHeld[1];
    // The right channel repeats the left values D cycles later.
    const float d = 2.0f * (GetParameterPlainValue(kStereoSpread) / 360.0f);
    const float t = std::fmod(phase + 1.0f - mPreviousPhase, 1.0f);
    // If one step covers the whole delay, or the delay is a cycle or more, the right channel
    // changes only on a trigger: a spread of 180 gives d = 1 and takes the previous left value, a
    // spread of 0 copies the new one. With a spread of 90 and one value per block, d = 0.5 and the
    // branch below copies the left value once the phase reaches 0.5; mRightUpdated limits that to
    // once per cycle.
    if (t >= d || d >= 1.0f)
    {
        if (start)
        {
            mHeld[1] = d < 1.0f ? mHeld[0] : mPreviousLeft;
            mRightUpdated = false;
        }
    }
    else if (phase + (1.0f - d) >= 1.0f && !mRightUpdated)
    {
        mHeld[1] = mPreviousLeft;
        mRightUpdated = true;
    }
    mPreviousPhase = phase;
    return mHeld[1];
}

[[gnu::always_inline]] inline void LFO::GenerateSamples(const ProcessArgs& args, uint32_t n)
{
    const float a = mParams[kAmp].GetModulatedValue(args, 1);
    if (mSmoothLinked && mRateBuffer != nullptr)
    {
        // Linked, kSmooth counts cycles, so dividing by the frequency gives seconds. Synced, tempo
        // 120 and rate 0.25 give f = 120 / 60 = 2, and a smooth of 0.5 becomes 0.25 s.
        const float f = mIsSynced ? mTempo / (mRateBuffer[0] * 240.0f) : mRateBuffer[0];
        const float t = GetParameterPlainValue(kSmooth) / f;
        mSmoothingOn = t > 0.0f;
        SetSmoothingTime(t);
    }
    float b = 0.0f;
    // Only the modulation's departure from the set phase enters b, in cycles. The added 1 keeps it
    // from going negative: 30 modulated against 120 set gives -0.25 + 1 = 0.75.
    if (args.mNumInputs >= 3 && IsInputModulated(args, 2))
        b = (mParams[kPhaseInit].GetModulatedValue(args, 2) - GetParameterPlainValue(kPhaseInit)) * (1.0f / 360.0f) +
            1.0f;

    float firstValue = 0.0f;
    for (uint32_t ch = 0; ch < uint32_t(mChannels); ++ch)
    {
        const float o = ch == 0 ? 0.0f : GetParameterPlainValue(kStereoSpread) * (1.0f / 360.0f);
        float* out = (ch < args.mNumOutputs && args.mOutputs != nullptr) ? args.mOutputs[ch] : nullptr;
        for (uint32_t j = 0; j < n; ++j)
        {
            const float x = Frac(o + b + mPhaseBuffer[j]);
            float y = ChannelValue(ch, j, x);
            if (mUnipolar)
                y = 0.5f * y + 0.5f;
            y *= a;
            if (mSmoothingOn)
            {
                if (__builtin_expect(mSmoothersStart, false) && j == 0)
                    mSmoothers[ch].SetValue(y);
                else
                    mSmoothers[ch].SetTarget(y);
                y = mSmoothers[ch].NextValue();
            }
            // Progress stays fixed during the channel loop and advances once afterwards, so both
            // channels get the same gain at each j.
            if (mFadeProgress < 1.0f)
                y *= FadeGain(mFadeProgress + float(j) * mFadeIncrement);
            if (out != nullptr)
                out[j] = y;
            if (ch == 0 && j == 0)
                firstValue = y;
        }
    }
    // Cleared only after every channel has taken its first value. It stays set while smoothing is
    // off, so switching smoothing on later also starts at the current value.
    if (mSmoothingOn)
        mSmoothersStart = false;
    if (mFadeProgress < 1.0f)
        mFadeProgress += float(n) * mFadeIncrement;

    if (n > 0)
    {
        mParams[kCurrentPhaseFeedback].SetPlain(Frac(b + mPhaseBuffer[0]));
        mParams[kCurrentValueLFeedback].SetPlain(firstValue);
    }
}

bool LFO::RunQuickBlock(const ProcessArgs& args)
{
    // PreProcess would change nothing: the tempo is the one it took and no setting changed.
    if (mAnyChanged || args.mTempo != mTempo || args.mNumInputs > mNumInputs || args.mNumOutputs > mNumOutputs ||
        !QuickPhaseStep(args))
        return false;
    GenerateSamples(args, 1);
    mModuleChanged = false;
    return true;
}

bool LFO::Generate(const ProcessArgs& args)
{
    GenerateSamples(args, args.mNumSamples);
    return true;
}

} // namespace Corvane::dsp
