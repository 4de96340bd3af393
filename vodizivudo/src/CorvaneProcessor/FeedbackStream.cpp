/*
 * Passes samples from one writer to one reader through a ring whose two indices each have a single
 * owner while streaming. A flag guards replacement of the ring: the writer tries it once per call,
 * while the swapping side sleeps until it gets it. Reading takes no flag, so it must stay on the
 * thread that swaps. The reader count gates writing, and its changes between zero and one update
 * the shared count of streams being read.
 */
#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Corvane::VodizivUdo
{

// The extra slot stays empty, so equal indices can only mean an empty ring, not a full one.
FeedbackStream::Ring::Ring(std::size_t inCapacity)
    : mSlots(inCapacity + 1)
    , mData(std::make_unique<float[]>(inCapacity + 1))
{
}

FeedbackStream::~FeedbackStream()
{
    delete mRing.load();
}

void FeedbackStream::Lock()
{
    while (mLock.exchange(1, std::memory_order_acquire) == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void FeedbackStream::Swap(Ring* inRing)
{
    Lock();
    Ring* old = mRing.exchange(inRing, std::memory_order_acq_rel);
    mLock.store(0, std::memory_order_release);
    // Deleting after the flag is released is enough: the writer loads the pointer only while
    // holding the flag, so from here on it sees the new ring.
    delete old;
}

void FeedbackStream::SetSampleRate(float inSampleRate)
{
    if (inSampleRate == mSampleRate)
        return;
    mSampleRate = inSampleRate;
    const float slots = inSampleRate * 0.2f;
    // At 44100 this gives a capacity of 8821 floats in 8822 slots. A negative or NaN rate counts
    // as 0 and still gives a ring of one float.
    Swap(new Ring(static_cast<std::size_t>(static_cast<uint64_t>(slots > 0.0f ? slots : 0.0f)) + 1));
}

void FeedbackStream::Clear()
{
    // Resetting the rate makes a later SetSampleRate with the same rate build a ring again instead
    // of returning early.
    mSampleRate = -1.0f;
    Swap(nullptr);
}

std::size_t FeedbackStream::GetCapacity() const
{
    const Ring* ring = mRing.load(std::memory_order_acquire);
    return ring != nullptr ? ring->mSlots - 1 : 0;
}

void FeedbackStream::AddReader()
{
    if (mReaders.fetch_add(1, std::memory_order_relaxed) != 0)
        return;
    if (mStreamsRead != nullptr)
        mStreamsRead->fetch_add(1, std::memory_order_relaxed);
    // The writer is idle while no one reads, so the read index may move to the write index.
    if (Ring* ring = mRing.load(std::memory_order_acquire))
        ring->mRead.store(ring->mWrite.load(std::memory_order_acquire), std::memory_order_release);
}

void FeedbackStream::RemoveReader()
{
    uint32_t readers = mReaders.load(std::memory_order_relaxed);
    // Stops at zero, so an unmatched call cannot wrap the count. After a successful exchange the
    // local value is the count before the decrement, hence 1 means the last reader left.
    while (readers != 0 && !mReaders.compare_exchange_weak(readers, readers - 1, std::memory_order_relaxed))
    {
    }
    if (readers == 1 && mStreamsRead != nullptr)
        mStreamsRead->fetch_sub(1, std::memory_order_relaxed);
}

std::size_t FeedbackStream::Write(const float* inSamples, std::size_t inCount)
{
    if (mReaders.load(std::memory_order_relaxed) == 0)
        return 0;
    if (mLock.exchange(1, std::memory_order_acquire) == 1)
        return 0;
    std::size_t written = 0;
    if (Ring* ring = mRing.load(std::memory_order_acquire))
    {
        const std::size_t write = ring->mWrite.load(std::memory_order_relaxed);
        const std::size_t read = ring->mRead.load(std::memory_order_acquire);
        // With 8822 slots, write 10 and read 8800, 32 are used and 8789 are free.
        const std::size_t used = write >= read ? write - read : write + ring->mSlots - read;
        const std::size_t room = ring->mSlots - 1 - used;
        written = std::min(room, inCount);
        std::size_t at = write;
        for (std::size_t i = 0; i < written; ++i)
        {
            ring->mData[at] = inSamples[i];
            at = at + 1 == ring->mSlots ? 0 : at + 1;
        }
        // Stored after the samples with release order, so a reader that sees the new index also
        // sees the data before it.
        ring->mWrite.store(at, std::memory_order_release);
    }
    mLock.store(0, std::memory_order_release);
    return written;
}

std::size_t FeedbackStream::Read(float* outSamples, std::size_t inCount)
{
    // The reader runs on the message thread, the same thread that swaps rings.
    Ring* ring = mRing.load(std::memory_order_acquire);
    if (ring == nullptr)
        return 0;
    std::size_t read = ring->mRead.load(std::memory_order_relaxed);
    const std::size_t write = ring->mWrite.load(std::memory_order_acquire);
    std::size_t taken = 0;
    while (read != write && taken < inCount)
    {
        outSamples[taken++] = ring->mData[read];
        read = read + 1 == ring->mSlots ? 0 : read + 1;
    }
    // Hands the slots back to the writer only once their samples have been copied out.
    ring->mRead.store(read, std::memory_order_release);
    return taken;
}

} // namespace Corvane::VodizivUdo
