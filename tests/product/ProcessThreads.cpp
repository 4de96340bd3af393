/*
 * Reads the calling process's per-thread scheduler counters from Linux procfs, and turns two such
 * snapshots into rates per thread name. Take one snapshot before and one after the measured
 * stretch, and pass both with the wall seconds between them.
 */
#include "ProcessThreads.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace ProductTest
{

ThreadTimes ReadThreadTimes()
{
    ThreadTimes times;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty map instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        const std::string id = entry.path().filename().string();
        std::ifstream stat(entry.path() / "schedstat"), comm(entry.path() / "comm");
        ThreadTime time;
        int64_t waited = 0;
        // The fields are read by position: nanoseconds on the CPU, nanoseconds waiting to run,
        // then time slices run.
        if (!(stat >> time.mNs >> waited >> time.mRuns))
            continue; // ended meanwhile
        std::getline(comm, time.mName);
        times[std::atoi(id.c_str())] = time;
    }
    return times;
}

namespace
{

// Per thread name, what the field of ThreadTime counted between the snapshots, over the wall time
// and times inScale, largest first.
std::vector<std::pair<std::string, double>> RatesByName(const ThreadTimes& inBefore, const ThreadTimes& inAfter,
                                                        int64_t ThreadTime::*inField, double inScale,
                                                        double inWallSeconds)
{
    std::map<std::string, int64_t> byName;
    for (const auto& [id, after] : inAfter)
    {
        const auto before = inBefore.find(id);
        // Threads sharing a name are summed. One started after the first snapshot counts from
        // zero; one that ended before the second is left out.
        byName[after.mName] += after.*inField - (before != inBefore.end() ? before->second.*inField : 0);
    }
    std::vector<std::pair<std::string, double>> rates;
    for (const auto& [name, count] : byName)
        rates.emplace_back(name, inWallSeconds > 0.0 ? inScale * double(count) / inWallSeconds : 0.0);
    std::sort(rates.begin(), rates.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return rates;
}

} // namespace

std::vector<std::pair<std::string, double>> ThreadShares(const ThreadTimes& inBefore, const ThreadTimes& inAfter,
                                                         double inWallSeconds)
{
    // Nanoseconds to percent of one core: 500000000 ns over 2 s gives 25, so threads sharing a
    // name can exceed 100 together.
    return RatesByName(inBefore, inAfter, &ThreadTime::mNs, 100.0 * 1e-9, inWallSeconds);
}

std::vector<std::pair<std::string, double>> ThreadWakeups(const ThreadTimes& inBefore, const ThreadTimes& inAfter,
                                                          double inWallSeconds)
{
    return RatesByName(inBefore, inAfter, &ThreadTime::mRuns, 1.0, inWallSeconds);
}

} // namespace ProductTest
