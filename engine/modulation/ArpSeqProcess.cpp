// Note input, step clock and note output of the arpeggiator.
#include "engine/modulation/ArpSeq.h"

#include "processorsdk/EventQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::engine {

using namespace ArpParam;

// Events carry no sample offset here, so the order of calls is what puts a note-off ahead of the
// note-on that replaces it.
void ArpSeq<1u>::Emit(const dsp::ProcessArgs& args, uint8_t status, uint8_t d1, uint8_t d2)
{
    // A full output list drops the event; the bookkeeping goes on regardless.
    if (args.mOutputEvents != nullptr)
        args.mOutputEvents->PushMidi(status, d1, d2);
}

// Must follow a change to the note pool or the octave count, because StepDecision picks from this
// copy. Keys 60 and 64 over two octaves give 60, 64, 72, 76.
void ArpSeq<1u>::RebuildExpandedPool()
{
    mExpandedPool.Clear();
    const auto octaves = uint32_t(std::clamp(Plain(OctaveRepeat), 1.0f, 4.0f));
    for (uint32_t k = 0; k < octaves; ++k)
        for (uint32_t i = 0; i < mNotePool.Count(); ++i)
        {
            ArpNote n = mNotePool[i];
            // The highest possible result is 127 + 36 = 163, which fits the byte. Copies above 127
            // stay in the list, and StepDecision skips the step if the final note is still out of
            // range.
            n.note = uint8_t(n.note + 12 * k);
            n.order = 0;
            n.gateLeft = 0.0f;
            mExpandedPool.Append(n);
            if (mExpandedPool.Count() == ArpNoteList::kCapacity)
                return;
        }
}

void ArpSeq<1u>::NoteOn(const dsp::ProcessArgs& args, uint8_t note, uint8_t channel, uint8_t velocity)
{
    if (mHeldKeys.Empty())
    {
        if (mNotePool.Empty())
        {
            mNoteOnCounter = 0;
            mStopped = false;
        }
        // The first key after a full release starts a new held chord. The old latched notes are
        // removed later in Process; the new key survives because its order stamp is found among
        // the held keys.
        if (mHoldActive && mMode != 0)
        {
            mReleaseLatched = true;
            mStopped = false;
        }
    }
    bool arpeggiate = mMode != 0;
    if (mMode == 0)
    {
        // In the block that turns the arpeggiator off, Process sends the whole pool after the
        // input events. Passing this note-on through as well would start it twice.
        const bool waitingForResend = mModeTurnedOff && !mFlushAll;
        if (!waitingForResend)
            Emit(args, uint8_t(0x90 | channel), note, velocity);
        else if (mNotePool.Empty())
            arpeggiate = true;
    }
    if (arpeggiate && mNotePool.Empty())
        ResetPositions();
    mNoteOnCounter += 1;

    ArpNote entry;
    entry.note = note;
    entry.velocity = velocity;
    entry.channel = channel;
    entry.order = mNoteOnCounter;
    const int existing = Plain(AllowDuplicatedNotes) > 0.5f ? -1 : mNotePool.Find(note, channel);
    // A repeated key refreshes its pool entry instead of adding a second one. The new stamp ties
    // the entry to the latest press, which is what the release of latched notes compares.
    if (existing >= 0)
    {
        mNotePool[uint32_t(existing)].velocity = velocity;
        mNotePool[uint32_t(existing)].order = mNoteOnCounter;
    }
    else
        mNotePool.Append(entry);
    mHeldKeys.Append(entry);
    RebuildExpandedPool();
}

void ArpSeq<1u>::NoteOff(const dsp::ProcessArgs& args, uint8_t note, uint8_t channel)
{
    int32_t stamp = 0;
    const int held = mHeldKeys.Find(note, channel);
    if (held >= 0)
    {
        stamp = mHeldKeys[uint32_t(held)].order;
        mHeldKeys.Remove(uint32_t(held));
        // The pool keeps the note while hold is active. With the arpeggiator off its note-off is
        // postponed too, until Process handles mReleaseLatched.
        if (mHoldActive)
            return;
    }
    const int pooled = mNotePool.Find(note, channel, stamp);
    if (pooled >= 0)
        mNotePool.Remove(uint32_t(pooled));
    RebuildExpandedPool();
    // With the arpeggiator on no event is sent here, as its sounding notes end by their gate.
    if (mMode == 0)
        Emit(args, uint8_t(0x80 | channel), note, 0);
}

bool ArpSeq<1u>::SetParameterValue(uint32_t p, float x)
{
    // Idle's own writes pass through these two overrides as well, which is why it sets
    // mIdleSettled after them.
    mIdleSettled = false;
    return ModuleContainer::SetParameterValue(p, x);
}

bool ArpSeq<1u>::SetParameterPlainValue(uint32_t p, float v)
{
    mIdleSettled = false;
    return ModuleContainer::SetParameterPlainValue(p, v);
}

bool ArpSeq<1u>::CanLeaveOutBlock(const dsp::ProcessArgs& args) const
{
    if (!mIdleSettled || mModuleChanged || args.mPlaying != mLastTransport || dsp::IsInputModulated(args, 1))
        return false;
    if (args.mInputEvents != nullptr)
    {
        const auto& in = *args.mInputEvents;
        const uint32_t count = std::min(in.mCount, Processor::kEventQueueCapacity);
        // This filter has to accept the same status bytes as the input loop in Process; a note
        // missed here would be lost with the skipped block.
        for (uint32_t e = 0; e < count; ++e)
            if (in.mEvents[e].mType == Processor::QueuedEventType::kMidi && in.mEvents[e].mBytes[0] >= 0x80 &&
                in.mEvents[e].mBytes[0] <= 0x9F)
                return false;
    }
    return true;
}

// The order of the stages matters: old pass-through notes end before new input is read, latched
// notes are dropped before the pool is sent again, and gates are checked after the clock has
// moved.
void ArpSeq<1u>::Process(const dsp::ProcessArgs& args)
{
    if (mModeTurnedOn || mFlushAll)
    {
        // While the arpeggiator was off these notes went straight to the voices. Without their
        // note-offs they would go on sounding under the arpeggio.
        for (uint32_t i = 0; i < mNotePool.Count(); ++i)
            Emit(args, uint8_t(0x80 | mNotePool[i].channel), mNotePool[i].note, 0);
        if (mFlushAll)
        {
            mNotePool.Clear();
            mHeldKeys.Clear();
            mExpandedPool.Clear();
        }
        mModeTurnedOn = false;
    }

    if (args.mInputEvents != nullptr)
    {
        const auto& in = *args.mInputEvents;
        const uint32_t count = std::min(in.mCount, Processor::kEventQueueCapacity);
        for (uint32_t e = 0; e < count; ++e)
        {
            const auto& ev = in.mEvents[e];
            if (ev.mType != Processor::QueuedEventType::kMidi)
                continue;
            const uint8_t status = ev.mBytes[0];
            if (status < 0x80 || status > 0x9F)
                continue;
            const uint8_t channel = status & 0x0F;
            const uint8_t note = ev.mBytes[1] & 0x7F;
            const uint8_t velocity = ev.mBytes[2] & 0x7F;
            // By MIDI convention a note-on with velocity 0 is a note-off.
            if ((status & 0xF0) == 0x90 && velocity > 0)
                NoteOn(args, note, channel, velocity);
            else
                NoteOff(args, note, channel);
        }
    }

    // Placed ahead of RunClock, so it ends notes from earlier blocks and leaves alone those
    // started in this one.
    if (mPositionsReset || mFlushAll)
    {
        for (uint32_t i = 0; i < mSounding.Count(); ++i)
            Emit(args, uint8_t(0x80 | mSounding[i].channel), mSounding[i].note, 0);
        mSounding.Clear();
        mPositionsReset = false;
    }

    if (mReleaseLatched)
    {
        // The index does not move after a removal, because another entry may now occupy that
        // position.
        for (uint32_t i = 0; i < mNotePool.Count();)
        {
            const ArpNote& n = mNotePool[i];
            // The order stamp is part of the match, so an older entry is not kept merely because
            // the same key was pressed again later.
            if (mHeldKeys.Find(n.note, n.channel, n.order) >= 0)
            {
                ++i;
                continue;
            }
            if (mMode == 0)
                Emit(args, uint8_t(0x80 | n.channel), n.note, 0);
            mNotePool.Remove(i);
        }
        RebuildExpandedPool();
        mReleaseLatched = false;
    }

    // Latched notes are already gone at this point, so what restarts is the set of keys still
    // down, with their own velocities.
    if (mModeTurnedOff && !mFlushAll && !mNotePool.Empty())
        for (uint32_t i = 0; i < mNotePool.Count(); ++i)
            Emit(args, uint8_t(0x90 | mNotePool[i].channel), mNotePool[i].note, mNotePool[i].velocity);
    mModeTurnedOff = false;
    mFlushAll = false;

    // Sounding notes keep the clock running even with the mode off or the pool empty; otherwise
    // their gates would not advance and they would hang.
    const bool clockRuns = !mSounding.Empty() || (mMode != 0 && !mNotePool.Empty() && !mStopped);
    if (!clockRuns)
    {
        Idle(args);
        return;
    }
    RunClock(args);

    // Gate ends: a note whose remaining gate is not above the step phase stops.
    for (uint32_t i = 0; i < mSounding.Count();)
    {
        // Gates are counted in steps. A gate of 0.5 ends in the first block whose final phase
        // reaches 0.5. A gate of 1 outlasts its step, drops to 0 at the next tick and ends there.
        // A removed entry leaves the index in place.
        if (mSounding[i].gateLeft <= mStepPhase)
        {
            Emit(args, uint8_t(0x80 | mSounding[i].channel), mSounding[i].note, 0);
            mSounding.Remove(i);
        }
        else
            ++i;
    }
    // High during the first half of a step, low during the second.
    WritePlain(GateClockOut, mStepPhase <= 0.5f ? 1.0f : 0.0f);
}

namespace {

// Comparing bit patterns tells 0 from -0 and lets a NaN equal itself, which a float comparison
// would not.
uint32_t Bits(float x)
{
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

} // namespace

bool ArpSeq<1u>::WriteSteady(uint32_t j, float v)
{
    const dsp::ModuleParam& p = mOwnParams[j];
    SteadyWrite& last = mSteady[j];
    if (last.valid && mOwnChanged[j] == 0 && mLinks[j].empty() && p.mValueState == dsp::ModuleParam::kBothCurrent &&
        last.plain == Bits(v) && Bits(p.mPlain) == last.plain && Bits(p.mNormalized) == last.normalized)
        return false;
    WritePlain(j, v);
    // Read after the write, since p refers to the live parameter. If either of its two forms is
    // not current, the record stays invalid and the next call writes again.
    last = {Bits(p.mPlain), Bits(p.mNormalized), p.mValueState == dsp::ModuleParam::kBothCurrent};
    return true;
}

void ArpSeq<1u>::Idle(const dsp::ProcessArgs& args)
{
    const bool backward = int32_t(Plain(PlaybackMode)) == 1;
    bool wrote = false;
    for (uint32_t lane = 0; lane < kLanes; ++lane)
    {
        const float length = Plain(lane > 0 && mPolyRhythm ? SeqLength1 + lane : SeqLength1);
        // The compound assignment does not short-circuit, so the remaining writes still happen
        // after one has reported true. Backward playback rests on the last step: a length of 4
        // shows 3, while the other modes show -1.
        wrote |= WriteSteady(CurrentStep1 + lane, backward ? length - 1.0f : -1.0f);
    }
    wrote |= WriteSteady(RealignFeedback, 0.0f);
    wrote |= WriteSteady(GateClockOut, 0.0f);
    wrote |= WriteSteady(GateStartOut, 0.0f);
    wrote |= WriteSteady(CurrentStepIsOn, 0.0f);
    // Evaluated after the writes, since each of them clears the flag, and before mLastTransport is
    // updated, so a block with a transport change does not count as settled.
    mIdleSettled = mSetUpQuiet && !wrote && args.mPlaying == mLastTransport;
    if (args.mPlaying != mLastTransport)
    {
        // Let the clock follow a transport start or stop.
        dsp::ProcessArgs clockArgs = args;
        clockArgs.mNumInputs = std::min<uint32_t>(args.mNumInputs, 1);
        clockArgs.mNumOutputs = 0;
        clockArgs.mOutputs = nullptr;
        dsp::RunModule(Clock(), clockArgs);
        mLastTransport = args.mPlaying;
    }
    // Starting at -1 makes the first tick count as step 0. Clearing the cycle count gives the next
    // run its full number of repeats.
    mTickCount = -1;
    mCycleCount = 0;
}

// Runs the clock for the block and reduces its buffers to a tick count, the final phase and the
// final cycle. However many ticks the block holds, at most one step decision follows.
void ArpSeq<1u>::RunClock(const dsp::ProcessArgs& args)
{
    dsp::ProcessArgs clockArgs = args;
    clockArgs.mNumInputs = std::min<uint32_t>(args.mNumInputs, 1);
    clockArgs.mNumOutputs = 0;
    clockArgs.mOutputs = nullptr;
    dsp::RunModule(Clock(), clockArgs);

    auto& clock = Clock();
    const uint32_t n = std::min(args.mNumSamples, clock.mBufferLength);
    bool realignWrapped = false;
    if (n > 0)
    {
        mLastCycle = clock.mCycleBuffer[n - 1];
        uint32_t ticks = 0;
        for (uint32_t i = 0; i < n; ++i)
            ticks += clock.mTriggerBuffer[i] > 0.0f ? 1u : 0u;
        mStepPhase = clock.mPhaseBuffer[n - 1];
        if (ticks > 0)
        {
            // Must come before StepDecision, or a note started at this tick would lose a step of
            // its gate at once.
            for (uint32_t i = 0; i < mSounding.Count(); ++i)
                mSounding[i].gateLeft -= 1.0f;
            mTickCount += int32_t(ticks);
            const auto len = int32_t(Plain(SeqLength1));
            // With length 1 the first tick brings the count to 0 and the second to 1, which
            // completes a cycle. A repeat limit of 1 thus plays one step and stops at the second
            // tick.
            if (mTickCount - len >= 0)
            {
                mTickCount -= len;
                mCycleCount += 1;
            }
            mStopped = mCycleCount >= mRepeatLimit;
            if (!mStopped && mMode != 0 && !mNotePool.Empty())
            {
                if (mRealignLength != 0 && !mRealignWrap)
                {
                    // With a length of 4 and a count of 3, one more tick gives 4: the wrap is set,
                    // the count returns to 0 and the feedback shows 0.
                    const uint32_t t = ticks + mRealignCount;
                    mRealignWrap = t >= mRealignLength;
                    mRealignCount = t % mRealignLength;
                    WritePlain(RealignFeedback, float(t % mRealignLength) / float(mRealignLength));
                }
                bool triggerMoved = false;
                AdvanceLanes(ticks, triggerMoved);
                // Kept for GateStartOut below, because the member is cleared once the lanes have
                // used it.
                realignWrapped = mRealignWrap;
                mRealignWrap = false;
                if (mRandomizePeriod != 0)
                {
                    const uint32_t t = ticks + mRandomizeCount;
                    mRandomizeCount = t % mRandomizePeriod;
                    if (t >= mRandomizePeriod)
                    {
                        // PreProcess has already run for this block, so the new values must be
                        // carried into mGenerated here for the coming step to play them.
                        RegenerateAll(args);
                        UpdateGenerated(args);
                    }
                }
                StepDecision(args, triggerMoved);
            }
            if (mStartPending && mLanePos[0] == 0)
            {
                mStartPending = false;
                mStartPulse = true;
            }
        }
    }
    // Written in each running block, so a start pulse lasts for one block and is then overwritten
    // with 0.
    WritePlain(GateStartOut, (realignWrapped || mStartPulse) ? 1.0f : 0.0f);
    mStartPulse = false;
}

void ArpSeq<1u>::AdvanceLanes(uint32_t ticks, bool& triggerMoved)
{
    const auto playback = int32_t(Plain(PlaybackMode));
    bool randomDrawn = false;
    uint32_t sharedRandom = 0;
    for (uint32_t lane = 0; lane < kLanes; ++lane)
    {
        const auto d = int32_t(std::max(1.0f, Plain(ClockDivider1 + lane)));
        // Ticks left from earlier blocks are added before dividing. With divider 4, 3 ticks left
        // and 2 new ones, the lane moves 1 step and keeps 1 tick.
        const int32_t a = mLaneTicks[lane] + int32_t(ticks);
        mLaneTicks[lane] = mRealignWrap ? 0 : a % d;
        const auto b = uint32_t(a / d);
        const bool moved = mRealignWrap || a >= d;
        const uint32_t length = std::max(1u, LaneLength(lane));
        const uint32_t pos = mLanePos[lane];
        uint32_t p = pos;
        switch (playback)
        {
        case 0: p = mRealignWrap ? 0 : pos + b; break;
        // The length is added before subtracting because positions are unsigned: at position 0 of
        // 4, one step back is (4 + 0 - 1) % 4 = 3.
        case 1: p = mRealignWrap ? length - 1 : (length + pos - b) % length; break;
        case 2:
            if (mRealignWrap)
            {
                p = 0;
                mLaneForward[lane] = 1;
            }
            else if (mLaneForward[lane] != 0)
            {
                p = pos + b;
                // At one step per tick, a length of 4 plays 0, 1, 2, 3, 3, 2, 1, 0, 0, 1. Right
                // after a reset the turn is suppressed and the modulo below wraps the position
                // instead.
                if (p > length - 1 && mLaneJustReset[lane] == 0)
                {
                    mLaneForward[lane] = 0; // the last step plays twice
                    p = pos;
                }
            }
            else if (pos == 0)
            {
                mLaneForward[lane] = 1; // the first step plays twice
                p = 0;
            }
            else
                p = pos - b;
            if (!mRealignWrap)
                mLaneJustReset[lane] = 0;
            break;
        case 3:
            if (moved)
            {
                // Without polyrhythm the lanes that move share one draw and so land on the same
                // random step; with it each moving lane draws its own.
                if (mPolyRhythm || !randomDrawn)
                {
                    sharedRandom = uint32_t(float(length) * mRandom.NextUnit());
                    randomDrawn = true;
                }
                p = sharedRandom;
            }
            break;
        default: break;
        }
        mLanePos[lane] = p % length;
        // Lane 3 alone decides whether a new note may start; the other lanes merely supply values.
        if (lane == 3)
            triggerMoved = moved || mTriggerEveryTick;
        if (!(lane == 0 && mMode == 1))
            WritePlain(CurrentStep1 + lane, float(mLanePos[lane]));
    }
}

void ArpSeq<1u>::StepDecision(const dsp::ProcessArgs& args, bool triggerMoved)
{
    const bool locked = Norm(ColumnLocked1) >= 0.5f;
    // Drawn before any of the exits, so a decision consumes this number whether or not a note
    // follows.
    const float u = mRandom.NextUnit();
    const float prob = locked ? Plain(TrigProba1) : mGenerated[3];
    const bool on = locked ? mOnOff[0] : Norm(OnOff1) >= 0.5f;
    // The test for 0 is needed because a draw of exactly 0 would otherwise pass the comparison. A
    // probability of 0.7 plays for draws up to 0.7.
    const bool plays = prob != 0.0f && on && prob >= u;
    // Published before the trigger test, so the output reflects the step's state even on ticks
    // that start no note.
    WritePlain(CurrentStepIsOn, plays ? 1.0f : 0.0f);
    if (!triggerMoved || !plays || mNotePool.Empty())
        return;

    const uint32_t expanded = mExpandedPool.Count();
    ArpNote source;
    // Takes the entry in the slot before the pool's write position. Adding the capacity first
    // avoids an unsigned underflow: write index 1 gives slot 0, and 0 gives the last slot.
    if (expanded == 1)
        source = mNotePool[(mNotePool.WriteIndex() + ArpNoteList::kCapacity - 1) % ArpNoteList::kCapacity];
    else if (mArpMode == kArpRandom)
    {
        const auto i = uint32_t(std::lround(float(expanded - 1) * mRandom.NextUnit()));
        source = mExpandedPool[std::min(i, expanded - 1)];
    }
    else
    {
        mArpOrder.Build(mExpandedPool, mArpMode);
        if (mArpOrder.Count() == 0)
            return;
        // The lane position wraps at the number of ordered notes, so position 4 with three notes
        // plays entry 1.
        source = mExpandedPool[mArpOrder[mLanePos[0] % mArpOrder.Count()]];
    }

    const float octave = locked ? Plain(Octave1) : mGenerated[1];
    // The octave value counts in halves and is cut toward zero: 0.5 adds 12 semitones, 0.4 adds
    // none and -1 takes away 24. The sum stays a wide integer until it has passed the range check.
    const int32_t note = 12 * int32_t(std::trunc(2.0f * octave)) + int32_t(source.note);
    if (note > 127 || note < 0)
        return;

    const float gate = locked ? Plain(GateLength1) : mGenerated[4];
    int sameNote = -1;
    for (uint32_t i = 0; i < mSounding.Count(); ++i)
        if (mSounding[i].note == note)
        {
            sameNote = int(i);
            break;
        }
    if (sameNote >= 0)
    {
        // In this mode a repeated pitch is tied: its gate is renewed and no new event is sent.
        if (mPlayMode == 1)
        {
            mSounding[uint32_t(sameNote)].gateLeft = gate;
            return;
        }
        // The old entry has to go before the pitch starts again, or its remaining gate would later
        // cut off the new note.
        Emit(args, uint8_t(0x80 | mSounding[uint32_t(sameNote)].channel), mSounding[uint32_t(sameNote)].note, 0);
        mSounding.Remove(uint32_t(sameNote));
    }
    // Mode 0 is monophonic: what still sounds ends before the new note starts. Other modes let
    // notes with long gates overlap.
    if (mPlayMode == 0)
    {
        for (uint32_t i = 0; i < mSounding.Count(); ++i)
            Emit(args, uint8_t(0x80 | mSounding[i].channel), mSounding[i].note, 0);
        mSounding.Clear();
    }

    const float v = locked ? Plain(Velocity1) : mGenerated[2];
    // Blends from the lane's velocity to the key's. Lane 99, key 60 and amount 0.5 give 79.5, cut
    // to 79; amount 1 gives the key's own velocity.
    const auto velocity = uint8_t(std::clamp(int32_t(v + Plain(VelocityAmount) * (float(source.velocity) - v)), 0, 127));
    // Sends the note and records it with the same pitch and channel, so that the matching note-off
    // can be built later. The gate is set after this tick's countdown, so it is measured from the
    // current step.
    auto start = [&](uint8_t n) {
        Emit(args, uint8_t(0x90 | source.channel), n, velocity);
        ArpNote s;
        s.note = n;
        s.velocity = velocity;
        s.channel = source.channel;
        s.order = source.note;
        s.gateLeft = gate;
        mSounding.Append(s);
    };
    // A chord plays the pool's notes as held, without octave copies or the octave lane. The chosen
    // source note still supplies the channel and velocity for the whole chord, and its range check
    // has already decided whether the step plays.
    if (Plain(Chord1) > 0.5f)
    {
        if (expanded == 1)
            start(mNotePool[(mNotePool.WriteIndex() + ArpNoteList::kCapacity - 1) % ArpNoteList::kCapacity].note);
        else
            for (uint32_t i = 0; i < mNotePool.Count(); ++i)
                start(mNotePool[i].note);
    }
    else
        start(uint8_t(note));
}

} // namespace Corvane::engine
