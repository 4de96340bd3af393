#include "jucecorvanelib/src/Preset/PellinMatrix.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kLfoInput = 0.53333336f;    // 8/15
constexpr float kFreeInput = 0.8f;
constexpr float kCutoffOutput = 0.31428573f;   // 11/35

std::string Line(int line) { return "MODULATION0" + std::to_string(line); }
} // namespace

PellinMatrixState ScanPellinMatrix(std::map<std::string, float>& values)
{
    PellinMatrixState state;
    for (int k = 1; k <= 8; ++k)
    {
        const std::string line = Line(k);
        // The exact float comparison works for routings written from these same constants, as
        // RoutePellinLfoToCutoff does; a value that is merely close does not match.
        if (values[line + "_INPUT"] == kLfoInput && values[line + "_OUTPUT"] == kCutoffOutput)
            state.lfoOnCutoff = true;
        // Later lines overwrite earlier ones, so the highest free line wins.
        if (values[line + "_INPUT"] == kFreeInput)
            state.lastFreeLine = k;
    }
    return state;
}

void RoutePellinLfoToCutoff(std::map<std::string, float>& values, int line)
{
    const std::string name = Line(line);
    values[name + "_INPUT"] = kLfoInput;
    values[name + "_AMOUNT"] = 0.5f;
    values[name + "_OUTPUT"] = kCutoffOutput;
}

} // namespace Corvane::JuceCorvaneLib
