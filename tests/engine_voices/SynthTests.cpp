// The product synth and voice: pitch, octave shift, bend, unison, pan, structure fades, glide,
// rendered audio written as WAV for listening.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SynthFixture.h"
#include "tests/common/AudioTestUtils.h"

using namespace Corvane::Lumo;
using Corvane::Lumo::Test::SynthHarness;

namespace {

// Copies the samples from index from to the end, so from must not exceed the size. The tests drop
// the first 4800 samples (100 ms at 48 kHz) this way to measure a steady tone without its attack.
std::vector<float> Tail(const std::vector<float>& v, size_t from) { return {v.begin() + long(from), v.end()}; }

// Takes the length from left and reads right at the same index, so both must be equally long.
// GTEST_SKIP leaves only this helper: if the file can't be written the test is marked as skipped,
// but the code after the call still runs.
void WriteStereo(const std::string& name, const SynthHarness& h)
{
    Corvane::Test::AudioBuffer audio;
    audio.channels = 2;
    audio.sampleRate = int(SynthHarness::kRate);
    for (size_t i = 0; i < h.left.size(); ++i) {
        audio.interleaved.push_back(h.left[i]);
        audio.interleaved.push_back(h.right[i]);
    }
    std::string error;
    const std::string path = Corvane::Test::TestAudioPath(name);
    if (!Corvane::Test::WriteWav(path, audio, &error))
        GTEST_SKIP() << "WAV not written: " << error;
}

} // namespace

// The pitch is the key number less 12: the harness's table has 440 Hz at key 69, which gives 57.
// Its octaveOffset of 12 is added later and makes up for the difference.
TEST(LumoSynth, NoteToPitchUsesTuningTable)
{
    SynthHarness h;
    EXPECT_DOUBLE_EQ(h.synth->NoteToPitch(69), 57.0);
    EXPECT_NEAR(h.synth->NoteToPitch(81), 69.0, 1e-5);
    EXPECT_NEAR(h.synth->NoteToPitch(60), 48.0, 1e-5);
}

TEST(LumoSynth, Note69SoundsAt440AndFollowsOctaveShift)
{
    struct Case { int octaveShift; double hz; };
    const Case cases[] = {{0, 440.0}, {-2, 110.0}, {-1, 220.0}, {1, 880.0}, {2, 1760.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.octaveShift);
        SynthHarness h;
        // An offset of 12 is the neutral position, so shift -2 gives -12 and shift 2 gives 36.
        // Each step of 12 doubles or halves the frequency: 440 Hz at shift -2 becomes 110 Hz.
        h.synth->octaveOffset = float(12 * c.octaveShift + 12);
        h.NoteOn(69);
        h.Render(24000);
        const auto steady = Tail(h.left, 4800);
        EXPECT_GT(Corvane::Test::Rms(steady), 0.01);
        // The tolerance of 0.2 % is about 3.5 cents, far less than a semitone, so a table or
        // offset that is one key off fails here.
        EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings(steady, SynthHarness::kRate), c.hz, c.hz * 0.002);
        if (c.octaveShift == 0)
            WriteStereo("voices_note69_440hz", h);
    }
}

TEST(LumoSynth, FullDownBendReachesBendRange)
{
    SynthHarness h;
    h.synth->bendRange = 2.0f;
    h.Event(0xE0, 0, 0); // -1.0
    h.NoteOn(69);
    h.Render(24000);
    // Row 2 carries the bend in semitones plus the octave offset: -1 times the range of 2, plus
    // 12, gives 10. The row is that of the last block rendered, when the smoothed bend has long
    // arrived.
    EXPECT_NEAR(h.synth->ModulationBuffer(2)[0], -2.0f + 12.0f, 1e-4);
    // Two semitones below 440 Hz is about 392 Hz.
    const double expected = 440.0 * std::pow(2.0, -2.0 / 12.0);
    EXPECT_NEAR(Corvane::Test::FrequencyByZeroCrossings(Tail(h.left, 4800), SynthHarness::kRate), expected,
                expected * 0.002);
}

TEST(LumoSynth, UnisonDetuneRatiosPansAndGain)
{
    struct Case { int unison; std::vector<float> ratios; std::vector<float> pans; float gain; };
    // Odd counts have a voice at ratio 1, even counts have none. The pans are spread evenly from
    // -0.5 to 0.5, so four voices stand a third apart. The gain is one over the root of the count,
    // which keeps the summed power of the voices about level. An empty pan list leaves the pans
    // unchecked.
    const Case cases[] = {
        {3, {0.98f, 1.0f, 1.02f}, {-0.5f, 0.0f, 0.5f}, 1.0f / std::sqrt(3.0f)},
        {4, {0.939f, 0.98f, 1.02f, 1.064f}, {-0.5f, -1.0f / 6, 1.0f / 6, 0.5f}, 0.5f},
        {8, {0.845f, 0.893f, 0.939f, 0.98f, 1.02f, 1.064f, 1.11f, 1.133f}, {}, 1.0f / std::sqrt(8.0f)},
        {7, {0.893f, 0.939f, 0.98f, 1.0f, 1.02f, 1.064f, 1.11f}, {}, 1.0f / std::sqrt(7.0f)},
        {2, {0.98f, 1.02f}, {-0.5f, 0.5f}, 1.0f / std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unison);
        SynthHarness h;
        h.synth->pendingUnisonVoices = uint16_t(c.unison);
        h.synth->ApplySettingsNow();
        h.synth->settings.unisonDetune = 1.0f;
        h.NoteOn(60);
        h.Render(SynthHarness::kBlock);
        EXPECT_FLOAT_EQ(h.synth->unisonGain, c.gain);
        for (int u = 0; u < c.unison; ++u) {
            EXPECT_EQ(h.Voice(u).unisonIndex, u);
            EXPECT_FLOAT_EQ(h.Voice(u).oscillators[0].frequencyRatio, c.ratios[size_t(u)]) << u;
            if (!c.pans.empty()) {
                EXPECT_NEAR(h.Voice(u).unisonPan, c.pans[size_t(u)], 1e-6) << u;
            }
        }
        // Half the detune amount halves the distance from 1.
        h.synth->settings.unisonDetune = 0.5f;
        // No new note is played: the sounding voices have to take the new amount from the settings
        // in their next block. With three voices, voice 0 goes from 0.98 to 1 + (0.98 - 1) * 0.5 =
        // 0.99.
        h.Render(SynthHarness::kBlock);
        EXPECT_NEAR(h.Voice(0).oscillators[0].frequencyRatio, 1.0f + (c.ratios[0] - 1.0f) * 0.5f, 1e-6);
    }
    // Unison is limited to the voices in use.
    SynthHarness h;
    h.synth->pendingVoiceCount = 4;
    h.synth->pendingUnisonVoices = 8;
    h.synth->ApplySettingsNow();
    EXPECT_EQ(h.synth->unisonVoices, 4);
    // The request for 8 unison voices, cut to 4, must not count as a change that is still waiting.
    EXPECT_FALSE(h.synth->ApplyPendingSettings()); // nothing left to change
}

TEST(LumoSynth, ConstantPowerPan)
{
    struct Case { float pan; double rightOverLeft; };
    // With left as the cosine and right as the sine of pan * pi/2, right over left is the tangent:
    // pan 0.25 gives tan(pi/8), about 0.414, and the centre gives 1. A case at pan 1 would not
    // work with this ratio, as the left side it divides by goes to zero.
    const Case cases[] = {{0.5f, 1.0}, {0.25f, std::tan(M_PI / 8)}, {0.75f, std::tan(3 * M_PI / 8)}, {0.0f, 0.0}};
    double firstPower = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pan);
        SynthHarness h;
        h.synth->pan1 = c.pan;
        // Setting the smoothed value along with its target starts the pan at its final position,
        // so no ramp gets into the measurement.
        h.synth->pan1Smoothed = c.pan;
        h.NoteOn(57);
        h.Render(9600);
        const double l = Corvane::Test::Rms(Tail(h.left, 4800));
        const double r = Corvane::Test::Rms(Tail(h.right, 4800));
        EXPECT_NEAR(r / l, c.rightOverLeft, 2e-3);
        // Power is constant: l^2 + r^2 is the same at every position.
        const double power = l * l + r * r;
        // Zero means not set yet: the first case supplies the reference power, and the later
        // positions are compared with it.
        if (firstPower == 0.0)
            firstPower = power;
        EXPECT_NEAR(power / firstPower, 1.0, 2e-3);
    }
}

TEST(LumoSynth, LineModeChangeFadesOutStopsAndReplaysHeldKeys)
{
    SynthHarness h;
    h.NoteOn(60);
    h.NoteOn(64);
    h.Render(4800);
    const double before = Corvane::Test::Rms(Tail(h.left, 2400));
    EXPECT_GT(before, 0.01);
    h.synth->pendingLineMode = 2;
    h.synth->StartFade();
    // Clearing left makes index 0 the first sample of the fade, so index 958 below is next to the
    // last of its 960 samples. The right side keeps its older samples and no longer lines up with
    // left.
    h.left.clear();
    // Render works in whole blocks of 64: 960 samples are 15 blocks, and one more carries the
    // synth past the bottom of the fade, where the new line mode is taken over and the voices
    // stop.
    h.Render(960 + 64); // 20 ms fade-out at 48 kHz
    EXPECT_EQ(h.synth->lineMode, 2);
    EXPECT_FALSE(h.Voice(0).IsActive());
    EXPECT_LT(std::abs(h.left[958]), 1e-3);
    h.Render(960 + 128); // fade-in, then the saved keys are pushed
    h.Render(256);
    // No key was sent after the change, so these two voices can only come from the keys that were
    // held before it.
    EXPECT_TRUE(h.Voice(0).IsActive());
    EXPECT_TRUE(h.Voice(1).IsActive());
    EXPECT_FLOAT_EQ(h.synth->fadeGain, 1.0f);
}

TEST(LumoSynth, AllNotesOffStopsAtTheBottomOfTheFade)
{
    SynthHarness h;
    h.NoteOn(60);
    h.Render(960);
    h.synth->AllNotesOff();
    // The call by itself only begins a fade, so the voice is still active until audio is rendered.
    // The 1024 samples that follow cover the 960 of the fade-out.
    EXPECT_TRUE(h.Voice(0).IsActive());
    h.Render(1024);
    EXPECT_FALSE(h.Voice(0).IsActive());
    // Long enough for the fade-in to end as well, which is where a line mode change would bring
    // held keys back.
    h.Render(2048);
    EXPECT_FALSE(h.Voice(0).IsActive()); // nothing re-triggered
}

TEST(LumoSynth, VoiceCountChangeAloneDoesNotBringKeysBack)
{
    SynthHarness h;
    h.NoteOn(60);
    h.Render(960);
    h.synth->pendingVoiceCount = 16;
    h.synth->StartFade();
    // 4096 samples hold the fade-out and the fade-in of 960 each, with time left in which a
    // replayed key would show. Key 60 is still held, yet its voice has to stay silent.
    h.Render(4096);
    EXPECT_EQ(h.synth->numVoices, 16);
    EXPECT_FALSE(h.Voice(0).IsActive());
}

TEST(LumoSynth, PortamentoGlidesFromPreviousNote)
{
    SynthHarness h;
    h.synth->SetPortamento(75.0f); // 700 ms
    // 700 ms at 48 kHz are 33600 samples.
    EXPECT_EQ(h.Voice(0).glideSamples, int(48000 * 0.001 * 700));
    h.NoteOn(60);
    h.Render(128);
    h.NoteOn(72);
    h.Render(64);
    // The play mode is polyphonic here, so the second key takes voice 1 while voice 0 still holds
    // the first.
    LumoVoice& v = h.Voice(1);
    // Half a second later the glide is under way between the two pitches.
    h.Render(24000 - 64);
    // About 24000 of the 33600 glide samples have passed. The bounds are the pitches of keys 60
    // and 72, each 12 below its key number, and both are strict: a glide that has not begun or has
    // already ended fails.
    EXPECT_GT(v.glideCurrent, 48.0f);
    EXPECT_LT(v.glideCurrent, 60.0f);
    // Portamento 0 means no glide: the pitch jumps.
    h.synth->SetPortamento(0.0f);
    EXPECT_EQ(h.Voice(0).glideSamples, 0);
}

// In the monophonic modes a voice glides from the note it played last, and from nothing else:
// the first note after construction or a preset load starts at its own pitch.
TEST(LumoSynth, MonophonicGlideStartsFromAPlayedNote)
{
    struct Case { const char* what; bool playFirst; bool forget; bool glides; };
    const Case cases[] = {
        {"first note of a fresh synth", false, false, false},
        {"note after a played note", true, false, true},
        {"first note after a load", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SynthHarness h;
        h.synth->SetPlayMode(1);
        h.Render(4096); // the play mode waits behind the structure fade
        h.synth->SetPortamento(75.0f); // 700 ms
        if (c.playFirst) {
            h.NoteOn(48);
            // Each of the two renders lasts 500 ms, much longer than the 10 ms release, so the
            // voice has fallen silent before the next key. The glide then starts from a remembered
            // pitch and not from a sounding note.
            h.Render(24000);
            h.NoteOff(48);
            h.Render(24000);
        }
        if (c.forget)
            h.synth->ForgetGlideStarts();
        h.NoteOn(72);
        // 2400 samples are 50 ms, a small part of the 700 ms glide, so a glide that did start
        // still has samples remaining.
        h.Render(2400);
        const LumoVoice& v = h.Voice(0);
        EXPECT_EQ(v.glideRemaining > 0, c.glides);
        if (!c.glides)
            EXPECT_FLOAT_EQ(v.glideCurrent, v.glideTarget);
    }
}

TEST(LumoSynth, EnvelopeStageRateAndLevelTables)
{
    SynthHarness h;
    h.synth->SetEnvelopeStageLevel(0, 3, 99.0f);
    EXPECT_FLOAT_EQ(h.synth->envelopes[0].levels[3], 1.0f);
    h.synth->SetEnvelopeStageLevel(0, 9, 64.0f); // stage limited to 7
    // Envelope 0 reads its levels from the pitch table, which is not linear: 64 gives 0.0937 and
    // not 64/99, about 0.646. Envelope 2 below is linear, so 50 gives 50/99.
    EXPECT_FLOAT_EQ(h.synth->envelopes[0].levels[7], 0.09372738f);
    h.synth->SetEnvelopeStageLevel(2, 0, 50.0f);
    EXPECT_NEAR(h.synth->envelopes[2].levels[0], 50.0 / 99.0, 1e-7);
    h.synth->SetEnvelopeStageRate(2, 1, 99.0f); // 4 - 0.5 ms
    // Rates are the share of a stage covered per sample: 3.5 ms are 168 samples, so the rate is
    // 1/168.
    EXPECT_NEAR(h.synth->envelopes[2].rates[1], 1.0 / (3.5e-3 * 48000), 1e-9);
    h.synth->SetEnvelopeStageRate(1, 1, 0.0f); // pitch: 235642 ms
    // The rate is only about 8.8e-8 here, so the tolerance has to be this small to mean anything.
    EXPECT_NEAR(h.synth->envelopes[1].rates[1], 1.0 / (235.642 * 48000), 1e-14);
    h.synth->SetEnvelopeTime(4, 2, 1000.0f);
    // The constant is 1000 times the natural logarithm of 1000, for a time in milliseconds: after
    // 1000 ms, or 48000 samples, the distance left to the target is a thousandth.
    EXPECT_NEAR(h.synth->envelopes[4].decayCoefficient, 1.0 - std::exp(-6907.755278982137 / (1000.0 * 48000)), 1e-9);
    h.synth->SetEnvelopeTime(4, 1, 0.0f); // clamped to 1/44100 s
    // The lower limit keeps a time of 0 from dividing by zero. It is about 1.09 samples at 48 kHz,
    // a rate near 0.92.
    EXPECT_NEAR(h.synth->envelopes[4].attackRate, 1.0 / (0.022675738e-3 * 48000), 1e-3);
}

TEST(LumoSynth, BlockLongerThanSetUpIsRenderedInPieces)
{
    SynthHarness h; // set up for 64-sample blocks
    h.NoteOn(69);
    h.Render(4800);
    alignas(16) float l[256];
    alignas(16) float r[256];
    // The fill value is far out of range, so a sample that Process leaves unwritten fails the
    // check below.
    std::fill(l, l + 256, 99.0f);
    std::fill(r, r + 256, 99.0f);
    float* outs[2] = {l, r};
    EXPECT_FALSE(h.synth->Process(nullptr, outs, 0, 2, 256));
    for (int i = 0; i < 256; ++i)
        EXPECT_LT(std::abs(l[i]), 1.0f) << i;
    // The counter has to advance by the whole 256 samples, four pieces of 64, and not by one
    // piece.
    EXPECT_EQ(h.synth->sampleCounter, 4800 + 256);
}

TEST(LumoVoice, LineModeDecidesWhichEnvelopesRun)
{
    SynthHarness h; // line mode 0
    h.NoteOn(60);
    h.Render(64);
    LumoVoice& v = h.Voice(0);
    EXPECT_NE(v.envelopeStates[4].stage, EnvelopeStage::kIdle);
    EXPECT_EQ(v.envelopeStates[5].stage, EnvelopeStage::kIdle); // line 2 silent in mode 0
    EXPECT_TRUE(v.IsActive());
    EXPECT_EQ(Corvane::Test::Rms(std::vector<float>(h.synth->LineOutputBuffer(2), h.synth->LineOutputBuffer(2) + 64)), 0.0);
    int stage = 0;
    float position = 1.0f;
    h.synth->GetEnvelopeFeedback(0, 4, stage, position);
    EXPECT_GE(stage, 0);
    // Voice 5 got no note. Stage -1 tells an idle voice apart from one that is in its first stage,
    // 0.
    h.synth->GetEnvelopeFeedback(5, 4, stage, position); // an idle voice
    EXPECT_EQ(stage, -1);
    EXPECT_EQ(position, 0.0f);
}

TEST(LumoVoice, RingModulationWithAmountZeroSilencesLine2)
{
    SynthHarness h;
    h.synth->pendingLineMode = 2;
    h.synth->pendingModMode = 1;
    h.synth->ApplySettingsNow();
    h.synth->settings.modAmount = 0.0f;
    h.NoteOn(60);
    h.Render(2048);
    const float* l2 = h.synth->LineOutputBuffer(2);
    const float* l1 = h.synth->LineOutputBuffer(0);
    EXPECT_EQ(Corvane::Test::Rms(l2, 64), 0.0);
    EXPECT_GT(Corvane::Test::Rms(l1, 64), 0.0);
}

// The line outputs are control-rate matrix sources: each block's value is the first sample of
// the voice's lines, as the line buffers have it before the output gain (settled here).
TEST(LumoVoice, LineOutputSourcesTakeEachBlocksFirstSample)
{
    SynthHarness h;
    Corvane::dsp::LumoModulations matrix;
    h.UseMatrix(matrix);
    h.synth->pendingLineMode = 2;
    h.synth->ApplySettingsNow();
    h.synth->lineOutputsWanted = true;
    h.NoteOn(60);
    h.Render(48000);
    // The gain between source and line buffer is not known here, so the first usable block of each
    // line sets its ratio and later blocks must repeat it. Zero means not set yet.
    double ratio[2] = {0.0, 0.0};
    int compared = 0;
    for (int block = 0; block < 40; ++block) {
        h.Render(SynthHarness::kBlock);
        for (int k = 0; k < 2; ++k) {
            const float source = matrix.GetVoiceSourceBuffer(0, uint32_t(ModSource::kLine1Output + k)).data[0];
            const float line = h.synth->LineOutputBuffer(2 * k)[0]; // its left side
            // Close to a zero crossing the division would magnify rounding errors, so such blocks
            // are left out.
            if (std::fabs(source) < 1e-3f)
                continue;
            const double r = double(line) / double(source);
            if (ratio[k] == 0.0)
                ratio[k] = r;
            EXPECT_NEAR(r, ratio[k], 1e-5 * std::fabs(ratio[k])) << "line " << k + 1 << ", block " << block;
            ++compared;
        }
    }
    // Each line can add at most 40 comparisons, so more than 40 proves that both lines took part.
    EXPECT_GT(compared, 40);
}

TEST(LumoVoice, NoteStartsAtIdenticalPhasesAndKeyScaling)
{
    // The same key twice starts two voices; with phase reset they run in step, without it not
    // (chunks of a multiple of 16 samples keep the line's shared increment counter aligned).
    for (bool reset : {true, false}) {
        SynthHarness h;
        h.synth->resetPhaseOnNote = reset;
        h.NoteOn(60);
        h.NoteOn(60);
        h.Render(64);
        // Compares the equality with reset, so the phases must also differ when the reset is off.
        EXPECT_EQ(h.Voice(0).oscillators[0].phase == h.Voice(1).oscillators[0].phase, reset);
    }
    // Amplitude key follow 0: the envelope rate scales from 1 at key 36 to 0.1 at key 96.
    struct Case { int note; float rateFactor; };
    // The factor is one over the envelope's scaled rate. Key 66 lies halfway between 36 and 96,
    // where the scale is 1 - 0.9 * 0.5 = 0.55. Keys outside that span are held at its ends: 20
    // counts as 36, and 127 as 96.
    const Case cases[] = {{36, 1.0f}, {20, 1.0f}, {96, 10.0f}, {127, 10.0f}, {66, 1.0f / 0.55f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        SynthHarness k;
        k.synth->settings.lines[0].ampKeyFollow = 0.0f;
        k.NoteOn(c.note);
        k.Render(64);
        EXPECT_NEAR(k.Voice(0).envelopeStates[4].rateFactor, c.rateFactor, 1e-4);
    }
}

TEST(LumoSynth, VibratoDelayAndNoiseBuffer)
{
    SynthHarness h;
    h.synth->settings.vibratoDepth = 99.0f;
    h.synth->vibratoRate = 60.0f;
    h.synth->SetVibratoDelay(10.0f); // 76.87 ms
    EXPECT_FLOAT_EQ(h.synth->vibratoDelayMs, 76.87f);
    h.NoteOn(60);
    h.Render(64);
    const int delaySamples = int(0.07687 * SynthHarness::kRate);
    // The delay is 3689 samples. Rounded down to whole blocks that is 3648, less 128 makes 3520,
    // and with the first block 3584 have been rendered: still inside the delay. The next 512 reach
    // 4096, past its end.
    h.Render(delaySamples / 64 * 64 - 128);
    EXPECT_EQ(h.synth->ModulationBuffer(0)[63], 0.0f);
    h.Render(512);
    EXPECT_NE(h.synth->ModulationBuffer(0)[63], 0.0f);
    // Noise modulation needs both lines: with line mode 0 its buffer stays 0.
    h.synth->pendingModMode = 2;
    h.synth->ApplySettingsNow();
    h.Render(256);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(h.synth->ModulationBuffer(1)[i], 0.0f);
    h.synth->pendingLineMode = 2;
    h.synth->ApplySettingsNow();
    h.Render(256);
    float sum = 0.0f;
    for (int i = 0; i < 64; ++i) {
        const float n = h.synth->ModulationBuffer(1)[i];
        EXPECT_TRUE(n == 0.0f || n == 24.0f);
        sum += n;
    }
    // A row that is all zeros would pass the check in the loop, so the sum makes sure that the
    // noise was switched on at least once in the block.
    EXPECT_GT(sum, 0.0f);
}

TEST(LumoVoice, MonoLegatoRestartsAVoiceThatIsReleasing)
{
    // Line mode 0: only line 1's amplitude envelope runs, and its release alone makes the voice
    // count as releasing, so a new key restarts the envelopes instead of gliding into silence.
    SynthHarness h;
    h.synth->SetPlayMode(1);
    h.synth->ApplySettingsNow();
    h.NoteOn(60);
    h.Render(960);
    h.NoteOff(60);
    // One block is 1.3 ms of the 10 ms release, so the new key meets a voice that is releasing but
    // still active.
    h.Render(64);
    LumoVoice& v = h.Voice(0);
    ASSERT_TRUE(v.IsActive());
    EXPECT_TRUE(v.IsReleasing());
    h.NoteOn(64);
    h.Render(64);
    EXPECT_EQ(v.note, 64);
    EXPECT_FALSE(v.IsReleasing());
    EXPECT_EQ(v.envelopeStates[4].stage, EnvelopeStage::kRetriggerFade); // fading into its restart
}

TEST(LumoSynth, TwoLineUnisonChordStaysInRangeAndSoundsOnBothLines)
{
    SynthHarness h;
    h.synth->pendingLineMode = 2;
    h.synth->pendingUnisonVoices = 3;
    h.synth->ApplySettingsNow();
    h.synth->settings.unisonDetune = 0.3f;
    h.synth->SetLineWave(0, 0, 0);
    h.synth->SetLineWave(0, 1, 5);
    h.synth->SetLineWave(1, 0, 3);
    h.synth->settings.lines[0].dcwBase = 0.7f;
    h.synth->settings.lines[1].dcwBase = 0.3f;
    h.synth->settings.line2DetuneSemi = 7.0f;
    h.synth->pan1 = 0.2f;
    h.synth->pan2 = 0.8f;
    for (int note : {48, 55, 60, 64})
        h.NoteOn(note);
    // Four keys with three unison voices each take 12 voices, the ones checked at the end.
    h.Render(48000);
    for (int note : {48, 55, 60, 64})
        h.NoteOff(note);
    // 200 ms is far beyond the release, so the last block, which is all the line buffer holds,
    // must be exactly zero.
    h.Render(9600);
    double line2 = 0.0;
    for (int i = 0; i < 64; ++i)
        line2 += std::abs(h.synth->LineOutputBuffer(2)[i]);
    EXPECT_EQ(line2, 0.0); // released and silent after the 10 ms release
    EXPECT_LT(Corvane::Test::Peak(h.left), 1.0);
    // The range leaves out the first 100 ms and ends where the keys are released, so silence after
    // the release does not lower the level.
    EXPECT_GT(Corvane::Test::Rms(std::vector<float>(h.left.begin() + 4800, h.left.begin() + 48000)), 0.01);
    EXPECT_GT(Corvane::Test::Rms(std::vector<float>(h.right.begin() + 4800, h.right.begin() + 48000)), 0.01);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(h.Voice(i).IsActive()) << i;
    WriteStereo("voices_two_line_unison_chord", h);
}
