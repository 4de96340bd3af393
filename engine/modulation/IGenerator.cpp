/*
 * Turns rate settings and transport position into phase, trigger and cycle buffers, then calls the
 * derived Generate. Configure must come first, because it provides the buffers. PreProcess turns
 * changed parameters into cached state; Process fills the rate buffer, aligns the beat clock with
 * the transport, settles a pending restart and steps the phase. A free phase accumulates from the
 * rate, while a synced one follows beats counted from mAnchorBeat. ResetState only requests a
 * restart, and the next Process sets the starting phase.
 */
#include "engine/modulation/IGenerator.h"

#include "engine/modulation/PhaseMath.h"
#include "engine/framework/TableIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace Corvane::dsp {

namespace {

constexpr auto kGeneratorLinear = MappingTools::PotardMappingType(1);

using PhaseMath::Frac;
using PhaseMath::WholePartsDiffer;

// Compares bits rather than values, so a memo check tells 0.0 from -0.0 and can match a NaN, which
// == does not.
bool SameBits(float a, float b)
{
    uint32_t x;
    uint32_t y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// The all-types list of the default synced list: built once, shared as that list is.
const std::vector<float>& DefaultAllTypesList()
{
    static const std::vector<float> list = [] {
        std::vector<float> out;
        IGenerator::BuildAllTypesList(IGenerator::DefaultSyncedList(), out);
        return out;
    }();
    return list;
}

} // namespace

const std::vector<float>& IGenerator::DefaultSyncedList()
{
    // Built once (thread-safe static initialisation), read-only afterwards; the chorus reads it too.
    static const std::vector<float> list{8.0f, 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f};
    return list;
}

// An entry of 8 gives 12, 8 and 5.33. Sorting is needed because the groups interleave: 4 gives 6,
// which belongs before 5.33. The vector out must not be list itself, since the clear would empty
// it.
void IGenerator::BuildAllTypesList(const std::vector<float>& list, std::vector<float>& out)
{
    out.clear();
    out.reserve(list.size() * 3);
    for (float v : list)
    {
        out.push_back(v * 1.5f);
        out.push_back(v);
        out.push_back(v * 0.6666667f);
    }
    std::sort(out.begin(), out.end(), std::greater<float>());
}

// The base entries must stand in the order of the Param enum, which indexes mParams; the extra
// names start at index kBaseParamCount.
std::vector<ModuleParam> IGenerator::BaseParameters(const std::vector<std::string>& extraNames)
{
    const auto synced = uint32_t(DefaultSyncedList().size());
    std::vector<ModuleParam> p;
    p.reserve(kBaseParamCount + extraNames.size());
    p.emplace_back("Mode", 3, 0.0f, 1.0f);
    p.emplace_back("MidiSync");
    p.emplace_back("RateUnSynced");
    p.emplace_back("RateSynced", synced, 0.0f, 1.0f);
    p.emplace_back("AllRateSynced", 3 * synced, 0.0f, 1.0f); // BuildAllTypesList: three per entry
    p.emplace_back("RateSyncedType", 3, 0.0f, 1.0f);
    p.emplace_back("PhaseInit", kGeneratorLinear, false, 0.0f, 360.0f, 1.0f, 0.0f);
    p.emplace_back("KbTracking");
    p.emplace_back("KbTrackingAmount");
    p.emplace_back("KbTrackingFreq", kGeneratorLinear, false, 1.0f, 40000.0f, 1.0f, 0.0f);
    p.emplace_back("GateIn");
    p.emplace_back("ControlRate");
    p.emplace_back("SppHardFollow");
    p.emplace_back("Swing", kGeneratorLinear, false, 50.0f, 75.0f, 1.0f, 0.0f);
    for (const auto& n : extraNames)
        p.emplace_back(n);
    p[kControlRate].SetNormalized(0.0f);
    p[kKbTracking].SetNormalized(0.0f);
    p[kSwing].SetNormalized(0.0f);
    return p;
}

IGenerator::IGenerator(std::string name, uint32_t numInputs, uint32_t numOutputs,
                       const std::vector<std::string>& extraNames)
    : IGenerator(BaseParameters(extraNames), std::move(name), numInputs, numOutputs)
{
}

IGenerator::IGenerator(std::vector<ModuleParam> params, std::string name, uint32_t numInputs, uint32_t numOutputs)
    : UnitModule(std::move(name), numInputs, numOutputs, std::move(params)), mSyncedList(&DefaultSyncedList())
{
    mAllTypesList = &DefaultAllTypesList();
    mActiveList = mSyncedList;
}

void IGenerator::SetStepTables(const std::vector<float>& list, const std::vector<float>& allList)
{
    // Must be read before the pointers move, because the active list is recognised by its address.
    // The last line then selects the replacement of the same kind.
    const bool allTypesActive = mActiveList == mAllTypesList;
    mOwnSyncedList = list;
    mSyncedList = &mOwnSyncedList;
    DeclareSteppedParameter(kRateSynced, uint32_t(mOwnSyncedList.size()), 0.0f, 1.0f);
    BuildAllTypesList(allList.empty() ? mOwnSyncedList : allList, mOwnAllTypesList);
    mAllTypesList = &mOwnAllTypesList;
    DeclareSteppedParameter(kAllRateSynced, uint32_t(mOwnAllTypesList.size()), 0.0f, 1.0f);
    mActiveList = allTypesActive ? mAllTypesList : mSyncedList;
}

void IGenerator::Configure(uint32_t blockSize, float sampleRate)
{
    mSampleRate = sampleRate;
    mBlockSize = blockSize;
    mBeatsPerSamplePerBpm = 0.016666666666666666 / double(sampleRate);
    mBeatsPerSample = double(mTempo) * mBeatsPerSamplePerBpm;
    // Rounds up to a multiple of 4: 1 gives 4, 64 stays 64 and 65 gives 68. Zero is handled apart
    // because blockSize - 1 would wrap.
    const uint32_t r = blockSize == 0 ? 0 : ((blockSize - 1) & ~3u) + 4;
    if (r != mBufferLength || mWork.Empty() != (r == 0))
        mWork.Resize(size_t(4) * r);
    mBufferLength = r;
    float* base = mWork.Data();
    mRateBuffer = base;
    mPhaseBuffer = base != nullptr ? base + r : nullptr;
    mTriggerBuffer = base != nullptr ? base + 2 * r : nullptr;
    mCycleBuffer = base != nullptr ? base + 3 * r : nullptr;
    // The buffers may be new memory, so the held lengths are dropped and the next block fills them
    // again.
    mTriggerZeros = 0;
    mRateHeldLength = 0;
}

void IGenerator::Initialize(bool)
{
    mLastPlaying = false;
    ResetState();
}

// Leaves mIsDone alone, so a finished one-shot stays finished through a reset unless the caller
// clears the flag, as the gate does. The starting phase waits for Process, where the step length
// and rate are known.
void IGenerator::ResetState()
{
    if (mPhaseBuffer != nullptr && mCycleBuffer != nullptr)
    {
        const uint32_t n = std::min(mBlockSize, mBufferLength);
        std::fill(mPhaseBuffer, mPhaseBuffer + n, 0.0f);
        std::fill(mCycleBuffer, mCycleBuffer + n, 0.0f);
    }
    // From -1 the first crossing gives cycle 0; the second gives 1, which marks a full cycle as
    // done.
    mCycleCounter = -1.0f;
    mClockBeat = 0.0;
    mAnchorBeat = 0.0;
    mRestartPending = true;
}

bool IGenerator::PreProcess(const ProcessArgs& args)
{
    // Tempo is compared before the early return because it can change while no parameter does.
    if (args.mTempo != mTempo)
    {
        mTempo = args.mTempo;
        mBeatsPerSample = double(mTempo) * mBeatsPerSamplePerBpm;
    }
    if (!mAnyChanged)
        return true;

    if (IsParameterChanged(kMode))
    {
        mMode = int32_t(GetParameterPlainValue(kMode));
        if (mMode == 2)
            mAnchorBeat = 0.0;
    }

    const bool s = IsParameterChanged(kMidiSync);
    const bool typeChanged = IsParameterChanged(kRateSyncedType);
    const bool r = IsParameterChanged(kRateUnSynced) || IsParameterChanged(kRateSynced) ||
                   IsParameterChanged(kAllRateSynced) || typeChanged;
    const int32_t type = int32_t(GetParameterPlainValue(kRateSyncedType));
    // With mSyncTypeMode 1 a nonzero type forces sync on. Type 1 then reads the all-types list and
    // the others the synced list; list and parameter index change together because an index fits
    // only its own list.
    if (s || (mSyncTypeMode == 1 && typeChanged))
    {
        mIsSynced = mParams[kMidiSync].GetNormalizedValue() >= 0.5f;
        if (mSyncTypeMode == 1 && type != 0)
            mIsSynced = true;
        ResetState();
        if (mSyncTypeMode == 1 && mIsSynced)
        {
            if (type == 1)
            {
                mActiveList = mAllTypesList;
                mRateParamIndex = kAllRateSynced;
            }
            else
            {
                mActiveList = mSyncedList;
                mRateParamIndex = kRateSynced;
            }
        }
    }
    if (s || typeChanged)
    {
        // In mode 1 the list entry is used as it stands; otherwise, with sync on, type 1 shortens
        // it to about 2/3 and type 2 lengthens it by half.
        if (mSyncTypeMode == 1)
            mTypeMultiplier = 1.0f;
        else
            mTypeMultiplier = mParams[kMidiSync].GetNormalizedValue() > 0.5f ? kTypeMultipliers[std::clamp(type, 0, 2)]
                                                                              : 1.0f;
    }
    if (s || r)
        UpdateRate();

    if (IsParameterChanged(kPhaseInit))
    {
        const float e = GetParameterPlainValue(kPhaseInit) * 0.0027777778f;
        // Moves a phase by the change in start phase. Going from 90 to 0 degrees, 0.1 becomes 0.1
        // + 1 - 0.25 = 0.85; without the added 1 it would be -0.15, which trunc does not wrap.
        // mPhaseInit must still hold the old value for both calls.
        auto shift = [&](double p) {
            const float v = float(p) + (1.0f + e) - mPhaseInit;
            return double(v - std::trunc(v));
        };
        mSyncPhase = shift(mSyncPhase);
        mFreePhase = shift(mFreePhase);
        mPhaseInit = e;
        mPhaseInitD = e;
        mPhaseInitComplement = 1.0 - double(e);
    }
    // A high level alone does not restart; the parameter must also have changed. Clearing mIsDone
    // lets a finished one-shot run again.
    if (IsParameterChanged(kGateIn) && GetParameterPlainValue(kGateIn) > 0.5f && mMode != 2)
    {
        mIsDone = false;
        ResetState();
    }
    if (IsParameterChanged(kControlRate))
        mControlRate = GetParameterPlainValue(kControlRate) >= 0.5f;
    if (IsParameterChanged(kSppHardFollow))
        mSppHardFollow = GetParameterPlainValue(kSppHardFollow) >= 0.5f;
    if (IsParameterChanged(kSwing))
    {
        mSwingOn = mParams[kSwing].GetNormalizedValue() > 0.0f;
        mSwing = GetParameterPlainValue(kSwing) * 0.01f;
    }
    return true;
}

float IGenerator::SyncedValue(float index) const
{
    const auto& list = *mActiveList;
    return mTypeMultiplier * list[size_t(TableIndex(index, int(list.size()) - 1))];
}

// The unit depends on mIsSynced: whole notes per cycle when synced, so larger is slower, and
// cycles per second otherwise, so larger is faster.
void IGenerator::UpdateRate()
{
    if (mIsSynced)
        mRateValue = SyncedValue(GetParameterPlainValue(mRateParamIndex));
    else
        mRateValue = GetParameterPlainValue(kRateUnSynced);
}

void IGenerator::ApplyModulations(const ProcessArgs& args)
{
    const uint32_t n = std::min(args.mNumSamples, mBufferLength);
    const bool live = mRateModMode != 0 && IsInputModulated(args, mRateModRow);
    const uint32_t param = mIsSynced ? mRateParamIndex : uint32_t(kRateUnSynced);
    if (live && mRateModMode == 2)
    {
        float x = mParams[param].GetModulatedValue(args, mRateModRow);
        if (mIsSynced)
            x = SyncedValue(x);
        FillRate(x, n);
    }
    else if (live && mRateModMode == 1)
    {
        ProcessArgs copy = args;
        copy.mNumSamples = n;
        mParams[param].GetModulatedBlock(copy, mRateModRow, mRateBuffer);
        if (mIsSynced)
            for (uint32_t i = 0; i < n; ++i)
                mRateBuffer[i] = SyncedValue(mRateBuffer[i]);
        mRateHeldLength = 0;
    }
    else if (mRateBuffer != nullptr)
        FillRate(mRateValue, n);
}

void IGenerator::FillRate(float v, uint32_t n)
{
    if (mRateHeldLength >= n && SameBits(v, mRateHeld))
        return;
    std::fill(mRateBuffer, mRateBuffer + n, v);
    mRateHeld = v;
    // Set to n even if it was larger: after 64 entries of 2, filling 16 with 3 leaves entries 16
    // to 63 at 2.
    mRateHeldLength = n;
}

// The exponent t is the distance in octaves from about 261.6, scaled by the amount: 523.25 at
// amount 100 gives t = 1 and double speed. When synced, t is rounded so that the note value is
// only halved or doubled a whole number of times.
double IGenerator::KeyTrackFactor(const ProcessArgs& args)
{
    const float amount = mKeyTrackModMode == 2 ? mParams[kKbTrackingAmount].GetModulatedValue(args, mKeyTrackModRow)
                                               : GetParameterPlainValue(kKbTrackingAmount);
    const float freq = GetParameterPlainValue(kKbTrackingFreq);
    if (mKeyTrackMemoValid && SameBits(amount, mKeyTrackAmountMemo) && SameBits(freq, mKeyTrackFreqMemo) &&
        mKeyTrackSyncedMemo == mIsSynced)
        return mKeyTrackMemo;
    double t = double(amount * 0.01f) * std::log2(double(freq) * 0.003822256);
    if (mIsSynced)
        t = std::round(t);
    mKeyTrackMemo = std::exp2(t);
    mKeyTrackAmountMemo = amount;
    mKeyTrackFreqMemo = freq;
    mKeyTrackSyncedMemo = mIsSynced;
    mKeyTrackMemoValid = true;
    return mKeyTrackMemo;
}

double IGenerator::FreeIncrement(double K)
{
    uint64_t k;
    std::memcpy(&k, &K, sizeof k);
    if (!(mIncrementValid && k == mIncrementK && SameBits(mCurrentRate, mIncrementRate) &&
          SameBits(mSampleRate, mIncrementSampleRate)))
    {
        mIncrement = double(mCurrentRate) * K / double(mSampleRate);
        mIncrementK = k;
        mIncrementRate = mCurrentRate;
        mIncrementSampleRate = mSampleRate;
        mIncrementValid = true;
    }
    return mIncrement;
}

// Warps cycles in pairs, the first taking 2 x mSwing of the pair's length 2. With mSwing 0.75, s2
// is 1.5: x = 0.75 maps to 0.5, and 1.75 to 1 + 0.25 / 0.5 = 1.5. A pair still ends at 2, so swing
// adds no drift.
double IGenerator::SwingWarp(double x) const
{
    const double s2 = 2.0 * double(mSwing);
    const double f = 2.0 * (x / 2.0 - std::trunc(x / 2.0));
    const double w = f < s2 ? f / s2 : 1.0 + (f - s2) / (2.0 - s2);
    return x - f + w;
}

inline double IGenerator::FreeStep(uint32_t i, double K)
{
    double inc = FreeIncrement(K);
    if (mSwingOn)
    {
        // Even cycles run slower and odd ones faster. The counter is -1 on the step into cycle 0,
        // which must use the slow divisor to match the step back made by the restart in Process.
        const auto cycle = int64_t(std::trunc(mCycleCounter));
        inc /= (cycle == -1 || cycle % 2 == 0) ? 2.0 * double(mSwing) : 2.0 - 2.0 * double(mSwing);
    }
    // Measures the phase from the start phase, where cycles begin. With start 0.25, phase 0.24 and
    // step 0.02, the sum goes from 0.99 to 1.01 and its whole part changes.
    const double p = mPhaseInitComplement + mFreePhase;
    if (WholePartsDiffer(p, p + inc))
    {
        mTriggerBuffer[i] = 1.0f;
        mTriggerZeros = 0;
        mCycleCounter += 1.0f;
        if (mCycleCounter > 0.0f)
            mIsDone = true;
    }
    // A finished one-shot parks just short of its start phase and withdraws the trigger set above.
    // Other modes set mIsDone too but keep running.
    if (mMode == 0 && mIsDone)
    {
        mFreePhase = Frac(mPhaseInitD + 0.999999);
        mTriggerBuffer[i] = 0.0f;
    }
    else
        mFreePhase = Frac(mFreePhase + inc + 1.0);
    mCycleBuffer[i] = mCycleCounter;
    // The next step advances by this rate; the step just made used the previous one.
    mCurrentRate = mRateBuffer[i];
    return mFreePhase;
}

// The tests precede any write, so the general path finds its state untouched after a false return.
// The rate buffer must already hold mRateValue for the block, as FillRate left it.
bool IGenerator::QuickPhaseStep(const ProcessArgs& args)
{
    const uint32_t n = std::min(args.mNumSamples, mBufferLength);
    const bool playing = args.mPlaying != 0;
    if (n == 0 || !mControlRate || mIsSynced || mRestartPending || (mMode == 0 && mIsDone) || playing != mLastPlaying ||
        args.mSongPosition != mLastSongPosition || mRateHeldLength < n || !SameBits(mRateValue, mRateHeld) ||
        (mRateModMode != 0 && IsInputModulated(args, mRateModRow)) || mParams[kKbTracking].GetNormalizedValue() > 0.5f)
        return false;
    if (mTriggerZeros < n)
    {
        std::fill(mTriggerBuffer, mTriggerBuffer + n, 0.0f);
        mTriggerZeros = n;
    }
    // The general block's one step, with a key-tracking factor of 1, written out.
    const double stepBeats = double(float(n)) * mBeatsPerSample;
    const double b0 = playing ? double(mLastSongPosition) : mClockBeat + stepBeats;
    const double phase = FreeStep(0, double(float(n)) * 1.0);
    mPhaseBuffer[0] = std::clamp(float(phase), 0.0f, kMaxPhase);
    mClockBeat = b0 + double(0u) * stepBeats;
    return true;
}

bool IGenerator::QuickStep(const ProcessArgs& args)
{
    if (!QuickPhaseStep(args))
        return false;
    ProcessArgs copy = args;
    copy.mNumSamples = 1;
    Generate(copy);
    return true;
}

void IGenerator::Process(const ProcessArgs& args)
{
    if (QuickStep(args))
        return;
    // Buffers hold the configured block; a longer record is evaluated up to that size only.
    const uint32_t n = std::min(args.mNumSamples, mBufferLength);
    const uint32_t steps = n == 0 ? 0 : (mControlRate ? 1 : n);
    const bool playing = args.mPlaying != 0;
    const float pos = args.mSongPosition;
    if (mTriggerBuffer != nullptr && mTriggerZeros < n)
    {
        std::fill(mTriggerBuffer, mTriggerBuffer + n, 0.0f);
        mTriggerZeros = n;
    }

    const bool prev = mLastPlaying;
    if (playing != prev)
    {
        mLastPlaying = playing;
        if (playing && mMode == 2)
            ResetState();
    }

    ApplyModulations(args);

    if (pos != mLastSongPosition)
    {
        // On a backward jump, clock and anchor move together, so the cycle continues as if time
        // ran on. At control rate, going from 8 to 4 with blocks of 0.5 beats gives h = 4.5, and a
        // clock of 8 becomes 3.5, one step before 4. Mode 2 keeps its anchor and so follows the
        // song position.
        if ((playing == prev || !playing) && pos < mLastSongPosition && !(mMode == 2 && !playing))
        {
            const float h = (mLastSongPosition - pos) + float(mBeatsPerSample) * float(n);
            mClockBeat -= h;
            if (mMode != 2)
                mAnchorBeat -= h;
        }
        mLastSongPosition = std::max(pos, 0.0f);
    }
    const double q = mLastSongPosition;
    // One step covers the block at control rate, one sample otherwise (n / steps, exactly).
    const float dt = steps == 0 ? 0.0f : (steps == 1 ? float(n) : 1.0f);
    const double stepBeats = double(dt) * mBeatsPerSample;

    if (playing != prev && mMode != 2)
    {
        // Keeps the distance to the anchor when the clock moves to the song position. With clock
        // 10, step 0.5, anchor 8 and position 4, the anchor becomes 1.5, and 4 - 1.5 equals 10.5 -
        // 8.
        if (playing)
            mAnchorBeat = mAnchorBeat + q - (mClockBeat + stepBeats);
        mClockBeat = q - stepBeats;
    }
    const double b0 = playing ? q : mClockBeat + stepBeats;

    const double k = mParams[kKbTracking].GetNormalizedValue() > 0.5f ? KeyTrackFactor(args) : 1.0;

    if (mRestartPending && mRateBuffer != nullptr)
    {
        const double r0 = mRateBuffer[0];
        // The restart places the phase one step early so that the loop's first step arrives at the
        // start; u shortens that step by the divisor of the slow swing cycle.
        const double u = mSwingOn ? 0.5 / double(mSwing) : 1.0;
        mCurrentRate = float(r0);
        if (mIsSynced)
        {
            if (mMode == 2 && playing)
            {
                // The phase comes from the song position: at beat 6, a whole-note cycle with k = 1
                // is at 6 / 4 = 1.5, halfway through.
                mAnchorBeat = 0.0;
                mClockBeat = b0 - k * stepBeats;
                mSyncPhase = Frac(double(mPhaseInit) + b0 * k / (4.0 * r0)) - u * stepBeats * k / (4.0 * r0);
            }
            else
            {
                // An anchor at b0 starts a cycle now, while 0 keeps cycles on the song's grid.
                // With the anchor at b0, the clock set one step back lets the loop see a crossing
                // from cycle -1 to 0.
                mAnchorBeat = (mSppHardFollow && playing) ? 0.0 : b0;
                mClockBeat = b0 - k * stepBeats;
                mSyncPhase = (mMode == 0 && mIsDone) ? Frac(mPhaseInitD + 0.999999)
                                                     : double(mPhaseInit) - u * stepBeats * k / (4.0 * r0);
            }
        }
        else if (mMode != 2 || !playing || playing != prev)
        {
            mFreePhase = (mMode == 0 && mIsDone) ? Frac(mPhaseInitD + 0.999999)
                                                 : double(mPhaseInit) - r0 * u * k * double(dt) / double(mSampleRate);
        }
        mRestartPending = false;
    }

    const double K = double(dt) * k;
    double prevBeat = mClockBeat;
    for (uint32_t i = 0; i < steps; ++i)
    {
        const double beat = b0 + double(i) * stepBeats;
        double phase;
        if (mMode == 0 && mIsDone)
        {
            phase = mIsSynced ? mSyncPhase : mFreePhase;
            mCycleBuffer[i] = 0.0f;
        }
        else if (!mIsSynced)
            phase = FreeStep(i, K);
        else if (mMode == 0)
        {
            // A whole note is 4 beats, hence the 4: at rate 1, 120 BPM and 48000 samples per
            // second, a cycle takes 96000 samples.
            const double inc = K / (4.0 * double(mRateBuffer[i])) * mBeatsPerSample;
            const double p = mSyncPhase - double(mPhaseInit) + 1.0;
            if (WholePartsDiffer(p, p + inc))
            {
                mTriggerBuffer[i] = 1.0f;
                mTriggerZeros = 0;
                mCycleCounter += 1.0f;
                mCycleBuffer[i] = mCycleCounter;
                if (mCycleCounter > 0.0f)
                {
                    mIsDone = true;
                    mSyncPhase = Frac(mPhaseInitD + 0.999999);
                    mTriggerBuffer[i] = 0.0f;
                    mCycleBuffer[i] = 0.0f;
                }
                else
                    mSyncPhase = Frac(mSyncPhase + inc);
            }
            else
                mSyncPhase = Frac(mSyncPhase + inc);
            phase = mSyncPhase;
        }
        else
        {
            const double c = k / (4.0 * double(mRateBuffer[i]));
            // Cycles since the anchor, at this beat and at the previous one. Both use the current
            // rate, so a rate change alone does not pass for a cycle start.
            double x = (beat - mAnchorBeat) * c;
            double y = (prevBeat - mAnchorBeat) * c;
            if (mSwingOn)
            {
                x = SwingWarp(x);
                y = SwingWarp(y);
            }
            const double fx = std::floor(x);
            mCycleBuffer[i] = float(fx);
            if (fx != std::floor(y))
            {
                mTriggerBuffer[i] = 1.0f;
                mTriggerZeros = 0;
                // Taking the phase from the beat position at a crossing drops the rounding error
                // gathered by the increments.
                mSyncPhase = Frac(x + double(mPhaseInit));
                if (fx > 0.0)
                    mIsDone = true;
            }
            else if (mMode == 2 && mSppHardFollow)
                mSyncPhase = Frac(x + double(mPhaseInit));
            else
            {
                // Within a cycle the phase grows by increments, so a new rate changes the slope
                // without a jump.
                double inc = K / (4.0 * double(mRateBuffer[i])) * mBeatsPerSample;
                if (mSwingOn)
                    inc /= (int64_t(fx) % 2 == 0) ? 2.0 * double(mSwing) : 2.0 - 2.0 * double(mSwing);
                mSyncPhase = Frac(mSyncPhase + inc);
            }
            phase = mSyncPhase;
        }
        // A double such as 0.99999999 rounds to 1 as a float; the clamp keeps the stored phase
        // below 1.
        mPhaseBuffer[i] = std::clamp(float(phase), 0.0f, kMaxPhase);
        prevBeat = beat;
    }
    // Leaves the clock on the last step's beat, which the next block takes as its previous beat.
    if (steps > 0)
        mClockBeat = b0 + double(steps - 1) * stepBeats;

    ProcessArgs copy = args;
    copy.mNumSamples = steps;
    Generate(copy);
}

} // namespace Corvane::dsp
