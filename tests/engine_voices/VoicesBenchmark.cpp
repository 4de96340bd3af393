// Cost of the voices: a full 32-voice, two-line patch at 48 kHz, reported per voice-sample.
#include <benchmark/benchmark.h>

#include <ctime>

#include "SynthFixture.h"

using Corvane::Lumo::Test::SynthHarness;

// Holds 32 notes on a patch that uses both lines, then times one block per iteration and divides
// the summed time by iterations, block length and sounding voices.
static void BM_Full32VoiceTwoLinePatch(benchmark::State& state)
{
    SynthHarness h;
    h.synth->pendingLineMode = 2;
    h.synth->pendingModMode = 1;
    h.synth->ApplySettingsNow();
    h.synth->SetLineWave(0, 0, 0);
    h.synth->SetLineWave(0, 1, 5);
    h.synth->SetLineWave(1, 0, 3);
    h.synth->SetLineWave(1, 1, 1);
    h.synth->settings.lines[0].dcwBase = 0.6f;
    h.synth->settings.lines[1].dcwBase = 0.4f;
    for (int n = 0; n < 32; ++n)
        h.NoteOn(36 + n);
    alignas(16) float l[SynthHarness::kBlock];
    alignas(16) float r[SynthHarness::kBlock];
    float* outs[2] = {l, r};
    // This block runs outside the timed loop. The voices are counted after it, and that one count
    // serves for the whole run.
    h.synth->Process(nullptr, outs, 0, 2, SynthHarness::kBlock);
    int voices = 0;
    for (int i = 0; i < 32; ++i)
        voices += h.Voice(i).IsActive() ? 1 : 0;
    double totalNs = 0.0;
    for (auto _ : state) {
        // Thread CPU time: the machine running the benchmark may be shared.
        timespec start, end;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        h.synth->Process(nullptr, outs, 0, 2, SynthHarness::kBlock);
        benchmark::DoNotOptimize(l[0]);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        // The nanosecond difference may be negative. From 1 s 900000000 ns to 2 s 100000000 ns
        // gives 1e9 - 8e8 = 2e8 ns.
        totalNs += double(end.tv_sec - start.tv_sec) * 1e9 + double(end.tv_nsec - start.tv_nsec);
    }
    // With no active voice this is zero, and the counter below reports 0 instead of dividing by
    // it.
    const double voiceSamples = double(state.iterations()) * SynthHarness::kBlock * voices;
    state.counters["voices"] = voices;
    state.counters["ns_per_voice_sample"] = voiceSamples > 0 ? totalNs / voiceSamples : 0.0;
}
BENCHMARK(BM_Full32VoiceTwoLinePatch);
