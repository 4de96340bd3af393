/*
 * Computes the waveforms by bending a phase and reading a negated cosine table there, or, for the
 * resonant ones, by windowing a cosine that runs at a multiple of the phase. Each table waveform
 * keeps its bend in one small struct, from which both the single-sample and the run forms take
 * their constants. MapShapeAmount turns a control amount into the shape these functions take, and
 * three lookup functions give the sample, block and bend forms of a waveform number. That
 * numbering has to agree between the structs, the lookup tables and the switches. The display
 * renderer evaluates std::cos directly, apart from custom curves, which it hands to their
 * generator.
 */
#include "engine/voices/PhaseDistortionWaveforms.h"

#include <algorithm>
#include <cmath>

#include "engine/voices/CurveTable.h"
#include "engine/voices/LineLanesKernel.h"
#include "engine/framework/SimdClones.h"

namespace Corvane::Lumo {

namespace {

inline float Clamp(float x, float lo, float hi) { return std::min(hi, std::max(lo, x)); }

// Brings u into one cycle by steps of 1: 1.25 gives 0.25, exactly 1 gives 0 and -0.25 gives 0.75.
// The number of steps grows with the size of u, so callers pass values a few cycles wide at most.
inline float Frac(float u)
{
    while (u >= 1.0f)
        u -= 1.0f;
    while (u < 0.0f)
        u += 1.0f;
    return u;
}

inline float TableValue(const PhaseDistortionLine& line, float u)
{
    return TableValueAt(line.table, line.tableScale, line.tableMask, u);
}

// The result starts at -1, where the cosine is 1, and ends at -1, where the window has fallen to
// 0. The cycle therefore joins up even when ratio is not a whole number and the cosine is cut off
// partway.
template <typename Window>
inline float Resonance(const PhaseDistortionLine& line, float phase, float ratio, Window window)
{
    const float c = TableValue(line, Frac(ratio * phase));
    return window(phase) * (1.0f - c) - 1.0f;
}

// The three windows stay within 0..1 for p in 0..1 and reach 0 at p = 1, which Resonance needs for
// a wrap without a jump. At p = 0.75 they give 0.25, 0.5 and 0.5.
inline float WindowFallingSaw(float p) { return 1.0f - p; }
inline float WindowTriangle(float p) { return 2.0f * p < 1.0f ? 2.0f * p : 2.0f - 2.0f * p; }
inline float WindowTrapezoid(float p) { return std::min(1.0f, 2.0f - 2.0f * p); }

// Distorted phases of the table waveforms, shared by the per-sample and the run forms: Shape
// clamps the shape parameter, Phase bends the phase with it. Min and Max are std::min and
// std::max by value (the same results); every division is computed unconditionally and the
// clamp kept apart from the arithmetic, so the run loops vectorise.
inline float Min(float a, float b) { return b < a ? b : a; }
inline float Max(float a, float b) { return a < b ? b : a; }
// The lower bound is applied first. A NaN x fails the comparison in Max and so comes out as lo.
inline float ClampValue(float x, float lo, float hi) { return Min(hi, Max(lo, x)); }

// Each waveform's Bend holds what its transfer computes from the (clamped) shape alone, so a run
// of samples at one shape computes it once; Phase is the same for one sample.
struct SawtoothShape
{
    static constexpr int kNumber = 0;
    // The lower limit keeps the division by k finite; at the upper limit h is 0 and the phase
    // passes through unbent.
    static float Shape(float s) { return ClampValue(s, 0.001f, 0.5f); }
    struct Bend
    {
        explicit Bend(float k_) : k(k_), h(0.5f - k_), r(1.0f - k_) {}
        // Two straight lines that meet at phase k with the value 0.5. With k = 0.25, phase 0.25
        // gives 0.25 + 0.25 = 0.5, and phase 0.625 gives 0.625 + min(0.125, 0.625) = 0.75.
        float operator()(float phase) const { return phase + Min((1.0f - phase) * h / r, phase * h / k); }
        float k, h, r;
    };
    static float Phase(float phase, float k) { return Bend(k)(phase); }
};

struct SquareShape
{
    static constexpr int kNumber = 1;
    // Staying below 1 keeps 1 - w, the divisor in Bend, above zero.
    static float Shape(float s) { return ClampValue(s, 0.001f, 0.999f); }
    struct Bend
    {
        // The bent phase rises to 0.5, holds until phase 0.5, falls back to 0 and rests there.
        // With w = 0.5, d is 2 and top is 1.5: 0.5 is reached at phase 0.25, held to 0.5, and 0 is
        // reached again at 0.75.
        explicit Bend(float w) : d(1.0f / (1.0f - w)), top(1.0f + w * d / 2.0f) {}
        // std::min({a, b, c}) keeps the first of equal smallest values, as Min(Min(a, b), c) does.
        float operator()(float phase) const { return Max(0.0f, Min(Min(d * phase, 0.5f), top - d * phase)); }
        float d, top;
    };
    static float Phase(float phase, float w) { return Bend(w)(phase); }
};

struct PulseShape
{
    static constexpr int kNumber = 2;
    static float Shape(float s) { return ClampValue(s, 0.0039f, 0.99f); }
    struct Bend
    {
        // The whole cycle is squeezed into a ramp of width 1 - w centred on phase 0.5, with the
        // phase held at 0 before it and at 1 after it. With w = 0.5 the ramp runs from phase 0.25
        // to 0.75.
        explicit Bend(float w) : half(w / 2.0f), r(1.0f - w) {}
        float operator()(float phase) const { return ClampValue((phase - half) / r, 0.0f, 1.0f); }
        float half, r;
    };
    static float Phase(float phase, float w) { return Bend(w)(phase); }
};

struct DoubleSineShape
{
    static constexpr int kNumber = 3;
    static float Shape(float s) { return ClampValue(s, 0.0039f, 0.499f); }
    struct Bend
    {
        explicit Bend(float k) : saw(k) {}
        // Doubling the sawtooth bend gives two table cycles per phase cycle. With k = 0.25, phase
        // 0.25 bends to 0.5, doubles to 1 and wraps to 0, so the second cycle starts there.
        float operator()(float phase) const { return Frac(2.0f * saw(phase)); }
        SawtoothShape::Bend saw;
    };
    static float Phase(float phase, float k) { return Bend(k)(phase); }
};

struct SawPulseShape
{
    static constexpr int kNumber = 4;
    static float Shape(float s) { return ClampValue(s, 0.0039f, 0.5f); }
    struct Bend
    {
        explicit Bend(float w_) : w(w_) {}
        float operator()(float phase) const
        {
            // The second half runs from 0.5 to 1 in a width of w and then holds at 1. With w =
            // 0.25 it arrives at phase 0.75; with w = 0.5 the phase is unchanged.
            const float falling = Min(1.0f, 0.5f + (0.5f * phase - 0.25f) / w);
            return phase < 0.5f ? phase : falling;
        }
        float w;
    };
    static float Phase(float phase, float w) { return Bend(w)(phase); }
};

// The one-sample form rebuilds the bend constants on each call. Changes to the clamping or the
// read here must be matched in TableWaveRun, which is meant to give the same values.
template <class Wave>
inline float TableWave(const PhaseDistortionLine& line, float phase, float s)
{
    return TableRead(line, Wave::Phase(phase, Wave::Shape(s)));
}

// The table positions of the distorted phases over a run at one shape: index[i] + weight[i] is
// the distorted phase of phase[i] times scale (as TableValueAt reads it).
template <class Wave>
inline void TablePositions(const float* phase, float shape, float scale, int32_t* index, float* weight, int n)
{
    // Four samples at a time with the lanes' transfers (the same operations, so the same values),
    // the rest one by one.
    using V = LaneKernel::V4;
    float q[3];
    // The raw shape is passed because BendParameters clamps it itself, to the same range as
    // Wave::Shape does for the scalar remainder below.
    BendParameters(Wave::kNumber, shape, q);
    const V::F p[3] = {V::Set1(q[0]), V::Set1(q[1]), V::Set1(q[2])};
    const V::I kinds = V::Set1I(Wave::kNumber);
    const V::F all = _mm_castsi128_ps(_mm_set1_epi32(-1));
    const V::F scaleV = V::Set1(scale);
    const V::F zero = V::Set1(0.0f);
    const V::F upper = V::Set1(float(dsp::kLargestTableIndex));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const V::F v = V::Mul(LaneKernel::Transfer<V>(_mm_loadu_ps(phase + i), kinds, p, 1u << Wave::kNumber, all),
                              scaleV);
        // The position is limited before truncation so that the index stays within
        // 0..kLargestTableIndex. The weight is taken from the unlimited v, so index plus weight
        // still equals v: 10.25 gives index 10 and weight 0.25.
        const V::I k = V::Truncate(V::Min(V::Max(v, zero), upper));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + i), k);
        _mm_storeu_ps(weight + i, V::Sub(v, V::ToFloat(k)));
    }
    const typename Wave::Bend bend(Wave::Shape(shape));
    for (; i < n; ++i) {
        const float v = bend(phase[i]) * scale;
        const int k = dsp::TableIndex(v, dsp::kLargestTableIndex);
        index[i] = k;
        weight[i] = v - float(k);
    }
}

// Gives TablePositions an address with the WaveformBendFunction signature, for callers that do the
// table reads themselves.
template <class Wave>
LUMO_SIMD_CLONES void TableBendRun(const float* phase, float shape, float scale, int32_t* index, float* weight, int n)
{
    TablePositions<Wave>(phase, shape, scale, index, weight, n);
}

// Run of a table waveform at one shape in passes, each a simple loop: the distorted phases and
// the interpolation weights vectorise; only the table reads stay scalar. The table is held in
// locals: the stores could alias the line's members as far as the compiler knows.
template <class Wave>
LUMO_SIMD_CLONES void TableWaveRun(const PhaseDistortionLine& line, const float* phase, float shape, float* out, int n)
{
    // The stack buffers hold one pass, so longer runs are split: n = 100 is done as 64 and then 36
    // samples.
    constexpr int kPass = 64;
    const float* table = line.table;
    const float scale = line.tableScale;
    const uint32_t mask = line.tableMask;
    alignas(16) float weight[kPass];
    alignas(16) int32_t index[kPass];
    alignas(16) float low[kPass];
    alignas(16) float high[kPass];
    for (int start = 0; start < n; start += kPass) {
        const int m = std::min(kPass, n - start);
        float* o = out + start;
        // The phases of a pass are consumed here before any of its output is written.
        TablePositions<Wave>(phase + start, shape, scale, index, weight, m);
        for (int i = 0; i < m; ++i) {
            low[i] = table[uint32_t(index[i]) & mask];
            // The mask is applied after adding 1, so the neighbour of the last entry is the first
            // one and interpolation continues across the cycle's end.
            high[i] = table[uint32_t(index[i] + 1) & mask];
        }
        for (int i = 0; i < m; ++i)
            o[i] = -(low[i] + weight[i] * (high[i] - low[i]));
    }
}

// The window is a template argument, so each one yields a separate function that fits
// WaveformBlockFunction. Here shape is the cosine's frequency ratio and is not clamped.
template <float (*Window)(float)>
void ResonanceRun(const PhaseDistortionLine& line, const float* phase, float shape, float* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = Resonance(line, phase[i], shape, Window);
}

} // namespace

// The negation makes a cycle of the cosine start at its lowest value, -1 at phase 0, and peak at
// phase 0.5.
float TableRead(const PhaseDistortionLine& line, float distortedPhase) { return -TableValue(line, distortedPhase); }

// Does not clamp k, unlike the waveform functions. The caller must keep it above 0 and below 1,
// since the bend divides by both k and 1 - k.
float SawTransfer(float phase, float k) { return SawtoothShape::Phase(phase, k); }

float WaveSawtooth(PhaseDistortionLine& line, float phase, float s) { return TableWave<SawtoothShape>(line, phase, s); }

float WaveSquare(PhaseDistortionLine& line, float phase, float s) { return TableWave<SquareShape>(line, phase, s); }

float WavePulse(PhaseDistortionLine& line, float phase, float s) { return TableWave<PulseShape>(line, phase, s); }

float WaveDoubleSine(PhaseDistortionLine& line, float phase, float s)
{
    return TableWave<DoubleSineShape>(line, phase, s);
}

float WaveSawPulse(PhaseDistortionLine& line, float phase, float s) { return TableWave<SawPulseShape>(line, phase, s); }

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

// The generator's output serves as the distorted phase. Running it needs a mutable line, which the
// block functions do not get, so the custom waveforms have no block form.
float WaveCustomA(PhaseDistortionLine& line, float phase, float s) { return TableRead(line, line.RunGenerator(0, phase, s)); }

float WaveCustomB(PhaseDistortionLine& line, float phase, float s) { return TableRead(line, line.RunGenerator(1, phase, s)); }

// Packs a waveform's bend constants into three floats, with unused places set to 0. The order in p
// is a contract with LaneKernel::Transfer, which receives them in TablePositions. A square at s =
// 0.5 gives 2, 1.5 and 0.
void BendParameters(int number, float s, float* p)
{
    switch (number) {
    case kSquare: {
        const SquareShape::Bend bend(SquareShape::Shape(s));
        p[0] = bend.d;
        p[1] = bend.top;
        p[2] = 0.0f;
        return;
    }
    case kPulse: {
        const PulseShape::Bend bend(PulseShape::Shape(s));
        p[0] = bend.half;
        p[1] = bend.r;
        p[2] = 0.0f;
        return;
    }
    case kSawPulse: {
        const SawPulseShape::Bend bend(SawPulseShape::Shape(s));
        p[0] = bend.w;
        p[1] = p[2] = 0.0f;
        return;
    }
    case kDoubleSine: {
        const DoubleSineShape::Bend bend(DoubleSineShape::Shape(s));
        p[0] = bend.saw.k;
        p[1] = bend.saw.h;
        p[2] = bend.saw.r;
        return;
    }
    // Numbers without a case of their own get the sawtooth's constants, matching the fallback of
    // the lookup functions below.
    default: {
        const SawtoothShape::Bend bend(SawtoothShape::Shape(s));
        p[0] = bend.k;
        p[1] = bend.h;
        p[2] = bend.r;
        return;
    }
    }
}

// A null entry means the waveform has no bend form, and the caller must test for it. Numbers
// outside 0..9 get the sawtooth instead, as in the two lookups that follow, so all three stay
// consistent for waveform 10.
WaveformBendFunction WaveformBendFor(int number)
{
    static const WaveformBendFunction kTable[10] = {TableBendRun<SawtoothShape>,   TableBendRun<SquareShape>,
                                                    TableBendRun<PulseShape>,      TableBendRun<DoubleSineShape>,
                                                    TableBendRun<SawPulseShape>,   nullptr,
                                                    nullptr,                       nullptr,
                                                    nullptr,                       nullptr};
    return number >= 0 && number < 10 ? kTable[number] : TableBendRun<SawtoothShape>;
}

WaveformBlockFunction WaveformBlockFor(int number)
{
    static const WaveformBlockFunction kTable[10] = {
        TableWaveRun<SawtoothShape>,   TableWaveRun<SquareShape>,   TableWaveRun<PulseShape>,
        TableWaveRun<DoubleSineShape>, TableWaveRun<SawPulseShape>, ResonanceRun<WindowFallingSaw>,
        ResonanceRun<WindowTriangle>,  ResonanceRun<WindowTrapezoid>, nullptr, nullptr};
    return number >= 0 && number < 10 ? kTable[number] : TableWaveRun<SawtoothShape>;
}

WaveformFunction WaveformFor(int number)
{
    static const WaveformFunction kTable[10] = {WaveSawtooth,   WaveSquare,     WavePulse,      WaveDoubleSine,
                                                WaveSawPulse,   WaveResonance1, WaveResonance2, WaveResonance3,
                                                WaveCustomA,    WaveCustomB};
    return number >= 0 && number < 10 ? kTable[number] : WaveSawtooth;
}

// Turns amount y into a waveform's shape, limited by a curve looked up at k. The sums of absolute
// values are clamps written without branches.
float MapShapeAmount(int number, float y, float k)
{
    switch (number) {
    case kSawtooth:
    case kSawPulse: {
        const float L = dcwLimitCurve.Lookup(k);
        // Equals 0.5 - c / 2, where c is y limited to 0.00001..L. With L = 0.8, y = 0.6 gives 0.2
        // and y = 0.9 gives 0.1, so a larger amount means a smaller k and a sharper bend.
        return 0.5f + (-0.00001f - std::abs(y - 0.00001f) - L + std::abs(y - L)) / 4.0f;
    }
    case kSquare:
    case kPulse: {
        const float L = dcwLimitCurve.Lookup(k);
        // Equals y limited to 0.00001..L: with L = 0.8, y = 0.6 stays 0.6 and y = 0.9 gives 0.8.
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
        // For y of 0 or more this is the smaller of 1 + 15y and L, a frequency ratio: y = 0.4
        // gives 7, or 5 if L is 5.
        return (std::abs(15.0f * y) + 1.0f + L - std::abs(1.0f + 15.0f * y - L)) / 2.0f;
    }
    default:
        return y;
    }
}

// Fills wave with 128 points of one cycle at amount a, without the key-dependent limits of
// MapShapeAmount. For numbers above 9 neither array is written, and phaseTable is used for the
// custom curves alone.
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
    // The same mapping from amount to k as in MapShapeAmount: 0 gives 0.5, the unbent phase, and 1
    // gives 0, which the clamps below raise to a usable divisor.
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
            // Each half cycle rests for a fraction m and then covers half a cosine cycle. With a =
            // 0.5, l = 0.25 gives 0 and l = 0.75 gives 0.75 - 0.25 = 0.5.
            const float p2 = (phi > 0.5f ? 1.0f : 0.0f) + l - std::min(t, l);
            // At exactly 0.5, l has wrapped to 0 but the half-cycle offset is not yet added, so p2
            // is 0. Flipping the sign gives 1, in line with the points on either side.
            value = phi == 0.5f ? std::cos(kPi * p2) : -std::cos(kPi * p2);
            break;
        }
        case kPulse: {
            const float m = Clamp(a, 0.0f, 0.98f);
            const float t = (1.0f - phi) * m / (1.0f - m);
            // The phase rests at 0 up to m and then runs through the full cycle: with a = 0.5, phi
            // = 0.75 gives 0.5 and the peak value 1.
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
        // What remains are the resonant waveforms, evaluated as in Resonance with a ratio from 1
        // up to 15.85.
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
