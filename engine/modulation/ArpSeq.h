#pragma once
// The arpeggiator. It sits in front of the voice pool: each block it takes the incoming MIDI
// events and writes the note events the voices play. Off, it passes note-ons and note-offs
// through (the lists still follow the keys); on, it collects the held keys into a note pool and
// plays them on its clock in one of seven orders, over 1..4 octaves, with hold, gate length,
// trigger probability, chords and random variation of the step's values.
//
// This engine builds exactly one instance with ONE step: every per-step parameter exists once
// (its name ends in "1"). Index space: 0..13 the clock generator's parameters, 14..99 the
// arpeggiator's own parameters 0..85 (own index = container index - 14).
//
// Threads: audio thread only (parameters arrive between blocks on the same thread). All lists
// are fixed arrays; the block path allocates nothing.

#include "engine/framework/ModuleContainer.h"
#include "engine/modulation/ArpNoteList.h"
#include "engine/modulation/ArpOrder.h"
#include "engine/modulation/ArpSeqPhaseHelper.h"
#include "engine/modulation/ScaleTable.h"
#include "engine/modulation/XorShift32.h"

namespace Corvane::engine {

namespace ArpParam {
// Own parameter numbers (add kOwnBase for the container index).
enum : uint32_t
{
    ArpSeqMode = 0,
    ArpMode,
    PlayMode,
    PlaybackMode,
    AllowDuplicatedNotes,
    GateClockOut,
    GateStartOut,
    Hold,
    PitchScale,
    PitchScaleTranspose,
    UserScale,
    UserScaleWeight1, // .. 12
    VelocityAmount = UserScaleWeight1 + 12,
    PolyRhythm,
    Realign,
    RealignFeedback,
    SeqLength1, // .. 6
    Randomize = SeqLength1 + 6,
    Apply,
    RandomizeRate,
    RandomizeMode,
    Random1Amount, // .. 6
    ClockDivider1 = Random1Amount + 6,
    CurrentStep1 = ClockDivider1 + 6,
    Generate1 = CurrentStep1 + 6,
    Pitch1 = Generate1 + 6,
    PitchDev1,
    Octave1,
    OctaveDev1,
    Velocity1,
    VelocityDev1,
    TrigProba1,
    TrigProbaDev1,
    GateLength1,
    GateLengthDev1,
    Slide1,
    SlideDev1,
    OctaveRepeat,
    ColumnLocked1,
    Chord1,
    OnOff1,
    CurrentStepIsOn,
    StepOnOffRandom,
    ScaleLock,
    Spread,
    PitchGen1,
    ClearPitch,
    ClearRandomize,
    SequenceLoading,
    RepeatCycles,
    Count
};
static_assert(Count == 86);
} // namespace ArpParam

template <unsigned Steps>
class ArpSeq;

template <>
class ArpSeq<1u> : public dsp::ModuleContainer<ArpSeqPhaseHelper>
{
public:
    static constexpr uint32_t kOwnBase = dsp::IGenerator::kBaseParamCount; // 14
    static constexpr uint32_t kLanes = 6;
    static constexpr uint32_t kOrderCapacity = ArpOrder::kCapacity;

    // seed 0: from the clock.
    explicit ArpSeq(uint32_t seed = 0);

    // The settings that make this product's arpeggiator (the engine applies them once after
    // construction): clock rate 0.1..50 Hz on a power-5 curve, two modes, Hold only while on,
    // lane lengths 1, gate range 0.06..1, lane velocity 99.
    void ApplyProductSettings();

    void Configure(uint32_t blockSize, float sampleRate) override;
    void Initialize(bool flag) override;
    bool PreProcess(const dsp::ProcessArgs& args) override;
    void Process(const dsp::ProcessArgs& args) override;
    // Every parameter write, from outside or from the arpeggiator itself, ends a settled idle run.
    bool SetParameterValue(uint32_t p, float x) override;
    bool SetParameterPlainValue(uint32_t p, float v) override;
    // A block that would change nothing, so its runner may leave it out: the last block was idle,
    // its set-up step had nothing to do and it wrote nothing, no parameter was written since, the
    // module was not reset, no note arrives, no transpose row is live and the transport is as it
    // was. (Every pending flag is clear after a block and set again only by a parameter write or a
    // reset, which writes the clock's gate.)
    bool CanLeaveOutBlock(const dsp::ProcessArgs& args) const;

    void ResetPositions();
    void SeedRandom(uint32_t seed) { mRandom.Seed(seed); }

    ArpSeqPhaseHelper& Clock() { return Child<0>(); }

    // Own parameter helpers.
    dsp::ModuleParam& Own(uint32_t j) { return mOwnParams[j]; }
    float Plain(uint32_t j) { return mOwnParams[j].GetValue(); }
    float Norm(uint32_t j) { return mOwnParams[j].GetNormalizedValue(); }
    bool Changed(uint32_t j) const { return mOwnChanged[j] != 0; }
    void WritePlain(uint32_t j, float v) { SetParameterPlainValue(kOwnBase + j, v); }
    void WriteNorm(uint32_t j, float v) { SetParameterValue(kOwnBase + j, v); }

    // Note lists.
    ArpNoteList mHeldKeys;
    ArpNoteList mNotePool;
    ArpNoteList mSounding;
    ArpNoteList mExpandedPool;
    ArpOrder mArpOrder;

    // Lanes: 0 pitch, 1 octave, 2 velocity, 3 trigger, 4 gate length, 5 slide.
    uint32_t mLanePos[kLanes] = {};
    int32_t mLaneTicks[kLanes] = {};
    uint8_t mLaneForward[kLanes] = {1, 1, 1, 1, 1, 1};
    uint8_t mLaneJustReset[kLanes] = {};
    float mGenerated[kLanes] = {};

    int32_t mTickCount = -1;
    uint32_t mCycleCount = 0;
    uint32_t mRepeatLimit = 4294967295u;
    bool mStopped = false;
    uint32_t mRealignLength = 0;
    uint32_t mRealignCount = 0;
    bool mRealignWrap = false;
    uint32_t mRandomizePeriod = 0;
    uint32_t mRandomizeCount = 0;
    float mStepPhase = 0.0f;
    float mLastCycle = 0.0f;
    bool mTriggerEveryTick = false;
    bool mStartPending = false;
    bool mStartPulse = false;
    uint8_t mLastTransport = 0;

    int32_t mMode = 1;
    int32_t mArpMode = 2;
    int32_t mPlayMode = 2;
    int32_t mNoteOnCounter = 0;
    bool mPolyRhythm = false;
    bool mHoldActive = false;
    uint32_t mHoldNeedsMode = 0;

    bool mModeTurnedOn = false;
    bool mModeTurnedOff = false;
    bool mReleaseLatched = false;
    bool mFlushAll = false;
    bool mPositionsReset = false;

    ScaleTable mScale;
    float mPitchProb[12] = {};
    float mPitchCdf[12] = {};
    float mPitchBase = 0.0f;
    float mPitchGen = 0.0f;
    float mPitchBaseQ = 0.0f;
    float mPitchGenQ = 0.0f;
    float mPitchDev = 0.0f;
    float mPitchDevQ = 0.0f;
    float mPitchOut = 0.0f;
    bool mWeightsChanged = false;
    bool mOnOff[2] = {true, true};
    float mOnOffRandomPick = 0.0f;
    bool mLoading = false;
    dsp::XorShift32 mRandom;

private:
    // Parameter reactions and generation.
    void SelectScale();
    void RecomputePitch(float transpose);
    void WritePitchBack();
    void GeneratePitch(const dsp::ProcessArgs& args);
    void GenerateLane(uint32_t lane, const dsp::ProcessArgs& args);
    void RegenerateAll(const dsp::ProcessArgs& args);
    void UpdateGenerated(const dsp::ProcessArgs& args);
    bool PickedOnOff();
    float Transpose(const dsp::ProcessArgs& args);

    // Note input, clock and output.
    void Emit(const dsp::ProcessArgs& args, uint8_t status, uint8_t d1, uint8_t d2);
    void RebuildExpandedPool();
    void NoteOn(const dsp::ProcessArgs& args, uint8_t note, uint8_t channel, uint8_t velocity);
    void NoteOff(const dsp::ProcessArgs& args, uint8_t note, uint8_t channel);
    void RunClock(const dsp::ProcessArgs& args);
    void AdvanceLanes(uint32_t ticks, bool& triggerMoved);
    void StepDecision(const dsp::ProcessArgs& args, bool triggerMoved);
    uint32_t LaneLength(uint32_t lane);
    void Idle(const dsp::ProcessArgs& args);
    // WritePlain of a value an idle block writes every time: skipped while the parameter still
    // holds exactly what the same write left there (no changed flag, no link, both of its values
    // current and untouched since), as writing it again would change nothing. The idle outputs'
    // value curves are fixed at construction, so the same write always leaves the same values.
    // Returns whether it wrote.
    bool WriteSteady(uint32_t j, float v);

    struct SteadyWrite
    {
        uint32_t plain = 0, normalized = 0; // bit patterns the last write left
        bool valid = false;
    };
    SteadyWrite mSteady[ArpParam::Count];

    // The last block's set-up step had nothing to do, it ran Idle and wrote nothing, and no
    // parameter has been written since.
    bool mIdleSettled = false;
    // This block's set-up step had nothing to do.
    bool mSetUpQuiet = false;
    bool mRestorePending = false;
    bool mPitchRefreshPending = false;
    bool mPitchWrittenBack = false;
    bool mTransposeWasLive = false;
};

} // namespace Corvane::engine
