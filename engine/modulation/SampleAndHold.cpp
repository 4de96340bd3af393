/*
 * Holds a sampled value and glides towards each new one. PreProcess latches switches and gate
 * edges; Generate then decides whether the block triggers, takes a new target from noise or the
 * input, and moves mCurrent towards it, exponentially or along a cosine. Configure must run first,
 * because both glides depend on its rates.
 */
#include "engine/modulation/SampleAndHold.h"

#include "engine/modulation/CurveApprox.h"

#include <cmath>

namespace Corvane::dsp {

uint32_t SampleAndHoldSourceTable(int32_t choice)
{
    static const uint32_t kSources[16] = {26, 27, 25, 17, 18, 0, 1, 2, 3, 4, 5, 6, 7, 20, 21, 22};
    // Choices outside 0 to 15 give 17, the same source as choice 3.
    return (choice >= 0 && choice < 16) ? kSources[choice] : 17u;
}

SampleAndHold::SampleAndHold(std::string name, uint32_t seed)
    : IGenerator(std::move(name), 4, 1,
                 {"RiseTime", "FallTime", "LinkTimes", "UseClock", "UseWhiteNoise", "GateOut", "ConfSmoothMode"}),
      mRandom(seed)
{
    UnitModule::SetParameterPlainValue(kMode, 1.0f);
    mRateModMode = 2;
    mRateModRow = 1;
    DeclareSteppedParameter(kConfSmoothMode, 2, 0.0f, 1.0f);
    UnitModule::SetParameterPlainValue(kConfSmoothMode, 0.0f);
}

void SampleAndHold::Configure(uint32_t blockSize, float sampleRate)
{
    IGenerator::Configure(blockSize, sampleRate);
    mShSampleRate = sampleRate;
    // At control rate one step stands for a whole block: 48000 Hz with blocks of 64 gives 750
    // steps a second.
    mControlRateFactor = mParams[kControlRate].GetNormalizedValue() > 0.5f ? float(blockSize) : 1.0f;
    mGenerationRate = sampleRate / mControlRateFactor;
    mGenerationPeriod = 1.0f / mGenerationRate;
}

void SampleAndHold::Initialize(bool)
{
    mLastPlaying = false;
    IGenerator::ResetState();
    mCurrent = 0.0f;
    // The flag follows its parameter from the next PreProcess on; the parameter holds already.
    mTarget = mParams[kUseWhiteNoise].GetNormalizedValue() > 0.5f ? mRandom.NextBipolar() : 0.0f;
    mCosineStart = 0.0f;
    mCosineProgress = 0.0f;
}

bool SampleAndHold::PreProcess(const ProcessArgs& args)
{
    // The clock switch is handled before the base call, so the base already sees the new mode in
    // this block.
    if (IsParameterChanged(kUseClock))
    {
        mUseClock = mParams[kUseClock].GetNormalizedValue() > 0.5f;
        UnitModule::SetParameterPlainValue(kMode, mUseClock ? 2.0f : 1.0f);
    }
    IGenerator::PreProcess(args);
    if (IsParameterChanged(kUseWhiteNoise))
        mUseWhiteNoise = mParams[kUseWhiteNoise].GetNormalizedValue() > 0.5f;
    if (IsParameterChanged(kLinkTimes))
        mLinkTimes = mParams[kLinkTimes].GetNormalizedValue() > 0.5f;
    // The edge is kept until Generate consumes it.
    if (IsParameterChanged(kGateIn) && mParams[kGateIn].GetNormalizedValue() > 0.5f)
        mPendingTrigger = true;
    return true;
}

float SampleAndHold::Coefficient(float seconds) const
{
    // The time constant is a fifth of the given time, so about 99.3 percent of the way is done
    // when it has passed. For 0.1 s at 48000 Hz and factor 1 the result is 1 - exp(-1 / 960),
    // about 0.00104. Zero seconds gives 1, an immediate jump.
    return seconds == 0.0f ? 1.0f : 1.0f - std::exp(mControlRateFactor / (seconds * -0.2f * mShSampleRate));
}

bool SampleAndHold::Generate(const ProcessArgs& args)
{
    const uint32_t n = args.mNumSamples;
    bool trigger;
    if (mUseClock)
    {
        // Gate edges do not count under the clock; dropping them keeps an old one from firing
        // after the switch back.
        mPendingTrigger = false;
        trigger = false;
        // Several clock triggers in one block count as one, and it takes effect from the first
        // sample.
        for (uint32_t j = 0; j < n; ++j)
            trigger = trigger || mTriggerBuffer[j] > 0.5f;
        mParams[kGateOut].SetPlain(mPhaseBuffer[0] < 0.5f ? 1.0f : 0.0f);
    }
    else
    {
        mParams[kGateOut].SetPlain(GetParameterPlainValue(kGateIn));
        trigger = mPendingTrigger;
    }

    if (trigger)
    {
        mPendingTrigger = false;
        if (mUseWhiteNoise)
            mTarget = mRandom.NextBipolar();
        else if (args.mNumInputs >= 1 && args.mInputs != nullptr && args.mInputs[0] != nullptr)
            mTarget = args.mInputs[0][0];
        // Without an input to sample the held target stays.
        mCosineStart = mCurrent;
        // The cosine glide restarts from the present output, so a trigger during a glide causes no
        // jump.
        mCosineProgress = 0.0f;
    }

    float* out = (args.mNumOutputs >= 1 && args.mOutputs != nullptr) ? args.mOutputs[0] : nullptr;
    const auto mode = int32_t(GetParameterPlainValue(kConfSmoothMode));
    if (mode == 0)
    {
        const float r = mParams[kRiseTime].GetModulatedValue(args, 2);
        const float f = mParams[kFallTime].GetModulatedValue(args, 3);
        // The exponential is worked out again only when the time has changed.
        if (r != mLastRise)
        {
            mLastRise = r;
            mRiseCoefficient = Coefficient(r);
        }
        if (f != mLastFall)
        {
            mLastFall = f;
            mFallCoefficient = Coefficient(f);
        }
        for (uint32_t j = 0; j < n; ++j)
        {
            // Linked times use the rise coefficient in both directions.
            const float k = mLinkTimes ? mRiseCoefficient : (mCurrent >= mTarget ? mFallCoefficient : mRiseCoefficient);
            // Covers a fixed share of the remaining distance: from 0 to 1 with k = 0.25 the steps
            // are 0.25, then 0.4375.
            mCurrent = mCurrent + (mTarget - mCurrent) * k;
            if (out != nullptr)
                out[j] = mCurrent;
        }
    }
    else if (mode == 1)
    {
        for (uint32_t j = 0; j < n; ++j)
        {
            // Once the progress reaches 1 the output is exactly the target.
            mCurrent = mTarget;
            if (mCosineProgress < 1.0f)
                mCurrent = mCosineStart + (mTarget - mCosineStart) * CurveApprox::RaisedCosine(mCosineProgress);
            const float r = mParams[kRiseTime].GetModulatedValue(args, 2);
            // Only the rise time sets the cosine's length: 0.01 s at 48000 Hz advances 1 / 480 per
            // sample. A time of 0 finishes after one step.
            mCosineIncrement = r > 0.0f ? mGenerationPeriod / r : 1.0f;
            mCosineProgress += mCosineIncrement;
            if (out != nullptr)
                out[j] = mCurrent;
        }
    }
    return true;
}

} // namespace Corvane::dsp
