#pragma once
// Counts heap allocations (global operator new, all forms) made on the calling thread while
// an instance is alive. Linking lumo_test_alloc replaces the executable's operator new/delete.
// Real-time tests wrap their audio-thread calls in one and expect Count() == 0.

#include <cstddef>

namespace Corvane::Test {

class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();
    ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

    // Allocations seen on this thread since construction.
    std::size_t Count() const;

private:
    std::size_t mStart;
    bool mWasActive;
};

} // namespace Corvane::Test
