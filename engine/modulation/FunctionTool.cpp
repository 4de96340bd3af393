#include "engine/modulation/FunctionTool.h"

#include <string>

namespace Corvane::dsp {

FunctionTool::FunctionTool() : UnitModule("MapFunction", 0, 0, kParamCount)
{
    constexpr auto kLinear = MappingTools::PotardMappingType(1);
    constexpr unsigned P = Curve::kPoints;
    AddParameter(ModuleParam("LastActivePointIndex", P, 0.0f, 1.0f));
    AddParameter(ModuleParam("RandomAmount"));
    AddParameter(ModuleParam("Bipolar", 2, 0.0f, 1.0f));
    AddParameter(ModuleParam("Scale", kLinear, false, -1.0f, 1.0f, 1.0f, 0.0f));
    AddParameter(ModuleParam("FeedbackNextPoint", P, 0.0f, 1.0f));
    AddParameter(ModuleParam("FeedbackPositionInSegment"));
    AddParameter(ModuleParam("TensionMode", 2, 0.0f, 1.0f));
    for (unsigned k = 1; k <= P; ++k)
        AddParameter(ModuleParam("PointX" + std::to_string(k)));
    for (unsigned k = 1; k <= P; ++k)
        AddParameter(ModuleParam("PointY" + std::to_string(k)));
    for (unsigned k = 1; k < P; ++k)
        AddParameter(ModuleParam("Tension" + std::to_string(k), kLinear, false, -1000.0f, 1000.0f, 1.0f, 0.0f));
    for (unsigned k = 1; k <= P; ++k)
        AddParameter(ModuleParam("RandomX" + std::to_string(k)));
    for (unsigned k = 1; k <= P; ++k)
        AddParameter(ModuleParam("RandomY" + std::to_string(k)));

    UnitModule::SetParameterPlainValue(kScale, 1.0f);
    UnitModule::SetParameterPlainValue(kLastActive, 2.0f);
    UnitModule::SetParameterPlainValue(kRandomAmount, 0.0f);
    UnitModule::SetParameterPlainValue(kTensionMode, 0.0f);
}

bool FunctionTool::PreProcess(const ProcessArgs&)
{
    if (mAnyChanged)
        PrecomputeCurve(IsParameterChanged(kScale));
    return true;
}

} // namespace Corvane::dsp
