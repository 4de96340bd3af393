// Line envelopes (stage timing in samples), the vibrato step, the output converter stage and the
// synth's modulated-delay units, against their constants and closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "SynthFixture.h"
#include "engine/voices/LineEnvelopeTick.h"
#include "engine/voices/LumoDAC.h"
#include "engine/voices/LumoDACShape.h"
#include "engine/voices/ModulatedDelayUnits.h"
#include "engine/voices/SettledSignals.h"
#include "engine/voices/SynthTables.h"
#include "engine/voices/VibratoLfo.h"

using namespace Corvane::Lumo;
using Corvane::Lumo::Test::SynthHarness;

namespace {

// Ticks envelope e of voice 0 until its stage differs from `stage`; returns the tick count.
int TicksInStage(SynthHarness& h, int e, int stage, int limit = 100000)
{
    LumoVoice& v = h.Voice(0);
    EnvelopeState& s = v.envelopeStates[e];
    int ticks = 0;
    while (s.stage == stage && ticks < limit) {
        h.synth->envelopes[e].Tick(s, 0, 0, v);
        ++ticks;
    }
    return ticks;
}

// Two input and two output channels of up to 70 samples for the output converter.
struct StereoBlock
{
    alignas(16) float inL[70], inR[70], outL[70], outR[70];
    float* ins[2] = {inL, inR};
    float* outs[2] = {outL, outR};
    Corvane::dsp::ProcessArgs args;

    explicit StereoBlock(uint32_t inSamples)
    {
        args.mInputs = ins;
        args.mOutputs = outs;
        args.mNumInputs = 2;
        args.mNumOutputs = 2;
        args.mNumSamples = inSamples;
    }
};

} // namespace

TEST(LineEnvelope, EightStageTimingInSamples)
{
    // Stage k moves by rate x N per tick and hands over on the first tick past its distance:
    // ticks = floor(distance / rate) + 2 (the tick that reaches it, the tick that moves on).
    struct Case { float level; float rate; int expectedTicks; };
    const Case cases[] = {{1.0f, 1.0f / 128, 130}, {0.5f, 1.0f / 64, 34}, {1.0f, 0.0f, 1}, {0.25f, 1.0f / 256, 66}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " at " << c.rate);
        SynthHarness h;
        EnvelopeDefinition& def = h.synth->envelopes[2];
        def.mode = kEightStage;
        def.levels[0] = c.level;
        def.levels[1] = c.level;
        def.rates[0] = c.rate;
        def.rates[1] = 1.0f / 16;
        def.endStage = 7;
        def.sustainStage = -1;
        EnvelopeState& s = h.Voice(0).envelopeStates[2];
        def.NoteOn(s, 0, h.Voice(0), 1.0f, 1.0f);
        EXPECT_EQ(TicksInStage(h, 2, 0), c.expectedTicks);
        EXPECT_EQ(s.stage, 1);
        EXPECT_FLOAT_EQ(s.level, c.level);
    }
}

// A release whose end stage has rate 0 would hold the voice forever: it ends on its first tick.
TEST(LineEnvelope, EightStageReleaseAtRateZeroEndsAtOnce)
{
    SynthHarness h;
    EnvelopeDefinition& def = h.synth->envelopes[2];
    def.mode = kEightStage;
    def.levels[0] = 1.0f;
    def.rates[0] = 1.0f / 128;
    def.levels[1] = 0.5f;
    def.rates[1] = 1.0f / 128;
    def.rates[3] = 0.0f;
    def.endStage = 3;
    def.sustainStage = -1;
    LumoVoice& v = h.Voice(0);
    EnvelopeState& s = v.envelopeStates[2];
    def.NoteOn(s, 0, v, 1.0f, 1.0f);
    for (int i = 0; i < 64; ++i)
        def.Tick(s, 0, 0, v);
    ASSERT_EQ(s.stage, 0);
    def.NoteOff(s, 0, v);
    ASSERT_EQ(s.stage, EnvelopeStage::kRelease);
    EXPECT_EQ(TicksInStage(h, 2, EnvelopeStage::kRelease, 1000), 1);
    EXPECT_EQ(s.stage, EnvelopeStage::kIdle);
    EXPECT_EQ(s.level, 0.0f);
}

TEST(LineEnvelope, RateScaleAndModulationChangeTheTiming)
{
    SynthHarness h;
    EnvelopeDefinition& def = h.synth->envelopes[2];
    def.mode = kEightStage;
    def.levels[0] = 1.0f;
    def.rates[0] = 1.0f / 128;
    EnvelopeState& s = h.Voice(0).envelopeStates[2];
    def.NoteOn(s, 0, h.Voice(0), 1.0f, 0.5f); // rate factor 1/r = 2: twice as fast
    EXPECT_EQ(TicksInStage(h, 2, 0), 66);
    def.rateBase = 4.0f;
    def.NoteOn(s, 0, h.Voice(0), 1.0f, 1.0f);
    EXPECT_EQ(TicksInStage(h, 2, 0), 34);
}

TEST(LineEnvelope, AllZeroLevelsIgnoreNoteOnAndRetrigger)
{
    SynthHarness h;
    EnvelopeDefinition& def = h.synth->envelopes[2];
    def.mode = kEightStage;
    EnvelopeState& s = h.Voice(0).envelopeStates[2];
    def.NoteOn(s, 0, h.Voice(0), 1.0f, 1.0f);
    EXPECT_EQ(s.stage, EnvelopeStage::kIdle);
    def.Retrigger(s, 0, h.Voice(0), 1.0f, 1.0f);
    EXPECT_EQ(s.stage, EnvelopeStage::kIdle);
}

TEST(LineEnvelope, SustainLevelChangeGlidesWithOneMillisecond)
{
    SynthHarness h;
    EnvelopeDefinition& def = h.synth->envelopes[2];
    def.mode = kEightStage;
    def.levels[0] = 0.5f;
    def.rates[0] = 0.25f;
    def.sustainStage = 0;
    EnvelopeState& s = h.Voice(0).envelopeStates[2];
    def.NoteOn(s, 0, h.Voice(0), 1.0f, 1.0f);
    for (int i = 0; i < 10; ++i)
        def.Tick(s, 0, 0, h.Voice(0));
    EXPECT_NEAR(s.level, 0.5f, 1e-6);
    def.levels[0] = 1.0f;
    for (int i = 0; i < 48; ++i) // 1 ms at 48 kHz: e^-1 of the way left
        def.Tick(s, 0, 0, h.Voice(0));
    EXPECT_NEAR(s.level, 1.0 - 0.5 * std::exp(-1.0), 1e-4);
}

TEST(LineEnvelope, AdsrStagesEndWhereStated)
{
    SynthHarness h;
    EnvelopeDefinition& def = h.synth->envelopes[4];
    ASSERT_EQ(def.mode, kAdsr);
    h.synth->SetEnvelopeTime(4, 1, 10.0f); // 480 samples
    h.synth->SetEnvelopeTime(4, 2, 50.0f);
    h.synth->SetEnvelopeTime(4, 3, 40.0f);
    def.sustainSmoothed = def.sustainLevel;
    LumoVoice& v = h.Voice(0);
    EnvelopeState& s = v.envelopeStates[4];
    def.NoteOn(s, 0, v, 1.0f, 1.0f);
    EXPECT_EQ(TicksInStage(h, 4, 0), 1); // no delay
    // Attack ends at the first tick where the position exceeds 0.999.
    EXPECT_EQ(TicksInStage(h, 4, 1), 480);
    EXPECT_FLOAT_EQ(s.level, 1.0f);
    // Decay: -60 dB of the distance to sustain after 50 ms, ended below 1e-6 (twice that time).
    // The editor's marker moves on from the stage's start as the stage goes on.
    EXPECT_NEAR(def.FeedbackPosition(s), 0.0f, 1e-3f);
    for (int i = 0; i < 240; ++i)
        def.Tick(s, 0, 0, v);
    const float early = def.FeedbackPosition(s);
    for (int i = 240; i < 2400; ++i)
        def.Tick(s, 0, 0, v);
    EXPECT_GT(early, 0.2f);
    EXPECT_GT(def.FeedbackPosition(s), early);
    EXPECT_NEAR(def.FeedbackPosition(s), 0.999f, 1e-3f);
    EXPECT_NEAR(s.level, 0.4 + 0.6 * 0.001, 2e-4);
    const int rest = TicksInStage(h, 4, 2);
    EXPECT_NEAR(2400 + rest, 4800, 2);
    EXPECT_FLOAT_EQ(s.level, 0.4f);
    def.NoteOff(s, 0, v);
    EXPECT_EQ(s.stage, 4);
    EXPECT_TRUE(s.released);
    EXPECT_NEAR(def.FeedbackPosition(s), 0.0f, 1e-3f);
    for (int i = 0; i < 480; ++i)
        def.Tick(s, 0, 0, v);
    EXPECT_GT(def.FeedbackPosition(s), 0.5f);
}

TEST(LineEnvelope, FastStopSilencesWithin20Ms)
{
    SynthHarness h;
    h.NoteOn(60);
    h.Render(4800);
    LumoVoice& v = h.Voice(0);
    ASSERT_TRUE(v.IsActive());
    v.Stop(true);
    EXPECT_TRUE(v.IsActive());
    h.Render(960 + 64);
    EXPECT_FALSE(v.IsActive());
    v.Stop(false);
    EXPECT_EQ(v.envelopeStates[4].stage, EnvelopeStage::kIdle);
}

TEST(VibratoLfo, ShapesAndRegister)
{
    VibratoLfoClock clock;
    clock.samplePeriod = 1.0f / 1000.0f;
    struct Case { int shape; float phase; float expected; };
    const Case cases[] = {
        {0, 0.25f, 1.0f}, {0, 0.75f, -1.0f}, {1, 0.6f, 1.0f}, {1, 0.4f, 0.0f}, {2, 0.0f, 0.0f},
        {2, 0.25f, 1.0f}, {2, 0.75f, -1.0f}, {3, 0.25f, 0.75f}, {4, 0.25f, 0.25f}, {9, 0.25f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " at " << c.phase);
        VibratoLfoState s;
        s.sineTable = kSineTable.data();
        s.shape = c.shape;
        s.phase = c.phase;
        EXPECT_NEAR(VibratoLfo::Step(clock, s, 10.0f, 0.0), c.expected, 1e-5);
        EXPECT_NEAR(s.phase, c.phase + 0.01f, 1e-6);
    }
    // Disabled: 0 and the phase does not move.
    VibratoLfoState off;
    off.sineTable = kSineTable.data();
    off.enabled = false;
    off.phase = 0.3f;
    EXPECT_EQ(VibratoLfo::Step(clock, off, 10.0f, 0.0), 0.0f);
    EXPECT_EQ(off.phase, 0.3f);
    // Song-position lock: the same position gives the same phase.
    VibratoLfoState locked;
    locked.sineTable = kSineTable.data();
    locked.songPositionLock = 1;
    locked.tempoSync = 1;
    const float a = VibratoLfo::Step(clock, locked, 0.5f, 3.5);
    locked.phase = 0.9f;
    EXPECT_EQ(VibratoLfo::Step(clock, locked, 0.5f, 3.5), a);
    EXPECT_NEAR(locked.phase, 0.75f, 1e-6); // fmod(3.5, 2) / 2
    // Register: feedback of bits 0, 1, 27 and 28 into the top.
    uint32_t reg = 0b11u;
    VibratoLfo::StepRegister(reg);
    EXPECT_EQ(reg, 0b1u); // 1 ^ 1 = 0 shifted in
    reg = 0b1u;
    VibratoLfo::StepRegister(reg);
    EXPECT_EQ(reg, 0x80000000u);
    // Each tap above the first feeds the top bit; bits between them do not; two taps cancel.
    struct Shift { uint32_t before; uint32_t after; };
    const Shift shifts[] = {
        {0b10u, 0x80000001u}, {1u << 27, (1u << 26) | 0x80000000u}, {1u << 28, (1u << 27) | 0x80000000u},
        {1u << 2, 1u << 1}, {1u << 26, 1u << 25}, {(1u << 27) | (1u << 28), (1u << 26) | (1u << 27)},
    };
    for (const Shift& shift : shifts) {
        SCOPED_TRACE(testing::Message() << std::hex << shift.before);
        reg = shift.before;
        VibratoLfo::StepRegister(reg);
        EXPECT_EQ(reg, shift.after);
    }
    // Random steps draw once per cycle.
    VibratoLfoState random;
    random.sineTable = kSineTable.data();
    random.shape = 5;
    int draws = 0;
    float last = random.random;
    for (int i = 0; i < 1000; ++i) { // ten cycles at 10 Hz and 1 kHz
        VibratoLfo::Step(clock, random, 10.0f, 0.0);
        if (random.random != last)
            ++draws;
        last = random.random;
    }
    EXPECT_NEAR(draws, 10, 1);
}

// A block of the free-running oscillator is the same samples as one step at a time, in every
// shape, free or tempo-synced, across phase wraps and the random shapes' draws; so is the state
// it leaves.
TEST(VibratoLfo, ABlockIsTheSameAsStepByStep)
{
    for (int shape : {0, 1, 2, 3, 4, 5, 6, 9})
        for (int sync : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " sync " << sync);
            VibratoLfoClock stepClock;
            stepClock.samplePeriod = 1.0f / 48000.0f;
            stepClock.tempo = 137.0;
            stepClock.noiseRegister = 0x1234567u;
            VibratoLfoClock blockClock = stepClock;
            VibratoLfoState stepped;
            stepped.sineTable = kSineTable.data();
            stepped.shape = shape;
            stepped.tempoSync = sync;
            stepped.amplitude = 0.7f;
            stepped.phase = 0.93f;
            VibratoLfoState block = stepped;
            std::vector<float> expected(4096), actual(4096);
            for (int start = 0; start < 4096; start += 64) {
                for (int i = start; i < start + 64; ++i)
                    expected[size_t(i)] = VibratoLfo::Step(stepClock, stepped, 37.0f, 0.0);
                VibratoLfo::RunFree(blockClock, block, 37.0f, actual.data() + start, 64);
            }
            EXPECT_EQ(actual, expected);
            EXPECT_EQ(block.phase, stepped.phase);
            EXPECT_EQ(block.previousPhase, stepped.previousPhase);
            EXPECT_EQ(block.random, stepped.random);
            EXPECT_EQ(blockClock.noiseRegister, stepClock.noiseRegister);
        }
}

// The free-running sine's block walks its phases in straight runs where every step adds the
// same amount: the phases (read through the sine) and the phase it leaves are those of one step
// at a time, bit for bit, also where a sum rounds halfway between two floats, crosses a power of
// two or 1, is lost in the rounding, starts outside 0 .. 1 or steps backwards; with nothing read
// the phase moves on the same.
TEST(VibratoLfo, TheSineBlockWalksItsPhasesAsStepByStep)
{
    const float tie = 3.0f * 0x1p-25f; // halfway between two floats in 0.5 .. 1
    const float increments[] = {1.0e-4f, 2.3e-3f, 4.5e-4f, tie, 5.0f * 0x1p-26f, 1.0e-12f, 0.0f, 0.3f, 0.999f,
                                1.5f, -1.0e-3f, 0x1p-24f};
    const float starts[] = {0.0f, 0.37f, 0.5f - 0x1p-24f * 3, 1.0f - 0x1p-24f * 5, 0.25f, 1.7f, -0.3f, 1.0e-30f};
    const int lengths[] = {1, 7, 48, 64, 300};
    uint32_t seed = 12345;
    auto random = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) * 0x1p-24f;
    };
    std::vector<std::pair<float, float>> cases;
    for (float inc : increments)
        for (float start : starts)
            cases.emplace_back(start, inc);
    for (int r = 0; r < 200; ++r)
        cases.emplace_back(random(), random() * random() * 0.01f);
    for (const auto& [start, inc] : cases) {
        SCOPED_TRACE(testing::Message() << "start " << start << " increment " << inc);
        VibratoLfoClock clock;
        clock.samplePeriod = 1.0f; // the rate is the increment
        VibratoLfoState stepped;
        stepped.sineTable = kSineTable.data();
        stepped.phase = start;
        VibratoLfoState block = stepped, unread = stepped;
        std::vector<float> expected, actual, scratch(300);
        for (int b = 0; b < 40; ++b) {
            const int n = lengths[size_t(b) % 5];
            for (int i = 0; i < n; ++i)
                expected.push_back(VibratoLfo::Step(clock, stepped, inc, 0.0));
            std::vector<float> out(static_cast<size_t>(n));
            VibratoLfo::RunFree(clock, block, inc, out.data(), n);
            actual.insert(actual.end(), out.begin(), out.end());
            VibratoLfo::RunFree(clock, unread, inc, scratch.data(), n, false);
            ASSERT_EQ(ValueBits(block.phase), ValueBits(stepped.phase)) << "block " << b;
            ASSERT_EQ(ValueBits(unread.phase), ValueBits(stepped.phase)) << "block " << b;
        }
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(ValueBits(actual[i]), ValueBits(expected[i])) << i;
    }
}

TEST(LumoDAC, QuantiserAndShapingConstants)
{
    using Corvane::dsp::LumoDAC;
    struct Case { float x; float q; };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.03f, std::trunc(0.03f * 8192.0f) / 8192.0f},
        {-0.3f, -2457.0f / 8192.0f},              // negative: always the fine grid
        {0.05f, 204.0f * 0.00024367188f},          // trunc(204.8) on the 4096 grid
        {0.12675f, 519.0f * 0.00024367188f},
        {0.5f, 2044.0f * 0.00024268676f},           // trunc(trunc(2048) x 0.99808)
        {2.0f, std::trunc(8192.0f * 0.99808f) * 0.00024268676f}, // not clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(LumoDAC::Quantize(c.x), c.q);
        const double q = c.q;
        EXPECT_NEAR(LumoDAC::Shape(c.q), q - 0.004499972 * q * q - 0.06499994 * q * q * q - 0.19200015 * q * q * q * q,
                    1e-6);
    }
}

TEST(LumoDAC, BlockShapingEqualsTheSampleFormInEveryBuild)
{
    // The SSE2 form and, where the processor has them, the SSE4.1 and AVX2 forms (eight at a time,
    // then a group of four) against Shape(Quantize(x)), bit for bit: both grids' edges, signed
    // zeros, tiny, huge and infinite values.
    using Corvane::dsp::LumoDAC;
    namespace Shape = Corvane::dsp::DacShape;
    std::vector<float> in = {0.0f, -0.0f, 1e-30f, -1e-30f, 0.04074999f, 0.04075f, 0.12675f, 0.12676f, -0.12675f,
                             0.5f, -0.9999f, 1.0f, 2.0f, 1024.0f, 3e6f, -3e6f, 1e9f, -1e9f, INFINITY, -INFINITY};
    for (int k = 0; k < 400; ++k)
        in.push_back(std::sin(0.37f * float(k)) * (k % 3 == 0 ? 0.2f : 1.3f));
    in.resize(in.size() / 4 * 4);
    alignas(16) float out[512];
    const auto check = [&](const char* form) {
        for (size_t i = 0; i < in.size(); ++i) {
            const float expected = LumoDAC::Shape(LumoDAC::Quantize(in[i]));
            EXPECT_EQ(std::signbit(out[i]), std::signbit(expected)) << form << " x=" << in[i];
            EXPECT_EQ(out[i], expected) << form << " x=" << in[i];
        }
    };
    ASSERT_EQ(Shape::Run(in.data(), out, uint32_t(in.size())), in.size());
    check("SSE2");
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse4.1")) {
        ASSERT_EQ(Shape::RunSse41(in.data(), out, uint32_t(in.size())), in.size());
        check("SSE4.1");
    }
    if (__builtin_cpu_supports("avx2")) {
        ASSERT_EQ(in.size() % 8, 4u);
        ASSERT_EQ(Shape::RunAvx2(in.data(), out, uint32_t(in.size())), in.size());
        check("AVX2");
    }
}

TEST(LumoDAC, FilterCoefficientsBypassAndDcGain)
{
    using Corvane::dsp::LumoDAC;
    LumoDAC dac;
    EXPECT_EQ(dac.mName, "LumoDAC");
    dac.SetUpAndReset(64, 48000.0f);
    const double w = 1.9634954;
    const double alpha = std::sin(w) * 0.70710677;
    const double d = 1 / (1 + alpha);
    EXPECT_NEAR(dac.filter.b1, (1 - std::cos(w)) * d, 1e-6);
    EXPECT_NEAR(dac.filter.b0, 0.5 * (1 - std::cos(w)) * d, 1e-6);
    EXPECT_NEAR(dac.filter.a1, -2 * std::cos(w) * d, 1e-6);
    EXPECT_NEAR(dac.filter.a2, (1 - alpha) * d, 1e-6);

    StereoBlock block(64);
    auto& [inL, inR, outL, outR, ins, outs, args] = block;
    // A constant input settles on its quantised and shaped value (unit gain at DC).
    for (int i = 0; i < 64; ++i) {
        inL[i] = 0.03f;
        inR[i] = 0.5f;
    }
    for (int b = 0; b < 20; ++b)
        Corvane::dsp::RunModule(dac, args);
    EXPECT_NEAR(outL[63], LumoDAC::Shape(LumoDAC::Quantize(0.03f)), 1e-6);
    EXPECT_NEAR(outR[63], LumoDAC::Shape(LumoDAC::Quantize(0.5f)), 1e-6);

    dac.SetParameterValue(0, 1.0f);
    for (int i = 0; i < 64; ++i)
        inL[i] = inR[i] = 0.123f * float(i % 7) - 0.3f;
    // Bypassed, nothing is left to a later stage.
    dac.leaveFilter = true;
    Corvane::dsp::RunModule(dac, args);
    EXPECT_FALSE(dac.filterLeft);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(outL[i], inL[i]);
        EXPECT_EQ(outR[i], inR[i]);
    }
    char name[32];
    Corvane::dsp::ParamNameBuffer buffer(name, sizeof(name));
    dac.GetParameterName(0, buffer);
    EXPECT_STREQ(name, "LumoDAC_Bypass");
}

TEST(LumoDAC, BlocksOfAnyLengthFilterAsTheSampleForm)
{
    // Blocks of 70 (a whole chunk and a short one), 7, 48 and 1 samples against the grid, the
    // polynomial and the low-pass one sample at a time, bit for bit on both channels, the state
    // carried from block to block: with the channels apart or equal (shaped once), and with the
    // filter left to the next stage, which runs it over the shaped samples afterwards.
    using Corvane::dsp::LumoDAC;
    LumoDAC dac;
    dac.SetUpAndReset(70, 48000.0f);
    float zl1 = 0, zl2 = 0, zr1 = 0, zr2 = 0;
    const auto filter = [&](float s, float& z1, float& z2) {
        const float y = dac.filter.b0 * s + z1;
        z1 = z2 + dac.filter.b1 * s - dac.filter.a1 * y;
        z2 = dac.filter.b2 * s - dac.filter.a2 * y;
        return y;
    };
    StereoBlock block(70);
    auto& [inL, inR, outL, outR, ins, outs, args] = block;
    int k = 0;
    struct Block { uint32_t n; bool equalChannels, leaveFilter; };
    for (const Block b : {Block{70, false, false}, Block{7, true, false}, Block{48, false, true}, Block{1, true, true},
                          Block{70, true, false}, Block{48, true, true}, Block{70, false, false}}) {
        const uint32_t n = b.n;
        args.mNumSamples = n;
        for (uint32_t i = 0; i < n; ++i, ++k) {
            inL[i] = 0.9f * std::sin(0.05f * float(k));
            inR[i] = b.equalChannels ? inL[i] : k % 11 == 0 ? -0.0f : 0.4f * std::cos(0.21f * float(k)) - 0.1f;
        }
        dac.leaveFilter = b.leaveFilter;
        Corvane::dsp::RunModule(dac, args);
        ASSERT_EQ(dac.filterLeft, b.leaveFilter);
        if (dac.filterLeft)
            dac.filter.Run(outL, outR, outL, outR, n);
        for (uint32_t i = 0; i < n; ++i) {
            SCOPED_TRACE(testing::Message() << "block " << n << (b.leaveFilter ? " left" : "") << " sample " << i);
            const float l = filter(LumoDAC::Shape(LumoDAC::Quantize(inL[i])), zl1, zl2);
            const float r = filter(LumoDAC::Shape(LumoDAC::Quantize(inR[i])), zr1, zr2);
            EXPECT_EQ(outL[i], l);
            EXPECT_EQ(outR[i], r);
        }
    }
}

TEST(ModulatedDelayUnits, BiquadDesignTableAndLineSizes)
{
    ModulatedDelayUnitB unit(kTriangleTable.data(), 512);
    SetUnitSampleRate(unit, 44100.0f, false);
    const BiquadSection& hp = unit.filters[1];
    EXPECT_NEAR(hp.b0, 0.7253066784901895, 1e-6);
    EXPECT_NEAR(hp.b2, 0.7253066784901895, 1e-6);
    EXPECT_NEAR(hp.b1, -1.450613356980379, 1e-6);
    EXPECT_NEAR(hp.a1, -1.326144961937931, 1e-6);
    EXPECT_EQ(unit.lines[0].size, 0u); // no memory unless asked for
    EXPECT_EQ(DelayLine::SizeForRate(44100.0f), 65536u);
    EXPECT_EQ(DelayLine::SizeForRate(96000.0f), 131072u);
    EXPECT_EQ(DelayLine::SizeForRate(0.5f), 2u);
    SetUnitSampleRate(unit, 44100.0f, true);
    EXPECT_EQ(unit.lines[1].size, 65536u);
    EXPECT_EQ(unit.lines[1].buffer[100], 0.0f);
    EXPECT_FLOAT_EQ(unit.crossfade[64], 0.5f);
    EXPECT_FLOAT_EQ(unit.crossfade[511 - 64], 0.5f);
    EXPECT_EQ(unit.crossfade[512], 0.0f);

    ModulatedDelayUnitA a(kTriangleTable.data(), 512);
    SetUnitSampleRate(a, 44100.0f, false);
    EXPECT_FLOAT_EQ(a.oscillators[0].sampleRate, 5512.5f);
    EXPECT_NEAR(a.oscillators[1].increment, 7.14f / 5512.5f, 1e-9);
    EXPECT_FLOAT_EQ(a.oscillators[0].phaseSpacing, 1.0f / 3.0f);
}

TEST(LineEnvelope, LoopCyclesToSustainAndContinuesAfterIt)
{
    SynthHarness h;
    EnvelopeDefinition& def = h.synth->envelopes[2];
    def.mode = kEightStage;
    def.levels[0] = 1.0f;
    def.levels[1] = 0.5f;
    def.levels[2] = 0.25f;
    for (int i = 0; i < 8; ++i)
        def.rates[i] = 1.0f / 16;
    def.sustainStage = 1;
    def.endStage = 3;
    def.loop = true;
    LumoVoice& v = h.Voice(0);
    EnvelopeState& s = v.envelopeStates[2];
    def.NoteOn(s, 0, v, 1.0f, 1.0f);
    int returnsToFirst = 0;
    int previous = s.stage;
    for (int i = 0; i < 400; ++i) {
        def.Tick(s, 0, 0, v);
        if (s.stage == 0 && previous == 1)
            ++returnsToFirst;
        EXPECT_LE(s.stage, 1);
        previous = s.stage;
    }
    EXPECT_GE(returnsToFirst, 3);
    while (s.stage != 1)
        def.Tick(s, 0, 0, v);
    def.NoteOff(s, 0, v);
    EXPECT_EQ(s.stage, 2);
    EXPECT_TRUE(s.released);
}

TEST(LineEnvelope, UpdateLevelRetargetsOnlyRunningSegments)
{
    SynthHarness h;
    EnvelopeDefinition& def = h.synth->envelopes[2];
    def.mode = kEightStage;
    def.levels[0] = 1.0f;
    def.rates[0] = 1.0f / 64;
    LumoVoice& v = h.Voice(0);
    EnvelopeState& s = v.envelopeStates[2];
    h.NoteOn(60); // makes voice 0 active (amplitude envelope)
    h.Render(64);
    def.NoteOn(s, 0, v, 1.0f, 1.0f);
    for (int i = 0; i < 16; ++i)
        def.Tick(s, 0, 0, v);
    def.levels[0] = 0.5f;
    def.UpdateLevel(0);
    EXPECT_FLOAT_EQ(s.segmentTarget, 0.5f);
    EXPECT_FLOAT_EQ(s.distance, 0.5f);
    // A stage other than the running one is left alone.
    def.levels[3] = 0.9f;
    def.UpdateLevel(3);
    EXPECT_FLOAT_EQ(s.segmentTarget, 0.5f);
}

TEST(LineEnvelope, AmplitudeRetriggerRestartsOscillatorPhases)
{
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset);
        SynthHarness h;
        EnvelopeDefinition& def = h.synth->envelopes[4];
        def.phaseReset = reset;
        LumoVoice& v = h.Voice(0);
        EnvelopeState& s = v.envelopeStates[4];
        def.NoteOn(s, 0, v, 1.0f, 1.0f);
        for (int i = 0; i < 100; ++i)
            def.Tick(s, 0, 0, v);
        v.oscillators[0].phase = 0.3f;
        v.oscillators[1].phase = 0.3f;
        def.Retrigger(s, 0, v, 0.5f, 1.0f);
        EXPECT_EQ(s.stage, EnvelopeStage::kRetriggerFade);
        int ticks = 0;
        while (s.stage == EnvelopeStage::kRetriggerFade && ticks < 10000) {
            def.Tick(s, 0, 0, v);
            ++ticks;
        }
        // The fade runs at (1000/7)/rate per tick: 7 ms.
        EXPECT_NEAR(ticks, 7e-3 * SynthHarness::kRate, 2);
        EXPECT_FLOAT_EQ(s.velocityScale, 0.5f);
        if (reset) {
            EXPECT_EQ(v.oscillators[0].phase, 0.0f);
            EXPECT_EQ(v.oscillators[1].phase, 0.0f);
        } else {
            EXPECT_NE(v.oscillators[0].phase, 0.3f);
            EXPECT_NE(v.oscillators[0].phase, v.oscillators[1].phase);
        }
    }
}

TEST(LineEnvelope, ForcedReleaseTakes20MsFromFullLevelInEveryMode)
{
    for (int mode : {kEightStage, kAdsr}) {
        SCOPED_TRACE(mode);
        SynthHarness h;
        EnvelopeDefinition& def = h.synth->envelopes[2];
        def.mode = mode;
        def.levels[0] = 1.0f;
        def.rates[0] = 1.0f / 4;
        def.sustainStage = 0;
        def.endStage = 7;
        def.rates[7] = 1.0f / 100000; // a slow release must not slow the forced one
        def.attackRate = 0.5f;
        def.sustainLevel = def.sustainSmoothed = 1.0f;
        LumoVoice& v = h.Voice(0);
        EnvelopeState& s = v.envelopeStates[2];
        def.NoteOn(s, 0, v, 1.0f, 1.0f);
        for (int i = 0; i < 50; ++i)
            def.Tick(s, 0, 0, v);
        ASSERT_NEAR(s.level, 1.0f, 1e-6);
        def.Stop(s, true);
        const int ticks = TicksInStage(h, 2, EnvelopeStage::kRelease);
        EXPECT_NEAR(ticks, 0.02 * SynthHarness::kRate, 2);
        EXPECT_EQ(s.stage, EnvelopeStage::kIdle);
    }
}

TEST(LineEnvelope, PairedRunsGiveEachEnvelopeItsOwnRun)
{
    // Two ADSR envelopes run side by side against each one's own TickRun of as many samples:
    // decays and releases of different lengths, a run ending inside the block by either one,
    // rate rows of zeros, modulated ones and none, a row written or not, and a run cut short by n.
    SynthHarness h;
    LumoVoice& v = h.Voice(0);
    alignas(16) float rates[2][64];
    for (int i = 0; i < 64; ++i) {
        rates[0][i] = 0.3f * std::sin(0.2f * float(i));
        rates[1][i] = -0.05f * float(i % 7);
    }
    alignas(16) float zeros[64] = {};
    struct Case
    {
        int stage[2];
        float position[2];
        float coefficient[2];
        const float* rateRow[2];
        bool rows;
        int n;
    };
    const Case cases[] = {
        {{2, 2}, {0.8f, 0.3f}, {0.01f, 0.02f}, {nullptr, nullptr}, true, 64},
        {{2, 2}, {0.8f, 2e-6f}, {0.01f, 0.02f}, {zeros, zeros}, true, 64},  // B ends inside
        {{2, 2}, {1.3e-6f, 0.5f}, {0.1f, 0.02f}, {zeros, nullptr}, false, 64}, // A ends inside
        {{4, 4}, {0.9f, 0.6f}, {0.03f, 0.001f}, {rates[0], rates[1]}, true, 48},
        {{2, 4}, {0.7f, 0.4f}, {0.05f, 0.2f}, {rates[0], zeros}, true, 64},
        {{4, 2}, {0.2f, 1e-6f}, {0.5f, 0.01f}, {nullptr, rates[1]}, false, 17},
        {{2, 2}, {0.5f, 0.5f}, {0.0f, 0.01f}, {nullptr, nullptr}, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stages " << c.stage[0] << "/" << c.stage[1] << ", n " << c.n);
        EnvelopeDefinition defs[2] = {h.synth->envelopes[4], h.synth->envelopes[5]};
        EnvelopeState paired[2], alone[2];
        alignas(16) float rows[4][64] = {}, outs[4][64] = {};
        for (int k = 0; k < 2; ++k) {
            defs[k].decayCoefficient = c.coefficient[k];
            defs[k].releaseCoefficient = c.coefficient[k];
            defs[k].peakSmoothed = 1.0f - 0.1f * float(k);
            defs[k].sustainSmoothed = 0.25f + 0.1f * float(k);
            EnvelopeState s;
            s.stage = c.stage[k];
            s.position = c.position[k];
            s.velocityScale = 0.7f + 0.2f * float(k);
            s.rateFactor = 1.1f + 0.5f * float(k);
            s.releaseStartLevel = 0.6f;
            s.level = 0.5f;
            s.rateRow = c.rateRow[k] == zeros ? v.synth->VoiceDestinationRow(-1, 4 + k) : c.rateRow[k];
            paired[k] = alone[k] = s;
            paired[k].sourceRow = c.rows ? rows[k] : nullptr;
            alone[k].sourceRow = c.rows ? rows[2 + k] : nullptr;
            ASSERT_TRUE(defs[k].RunsPaired(paired[k]));
        }
        // Where each run alone stops within n (into rows and outputs of their own).
        int first = c.n;
        for (int k = 0; k < 2; ++k) {
            alignas(16) float row[64], out[64];
            EnvelopeState s = alone[k];
            s.sourceRow = c.rows ? row : nullptr;
            first = std::min(first, defs[k].TickRun(s, 0, c.n, out));
        }
        const int got = EnvelopeDefinition::TickRunPair(defs[0], paired[0], outs[0], defs[1], paired[1], outs[1], 0, c.n);
        EXPECT_EQ(got, first);
        int own[2];
        for (int k = 0; k < 2; ++k)
            own[k] = defs[k].TickRun(alone[k], 0, got, outs[2 + k]);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(own[k], got);
            EXPECT_EQ(std::memcmp(outs[k], outs[2 + k], sizeof(float) * size_t(got)), 0) << "envelope " << k;
            EXPECT_EQ(std::memcmp(rows[k], rows[2 + k], sizeof rows[k]), 0) << "envelope " << k;
            const EnvelopeState::RunFields a = paired[k].SaveRun(), b = alone[k].SaveRun();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "envelope " << k;
        }
    }
}
