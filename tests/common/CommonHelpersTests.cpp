// The shared measurement helpers must be right, or every audio test built on them lies.
#include "tests/common/AllocationCounter.h"
#include "tests/common/AudioTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

using namespace Corvane::Test;

namespace {
// The right channel is the left one negated, so samples that land in the wrong channel change the
// result.
AudioBuffer Sine(double freq, double amp, int sampleRate, int frames)
{
    AudioBuffer b;
    b.channels = 2;
    b.sampleRate = sampleRate;
    b.interleaved.resize(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
    {
        const float s = float(amp * std::sin(2.0 * M_PI * freq * i / sampleRate));
        b.interleaved[std::size_t(i) * 2] = s;
        b.interleaved[std::size_t(i) * 2 + 1] = -s;
    }
    return b;
}
} // namespace

TEST(AudioTestUtils, MeasuresSineLevelAndPitch)
{
    const struct { double freq, amp; int rate; } cases[] = {
        {440.0, 0.5, 48000}, {27.5, 1.0, 44100}, {3520.0, 0.25, 96000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.freq);
        // As many frames as the rate make one second, which gives even 27.5 Hz over twenty periods
        // to average.
        const auto left = Sine(c.freq, c.amp, c.rate, c.rate).Channel(0);
        // A sine's RMS is its amplitude over the square root of 2: 0.5 gives about 0.354.
        EXPECT_NEAR(Rms(left), c.amp / std::sqrt(2.0), 1e-3);
        EXPECT_NEAR(Peak(left), c.amp, 1e-3);
        EXPECT_NEAR(FrequencyByZeroCrossings(left, c.rate), c.freq, c.freq * 1e-4);
    }
    // Silence has no rising crossing, so the result is 0 and not a division by zero.
    EXPECT_EQ(FrequencyByZeroCrossings(std::vector<float>(100, 0.0f), 48000), 0.0);
}

TEST(AudioTestUtils, RendersDifferOnAverageOnlyAboveTheLimitWhereverTheDifferenceLies)
{
    // 3000 frames: the difference in the first frame, the last one (past the first blocks) or
    // spread evenly; a mean just over and just under 1e-4.
    const std::vector<float> silence(3000, 0.0f);
    // One changed frame must reach 3000 * 1e-4 = 0.3 to matter: 0.31 is over, 0.29 under. Frame
    // 2999 falls in the third block of 1024.
    auto with = [](std::size_t frame, float value) {
        std::vector<float> v(3000, 0.0f);
        v[frame] = value;
        return v;
    };
    const struct { const char* name; std::vector<float> other; bool differ; } cases[] = {
        {"first frame over", with(0, 0.31f), true},
        {"last frame over", with(2999, 0.31f), true},
        {"last frame under", with(2999, 0.29f), false},
        {"spread over", std::vector<float>(3000, 1.1e-4f), true},
        {"spread under", std::vector<float>(3000, 0.9e-4f), false},
        {"the same", silence, false},
        // Only the frames both have count: the longer one's tail is not compared.
        {"longer, equal where both play", [] { std::vector<float> v(5000, 1.0f); std::fill_n(v.begin(), 3000, 0.0f); return v; }(), false},
        {"empty", {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DifferOnAverageByMoreThan(silence, c.other, 1e-4), c.differ);
        // Swapped arguments must give the same answer, also when the lengths differ.
        EXPECT_EQ(DifferOnAverageByMoreThan(c.other, silence, 1e-4), c.differ);
    }
}

TEST(AudioTestUtils, WavRoundTripThroughLibsndfile)
{
    const auto original = Sine(1000.0, 0.8, 48000, 4800);
    const auto path = TestAudioPath("common_roundtrip");
    std::string error;
    ASSERT_TRUE(WriteWav(path, original, &error)) << error;
    AudioBuffer back;
    ASSERT_TRUE(ReadWav(path, back, &error)) << error;
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.sampleRate, 48000);
    // The file holds 32-bit floats, so the samples come back bit for bit and need no tolerance.
    EXPECT_EQ(back.interleaved, original.interleaved);

    // The folder does not exist, so the open fails. The text is still empty here, as the calls
    // before succeeded and success does not write to it.
    EXPECT_FALSE(WriteWav("/nonexistent-folder/x.wav", original, &error));
    EXPECT_FALSE(error.empty());
}

TEST(AllocationCounter, CountsOnlyThisThreadWhileAlive)
{
    ScopedAllocationCounter counter;
    // The counter is already running, so a passing check must not allocate either, or the 2
    // expected below would be off.
    EXPECT_EQ(counter.Count(), 0u);
    auto p = std::make_unique<int>(3);
    auto q = std::make_unique<double[]>(8);
    EXPECT_EQ(counter.Count(), 2u);
    std::thread([] { auto r = std::make_unique<int>(1); }).join(); // thread start may allocate here
    // Starting a thread may allocate on this one, so the total is read afresh and later checks are
    // relative to it.
    const auto afterThread = counter.Count();
    {
        ScopedAllocationCounter inner;
        EXPECT_EQ(inner.Count(), 0u);
    }
    // This allocation is counted only if the inner counter's end left the outer one running.
    auto r = std::make_unique<char>('x');
    EXPECT_EQ(counter.Count(), afterThread + 1);
}
