#pragma once
// The inline part of the envelope step, for the voices' per-sample loops: the steps an
// envelope spends nearly all its time in (idle, inside a segment, holding its sustain, an ADSR
// stage away from its end). Every step that changes stage, or has effects beyond the envelope,
// goes through Tick, which computes the same steps too. Audio thread only.

#include <cmath>
#include <cstdint>

#include "engine/voices/LineEnvelope.h"
#include "engine/voices/LumoSynth.h"
#include "engine/voices/SettledSignals.h"

namespace Corvane::Lumo {

namespace EnvelopeDetail {

// The ADSR's exponential stages end below this position.
constexpr float kAdsrEnd = 0.000001f;

// Values whose exponent bits are all zero (denormals and zero) become 0.
inline double FlushDenormal(double x) { return std::fpclassify(float(x)) == FP_SUBNORMAL ? 0.0 : x; }

// Samples [from, to) of the state's source row take y. A held level writes the same row block
// after block: left out where the last fill put y there already and the row's first sample of
// the run still holds it (the matrix clears a stopped voice's rows, and resizes them, to zeros).
inline void FillHeldRow(EnvelopeState& s, float* row, uint32_t from, uint32_t to, float y)
{
    const uint32_t bits = ValueBits(y);
    const bool same = s.heldRow == row && s.heldBits == bits;
    if (same && from >= s.heldFrom && to <= s.heldTo && ValueBits(row[from]) == bits)
        return;
    std::fill(row + from, row + to, y);
    if (same && from >= s.heldFrom && from <= s.heldTo) {
        s.heldTo = std::max(s.heldTo, to);
    } else {
        s.heldRow = row;
        s.heldBits = bits;
        s.heldFrom = from;
        s.heldTo = to;
    }
}

// Samples [from, n) of a run from block position j at the value y: into the row, and into out
// unless held is set (a whole run read from the row, where *held is set).
inline void FillRun(EnvelopeState& s, float* row, uint32_t j, int from, int n, float* out, bool* held, float y)
{
    if (held && row)
        *held = true;
    else
        std::fill(out + from, out + n, y);
    if (row)
        FillHeldRow(s, row, j + uint32_t(from), j + uint32_t(n), y);
}

// The rate row a run reads: none for the zero row, whose samples are all 0 (the multiplier of a
// rate modulation of 0, StillMultiplier, for every step).
inline const float* FedRateRow(const LumoSynth* synth, const EnvelopeState& s)
{
    return s.rateRow != nullptr && !(synth != nullptr && synth->IsZeroRow(s.rateRow)) ? s.rateRow : nullptr;
}
inline float StillMultiplier(float base, float rateFactor)
{
    const float d = 0.0f;
    return std::clamp(10.0f * d + base, 0.1f, 10.0f) * rateFactor;
}

// One envelope's part of TickRunPair: TickRun's ADSR decay or release, its state in locals.
struct ExponentialRun
{
    float* row;
    const float* rateRow;
    float* out;
    float velocity, rateFactor, base, still, coefficient, position, level;
    bool decay;
    float peak, sustain, releaseStart;

    ExponentialRun(const EnvelopeDefinition& d, const EnvelopeState& s, float* o)
        : row(s.sourceRow), rateRow(FedRateRow(d.synth, s)), out(o), velocity(s.velocityScale),
          rateFactor(s.rateFactor), base(d.rateBase), still(StillMultiplier(d.rateBase, s.rateFactor)),
          coefficient(s.stage == 2 ? d.decayCoefficient : d.releaseCoefficient), position(s.position),
          level(s.level), decay(s.stage == 2), peak(d.peakSmoothed), sustain(d.sustainSmoothed),
          releaseStart(s.releaseStartLevel)
    {
    }
    float Next(uint32_t k) const
    {
        const float m = rateRow ? std::clamp(10.0f * rateRow[k] + base, 0.1f, 10.0f) * rateFactor : still;
        return position - m * position * coefficient;
    }
    void Emit(uint32_t k, int i)
    {
        level = decay ? peak + (sustain - peak) * (1.0f - position) : position * releaseStart;
        const float y = level * velocity;
        if (row)
            row[k] = y;
        out[i] = y;
    }
    void Finish(EnvelopeState& s, int i) const
    {
        s.position = position;
        if (i > 0) {
            if (row)
                s.ForgetHeldRow();
            s.level = level;
            s.output = level * velocity;
        }
    }
};

} // namespace EnvelopeDetail

inline bool EnvelopeDefinition::RunsPaired(const EnvelopeState& s) const
{
    return mode == kAdsr && (s.stage == 2 || (s.stage == 4 && releaseCoefficient != 0.0f));
}

inline int EnvelopeDefinition::TickRunPair(const EnvelopeDefinition& a, EnvelopeState& stateA, float* outA,
                                           const EnvelopeDefinition& b, EnvelopeState& stateB, float* outB,
                                           uint32_t j, int n)
{
    EnvelopeDetail::ExponentialRun ra(a, stateA, outA), rb(b, stateB, outB);
    int i = 0;
    if (!ra.rateRow && !rb.rateRow && ra.decay && rb.decay) {
        // Both decaying at unmodulated rates (the usual pair): the same steps, written out.
        const float stepA = ra.still, stepB = rb.still;
        for (; i < n; ++i) {
            const float nextA = ra.position - stepA * ra.position * ra.coefficient;
            const float nextB = rb.position - stepB * rb.position * rb.coefficient;
            if (nextA < EnvelopeDetail::kAdsrEnd || nextB < EnvelopeDetail::kAdsrEnd)
                break;
            ra.position = nextA;
            rb.position = nextB;
            const uint32_t k = j + uint32_t(i);
            ra.level = ra.peak + (ra.sustain - ra.peak) * (1.0f - nextA);
            rb.level = rb.peak + (rb.sustain - rb.peak) * (1.0f - nextB);
            const float yA = ra.level * ra.velocity, yB = rb.level * rb.velocity;
            if (ra.row)
                ra.row[k] = yA;
            ra.out[i] = yA;
            if (rb.row)
                rb.row[k] = yB;
            rb.out[i] = yB;
        }
        n = i;
    }
    for (; i < n; ++i) {
        const uint32_t k = j + uint32_t(i);
        const float nextA = ra.Next(k);
        const float nextB = rb.Next(k);
        if (nextA < EnvelopeDetail::kAdsrEnd || nextB < EnvelopeDetail::kAdsrEnd)
            break;
        ra.position = nextA;
        rb.position = nextB;
        ra.Emit(k, i);
        rb.Emit(k, i);
    }
    ra.Finish(stateA, i);
    rb.Finish(stateB, i);
    return i;
}

inline bool EnvelopeDefinition::HeldLevel(const EnvelopeState& s, float& level) const
{
    if (mode == kAdsr && (s.stage == EnvelopeStage::kIdle || s.stage == 3)) {
        level = s.stage == 3 ? sustainSmoothed : s.position;
        return true;
    }
    if (mode == kEightStage && s.stage == EnvelopeStage::kIdle) {
        level = 0.0f;
        return true;
    }
    return false;
}

inline void EnvelopeDefinition::TickHeld(EnvelopeState& s, uint32_t j, int n, float* out, bool* held,
                                         float level) const
{
    const float y = level * s.velocityScale;
    EnvelopeDetail::FillRun(s, s.sourceRow, j, 0, n, out, held, y);
    if (mode == kEightStage)
        s.position = 0.0f;
    s.level = level;
    s.output = y;
}

inline float EnvelopeDefinition::TickInline(EnvelopeState& s, int v, uint32_t j, LumoVoice& voice)
{
    if (mode == kEightStage) {
        const int stage = s.stage;
        if (stage == EnvelopeStage::kIdle) {
            s.position = 0.0f;
            return Emit(s, j, 0.0f);
        }
        if (stage >= 0 && stage < 8) {
            const float rate = rates[stage];
            if (s.position <= s.distance && rate != 0.0f) {
                const float level = s.segmentStart + s.direction * s.position;
                s.position += RateMultiplier(s, j) * rate;
                return Emit(s, j, level);
            }
            if (stage == s.sustainStage && !(loop && !s.released)) {
                const double target = stage == s.endStage ? 0.0 : double(levels[stage]);
                const double y = EnvelopeDetail::FlushDenormal(synth->smoothA * double(s.smoothedSustain) +
                                                               synth->smoothB * target);
                s.smoothedSustain = float(y);
                return Emit(s, j, float(y));
            }
        }
    } else if (mode == kAdsr) {
        switch (s.stage) {
        case EnvelopeStage::kIdle:
            return Emit(s, j, s.position);
        case 1: {
            const float position = s.position + RateMultiplier(s, j) * attackRate;
            if (position > 0.999f || attackRate == 0.0f)
                break;
            s.position = position;
            return Emit(s, j, position * peakSmoothed);
        }
        case 2: {
            const float position = s.position - RateMultiplier(s, j) * s.position * decayCoefficient;
            if (position < EnvelopeDetail::kAdsrEnd)
                break;
            s.position = position;
            return Emit(s, j, peakSmoothed + (sustainSmoothed - peakSmoothed) * (1.0f - position));
        }
        case 3:
            return Emit(s, j, sustainSmoothed);
        case 4: {
            const float position = s.position - RateMultiplier(s, j) * s.position * releaseCoefficient;
            if (position < EnvelopeDetail::kAdsrEnd || releaseCoefficient == 0.0f)
                break;
            s.position = position;
            return Emit(s, j, position * s.releaseStartLevel);
        }
        default:
            break;
        }
    }
    return Tick(s, v, j, voice);
}

inline int EnvelopeDefinition::TickRun(EnvelopeState& s, uint32_t j, int n, float* out, bool* held) const
{
    // The state lives in locals for the run; stores to out and the row could alias the members.
    // Without a rate row (or with the zero row) every step's rate multiplier is the same one.
    float* row = s.sourceRow;
    const float* rateRow = EnvelopeDetail::FedRateRow(synth, s);
    const float velocity = s.velocityScale;
    const float rateFactor = s.rateFactor;
    const float base = rateBase;
    const float still = EnvelopeDetail::StillMultiplier(base, rateFactor);
    auto multiplier = [&](int i) {
        return rateRow ? std::clamp(10.0f * rateRow[j + uint32_t(i)] + base, 0.1f, 10.0f) * rateFactor : still;
    };
    float level = s.level;
    int i = 0;
    bool emitted = false;
    auto emit = [&](float value) {
        level = value;
        const float y = value * velocity;
        if (row)
            row[j + uint32_t(i)] = y;
        out[i] = y;
        emitted = true;
    };
    // The rest of the run at one value; a whole run at one value goes to the row alone when the
    // caller reads it there (held).
    auto fill = [&](float value) {
        if (i >= n)
            return;
        level = value;
        if (emitted && row)
            s.ForgetHeldRow();
        emitted = false;
        EnvelopeDetail::FillRun(s, row, j, i, n, out, i == 0 ? held : nullptr, value * velocity);
        i = n;
    };

    const int stage = s.stage;
    if (mode == kEightStage) {
        if (stage == EnvelopeStage::kIdle) {
            fill(0.0f);
            if (n > 0)
                s.position = 0.0f;
        } else if (stage >= 0 && stage < 8) {
            const float rate = rates[stage];
            float position = s.position;
            const float distance = s.distance;
            if (rate != 0.0f) {
                const float start = s.segmentStart;
                const float direction = s.direction;
                for (; i < n && position <= distance; ++i) {
                    const float value = start + direction * position;
                    position += multiplier(i) * rate;
                    emit(value);
                }
                s.position = position;
            }
            const bool moving = position <= distance && rate != 0.0f;
            if (i < n && !moving && stage == s.sustainStage && !(loop && !s.released)) {
                const double target = stage == s.endStage ? 0.0 : double(levels[stage]);
                const double a = synth->smoothA;
                const double b = synth->smoothB;
                float smoothed = s.smoothedSustain;
                for (; i < n; ++i) {
                    const float next = float(EnvelopeDetail::FlushDenormal(a * double(smoothed) + b * target));
                    const bool settled = next == smoothed;
                    smoothed = next;
                    if (settled) {
                        // Every later step gives the same value.
                        fill(smoothed);
                        break;
                    }
                    emit(smoothed);
                }
                s.smoothedSustain = smoothed;
            }
        }
    } else if (mode == kAdsr) {
        float position = s.position;
        switch (stage) {
        case EnvelopeStage::kIdle:
            fill(position);
            break;
        case 1:
            if (attackRate == 0.0f)
                break;
            for (; i < n; ++i) {
                const float next = position + multiplier(i) * attackRate;
                if (next > 0.999f)
                    break;
                position = next;
                emit(position * peakSmoothed);
            }
            break;
        case 2:
            for (; i < n; ++i) {
                const float next = position - multiplier(i) * position * decayCoefficient;
                if (next < EnvelopeDetail::kAdsrEnd)
                    break;
                position = next;
                emit(peakSmoothed + (sustainSmoothed - peakSmoothed) * (1.0f - position));
            }
            break;
        case 3:
            fill(sustainSmoothed);
            break;
        case 4:
            if (releaseCoefficient == 0.0f)
                break;
            for (; i < n; ++i) {
                const float next = position - multiplier(i) * position * releaseCoefficient;
                if (next < EnvelopeDetail::kAdsrEnd)
                    break;
                position = next;
                emit(position * s.releaseStartLevel);
            }
            break;
        default:
            break;
        }
        s.position = position;
    }
    if (emitted && row)
        s.ForgetHeldRow();
    if (i > 0) {
        s.level = level;
        s.output = level * velocity;
    }
    return i;
}

} // namespace Corvane::Lumo
