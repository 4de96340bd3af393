// Costs that the real-time paths rely on: a log statement while logging is off, singleton
// access, value mapping one value at a time against the block forms, and a timing.

#include "basictools/Log.h"
#include "basictools/PerfLogger.h"
#include "basictools/math/mapping/PotardMappingFactory.h"

#include <benchmark/benchmark.h>

using namespace Corvane::MappingTools;

static void LogStatementWhileOff(benchmark::State& state)
{
    for (auto _ : state)
        CLOG_ERROR("audio_engine", "value ", 42, " in block ", 0.5);
}
BENCHMARK(LogStatementWhileOff);

static void MapPerValue(benchmark::State& state)
{
    MappingVariant record;
    CreatePotardMapping(record, static_cast<PotardMappingType>(state.range(0)), -1, 0.0f, 1.0f, 3.0f, 0.3f);
    // Aligned to 16 bytes like the engine's own audio buffers, and the same in both mapping
    // benchmarks.
    alignas(16) float block[64];
    for (auto _ : state)
    {
        for (int i = 0; i < 64; ++i)
            block[i] = record.mapping->Map(static_cast<float>(i) / 64.0f);
        // Nothing reads the block afterwards, so without this the compiler could drop the mapping
        // work.
        benchmark::DoNotOptimize(block);
    }
}
// The same four mapping types run in MapBlock below, so the results compare pair by pair.
BENCHMARK(MapPerValue)->Arg(2)->Arg(4)->Arg(7)->Arg(12);

static void MapBlock(benchmark::State& state)
{
    MappingVariant record;
    CreatePotardMapping(record, static_cast<PotardMappingType>(state.range(0)), -1, 0.0f, 1.0f, 3.0f, 0.3f);
    alignas(16) float block[64];
    for (auto _ : state)
    {
        // MapBlock works in place, so the inputs are written again each iteration; otherwise the
        // second one would map already mapped values. The cost of this fill is part of the
        // measured time.
        for (int i = 0; i < 64; ++i)
            block[i] = static_cast<float>(i) / 64.0f;
        record.mapping->MapBlock(block, 64);
        benchmark::DoNotOptimize(block);
    }
}
BENCHMARK(MapBlock)->Arg(2)->Arg(4)->Arg(7)->Arg(12);

static void TimingStartStop(benchmark::State& state)
{
    // Registered outside the loop, so only Start and Stop are timed.
    auto point = Corvane::PerfLogger::Register({"bench"}, 0);
    for (auto _ : state)
    {
        point->Start(0);
        benchmark::DoNotOptimize(point->Stop(0));
    }
}
BENCHMARK(TimingStartStop);

BENCHMARK_MAIN();
