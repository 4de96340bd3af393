// The engine's voice with its own modulators: matrix bookkeeping, which modulators run, the
// function rates, and an LFO on pitch heard in a rendered note.
#include "engine/modulation/voice/LumoVVoice.h"
#include "engine/voices/LumoSynth.h"
#include "tests/common/AllocationCounter.h"
#include "tests/common/AudioTestUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Corvane;
using Corvane::Processor::LumoVVoice;

namespace {

// Builds a synth with its modulation matrix inside one test rig and checks how each voice's own
// modulators work with that matrix. Tests set routing amounts on the matrix, queue notes and then
// run whole blocks. In each block the matrix runs before the voices, so a value a voice writes to
// its source is there for the matrix to read in the next block. Most checks read matrix buffers,
// flags or module parameters directly, while the last test measures pitch in the rendered left
// channel.
constexpr int kBlock = 64;
constexpr double kRate = 48000.0;
constexpr uint32_t kLfo1 = 17;
constexpr uint32_t kPitch1 = 19;

// Index of the matrix parameter that holds the amount from source s to destination d. Each
// destination has a row of 28 sources, so Amount(9, 12) is 9 * 28 + 12 = 264.
uint32_t Amount(uint32_t d, uint32_t s) { return d * 28 + s; }

class VoiceRig
{
public:
    VoiceRig()
    {
        tuning.resize(512);
        // Only entries 256 to 383 are filled, one for each MIDI note; the others stay 0. Note 69
        // lands at index 325 with 440 Hz.
        for (int n = 0; n < 128; ++n)
            tuning[size_t(n + 256)] = float(440.0 * std::pow(2.0, (n - 69) / 12.0));
        for (int i = 0; i < 15; ++i)
            syncRates[i] = float(i + 1) * 0.25f;
        synth = std::make_unique<Lumo::LumoSynth>(nullptr, nullptr, nullptr, tuning.data(), syncRates, 99);
        synth->modulations = &matrix;
        Processor::AppendLumoVVoices(*synth);
        matrix.Configure(kBlock, float(kRate));
        matrix.SetCurrentVoice(0);
        // As the engine sets it up: LFOs, noise and line outputs change every block.
        for (uint32_t s : {17u, 18u, 25u, 26u, 27u})
            matrix.mChangedSources |= matrix.mContinuousSources |= uint64_t(1) << s;
        synth->SetSampleRate(kBlock, kRate);
        synth->subBlockSize = kBlock;
        synth->octaveOffset = 12.0f;
        for (int e : {4, 5})
        {
            synth->pendingEnvelopeModes[e] = 1; // ADSR
            synth->SetEnvelopeTime(e, 0, 0.0f);
            // Times are in milliseconds: an attack of 2 ms is 96 samples at 48 kHz.
            synth->SetEnvelopeTime(e, 1, 2.0f);
            synth->SetEnvelopeTime(e, 2, 100.0f);
            synth->SetEnvelopeTime(e, 3, 100.0f);
            synth->SetEnvelopeTime(e, 4, 10.0f);
            synth->envelopes[e].delayRate = 0.0f;
        }
        synth->ApplySettingsNow();
        for (int i = 0; i < synth->VoiceCount(); ++i)
            Voice(i).ConfigureModules(kBlock, float(kRate));
    }

    // The cast is unchecked, so i must be below VoiceCount() and name a voice added by
    // AppendLumoVVoices.
    LumoVVoice& Voice(int i) { return *static_cast<LumoVVoice*>(synth->VoiceAt(i)); }

    // One engine block: the matrix first, then the voices.
    void Block()
    {
        dsp::ProcessArgs args;
        args.mNumSamples = kBlock;
        args.mTempo = 120.0f;
        dsp::RunModule(matrix, args);
        // The synth borrows this stack object for the length of Process. The pointer is cleared
        // afterwards so that it can't outlive args.
        synth->currentBlock = &args;
        alignas(16) float l[kBlock];
        alignas(16) float r[kBlock];
        float* outs[2] = {l, r};
        synth->Process(nullptr, outs, 0, 2, kBlock);
        synth->currentBlock = nullptr;
        left.insert(left.end(), l, l + kBlock);
    }
    void Render(double seconds)
    {
        // Runs whole blocks and rounds up: 0.1 s is 4800 samples, exactly 75 blocks, while 0.01 s
        // is 480 samples and takes 8.
        for (double t = 0; t < seconds * kRate; t += kBlock)
            Block();
    }
    // Only queues a MIDI note-on at velocity 100; a Block or Render has to follow before its
    // effects can be checked.
    void NoteOn(int note) { synth->eventQueue.Push({0, 0x90, uint8_t(note), 100, 0}); }

    // Voice LFO1 in every voice, on its own source and rows.
    void VoiceLfo1(float hz)
    {
        matrix.SetSourceGlobal(kLfo1, false);
        matrix.SetDestinationGlobal(25, false);
        matrix.SetDestinationGlobal(26, false);
        for (int i = 0; i < synth->VoiceCount(); ++i)
        {
            Voice(i).lfoPerVoice[0] = true;
            Voice(i).lfos[0]->SetParameterPlainValue(dsp::IGenerator::kRateUnSynced, hz);
        }
    }

    std::vector<float> tuning;
    float syncRates[15];
    dsp::LumoModulations matrix;
    // Declared after tuning and matrix, whose addresses it was given, so it is destroyed before
    // them. Keep this order.
    std::unique_ptr<Lumo::LumoSynth> synth;
    std::vector<float> left;
};

TEST(VoiceModulatorsTest, ModuleNamesFollowLineAndFunction)
{
    VoiceRig rig;
    auto& v = rig.Voice(0);
    // Line and function are interleaved: index = 2 * (function - 1) + (line - 1). Osc2_Function4
    // is therefore 2 * 3 + 1 = 7.
    EXPECT_EQ(v.functions[0]->GetName(), "Osc1_Function1");
    EXPECT_EQ(v.functions[1]->GetName(), "Osc2_Function1");
    EXPECT_EQ(v.functions[7]->GetName(), "Osc2_Function4");
    EXPECT_EQ(v.syncFunctions[2]->GetName(), "Osc1_SyncFunction2");
    EXPECT_EQ(v.lfos[1]->GetName(), "LFO2");
    EXPECT_EQ(v.combinators[2]->GetName(), "Combinate3");
    EXPECT_EQ(v.combinators[0]->mOwnParams[0].mStepCount, 5.0f); // operations 0..4 only
    EXPECT_EQ(v.noise->GetParameterPlainValue(dsp::NoiseGenerator::kNoiseType), 5.0f);
}

TEST(VoiceModulatorsTest, FunctionRatesWithClampsAndKeyScaling)
{
    VoiceRig rig;
    auto& v = rig.Voice(0);
    auto rate = [&](int index) {
        return v.functions[index]->GetParameterPlainValue(dsp::IGenerator::kRateUnSynced);
    };
    EXPECT_NEAR(rate(0), 1.0f / 120.0f, 1e-6); // the default
    struct Case
    {
        int index;
        // The rate is multiplier / 120 with the multiplier held to 0.1 .. 10: 0.05 gives 0.1 / 120
        // = 1/1200, and 20 gives 10 / 120 = 1/12.
        float multiplier, expected;
    } cases[] = {{0, 1.0f, 1.0f / 120}, {2, 0.05f, 1.0f / 1200}, {7, 20.0f, 1.0f / 12}};
    for (const auto& c : cases)
    {
        v.SetFunctionRate(c.index, c.multiplier);
        EXPECT_NEAR(rate(c.index), c.expected, 1e-6) << c.index;
    }
    // Amplitude envelope of line 1 with key scaling: note 96 runs ten times faster than 36.
    rig.synth->settings.lines[0].ampKeyFollow = 0.0f;
    v.note = 36;
    v.SetFunctionRate(4, 0.5f);
    const float low = rate(4);
    v.note = 96;
    v.SetFunctionRate(4, 0.5f);
    EXPECT_NEAR(rate(4) / low, 10.0f, 1e-3);
    v.note = 120; // clamped to 96
    v.SetFunctionRate(4, 0.5f);
    EXPECT_NEAR(rate(4) / low, 10.0f, 1e-3);
    // At 1 the key scaling is off: the note is still 120, yet the rate equals the one measured at
    // note 36.
    rig.synth->settings.lines[0].ampKeyFollow = 1.0f;
    v.SetFunctionRate(4, 0.5f);
    EXPECT_NEAR(rate(4), low, 1e-7);
}

TEST(VoiceModulatorsTest, NoteOnRegistersAndStopClears)
{
    VoiceRig rig;
    rig.matrix.SetParameterValue(Amount(9, 12), 1.0f); // velocity -> per-voice destination 9
    rig.NoteOn(60);
    rig.Block();
    ASSERT_NE(rig.matrix.ActiveVoices(), 0u);
    EXPECT_NEAR(rig.matrix.GetVoiceDestinationBuffer(0, 9).data[0], 100.0 / 127.0, 0.01);
    // Opened by hand so that the later check can show Stop closing it.
    rig.Voice(0).functions[3]->SetParameterValue(dsp::IGenerator::kGateIn, 1.0f);
    rig.Voice(0).Stop(false);
    EXPECT_EQ(rig.matrix.ActiveVoices(), 0u);
    EXPECT_EQ(rig.matrix.GetVoiceDestinationBuffer(0, 9).data[0], 0.0f);
    EXPECT_EQ(rig.Voice(0).functions[3]->GetParameterValue(dsp::IGenerator::kGateIn), 0.0f);
    EXPECT_TRUE(rig.Voice(0).IsFunctionDone(false, 3));

    // A voice that never started: no matrix change, its generators still closed.
    rig.Voice(5).syncFunctions[1]->SetParameterValue(dsp::IGenerator::kGateIn, 1.0f);
    rig.Voice(5).Stop(false);
    EXPECT_EQ(rig.matrix.ActiveVoices(), 0u);
    EXPECT_EQ(rig.Voice(5).syncFunctions[1]->GetParameterValue(dsp::IGenerator::kGateIn), 0.0f);
}

TEST(VoiceModulatorsTest, UnroutedModulatorsDoNotRunUnlessForced)
{
    VoiceRig rig;
    rig.VoiceLfo1(5.0f);
    rig.NoteOn(60);
    rig.Render(0.1);
    EXPECT_EQ(rig.matrix.GetVoiceSourceBuffer(0, kLfo1).data[0], 0.0f);
    EXPECT_EQ(rig.matrix.GetVoiceSourceBuffer(0, 25).data[0], 0.0f); // noise: unrouted, level 0
    // Switched on while the note is held: the same voice and routing must now produce output.
    rig.synth->forceAllModulators = true;
    rig.Render(0.1);
    EXPECT_NE(rig.matrix.GetVoiceSourceBuffer(0, kLfo1).data[0], 0.0f);
    EXPECT_NE(rig.matrix.GetVoiceSourceBuffer(0, 25).data[0], 0.0f);
}

TEST(VoiceModulatorsTest, CombinatorMarksItsSourceOnlyWhenItsOutputChanges)
{
    VoiceRig rig;
    rig.matrix.SetSourceGlobal(20, false);
    // The combinator needs a route of its own, because an unrouted modulator isn't run.
    rig.matrix.SetParameterValue(Amount(9, 20), 1.0f);
    rig.NoteOn(60);
    rig.Block();
    auto& c = *rig.Voice(0).combinators[0];
    c.SetParameterPlainValue(dsp::Combinate::kOperation, 4.0f);
    c.SetParameterValue(dsp::Combinate::kAmount, 0.0f);
    // Source input row 52 is shared: feed it there.
    rig.matrix.SetParameterValue(Amount(52, 13), 1.0f);
    rig.matrix.GetGlobalSourceBuffer(13).data[0] = 0.5f;
    rig.matrix.MarkSourceChanged(13);
    rig.Block();
    rig.Block();
    EXPECT_FLOAT_EQ(rig.matrix.GetVoiceSourceBuffer(0, 20).data[0], 0.5f);
    // Drops marks left by the earlier blocks. Source 20 isn't among those the rig makes
    // continuous, so its bit can only come back if UpdateModulators sets it.
    rig.matrix.mChangedSources = rig.matrix.mContinuousSources;
    rig.Voice(0).UpdateModulators(); // same output: not marked
    EXPECT_EQ(rig.matrix.mChangedSources & (uint64_t(1) << 20), 0u);
}

TEST(VoiceModulatorsTest, RunningEveryModulatorAllocatesNothing)
{
    VoiceRig rig;
    rig.VoiceLfo1(3.0f);
    rig.synth->forceAllModulators = true;
    for (int c = 0; c < 3; ++c)
        rig.matrix.SetSourceGlobal(20 + uint32_t(c), false);
    for (int i = 0; i < rig.synth->VoiceCount(); ++i)
        rig.Voice(i).combinators[1]->SetParameterPlainValue(dsp::Combinate::kOperation, 8.0f);
    rig.matrix.SetParameterValue(Amount(kPitch1, kLfo1), 0.8f);
    // Room for 48000 samples, while the two renders append 24000 + 4800 = 28800, so the rig's own
    // recording doesn't add to the count.
    rig.left.reserve(size_t(kRate));
    // Counting starts after all setup, so it covers queuing the notes, rendering them and stopping
    // the voices.
    Corvane::Test::ScopedAllocationCounter counter;
    for (int n = 0; n < 8; ++n)
        rig.NoteOn(60 + n);
    rig.Render(0.5);
    for (int i = 0; i < 8; ++i)
        rig.Voice(i).Stop(false);
    rig.Render(0.1);
    EXPECT_EQ(counter.Count(), 0u);
}

// Renders a held note with the voice's LFO1 routed to the pitch of line 1 and returns the ratio
// of the highest to the lowest frequency measured in short windows.
double PitchSwing(bool routed, const char* wavName)
{
    VoiceRig rig;
    rig.VoiceLfo1(2.0f);
    if (routed)
        rig.matrix.SetParameterValue(Amount(kPitch1, kLfo1), 1.0f); // +1: one semitone each way
    rig.NoteOn(69);
    rig.Render(2.0);
    Test::AudioBuffer wav;
    wav.channels = 1;
    wav.sampleRate = int(kRate);
    wav.interleaved = rig.left;
    std::string error;
    // The file is a by-product; the ratio is measured from rig.left.
    Test::WriteWav(Test::TestAudioPath(wavName), wav, &error);

    double lo = 1e9, hi = 0;
    const size_t window = 1200;
    // Skips the first 0.25 s, leaving 70 windows of 1200 samples. Each holds about 11 cycles of
    // 440 Hz, and together they span 3.5 cycles of the 2 Hz LFO, so both pitch extremes are met.
    for (size_t start = size_t(0.25 * kRate); start + window <= rig.left.size(); start += window)
    {
        std::vector<float> w(rig.left.begin() + long(start), rig.left.begin() + long(start + window));
        const double f = Test::FrequencyByZeroCrossings(w, kRate);
        // A window without a measurable frequency must not reach lo, where a 0 would make the
        // ratio infinite.
        if (f <= 0)
            continue;
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    return hi / lo;
}

TEST(VoiceModulatorsTest, VoiceLfoOnPitchIsHeardInTheRenderedNote)
{
    const double still = PitchSwing(false, "voice_lfo_pitch_unrouted");
    const double swinging = PitchSwing(true, "voice_lfo_pitch_routed");
    // The control run: 1.01 allows about 0.17 semitone of measuring spread without any modulation.
    EXPECT_LT(still, 1.01);
    // +-1 semitone: 2^(2/12) = 1.122 between the extremes, a little less over 25 ms windows.
    EXPECT_GT(swinging, 1.09);
    // Together the bounds accept a swing of about 1.5 to 2.1 semitones, so a route that is too
    // deep fails as well as one that is too weak.
    EXPECT_LT(swinging, 1.13);
}

} // namespace
