#include "vodizivudo/src/VST3/PerformanceManager.h"

namespace Corvane::VodizivUdo
{

namespace
{
const std::chrono::steady_clock::time_point gBundleLoadTime = std::chrono::steady_clock::now();
}

std::chrono::steady_clock::time_point GetBundleLoadTime()
{
    return gBundleLoadTime;
}

void PerformanceManagerImpl::RecordValue(const std::string& inName, const std::string& inUnit, float inValue)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mValues[inName] = {inValue, inUnit};
}

std::optional<std::pair<float, std::string>> PerformanceManagerImpl::GetValue(const std::string& inName) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mValues.find(inName);
    if (found == mValues.end())
        return std::nullopt;
    return found->second;
}

} // namespace Corvane::VodizivUdo
