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
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        const std::string id = entry.path().filename().string();
        std::ifstream stat(entry.path() / "schedstat"), comm(entry.path() / "comm");
        ThreadTime time;
        if (!(stat >> time.mNs))
            continue; // ended meanwhile
        std::getline(comm, time.mName);
        times[std::atoi(id.c_str())] = time;
    }
    return times;
}

std::vector<std::pair<std::string, double>> ThreadShares(const ThreadTimes& inBefore, const ThreadTimes& inAfter,
                                                         double inWallSeconds)
{
    std::map<std::string, int64_t> byName;
    for (const auto& [id, after] : inAfter)
    {
        const auto before = inBefore.find(id);
        byName[after.mName] += after.mNs - (before != inBefore.end() ? before->second.mNs : 0);
    }
    std::vector<std::pair<std::string, double>> shares;
    for (const auto& [name, ns] : byName)
        shares.emplace_back(name, inWallSeconds > 0.0 ? 100.0 * 1e-9 * double(ns) / inWallSeconds : 0.0);
    std::sort(shares.begin(), shares.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return shares;
}

} // namespace ProductTest
