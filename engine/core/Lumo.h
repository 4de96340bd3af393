#pragma once
// Processor::Lumo: the top engine module, wrapped by the processor adapter.
//
// It owns every part of the engine and its parameter table 0..6854, and drives the parts once
// per block in a fixed order:
//   sequencer -> note handling -> matrix -> global generators -> synth and voices -> output
//   stages -> effect rack -> master volume -> display data -> CPU limiter.
// Parts exchange signals only through the modulation matrix's buffers and the engine's two
// buffer pools (scratch and effect), which Configure sizes and binds. Parameter access and
// set-up run on the audio thread between blocks; nothing here locks, and after Configure
// nothing allocates.
//

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/CpuUsageLimiter.h"
#include "engine/core/EngineLinks.h"
#include "engine/core/LumoParameterTable.h"
#include "engine/core/LumoTables.h"
#include "engine/core/MtsEspClient.h"
#include "engine/framework/Module.h"
#include "engine/framework/ModuleParam.h"
#include "engine/framework/SmootherLPF.h"
#include "engine/effects/FXContainer.h"
#include "engine/modulation/ArpSeq.h"
#include "engine/modulation/Combinate.h"
#include "engine/modulation/LumoModulations.h"
#include "engine/modulation/LumoVLfo.h"
#include "engine/modulation/SampleAndHold.h"
#include "engine/modulation/voice/LumoVVoice.h"
#include "engine/voices/LumoDAC.h"
#include "engine/voices/LumoSynth.h"
#include "processorsdk/EventQueue.h"
#include "processorsdk/tools/OutputPacketManager.h"
#include "processorsdk/tools/OutputParameterList.h"

namespace Corvane::Processor {

class Lumo final : public dsp::Module, public engine::CpuUsageLimiter::Target
{
public:
    // What the processor adapter needs to know of the index space.
    static constexpr uint32_t kParameterCount = LumoParams::kEngineCount;
    static constexpr uint32_t kFirstDisplayParameter = LumoParams::kFirstDisplay;
    static constexpr uint32_t kNumDisplayParameters = LumoParams::kNumDisplays;
    static constexpr uint32_t kDisplayBytes = LumoParams::kDisplayFloats * sizeof(float);
    static constexpr uint32_t kFirstFeedbackParameter = LumoParams::kFirstFeedback;
    static constexpr uint32_t kNumFeedbackParameters = LumoParams::kNumFeedbacks;
    static constexpr uint32_t kFeedbackBytes = LumoParams::kFeedbackBytes;
    // Audio-rate output streams, the means of both channels while the editor shows: 0 the output,
    // then per effect slot k holding the bit crusher its input (1 + 2k) and output (2 + 2k).
    static constexpr uint32_t kNumFeedbackStreams = 9;

    static constexpr uint32_t kNumVoices = 32;
    static constexpr uint32_t kSources = 28;
    static constexpr uint32_t kDestinations = 58;

    Lumo();
    ~Lumo() override;

    // dsp::Module
    void Reset() override;
    bool SetParameterValue(uint32_t index, float normalized) override;
    float GetParameterValue(uint32_t index) override;
    void GetParameterName(uint32_t index, dsp::ParamNameBuffer& buffer) override;
    const dsp::ModuleParam* FindParam(uint32_t index) override;
    void Configure(uint32_t blockLength, float sampleRate) override;
    void Initialize(bool reset) override;
    bool PreProcess(const dsp::ProcessArgs&) override { return true; }
    void SetAllChanged(bool) override {}
    void Process(const dsp::ProcessArgs& args) override;

    // CpuUsageLimiter::Target
    uint32_t NumProcessedVoices() override;
    uint32_t NumPlayingVoices() override;
    uint32_t NumFadingVoices() override;
    uint32_t NumExtraVoices() override { return 0; }

    // Adapter access.
    OutputParameterList& GetOutputParameterList() { return mOutputParameters; }
    OutputPacketManager& GetOutputPacketManager() { return mOutputData; }
    const void* GetDisplayData(uint32_t k) const { return mDisplay[k]; }
    const void* GetFeedbackData(uint32_t k) const { return mFeedback[k][mDisplayBank]; }

    // The silent-block shortcut: once silence has settled (no voice in use, a rack that passes
    // silence through unchanged, no event and no setting written for a while), a block writes
    // silence and moves only what runs free without a voice. On, unless the environment holds
    // LUMO_SILENCE_SHORTCUT=0 when the engine is made; renders compare both ways.
    void SetSilenceShortcut(bool on)
    {
        mSilenceShortcut = on;
        mSettledSilence = 0;
    }
    bool SilenceShortcut() const { return mSilenceShortcut; }
    // Blocks that took the shortcut since the engine was made.
    uint64_t ShortcutBlocks() const { return mShortcutBlocks; }

    // Switches a matrix source between shared by all voices and per voice.
    void SetSourceShared(uint32_t source, bool shared);

    // Read-only views for tests of the engine itself.
    const dsp::LumoModulations& Matrix() const { return mMatrix; }
    ::Corvane::Lumo::LumoSynth& Synth() { return mSynth; }
    engine::FXContainer& EffectRack() { return mFx; }
    engine::ArpSeq<1u>& Sequencer() { return mArpSeq; }
    const SyncRateTable& SyncRates() const { return mSyncRates; }
    const TuningTable& Tuning() const { return mTuning; }
    const std::vector<dsp::ModuleParam>& OwnParameters() const { return mParams; }
    const engine::CpuUsageLimiter& Limiter() const { return mLimiter; }
    bool IsReady() const { return mReady; }
    bool IsGuiVisible() const { return mGuiVisible; }
    // The output's and the bit crushers' streams are written only while the editor shows them, and
    // by full blocks only: a shortcut block's streams are silence, which the adapter's clearing
    // left in them. Asked after the block.
    bool MayWriteFeedbackStreams(const dsp::ProcessArgs& args) const
    {
        return args.mOffline != 1 && mGuiVisible && !mShortcutHeld;
    }
    // A block given both output channels writes each of their samples (the master volume's pass,
    // or the rack's sole chorus with its gain) and reads neither before: they need no clearing.
    bool WritesEveryOutput(const dsp::ProcessArgs& args) const;
    uint32_t DisplayBank() const { return mDisplayBank; }
    // Times the line pictures were drawn since the engine was made.
    uint64_t LinePictureDraws() const { return mLinePictureDraws; }
    uint32_t DisplayCounter() const { return mDisplayCounter; }
    const engine::MtsEspClient* MtsClient() const { return mMts.get(); }
    size_t EffectPoolSize() const { return mFxPool.size(); }
    size_t ScratchSize() const { return mScratch.size(); }
    const std::vector<float*>& InputBindings(uint32_t list) const { return mInputBindings[list]; }
    double MasterGain() const { return mMasterVolume.mCurrent; }
    LumoVLfo& Lfo(uint32_t k) { return *mLfo[k]; }
    dsp::LumoDAC& OutputStage(uint32_t k) { return mDac[k]; }

private:
    // Parameter access (by block) and the effects of the own parameters.
    bool SetOwnParameter(uint32_t index, float normalized);
    float GetOwnParameter(uint32_t index);
    void ApplyOwnParameter(uint32_t index, float v, float oldPlain);
    void ApplyLineParameter(uint32_t line, uint32_t offset, float v, float plain);
    void ApplyVoiceAllocation();
    // Writes a pending voice-structure setting of the synth; a change starts its output fade.
    template <class T>
    void SetPending(T& field, T value);
    // A source selector (the sample-and-hold's, a combinator's source or modulator) holds one
    // matrix route at full: its selected source's route into the S&H input or the combinator.
    // A choice moves it.
    void ApplySourceSelector(uint32_t index, float plain, float oldPlain);
    // Sets every selector's held route at full, at each Initialize (the set-up, the end of a
    // preset load, a reset): a choice no write moved, as the sample-and-hold's default, holds
    // its route too.
    void HoldSelectedRoutes();
    // Whether matrix route `cell` is one a selector holds. A preset also stores that route as a
    // route of its own, at the amount the host knows, 0 (the selector set it inside the engine),
    // and loads it after the selectors: the write must not take the selected source away.
    bool HoldsSelectedRoute(uint32_t cell);
    // The sample-and-hold's "UseClock" its key retrigger gives: 0 with the retrigger on (a value
    // at each note's gate), 1 with it off (values at the clock's cycle starts). A preset also
    // stores UseClock, at the value a host knows, 0 (the key retrigger set it inside the engine),
    // and loads it after the key retrigger: that write and each Initialize set this value.
    float SampleAndHoldUseClock();
    void ResolveCombinatorSharing();
    void ApplyMonoPoly(uint32_t source, const uint32_t* destinations, uint32_t count, bool shared);
    void SetSharedSourceValue(uint32_t source, float value, bool compare);
    void ClearSharedBuffers();
    void HandleAllNotesOff();
    void ApplyMatrixAmountRule(uint32_t matrixIndex);
    Processor::PhaseDistortionGenerator& LineGenerator(uint32_t g);
    dsp::Module* FunctionModuleFor(uint32_t p, bool forValue);
    dsp::NoiseGenerator& DisplayNoise();
    float Plain(uint32_t index) { return mParams[index].GetValue(); }
    float Normalized(uint32_t index) { return mParams[index].GetNormalizedValue(); }

    // Block steps.
    // What the output stage leaves for the rack: whether the converter wrote the rack's first two
    // inputs, and its filter where it was left for the rack to run over them (or nullptr).
    struct OutputStageResult
    {
        bool converted = false;
        dsp::StereoBiquad* pendingFilter = nullptr;
    };
    void RunSequencerAndNotes(const dsp::ProcessArgs& args, const dsp::ProcessArgs& context, Processor::EventQueue& events);
    void RunGlobalGenerators(const dsp::ProcessArgs& context);
    void RunSampleAndHold(const dsp::ProcessArgs& context);
    // The sample-and-hold's matrix source, and the destinations it reads: its input and its rate.
    static constexpr uint32_t kSampleAndHoldOutput = 19;
    static constexpr uint64_t kSampleAndHoldInputs = uint64_t(1) << 51 | uint64_t(1) << 29;
    // Where the rack wrote its outputs: into its last two channels (mFxChannels[6] and [7]), or
    // (wroteHost) straight into the host's two channels, times the master gain where scaled.
    struct RackResult
    {
        bool wroteHost = false;
        bool scaled = false;
    };
    // With gain (the settled master gain), the rack may write the host's channels (see RackResult).
    RackResult RunEffectRack(const dsp::ProcessArgs& args, const OutputStageResult& stage, const float* gain);
    void RunEffectSlotDisplays();
    float SourceDisplayValue(uint32_t source);
    void SetFxRateType(uint32_t slot, uint32_t midiSyncIndex, uint32_t rateTypeIndex, float plain);
    void SetGeneratorRateType(dsp::UnitModule& generator, float plain);
    // The master volume's target for the block; true when its smoother holds it already, so that
    // one gain scales the whole block.
    bool SetMasterVolumeTarget();
    // The host's channels from left and right (which may be them) times the master volume, unless
    // scaled already.
    void ApplyMasterVolume(const dsp::ProcessArgs& args, const float* left, const float* right, bool scaled);
    // inResting: a shortcut block after one that ran the whole step (see LumoDisplay.cpp).
    void RunDisplayStep(bool inResting);
    // The output into stream 0 (the mean of both channels).
    void WriteOutputStream(const dsp::ProcessArgs& args);
    void ShedOneVoice();
    // Silence (LumoSilence.cpp): whether the block may take the shortcut, the shortcut's block,
    // and the note after a full block of whether it kept silence settled.
    static bool SilenceShortcutFromEnvironment();
    bool SilenceHolds(const dsp::ProcessArgs& args, const dsp::ProcessArgs& context);
    void RunSilentBlock(const dsp::ProcessArgs& args, const dsp::ProcessArgs& context);
    void NoteSilence(const dsp::ProcessArgs& args);
    OutputStageResult RunVoicesAndOutputStages(const dsp::ProcessArgs& args, const dsp::ProcessArgs& context,
                                         const EventQueue& events);
    void RefreshMpeSources(const EventQueue& events);
    // Draws the line pictures again when what they show changed since they were last drawn.
    void DrawLineDisplays();
    // Sends the line pictures that changed since they were last sent to the interface; false when
    // the list had no room for one.
    bool PublishLineDisplays();
    // Sends each trace of the bank just filled that differs from the one last sent.
    void PublishTraces();
    // Sends the envelope feedback values of the display voice that changed since last sent: the
    // stage and stage position of both lines' four envelopes and the next point and position in
    // the segment of the functions the line envelopes run in their multi-point mode.
    void PublishEnvelopeFeedback();
    // Sends the playing position and output value of both LFOs that changed since last sent: the
    // global LFO's, or for an LFO running per voice the display voice's while it plays (position
    // 0, no position, otherwise).
    void PublishLfoFeedback();

    // Voices.
    ::Corvane::Lumo::MidiSynth::Voice* VoiceAt(uint32_t i) { return mSynth.VoiceAt(int(i)); }
    ::Corvane::Lumo::LumoVoice* DisplayVoice();
    LumoVVoice& VoiceModulators(uint32_t i) { return static_cast<LumoVVoice&>(*mSynth.VoiceAt(int(i))); }
    template <class F>
    void ForEachVoice(F&& f)
    {
        for (int i = 0; i < mSynth.VoiceCount(); ++i)
            f(static_cast<LumoVVoice&>(*mSynth.VoiceAt(i)));
    }
    // The active voice with the smallest start time among the voices in use; -1 when none.
    int OldestActiveVoice();
    // Stops voice i (fade or at once) and marks it free as the synth does.
    void StopVoice(int i, bool fade);
    void QueueSynthEvent(uint8_t status, uint8_t data1, uint8_t data2);
    void SetChannelSource(uint32_t channel, uint32_t source, float value);

    SyncRateTable mSyncRates;
    TuningTable mTuning;
    ::Corvane::Lumo::LumoSynth mSynth;
    dsp::LumoDAC mDac[3];
    std::vector<dsp::ModuleParam> mParams;
    bool mReady = false;
    bool mPresetLoading = false;
    float mSampleRate = 44100.0f;
    std::vector<float> mScratch;
    float* mScratchChannels[6] = {};
    OutputParameterList mOutputParameters;
    OutputPacketManager mOutputData;
    // Global generators: LFO1, LFO2, sample-and-hold, Combinate1..3 (voices hold their own).
    std::unique_ptr<LumoVLfo> mLfo[2];
    std::unique_ptr<dsp::SampleAndHold> mSampleAndHold;
    std::unique_ptr<dsp::Combinate> mCombinate[3];
    engine::ArpSeq<1u> mArpSeq;
    std::vector<float*> mInputBindings[8];
    std::vector<float*> mOutputBindings[8];
    dsp::LumoModulations mMatrix;
    alignas(16) float mDisplay[LumoParams::kNumDisplays][LumoParams::kDisplayFloats] = {};
    // The pictures last published to the interface: a picture is sent again only when it changed.
    alignas(16) float mPublishedDisplay[LumoParams::kNumDisplays][LumoParams::kDisplayFloats] = {};
    uint8_t mFeedback[LumoParams::kNumFeedbacks][3][LumoParams::kFeedbackBytes] = {};
    // The envelope feedback values last sent, in the order of PublishEnvelopeFeedback's list;
    // zero is the idle value of all.
    static constexpr uint32_t kEnvelopeFeedbacks = 28;
    float mPublishedEnvelopeFeedback[kEnvelopeFeedbacks] = {};
    // The LFO feedback values last sent: per LFO its position, then its value.
    float mPublishedLfoFeedback[2][2] = {};
    // What the line pictures were last drawn from: the line mode, the DCW amount each line's
    // pictures show and the waveform of each line's slots. Any setting written since (a custom
    // waveform's points among them) draws them again too.
    struct LinePictureInputs
    {
        int32_t mLineMode = -1;
        float mAmount[2] = {};
        uint32_t mWaveforms[4] = {};
        bool operator==(const LinePictureInputs& inOther) const
        {
            return mLineMode == inOther.mLineMode && mAmount[0] == inOther.mAmount[0] &&
                   mAmount[1] == inOther.mAmount[1] && std::equal(mWaveforms, mWaveforms + 4, inOther.mWaveforms);
        }
    };
    LinePictureInputs mDrawnLinePictures;
    bool mLinePicturesStale = true;
    // Drawn since the pictures were last sent.
    bool mLinePicturesUnsent = false;
    uint64_t mLinePictureDraws = 0;
    // The traces last sent, and whether each was sent since the interface showed.
    uint8_t mSentFeedback[LumoParams::kNumFeedbacks][LumoParams::kFeedbackBytes] = {};
    bool mFeedbackSent[LumoParams::kNumFeedbacks] = {};
    // The last shortcut block ran the whole display step: while the shortcut holds, nothing but
    // the traces' sources can move.
    bool mDisplayResting = false;
    bool mGuiVisible = false;
    uint32_t mDisplayCounter = 0;
    uint32_t mDisplayBank = 0;
    dsp::SmootherLPF mMasterVolume;
    // The master level last converted and its gain: a block at the same level converts nothing
    // (none, NaN, after a set-up or a load).
    float mMasterDecibels = NAN;
    float mMasterDecibelsGain = 1.0f;
    // The settled master gain handed to the rack for the block (it keeps the address).
    float mMasterGainNow = 1.0f;
    engine::FXContainer mFx;
    std::vector<float> mFxPool;
    float* mFxChannels[8] = {};
    std::vector<float*> mFxInputs;
    std::unique_ptr<engine::MtsEspClient> mMts;
    engine::CpuUsageLimiter mLimiter;
    std::unique_ptr<MtsMicroTuning> mMicroTuning;
    LimiterProbe mLimiterProbe{mLimiter};

    // The synth's per-channel voice lists as last seen, to notice voices joining a channel.
    struct ChannelVoices
    {
        size_t count = 0;
        int32_t voices[kNumVoices] = {};
    };
    ChannelVoices mSeenChannelVoices[16];

    bool mMpeEnabled = false;
    bool mMtsRetuningMode = false;
    float mNoiseLevel = 0.0f;
    int32_t mLineMode = 0;
    bool mWasPlaying = false;

    bool mSilenceShortcut = SilenceShortcutFromEnvironment();
    // A setting was written since the last block.
    bool mWritten = false;
    // Samples of settled silence rendered in full blocks just before this one.
    uint32_t mSettledSilence = 0;
    uint64_t mShortcutBlocks = 0;
    // The last block took the shortcut (a full block, or any reset of the settled silence, ends it).
    bool mShortcutHeld = false;
};

} // namespace Corvane::Processor
