// Parameter reactions, scales and random variation of the arpeggiator's step.
#include "engine/modulation/ArpSeq.h"
#include "engine/framework/TableIndex.h"

#include <algorithm>
#include <cmath>

namespace Corvane::engine {

using namespace ArpParam;

namespace {

// Tick counts picked by a choice parameter's plain value through TableValue. A realign or
// randomize entry of 0 switches the periodic action off, because RunClock tests the chosen length
// against 0 before it counts.
const uint32_t kRealignTicks[6] = {0, 0, 1, 2, 4, 8};
const uint32_t kRandomizeTicks[9] = {0, 0, 0, 0, 0, 1, 2, 4, 8};
// The first entry is the largest uint32_t, so the cycle count does not reach it in practice and
// the arpeggio repeats without end.
const uint32_t kRepeatCycles[7] = {4294967295u, 1, 2, 3, 4, 6, 8};

// Programmed parameter, deviation and amount of lanes 1..5.
const uint32_t kLaneValue[6] = {Pitch1, Octave1, Velocity1, TrigProba1, GateLength1, Slide1};
const uint32_t kLaneDeviation[6] = {PitchDev1, OctaveDev1, VelocityDev1, TrigProbaDev1, GateLengthDev1, SlideDev1};

// N is deduced from the table, so the last index handed to TableIndex follows the table's size
// when entries are added.
template <size_t N>
uint32_t TableValue(const uint32_t (&table)[N], float plain)
{
    return table[dsp::TableIndex(plain, int(N) - 1)];
}

} // namespace

// Modulation row 1 drives the transpose. PreProcess and CanLeaveOutBlock test the same row for
// activity, so the three must stay in step.
float ArpSeq<1u>::Transpose(const dsp::ProcessArgs& args) { return Own(PitchScaleTranspose).GetModulatedValue(args, 1); }

// Chooses between the two on/off slots by comparing the stored draw with the random amount. At
// 0.25 a draw below 0.75 takes slot 0 and a higher one slot 1; at amount 1 the threshold is 0 and
// slot 1 is taken.
bool ArpSeq<1u>::PickedOnOff() { return mOnOff[mOnOffRandomPick < 1.0f - Plain(StepOnOffRandom) ? 0 : 1]; }

// The parameter is shifted down by one, so plain value 0 gives s = -1, which is still a valid
// argument for BuiltIn, and 26 gives the user scale. The weights must be in mScale before the
// weighted distribution is built from it.
void ArpSeq<1u>::SelectScale()
{
    const int s = int(Plain(PitchScale)) - 1;
    if (s == 25)
        mScale.Build(uint32_t(Plain(UserScale)));
    else
    {
        const auto& preset = ScaleTable::BuiltIn(s);
        for (uint32_t k = 0; k < 12; ++k)
            mScale.weights[k] = preset.weights[k];
        mScale.Build(preset.mask);
    }
    mScale.BuildDefaultDistribution();
    if (s == 25 || (s >= -1 && ScaleTable::BuiltIn(s).weighted))
        mScale.BuildWeightedDistribution();
}

// The quantized, clamped and transposed forms of the base and generated pitch classes.
void ArpSeq<1u>::RecomputePitch(float transpose)
{
    // Derives the quantized pair, both deviations and the output pitch from mPitchBase and
    // mPitchGen, which it leaves untouched. Callers change those two first, then call this, then
    // write parameters back.
    mPitchBaseQ = mScale.QuantizeClamped(mPitchBase);
    const auto gen = int32_t(mPitchGen);
    // Octave and class are split so that the map is indexed with 0..11; the second modulo keeps a
    // negative remainder in range. A pitch of 14 becomes 12 + quantizeMap[2].
    const float genQ = float(12 * (gen / 12) + int32_t(mScale.quantizeMap[((gen % 12) + 12) % 12]));
    mPitchGenQ = std::clamp(genQ, mScale.lowest, mScale.highest);
    // The factor is 1/11, the widest distance between two of the twelve classes, so a deviation
    // lies in -1..1. Base 4 and generated 9 give 5/11, about 0.45.
    mPitchDev = (mPitchGen - mPitchBase) * 0.09090909f;
    mPitchDevQ = (mPitchGenQ - mPitchBaseQ) * 0.09090909f;
    const float lock = Norm(ScaleLock);
    // The transpose is cut to whole semitones, so a modulated value of 1.9 moves the pitch by 1.
    const auto t = int32_t(transpose);
    const float p = float(t) + mPitchGen;
    if (lock != 0.0f)
        mPitchOut = t != 0 ? mScale.Quantize(p) : mScale.QuantizeClamped(p);
    else
        mPitchOut = p;
}

// With the lock on, Pitch1 is replaced by its quantized form while mPitchBase keeps the value as
// programmed. The flag set at the end stops UpdateGenerated from taking that write for a user
// edit, which would discard the generated pitch.
void ArpSeq<1u>::WritePitchBack()
{
    if (Norm(ScaleLock) > 0.5f)
    {
        WritePlain(Pitch1, mPitchBaseQ);
        WritePlain(PitchDev1, mPitchDevQ);
        WritePlain(PitchGen1, mPitchGenQ);
    }
    else
    {
        WritePlain(PitchDev1, mPitchDev);
        WritePlain(PitchGen1, mPitchGen);
    }
    mPitchWrittenBack = true;
}

void ArpSeq<1u>::GeneratePitch(const dsp::ProcessArgs& args)
{
    const float t = Transpose(args);
    const float spread = Plain(Spread);
    // A weight of 1 counts as nothing here and larger weights count by their excess, scaled by
    // Spread: weight 5 at Spread 0.5 gives 2. Classes outside the scale mask get 0.
    for (uint32_t k = 0; k < 12; ++k)
        mPitchProb[k] = (((mScale.mask >> k) & 1u) != 0 ? float(mScale.weights[k]) - 1.0f : 0.0f) * spread;
    // The programmed class is not scaled by Spread. At Spread 0 it is therefore the one class left
    // with any probability, and the draw returns the programmed pitch.
    mPitchProb[dsp::TableIndex(Plain(Pitch1), 11)] = float(mScale.weights[0]);
    float total = 0.0f;
    for (float p : mPitchProb)
        total += p;
    float running = 0.0f;
    for (uint32_t k = 0; k < 12; ++k)
    {
        running += mPitchProb[k];
        // With no probability at all the twelve classes share the range evenly, which also avoids
        // a division by zero.
        mPitchCdf[k] = total > 0.0f ? running / total : float(k + 1) / 12.0f;
    }
    // Rounding in the running sum could leave the last entry just under 1, and a draw above it
    // would find no class.
    mPitchCdf[11] = 1.0f;
    const float u = mRandom.NextUnit();
    // Takes the first class whose cumulative value is above u, so classes with no probability are
    // skipped. With 2 on class 0 and 6 on class 4 the table reads 0.25 for classes 0..3 and 1 from
    // class 4 on; u = 0.25 gives class 4.
    mPitchGen = float(std::upper_bound(mPitchCdf, mPitchCdf + 12, u) - mPitchCdf);
    mPitchGen = std::min(mPitchGen, 11.0f);
    RecomputePitch(t);
    // A locked column still draws a new pitch into the internal state, but its parameters stay as
    // they are.
    if (Norm(ColumnLocked1) >= 0.5f)
        return;
    WritePitchBack();
}

void ArpSeq<1u>::GenerateLane(uint32_t lane, const dsp::ProcessArgs& args)
{
    if (lane == 0)
    {
        GeneratePitch(args);
        return;
    }
    if (lane == 3)
    {
        // Slot 1 receives a fair coin flip, and a second draw decides later, against
        // StepOnOffRandom, whether that slot is used.
        mOnOff[1] = mRandom.NextUnit() >= 0.5f;
        mOnOffRandomPick = mRandom.NextUnit();
        if (Norm(ColumnLocked1) < 0.5f)
            WriteNorm(OnOff1, PickedOnOff() ? 1.0f : 0.0f);
        return;
    }
    float dev;
    if (int(Plain(RandomizeMode)) == 1)
    {
        // Triangular around the programmed value d: d + dev peaks at d.
        const float d = Norm(kLaneValue[lane]);
        const float u = mRandom.NextUnit();
        // Inverse of a triangular distribution over 0..1. For d = 0.5 and u = 0.125 the root is
        // 0.25 and dev is -0.25, so the value at full amount is 0.25. Both branches keep d + dev
        // inside 0..1.
        dev = d > u ? std::sqrt(u * d) - d : (1.0f - d) - std::sqrt((1.0f - u) * (1.0f - d));
    }
    else
    {
        const uint32_t x1 = mRandom.Next();
        const uint32_t x2 = mRandom.Next();
        // The factor is 2 to the power -31, which maps a 32-bit draw onto -1..1. Multiplying two
        // such numbers makes small deviations more frequent than large ones: 0.5 times 0.5 is
        // 0.25.
        dev = (float(x2) * 4.656613e-10f - 1.0f) * (float(x1) * 4.656613e-10f - 1.0f);
    }
    WritePlain(kLaneDeviation[lane], dev);
}

// Results go into parameters and pitch state, not into mGenerated, so UpdateGenerated has to run
// afterwards for the step to use them.
void ArpSeq<1u>::RegenerateAll(const dsp::ProcessArgs& args)
{
    for (uint32_t lane = 0; lane < kLanes; ++lane)
        GenerateLane(lane, args);
}

void ArpSeq<1u>::UpdateGenerated(const dsp::ProcessArgs& args)
{
    const bool firstRun = mModuleChanged;
    const float t = Transpose(args);
    bool pitchChanged = false;
    if (firstRun && mRestorePending)
    {
        // Restore the generated class a preset stored through its deviation.
        const float base = mScale.QuantizeClamped(Plain(Pitch1));
        uint32_t k = 0;
        // If the base is not among the scale's notes, k stays 0 and the first note's interval is
        // used.
        for (uint32_t i = 0; i < mScale.noteCount; ++i)
            if (float(mScale.notes[i]) == base)
                k = i;
        const float lo = k == 0 ? 0.0f : mScale.cdf[k - 1];
        const float hi = mScale.cdf[k];
        // Starts in the middle of the base note's interval and moves by the scaled deviation. With
        // four equal notes, base index 1, deviation 0.5 and amount 0.8 this is 0.375 + 0.4 =
        // 0.775, which selects index 3. Values beyond either end select the first or last note.
        const float v = lo + (hi - lo) * 0.5f + Plain(PitchDev1) * Norm(Random1Amount);
        uint32_t pick = mScale.noteCount > 0 ? mScale.noteCount - 1 : 0;
        for (uint32_t i = 0; i + 1 < mScale.noteCount; ++i)
            if (mScale.cdf[i] >= v)
            {
                pick = i;
                break;
            }
        mPitchBase = Plain(Pitch1);
        mPitchGen = mScale.QuantizeClamped(float(mScale.notes[pick]));
        RecomputePitch(t);
        WritePitchBack();
        pitchChanged = true;
    }
    // The restore above reads this amount, so it may be cleared only after it.
    if (firstRun)
        WritePlain(Random1Amount, 0.0f);

    // An edit of the programmed pitch drops the generated one: both become equal and the deviation
    // falls to 0. Loading, a pending restore and the arpeggiator's own write-back are excluded, as
    // they must keep the generated pitch.
    if (Changed(Pitch1) && !mLoading && !mRestorePending && !mPitchWrittenBack)
    {
        mPitchBase = mPitchGen = Plain(Pitch1);
        RecomputePitch(t);
        WritePlain(PitchDev1, mPitchDev);
        WritePlain(PitchGen1, mPitchGen);
        pitchChanged = true;
    }
    if (!firstRun && Changed(PitchGen1))
    {
        mPitchGen = Plain(PitchGen1);
        RecomputePitch(t);
        pitchChanged = true;
    }
    const bool transposeLive = dsp::IsInputModulated(args, 1);
    if (Changed(PitchScaleTranspose) || Changed(ScaleLock) || transposeLive || mTransposeWasLive)
    {
        RecomputePitch(t);
        pitchChanged = true;
    }
    // Remembered for one more block, so that when modulation ends the pitch is computed once more
    // from the unmodulated transpose.
    mTransposeWasLive = transposeLive;
    if (pitchChanged || Changed(PitchScale) || Changed(PitchDev1) || mWeightsChanged)
        mGenerated[0] = mPitchOut;

    for (uint32_t lane = 1; lane < kLanes; ++lane)
    {
        const uint32_t value = kLaneValue[lane], dev = kLaneDeviation[lane], amount = Random1Amount + lane;
        if (!Changed(value) && !Changed(dev) && !Changed(amount))
            continue;
        // The sum is formed in normalized units and then sent through the value's own curve. A
        // value of 0.6 with amount 0.5 and deviation 0.4 gives 0.8.
        const float w = std::clamp(Norm(value) + Norm(amount) * Plain(dev), 0.0f, 1.0f);
        mGenerated[lane] = Own(value).ToPlain(w);
    }
    if (Changed(OnOff1))
        mOnOff[0] = mOnOff[1] = Norm(OnOff1) >= 0.5f;
    mWeightsChanged = false;
    mPitchRefreshPending = false;
    mRestorePending = false;
}

bool ArpSeq<1u>::PreProcess(const dsp::ProcessArgs& args)
{
    const bool firstRun = mModuleChanged;
    mPitchWrittenBack = false;
    // No own parameter changed (a set flag always sets mAnyChanged), nothing pending and no
    // transpose row, now or in the last block: every step below would leave the state as it is.
    if (!firstRun && !mAnyChanged && !mWeightsChanged && !mRestorePending && !mTransposeWasLive &&
        !dsp::IsInputModulated(args, 1))
    {
        mPitchRefreshPending = false;
        // Idle can mark the module as settled only in a block that left through this early return.
        mSetUpQuiet = true;
        return true;
    }
    mSetUpQuiet = false;
    if (!firstRun && Changed(SequenceLoading) && Plain(SequenceLoading) > 0.5f)
        mLoading = true;

    if (Changed(ArpSeqMode))
    {
        const auto m = int32_t(Plain(ArpSeqMode));
        if (m != 0)
        {
            // Set only on the change from off to on; moving between two active modes does not end
            // the pool's notes.
            if (mMode == 0)
                mModeTurnedOn = true;
            mMode = m;
            if (mHoldNeedsMode == 1)
                mHoldActive = Norm(Hold) >= 0.5f;
        }
        else
        {
            // Keys in the pool must be handed back to the voices as plain notes; Process sends
            // their note-ons after it has dropped latched ones.
            mModeTurnedOff = !mNotePool.Empty();
            mMode = 0;
            if (mHoldNeedsMode == 1)
            {
                mHoldActive = false;
                mReleaseLatched = true;
            }
        }
        ResetPositions();
    }
    if (Changed(ArpMode))
        mArpMode = int32_t(Plain(ArpMode));
    if (Changed(PlayMode))
        mPlayMode = int32_t(Plain(PlayMode));
    if (Changed(Hold))
    {
        // While hold depends on the mode and the mode is off, a Hold request has no effect yet.
        // The mode branch above reads the parameter again when the arpeggiator is turned on.
        if (mHoldNeedsMode != 1 || mMode != 0)
        {
            mHoldActive = Plain(Hold) >= 0.5f;
            if (!mHoldActive)
                mReleaseLatched = true;
        }
        else
        {
            mHoldActive = false;
            mReleaseLatched = true;
        }
    }
    if (Changed(PolyRhythm))
    {
        mPolyRhythm = Plain(PolyRhythm) == 1.0f;
        // Idle leaves -1 in the forward CurrentStep parameters, which would wrap to a huge
        // position without the lower bound of 0.
        for (uint32_t lane = 0; lane < kLanes; ++lane)
            mLanePos[lane] = uint32_t(std::max(0.0f, Plain(mPolyRhythm ? CurrentStep1 + lane : CurrentStep1)));
    }
    if (Changed(Realign))
        mRealignLength = TableValue(kRealignTicks, Plain(Realign));
    for (uint32_t k = 0; k < 12; ++k)
        if (Changed(UserScaleWeight1 + k))
        {
            mScale.weights[k] = uint32_t(Plain(UserScaleWeight1 + k));
            mWeightsChanged = true;
        }
    if (Changed(PitchScale) || Changed(UserScale))
    {
        SelectScale();
        RecomputePitch(Transpose(args));
        if (!mRestorePending && !mLoading)
            WritePitchBack();
    }
    else if (mWeightsChanged && mScale.noteCount > 0)
        mScale.BuildWeightedDistribution();
    if (Changed(ScaleLock) && !mLoading && !firstRun)
    {
        // Unlocking puts the unquantized base back first, since WritePitchBack leaves Pitch1 alone
        // while the lock is off.
        if (Norm(ScaleLock) < 0.5f)
            WritePlain(Pitch1, mPitchBase);
        WritePitchBack();
    }
    if (Changed(Randomize) && Plain(Randomize) > 0.5f)
        RegenerateAll(args);
    if (!firstRun)
        for (uint32_t lane = 0; lane < kLanes; ++lane)
            if (Changed(Generate1 + lane))
                GenerateLane(lane, args);
    // The stored draw is reused, so moving this control consumes no random numbers.
    if (Changed(StepOnOffRandom) && !firstRun && !mLoading && Norm(ColumnLocked1) < 0.5f)
        WriteNorm(OnOff1, PickedOnOff() ? 1.0f : 0.0f);
    if (Changed(ClearRandomize) && !firstRun)
    {
        mPitchGen = mPitchBase;
        RecomputePitch(Transpose(args));
        WritePlain(PitchDev1, mPitchDevQ);
        WritePlain(PitchGen1, mPitchGenQ);
        WriteNorm(OnOff1, mOnOff[0] ? 1.0f : 0.0f);
        for (uint32_t lane = 1; lane < kLanes; ++lane)
            WritePlain(kLaneDeviation[lane], 0.0f);
        mPitchWrittenBack = true;
    }
    if (Changed(ClearPitch) && !firstRun)
    {
        mPitchGen = 0.0f;
        RecomputePitch(Transpose(args));
        WritePlain(Pitch1, 0.0f);
        WritePlain(PitchDev1, mPitchDevQ);
        WritePlain(PitchGen1, mPitchGenQ);
        mPitchWrittenBack = true;
    }
    if (Changed(Apply) && Plain(Apply) > 0.5f)
    {
        if (Norm(ColumnLocked1) < 0.5f)
        {
            // mPitchWrittenBack is not set here, so UpdateGenerated can adopt the new Pitch1 as
            // base and generated pitch alike.
            WritePlain(Pitch1, Norm(ScaleLock) > 0.5f ? mPitchGenQ : mPitchGen);
            for (uint32_t lane = 1; lane < kLanes; ++lane)
                WritePlain(kLaneValue[lane], mGenerated[lane]);
        }
        for (uint32_t lane = 0; lane < kLanes; ++lane)
            WritePlain(kLaneDeviation[lane], 0.0f);
        mOnOff[0] = Plain(OnOff1) >= 0.5f;
    }

    // Comes after the steps above that write values and deviations, so their results reach
    // mGenerated within the same block.
    UpdateGenerated(args);

    if (Changed(ColumnLocked1) && !mLoading)
    {
        const bool c = Norm(ColumnLocked1) >= 0.5f ? mOnOff[0] : PickedOnOff();
        if (c != (Norm(OnOff1) >= 0.5f))
            WriteNorm(OnOff1, c ? 1.0f : 0.0f);
    }
    for (uint32_t lane = 0; lane < kLanes; ++lane)
        if (Changed(ClockDivider1 + lane))
        {
            const auto n = uint32_t(std::max(1.0f, Plain(ClockDivider1 + lane)));
            const auto c = uint32_t(std::max(0.0f, mLastCycle));
            // Recomputes the lane from the clock's cycle count as if the new divider had applied
            // from the start. Cycle 10 with divider 4 gives step 2 with 2 ticks already counted;
            // AdvanceLanes later folds the step into the lane length.
            mLanePos[lane] = c / n;
            mLaneTicks[lane] = int32_t(c % n);
            if (lane == 3)
                mTriggerEveryTick = Norm(ClockDivider1 + 3) == 0.0f;
        }
    if (Changed(RandomizeRate))
        mRandomizePeriod = TableValue(kRandomizeTicks, Plain(RandomizeRate));
    if (Changed(OctaveRepeat))
        RebuildExpandedPool();
    // Handled after UpdateGenerated, so the loaded pitches are taken straight into the state. A
    // pending restore also keeps the next PreProcess from leaving early.
    if (!firstRun && Changed(SequenceLoading) && Plain(SequenceLoading) <= 0.5f)
    {
        mLoading = false;
        mRestorePending = Norm(Random1Amount) > 0.0f && Norm(RandomizeRate) == 0.0f;
        mPitchBase = Plain(Pitch1);
        mPitchGen = Plain(PitchGen1);
        RecomputePitch(Transpose(args));
        mPitchRefreshPending = true;
    }
    if (Changed(RepeatCycles))
        mRepeatLimit = TableValue(kRepeatCycles, Plain(RepeatCycles));
    return true;
}

} // namespace Corvane::engine
