// Effect slot: pass-through, type changes with and without fade, bypass with copy or silence.
#include "engine/effects/FXVariant.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Corvane::dsp::DbToGain;
using Corvane::engine::FXVariant;
using Corvane::Test::BlockRig;
using Corvane::Test::MaxStep;
using Corvane::Test::Render;

// Checks how an effect slot moves between modules and in and out of bypass, mostly by feeding it a
// constant and reading its gain from the output. A typical test selects an exact gain stage,
// starts the slot, renders a few blocks to settle, changes one parameter and renders again. The
// slot keeps its state between renders, so the first sample of the second render is the first one
// after the change. Expected ramps are computed sample by sample from the fade times.
constexpr float kSlotTestsFs = 44100.0f;
constexpr uint32_t kSlotTestsBlock = 64;
constexpr uint32_t kReverbWet = 16, kReverbOutputGain = 17;

class SlotTest : public ::testing::Test
{
protected:
    void SetType(uint32_t type) { slot->SetParameterPlainValue(FXVariant::kModuleTypeIndex, float(type)); }
    void SetOwn(uint32_t index, float plain) { slot->SetParameterPlainValue(index, plain); }
    // Type 1 with "Wet" 0 is an exact gain stage: the reverb's dry path times its output gain.
    void UseGainStage(float db)
    {
        SetType(FXVariant::kReverb);
        slot->SetParameterValue(kReverbWet, 0.0f);
        slot->SetParameterPlainValue(kReverbOutputGain, db);
    }
    void Start() { slot->SetUpAndReset(kSlotTestsBlock, kSlotTestsFs); }
    // Both channels get the same constant and only the left is returned. With the default value of
    // 1.0, each returned sample is the slot's gain at that moment.
    std::vector<float> RenderConstant(size_t length, float value = 1.0f)
    {
        return Render(*slot, rig, std::vector<float>(length, value), std::vector<float>(length, value)).left;
    }

    std::unique_ptr<FXVariant> slot = std::make_unique<FXVariant>("FX1");
    BlockRig rig{15, 2, kSlotTestsBlock};
};

TEST_F(SlotTest, TypeZeroCopiesItsInput)
{
    Start();
    const auto in = Corvane::Test::Sine(1024, 440.0, kSlotTestsFs);
    const auto out = Render(*slot, rig, in, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], in[i]);
}

TEST_F(SlotTest, GainStageIsExact)
{
    UseGainStage(-6.0f);
    Start();
    const auto out = RenderConstant(512, 0.8f);
    for (float v : out)
        ASSERT_FLOAT_EQ(v, 0.8f * DbToGain(-6.0f));
}

TEST_F(SlotTest, TypeChangeWithoutFadeSwitchesInTheNextBlock)
{
    UseGainStage(-6.0f);
    Start();
    RenderConstant(kSlotTestsBlock * 4);
    // The old module would give about 0.501 and the new one gives 1.0, so the exact check on every
    // sample shows that the switch happens at the block boundary, without a ramp.
    SetType(FXVariant::kOverdrive); // "DryWet" 0: an exact pass-through
    const auto out = RenderConstant(kSlotTestsBlock * 2);
    EXPECT_EQ(slot->ActiveType(), uint32_t(FXVariant::kOverdrive));
    for (float v : out)
        ASSERT_EQ(v, 1.0f);
}

TEST_F(SlotTest, TypeChangeWithFadeFallsAndRisesOver25Milliseconds)
{
    // Both the old and the new module pass 1.0 unchanged, so the output is the fade ramp itself.
    UseGainStage(0.0f);
    SetOwn(FXVariant::kFadeOnModuleChangeIndex, 1.0f);
    Start();
    RenderConstant(kSlotTestsBlock * 4);
    SetType(FXVariant::kOverdrive);
    const auto out = RenderConstant(kSlotTestsBlock * 50);
    const double step = 1.0 / (0.025 * kSlotTestsFs); // 1 / 1102.5
    // The ramp has already moved by one step at the first sample, hence k + 1: out[0] is about
    // 0.9991. At index 1102 the formula gives 1 - 1103 / 1102.5, just below zero, and the output
    // must stop at 0.
    for (size_t k = 0; k < 1100; k += 13)
        ASSERT_NEAR(out[k], 1.0 - double(k + 1) * step, 1e-4) << k;
    EXPECT_EQ(out[1102], 0.0f); // reaches 0 at sample 1103
    EXPECT_EQ(slot->ActiveType(), uint32_t(FXVariant::kOverdrive));
    EXPECT_EQ(out.back(), 1.0f);
    EXPECT_LE(MaxStep(out), step + 1e-5);
}

TEST_F(SlotTest, SecondChangeDuringFadeOutFadesInTheLatestType)
{
    UseGainStage(0.0f);
    SetOwn(FXVariant::kFadeOnModuleChangeIndex, 1.0f);
    Start();
    RenderConstant(kSlotTestsBlock * 4);
    SetType(FXVariant::kDelay);
    // 256 samples are well short of the 1103 needed to reach zero, so the next change arrives
    // during the fade-out. The 2560 samples after it cover the remaining fall and the whole rise,
    // about 1950 in all.
    RenderConstant(kSlotTestsBlock * 4);
    SetType(FXVariant::kOverdrive);
    RenderConstant(kSlotTestsBlock * 40);
    EXPECT_EQ(slot->ActiveType(), uint32_t(FXVariant::kOverdrive));
    EXPECT_EQ(slot->ChangeRamp(), 1.0f);
}

TEST_F(SlotTest, TurningTheFadeOffDuringAFadeRunsTheSelectedTypeAtFullLevel)
{
    UseGainStage(0.0f);
    SetOwn(FXVariant::kFadeOnModuleChangeIndex, 1.0f);
    Start();
    RenderConstant(kSlotTestsBlock * 4);
    SetType(FXVariant::kOverdrive);
    RenderConstant(kSlotTestsBlock * 4);
    // The ramp stands at about 0.77 here, after 256 of 1102.5 steps. The next block must be at 1.0
    // from its first sample, so the rest of the fade is dropped rather than finished.
    SetOwn(FXVariant::kFadeOnModuleChangeIndex, 0.0f);
    const auto out = RenderConstant(kSlotTestsBlock);
    EXPECT_EQ(slot->ActiveType(), uint32_t(FXVariant::kOverdrive));
    for (float v : out)
        ASSERT_EQ(v, 1.0f);
}

TEST_F(SlotTest, BypassCrossfadesToTheDryInputThenCopiesIt)
{
    UseGainStage(-6.0f);
    Start();
    RenderConstant(kSlotTestsBlock * 4);
    SetOwn(FXVariant::kBypassIndex, 1.0f);
    const auto out = RenderConstant(kSlotTestsBlock * 40);
    const double g = DbToGain(-6.0f);
    const double step = 1.0 / (0.05 * kSlotTestsFs); // 1 / 2205
    // The module's share falls linearly while the dry share rises. With g near 0.501, the output
    // starts at about 0.501, passes 0.75 halfway and reaches 1.0 after 2205 samples.
    for (size_t k = 0; k < 2200; k += 17)
        ASSERT_NEAR(out[k], 1.0 + (g - 1.0) * (1.0 - double(k + 1) * step), 1e-4) << k;
    // From here on the comparison is exact: the dry input must be copied, not mixed with a tiny
    // remainder of the module.
    for (size_t k = 2205; k < out.size(); ++k)
        ASSERT_EQ(out[k], 1.0f) << k;
    EXPECT_LE(MaxStep(out), (1.0 - g) * step + 1e-5);

    // Leaving the bypass fades the (reset) module back in.
    SetOwn(FXVariant::kBypassIndex, 0.0f);
    const auto back = RenderConstant(kSlotTestsBlock * 40);
    EXPECT_NEAR(back.back(), g, 1e-6);
    EXPECT_LE(MaxStep(back), (1.0 - g) * step + 1e-5);
}

TEST_F(SlotTest, BypassWithoutCopyFadesToSilence)
{
    UseGainStage(0.0f);
    // Without the copy there is no dry signal to fade towards, so the same 2205-sample ramp ends
    // at zero. Sample 1000 is the 1001st step, giving about 0.546.
    SetOwn(FXVariant::kCopyOnBypassIndex, 0.0f);
    Start();
    RenderConstant(kSlotTestsBlock * 4);
    SetOwn(FXVariant::kBypassIndex, 1.0f);
    const auto out = RenderConstant(kSlotTestsBlock * 40);
    EXPECT_NEAR(out[1000], 1.0 - 1001.0 / 2205.0, 1e-4);
    for (size_t k = 2205; k < out.size(); ++k)
        ASSERT_EQ(out[k], 0.0f) << k;
}

TEST_F(SlotTest, BypassWithoutCrossfadeActsAtTheNextBlock)
{
    UseGainStage(-6.0f);
    SetOwn(FXVariant::kCrossfadeOnBypassIndex, 0.0f);
    Start();
    RenderConstant(kSlotTestsBlock * 2);
    SetOwn(FXVariant::kBypassIndex, 1.0f);
    for (float v : RenderConstant(kSlotTestsBlock))
        ASSERT_EQ(v, 1.0f);
}

TEST_F(SlotTest, BypassClearsTheCompressorMeter)
{
    Start();
    // The meter is given a nonzero value by hand, so that a reading of exactly 0 after one
    // bypassed block shows it was cleared.
    slot->SetParameterPlainValue(FXVariant::kCompressorMeterIndex, 0.7f);
    SetOwn(FXVariant::kBypassIndex, 1.0f);
    RenderConstant(kSlotTestsBlock);
    EXPECT_EQ(slot->GetParameterValue(FXVariant::kCompressorMeterIndex), 0.0f);
}

TEST_F(SlotTest, TooFewInputsLeaveTheOutputsAlone)
{
    Start();
    // This rig has one input fewer than the fixture's 15. The output is preset to 3.0 and the
    // input to 1.0 at the same frame, so either a copy or a cleared buffer would be noticed.
    BlockRig small(14, 2, kSlotTestsBlock);
    small.Out(0)[5] = 3.0f;
    small.In(0)[5] = 1.0f;
    small.Run(*slot);
    EXPECT_EQ(small.Out(0)[5], 3.0f);
}

TEST_F(SlotTest, RewritingTheSameTypeResetsTheActiveModule)
{
    SetType(FXVariant::kDelay);
    slot->SetParameterValue(21, 0.5f); // delay "Wet": dry and echo at full level
    slot->SetParameterPlainValue(19, 20.0f); // 882 samples
    Start();
    // Only 256 samples are rendered, fewer than the 882 of the delay, so the echo is still waiting
    // inside the module when the type is rewritten. Left in place, the echo of an impulse at
    // sample 0 would appear near sample 626 of the next render, well within its 2048.
    Render(*slot, rig, Corvane::Test::Impulse(256), Corvane::Test::Impulse(256));
    slot->SetParameterValue(FXVariant::kModuleTypeIndex, 0.21f);
    slot->SetParameterValue(FXVariant::kModuleTypeIndex, 0.25f); // same type, new normalized value
    const auto out = RenderConstant(2048, 0.0f);
    for (float v : out)
        ASSERT_EQ(v, 0.0f); // the echo of the impulse was cleared
}

} // namespace
