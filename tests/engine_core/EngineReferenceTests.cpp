// The engine's sound against references made from earlier code: every factory preset and a
// table of scenarios (line and ring modes, the envelope modes, unison, glide, mono retrigger,
// aftertouch, bend, every effect type) rendered through the processor interface. Work on the
// engine's speed must not change what it plays: a render is identical to its reference, or within
// -120 dB of the reference's peak where an order of operations had to change.
//
// The references are small: per case the hash of the whole render, its peak and 24 samples spread
// over it (EngineReferences.txt). A render whose hash differs passes when those samples are within
// -120 dB. Switches (environment):
//   LUMO_UPDATE_REFERENCES=1        rewrites EngineReferences.txt from this build, or from the
//                                   library LUMO_REFERENCE_ENGINE names (an intended change of
//                                   sound, new factory presets or defaults: regenerate from main)
//   LUMO_REFERENCE_ENGINE=<library> compares every whole render with the same case rendered by
//                                   another engine library, e.g. one built from main
//
// The engine seeds its random generators from the clock; this executable links the fixed wall
// clock (FixedClock.cpp), so that renders repeat.

#include "tests/engine_core/FixedClock.h"
#include "engine/modulation/XorShift32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine_core/EngineHost.h"
#include "tests/engine_core/EnginePresets.h"

namespace Corvane::Test {
namespace {

constexpr int kBlocks = 400; // engine blocks of 48 frames at 48 kHz: 0.4 s
constexpr int kExcerpt = 24;
constexpr double kTolerance = 1e-6; // -120 dB of the reference's peak

// One event of a performance, at the start of an engine block.
struct Event
{
    int block;
    uint8_t status; // MIDI status; 0: a parameter change by name
    uint8_t data1;
    uint8_t data2;
    const char* parameter;
    float value;
};

Event Note(int block, uint8_t note, uint8_t velocity = 100) { return {block, 0x90, note, velocity, nullptr, 0}; }
Event Off(int block, uint8_t note) { return {block, 0x80, note, 0, nullptr, 0}; }
Event Set(int block, const char* name, float value) { return {block, 0, 0, 0, name, value}; }

// A chord held until block 280, then released.
std::vector<Event> Chord(std::initializer_list<uint8_t> notes)
{
    std::vector<Event> events;
    for (uint8_t n : notes)
        events.push_back(Note(0, n));
    for (uint8_t n : notes)
        events.push_back(Off(280, n));
    return events;
}

struct Case
{
    std::string name;
    bool preset = false;           // a factory preset file, else a scenario on the init preset
    NamedValues values;            // the scenario's values over the init preset
    std::vector<Event> events;
};

float Item(int k, int items) { return float(k) / float(items - 1); }

std::vector<Case> Scenarios()
{
    std::vector<Case> cases;
    auto add = [&](std::string name, NamedValues values, std::vector<Event> events) {
        cases.push_back({std::move(name), false, std::move(values), std::move(events)});
    };
    const auto chord = Chord({48, 55, 64});
    // Line modes and, with two lines, the ring and noise modes; waveform pairs vary along.
    const int waves[][4] = {{0, 1, 2, 3}, {3, 4, 5, 0}, {6, 7, 1, 3}, {8, 2, 0, 5}};
    for (int mode = 0; mode < 4; ++mode)
        for (int ring = 0; ring < (mode >= 2 ? 3 : 1); ++ring)
        {
            const int* w = waves[(mode + ring) % 4];
            add("line mode " + std::to_string(mode) + ", mod mode " + std::to_string(ring),
                {{"LineMode", Item(mode, 4)},
                 {"ModMode", Item(ring, 3)},
                 {"ModAmount", 0.7f},
                 {"Osc1_WaveA", Item(w[0], 9)},
                 {"Osc1_WaveB", Item(w[1], 9)},
                 {"Osc2_WaveA", Item(w[2], 9)},
                 {"Osc2_WaveB", Item(w[3], 9)},
                 {"Osc1_DCWBase", 0.4f},
                 {"Osc2_DCWBase", 0.6f},
                 {"Osc1_DCWEGDepth", 0.8f},
                 {"Osc2_DCWEGDepth", 0.3f},
                 {"Osc1_PitchEGDepth", 0.55f},
                 {"Line2DetuneSemi", 0.6f},
                 {"NoiseGenerator_NoiseLevel", 0.3f}},
                chord);
        }
    // The double sine beside another waveform (the oversampled pair).
    add("double sine pair", {{"LineMode", Item(2, 4)}, {"Osc1_WaveA", Item(3, 9)}, {"Osc1_WaveB", Item(0, 9)},
                             {"Osc2_WaveA", Item(1, 9)}, {"Osc2_WaveB", Item(3, 9)}, {"Osc1_DCWBase", 0.7f}},
        chord);
    // Envelope modes of every envelope of both lines.
    const char* kinds[] = {"eight-stage", "ADSR", "multi-point"};
    for (int kind = 0; kind < 3; ++kind)
    {
        NamedValues values = {{"LineMode", Item(2, 4)}, {"Osc1_DCWEGDepth", 0.9f}, {"Osc2_DCWEGDepth", 0.2f},
                              {"Osc1_PitchEGDepth", 0.6f}, {"Osc2_PitchEGDepth", 0.4f}};
        for (const std::string line : {"Osc1_", "Osc2_"})
        {
            for (const char* env : {"PitchEGMode", "DCWEGMode", "AMPEGMode", "MODEGMode"})
                values[line + env] = Item(kind, 3);
            // Multi-point shapes: up, down to a held level.
            for (int f = 1; f <= 4; ++f)
            {
                const std::string function = line + "Function" + std::to_string(f) + "_Point";
                values[function + "X1"] = 0.1f;
                values[function + "Y1"] = 1.0f;
                values[function + "X2"] = 0.6f;
                values[function + "Y2"] = 0.7f;
            }
            // Eight-stage shapes: a rise, a fall to a sustained level, a release.
            for (const char* env : {"Pitch", "DCW", "AMP", "MOD"})
            {
                const std::string stage = line + "MSEG" + env + "Stage";
                values[stage + "1_Level"] = 0.99f;
                values[stage + "1_Rate"] = 0.8f;
                values[stage + "2_Level"] = 0.5f;
                values[stage + "2_Rate"] = 0.6f;
                values[stage + "3_Rate"] = 0.7f;
            }
            for (const char* env : {"PitchEG", "DCWEG", "AMPEG", "MODEG"})
            {
                values[line + env + "SustainStage"] = 2.0f / 7.0f;
                values[line + env + "EndStage"] = 2.0f / 6.0f;
            }
        }
        add(std::string("envelopes ") + kinds[kind], values, chord);
    }
    add("unison of 3", {{"UnisonVoices", Item(2, 8)}, {"UnisonDetuneAmount", 0.4f}, {"LineMode", Item(2, 4)}},
        Chord({52, 59}));
    add("unison of 4", {{"UnisonVoices", Item(3, 8)}, {"UnisonDetuneAmount", 0.8f}}, Chord({45}));
    add("glide", {{"PolyVoices", 0.0f}, {"Portamento", 0.45f}},
        {Note(0, 48), Note(60, 60), Off(60, 48), Note(140, 55), Off(140, 60), Off(280, 55)});
    add("mono retrigger", {{"PolyVoices", 0.0f}, {"PolyMode", 1.0f}, {"Osc1_DCWEGDepth", 0.9f}},
        {Note(0, 57), Note(70, 57, 60), Off(70, 57), Note(150, 64), Off(220, 64), Note(230, 57, 120), Off(300, 57)});
    add("aftertouch", {{"LineMode", Item(2, 4)}},
        {Note(0, 60), Set(40, "VST3_AfterTouch", 0.4f), Set(120, "VST3_AfterTouch", 1.0f),
         Set(200, "VST3_AfterTouch", 0.0f), Off(280, 60)});
    // The vibrato read from a block on and left again while a note sounds (its phase runs on
    // unread); the arpeggiator switched on and off while keys are held.
    add("vibrato depth changed", {{"VibratoRate", 0.6f}},
        {Note(0, 60), Set(90, "VibratoDepth", 0.5f), Set(170, "VibratoDepth", 0.0f), Set(230, "VibratoDepth", 0.3f),
         Off(280, 60)});
    add("arpeggiator switched", {{"LineMode", Item(2, 4)}},
        {Note(0, 48), Note(0, 55), Note(0, 64), Set(60, "ArpSeq_ArpSeqMode", 1.0f), Set(180, "ArpSeq_ArpSeqMode", 0.0f),
         Off(280, 48), Off(280, 55), Off(280, 64)});
    add("bend", {{"BendRange", 0.5f}},
        {Note(0, 60), Note(0, 67), Set(40, "VST3_PitchBend", 0.9f), Set(120, "VST3_PitchBend", 0.1f),
         Set(200, "VST3_PitchBend", 0.5f), Off(280, 60), Off(280, 67)});
    // Every voice in turn: 34 keys one block apart (the last two take the oldest voices), short
    // releases that end while other voices sound, freed voices taken again, the last tails ending.
    {
        std::vector<Event> events;
        for (int k = 0; k < 34; ++k)
            events.push_back(Note(k, uint8_t(36 + k), uint8_t(60 + k)));
        for (int k = 0; k < 16; ++k)
            events.push_back(Off(100, uint8_t(36 + k)));
        for (int k = 0; k < 8; ++k)
            events.push_back(Note(160 + k, uint8_t(80 + k)));
        for (int k = 16; k < 34; ++k)
            events.push_back(Off(220, uint8_t(36 + k)));
        for (int k = 0; k < 8; ++k)
            events.push_back(Off(240 + 5 * k, uint8_t(80 + k)));
        events.push_back(Note(330, 60));
        events.push_back(Off(370, 60));
        add("every voice, stealing, tails ending",
            {{"PolyVoices", 1.0f}, {"LineMode", Item(2, 4)}, {"Osc1_AMPEGADSRRelease", 0.03f},
             {"Osc2_AMPEGADSRRelease", 0.05f}},
            events);
    }
    // Matrix routes switched on and off while notes sound: LFO 1 to line 1's DCW, velocity to line
    // 1's pitch, line 1's DCW envelope to the rate of its amplitude envelope.
    {
        const char* routes[] = {"Modulations_ControlDst6_ControlSrc10_Amount", "Modulations_ControlDst12_ControlSrc5_Amount",
                                "Modulations_AudioDst5_AudioSrc3_Amount"};
        std::vector<Event> events = Chord({48, 55, 64});
        for (const char* route : routes)
        {
            events.push_back(Set(80, route, 0.8f));
            events.push_back(Set(200, route, 0.5f)); // amount 0
        }
        add("matrix routes switched", {{"LineMode", Item(2, 4)}, {"Osc1_DCWEGDepth", 0.8f}}, events);
    }
    // Every effect type in rack slot 1, mostly wet.
    for (int type = 1; type < 10; ++type)
        add("effect " + std::to_string(type), {{"FX1_ModuleType", Item(type, 10)}, {"LineMode", Item(2, 4)}},
            Chord({50, 57, 62}));
    // The chorus beyond its defaults: stereo with three voices, the high-pass alone in the loop and
    // inverted feedback; two voices in mono with no loop filter.
    add("chorus stereo", {{"FX1_ModuleType", Item(3, 10)}, {"FX1_Chorus_StereoMode", 1.0f},
                          {"FX1_Chorus_Voices", Item(2, 3)}, {"FX1_Chorus_LPFOn", 0.0f}, {"FX1_Chorus_HPFOn", 1.0f},
                          {"FX1_Chorus_HPFfc", 0.05f}, {"FX1_Chorus_Feedback", 0.6f}, {"FX1_Chorus_FBPolarity", 1.0f}},
        Chord({50, 57, 62}));
    add("chorus two voices", {{"FX1_ModuleType", Item(3, 10)}, {"FX1_Chorus_Voices", Item(1, 3)},
                              {"FX1_Chorus_LPFOn", 0.0f}, {"FX1_Chorus_Depth", 0.8f}, {"FX1_Chorus_Delay", 0.05f}},
        Chord({45, 52}));
    // The chorus's delay, depth, feedback and mix moved, one at a time, after each has settled.
    add("chorus settings moved", {{"FX1_ModuleType", Item(3, 10)}, {"FX1_Chorus_Feedback", 0.3f}},
        {Note(0, 50), Note(0, 57), Set(60, "FX1_Chorus_Delay", 0.7f), Set(130, "FX1_Chorus_Depth", 0.9f),
         Set(200, "FX1_Chorus_Feedback", 0.8f), Set(250, "FX1_Dry_Wet", 0.2f), Set(320, "FX1_Chorus_Delay", 0.1f),
         Off(360, 50), Off(360, 57)});
    // The master volume over a stereo chorus of one voice: settled, moving, settled again.
    add("master volume over the chorus", {{"FX1_ModuleType", Item(3, 10)}, {"FX1_Chorus_StereoMode", 1.0f}},
        {Note(0, 50), Note(0, 57), Set(100, "MasterVolume", 0.6f), Set(250, "MasterVolume", 0.85f), Off(360, 50),
         Off(360, 57)});
    // The output converter bypassed while a chord sounds, then in again.
    add("converter bypassed", {{"LumoDAC_Bypass", 1.0f}},
        {Note(0, 50), Note(0, 57), Set(200, "LumoDAC_Bypass", 0.0f), Off(320, 50), Off(320, 57)});
    // The lines' own outputs through their own converters into the rack.
    add("lines routed apart", {{"FX_Routing", 1.0f}, {"LineMode", Item(2, 4)}, {"Osc2_Pan", 0.8f}}, Chord({50, 57, 62}));
    return cases;
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const std::string& name : FactoryPresetNames())
        cases.push_back({"preset " + name, true, {}, Chord({57, 64, 69})});
    for (Case& c : Scenarios())
        cases.push_back(std::move(c));
    return cases;
}

struct Render
{
    std::vector<float> left, right;
    bool ok = false;
    std::string error;
};

Render RenderCase(EngineLibrary& library, const Case& c)
{
    Render r;
    EngineHost host(library);
    // Every sample a block returns is its own: nothing may come from the buffers' last contents.
    host.mPoisonOutputs = true;
    if (!host.Initialize())
    {
        r.error = "Initialize failed";
        return r;
    }
    host.SetUp(48000.0f);
    NamedValues values;
    const std::string file = c.preset ? FactoryBankFolder() + "/" + c.name.substr(7) : InitPresetPath();
    if (!ReadPresetValues(file, values, &r.error))
        return r;
    for (const auto& [name, value] : c.values)
        values[name] = value;
    values["PolyMaxAllowedCPU"] = 0.0f; // the CPU limiter measures time: off, so renders repeat
    if (!c.preset)
        values[EngineParameterName(host, EngineIndex::kFx1 + EngineIndex::kFxDryWet)] = 0.7f;
    size_t unknown = 0;
    const auto& names = library.ParameterNames();
    const auto engineValues = EngineValues(names, values, &unknown);
    for (const auto& [name, value] : c.values)
        if (std::none_of(names.begin(), names.end(), [&name = name](const auto& n) { return n.first == name; }))
        {
            r.error = "the engine has no parameter " + name;
            return r;
        }
    host.LoadPreset(engineValues);
    host.RenderBlocks(4);
    host.ClearAudio();
    for (int block = 0; block < kBlocks; ++block)
    {
        for (const Event& e : c.events)
        {
            if (e.block != block)
                continue;
            if (e.parameter == nullptr)
                host.Midi(e.status, e.data1, e.data2);
            else
                for (const auto& [name, index] : names)
                    if (name == e.parameter)
                        host.SetParameter(index, e.value);
        }
        host.RenderBlock();
    }
    r.left = host.Left();
    r.right = host.Right();
    // (The comparisons below would pass over a NaN.)
    const auto finite = [](const std::vector<float>& v) {
        return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
    };
    if (!finite(r.left) || !finite(r.right))
    {
        r.error = "a sample that is not a finite number (one the block left unwritten?)";
        return r;
    }
    r.ok = true;
    return r;
}

uint64_t Hash(const Render& r)
{
    uint64_t h = 1469598103934665603ull;
    for (const auto* channel : {&r.left, &r.right})
        for (float x : *channel)
        {
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            for (int b = 0; b < 4; ++b)
            {
                h ^= (bits >> (8 * b)) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    return h;
}

double Peak(const Render& r)
{
    double p = 0.0;
    for (const auto* channel : {&r.left, &r.right})
        for (float x : *channel)
            p = std::max(p, double(std::fabs(x)));
    return p;
}

// Samples spread over the render, left and right in turn.
std::vector<float> Excerpt(const Render& r)
{
    std::vector<float> e;
    const size_t n = r.left.size();
    for (int k = 0; k < kExcerpt && n > 0; ++k)
    {
        const size_t i = (size_t(k) * 2 + 1) * n / (2 * kExcerpt);
        e.push_back(k % 2 == 0 ? r.left[i] : r.right[i]);
    }
    return e;
}

struct Reference
{
    uint64_t hash = 0;
    double peak = 0.0;
    std::vector<float> excerpt;
};

std::string ReferencesPath() { return std::string(LUMO_SOURCE_DIR) + "/tests/engine_core/EngineReferences.txt"; }

// Lines: name <tab> hash <tab> peak <tab> samples separated by spaces.
std::map<std::string, Reference> ReadReferences()
{
    std::map<std::string, Reference> out;
    std::ifstream in(ReferencesPath());
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, hash, peak, samples;
        std::getline(fields, name, '\t');
        std::getline(fields, hash, '\t');
        std::getline(fields, peak, '\t');
        std::getline(fields, samples);
        Reference ref;
        ref.hash = std::strtoull(hash.c_str(), nullptr, 16);
        ref.peak = std::strtod(peak.c_str(), nullptr);
        std::istringstream values(samples);
        float x;
        while (values >> x)
            ref.excerpt.push_back(x);
        out[name] = ref;
    }
    return out;
}

std::string FormatReference(const std::string& name, const Render& r)
{
    std::ostringstream line;
    char text[64];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(Hash(r)));
    line << name << '\t' << text << '\t';
    std::snprintf(text, sizeof(text), "%.9g", Peak(r));
    line << text << '\t';
    for (float x : Excerpt(r))
    {
        std::snprintf(text, sizeof(text), "%.9g ", double(x));
        line << text;
    }
    return line.str();
}

const char* Env(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : nullptr;
}

class EngineReference : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mLibrary.IsLoaded()) << mLibrary.Error(); }
    EngineLibrary mLibrary;
};

// A seed of 0 is the wall clock's low bits: under the fixed clock every generator seeded so (the
// arpeggiator's step chances, the LFOs' random shapes) starts alike, and renders repeat.
TEST(ClockSeed, IsTheWallClocksLowBits)
{
    EXPECT_EQ(Corvane::dsp::XorShift32(0).State(), uint32_t(uint64_t(kLumoTestWallClockStart) * 1000000000u));
}

TEST_F(EngineReference, RendersRepeat)
{
    // Without this the comparisons below would mean nothing.
    const Case c = Scenarios()[4];
    const Render a = RenderCase(mLibrary, c);
    const Render b = RenderCase(mLibrary, c);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_GT(Peak(a), 0.01);
    EXPECT_EQ(Hash(a), Hash(b));
}

TEST_F(EngineReference, EveryCaseSoundsAsItsReference)
{
    const std::vector<Case> cases = AllCases();
    ASSERT_GE(cases.size(), 40u);
    std::unique_ptr<EngineLibrary> other;
    if (const char* path = Env("LUMO_REFERENCE_ENGINE"))
    {
        other = std::make_unique<EngineLibrary>(path);
        ASSERT_TRUE(other->IsLoaded()) << other->Error();
    }
    if (Env("LUMO_UPDATE_REFERENCES") != nullptr)
    {
        // From the other library when one is named (e.g. main's, while this build differs).
        EngineLibrary& source = other ? *other : mLibrary;
        std::ofstream out(ReferencesPath());
        out << "# Reference renders of the engine: written by test_engine_reference with LUMO_UPDATE_REFERENCES=1.\n"
               "# name\thash of the render\tpeak\tsamples spread over the render\n";
        for (const Case& c : cases)
        {
            const Render r = RenderCase(source, c);
            ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
            out << FormatReference(c.name, r) << '\n';
        }
        GTEST_SKIP() << "references written to " << ReferencesPath();
    }

    const auto references = ReadReferences();
    int identical = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Render r = RenderCase(mLibrary, c);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_GT(Peak(r), 1e-4) << "silent";
        if (other)
        {
            const Render ref = RenderCase(*other, c);
            ASSERT_TRUE(ref.ok) << ref.error;
            ASSERT_EQ(ref.left.size(), r.left.size());
            double largest = 0.0;
            for (size_t i = 0; i < r.left.size(); ++i)
                largest = std::max({largest, double(std::fabs(r.left[i] - ref.left[i])),
                                    double(std::fabs(r.right[i] - ref.right[i]))});
            EXPECT_LE(largest, kTolerance * Peak(ref));
            if (largest == 0.0)
                ++identical;
            else
                std::printf("%s: largest difference %.1f dB of the peak\n", c.name.c_str(),
                            20.0 * std::log10(largest / Peak(ref)));
            continue;
        }
        const auto it = references.find(c.name);
        if (it == references.end())
        {
            ADD_FAILURE() << "no reference: after an intended change of sound, or for a new factory preset, run "
                             "the test with LUMO_UPDATE_REFERENCES=1";
            continue;
        }
        const Reference& ref = it->second;
        if (Hash(r) == ref.hash)
        {
            ++identical;
            continue;
        }
        const std::vector<float> excerpt = Excerpt(r);
        ASSERT_EQ(excerpt.size(), ref.excerpt.size());
        double largest = std::fabs(Peak(r) - ref.peak);
        for (size_t i = 0; i < excerpt.size(); ++i)
            largest = std::max(largest, double(std::fabs(excerpt[i] - ref.excerpt[i])));
        EXPECT_LE(largest, kTolerance * ref.peak)
            << "the render differs from its reference; after an intended change of sound (or of the factory "
               "presets or defaults) rewrite the references with LUMO_UPDATE_REFERENCES=1";
        std::printf("%s: not identical, largest difference of the stored samples %.1f dB of the peak\n",
                    c.name.c_str(), largest > 0.0 ? 20.0 * std::log10(largest / ref.peak) : -999.0);
    }
    std::printf("%d of %zu renders identical to their references\n", identical, cases.size());
}

} // namespace
} // namespace Corvane::Test
