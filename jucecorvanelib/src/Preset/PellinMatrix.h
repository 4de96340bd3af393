#pragma once

// The eight-line modulation matrix of instrument 3, shared by its factory fix-up and its
// guideline rule: whether the LFO reaches the cutoff, the last free line, and the routing.

#include <map>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct PellinMatrixState
{
    bool lfoOnCutoff = false;
    int lastFreeLine = 0;   // 0: none
};

// Reads (and creates with 0) the inputs and, where an input is the LFO, the outputs.
PellinMatrixState ScanPellinMatrix(std::map<std::string, float>& values);
void RoutePellinLfoToCutoff(std::map<std::string, float>& values, int line);

} // namespace Corvane::JuceCorvaneLib
