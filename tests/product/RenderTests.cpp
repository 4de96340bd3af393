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
constexpr double kRenderTestsRate = 48000.0;
constexpr int32_t kMaxBlock = 512;
constexpr int kFrames = 48000;   // one second: the note held for 0.75 s, then released

// A host parameter set to a normalised value at a frame of the performance.
struct FrameChange
{
    Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
    int frame = 0;
    double value = 0.0;
};

// Renders the performance in blocks whose sizes cycle through `inBlocks`.
std::vector<float> Render(Vst3Plugin& ioPlugin, uint8_t inNote, const std::vector<int32_t>& inBlocks,
                          const std::vector<FrameChange>& inChanges = {})
{
    std::vector<float> left;
    const int32_t longest = std::max(kMaxBlock, *std::max_element(inBlocks.begin(), inBlocks.end()));
    std::vector<float> blockLeft(static_cast<size_t>(longest)), blockRight(static_cast<size_t>(longest));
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
        std::vector<Corvane::Host::ParameterChange> changes;
        for (const FrameChange& change : inChanges)
            if (change.frame >= done && change.frame < done + frames)
                changes.push_back({change.id, change.frame - done, change.value});
        if (!ioPlugin.Process(midi, changes, outputs, frames))
            return {};
        left.insert(left.end(), blockLeft.begin(), blockLeft.begin() + frames);
        done += frames;
    }
    return left;
}

std::unique_ptr<Vst3Plugin> Prepared(Vst3Module& inModule, int32_t inMaxBlock = kMaxBlock)
{
    std::string error;
    auto plugin = Vst3Plugin::Create(inModule, nullptr, &error);
    EXPECT_TRUE(plugin) << error;
    if (plugin && !plugin->Prepare(kRenderTestsRate, inMaxBlock, &error))
    {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return plugin;
}

Steinberg::Vst::ParamID FindParamByTitle(Steinberg::Vst::IEditController& inController, const std::string& inTitle)
{
    for (Steinberg::int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        if (inController.getParameterInfo(i, info) != Steinberg::kResultOk)
            continue;
        std::string title;
        for (const Steinberg::char16* c = info.title; *c != 0; ++c)
            title.push_back(char(*c));
        if (title == inTitle)
            return info.id;
    }
    return Steinberg::Vst::kNoParamId;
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
        EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings(held, kRenderTestsRate), frequency, frequency * 0.02);
        Corvane::Test::WriteWav(Corvane::Test::TestAudioPath("product-init-note-" + std::to_string(note)),
                                {1, int(kRenderTestsRate), left});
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

// Offline renders and hosts with large buffers send blocks longer than the engine takes at once:
// they sound exactly as the same performance sent in blocks of the pieces' sizes, with notes and
// parameter points inside any piece of a long block at their frames (points are ramps from the
// start of the block that carries them, so the partitions must match).
TEST(ProductRender, HostBlocksLongerThanTheEngineTakesPlayInPieces)
{
    std::string error;
    auto module = Vst3Module::Load(ProductTest::ProductBundle(), &error);
    ASSERT_TRUE(module) << error;

    constexpr int32_t kPiece = 4096;
    auto pieceBlocks = Prepared(*module, kPiece);
    ASSERT_TRUE(pieceBlocks);
    const Steinberg::Vst::ParamID volume = FindParamByTitle(*pieceBlocks->GetController(), "Master Volume");
    ASSERT_NE(volume, Steinberg::Vst::kNoParamId);
    // The volume drops inside the second piece of the first long block and rises inside the third
    // piece of the third; the note ends inside the fourth piece of the third.
    const std::vector<FrameChange> changes{{volume, 6000, 0.3}, {volume, 29000, 0.9}};
    const std::vector<float> reference = Render(
        *pieceBlocks, 64, {kPiece, kPiece, 1808, kPiece, kPiece, 1808, kPiece, kPiece, kPiece, kPiece, kPiece, 1, kPiece, 3423},
        changes);
    ASSERT_EQ(reference.size(), size_t(kFrames));

    constexpr int32_t kLongest = 16384;
    auto longBlocks = Prepared(*module, kLongest);
    ASSERT_TRUE(longBlocks);
    const std::vector<float> pieces = Render(*longBlocks, 64, {10000, 10000, kLongest, 4097}, changes);
    ASSERT_EQ(pieces.size(), size_t(kFrames));
    ASSERT_GT(Corvane::Test::Rms(std::vector<float>(pieces.begin() + 9000, pieces.begin() + 19000)), 0.001)
        << "the later pieces of a long block are silent";
    EXPECT_LT(LargestDifference(reference, pieces), 1e-6);
}
