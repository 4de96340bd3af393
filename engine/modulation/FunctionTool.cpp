/*
 * Builds the parameter list of a 12-point curve, sets four starting values and refreshes the
 * precomputed curve after changes. The instances take the same list, and the constructor then sets
 * its values on the instance alone. PreProcess brings the curve up to date, so it has to run
 * between a parameter change and the next evaluation.
 */
#include "engine/modulation/FunctionTool.h"

#include <string>
#include <vector>

namespace Corvane::dsp {

namespace {

// The curve's parameters as declared, before the constructor sets its values: the same for every
// tool (each combinator holds one), so built once, read-only afterwards, and shared.
const std::vector<ModuleParam>& ToolParameters()
{
    static const std::vector<ModuleParam> params = [] {
        constexpr auto kLinear = MappingTools::PotardMappingType(1);
        constexpr unsigned P = FunctionTool::Curve::kPoints;
        std::vector<ModuleParam> p;
        // The list holds 7 single entries and 12 + 12 + 11 + 12 + 12 numbered ones, 66 in all, so
        // the reserve covers it.
        p.reserve(FunctionTool::kParamCount);
        p.emplace_back("LastActivePointIndex", P, 0.0f, 1.0f);
        p.emplace_back("RandomAmount");
        p.emplace_back("Bipolar", 2, 0.0f, 1.0f);
        p.emplace_back("Scale", kLinear, false, -1.0f, 1.0f, 1.0f, 0.0f);
        p.emplace_back("FeedbackNextPoint", P, 0.0f, 1.0f);
        p.emplace_back("FeedbackPositionInSegment");
        p.emplace_back("TensionMode", 2, 0.0f, 1.0f);
        for (unsigned k = 1; k <= P; ++k)
            p.emplace_back("PointX" + std::to_string(k));
        for (unsigned k = 1; k <= P; ++k)
            p.emplace_back("PointY" + std::to_string(k));
        // Twelve points bound eleven segments, hence k < P here.
        for (unsigned k = 1; k < P; ++k)
            p.emplace_back("Tension" + std::to_string(k), kLinear, false, -1000.0f, 1000.0f, 1.0f, 0.0f);
        for (unsigned k = 1; k <= P; ++k)
            p.emplace_back("RandomX" + std::to_string(k));
        for (unsigned k = 1; k <= P; ++k)
            p.emplace_back("RandomY" + std::to_string(k));
        return p;
    }();
    return params;
}

} // namespace

FunctionTool::FunctionTool() : UnitModule("MapFunction", 0, 0, SharedParameters(ToolParameters()))
{
    UnitModule::SetParameterPlainValue(kScale, 1.0f);
    UnitModule::SetParameterPlainValue(kLastActive, 2.0f);
    UnitModule::SetParameterPlainValue(kRandomAmount, 0.0f);
    UnitModule::SetParameterPlainValue(kTensionMode, 0.0f);
}

bool FunctionTool::PreProcess(const ProcessArgs&)
{
    // The argument tells PrecomputeCurve whether the scale was among the changes; with no change
    // the earlier curve stays in use.
    if (mAnyChanged)
        PrecomputeCurve(IsParameterChanged(kScale));
    return true;
}

} // namespace Corvane::dsp
