#pragma once
// The CPU time of each thread of the calling process, as the kernel's scheduler counts it
// (nanoseconds on a core, /proc/self/task/*/schedstat), so that a benchmark can say which thread
// took what over a window of its own.
// Threads: any; a snapshot reads the threads living at that moment.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ProductTest
{

struct ThreadTime
{
    std::string mName;
    int64_t mNs = 0;
    int64_t mRuns = 0; // times the thread was put on a core: its wake-ups, and its preemptions
};

// Thread id to name and CPU time.
using ThreadTimes = std::map<int, ThreadTime>;
ThreadTimes ReadThreadTimes();

// Per thread name, the share of one core in per cent that the time between the two snapshots took
// over the wall time (threads of one name together; a thread gone in between is left out, one
// started in between counted from zero), largest first.
std::vector<std::pair<std::string, double>> ThreadShares(const ThreadTimes& inBefore, const ThreadTimes& inAfter,
                                                         double inWallSeconds);

// Per thread name, the times a second that its threads were put on a core between the snapshots
// (threads of one name together, as above), most first.
std::vector<std::pair<std::string, double>> ThreadWakeups(const ThreadTimes& inBefore, const ThreadTimes& inAfter,
                                                          double inWallSeconds);

} // namespace ProductTest
