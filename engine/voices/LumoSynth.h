#pragma once
// The product synth: a MidiSynth that owns everything its voices share: the two phase-distortion
// lines, the eight envelope definitions, the global vibrato with its delay, the noise of the
// noise modulation mode, the smoothed bend, pan and output-gain signals, the tempo position, the
// microtuning link, and the voice-structure settings that only change while the output is faded
// out (a 20 ms fade-out, the change, a 20 ms fade-in).
//
// Threads: built and destroyed on the engine's creating thread; everything else on the audio
// thread (settings written between blocks). SetSampleRate allocates; Process never does.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "processorsdk/tools/ProcessArgs.h"
#include "engine/voices/LFNoise.h"
#include "engine/voices/LineEnvelope.h"
#include "engine/voices/LumoVoice.h"
#include "engine/voices/MidiSynth.h"
#include "engine/voices/ModulatedDelayUnits.h"
#include "engine/voices/PhaseDistortionLine.h"
#include "engine/voices/SettledSignals.h"
#include "engine/voices/SynthModulations.h"
#include "engine/voices/SynthRandom.h"
#include "engine/voices/VibratoLfo.h"

namespace Corvane::Lumo {

// Per-note microtuning (the MTS-ESP client connection, when the engine has one).
class IMicroTuning
{
public:
    virtual ~IMicroTuning() = default;
    // Retuning of (note, channel) in semitones. Audio thread.
    virtual double RetuningSemitones(int8_t note, int8_t channel) = 0;
};

// Settings the engine writes and the voices read.
struct VoiceSettings
{
    struct Line
    {
        float dcwBase = 0.0f;
        float ampVelocity = 0.0f;   // velocity sensitivities 0..1
        float dcwVelocity = 0.0f;
        float pitchVelocity = 0.0f;
        float ampKeyFollow = 1.0f;  // 1: no key scaling of the amplitude envelope times
        float dcwKeyFollow = 0.0f;
        float level = 1.0f;
        float dcwEnvDepth = 0.0f;   // -1..1
        float pitchEnvDepth = 0.0f; // -84..84 semitones
        float modEnvDepth = 0.0f;   // -1..1
    };

    float line2DetuneOctave = 0.0f; // -3..3
    float line2DetuneSemi = 0.0f;   // -11..11
    float line2DetuneFine = 0.0f;   // -60..60 sixtieths of a semitone
    int32_t waveSelection[2][2] = {};
    float modAmount = 0.0f;
    float masterTune = 0.0f; // semitones
    float unisonDetune = 0.0f;
    float vibratoDepth = 0.0f; // 0..99
    float portamento = 0.0f;   // 0..99
    float pressureToAmp = 0.0f;
    float pressureToVibrato = 0.0f;
    float pressureToDcw = 0.0f;
    float noiseLevel = 0.0f;
    Line lines[2];
};

class LumoSynth : public MidiSynth
{
public:
    static constexpr int kNumVoices = 32;
    static constexpr int kDefaultBlockSize = 44;

    // engineLink*: engine objects handed on to the envelope definitions and voices (not read
    // here). tuningTable: Hz per note, note n at index n + 256. syncRateTable: 15 synced rates.
    LumoSynth(void* engineLink1, void* engineLink2, void* engineLink3, const float* tuningTable,
              const float* syncRateTable, uint32_t randomSeed = 0);
    ~LumoSynth() override;

    void SetSampleRate(int maxBlockSize, double rate) override;
    void SetPlayMode(int mode) override;
    void SetPressureMode(int mode) override { mPressureModeSetting = mode; }
    void AllNotesOff() override;
    bool Process(float** inputs, float** outputs, int numInputs, int numOutputs, int frames) override;
    // In place of a block in which no voice is in use and none starts: moves what runs free of
    // the voices (the vibrato's clock, its delay ramp and the noise) as Process would. inHeld: the
    // block before was such a block too, and no setting was written since, so the voice the
    // matrix follows and which of its modulators run are as that block found them.
    void AdvanceFreeClocks(int frames, bool inHeld);
    // The modulators a silent block runs: those of the voice the matrix follows.
    void UpdateParkedModulators();
    void PreRenderChunk(float**, float**, int, int, int offset, int frames) override
    {
        NoteEnvelopeMasks();
        NoteRowLayout();
        NoteHeldInputs(offset, frames);
    }
    void PostRenderChunk() override { MixParkedVoices(); }
    double NoteToPitch(int note) override;
    double NoteToPitchForChannel(int note, int channel) override;
    // Appends 32 plain voices (the engine appends its own voice class instead).
    virtual void CreateVoices();

    void RetriggerSavedNotes();
    void SetPortamento(float value);
    // After a preset load the next notes start at their own pitch: no voice glides from a note
    // played before the load.
    void ForgetGlideStarts();
    // The smoothed signals (bend, the two pans, the output gain, each ADSR definition's sustain
    // and peak) start the next block at the values they aim at instead of gliding there from the
    // values an earlier setting or the set-up left: set at the end of a preset load, which stops
    // every voice, and at each set-up. Their glides hide a change under a sounding note; without
    // one, a chord struck at once would play the old values (a level a load lowered would burst).
    void StartSignalsAtTargets() { mSignalsStartAtTargets = true; }
    void SetVibratoDelay(float value);
    void SetEnvelopeTime(int id, int kind, float ms);
    void SetEnvelopeStageLevel(int id, int stage, float value);
    void SetEnvelopeStageRate(int id, int stage, float value);
    void SetLineWave(int line, int slot, int wave);
    void ApplySettingsNow();
    bool ApplyPendingSettings();
    void StartModEnvelopes();
    void ReleaseModEnvelopes();
    void RenderGlobalModEnvelopes(int frames);
    void FinishVoice(int voiceIndex);
    // While the voices of a chunk render, a voice whose block is one chunk waits here for its
    // mix, so that the DC blockers of several voices run side by side; returns false when it
    // must mix at once (outside the synth's own voice loop). Waiting voices mix in the order
    // they came, before any later voice and at the end of the chunk: the sums stay in voice order.
    bool ParkVoice(LumoVoice& voice);
    void MixParkedVoices();
    // Voices render inside the synth's voice loop, where they may wait for their mix.
    bool Parking() const { return mParking; }
    // The lines the waiting voices left to LineLanes, rendered side by side in the voices' order.
    void RenderDeferredLines();
    // The block renders one voice: its DC blockers have no other voices' to run beside.
    bool RendersOneVoice() const
    {
        // One bit set (without a call: the baseline processor has no population count).
        const uint64_t m = soundingVoiceMask & InUseMask();
        return m != 0 && (m & (m - 1)) == 0;
    }
    // stage -1 and position 0 for voices that are not active.
    void GetEnvelopeFeedback(int voiceIndex, int id, int& stage, float& position);

    // Starts the 20 ms fade-out that hides a voice-structure change.
    void StartFade() { fadeIncrement = -fadeStep; }

    // Matrix access of the voices and envelopes; without a matrix the rows read 0 and writes
    // go to scratch rows. A destination no route feeds reads the zero row, as its own rows hold
    // 0: the voices' block set-up then reads no matrix memory for it.
    bool IsSourceRouted(int s) const { return modulations && modulations->NonZero(uint32_t(s)) != 0; }
    // Taken before each chunk's voices render, for all of them: bit e is set for envelope e whose
    // source is routed, and for envelope e in multi-point mode.
    uint32_t RoutedEnvelopes() const { return mRoutedEnvelopes; }
    uint32_t MultiPointEnvelopes() const { return mMultiPointEnvelopes; }
    const float* VoiceDestinationRow(int v, int d);
    float* VoiceSourceRow(int v, int s);
    // The row every write without a matrix row of its own goes to (shared by all of them).
    bool IsScratchRow(const float* row) const { return row == mScratchRow; }
    // The row of zeros every destination row without a feed is (never written).
    bool IsZeroRow(const float* row) const { return row == mZeroRow; }
    const float* GlobalDestinationRow(int d);
    float* GlobalSourceRow(int s);
    // What the row accessors above give depends on.
    RowLayout CurrentRowLayout() const;
    // Counts the changes of CurrentRowLayout, taken before each chunk's voices render (for all
    // of them): equal epochs, equal rows.
    uint64_t RowLayoutEpoch() const { return mRowLayoutEpoch; }
    // Taken before each chunk's voices render (for all of them), what a held voice's chunk reads
    // of the synth: HeldInputsEpoch counts the changes of the settings epoch, the line mode, the
    // modulation buffers' first values and the line envelopes' modes and sustain levels (equal
    // epochs, equal values); HeldInputsSteady: the chunk starts the block and the modulation
    // buffers hold one value over it.
    uint32_t HeldInputsEpoch() const { return mHeldInputsEpoch; }
    bool HeldInputsSteady() const { return mHeldInputsSteady; }
    float DestinationValue(int v, int d) { return VoiceDestinationRow(v, d)[0]; }
    // Every row of the destinations (bit d for destination d) read in this block is the zero row
    // (no matrix, or no route feeds one of them).
    bool ReadsNoDestinationRow(uint64_t destinations) const
    {
        return !modulations || (mFedDestinations & destinations) == 0;
    }
    // Counts the blocks whose settings differ from the block before's (bit for bit): equal
    // epochs, equal settings.
    uint32_t SettingsEpoch() const { return mSettingsEpoch; }
    float GlobalDestinationValue(int d) { return GlobalDestinationRow(d)[0]; }

    const float* ModulationBuffer(int k) const { return mModulationBuffers[k]; }
    // Modulation buffer k holds one value over its first frames samples in this block.
    bool ModulationBufferConstant(int k, int frames) const { return mModulationRows[k].Constant(frames); }
    // Gains of line k's pan signal, side 0 left and 1 right, for voices without unison spread.
    const float* PanGainBuffer(int k, int side) const { return mPanGains[2 * k + side]; }
    float* LineOutputBuffer(int k) { return mLineBuffers[k]; }
    SynthRandom& Random() { return mRandom; }
    // Frames of the block being processed.
    int CurrentFrames() const { return mCurrentFrames; }

    // Voice-structure settings.
    uint16_t lineMode = 0, pendingLineMode = 0;
    int32_t envelopeModes[8] = {}, pendingEnvelopeModes[8] = {};
    int32_t modMode = 0, pendingModMode = 0;
    uint16_t ampStageLimits[2] = {1, 1};
    int32_t pendingPlayMode = 0;
    uint16_t pendingUnisonVoices = 1;
    uint16_t pendingVoiceCount = 32;
    FixedList<NoteEntry, 128> savedNotes;
    bool unisonEven = false;
    float unisonGain = 1.0f;

    // Global signals.
    float vibratoDelayStep = 0.0f, vibratoDelayMs = 0.0f;
    float vibratoDelayRamp = 1.0f;
    float bendRange = 12.0f;
    float octaveOffset = 0.0f;
    float masterVolume = 1.0f;
    bool resetPhaseOnNote = true;
    bool usesHostPosition = false;
    // Whether the lines' own outputs (LineOutputBuffer) are read after a block: without it they are
    // neither cleared, summed nor scaled.
    bool lineOutputsWanted = true;
    // Set before a block: a settled output gain may be left to the stage that reads the two
    // outputs next (without the lines' own outputs, a running fade or a block longer than the
    // buffers). After the block, callerScales says whether it was, and callerGain is that gain.
    bool outputGainToCaller = false;
    bool callerScales = false;
    float callerGain = 1.0f;
    double beatPosition[2] = {0.0, 0.0};
    double tempo = 120.0;
    VoiceSettings settings;
    const float* tuningTable;
    const float* syncRateTable;
    EnvelopeDefinition envelopes[8];
    std::unique_ptr<PhaseDistortionLine> lines[2];
    VibratoLfoClock vibratoClock;
    VibratoLfoState vibrato;
    int32_t vibratoRateMode = 0; // 0 free, 1 synced
    float vibratoRate = 0.0f;    // 0..99
    int32_t vibratoSyncRate = 0; // 0..13
    LFNoiseBinary noise;
    double smoothA = 0.9775794252591526, smoothB = 0.022420574740847354, smoothMs = 1.0;
    float pressureRiseSamples = 8820.0f, pressureFallSamples = 8820.0f;
    float fadeGain = 0.0f, fadeStep = 1.0f / (0.02f * 44100.0f), fadeIncrement = 0.0f, fadeMs = 20.0f;
    std::function<void()> retriggerCallback;
    float panSpread = 1.0f;
    const float* panTable;
    float panTableSize = 512.0f;
    float pan1 = 0.5f, pan2 = 0.5f;
    float pan1Smoothed = 0.5f, pan2Smoothed = 0.5f;
    float bendSmoothed = 0.0f, gainSmoothed = 0.0f;
    void* engineLinks[3];
    LumoModulations* modulations = nullptr;
    bool allNotesOffPending = false;
    IMicroTuning* mtsClient = nullptr;
    bool continuousRetuning = false;
    bool forceAllModulators = false;
    bool vibratoRestartInhibit = false;
    const dsp::ProcessArgs* currentBlock = nullptr;
    // Built and re-rated with the synth; nothing reads them.
    std::unique_ptr<ModulatedDelayUnitA> delayUnitsA[3];
    std::unique_ptr<ModulatedDelayUnitB> delayUnitB;
    bool allocateDelayUnitLines = false;

private:
    void NoteEnvelopeMasks();
    void NoteHeldInputs(int offset, int frames);
    void NoteRowLayout()
    {
        const RowLayout now = CurrentRowLayout();
        if (!now.Same(mRowLayout)) {
            mRowLayout = now;
            ++mRowLayoutEpoch;
        }
    }
    // Frames of the block about to run, and the destinations the matrix feeds in it.
    void BeginBlock(int frames);
    void AllocateBuffers(int maxBlockSize);
    bool ProcessBlock(float** inputs, float** outputs, int numInputs, int numOutputs, int frames);
    // The block's less common steps, out of line so that a settled block's code stays short:
    // the vibrato locked to the song position, the noise, an ADSR definition's sustain and peak
    // smoothing, and the fade.
    void RunSongLockedVibrato(float* out, int frames, float rate, double beatStart, double samplesPerBeat);
    // What runs free of the voices in every block: the vibrato (its clock and delay ramp) and the
    // noise; returns the block's beat memo.
    struct BeatMemo;
    BeatMemo& RunFreeClocks(int frames);
    void RunNoise(float* out, int frames);
    void SmoothEnvelopeLevels(int e, int frames);
    // StartSignalsAtTargets' work at the start of the block, with the block's bend and pan
    // modulation.
    void PlaceSignalsAtTargets(double bendTarget, float pan1Mod, float pan2Mod);
    // What the smoothed pan of a line (its setting and modulation) and the output gain aim at.
    static float PanTarget(float pan, float modulation) { return std::clamp(pan + modulation, 0.0f, 1.0f); }
    double GainTarget() const { return double(masterVolume) * 0.11; }
    void RunFade(float* left, float* right, int frames);
    float VibratoRateFor(float rateMod) const;
    // Whether a voice may read the vibrato's values in this block.
    bool VibratoRead() const;
    bool RowsUsable(uint32_t length) const;
    template <typename F>
    void ForEachSharedModEnvelope(F&& f);

    int mPressureModeSetting = 0;
    int mMaxBlockSize = 0;
    static constexpr int kMaxParked = 8;
    bool mParking = false;
    int mParkedCount = 0;
    LumoVoice* mParked[kMaxParked] = {};
    int mCurrentFrames = 0; // frames of the block being processed: rows must hold them
    // The voice whose modulators the last silent block ran, null when none ran.
    LumoVoice* mParkedVoice = nullptr;
    uint64_t mFedDestinations = ~uint64_t(0); // every row read until a block says otherwise
    std::vector<float> mBufferStorage;
    float* mModulationBuffers[5] = {};
    float* mLineBuffers[4] = {};
    float* mPanGains[4] = {};
    // The same rows with what they hold: a settled signal fills them once.
    FilledRow mModulationRows[5];
    FilledRow mPanGainRows[4];
    // What the smoothed signals settled for: bend, the two pans, the output gain, and each
    // envelope's sustain and peak.
    SmoothingMemo mBendMemo, mPanMemos[2], mGainMemo, mEnvelopeMemos[8][2];
    // The next block places the smoothed signals at their targets (StartSignalsAtTargets).
    bool mSignalsStartAtTargets = true;
    // An envelope's sustain and peak, their targets, and whether both memos hold them settled.
    struct SettledLevels
    {
        bool settled = false;
        uint32_t bits[4] = {};
    };
    SettledLevels mSettledLevels[8];
    // The tempo's samples per beat and the beats of a block, and the free vibrato's rate, with
    // what they were computed from (bit patterns).
    struct BeatMemo
    {
        bool valid = false;
        uint64_t rate = 0, tempo = 0;
        double samplesPerBeat = 1.0;
        int frames = -1;
        double perBlock = 0.0;
    } mBeatMemo;
    struct VibratoRateMemo
    {
        bool valid = false; // free-running rates only
        uint32_t setting = 0, modulation = 0;
        float rate = 0.0f;
    } mVibratoRateMemo;
    // Whether the vibrato depth curve is non-zero at the depth setting (as its bits).
    mutable struct VibratoDepthMemo
    {
        bool valid = false;
        uint32_t depth = 0;
        bool audible = false;
    } mVibratoDepthMemo;
    VoiceSettings mSettingsSeen;
    uint32_t mSettingsEpoch = 0;
    uint32_t mRoutedEnvelopes = 0;
    uint32_t mMultiPointEnvelopes = 0;
    RowLayout mRowLayout;
    uint64_t mRowLayoutEpoch = 0;
    // What HeldInputsEpoch counts the changes of, as bits.
    struct HeldInputs
    {
        uint32_t settingsEpoch = 0;
        int32_t lineMode = -1;
        uint32_t modulations[3] = {};
        int32_t modes[6] = {};
        uint32_t sustains[6] = {};
    };
    HeldInputs mHeldInputs;
    uint32_t mHeldInputsEpoch = 0;
    bool mHeldInputsSteady = false;
    float* mZeroRow = nullptr;
    float* mScratchRow = nullptr;
    float* mGainRow = nullptr;
    SynthRandom mRandom;
};

// The row accessors run many times per voice and block: defined here so they inline.
inline bool LumoSynth::RowsUsable(uint32_t length) const { return length >= uint32_t(mCurrentFrames) && length > 0; }

inline const float* LumoSynth::GlobalDestinationRow(int d)
{
    if (!modulations || (mFedDestinations >> d & 1) == 0)
        return mZeroRow;
    const dsp::ModulationBuffer b = modulations->GetGlobalDestinationBuffer(uint32_t(d));
    return RowsUsable(b.length) ? b.data : mZeroRow;
}

inline const float* LumoSynth::VoiceDestinationRow(int v, int d)
{
    if (!modulations || v < 0 || v >= int(LumoModulations::kVoices) || (mFedDestinations >> d & 1) == 0)
        return mZeroRow;
    if (modulations->IsDestinationGlobal(uint32_t(d)))
        return GlobalDestinationRow(d);
    const dsp::ModulationBuffer b = modulations->GetVoiceDestinationBuffer(uint32_t(v), uint32_t(d));
    return RowsUsable(b.length) ? b.data : mZeroRow;
}

inline RowLayout LumoSynth::CurrentRowLayout() const
{
    RowLayout r;
    r.own[0] = mZeroRow;
    r.own[1] = mScratchRow;
    r.fed = mFedDestinations;
    r.frames = mCurrentFrames;
    if (modulations) {
        r.matrix = modulations;
        const dsp::ModulationBuffer first = modulations->GetVoiceSourceBuffer(0, 0);
        r.stores[0] = first.data;
        r.stores[1] = modulations->GetGlobalSourceBuffer(0).data;
        r.stores[2] = modulations->GetVoiceDestinationBuffer(0, 0).data;
        r.stores[3] = modulations->GetGlobalDestinationBuffer(0).data;
        r.matrixLength = first.length;
        r.sharedDestinations = modulations->mGlobalDestinations;
    }
    return r;
}

inline float* LumoSynth::VoiceSourceRow(int v, int s)
{
    if (!modulations || v < 0 || v >= int(LumoModulations::kVoices))
        return mScratchRow;
    const dsp::ModulationBuffer b = modulations->GetVoiceSourceBuffer(uint32_t(v), uint32_t(s));
    return RowsUsable(b.length) ? b.data : mScratchRow;
}

inline float* LumoSynth::GlobalSourceRow(int s)
{
    if (!modulations)
        return mScratchRow;
    const dsp::ModulationBuffer b = modulations->GetGlobalSourceBuffer(uint32_t(s));
    return RowsUsable(b.length) ? b.data : mScratchRow;
}

} // namespace Corvane::Lumo
