// Compressor: static gain computer, steady-state levels, limit, lookahead and meter; the
// dynamics frame's gain application.
#include "engine/effects/Compressor.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Corvane::dsp::Compressor;
using Corvane::Test::BlockRig;
using Corvane::Test::Render;

constexpr float kDynamicsTestsFs = 44100.0f;
constexpr uint32_t kDynamicsTestsBlock = 64;

// There is no floor here: zero gives minus infinity, so callers pass levels above zero.
double ToDb(double v) { return 20.0 * std::log10(v); }

TEST(CompressorGainTest, GainComputerAgainstThresholdRatioAndKnee)
{
    struct Case
    {
        float level, threshold, ratio, knee, expected;
    };
    const Case cases[] = {
        {-10, -20, 4, 0, -7.5f},          // hard knee: (L - T)(1/R - 1)
        {-20, -20, 4, 0, 0.0f},           // at the threshold: nothing
        {-30, -20, 4, 0, 0.0f},           // below: nothing
        {-10, -20, 1, 0, 0.0f},           // ratio 1: never
        {-20, -20, 4, 10, -0.9375f},      // knee centre: s (K/2)^2 / 2K
        {-15, -20, 4, 10, -3.75f},        // upper knee edge meets the hard line
        {-25, -20, 4, 10, 0.0f},          // lower knee edge
        {-22, -20, 4, 10, -0.75f * 9.0f / 20.0f},
    };
    for (const Case& c : cases)
    {
        // GainComputer takes the slope, not the ratio: 4:1 is -0.75, 1:1 is 0 and an infinite
        // ratio is -1.
        const float s = 1.0f / c.ratio - 1.0f;
        EXPECT_NEAR(Compressor::GainComputer(c.level, c.threshold, s, c.knee), c.expected, 1e-5f)
            << c.level << " " << c.threshold << " " << c.ratio << " " << c.knee;
    }
    // Infinite ratio holds the level at the threshold.
    EXPECT_FLOAT_EQ(Compressor::GainComputer(-5.0f, -20.0f, -1.0f, 0.0f), -15.0f);
}

TEST(CompressorGainTest, MeterCurve)
{
    EXPECT_EQ(Compressor::MeterValue(0.0f), 0.0f);
    // At 60 dB the cubic comes to about 1.0004, so an exact 1 needs the result to be capped.
    EXPECT_EQ(Compressor::MeterValue(60.0f), 1.0f);
    // Ten dB of reduction reads about 0.301.
    EXPECT_NEAR(Compressor::MeterValue(10.0f), ((3.465e-6 * 10 - 0.000511) * 10 + 0.03486) * 10, 1e-6);
}

class CompressorTest : public ::testing::Test
{
protected:
    // "OutputGain" starts at its minimum (-36 dB); the tests measure at 0 dB.
    CompressorTest() { Set(Compressor::kOutputGain, 0.0f); }
    // Takes values in the parameter's own unit; the on/off switches go through SetParameterValue
    // instead.
    void Set(uint32_t index, float plain) { comp.SetParameterPlainValue(index, plain); }
    // Settles on a constant input and answers the output level in dB.
    double SteadyLevelDb(float input)
    {
        comp.SetUpAndReset(kDynamicsTestsBlock, kDynamicsTestsFs);
        // A constant has no ripple for the level detector to follow, so after one second the last
        // sample shows the settled gain.
        const std::vector<float> dc(44100, input);
        const auto out = Render(comp, rig, dc, dc);
        return ToDb(std::fabs(out.left.back()));
    }

    Compressor comp{"Compressor"};
    BlockRig rig{8, 2, kDynamicsTestsBlock};
};

TEST_F(CompressorTest, SteadyStateFollowsTheStaticCurve)
{
    struct Case
    {
        float threshold, ratio, knee, inputDb;
    };
    // The first case lies 14 dB over the threshold at 4:1: 14 × -0.75 = -10.5, so -6 dB comes out
    // at -16.5. The third lies below its threshold and stays at -26.
    const Case cases[] = {{-20, 4, 0, -6}, {-30, 2, 0, -6}, {-20, 4, 0, -26}, {-20, 4, 10, -18}, {-40, 10, 6, -10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.threshold << " " << c.ratio << " " << c.knee << " " << c.inputDb);
        // Rebuilding in the same storage gives each case untouched state while the fixture keeps
        // its member. The new object must exist again before the test ends, because the fixture
        // destroys comp itself.
        comp.~Compressor();
        new (&comp) Compressor("Compressor");
        // The rebuild also dropped the output gain set in the fixture's constructor.
        Set(Compressor::kOutputGain, 0.0f);
        Set(Compressor::kWet, 1.0f);
        Set(Compressor::kThreshold, c.threshold);
        Set(Compressor::kRatio, c.ratio);
        Set(Compressor::kKneeWidth, c.knee);
        Set(Compressor::kRelease, 1.0f);
        const double s = 1.0 / c.ratio - 1.0;
        // The expectation comes from the gain computer, which has its own test above, so this one
        // covers the level detection and the gain applied to the signal.
        const double gain = Compressor::GainComputer(c.inputDb, c.threshold, float(s), c.knee);
        EXPECT_NEAR(SteadyLevelDb(std::pow(10.0f, c.inputDb / 20.0f)), c.inputDb + gain, 0.05);
    }
}

TEST_F(CompressorTest, InfiniteRatioHoldsTheThreshold)
{
    Set(Compressor::kWet, 1.0f);
    Set(Compressor::kThreshold, -24.0f);
    comp.SetParameterValue(Compressor::kRatioInfinite, 1.0f);
    EXPECT_NEAR(SteadyLevelDb(0.5f), -24.0, 0.05);
}

TEST_F(CompressorTest, ReductionLimit)
{
    Set(Compressor::kWet, 1.0f);
    Set(Compressor::kThreshold, -60.0f);
    Set(Compressor::kRatio, 100.0f);
    comp.SetParameterValue(Compressor::kGRLimitEnable, 1.0f);
    Set(Compressor::kGRLimit, -6.0f);
    // Without the limit, an input 54 dB over the threshold would lose about 53 dB; with it the
    // loss stops at 6, leaving about -12 dB.
    EXPECT_NEAR(SteadyLevelDb(0.5f), ToDb(0.5) - 6.0, 0.05);
}

TEST_F(CompressorTest, WetZeroIsDryAndMeterReadsTheReduction)
{
    Set(Compressor::kThreshold, -40.0f);
    Set(Compressor::kRatio, 4.0f);
    comp.SetUpAndReset(kDynamicsTestsBlock, kDynamicsTestsFs);
    const auto in = Corvane::Test::Sine(8192, 200.0, kDynamicsTestsFs, 0.5f);
    const auto out = Render(comp, rig, in, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], in[i]);
    // The output is dry, yet the meter must still show what the detector computes: at a peak of -6
    // dB it is 34 dB over the threshold, about 25 dB of reduction.
    EXPECT_GT(comp.GetParameterValue(Compressor::kOutGainReduction), 0.3f);
}

TEST_F(CompressorTest, RatioOneGivesNoMakeup)
{
    Set(Compressor::kWet, 1.0f);
    comp.SetParameterValue(Compressor::kMakeup, 1.0f);
    Set(Compressor::kThreshold, -30.0f);
    Set(Compressor::kRatio, 1.0f);
    // With a ratio of 1 there is no reduction to make up for, so the level stays put even though
    // it is above the threshold.
    EXPECT_NEAR(SteadyLevelDb(0.25f), ToDb(0.25), 1e-3);
    EXPECT_FLOAT_EQ(comp.MakeupGain(), 1.0f);
}

TEST_F(CompressorTest, LookaheadDelaysByTheLookaheadTime)
{
    comp.SetParameterValue(Compressor::kLookaheadEnable, 1.0f);
    Set(Compressor::kLookaheadTimeMs, 10.0f);
    Set(Compressor::kWet, 1.0f);
    comp.SetUpAndReset(kDynamicsTestsBlock, kDynamicsTestsFs);
    rig.Run(comp);
    EXPECT_EQ(comp.LookaheadSamples(), 441u);
    // 10 ms is 441 samples, and the line has 5 more.
    EXPECT_EQ(comp.LineLength(), 446u);
    const auto out = Render(comp, rig, Corvane::Test::Impulse(1024, 10, 0.001f), {});
    // The impulse is tiny, 0.001 or -60 dB, so that it passes at unchanged level and shows the
    // delay alone.
    EXPECT_FLOAT_EQ(out.left[10 + 441], 0.001f);
    EXPECT_EQ(out.left[10], 0.0f);

    Compressor shortAhead("Compressor");
    shortAhead.SetParameterPlainValue(Compressor::kOutputGain, 0.0f);
    shortAhead.SetParameterValue(Compressor::kLookaheadEnable, 1.0f);
    shortAhead.SetParameterPlainValue(Compressor::kLookaheadTimeMs, 0.01f);
    shortAhead.SetUpAndReset(kDynamicsTestsBlock, kDynamicsTestsFs);
    rig.Run(shortAhead);
    // 0.01 ms is 0.441 samples, which is cut to none.
    EXPECT_EQ(shortAhead.LookaheadSamples(), 0u);
}

TEST_F(CompressorTest, LinkedStereoAppliesTheLouderChannelsGain)
{
    Set(Compressor::kWet, 1.0f);
    Set(Compressor::kThreshold, -20.0f);
    Set(Compressor::kRatio, 4.0f);
    comp.SetParameterValue(Compressor::kStereoMode, 1.0f);
    comp.SetUpAndReset(kDynamicsTestsBlock, kDynamicsTestsFs);
    const auto out = Render(comp, rig, std::vector<float>(8192, 0.5f), std::vector<float>(8192, 0.01f));
    // Equal output-to-input ratios mean equal gain. The left input is 14 dB over the threshold and
    // loses about 10.5 dB, so the right one, though at -40 dB, must drop from 0.01 to about 0.003.
    EXPECT_NEAR(out.right.back() / 0.01f, out.left.back() / 0.5f, 1e-4);
    EXPECT_LT(out.right.back(), 0.0099f);

    Compressor separate("Compressor");
    separate.SetParameterPlainValue(Compressor::kOutputGain, 0.0f);
    separate.SetParameterPlainValue(Compressor::kWet, 1.0f);
    separate.SetParameterPlainValue(Compressor::kThreshold, -20.0f);
    separate.SetParameterPlainValue(Compressor::kRatio, 4.0f);
    separate.SetUpAndReset(kDynamicsTestsBlock, kDynamicsTestsFs);
    const auto own = Render(separate, rig, std::vector<float>(8192, 0.5f), std::vector<float>(8192, 0.01f));
    EXPECT_FLOAT_EQ(own.right.back(), 0.01f); // -40 dB stays below the threshold
}

} // namespace
