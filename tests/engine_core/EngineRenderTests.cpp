// Rendering through the processor interface: preset loading bracket, display data packets,
// the real-time rule (no allocation in the per-block calls) and, when the synth is composed,
// the sound itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/common/AllocationCounter.h"
#include "tests/common/AudioTestUtils.h"
#include "tests/engine_core/EngineHost.h"

namespace Corvane::Test {
namespace {

using namespace Processor;

bool IsComposed(const char* owner)
{
    const std::string missing = "," LUMO_ENGINE_MISSING_PARTS ",";
    return missing.find("," + std::string(owner) + ",") == std::string::npos;
}

class EngineRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mLibrary.IsLoaded()) << mLibrary.Error();
        mHost = std::make_unique<EngineHost>(mLibrary);
        ASSERT_TRUE(mHost->Initialize());
        mHost->SetUp(48000.0f);
    }

    EngineLibrary mLibrary;
    std::unique_ptr<EngineHost> mHost;
};

TEST_F(EngineRender, SilentWithoutNotes)
{
    mHost->LoadPreset({});
    mHost->RenderBlocks(50);
    EXPECT_EQ(Peak(mHost->Left()), 0.0);
    EXPECT_EQ(Peak(mHost->Right()), 0.0);
}

TEST_F(EngineRender, GuiVisibleMakesFeedbackPacketsAppearEvery32Blocks)
{
    mHost->LoadPreset({});
    mHost->mOutputData.clear();
    mHost->RenderBlocks(64);
    EXPECT_TRUE(mHost->mOutputData.empty()) << "no display data while the interface is hidden";

    mHost->SetParameter(EngineIndex::kGuiVisible, 1.0f);
    mHost->RenderBlocks(32);
    ASSERT_EQ(mHost->mOutputData.size(), 6u);
    for (uint32_t k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(mHost->mOutputData[k].mIndex, 383u + k);
        EXPECT_EQ(mHost->mOutputData[k].mSize, 8u);
        ASSERT_EQ(mHost->mOutputDataBytes[k].size(), 8u);
    }
    mHost->RenderBlocks(32);
    EXPECT_EQ(mHost->mOutputData.size(), 12u);
}

TEST_F(EngineRender, NoFeedbackBeforeTheFirstPresetLoad)
{
    mHost->SetParameter(EngineIndex::kGuiVisible, 1.0f);
    mHost->RenderBlocks(64);
    EXPECT_TRUE(mHost->mOutputData.empty());
}

TEST_F(EngineRender, PerBlockCallsAllocateNothingAfterWarmUp)
{
    {
        ScopedAllocationCounter probe;
        std::vector<int> v(3);
        ASSERT_GT(probe.Count(), 0u) << "allocation counting is not active in this executable";
    }
    mHost->LoadPreset({});
    mHost->SetParameter(EngineIndex::kGuiVisible, 1.0f);
    mHost->RenderBlocks(40);

    mHost->mCountAllocations = true;
    for (int cycle = 0; cycle < 8; ++cycle)
    {
        mHost->Midi(0x90, uint8_t(48 + cycle), 100);
        mHost->SetParameter(EngineIndex::kMasterVolume, 0.5f + 0.05f * cycle);
        mHost->RenderBlocks(20);
        mHost->Midi(0x80, uint8_t(48 + cycle), 0);
        mHost->RenderBlocks(20);
    }
    mHost->mCountAllocations = false;
    EXPECT_EQ(mHost->mAllocationsInProcess, 0u);
}

TEST_F(EngineRender, NoteRendersAtItsPitch)
{
    if (!IsComposed("voices"))
        GTEST_SKIP() << "the synth is not composed in this build: " << LUMO_ENGINE_MISSING_PARTS;
    mHost->LoadPreset(InitPatch());
    mHost->Midi(0x90, 69, 100);
    mHost->RenderBlocks(400);
    const std::vector<float> tail(mHost->Left().begin() + 4800, mHost->Left().end());
    EXPECT_GT(Rms(tail), 1e-3);
    EXPECT_NEAR(FrequencyByZeroCrossings(tail, 48000.0), 440.0, 1.0);
    std::string error;
    WriteWav(TestAudioPath("engine_core_a4"), AudioBuffer{1, 48000, mHost->Left()}, &error);
}

} // namespace
} // namespace Corvane::Test
