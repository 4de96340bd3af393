/*
 * Declares the parameters of an arpeggiator and step sequencer around the clock module it
 * contains, and puts its lanes back to their start. The constructor works in stages that must keep
 * their order: names first, then ranges, then starting values, with the later stages finding
 * parameters by index. ApplyProductSettings afterwards replaces some of those ranges and rewrites
 * some values. On a reset, Initialize has ResetPositions restart the clock and read lane lengths
 * and dividers back from the parameters, then sets mFlushAll if any note list still holds notes.
 */
#include "engine/modulation/ArpSeq.h"

#include <string>

namespace Corvane::engine {

using namespace ArpParam;
using dsp::ModuleParam;

namespace {

constexpr auto kLinear = MappingTools::PotardMappingType::Linear;

struct OwnDeclaration
{
    const char* name;
    int kind; // 0 plain, 1 stepped, 2 linear, 3 exponential
    float a;  // stepped: count; ranges: minimum
    float b;  // stepped: first value; ranges: maximum
};

// Numbered("Random", 3, "_Amount") gives "Random3_Amount". The std::string in the middle is what
// makes + join text here rather than add to a pointer.
std::string Numbered(const char* prefix, uint32_t n, const char* suffix = "")
{
    return prefix + std::to_string(n) + suffix;
}

} // namespace

ArpSeq<1u>::ArpSeq(uint32_t seed) : dsp::ModuleContainer<ArpSeqPhaseHelper>("ArpSeq", 2, 0), mRandom(seed)
{
    // The clock: retriggered loop following the song position, rate from row 0 once per block,
    // six note values from 1/2 to 1/64.
    auto& clock = Clock();
    // The qualified calls go straight to UnitModule's setter, past any override in the clock's
    // class, and raise the clock's changed flags if the value differs.
    clock.UnitModule::SetParameterPlainValue(dsp::IGenerator::kMode, 1.0f);
    clock.UnitModule::SetParameterPlainValue(dsp::IGenerator::kSppHardFollow, 1.0f);
    clock.mRateModMode = 2;
    clock.mRateModRow = 0;
    clock.SetStepTables({0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f}, {});

    // The names below must be added in the order of the ArpParam indices, because all later code
    // reaches a parameter by index and not by name. A name inserted in the wrong place would shift
    // the ranges and values of those after it.
    mOwnParams.reserve(Count);
    auto add = [&](const std::string& name) { AddOwnParameter(ModuleParam(name)); };
    const char* names[] = {"ArpSeqMode", "ArpMode", "PlayMode", "PlaybackMode", "AllowDuplicatedNotes", "GateClockOut",
                           "GateStartOut", "Hold", "PitchScale", "PitchScaleTranspose", "UserScale"};
    for (const char* n : names)
        add(n);
    for (uint32_t k = 1; k <= 12; ++k)
        add(Numbered("UserScaleWeight", k));
    for (const char* n : {"VelocityAmount", "PolyRhythm", "Realign", "RealignFeedback"})
        add(n);
    for (uint32_t k = 1; k <= 6; ++k)
        add(Numbered("SeqLength", k));
    for (const char* n : {"Randomize", "Apply", "RandomizeRate", "RandomizeMode"})
        add(n);
    for (uint32_t k = 1; k <= 6; ++k)
        add(Numbered("Random", k, "_Amount"));
    for (uint32_t k = 1; k <= 6; ++k)
        add(Numbered("ClockDivider", k));
    for (uint32_t k = 1; k <= 6; ++k)
        add(Numbered("CurrentStep", k));
    for (uint32_t k = 1; k <= 6; ++k)
        add(Numbered("Generate", k));
    for (const char* n : {"Pitch1", "PitchDev1", "Octave1", "OctaveDev1", "Velocity1", "VelocityDev1", "TrigProba1",
                          "TrigProbaDev1", "GateLength1", "GateLengthDev1", "Slide1", "SlideDev1", "OctaveRepeat",
                          "ColumnLocked1", "Chord1", "OnOff1", "CurrentStepIsOn", "StepOnOffRandom", "ScaleLock",
                          "Spread", "PitchGen1", "ClearPitch", "ClearRandomize", "SequenceLoading", "RepeatCycles"})
        add(n);

    // A stepped parameter takes count values from first, one apart: ArpMode with 7 and 0 covers 0
    // to 6, the values of ArpPattern.
    auto stepped = [&](uint32_t j, uint32_t count, float first) { Own(j).DeclareStepped(count, first, 1.0f); };
    auto linear = [&](uint32_t j, float lo, float hi) { Own(j).DeclareMapped(kLinear, false, lo, hi, 1.0f, 0.5f); };
    stepped(ArpSeqMode, 3, 0);
    stepped(ArpMode, 7, 0);
    stepped(PlayMode, 3, 0);
    stepped(PlaybackMode, 4, 0);
    stepped(AllowDuplicatedNotes, 2, 0);
    stepped(Hold, 2, 0);
    stepped(PitchScale, 27, 0);
    stepped(UserScale, 4096, 0);
    for (uint32_t k = 0; k < 12; ++k)
        stepped(UserScaleWeight1 + k, 6, 1);
    stepped(PolyRhythm, 2, 0);
    stepped(Realign, 6, 0);
    for (uint32_t k = 0; k < 6; ++k)
    {
        // A count of 1 leaves a single value, so each lane starts out with length 1, and its
        // current step can only be 0.
        stepped(SeqLength1 + k, 1, 1);
        stepped(ClockDivider1 + k, 16, 1);
        stepped(CurrentStep1 + k, 1, 0);
    }
    stepped(Randomize, 2, 0);
    stepped(Apply, 2, 0);
    stepped(RandomizeRate, 9, 0);
    stepped(RandomizeMode, 2, 0);
    stepped(Pitch1, 12, 0);
    for (uint32_t j : {PitchDev1, Octave1, OctaveDev1, VelocityDev1, TrigProbaDev1, GateLengthDev1, SlideDev1})
        linear(j, -1.0f, 1.0f);
    // 127 values from 1 give 1 to 127. Zero is left out; in MIDI a note-on with velocity 0 means
    // note-off.
    stepped(Velocity1, 127, 1);
    // The gate is re-declared by the product settings; until then an exponential 0.05..4 steps.
    Own(GateLength1).DeclareMapped(MappingTools::PotardMappingType::Exp, false, 0.05f, 4.0f, 1.0f, 0.5f);
    stepped(OctaveRepeat, 4, 1);
    stepped(CurrentStepIsOn, 2, 0);
    linear(Spread, 0.0f, 0.6f);
    stepped(PitchGen1, 12, 0);
    stepped(SequenceLoading, 2, 0);
    stepped(RepeatCycles, 7, 0);

    // These four store the plain value and its state directly in the parameter, so no mapping is
    // applied and no changed flag is raised. Chord1 and OnOff1 have no range declared above.
    Own(AllowDuplicatedNotes).mPlain = 1.0f;
    Own(AllowDuplicatedNotes).mValueState = ModuleParam::kPlainSet;
    Own(Chord1).mPlain = 0.0f;
    Own(Chord1).mValueState = ModuleParam::kPlainSet;
    Own(OnOff1).mPlain = 1.0f;
    Own(OnOff1).mValueState = ModuleParam::kPlainSet;
    Own(Octave1).mPlain = 0.0f;
    Own(Octave1).mValueState = ModuleParam::kPlainSet;
    // Values follow the ranges because a normalized value gets its plain meaning from the declared
    // mapping: 0 on a clock divider is the lowest of 1 to 16, and 0 on OctaveRepeat is 1.
    WritePlain(PlaybackMode, 0.0f);
    WritePlain(RandomizeMode, 0.0f);
    WriteNorm(VelocityAmount, 1.0f);
    for (uint32_t k = 0; k < 6; ++k)
    {
        WriteNorm(SeqLength1 + k, 1.0f);
        WriteNorm(ClockDivider1 + k, 0.0f);
    }
    WriteNorm(OctaveRepeat, 0.0f);
    WriteNorm(TrigProba1, 1.0f);
}

void ArpSeq<1u>::ApplyProductSettings()
{
    Clock().mParams[dsp::IGenerator::kRateUnSynced].DeclareMapped(MappingTools::PotardMappingType::X, false, 0.1f,
                                                                   50.0f, 5.0f, 0.5f);
    // DeclareMapped acts on the parameter alone, so both flags are raised by hand for the clock to
    // see the new range.
    Clock().mChanged[dsp::IGenerator::kRateUnSynced] = 1;
    Clock().mAnyChanged = true;
    // Narrows the mode from three values to two, 0 and 1. The Declare calls here take an index
    // offset by kOwnBase, while WritePlain and Own take the bare ArpParam index.
    DeclareSteppedParameter(kOwnBase + ArpSeqMode, 2, 0.0f, 1.0f);
    mHoldNeedsMode = 1;
    for (uint32_t k = 0; k < 6; ++k)
    {
        WritePlain(CurrentStep1 + k, 0.0f);
        WritePlain(SeqLength1 + k, 1.0f);
    }
    WritePlain(TrigProba1, 1.0f);
    // Replaces the provisional gate range from the constructor.
    DeclareGateRange(kOwnBase + GateLength1);
    WritePlain(Velocity1, 99.0f);
    WritePlain(Octave1, 0.0f);
}

void ArpSeq<1u>::Configure(uint32_t, float) {}

void ArpSeq<1u>::Initialize(bool)
{
    ResetPositions();
    // The lists are not cleared here: if the pool, the sounding notes or the held keys have
    // entries, mFlushAll is left set to deal with them, and with all three empty it is cleared.
    const bool listsBusy = !mNotePool.Empty() || !mSounding.Empty();
    mFlushAll = listsBusy || !mHeldKeys.Empty();
    mNoteOnCounter = 0;
}

uint32_t ArpSeq<1u>::LaneLength(uint32_t lane)
{
    // In mode 1 lane 0 walks the arpeggio pattern instead of a sequence, so its length follows the
    // notes: four expanded notes in kArpUpDown give 6. PatternLength works this out without
    // building the order.
    if (lane == 0 && mMode == 1)
        return ArpOrder::PatternLength(mExpandedPool.Count(), mArpMode);
    // Without polyrhythm every lane shares the first lane's length.
    return uint32_t(Plain(mPolyRhythm ? SeqLength1 + lane : SeqLength1));
}

void ArpSeq<1u>::ResetPositions()
{
    // A falling then rising gate restarts the clock.
    SetParameterValue(dsp::IGenerator::kGateIn, 0.0f);
    SetParameterValue(dsp::IGenerator::kGateIn, 1.0f);
    mPositionsReset = true;
    const bool backward = int32_t(Plain(PlaybackMode)) == 1;
    for (uint32_t lane = 0; lane < kLanes; ++lane)
    {
        if (lane == 0 && mMode == 1)
            mLanePos[0] = mNotePool.Count() - 1u; // the next move wraps to entry 0
        else
        {
            // A lane is parked just outside its first step, so that the next move lands on it.
            // With length 8, forward play starts at 7 and wraps to 0, while backward play starts
            // at 8 and steps down to 7.
            const uint32_t length = uint32_t(Plain(lane > 0 && mPolyRhythm ? SeqLength1 + lane : SeqLength1));
            if (backward)
                mLanePos[lane] = length;
            else
            {
                mLaneForward[lane] = 1;
                mLanePos[lane] = length - 1u;
            }
        }
        mLaneJustReset[lane] = 1;
        // The tick count starts one below the divider, so 4 gives 3 and 1 gives 0. The realign and
        // randomize counters below start at the end of their periods in the same way.
        mLaneTicks[lane] = int32_t(Plain(ClockDivider1 + lane)) - 1;
    }
    mStepPhase = 0.0f;
    mRealignCount = mRealignLength - 1u;
    mRandomizeCount = mRandomizePeriod - 1u;
    mStartPending = true;
    mLastCycle = 0.0f;
}

} // namespace Corvane::engine
