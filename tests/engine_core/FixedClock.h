#pragma once
// The wall clock an executable that links lumo_engine_fixed_clock gives the engine it loads
// (FixedClock.cpp): fixed, so that renders repeat, unless a test moves it or lets its nanoseconds
// run.

#include <ctime>

// The second the clock stands at until a test moves it.
constexpr time_t kLumoTestWallClockStart = 1700000000;
// Seconds since the epoch that time() and the real-time clock give from now on.
extern "C" void LumoTestSetWallClock(time_t seconds);
// The real-time clock's nanoseconds within the fixed second: the machine's own (as a host's clock
// has them) when `running`, 0 otherwise (from the start).
extern "C" void LumoTestRunWallClockNanoseconds(bool running);
