/*
 * Turns a bank description's claims about its presets into checked records, and supplies the
 * parameter values that take a claimed thing away again. A fixed table maps each part of the sound
 * to overrides that silence or neutralise it, and a smaller one does so for the step lanes. The
 * reader looks up each claimed part and lane in these tables, so a name without an override is
 * rejected while the description is read. Values are name and text pairs, in the notation the
 * descriptions use.
 */
#include "tests/factorybank/PresetClaims.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace Corvane::Test {
namespace {

// The sample-and-hold's routes into every control and audio destination at 0.
ReadableValues WithoutSampleAndHoldRoutes()
{
    // Gives 50 control routes and 8 audio routes, so 58 values in all. Both ranges count from 1
    // and include their upper bound.
    ReadableValues values;
    for (int d = 1; d <= 50; ++d)
        values.emplace_back("Modulations_ControlDst" + std::to_string(d) + "_ControlSrc12_Amount", "0");
    for (int d = 1; d <= 8; ++d)
        values.emplace_back("Modulations_AudioDst" + std::to_string(d) + "_ControlSrc12_Amount", "0");
    return values;
}

// Built once, on the first call, and shared read-only from then on. Every entry needs at least one
// value, because WithoutPart reports an unknown name as an empty list.
const std::map<std::string, ReadableValues>& Parts()
{
    // Values are readable text: numbers stand bare, while a list item carries its own quotes, as
    // in "\"Off\"". Ring and Noise share one override because both are settings of ModMode; Noise
    // Generator has a level of its own.
    static const std::map<std::string, ReadableValues> parts = {
        // A line's level goes no lower than -30 dB; Macro 4 takes the rest away through the matrix.
        {"Line 1", {{"Macro4", "100"}, {"Modulations_ControlDst8_ControlSrc4_Amount", "-100"}}},
        {"Line 2", {{"Macro4", "100"}, {"Modulations_ControlDst9_ControlSrc4_Amount", "-100"}}},
        {"FX1", {{"FX1_Bypass", "\"On\""}}},
        {"FX2", {{"FX2_Bypass", "\"On\""}}},
        {"FX3", {{"FX3_Bypass", "\"On\""}}},
        {"FX4", {{"FX4_Bypass", "\"On\""}}},
        {"Ring", {{"ModMode", "\"Off\""}}},
        {"Noise", {{"ModMode", "\"Off\""}}},
        {"Noise Generator", {{"NoiseGenerator_NoiseLevel", "0"}}},
        {"Vibrato", {{"VibratoDepth", "\"0 st\""}}},
        {"LFO 1", {{"LFO1_Amp", "0"}}},
        {"LFO 2", {{"LFO2_Amp", "0"}}},
        {"Sample And Hold", WithoutSampleAndHoldRoutes()},
        {"Arpeggiator", {{"ArpSeq_ArpSeqMode", "\"Off\""}}},
        {"Unison", {{"UnisonVoices", "1"}}},
        {"Pitch EG 1", {{"Osc1_PitchEGDepth", "0"}}},
        {"Pitch EG 2", {{"Osc2_PitchEGDepth", "0"}}},
        {"DCW EG 1", {{"Osc1_DCWEGDepth", "0"}}},
        {"DCW EG 2", {{"Osc2_DCWEGDepth", "0"}}},
    };
    return parts;
}

} // namespace

// Returns a copy of the part's overrides, or an empty list for an unknown name, which
// ReadPresetClaims takes as an error.
ReadableValues WithoutPart(const std::string& part)
{
    const auto found = Parts().find(part);
    return found != Parts().end() ? found->second : ReadableValues{};
}

// Follows the same convention as WithoutPart: empty means there is no such lane. Rests go away at
// a trigger probability of 100, the other two lanes at a random amount of 0.
ReadableValues WithoutStepVariation(const std::string& lane)
{
    static const std::map<std::string, ReadableValues> lanes = {
        {"rests", {{"ArpSeq_TrigProba1", "100"}}},
        {"octave", {{"ArpSeq_Random2_Amount", "0"}}},
        {"velocity", {{"ArpSeq_Random3_Amount", "0"}}},
    };
    const auto found = lanes.find(lane);
    return found != lanes.end() ? found->second : ReadableValues{};
}

ReadableValues PlainTone(int line)
{
    ReadableValues values;
    for (const char* part : {line == 1 ? "Line 2" : "Line 1", "FX1", "FX2", "FX3", "FX4", "Ring", "Noise Generator",
                             "Vibrato", "LFO 1", "LFO 2", "Sample And Hold", "Arpeggiator", "Unison"})
        for (const auto& value : Parts().at(part))
            values.push_back(value);
    return values;
}

// Stops at the first bad preset with an exception, so a caller never gets a partial list. A
// missing name, type or presets key throws the JSON library's own exception, without the preset's
// name.
std::vector<PresetClaims> ReadPresetClaims(const std::string& descriptionPath)
{
    std::ifstream in(descriptionPath);
    if (!in)
        throw std::runtime_error("cannot open " + descriptionPath);
    const nlohmann::json bank = nlohmann::json::parse(in);
    std::vector<PresetClaims> presets;
    for (const auto& entry : bank.at("presets"))
    {
        PresetClaims claims;
        claims.name = entry.at("name").get<std::string>();
        claims.type = entry.at("type").get<std::string>();
        claims.subtype = entry.value("subtype", std::string());
        // Captures claims by reference and is created after the name is read, so each message can
        // name the preset.
        auto fail = [&](const std::string& text) { throw std::runtime_error("preset \"" + claims.name + "\": " + text); };
        if (!entry.contains("claims"))
            fail("no claims");
        for (const auto& [key, value] : entry.at("claims").items())
        {
            if (key == "sounding")
                for (const auto& part : value)
                {
                    claims.sounding.push_back(part.get<std::string>());
                    if (WithoutPart(claims.sounding.back()).empty())
                        fail("no part \"" + claims.sounding.back() + "\"");
                }
            else if (key == "interval")
                claims.interval = value.get<double>();
            else if (key == "stereo")
                claims.stereo = value.get<bool>();
            else if (key == "envelope")
                claims.envelope = value.get<std::string>();
            else if (key == "transpose")
                claims.transpose = value.get<double>();
            else if (key == "unpitched")
                claims.unpitched = value.get<bool>();
            else if (key == "velocity")
                for (const auto& response : value)
                {
                    claims.velocity.push_back(response.get<std::string>());
                    if (claims.velocity.back() != "level" && claims.velocity.back() != "brightness")
                        fail("velocity cannot give \"" + claims.velocity.back() + "\"");
                }
            else if (key == "modWheel" || key == "aftertouch")
            {
                // Both controllers accept the same four responses; the key then picks which field
                // is written.
                const std::string response = value.get<std::string>();
                if (response != "level" && response != "brightness" && response != "vibrato" && response != "effect")
                    fail(key + " cannot give \"" + response + "\"");
                (key == "modWheel" ? claims.modWheel : claims.aftertouch) = response;
            }
            else if (key == "steps")
                for (const auto& lane : value)
                {
                    claims.steps.push_back(lane.get<std::string>());
                    if (WithoutStepVariation(claims.steps.back()).empty())
                        fail("steps cannot vary in \"" + claims.steps.back() + "\"");
                }
            else
                fail("unknown claim \"" + key + "\"");
        }
        // Runs after all claims are read, so it also tests the value left in place when a preset
        // claims no envelope.
        if (claims.envelope != "sustained" && claims.envelope != "decaying" && claims.envelope != "repeating")
            fail("envelope must be \"sustained\", \"decaying\" or \"repeating\"");
        presets.push_back(std::move(claims));
    }
    return presets;
}

} // namespace Corvane::Test
