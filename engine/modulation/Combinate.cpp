/*
 * Produces one control value per call by combining the first samples of two inputs under a
 * smoothed amount. Configure sets the step length of both smoothers, PreProcess applies parameter
 * changes to the state Process relies on, and Process advances the smoothers and writes the
 * clamped result. That result is also kept, so the lag can continue from it when selected.
 */
#include "engine/modulation/Combinate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corvane::dsp {

namespace {

// The combinator's own parameters as declared: the same for every combinator (three a voice), so
// built once, read-only afterwards, and shared.
const std::vector<ModuleParam>& OwnParameters()
{
    // The order must match kOperation, kAmount and kBipolarRemap, since Own() finds a parameter by
    // its offset from kOperation.
    static const std::vector<ModuleParam> params = {
        ModuleParam("Operation", 9, 0.0f, 1.0f), ModuleParam("Amount"), ModuleParam("BipolarRemap", 2, 0.0f, 1.0f)};
    return params;
}

} // namespace

Combinate::Combinate(std::string name) : ModuleContainer<FunctionTool>(std::move(name), 3, 1)
{
    for (const ModuleParam& p : OwnParameters())
        AddOwnParameter(p.SharedCopy());
    mAmountSlew.mTime = 0.01f;
    mAmountSlew.mRange = 1.0f;
    mAmountSlew.mStepSamples = 1;
    mAmountSlew.mSampleRate = 0.0f;
    mLag.mTime = 1e-12;
    mLag.mStepSamples = 1;
    mLag.mThreshold = 1e-12;
}

float Combinate::LagTime(float x)
{
    // Grows exponentially from 0 s: x = 0.5 gives about 0.5 s, x = 1 about 5 s.
    constexpr float k = 4.3945f;
    constexpr float c = 0.012499359f;
    return 5.0f * c * (std::exp(k * x) - 1.0f);
}

void Combinate::Configure(uint32_t blockSize, float sampleRate)
{
    mAmountSlew.mSampleRate = sampleRate;
    // Process advances each smoother at most once per call, so one step spans a whole block.
    mAmountSlew.mStepSamples = blockSize;
    mAmountSlew.UpdateCoefficients();
    mLag.mSampleRate = sampleRate;
    mLag.mStepSamples = blockSize;
    mLag.UpdateCoefficients();
}

void Combinate::Initialize(bool)
{
    mLastOutput = 0.0f;
    mLag.mTarget = mLag.mCurrent = 0.0;
}

bool Combinate::PreProcess(const ProcessArgs& args)
{
    // The lag stands still while other operations run; without this restart, selecting it would
    // jump back to an old level.
    if (OwnChanged(kOperation) && int32_t(Own(kOperation).GetValue()) == kLag)
        mLag.mTarget = mLag.mCurrent = mLastOutput;
    if (OwnChanged(kBipolarRemap))
        mRemap = Own(kBipolarRemap).GetValue() > 0.0f;
    if (mModuleChanged)
    {
        const float k = ModulatedAmount(args);
        mAmountSlew.mTarget = mAmountSlew.mCurrent = k;
    }
    return true;
}

void Combinate::Process(const ProcessArgs& args)
{
    mAmountSlew.SetTarget(ModulatedAmount(args));
    const float k = mAmountSlew.NextValue();
    auto first = [&](uint32_t i) {
        return (i < args.mNumInputs && args.mInputs != nullptr && args.mInputs[i] != nullptr) ? args.mInputs[i][0]
                                                                                               : 0.0f;
    };
    const float j = first(0);
    const float h = first(1);

    float value = 0.0f;
    switch (int32_t(Own(kOperation).GetValue()))
    {
    case kAddHalf: value = (k * h + j) * 0.5f; break;
    case kSubtractHalf: value = (j - k * h) * 0.5f; break;
    case kMultiply: value = j * (k * h + 1.0f - k); break;
    // The floor also catches negative sums: with k + h below 0, j = 0.1 gives 50000, which the
    // final clamp turns into 1.
    case kDivide: value = j * 0.5f / std::max(k + h, 0.000001f); break;
    case kCrossfade: value = j + (h - j) * k; break;
    case kLag:
    {
        // The amount sets the lag time here, not a mix.
        mLag.mTime = std::max(double(LagTime(std::clamp(k, 0.0f, 1.0f))), 1e-12);
        mLag.UpdateCoefficients();
        mLag.SetTarget(j);
        value = mLag.NextValue();
        break;
    }
    case kMaximum: value = std::max(k, j); break;
    case kLiftToOne: value = (1.0f - k) * j + k; break;
    case kFunctionMap:
    {
        ProcessArgs toolArgs = args;
        toolArgs.mInputs = nullptr;
        toolArgs.mOutputs = nullptr;
        toolArgs.mNumInputs = 0;
        toolArgs.mNumOutputs = 0;
        RunModule(Tool(), toolArgs);
        // The curve takes positions from 0 to 1, so with the remap j = -0.5 is looked up at 0.25,
        // and a level of 0.75 returns as 0.5.
        const float m = mRemap ? 0.5f * j + 0.5f : j;
        float l = Tool().Evaluate(m, FunctionTool::Curve::kNoOverride);
        if (mRemap)
            l = 2.0f * l - 1.0f;
        value = j + (l - j) * k;
        break;
    }
    default: break;
    }
    const float out = std::clamp(value, -1.0f, 1.0f);
    if (args.mNumOutputs >= 1 && args.mOutputs != nullptr && args.mOutputs[0] != nullptr)
        args.mOutputs[0][0] = out;
    mLastOutput = out;
}

} // namespace Corvane::dsp
