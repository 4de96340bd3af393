// Settled block signals: a smoothing run that is left out once it settled for the same value and
// inputs, rows that skip a fill with what they hold, and the synth's rows across blocks where its
// signals settle, move again and stop being read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "SynthFixture.h"
#include "engine/modulation/LumoModulations.h"
#include "engine/voices/SettledSignals.h"
#include "tests/common/AudioTestUtils.h"

using namespace Corvane::Lumo;
using Corvane::Lumo::Test::SynthHarness;

namespace {

bool SameBits(float a, float b) { return ValueBits(a) == ValueBits(b); }

} // namespace

TEST(SettledSignals, ASettledRunIsLeftOutOnlyForTheSameValueAndInputs)
{
    // A step toward a target that settles where a float step no longer moves it.
    int steps = 0;
    double target = 0.25;
    auto step = [&](float y) {
        ++steps;
        return float(0.9 * double(y) + 0.1 * target);
    };
    auto inputs = [&] { return SmoothingMemo::Inputs{InputBits(target), 0, 0}; };
    std::vector<float> emitted;
    auto emit = [&](int, float y) { emitted.push_back(y); };

    SmoothingMemo memo;
    float y = 1.0f;
    int end = 64;
    while (end == 64)
        end = memo.Run(y, 64, inputs(), step, emit);
    const float settled = y;
    EXPECT_EQ(step(settled), settled);

    steps = 0;
    EXPECT_EQ(memo.Run(y, 64, inputs(), step, emit), 0);
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(SameBits(y, settled));

    struct Case { const char* what; float y; double target; int steps; };
    const Case cases[] = {
        {"another value steps", settled + 0.125f, 0.25, 64},
        {"another target steps", settled, 0.5, 64},
        {"a value equal but of other bits steps once", -0.0f, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmoothingMemo m;
        float v = settled;
        target = 0.25;
        m.Run(v, 64, inputs(), step, emit); // settles at once: remembered
        v = c.y;
        target = c.target;
        steps = 0;
        m.Run(v, 64, inputs(), step, emit);
        EXPECT_GE(steps, 1);
        EXPECT_LE(steps, c.steps);
    }

    // A step that gives back an equal value of other bits is not remembered: the next run
    // steps again, and remembers when its step gives back the value's own bits.
    SmoothingMemo zero;
    float z = -0.0f;
    target = 0.0;
    EXPECT_EQ(zero.Run(z, 8, inputs(), step, emit), 0);
    EXPECT_TRUE(SameBits(z, 0.0f));
    for (int expectedSteps : {1, 0}) {
        steps = 0;
        EXPECT_EQ(zero.Run(z, 8, inputs(), step, emit), 0);
        EXPECT_EQ(steps, expectedSteps);
    }
}

TEST(SettledSignals, ARowSkipsOnlyAFillItHoldsAlready)
{
    std::vector<float> data(16, 7.0f);
    FilledRow row(data.data());
    row.Fill(1.0f, 0, 8);
    data[0] = 9.0f; // a write behind the row's back is not seen: the fill with 1 is left out
    row.Fill(1.0f, 0, 8);
    EXPECT_EQ(data[0], 9.0f);

    struct Case { const char* what; float value; int from; int to; };
    const Case cases[] = {
        {"another value", 2.0f, 0, 8},
        {"a signed zero is another value", -0.0f, 0, 8},
        {"more samples", 1.0f, 0, 12},
        {"after samples written one by one", 1.0f, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> d(16, 7.0f);
        FilledRow r(d.data());
        r.Fill(c.value == -0.0f && std::signbit(c.value) ? 0.0f : 1.0f, 0, 8);
        std::fill(d.begin(), d.end(), 5.0f);
        r.Fill(c.value, c.from, c.to);
        for (int i = c.from; i < c.to; ++i)
            EXPECT_TRUE(SameBits(d[size_t(i)], c.value)) << i;
        if (c.from > 0) { // nothing known any more: a fill from 0 writes
            r.Fill(1.0f, 0, 8);
            EXPECT_EQ(d[0], 1.0f);
        }
    }
}

// Once settled, the synth's rows are filled once and kept; what moves them again (a new target,
// a smoothed value set from outside, the octave shift, vibrato read or not) shows from the first
// sample of the next block.
TEST(SettledSignals, SynthRowsFollowWhatMovesThemAgain)
{
    SynthHarness h;
    Corvane::dsp::LumoModulations matrix; // no route: a vibrato at depth 0 is not read
    h.UseMatrix(matrix);
    h.NoteOn(60);
    h.Render(48000);
    auto row = [&](int k) { return std::vector<float>(h.synth->ModulationBuffer(k), h.synth->ModulationBuffer(k) + 64); };
    auto constant = [&](int k, float value) {
        for (float x : row(k))
            if (!SameBits(x, value))
                return false;
        return true;
    };
    EXPECT_TRUE(constant(0, 0.0f));               // vibrato not read
    EXPECT_TRUE(constant(2, 12.0f));              // bend 0 plus the octave shift
    EXPECT_TRUE(constant(3, h.synth->pan1Smoothed)); // pan 1 settled

    h.synth->octaveOffset = 24.0f;
    h.Render(64);
    EXPECT_TRUE(constant(2, 24.0f));

    h.synth->pan1Smoothed = 0.0f;
    h.Render(64);
    const std::vector<float> pan = row(3);
    EXPECT_GT(pan[0], 0.0f);
    EXPECT_LT(pan[63], 0.5f);
    EXPECT_LT(pan[0], pan[63]);

    h.synth->pitchBend = 1.0;
    h.Render(64);
    EXPECT_GT(row(2)[0], 24.0f);
    EXPECT_GT(row(2)[63], row(2)[0]);

    h.synth->settings.vibratoDepth = 99.0f;
    h.synth->vibratoRate = 60.0f;
    h.Render(64);
    EXPECT_FALSE(constant(0, 0.0f));
    h.synth->settings.vibratoDepth = 0.0f;
    h.Render(64);
    EXPECT_TRUE(constant(0, 0.0f));
}

// With no destination fed a voice keeps its block inputs from block to block: a changed setting
// or a new unison slot or table (a later note on the same voice with another unison count) give
// new ones from the next block on.
TEST(SettledSignals, VoiceInputsFollowSettingsAndUnisonSlot)
{
    SynthHarness h;
    Corvane::dsp::LumoModulations matrix;
    h.UseMatrix(matrix);
    h.synth->settings.unisonDetune = 1.0f;
    // Voice 0's slot: 2 of the odd table, 2 of the even table, 1 of the even table.
    struct Case { int unison; float ratio; };
    const Case cases[] = {{3, 0.98f}, {4, 0.939f}, {6, 0.893f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unison);
        h.synth->pendingUnisonVoices = uint16_t(c.unison);
        h.synth->ApplySettingsNow();
        h.NoteOn(60);
        h.Render(4800);
        EXPECT_FLOAT_EQ(h.Voice(0).oscillators[0].frequencyRatio, c.ratio);
        h.NoteOff(60);
        h.Render(9600);
    }

    h.NoteOn(60);
    h.Render(4800);
    h.synth->settings.unisonDetune = 0.5f;
    h.Render(SynthHarness::kBlock);
    EXPECT_FLOAT_EQ(h.Voice(0).oscillators[0].frequencyRatio, 1.0f + (0.893f - 1.0f) * 0.5f);

    // Both lines' levels at 0: silent from the next block.
    h.synth->settings.lines[0].level = 0.0f;
    h.synth->settings.lines[1].level = 0.0f;
    h.left.clear();
    h.Render(SynthHarness::kBlock);
    for (float x : h.left)
        ASSERT_EQ(x, 0.0f);
}

// An ADSR definition's settled sustain and peak are passed over from block to block; a new
// sustain or peak level, or a smoothed value set from outside, moves them again in the next
// block, and the held note's level follows.
TEST(SettledSignals, EnvelopeLevelsFollowANewSustainAndPeak)
{
    SynthHarness h;
    EnvelopeDefinition& def = h.synth->envelopes[4];
    h.synth->SetEnvelopeTime(4, 3, 50.0f); // sustain at 0.5
    h.NoteOn(60);
    h.Render(48000);
    const float sustain = def.sustainSmoothed, peak = def.peakSmoothed;
    EXPECT_NEAR(sustain, 0.5f, 1e-4);
    h.Render(SynthHarness::kBlock);
    EXPECT_TRUE(SameBits(def.sustainSmoothed, sustain));

    struct Case { const char* what; float sustainLevel, peakLevel, sustainFrom; bool sustainMoves, peakMoves; };
    const Case cases[] = {
        {"a new sustain", 0.25f, 1.0f, sustain, true, false},
        {"a new peak", 0.5f, 0.75f, sustain, false, true},
        {"a sustain set from outside", 0.5f, 1.0f, 0.9f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthHarness k;
        EnvelopeDefinition& d = k.synth->envelopes[4];
        k.synth->SetEnvelopeTime(4, 3, 50.0f);
        k.NoteOn(60);
        k.Render(48000);
        ASSERT_TRUE(SameBits(d.sustainSmoothed, sustain));
        d.sustainLevel = c.sustainLevel;
        d.peakLevel = c.peakLevel;
        d.sustainSmoothed = c.sustainFrom;
        k.Render(SynthHarness::kBlock);
        EXPECT_EQ(!SameBits(d.sustainSmoothed, c.sustainFrom), c.sustainMoves);
        EXPECT_EQ(!SameBits(d.peakSmoothed, peak), c.peakMoves);
        if (c.sustainMoves) { // the held note (in its sustain) follows within the block
            EXPECT_FALSE(SameBits(k.Voice(0).envelopeStates[4].level, sustain));
        }
    }
}

// Envelopes held at one level leave their values in their own matrix rows, and a chunk whose
// inputs are all one value computes one sample and fills the rest (rows already holding that
// value from earlier chunks are left). Without a matrix every envelope writes the one scratch
// row, and the vibrato's buffer is read (so no chunk counts as one value): the scripts sound the
// same with an unrouted matrix as without one, bit for bit. A held note whose bend, glide and
// key pressure then move, and its release; a held note with a vibrato for a while, whose held
// chunks after it have the values of the ones before again.
TEST(SettledSignals, HeldNotesSoundTheSameWithAndWithoutMatrixRows)
{
    const std::function<void(SynthHarness&)> scripts[] = {
        [](SynthHarness& h) {
            h.NoteOn(57);
            h.Render(48000);
            h.Event(0xE0, 0, 100); // bend up
            h.Render(4800);
            h.NoteOn(64); // legato: a glide
            h.Render(9600);
            h.Event(0xD0, 90, 0); // key pressure
            h.Render(9600);
            h.NoteOff(64);
            h.NoteOff(57);
            h.Render(4800);
        },
        [](SynthHarness& h) {
            h.NoteOn(57);
            h.Render(48000);
            h.synth->settings.vibratoDepth = 99.0f; // a vibrato for a while
            h.synth->vibratoRate = 60.0f;
            h.Render(4800);
            h.synth->settings.vibratoDepth = 0.0f;
            h.Render(9600);
        },
    };
    for (const auto& script : scripts) {
        std::vector<float> renders[2];
        for (int withMatrix : {0, 1}) {
            SynthHarness h;
            Corvane::dsp::LumoModulations matrix;
            matrix.Configure(SynthHarness::kBlock, float(SynthHarness::kRate));
            if (withMatrix)
                h.synth->modulations = &matrix;
            h.synth->pendingLineMode = 2; // both lines: six envelopes run
            h.synth->SetPlayMode(1);
            h.synth->ApplySettingsNow();
            h.synth->SetPortamento(40.0f);
            h.synth->settings.pressureToAmp = 0.5f;
            h.synth->settings.pressureToDcw = 0.5f;
            script(h);
            renders[withMatrix] = h.left;
        }
        ASSERT_EQ(renders[0].size(), renders[1].size());
        EXPECT_GT(Corvane::Test::Rms({renders[1].end() - 9600, renders[1].end() - 4800}), 0.01);
        for (size_t i = 0; i < renders[0].size(); ++i)
            ASSERT_TRUE(SameBits(renders[0][i], renders[1][i])) << i;
    }
}

// An envelope held at one level fills its matrix row once and then leaves it while the row holds
// that level; the rows of the running envelopes hold their levels in every block, also after the
// row was cleared under the held note (as the matrix clears a stopped voice's rows, or resizes
// them), and for a new note on the voice that reaches the same levels after the last one ended.
TEST(SettledSignals, HeldEnvelopeRowsHoldTheirLevelsEveryBlock)
{
    SynthHarness h;
    Corvane::dsp::LumoModulations matrix;
    h.UseMatrix(matrix);
    h.synth->pendingLineMode = 2; // both lines: six envelopes run
    h.synth->ApplySettingsNow();
    auto expectRowsHold = [&](const char* when) {
        SCOPED_TRACE(when);
        int checked = 0;
        for (int v = 0; v < h.synth->VoiceCount(); ++v) {
            LumoVoice& voice = h.Voice(v);
            if (!voice.IsActive())
                continue;
            for (int e = 0; e < 6; ++e) {
                const float* row = matrix.GetVoiceSourceBuffer(uint32_t(v), uint32_t(e)).data;
                for (int i = 0; i < SynthHarness::kBlock; ++i)
                    ASSERT_TRUE(SameBits(row[i], voice.envelopeStates[e].output)) << "envelope " << e << " at " << i;
                ++checked;
            }
        }
        EXPECT_EQ(checked, 6);
    };
    h.NoteOn(57);
    h.Render(48000);
    EXPECT_GT(h.Voice(0).envelopeStates[4].output, 0.5f);
    expectRowsHold("held");
    h.Render(SynthHarness::kBlock);
    expectRowsHold("held, a block later");
    for (int e = 0; e < 6; ++e) { // as the matrix clears a stopped voice's rows
        float* row = matrix.GetVoiceSourceBuffer(0, uint32_t(e)).data;
        std::fill(row, row + SynthHarness::kBlock, 0.0f);
    }
    h.Render(SynthHarness::kBlock);
    expectRowsHold("after the rows were cleared");
    matrix.Configure(2 * SynthHarness::kBlock, float(SynthHarness::kRate));
    h.Render(SynthHarness::kBlock);
    expectRowsHold("after the rows were resized");
    h.NoteOff(57);
    h.Render(48000);
    ASSERT_FALSE(h.Voice(0).IsActive());
    h.NoteOn(57);
    h.Render(48000);
    expectRowsHold("a new note at the same levels");
}

// The rows a running envelope reads and writes are the ones the synth's accessors give for the
// block, also in blocks where the voice kept them bound from the block before: after blocks of
// other frames, the matrix resized, its rows shorter than the blocks (no rows: the synth's own)
// and as long as they, a rate destination fed and then shared by the voices, the matrix taken
// away and given back.
TEST(SettledSignals, EnvelopesUseTheRowsOfTheirBlock)
{
    using Matrix = Corvane::dsp::LumoModulations;
    SynthHarness h;
    Matrix matrix;
    h.UseMatrix(matrix);
    h.synth->pendingLineMode = 2; // both lines: six envelopes run
    h.synth->ApplySettingsNow();
    auto block = [&](int frames) {
        alignas(16) float l[SynthHarness::kBlock];
        alignas(16) float r[SynthHarness::kBlock];
        float* outs[2] = {l, r};
        h.synth->Process(nullptr, outs, 0, 2, frames);
    };
    constexpr uint32_t kSources = 28, kFedDestination = 4, kFeedingSource = 0;
    const struct
    {
        const char* when;
        std::function<void()> change;
        int frames;
    } steps[] = {
        {"held", [] {}, SynthHarness::kBlock},
        {"blocks of fewer frames", [] {}, 40},
        {"whole blocks again", [] {}, SynthHarness::kBlock},
        {"the matrix resized", [&] { matrix.Configure(2 * SynthHarness::kBlock, float(SynthHarness::kRate)); },
         SynthHarness::kBlock},
        {"the matrix's rows shorter than the blocks",
         [&] { matrix.Configure(SynthHarness::kBlock / 2, float(SynthHarness::kRate)); }, SynthHarness::kBlock},
        {"blocks as short as its rows", [] {}, SynthHarness::kBlock / 2},
        {"the matrix at the block size", [&] { matrix.Configure(SynthHarness::kBlock, float(SynthHarness::kRate)); },
         SynthHarness::kBlock},
        {"a rate destination fed",
         [&] {
             const uint32_t route = kFedDestination * kSources + kFeedingSource;
             matrix.SetParameterValue(route, 0.75f);
             matrix.SetParameterValue(Matrix::kRoutes + route, 1.0f);
         },
         SynthHarness::kBlock},
        {"that destination shared", [&] { matrix.SetDestinationGlobal(kFedDestination, true); }, SynthHarness::kBlock},
        {"no matrix", [&] { h.synth->modulations = nullptr; }, SynthHarness::kBlock},
        {"the matrix again", [&] { h.synth->modulations = &matrix; }, SynthHarness::kBlock},
    };
    h.NoteOn(57);
    h.NoteOn(64);
    h.Render(48000);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.when);
        step.change();
        for (int b = 0; b < 2; ++b) { // the second block finds its rows bound
            block(step.frames);
            int checked = 0;
            for (int v = 0; v < h.synth->VoiceCount(); ++v) {
                LumoVoice& voice = h.Voice(v);
                if (!voice.IsActive())
                    continue;
                for (int e = 0; e < 6; ++e) {
                    EXPECT_EQ(voice.envelopeStates[e].sourceRow, h.synth->VoiceSourceRow(v, e)) << "envelope " << e;
                    EXPECT_EQ(voice.envelopeStates[e].rateRow, h.synth->VoiceDestinationRow(v, e)) << "envelope " << e;
                    ++checked;
                }
            }
            ASSERT_EQ(checked, 12);
        }
    }
    EXPECT_EQ(h.synth->VoiceDestinationRow(0, kFedDestination), h.synth->GlobalDestinationRow(kFedDestination));
}

// A voice whose chunk held every input at one value keeps what its set-up read and starts its
// lines at once in a block that finds all of it the same. Each change under a held chord is
// heard from its block on exactly as by voices that set up every chunk in full (told to forget
// what they kept before every block), bit for bit; each but the first changes the sound.
TEST(SettledSignals, AHeldChunkIsResumedOnlyWhereAFullSetUpGivesTheSame)
{
    const struct
    {
        const char* what;
        std::function<void(SynthHarness&)> change;
    } cases[] = {
        {"nothing", [](SynthHarness&) {}},
        {"a bend", [](SynthHarness& h) { h.Event(0xE0, 0, 100); }},
        {"key pressure", [](SynthHarness& h) { h.Event(0xD0, 90, 0); }},
        {"a DCW setting", [](SynthHarness& h) { h.synth->settings.lines[0].dcwBase += 0.25f; }},
        {"a line's level", [](SynthHarness& h) { h.synth->settings.lines[1].level = 0.3f; }},
        {"the master tune", [](SynthHarness& h) { h.synth->settings.masterTune = 0.3f; }},
        {"line 2's detune", [](SynthHarness& h) { h.synth->settings.line2DetuneSemi = 7.0f; }},
        {"a new sustain level", [](SynthHarness& h) { h.synth->SetEnvelopeTime(4, 3, 50.0f); }},
        {"a sustain set from outside", [](SynthHarness& h) { h.synth->envelopes[5].sustainSmoothed = 0.3f; }},
        {"line 1 alone", [](SynthHarness& h) { h.synth->lineMode = 0; }},
        {"a vibrato",
         [](SynthHarness& h) {
             h.synth->settings.vibratoDepth = 99.0f;
             h.synth->vibratoRate = 60.0f;
         }},
        {"a note released", [](SynthHarness& h) { h.NoteOff(64); }},
        {"a note struck again", [](SynthHarness& h) { h.NoteOn(57, 60); }},
        {"another note", [](SynthHarness& h) { h.NoteOn(72); }},
    };
    constexpr int kAfter = 40; // blocks rendered after the change
    std::vector<float> unchanged;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> renders[2];
        for (int forget : {0, 1}) {
            SynthHarness h;
            Corvane::dsp::LumoModulations matrix;
            h.UseMatrix(matrix);
            h.synth->pendingLineMode = 2; // both lines: six envelopes run
            h.synth->ApplySettingsNow();
            h.synth->settings.pressureToAmp = 0.5f;
            h.synth->settings.lines[0].dcwBase = 0.5f;
            h.synth->settings.lines[1].dcwBase = 0.5f;
            auto blocks = [&](int n) {
                for (int b = 0; b < n; ++b) {
                    if (forget)
                        for (int v = 0; v < h.synth->VoiceCount(); ++v)
                            h.Voice(v).ForgetHeldChunk();
                    h.Render(SynthHarness::kBlock);
                }
            };
            for (int note : {57, 64, 69})
                h.NoteOn(note);
            blocks(750); // a second: every envelope in its sustain
            h.left.clear();
            c.change(h);
            blocks(kAfter);
            renders[forget] = h.left;
        }
        ASSERT_EQ(renders[0].size(), renders[1].size());
        EXPECT_GT(Corvane::Test::Rms(renders[0]), 0.01);
        for (size_t i = 0; i < renders[0].size(); ++i)
            ASSERT_TRUE(SameBits(renders[0][i], renders[1][i])) << i;
        if (unchanged.empty())
            unchanged = renders[0];
        else
            EXPECT_NE(renders[0], unchanged) << "the change is not heard";
    }
}
