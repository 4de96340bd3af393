// A held note follows each of its routes: for every destination that macro 1 moves audibly (the
// note sounds otherwise with the macro elsewhere), the macro moved under the held note moves its
// sound from the next block on. A voice keeps what it computed from its routes over the blocks in
// which nothing feeds the destinations it reads: a destination it reads that is not known as such
// would hold it still. On the engine linked in, the fixed wall clock seeding each instance's random
// generators alike (the patch plays noise), so that a route that changes nothing renders the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LumoProcessorFactory.h"
#include "tests/engine_core/EngineHost.h"

namespace Corvane::Test {
namespace {

constexpr float kRate = 48000.0f;

// Both lines with their envelopes in ADSR mode and their depths (the mod envelopes on the lines'
// pans), the ring, three unison voices, a vibrato and noise, so that most of what a voice reads
// from the matrix is heard.
const std::pair<const char*, float> kPatch[] = {
    {"LineMode", 2.0f / 3.0f}, {"ModMode", 0.5f}, {"ModAmount", 0.3f}, {"UnisonVoices", 2.0f / 7.0f},
    {"UnisonDetuneAmount", 0.3f}, {"VibratoDepth", 0.2f}, {"VibratoRate", 0.3f},
    {"NoiseGenerator_NoiseLevel", 0.3f}, {"Osc1_DCWBase", 0.4f}, {"Osc2_DCWBase", 0.3f},
    {"Osc1_DCWEGDepth", 0.7f}, {"Osc2_DCWEGDepth", 0.6f}, {"Osc1_PitchEGDepth", 0.55f},
    {"Osc2_PitchEGDepth", 0.55f}, {"Osc1_DCWEGADSRSustain", 0.5f}, {"Osc2_DCWEGADSRSustain", 0.5f},
    {"Osc1_PitchEGADSRSustain", 0.5f}, {"Osc2_PitchEGADSRSustain", 0.5f}, {"Osc1_MODEGADSRSustain", 0.5f},
    {"Osc2_MODEGADSRSustain", 0.5f}, {"Osc1_WaveA", 0.3f}, {"Osc2_WaveA", 0.5f}, {"Osc1_AMPEGLevel", 0.6f},
    {"Osc2_AMPEGLevel", 0.6f}, {"Osc1_PitchEGMode", 0.5f}, {"Osc2_PitchEGMode", 0.5f}, {"Osc1_DCWEGMode", 0.5f},
    {"Osc2_DCWEGMode", 0.5f}, {"Osc1_MODEGMode", 0.5f}, {"Osc2_MODEGMode", 0.5f},
    {"Osc1_Function4_MonoPoly", 1.0f}, {"Osc2_Function4_MonoPoly", 1.0f},
    {"Modulations_ControlDst10_AudioSrc7_Amount", 0.9f}, {"Modulations_ControlDst11_AudioSrc8_Amount", 0.1f}};

class HeldNote : public ::testing::Test
{
protected:
    // The last 0.1 s of a note held 0.3 s with macro 1 routed at +50 % into `route` (switched on by
    // `activated`), the macro at `start` and at `moved` from 0.15 s on.
    std::vector<float> Play(uint32_t route, uint32_t activated, float start, float moved)
    {
        EngineLibrary library(new Processor::LumoProcessorFactory);
        EngineHost host(library);
        EXPECT_TRUE(host.Initialize());
        host.SetUp(kRate);
        std::vector<std::pair<uint32_t, float>> values;
        for (const auto& [name, value] : kPatch)
        {
            const auto it = mIndices.find(name);
            EXPECT_NE(it, mIndices.end()) << name;
            if (it != mIndices.end())
                values.emplace_back(it->second, value);
        }
        values.emplace_back(route, 0.75f);
        values.emplace_back(activated, 1.0f);
        values.emplace_back(kMacro1, start);
        host.LoadPreset(InitPatch(values));
        host.ClearAudio();
        host.Midi(0x90, 57, 110);
        const uint32_t half = uint32_t(0.15f * kRate / float(host.BlockSize()));
        host.RenderBlocks(half);
        host.SetParameter(kMacro1, moved);
        host.RenderBlocks(half);
        const std::vector<float>& left = host.Left();
        const size_t from = left.size() * 2 / 3;
        return std::vector<float>(left.begin() + long(from), left.end());
    }

    static constexpr uint32_t kMacro1 = 31;
    std::map<std::string, uint32_t> mIndices;
};

TEST_F(HeldNote, FollowsEveryRouteThatChangesItsSound)
{
    EngineLibrary library(new Processor::LumoProcessorFactory);
    const auto names = library.ParameterNames();
    mIndices.insert(names.begin(), names.end());
    const float before = 0.6f, after = 0.9f; // macro 1 at +20 and +80
    int audible = 0;
    for (const auto& [name, index] : names)
    {
        const std::string suffix = "_ControlSrc1_Amount"; // macro 1's route into a destination
        if (name.rfind("Modulations_", 0) != 0 || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        SCOPED_TRACE(name);
        const auto activated = mIndices.find(name.substr(0, name.size() - 6) + "Activated");
        ASSERT_NE(activated, mIndices.end());
        const std::vector<float> held = Play(index, activated->second, before, before);
        if (held == Play(index, activated->second, after, after))
            continue;
        ++audible;
        EXPECT_NE(held, Play(index, activated->second, before, after)) << "the held note kept the macro where it was";
    }
    // The master volume, the lines' levels, DCW, pitches, pans and envelope depths, the tunings
    // and detunes, the unison, vibrato, ring and noise.
    EXPECT_GE(audible, 25) << "macro 1 moves the sound through its routes";
}

} // namespace
} // namespace Corvane::Test
