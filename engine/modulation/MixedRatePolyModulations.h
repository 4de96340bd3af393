#pragma once
// The matrix the engine instantiates: sources and destinations below AS / AD at audio rate,
// all others at control rate (one value per block: only the first sample of a control buffer
// is read or written). Control-rate source values survive a change of block length.
// Threads: audio thread; Configure allocates.

#include "engine/modulation/PolyModulations.h"

#include <vector>

namespace Corvane::dsp {

template <uint32_t S, uint32_t D, uint32_t V, uint32_t AS, uint32_t AD, class Policy>
class MixedRatePolyModulations : public PolyModulations<S, D, V, false, Policy>
{
    using Base = PolyModulations<S, D, V, false, Policy>;

public:
    static constexpr uint32_t kAudioSources = AS;
    static constexpr uint32_t kAudioDestinations = AD;

    explicit MixedRatePolyModulations(std::string name) : Base(std::move(name)) {}

    void GetSourceName(uint32_t s, ParamNameBuffer& buffer) override
    {
        if (s < AS)
            this->AppendNumbered(buffer, "AudioSrc", s + 1);
        else
            this->AppendNumbered(buffer, "ControlSrc", s - AS + 1);
    }
    void GetDestinationName(uint32_t d, ParamNameBuffer& buffer) override
    {
        if (d < AD)
            this->AppendNumbered(buffer, "AudioDst", d + 1);
        else
            this->AppendNumbered(buffer, "ControlDst", d - AD + 1);
    }

protected:
    void ComputeDestinations(float* const* table, int v, uint64_t set, uint32_t L) override
    {
        ModulationBits::ForEach(set, [&](uint32_t d) {
            float* out = v < 0 ? this->GlobalDest(d) : this->VoiceDest(static_cast<uint32_t>(v), d);
            const float* eff = this->mEffective + d * S;
            if (d < AD)
            {
                if (L < 4)
                    return;
                float c = 0.0f;
                for (uint32_t s = AS; s < S; ++s)
                    c += eff[s] * table[s][0];
                std::fill(out, out + L, c);
                for (uint32_t s = 0; s < AS; ++s)
                {
                    if (eff[s] == 0.0f)
                        continue;
                    const float a = eff[s];
                    const float* src = table[s];
                    for (uint32_t n = 0; n < L; ++n)
                        out[n] += a * src[n];
                }
            }
            else
            {
                float c = 0.0f;
                for (uint32_t s = 0; s < S; ++s)
                    c += eff[s] * table[s][0];
                out[0] = c;
            }
        });
    }

    void ResizeBuffers(uint32_t oldLength, uint32_t L) override
    {
        // Keep every control-rate source's value (its first sample) across the new storage.
        std::vector<float> keptGlobal, keptVoice;
        if (oldLength != 0)
        {
            keptGlobal.resize(S - AS);
            keptVoice.resize(size_t(V) * (S - AS));
            for (uint32_t s = AS; s < S; ++s)
            {
                keptGlobal[s - AS] = this->GlobalSource(s)[0];
                for (uint32_t v = 0; v < V; ++v)
                    keptVoice[size_t(v) * (S - AS) + (s - AS)] = this->VoiceSource(v, s)[0];
            }
        }
        Base::ResizeBuffers(oldLength, L);
        if (oldLength != 0 && L != 0)
            for (uint32_t s = AS; s < S; ++s)
            {
                this->GlobalSource(s)[0] = keptGlobal[s - AS];
                for (uint32_t v = 0; v < V; ++v)
                    this->VoiceSource(v, s)[0] = keptVoice[size_t(v) * (S - AS) + (s - AS)];
            }
    }
};

} // namespace Corvane::dsp
