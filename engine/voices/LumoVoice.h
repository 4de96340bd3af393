#pragma once
// One voice of the product synth: plays its note on the synth's two phase-distortion lines.
// Owns the per-note state (oscillator state per line, the eight envelope states, glide, smoothed
// pressure, unison detune and pan) and per sample sums the pitch contributions of each line,
// computes the DCW amounts, steps the lines, applies the amplitude envelopes, levels, ring or
// noise modulation and pan, and adds into the synth's outputs and line buffers.
//
// The engine plays a subclass that owns the per-voice modulators; the hooks below marked
// "modulator hook" are where it joins: the base does nothing there.
// Threads: audio thread only, called from MidiSynth::Process.

#include <cstdint>

#include "engine/framework/Module.h"
#include "engine/voices/LineEnvelope.h"
#include "engine/voices/LineLanes.h"
#include "engine/voices/MidiSynth.h"
#include "engine/voices/PhaseDistortionLine.h"
#include "engine/voices/SettledSignals.h"
#include "engine/framework/SimdClones.h"

namespace Corvane::Lumo {

class LumoSynth;

class LumoVoice : public MidiSynth::Voice
{
public:
    explicit LumoVoice(LumoSynth& owner);
    ~LumoVoice() override = default;

    bool IsActive() override;
    bool IsReleasing() override;
    void NoteOn(bool retrigger, double velocity) override;
    void NoteOff() override;
    void Stop(bool fast) override;
    void Render(float** inputs, float** outputs, int numInputs, int numOutputs, int offset, double pitchBend,
                int frames) override;
    void SetSampleRate(double rate) override {}
    // Modulator hook: runs the voice's own modulators once per rendered block; whether any ran.
    virtual bool UpdateModulators() { return false; }
    // Modulator hook: modulation envelope k (0, 1) runs in this voice rather than once for all.
    virtual bool UsesVoiceModEnvelope(int k) { return false; }

    // Modulator hooks of the multi-point envelope mode (function generator index = envelope
    // index; synced picks the tempo-synced set).
    virtual void SetFunctionRate(int index, float multiplier) {}
    virtual bool SetModuleParameter(bool synced, int module, int param, float value) { return true; }
    virtual dsp::Module* GetFunctionGenerator(bool synced, int index) { return nullptr; }
    virtual bool IsFunctionDone(bool synced, int index) { return true; }

    // Envelope e of this voice runs (line mode, matrix routing, per-voice modulation envelope).
    bool EnvelopeRuns(int e);
    // The voice's index in the synth's list, -1 when absent.
    int VoiceIndex() const;
    // Both oscillators restart at phase 0 or at random phases, as the synth asks.
    void RestartOscillatorPhases(bool resetToZero);
    // Resolves the rows envelope e reads and writes in the current block.
    void BindEnvelopeRows(int e, int v);
    // The next block sets up its chunk in full, whatever the last one kept (see HeldChunk).
    void ForgetHeldChunk() { mHeldChunk.valid = false; }

    // A rendered chunk waiting for its mix (the synth parks the voice, see LumoSynth::ParkVoice):
    // its lines' outputs before their DC blockers, appended as lines of DcBlockLanes; returns how
    // many (1 or 2; 0 when the lines rendered with their blockers).
    int PendingLines(LineOscillatorState** states, float** io);
    int PendingFrames() const { return mix.count; }
    // The pending chunk's lines when the voice left them to render beside other voices' (see
    // LumoSynth::RenderDeferredLines): appended to lanes, line 1 first; returns how many (0 when
    // the voice rendered its own). They come out DC-blocked.
    int TakeDeferredLines(LineLane* lanes);
    // How many lines TakeDeferredLines would append.
    int DeferredLineCount() const { return mDeferredCount; }
    // Levels, amplitudes, noise or ring modulation and pan of the pending chunk, added into the
    // outputs and line buffers; dcBlocked: its lines' DC blockers have run.
    void MixLines(bool dcBlocked);

    double ampSmoothed[2] = {0.0, 0.0};
    LineOscillatorState oscillators[2];
    EnvelopeState envelopeStates[8]; // indexed by envelope index
    float dcwDisplay[2] = {0.0f, 0.0f};
    bool lineFinished[2] = {false, false};
    float glideCurrent = 0.0f;
    float glideTarget = 0.0f;
    float glideIncrement = 0.0f;
    float glideInverse = 0.0f;
    int32_t glideSamples = 0;
    int32_t glideRemaining = 0;
    // The next pitch the voice plays is taken at once, without a glide: the voice has played no
    // note since it was made or since a preset load (a monophonic glide starts from a played note).
    bool glideFromNote = true;
    float pressureSmoothed = 0.0f;
    float unisonPan = 0.0f;
    int32_t unisonSlot = -1;
    // Multi-point amplitude retrigger: output muted while the counter runs.
    bool retriggerMute = false;
    float muteCounter = 0.0f;
    // Counted by the envelopes when they end or restart the oscillator phases: acts beyond the
    // envelope that the block rendering must see at the sample where they happen.
    uint32_t envelopeEvents = 0;
    bool phasesRestarted = false;
    LumoSynth* synth;

private:
    // Rendering works on chunks of at most this many samples (stack arrays).
    static constexpr int kChunk = PhaseDistortionLine::kLaneFrames;
    static_assert(kChunk <= LineLanes::kMaxFrames, "a chunk's lines render side by side in one pass");

    // What the block's modulation and settings give, fixed for the whole block.
    struct BlockInputs
    {
        int voiceIndex = -1;
        bool runs[8] = {};
        float fine = 0.0f, ringAmount = 0.0f, pitchMod1 = 0.0f, pitchMod2 = 0.0f, line2Detune = 0.0f;
        float noiseLevel = 0.0f, vibDepth = 0.0f;
        float dcwBase[2] = {}, level[2] = {}, pitchDepth[2] = {}, dcwDepth[2] = {}, modDepth[2] = {};
    };
    // The last block's inputs (all but runs) and the lines' frequency ratio, with what they came
    // from: while no route feeds a destination they read they follow from the settings and the
    // unison slot alone, and a block with the same settings (the synth's settings epoch) takes them
    // again.
    struct InputsMemo
    {
        bool valid = false;
        uint32_t settingsEpoch = 0;
        int32_t unisonSlot = -1;
        bool unisonEven = false;
        float ratio = 1.0f;
        BlockInputs inputs;
    };
    InputsMemo mInputsMemo;
    // The rows BindRows gave the running envelopes in the last block, and from what: a block with
    // the same layout, voice, running envelopes and modulation envelopes' own or shared rows finds
    // them bound already (nothing else sets an envelope's rows).
    struct RowsMemo
    {
        uint64_t layoutEpoch = 0; // the synth's RowLayoutEpoch (from 1)
        int voice = -1;
        uint32_t bound = 0; // bit e: envelope e bound; bit 8 + k: modulation envelope k has its own rows
    };
    RowsMemo mRowsMemo;

    // BindEnvelopeRows' work, inline in the block's preparation.
    void BindRows(int e, int v);
    // The block inputs from the settings and the destination rows of voice v; ratio: the lines'
    // frequency ratio.
    void ComputeBlockInputs(int v, BlockInputs& in, float& ratio);

    // What a rendered chunk's mix reads.
    struct PendingMix
    {
        alignas(16) float lines[2][kChunk]; // line outputs, DC-blocked in place
        alignas(16) float amp[2][kChunk];   // amplitude with pressure
        alignas(16) float noise[kChunk];
        float level[2] = {};
        float ring = 0.0f;
        int voiceIndex = -1;
        int offset = 0;
        int count = 0;
        float** outputs = nullptr;
        bool dcBlocked = false; // the lines rendered with their DC blockers
        bool noiseless = false; // no noise level: noise holds nothing, the lines mix with zeros
    };
    PendingMix mix;

    // The lines' pitches and DCW amounts of the last chunk (the amplitudes are the mix's).
    struct LineInputs
    {
        alignas(16) float pitch[2][kChunk];
        alignas(16) float dcw[2][kChunk];
        // What the rows hold: the amplitudes, line 1's pitch, both DCW amounts, line 2's pitch.
        FilledRow rows[6];
    };
    LineInputs mLineInputs;

    // Renders up to frames samples at offset, up to the mix; returns how many, fewer when an
    // envelope event ends the chunk early.
    // wholeBlock: the chunk is the voice's whole block, so it may wait for its mix.
    int RenderChunk(const BlockInputs& in, float** outputs, int offset, int frames, bool wholeBlock);
    // The sample-parallel part of a chunk up to the mix: pitches, DCW, amplitudes and the lines.
    // restartAt: first sample played from newPhases (count when the phases did not restart).
    // Envelope values of up to frames samples into values[e], or left in the envelope's own row
    // when held at one level: valuesAt[e] says where; returns how many, ending with the sample
    // of an envelope event.
    // held: bit e set for an envelope held at one level over the returned samples.
    int RunEnvelopes(const BlockInputs& in, int offset, int frames, float (*values)[kChunk], const float** valuesAt,
                     uint32_t& held);
    // A held note's usual chunk: when every running envelope holds one level throughout, what
    // RunEnvelopes gives for them over all frames, and true; else false, nothing done.
    bool RunHeldEnvelopes(const BlockInputs& in, int offset, int frames, float (*values)[kChunk],
                          const float** valuesAt, uint32_t& held);
    // MixLines' work (its clones are called from this file only).
    LUMO_SIMD_CLONES void MixChunk(bool dcBlocked);
    // constant: every input is one value over the chunk (glide and pressure at rest, the synth's
    // buffers filled with one value, the envelopes held or not running): one sample computed and
    // its values filled. mayDefer: the chunk will wait for its mix, so its lines may wait too.
    LUMO_SIMD_CLONES void RenderLines(const BlockInputs& in, int offset, int count, int restartAt,
                                      const float* newPhases, const float* glide, const float* pressureOf,
                                      const float* const* A, const float* const* W, const float* const* E,
                                      bool constant, bool mayDefer);
    // RenderLines' end: the lines of count samples rendered (split at restartAt, where the
    // oscillators take newPhases) or left to LineLanes; mayDefer as RenderLines.
    void StartLines(int count, int restartAt, const float* newPhases, bool constant, bool mayDefer);
    // The lines of the pending chunk left for LineLanes.
    LineLane mDeferred[2];
    int mDeferredCount = 0;

    // A held chunk: every running envelope held at one level in its own row, no modulation
    // envelope running, glide and pressure at rest, every input one value over the whole block.
    // What its set-up read is kept; a block that finds it all the same (bit for bit) would compute
    // the same inputs for its lines and leave every state as it is, so it starts the lines at once
    // (ResumeHeldChunk).
    struct HeldChunk
    {
        // The voice's and synth's values the chunk read, as they were.
        struct Key
        {
            double pitch = 0.0;
            double pressure = 0.0;
            uint32_t heldInputsEpoch = 0; // the synth's (settings, line mode, modulations, envelopes)
            int32_t frames = 0;
            int32_t glideRemaining = 0;
            float glideTarget = 0.0f;
            float pressureSmoothed = 0.0f;
            float channelPitchOffset = 0.0f;
        };
        // A running envelope's first fields (all a held run reads and writes of its state).
        struct Envelope
        {
            uint64_t state[7] = {};
        };
        bool valid = false;
        Key key;
        BlockInputs inputs;
        Envelope envelopes[6];
    };
    HeldChunk mHeldChunk;
    // The held chunk kept from the block before, when this block's chunk is one again: the
    // chunk's lines started as RenderChunk would, and true; else false, nothing done.
    LUMO_SIMD_CLONES bool ResumeHeldChunk(const BlockInputs& in, float** outputs, int offset, int frames,
                                          bool wholeBlock);
    // Keeps what the chunk just rendered read, when it is a held chunk.
    void KeepHeldChunk(const BlockInputs& in, int frames);
    HeldChunk::Key HeldChunkKey(int frames) const;
};

} // namespace Corvane::Lumo
