// Chorus, flanger and phaser: delays, voices, sweep ranges, notches and their movement.
#include "engine/effects/Chorus.h"
#include "engine/effects/Flanger.h"
#include "engine/effects/Phaser.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Corvane::dsp::Chorus;
using Corvane::dsp::Flanger;
using Corvane::dsp::LFO;
using Corvane::dsp::Phaser;
using Corvane::Test::BlockRig;
using Corvane::Test::MagnitudeAt;
using Corvane::Test::Render;
using Corvane::Test::ToDb;

// One millisecond is 44.1 samples at this rate. The sample counts expected below are worked out
// for it, so another rate would need new numbers.
constexpr float kModulationEffectsTestsFs = 44100.0f;
constexpr uint32_t kModulationEffectsTestsBlock = 64;

// The channels carry different tones, so a swap or a sum of the two would fail here. Stereo mode
// has to be switched on for that: a chorus left at its defaults sums its inputs, as the next test
// shows.
TEST(ChorusTest, DryWetZeroGivesTheDryInput)
{
    Chorus chorus;
    chorus.SetParameterPlainValue(Chorus::kDryWet, 0.0f);
    chorus.SetParameterValue(Chorus::kStereoMode, 1.0f);
    chorus.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    BlockRig rig(5, 2, kModulationEffectsTestsBlock);
    const auto left = Corvane::Test::Sine(4096, 440.0, kModulationEffectsTestsFs);
    const auto right = Corvane::Test::Sine(4096, 660.0, kModulationEffectsTestsFs);
    const auto out = Render(chorus, rig, left, right);
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_FLOAT_EQ(out.left[i], left[i]);
        ASSERT_FLOAT_EQ(out.right[i], right[i]);
    }
}

// The mode is left at its default, which is mono. With 0.25 held on the right, a left sample of
// 0.5 has to come out as (0.5 + 0.25) * 0.5 = 0.375 on both sides.
TEST(ChorusTest, MonoModeSumsTheInputs)
{
    Chorus chorus;
    chorus.SetParameterPlainValue(Chorus::kDryWet, 0.0f);
    chorus.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    BlockRig rig(5, 2, kModulationEffectsTestsBlock);
    const auto left = Corvane::Test::Sine(1024, 440.0, kModulationEffectsTestsFs);
    const std::vector<float> right(1024, 0.25f);
    const auto out = Render(chorus, rig, left, right);
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_FLOAT_EQ(out.left[i], (left[i] + 0.25f) * 0.5f);
        // Both outputs carry the one mono signal, so they are compared for exact equality and not
        // within a tolerance.
        ASSERT_EQ(out.right[i], out.left[i]);
    }
}

// Three voices share a full turn of LFO phase, so they start at 0, 120 and 240 degrees, and their
// offsets are 0, 221 and 442 samples.
TEST(ChorusTest, ThreeVoicesSpreadPhasesAndOffsets)
{
    Chorus chorus;
    chorus.SetParameterPlainValue(Chorus::kVoices, 3.0f);
    chorus.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    BlockRig rig(5, 2, kModulationEffectsTestsBlock);
    rig.Run(chorus);
    EXPECT_EQ(chorus.VoiceCount(), 3u);
    for (uint32_t v = 0; v < 3; ++v)
    {
        EXPECT_FLOAT_EQ(chorus.Lfo(v).GetParameterPlainValue(LFO::kPhaseInit), 120.0f * float(v)) << v;
        EXPECT_EQ(chorus.VoiceOffset(v), 221u * v);
    }
    // Lines: ceil((20 + 10) ms) = 1324 samples, plus 5, plus the voice offset.
    EXPECT_EQ(chorus.LineLength(0, 0), 1329u);
    // The second argument is the voice. Each line is longer by its voice's own offset, here 2 *
    // 221 = 442 samples, so that a delay of full length still fits behind it.
    EXPECT_EQ(chorus.LineLength(1, 2), 1329u + 442u);
}

// The sweep goes below the delay by the depth, so a depth of 10 ms (441 samples) around a delay of
// 1 ms would read ahead of the input. The depth is held to the delay less 2 samples: 44.1 - 2 =
// 42.1.
TEST(ChorusTest, DepthLargerThanDelayIsLimited)
{
    Chorus chorus;
    chorus.SetParameterPlainValue(Chorus::kDelay, 1.0f);
    chorus.SetParameterPlainValue(Chorus::kDepth, 10.0f);
    chorus.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    EXPECT_NEAR(chorus.TargetDelaySamples(), 44.1, 1e-3);
    EXPECT_NEAR(chorus.TargetDepthSamples(), 44.1 - 2.0, 1e-3);
}

TEST(ChorusTest, FeedbackPolaritySwitchesTheSign)
{
    Chorus chorus;
    chorus.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    BlockRig rig(5, 2, kModulationEffectsTestsBlock);
    rig.Run(chorus);
    EXPECT_EQ(chorus.FeedbackSign(), 1.0f);
    // There is no reset between the two halves: the new polarity has to be taken up by the next
    // block of a chorus that is already playing.
    chorus.SetParameterValue(Chorus::kFBPolarity, 1.0f);
    rig.Run(chorus);
    EXPECT_EQ(chorus.FeedbackSign(), -1.0f);
}

TEST(ChorusTest, ResetAfterSettlingPlaysAsAFreshChorus)
{
    // A chorus that has played long at rest, given other settings and reset, plays exactly what a
    // new chorus with those settings plays: nothing of the earlier delay, depth or feedback stays.
    const auto settings = [](Chorus& chorus, float delay, float depth, float feedback) {
        chorus.SetParameterPlainValue(Chorus::kDelay, delay);
        chorus.SetParameterPlainValue(Chorus::kDepth, depth);
        chorus.SetParameterPlainValue(Chorus::kFeedback, feedback);
    };
    const auto left = Corvane::Test::Sine(2048, 440.0, kModulationEffectsTestsFs);
    const auto right = Corvane::Test::Sine(2048, 620.0, kModulationEffectsTestsFs, 0.5f);
    Chorus played, fresh;
    settings(played, 4.0f, 1.5f, 0.2f);
    // This first setup and the render after it bring the chorus to rest at the old settings and
    // fill its lines with sound, which gives the later reset something to clear.
    played.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    BlockRig rig(5, 2, kModulationEffectsTestsBlock);
    Render(played, rig, left, right);
    settings(played, 11.0f, 6.0f, 0.7f);
    // The new settings are written before the reset, so the reset has to start from them directly.
    // A glide from the old delay of 4 ms to 11 ms would show in the first samples.
    played.ResetWithFlag(false);
    settings(fresh, 11.0f, 6.0f, 0.7f);
    fresh.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    BlockRig freshRig(5, 2, kModulationEffectsTestsBlock);
    const auto a = Render(played, rig, left, right);
    const auto b = Render(fresh, freshRig, left, right);
    for (size_t i = 0; i < left.size(); ++i)
    {
        // Equality is exact: the smallest remainder of earlier sound or of an unfinished glide
        // makes the two differ.
        ASSERT_EQ(a.left[i], b.left[i]) << i;
        ASSERT_EQ(a.right[i], b.right[i]) << i;
    }
}

// A filter standing for the output converter's: a 15 kHz Butterworth low-pass at 44.1 kHz.
Corvane::dsp::StereoBiquad ConverterLikeFilter()
{
    Corvane::dsp::StereoBiquad f;
    // The usual bilinear low-pass design. The angle w is about 2.137 radians, and alpha is sin(w)
    // / (2Q), which for the Butterworth Q of 0.7071 is sin(w) * 0.7071, about 0.597.
    const float w = 2.0f * 3.1415927f * 15000.0f / kModulationEffectsTestsFs, cw = std::cos(w), alpha = std::sin(w) * 0.70710677f;
    const float d = 1.0f / (1.0f + alpha);
    // Dividing by 1 + alpha normalizes the leading feedback coefficient to 1. It gives b1 about
    // 0.962, b0 and b2 half of that, a1 about 0.672 and a2 about 0.253, so the gain at 0 Hz is
    // 1.924 / 1.924 = 1.
    f.b1 = (1.0f - cw) * d;
    f.b0 = f.b2 = 0.5f * f.b1;
    f.a1 = -2.0f * cw * d;
    f.a2 = (1.0f - alpha) * d;
    return f;
}

TEST(ChorusTest, AnInputFilterSoundsAsTheFilterRunFirst)
{
    // A chorus given its inputs' filter plays, bit for bit, what it plays when the filter has
    // run over them first, and leaves the filter in the same state: the one-voice mono chorus
    // runs it inside its loop, the stereo chorus inside its first voice's line pair (from the
    // first block, while the lines fill and their stretches take the general path, on), the
    // others before their lines. Blocks of 48 and of 100 samples (a whole stretch and a short
    // one), settings moved half way.
    struct Case
    {
        const char* name;
        float voices;
        bool stereo, lowPass, highPass;
        uint32_t block;
    };
    const Case cases[] = {
        {"mono, one voice", 1, false, false, false, 48},  {"mono, low-pass", 1, false, true, false, 100},
        {"mono, high-pass", 1, false, false, true, 48},   {"mono, both filters", 1, false, true, true, 48},
        {"mono, two voices", 2, false, true, false, 100}, {"stereo, one voice", 1, true, false, false, 48},
        {"stereo, low-pass", 1, true, true, false, 100},  {"stereo, high-pass", 1, true, false, true, 48},
        {"stereo, both filters", 1, true, true, true, 48}, {"stereo, three voices", 3, true, true, false, 100},
    };
    const auto left = Corvane::Test::Sine(6000, 440.0, kModulationEffectsTestsFs, 0.7f);
    const auto right = Corvane::Test::Sine(6000, 1250.0, kModulationEffectsTestsFs, 0.4f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Chorus first, given;
        for (Chorus* chorus : {&first, &given})
        {
            chorus->SetParameterPlainValue(Chorus::kVoices, c.voices);
            chorus->SetParameterValue(Chorus::kStereoMode, c.stereo ? 1.0f : 0.0f);
            chorus->SetParameterValue(Chorus::kLPFOn, c.lowPass ? 1.0f : 0.0f);
            chorus->SetParameterValue(Chorus::kHPFOn, c.highPass ? 1.0f : 0.0f);
            chorus->SetParameterPlainValue(Chorus::kFeedback, 0.4f);
            chorus->SetUpAndReset(c.block, kModulationEffectsTestsFs);
        }
        Corvane::dsp::StereoBiquad firstFilter = ConverterLikeFilter(), givenFilter = ConverterLikeFilter();
        BlockRig firstRig(5, 2, c.block), givenRig(5, 2, c.block);
        // Only whole blocks are played. Both sizes divide the 6000 samples evenly, into 125 blocks
        // of 48 or 60 blocks of 100, so nothing is left over.
        for (size_t at = 0; at + c.block <= left.size(); at += c.block)
        {
            // True for exactly one block, the first that starts at or after sample 3000: the one
            // at 3024 for blocks of 48, the one at 3000 for blocks of 100. Both choruses get the
            // change before the same block.
            if (at >= left.size() / 2 && at < left.size() / 2 + c.block)
                for (Chorus* chorus : {&first, &given})
                    chorus->SetParameterPlainValue(Chorus::kDryWet, 0.3f);
            for (BlockRig* rig : {&firstRig, &givenRig})
            {
                // The inputs are copied afresh for each block because the reference filter below
                // works in place and overwrites its rig's input buffers.
                std::copy_n(left.begin() + long(at), c.block, rig->In(0));
                std::copy_n(right.begin() + long(at), c.block, rig->In(1));
            }
            firstFilter.Run(firstRig.In(0), firstRig.In(1), firstRig.In(0), firstRig.In(1), c.block);
            firstRig.Run(first);
            // The filter is handed over again before every block, since the chorus lets go of it
            // once the block is done, as the check after the run shows. It is held by pointer, so
            // its state lives on in givenFilter from block to block.
            given.SetInputFilter(&givenFilter);
            givenRig.Run(given);
            ASSERT_FALSE(given.HoldsInputFilter());
            for (uint32_t i = 0; i < c.block; ++i)
            {
                ASSERT_EQ(givenRig.Out(0)[i], firstRig.Out(0)[i]) << at + i;
                ASSERT_EQ(givenRig.Out(1)[i], firstRig.Out(1)[i]) << at + i;
            }
        }
        // Equal output alone would not show a filter that ran too far or stopped short, so the
        // memories of both channels are compared too.
        EXPECT_EQ(givenFilter.z1L, firstFilter.z1L);
        EXPECT_EQ(givenFilter.z2L, firstFilter.z2L);
        EXPECT_EQ(givenFilter.z1R, firstFilter.z1R);
        EXPECT_EQ(givenFilter.z2R, firstFilter.z2R);
    }
}

// The chorus sweeps evenly around its delay, so the flanger sets that centre to minimum plus
// depth, 1 + 2 = 3 ms. The sweep then bottoms out at the minimum of 1 ms.
TEST(FlangerTest, OwnParametersSetChorusDelayAndDepth)
{
    Flanger flanger;
    flanger.SetParameterPlainValue(flanger.OwnIndex(Flanger::kMinDelay), 1.0f);
    flanger.SetParameterPlainValue(flanger.OwnIndex(Flanger::kDepthFlanger), 2.0f);
    flanger.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    EXPECT_FLOAT_EQ(flanger.GetChorus().GetParameterPlainValue(Chorus::kDelay), 3.0f);
    EXPECT_FLOAT_EQ(flanger.GetChorus().GetParameterPlainValue(Chorus::kDepth), 2.0f);
    // Lines hold the re-ranged 30 ms delay plus 10 ms depth.
    EXPECT_EQ(flanger.GetChorus().LineLength(0, 0), uint32_t(std::ceil(40.0f * 0.001f * kModulationEffectsTestsFs)) + 5);
}

// The chorus's parameters come first in the flanger's index space, so Chorus::kVoices addresses
// them directly, while the flanger's own need OwnIndex(). The count is written after the setup, so
// the limit has to hold in a running effect.
TEST(FlangerTest, VoiceCountBeyondTheChorusSlotsIsClamped)
{
    Flanger flanger;
    flanger.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    flanger.SetParameterPlainValue(Chorus::kVoices, 8.0f);
    BlockRig rig(5, 2, kModulationEffectsTestsBlock);
    const auto in = Corvane::Test::Sine(2048, 300.0, kModulationEffectsTestsFs);
    Render(flanger, rig, in, in);
    EXPECT_EQ(flanger.GetChorus().VoiceCount(), Chorus::kMaxVoices);
}

// Fully wet, without feedback and with both filters off, each impulse returns as one short echo,
// and the largest sample after it marks the current delay.
TEST(FlangerTest, SweepMovesTheEchoBetweenMinAndMinPlusTwiceDepth)
{
    Flanger flanger;
    Chorus& chorus = flanger.GetChorus();
    flanger.SetParameterPlainValue(flanger.OwnIndex(Flanger::kMinDelay), 1.0f);
    flanger.SetParameterPlainValue(flanger.OwnIndex(Flanger::kDepthFlanger), 2.0f);
    chorus.SetParameterPlainValue(Chorus::kDryWet, 1.0f);
    chorus.SetParameterPlainValue(Chorus::kFeedback, 0.0f);
    chorus.SetParameterValue(Chorus::kLPFOn, 0.0f);
    chorus.SetParameterValue(Chorus::kHPFOn, 0.0f);
    chorus.SetParameterPlainValue(Chorus::kFreq, 2.0f);
    flanger.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    BlockRig rig(5, 2, kModulationEffectsTestsBlock);
    // Impulses every 1024 samples; the echo's position tracks the sweep.
    std::vector<float> in(44100 * 2, 0.0f);
    // The spacing of 1024 samples is well above the longest echo of 5 ms, about 221 samples, so
    // echoes of neighbouring impulses never mix. At 2 Hz a sweep lasts 22050 samples, which gives
    // about 21 readings per sweep.
    for (size_t i = 0; i < in.size(); i += 1024)
        in[i] = 1.0f;
    const auto out = Render(flanger, rig, in, in);
    double lo = 1e9, hi = 0.0;
    // The first 22528 samples, just over one whole sweep, are skipped so that only the settled
    // movement counts. Nearly three sweeps remain.
    for (size_t start = 22 * 1024; start + 1024 <= out.left.size(); start += 1024)
    {
        // A window without an echo leaves the position at 0, which pulls the lowest reading down
        // to 0 and fails the lower bound.
        double best = 0.0, at = 0.0;
        for (size_t i = 0; i < 400; ++i)
            if (std::fabs(out.left[start + i]) > best)
            {
                best = std::fabs(out.left[start + i]);
                at = double(i);
            }
        lo = std::min(lo, at);
        hi = std::max(hi, at);
    }
    const double k = kModulationEffectsTestsFs / 1000.0;
    // In samples, the echo has to stay between 44.1 - 2 = 42.1 and 220.5 + 2 = 222.5, and the last
    // check asks for a span above 141.
    EXPECT_GE(lo, 1.0 * k - 2.0);
    EXPECT_LE(hi, 5.0 * k + 2.0);
    EXPECT_GT(hi - lo, 0.8 * 4.0 * k); // the sweep covers most of its 4 ms range
}

// Each test gets its own phaser and a rig with six inputs. Set() goes through OwnIndex() because
// the LFO's parameters come first in the phaser's index space; the sweep test writes one of those
// directly.
class PhaserTest : public ::testing::Test
{
protected:
    void Set(uint32_t own, float plain) { phaser.SetParameterPlainValue(phaser.OwnIndex(own), plain); }
    Phaser phaser;
    BlockRig rig{6, 2, kModulationEffectsTestsBlock};
};

// The gain is never written, so this also pins its default: a new phaser passes its input through
// bit for bit.
TEST_F(PhaserTest, GainZeroPassesTheInput)
{
    phaser.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    const auto in = Corvane::Test::Sine(2048, 1234.0, kModulationEffectsTestsFs);
    const auto out = Render(phaser, rig, in, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], in[i]);
}

TEST_F(PhaserTest, TwoPolesGiveOneNotchAtTheStageFrequency)
{
    Set(Phaser::kGain, 1.0f);
    Set(Phaser::kFreq, 1000.0f);
    Set(Phaser::kNPoles, 2.0f);
    phaser.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    const auto ir = Render(phaser, rig, Corvane::Test::Impulse(16384), Corvane::Test::Impulse(16384)).left;
    double minDb = 1e9, minF = 0.0;
    // Steps of 2 Hz place the minimum to within a step, which the tolerance of 4 Hz allows for.
    for (double f = 500.0; f <= 2000.0; f += 2.0)
    {
        const double db = ToDb(MagnitudeAt(ir, f, kModulationEffectsTestsFs));
        if (db < minDb)
        {
            minDb = db;
            minF = f;
        }
    }
    // Two stages reach -180 degrees where each is at -90: the bilinear image of 1 kHz.
    const double expected = kModulationEffectsTestsFs / M_PI * std::atan(M_PI * 1000.0 / kModulationEffectsTestsFs);
    // The bilinear transform warps frequency a little: for 1000 Hz the expected notch lies at
    // about 998.3 Hz.
    EXPECT_NEAR(minF, expected, 4.0);
    EXPECT_LT(minDb, -30.0);
    // Far below the stages' frequency the all-pass signal is nearly in phase: (1 + c) / 2.
    EXPECT_NEAR(ToDb(MagnitudeAt(ir, 20.0, kModulationEffectsTestsFs)), ToDb((1.0 + 1.05925) / 2.0), 0.1);
}

TEST_F(PhaserTest, CompensationTable)
{
    EXPECT_FLOAT_EQ(Phaser::Compensation(0.0f), 1.05925f);
    EXPECT_FLOAT_EQ(Phaser::Compensation(0.5f), 0.97499f);
    EXPECT_FLOAT_EQ(Phaser::Compensation(0.995f), 0.28730f);
    // 0.255 falls halfway between two neighbouring entries, so the result is their mean: (1.03912
    // + 1.03648) / 2 = 1.0378.
    EXPECT_NEAR(Phaser::Compensation(0.255f), 1.03912f + 0.5f * (1.03648f - 1.03912f), 1e-5f);
}

TEST_F(PhaserTest, WithoutSweepTheCoefficientStaysAtTheCentre)
{
    Set(Phaser::kFreq, 800.0f);
    phaser.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    // No LFO amount is set. The 20 blocks, 1280 samples, give a stray movement time to show before
    // the coefficients are read.
    for (int b = 0; b < 20; ++b)
        rig.Run(phaser);
    EXPECT_FLOAT_EQ(phaser.CoefficientNow(0), phaser.Coefficient(800.0f));
    EXPECT_FLOAT_EQ(phaser.CoefficientNow(1), phaser.Coefficient(800.0f));
}

TEST_F(PhaserTest, LfoMovesTheNotchAroundTheCentre)
{
    Set(Phaser::kGain, 1.0f);
    Set(Phaser::kFreq, 1000.0f);
    Set(Phaser::kLFOAmount, 1.0f);
    phaser.SetParameterPlainValue(LFO::kRateUnSynced, 5.0f);
    phaser.SetUpAndReset(kModulationEffectsTestsBlock, kModulationEffectsTestsFs);
    const float centre = phaser.Coefficient(1000.0f);
    float lo = 1.0f, hi = -1.0f;
    // 2000 blocks of 64 samples last about 2.9 seconds, some 14 periods at 5 Hz. The coefficient
    // is read once a block, about 138 times a period, so both ends of the sweep are caught.
    for (int b = 0; b < 2000; ++b)
    {
        rig.Run(phaser);
        lo = std::min(lo, phaser.CoefficientNow(0));
        hi = std::max(hi, phaser.CoefficientNow(0));
    }
    // A higher stage frequency gives a smaller coefficient: the sweep crosses the centre both ways.
    EXPECT_LT(lo, centre - 0.05f);
    EXPECT_GT(hi, centre + 0.01f);
}

} // namespace
