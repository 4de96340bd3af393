// Host automation through the processor interface: any parameter at any value a host can send
// (random values, both ends of the range, the points of step grids), changed before blocks of 1
// to 64 frames at every supported sample rate while a chord is held. Whatever the values, the
// engine renders only finite samples. Seeded: a failure names its seed, rate and block, and
// LUMO_AUTOMATION_SEED runs another seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/AudioTestUtils.h"
#include "tests/common/HostAutomation.h"
#include "tests/engine_core/EngineHost.h"

namespace Corvane::Test {
namespace {

using namespace Processor;

constexpr int kBlocksPerRate = 500;
constexpr int kMaxChangesPerBlock = 10;

// A normalised value as hosts send them: anywhere in the range, an end, or a step of a grid of
// 2 to 33 points (every step of a stepped parameter of that many steps).
float AutomationValue(std::mt19937& random)
{
    switch (std::uniform_int_distribution<int>(0, 9)(random))
    {
    case 0: return 0.0f;
    case 1: return 1.0f;
    case 2:
    case 3:
    case 4:
    {
        const int points = std::uniform_int_distribution<int>(2, 33)(random);
        return float(std::uniform_int_distribution<int>(0, points - 1)(random)) / float(points - 1);
    }
    default: return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    }
}

struct Change
{
    uint32_t index;
    float value;
};

std::string Describe(const std::vector<Change>& recent, EngineHost& host)
{
    std::map<uint32_t, std::string> names;
    for (const auto& [name, index] : host.ParameterNames())
        names[index] = name;
    std::ostringstream out;
    out << "last changes:";
    for (const Change& c : recent)
        out << "\n  " << c.index << " " << names[c.index] << " = " << c.value;
    return out.str();
}

TEST(EngineAutomation, AnyParameterAtAnyValueKeepsEverySampleFinite)
{
    EngineLibrary library;
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    const uint32_t seed = AutomationSeed(15u);
    for (const double supported : kSupportedRates)
    {
        const float rate = float(supported);
        EngineHost host(library);
        ASSERT_TRUE(host.Initialize());
        const uint32_t block = host.SetUp(rate);
        std::vector<uint32_t> automatable;
        for (uint32_t i = 0; i < host.Processor()->GetParameterCount(); ++i)
        {
            ParameterInfo info{};
            info.mType = ParameterType::kValue; // the engine writes only a data parameter's type
            if (i != EngineIndex::kPresetLoading && host.Processor()->GetParameterInfo(i, &info) &&
                info.mType == ParameterType::kValue)
                automatable.push_back(i);
        }
        ASSERT_GT(automatable.size(), 6000u);
        host.LoadPreset(InitPatch());
        for (uint8_t note : kHeldChord)
            host.Midi(0x90, note, 100);

        std::mt19937 random(seed + uint32_t(rate));
        std::uniform_int_distribution<size_t> anyParameter(0, automatable.size() - 1);
        std::vector<Change> recent;
        host.mKeepAudio = false;
        for (int b = 0; b < kBlocksPerRate; ++b)
        {
            const int changes = std::uniform_int_distribution<int>(0, kMaxChangesPerBlock)(random);
            for (int c = 0; c < changes; ++c)
            {
                const Change change{automatable[anyParameter(random)], AutomationValue(random)};
                host.SetParameter(change.index, change.value);
                recent.push_back(change);
            }
            if (recent.size() > 40)
                recent.erase(recent.begin(), recent.end() - 40);
            // Now and then a note of the chord is struck again over the held ones.
            if (b % 97 == 96)
                host.Midi(0x90, kHeldChord[size_t(b) % std::size(kHeldChord)], 90);
            const uint32_t frames =
                b % 11 == 0 ? block : std::uniform_int_distribution<uint32_t>(1, std::min(block, 64u))(random);
            host.RenderFrames(frames);
            for (uint32_t i = 0; i < frames; ++i)
                if (!std::isfinite(host.BlockLeft()[i]) || !std::isfinite(host.BlockRight()[i]))
                    FAIL() << "seed " << std::hex << seed << std::dec << ", rate " << rate << ", block " << b
                           << " of " << frames << " frames, frame " << i << ": " << host.BlockLeft()[i] << " "
                           << host.BlockRight()[i] << "\n"
                           << Describe(recent, host);
        }
    }
}

// The voices' copies of an LFO (poly mode) take the host's normalized values as the shared LFO
// does. Read as plain values, the lowest key-tracking centre and amount (1 Hz, 0 %) became 0 Hz and
// 0: the key-tracking factor 0 x log2(0) turned the phase NaN, and the matrix passed it on.
TEST(EngineAutomation, PolyLfoWithKeyTrackingAtItsLowestStaysFinite)
{
    EngineLibrary library;
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
    EngineHost host(library);
    ASSERT_TRUE(host.Initialize());
    host.SetUp(48000.0f);
    std::map<std::string, uint32_t> index;
    for (const auto& [name, i] : host.ParameterNames())
        index[name] = i;
    // LFO 1, one copy per voice, moves line 1's pan.
    host.LoadPreset(InitPatch({{index.at("LFO1_MonoPoly"), 1.0f},
                               {index.at("Modulations_ControlDst10_ControlSrc10_Amount"), 1.0f},
                               {index.at("LFO1_KbTracking"), 1.0f},
                               {index.at("LFO1_KbTrackingAmount"), 0.0f},
                               {index.at("LFO1_KbTrackingFreq"), 0.0f}}));
    host.Midi(0x90, 60, 100);
    host.RenderBlocks(200);
    const auto finite = [](float x) { return std::isfinite(x); };
    EXPECT_TRUE(std::all_of(host.Left().begin(), host.Left().end(), finite));
    EXPECT_TRUE(std::all_of(host.Right().begin(), host.Right().end(), finite));
    EXPECT_GT(Peak(host.Left()), 0.01);
}

} // namespace
} // namespace Corvane::Test
