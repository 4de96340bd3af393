// A chord struck in the first block after a load plays as the same chord struck 0.1 s later: what
// the engine smooths (levels, pans, bend, the master volume, LFO smoothing, every effect's settings)
// starts at its targets when a state is restored, a preset loaded or the engine set up, instead of
// gliding there from the values before (a level a preset lowers then bursts over its own peak for
// the first milliseconds). Each way in is played through the processor interface on the engine
// linked in, the load and the chord in the same block, against the same way in with 0.1 s between
// them; the fixed wall clock seeds both renders' random generators alike.
//
// Factory presets start their voices at random phases, so their strikes are compared by their peaks.
// The synthetic sounds move every smoothed setting away from its default and from the init preset's,
// with nothing audible that runs free of the notes (their free LFOs at depth 0), so that both strikes
// render the same samples: a smoother (or a compressor's lookahead) that starts anywhere but at its
// resting value shows in them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LumoProcessorFactory.h"
#include "tests/engine_core/EngineHost.h"
#include "tests/engine_core/EnginePresets.h"

namespace Corvane::Test {
namespace {

// C3, G3, E4, C5, E5 at full velocity.
const uint8_t kChord[] = {48, 55, 64, 72, 76};
constexpr float kLaterSeconds = 0.1f;
constexpr float kChordSeconds = 0.3f;
// The first strike's peak against the later strike's (dB), and for the synthetic sounds the largest
// difference of their samples against the later strike's peak.
constexpr double kSamePeak = 1.0;
constexpr double kSameSamples = -60.0;

// How the sound reaches the engine before the chord.
enum class Way
{
    kRestored,       // a fresh instance: the defaults bound at its start, then the host's state
    kSetUpAfterRestore, // the same, the host setting up processing after it restored the state
    kLoadedWhileIdle, // a preset loaded after a second of silent blocks (the silence shortcut resting)
    kLoadedOverNotes, // a preset loaded while a chord of the init preset sounds
    kRateChanged,    // the sound playing at the other rate, then the engine set up at this one
};

const char* WayName(Way way)
{
    switch (way)
    {
    case Way::kRestored: return "Restored";
    case Way::kSetUpAfterRestore: return "SetUpAfterRestore";
    case Way::kLoadedWhileIdle: return "LoadedWhileIdle";
    case Way::kLoadedOverNotes: return "LoadedOverNotes";
    case Way::kRateChanged: return "RateChanged";
    }
    return "";
}

struct Sound
{
    const char* name;
    const char* preset; // a factory preset, or nullptr: the init preset with `values`
    NamedValues values;
};

// The voice's smoothed settings: both lines, panned, every envelope's peak and sustain audible
// (DCW, pitch, the mod envelopes through the lines' levels), the wheel bent, the master volume and
// the pans moved by macro 1, an LFO with smoothing and a combinator on the levels, the rack's buses.
NamedValues VoiceValues()
{
    return {
        {"LineMode", 2.0f / 3.0f},
        {"Osc1_Pan", 0.25f}, {"Osc2_Pan", 0.8f},
        {"Osc1_AMPEGADSRPeak", 0.45f}, {"Osc1_AMPEGADSRSustain", 0.3f},
        {"Osc2_AMPEGADSRPeak", 0.6f}, {"Osc2_AMPEGADSRSustain", 0.2f},
        {"Osc1_DCWEGADSRPeak", 0.7f}, {"Osc1_DCWEGADSRSustain", 0.4f}, {"Osc1_DCWEGDepth", 0.8f},
        {"Osc2_DCWEGADSRPeak", 0.5f}, {"Osc2_DCWEGADSRSustain", 0.6f}, {"Osc2_DCWEGDepth", 0.7f},
        {"Osc1_PitchEGADSRPeak", 0.5f}, {"Osc1_PitchEGADSRSustain", 0.3f}, {"Osc1_PitchEGDepth", 0.52f},
        {"Osc2_PitchEGADSRPeak", 0.4f}, {"Osc2_PitchEGADSRSustain", 0.6f}, {"Osc2_PitchEGDepth", 0.47f},
        {"Osc1_MODEGADSRPeak", 0.6f}, {"Osc1_MODEGADSRSustain", 0.5f},
        {"Osc2_MODEGADSRPeak", 0.3f}, {"Osc2_MODEGADSRSustain", 0.7f},
        {"Modulations_ControlDst8_AudioSrc7_Amount", 0.3f},  // line 1 mod EG > line 1 level
        {"Modulations_ControlDst9_AudioSrc8_Amount", 0.7f},  // line 2 mod EG > line 2 level
        {"VST3_PitchBend", 0.7f}, {"BendRange", 1.0f / 11.0f},
        {"MasterVolume", 0.62f},
        {"Macro1", 0.8f}, {"Macro2", 0.3f}, {"Macro3", 0.9f},
        {"Modulations_ControlDst1_ControlSrc1_Amount", 0.4f},   // macro 1 > volume
        {"Modulations_ControlDst10_ControlSrc1_Amount", 0.7f},  // macro 1 > line 1 pan
        {"Modulations_ControlDst11_ControlSrc1_Amount", 0.35f}, // macro 1 > line 2 pan
        {"LFO1_Smooth", 0.6f}, {"LFO1_PhaseInit", 0.25f}, {"LFO1_RateUnSynced", 0.0f},
        {"Modulations_ControlDst9_ControlSrc10_Amount", 0.3f},  // LFO 1 > line 2 level
        {"Combinate1_Operation", 1.0f}, {"Combinate1_Amount", 0.7f},
        {"Combinate1_Source", 10.0f / 25.0f}, {"Combinate1_Mod", 11.0f / 25.0f}, // macros 2 and 3
        {"Modulations_ControlDst8_ControlSrc13_Amount", 0.3f},  // combinator 1 > line 1 level
        {"FX_BusA_OutGain", 0.6f}, {"FX_BusB_OutGain", 0.5f},
    };
}

// The voice's values with effects of the given types (slot, type) set as `settings` say, each
// slot's modulation inputs A and B moved by macro 1.
NamedValues WithEffects(std::initializer_list<std::pair<int, int>> slots, const NamedValues& settings)
{
    NamedValues values = VoiceValues();
    for (const auto& [slot, type] : slots)
    {
        values["FX" + std::to_string(slot + 1) + "_ModuleType"] = float(type) / 9.0f;
        values["Modulations_ControlDst" + std::to_string(26 + slot) + "_ControlSrc1_Amount"] = 0.62f;
        values["Modulations_ControlDst" + std::to_string(30 + slot) + "_ControlSrc1_Amount"] = 0.4f;
    }
    for (const auto& [name, value] : settings)
        values[name] = value;
    return values;
}

const std::vector<Sound>& Sounds()
{
    static const std::vector<Sound> sounds = {
        {"TineEP", "Tine EP", {}},
        {"ToyUpright", "Toy Upright", {}},
        {"ReverbDelayChorusPhaser", nullptr,
         WithEffects({{0, 1}, {1, 2}, {2, 3}, {3, 4}},
                     {{"FX1_Dattorro_Wet", 0.6f}, {"FX1_Dattorro_MSMix", 0.4f}, {"FX1_Dattorro_OutputGain", 0.7f},
                      {"FX1_Dattorro_Predelay", 0.2f}, {"FX1_Dattorro_Decay", 0.4f}, {"FX1_Dattorro_E_Size", 0.7f},
                      {"FX1_Dattorro_E_Excursion", 0.0f},
                      {"FX2_Delay_Wet", 0.6f}, {"FX2_Delay_StereoWidth", 0.8f}, {"FX2_Delay_HPFreq", 0.5f},
                      {"FX2_Delay_LPFreq", 0.6f}, {"FX2_Delay_DelayTimeMs", 0.3f}, {"FX2_Delay_DelayFineMs", 0.7f},
                      {"FX2_Delay_Feedback", 0.5f},
                      {"FX3_Chorus_DryWet", 0.7f}, {"FX3_Chorus_Delay", 0.5f}, {"FX3_Chorus_Depth", 0.0f},
                      {"FX3_Chorus_LPFfc", 0.7f}, {"FX3_Chorus_HPFOn", 1.0f}, {"FX3_Chorus_HPFfc", 0.3f},
                      {"FX3_Chorus_Feedback", 0.4f},
                      {"FX4_Phaser_Gain", 0.7f}, {"FX4_Phaser_Feedback", 0.7f}, {"FX4_Phaser_Freq", 0.3f},
                      {"FX4_Phaser_LFOAmount", 0.0f}})},
        {"FlangerFilterOverdriveCompressor", nullptr,
         WithEffects({{0, 5}, {1, 6}, {2, 7}, {3, 8}},
                     {{"FX1_Flanger_Chorus_DryWet", 0.7f}, {"FX1_Flanger_Chorus_Feedback", 0.3f},
                      {"FX1_Flanger_DepthFlanger", 0.0f}, {"FX1_Flanger_MinDelay", 0.3f},
                      {"FX1_Flanger_Chorus_LPFfc", 0.7f}, {"FX1_Flanger_Chorus_HPFfc", 0.2f},
                      {"FX2_MultiModeFilter_Freq", 0.3f}, {"FX2_MultiModeFilter_Q", 0.7f},
                      {"FX2_MultiModeFilter_Wet", 0.8f}, {"FX2_MultiModeFilter_MultiModeFilter_Gain", 0.7f},
                      {"FX2_MultiModeFilter_MultiModeFilter_BassComp", 1.0f},
                      {"FX3_TS808_Drive", 0.7f}, {"FX3_TS808_DryWet", 0.6f}, {"FX3_TS808_Tone", 0.3f},
                      {"FX3_TS808_Level", 0.4f},
                      {"FX4_Compressor_InputGain", 0.6f}, {"FX4_Compressor_OutputGain", 0.6f},
                      {"FX4_Compressor_Ratio", 0.8f}, {"FX4_Compressor_Threshold", 0.3f},
                      {"FX4_Compressor_Wet", 0.8f}})},
        // A compressor reducing from the onset, with its lookahead.
        {"BitCrusherCompressor", nullptr,
         WithEffects({{0, 9}, {1, 8}}, {{"FX1_BitCrusher_Wet", 0.7f}, {"FX1_BitCrusher_Bitdepth", 0.4f},
                                        {"FX1_BitCrusher_Downsample", 0.0f}, {"FX2_Compressor_InputGain", 0.6f},
                                        {"FX2_Compressor_Threshold", 0.05f}, {"FX2_Compressor_Ratio", 0.8f},
                                        {"FX2_Compressor_LookaheadEnable", 1.0f},
                                        {"FX2_Compressor_LookaheadTimeMs", 0.3f}})},
    };
    return sounds;
}

struct Strike
{
    std::vector<float> left, right;
    std::string error;
};

void SendLoad(EngineHost& host, const std::vector<std::pair<uint32_t, float>>& values)
{
    host.SetParameter(EngineIndex::kPresetLoading, 1.0f);
    for (const auto& [index, value] : values)
        host.SetParameter(index, value);
    host.SetParameter(EngineIndex::kPresetLoading, 0.0f);
}

// The chord struck `wait` seconds after the sound came in its way, at `rate`: its first
// kChordSeconds.
Strike Play(const Sound& sound, Way way, float rate, float wait)
{
    Strike strike;
    EngineLibrary library(new Processor::LumoProcessorFactory);
    EngineHost host(library);
    if (!host.Initialize())
    {
        strike.error = "Initialize failed";
        return strike;
    }
    NamedValues defaults, values;
    if (!ReadPresetValues(InitPresetPath(), defaults, &strike.error) ||
        (sound.preset != nullptr && !ReadPresetValues(FactoryBankFolder() + "/" + sound.preset, values, &strike.error)))
        return strike;
    if (sound.preset == nullptr)
        values = defaults;
    for (const auto& [name, value] : sound.values)
        values[name] = value;
    // The CPU limiter measures time: off, so that renders repeat.
    defaults["PolyMaxAllowedCPU"] = values["PolyMaxAllowedCPU"] = 0.0f;
    size_t unknown = 0;
    const auto defaultValues = EngineValues(library.ParameterNames(), defaults);
    const auto soundValues = EngineValues(library.ParameterNames(), values, &unknown);
    if (unknown != 0)
    {
        strike.error = "a value names no parameter";
        return strike;
    }

    const float otherRate = rate == 48000.0f ? 44100.0f : 48000.0f;
    const float firstRate = way == Way::kRateChanged ? otherRate : rate;
    host.SetUp(firstRate);
    auto play = [&](float seconds, float at) { host.RenderBlocks(uint32_t(seconds * at / float(host.BlockSize()))); };
    SendLoad(host, defaultValues);
    switch (way)
    {
    case Way::kRestored:
        SendLoad(host, soundValues);
        break;
    case Way::kSetUpAfterRestore:
        SendLoad(host, soundValues);
        host.SetUp(rate);
        break;
    case Way::kLoadedWhileIdle:
        play(1.0f, rate);
        SendLoad(host, soundValues);
        break;
    case Way::kLoadedOverNotes:
        for (uint8_t note : kChord)
            host.Midi(0x90, note, 127);
        play(0.3f, rate);
        SendLoad(host, soundValues);
        break;
    case Way::kRateChanged:
        SendLoad(host, soundValues);
        play(0.3f, firstRate);
        host.SetUp(rate);
        break;
    }
    play(wait, rate);
    host.ClearAudio();
    for (uint8_t note : kChord)
        host.Midi(0x90, note, 127);
    play(kChordSeconds, rate);
    strike.left = host.Left();
    strike.right = host.Right();
    return strike;
}

float Peak(const Strike& s)
{
    float peak = 0.0f;
    for (size_t i = 0; i < s.left.size(); ++i)
        peak = std::max({peak, std::fabs(s.left[i]), std::fabs(s.right[i])});
    return peak;
}

double Db(double x) { return 20.0 * std::log10(std::max(x, 1e-30)); }

struct Case
{
    size_t sound;
    Way way;
    float rate;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << Sounds()[c.sound].name << ", " << WayName(c.way) << ", " << c.rate << " Hz";
}

class FirstBlockAfterLoad : public ::testing::TestWithParam<Case>
{
};

TEST_P(FirstBlockAfterLoad, PlaysAsTheSameChordStruckLater)
{
    const Case& c = GetParam();
    const Sound& sound = Sounds()[c.sound];
    const Strike first = Play(sound, c.way, c.rate, 0.0f);
    const Strike later = Play(sound, c.way, c.rate, kLaterSeconds);
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_TRUE(later.error.empty()) << later.error;
    ASSERT_EQ(first.left.size(), later.left.size());
    const double laterPeak = Peak(later);
    ASSERT_GT(laterPeak, 1e-4) << "the chord plays";
    EXPECT_NEAR(Db(Peak(first)), Db(laterPeak), kSamePeak) << "the first strike's peak against the later one's (dBFS)";
    if (sound.preset != nullptr)
        return;
    float difference = 0.0f;
    size_t at = 0;
    for (size_t i = 0; i < first.left.size(); ++i)
    {
        const float d = std::max(std::fabs(first.left[i] - later.left[i]), std::fabs(first.right[i] - later.right[i]));
        if (d > difference)
        {
            difference = d;
            at = i;
        }
    }
    EXPECT_LT(Db(difference / laterPeak), kSameSamples)
        << "the strikes differ most at " << 1000.0 * double(at) / double(c.rate) << " ms (dB against the peak)";
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (size_t s = 0; s < Sounds().size(); ++s)
        for (Way way : {Way::kRestored, Way::kSetUpAfterRestore, Way::kLoadedWhileIdle, Way::kLoadedOverNotes,
                        Way::kRateChanged})
            for (float rate : {44100.0f, 48000.0f})
                cases.push_back({s, way, rate});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, FirstBlockAfterLoad, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(Sounds()[info.param.sound].name) + "_" + WayName(info.param.way) +
                                    "_" + std::to_string(int(info.param.rate));
                         });

} // namespace
} // namespace Corvane::Test
