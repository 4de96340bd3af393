#pragma once
// The synth's global vibrato oscillator: seven shapes, free-running or locked to the host's song
// position, two random shapes driven by a 32-bit shift register. Audio thread only.

#include <cstdint>

namespace Corvane::Lumo {

struct VibratoLfoClock
{
    uint32_t noiseRegister = 1;
    double tempo = 120.0;
    float tableScale = 512.0f;
    float samplePeriod = 1.0f / 44100.0f;
};

struct VibratoLfoState
{
    enum Shape : int32_t
    {
        kSine = 0,
        kSquare = 1,
        kTriangle = 2,
        kFallingSaw = 3,
        kRisingSaw = 4,
        kRandomSteps = 5,
        kSmoothRandom = 6,
    };

    float phase = 0.0f;
    float increment = 0.0f;
    const float* sineTable = nullptr; // 512 entries and a 0.0 guard
    float previousPhase = 1.0f;
    float amplitude = 1.0f;
    float random = 0.0f;
    float previousRandom = 0.0f;
    float phaseOffset = 0.0f;
    bool enabled = true;
    int32_t shape = kSine;
    int32_t tempoSync = 0;
    int32_t songPositionLock = 0;
};

namespace VibratoLfo {
// rate: hertz, or cycles per beat with tempo sync; songPosition in beats.
float Step(VibratoLfoClock& clock, VibratoLfoState& state, float rate, double songPosition);
// n steps of a free-running oscillator (not locked to the song position) into out: the same
// values as n calls of Step, without a call and a choice of shape per sample. With shaped false
// nothing reads the values: out is left as it is and the sine's table reads are left out (the
// phase and every other shape move on as ever).
void RunFree(VibratoLfoClock& clock, VibratoLfoState& state, float rate, float* out, int n, bool shaped = true);
// Advances the shift register one step.
void StepRegister(uint32_t& reg);
} // namespace VibratoLfo

} // namespace Corvane::Lumo
