#pragma once
// Threads that render audio. Inside a RealTimeThreadScope, log statements (Log.h) neither lock
// nor allocate: with logging on they are dropped and counted, and the next line the logger
// writes on another thread says how many were dropped.

#include <cstdint>

namespace Corvane
{

// Marks the calling thread for the scope's life; scopes on one thread nest. Any thread; no lock,
// no allocation. Up to kMaxThreads threads at once; further ones stay unmarked.
class RealTimeThreadScope
{
public:
    static constexpr int kMaxThreads = 32;

    RealTimeThreadScope() noexcept;
    ~RealTimeThreadScope();
    RealTimeThreadScope(const RealTimeThreadScope&) = delete;
    RealTimeThreadScope& operator=(const RealTimeThreadScope&) = delete;

private:
    int mSlot = -1;   // -1: the thread was marked already, or no slot was free
};

bool IsRealTimeThread() noexcept;

// Log statements dropped on real-time threads and not reported yet.
uint64_t DroppedRealTimeLogCount() noexcept;

} // namespace Corvane
