#pragma once
// Line envelopes: eight per voice (pitch, DCW, amplitude, modulation for each line), in one of
// three modes: hardware-style eight-stage rates and levels, ADSR with a delay stage, or a
// multi-point envelope run by one of the voice's function generators. The definition is shared
// by every voice; the state is per voice. Envelope index e = 2 k + (line - 1) with k = 0 pitch,
// 1 DCW, 2 amplitude, 3 modulation; it writes matrix source e and reads destination e as its
// rate modulation. Audio thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Corvane::Lumo {

class LumoSynth;
class LumoVoice;

enum EnvelopeMode : int32_t
{
    kEightStage = 0,
    kAdsr = 1,
    kMultiPoint = 2,
};

namespace EnvelopeStage {
constexpr int32_t kRelease = -3; // eight-stage release, or the forced (fast) release
constexpr int32_t kRetriggerFade = -2;
constexpr int32_t kIdle = -1;
} // namespace EnvelopeStage

// The fields a held level and an ADSR run read and write come first, in the state's first
// cache line (a held note's block touches only that line of each envelope).
struct alignas(64) EnvelopeState
{
    float position = 0.0f;
    int32_t stage = EnvelopeStage::kIdle;
    float velocityScale = 0.0f;
    float level = 0.0f;
    float output = 0.0f;
    // What the last held run left in a source row: heldRow holds the value of bits heldBits over
    // samples [heldFrom, heldTo), so a held level there writes nothing again. Anything else the
    // envelope writes to its row forgets it (ForgetHeldRow).
    uint32_t heldBits = 0;
    const float* heldRow = nullptr;
    uint32_t heldFrom = 0;
    uint32_t heldTo = 0;
    // Rows of the current block: rate modulation read, envelope value written.
    const float* rateRow = nullptr;
    float* sourceRow = nullptr;
    float rateFactor = 1.0f;
    float releaseStartLevel = 0.0f;

    float pendingVelocity = 0.0f;
    bool released = false;
    float segmentStart = 0.0f;
    float segmentTarget = 0.0f;
    float distance = 0.0f;
    float direction = 1.0f;
    float smoothedSustain = 0.0f;
    float* oscillatorPhase1 = nullptr; // amplitude envelopes only
    float* oscillatorPhase2 = nullptr;
    int32_t endStage = 0;
    int32_t sustainStage = -1;
    // Eight-stage release forced by Stop (fast): runs at the fast-release step.
    bool forcedRelease = false;

    void ForgetHeldRow() { heldRow = nullptr; }

    // The fields an inline run (TickRun) changes, to take a run back.
    struct RunFields
    {
        float position, smoothedSustain, level, output;
    };
    RunFields SaveRun() const { return {position, smoothedSustain, level, output}; }
    void RestoreRun(const RunFields& f)
    {
        position = f.position;
        smoothedSustain = f.smoothedSustain;
        level = f.level;
        output = f.output;
    }

    void MakeIdle()
    {
        stage = EnvelopeStage::kIdle;
        position = 0.0f;
        level = 0.0f;
        output = 0.0f;
        forcedRelease = false;
    }
};
static_assert(offsetof(EnvelopeState, releaseStartLevel) + sizeof(float) <= 64,
              "the held and run fields share the state's first cache line");

struct EnvelopeDefinition
{
    int32_t kind = 0;
    int32_t index = 0;
    int32_t source = 0;
    int32_t rateDestination = 0;
    float fastReleaseStep = 50.0f / 44100.0f;
    float fadeStep = (1000.0f / 7.0f) / 44100.0f;
    int32_t mode = kEightStage;
    float rateBase = 1.0f;
    int32_t firstStage = 0;
    int32_t endStage = 7;
    int32_t sustainStage = -1;
    bool loop = false;
    float levels[8] = {};
    float rates[8] = {};
    bool phaseReset = true;
    float delayRate = 0.0f;
    float attackRate = 0.0f;
    float decayCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float sustainLevel = 0.0f;
    float peakLevel = 1.0f;
    float sustainSmoothed = 0.0f;
    float peakSmoothed = 1.0f;
    bool synced = false;
    float sampleRate = 44100.0f;
    LumoSynth* synth = nullptr;

    void Init(int32_t id, LumoSynth* owner);
    // rate, fast-release step and retrigger fade step.
    void SetSampleRate(float rate, float fastRelease, float fade);
    void SetMode(int32_t newMode);

    bool IsAmplitude() const { return index == 4 || index == 5; }
    bool IsModulation() const { return index == 6 || index == 7; }
    int Line() const { return index & 1; }

    // v is the voice's index in the synth (-1 when absent); r the rate scale.
    void NoteOn(EnvelopeState& state, int v, LumoVoice& voice, float velocity, float r);
    void NoteOff(EnvelopeState& state, int v, LumoVoice& voice);
    void Retrigger(EnvelopeState& state, int v, LumoVoice& voice, float velocity, float r);
    // Forced stop: fast true fades out over 20 ms from full level, false silences at once.
    void Stop(EnvelopeState& state, bool fast);
    // One sample at block position j; returns level x velocity scale, also written to the row.
    float Tick(EnvelopeState& state, int v, uint32_t j, LumoVoice& voice);
    // Tick for the per-sample loops of the voices: the common steps inline, the rest through
    // Tick. Defined in LineEnvelopeTick.h.
    inline float TickInline(EnvelopeState& state, int v, uint32_t j, LumoVoice& voice);
    // The inline steps of Tick for samples j .. j + n - 1 (out[i] gets sample j + i), stopping
    // before the first step that needs Tick; returns the samples done. Changes nothing but the
    // state's run fields (EnvelopeState::RunFields), its source row and what it knows of the row
    // (the held* fields, true of the row either way), so restoring the run fields undoes a run. held: when not null, a run at one value throughout (a held level) that has a row
    // writes the row only, leaving out untouched, and sets *held. In LineEnvelopeTick.h.
    inline int TickRun(EnvelopeState& state, uint32_t j, int n, float* out, bool* held = nullptr) const;
    // The level every sample of a run holds where no step changes anything but the level (an
    // idle envelope, an ADSR in its sustain): true with it in level. In LineEnvelopeTick.h.
    inline bool HeldLevel(const EnvelopeState& state, float& level) const;
    // TickRunPair takes this envelope's run: an ADSR in its decay, or in its release with a
    // release coefficient. In LineEnvelopeTick.h.
    inline bool RunsPaired(const EnvelopeState& state) const;
    // TickRun of two envelopes side by side (both RunsPaired; their states and outputs apart), so
    // that their recursions overlap: stops before the first sample where either run would stop
    // (at most n) and returns how many, each envelope left as its own TickRun of that many
    // samples leaves it. In LineEnvelopeTick.h.
    static inline int TickRunPair(const EnvelopeDefinition& a, EnvelopeState& stateA, float* outA,
                                  const EnvelopeDefinition& b, EnvelopeState& stateB, float* outB, uint32_t j, int n);
    // TickRun of n > 0 samples at the level HeldLevel gave. In LineEnvelopeTick.h.
    inline void TickHeld(EnvelopeState& state, uint32_t j, int n, float* out, bool* held, float level) const;
    // Multi-point mode, once per block before the ticks.
    void RunMultiPoint(EnvelopeState& state, int v, LumoVoice& voice);
    // Level i of an eight-stage envelope changed: running segments of stage i aim at it.
    void UpdateLevel(int stage);

    // Normalised position inside the envelope for the editor.
    float FeedbackPosition(const EnvelopeState& state) const;

private:
    float RateMultiplier(const EnvelopeState& state, uint32_t j) const
    {
        const float d = state.rateRow ? state.rateRow[j] : 0.0f;
        return std::clamp(10.0f * d + rateBase, 0.1f, 10.0f) * state.rateFactor;
    }
    float TickEightStage(EnvelopeState& state, int v, uint32_t j, LumoVoice& voice);
    float TickAdsr(EnvelopeState& state, int v, uint32_t j, LumoVoice& voice);
    float TickMultiPoint(EnvelopeState& state, int v, uint32_t j, LumoVoice& voice);
    void Finished(int v, LumoVoice& voice);
    void RestartPhases(EnvelopeState& state, LumoVoice& voice);
    static void AimAt(EnvelopeState& state, float start, float target);
    // Level out: scaled by velocity, written to the source row at j.
    static float Emit(EnvelopeState& s, uint32_t j, float level)
    {
        s.level = level;
        s.output = level * s.velocityScale;
        if (s.sourceRow) {
            s.sourceRow[j] = s.output;
            s.ForgetHeldRow();
        }
        return s.output;
    }
};

} // namespace Corvane::Lumo
