// Real-time behaviour of the rack: no allocation on the audio thread through type switches,
// bypass and mix changes, and no click from the shared "Dry_Wet" drive.
#include "engine/effects/FXContainer.h"
#include "tests/common/AllocationCounter.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Corvane::engine::FXContainer;
using Corvane::engine::FXVariant;
using Corvane::Test::BlockRig;
using Corvane::Test::MaxStep;

// Drives the whole rack, then one slot at a time, with a steady 200 Hz sine to check that
// processing makes no heap allocation and that a mix change stays smooth. Each test owns the rig,
// the processor and a sample counter, and repeats the same cycle: write parameters, fill the
// inputs, run one block. The first test reads its verdict from an allocation counter, the second
// from the recorded output.
constexpr float kRealTimeTestsFs = 44100.0f;
constexpr uint32_t kRealTimeTestsBlock = 64;

// The caller's counter moves on by 64 per call, so blocks join without a step. Restarting it each
// time would add jumps of its own, since 64 samples are only about 0.29 of a period.
void FillSine(BlockRig& rig, uint64_t& phase)
{
    for (uint32_t i = 0; i < kRealTimeTestsBlock; ++i, ++phase)
    {
        const float v = 0.5f * std::sin(2.0f * 3.14159265f * 200.0f * float(phase) / kRealTimeTestsFs);
        rig.In(0)[i] = v;
        rig.In(1)[i] = v;
    }
}

TEST(RackRealTimeTest, NothingAllocatesWhileProcessing)
{
    auto rack = std::make_unique<FXContainer>();
    rack->SetUpAndReset(kRealTimeTestsBlock, kRealTimeTestsFs);
    BlockRig rig(FXContainer::kNumInputs, 2, kRealTimeTestsBlock);
    uint64_t phase = 0;
    // Counting starts only after the rack and rig are built and set up, because those steps may
    // allocate. Parameter writes inside the loops are counted too.
    Corvane::Test::ScopedAllocationCounter counter;
    for (uint32_t type = 0; type < FXVariant::kNumTypes; ++type)
    {
        for (uint32_t k = 0; k < 4; ++k)
        {
            // Slot k owns a run of 168 rack indices, so slot 2 starts at 336. The bypass writes
            // below use no base and therefore reach slot 0 alone.
            const uint32_t base = 168 * k;
            rack->SetParameterValue(base + FXVariant::kFadeOnModuleChangeIndex, type % 2 ? 1.0f : 0.0f);
            rack->SetParameterPlainValue(base + FXVariant::kModuleTypeIndex, float((type + k) % FXVariant::kNumTypes));
            rack->SetParameterValue(base + FXVariant::kDryWetIndex, 0.7f);
        }
        for (int b = 0; b < 60; ++b)
        {
            FillSine(rig, phase);
            if (b == 20)
                rack->SetParameterValue(FXVariant::kBypassIndex, 1.0f);
            if (b == 40)
                rack->SetParameterValue(FXVariant::kBypassIndex, 0.0f);
            if (b == 30)
                rack->SetParameterValue(672, type % 3 == 0 ? 1.0f : 0.0f);
            rack->mLineMode = uint32_t(b % 4);
            rig.Run(*rack);
        }
    }
    EXPECT_EQ(counter.Count(), 0u);
}

TEST(RackRealTimeTest, DryWetDriveDoesNotClick)
{
    for (uint32_t type = 1; type < FXVariant::kNumTypes; ++type)
    {
        SCOPED_TRACE(type);
        auto slot = std::make_unique<FXVariant>("FX1");
        slot->SetParameterPlainValue(FXVariant::kModuleTypeIndex, float(type));
        slot->SetUpAndReset(kRealTimeTestsBlock, kRealTimeTestsFs);
        BlockRig rig(15, 2, kRealTimeTestsBlock);
        uint64_t phase = 0;
        std::vector<float> out;
        for (int b = 0; b < 120; ++b)
        {
            if (b == 60)
                slot->SetParameterValue(FXVariant::kDryWetIndex, 1.0f);
            FillSine(rig, phase);
            rig.Run(*slot);
            out.insert(out.end(), rig.Out(0), rig.Out(0) + kRealTimeTestsBlock);
        }
        const size_t change = 60 * kRealTimeTestsBlock;
        // The change falls at sample 3840, and each window spans 1280 samples. The sine itself
        // moves by at most about 0.014 per sample, so the fixed 0.03 allowance is roughly twice
        // its natural step.
        const double before = MaxStep(out, change - 20 * kRealTimeTestsBlock, change);
        const double during = MaxStep(out, change, change + 20 * kRealTimeTestsBlock);
        const double after = MaxStep(out, out.size() - 20 * kRealTimeTestsBlock, out.size());
        // A switched mix would jump by up to the signal's amplitude (0.5).
        EXPECT_LE(during, 1.5 * std::max(before, after) + 0.03) << before << " " << after;
    }
}

} // namespace
