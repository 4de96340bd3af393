#pragma once
// The engine's modulation matrix: 28 sources x 58 destinations x 32 voices, sources and
// destinations 0..7 at audio rate. Built with the routing the engine starts from: every route
// switched on with amount 0, the line envelopes (sources 0..7) continuous, and the shared
// sources and destinations listed below.
//
// Source numbers the rest of the engine writes: 0..7 line envelopes, 12 velocity, 13..16
// controllers, 17/18 LFO1/LFO2, 20..22 combinators, 23 key, 25 voice noise, 26/27 line outputs.
// Destination rows read by modules: 0..7 line envelope rates, 25/26 and 27/28 the LFOs, 30/31
// noise, 41..43 and 52..57 the combinators, 44 arpeggiator gate, 49/50 shared mod envelopes,
// 51 sample-and-hold input.
// Threads: audio thread, like every module.

#include "engine/modulation/MixedRatePolyModulations.h"

namespace Corvane::dsp {

class LumoModulations : public MixedRatePolyModulations<28u, 58u, 32u, 8u, 8u, DefaultModulationPolicy>
{
public:
    static constexpr uint64_t kInitialGlobalSources = 0x0C7FEF00ull;              // 8..11, 13..22, 26, 27
    static constexpr uint64_t kInitialGlobalDestinations = 0x03F81FFF3F061100ull; // 8, 12, 17, 18, 24..29, 32..44, 51..57
    static constexpr uint64_t kInitialContinuousSources = 0xFFull;                // 0..7

    explicit LumoModulations(std::string name = "Modulations")
        : MixedRatePolyModulations(std::move(name))
    {
        for (auto& a : mActivated)
            a = kAllDestinations;
        mChangedSources = mContinuousSources = kInitialContinuousSources;
        mGlobalSources = kInitialGlobalSources;
        mGlobalDestinations = kInitialGlobalDestinations;
    }
};

} // namespace Corvane::dsp
