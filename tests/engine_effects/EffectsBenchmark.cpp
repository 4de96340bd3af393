// Cost of each effect type per sample, run through one effect slot at 48 kHz in blocks of 128.
#include "engine/effects/FXVariant.h"
#include "tests/engine_effects/EffectTestUtils.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using Corvane::engine::FXVariant;

constexpr uint32_t kBlock = 128;
constexpr float kRate = 48000.0f;

void BM_EffectType(benchmark::State& state)
{
    const auto type = uint32_t(state.range(0));
    auto slot = std::make_unique<FXVariant>("FX1");
    slot->SetUpAndReset(kBlock, kRate);
    // The type under test arrives as the benchmark argument and is chosen after the slot is set
    // up.
    slot->SetParameterPlainValue(FXVariant::kModuleTypeIndex, float(type));
    slot->SetParameterValue(FXVariant::kDryWetIndex, 0.5f);
    Corvane::Test::BlockRig rig(15, 2, kBlock);
    // The input is filled once, outside the timed loop, so the same 128 frames repeat and no
    // signal generation is measured.
    for (uint32_t i = 0; i < kBlock; ++i)
    {
        rig.In(0)[i] = 0.5f * std::sin(0.05f * float(i));
        rig.In(1)[i] = 0.5f * std::cos(0.03f * float(i));
    }
    for (auto _ : state)
    {
        rig.Run(*slot);
        // Keeps the compiler from treating the output as unused.
        benchmark::DoNotOptimize(rig.Out(0)[0]);
    }
    static const char* const kNames[] = {"pass-through", "reverb", "delay", "chorus", "phaser",
                                         "flanger", "filter", "overdrive", "compressor", "bit crusher"};
    // A stereo pair counts once: a million iterations in 2 s are 128 million frames, or about 15.6
    // ns per frame.
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
    // Seconds per stereo sample frame.
    state.counters["per_sample"] =
        benchmark::Counter(double(state.iterations()) * kBlock, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(kNames[type]);
}

} // namespace

// Both ends of the range are included, and each type needs its entry in kNames.
BENCHMARK(BM_EffectType)->DenseRange(0, FXVariant::kNumTypes - 1)->ArgName("type");
BENCHMARK_MAIN();
