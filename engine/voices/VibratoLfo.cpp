#include "engine/voices/VibratoLfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/framework/SimdClones.h"
#include "engine/framework/TableIndex.h"
#include "engine/voices/SettledSignals.h"

namespace Corvane::Lumo {

namespace {

inline float Wrap01(float p)
{
    while (p >= 1.0f)
        p -= 1.0f;
    while (p < 0.0f)
        p += 1.0f;
    return p;
}

inline float FromBits(uint32_t b)
{
    float x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// How many of the next n steps of the walk phase = Wrap01(phase) + increment from phi (the
// wrapped phase) add one and the same amount d, so that they give phi + k d for k = 0, 1, ...
// exactly. Inside phi's binade [lo, 2 lo) every float is a multiple of lo 2^-23, and so is
// phi + increment once rounded: while the exact sum stays below 2 lo it rounds to the same
// multiple above each point of that grid, unless it falls halfway between two (a tie rounds to
// the even one, which alternates). Returns 0 (step one at a time) where that does not hold.
int StraightSteps(float phi, float increment, int n, float& d)
{
    if (!(phi >= 0x1p-100f && phi < 1.0f) || !(increment >= 0.0f) || n < 2)
        return 0;
    const float lo = FromBits(ValueBits(phi) & 0x7F800000u);
    const float top = 2.0f * lo;
    const float grid = lo * 0x1p-23f;
    const float next = phi + increment;
    if (!(next < top))
        return 0;
    d = next - phi; // both on the grid, in the binade: exact
    if (d == 0.0f)
        return n; // the increment is lost in the rounding at every point of the binade
    // A sum with a lower bit than the grid's needs at most 49 bits: exact in double.
    if (std::fabs(double(next) - (double(phi) + double(increment))) == 0.5 * double(grid))
        return 0;
    // Step k starts below the top when phi + k d + increment < top; the bound is computed
    // rounded, so one step short of it. k d must stay exact: fewer than 2^24 grid steps.
    const double room = (double(top) - double(increment) - double(phi)) / double(d);
    const double gridSteps = double(d) / double(grid);
    const double limit = std::min(room - 1.0, 16777215.0 / gridSteps);
    return limit >= double(n) ? n : std::max(0, int(limit));
}

float DrawRandom(VibratoLfoClock& clock)
{
    VibratoLfo::StepRegister(clock.noiseRegister);
    return float(double(clock.noiseRegister) * (1.0 / 2147483648.0) - 1.0);
}

float ShapeAt(VibratoLfoClock& clock, VibratoLfoState& s, float phi)
{
    const float a = s.amplitude;
    switch (s.shape) {
    case VibratoLfoState::kSquare:
        return phi > 0.5f ? a : 0.0f;
    case VibratoLfoState::kTriangle: {
        const float g = Wrap01(phi + 0.25f);
        return (2.0f - a) - 2.0f * std::abs(2.0f * g - 1.0f);
    }
    case VibratoLfoState::kFallingSaw:
        return float(double(a) * (1.0 - double(phi)));
    case VibratoLfoState::kRisingSaw:
        return a * phi;
    case VibratoLfoState::kRandomSteps:
        if (phi - s.previousPhase < -0.5f)
            s.random = DrawRandom(clock);
        return a * s.random;
    case VibratoLfoState::kSmoothRandom:
        if (phi - s.previousPhase < -0.5f) {
            s.previousRandom = s.random;
            s.random = DrawRandom(clock);
        }
        return a * (s.previousRandom + (s.random - s.previousRandom) * phi);
    default: {
        const float x = 512.0f * phi;
        const int i = dsp::TableIndex(x, 511);
        const float f = x - float(i);
        const float t0 = s.sineTable[i];
        const float t1 = s.sineTable[i + 1];
        return a * (t0 + f * (t1 - t0));
    }
    }
}

// The sine table read at each phase of io, in place, times a: with the phases walked first, the
// reads no longer wait on the walk and run side by side.
LUMO_SIMD_CLONES void SineAtPhases(const float* __restrict table, float a, float* __restrict io, int n)
{
    for (int i = 0; i < n; ++i) {
        const float x = 512.0f * io[i];
        const int k = dsp::TableIndex(x, 511);
        const float f = x - float(k);
        io[i] = a * (table[k] + f * (table[k + 1] - table[k]));
    }
}

float FreeIncrement(const VibratoLfoClock& clock, const VibratoLfoState& s, float rate)
{
    float r = rate;
    if (s.tempoSync == 1)
        r = float(double(r) * clock.tempo / 60.0);
    return r * clock.samplePeriod;
}

} // namespace

void VibratoLfo::RunFree(VibratoLfoClock& clock, VibratoLfoState& s, float rate, float* out, int n, bool shaped)
{
    if (n <= 0)
        return;
    if (!s.enabled) {
        if (shaped)
            std::fill(out, out + n, 0.0f);
        return;
    }
    s.increment = FreeIncrement(clock, s, rate);
    const float increment = s.increment;
    float phase = s.phase;
    if (s.shape == VibratoLfoState::kSine) {
        // The phases in straight runs where the steps add one amount, else one at a time.
        for (int i = 0; i < n;) {
            const float phi = Wrap01(phase);
            float d = 0.0f;
            const int k = StraightSteps(phi, increment, n - i, d);
            if (k < 2) {
                if (shaped)
                    out[i] = phi;
                phase = phi + increment;
                ++i;
                continue;
            }
            if (shaped)
                for (int j = 0; j < k; ++j)
                    out[i + j] = phi + float(j) * d;
            phase = phi + float(k) * d;
            i += k;
        }
        if (shaped)
            SineAtPhases(s.sineTable, s.amplitude, out, n);
    } else {
        for (int i = 0; i < n; ++i) {
            const float phi = Wrap01(phase);
            const float value = ShapeAt(clock, s, phi);
            if (shaped)
                out[i] = value;
            s.previousPhase = phi;
            phase = phi + increment;
        }
    }
    s.phase = phase;
}

void VibratoLfo::StepRegister(uint32_t& reg)
{
    const uint32_t bit = (reg ^ (reg >> 1) ^ (reg >> 27) ^ (reg >> 28)) & 1u;
    reg = (reg >> 1) | (bit << 31);
}

float VibratoLfo::Step(VibratoLfoClock& clock, VibratoLfoState& s, float rate, double songPosition)
{
    if (!s.enabled)
        return 0.0f;
    float phi;
    if (s.songPositionLock == 1) {
        const float e = float(s.tempoSync == 1 ? 1.0 / double(rate) : (clock.tempo / 60.0) / double(rate));
        phi = Wrap01(float(std::fmod(songPosition, double(e)) / double(e)) + s.phaseOffset);
        s.phase = phi;
        const float v = ShapeAt(clock, s, phi);
        if (s.shape != VibratoLfoState::kSine)
            s.previousPhase = phi;
        return v;
    }
    s.increment = FreeIncrement(clock, s, rate);
    phi = Wrap01(s.phase);
    const float v = ShapeAt(clock, s, phi);
    if (s.shape != VibratoLfoState::kSine)
        s.previousPhase = phi;
    s.phase = phi + s.increment;
    return v;
}

} // namespace Corvane::Lumo
