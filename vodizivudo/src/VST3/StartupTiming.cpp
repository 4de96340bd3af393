/*
 * Turns the span since the bundle's load into seconds, scaling in double before narrowing to
 * float: 1,500,000,000 ns is recorded as 1.5.
 */
#include "vodizivudo/src/VST3/StartupTiming.h"

namespace Corvane::VodizivUdo
{

void RecordStartupMilestone(IPerformanceManager& ioRecord, const std::string& inName,
                            std::chrono::steady_clock::time_point inNow)
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(inNow - GetBundleLoadTime());
    ioRecord.RecordValue(inName, "s", float(double(elapsed.count()) * 1e-9));
}

} // namespace Corvane::VodizivUdo
