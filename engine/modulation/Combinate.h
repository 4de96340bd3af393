#pragma once
// Combinator: combines a source value (input 0) and a modulator (input 1) by one of nine
// operations weighted by an amount (modulated by input 2), at control rate: one value in from
// each input, one value out, always within -1..1. Operation 8 feeds the source through the
// function tool (its 66 parameters come first in the index space; own parameters from 66).
// Threads: audio thread only; nothing allocates after construction.

#include "engine/framework/ModuleContainer.h"
#include "engine/framework/SmootherLPF.h"
#include "engine/framework/SmootherSRL.h"
#include "engine/modulation/FunctionTool.h"

namespace Corvane::dsp {

class Combinate : public ModuleContainer<FunctionTool>
{
public:
    static constexpr uint32_t kOperation = FunctionTool::kParamCount; // 66
    static constexpr uint32_t kAmount = kOperation + 1;
    static constexpr uint32_t kBipolarRemap = kOperation + 2;
    enum Operation : int32_t
    {
        kAddHalf = 0,
        kSubtractHalf,
        kMultiply,
        kDivide,
        kCrossfade,
        kLag,
        kMaximum,
        kLiftToOne,
        kFunctionMap
    };

    explicit Combinate(std::string name);

    void Configure(uint32_t blockSize, float sampleRate) override;
    void Initialize(bool flag) override;
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs& args) override;

    // Lag time in seconds for an amount x in 0..1: 5 c (e^(k x) - 1).
    static float LagTime(float x);

    FunctionTool& Tool() { return Child<0>(); }
    float LastOutput() const { return mLastOutput; }

    SmootherSRL mAmountSlew;
    SmootherLPF mLag;
    float mLastOutput = 0.0f;
    bool mRemap = false;

private:
    ModuleParam& Own(uint32_t index) { return mOwnParams[index - kOperation]; }
    bool OwnChanged(uint32_t index) const { return mOwnChanged[index - kOperation] != 0; }
    float ModulatedAmount(const ProcessArgs& args) { return Own(kAmount).GetModulatedValue(args, 2); }
};

} // namespace Corvane::dsp
