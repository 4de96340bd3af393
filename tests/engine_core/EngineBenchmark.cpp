// Rendering cost of the engine library through the processor interface at 48 kHz, with 1, 8
// and 32 sounding voices (both lines, standard waveforms, effect rack active). Each iteration
// renders 64 frames as a host block does, rebuffered into engine blocks.
// Counters: real-time factor, voices per core and nanoseconds per voice-sample.

#include <benchmark/benchmark.h>

#include <time.h>
#include <memory>

#include "tests/engine_core/EngineHost.h"

namespace Corvane::Test {
namespace {

constexpr double kSampleRate = 48000.0;
constexpr int kHostBlock = 64;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_EngineVoices(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    EngineLibrary library;
    if (!library.IsLoaded())
    {
        state.SkipWithError(library.Error().c_str());
        return;
    }
    EngineHost host(library);
    host.Initialize();
    const uint32_t block = host.SetUp(static_cast<float>(kSampleRate));
    // Both lines with their standard waveforms (saw on A, square on B), a chorus in slot 1.
    using namespace EngineIndex;
    host.LoadPreset(InitPatch({
        {kLineMode, 0.5f}, // both lines
        {kLine1 + LineOffset::kWaveB, 0.15f},
        {kLine2 + LineOffset::kWaveB, 0.15f},
        {kLine1 + LineOffset::kDcwBase, 0.5f},
        {kLine2 + LineOffset::kDcwBase, 0.5f},
        {kFx1 + kFxModuleType, 0.35f}, // chorus
        {kFx1 + kFxDryWet, 0.5f},
    }));
    for (int v = 0; v < voices; ++v)
        host.Midi(0x90, static_cast<uint8_t>(36 + v), 100);
    host.RenderBlocks(100);

    // Engine blocks owed to the host blocks rendered so far.
    int64_t frames = 0;
    int64_t rendered = 0;
    // Thread CPU time: the cost on one core, whatever else the machine runs.
    const double start = ThreadCpuSeconds();
    for (auto _ : state)
    {
        frames += kHostBlock;
        while (rendered < frames)
        {
            host.RenderBlock();
            rendered += block;
        }
        if (host.Left().size() > 1 << 16)
            host.ClearAudio();
    }
    const double elapsed = ThreadCpuSeconds() - start;
    const double audioSeconds = double(frames) / kSampleRate;
    state.counters["realtime_factor"] = audioSeconds / elapsed;
    state.counters["voices_per_core"] = audioSeconds / elapsed * voices;
    state.counters["ns_per_voice_sample"] = elapsed * 1e9 / (double(frames) * voices);
}

BENCHMARK(BM_EngineVoices)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Corvane::Test

BENCHMARK_MAIN();
