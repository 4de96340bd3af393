// A fixed wall clock for an engine loaded into the executable that links this file: the engine
// seeds its random generators from the clock, so renders repeat. The functions are exported
// (see the object library's link options), so they come before the C library's for the engine;
// the other clocks are left alone.

#include <dlfcn.h>
#include <time.h>

extern "C" __attribute__((visibility("default"))) time_t time(time_t* out)
{
    constexpr time_t kFixed = 1700000000;
    if (out != nullptr)
        *out = kFixed;
    return kFixed;
}

extern "C" __attribute__((visibility("default"))) int clock_gettime(clockid_t clock, timespec* out)
{
    using Function = int (*)(clockid_t, timespec*);
    static const auto next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, "clock_gettime"));
    if (clock == CLOCK_REALTIME)
    {
        out->tv_sec = 1700000000;
        out->tv_nsec = 0;
        return 0;
    }
    return next(clock, out);
}

