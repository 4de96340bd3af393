/*
 * Replaces the two pthread lock functions with ones that add to a total when the calling thread's
 * flag is set, then call the next definition. An instance notes the total when made and reports
 * the growth since. Flag and total are per thread, so locks of other threads do not show.
 */
#include "tests/common/LockCounter.h"
#include "tests/common/Sanitizers.h"

#include <dlfcn.h>
#include <pthread.h>

#if defined(LUMO_THREAD_SANITIZER) || defined(LUMO_ADDRESS_SANITIZER)
#define LUMO_LOCK_COUNTER 0
#else
#define LUMO_LOCK_COUNTER 1
#endif

namespace
{
thread_local bool tCounting = false;
thread_local std::size_t tLocks = 0;
} // namespace

#if LUMO_LOCK_COUNTER
// Exported (the build hides symbols by default): the plug-in modules a test loads take their locks
// through these too.
extern "C" __attribute__((visibility("default"))) int pthread_mutex_lock(pthread_mutex_t* inMutex)
{
    using Function = int (*)(pthread_mutex_t*);
    // RTLD_NEXT looks past this object; a plain lookup could find this very definition and recurse
    // without end.
    static const Function real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (tCounting)
        ++tLocks;
    return real(inMutex);
}

extern "C" __attribute__((visibility("default"))) int pthread_mutex_trylock(pthread_mutex_t* inMutex)
{
    using Function = int (*)(pthread_mutex_t*);
    static const Function real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "pthread_mutex_trylock"));
    if (tCounting)
        ++tLocks;
    return real(inMutex);
}
#endif

namespace Corvane::Test
{

ScopedLockCounter::ScopedLockCounter()
    : mStart(tLocks)
{
    tCounting = true;
}

ScopedLockCounter::~ScopedLockCounter()
{
    tCounting = false;
}

std::size_t ScopedLockCounter::Count() const
{
    return tLocks - mStart;
}

bool ScopedLockCounter::Available()
{
    // False in sanitizer builds, where nothing raises tLocks and Count stays 0.
    return LUMO_LOCK_COUNTER != 0;
}

} // namespace Corvane::Test
