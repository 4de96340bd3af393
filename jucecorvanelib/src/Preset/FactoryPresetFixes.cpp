// Value rules for factory presets of fourteen instruments. Reads through value[] create a
// missing entry with 0; a chain of conditions joined by "and" stops reading at the first
// that fails, so later entries of the chain are not created.

#include "jucecorvanelib/src/Preset/PresetUpgrade.h"

#include "jucecorvanelib/src/Preset/PellinMatrix.h"

#include <functional>
#include <map>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Values = std::map<std::string, float>;

std::string N(int n) { return std::to_string(n); }

void FixPellinMatrix(Values& v)   // F1, instrument 3
{
    const PellinMatrixState state = ScanPellinMatrix(v);
    if (!state.lfoOnCutoff && state.lastFreeLine != 0)
        RoutePellinLfoToCutoff(v, state.lastFreeLine);
}

void FixIvorenShelves(Values& v)   // F2, instrument 28
{
    for (const char* shelf : {"Low", "High"})
    {
        const std::string base = std::string("Equalizer ") + shelf + " Shelf ";
        if (v[base + "Active"] == 0.0f)
        {
            v[base + "Active"] = 1.0f;
            v[base + "Gain"] = 0.5f;
        }
    }
}

void FixFarfelModulation(Values& v)   // F3, instrument 11
{
    for (const char* effect : {"Tremolo", "Vibrato"})
    {
        const std::string base = effect;
        if (v[base + " On/Off"] == 0.0f)
        {
            v[base + " Depth"] = 0.0f;
            v[base + " Rate"] = 0.0f;
        }
    }
}

void FixTrellocPedals(Values& v)   // F4, instrument 59
{
    if (v["Preamp Vibrato On"] == 0.0f)
    {
        v["Preamp Vibrato Intensity"] = 0.0f;
        v["Preamp Vibrato Speed"] = 0.5f;
    }
    const float km = v["Keyboard Model"];
    auto type = [&v](int n) -> float& { return v["Trelloc_Pedal" + N(n) + "_ModuleType"]; };
    for (int n = 4; n >= 1; --n)
        if (type(n) == 0.6f)
            return;
    if (km != 0.0f)
        return;
    for (int n = 4; n >= 1; --n)
    {
        if (type(n) != 0.0f)
            continue;
        const std::string pedal = "Trelloc_Pedal" + N(n);
        type(n) = 0.6f;
        v[pedal + "_StereoPan_LFO_MidiSync"] = 1.0f;
        v[pedal + "_StereoPan_RateSync"] = 0.625f;
        v[pedal + "_Wet"] = 0.0f;
        return;
    }
}

void FixHammelChorus(Values& v)   // F5, instrument 38
{
    if (v["Chorus Upper"] == 0.0f)
        v["Organ Chorus Type"] = 0.0f;
}

void FixBrandelFilterInputs(Values& v)   // F6, instrument 2
{
    constexpr float kInput = 0.5974843f;
    if (v["IN_FM2_FILTRE1"] == 0.0f)
    {
        v["IN_FM2_FILTRE1"] = kInput;
        v["AMOUNT_FM2_FILTRE1"] = 0.5f;
    }
    else if (v["IN_FM3_FILTRE1"] == 0.0f)
    {
        v["IN_FM3_FILTRE1"] = kInput;
        v["AMOUNT_FM3_FILTRE1"] = 0.5f;
    }
    else if (v["IN_FM1_FILTRE1"] == 0.0f && v["SELECT_FILTRE1"] != 0.0f && v["SELECT_FILTRE1"] != 1.0f)
    {
        v["IN_FM1_FILTRE1"] = kInput;
        v["AMOUNT_FM1_FILTRE1"] = 0.5f;
    }
    else if (v["IN_RM1_FILTRE1"] == 0.0f && (v["SELECT_FILTRE1"] == 0.0f || v["SELECT_FILTRE1"] == 1.0f))
    {
        v["IN_RM1_FILTRE1"] = kInput;
        v["AMOUNT_RES_FILTRE1"] = 0.5f;
    }
    if (v["TRANCHE2U_1"] != 0.5f && v["TRANCHE2U_2"] != 0.5f && v["TRANCHE2U_3"] != 0.5f && v["TRANCHE2U_4"] == 1.0f)
        v["TRANCHE2U_4"] = 0.5f;
}

void FixZefrinEnvelope(Values& v)   // F7, instrument 14
{
    if (v["Tremolo On/Off"] == 0.0f)
    {
        v["Tremolo Rate"] = 0.0f;
        v["Tremolo Ratio"] = 0.0f;
    }
    if (v["AR Env On/Off"] == 0.0f)
    {
        v["AR Env Attack"] = 0.0f;
        v["AR Env Release"] = 0.0f;
    }
}

void FixGridonVibrato(Values& v)   // F8, instrument 13
{
    if (v["Vibrato_Amp"] == 0.0f && v["Voice1_Osc1_Vibrato"] == 0.0f && v["Voice1_Osc2_Vibrato"] == 0.0f &&
        v["Voice1_Filter_Vibrato"] == 0.0f)
    {
        v["Voice1_Osc1_Vibrato"] = 1.0f;
        v["Voice1_Osc2_Vibrato"] = 1.0f;
        v["Voice1_Filter_Vibrato"] = 1.0f;
    }
}

void FixMarlixaVibratoSpeed(Values& v)   // F9, instrument 26
{
    for (int n = 1; n <= 10; ++n)
    {
        const std::string voice = "Voice" + N(n) + "_Quarnel_Voice_Vibrato";
        if (v[voice + "ToFilter"] == 0.0f && v[voice + "ToLevel"] == 0.0f && v[voice + "Speed"] == 0.0f)
            v[voice + "Speed"] = 0.62f;
    }
}

void FixSolvaneResonators(Values& v)   // F10, instrument 12
{
    if (v["Resonator Mode"] != 0.0f)
        return;
    v["Resonator Cutoff 1"] = 0.83f;
    v["Resonator Cutoff 2"] = 0.83f;
    v["Resonator Cutoff 3"] = 0.83f;
    v["Resonator Gain 1"] = 1.0f;
    v["Resonator Gain 2"] = 0.0f;
    v["Resonator Gain 3"] = 0.0f;
}

void FixQuartaneIndexEnvelopes(Values& v)   // F11, instrument 15
{
    for (int k = 1; k <= 2; ++k)
        if (v["Partial Modulation " + N(k)] == 0.0f && v["Index Envelope Sustain " + N(k)] == 0.0f)
            v["Index Envelope Sustain " + N(k)] = 1.0f;
}

void FixRuskadeEnvelope(Values& v)   // F12, instrument 27
{
    float sum = 0.0f;
    for (int k = 1; k <= 4; ++k)
        sum += v["ModEnvelope_" + N(k) + "_FunctionGenerator_Destination"];
    const std::string e5 = "ModEnvelope_5_FunctionGenerator_";
    if (v[e5 + "Destination"] != 0.0f)
        return;
    const std::pair<const char*, float> shape[] = {
        {"Destination", 0.35714287f}, {"Amount", 0.5f},  {"RateSynced", 0.4f}, {"RateUnSynced", 0.4f},
        {"Mode", 1.0f},               {"PointX1", 0.0f}, {"PointY1", 0.5f},    {"PointX2", 0.25f},
        {"PointY2", 1.0f},            {"PointX3", 0.75f}, {"PointY3", 0.0f},   {"PointX4", 1.0f},
        {"PointY4", 0.5f},            {"LastActivePointIndex", 0.2f}};
    for (const auto& [name, value] : shape)
        v[e5 + name] = value;
    if (sum == 0.0f)
        v["Ruskade_ModEnvelopes_OnOff"] = 1.0f;
}

void FixTessavarRouting(Values& v)   // F13, instrument 8
{
    constexpr float kDestination = 0.30769232f;
    bool idle = true;
    std::vector<std::string> sources = {"VCF Modulation Source", "VCO1 Modulation Source", "VCO2 Modulation Source"};
    for (int k = 1; k <= 8; ++k)
        sources.push_back("Modulation " + N(k) + " Source");
    for (const auto& source : sources)
        if (v[source] == 1.0f)
        {
            idle = false;
            break;
        }
    bool routed = v["VCF Modulation Source"] == 0.5f;
    for (int k = 1; k <= 8 && !routed; ++k)
        routed = v["Modulation " + N(k) + " Source"] == 0.875f && v["Modulation " + N(k) + " Destination"] == kDestination;
    if (!idle || routed)
        return;
    for (int k = 1; k <= 8; ++k)
    {
        const std::string slot = "Modulation " + N(k);
        if (v[slot + " Source"] != 0.0f)
            continue;
        v[slot + " Source"] = 1.0f;
        v[slot + " Amount"] = 0.5f;
        v[slot + " Destination"] = kDestination;
        return;
    }
}

void FixSequorisGroupModulations(Values& v, const std::string& bank)   // F14, instrument 36
{
    if (bank == "Factory")
        return;
    auto amount = [](int g, int c) { return "GroupModulations_Src" + N(g) + "_Out" + N(c) + "_Amount"; };
    auto find = [&v](const std::string& name) -> float* {
        const auto found = v.find(name);
        return found == v.end() ? nullptr : &found->second;
    };

    bool sequencerUsed = false;
    bool sourceOneMoves = false;
    for (int c = 0; c <= 3 && !sourceOneMoves; ++c)
    {
        const float* a = find(amount(1, c));
        sourceOneMoves = a != nullptr && *a != 0.5f;
    }
    if (sourceOneMoves)
    {
        for (int i = 1; i <= 32 && !sequencerUsed; ++i)
            sequencerUsed = v["GroupModulations_StepSeq_StepVal" + N(i)] != 0.5f;
        if (!sequencerUsed)
            for (int c = 0; c <= 3; ++c)
                if (float* a = find(amount(1, c)))
                    *a = 0.5f;
    }

    if (v["Sequencer_KeyboardTranspose"] == 1.0f || sequencerUsed)
        return;
    constexpr float kTranspose = 0.08695652f;
    bool present = false;
    for (int n = 1; n <= 4; ++n)
    {
        if (v["Param" + N(n) + "_ModDest"] != kTranspose)
            continue;
        present = true;
        if (find(amount(2, n - 1)) == nullptr)
            v[amount(2, n - 1)] = 0.501f;
    }
    if (present)
        return;
    for (int c = 0; c <= 3; ++c)
    {
        bool free = true;
        for (int g = 1; g <= 6 && free; ++g)
        {
            const float* a = find(amount(g, c));
            free = a == nullptr || *a == 0.5f;
        }
        if (!free)
            continue;
        v["Param" + N(c + 1) + "_ModDest"] = kTranspose;
        v[amount(2, c)] = 0.501f;
        return;
    }
}
} // namespace

void ApplyFactoryPresetFixes(PresetData& preset, InstrumentId partInstrument)
{
    if (!preset.mId.mIsFactory)
        return;
    Values& v = preset.mValues;
    if (partInstrument == 3)
        FixPellinMatrix(v);
    static const std::map<InstrumentId, std::function<void(PresetData&)>> rules = {
        {28, [](PresetData& p) { FixIvorenShelves(p.mValues); }},
        {11, [](PresetData& p) { FixFarfelModulation(p.mValues); }},
        {59, [](PresetData& p) { FixTrellocPedals(p.mValues); }},
        {38, [](PresetData& p) { FixHammelChorus(p.mValues); }},
        {2, [](PresetData& p) { FixBrandelFilterInputs(p.mValues); }},
        {14, [](PresetData& p) { FixZefrinEnvelope(p.mValues); }},
        {13, [](PresetData& p) { FixGridonVibrato(p.mValues); }},
        {26, [](PresetData& p) { FixMarlixaVibratoSpeed(p.mValues); }},
        {12, [](PresetData& p) { FixSolvaneResonators(p.mValues); }},
        {15, [](PresetData& p) { FixQuartaneIndexEnvelopes(p.mValues); }},
        {27, [](PresetData& p) { FixRuskadeEnvelope(p.mValues); }},
        {8, [](PresetData& p) { FixTessavarRouting(p.mValues); }},
        {36, [](PresetData& p) { FixSequorisGroupModulations(p.mValues, p.mId.mBank); }},
    };
    const auto rule = rules.find(partInstrument);
    if (rule != rules.end())
        rule->second(preset);
}

} // namespace Corvane::JuceCorvaneLib
