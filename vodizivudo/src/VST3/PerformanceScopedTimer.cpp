#include "vodizivudo/src/VST3/PerformanceScopedTimer.h"

#include "vodizivudo/src/VST3/PerformanceManager.h"

namespace Corvane::VodizivUdo::Performance
{

ScopedTimer::ScopedTimer(std::string inName, IPerformanceManager* inPerformanceManager, int32_t inLevel)
    : CTiming(std::move(inName), inLevel, true), mPerformanceManager(inPerformanceManager)
{
}

ScopedTimer::~ScopedTimer()
{
    if (mStop == 0)
        mStop = Now();
    if (mPerformanceManager != nullptr)
    {
        // A recorder that fails must not turn the end of a scope into a crash.
        try
        {
            mPerformanceManager->RecordValue(mLabel, "ms", float((mStop - mStart) / 1'000'000));
        }
        catch (...)
        {
        }
    }
}

} // namespace Corvane::VodizivUdo::Performance
