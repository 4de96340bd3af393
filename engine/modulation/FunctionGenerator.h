#pragma once
// Breakpoint-function generator: the generator base's phase ramp drives a curve of up to P
// points (time 0..1, level 0..1) joined by exponential or S-curve segments. The value is
// scaled, optionally bipolar, slew-limited ("Smooth") and written once per evaluated step.
// Feedback parameters report the output, the next point and the position in the segment.
// Rows: 0 rate (when an owner binds it), 1 "Scale". Output 0.
// Threads: audio thread only; no allocation after Configure.

#include "engine/framework/SmootherSRL.h"
#include "engine/modulation/FunctionHelper.h"
#include "engine/modulation/IGenerator.h"
#include "engine/modulation/Observable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Corvane::dsp {

template <unsigned P, bool Reserved>
class FunctionGenerator : public Observable<IGenerator>,
                          public FunctionHelper<P, FunctionGenerator<P, Reserved>, IGenerator::kBaseParamCount, Reserved>
{
public:
    using Curve = FunctionHelper<P, FunctionGenerator<P, Reserved>, IGenerator::kBaseParamCount, Reserved>;
    using Curve::kBipolar;
    using Curve::kFeedbackNextPoint;
    using Curve::kFeedbackPosition;
    using Curve::kLastActive;
    using Curve::kScale;
    using Curve::kTensionMode;
    static constexpr uint32_t kCntrlSrc = Curve::kCurveParamEnd; // 100
    static constexpr uint32_t kOutputValue = kCntrlSrc + 1;
    static constexpr uint32_t kSmooth = kCntrlSrc + 2;
    static constexpr uint32_t kDestination = kCntrlSrc + 3;
    static constexpr uint32_t kAmount = kCntrlSrc + 4;
    static constexpr uint32_t kGateOut = kCntrlSrc + 5;
    static constexpr uint32_t kConfResetToLast = kCntrlSrc + 6;
    static constexpr uint32_t kFunctionParamCount = kCntrlSrc + 7; // 107

    // syncedList empty: the default synced list stays. extraNames become parameters from 107 on.
    FunctionGenerator(std::string name, const std::vector<float>& syncedList,
                      const std::vector<std::string>& extraNames = {})
        : FunctionGenerator(Parameters(extraNames), std::move(name), syncedList)
    {
    }

    // The same with the list of Parameters (and what a derived type declares on it), which is the
    // same for every instance of a type: built once and kept for the process, each instance shares
    // its names and curves and copies only the numbers.
    FunctionGenerator(const std::vector<ModuleParam>& parameters, std::string name, const std::vector<float>& syncedList)
        : FunctionGenerator(SharedParameters(parameters), std::move(name), syncedList)
    {
    }

    // The same with a list of the generator's own.
    FunctionGenerator(std::vector<ModuleParam>&& parameters, std::string name, const std::vector<float>& syncedList)
        : Observable<IGenerator>(std::move(parameters), std::move(name), 2, 1)
    {
        if (!syncedList.empty())
            SetStepTables(syncedList, {});
        Observable::SetParameterPlainValue(kScale, 1.0f);
        Observable::SetParameterPlainValue(kLastActive, 2.0f);
        Observable::SetParameterPlainValue(Curve::kRandomAmount, 0.0f);
        Observable::SetParameterPlainValue(kTensionMode, 0.0f);
        Observable::SetParameterValue(kConfResetToLast, 1.0f);
        this->mLastPointAtEnd = true;
        mSmoother.mTime = 0.00001f;
        mSmoother.mStepSamples = 1;
        mSmoother.mSampleRate = 0.0f;
        mSmoother.mRange = 1.0f;
        Initialize(true);
        std::fill(mChanged.begin(), mChanged.end(), uint8_t(1));
        mAnyChanged = true;
    }

    // The generator's parameters, named and declared, extraNames from 107 on.
    static std::vector<ModuleParam> Parameters(const std::vector<std::string>& extraNames)
    {
        std::vector<ModuleParam> params = IGenerator::BaseParameters(AllNames(extraNames));
        DeclareParameters(params);
        return params;
    }

    // Parameter access for the curve model.
    float CurvePlain(uint32_t index) { return GetParameterPlainValue(index); }
    void CurveFeedback(uint32_t index, float plain) { Observable::SetParameterPlainValue(index, plain); }

    void Configure(uint32_t blockSize, float sampleRate) override
    {
        IGenerator::Configure(blockSize, sampleRate);
        mSmoother.mSampleRate = sampleRate;
        mSmoother.mStepSamples = mParams[kControlRate].GetNormalizedValue() > 0.5f ? blockSize : 1;
        mSmoother.UpdateCoefficients();
    }

    void Initialize(bool) override
    {
        mLastPlaying = false;
        ResetState();
        const float v = this->Evaluate(0.0f, Curve::kNoOverride);
        mSmoother.mTarget = mSmoother.mCurrent = v;
    }

    bool PreProcess(const ProcessArgs& args) override
    {
        if (IsParameterChanged(kSmooth))
        {
            mSmoother.mTime = std::max(0.3f * GetParameterPlainValue(kSmooth), 1e-12f);
            mSmoother.UpdateCoefficients();
        }
        if (IsParameterChanged(kControlRate))
        {
            mSmoother.mStepSamples = mParams[kControlRate].GetNormalizedValue() > 0.5f ? mBlockSize : 1;
            mSmoother.UpdateCoefficients();
        }
        IGenerator::PreProcess(args);
        if (mAnyChanged)
            this->PrecomputeCurve(IsParameterChanged(kScale));
        if (IsParameterChanged(kGateIn) && mParams[kGateIn].GetNormalizedValue() <= 0.5f)
        {
            CurveFeedback(kFeedbackNextPoint, 0.0f);
            CurveFeedback(kFeedbackPosition, 0.0f);
        }
        return true;
    }

    void ResetState() override
    {
        IGenerator::ResetState();
        mOutput = mSmoother.mCurrent;
        CurveFeedback(kFeedbackNextPoint, 0.0f);
        CurveFeedback(kFeedbackPosition, 0.0f);
        CurveFeedback(kOutputValue, std::clamp(mOutput, -1.0f, 1.0f));
        this->RecomputeSlopes();
    }

    bool Generate(const ProcessArgs& args) override
    {
        const uint32_t n = args.mNumSamples;
        float* out = FirstOutput(args);
        if (out != nullptr)
            std::fill(out, out + n, 0.0f);
        this->mScale = mParams[kScale].GetModulatedValue(args, 1);
        bool started = false;
        for (uint32_t i = 0; i < n; ++i)
            started = started || mTriggerBuffer[i] > 0.5f;
        for (uint32_t i = 0; i < n; ++i)
        {
            if (mMode == 0 && mIsDone && mParams[kConfResetToLast].GetNormalizedValue() > 0.5f)
            {
                const float target = HeldEndTarget();
                if (target != mOutput)
                    mOutput = Slew(target);
            }
            else
                mOutput = Slew(this->Evaluate(mPhaseBuffer[i], Curve::kNoOverride));
            if (out != nullptr)
                out[i] = mOutput;
        }
        mParams[kGateOut].SetPlain(started ? 0.0f : ((mMode == 0 && mIsDone) ? 0.0f : 1.0f));
        CurveFeedback(kOutputValue, std::clamp(mOutput, -1.0f, 1.0f));
        return true;
    }

    // Slew-limited move of the output toward target by at most the smoother's step.
    float Slew(float target) const
    {
        const float d = target - mOutput;
        const float m = mSmoother.mMaxDelta;
        if (d > m)
            return mOutput + m;
        if (d <= -m)
            return mOutput - m;
        return target;
    }

    // The scaled level of point j (0 beyond the last active point).
    float LevelTarget(uint32_t j)
    {
        if (j > this->mLastPoint)
            return 0.0f;
        return this->ApplyScale(this->mPointLevel[j], GetParameterPlainValue(kBipolar) >= 0.5f);
    }

    float mOutput = 0.0f;
    SmootherSRL mSmoother;

protected:
    static float* FirstOutput(const ProcessArgs& args)
    {
        return (args.mNumOutputs >= 1 && args.mOutputs != nullptr) ? args.mOutputs[0] : nullptr;
    }

    // Time of point i, counting an index beyond the last active point as 0.
    float PointTime(uint32_t i) const { return i <= this->mLastPoint ? this->mPointTime[i] : 0.0f; }

private:
    // A stopped one-shot holds the last active point (the earlier one when the last two share a time).
    float HeldEndTarget()
    {
        const auto m = uint32_t(GetParameterPlainValue(kLastActive));
        uint32_t j = m;
        if (m > 0 && PointTime(m) == PointTime(m - 1))
            j = m - 1;
        return LevelTarget(j);
    }

    static std::vector<std::string> AllNames(const std::vector<std::string>& extra)
    {
        std::vector<std::string> names;
        names.push_back("LastActivePointIndex");
        names.push_back("RandomAmount");
        names.push_back("Bipolar");
        names.push_back("Scale");
        names.push_back("FeedbackNextPoint");
        names.push_back("FeedbackPositionInSegment");
        names.push_back("TensionMode");
        for (const char* prefix : {"PointX", "PointY", "Tension", "RandomX", "RandomY"})
        {
            const unsigned count = std::string(prefix) == "Tension" ? P - 1 : P;
            for (unsigned k = 0; k < count; ++k)
                names.push_back(prefix + std::to_string(k));
        }
        for (const char* n : {"CntrlSrc", "OutputValue", "Smooth", "Destination", "Amount", "GateOut",
                              "ConfResetToLastAfterOneIsFinished"})
            names.push_back(n);
        names.insert(names.end(), extra.begin(), extra.end());
        return names;
    }

    static void DeclareParameters(std::vector<ModuleParam>& params)
    {
        constexpr auto kLinear = MappingTools::PotardMappingType(1);
        params[kLastActive].DeclareStepped(P, 0.0f, 1.0f);
        params[kBipolar].DeclareStepped(2, 0.0f, 1.0f);
        params[kScale].DeclareMapped(kLinear, false, -1.0f, 1.0f, 1.0f, 0.0f);
        params[kFeedbackNextPoint].DeclareStepped(P, 0.0f, 1.0f);
        params[kTensionMode].DeclareStepped(2, 0.0f, 1.0f);
        for (unsigned k = 0; k + 1 < P; ++k)
            params[Curve::kTension + k].DeclareMapped(kLinear, false, -1000.0f, 1000.0f, 1.0f, 0.0f);
        params[kOutputValue].DeclareMapped(kLinear, false, -1.0f, 1.0f, 1.0f, 0.0f);
        params[kSmooth].DeclareMapped(kLinear, false, 0.00001f, 1.0f, 1.0f, 0.0f);
        params[kAmount].DeclareMapped(kLinear, false, -1.0f, 1.0f, 1.0f, 0.0f);
    }
};

} // namespace Corvane::dsp
