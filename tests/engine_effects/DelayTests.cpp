/*
 * Checks a delay effect's timing, feedback, mixing and stereo behaviour at 44.1 kHz by feeding it
 * test signals and looking at where the echoes land. A test sets parameters first, then sets the
 * delay up, then renders a whole signal or runs single blocks through a rig. Expected positions
 * are plain arithmetic in samples: 100 ms is 4410. PeakIndex finds where an echo arrives and
 * WindowRms measures how loud it is.
 */
#include "engine/effects/Delay.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Corvane::dsp::Delay;
using Corvane::Test::BlockRig;
using Corvane::Test::Render;

constexpr float kFs = 44100.0f;
constexpr uint32_t kBlock = 64;

// The strict comparison keeps the earliest of equal peaks. An empty range answers from itself, so
// a result equal to from does not prove that there was a peak.
size_t PeakIndex(const std::vector<float>& x, size_t from, size_t to)
{
    size_t best = from;
    for (size_t i = from; i < to && i < x.size(); ++i)
        if (std::fabs(x[i]) > std::fabs(x[best]))
            best = i;
    return best;
}

// There is no bounds check: from + length must not pass the end of x, and length must not be zero.
double WindowRms(const std::vector<float>& x, size_t from, size_t length)
{
    double s = 0.0;
    for (size_t i = from; i < from + length; ++i)
        s += double(x[i]) * x[i];
    return std::sqrt(s / double(length));
}

class DelayTest : public ::testing::Test
{
protected:
    // Wide-open echo filters, echo only.
    void SetUpDelay()
    {
        delay.SetParameterPlainValue(Delay::kLPFreq, 20000.0f);
        delay.SetParameterPlainValue(Delay::kHPFreq, 20.0f);
        delay.SetParameterPlainValue(Delay::kWet, 1.0f);
    }
    void Start() { delay.SetUpAndReset(kBlock, kFs); }

    Delay delay{"Delay"};
    BlockRig rig{10, 2, kBlock};
};

TEST_F(DelayTest, SynchronisedTimesInSamples)
{
    struct Case
    {
        float type;
        float index;
        double seconds;
    };
    // At 120 BPM a beat lasts 0.5 s. Type 2 is 1.5 times type 0 (0.5 to 0.75 s at index 3, 2 to 3
    // s at index 8), and type 1 at index 8 is 4/3 of type 0. Indices 5 and 8 both give 2 s for
    // type 0.
    const Case cases[] = {{0, 5, 2.0}, {0, 8, 2.0}, {2, 8, 3.0}, {1, 8, 8.0 / 3.0}, {0, 3, 0.5}, {2, 3, 0.75}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " index " << c.index);
        // A fresh delay per case keeps a glide from the previous case's time out of the reading.
        Delay d("Delay");
        d.SetParameterValue(Delay::kMidiSync, 1.0f);
        d.SetParameterPlainValue(Delay::kRateSyncedType, c.type);
        d.SetParameterPlainValue(Delay::kDelayTimeSynced, c.index);
        d.SetUpAndReset(kBlock, kFs);
        rig.Args().mTempo = 120.0f;
        rig.Run(d);
        // The tolerance grows with the time: 2 s is 88200 samples, give or take 0.1.
        EXPECT_NEAR(d.CurrentDelaySamples(), c.seconds * kFs, 0.05 * c.seconds);
    }
}

TEST_F(DelayTest, FreeTimeEchoArrivesAtTheDelayTime)
{
    SetUpDelay();
    delay.SetParameterPlainValue(Delay::kDelayTimeMs, 100.0f);
    Start();
    const auto out = Render(delay, rig, Corvane::Test::Impulse(8192, 0), Corvane::Test::Impulse(8192, 0));
    // The search starts at 1 so that the input impulse at sample 0 cannot be picked.
    const size_t peak = PeakIndex(out.left, 1, out.left.size());
    EXPECT_GE(peak, 4410u);
    EXPECT_LE(peak, 4414u); // the echo filters add a few samples of group delay
    EXPECT_EQ(delay.CurrentDelaySamples(), 4410.0f);
}

TEST_F(DelayTest, FeedbackScalesEachRepeat)
{
    SetUpDelay();
    delay.SetParameterPlainValue(Delay::kDelayTimeMs, 50.0f);
    delay.SetParameterPlainValue(Delay::kFeedback, 0.5f);
    Start();
    // A 1 kHz burst, well inside the echo filters' pass band.
    auto burst = Corvane::Test::Sine(8820, 1000.0, kFs, 0.5f);
    std::fill(burst.begin() + 1000, burst.end(), 0.0f);
    const auto out = Render(delay, rig, burst, burst);
    // Repeats start at multiples of 2205 samples (50 ms). The windows cover samples 100 to 900 of
    // each 1000-sample burst, which leaves out its edges, and the burst is shorter than the delay,
    // so repeats do not overlap.
    const double e1 = WindowRms(out.left, 2205 + 100, 800);
    const double e2 = WindowRms(out.left, 4410 + 100, 800);
    const double e3 = WindowRms(out.left, 6615 + 100, 800);
    EXPECT_NEAR(e2 / e1, 0.5, 0.02);
    EXPECT_NEAR(e3 / e2, 0.5, 0.02);
}

// kWet is not set here, so the test also relies on it starting at zero. Feedback is up so that a
// leak from the line would show.
TEST_F(DelayTest, WetZeroPassesTheInputUnchanged)
{
    delay.SetParameterPlainValue(Delay::kFeedback, 0.7f);
    Start();
    const auto in = Corvane::Test::Sine(4096, 333.0, kFs, 0.8f);
    const auto out = Render(delay, rig, in, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out.left[i], in[i]) << i;
}

TEST_F(DelayTest, WetHalfGivesDryAndEchoAtFullLevel)
{
    SetUpDelay();
    delay.SetParameterPlainValue(Delay::kWet, 0.5f);
    delay.SetParameterPlainValue(Delay::kDelayTimeMs, 10.0f);
    Start();
    const auto out = Render(delay, rig, Corvane::Test::Impulse(2048, 0), Corvane::Test::Impulse(2048, 0));
    EXPECT_FLOAT_EQ(out.left[0], 1.0f);
    // 10 ms is 441 samples, hence the search from 400. The echo filters smear the impulse, so its
    // peak is allowed to fall a little below 1.
    EXPECT_GT(std::fabs(out.left[PeakIndex(out.left, 400, 2048)]), 0.8f);
}

TEST_F(DelayTest, ShortestDelayIsClampedToMinDelay)
{
    delay.SetParameterPlainValue(Delay::kDelayTimeMs, 2.0f);
    delay.SetParameterPlainValue(Delay::kDelayFineMs, -50.0f);
    Start();
    // 2 ms is 88.2 samples, cut to 88. The -50 ms fine offset would make the time negative without
    // the clamp.
    EXPECT_EQ(delay.MinDelay(), 88);
    // The first block places the plain 2 ms; the clamped target is then reached by the glide.
    for (int b = 0; b < 2000; ++b)
        rig.Run(delay);
    EXPECT_NEAR(delay.CurrentDelaySamples(), 88.0f, 1e-3f);
}

TEST_F(DelayTest, LinesHoldFourSecondsPlusWidth)
{
    Start();
    // 4 s is 176400 samples plus 5 spare; the right line holds 1.2 times that, 211680, plus the
    // same 5.
    EXPECT_EQ(delay.LineLength(0), 176405u);
    EXPECT_EQ(delay.LineLength(1), 211685u);
}

TEST_F(DelayTest, StereoWidthDelaysTheRightChannelLonger)
{
    SetUpDelay();
    delay.SetParameterPlainValue(Delay::kDelayTimeMs, 100.0f);
    delay.SetParameterPlainValue(Delay::kStereoWidth, 0.2f);
    Start();
    const auto out = Render(delay, rig, Corvane::Test::Impulse(8192, 0), Corvane::Test::Impulse(8192, 0));
    const size_t left = PeakIndex(out.left, 1, 8192);
    const size_t right = PeakIndex(out.right, 1, 8192);
    EXPECT_NEAR(double(left), 4410.0, 4.0);
    EXPECT_NEAR(double(right), 4410.0 * 1.2, 4.0);
}

TEST_F(DelayTest, PingPongAlternatesAndStopsWithoutFeedback)
{
    SetUpDelay();
    delay.SetParameterPlainValue(Delay::kDelayTimeMs, 20.0f);
    delay.SetParameterPlainValue(Delay::kStereoMode, 1.0f);
    delay.SetParameterPlainValue(Delay::kStereoWidthPP, 1.0f);
    Start();
    const auto out = Render(delay, rig, Corvane::Test::Impulse(8192, 0), Corvane::Test::Impulse(8192, 0));
    // 20 ms is 882 samples: left sounds at 882, right at 1764, and from 2646 on both must be quiet
    // because there is no feedback.
    const size_t z = 882;
    EXPECT_NEAR(double(PeakIndex(out.left, 1, 8192)), double(z), 4.0);
    EXPECT_NEAR(double(PeakIndex(out.right, 1, 8192)), double(2 * z), 8.0);
    EXPECT_LT(WindowRms(out.left, 3 * z, 8192 - 3 * z), 1e-4);
    EXPECT_LT(WindowRms(out.right, 3 * z, 8192 - 3 * z), 1e-4);
}

TEST_F(DelayTest, HighPassCutoffCrossesItsRangeWithinFourMilliseconds)
{
    Start();
    // This block runs at the old cutoff, so the change below has a value to move away from.
    rig.Run(delay);
    delay.SetParameterPlainValue(Delay::kHPFreq, 10000.0f);
    rig.Run(delay);
    EXPECT_LT(delay.HighPassCutoff(), 10000.0f);
    // 4 ms at 44.1 kHz is 176.4 samples: three blocks of 64.
    rig.Run(delay);
    rig.Run(delay);
    EXPECT_EQ(delay.HighPassCutoff(), 10000.0f);
}

} // namespace
