#pragma once
// Bounded lock-free queue between exactly one producer thread and one consumer thread.
// Capacity N holds N entries in N + 1 slots. The producer writes an entry and publishes the write
// index with a release store; the consumer reads it after an acquire load and publishes the read
// index the same way. The two indexes live on separate cache lines. Storage is allocated once at
// construction; Push and Pop never allocate and never wait (a full queue refuses the push).
// A queue may ring a bell after each push (SetBell): a word its consumer, which clears it, can read
// in place of the write indexes of the queues that ring it (see Ring).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Corvane::VodizivUdo
{

// The bell's two sides. The fences order each side's store against its other access (the
// producer's write index before it, the consumer's look at the queues after clearing it): either
// the consumer's look finds the entry, or the bell stays rung after its clearing.
struct QueueBell
{
    static void Ring(std::atomic<uint32_t>& ioBell)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        ioBell.store(1, std::memory_order_relaxed);
    }
    static void Clear(std::atomic<uint32_t>& ioBell)
    {
        ioBell.store(0, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
};

template <class T, std::size_t N>
class SpscQueue
{
public:
    static constexpr std::size_t kCapacity = N;

    SpscQueue()
        : mEntries(std::make_unique<T[]>(N + 1))
    {
    }
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    // Producer thread only. False (entry dropped) when full.
    bool Push(const T& inEntry)
    {
        const std::size_t write = mWrite.load(std::memory_order_relaxed);
        const std::size_t next = write + 1 == N + 1 ? 0 : write + 1;
        if (next == mRead.load(std::memory_order_acquire))
            return false;
        mEntries[write] = inEntry;
        mWrite.store(next, std::memory_order_release);
        if (mBell != nullptr)
            QueueBell::Ring(*mBell);
        return true;
    }

    // Before the queue is used: the word each push sets to 1 (null: none).
    void SetBell(std::atomic<uint32_t>* inBell) { mBell = inBell; }

    // Consumer thread only. False when empty.
    bool Pop(T& outEntry)
    {
        const std::size_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWrite.load(std::memory_order_acquire))
            return false;
        outEntry = mEntries[read];
        mRead.store(read + 1 == N + 1 ? 0 : read + 1, std::memory_order_release);
        return true;
    }

    // Consumer thread only: the oldest entry without removing it, or null.
    const T* Front() const
    {
        const std::size_t read = mRead.load(std::memory_order_relaxed);
        if (read == mWrite.load(std::memory_order_acquire))
            return nullptr;
        return &mEntries[read];
    }

    // Producer thread only, exact: a queue it found empty stays so until it pushes, so the
    // consumer's index (another thread's cache line) is read only after a push.
    bool EmptyForProducer() const
    {
        const std::size_t write = mWrite.load(std::memory_order_relaxed);
        if (write == mEmptyAt.load(std::memory_order_relaxed))
            return true;
        if (mRead.load(std::memory_order_acquire) != write)
            return false;
        mEmptyAt.store(write, std::memory_order_relaxed);
        return true;
    }

    // Either side; exact only on a quiet queue.
    bool Empty() const { return mRead.load(std::memory_order_acquire) == mWrite.load(std::memory_order_acquire); }
    std::size_t Size() const
    {
        const std::size_t write = mWrite.load(std::memory_order_acquire);
        const std::size_t read = mRead.load(std::memory_order_acquire);
        return write >= read ? write - read : write + N + 1 - read;
    }

    // Consumer thread only: drops every entry the producer has published.
    void Reset() { mRead.store(mWrite.load(std::memory_order_acquire), std::memory_order_release); }

private:
    alignas(64) std::atomic<std::size_t> mWrite{0};
    // The write index at which the producer last found the queue empty; beside the write index.
    mutable std::atomic<std::size_t> mEmptyAt{0};
    std::atomic<uint32_t>* mBell = nullptr;
    alignas(64) std::atomic<std::size_t> mRead{0};
    alignas(64) std::unique_ptr<T[]> mEntries;
};

} // namespace Corvane::VodizivUdo
