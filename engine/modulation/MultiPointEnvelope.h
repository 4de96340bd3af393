#pragma once
// Multi-point envelope: the function generator with an envelope mode. Driven by "GateIn" it
// plays its curve from the first point, stops at a sustain point while the gate is held (or
// loops between a loop-start point and the sustain point), continues through the remaining
// points after the release, and then holds the last level. A release before the sustain point
// jumps there and starts the release from the current output level.
// Envelope mode needs "EnvMode" on and the base's one-shot mode; otherwise it runs as the plain
// function generator (with the last point's time taken from its own "PointX").
// Threads: audio thread only.

#include "engine/modulation/FunctionGenerator.h"

namespace Corvane::dsp {

template <unsigned P>
class MultiPointEnvelope : public FunctionGenerator<P, false>
{
    using FG = FunctionGenerator<P, false>;

public:
    static constexpr uint32_t kLoopOn = FG::kFunctionParamCount; // 107
    static constexpr uint32_t kSustainPoint = kLoopOn + 1;
    static constexpr uint32_t kLoopStartPoint = kLoopOn + 2;
    static constexpr uint32_t kEnvMode = kLoopOn + 3;
    static constexpr uint32_t kEnvelopeParamCount = kLoopOn + 4; // 111
    static constexpr float kEnvelopeEndMargin = 0.05f;

    MultiPointEnvelope(std::string name, const std::vector<float>& syncedList)
        : FG(Parameters(), std::move(name), syncedList)
    {
        this->mLastPointAtEnd = false;
        this->ResetWithFlag(true);
        this->UnitModule::SetParameterPlainValue(IGenerator::kMode, 0.0f);
        this->mParams[kEnvMode].SetPlain(1.0f);
    }

    // Every envelope's parameters before its constructor sets them: built on first use (a voice
    // holds sixteen envelopes), read-only afterwards, shared by all instances and threads.
    static const std::vector<ModuleParam>& Parameters()
    {
        static const std::vector<ModuleParam> params = [] {
            std::vector<ModuleParam> p = FG::Parameters({"LoopOn", "SustainPoint", "LoopStartPoint", "EnvMode"});
            p[kLoopOn].DeclareStepped(2, 0.0f, 1.0f);
            p[kSustainPoint].DeclareStepped(P, 1.0f, 1.0f);
            p[kLoopStartPoint].DeclareStepped(P, 1.0f, 1.0f);
            p[kEnvMode].DeclareStepped(2, 0.0f, 1.0f);
            return p;
        }();
        return params;
    }

    void Initialize(bool flag) override
    {
        FG::Initialize(flag);
        this->mIsDone = true;
    }

    void ResetState() override
    {
        FG::ResetState();
        mReleasing = false;
        mReleaseLevel = 0.0f;
        mHeldPosition = 0.0f;
        mEndHold = false;
    }

    bool PreProcess(const ProcessArgs& args) override
    {
        if (this->IsParameterChanged(kEnvMode) || this->IsParameterChanged(IGenerator::kMode))
        {
            mEnvelopeActive = this->GetParameterPlainValue(kEnvMode) > 0.5f &&
                              int32_t(this->GetParameterPlainValue(IGenerator::kMode)) == 0;
            this->mEndMargin = mEnvelopeActive ? kEnvelopeEndMargin : 0.0f;
        }
        if (!mEnvelopeActive)
            return FG::PreProcess(args);

        const int32_t s = SustainNumber();
        const float tS = this->PointTime(uint32_t(s - 1));
        FG::PreProcess(args);
        if (!this->IsParameterChanged(IGenerator::kGateIn) || this->GetParameterPlainValue(IGenerator::kGateIn) > 0.5f)
            return true;

        const int32_t j = s - 1;
        if (this->mIsSynced)
        {
            if (j == int32_t(P) - 1)
                this->mIsDone = true;
            else
                this->mSyncPhase = tS;
            mReleasing = true;
        }
        else
        {
            if (this->mPhaseBuffer == nullptr || !(tS > this->mPhaseBuffer[0]))
                return true; // at or beyond the sustain point: simply continue
            if (j == int32_t(P) - 1)
                this->mIsDone = true;
            else
                this->mFreePhase = tS;
            mReleasing = true;
        }
        mReleaseLevel = this->GetParameterPlainValue(FG::kBipolar) < 0.5f ? this->mOutput : this->mOutput * 0.5f + 0.5f;
        return true;
    }

    bool Generate(const ProcessArgs& args) override
    {
        if (!mEnvelopeActive)
            return FG::Generate(args);

        const uint32_t n = args.mNumSamples;
        float* out = FG::FirstOutput(args);
        if (out != nullptr)
            std::fill(out, out + n, 0.0f);
        this->mScale = this->mParams[FG::kScale].GetModulatedValue(args, 1);

        const int32_t s = SustainNumber();
        const uint32_t j = uint32_t(s - 1);
        const float tS = this->PointTime(j);
        const auto lp = uint32_t(this->GetParameterPlainValue(FG::kLastActive));
        const float tL = this->PointTime(lp);
        const uint32_t N = uint32_t(this->mLastPoint);
        bool held = false, sustainHold = false, looped = false;
        const bool gate = this->mParams[IGenerator::kGateIn].GetNormalizedValue() > 0.5f;
        const bool loopOn = this->mParams[kLoopOn].GetNormalizedValue() > 0.5f;

        for (uint32_t i = 0; i < n; ++i)
        {
            float g = this->mPhaseBuffer[i];
            if (gate && g >= tS)
            {
                held = true;
                if (loopOn)
                    g = Loop(g, s, tS, looped);
                else
                {
                    g = tS;
                    sustainHold = true;
                }
            }
            if (g > tL)
            {
                this->mIsDone = true;
                g = tL;
            }
            float heldPosition = g;
            if (sustainHold || mEndHold)
            {
                this->mOutput = this->Slew(this->LevelTarget(j));
                this->CurveFeedback(FG::kFeedbackNextPoint, float(uint32_t(s) % 16u));
                this->CurveFeedback(FG::kFeedbackPosition, 0.0f);
                heldPosition = mEndHold ? g : tS;
            }
            else if (this->mIsDone)
            {
                const float v = this->Evaluate(j == P - 1 ? g : tL, FG::Curve::kNoOverride);
                if (v != this->mOutput)
                    this->mOutput = this->Slew(v);
            }
            else
            {
                float o = FG::Curve::kNoOverride;
                const float nextTime = uint32_t(s) <= N ? this->mPointTime[s] : 0.0f;
                if (mReleasing && g < nextTime)
                    o = mReleaseLevel;
                this->mOutput = this->Slew(this->Evaluate(g, o));
            }
            if (out != nullptr)
                out[i] = this->mOutput;
            mHeldPosition = heldPosition;
        }
        this->mParams[FG::kGateOut].SetPlain(this->mIsDone ? 0.0f : 1.0f);
        this->CurveFeedback(FG::kOutputValue, std::clamp(this->mOutput, -1.0f, 1.0f));
        if (held)
        {
            if (this->mIsSynced)
                this->mSyncPhase = mHeldPosition;
            else
                this->mFreePhase = mHeldPosition;
        }
        return true;
    }

    bool mReleasing = false;
    float mReleaseLevel = 0.0f;
    float mHeldPosition = 0.0f;
    bool mEnvelopeActive = false;
    bool mEndHold = false;

private:
    int32_t SustainNumber() { return int32_t(this->GetParameterPlainValue(kSustainPoint)); }

    // While held and looping, a position reaching the sustain time moves back to the loop start
    // (carrying the overshoot). A sustain point at the end margin first holds for the rest of the
    // block in which it is reached.
    float Loop(float g, int32_t s, float tS, bool& looped)
    {
        const auto ls = int32_t(this->GetParameterPlainValue(kLoopStartPoint));
        if (ls == s)
            return tS;
        const bool c95 = tS == 0.95f;
        if (!looped && !mEndHold && c95)
        {
            mEndHold = true;
            looped = true;
            return g - kEnvelopeEndMargin;
        }
        const float x = (looped && mEndHold) ? g - kEnvelopeEndMargin : g;
        if (c95 && mEndHold == looped)
            return x;
        const float tLs = this->PointTime(uint32_t(ls - 1));
        mEndHold = false;
        looped = true;
        return g - tS + tLs;
    }
};

} // namespace Corvane::dsp
