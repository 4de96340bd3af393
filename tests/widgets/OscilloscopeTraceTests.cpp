// The oscilloscope's trace without a display: the display period from the sounding notes, the
// trigger on a rising crossing through the signal's middle (falling for a signal below zero),
// one period resampled across the width, waiting for enough samples, and a silent signal drawn
// once.

#include "jucecorvanelib/src/widgets/OscilloscopeTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Corvane::JuceCorvaneLib::OscilloscopeTrace;
using Result = OscilloscopeTrace::Result;

namespace
{
constexpr double kOscilloscopeTraceTestsPi = 3.141592653589793;

std::vector<float> Wave(std::size_t inCount, double inPeriodSamples, double inPhase, float inOffset, float inAmplitude)
{
    std::vector<float> samples(inCount);
    for (std::size_t n = 0; n < inCount; ++n)
        samples[n] = inOffset + inAmplitude * float(std::sin(2.0 * kOscilloscopeTraceTestsPi * double(n) / inPeriodSamples + inPhase));
    return samples;
}
} // namespace

TEST(OscilloscopeTrace, DisplayPeriodFollowsTheNotes)
{
    struct Case
    {
        const char* mWhat;
        std::vector<float> mFrequencies;
        float mPeriod;
    };
    for (const Case& c : {Case{"no note keeps the period", {0.0f, -3.0f}, 0.02f},
                          Case{"an octave is the lower note's period", {440.0f, 220.0f, 0.0f}, 1.0f / 220.0f},
                          Case{"the same note twice", {330.0f, 330.0f}, 1.0f / 330.0f},
                          Case{"a slow note is cut to 0.08 s", {5.0f}, 0.08f}})
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_NEAR(OscilloscopeTrace::DisplayPeriod(c.mFrequencies, 0.02f), c.mPeriod, 1e-6f);
    }
}

TEST(OscilloscopeTrace, OnePeriodFromTheTriggerAcrossTheWidth)
{
    struct Case
    {
        const char* mWhat;
        float mOffset;
        float mAmplitude;
        float mFirst;   // the display's first value: where the trigger level lies
        bool mRising;
    };
    for (const Case& c : {Case{"around zero: a rising zero crossing", 0.0f, 0.8f, 0.0f, true},
                          Case{"above zero: rising through its middle", 0.5f, 0.2f, 0.5f, true},
                          Case{"below zero: falling through its middle", -0.5f, 0.2f, -0.5f, false}})
    {
        SCOPED_TRACE(c.mWhat);
        OscilloscopeTrace trace;
        trace.SetSampleRate(44100.0f);
        trace.SetPeriod(OscilloscopeTrace::DisplayPeriod({441.0f}, 0.02f));
        ASSERT_EQ(trace.GetPeriodSamples(), 100);
        // Not more than two periods and four samples: nothing to show yet.
        const std::vector<float> wave = Wave(1000, 100.0, 1.3, c.mOffset, c.mAmplitude);
        trace.Append(wave.data(), 204);
        EXPECT_EQ(trace.Update(50, true, false), Result::kWaiting);
        trace.Append(wave.data() + 204, wave.size() - 204);
        trace.SetSamplesRead(int(wave.size()));
        ASSERT_EQ(trace.Update(50, true, false), Result::kRedraw);
        const std::vector<float>& display = trace.GetDisplay();
        ASSERT_EQ(display.size(), 50u);
        EXPECT_NEAR(display[0], c.mFirst, 1e-3f);
        // Column i lies 2 i samples on: one period across the width, starting on the slope.
        for (std::size_t i = 0; i < display.size(); ++i)
        {
            const double angle = 2.0 * kOscilloscopeTraceTestsPi * double(i) / 50.0;
            const float expected = c.mOffset + c.mAmplitude * float(c.mRising ? std::sin(angle) : -std::sin(angle));
            ASSERT_NEAR(display[i], expected, 2e-3f) << i;
        }
        // A refresh drops what was shown: the next trigger search starts in what is left.
        const std::size_t before = trace.GetBufferedCount();
        trace.DropShown();
        EXPECT_LT(trace.GetBufferedCount(), before);
    }
}

TEST(OscilloscopeTrace, SilenceIsDrawnOnceAndHiddenScopesDrawNothing)
{
    OscilloscopeTrace trace;
    trace.SetSampleRate(1000.0f);
    trace.SetPeriod(0.02f);   // 20 samples
    const std::vector<float> silence(100, 0.0f);
    const auto refresh = [&](bool inShowing, bool inForce) {
        trace.DropShown();
        trace.Append(silence.data(), silence.size());
        trace.SetSamplesRead(int(silence.size()));
        return trace.Update(30, inShowing, inForce);
    };
    EXPECT_EQ(refresh(true, false), Result::kRedraw);
    EXPECT_EQ(trace.GetDisplay(), std::vector<float>(30, 0.0f));
    EXPECT_EQ(refresh(true, false), Result::kUnchanged);
    EXPECT_EQ(refresh(true, true), Result::kRedraw);   // shown again
    EXPECT_EQ(refresh(false, false), Result::kUnchanged);
    const std::vector<float> wave = Wave(100, 20.0, 0.0, 0.0f, 0.5f);
    trace.DropShown();
    trace.Append(wave.data(), wave.size());
    EXPECT_EQ(trace.Update(30, true, false), Result::kRedraw);
}
