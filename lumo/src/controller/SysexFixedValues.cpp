/*
 * Supplies the parameter values and macro names that are the same for each converted patch. The
 * tables hold names and values, and one template appends them to the caller's list under a prefix.
 * The routing and effects blocks are added once per patch, the line block once for each of its two
 * lines. Nothing is stored here: the convertor owns the lists.
 */
#include "lumo/src/controller/SysexFixedValues.h"

namespace Corvane::Lumo::SysexFixedValues
{

namespace
{
struct FixedValue
{
    const char* mName;
    double mValue;   // stored as the nearest float
};

// The divisions need a floating-point operand, as 60 / 255 in integers would be 0. An amount's two
// numbers match a source and a destination of the table: _2_3 goes with Src2 and Dest3.
constexpr FixedValue kRouting[] = {
    {"ModMatrixSrc1", 0.56},           {"ModMatrixDest1", 60.0 / 255},    {"ModMatrixAmount_1_1", 1},
    {"ModMatrixSrc2", 0.36},           {"ModMatrixDest2", 70.0 / 255},    {"ModMatrixDest3", 75.0 / 255},
    {"ModMatrixAmount_2_2", 1},        {"ModMatrixAmount_2_3", 1},        {"ModMatrixSrc3", 0.4},
    {"ModMatrixDest4", 15.0 / 255},    {"ModMatrixDest5", 20.0 / 255},    {"ModMatrixAmount_3_4", 0.25},
    {"ModMatrixAmount_3_5", 0.25},     {"ModMatrixSrc4", 0.44},           {"ModMatrixDest6", 65.0 / 255},
    {"ModMatrixAmount_4_6", 0.75},     {"ModMatrixSrc5", 0.48},           {"ModMatrixDest7", 170.0 / 255},
    {"ModMatrixDest8", 175.0 / 255},   {"ModMatrixAmount_5_7", 1},        {"ModMatrixAmount_5_8", 0.75},
};

constexpr FixedValue kEffects[] = {
    {"FX1_Dry_Wet", 0}, {"FX2_Dry_Wet", 0}, {"FX1_ModuleType", 1.0 / 3}, {"FX2_ModuleType", 1.0 / 9}};

// Suffixes after "Osc<line>".
constexpr FixedValue kOscLine[] = {
    {"_Function1_PointX2", 0.0022},     {"_Function1_PointX3", 0.0046},     {"_Function1_PointX4", 0.0057},
    {"_Function2_PointX2", 0.0022},     {"_Function2_PointX3", 0.0046},     {"_Function2_PointX4", 0.0057},
    {"_Function3_PointX2", 0.00007},    {"_Function3_PointY2", 1},          {"_Function3_PointX3", 0.0002},
    {"_Function3_PointY3", 1},          {"_Function3_PointX4", 0.0004},     {"_Function4_PointX2", 0.0168},
    {"_Function4_PointY2", 0.5},        {"_Function4_PointX3", 0.0315},     {"_Function4_PointX4", 0.0336},
    {"_SyncFunction1_PointX2", 0.062},  {"_SyncFunction1_PointX3", 0.125},  {"_SyncFunction1_PointX4", 0.25},
    {"_SyncFunction2_PointX2", 0.062},  {"_SyncFunction2_PointX3", 0.125},  {"_SyncFunction2_PointX4", 0.25},
    {"_SyncFunction3_PointX2", 0.002},  {"_SyncFunction3_PointY2", 1},      {"_SyncFunction3_PointX3", 0.008},
    {"_SyncFunction3_PointY3", 1},      {"_SyncFunction3_PointX4", 0.016},  {"_SyncFunction4_PointX2", 0.125},
    {"_SyncFunction4_PointY2", 0.5},    {"_SyncFunction4_PointX3", 0.25},   {"_SyncFunction4_PointX4", 0.266},
    {"_AMPEGADSRAttack", 0.0008},       {"_AMPEGADSRDecay", 0.001},         {"_AMPEGADSRRelease", 0.03},
    {"_MODEGADSRDecay", 0.062},         {"_MODEGADSRRelease", 0.091},
};

// Suffixes after "PhaseDistortionLine<line>".
constexpr FixedValue kPhaseDistortionLine[] = {
    {"_WaveA_APointY2", 1}, {"_WaveA_BPointY2", 1}, {"_WaveB_APointY2", 1}, {"_WaveB_BPointY2", 1}};

constexpr const char* kMacroNames[][2] = {
    {"Macro1Name", "Timbre"}, {"Macro2Name", "Time"}, {"Macro3Name", "Vib.Rate"}, {"Macro4Name", "FX"}};
// Each text is brought to this length in FillStringParams, so a longer name would be cut.
constexpr size_t kMacroNameLength = 16;

template <size_t N>
void Append(ISysexConvertor::FloatParams& ioParams, const FixedValue (&inValues)[N], const std::string& inPrefix)
{
    // The table's length is deduced from its type, so a new row needs no count changed. Existing
    // entries of the list are kept and not searched for the same name.
    for (const FixedValue& value : inValues)
        ioParams.emplace_back(inPrefix + value.mName, float(value.mValue));
}
} // namespace

// The prefix is empty because this table holds complete names.
void AppendRoutingBlock(ISysexConvertor::FloatParams& ioParams) { Append(ioParams, kRouting, {}); }

void AppendEffectsBlock(ISysexConvertor::FloatParams& ioParams) { Append(ioParams, kEffects, {}); }

void AppendLineBlock(ISysexConvertor::FloatParams& ioParams, int inLine)
{
    const std::string line = std::to_string(inLine);
    Append(ioParams, kOscLine, "Osc" + line);
    Append(ioParams, kPhaseDistortionLine, "PhaseDistortionLine" + line);
}

void FillStringParams(ISysexConvertor::StringParams& outParams)
{
    // The convertor passes the same list on each call; without this it would grow by four entries
    // every time.
    outParams.clear();
    for (const auto& macro : kMacroNames)
    {
        std::string text = macro[1];
        // The zeros are part of the string: "FX" becomes 2 letters and 14 zeros, and its size() is
        // 16.
        text.resize(kMacroNameLength, '\0');
        outParams.emplace_back(macro[0], std::move(text));
    }
}

} // namespace Corvane::Lumo::SysexFixedValues
