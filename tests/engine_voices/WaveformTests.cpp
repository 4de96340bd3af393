// Phase-distortion waveforms, shape mapping, custom-curve generator, line oscillator step and
// curve tables, against the closed forms and constants of their definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/voices/CurveTable.h"
#include "engine/voices/PhaseDistortionGenerator.h"
#include "engine/voices/PhaseDistortionLine.h"
#include "engine/voices/PhaseDistortionWaveforms.h"
#include "engine/voices/SynthTables.h"

using namespace Corvane::Lumo;
using Corvane::Processor::PhaseDistortionGenerator;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Wraps into [0, 1) by whole steps: 1.0 becomes 0 and -0.25 becomes 0.75. The loops run once per
// unit, which is fine for the arguments here, the largest being 16 (s = 16, p = 1).
double Frac(double u)
{
    while (u >= 1.0)
        u -= 1.0;
    while (u < 0.0)
        u += 1.0;
    return u;
}

double ClampD(double x, double lo, double hi) { return std::min(hi, std::max(lo, x)); }

// Two straight ramps that meet at p = k with the value 0.5: below k the phase runs as 0.5 p / k,
// above it the rest is stretched to reach 1 at p = 1. For k = 0.25, p = 0.25 both terms of the min
// are 0.25, giving 0.5. k = 0.5 leaves p unchanged. k must lie strictly between 0 and 1, which the
// clamps in the callers ensure.
double SawT(double p, double k) { return p + std::min((1 - p) * (0.5 - k) / (1 - k), p * (0.5 - k) / k); }

// The waveforms' closed forms, evaluated with the library cosine instead of the table.
double ClosedForm(int n, double p, double s)
{
    // Negated cosine, so phases 0 and 1 give -1 and phase 0.5 gives +1.
    auto pd = [](double q) { return -std::cos(kTwoPi * q); };
    switch (n) {
    case 0:
        return pd(SawT(p, ClampD(s, 0.001, 0.5)));
    case 1: {
        // The phase climbs to 0.5, holds there, falls back to 0 and rests. With w = 0.5, d is 2:
        // it climbs until p = 0.25, holds until 0.5, is back at 0 by 0.75 and stays there. Falling
        // instead of going on to 1 changes nothing audible in the sample, as the cosine is even.
        const double w = ClampD(s, 0.001, 0.999), d = 1 / (1 - w);
        return pd(std::max(0.0, std::min({d * p, 0.5, 1 + w * d / 2 - d * p})));
    }
    case 2: {
        // The whole cosine cycle is squeezed into the middle 1 - w of the period, with the phase
        // resting at 0 before it and at 1 after it. For w = 0.5 it runs from p = 0.25 to 0.75.
        const double w = ClampD(s, 0.0039, 0.99);
        return pd(ClampD((p - w / 2) / (1 - w), 0, 1));
    }
    case 3:
        // Doubling the sawtooth phase gives two cosine cycles per period, split at the knee: with
        // s = 0.2 the first cycle takes a fifth of the period and the second the rest.
        return pd(Frac(2 * SawT(p, ClampD(s, 0.0039, 0.499))));
    case 4: {
        // The first half is undistorted, then the phase runs from 0.5 to 1 within a width of w and
        // rests at 1. With w = 0.25 it arrives at p = 0.75; with w = 0.5 the whole period is the
        // plain cosine.
        const double w = ClampD(s, 0.0039, 0.5);
        return pd(p < 0.5 ? p : std::min(1.0, 0.5 + (0.5 * p - 0.25) / w));
    }
    default: {
        const double c = std::cos(kTwoPi * Frac(s * p));
        // Falling ramp for 5, triangle for 6, and for 7 flat until the middle and then falling.
        // Each window is 0 at p = 1, so the period ends at -1 even when s is fractional and the
        // inner cosine stops mid-cycle.
        const double win = n == 5 ? 1 - p : n == 6 ? (2 * p < 1 ? 2 * p : 2 - 2 * p) : std::min(1.0, 2 - 2 * p);
        return win * (1 - c) - 1;
    }
    }
}

class LineFixture : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for every TEST_F, so waveforms, curves and the call counter
    // set by one test do not reach the next. The name passed here becomes the prefix of the
    // generators' parameter names.
    LineFixture() : line("PhaseDistortionLine1", kCosineTable.data(), kWaveTableSize) {}

    // Generator curve: two points (0, y1) and (1, y2) with one tension on A or B.
    void SetTwoPointCurve(PhaseDistortionGenerator& g, bool curveB, float y1, float y2, float tensionNorm = 0.5f)
    {
        const uint32_t last = curveB ? PhaseDistortionGenerator::kBLastActivePointIndex : PhaseDistortionGenerator::kALastActivePointIndex;
        const uint32_t x = curveB ? PhaseDistortionGenerator::kBPointX : PhaseDistortionGenerator::kAPointX;
        const uint32_t y = curveB ? PhaseDistortionGenerator::kBPointY : PhaseDistortionGenerator::kAPointY;
        const uint32_t t = curveB ? PhaseDistortionGenerator::kBTension : PhaseDistortionGenerator::kATension;
        // Parameters take normalised values: 1/16 makes index 1 the last active point, while 0
        // leaves a single point, as the DC blocker test uses.
        g.SetParameterValue(last, 1.0f / 16.0f);
        g.SetParameterValue(x, 0.0f);
        g.SetParameterValue(x + 1, 1.0f);
        g.SetParameterValue(y, y1);
        g.SetParameterValue(y + 1, y2);
        // Only the first segment's tension is set. The normalised value maps to (t - 0.5) * 2000,
        // so the default 0.5 is a straight line and 0.4975 is -5.
        g.SetParameterValue(t, tensionNorm);
    }

    PhaseDistortionLine line;
};

} // namespace

TEST(WaveTables, CosineTableLandmarksAndTruncation)
{
    EXPECT_EQ(kCosineTable[0], 1.0f);
    EXPECT_EQ(kCosineTable[128], 0.0f);
    EXPECT_EQ(kCosineTable[256], -1.0f);
    for (int i = 1; i < 512; ++i) {
        EXPECT_EQ(kCosineTable[i], kCosineTable[512 - i]) << i;
        // Each entry must be a whole multiple of 1/16384. That step is a power of two, so the
        // float holds it exactly and the comparison with trunc needs no tolerance.
        const double scaled = double(kCosineTable[i]) * 16384.0;
        EXPECT_EQ(scaled, std::trunc(scaled)) << i;
        EXPECT_LE(std::abs(double(kCosineTable[i]) - std::cos(kTwoPi * i / 512)), 1.0 / 16384) << i;
    }
    EXPECT_EQ(kTriangleTable[0], -1.0f);
    EXPECT_EQ(kTriangleTable[256], 1.0f);
    // The triangle rises 2 over 256 entries, 0.0078125 each, and falls at the same rate, so the
    // last entry of the period is one step above -1.
    EXPECT_EQ(kTriangleTable[511], -0.9921875f);
    EXPECT_EQ(kSineTable[512], 0.0f);
}

TEST_F(LineFixture, WaveformsMatchClosedForms)
{
    struct Case { int number; float shape; };
    // The shapes include the limits of the clamps in ClosedForm, such as 0.5, 0.001 and 0.499. The
    // fractional 3.5 cuts the resonance mid-cycle, where only the window brings the sample back to
    // -1.
    const Case cases[] = {
        {0, 0.5f}, {0, 0.25f}, {0, 0.05f}, {1, 0.001f}, {1, 0.5f}, {1, 0.9f}, {2, 0.0039f}, {2, 0.5f},
        {3, 0.499f}, {3, 0.2f}, {4, 0.5f}, {4, 0.25f}, {5, 1.0f}, {5, 2.0f}, {6, 1.0f}, {6, 3.5f},
        {7, 3.0f}, {7, 16.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "waveform " << c.number << " s=" << c.shape);
        WaveformFunction f = WaveformFor(c.number);
        // The end is inclusive so that phase 1.0 itself is evaluated. Interpolation over 512
        // points errs by at most (2 pi / 512)^2 / 8, about 0.00002, and truncation by 0.00006,
        // which together stay well under the tolerance.
        for (int j = 0; j <= 256; ++j) {
            const float phase = float(j) / 256.0f;
            // Table truncation (1/16384) plus linear interpolation over 512 points.
            EXPECT_NEAR(f(line, phase, c.shape), ClosedForm(c.number, phase, c.shape), 2e-4) << "phase " << phase;
        }
    }
}

TEST_F(LineFixture, WaveformLandmarks)
{
    // Every table waveform starts and ends its period at -1.
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        // Numbers 5 to 7 read the shape as cosine cycles per period, the others as a knee or width
        // below 1, so one value cannot serve both. Custom waveforms are left out because their
        // ends depend on the drawn curve.
        const float s = n >= 5 ? 3.0f : 0.3f;
        EXPECT_NEAR(WaveformFor(n)(line, 0.0f, s), -1.0f, 1e-6);
        EXPECT_NEAR(WaveformFor(n)(line, 1.0f, s), -1.0f, 1e-6);
    }
    // Knee of the sawtooth at s: phi' = 0.5 there, the sample +1.
    EXPECT_NEAR(WaveSawtooth(line, 0.25f, 0.25f), 1.0f, 1e-6);
    // Undistorted settings play the plain cosine within a few thousandths.
    for (int j = 0; j < 64; ++j) {
        const float p = float(j) / 64.0f;
        const double plain = -std::cos(kTwoPi * p);
        EXPECT_NEAR(WaveSawtooth(line, p, 0.5f), plain, 2e-4);
        EXPECT_NEAR(WaveSawPulse(line, p, 0.5f), plain, 2e-4);
        EXPECT_NEAR(WaveSquare(line, p, 0.001f), plain, 1e-2);
        // Even the smallest pulse width moves the phase by up to w / 2, about 0.002, which is at
        // most 0.012 in the sample. Hence the wider tolerance than for the sawtooth.
        EXPECT_NEAR(WavePulse(line, p, 0.0039f), plain, 3e-2);
    }
    // A number without a waveform of its own falls back to the sawtooth function.
    EXPECT_EQ(WaveformFor(10), WaveformFor(0));
}

TEST(MapShapeAmount, ClosedFormsAndKeyLimits)
{
    struct Case { int number; float y; float key; float expected; };
    // The key limit L wins over the 0.00001 floor. At key 108 L is 0, so the square gets exactly 0
    // and the sawtooth 0.5 - 0 / 2 = 0.5, its undistorted setting. At key 60 L is 0.952, so a
    // sawtooth y of 1 gives 0.024.
    const Case cases[] = {
        // Sawtooth and saw-pulse: 0.5 - clamp(y, 0.00001, L)/2.
        {0, 0.0f, 60, 0.5f - 0.00001f / 2}, {0, 0.5f, 60, 0.25f}, {0, 1.0f, 60, 0.5f - 0.952f / 2},
        {4, 1.0f, 0, 0.5f - 0.9961f / 2}, {0, 0.7f, 108, 0.5f}, {4, 0.7f, 120, 0.5f},
        // Square and pulse: clamp(y, 0.00001, L).
        {1, 0.3f, 60, 0.3f}, {2, 1.0f, 72, 0.9f}, {1, 0.5f, 108, 0.0f}, {2, -1.0f, 60, 0.00001f},
        // Double sine with its own limit curve.
        {3, 1.0f, 0, 0.5f - 0.9961f / 2}, {3, 0.2f, 60, 0.4f},
        // Resonances: min(1 + 15 y, L).
        {5, 0.0f, 60, 1.0f}, {6, 1.0f, 0, 16.0f}, {7, 1.0f, 96, 7.0f}, {5, 1.0f, 127, 1.0f}, {6, 0.2f, 60, 4.0f},
        // Custom and unmapped: y itself.
        {8, 0.37f, 60, 0.37f}, {9, 1.3f, 60, 1.3f}, {10, 0.8f, 60, 0.8f},
        // Limit interpolated between keys: L(90) = 0.65.
        {1, 1.0f, 90, 0.65f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << " y=" << c.y << " key=" << c.key);
        // The tolerance must stay below half the 0.00001 floor, or a missing floor would pass
        // unnoticed.
        EXPECT_NEAR(MapShapeAmount(c.number, c.y, c.key), c.expected, 2e-6);
    }
}

TEST(CurveTables, BreakpointsAndEdges)
{
    for (const CurveTable* t : {&vibratoRateCurve, &vibratoDelayCurve, &glideTimeCurve})
        for (int i = 100; i < 128; ++i)
            EXPECT_EQ((*t)[i], 0.0f) << i;
    EXPECT_FLOAT_EQ(vibratoRateCurve[0], 8405.873f);
    EXPECT_FLOAT_EQ(vibratoRateCurve[99], 8.0f);
    EXPECT_FLOAT_EQ(vibratoRateCurve.Lookup(99.5f), 4.0f); // toward the 0 after the last point
    EXPECT_FLOAT_EQ(glideTimeCurve[75], 700.0f);
    EXPECT_FLOAT_EQ(glideTimeCurve[80], 1200.0f);
    // Key 92 lies halfway between the points 1700 at 85 and 18000 at 99, so the expected value is
    // 1700 + 8150 = 9850.
    EXPECT_FLOAT_EQ(glideTimeCurve.Lookup(92.0f), 1700.0f + 7.0f * (18000.0f - 1700.0f) / 14.0f);
    for (int i = 0; i <= 11; ++i)
        EXPECT_EQ(dcwKeyFollowCurve[i], 0.0f) << i;
    for (int i = 26; i <= 45; ++i)
        EXPECT_EQ(dcwKeyFollowCurve[i], 0.0f) << i;
    EXPECT_FLOAT_EQ(dcwKeyFollowCurve[60], 0.1172f);
    EXPECT_EQ(velocityCurve[0], 0.0f);
    EXPECT_NEAR(velocityCurve[109], 0.99818, 1e-5);
    EXPECT_EQ(velocityCurve[127], 1.0f);
    // From 109 to 127 the curve is a straight line of 18 equal steps, about 0.0001 each, ending at
    // exactly 1.
    for (int i = 110; i < 127; ++i)
        EXPECT_NEAR(velocityCurve[i], velocityCurve[109] + (i - 109) * (1.0f - velocityCurve[109]) / 18.0f, 1e-6);
    EXPECT_FLOAT_EQ(dcwLimitCurve[108], 0.0f);
    EXPECT_FLOAT_EQ(resonanceLimitCurve[102], 4.5f);
    EXPECT_FLOAT_EQ(doubleSineLimitCurve[108], 0.0001f);
    // A position below the table reads its first entry.
    EXPECT_FLOAT_EQ(doubleSineLimitCurve.Lookup(-3.0f), 0.9961f);
}

TEST_F(LineFixture, PhaseIncrementFromKey)
{
    // Note 69 is 440 Hz; the fractional part follows the quadratic fit of 2^(f/12).
    struct Case { float key; double hz; };
    // Key 60 is five octaves above key 0, hence the factor 32: about 261.63 Hz. The last two cases
    // show the key being limited: -5 plays as key 0, and 140 as key 127, which is key 7 raised ten
    // octaves.
    const double c60 = 8.175798916 * 32;
    const Case cases[] = {
        {69.0f, 440.0}, {57.0f, 220.0}, {81.0f, 880.0}, {21.0f, 27.5}, {60.0f, c60},
        {60.5f, c60 * (1 + 0.5 * 0.059463 * (0.0288755 * 0.5 + 0.9711245))},
        {-5.0f, 8.175798916}, {140.0f, 12.24985737 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        line.SetSamplePeriod(1.0f / 48000.0f);
        // The increment is worked out only when the counter is at a multiple of 16. Without this
        // reset, later cases would find a fresh state whose increment is not yet computed.
        line.callCounter = 0;
        LineOscillatorState state;
        line.Step(state, c.key, 0.0f, 0.0f);
        EXPECT_NEAR(state.increment, c.hz / 48000.0, 1e-6 * c.hz / 48000.0);
    }
    // 60.5 against the exact equal-tempered ratio.
    EXPECT_NEAR(1 + 0.5 * 0.059463 * (0.0288755 * 0.5 + 0.9711245), std::pow(2.0, 0.5 / 12), 1e-4);
    // Unison detune scales the increment; it is recomputed every 16th call only.
    LineOscillatorState state;
    state.frequencyRatio = 1.02f;
    line.callCounter = 0;
    line.Step(state, 69.0f, 0.0f, 0.0f);
    EXPECT_NEAR(state.increment, 1.02 * 440.0 / 48000.0, 1e-8);
    // The call above used up the refresh, so the next 15 calls keep the 1.02 ratio and the 17th
    // call in all picks up the new one.
    state.frequencyRatio = 1.0f;
    for (int i = 0; i < 15; ++i)
        line.Step(state, 69.0f, 0.0f, 0.0f);
    EXPECT_NEAR(state.increment, 1.02 * 440.0 / 48000.0, 1e-8);
    line.Step(state, 69.0f, 0.0f, 0.0f);
    EXPECT_NEAR(state.increment, 440.0 / 48000.0, 1e-8);
}

TEST_F(LineFixture, DualWaveformsAlternateAndDoubleSineOversamples)
{
    line.SetSamplePeriod(1.0f / 48000.0f);
    line.SetWaveform(0, 0);
    line.SetWaveform(1, 0);
    // Two slots with the same number count as a single waveform.
    EXPECT_FALSE(line.dual);
    line.SetWaveform(1, 1);
    EXPECT_TRUE(line.dual);
    LineOscillatorState state;
    int switches = 0;
    int previous = state.current;
    // The integer division gives 109, so 436 samples are run. A cycle is 109.09 samples and four
    // of them need 436.4, so the fourth switch may fall just outside the loop; both 3 and 4 are
    // accepted.
    for (int i = 0; i < 48000 / 440 * 4; ++i) {
        line.Step(state, 69.0f, 0.5f, 0.0f);
        if (state.current != previous)
            ++switches;
        previous = state.current;
    }
    EXPECT_GE(switches, 3); // one switch per cycle
    EXPECT_LE(switches, 4);

    // Double sine with another waveform: half the increment, two sub-steps per sample.
    line.SetWaveform(0, 3);
    line.callCounter = 0;
    LineOscillatorState os;
    line.Step(os, 69.0f, 0.0f, 0.0f);
    EXPECT_NEAR(os.increment, 220.0 / 48000.0, 1e-8);
    // Two sub-steps of half the increment move the phase by a full sample's worth, so the pitch
    // stays at 440 Hz.
    EXPECT_NEAR(os.phase, 2 * os.increment, 1e-7);
    // A single double sine is not oversampled.
    line.SetWaveform(1, 3);
    line.callCounter = 0;
    LineOscillatorState single;
    line.Step(single, 69.0f, 0.0f, 0.0f);
    EXPECT_NEAR(single.increment, 440.0 / 48000.0, 1e-8);
}

TEST_F(LineFixture, PhaseOfExactlyOneIsNotWrapped)
{
    LineOscillatorState state;
    state.phase = 0.75f;
    // Sample uses the increment as it stands, so it can be set by hand. Quarters are exact in
    // float: 0.75 + 0.25 is exactly 1 and is kept, and the next call goes to 1.25 and wraps to
    // 0.25. A wrap at 1 itself would fail the first check only.
    state.increment = 0.25f;
    line.Sample(state, 60.0f, 0.0f, 0.0f);
    EXPECT_EQ(state.phase, 1.0f);
    line.Sample(state, 60.0f, 0.0f, 0.0f);
    EXPECT_EQ(state.phase, 0.25f);
}

TEST_F(LineFixture, DcBlockerDecaysConstantInput)
{
    // A single-point custom curve is flat at APointY1: phi' = 0.5 gives the constant +1.
    PhaseDistortionGenerator& g = line.generatorA;
    g.SetParameterValue(PhaseDistortionGenerator::kALastActivePointIndex, 0.0f);
    g.SetParameterValue(PhaseDistortionGenerator::kAPointY, 0.5f);
    line.SetWaveform(0, 8);
    line.SetWaveform(1, 8);
    LineOscillatorState state;
    // The blocker gives y = x - previous x + 0.997 * previous y. From a zero state, a constant 1
    // yields 1 and then, as the input differences vanish, 0.997, 0.994009 and so on.
    double expected = 1.0;
    for (int i = 0; i < 50; ++i) {
        EXPECT_NEAR(line.Step(state, 60.0f, 0.0f, 0.0f), expected, 1e-5) << i;
        expected *= 0.997;
    }
}

TEST(DcBlockLanes, EveryLineGetsTheSamplesOfItsOwnBlocker)
{
    // Line counts across the vector and sixteen-line groups, frame counts with and without a
    // tail of single samples; each line starts from its own state.
    for (int lines : {1, 3, 4, 5, 16, 17, 22}) {
        for (int frames : {1, 3, 4, 7, 44, 64}) {
            SCOPED_TRACE(testing::Message() << lines << " lines, " << frames << " frames");
            const auto n = static_cast<size_t>(lines);
            std::vector<LineOscillatorState> lanes(n), alone(n);
            std::vector<std::vector<float>> io(n), expected(n);
            std::vector<LineOscillatorState*> states;
            std::vector<float*> pointers;
            for (int c = 0; c < lines; ++c) {
                // Different start values and a different sine for each line make any mix-up
                // between lanes visible.
                lanes[size_t(c)].dcInput = alone[size_t(c)].dcInput = 0.25f * float(c);
                lanes[size_t(c)].dcOutput = alone[size_t(c)].dcOutput = -0.1f * float(c);
                for (int j = 0; j < frames; ++j)
                    io[size_t(c)].push_back(std::sin(0.37f * float(j + 1) * float(c + 1)));
                // DcBlock filters in place, so the input is copied first; the copy then serves as
                // the reference. The data pointer below is also taken only after the push_backs,
                // which could move the buffer.
                expected[size_t(c)] = io[size_t(c)];
                PhaseDistortionLine::DcBlock(alone[size_t(c)], expected[size_t(c)].data(), frames);
                states.push_back(&lanes[size_t(c)]);
                pointers.push_back(io[size_t(c)].data());
            }
            PhaseDistortionLine::DcBlockLanes(states.data(), pointers.data(), lines, frames);
            for (int c = 0; c < lines; ++c) {
                // Exact equality is intended: the grouped code must round exactly as the
                // single-line code does, whichever group a line falls into.
                EXPECT_EQ(io[size_t(c)], expected[size_t(c)]) << "line " << c;
                EXPECT_EQ(lanes[size_t(c)].dcInput, alone[size_t(c)].dcInput) << "line " << c;
                EXPECT_EQ(lanes[size_t(c)].dcOutput, alone[size_t(c)].dcOutput) << "line " << c;
            }
        }
    }
}

TEST(LineRender, BlockedRendersAreTheRawSamplesThroughTheirBlockers)
{
    // Waveform slots of the two lines: single and dual table waveforms, a table waveform beside a
    // resonance one (runs of both kinds), the oversampled double sine and a custom curve (the
    // per-sample path). Calls of several lengths, one longer than a phase walk.
    const int slots[][4] = {{0, 0, 1, 1}, {0, 1, 2, 4}, {3, 3, 0, 2}, {1, 5, 0, 0},
                            {6, 7, 2, 2}, {0, 3, 1, 1}, {8, 8, 4, 0}};
    const int lengths[] = {64, 1, 37, 100, 48};
    for (const auto& w : slots) {
        SCOPED_TRACE(testing::Message() << w[0] << " " << w[1] << " / " << w[2] << " " << w[3]);
        std::vector<std::unique_ptr<PhaseDistortionLine>> lines;
        for (int l = 0; l < 4; ++l) {
            lines.push_back(std::make_unique<PhaseDistortionLine>("PhaseDistortionLine1", kCosineTable.data(),
                                                                  kWaveTableSize));
            // Even lines take the first two numbers of the row, odd lines the last two, so 2
            // repeats the set-up of 0 and 3 that of 1.
            lines.back()->SetWaveform(0, w[l % 2 == 0 ? 0 : 2]);
            lines.back()->SetWaveform(1, w[l % 2 == 0 ? 1 : 3]);
        }
        // lines 0, 1 and states 0, 1 render raw and then block; 2, 3 render blocked.
        LineOscillatorState states[4];
        for (int l = 0; l < 4; ++l) {
            states[l].frequencyRatio = l % 2 == 0 ? 1.0f : 1.5f;
            states[l].Restart(l % 2 == 0 ? 0.1f : 0.6f);
        }
        LineOscillatorState single[2];
        single[0].Restart(0.3f);
        single[1].Restart(0.3f);
        int t = 0;
        for (int frames : lengths) {
            std::vector<float> k(static_cast<size_t>(frames)), x(static_cast<size_t>(frames));
            // t runs on through all the lengths, so key and shape sweep smoothly across the block
            // borders and each call continues from the state the previous one left.
            for (int j = 0; j < frames; ++j, ++t) {
                k[size_t(j)] = 70.0f + 20.0f * std::sin(0.01f * float(t));
                x[size_t(j)] = 0.5f + 0.5f * std::sin(0.023f * float(t));
            }
            std::vector<float> raw[2], blocked[2], alone[2];
            for (auto* v : {raw, blocked, alone})
                for (int l = 0; l < 2; ++l)
                    v[l].assign(size_t(frames), 0.0f);
            PhaseDistortionLine::RenderRawPair(*lines[0], states[0], k.data(), x.data(), 0.3f, raw[0].data(), *lines[1],
                                               states[1], k.data(), x.data(), 0.6f, raw[1].data(), frames);
            PhaseDistortionLine::DcBlockPair(states[0], raw[0].data(), states[1], raw[1].data(), frames);
            PhaseDistortionLine::RenderPair(*lines[2], states[2], k.data(), x.data(), 0.3f, blocked[0].data(),
                                            *lines[3], states[3], k.data(), x.data(), 0.6f, blocked[1].data(), frames);
            EXPECT_EQ(blocked[0], raw[0]) << "pair, line 1, " << frames << " frames";
            EXPECT_EQ(blocked[1], raw[1]) << "pair, line 2, " << frames << " frames";
            // One line alone (its walk counter shared with no other state).
            lines[0]->RenderRaw(single[0], k.data(), x.data(), 0.3f, alone[0].data(), frames);
            PhaseDistortionLine::DcBlock(single[0], alone[0].data(), frames);
            lines[2]->Render(single[1], k.data(), x.data(), 0.3f, alone[1].data(), frames);
            EXPECT_EQ(alone[1], alone[0]) << "one line, " << frames << " frames";
        }
        for (int l = 0; l < 2; ++l) {
            EXPECT_EQ(states[l + 2].dcOutput, states[l].dcOutput);
            EXPECT_EQ(states[l + 2].phase, states[l].phase);
        }
    }
}

TEST_F(LineFixture, CustomWaveformFollowsDrawnCurvesAndMorph)
{
    PhaseDistortionGenerator& g = line.generatorA;
    SetTwoPointCurve(g, false, 0.0f, 1.0f); // identity
    SetTwoPointCurve(g, true, 0.0f, 0.5f);  // half slope
    for (float morph : {0.0f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(morph);
        for (int j = 0; j < 32; ++j) {
            const float p = float(j) / 32.0f;
            // The morph goes in a straight line from curve A to curve B and is not limited to 1:
            // 0.5 gives a slope of 0.75, 1 gives 0.5, and 2 extrapolates to 0, a flat phase and a
            // constant -1.
            const double slope = 1.0 + (0.5 - 1.0) * morph;
            EXPECT_NEAR(WaveCustomA(line, p, morph), -std::cos(kTwoPi * slope * p), 2e-4);
        }
    }
}

TEST_F(LineFixture, GeneratorTensionsAndEnds)
{
    PhaseDistortionGenerator& g = line.generatorA;
    struct Case { float tensionNorm; float x; double expected; };
    auto bent = [](double t, double x) { // closed form for a (0,0)-(1,1) segment
        // Positive tension stays near the start value and rises late, negative rises early: at x =
        // 0.3, +5 gives about 0.024 and -5 about 0.782. The exponent is kept negative in both
        // branches, so it cannot overflow.
        const double a = std::abs(t);
        return t < 0 ? std::expm1(-a * x) / std::expm1(-a) : 1 + (0 - 1) * std::expm1(-a * (1 - x)) / std::expm1(-a);
    };
    const Case cases[] = {
        {0.5f, 0.3f, 0.3},               // |tension| below 0.0001: the stored slope
        {1.0f, 0.3f, 0.0},               // +1000: the start value over the whole segment
        {0.0f, 0.3f, 1.0},               // -1000: the end value
        {0.4975f, 0.3f, bent(-5, 0.3)},  // -5
        {0.5025f, 0.3f, bent(5, 0.3)},   // +5
        {0.5f, 1.0f, 1.0},               // at the last point: its value
        {0.5f, 1.5f, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tensionNorm << " x=" << c.x);
        SetTwoPointCurve(g, false, 0.0f, 1.0f, c.tensionNorm);
        g.UpdateCurves();
        EXPECT_NEAR(g.Evaluate(c.x, 0.0f), c.expected, 1e-4);
    }
    // Names as the engine addresses them.
    char storage[64];
    Corvane::dsp::ParamNameBuffer buffer(storage, sizeof(storage));
    // Index 95 is the last of the 96 parameters. Its name joins the line's prefix, WaveA for
    // generatorA, and the parameter itself.
    g.GetParameterName(95, buffer);
    EXPECT_STREQ(storage, "PhaseDistortionLine1_WaveA_BTension15");
    EXPECT_EQ(g.GetParameterCount(), 96u);
}

TEST_F(LineFixture, WaveformDisplayTables)
{
    line.SetWaveform(0, 0);
    // The 7 marks entries that were never written; no waveform sample can reach it.
    std::vector<float> wave(128, 7.0f), phase(128, 7.0f);
    RenderWaveformDisplay(line, 0, wave.data(), phase.data(), 0.0f);
    for (int j = 0; j < 128; ++j)
        EXPECT_NEAR(wave[j], -std::cos(kTwoPi * j / 128.0), 1e-5) << j;
    EXPECT_EQ(phase[5], 7.0f); // only the custom waveforms write the phase table

    line.SetWaveform(0, 10);
    std::fill(wave.begin(), wave.end(), 7.0f);
    RenderWaveformDisplay(line, 0, wave.data(), phase.data(), 0.0f);
    EXPECT_EQ(wave[3], 7.0f);

    // Slot 1 with waveform 9 plays generatorB. Its curve A is the identity here, so entry 64 of
    // 128 has phase 0.5 and sample -cos(pi) = 1.
    SetTwoPointCurve(line.generatorB, false, 0.0f, 1.0f);
    line.SetWaveform(1, 9);
    RenderWaveformDisplay(line, 1, wave.data(), phase.data(), 0.0f);
    EXPECT_NEAR(phase[64], 0.5f, 1e-6);
    EXPECT_NEAR(wave[64], 1.0f, 1e-6);
}

TEST(LineRender, MatchesPerSampleSteps)
{
    // The run form against Step, sample for sample: a key glide with vibrato crossing the
    // 16-call increment updates, a DCW sweep reaching the waveforms at each wrap, blocks of
    // uneven lengths, a switch from two waveforms to one mid-cycle, and every waveform pair kind
    // (single, dual, oversampled double sine, custom curve, unmapped number).
    struct Case { int wave1, wave2; };
    const Case cases[] = {{0, 0}, {0, 1}, {1, 0}, {2, 4}, {5, 6}, {7, 7}, {3, 0}, {3, 3}, {8, 1}, {10, 2}};
    // One round is 277 samples, and the lengths are mostly not multiples of 16, so the increment
    // updates fall at changing places inside the blocks.
    const int blocks[] = {48, 1, 17, 64, 100, 3, 44};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "waves " << c.wave1 << "," << c.wave2);
        // Each form needs a line of its own, because the call counter lives in the line and would
        // otherwise advance twice.
        PhaseDistortionLine stepped("PhaseDistortionLine1", kCosineTable.data(), kWaveTableSize);
        PhaseDistortionLine rendered("PhaseDistortionLine1", kCosineTable.data(), kWaveTableSize);
        LineOscillatorState a, b;
        for (PhaseDistortionLine* line : {&stepped, &rendered}) {
            line->SetSamplePeriod(1.0f / 48000.0f);
            line->SetWaveform(0, c.wave1);
            line->SetWaveform(1, c.wave2);
        }
        a.frequencyRatio = b.frequencyRatio = 1.02f;
        int t = 0;
        for (int round = 0; round < 3; ++round) {
            if (round == 2) {
                // Back to one waveform, possibly while the second one plays.
                stepped.SetWaveform(1, c.wave1);
                rendered.SetWaveform(1, c.wave1);
            }
            for (int n : blocks) {
                // x and out are copied from k while it is still all zeros, only to get its size.
                std::vector<float> k(static_cast<size_t>(n)), x(k), out(k);
                for (int j = 0; j < n; ++j, ++t) {
                    k[size_t(j)] = 40.0f + 0.01f * float(t) + 0.3f * std::sin(0.01f * float(t));
                    x[size_t(j)] = 0.5f + 0.5f * std::sin(0.003f * float(t));
                }
                rendered.Render(b, k.data(), x.data(), 0.4f, out.data(), n);
                // Step replays the block just rendered, one sample at a time. t has already moved
                // past the block, so the message subtracts n to name the sample. ASSERT stops at
                // the first mismatch, since the states would differ from there on.
                for (int j = 0; j < n; ++j)
                    ASSERT_FLOAT_EQ(out[size_t(j)], stepped.Step(a, k[size_t(j)], x[size_t(j)], 0.4f))
                        << "sample " << t - n + j;
                // Outputs may differ by a few float steps, but phase, playing waveform and counter
                // must match exactly, or the two forms would drift apart in later blocks.
                ASSERT_EQ(a.phase, b.phase);
                ASSERT_EQ(a.current, b.current);
                ASSERT_EQ(stepped.callCounter, rendered.callCounter);
            }
        }
    }
}
