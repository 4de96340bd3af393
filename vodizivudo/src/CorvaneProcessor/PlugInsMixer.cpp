/*
 * Renders a host block through four units: units 0 to 2 mainly carry the main instances of the
 * slots, unit 3 the second instance of slot 0. Process locks and sets up the units, renders 1 and
 * 2 first because slot 0 takes their mix buffers as inputs, then 0 and 3, and frees the locks.
 * ProcessSteady is a shorter path for slot 0 alone with nothing pending; after a second of quiet
 * blocks it arms RunRest, which is shorter still. A worker thread may render unit 2 alongside unit
 * 1. When a block throws, AbandonBlock gives its locks back.
 */
#include "vodizivudo/src/CorvaneProcessor/PlugInsMixer.h"

#include "basictools/Log.h"
#include "basictools/RealTimeThread.h"
#include "basictools/MultiThreadLoader.h"
#include "basictools/PerfLogger.h"
#include "vodizivudo/src/CorvaneProcessor/MixerInputRouting.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"

#include <algorithm>
#include <cstdio>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <x86intrin.h>

namespace Corvane::VodizivUdo
{

using Processor::CorvaneMIDIPacket;
using Processor::CorvaneProcessData;

namespace
{
// Buffer 0 belongs to unit 1, buffer 1 to unit 2, and buffer 2 to unit 3 while both instances of
// slot 0 play.
constexpr uint32_t kMixBuffers = 3;
constexpr uint32_t kStereo = 2;
constexpr uint32_t kSwapSlots = EngineSwapState::kSlots;
// The values of swapPhase: 0 plays the main instance alone, 1 the second instance alone, 2 both
// together.
constexpr int32_t kPlugInsMixerPlaySecond = 1;
constexpr int32_t kPlugInsMixerPlayBoth = 2;
// The quiet steady blocks that come before blocks rest.
constexpr float kRestAfterSeconds = 1.0f;

// Columns of the measuring point: the whole call, each slot's main and second instance, the
// audio thread's wait for the worker, the time between calls, and the workers' waits.
constexpr uint32_t kColumnProcess = 0;
// A unit's column is this plus its slot, plus kSwapSlots for a second instance: slot 1's second
// instance lands in 1 + 1 + 3 = 5, named "slot1'".
constexpr uint32_t kColumnFirstUnit = 1;
constexpr uint32_t kColumnAudioWait = 7;
constexpr uint32_t kColumnCallback = 8;
// Columns 0 to 7 get the block's duration as their budget from SetBudgets; the callback and worker
// columns get none there.
constexpr uint32_t kBudgetedColumns = 8;
// The order must match the column numbers above, because GetMeasureColumnName and the measuring
// point go by position.
const char* const kColumnNames[PlugInsMixer::kMeasureColumns] = {
    "process", "slot0", "slot1", "slot2", "slot0'", "slot1'", "slot2'", "audio wait", "callback",
    "slot1 wait", "slot2 wait", "slot1 sleep", "slot2 sleep"};

// The processor's time-stamp counter: a read costs a fraction of a clock call's. The measuring
// point's calibrated period turns its differences into nanoseconds.
int64_t Ticks()
{
    return static_cast<int64_t>(__rdtsc());
}

bool IsNoteOff(const CorvaneMIDIPacket& inPacket)
{
    // The mask drops the channel, so 0x93 with a velocity of 0 counts as a note-off just like
    // 0x83.
    const uint8_t status = inPacket.mBytes[0] & 0xF0;
    return status == 0x80 || (status == 0x90 && inPacket.mBytes[2] == 0);
}

void AddInto(float* ioTarget, const float* inSource, uint32_t inFrames)
{
    for (uint32_t i = 0; i < inFrames; ++i)
        ioTarget[i] += inSource[i];
}

// A fade's first and second phases use the fast and the slow step.
void StartFade(EngineSwapState& ioSwap, uint32_t inSlot)
{
    ioSwap.restartCounter = 0;
    // A slow fade (2) turns into a fast one (1) from the level it has reached, and an idle one (0)
    // starts at full level. A fast fade goes on as it is, so repeated calls do not restart it.
    if (ioSwap.fadePhase[inSlot] == 2)
        ioSwap.fadePhase[inSlot] = 1;
    else if (ioSwap.fadePhase[inSlot] == 0)
    {
        ioSwap.fadePhase[inSlot] = 1;
        ioSwap.fadeLevel[inSlot] = 1.0f;
    }
}
} // namespace

// One engine instance's share of a block. AcquireUnit ties it to a slot's instance under that
// slot's lock, and the record and pointer arrays here are what the engine is given, so a unit must
// stay in place while it renders.
struct PlugInsMixer::Unit
{
    uint32_t mSlot = 0;
    bool mSecond = false;
    // The hand-shake with the worker, used for unit 2 alone: 0 while work is handed over, 1 when
    // the worker has let go.
    std::atomic<int32_t> mDone{1};
    // Stays set after the block's locks are freed: the next block reads it to see whether the unit
    // rendered in this one.
    bool mActive = false;
    bool mHoldsLock = false;
    // Cleared at the start of a block, so that UpdateRouting feeds the unit its MIDI once even
    // when it is called again.
    bool mRouted = false;
    // The code from SetUpUnit, which the MIDI set-up may change; UpdateRouting acts on the step
    // from the old to the new value.
    int32_t mHandOver = 0;
    ProcessDataWithBuffers mRecord;
    // Not owned, and renewed by each AcquireUnit; it may be used only while the unit holds its
    // slot's lock.
    PlugInHandler* mHandler = nullptr;
    // Nanoseconds per frame the engine rendered, which can differ from the host's frames because
    // of the rebufferizer.
    int64_t mTimePerFrame = 0;
    float mLoad = 0.0f;
    float* mOutputs[kStereo] = {nullptr, nullptr};
    // Two stereo pairs, filled for slot 0 when it takes the other slots as inputs.
    float* mInputs[4] = {nullptr, nullptr, nullptr, nullptr};
};

struct PlugInsMixer::Impl
{
    Impl(PlugInsMixer& inOwner, PlugInsManager& inManager, ProcessDataManager& inProcessData)
        : mOwner(inOwner)
        , mManager(inManager)
        , mProcessData(inProcessData)
        , mMix(std::make_unique<float[]>((kMixBuffers * kStereo + 1) * kMaxFrames))
    {
        // Three stereo buffers and one silent channel, seven channels of kMaxFrames in one
        // allocation.
        std::fill_n(mMix.get(), (kMixBuffers * kStereo + 1) * kMaxFrames, 0.0f);
        mMeasure = PerfLogger::Register(std::vector<std::string>(std::begin(kColumnNames), std::end(kColumnNames)), 0);
        mNsPerTick = mMeasure->TickPeriodMicroseconds() * 1000.0;
        sem_init(&mWorkerWake, 0, 0);
        for (uint32_t k = 0; k < kUnits; ++k)
        {
            // Units 0 to 2 start on the slots of the same number; unit 3 starts on slot 0's second
            // instance.
            mUnits[k].mSlot = k == 3 ? 0 : k;
            mUnits[k].mSecond = k == 3;
        }
    }
    // The worker waits on this semaphore, so it must have been joined before; the mixer's
    // destructor does that.
    ~Impl() { sem_destroy(&mWorkerWake); }

    float* Mix(uint32_t inBuffer, uint32_t inChannel) { return mMix.get() + (inBuffer * kStereo + inChannel) * kMaxFrames; }
    // The channel behind the mix buffers. It is handed out as an input and must stay zero, so
    // nothing may render into it.
    float* Silent() { return mMix.get() + kMixBuffers * kStereo * kMaxFrames; }
    int32_t PlayState(uint32_t inSlot) const { return inSlot < kSwapSlots ? mSwap->swapPhase[inSlot] : 0; }
    // Whether a swap may go on. Without a swap mode the answer is yes; otherwise each swappable
    // slot must have been found ready in this block, and slot 0 must have a processor at all.
    bool SlotsReady() const
    {
        if (mSwap->mode == 0)
            return true;
        for (uint32_t s = 0; s < std::min(mSlots, kSwapSlots); ++s)
            if (mReady[s] == 0)
                return false;
        return mManager.GetMainInstance(0).mProcessorId != -1;
    }

    bool Process(Steinberg::Vst::ProcessData& ioData, EngineSwapState& ioSwap);
    bool ProcessSteady(Steinberg::Vst::ProcessData& ioData, EngineSwapState& ioSwap, bool& outRendered);
    bool MayRest(const Steinberg::Vst::ProcessData& inData) const;
    bool RunRest(Steinberg::Vst::ProcessData& ioData, int64_t inArrival, bool& outSilent, bool& outNotify);
    // After a steady block whose record had nothing to deliver: ready to rest when the
    // rebufferizer is, with what the rest needs of that block.
    void ArmRest(Unit& inUnit, bool inOffline, bool inReadBackCounts);
    // A block's start: the time since the last call's start measured, the block's host record and
    // frame and slot counts kept.
    void BeginCall(int64_t inStart, Steinberg::Vst::ProcessData& ioData, EngineSwapState& ioSwap, uint32_t inFrames,
                   uint32_t inSlots)
    {
        // Zero means that no block has run yet, so there is no interval to measure.
        if (mLastCallStart != 0)
            mMeasure->AddMeasure(kColumnCallback, Nanoseconds(inStart - mLastCallStart));
        mLastCallStart = inStart;
        mHost = &ioData;
        mSwap = &ioSwap;
        mFrames = inFrames;
        mSlots = inSlots;
        // The load of a nanosecond of this block: the division before the engine runs, not after.
        mLoadPerNanosecond = inFrames > 0 ? 1e-9 * static_cast<double>(mOwner.mSampleRate) / inFrames : 0.0;
    }
    // What SetUpUnit and UpdateRouting do for unit 0 in a steady block.
    void SetUpSteadyUnit(Unit& ioUnit);
    // The host's transport into a unit's record.
    void SetUpTransport(Processor::CorvaneProcessData& ioData, const Processor::Info_V6& inInfo);
    // Sends parameter changes straight to an engine outside its rendering. The caller must hold
    // the slot's main lock.
    void DeliverParameters(uint32_t inSlot, PlugInHandler& inHandler, Steinberg::Vst::IParameterChanges* inChanges);
    void PrepareSlot(uint32_t inSlot);
    bool AcquireUnit(Unit& ioUnit, uint32_t inSlot, bool inSecond);
    void ReleaseUnit(Unit& ioUnit);
    // The lock word of a unit that holds its slot's lock.
    void FreeLock(Unit& ioUnit);
    int32_t SetUpUnit(uint32_t inUnit);
    void UpdateRouting(uint32_t inUnit);
    void RunUnit(uint32_t inUnit);
    // Renders the unit and measures it; returns the time-stamp of its end.
    int64_t ProcessUnit(Unit& ioUnit);
    void FinishUnit(uint32_t inUnit);
    void HandOffUnit2();
    void WaitForUnit2();
    // The block's load into the smoothed load and the statistics; true when it was published
    // for the message thread. inUnit0Only: no unit but 0 took part (a rest).
    bool PublishLoad(int64_t inElapsed, bool inUnit0Only = false);
    void ReleaseHeldLocks();
    // After an exception left the block: no unit stays held or active.
    void AbandonBlock();
    void WorkerLoop();
    // Posting before the worker waits is no loss: the semaphore keeps the count.
    void WakeWorker() { sem_post(&mWorkerWake); }

    void SetBudgets(uint32_t inFrames);

    PlugInsMixer& mOwner;
    PlugInsManager& mManager;
    ProcessDataManager& mProcessData;
    // The record DeliverParameters uses for slots other than 0. It is shared by those slots, so
    // deliveries must not overlap.
    ProcessDataWithBuffers mScratch;
    std::unique_ptr<float[]> mMix;
    std::array<Unit, kUnits> mUnits;
    // Per slot, whether its main instance is ready for a swap to go on; set anew by each Process
    // call and read by SlotsReady.
    std::array<uint8_t, kSwapSlots> mReady{};
    // Per slot, whether its output tables are due for reading. It stays set until a read-back
    // succeeds, so a refused one is tried again in a later block.
    std::array<uint8_t, kSwapSlots> mReadBack{};
    std::atomic<bool> mProcessingOn{false};
    std::atomic<bool> mStopWorker{false};
    std::thread mWorker;
    // The worker sleeps on a semaphore: posting it takes no lock on the audio thread.
    sem_t mWorkerWake;
    // Raised by UpdateRouting while units are being routed and acted on at the end of Process, so
    // that the play states do not change in the middle of a block.
    bool mPromote = false;
    float mFramesSincePublication = 0.0f;
    // Unit 2's load when the worker rendered it, and 0 otherwise; PublishLoad reports it when it
    // exceeds the whole block's load.
    float mWorkerLoad = 0.0f;
    int64_t mWorkerStart = 0;
    // Limits the warning about a full statistics queue to one.
    bool mStatisticsFullLogged = false;
    std::array<CorvaneMIDIPacket, ProcessDataWithBuffers::kMaxMidiEvents> mHostMidi{};
    uint32_t mHostMidiCount = 0;
    // The block being processed (audio thread).
    Steinberg::Vst::ProcessData* mHost = nullptr;
    EngineSwapState* mSwap = nullptr;
    uint32_t mFrames = 0;
    uint32_t mSlots = 1;
    // With 480 frames at 48000 Hz a block lasts 10 ms and this is 1e-7, so 5 ms of work gives a
    // load of 0.5.
    double mLoadPerNanosecond = 0.0;
    std::unique_ptr<PerfLogger::MeasurePoint> mMeasure;
    double mNsPerTick = 1.0;
    int64_t mLastCallStart = 0;
    // What a rest reads and writes of its own, together: a block after a sleep finds it out of the
    // caches. From the steady block that armed it: the frames and mode, whether the read-back
    // counts the frames, slot 0's handler and record, the engine value cache and the mappings.
    struct RestState
    {
        bool mArmed = false;
        bool mOffline = false;
        bool mReadBackCounts = false;
        uint32_t mFrames = 0;
        // Frames of the steady blocks in a row that had nothing to deliver (up to the second).
        float mQuietFrames = 0.0f;
        // Compared with the slot's present handler under the lock before RunRest uses it, since
        // another thread may have exchanged the instance since the rest was armed.
        PlugInHandler* mHandler = nullptr;
        CorvaneProcessData* mRecord = nullptr;
        EngineValueCache* mCache = nullptr;
        IAudioParamMappings* mMappings = nullptr;
    };
    alignas(64) RestState mRest;

    int64_t Nanoseconds(int64_t inTicks) const { return static_cast<int64_t>(static_cast<double>(inTicks) * mNsPerTick); }
};

PlugInsMixer::PlugInsMixer(PlugInsManager& inManager, ProcessDataManager& inProcessDataManager)
    : mImpl(std::make_unique<Impl>(*this, inManager, inProcessDataManager))
{
}

// The worker must end before Impl goes: it uses the units and the semaphore, and destroying a
// joinable std::thread would terminate the program.
PlugInsMixer::~PlugInsMixer()
{
    StartThreads(false);
}

void PlugInsMixer::SetSampleRate(float inSampleRate, std::optional<uint32_t> inFixedBlockSize)
{
    char rate[48];
    std::snprintf(rate, sizeof(rate), "%f", static_cast<double>(inSampleRate));
    CLOG_NOTICE("init", "PlugInsMixer : set sample rate to ", rate);
    mSampleRate = inSampleRate;
    // Waits for each slot's lock in turn, so the calling thread must not hold one.
    mImpl->mManager.SetUpProcessing(inSampleRate, inFixedBlockSize);
    // The output values are read back about every 30 ms, some 1440 frames at 48000 Hz.
    mReadBackPeriod = static_cast<int32_t>(inSampleRate * 0.03f);
    mReadBackCounter = 0;
}

bool PlugInsMixer::Process(Steinberg::Vst::ProcessData& ioData, EngineSwapState& ioSwap)
{
    try
    {
        return mImpl->Process(ioData, ioSwap);
    }
    catch (...)
    {
        // A slot lock kept by the failed block would silence that slot for good and leave any
        // other thread that wants it spinning.
        mImpl->AbandonBlock();
        throw;
    }
}

bool PlugInsMixer::MayRest(const Steinberg::Vst::ProcessData& inData) const
{
    return mImpl->MayRest(inData);
}

// Raw counter ticks, not nanoseconds: the clock that RunRest expects for inArrival.
int64_t PlugInsMixer::TimeStamp()
{
    return Ticks();
}

bool PlugInsMixer::RunRest(Steinberg::Vst::ProcessData& ioData, int64_t inArrival, bool& outSilent, bool& outNotify)
{
    try
    {
        return mImpl->RunRest(ioData, inArrival, outSilent, outNotify);
    }
    catch (...)
    {
        mImpl->AbandonBlock();
        throw;
    }
}

// Only says that the last block armed a rest; MayRest decides whether a given block can use it.
bool PlugInsMixer::RestArmed() const
{
    return mImpl->mRest.mArmed;
}

bool PlugInsMixer::ProcessSteady(Steinberg::Vst::ProcessData& ioData, EngineSwapState& ioSwap, bool& outRendered)
{
    try
    {
        return mImpl->ProcessSteady(ioData, ioSwap, outRendered);
    }
    catch (...)
    {
        mImpl->AbandonBlock();
        throw;
    }
}

// Reaches the main instances without rendering. A slot whose lock is taken or wanted is passed
// over, not waited for, so its engine gets nothing from this call. It shares records with Process
// and must not run alongside it.
void PlugInsMixer::DeliverAllSlotParameters(Steinberg::Vst::IParameterChanges* inChanges)
{
    Impl& m = *mImpl;
    for (uint32_t slot = 0; slot < PlugInsManager::kMaxSlots; ++slot)
    {
        if (!m.mManager.TryLockMain(slot))
        {
            if (slot >= m.mManager.GetSlotCount())
                CLOG_ERROR("process", "invalid processor slot id");
            continue;
        }
        PlugInHandler* handler = m.mManager.GetMainInstance(slot).mHandler.get();
        if (handler != nullptr && handler->IsInitialized())
            m.DeliverParameters(slot, *handler, inChanges);
        m.mManager.UnlockMain(slot);
    }
}

// ---------------------------------------------------------------------------------------------
// One host block

bool PlugInsMixer::Impl::Process(Steinberg::Vst::ProcessData& ioData, EngineSwapState& ioSwap)
{
    // Returns false for a block that is too long, or when no instance for slot 0 could be
    // acquired. A negative sample count is treated as 0.
    const int64_t start = Ticks();
    const uint32_t frames = static_cast<uint32_t>(std::max(ioData.numSamples, 0));
    // Each mix channel holds kMaxFrames samples; a longer block would write past them.
    if (frames > kMaxFrames)
    {
        CLOG_ERROR("process", "PlugInsMixer : the requested buffer period is too high : ", frames);
        return false;
    }
    if (__builtin_expect(frames != mUnits[0].mRecord.Data().mNumSamples, 0))
        SetBudgets(frames);
    mRest.mArmed = false;
    // A block that brings something ends the quiet blocks in a row; one that the read-back's
    // period alone sent here does not.
    if ((ioData.inputEvents != nullptr && ioData.inputEvents->getEventCount() > 0) ||
        (ioData.inputParameterChanges != nullptr && ioData.inputParameterChanges->getParameterCount() > 0) ||
        ioSwap.mode != 0 || mManager.GetSlotCount() != 1 || !mProcessData.IsQuiet(0))
        mRest.mQuietFrames = 0;
    // At least one slot is assumed, so the loops and input counts based on mSlots - 1 cannot wrap
    // below zero.
    BeginCall(start, ioData, ioSwap, frames, std::max(mManager.GetSlotCount(), 1u));
    const bool offline = ioData.processMode == Steinberg::Vst::kOffline;

    // Values the controller cached from the engine are stale once the transport runs.
    if (ioData.processContext != nullptr)
        if (IParametersModifier* controller = mManager.GetController())
            if (EngineValueCache* cache = controller->GetEngineValueCache())
            {
                const bool running =
                    offline || (ioData.processContext->state & Steinberg::Vst::ProcessContext::kPlaying) != 0;
                // The entries are reset before the flag is set. While the transport stands still
                // the flag is false, so each start of it clears the values once.
                if (__builtin_expect(running && !cache->mValid.load(), 0))
                {
                    for (auto& entry : cache->mEntries)
                        entry = {-1.0f, -1.0f, 0.0f};
                    cache->mValid.store(true);
                }
                else if (!running)
                    cache->mValid.store(false);
            }

    if (!offline || ioSwap.hostKind == 4)
    {
        mOwner.mReadBackCounter += static_cast<int32_t>(frames);
        if (__builtin_expect(mOwner.mReadBackCounter > mOwner.mReadBackPeriod, 0))
        {
            // One period makes all slots due together.
            mReadBack.fill(1);
            // Only whole periods are taken off, so the average rate holds: with a period of 1440,
            // a counter of 1400 and 512 new frames give 1912, a read-back, and 472 left. The test
            // for a positive period keeps a period of 0 from looping forever.
            while (mOwner.mReadBackPeriod > 0 && mOwner.mReadBackCounter > mOwner.mReadBackPeriod)
                mOwner.mReadBackCounter -= mOwner.mReadBackPeriod;
        }
    }

    mWorkerLoad = 0.0f;
    // Units 1 and 2 write into these buffers. A unit that does not render would otherwise leave
    // the previous block's audio there for slot 0 to take in.
    if (__builtin_expect(mSlots >= 2 && frames > 0, 0))
        for (uint32_t b = 0; b + 1 < mSlots; ++b)
            for (uint32_t c = 0; c < kStereo; ++c)
                std::fill_n(Mix(b, c), frames, 0.0f);
    // Converted once here; each unit's routing then reads the same list.
    mHostMidiCount =
        ProcessDataManager::SteinbergToCorvaneMIDIPacket(ioData.inputEvents, mHostMidi.data(), static_cast<uint32_t>(mHostMidi.size()));
    for (Unit& unit : mUnits)
        unit.mRouted = false;

    Unit& unit0 = mUnits[0];
    Unit& unit3 = mUnits[3];
    const int32_t play0 = PlayState(0);
    if (__builtin_expect(play0 == kPlugInsMixerPlaySecond && unit0.mActive, 0))
        ReleaseUnit(unit0);
    // PrepareSlot looks after a main instance that will not render or was not active in the last
    // block: parameters, and the progress of its loading. An instance that was active is taken as
    // ready.
    if (__builtin_expect(play0 == kPlugInsMixerPlaySecond || !unit0.mActive, 0))
        PrepareSlot(0);
    else
        mReady[0] = 1;
    for (uint32_t s = 1; s < std::min(mSlots, kSwapSlots); ++s)
    {
        mReady[s] = 1;
        if (PlayState(s) == kPlugInsMixerPlaySecond)
            PrepareSlot(s);
    }

    // Unit 0 must be routed before unit 3, because UpdateRouting picks the retiring instance's
    // note-offs out of unit 0's MIDI events.
    if (play0 != kPlugInsMixerPlaySecond && AcquireUnit(unit0, 0, false))
    {
        unit0.mHandOver = SetUpUnit(0);
        UpdateRouting(0);
    }
    if (__builtin_expect(play0 != 0, 0))
    {
        if (AcquireUnit(unit3, 0, true))
        {
            unit3.mHandOver = SetUpUnit(3);
            UpdateRouting(3);
        }
        else
        {
            ioSwap.restartCounter = 0;
            StartFade(ioSwap, 0);
        }
    }

    // The block goes on when what slot 0 should play is there: the main unit alone, the second
    // alone, or either of them when both play.
    bool proceed = false;
    if (__builtin_expect(play0 == 0, 1))
        proceed = unit0.mActive;
    else if (play0 == kPlugInsMixerPlaySecond)
    {
        if (unit0.mActive)
            ReleaseUnit(unit0);
        proceed = unit3.mActive;
    }
    else if (play0 == kPlugInsMixerPlayBoth)
        proceed = unit0.mActive || unit3.mActive;

    bool result = false;
    // With no main instance to play, the other units must not look active to the next block.
    if (__builtin_expect(!proceed && play0 == 0, 0))
        for (uint32_t k = 1; k < kUnits; ++k)
            ReleaseUnit(mUnits[k]);
    if (proceed)
    {
        Unit& unit1 = mUnits[1];
        Unit& unit2 = mUnits[2];
        if (__builtin_expect(mSlots >= 2, 0))
        {
            // Which instances units 1 and 2 carry this block.
            uint32_t slot1 = 1, slot2 = 2;
            bool second1 = PlayState(1) == kPlugInsMixerPlaySecond, second2 = PlayState(2) == kPlugInsMixerPlaySecond;
            // When both instances of slot 1 or 2 play, that slot needs units 1 and 2 together:
            // slot 1 has its second instance in unit 1 and its main one in unit 2, and slot 2 the
            // reverse.
            if (PlayState(1) == kPlugInsMixerPlayBoth)
            {
                slot1 = slot2 = 1;
                second1 = true;
                second2 = false;
            }
            else if (PlayState(2) == kPlugInsMixerPlayBoth)
            {
                slot1 = slot2 = 2;
                second1 = false;
                second2 = true;
            }
            const bool twoFirst = PlayState(1) == kPlugInsMixerPlayBoth;
            // Puts the unit with the main instance first when one slot uses both units.
            const uint32_t order[2] = {twoFirst ? 2u : 1u, twoFirst ? 1u : 2u};
            for (uint32_t k : order)
            {
                Unit& unit = mUnits[k];
                const uint32_t slot = k == 1 ? slot1 : slot2;
                if (AcquireUnit(unit, slot, k == 1 ? second1 : second2))
                    unit.mHandOver = SetUpUnit(k);
                else if (slot < kSwapSlots && (ioSwap.mode == 0 || SlotsReady()))
                {
                    // Nothing to hear from this slot this block: silent for the controller too.
                    ioSwap.fadePhase[slot] = 1;
                    ioSwap.fadeLevel[slot] = 0.0f;
                }
            }
        }

        // Without two active units and a running worker, unit 2 is rendered on this thread after
        // unit 1.
        const bool parallel = ioSwap.reservedFlag != 0 && unit1.mActive && unit2.mActive && mWorker.joinable() &&
                              mProcessingOn.load();
        if (__builtin_expect(parallel, 0))
            HandOffUnit2();
        // Runs while the worker renders unit 2. The two write into different mix buffers.
        if (__builtin_expect(unit1.mActive, 0))
            RunUnit(1);
        if (__builtin_expect(parallel, 0))
            WaitForUnit2();
        else if (__builtin_expect(unit2.mActive, 0))
            RunUnit(2);

        if (__builtin_expect(play0 != kPlugInsMixerPlayBoth && mSlots >= 2, 0))
        {
            // The sum of the two instances ends up in the slot's usual buffer: buffer 0 for slot
            // 1, buffer 1 for slot 2. FinishUnit has already applied any fade to the parts.
            if (PlayState(1) == kPlugInsMixerPlayBoth)
                for (uint32_t c = 0; c < kStereo; ++c)
                    AddInto(Mix(0, c), Mix(1, c), frames);
            if (PlayState(2) == kPlugInsMixerPlayBoth)
                for (uint32_t c = 0; c < kStereo; ++c)
                    AddInto(Mix(1, c), Mix(0, c), frames);
        }
        // Comes after units 1 and 2, whose finished mix buffers are slot 0's inputs.
        if (unit0.mActive)
            RunUnit(0);
        if (__builtin_expect(unit3.mActive, 0))
        {
            RunUnit(3);
            // When both play, unit 3 rendered into buffer 2 and is added on top of the host's
            // output. When the second instance plays alone it has written to the host's buffers
            // itself.
            if (play0 == kPlugInsMixerPlayBoth && ioData.numOutputs > 0 && ioData.outputs != nullptr &&
                ioData.outputs[0].channelBuffers32 != nullptr)
                for (int32_t c = 0; c < std::min<int32_t>(ioData.outputs[0].numChannels, kStereo); ++c)
                    if (float* out = ioData.outputs[0].channelBuffers32[c])
                        AddInto(out, Mix(2, static_cast<uint32_t>(c)), frames);
        }

        // Done while the main locks are still held, since the read-back goes to the engines
        // without locking their slots.
        for (uint32_t k : {0u, 1u, 2u, 3u})
        {
            Unit& unit = mUnits[k];
            const bool readBack =
                unit.mActive && !unit.mSecond && unit.mSlot < kSwapSlots && mReadBack[unit.mSlot] != 0;
            if (__builtin_expect(readBack, 0) && mManager.ReadBackOutputTables(unit.mSlot))
                mReadBack[unit.mSlot] = 0;
        }
        if (__builtin_expect(mPromote, 0))
        {
            for (uint32_t s = 0; s < kSwapSlots; ++s)
                if (ioSwap.swapPhase[s] == kPlugInsMixerPlaySecond)
                    ioSwap.swapPhase[s] = kPlugInsMixerPlayBoth;
            mPromote = false;
        }
        // DeliverParameters asked for this restart. The fade waits until the slots are ready and
        // goes to slot 0 if it is in a swap, otherwise to each other slot that is.
        if (__builtin_expect(ioSwap.restartCounter == 1, 0) && SlotsReady())
        {
            if (PlayState(0) != 0)
                StartFade(ioSwap, 0);
            else
                for (uint32_t s = 1; s < std::min(mSlots, kSwapSlots); ++s)
                    if (PlayState(s) != 0)
                        StartFade(ioSwap, s);
        }
        result = true;
    }

    // From here the instances may be exchanged by other threads; what follows uses only measured
    // values.
    ReleaseHeldLocks();
    PublishLoad(Nanoseconds(Ticks() - start));
    mHost = nullptr;
    return result;
}

// Returns false before it has changed anything, and the caller can then give the same block to
// Process. True with outRendered false means that the slot's lock was refused and nothing was
// rendered. The tests here do not look at the host's events or parameter changes, and
// mHostMidiCount is simply set to 0, so a block that carries any belongs in Process.
bool PlugInsMixer::Impl::ProcessSteady(Steinberg::Vst::ProcessData& ioData, EngineSwapState& ioSwap, bool& outRendered)
{
    // A count of zero or below becomes a huge number in frames - 1 below, so a single comparison
    // with kMaxFrames refuses it too.
    const uint32_t frames = static_cast<uint32_t>(ioData.numSamples);
    Unit& unit = mUnits[0];
    const bool offline = ioData.processMode == Steinberg::Vst::kOffline;
    // The output values' read-back counts frames in real time (and offline for hostKind 4).
    const bool readBackCounts = !offline || ioSwap.hostKind == 4;
    // Slot 0 alone, active since the block before, with the frames its budgets are set for; no
    // swap, fade, promotion or restart pending, no read-back due, nothing in its queues.
    if (frames - 1 >= kMaxFrames || frames != unit.mRecord.Data().mNumSamples || !unit.mActive || mUnits[1].mActive ||
        mUnits[2].mActive || mUnits[3].mActive || mManager.GetSlotCount() != 1 || ioSwap.mode != 0 ||
        ioSwap.swapPhase[0] != 0 || ioSwap.fadePhase[0] != 0 || ioSwap.restartCounter == 1 || mPromote ||
        mReadBack[0] != 0 ||
        (readBackCounts && mOwner.mReadBackCounter + static_cast<int32_t>(frames) > mOwner.mReadBackPeriod) ||
        !mProcessData.IsQuiet(0))
        return false;
    // Values the controller cached from the engine: a transport that starts running clears them.
    EngineValueCache* cache = nullptr;
    bool running = false;
    if (ioData.processContext != nullptr)
        if (IParametersModifier* controller = mManager.GetController())
            if ((cache = controller->GetEngineValueCache()) != nullptr)
            {
                running = offline || (ioData.processContext->state & Steinberg::Vst::ProcessContext::kPlaying) != 0;
                // Clearing the cached entries is left to Process.
                if (running && !cache->mValid.load())
                    return false;
            }

    const int64_t start = Ticks();
    BeginCall(start, ioData, ioSwap, frames, 1);
    mRest.mArmed = false;
    if (cache != nullptr && !running)
        cache->mValid.store(false);
    // No wrap is needed, as a block that would pass the period was refused above.
    if (readBackCounts)
        mOwner.mReadBackCounter += static_cast<int32_t>(frames);
    mWorkerLoad = 0.0f;
    mHostMidiCount = 0;
    for (Unit& u : mUnits)
        u.mRouted = false;
    mReady[0] = 1;
    outRendered = false;
    // The unit's end is the block's: what follows it in a steady block (the quiet record's
    // tear-down and the slot lock's release) is a few dozen instructions, and a time-stamp read
    // costs about as much. A tear-down that delivers the engine's outputs is timed.
    int64_t end = 0;
    if (AcquireUnit(unit, 0, false))
    {
        SetUpSteadyUnit(unit);
        end = ProcessUnit(unit);
        // False means that the record holds something to deliver, which needs the full FinishUnit
        // and ends the quiet streak.
        if (__builtin_expect(!mProcessData.TearDownQuietRecord(0, unit.mRecord), 0))
        {
            FinishUnit(0);
            end = Ticks();
            mRest.mQuietFrames = 0;
        }
        else
            ArmRest(unit, offline, readBackCounts);
        outRendered = true;
    }
    else
    {
        for (uint32_t k = 1; k < kUnits; ++k)
            ReleaseUnit(mUnits[k]);
        end = Ticks();
    }
    ReleaseHeldLocks();
    PublishLoad(Nanoseconds(end - start));
    mHost = nullptr;
    return true;
}

void PlugInsMixer::Impl::ArmRest(Unit& inUnit, bool inOffline, bool inReadBackCounts)
{
    RestState& rest = mRest;
    // Only after a second of steady blocks with nothing for anyone: by then what the engine and the
    // message thread answer each other (a preset's loading, a view opening) has ended, and a block
    // at rest that the message thread sees a few blocks late changes nothing it does.
    const float streak = mOwner.mSampleRate * kRestAfterSeconds;
    // Quiet also requires that slot 0's engine is not loading.
    const bool quiet = inUnit.mHandler->GetRebufferizer().MayRest() && mSwap->activeFlags[0] == 0;
    // The streak grows by the block's frames, stops at one second and falls to 0 on a block that
    // is not quiet. At 48000 Hz with 480 frames it takes 100 quiet blocks in a row to reach it.
    rest.mQuietFrames = !quiet ? 0.0f : rest.mQuietFrames < streak ? rest.mQuietFrames + float(mFrames) : streak;
    // ArmQuiet is asked last, only once the other two conditions hold.
    rest.mArmed = quiet && rest.mQuietFrames >= streak && mProcessData.ArmQuiet(0);
    rest.mOffline = inOffline;
    rest.mReadBackCounts = inReadBackCounts;
    rest.mFrames = mFrames;
    rest.mHandler = inUnit.mHandler;
    rest.mRecord = &inUnit.mRecord.Data();
    IParametersModifier* controller = mManager.GetController();
    rest.mCache = controller != nullptr ? controller->GetEngineValueCache() : nullptr;
    rest.mMappings = mProcessData.GetAudioParamMappings();
}

// A check that changes nothing and takes no lock, so RunRest can still refuse. The frame count and
// mode must equal those of the arming block, because RunRest goes on using values computed for
// them.
bool PlugInsMixer::Impl::MayRest(const Steinberg::Vst::ProcessData& inData) const
{
    const RestState& rest = mRest;
    if (!rest.mArmed || static_cast<uint32_t>(inData.numSamples) != rest.mFrames ||
        (inData.processMode == Steinberg::Vst::kOffline) != rest.mOffline || !mProcessData.RestsQuiet(0))
        return false;
    // As ProcessSteady: a transport that starts running finds the cached values cleared.
    const bool running = inData.processContext != nullptr && rest.mCache != nullptr &&
                         (rest.mOffline || (inData.processContext->state & Steinberg::Vst::ProcessContext::kPlaying) != 0);
    return !running || rest.mCache->mValid.load();
}

// To be called only after MayRest agreed. False means that the lock was refused or the instance
// exchanged, and the block still has to be processed another way. outNotify is only ever raised
// here, so the caller must clear it first.
bool PlugInsMixer::Impl::RunRest(Steinberg::Vst::ProcessData& ioData, int64_t inArrival, bool& outSilent, bool& outNotify)
{
    RestState& rest = mRest;
    const uint32_t frames = static_cast<uint32_t>(ioData.numSamples);
    // The slot's instance is the one the steady block rendered: another thread that exchanged it
    // held the lock meanwhile. It is not loading either: an engine starts loading only when
    // something reaches it, which ends the rest.
    if (!mManager.TryLockMain(0))
        return false;
    Unit& unit = mUnits[0];
    unit.mHoldsLock = true;
    if (mManager.GetMainInstance(0).mHandler.get() != rest.mHandler)
    {
        ReleaseUnit(unit);
        // ReleaseUnit cleared the flag, but the slot still has an instance; with it set,
        // ProcessSteady can take this same block and acquire the new handler.
        unit.mActive = true;
        return false;
    }

    const int64_t start = Ticks();
    // Measured from the arrival the caller noted, not from the start taken here.
    if (mLastCallStart != 0)
        mMeasure->AddMeasure(kColumnCallback, Nanoseconds(inArrival - mLastCallStart));
    mLastCallStart = inArrival;
    // The swap state, frame count and load factor stay as the arming block left them.
    mHost = &ioData;
    EngineValueCache* cache = ioData.processContext != nullptr ? rest.mCache : nullptr;
    const bool running = cache != nullptr && (rest.mOffline || (ioData.processContext->state &
                                                                Steinberg::Vst::ProcessContext::kPlaying) != 0);
    // Looks first, so that a long rest with a stopped transport does not write the shared flag in
    // every block.
    if (cache != nullptr && !running && cache->mValid.load(std::memory_order_relaxed))
        cache->mValid.store(false);
    bool readBack = false;
    if (rest.mReadBackCounts)
    {
        mOwner.mReadBackCounter += static_cast<int32_t>(frames);
        if (__builtin_expect(mOwner.mReadBackCounter > mOwner.mReadBackPeriod, 0))
        {
            readBack = true;
            while (mOwner.mReadBackPeriod > 0 && mOwner.mReadBackCounter > mOwner.mReadBackPeriod)
                mOwner.mReadBackCounter -= mOwner.mReadBackPeriod;
        }
    }
    // What SetUpSteadyUnit changes from one steady block to the next: the host's buffers, the
    // transport, a new mapping table taken.
    CorvaneProcessData& d = *rest.mRecord;
    d.mOutputs = nullptr;   // the host's audio was given already
    // The output counts of the previous block are cleared, or its outputs could be delivered a
    // second time.
    d.mNumOutputParameters = 0;
    d.mNumOutputData = 0;
    d.mNumOutputMidiEvents = 0;
    SetUpTransport(d, rest.mHandler->GetInfo());
    if (rest.mMappings != nullptr)
        rest.mMappings->TakeMappingsChanged();
    bool quiet = false;
    const bool silent = rest.mHandler->Rest(d, quiet);
    int64_t end = Ticks();
    const int64_t elapsed = Nanoseconds(end - start);
    mMeasure->AddMeasure(kColumnFirstUnit, elapsed);
    const Rebufferizer& rebufferizer = rest.mHandler->GetRebufferizer();
    const uint64_t engineFrames = static_cast<uint64_t>(rebufferizer.GetBlockSize()) * rebufferizer.GetBlocksThisCall();
    unit.mTimePerFrame = engineFrames > 0 ? elapsed / static_cast<int64_t>(engineFrames) : 0;
    unit.mLoad = static_cast<float>(static_cast<double>(elapsed) * mLoadPerNanosecond);
    // Outputs are torn down only when the engine was not quiet. As mOutputs is null here,
    // FinishUnit skips its fade.
    if (__builtin_expect(!quiet, 0) && !mProcessData.TearDownQuietRecord(0, unit.mRecord))
    {
        FinishUnit(0);
        end = Ticks();
        outNotify = true;
    }
    // The read-back of a steady block's period, as Process does it; one the tables' lock refused
    // is left to Process.
    if (__builtin_expect(readBack, 0))
    {
        if (mManager.ReadBackOutputTables(0))
            outNotify = true;
        else
        {
            mReadBack[0] = 1;
            // Ends the rest, so that a later block reaches Process, which does the read-back that
            // is now marked as due.
            quiet = false;
        }
    }
    FreeLock(unit);
    unit.mHoldsLock = false;
    if (PublishLoad(Nanoseconds(end - start), true))
        outNotify = true;
    mHost = nullptr;
    // Another rest needs this one to have been silent and quiet. Otherwise a full second of quiet
    // steady blocks has to pass again.
    rest.mArmed = silent && quiet && rest.mHandler->GetRebufferizer().MayRest();
    if (!rest.mArmed)
        rest.mQuietFrames = 0;
    outSilent = silent;
    return true;
}

void PlugInsMixer::Impl::SetUpSteadyUnit(Unit& ioUnit)
{
    PlugInHandler& handler = *ioUnit.mHandler;
    const Processor::Info_V6& info = handler.GetInfo();
    CorvaneProcessData& d = ioUnit.mRecord.Data();
    d.mNumInputs = info.mInputChannelNumber;
    // Side-chain and slot MIDI counts are read only from engine infos above version 3 and 4; older
    // ones count as having none.
    d.mNumSideChainChannels = info.mVersion > 3 ? info.mSideChainChannelNumber : 0;
    d.mNumSlotMidiOutputs = info.mVersion > 4 ? info.mSlotMidiOutputNumber : 0;
    mProcessData.SetUpQuietRecord(0, *mHost, ioUnit.mRecord, handler);
    d.mNumSamples = mFrames;
    SetUpTransport(d, info);
    int32_t handOver = 0;
    mProcessData.SetUpQuietMidi(0, ioUnit.mRecord, handler, handOver);
    ioUnit.mHandOver = handOver;
    ioUnit.mRouted = true;
}

// Leaves mActive alone, which is how the next block knows that a unit took part in this one.
void PlugInsMixer::Impl::ReleaseHeldLocks()
{
    for (uint32_t k : {1u, 2u, 3u, 0u})
        if (mUnits[k].mHoldsLock)
        {
            FreeLock(mUnits[k]);
            mUnits[k].mHoldsLock = false;
        }
}

void PlugInsMixer::Impl::AbandonBlock()
{
    // The worker may still render unit 2 into the mix buffers: wait until it lets go.
    while (mUnits[2].mDone.load() != 1)
        __builtin_ia32_pause();
    // With no unit active, ProcessSteady refuses the next block and Process prepares slot 0
    // afresh.
    for (Unit& unit : mUnits)
        unit.mActive = false;
    ReleaseHeldLocks();
    mHost = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Units

void PlugInsMixer::Impl::DeliverParameters(uint32_t inSlot, PlugInHandler& inHandler,
                                           Steinberg::Vst::IParameterChanges* inChanges)
{
    // Slot 0 uses its unit's own record; the other slots share the scratch record.
    ProcessDataWithBuffers& record = inSlot == 0 ? mUnits[0].mRecord : mScratch;
    record.ClearLists();
    mProcessData.SetUpParams(inChanges, record, inSlot, inHandler);
    CorvaneProcessData& d = record.Data();
    int32_t shared = 0;
    for (uint32_t i = 0; i < d.mNumParameterEvents; ++i)
    {
        const Processor::ParameterEvent& e = d.mParameterEvents[i];
        // A single parameter for which the engine answers true is enough to ask for a restart at
        // the end.
        if (inHandler.SetParameterValueChecked(ParameterPacket{e.mId, 0, e.mValue}))
            shared = 1;
    }
    for (uint32_t i = 0; i < d.mNumInputData; ++i)
    {
        int32_t size = static_cast<int32_t>(d.mInputData[i].mSize);
        inHandler.SetParameterData(d.mInputData[i].mIndex, d.mInputData[i].mData, &size);
    }
    mProcessData.ReleaseInputData(inSlot, record);
    // Emptied, so that rendering from the same record does not apply these events again.
    d.mNumParameterEvents = 0;
    // Before the first block there is no swap state yet, and DeliverAllSlotParameters can come
    // that early.
    if (shared != 0 && mSwap != nullptr && mSwap->restartCounter != 1)
        mSwap->restartCounter = shared;
}

// Serves a main instance that is not rendering: hands it the block's parameter changes and moves
// its loading on. It takes the main lock itself, so no unit may hold that lock.
void PlugInsMixer::Impl::PrepareSlot(uint32_t inSlot)
{
    bool notReady = false;
    if (!mManager.TryLockMain(inSlot))
    {
        if (inSlot >= mManager.GetSlotCount())
            CLOG_ERROR("process", "invalid processor slot id");
        if (inSlot < kSwapSlots)
        {
            // Without the lock nothing is known about the engine, so the slot counts as not ready
            // for this block.
            mSwap->activeFlags[inSlot] = 0;
            mReady[inSlot] = 0;
        }
        return;
    }
    PlugInHandler* handler = mManager.GetMainInstance(inSlot).mHandler.get();
    if (handler != nullptr && handler->IsInitialized())
    {
        if (mHost->inputParameterChanges != nullptr)
            DeliverParameters(inSlot, *handler, mHost->inputParameterChanges);
        if (handler->CheckAsyncLoading())
        {
            static_cast<Processor::IProcessor_V7*>(handler->GetProcessor())->AsyncLoadingTick();
            notReady = true;
        }
    }
    mSwap->activeFlags[inSlot] = notReady ? 1 : 0;
    // A loading engine holds the swap up only when managerFlag is set.
    mReady[inSlot] = (mSwap->managerFlag == 0 || !notReady) ? 1 : 0;
    mManager.UnlockMain(inSlot);
}

// On success the unit keeps the slot's lock until ReleaseUnit or ReleaseHeldLocks. On failure it
// is inactive and holds nothing, be it for a wrong slot, a refused lock, or an empty or
// uninitialized instance. The unit must not hold a lock on entry.
bool PlugInsMixer::Impl::AcquireUnit(Unit& ioUnit, uint32_t inSlot, bool inSecond)
{
    ioUnit.mActive = false;
    ioUnit.mHandler = nullptr;
    if (inSlot >= mManager.GetSlotCount())
    {
        CLOG_ERROR("process", "invalid processor slot id");
        return false;
    }
    const bool locked = inSecond ? mManager.TryLockSecond(inSlot) : mManager.TryLockMain(inSlot);
    if (!locked)
        return false;
    ioUnit.mSlot = inSlot;
    ioUnit.mSecond = inSecond;
    ioUnit.mHoldsLock = true;
    ProcessorInstance& instance = inSecond ? mManager.GetSecondInstance(inSlot) : mManager.GetMainInstance(inSlot);
    ioUnit.mHandler = instance.mHandler.get();
    ioUnit.mActive = ioUnit.mHandler != nullptr && ioUnit.mHandler->IsInitialized();
    // The flag tells of the main instance alone; a second instance does not touch it.
    if (ioUnit.mActive && !inSecond && inSlot < kSwapSlots)
        mSwap->activeFlags[inSlot] = ioUnit.mHandler->CheckAsyncLoading() ? 1 : 0;
    if (!ioUnit.mActive)
        ReleaseUnit(ioUnit);
    return ioUnit.mActive;
}

void PlugInsMixer::Impl::FreeLock(Unit& ioUnit)
{
    // While the audio thread holds a slot's lock (1) no other thread writes the word: the others
    // take it only by exchanging a 0, and the set-up that clears it runs before processing. So a
    // release store gives it back (an acquirer's exchange reads it, and sees the block's work on
    // the instance), without the locked operation a compare-exchange would take.
    std::atomic<uint32_t>& lock = ioUnit.mSecond ? mManager.SecondLockWord(ioUnit.mSlot) : mManager.MainLockWord(ioUnit.mSlot);
    lock.store(0, std::memory_order_release);
}

// Does nothing but clear the flags when the unit holds no lock, so it may be called on idle units.
void PlugInsMixer::Impl::ReleaseUnit(Unit& ioUnit)
{
    if (ioUnit.mHoldsLock)
        FreeLock(ioUnit);
    ioUnit.mHoldsLock = false;
    ioUnit.mActive = false;
}

// Fills the unit's record for the block and returns a hand-over code for UpdateRouting; 0 means
// that no hand-over is under way. The unit must have been acquired.
int32_t PlugInsMixer::Impl::SetUpUnit(uint32_t inUnit)
{
    Unit& unit = mUnits[inUnit];
    PlugInHandler& handler = *unit.mHandler;
    const Processor::Info_V6& info = handler.GetInfo();
    CorvaneProcessData& d = unit.mRecord.Data();
    const uint32_t slot = unit.mSlot;
    const bool bothPlay = PlayState(slot) == kPlugInsMixerPlayBoth;

    d.mNumInputs = info.mInputChannelNumber;
    d.mNumSideChainChannels = info.mVersion > 3 ? info.mSideChainChannelNumber : 0;
    d.mNumSlotMidiOutputs = info.mVersion > 4 ? info.mSlotMidiOutputNumber : 0;
    if (__builtin_expect(unit.mSecond && bothPlay, 0))
    {
        // A retiring instance that sounds beside the main one gets audio buffers but not the
        // slot's full set-up; its MIDI comes from UpdateRouting.
        mProcessData.SetUpAudio(slot, *mHost, unit.mRecord, handler);
        ProcessDataManager::ClearSlotMidiOutputs(d);
    }
    else
        mProcessData.SetUpCorvaneProcessData(slot, *mHost, unit.mRecord, handler, !unit.mSecond);

    // Outputs: the host's for slot 0 playing alone, the mix buffers otherwise.
    int32_t mixBuffer = -1;
    if (inUnit == 1)
        mixBuffer = 0;
    else if (inUnit == 2)
        mixBuffer = 1;
    else if (inUnit == 3 && PlayState(0) == kPlugInsMixerPlayBoth)
        mixBuffer = 2;
    if (__builtin_expect(mixBuffer >= 0, 0))
    {
        // The record points at the unit's own array, so the pointers stay good after this function
        // ends.
        unit.mOutputs[0] = Mix(static_cast<uint32_t>(mixBuffer), 0);
        unit.mOutputs[1] = Mix(static_cast<uint32_t>(mixBuffer), 1);
        d.mOutputs = unit.mOutputs;
        d.mNumOutputs = kStereo;
    }
    d.mNumSamples = mFrames;
    SetUpTransport(d, info);

    // Slot 0 takes the other slots' mix buffers as extra inputs, one channel pair per slot.
    // (never more channels than the engine declares: it refuses such a block).
    if (__builtin_expect(slot == 0 && mSlots >= 2 && info.mInputChannelNumber > 0, 0))
    {
        // With three slots and an engine that declares eight inputs, min(4, 8) gives four
        // channels.
        d.mNumInputs = std::min(2 * (mSlots - 1), info.mInputChannelNumber);
        const SlotZeroInputPairs pairs = RouteSlotZeroInputs(mSwap->mode, mSwap->swapPhase, inUnit == 3);
        for (uint32_t p = 0; p < 2; ++p)
            for (uint32_t c = 0; c < kStereo; ++c)
                unit.mInputs[kStereo * p + c] =
                    pairs.mPair[p] == SlotZeroInputPairs::kSilent ? Silent() : Mix(static_cast<uint32_t>(pairs.mPair[p]), c);
        d.mInputs = unit.mInputs;
    }

    // Codes other than 0 are for a second instance during a swap, and one that plays alone must
    // first find the slots ready.
    if (__builtin_expect(mSwap->mode == 0 || !unit.mSecond, 1))
        return 0;
    const bool ready = SlotsReady();
    if (PlayState(slot) == kPlugInsMixerPlaySecond && !ready)
        return 0;
    if (mSwap->mode == 1)
    {
        if (!ready)
            return 0;
        // In mode 1, code 2 says that a fade already runs in slot 0 or in this slot; 1 says that
        // the hand-over is still to start.
        return (mSwap->fadePhase[0] != 0 || mSwap->fadePhase[slot] != 0) ? 2 : 1;
    }
    // In the other mode, 1 stands for the second instance alone and 3 for both playing.
    return PlayState(slot) == kPlugInsMixerPlaySecond ? 1 : 3;
}

void PlugInsMixer::Impl::SetUpTransport(CorvaneProcessData& ioData, const Processor::Info_V6& inInfo)
{
    ProcessHeader header;
    header.mSampleRate = mOwner.mSampleRate;
    if (const Steinberg::Vst::ProcessContext* context = mHost->processContext)
    {
        using Context = Steinberg::Vst::ProcessContext;
        const bool tempoValid = (context->state & Context::kTempoValid) != 0;
        // Without a valid tempo from the host, 120 is assumed, also for the position computed
        // below.
        header.mTempo = tempoValid ? static_cast<float>(context->tempo) : 120.0f;
        header.mPlaying = (context->state & Context::kPlaying) != 0 ? 1 : 0;
        if (inInfo.mVersion > 2)
        {
            const bool musicValid = (context->state & Context::kProjectTimeMusicValid) != 0;
            // A stopped transport, or a valid tempo and musical position, uses the host's own
            // position. Otherwise it follows from the samples: 96000 samples at 48000 Hz and 120
            // beats per minute give 96000 * 120 / (60 * 48000) = 4.
            if (header.mPlaying == 0 || (tempoValid && musicValid))
                ioData.mSongPosition = static_cast<float>(context->projectTimeMusic);
            else
                ioData.mSongPosition = static_cast<float>(static_cast<double>(context->projectTimeSamples) * header.mTempo /
                                                     (60.0 * static_cast<double>(mOwner.mSampleRate)));
        }
    }
    header.mOffline = mHost->processMode == Steinberg::Vst::kOffline ? 1 : 0;
    ProcessDataWithBuffers::SetHeader(ioData, header);
    ProcessDataWithBuffers::SetTimeHeader(ioData, header);
}

// Gives the unit its MIDI and starts a promotion or a fade when the hand-over code calls for it.
// It runs on the audio thread even for the worker's unit, because it changes the swap state.
void PlugInsMixer::Impl::UpdateRouting(uint32_t inUnit)
{
    Unit& unit = mUnits[inUnit];
    if (unit.mRouted)
        return;
    unit.mRouted = true;
    const uint32_t slot = unit.mSlot;
    const bool bothPlay = PlayState(slot) == kPlugInsMixerPlayBoth;
    const int32_t before = unit.mHandOver;
    int32_t after = before;
    CorvaneProcessData& d = unit.mRecord.Data();
    if (!unit.mSecond || !bothPlay)
    {
        const uint32_t selected =
            mProcessData.IsSetUp() ? mProcessData.GetSelectedMidiChannel() : 0;
        mProcessData.SetUpMidi(unit.mRecord, slot, *unit.mHandler, after, mHostMidi.data(), mHostMidiCount, selected);
    }
    else if (slot == 0)
    {
        // The retiring instance only hears the releases of the notes it still holds.
        const CorvaneProcessData& main = mUnits[0].mRecord.Data();
        for (uint32_t i = 0; i < main.mNumMidiEvents && d.mNumMidiEvents < ProcessDataWithBuffers::kMaxMidiEvents; ++i)
        {
            const CorvaneMIDIPacket& packet = main.mMidiEvents[i];
            if (!IsNoteOff(packet))
                continue;
            // Note-offs are passed on whether or not the note is marked as held; only a marked one
            // lowers the count.
            d.mMidiEvents[d.mNumMidiEvents++] = packet;
            const uint8_t note = packet.mBytes[1] & 0x7F;
            // Two 64-bit words cover the 128 notes: note 100 is bit 36 of word 1.
            uint64_t& word = mSwap->heldNotes[note / 64];
            const uint64_t bit = 1ull << (note % 64);
            if ((word & bit) != 0)
            {
                word &= ~bit;
                if (mSwap->heldNoteCount > 0)
                    --mSwap->heldNoteCount;
            }
        }
    }
    unit.mHandOver = after;

    const int32_t mode = mSwap->mode;
    // The MIDI set-up moved the code from 1 to 2: the hand-over begins. Mode 2 lets both instances
    // play from the next block, mode 1 starts a fade, on slot 0 if that is in a swap.
    if (before == 1 && after == 2)
    {
        if (mode == 2)
            mPromote = true;
        else if (mode == 1 && (slot == 0 || PlayState(slot) != 0))
        {
            mSwap->restartCounter = 0;
            StartFade(*mSwap, PlayState(0) != 0 ? 0 : slot);
        }
    }
    else if (mode == 2 && (before == 3 || before == 4))
    {
        const uint32_t held = (unit.mSecond && bothPlay) ? mSwap->heldNoteCount : mProcessData.GetHeldNoteCount(slot);
        // The slow fade waits until no note is held, and another slot also waits while both
        // instances of slot 0 play. A fade that already runs is left alone.
        if (held == 0 && slot < kSwapSlots && (slot == 0 || PlayState(0) != kPlugInsMixerPlayBoth))
        {
            mSwap->restartCounter = 0;
            if (mSwap->fadePhase[slot] == 0)
            {
                mSwap->fadeLevel[slot] = 1.0f;
                mSwap->fadePhase[slot] = 2;
            }
        }
    }
}

// The part of a unit's work that the worker may do: it touches the unit and the measurements, not
// the host's data or the swap state.
int64_t PlugInsMixer::Impl::ProcessUnit(Unit& ioUnit)
{
    const int64_t start = Ticks();
    ioUnit.mHandler->Process(ioUnit.mRecord.Data());
    const int64_t end = Ticks();
    const int64_t elapsed = Nanoseconds(end - start);
    if (ioUnit.mSlot < kSwapSlots)
        mMeasure->AddMeasure(kColumnFirstUnit + ioUnit.mSlot + (ioUnit.mSecond ? kSwapSlots : 0), elapsed);
    const Rebufferizer& rebufferizer = ioUnit.mHandler->GetRebufferizer();
    const uint64_t frames = static_cast<uint64_t>(rebufferizer.GetBlockSize()) * rebufferizer.GetBlocksThisCall();
    // Eight engine blocks of 64 frames in 1,024,000 ns give 2000 ns per frame. A call in which the
    // engine rendered no block gives 0 instead of dividing by zero.
    ioUnit.mTimePerFrame = frames > 0 ? elapsed / static_cast<int64_t>(frames) : 0;
    ioUnit.mLoad = static_cast<float>(static_cast<double>(elapsed) * mLoadPerNanosecond);
    return end;
}

// Routing has to come before rendering and the tear-down after it. For the worker's unit,
// HandOffUnit2 and WaitForUnit2 split these steps.
void PlugInsMixer::Impl::RunUnit(uint32_t inUnit)
{
    UpdateRouting(inUnit);
    ProcessUnit(mUnits[inUnit]);
    FinishUnit(inUnit);
}

// Hands the engine's outputs on and then applies the fade. It needs mHost, so it must run before
// the block's end clears it.
void PlugInsMixer::Impl::FinishUnit(uint32_t inUnit)
{
    Unit& unit = mUnits[inUnit];
    mProcessData.TearDownCorvaneProcessData(unit.mSlot, unit.mRecord, *unit.mHandler, !unit.mSecond);
    mProcessData.SendMidiToHost(unit.mSlot, unit.mRecord, mHost->outputEvents);
    const CorvaneProcessData& d = unit.mRecord.Data();
    // During a swap only the second instance is faded here, not the main one. A resting block has
    // no output buffers to fade.
    if ((mSwap->mode != 0 && !unit.mSecond) || d.mOutputs == nullptr || unit.mSlot >= kSwapSlots)
        return;
    const int32_t fade = mSwap->fadePhase[unit.mSlot];
    if (fade == 0)
        return;
    const float gain = mSwap->fadeLevel[unit.mSlot];
    const float step = fade == 1 ? mSwap->fastFadeStep : mSwap->slowFadeStep;
    for (uint32_t c = 0; c < d.mNumOutputs && c < kStereo; ++c)
    {
        float* out = d.mOutputs[c];
        if (out == nullptr)
            continue;
        // The gain falls along the block: from 0.5 with a step of 0.001, sample 100 is scaled by
        // 0.4. It is held between 0 and 1, so a fade that ends inside the block stays silent.
        if (gain > 0.0f)
            for (uint32_t j = 0; j < mFrames; ++j)
                out[j] *= std::min(std::max(gain - static_cast<float>(j) * step, 0.0f), 1.0f);
        else
            std::fill_n(out, mFrames, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Worker of unit 2

void PlugInsMixer::Impl::HandOffUnit2()
{
    // The routing must be complete before mDone goes to 0. From then on the unit belongs to the
    // worker until mDone is 1 again.
    UpdateRouting(2);
    mUnits[2].mDone.store(0);
    WakeWorker();
}

// Spins instead of sleeping, as the audio thread is waiting for it. The tear-down happens here, so
// the host's objects are used by the audio thread alone.
void PlugInsMixer::Impl::WaitForUnit2()
{
    const int64_t start = Ticks();
    while (mUnits[2].mDone.load() != 1)
        __builtin_ia32_pause();
    mMeasure->AddMeasure(kColumnAudioWait, Nanoseconds(Ticks() - start));
    FinishUnit(2);
    mWorkerLoad = std::max(mWorkerLoad, mUnits[2].mLoad);
}

void PlugInsMixer::Impl::WorkerLoop()
{
    const Corvane::RealTimeThreadScope realTime;   // renders the second unit of the audio thread's blocks
    sched_param parameters{};
    int policy = 0;
    if (pthread_getschedparam(pthread_self(), &policy, &parameters) == 0)
    {
        const int low = sched_get_priority_min(SCHED_RR);
        const int high = sched_get_priority_max(SCHED_RR);
        // Nine tenths of the range: with priorities from 1 to 99 this gives 1 + 88 = 89.
        parameters.sched_priority = low + (high - low) * 9 / 10;
        pthread_setschedparam(pthread_self(), SCHED_RR, &parameters);   // refused without the right: fine
    }
    SetCurrentThreadName("Slot B", 6);
    Unit& unit = mUnits[2];
    // Tells StartThreads that the worker is up.
    unit.mDone.store(1);
    while (true)
    {
        // Checked again after each wake-up, since sem_wait can return early on a signal or for a
        // post left over from before.
        while (unit.mDone.load() == 1 && !mStopWorker.load())
            sem_wait(&mWorkerWake);
        if (mStopWorker.load())
            break;
        if (unit.mActive)
            ProcessUnit(unit);
        unit.mDone.store(1);
    }
    // Leaves the flag at 1 after the worker ends, so that AbandonBlock does not wait for a thread
    // that is gone.
    unit.mDone.store(1);
}

// Starts or ends the worker; it must not run during a block, as stopping releases the units. With
// fewer than two slots no worker is started, and units 1 and 2 would run on the audio thread.
void PlugInsMixer::StartThreads(bool inOn)
{
    Impl& m = *mImpl;
    const uint32_t slots = m.mManager.GetSlotCount();
    if (inOn && slots >= 2 && !m.mProcessingOn.load() && !m.mWorker.joinable())
    {
        m.mStopWorker.store(false);
        // Set to 0 before the thread exists, so that the wait below ends only on the worker's own
        // signal.
        m.mUnits[2].mDone.store(0);
        try
        {
            m.mWorker = std::thread([&m] { m.WorkerLoop(); });
        }
        catch (const std::system_error&)
        {
            CLOG_ERROR("process", "thread constructor failed");
            throw;
        }
        while (m.mUnits[2].mDone.load() != 1)
            std::this_thread::yield();
    }
    else if (!inOn && (m.mProcessingOn.load() || m.mWorker.joinable()))
    {
        for (Unit& unit : m.mUnits)
            m.ReleaseUnit(unit);
        // No block with frames matches a count of 0, so the next one goes through Process, which
        // sets the budgets again.
        m.mUnits[0].mRecord.Data().mNumSamples = 0;
        if (m.mWorker.joinable())
        {
            // Raised before the wake-up, so the worker leaves its loop instead of rendering.
            m.mStopWorker.store(true);
            m.mUnits[2].mDone.store(0);
            m.WakeWorker();
            m.mWorker.join();
        }
    }
    m.mProcessingOn.store(inOn);
}

// ---------------------------------------------------------------------------------------------
// Load

void PlugInsMixer::Impl::SetBudgets(uint32_t inFrames)
{
    // The block's duration: whole microseconds, in nanoseconds.
    const int64_t budget =
        static_cast<int64_t>(static_cast<double>(inFrames) * 1000000.0 / static_cast<double>(mOwner.mSampleRate)) * 1000;
    // 512 frames at 48000 Hz last 10666.67 microseconds, cut to 10666 and stored as 10,666,000 ns.
    std::vector<PerfLogger::Column>& columns = mMeasure->Columns();
    for (uint32_t c = 0; c < kBudgetedColumns; ++c)
        columns[c].budget = budget;
}

int64_t PlugInsMixer::GetMeasureBudget(uint32_t inColumn) const
{
    // A column out of range gives 0, like a column without a budget.
    return inColumn < kMeasureColumns ? mImpl->mMeasure->Columns()[inColumn].budget : 0;
}

const char* PlugInsMixer::GetMeasureColumnName(uint32_t inColumn)
{
    return inColumn < kMeasureColumns ? kColumnNames[inColumn] : "";
}

bool PlugInsMixer::Impl::PublishLoad(int64_t inElapsed, bool inUnit0Only)
{
    mMeasure->AddMeasure(kColumnProcess, inElapsed);
    PlugInsMixer& o = mOwner;
    float load = static_cast<float>(static_cast<double>(inElapsed) * mLoadPerNanosecond);
    // A worker that took longer than its share counts in full, so the busier of the two threads
    // sets the figure.
    load = std::max(load, mWorkerLoad);
    // A tenth of the new value goes in: a load of 0.5 after a smoothed 0.3 gives 0.32.
    o.mSmoothedLoad = load * 0.1f + o.mSmoothedLoad * 0.9f;
    mFramesSincePublication += static_cast<float>(mFrames);
    bool published = false;
    // Every half second of audio: at 48000 Hz with 480 frames, each 50th block.
    if (mFramesSincePublication >= o.mSampleRate * 0.5f)
    {
        mFramesSincePublication = 0.0f;
        // True even if the queue below turns out to be full; that is only logged.
        published = true;
        if (!mProcessData.Queues(0).mParamOutputQueue.Push(
                ProcessDataManager::ParamOutputEntry{o.mLoadParamId, 0, o.mSmoothedLoad}))
            CLOG_ERROR("parameters", "No more space available in the parameter output queue",
                       " (AddParameterPacketOnOutputQueue)");
    }
    if (o.mStatistics != nullptr && o.mStatistics->IsEnabled())
    {
        MixerBlockStatistics record;
        record.mFrames = static_cast<int32_t>(mFrames);
        record.mSampleRate = o.mSampleRate;
        record.mMilliseconds = static_cast<float>(static_cast<double>(inElapsed) * 0.000001);
        // After a rest only unit 0 has a fresh time, so the others are not read. The factor turns
        // nanoseconds into microseconds.
        for (uint32_t k = 0; k < (inUnit0Only ? 1u : kUnits); ++k)
            record.mUnitMicrosecondsPerFrame[k] = mUnits[k].mActive ? 0.001f * static_cast<float>(mUnits[k].mTimePerFrame) : 0.0f;
        if (!o.mStatistics->PushBlockRecord(record) && !mStatisticsFullLogged)
        {
            mStatisticsFullLogged = true;
            CLOG_WARNING("process", "PlugInsMixer: Statistics queue is full.");
        }
    }
    return published;
}

} // namespace Corvane::VodizivUdo
