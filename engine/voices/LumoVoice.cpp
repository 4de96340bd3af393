#include "engine/voices/LumoVoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include <emmintrin.h>

#include "engine/voices/CurveTable.h"
#include "engine/voices/LineEnvelopeTick.h"
#include "engine/voices/LumoSynth.h"
#include "engine/voices/SettingReadings.h"
#include "engine/voices/SynthTables.h"

namespace Corvane::Lumo {

namespace {

inline float Clamp(float x, float lo, float hi) { return std::min(hi, std::max(lo, x)); }

inline float FlushDenormal(float x) { return std::fpclassify(x) == FP_SUBNORMAL ? 0.0f : x; }

// Detune ratios by unison slot, for odd and even unison counts.
constexpr float kUnisonOdd[8] = {0.893f, 0.939f, 0.98f, 1.0f, 1.02f, 1.064f, 1.11f, 0.0f};
constexpr float kUnisonEven[8] = {0.845f, 0.893f, 0.939f, 0.98f, 1.02f, 1.064f, 1.11f, 1.133f};

// Envelope indices: 2 k + line - 1 with k = 0 pitch, 1 DCW, 2 amplitude, 3 modulation.
constexpr int kPitch[2] = {0, 1};
constexpr int kDcw[2] = {2, 3};
constexpr int kAmp[2] = {4, 5};
constexpr int kMod[2] = {6, 7};
// The order in which a sample's envelope steps run.
constexpr int kEnvelopeTickOrder[8] = {4, 2, 0, 6, 5, 3, 1, 7};
// Release order of NoteOff, also used for starting.
constexpr int kEnvelopeOrder[8] = {4, 2, 0, 5, 3, 1, 6, 7};

// The two line outputs panned and added into the outputs and the line buffers: six distinct
// buffers, restrict parameters let the sums vectorise without alias checks.
LUMO_SIMD_CLONES void AddPanned(const float* __restrict o1, const float* __restrict o2, const float* __restrict g0,
                                const float* __restrict g1, const float* __restrict g2, const float* __restrict g3,
                                float* __restrict left, float* __restrict right, float* __restrict line1Left,
                                float* __restrict line1Right, float* __restrict line2Left,
                                float* __restrict line2Right, int count)
{
    for (int j = 0; j < count; ++j) {
        const float l1 = o1[j] * g0[j], r1 = o1[j] * g1[j];
        const float l2 = o2[j] * g2[j], r2 = o2[j] * g3[j];
        left[j] += l1 + l2;
        right[j] += r1 + r2;
        line1Left[j] += l1;
        line1Right[j] += r1;
        line2Left[j] += l2;
        line2Right[j] += r2;
    }
}

// The same sums into the mix alone.
LUMO_SIMD_CLONES void AddPannedMix(const float* __restrict o1, const float* __restrict o2, const float* __restrict g0,
                                   const float* __restrict g1, const float* __restrict g2,
                                   const float* __restrict g3, float* __restrict left, float* __restrict right,
                                   int count)
{
    for (int j = 0; j < count; ++j) {
        const float l1 = o1[j] * g0[j], r1 = o1[j] * g1[j];
        const float l2 = o2[j] * g2[j], r2 = o2[j] * g3[j];
        left[j] += l1 + l2;
        right[j] += r1 + r2;
    }
}

// A line's amplitude over a chunk: its row, or one value for every sample.
struct AmplitudeRow
{
    const float* __restrict a;
    float operator[](int j) const { return a[j]; }
};
struct AmplitudeValue
{
    float a;
    float operator[](int) const { return a; }
};

// Two lines without ring modulation into the mix alone: each line's output, (line + noise) x
// amplitude x level, panned and added as it is computed (the operations of MixChunk's two-line
// form and AddPannedMix, in their order).
template <class Amplitude>
[[gnu::always_inline]] inline void TwoLinesMix(const float* __restrict s1, const float* __restrict s2,
                                               const float* __restrict noise, Amplitude a1, Amplitude a2,
                                               float level1, float level2, const float* __restrict g0,
                                               const float* __restrict g1, const float* __restrict g2,
                                               const float* __restrict g3, float* __restrict left,
                                               float* __restrict right, int count)
{
    for (int j = 0; j < count; ++j) {
        const float o1 = (s1[j] + noise[j]) * a1[j] * level1;
        const float o2 = (s2[j] + noise[j]) * a2[j] * level2;
        const float l1 = o1 * g0[j], r1 = o1 * g1[j];
        const float l2 = o2 * g2[j], r2 = o2 * g3[j];
        left[j] += l1 + l2;
        right[j] += r1 + r2;
    }
}

LUMO_SIMD_CLONES void AddTwoLinesMix(const float* __restrict s1, const float* __restrict s2,
                                     const float* __restrict noise, const float* __restrict a1,
                                     const float* __restrict a2, float level1, float level2,
                                     const float* __restrict g0, const float* __restrict g1,
                                     const float* __restrict g2, const float* __restrict g3, float* __restrict left,
                                     float* __restrict right, int count)
{
    TwoLinesMix(s1, s2, noise, AmplitudeRow{a1}, AmplitudeRow{a2}, level1, level2, g0, g1, g2, g3, left, right,
                count);
}

// The same with each line's amplitude one value over the chunk (a held note): its rows are not
// read.
LUMO_SIMD_CLONES void AddTwoLinesMixHeld(const float* __restrict s1, const float* __restrict s2,
                                         const float* __restrict noise, float a1, float a2, float level1,
                                         float level2, const float* __restrict g0, const float* __restrict g1,
                                         const float* __restrict g2, const float* __restrict g3,
                                         float* __restrict left, float* __restrict right, int count)
{
    TwoLinesMix(s1, s2, noise, AmplitudeValue{a1}, AmplitudeValue{a2}, level1, level2, g0, g1, g2, g3, left, right,
                count);
}

} // namespace

LumoVoice::LumoVoice(LumoSynth& owner) : synth(&owner)
{
    float* rows[6] = {mix.amp[0], mix.amp[1], mLineInputs.pitch[0], mLineInputs.dcw[0], mLineInputs.dcw[1],
                      mLineInputs.pitch[1]};
    for (int r = 0; r < 6; ++r)
        mLineInputs.rows[r] = FilledRow(rows[r]);
    for (int k = 0; k < 2; ++k) {
        envelopeStates[kAmp[k]].oscillatorPhase1 = &oscillators[0].phase;
        envelopeStates[kAmp[k]].oscillatorPhase2 = &oscillators[1].phase;
    }
}

int LumoVoice::VoiceIndex() const { return synth->IndexOfVoice(this); }

bool LumoVoice::IsActive()
{
    return envelopeStates[kAmp[0]].stage != EnvelopeStage::kIdle ||
           envelopeStates[kAmp[1]].stage != EnvelopeStage::kIdle;
}

bool LumoVoice::IsReleasing()
{
    // An amplitude envelope that does not run (the silent line of line modes 0 and 1) never sees
    // the note-off, so only the running ones decide.
    auto released = [this](int e) {
        const EnvelopeState& s = envelopeStates[e];
        return s.stage == EnvelopeStage::kIdle || s.released;
    };
    return released(kAmp[0]) && released(kAmp[1]);
}

bool LumoVoice::EnvelopeRuns(int e)
{
    const bool routed = synth->IsSourceRouted(e);
    if (e == kMod[0] || e == kMod[1])
        return routed && UsesVoiceModEnvelope(e - kMod[0]);
    const int line = e & 1;
    const int mode = synth->lineMode;
    const bool lineRuns = line == 0 ? mode != 1 : (mode == 1 || mode == 2);
    return lineRuns || routed;
}

void LumoVoice::RestartOscillatorPhases(bool resetToZero)
{
    for (auto& osc : oscillators)
        osc.Restart(resetToZero ? 0.0f : synth->Random().NextUnit());
}

__attribute__((always_inline)) inline void LumoVoice::BindRows(int e, int v)
{
    EnvelopeState& s = envelopeStates[e];
    const bool global = (e == kMod[0] || e == kMod[1]) && !UsesVoiceModEnvelope(e - kMod[0]);
    if (global) {
        s.rateRow = synth->GlobalDestinationRow(e);
        s.sourceRow = synth->GlobalSourceRow(e);
    } else {
        s.rateRow = synth->VoiceDestinationRow(v, e);
        s.sourceRow = synth->VoiceSourceRow(v, e);
    }
}

void LumoVoice::BindEnvelopeRows(int e, int v)
{
    mRowsMemo.voice = -1; // the next block binds its rows again
    BindRows(e, v);
}

void LumoVoice::NoteOn(bool retrigger, double velocityIn)
{
    ForgetHeldChunk();
    const float velocity = float(velocityIn);
    const int v = VoiceIndex();
    const VoiceSettings& set = synth->settings;

    // Vibrato restart: always on a single held key, else only in mono retrigger mode.
    const bool onlyInMode2 = synth->heldNotes.size() != 1 || synth->vibratoRestartInhibit;
    if (!onlyInMode2 || synth->playMode == 2) {
        synth->vibrato.phase = 0.0f;
        synth->vibratoDelayRamp = 0.0f;
    }

    if (synth->playMode == 0) {
        const double p = synth->lastNote == -1 ? synth->NoteToPitchForChannel(note, channel)
                                               : synth->NoteToPitchForChannel(synth->lastNote, synth->lastChannel);
        glideCurrent = float(p) + set.masterTune;
        glideTarget = float(note) + set.masterTune;
        glideFromNote = false;
    }

    if (synth->IsSourceRouted(ModSource::kKey)) {
        float* row = synth->VoiceSourceRow(v, ModSource::kKey);
        const float key = float(note) * 0.016666668f - 1.0f;
        if (row[0] != key) {
            row[0] = key;
            if (synth->modulations)
                synth->modulations->MarkSourceChanged(ModSource::kKey);
        }
    }

    const int n = synth->unisonVoices;
    unisonSlot = n == 1 ? -1 : unisonIndex + (8 - n) / 2;

    const float kf = float(std::clamp(note, 36, 96)) * -0.015f + 1.54f;
    const float c = velocityCurve[dsp::TableIndex(127.0f * velocity, 127)];

    if (!retrigger) {
        RestartOscillatorPhases(synth->resetPhaseOnNote);
        retriggerMute = false;
        muteCounter = 0.0f;
    }
    if (synth->playMode == 2)
        retrigger = retrigger || IsActive();

    for (int e : kEnvelopeOrder) {
        if (!EnvelopeRuns(e))
            continue;
        const int line = e & 1;
        const VoiceSettings::Line& ls = set.lines[line];
        float levelScale = 1.0f;
        float rateScale = 1.0f;
        if (e == kAmp[line]) {
            const float g = ls.ampVelocity;
            const float x = (g * c + (1.0f - g)) * 20.0f - 20.0f;
            levelScale = std::exp2(x * 0.16609640474436813f);
            rateScale = (1.0f - ls.ampKeyFollow) * kf + ls.ampKeyFollow;
            lineFinished[line] = false;
        } else if (e == kDcw[line]) {
            levelScale = ls.dcwVelocity * velocity + (1.0f - ls.dcwVelocity);
        } else if (e == kPitch[line]) {
            levelScale = ls.pitchVelocity * velocity + (1.0f - ls.pitchVelocity);
        }
        EnvelopeDefinition& def = synth->envelopes[e];
        if (retrigger)
            def.Retrigger(envelopeStates[e], v, *this, levelScale, rateScale);
        else
            def.NoteOn(envelopeStates[e], v, *this, levelScale, rateScale);
    }

    unisonPan = n == 1 ? 0.0f : float(unisonIndex) / float(n - 1) - 0.5f;
}

void LumoVoice::NoteOff()
{
    ForgetHeldChunk();
    const int v = VoiceIndex();
    for (int e : kEnvelopeOrder)
        if (EnvelopeRuns(e))
            synth->envelopes[e].NoteOff(envelopeStates[e], v, *this);
}

void LumoVoice::Stop(bool fast)
{
    ForgetHeldChunk();
    const int order[8] = {4, 5, 2, 3, 0, 1, 6, 7};
    for (int e : order)
        synth->envelopes[e].Stop(envelopeStates[e], fast);
    ampSmoothed[0] = ampSmoothed[1] = 0.0;
}

namespace {

// The destinations ComputeBlockInputs reads: routes into others (the sample-and-hold's input, an
// effect's) leave a held voice's inputs as they were.
constexpr uint64_t VoiceDestinationBits(std::initializer_list<int> destinations)
{
    uint64_t bits = 0;
    for (int d : destinations)
        bits |= uint64_t(1) << d;
    return bits;
}
constexpr uint64_t kVoiceBlockInputDestinations = VoiceDestinationBits(
    {ModDestination::kUnisonDetune, ModDestination::kFineTune, ModDestination::kDcwBase1, ModDestination::kDcwBase2,
     ModDestination::kLevel1, ModDestination::kLevel2, ModDestination::kPitchEnvDepth1,
     ModDestination::kPitchEnvDepth2, ModDestination::kDcwEnvDepth1, ModDestination::kDcwEnvDepth2,
     ModDestination::kModEnvDepth1, ModDestination::kModEnvDepth2, ModDestination::kDetuneOctave,
     ModDestination::kDetuneSemi, ModDestination::kDetuneFine, ModDestination::kModAmount, ModDestination::kPitch1,
     ModDestination::kPitch2, ModDestination::kNoiseLevel, ModDestination::kVibratoDepth});

} // namespace

void LumoVoice::ComputeBlockInputs(int v, BlockInputs& in, float& ratio)
{
    LumoSynth& sy = *synth;
    const VoiceSettings& set = sy.settings;
    namespace D = ModDestination;

    ratio = 1.0f;
    if (unisonSlot >= 0) {
        const float d = Clamp(set.unisonDetune + sy.DestinationValue(v, D::kUnisonDetune), 0.0f, 1.0f);
        const float* table = sy.unisonEven ? kUnisonEven : kUnisonOdd;
        ratio = (table[unisonSlot & 7] - 1.0f) * d + 1.0f;
    }

    in.fine = Clamp(set.masterTune + sy.DestinationValue(v, D::kFineTune), -1.0f, 1.0f);
    for (int k = 0; k < 2; ++k) {
        const VoiceSettings::Line& ls = set.lines[k];
        in.dcwBase[k] = Clamp(ls.dcwBase + sy.DestinationValue(v, D::kDcwBase1 + k), -1.0f, 1.0f);
        in.level[k] = Clamp(ls.level + sy.DestinationValue(v, D::kLevel1 + k), 0.0f, 1.0f);
        in.pitchDepth[k] = Clamp(ls.pitchEnvDepth + 84.0f * sy.DestinationValue(v, D::kPitchEnvDepth1 + k), -84.0f, 84.0f);
        in.dcwDepth[k] = Clamp(ls.dcwEnvDepth + sy.DestinationValue(v, D::kDcwEnvDepth1 + k), -1.0f, 1.0f);
        in.modDepth[k] = Clamp(ls.modEnvDepth + sy.DestinationValue(v, D::kModEnvDepth1 + k), -1.0f, 1.0f);
    }
    const float octave = Clamp(set.line2DetuneOctave + std::trunc(3.0f * sy.DestinationValue(v, D::kDetuneOctave)), -3.0f, 3.0f);
    const float semis = Clamp(set.line2DetuneSemi + std::trunc(11.0f * sy.DestinationValue(v, D::kDetuneSemi)), -11.0f, 11.0f);
    const float finePart = Clamp(set.line2DetuneFine / 60.0f + sy.DestinationValue(v, D::kDetuneFine), -1.0f, 1.0f);
    in.ringAmount = Clamp(set.modAmount + sy.GlobalDestinationValue(D::kModAmount), 0.0f, 1.0f);
    in.pitchMod1 = Clamp(sy.DestinationValue(v, D::kPitch1), -1.0f, 1.0f);
    in.pitchMod2 = Clamp(sy.DestinationValue(v, D::kPitch2), -1.0f, 1.0f);
    in.line2Detune = semis + 12.0f * octave + finePart + in.pitchMod2;
    in.noiseLevel = Clamp(set.noiseLevel + sy.DestinationValue(v, D::kNoiseLevel), 0.0f, 1.0f);
    const float depth = set.vibratoDepth + std::trunc(99.0f * sy.DestinationValue(v, D::kVibratoDepth));
    in.vibDepth = VibratoDepthSemitones(depth);
}

void LumoVoice::Render(float** inputs, float** outputs, int numInputs, int numOutputs, int offset, double,
                       int frames)
{
    LumoSynth& sy = *synth;
    const int v = VoiceIndex();

    // Per block.
    InputsMemo& memo = mInputsMemo;
    const bool rowsZero = sy.ReadsNoDestinationRow(kVoiceBlockInputDestinations);
    if (!rowsZero || !memo.valid || memo.settingsEpoch != sy.SettingsEpoch() || memo.unisonSlot != unisonSlot ||
        memo.unisonEven != sy.unisonEven) {
        ComputeBlockInputs(v, memo.inputs, memo.ratio);
        memo.valid = rowsZero;
        memo.settingsEpoch = sy.SettingsEpoch();
        memo.unisonSlot = unisonSlot;
        memo.unisonEven = sy.unisonEven;
    }
    oscillators[0].frequencyRatio = oscillators[1].frequencyRatio = memo.ratio;
    BlockInputs in = memo.inputs;
    in.voiceIndex = v;

    UpdateModulators();

    // EnvelopeRuns for every envelope, from the routes the synth took for the chunk: a line's
    // envelopes run while the line mode plays the line or their sources are routed, a modulation
    // envelope while the voice has its own and its source is routed.
    const uint32_t routed = sy.RoutedEnvelopes();
    const int lineMode = sy.lineMode;
    constexpr uint32_t kLineEnvelopes[2] = {1u << kPitch[0] | 1u << kDcw[0] | 1u << kAmp[0],
                                            1u << kPitch[1] | 1u << kDcw[1] | 1u << kAmp[1]};
    uint32_t runs = routed & (kLineEnvelopes[0] | kLineEnvelopes[1]);
    if (lineMode != 1)
        runs |= kLineEnvelopes[0];
    if (lineMode == 1 || lineMode == 2)
        runs |= kLineEnvelopes[1];
    uint32_t bound = 0;
    for (int k = 0; k < 2; ++k) {
        const bool own = UsesVoiceModEnvelope(k);
        if (own)
            runs |= routed & 1u << kMod[k];
        bound |= uint32_t(own) << (8 + k);
    }
    bound |= runs;
    // The eight flags in one store: each nibble of the mask as four bytes of 0 or 1.
    static constexpr auto kNibbleFlags = [] {
        std::array<uint32_t, 16> t{};
        for (uint32_t n = 0; n < 16; ++n)
            t[n] = (n & 1u) | (n >> 1 & 1u) << 8 | (n >> 2 & 1u) << 16 | (n >> 3 & 1u) << 24;
        return t;
    }();
    static_assert(sizeof in.runs == sizeof(uint64_t) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    const uint64_t flags = uint64_t(kNibbleFlags[runs & 15u]) | uint64_t(kNibbleFlags[runs >> 4 & 15u]) << 32;
    std::memcpy(in.runs, &flags, sizeof flags);
    const uint64_t layout = sy.RowLayoutEpoch();
    const bool rowsBound = mRowsMemo.layoutEpoch == layout && mRowsMemo.voice == v && mRowsMemo.bound == bound;
    mRowsMemo = {layout, v, bound};
    // Block preparation, modulation envelopes first (nothing to do for rows still bound and no
    // multi-point envelope running).
    if (!rowsBound || (runs & sy.MultiPointEnvelopes()) != 0) {
        const int prepOrder[8] = {6, 7, 0, 1, 2, 3, 4, 5};
        for (int e : prepOrder) {
            if (!in.runs[e])
                continue;
            if (!rowsBound)
                BindRows(e, v);
            if (sy.envelopes[e].mode == kMultiPoint)
                sy.envelopes[e].RunMultiPoint(envelopeStates[e], v, *this);
        }
    }

    if (sy.continuousRetuning)
        pitch = sy.NoteToPitchForChannel(IsReleasing() ? previousNote : note, channel);

    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, kChunk);
        const int count = RenderChunk(in, outputs, offset + done, n, n == frames);
        // A block in one chunk may wait for its mix beside other voices'; anything else mixes
        // now, after the waiting ones.
        if (count == frames && sy.ParkVoice(*this))
            return;
        sy.MixParkedVoices();
        MixChunk(false);
        done += count;
    }
}

int LumoVoice::PendingLines(LineOscillatorState** states, float** io)
{
    if (mix.dcBlocked)
        return 0;
    const int lineMode = synth->lineMode;
    int n = 0;
    for (int k = 0; k < 2; ++k) {
        if (k == 0 ? lineMode != 1 : lineMode != 0) {
            states[n] = &oscillators[k];
            io[n] = mix.lines[k];
            ++n;
        }
    }
    return n;
}

int LumoVoice::TakeDeferredLines(LineLane* lanes)
{
    const int n = mDeferredCount;
    for (int i = 0; i < n; ++i)
        lanes[i] = mDeferred[i];
    mDeferredCount = 0;
    return n;
}

int LumoVoice::RenderChunk(const BlockInputs& in, float** outputs, int offset, int frames, bool wholeBlock)
{
    if (ResumeHeldChunk(in, outputs, offset, frames, wholeBlock))
        return frames;
    mHeldChunk.valid = false;
    LumoSynth& sy = *synth;
    const int v = in.voiceIndex;
    const bool* runs = in.runs;
    static constexpr float zeros[kChunk] = {};

    alignas(16) float glide[kChunk];
    alignas(16) float pressureOf[kChunk];
    float* noise = mix.noise;
    // Envelope values by envelope index (unused rows stay unwritten).
    alignas(16) float values[8][kChunk];

    // Read before any envelope runs: an envelope that finishes the voice clears its pressure and
    // rows, which the chunk's samples up to that one must not see.
    // Without noise the voice's noise row (whatever it last held) is not read.
    mix.noiseless = in.noiseLevel == 0.0f;
    if (!mix.noiseless) {
        const float* noiseSource = sy.VoiceSourceRow(v, ModSource::kNoise);
        for (int j = 0; j < frames; ++j)
            noise[j] = noiseSource[offset + j] * in.noiseLevel;
    }
    const float x = float(pressure);

    const float oldPhases[2] = {oscillators[0].phase, oscillators[1].phase};
    phasesRestarted = false;
    const float* at[8];
    uint32_t held = 0;
    const bool heldLevels = RunHeldEnvelopes(in, offset, frames, values, at, held);
    const int count = heldLevels ? frames : RunEnvelopes(in, offset, frames, values, at, held);

    // Glide and key pressure (a 0.2 s one-pole). At rest (no glide running, the smoothed
    // pressure at its key value) every sample repeats the last one.
    const float t = float(pitch + double(in.fine));
    const bool atRest = t == glideTarget && glideRemaining == 0 && x == pressureSmoothed &&
                        std::fpclassify(pressureSmoothed) != FP_SUBNORMAL;
    // Every sample of the chunk alike up to the lines: the inputs are one value throughout.
    bool constant = atRest && sy.ModulationBufferConstant(0, offset + count) &&
                    sy.ModulationBufferConstant(1, offset + count) && sy.ModulationBufferConstant(2, offset + count);
    for (int e : {kAmp[0], kAmp[1], kDcw[0], kDcw[1], kPitch[0], kPitch[1]})
        constant = constant && (!runs[e] || (held >> e & 1) != 0);
    if (atRest) { // RenderLines reads the first sample alone of a one-value chunk
        const int filled = constant ? std::min(count, 1) : count;
        std::fill(glide, glide + filled, glideTarget);
        std::fill(pressureOf, pressureOf + filled, pressureSmoothed);
    }
    for (int j = 0; j < count && !atRest; ++j) {
        if (t != glideTarget) {
            glideTarget = t;
            if (glideSamples < 2 || glideFromNote) {
                glideFromNote = false;
                glideIncrement = 0.0f;
                glideRemaining = 0;
                glideCurrent = t;
            } else {
                glideIncrement = (t - glideCurrent) * glideInverse;
                glideRemaining = glideSamples;
                glideCurrent += glideIncrement;
            }
        } else if (glideRemaining > 0) {
            glideCurrent += glideIncrement;
            if (--glideRemaining == 0) {
                glideIncrement = 0.0f;
                glideCurrent = glideTarget;
            }
        }
        glide[j] = glideRemaining > 0 ? glideCurrent : glideTarget;

        if (x != pressureSmoothed) {
            const float r = x > pressureSmoothed ? sy.pressureRiseSamples : sy.pressureFallSamples;
            pressureSmoothed = r <= 1.0f ? x : pressureSmoothed + (x - pressureSmoothed) / r;
        }
        pressureSmoothed = FlushDenormal(pressureSmoothed);
        pressureOf[j] = pressureSmoothed;
    }

    // Amplitudes: the envelope's values (to the fourth power in eight-stage mode), 0 when it
    // does not run.
    alignas(16) float powers[2][kChunk];
    const float* A[2];
    const float* W[2];
    const float* E[2];
    for (int k = 0; k < 2; ++k) {
        const int amp = kAmp[k];
        if (!runs[amp]) {
            A[k] = zeros;
        } else if (sy.envelopes[amp].mode == kEightStage) {
            // RenderLines reads the first sample alone of a one-value chunk.
            const float* a = at[amp];
            for (int j = 0; j < (constant ? std::min(count, 1) : count); ++j)
                powers[k][j] = (a[j] * a[j]) * (a[j] * a[j]);
            A[k] = powers[k];
        } else {
            A[k] = at[amp];
        }
        W[k] = runs[kDcw[k]] ? at[kDcw[k]] : zeros;
        E[k] = runs[kPitch[k]] ? at[kPitch[k]] : zeros;
        if (float* row = runs[kMod[k]] ? envelopeStates[kMod[k]].sourceRow : nullptr) {
            const float* m = at[kMod[k]]; // may be the row itself: each sample in place
            for (int j = 0; j < count; ++j)
                row[offset + j] = m[j] * in.modDepth[k];
            envelopeStates[kMod[k]].ForgetHeldRow();
        }
    }

    // Phases restarted by the last sample's envelopes apply from that sample on.
    int restartAt = count;
    const float newPhases[2] = {oscillators[0].phase, oscillators[1].phase};
    if (phasesRestarted) {
        phasesRestarted = false;
        restartAt = count - 1;
        oscillators[0].phase = oldPhases[0];
        oscillators[1].phase = oldPhases[1];
    }

    mix.voiceIndex = v;
    mix.offset = offset;
    mix.count = count;
    mix.outputs = outputs;
    mix.level[0] = in.level[0];
    mix.level[1] = in.level[1];
    mix.ring = in.ringAmount;
    RenderLines(in, offset, count, restartAt, newPhases, glide, pressureOf, A, W, E, constant,
                wholeBlock && count == frames && sy.Parking());
    // A held chunk: every running envelope in its own row at one level (the modulation
    // envelopes, which write their rows scaled, not running), one value for every input.
    uint32_t running = 0;
    for (int e = 0; e < 8; ++e)
        running |= uint32_t(runs[e]) << e;
    if (heldLevels && constant && held == running && (running >> kMod[0] & 3u) == 0 && offset == 0 &&
        wholeBlock && count == frames && restartAt == count && mix.noiseless)
        KeepHeldChunk(in, frames);
    return count;
}

namespace {

// The bytes of a and b are the same (size a multiple of 8), 16 at a time and a last 8.
template <size_t Size>
inline bool SameWords(const void* a, const void* b)
{
    static_assert(Size % 8 == 0);
    const char* p = static_cast<const char*>(a);
    const char* q = static_cast<const char*>(b);
    __m128i differ = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= Size; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
        differ = _mm_or_si128(differ, _mm_xor_si128(x, y));
    }
    if constexpr (Size % 16 != 0) {
        const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i));
        const __m128i y = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + i));
        differ = _mm_or_si128(differ, _mm_xor_si128(x, y));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}


// The first fields of an envelope state (up to and with its rows), as words.
constexpr size_t kHeldStateBytes = offsetof(EnvelopeState, rateFactor);
static_assert(kHeldStateBytes == 7 * sizeof(uint64_t));

} // namespace

LumoVoice::HeldChunk::Key LumoVoice::HeldChunkKey(int frames) const
{
    const LumoSynth& sy = *synth;
    HeldChunk::Key k;
    k.pitch = pitch;
    k.pressure = pressure;
    k.heldInputsEpoch = sy.HeldInputsEpoch();
    k.frames = frames;
    k.glideRemaining = glideRemaining;
    k.glideTarget = glideTarget;
    k.pressureSmoothed = pressureSmoothed;
    k.channelPitchOffset = channelPitchOffset;
    return k;
}

void LumoVoice::KeepHeldChunk(const BlockInputs& in, int frames)
{
    HeldChunk& h = mHeldChunk;
    h.valid = true;
    h.key = HeldChunkKey(frames);
    h.inputs = in;
    for (int e = 0; e < 6; ++e) {
        if (!in.runs[e])
            continue;
        std::memcpy(h.envelopes[e].state, &envelopeStates[e], kHeldStateBytes);
    }
}

bool LumoVoice::ResumeHeldChunk(const BlockInputs& in, float** outputs, int offset, int frames, bool wholeBlock)
{
    // Compared as bytes: no padding between the fields.
    static_assert(sizeof(BlockInputs) == sizeof(int) + 8 * sizeof(bool) + 17 * sizeof(float));
    static_assert(sizeof(HeldChunk::Key) == 2 * sizeof(double) + 6 * sizeof(float));
    const HeldChunk& h = mHeldChunk;
    LumoSynth& sy = *synth;
    // The modulation buffers one value over the chunk (the kept chunk's were, at these values).
    if (!h.valid || offset != 0 || !wholeBlock || !sy.HeldInputsSteady())
        return false;
    // The same key and inputs give the same glide, pressure and line inputs: the kept chunk was
    // at rest, so this one is.
    const HeldChunk::Key key = HeldChunkKey(frames);
    if (!SameWords<sizeof key>(&key, &h.key) || !SameWords<sizeof in>(&in, &h.inputs))
        return false;
    // Each running envelope's held run would find its state and row as the last one left them
    // (its mode and level the same, in the synth's held inputs), so it would change nothing.
    for (int e = 0; e < 6; ++e) {
        if (!in.runs[e])
            continue;
        const EnvelopeState& s = envelopeStates[e];
        if (!SameWords<kHeldStateBytes>(&s, h.envelopes[e].state) || ValueBits(s.sourceRow[0]) != ValueBits(s.output))
            return false;
    }
    phasesRestarted = false;
    mix.voiceIndex = in.voiceIndex;
    mix.offset = 0;
    mix.count = frames;
    mix.outputs = outputs;
    mix.level[0] = in.level[0];
    mix.level[1] = in.level[1];
    mix.ring = in.ringAmount;
    StartLines(frames, frames, nullptr, true, sy.Parking());
    return true;
}

bool LumoVoice::RunHeldEnvelopes(const BlockInputs& in, int offset, int frames, float (*values)[kChunk],
                                 const float** valuesAt, uint32_t& heldMask)
{
    LumoSynth& sy = *synth;
    if (frames <= 0)
        return false;
    // The envelopes in the order of RunEnvelopes' steps, each index a constant.
    float levels[8] = {};
#pragma GCC unroll 8
    for (int e : kEnvelopeTickOrder)
        if (in.runs[e] && !sy.envelopes[e].HeldLevel(envelopeStates[e], levels[e]))
            return false;
    heldMask = 0;
#pragma GCC unroll 8
    for (int e : kEnvelopeTickOrder) {
        valuesAt[e] = values[e];
        if (!in.runs[e])
            continue;
        EnvelopeState& s = envelopeStates[e];
        bool held = false;
        sy.envelopes[e].TickHeld(s, uint32_t(offset), frames, values[e], sy.IsScratchRow(s.sourceRow) ? nullptr : &held,
                                 levels[e]);
        if (held) {
            valuesAt[e] = s.sourceRow + offset;
            heldMask |= 1u << e;
        }
    }
    return true;
}

int LumoVoice::RunEnvelopes(const BlockInputs& in, int offset, int frames, float (*values)[kChunk],
                            const float** valuesAt, uint32_t& heldMask)
{
    LumoSynth& sy = *synth;
    const int v = in.voiceIndex;
    int order[8];
    int running = 0;
    for (int e : kEnvelopeTickOrder)
        if (in.runs[e])
            order[running++] = e;

    // An envelope held at one level for the whole chunk leaves its values in its own row (not
    // the synth's shared scratch row): read there, they need no copy. Only a chunk without a
    // full step keeps them there (a full step may finish the voice, which clears its rows).
    for (int e = 0; e < 8; ++e)
        valuesAt[e] = values[e];
    heldMask = 0;
    bool held[8] = {};
    bool* holds[8] = {};
    for (int r = 0; r < running; ++r)
        holds[r] = sy.IsScratchRow(envelopeStates[order[r]].sourceRow) ? nullptr : &held[r];

    const uint32_t eventsBefore = envelopeEvents;
    int done = 0;
    while (done < frames) {
        // Each envelope runs alone as far as its inline steps go. They touch nothing but their
        // own state and row, so the order between envelopes does not matter up to the first
        // sample where one needs a full step: the runs are taken back to that sample.
        // ADSR envelopes in their decays and releases run two by two, side by side.
        EnvelopeState::RunFields saved[8];
        int got[8];
        int partner[8];
        int waiting = -1;
        for (int r = 0; r < running; ++r) {
            partner[r] = -1;
            if (!sy.envelopes[order[r]].RunsPaired(envelopeStates[order[r]]))
                continue;
            if (waiting < 0) {
                waiting = r;
            } else {
                partner[waiting] = r;
                partner[r] = waiting;
                waiting = -1;
            }
        }
        int reach = frames - done;
        for (int r = 0; r < running; ++r) {
            const int e = order[r];
            const int q = partner[r];
            if (q >= 0 && q < r)
                continue; // ran with its partner
            saved[r] = envelopeStates[e].SaveRun();
            if (q >= 0) {
                const int f = order[q];
                saved[q] = envelopeStates[f].SaveRun();
                got[r] = got[q] = EnvelopeDefinition::TickRunPair(sy.envelopes[e], envelopeStates[e], values[e] + done,
                                                                  sy.envelopes[f], envelopeStates[f], values[f] + done,
                                                                  uint32_t(offset + done), reach);
            } else {
                got[r] = sy.envelopes[e].TickRun(envelopeStates[e], uint32_t(offset + done), reach, values[e] + done,
                                                 holds[r]);
            }
            reach = std::min(reach, got[r]);
        }
        for (int r = 0; r < running; ++r) {
            if (got[r] > reach) {
                const int e = order[r];
                envelopeStates[e].RestoreRun(saved[r]);
                held[r] = false;
                sy.envelopes[e].TickRun(envelopeStates[e], uint32_t(offset + done), reach, values[e] + done,
                                        holds[r]);
            }
        }
        done += reach;
        if (done == frames)
            break;
        // Full steps follow: the held runs' values go where the others' are.
        for (int r = 0; r < running; ++r) {
            if (held[r]) {
                const int e = order[r];
                std::fill(values[e], values[e] + done, envelopeStates[e].output);
                held[r] = false;
            }
            holds[r] = nullptr;
        }

        // One full step of every envelope, in order.
        const uint32_t s = uint32_t(offset + done);
        for (int r = 0; r < running; ++r) {
            const int e = order[r];
            EnvelopeDefinition& def = sy.envelopes[e];
            const float y = def.TickInline(envelopeStates[e], v, s, *this);
            values[e][done] = y;
            if ((e == kAmp[0] || e == kAmp[1]) && def.mode == kMultiPoint)
                ampSmoothed[e - kAmp[0]] = y;
        }
        ++done;
        if (envelopeEvents != eventsBefore)
            break;
    }
    for (int r = 0; r < running; ++r) {
        if (held[r]) {
            valuesAt[order[r]] = envelopeStates[order[r]].sourceRow + offset;
            heldMask |= 1u << order[r];
        }
    }
    return done;
}

void LumoVoice::RenderLines(const BlockInputs& in, int offset, int count, int restartAt, const float* newPhases,
                            const float* glide, const float* pressureOf, const float* const* A,
                            const float* const* W, const float* const* E, bool constant, bool mayDefer)
{
    LumoSynth& sy = *synth;
    const VoiceSettings& set = sy.settings;
    const int lineMode = sy.lineMode;
    const float cb = channelPitchOffset;
    const float pressureToVibrato = set.pressureToVibrato;
    const float pressureToDcw = set.pressureToDcw;
    const float pressureToAmp = set.pressureToAmp;
    const float* vibBuffer = sy.ModulationBuffer(0) + offset;
    const float* noiseBuffer = sy.ModulationBuffer(1) + offset;
    const float* bendBuffer = sy.ModulationBuffer(2) + offset;

    alignas(16) float common[kChunk], dcwPressure[kChunk];
    float* a1 = mix.amp[0];
    float* a2 = mix.amp[1];
    float* pitch1 = mLineInputs.pitch[0];
    float* dcw1 = mLineInputs.dcw[0];
    float* dcw2 = mLineInputs.dcw[1];
    float* pitch2 = mLineInputs.pitch[1];
    // With every input one value over the chunk, the first sample stands for all.
    const int computed = constant ? std::min(count, 1) : count;
    for (int j = 0; j < computed; ++j) {
        const float P = pressureOf[j];
        const float vib = vibBuffer[j];
        const float vibPressure = vib * P * pressureToVibrato;
        const float vibAmount = vib * in.vibDepth;
        const float ampPressure = P * pressureToAmp;
        common[j] = glide[j] + vibPressure + vibAmount + bendBuffer[j] + cb;
        dcwPressure[j] = P * pressureToDcw;
        a1[j] = A[0][j] + ampPressure;
        a2[j] = A[1][j] + ampPressure;
    }
    for (int j = 0; j < computed; ++j) {
        pitch1[j] = common[j] + in.pitchMod1 + E[0][j] * in.pitchDepth[0];
        dcw1[j] = dcwPressure[j] + in.dcwBase[0] + W[0][j] * in.dcwDepth[0];
        dcw2[j] = dcwPressure[j] + in.dcwBase[1] + W[1][j] * in.dcwDepth[1];
    }
    // Line 2's pitch: its own envelope, plus the detune and ring noise in the two-line modes;
    // in mode 3 line 2 doubles line 1 (line 1's pitch envelope, DCW, key follow and amplitude).
    if (lineMode == 1) {
        for (int j = 0; j < computed; ++j)
            pitch2[j] = common[j] + in.pitchMod2 + E[1][j] * in.pitchDepth[1];
    } else if (lineMode >= 2) {
        const float* envelope = lineMode == 2 ? E[1] : E[0];
        const float depth = lineMode == 2 ? in.pitchDepth[1] : in.pitchDepth[0];
        for (int j = 0; j < computed; ++j)
            pitch2[j] = common[j] + in.line2Detune + envelope[j] * depth + noiseBuffer[j] * in.ringAmount;
    }

    // A one-value row holding its value from an earlier chunk (bit for bit, as far as this one
    // reaches) is not filled again.
    FilledRow* rows = mLineInputs.rows;
    for (int r = 0; r < (lineMode != 0 ? 6 : 5); ++r) {
        if (constant && count > 0)
            rows[r].Fill(rows[r].Data()[0], 0, count);
        else
            rows[r].Forget();
    }

    StartLines(count, restartAt, newPhases, constant, mayDefer);
    if (count > 0) {
        const int last = count - 1;
        if (lineMode != 1)
            dcwDisplay[0] = Clamp(dcw1[last], 0.0f, 1.0f);
        if (lineMode == 1 || lineMode == 2)
            dcwDisplay[1] = Clamp(dcw2[last], 0.0f, 1.0f);
        else if (lineMode >= 3)
            dcwDisplay[1] = dcwDisplay[0];
    }
}

void LumoVoice::StartLines(int count, int restartAt, const float* newPhases, bool constant, bool mayDefer)
{
    LumoSynth& sy = *synth;
    const VoiceSettings& set = sy.settings;
    const int lineMode = sy.lineMode;
    float* pitch1 = mLineInputs.pitch[0];
    float* dcw1 = mLineInputs.dcw[0];
    float* dcw2 = mLineInputs.dcw[1];
    float* pitch2 = mLineInputs.pitch[1];
    // Lines, split where the oscillators restart.
    float* step1 = mix.lines[0];
    float* step2 = mix.lines[1];
    const bool uses1 = lineMode != 1;
    const bool uses2 = lineMode != 0;
    const float* line2Dcw = lineMode >= 3 ? dcw1 : dcw2;
    const float line2KeyFollow = lineMode >= 3 ? set.lines[0].dcwKeyFollow : set.lines[1].dcwKeyFollow;
    // Lines that render in lanes wait for the other voices of the chunk when the chunk waits
    // for its mix (without a phase restart in it); a voice alone renders its pair at once.
    mDeferredCount = 0;
    const bool alone = sy.RendersOneVoice();
    const bool deferred = mayDefer && !alone && restartAt == count && count > 0 &&
                          (!uses1 || LineLanes::Fits(*sy.lines[0], oscillators[0])) &&
                          (!uses2 || LineLanes::Fits(*sy.lines[1], oscillators[1]));
    if (deferred) {
        if (uses1)
            mDeferred[mDeferredCount++] = {sy.lines[0].get(), &oscillators[0], pitch1, dcw1,
                                           set.lines[0].dcwKeyFollow, step1, constant};
        if (uses2)
            mDeferred[mDeferredCount++] = {sy.lines[1].get(), &oscillators[1], pitch2, line2Dcw, line2KeyFollow,
                                           step2, constant};
    } else {
        // The lines render in the voices' order: those left to the lanes first.
        sy.RenderDeferredLines();
    }
    // A voice rendering alone runs its DC blockers beside its waveforms; others leave them to
    // the mix, where waiting voices' blockers run side by side.
    const bool blocked = deferred || alone;
    mix.dcBlocked = blocked;
    auto renderLines = [&](int from, int to) {
        if (to <= from)
            return;
        if (blocked && uses1 && uses2)
            PhaseDistortionLine::RenderPair(*sy.lines[0], oscillators[0], pitch1 + from, dcw1 + from,
                                            set.lines[0].dcwKeyFollow, step1 + from, *sy.lines[1], oscillators[1],
                                            pitch2 + from, line2Dcw + from, line2KeyFollow, step2 + from, to - from);
        else if (blocked && uses1)
            sy.lines[0]->Render(oscillators[0], pitch1 + from, dcw1 + from, set.lines[0].dcwKeyFollow, step1 + from,
                                to - from);
        else if (blocked && uses2)
            sy.lines[1]->Render(oscillators[1], pitch2 + from, line2Dcw + from, line2KeyFollow, step2 + from,
                                to - from);
        else if (uses1 && uses2)
            PhaseDistortionLine::RenderRawPair(*sy.lines[0], oscillators[0], pitch1 + from, dcw1 + from,
                                               set.lines[0].dcwKeyFollow, step1 + from, *sy.lines[1], oscillators[1],
                                               pitch2 + from, line2Dcw + from, line2KeyFollow, step2 + from, to - from);
        else if (uses1)
            sy.lines[0]->RenderRaw(oscillators[0], pitch1 + from, dcw1 + from, set.lines[0].dcwKeyFollow,
                                   step1 + from, to - from);
        else if (uses2)
            sy.lines[1]->RenderRaw(oscillators[1], pitch2 + from, line2Dcw + from, line2KeyFollow, step2 + from,
                                   to - from);
    };
    if (!deferred)
        renderLines(0, restartAt);
    if (restartAt < count) {
        oscillators[0].phase = newPhases[0];
        oscillators[1].phase = newPhases[1];
        renderLines(restartAt, count);
    }
}

void LumoVoice::MixLines(bool dcBlocked) { MixChunk(dcBlocked); }

void LumoVoice::MixChunk(bool dcBlocked)
{
    LumoSynth& sy = *synth;
    const int lineMode = sy.lineMode;
    const int modMode = sy.modMode;
    const int v = mix.voiceIndex;
    const int offset = mix.offset;
    const int count = mix.count;
    float** outputs = mix.outputs;
    const bool uses1 = lineMode != 1;
    const bool uses2 = lineMode != 0;
    const float* a1 = mix.amp[0];
    const float* a2 = mix.amp[1];
    static constexpr float zeros[kChunk] = {};
    const float* noise = mix.noiseless ? zeros : mix.noise;
    float* step1 = mix.lines[0];
    float* step2 = mix.lines[1];

    // The DC blockers over the whole chunk: a phase restart leaves them running.
    if (!dcBlocked && !mix.dcBlocked) {
        if (uses1 && uses2)
            PhaseDistortionLine::DcBlockPair(oscillators[0], step1, oscillators[1], step2, count);
        else if (uses1)
            PhaseDistortionLine::DcBlock(oscillators[0], step1, count);
        else if (uses2)
            PhaseDistortionLine::DcBlock(oscillators[1], step2, count);
    }

    const float level1 = mix.level[0], level2 = mix.level[1], ring = mix.ring;
    // Pan: the synth's shared gains unless this voice spreads its unison pan.
    const float spread = 2.0f * sy.panSpread * unisonPan;
    // The line outputs are control-rate sources: the matrix reads a block's first sample alone.
    static_assert(ModSource::kLine1Output >= int(LumoModulations::kAudioSources) &&
                  ModSource::kLine2Output >= int(LumoModulations::kAudioSources));
    if (lineMode == 2 && modMode != 1 && spread == 0.0f && !sy.lineOutputsWanted) {
        const float* g0 = sy.PanGainBuffer(0, 0) + offset;
        const float* g1 = sy.PanGainBuffer(0, 1) + offset;
        const float* g2 = sy.PanGainBuffer(1, 0) + offset;
        const float* g3 = sy.PanGainBuffer(1, 1) + offset;
        // Amplitudes held at one value over the chunk (their rows filled with it) are read once.
        if (mLineInputs.rows[0].Constant(count) && mLineInputs.rows[1].Constant(count))
            AddTwoLinesMixHeld(step1, step2, noise, a1[0], a2[0], level1, level2, g0, g1, g2, g3, outputs[0] + offset,
                               outputs[1] + offset, count);
        else
            AddTwoLinesMix(step1, step2, noise, a1, a2, level1, level2, g0, g1, g2, g3, outputs[0] + offset,
                           outputs[1] + offset, count);
        if (offset == 0 && count > 0) {
            sy.VoiceSourceRow(v, ModSource::kLine1Output)[0] = Clamp((step1[0] + noise[0]) * a1[0] * level1, -1.0f, 1.0f);
            sy.VoiceSourceRow(v, ModSource::kLine2Output)[0] = Clamp((step2[0] + noise[0]) * a2[0] * level2, -1.0f, 1.0f);
        }
        return;
    }

    alignas(16) float o1[kChunk], o2[kChunk];
    if (lineMode == 0) {
        for (int j = 0; j < count; ++j) {
            o1[j] = (step1[j] + noise[j]) * level1 * a1[j];
            o2[j] = 0.0f;
        }
    } else if (lineMode == 1) {
        for (int j = 0; j < count; ++j) {
            o1[j] = 0.0f;
            o2[j] = (step2[j] + noise[j]) * level2 * a2[j];
        }
    } else if (lineMode == 2) {
        for (int j = 0; j < count; ++j) {
            o1[j] = (step1[j] + noise[j]) * a1[j] * level1;
            o2[j] = (step2[j] + noise[j]) * a2[j] * level2;
        }
        if (modMode == 1)
            for (int j = 0; j < count; ++j)
                o2[j] *= (step1[j] + noise[j]) * a1[j] * ring;
    } else if (modMode == 1) {
        for (int j = 0; j < count; ++j) {
            const float u1 = (step1[j] + noise[j]) * a1[j];
            const float u2 = (step2[j] + noise[j]) * a1[j];
            o1[j] = u1 * level1;
            o2[j] = u2 * level2 * ring * u1 * level1;
        }
    } else if (modMode == 2) {
        for (int j = 0; j < count; ++j) {
            const float u1 = (step1[j] + noise[j]) * a1[j];
            const float u2 = (step2[j] + noise[j]) * a1[j];
            o1[j] = (u1 + u2) * level1;
            o2[j] = u2 * level2;
        }
    } else {
        for (int j = 0; j < count; ++j) {
            o1[j] = (step1[j] + noise[j]) * a1[j] * level1;
            o2[j] = (step2[j] + noise[j]) * a1[j] * level2;
        }
    }
    alignas(16) float ownGains[4][kChunk];
    const float* gains[4];
    if (spread == 0.0f) {
        for (int g = 0; g < 4; ++g)
            gains[g] = sy.PanGainBuffer(g / 2, g % 2) + offset;
    } else {
        for (int k = 0; k < 2; ++k) {
            const float* pan = sy.ModulationBuffer(3 + k) + offset;
            for (int j = 0; j < count; ++j) {
                const float p = pan[j];
                const float c = Clamp(p + spread * (p < 0.5f ? p : 1.0f - p), 0.0f, 1.0f);
                ownGains[2 * k][j] = PanTableRead(sy.panTable, 128.0f + 128.0f * c);
                ownGains[2 * k + 1][j] = PanTableRead(sy.panTable, 128.0f * c);
            }
            gains[2 * k] = ownGains[2 * k];
            gains[2 * k + 1] = ownGains[2 * k + 1];
        }
    }

    if (sy.lineOutputsWanted)
        AddPanned(o1, o2, gains[0], gains[1], gains[2], gains[3], outputs[0] + offset, outputs[1] + offset,
                  sy.LineOutputBuffer(0) + offset, sy.LineOutputBuffer(1) + offset, sy.LineOutputBuffer(2) + offset,
                  sy.LineOutputBuffer(3) + offset, count);
    else
        AddPannedMix(o1, o2, gains[0], gains[1], gains[2], gains[3], outputs[0] + offset, outputs[1] + offset, count);
    if (offset == 0 && count > 0) {
        sy.VoiceSourceRow(v, ModSource::kLine1Output)[0] = Clamp(o1[0], -1.0f, 1.0f);
        sy.VoiceSourceRow(v, ModSource::kLine2Output)[0] = Clamp(o2[0], -1.0f, 1.0f);
    }
}

} // namespace Corvane::Lumo
