// The product bundle plays: through the headless host, the init patch sounds a held note at its
// pitch; the same performance gives the same audio in host blocks of varying sizes, and after a
// state round trip into a fresh instance.

#include "ProductBundle.h"

#include "tests/common/AudioTestUtils.h"
#include "tools/host/Vst3Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Corvane::Host::MidiMessage;
using Corvane::Host::Vst3Module;
using Corvane::Host::Vst3Plugin;

namespace
{
constexpr double kRate = 48000.0;
constexpr int32_t kMaxBlock = 512;
constexpr int kFrames = 48000;   // one second: the note held for 0.75 s, then released

// Renders the performance in blocks whose sizes cycle through `inBlocks`.
std::vector<float> Render(Vst3Plugin& ioPlugin, uint8_t inNote, const std::vector<int32_t>& inBlocks)
{
    std::vector<float> left;
    std::vector<float> blockLeft(kMaxBlock), blockRight(kMaxBlock);
    float* outputs[] = {blockLeft.data(), blockRight.data()};
    const int noteOff = kFrames * 3 / 4;
    size_t next = 0;
    for (int done = 0; done < kFrames;)
    {
        const int32_t frames = std::min<int32_t>(inBlocks[next++ % inBlocks.size()], kFrames - done);
        std::vector<MidiMessage> midi;
        if (done == 0)
            midi.push_back({0, {0x90, inNote, 100}});
        if (noteOff >= done && noteOff < done + frames)
            midi.push_back({noteOff - done, {0x80, inNote, 0}});
        if (!ioPlugin.Process(midi, {}, outputs, frames))
            return {};
        left.insert(left.end(), blockLeft.begin(), blockLeft.begin() + frames);
        done += frames;
    }
    return left;
}

std::unique_ptr<Vst3Plugin> Prepared(Vst3Module& inModule)
{
    std::string error;
    auto plugin = Vst3Plugin::Create(inModule, nullptr, &error);
    EXPECT_TRUE(plugin) << error;
    if (plugin && !plugin->Prepare(kRate, kMaxBlock, &error))
    {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return plugin;
}

double LargestDifference(const std::vector<float>& inA, const std::vector<float>& inB)
{
    double largest = 0.0;
    for (size_t i = 0; i < std::min(inA.size(), inB.size()); ++i)
        largest = std::max(largest, double(std::fabs(inA[i] - inB[i])));
    return largest;
}
} // namespace

TEST(ProductRender, InitPatchPlaysTheNoteAtItsPitch)
{
    std::string error;
    auto module = Vst3Module::Load(ProductTest::ProductBundle(), &error);
    ASSERT_TRUE(module) << error;
    for (const auto& [note, frequency] : {std::pair<uint8_t, double>{57, 220.0}, {69, 440.0}})
    {
        SCOPED_TRACE(int(note));
        auto plugin = Prepared(*module);
        ASSERT_TRUE(plugin);
        const std::vector<float> left = Render(*plugin, note, {kMaxBlock});
        ASSERT_EQ(left.size(), size_t(kFrames));
        // The held part, past the attack.
        const std::vector<float> held(left.begin() + 4800, left.begin() + 33600);
        EXPECT_GT(Corvane::Test::Rms(held), 0.003) << "not audible";
        EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings(held, kRate), frequency, frequency * 0.02);
        Corvane::Test::WriteWav(Corvane::Test::TestAudioPath("product-init-note-" + std::to_string(note)),
                                {1, int(kRate), left});
    }
}

TEST(ProductRender, BlockSizesAndStateRoundTripGiveTheSameAudio)
{
    std::string error;
    auto module = Vst3Module::Load(ProductTest::ProductBundle(), &error);
    ASSERT_TRUE(module) << error;

    auto fixed = Prepared(*module);
    ASSERT_TRUE(fixed);
    const std::vector<float> reference = Render(*fixed, 64, {kMaxBlock});
    ASSERT_EQ(reference.size(), size_t(kFrames));
    ASSERT_GT(Corvane::Test::Rms(reference), 0.003);

    auto varying = Prepared(*module);
    ASSERT_TRUE(varying);
    const std::vector<float> uneven = Render(*varying, 64, {1, 13, 44, 512, 100, 7});
    ASSERT_EQ(uneven.size(), size_t(kFrames));
    EXPECT_LT(LargestDifference(reference, uneven), 1e-5);

    std::vector<uint8_t> state;
    ASSERT_TRUE(fixed->GetState(state));
    auto restored = Prepared(*module);
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->SetState(state));
    const std::vector<float> again = Render(*restored, 64, {kMaxBlock});
    ASSERT_EQ(again.size(), size_t(kFrames));
    // The restored instance settles on the same values as the original: the same samples.
    EXPECT_EQ(LargestDifference(reference, again), 0.0);
}
