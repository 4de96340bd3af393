#include "engine/voices/PhaseDistortionWaveforms.h"

#include <algorithm>
#include <cmath>

#include "engine/voices/CurveTable.h"

namespace Corvane::Lumo {

namespace {

inline float Clamp(float x, float lo, float hi) { return std::min(hi, std::max(lo, x)); }

inline float Frac(float u)
{
    while (u >= 1.0f)
        u -= 1.0f;
    while (u < 0.0f)
        u += 1.0f;
    return u;
}

// Interpolated table value at phase u, not negated.
inline float TableValue(const PhaseDistortionLine& line, float u)
{
    const float v = u * line.tableScale;
    const int i = int(v);
    const float a = line.table[uint32_t(i) & line.tableMask];
    const float b = line.table[uint32_t(i + 1) & line.tableMask];
    return a + (v - float(i)) * (b - a);
}

template <typename Window>
inline float Resonance(const PhaseDistortionLine& line, float phase, float ratio, Window window)
{
    const float c = TableValue(line, Frac(ratio * phase));
    return window(phase) * (1.0f - c) - 1.0f;
}

inline float WindowFallingSaw(float p) { return 1.0f - p; }
inline float WindowTriangle(float p) { return 2.0f * p < 1.0f ? 2.0f * p : 2.0f - 2.0f * p; }
inline float WindowTrapezoid(float p) { return std::min(1.0f, 2.0f - 2.0f * p); }

} // namespace

float TableRead(const PhaseDistortionLine& line, float distortedPhase) { return -TableValue(line, distortedPhase); }

float SawTransfer(float phase, float k)
{
    return phase + std::min((1.0f - phase) * (0.5f - k) / (1.0f - k), phase * (0.5f - k) / k);
}

float WaveSawtooth(PhaseDistortionLine& line, float phase, float s)
{
    return TableRead(line, SawTransfer(phase, Clamp(s, 0.001f, 0.5f)));
}

float WaveSquare(PhaseDistortionLine& line, float phase, float s)
{
    const float w = Clamp(s, 0.001f, 0.999f);
    const float d = 1.0f / (1.0f - w);
    const float p = std::max(0.0f, std::min({d * phase, 0.5f, 1.0f + w * d / 2.0f - d * phase}));
    return TableRead(line, p);
}

float WavePulse(PhaseDistortionLine& line, float phase, float s)
{
    const float w = Clamp(s, 0.0039f, 0.99f);
    return TableRead(line, Clamp((phase - w / 2.0f) / (1.0f - w), 0.0f, 1.0f));
}

float WaveDoubleSine(PhaseDistortionLine& line, float phase, float s)
{
    const float k = Clamp(s, 0.0039f, 0.499f);
    return TableRead(line, Frac(2.0f * SawTransfer(phase, k)));
}

float WaveSawPulse(PhaseDistortionLine& line, float phase, float s)
{
    const float w = Clamp(s, 0.0039f, 0.5f);
    const float p = phase < 0.5f ? phase : std::min(1.0f, 0.5f + (0.5f * phase - 0.25f) / w);
    return TableRead(line, p);
}

float WaveResonance1(PhaseDistortionLine& line, float phase, float s)
{
    return Resonance(line, phase, s, WindowFallingSaw);
}

float WaveResonance2(PhaseDistortionLine& line, float phase, float s)
{
    return Resonance(line, phase, s, WindowTriangle);
}

float WaveResonance3(PhaseDistortionLine& line, float phase, float s)
{
    return Resonance(line, phase, s, WindowTrapezoid);
}

float WaveCustomA(PhaseDistortionLine& line, float phase, float s) { return TableRead(line, line.RunGenerator(0, phase, s)); }

float WaveCustomB(PhaseDistortionLine& line, float phase, float s) { return TableRead(line, line.RunGenerator(1, phase, s)); }

WaveformFunction WaveformFor(int number)
{
    static const WaveformFunction kTable[10] = {WaveSawtooth,   WaveSquare,     WavePulse,      WaveDoubleSine,
                                                WaveSawPulse,   WaveResonance1, WaveResonance2, WaveResonance3,
                                                WaveCustomA,    WaveCustomB};
    return number >= 0 && number < 10 ? kTable[number] : WaveSawtooth;
}

float MapShapeAmount(int number, float y, float k)
{
    switch (number) {
    case kSawtooth:
    case kSawPulse: {
        const float L = dcwLimitCurve.Lookup(k);
        return 0.5f + (-0.00001f - std::abs(y - 0.00001f) - L + std::abs(y - L)) / 4.0f;
    }
    case kSquare:
    case kPulse: {
        const float L = dcwLimitCurve.Lookup(k);
        return (std::abs(y - 0.00001f) + 0.00001f + L - std::abs(y - L)) / 2.0f;
    }
    case kDoubleSine: {
        const float L = doubleSineLimitCurve.Lookup(k);
        return 0.5f + (-0.0001f - std::abs(y - 0.0001f) - L + std::abs(y - L)) / 4.0f;
    }
    case kResonance1:
    case kResonance2:
    case kResonance3: {
        const float L = resonanceLimitCurve.Lookup(k);
        return (std::abs(15.0f * y) + 1.0f + L - std::abs(1.0f + 15.0f * y - L)) / 2.0f;
    }
    default:
        return y;
    }
}

void RenderWaveformDisplay(PhaseDistortionLine& line, int slot, float* wave, float* phaseTable, float a)
{
    const int number = int(slot == 0 ? line.waveformNumber1 : line.waveformNumber2);
    if (number > 9)
        return;
    if (number == kCustomA || number == kCustomB) {
        line.Generator(number - kCustomA).RenderTables(a, wave, phaseTable);
        return;
    }
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kPi = 3.1415927f;
    const float d = 0.5f - a / 2.0f;
    const float f = Clamp(d, 0.01f, 0.5f);
    for (int j = 0; j < 128; ++j) {
        const float phi = float(j) / 128.0f;
        float value = 0.0f;
        switch (number) {
        case kSawtooth:
            value = -std::cos(kTwoPi * SawTransfer(phi, Clamp(d, 0.004f, 0.5f)));
            break;
        case kSquare: {
            const float m = Clamp(a, 0.0f, 0.992f);
            const float l = Frac(2.0f * phi);
            const float t = (1.0f - l) * m / (1.0f - m);
            const float p2 = (phi > 0.5f ? 1.0f : 0.0f) + l - std::min(t, l);
            value = phi == 0.5f ? std::cos(kPi * p2) : -std::cos(kPi * p2);
            break;
        }
        case kPulse: {
            const float m = Clamp(a, 0.0f, 0.98f);
            const float t = (1.0f - phi) * m / (1.0f - m);
            value = -std::cos(kTwoPi * (phi - std::min(t, phi)));
            break;
        }
        case kDoubleSine:
            value = -std::cos(kTwoPi * Frac(2.0f * SawTransfer(phi, f)));
            break;
        case kSawPulse: {
            const float p = phi < 0.5f ? phi : std::min(1.0f, (0.5f * phi - 0.25f) / f + 0.5f);
            value = -std::cos(kTwoPi * p);
            break;
        }
        default: {
            const float r = 1.0f + 15.0f * Clamp(a, 0.0f, 0.99f);
            const float c = std::cos(kTwoPi * Frac(phi * r + 1.0f));
            const float w = number == kResonance1 ? WindowFallingSaw(phi)
                            : number == kResonance2 ? WindowTriangle(phi)
                                                    : WindowTrapezoid(phi);
            value = w * (1.0f - c) - 1.0f;
            break;
        }
        }
        wave[j] = value;
    }
}

} // namespace Corvane::Lumo
