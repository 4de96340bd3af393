/*
 * Builds the descriptions of the engine's own parameters, each a name with a plain, stepped or
 * mapped range, as lists of ModuleParam. The fixed parameters come from a static table, while the
 * line and the tuning and MPE parameters are generated in loops. A parameter's place in its list
 * is its index within that block, so the order of entries and of add calls must match the
 * LumoParams constants that other code counts with. Make turns each short Shape into the matching
 * ModuleParam constructor call.
 */
#include "engine/core/LumoParameterTable.h"

#include <string>

namespace Corvane::Processor::LumoParams {

namespace {

using dsp::ModuleParam;

// P: plain 0..1; S: stepped (count, first, step); M: mapped (type, min, max, curve).
struct Shape
{
    // Selects the constructor in Make and with it the fields that count. The others are fillers
    // that Make does not read.
    char kind;
    uint32_t count;
    float first;
    float step;
    uint32_t type;
    float min;
    float max;
    float curve;
};

// Make passes just the name for this kind, so the 0..1 range here is not handed on.
constexpr Shape P()
{
    return {'P', 2, 0, 1, 0, 0, 1, 1};
}
// The count includes both ends: S(201, -100) covers -100..100 and S(12, 1) covers 1..12.
constexpr Shape S(uint32_t count, float first = 0.0f)
{
    return {'S', count, first, 1, 0, 0, 0, 1};
}
// The type is the number of a PotardMappingType and is cast without a check, so it has to be a
// valid one.
constexpr Shape M(uint32_t type, float min, float max, float curve = 1.0f)
{
    return {'M', 2, 0, 1, type, min, max, curve};
}

// Any kind other than S or M falls through to the plain form.
ModuleParam Make(std::string name, const Shape& s)
{
    switch (s.kind)
    {
    case 'S':
        return ModuleParam(std::move(name), s.count, s.first, s.step);
    case 'M':
        return ModuleParam(std::move(name), MappingTools::PotardMappingType(s.type), false, s.min, s.max, s.curve, 0.5f);
    default:
        return ModuleParam(std::move(name));
    }
}

struct Entry
{
    const char* name;
    Shape shape;
};

// 0..70.
const Entry kFixed[] = {
    {"GUI Visible", P()},
    {"VST3_PitchBend", P()},
    {"VST3_CtrlModWheel", P()},
    {"VST3_CtrlSustainOnOff", P()},
    {"VST3_CtrlAllNotesOff", P()},
    {"Panic", S(2)},
    {"VST3_AfterTouch", P()},
    {"VST3_CtrlExpression", P()},
    {"PresetLoading", S(2)},
    {"PolyMaxAllowedCPU", M(1, 0, 100)},
    {"MasterVolume", M(4, -80, 24, -2)},
    {"MasterTuneCents", S(201, -100)},
    {"PolyMode", S(2)},
    {"ModMode", S(3)},
    {"ModAmount", P()},
    {"Portamento", S(100)},
    {"BendRange", S(12, 1)},
    {"OctaveShift", S(5, -2)},
    {"PolyVoices", S(10, 1)},
    {"UnisonVoices", S(8, 1)},
    {"UnisonDetuneAmount", S(101)},
    {"LineMode", S(4)},
    {"Line2DetuneOctave", S(7, -3)},
    {"Line2DetuneSemi", S(23, -11)},
    {"Line2DetuneFine", S(121, -60)},
    {"VibratoWave", S(7)},
    {"VibratoRateMode", S(2)},
    {"VibratoRate", S(100)},
    {"VibratoSyncRate", S(14)},
    {"VibratoDelay", S(100)},
    {"VibratoDepth", S(100)},
    {"Macro1", M(1, -100, 100)},
    {"Macro2", M(1, -100, 100)},
    {"Macro3", M(1, -100, 100)},
    {"Macro4", M(1, -100, 100)},
    {"LFO1_KeyRetrig", S(2)},
    {"LFO2_KeyRetrig", S(2)},
    {"LFO1_MonoPoly", S(2)},
    {"LFO2_MonoPoly", S(2)},
    {"SampleAndHold_Source", S(16)},
    {"SampleAndHold_KeyRetrig", S(2)},
    {"NoiseGenerator_NoiseLevel", M(2, 0, 100, 3)},
    {"Combinate1_Source", S(26)},
    {"Combinate1_Mod", S(26)},
    {"Combinate2_Source", S(26)},
    {"Combinate2_Mod", S(26)},
    {"Combinate3_Source", S(26)},
    {"Combinate3_Mod", S(26)},
    {"ArpSeq_GateLength", P()},
    {"ArpSeq_ArpModeInternal", S(6)},
    {"Osc1_MODEGDepth", S(201, -100)},
    {"Osc2_MODEGDepth", S(201, -100)},
    {"FX1_Delay_RateType", S(4)},
    {"FX2_Delay_RateType", S(4)},
    {"FX3_Delay_RateType", S(4)},
    {"FX4_Delay_RateType", S(4)},
    {"FX1_Phaser_RateType", S(4)},
    {"FX2_Phaser_RateType", S(4)},
    {"FX3_Phaser_RateType", S(4)},
    {"FX4_Phaser_RateType", S(4)},
    {"FX1_Flanger_RateType", S(4)},
    {"FX2_Flanger_RateType", S(4)},
    {"FX3_Flanger_RateType", S(4)},
    {"FX4_Flanger_RateType", S(4)},
    {"LFO1_RateType", S(4)},
    {"LFO2_RateType", S(4)},
    {"SampleAndHold_RateType", S(4)},
    {"FX1_ModParamDisplay", P()},
    {"FX2_ModParamDisplay", P()},
    {"FX3_ModParamDisplay", P()},
    {"FX4_ModParamDisplay", P()},
};
// Catches an entry added or dropped without its constant, but not two entries swapped, which would
// still compile and give each the other's effect.
static_assert(sizeof(kFixed) / sizeof(kFixed[0]) == kFirstLineParameter);

// Both lists name the same four envelopes in the same order, pitch, DCW, amp, mod, which is the
// group number ApplyLineParameter works with. They differ because the MSEG names go without the EG
// ending.
const char* const kEnvelopes[4] = {"PitchEG", "DCWEG", "AMPEG", "MODEG"};
const char* const kMsegEnvelopes[4] = {"Pitch", "DCW", "AMP", "MOD"};

} // namespace

// The displays come first and the feedbacks after them, so a feedback's name is found at
// kNumDisplays plus its number.
const char* const kDataParameterNames[kNumDisplays + kNumFeedbacks] = {
    "Osc1_WaveADisplay",        "Osc1_WaveBDisplay",        "Osc2_WaveADisplay",        "Osc2_WaveBDisplay",
    "Osc1_DCWFunctionADisplay", "Osc1_DCWFunctionBDisplay", "Osc2_DCWFunctionADisplay", "Osc2_DCWFunctionBDisplay",
    "SampleAndHold_Feedback",   "LFO1_Feedback",            "LFO2_Feedback",            "Combinate1_Feedback",
    "Combinate2_Feedback",      "Combinate3_Feedback",
};

std::vector<ModuleParam> BuildFixedParameters()
{
    std::vector<ModuleParam> params;
    params.reserve(kFirstLineParameter);
    for (const Entry& e : kFixed)
        params.push_back(Make(e.name, e.shape));
    return params;
}

// Called with a line's name prefix, it gives 125 entries: 12 single ones, 12 groups of four, 4
// times 15 MSEG values, 4 sync modes and the mono/poly switch.
std::vector<ModuleParam> BuildLineParameters(const char* prefix)
{
    const std::string p(prefix);
    std::vector<ModuleParam> params;
    params.reserve(kLineParameterCount);
    auto add = [&](const std::string& suffix, const Shape& s) { params.push_back(Make(p + suffix, s)); };
    // Puts the four envelopes side by side, so the distance from a group's first offset is the
    // envelope group. Before "ADSR" and after "Delay" give names such as _PitchEGADSRDelay.
    auto addFour = [&](const std::string& before, const std::string& after, const Shape& s) {
        for (const char* env : kEnvelopes)
            add("_" + std::string(env) + before + after, s);
    };

    add("_WaveA", S(9));
    add("_WaveB", S(9));
    add("_Pan", M(1, -100, 100));
    add("_DCWBase", M(1, 0, 100));
    add("_PitchEGDepth", S(201, -100));
    add("_DCWEGDepth", S(201, -100));
    add("_AMPEGLevel", M(1, 0, 100));
    add("_PitchEGVelocity", S(16));
    add("_DCWEGVelocity", S(16));
    add("_AMPEGVelocity", S(16));
    add("_DCWEGKeyFollow", S(10));
    add("_AMPEGKeyFollow", S(10));
    addFour("RateMult", "", M(1, 0.1f, 10));
    addFour("Mode", "", S(3));
    addFour("ADSR", "Delay", M(2, 0, 30, 3));
    addFour("ADSR", "Attack", M(2, 0, 30, 3));
    addFour("ADSR", "Peak", P());
    addFour("ADSR", "Decay", M(2, 0, 30, 3));
    addFour("ADSR", "Sustain", P());
    addFour("ADSR", "Release", M(2, 0, 30, 3));
    addFour("FeedbackCurrentPhase", "", S(10, 1));
    addFour("FeedbackPhasePosition", "", M(1, 0, 1));
    // Choices 0..6 become 1..7 when applied, while the sustain choices 0..7 below become -1..6.
    addFour("EndStage", "", S(7));
    addFour("SustainStage", "", S(8));
    for (const char* env : kMsegEnvelopes)
    {
        const std::string stage = "_MSEG" + std::string(env) + "Stage";
        // Seven level and rate pairs and the eighth stage's lone rate make 15 per envelope, the
        // number ApplyLineParameter divides by. Levels sit at even places and rates at odd ones,
        // except that last rate.
        for (int k = 1; k <= 7; ++k)
        {
            add(stage + std::to_string(k) + "_Level", S(100));
            add(stage + std::to_string(k) + "_Rate", S(100));
        }
        add(stage + "8_Rate", S(100));
    }
    for (int k = 1; k <= 4; ++k)
        add("_Function" + std::to_string(k) + "_SyncMode", S(2));
    // Has to stay last, since the final branch of ApplyLineParameter takes whatever offset is left
    // as this switch.
    add("_Function4_MonoPoly", S(2));
    return params;
}

// Six single parameters and three runs of 16 channels make 54. With 71 fixed ones and two lines of
// 125, that gives the 375 indices 0..374.
std::vector<ModuleParam> BuildTuningAndMpeParameters()
{
    std::vector<ModuleParam> params;
    params.reserve(kOwnCount - kMtsHasMaster);
    params.push_back(Make("MTS_HasMaster", S(2)));
    params.push_back(Make("MTS_Retuning_Mode", S(2)));
    params.push_back(Make("MPE_Enabled", S(2)));
    params.push_back(Make("MPE_PitchRange", M(1, 2, 96)));
    params.push_back(Make("MPE_GlobalBrightness", P()));
    params.push_back(Make("MPE_SlideMode", P()));
    // Each run keeps its 16 channels together, numbered from 0, because the channel is found as
    // the index minus the run's first. The bend is signed, -1..1, and is multiplied by
    // MPE_PitchRange when applied.
    for (int c = 0; c < 16; ++c)
        params.push_back(Make("MPE_PitchBend_" + std::to_string(c), M(1, -1, 1)));
    for (int c = 0; c < 16; ++c)
        params.push_back(Make("MPE_Aftertouch_" + std::to_string(c), P()));
    for (int c = 0; c < 16; ++c)
        params.push_back(Make("MPE_Brightness_" + std::to_string(c), P()));
    return params;
}

} // namespace Corvane::Processor::LumoParams
