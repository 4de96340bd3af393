// A fixed wall clock for an engine loaded into the executable that links this file: the engine
// seeds its random generators from the clock, so renders repeat. The functions are exported
// (see the object library's link options), so they come before the C library's for the engine;
// the other clocks are left alone. A test may move the clock (FixedClock.h), as from one second
// of a host's session to the next.

#include "tests/engine_core/FixedClock.h"

#include <dlfcn.h>
#include <time.h>

#include <atomic>

namespace {
// The plug-in's own threads read the clock too.
std::atomic<time_t> sSeconds{kLumoTestWallClockStart};
std::atomic<bool> sNanoseconds{false};
} // namespace

extern "C" void LumoTestSetWallClock(time_t seconds)
{
    sSeconds = seconds;
}

extern "C" void LumoTestRunWallClockNanoseconds(bool running)
{
    sNanoseconds = running;
}

extern "C" __attribute__((visibility("default"))) time_t time(time_t* out)
{
    const time_t now = sSeconds;
    if (out != nullptr)
        *out = now;
    return now;
}

extern "C" __attribute__((visibility("default"))) int clock_gettime(clockid_t clock, timespec* out)
{
    using Function = int (*)(clockid_t, timespec*);
    static const auto next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "clock_gettime"));
    if (clock == CLOCK_REALTIME)
    {
        timespec real{};
        if (sNanoseconds)
            next(clock, &real);
        out->tv_sec = sSeconds;
        out->tv_nsec = real.tv_nsec;
        return 0;
    }
    return next(clock, out);
}

