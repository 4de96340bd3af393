#pragma once
// A passive 12-point transfer curve ("MapFunction"): maps an input in 0..1 to an output through
// the point/segment curve model. No inputs, outputs or time axis; the combinator prepares and
// evaluates it once per call when its operation is the function map. Point parameters are
// numbered from 1 ("PointX1" .. "PointX12", "Tension1" .. "Tension11").
// Threads: audio thread only; nothing allocates after construction.

#include "engine/framework/UnitModule.h"
#include "engine/modulation/FunctionHelper.h"

namespace Corvane::dsp {

class FunctionTool : public UnitModule, public FunctionHelper<12u, FunctionTool, 0u, false>
{
public:
    using Curve = FunctionHelper<12u, FunctionTool, 0u, false>;
    static constexpr uint32_t kParamCount = Curve::kCurveParamCount; // 66

    FunctionTool();

    void Configure(uint32_t, float) override {}
    void Initialize(bool) override {}
    bool PreProcess(const ProcessArgs& args) override;
    void Process(const ProcessArgs&) override {}

    float CurvePlain(uint32_t index) { return GetParameterPlainValue(index); }
    void CurveFeedback(uint32_t index, float plain) { UnitModule::SetParameterPlainValue(index, plain); }
};

} // namespace Corvane::dsp
