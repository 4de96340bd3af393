// The slot lock protocol, the output-value tables and the per-slot processing set-up.
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"

#include "basictools/Log.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace Corvane::VodizivUdo
{

// One attempt, without waiting. A lock word is 0 when free, 1 when taken here and 2 when taken by
// SpinAcquire. A raised wanted flag makes the attempt fail even on a free lock, so that the
// waiting thread gets its turn.
bool PlugInsManager::TryAcquire(std::atomic<uint32_t>& ioLock, const std::atomic<bool>& inWanted)
{
    if (inWanted.load())
        return false;
    uint32_t expected = 0;
    return ioLock.compare_exchange_strong(expected, 1);
}

// Blocks until the word goes from 0 to 2. It is not reentrant: a thread that already holds the
// lock would wait for itself forever.
void PlugInsManager::SpinAcquire(std::atomic<uint32_t>& ioLock, std::atomic<bool>& ioWanted)
{
    ioWanted.exchange(true);
    uint32_t expected = 0;
    while (!ioLock.compare_exchange_strong(expected, 2))
    {
        // A failed exchange wrote the word's present value into expected; without the reset the
        // next try could succeed on a lock that someone holds.
        expected = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ioWanted.exchange(false);
}

bool PlugInsManager::TryLockMain(uint32_t inSlot)
{
    return inSlot < GetSlotCount() && TryAcquire(mMainLocks[inSlot], mMainLockWanted[inSlot]);
}

void PlugInsManager::UnlockMain(uint32_t inSlot)
{
    // The bound is kMaxSlots rather than the slot count, so a lock can still be given back after
    // the count has fallen.
    if (inSlot < kMaxSlots)
        mMainLocks[inSlot].exchange(0);
}

bool PlugInsManager::TryLockSecond(uint32_t inSlot)
{
    return inSlot < GetSlotCount() && TryAcquire(mSecondLocks[inSlot], mSecondLockWanted[inSlot]);
}

void PlugInsManager::UnlockSecond(uint32_t inSlot)
{
    if (inSlot < kMaxSlots)
        mSecondLocks[inSlot].exchange(0);
}

void PlugInsManager::AcquireMainLock(uint32_t inSlot)
{
    if (inSlot >= kMaxSlots)
        return;
    SpinAcquire(mMainLocks[inSlot], mMainLockWanted[inSlot]);
    // The owner is recorded only once the lock is held, and ReleaseMainLock clears it before
    // freeing the word; the other way round, a release could wipe the id of the next owner.
    mMainOwner[inSlot].store(std::this_thread::get_id());
}

void PlugInsManager::ReleaseMainLock(uint32_t inSlot)
{
    if (inSlot >= kMaxSlots)
        return;
    mMainOwner[inSlot].store(std::thread::id());
    mMainLocks[inSlot].exchange(0);
}

// Unlike AcquireMainLock this checks no range: inSlot must be below kMaxSlots.
void PlugInsManager::AcquireSecondLock(uint32_t inSlot)
{
    SpinAcquire(mSecondLocks[inSlot], mSecondLockWanted[inSlot]);
    mSecondOwner[inSlot].store(std::this_thread::get_id());
}

void PlugInsManager::ReleaseSecondLock(uint32_t inSlot)
{
    mSecondOwner[inSlot].store(std::thread::id());
    mSecondLocks[inSlot].exchange(0);
}

// True only for a lock taken through AcquireSecondLock. One taken with TryLockSecond has the value
// 1 and no recorded owner, so it does not count as owned.
bool PlugInsManager::OwnsSecondLock(uint32_t inSlot) const
{
    return mSecondLocks[inSlot].load() == 2 && mSecondOwner[inSlot].load() == std::this_thread::get_id();
}

// Takes the main and then the second lock of each slot in rising order, skipping those this thread
// already owns, so guards can nest. A thread that holds one of these locks through a TryLock call
// must not build a guard: it would spin on its own lock.
PlugInsManager::SlotReadGuard::SlotReadGuard(PlugInsManager& ioManager)
    : mManager(ioManager)
{
    for (uint32_t slot = 0; slot < ioManager.GetSlotCount(); ++slot)
    {
        if (!ioManager.OwnsMainLock(slot))
        {
            ioManager.AcquireMainLock(slot);
            mTookMain[slot] = true;
        }
        if (!ioManager.OwnsSecondLock(slot))
        {
            ioManager.AcquireSecondLock(slot);
            mTookSecond[slot] = true;
        }
    }
}

PlugInsManager::SlotReadGuard::~SlotReadGuard()
{
    // Runs to kMaxSlots, not the present slot count, and frees just the locks that the constructor
    // noted as taken.
    for (uint32_t slot = 0; slot < kMaxSlots; ++slot)
    {
        if (mTookSecond[slot])
            mManager.ReleaseSecondLock(slot);
        if (mTookMain[slot])
            mManager.ReleaseMainLock(slot);
    }
}

bool PlugInsManager::OwnsMainLock(uint32_t inSlot) const
{
    return inSlot < kMaxSlots && mMainLocks[inSlot].load() == 2 && mMainOwner[inSlot].load() == std::this_thread::get_id();
}

// Takes no lock: the pointer is good only while the slot keeps its instance, and it is null for an
// empty slot.
PlugInHandler* PlugInsManager::GetSlotHandler(uint32_t inSlot)
{
    if (inSlot >= GetSlotCount())
    {
        CLOG_ERROR("process", "invalid processor slot id");
        return nullptr;
    }
    return mMainInstances[inSlot].mHandler.get();
}

bool PlugInsManager::TryExchangeMainAndSecond(uint32_t inSlot)
{
    if (!TryLockMain(inSlot))
        return false;
    // The audio thread may already hold the second lock for this block.
    const bool ownSecond = TryLockSecond(inSlot);
    // A word of 1 is accepted as the block's own hold. A 2, or a free lock that another thread is
    // waiting for, calls the exchange off and gives the main lock back.
    if (!ownSecond && mSecondLocks[inSlot].load() != 1)
    {
        UnlockMain(inSlot);
        return false;
    }
    std::swap(mMainInstances[inSlot], mSecondInstances[inSlot]);
    mSlotChanged[inSlot].exchange(1);
    if (ownSecond)
        UnlockSecond(inSlot);
    UnlockMain(inSlot);
    return true;
}

// Needs the main lock alone, as no lock is taken here for the standby instance.
bool PlugInsManager::TryExchangeMainAndStandby(uint32_t inSlot)
{
    if (!TryLockMain(inSlot))
        return false;
    std::swap(mMainInstances[inSlot], mStandbyInstances[inSlot]);
    mSlotChanged[inSlot].exchange(1);
    UnlockMain(inSlot);
    return true;
}

// Waits for the second lock, so the caller must not hold it already. The instance is moved out of
// the slot and handed to the cache rules before the lock is given back.
void PlugInsManager::ReleaseSecondInstance(uint32_t inSlot)
{
    if (inSlot >= kMaxSlots)
        return;
    AcquireSecondLock(inSlot);
    if (inSlot < GetSlotCount())
    {
        ProcessorInstance released = std::move(mSecondInstances[inSlot]);
        if (released.mHandler != nullptr)
            AddToCacheOrDestroy(std::move(released));
    }
    ReleaseSecondLock(inSlot);
}

// Holds one slot lock at a time, so a running audio thread misses at most the slot being set up.
// Cached instances follow without any slot lock.
bool PlugInsManager::SetUpProcessing(float inSampleRate, std::optional<uint32_t> inFixedBlockSize)
{
    mSampleRate = inSampleRate;
    mFixedBlockSize = inFixedBlockSize;
    // Normally called while the host does not process; the slot locks keep it safe otherwise.
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot)
    {
        AcquireMainLock(slot);
        SetUpAndReset(mMainInstances[slot]);
        ReleaseMainLock(slot);
        AcquireSecondLock(slot);
        SetUpAndReset(mSecondInstances[slot]);
        ReleaseSecondLock(slot);
    }
    for (auto& entry : mCache.GetMap())
        SetUpAndReset(entry.second);
    return true;
}

void PlugInsManager::SetUpAndReset(ProcessorInstance& ioInstance)
{
    SetUpPluginSlot(ioInstance);
    if (ioInstance.mHandler != nullptr)
        ioInstance.mHandler->ResetRebufferizer();
}

// Waits slot by slot until each word is 0, which lets a read-back in progress finish before its
// table is touched.
void PlugInsManager::TakeAllTaskLocks(uint32_t inValue)
{
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot)
    {
        uint32_t expected = 0;
        while (!mTaskLocks[slot].compare_exchange_strong(expected, inValue))
        {
            expected = 0;
            std::this_thread::yield();
        }
    }
}

void PlugInsManager::ReleaseAllTaskLocks()
{
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot)
        mTaskLocks[slot].exchange(0);
}

// Holding every task lock keeps ReadBackOutputTables away from the tables during the swap. The
// flag is cleared under the same locks, so a read-back that comes later can raise it again. The
// returned reference is to the same vector each time; its contents change with the next swap.
const std::vector<OutputParamTable>& PlugInsManager::SwapOutputTables()
{
    if (mTasksRan.load())
    {
        TakeAllTaskLocks(2);
        std::swap(mBackTables, mFrontTables);
        mTasksRan.exchange(false);
        ReleaseAllTaskLocks();
    }
    return mFrontTables;
}

// Takes no slot lock: the caller must hold the slot's main lock, as the mixer does. Returns false
// when the slot is empty or the tables are being swapped, and the mixer then tries again later.
bool PlugInsManager::ReadBackOutputTables(uint32_t inSlot)
{
    if (inSlot >= GetSlotCount() || mMainInstances[inSlot].mHandler == nullptr)
        return false;
    uint32_t expected = 0;
    if (!mTaskLocks[inSlot].compare_exchange_strong(expected, 1))
        return false;
    OutputParamTable& table = mBackTables[inSlot];
    const OutputParamTable& front = mFrontTables[inSlot];
    ProcessorInstance& instance = mMainInstances[inSlot];
    // Fresh only when a value differs from the front table's, which the message thread has:
    // steady values leave it nothing to take (and its drain at rest).
    bool fresh = false;
    const auto readList = [&](std::vector<OutputEntry>& ioList, const std::vector<OutputEntry>& inFront) {
        for (size_t k = 0; k < ioList.size(); ++k)
        {
            ReadOutputEntry(instance, ioList[k]);
            // An entry with no counterpart in the front table counts as changed. The reading above
            // happens for each entry, even once fresh is set.
            fresh = fresh || k >= inFront.size() || !SameOutputValue(ioList[k], inFront[k]);
        }
    };
    readList(table.mFirst, front.mFirst);
    if (mController != nullptr && mController->IsSecondOutputListWanted(inSlot))
        readList(table.mSecond, front.mSecond);
    if (fresh)
        mTasksRan.exchange(true);
    mTaskLocks[inSlot].exchange(0);
    return true;
}

// Floats are compared bit by bit, so an unchanged NaN counts as the same and 0.0 differs from
// -0.0. Data whose size exceeds its storage is reported as different and its bytes are not
// compared.
bool PlugInsManager::SameOutputValue(const OutputEntry& inEntry, const OutputEntry& inFront)
{
    if (inEntry.mValue.IsFloat() != inFront.mValue.IsFloat())
        return false;
    if (inEntry.mValue.IsFloat())
    {
        const float a = inEntry.mValue.GetFloat(), b = inFront.mValue.GetFloat();
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    return inEntry.mDataSize == inFront.mDataSize && inEntry.mDataSize <= inEntry.mValue.GetSize() &&
           inFront.mDataSize <= inFront.mValue.GetSize() &&
           (inEntry.mDataSize == 0 || std::memcmp(inEntry.mValue.GetData(), inFront.mValue.GetData(), inEntry.mDataSize) == 0);
}

void PlugInsManager::ReadOutputEntry(ProcessorInstance& ioInstance, OutputEntry& ioEntry)
{
    PlugInHandler* handler = ioInstance.mHandler.get();
    if (handler == nullptr)
        return;
    if (ioEntry.mValue.IsFloat())
    {
        float value = 0.0f;
        // When the engine refuses, the entry keeps its previous value.
        if (handler->GetParameterValue(ioEntry.mEngineIndex, &value))
            ioEntry.mValue.SetFloat(value);
        return;
    }
    // Data entries are read into the storage they already have: nothing is allocated here.
    const uint64_t room = ioEntry.mValue.GetSize();
    // The size goes in as the room there is and comes back as the size written; one that is
    // negative or above the room is not taken over.
    int32_t size = static_cast<int32_t>(room);
    if (handler->GetParameterData(ioEntry.mEngineIndex, ioEntry.mValue.GetData(), &size) && size >= 0 &&
        static_cast<uint64_t>(size) <= room)
        ioEntry.mDataSize = static_cast<uint64_t>(size);
}

} // namespace Corvane::VodizivUdo
