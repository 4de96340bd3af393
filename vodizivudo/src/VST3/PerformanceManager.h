#pragma once
// The process performance record: named values with their units (start-up milestones in
// seconds, load times in milliseconds).
// Threads: any thread; every operation takes the record's own lock.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace Corvane::VodizivUdo
{

class IPerformanceManager
{
public:
    virtual ~IPerformanceManager() = default;
    virtual void RecordValue(const std::string& inName, const std::string& inUnit, float inValue) = 0;
};

class PerformanceManagerImpl : public IPerformanceManager
{
public:
    void RecordValue(const std::string& inName, const std::string& inUnit, float inValue) override;
    // The value and unit recorded under the name, if any.
    std::optional<std::pair<float, std::string>> GetValue(const std::string& inName) const;

private:
    mutable std::mutex mMutex;
    std::map<std::string, std::pair<float, std::string>> mValues;
};

// The time the bundle's static data was initialised: the origin of every start-up milestone.
std::chrono::steady_clock::time_point GetBundleLoadTime();

} // namespace Corvane::VodizivUdo
