#include "engine/effects/FXVariant.h"

namespace Corvane::engine {
namespace {

using dsp::kMapBipolarExp;
using dsp::kMapExponential;
using dsp::kMapLinear;
using dsp::kMapReverse;

// The slot's re-ranging of module parameters, applied in this order.
struct ReRangeRow
{
    enum Kind
    {
        Mapped,
        Stepped,
        Plain,
        Normalized
    };
    uint32_t index;
    Kind kind;
    MappingTools::PotardMappingType type; // Mapped
    float a, b, c;                        // Mapped: min, max, curve; Stepped: count, first, step; value
};

constexpr MappingTools::PotardMappingType kNone = MappingTools::PotardMappingType(0);

const ReRangeRow kReRanging[] = {
    {1, ReRangeRow::Mapped, kMapExponential, 0.0f, 0.2f, 3.0f},      // Reverb core "Predelay"
    {14, ReRangeRow::Mapped, kMapExponential, 100.0f, 20000.0f, 6.0f}, // Reverb "LPBandWith"
    {15, ReRangeRow::Mapped, kMapExponential, 30.0f, 10000.0f, 6.0f},  // Reverb "HPBandWith"
    {11, ReRangeRow::Mapped, kMapLinear, 0.1f, 1.9f, 1.0f},           // Reverb core "E_Size"
    {4, ReRangeRow::Mapped, kMapLinear, 0.0f, 0.925f, 1.0f},          // Reverb core "Decay"
    {16, ReRangeRow::Mapped, kMapBipolarExp, 0.0f, 1.0f, -3.0f},      // Reverb "Wet"
    {19, ReRangeRow::Mapped, kMapExponential, 2.0f, 2000.0f, 3.0f},   // Delay "DelayTimeMs"
    {22, ReRangeRow::Mapped, kMapExponential, 20.0f, 10000.0f, 6.0f}, // Delay "HPFreq"
    {23, ReRangeRow::Mapped, kMapExponential, 250.0f, 20000.0f, 6.0f}, // Delay "LPFreq"
    {24, ReRangeRow::Mapped, kMapLinear, 0.0f, 0.2f, 1.0f},           // Delay "StereoWidth"
    {21, ReRangeRow::Mapped, kMapBipolarExp, 0.0f, 1.0f, -2.0f},      // Delay "Wet"
    {33, ReRangeRow::Mapped, kMapLinear, 0.6f, 20.0f, 1.0f},          // Chorus "Delay"
    {34, ReRangeRow::Mapped, kMapLinear, 0.0f, 10.0f, 1.0f},          // Chorus "Depth"
    {35, ReRangeRow::Mapped, kMapExponential, 0.1f, 5.0f, 1.0f},      // Chorus "Freq"
    {36, ReRangeRow::Mapped, kMapLinear, 0.0f, 0.9f, 1.0f},           // Chorus "Feedback"
    {44, ReRangeRow::Mapped, kMapLinear, 20.0f, 20000.0f, 1.0f},      // Chorus "LPFfc"
    {39, ReRangeRow::Stepped, kNone, 3.0f, 1.0f, 1.0f},               // Chorus "Voices"
    {46, ReRangeRow::Normalized, kNone, 1.0f, 0, 0},                  // Chorus "LPFOn"
    {47, ReRangeRow::Normalized, kNone, 0.0f, 0, 0},                  // Chorus "HPFOn"
    {44, ReRangeRow::Plain, kNone, 10000.0f, 0, 0},                   // Chorus "LPFfc"
    {74, ReRangeRow::Mapped, kMapExponential, 30.0f, 15000.0f, 6.0f}, // Phaser "Freq"
    {76, ReRangeRow::Mapped, kMapLinear, 0.0f, 0.99f, 1.0f},          // Phaser "Feedback"
    {77, ReRangeRow::Mapped, kMapExponential, 0.0f, 1.0f, 2.6f},      // Phaser "LFOAmount"
    {78, ReRangeRow::Mapped, kMapLinear, 0.0f, 180.0f, 1.0f},         // Phaser "Stereo"
    {50, ReRangeRow::Mapped, kMapExponential, 0.1f, 10.0f, 6.0f},     // Phaser LFO "RateUnSynced"
    {96, ReRangeRow::Mapped, kMapLinear, 0.001f, 10.0f, 1.0f},        // Flanger "MinDelay"
    {97, ReRangeRow::Mapped, kMapLinear, 0.0f, 10.0f, 1.0f},          // Flanger "DepthFlanger"
    {84, ReRangeRow::Mapped, kMapExponential, 0.0f, 0.99f, -1.0f},    // Flanger chorus "Feedback"
    {83, ReRangeRow::Mapped, kMapExponential, 0.005f, 10.0f, 3.0f},   // Flanger chorus "Freq"
    {92, ReRangeRow::Mapped, kMapExponential, 1000.0f, 20000.0f, 4.0f}, // Flanger chorus "LPFfc"
    {93, ReRangeRow::Mapped, kMapExponential, 30.0f, 800.0f, 4.0f},   // Flanger chorus "HPFfc"
    {112, ReRangeRow::Mapped, kMapExponential, 20.0f, 20000.0f, 6.0f}, // Filter "Freq"
    {115, ReRangeRow::Mapped, kMapExponential, 20.0f, 2000.0f, 6.0f}, // Filter "CombFreq"
    {113, ReRangeRow::Mapped, kMapExponential, 0.5f, 15.0f, 5.0f},    // Filter "Q"
    {114, ReRangeRow::Stepped, kNone, 3.0f, 12.0f, 12.0f},            // Filter "Slope"
    {121, ReRangeRow::Plain, kNone, -10.0f, 0, 0},                    // Overdrive "InGainCompensated"
    {130, ReRangeRow::Mapped, kMapLinear, -60.0f, 20.0f, 1.0f},       // Compressor "Threshold"
    {131, ReRangeRow::Mapped, kMapExponential, 1.0f, 100.0f, 9.0f},   // Compressor "Ratio"
    {128, ReRangeRow::Mapped, kMapExponential, 0.01f, 1000.0f, 10.0f}, // Compressor "Attack"
    {129, ReRangeRow::Mapped, kMapExponential, 1.0f, 2000.0f, 3.0f},  // Compressor "Release"
    {127, ReRangeRow::Mapped, kMapBipolarExp, -36.0f, 36.0f, 2.0f},   // Compressor "OutputGain"
    {125, ReRangeRow::Plain, kNone, 20.0f, 0, 0},                     // Compressor "InGainCompensated"
    {147, ReRangeRow::Mapped, kMapReverse, 1.5f, 16.0f, 1.0f},        // Bit crusher "Bitdepth"
    {148, ReRangeRow::Mapped, kMapExponential, 1.0f, 80.0f, 3.0f},    // Bit crusher "Downsample"
    {161, ReRangeRow::Plain, kNone, 12.0f, 0, 0},                     // Bit crusher "InGainCompensated"
};

} // namespace

FXVariant::FXVariant(const std::string& name)
    : FXVariantBase(name, std::string(), std::string("Dattorro"), std::string("Delay"), std::string("Chorus"),
                    std::string("Phaser"), std::string("Flanger"), std::string("MultiModeFilter"),
                    std::string("TS808"), std::string("Compressor"), std::string("BitCrusher"))
{
    AddOwnParameter(dsp::PlainParam("Dry_Wet"), {16, 21, 32, 73, 80, 110, 116, 124, 146});
    ReRange();
}

void FXVariant::ReRange()
{
    for (const ReRangeRow& row : kReRanging)
        switch (row.kind)
        {
        case ReRangeRow::Mapped:
            DeclareMappedParameter(row.index, row.type, row.a, row.b, row.c);
            break;
        case ReRangeRow::Stepped:
            DeclareSteppedParameter(row.index, uint32_t(row.a), row.b, row.c);
            break;
        case ReRangeRow::Plain:
            SetParameterPlainValue(row.index, row.a);
            break;
        case ReRangeRow::Normalized:
            SetParameterValue(row.index, row.a);
            break;
        }
}

void FXVariant::OnBypassTurnedOn()
{
    // A bypassed slot must not hold a stale gain-reduction reading.
    SetParameterPlainValue(kCompressorMeterIndex, 0.0f);
}

} // namespace Corvane::engine
