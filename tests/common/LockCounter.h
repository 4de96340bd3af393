#pragma once
// Counts pthread mutex locks taken on the calling thread while an instance is alive, by
// interposing pthread_mutex_lock and pthread_mutex_trylock in the test executable. Sanitizer
// builds intercept these functions themselves: there the counter is not available.

#include <cstddef>

namespace Corvane::Test
{

class ScopedLockCounter
{
public:
    ScopedLockCounter();
    ~ScopedLockCounter();
    ScopedLockCounter(const ScopedLockCounter&) = delete;
    ScopedLockCounter& operator=(const ScopedLockCounter&) = delete;

    std::size_t Count() const;
    static bool Available();

private:
    std::size_t mStart;
};

} // namespace Corvane::Test
