// Rack routing: the serial chain, the two buses by line mode, bus gains and their smoothing.
#include "engine/effects/FXContainer.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Corvane::dsp::DbToGain;
using Corvane::engine::FXContainer;
using Corvane::engine::FXVariant;
using Corvane::Test::BlockRig;

constexpr float kRackRoutingTestsFs = 44100.0f;
constexpr uint32_t kRackRoutingTestsBlock = 64;

class RackTest : public ::testing::Test
{
protected:
    RackTest()
    {
        for (uint32_t c = 0; c < 6; ++c)
            std::fill(rig.In(c), rig.In(c) + kRackRoutingTestsBlock, kInputs[c]);
    }
    // Slot k as an exact gain stage (the reverb with "Wet" 0), or a pass-through for 0 dB.
    void Gain(uint32_t k, float db)
    {
        FXVariant& slot = rack->Slot(k);
        slot.SetParameterPlainValue(FXVariant::kModuleTypeIndex, float(FXVariant::kReverb));
        slot.SetParameterValue(16, 0.0f);
        slot.SetParameterPlainValue(17, db);
    }
    void BusGains(float a, float b)
    {
        rack->SetParameterPlainValue(673, a);
        rack->SetParameterPlainValue(674, b);
    }
    void Parallel() { rack->SetParameterValue(672, 1.0f); }
    void Start() { rack->SetUpAndReset(kRackRoutingTestsBlock, kRackRoutingTestsFs); }
    float Run()
    {
        rig.Run(*rack);
        EXPECT_FLOAT_EQ(rig.Out(0)[kRackRoutingTestsBlock - 1], rig.Out(0)[0]);
        return rig.Out(0)[0];
    }

    static constexpr float kInputs[6] = {1.0f, 1.0f, 0.8f, 0.8f, 0.5f, 0.5f};
    std::unique_ptr<FXContainer> rack = std::make_unique<FXContainer>();
    BlockRig rig{FXContainer::kNumInputs, 2, kRackRoutingTestsBlock};
};

TEST_F(RackTest, SerialChainRunsAllFourSlotsAndIgnoresBusGains)
{
    Gain(0, -6.0f);
    Gain(2, -6.0f);
    BusGains(-80.0f, -80.0f);
    for (uint32_t lineMode : {0u, 1u, 3u})
    {
        rack->mLineMode = lineMode;
        Start();
        EXPECT_NEAR(Run(), DbToGain(-6.0f) * DbToGain(-6.0f), 1e-6) << lineMode;
    }
}

TEST_F(RackTest, ParallelBusesByLineMode)
{
    Gain(0, -6.0f);  // bus A: FX1 then FX4
    Gain(2, -12.0f); // bus B: FX2 then FX3
    BusGains(0.0f, -6.0f);
    Parallel();
    const double busA = 0.8 * DbToGain(-6.0f);
    const double busB = 0.5 * DbToGain(-12.0f) * DbToGain(-6.0f);
    struct Case
    {
        uint32_t lineMode;
        double expected;
    };
    for (const Case& c : {Case{0, busA}, Case{1, busB}, Case{2, busA + busB}, Case{3, busA + busB}})
    {
        rack->mLineMode = c.lineMode;
        Start();
        EXPECT_NEAR(Run(), c.expected, 1e-5) << c.lineMode;
    }
}

// Empty slots and bypassed slots that pass the dry signal are left out of the chain; the sound
// stays that of every slot run in turn, and a slot left out still takes up its new settings.
TEST_F(RackTest, SlotsThatOnlyCopyAreLeftOutOfTheChain)
{
    // Per slot: 'e' empty, 'g' -6 dB, 'b' -6 dB bypassed passing the dry signal, 'z' bypassed silent.
    struct Case
    {
        const char* slots;
        bool parallel;
        double expected;
    };
    const double g = DbToGain(-6.0f);
    for (const Case& c : {Case{"eeee", false, 1.0}, Case{"eeeg", false, g}, Case{"geee", false, g},
                          Case{"gbeg", false, g * g}, Case{"bbbb", false, 1.0}, Case{"ezee", false, 0.0},
                          Case{"eeee", true, 0.8 + 0.5}, Case{"eegb", true, 0.8 + 0.5 * g},
                          Case{"bgee", true, 0.8 + 0.5 * g}})
    {
        SCOPED_TRACE(c.slots);
        rack = std::make_unique<FXContainer>();
        BusGains(0.0f, 0.0f);
        if (c.parallel)
            Parallel();
        rack->mLineMode = 3;
        for (uint32_t k = 0; k < 4; ++k)
        {
            if (c.slots[k] == 'e')
                continue;
            Gain(k, -6.0f);
            FXVariant& slot = rack->Slot(k);
            slot.SetParameterValue(FXVariant::kCrossfadeOnBypassIndex, 0.0f);
            slot.SetParameterValue(FXVariant::kCopyOnBypassIndex, c.slots[k] == 'z' ? 0.0f : 1.0f);
            slot.SetParameterValue(FXVariant::kBypassIndex, c.slots[k] == 'g' ? 0.0f : 1.0f);
        }
        Start();
        for (int block = 0; block < 3; ++block)
            EXPECT_NEAR(Run(), c.expected, 1e-6) << block;
    }

    // A left-out slot that becomes a gain stage acts in the next block; one bypassed with a
    // crossfade passes the dry signal exactly once the crossfade ends, and fades back in.
    rack = std::make_unique<FXContainer>();
    Start();
    EXPECT_EQ(Run(), 1.0f);
    Gain(2, -6.0f);
    EXPECT_NEAR(Run(), g, 1e-6);
    rack->Slot(2).SetParameterValue(FXVariant::kBypassIndex, 1.0f);
    for (int block = 0; block < 100; ++block)
        rig.Run(*rack);
    EXPECT_EQ(Run(), 1.0f);
    rack->Slot(2).SetParameterValue(FXVariant::kBypassIndex, 0.0f);
    rig.Run(*rack);
    EXPECT_GT(rig.Out(0)[kRackRoutingTestsBlock - 1], float(g));
    EXPECT_LT(rig.Out(0)[kRackRoutingTestsBlock - 1], 1.0f);
    for (int block = 0; block < 100; ++block)
        rig.Run(*rack);
    EXPECT_NEAR(Run(), g, 1e-6);
}

// The output converter's filter handed to the rack with its inputs sounds as if it had run over
// them first, whichever slots run: a chorus alone in series takes it into its own loop; other
// chains, a bypassed chorus, a chorus whose bypass crossfades or whose settings move, and the
// parallel routing have it run first. The filter ends in the same state.
TEST_F(RackTest, AnInputFilterSoundsAsTheFilterRunFirst)
{
    // Per slot: 'e' empty, 'c' chorus, 'b' chorus bypassed passing the dry signal, 'g' -6 dB.
    struct Case
    {
        const char* slots;
        bool parallel;
    };
    const auto left = Corvane::Test::Sine(80 * kRackRoutingTestsBlock, 440.0, kRackRoutingTestsFs, 0.6f);
    const auto right = Corvane::Test::Sine(80 * kRackRoutingTestsBlock, 990.0, kRackRoutingTestsFs, 0.3f);
    for (const Case& c : {Case{"ecee", false}, Case{"ecge", false}, Case{"ebee", false}, Case{"geee", false},
                          Case{"ecee", true}})
    {
        SCOPED_TRACE(c.slots);
        FXContainer racks[2];
        BlockRig rigs[2] = {{FXContainer::kNumInputs, 2, kRackRoutingTestsBlock}, {FXContainer::kNumInputs, 2, kRackRoutingTestsBlock}};
        Corvane::dsp::StereoBiquad filters[2];
        for (Corvane::dsp::StereoBiquad& f : filters)
        {
            f.b0 = f.b2 = 0.25f;
            f.b1 = 0.5f;
            f.a1 = -0.3f;
            f.a2 = 0.2f;
        }
        for (FXContainer& r : racks)
        {
            if (c.parallel)
                r.SetParameterValue(672, 1.0f);
            for (uint32_t k = 0; k < 4; ++k)
            {
                FXVariant& slot = r.Slot(k);
                if (c.slots[k] == 'g')
                {
                    slot.SetParameterPlainValue(FXVariant::kModuleTypeIndex, float(FXVariant::kReverb));
                    slot.SetParameterValue(16, 0.0f);
                    slot.SetParameterPlainValue(17, -6.0f);
                }
                else if (c.slots[k] != 'e')
                {
                    slot.SetParameterPlainValue(FXVariant::kModuleTypeIndex, float(FXVariant::kChorus));
                    slot.SetParameterValue(FXVariant::kCrossfadeOnBypassIndex, c.slots[k] == 'b' ? 0.0f : 1.0f);
                    slot.SetParameterValue(FXVariant::kBypassIndex, c.slots[k] == 'b' ? 1.0f : 0.0f);
                    // One mono voice: the chorus whose loop takes the filter in.
                    auto& chorus = slot.Module<FXVariant::kChorus>();
                    chorus.SetParameterValue(Corvane::dsp::Chorus::kStereoMode, 0.0f);
                    chorus.SetParameterPlainValue(Corvane::dsp::Chorus::kVoices, 1.0f);
                }
            }
            r.SetUpAndReset(kRackRoutingTestsBlock, kRackRoutingTestsFs);
        }
        for (uint32_t block = 0; block < 80; ++block)
        {
            for (FXContainer& r : racks)
                if (block == 30 || block == 72)
                    r.Slot(1).SetParameterValue(FXVariant::kDryWetIndex, block == 30 ? 0.3f : 0.8f);
                else if (block == 40 || block == 46)
                    r.Slot(1).SetParameterValue(FXVariant::kBypassIndex, block == 40 ? 1.0f : 0.0f);
            for (BlockRig& rig : rigs)
            {
                std::copy_n(left.begin() + long(block * kRackRoutingTestsBlock), kRackRoutingTestsBlock, rig.In(0));
                std::copy_n(right.begin() + long(block * kRackRoutingTestsBlock), kRackRoutingTestsBlock, rig.In(1));
            }
            filters[0].Run(rigs[0].In(0), rigs[0].In(1), rigs[0].In(0), rigs[0].In(1), kRackRoutingTestsBlock);
            rigs[0].Run(racks[0]);
            racks[1].SetInputFilter(&filters[1]);
            rigs[1].Run(racks[1]);
            for (uint32_t i = 0; i < kRackRoutingTestsBlock; ++i)
            {
                ASSERT_EQ(rigs[1].Out(0)[i], rigs[0].Out(0)[i]) << block << " " << i;
                ASSERT_EQ(rigs[1].Out(1)[i], rigs[0].Out(1)[i]) << block << " " << i;
            }
        }
        EXPECT_EQ(filters[1].z1L, filters[0].z1L);
        EXPECT_EQ(filters[1].z2R, filters[0].z2R);
    }
}

TEST_F(RackTest, BusBAloneDoesNotRunBusA)
{
    Parallel();
    rack->mLineMode = 1;
    Start();
    rack->Slot(0).SetParameterPlainValue(FXVariant::kModuleTypeIndex, float(FXVariant::kDelay));
    Run();
    EXPECT_EQ(rack->Slot(0).ActiveType(), 0u); // never resolved: FX1 did not run
}

TEST_F(RackTest, BothGainsAtMinus80Db)
{
    BusGains(-80.0f, -80.0f);
    Parallel();
    rack->mLineMode = 2;
    Start();
    EXPECT_NEAR(Run(), (0.8 + 0.5) * 1e-4, 1e-8);
}

TEST_F(RackTest, BusGainChangeRampsWithTheSmoother)
{
    BusGains(-80.0f, -80.0f);
    Parallel();
    rack->mLineMode = 0;
    Start();
    Run();
    rack->SetParameterPlainValue(673, 0.0f);
    rig.Run(*rack);
    const double a = std::exp(-5.0 / (0.01 * kRackRoutingTestsFs));
    for (uint32_t k = 0; k < kRackRoutingTestsBlock; k += 9)
    {
        const double gain = 1.0 + (1e-4 - 1.0) * std::pow(a, double(k + 1));
        EXPECT_NEAR(rig.Out(0)[k], 0.8 * gain, 2e-5) << k;
    }
    // After a reset the gain jumps.
    rack->ResetWithFlag(true);
    EXPECT_NEAR(rack->BusGain(0), 1.0f, 1e-6f);
}

TEST_F(RackTest, ModulationInputBReachesTheDelayTime)
{
    FXVariant& slot = rack->Slot(0);
    slot.SetParameterPlainValue(FXVariant::kModuleTypeIndex, float(FXVariant::kDelay));
    slot.SetParameterValue(21, 1.0f);           // echo only
    slot.SetParameterPlainValue(19, 10.0f);     // 441 samples
    Start();
    rig.Run(*rack);
    // Slot input 3 of the delay acts through its time: a connected modulation moves the echo.
    rig.SetModulation(7, 0.2f);
    std::vector<float> echo;
    for (int b = 0; b < 200; ++b)
    {
        std::fill(rig.In(0), rig.In(0) + kRackRoutingTestsBlock, b == 100 ? 1.0f : 0.0f);
        std::fill(rig.In(1), rig.In(1) + kRackRoutingTestsBlock, 0.0f);
        rig.Run(*rack);
        echo.insert(echo.end(), rig.Out(0), rig.Out(0) + kRackRoutingTestsBlock);
    }
    size_t first = 0;
    for (size_t i = 100 * kRackRoutingTestsBlock; i < echo.size(); ++i)
        if (std::fabs(echo[i]) > 1e-3f)
        {
            first = i - 100 * kRackRoutingTestsBlock;
            break;
        }
    EXPECT_GT(first, 1000u); // far beyond the unmodulated 441 samples
}

} // namespace
