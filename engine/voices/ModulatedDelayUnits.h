#pragma once
// The synth's modulated-delay units and their table oscillators. The synth builds them, keeps
// their rate-dependent set-up current and frees them; no audio path reads them. Their delay
// lines (eleven of 65536 floats at 44.1 kHz) are only allocated when the owner asks for them.
// Set-up thread only.

#include <cstdint>
#include <iterator>
#include <memory>

namespace Corvane::Lumo {

class WTOscBase
{
public:
    virtual ~WTOscBase() = default;
    virtual void SetFrequency(float f);
    virtual void SetTable(const float* table, uint32_t size);
    virtual void SetSampleRate(float rate);

    const float* table = nullptr;
    uint32_t size = 0;
    uint32_t mask = 0;
    float sizeAsFloat = 0.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    float samplePeriod = 1.0f / 44100.0f;
    float sampleRate = 44100.0f;
    float frequency = 0.0f;
};

class WTOsc : public WTOscBase
{
};

template <int N>
class QuadratureWTOsc : public WTOscBase
{
public:
    float phaseSpacing = 1.0f / float(N);
};

struct BiquadSection
{
    enum Type : int32_t { kLowPass = 0, kHighPass = 1, kBandPass = 2, kNotch = 3 };

    float sampleRate = 44100.0f;
    float frequency = 1000.0f;
    float q = 1.0f;
    int32_t type = kLowPass;
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double state[4] = {};
    // Types 4..7 keep a second copy of the coefficients with its own state.
    double second[5] = {};
    double secondState[4] = {};
};

void DesignBiquad(BiquadSection& section, float rate);

struct DelayLine
{
    std::unique_ptr<float[]> buffer;
    uint32_t size = 0;
    uint32_t mask = 0;
    float sizeAsFloat = 0.0f;
    uint32_t writePosition = 0;
    uint8_t flags[2] = {1, 1};

    // Smallest power of two above the integer part of rate (2 below 1).
    static uint32_t SizeForRate(float rate);
};

// Crossfade table: entry i = sqrt(i/256) for i < 256, mirrored, entry 512 = 0.
void FillCrossfadeTable(float* table513);

// First kind: three delay lines, two three-phase oscillators at an eighth of the rate, one
// low-pass at 7 kHz.
struct ModulatedDelayUnitA
{
    ModulatedDelayUnitA(const float* table, uint32_t size);

    float samplesPerMs = 44.1f;
    float sampleRate = 44100.0f;
    DelayLine lines[3];
    QuadratureWTOsc<3> oscillators[2];
    BiquadSection filter;
    float smoothing[2] = {0.99f, 0.01f};
    float crossfade[513];
    uint32_t counter = 0;
};

// Second kind: two delay lines, one oscillator at 1 Hz, a low-pass at 10 kHz and two high-passes
// at 4 kHz.
struct ModulatedDelayUnitB
{
    ModulatedDelayUnitB(const float* table, uint32_t size);

    DelayLine lines[2];
    WTOsc oscillator;
    BiquadSection filters[3];
    float smoothing[2] = {0.99f, 0.01f};
    float crossfade[513];
    float samplesPerMs = 44.1f;
    float sampleRate = 44100.0f;
};

// allocateLines: give the delay lines their memory (otherwise they stay empty).
void SetUnitSampleRate(ModulatedDelayUnitA& unit, float rate, bool allocateLines);
void SetUnitSampleRate(ModulatedDelayUnitB& unit, float rate, bool allocateLines);

} // namespace Corvane::Lumo
