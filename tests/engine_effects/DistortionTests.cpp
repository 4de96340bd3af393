// Overdrive and bit crusher: transfer, tone, indicator, rate and resolution.
#include "engine/effects/BitCrusher.h"
#include "engine/effects/TubeScreamer808.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <set>

namespace {

using Corvane::dsp::BitCrusher;
using Corvane::dsp::TubeScreamer808;
using Corvane::Test::BlockRig;
using Corvane::Test::Render;

constexpr float kDistortionTestsFs = 44100.0f;
constexpr uint32_t kDistortionTestsBlock = 64;

// Skips the first from samples, usually the start-up transient. from must be below x.size(), or
// the divisor is zero or wraps round.
double Rms(const std::vector<float>& x, size_t from)
{
    double s = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        s += double(x[i]) * x[i];
    return std::sqrt(s / double(x.size() - from));
}

class OverdriveTest : public ::testing::Test
{
protected:
    // Sets the four knobs before set-up, and may be called again on the same unit to start over
    // with other values. Parameters outside these four, such as kStereo, keep what the test gave
    // them.
    void Start(float dryWet, float drive, float tone, float level)
    {
        od.SetParameterPlainValue(TubeScreamer808::kDryWet, dryWet);
        od.SetParameterPlainValue(TubeScreamer808::kDrive, drive);
        od.SetParameterPlainValue(TubeScreamer808::kTone, tone);
        od.SetParameterPlainValue(TubeScreamer808::kLevel, level);
        od.SetUpAndReset(kDistortionTestsBlock, kDistortionTestsFs);
    }
    TubeScreamer808 od;
    BlockRig rig{6, 2, kDistortionTestsBlock};
};

TEST_F(OverdriveTest, DryWetZeroIsExactlyDry)
{
    Start(0.0f, 1.0f, 0.5f, 1.0f);
    const auto in = Corvane::Test::Sine(4096, 220.0, kDistortionTestsFs, 0.9f);
    const auto out = Render(od, rig, in, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], in[i]);
}

// The two ends of the knob are 500000 apart: 51000 at drive 0 and 51000 + 500000 = 551000 at drive
// 1.
TEST_F(OverdriveTest, DriveSetsTheFeedbackResistance)
{
    Start(1.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(od.DiodeResistance(), 51000.0f);
    Start(1.0f, 1.0f, 0.5f, 1.0f);
    rig.Run(od);
    EXPECT_FLOAT_EQ(od.DiodeResistance(), 551000.0f);
}

TEST_F(OverdriveTest, WrightOmegaPiecesJoin)
{
    // At z = 0 the answer solves w + ln(w) = 0. The next checks look at both sides of a join: the
    // values just around zero must agree, and just above 20 the result must match z - ln(z) far
    // more tightly than at 20 itself.
    EXPECT_FLOAT_EQ(TubeScreamer808::WrightOmega(0.0f), 0.56714326f);
    EXPECT_NEAR(TubeScreamer808::WrightOmega(1e-6f), TubeScreamer808::WrightOmega(-1e-6f), 1e-6f);
    EXPECT_NEAR(TubeScreamer808::WrightOmega(20.0f), 20.0f - std::log(20.0f), 0.05f);
    EXPECT_NEAR(TubeScreamer808::WrightOmega(20.001f), 20.001f - std::log(20.001f), 1e-5f);
    // Far below zero the result is flushed to exactly 0, where the true value would be about
    // 0.00055.
    EXPECT_EQ(TubeScreamer808::WrightOmega(-7.5f), 0.0f);
    // omega(z) solves w + ln(w) = z.
    for (float z : {-3.0f, -1.0f, 0.5f, 2.0f, 8.0f, 15.0f})
    {
        const float w = TubeScreamer808::WrightOmega(z);
        // Putting the answer back into the equation tests it without a table of references: z = -1
        // gives w of about 0.2785, whose logarithm is about -1.2785, and the sum is -1 again.
        // Above 10 a larger error is accepted.
        EXPECT_NEAR(w + std::log(w), z, z > 10.0f ? 0.1f : 0.03f) << z;
    }
}

TEST_F(OverdriveTest, TransferCompressesLoudInputs)
{
    double gains[3];
    const float amplitudes[3] = {0.01f, 0.1f, 1.0f};
    for (int k = 0; k < 3; ++k)
    {
        // A new unit per amplitude keeps filter and indicator state from one level out of the
        // next.
        TubeScreamer808 unit;
        unit.SetParameterPlainValue(TubeScreamer808::kDryWet, 1.0f);
        unit.SetParameterPlainValue(TubeScreamer808::kDrive, 1.0f);
        unit.SetParameterPlainValue(TubeScreamer808::kTone, 0.5f);
        unit.SetParameterPlainValue(TubeScreamer808::kLevel, 1.0f);
        unit.SetUpAndReset(kDistortionTestsBlock, kDistortionTestsFs);
        const auto in = Corvane::Test::Sine(16384, 500.0, kDistortionTestsFs, amplitudes[k]);
        const auto out = Render(unit, rig, in, in);
        // Both levels are taken over the second half, so the start-up transient does not count and
        // the ratio is the settled gain.
        gains[k] = Rms(out.left, 8192) / Rms(in, 8192);
        for (float v : out.left)
            ASSERT_TRUE(std::isfinite(v));
    }
    EXPECT_GT(gains[0], 5.0); // high drive: strong gain for small signals
    // Full scale must get less than a fifth of the gain that an input of 0.01 gets.
    EXPECT_LT(gains[2], 0.2 * gains[0]);
    EXPECT_LT(gains[1], gains[0]);
}

TEST_F(OverdriveTest, ToneStageKeepsItsDcGainAndBrightensWithTheKnob)
{
    Start(1.0f, 0.0f, 0.0f, 1.0f);
    // Evaluates the second-order transfer function on the unit circle; the leading denominator
    // coefficient is taken as 1. At f = 0, z1 is 1, so the result is (b0 + b1 + b2) / (1 + a1 +
    // a2).
    auto response = [](const TubeScreamer808::ToneCoefficients& c, double f) {
        const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / kDistortionTestsFs);
        const auto num = double(c.b0) + double(c.b1) * z1 + double(c.b2) * z1 * z1;
        const auto den = 1.0 + double(c.a1) * z1 + double(c.a2) * z1 * z1;
        return std::abs(num / den);
    };
    double previous = 0.0;
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        // ToneStage takes the knob position as an argument, so one Start, which fixes the sample
        // rate, serves the three positions.
        const auto c = od.ToneStage(t);
        // The gain at DC is 0.909 wherever the knob stands; only the 5 kHz gain may move, and it
        // must rise from step to step.
        EXPECT_NEAR(response(c, 0.0), 10000.0 / 11000.0, 1e-4) << t;
        const double high = response(c, 5000.0);
        EXPECT_GT(high, previous) << t;
        previous = high;
    }
}

TEST_F(OverdriveTest, InputGainCompensationDrivesHarderAndLowersTheWetOutput)
{
    // +6 dB before the circuit and -6 dB after it: the same as a 6 dB louder input, 6 dB down.
    const float g = Corvane::dsp::DbToGain(6.0f);
    auto render = [&](float db, float amplitude) {
        TubeScreamer808 unit;
        unit.SetParameterPlainValue(TubeScreamer808::kDryWet, 1.0f);
        unit.SetParameterPlainValue(TubeScreamer808::kDrive, 0.7f);
        unit.SetParameterPlainValue(TubeScreamer808::kLevel, 1.0f);
        unit.SetParameterPlainValue(TubeScreamer808::kTone, 0.5f);
        unit.SetParameterPlainValue(TubeScreamer808::kInGainCompensated, db);
        unit.SetUpAndReset(kDistortionTestsBlock, kDistortionTestsFs);
        const auto in = Corvane::Test::Sine(8192, 300.0, kDistortionTestsFs, amplitude);
        return Render(unit, rig, in, in).left;
    };
    // 6 dB is a factor of about 1.995. With compensation the circuit sees 0.3 × 1.995 = 0.599, the
    // same as the plain louder input, so its output differs by the factor g alone. A missing gain
    // on either side of the circuit would break the match.
    const auto compensated = render(6.0f, 0.3f);
    const auto louder = render(0.0f, 0.3f * g);
    for (size_t i = 0; i < compensated.size(); i += 7)
        ASSERT_NEAR(compensated[i], louder[i] / g, 1e-4f) << i;
}

TEST_F(OverdriveTest, ClippingIndicator)
{
    // Drive 0 must leave the indicator dark even for a full-scale sine.
    Start(1.0f, 0.0f, 0.5f, 1.0f);
    Render(od, rig, Corvane::Test::Sine(4096, 300.0, kDistortionTestsFs), {});
    EXPECT_EQ(od.GetParameterValue(TubeScreamer808::kClippingLED), 0.0f); // drive 0
    Start(1.0f, 1.0f, 0.5f, 1.0f);
    // Silence is rendered before the loud sine because the unit is not restarted in between: an
    // indicator already lit could still be falling.
    Render(od, rig, std::vector<float>(4096, 0.0f), {});
    EXPECT_EQ(od.GetParameterValue(TubeScreamer808::kClippingLED), 0.0f); // silence
    // A whole second of signal gives the indicator time to rise.
    Render(od, rig, Corvane::Test::Sine(44100, 300.0, kDistortionTestsFs), {});
    EXPECT_GT(od.GetParameterValue(TubeScreamer808::kClippingLED), 0.5f);
}

TEST_F(OverdriveTest, MonoProcessesChannelZeroOnly)
{
    od.SetParameterValue(TubeScreamer808::kStereo, 0.0f);
    Start(1.0f, 0.5f, 0.5f, 1.0f);
    // 123 is a mark far outside the signal's range. It survives in the output buffer unless the
    // module writes there.
    rig.Out(1)[0] = 123.0f;
    rig.In(0)[0] = 0.5f;
    rig.Run(od);
    EXPECT_EQ(rig.Out(1)[0], 123.0f);
}

class BitCrusherTest : public ::testing::Test
{
protected:
    // A fixed seed makes the jitter draws, and so the count of stretched periods, the same on each
    // run.
    BitCrusherTest() { crusher.SeedRandom(12345); }
    void Start() { crusher.SetUpAndReset(kDistortionTestsBlock, kDistortionTestsFs); }
    BitCrusher crusher{"BitCrusher"};
    BlockRig rig{10, 4, kDistortionTestsBlock};
};

TEST_F(BitCrusherTest, WetZeroIsExactlyDry)
{
    // Two bits is coarse enough that a trace of the crushed signal in the output would break the
    // exact comparison.
    crusher.SetParameterPlainValue(BitCrusher::kBitdepth, 2.0f);
    Start();
    const auto in = Corvane::Test::Sine(2048, 700.0, kDistortionTestsFs, 0.7f);
    const auto out = Render(crusher, rig, in, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], in[i]);
}

TEST_F(BitCrusherTest, ResolutionGivesOddMultiplesOfTheStep)
{
    for (float bits : {16.0f, 8.0f, 4.0f})
    {
        SCOPED_TRACE(bits);
        BitCrusher unit("BitCrusher");
        unit.SetParameterPlainValue(BitCrusher::kWet, 1.0f);
        unit.SetParameterPlainValue(BitCrusher::kBitdepth, bits);
        unit.SetParameterPlainValue(BitCrusher::kMode, 1.0f);
        unit.SetUpAndReset(kDistortionTestsBlock, kDistortionTestsFs);
        const auto out = Render(unit, rig, Corvane::Test::Sine(4096, 100.0, kDistortionTestsFs, 0.9f), {}).left;
        // The step is 2 / 2^bits and the output levels sit at odd multiples of half a step. With 4
        // bits the step is 0.125 and the levels are 0.0625, 0.1875 and so on, which become 1, 3,
        // ... when multiplied by 16.
        const double scale = std::exp2(double(bits));
        size_t nonZero = 0;
        for (float v : out)
        {
            // Zero is not one of those levels, so muted samples are skipped here and the count
            // below makes sure that there are few of them.
            if (v == 0.0f)
                continue;
            ++nonZero;
            // Taking the magnitude first keeps the remainder of a negative odd number from being
            // -1.
            const double k = std::fabs(double(v)) * scale;
            ASSERT_NEAR(k, std::round(k), 1e-3);
            ASSERT_EQ(int64_t(std::round(k)) % 2, 1) << v;
        }
        EXPECT_GT(nonZero, 3000u);
        EXPECT_FLOAT_EQ(unit.QuantStep(), float(2.0 / scale));
    }
}

TEST_F(BitCrusherTest, OneAndAHalfBitsLeaveThreeMagnitudes)
{
    crusher.SetParameterPlainValue(BitCrusher::kWet, 1.0f);
    crusher.SetParameterPlainValue(BitCrusher::kBitdepth, 1.5f);
    Start();
    const auto out = Render(crusher, rig, Corvane::Test::Sine(4096, 100.0, kDistortionTestsFs, 0.95f), {}).left;
    for (float v : out)
    {
        const float a = std::fabs(v);
        // At 1.5 bits the step is 2 / 2^1.5 = 0.7071 and the first level is half of it, 0.3536.
        // The next would be 1.0607, which is held at 1.
        ASSERT_TRUE(a == 0.0f || std::fabs(a - 0.35355339f) < 1e-5f || a == 1.0f) << v;
    }
    EXPECT_FLOAT_EQ(crusher.DeadZone(), 1.0f / 256.0f);
}

// Bit depth runs on a reversed curve: untouched, its normalised 0 is the curve's maximum, 16 bits,
// not its minimum (1.5 bits would leave the signal a handful of values).
TEST_F(BitCrusherTest, UntouchedBitDepthStartsAtSixteenBits)
{
    crusher.SetParameterPlainValue(BitCrusher::kWet, 1.0f);
    Start();
    const auto out = Render(crusher, rig, Corvane::Test::Sine(4096, 100.0, kDistortionTestsFs, 0.9f), {}).left;
    EXPECT_FLOAT_EQ(crusher.QuantStep(), 2.0f / 65536.0f);
    // Counting distinct values tells the two ends of the curve apart: at 1.5 bits zero and two
    // magnitudes of either sign make at most five.
    const std::set<float> values(out.begin(), out.end());
    EXPECT_GT(values.size(), 1000u);
}

// The quantiser's levels do not include zero, so plain rounding would turn silence into a constant
// half step. The output must be exactly zero instead.
TEST_F(BitCrusherTest, SilenceStaysSilent)
{
    crusher.SetParameterPlainValue(BitCrusher::kWet, 1.0f);
    Start();
    const auto out = Render(crusher, rig, std::vector<float>(1024, 0.0f), {}).left;
    for (float v : out)
        ASSERT_EQ(v, 0.0f);
}

TEST_F(BitCrusherTest, DownsampleHoldsEachValueForThePeriod)
{
    crusher.SetParameterPlainValue(BitCrusher::kWet, 1.0f);
    crusher.SetParameterPlainValue(BitCrusher::kDownsample, 10.0f);
    crusher.SetParameterPlainValue(BitCrusher::kMode, 1.0f); // stepped hold
    Start();
    const auto out = Render(crusher, rig, Corvane::Test::Sine(4096, 150.0, kDistortionTestsFs, 0.9f), {}).left;
    EXPECT_FLOAT_EQ(crusher.HoldPeriod(0), 10.0f);
    std::vector<size_t> changes;
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i] != out[i - 1])
            changes.push_back(i);
    ASSERT_GT(changes.size(), 100u);
    // Positions are measured from the second change, so the first one need not lie on the grid.
    for (size_t k = 2; k < changes.size(); ++k)
        ASSERT_EQ((changes[k] - changes[1]) % 10, 0u) << changes[k];
}

TEST_F(BitCrusherTest, FrequencyModeAndJitterStretchPeriods)
{
    crusher.SetParameterPlainValue(BitCrusher::kConfDownSample, 1.0f);
    // The hold period becomes 44100 / 4410 = 10 samples, so the stretched ones lie between 11 and
    // 23.
    crusher.SetParameterPlainValue(BitCrusher::kFrequency, 4410.0f);
    crusher.SetParameterPlainValue(BitCrusher::kJitter, 100.0f);
    crusher.SetParameterPlainValue(BitCrusher::kJitterMode, 1.0f);
    Start();
    int stretched = 0;
    for (int b = 0; b < 400; ++b)
    {
        rig.Run(crusher);
        // Alternates between the two channels' periods from block to block.
        const float p = crusher.HoldPeriod(b % 2);
        if (p == 10.0f)
            continue;
        ASSERT_GE(p, 10.0f * 1.1f - 1e-3f);
        ASSERT_LE(p, 10.0f * 2.3f + 1e-3f);
        ++stretched;
    }
    EXPECT_GT(stretched, 320); // about 90 % of the draws stretch by 1.1 to 2.3; the rest keep fs / F
}

TEST_F(BitCrusherTest, MonoLeavesOutputOneAlone)
{
    // The switch goes in before set-up, and output 1 is marked with a value that must still be
    // there after the block.
    crusher.SetParameterValue(BitCrusher::kStereoBC, 0.0f);
    Start();
    rig.Out(1)[0] = 42.0f;
    rig.Run(crusher);
    EXPECT_EQ(rig.Out(1)[0], 42.0f);
}

} // namespace
