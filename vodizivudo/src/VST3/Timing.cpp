/*
 * Takes a start time on construction and logs the elapsed time on destruction, using a monotonic
 * clock that changes to the system time do not disturb.
 */
#include "vodizivudo/src/VST3/Timing.h"

#include "basictools/Log.h"

#include <chrono>

namespace Corvane
{

CTiming::CTiming(std::string inLabel, int32_t inLevel, bool inMilliseconds, std::string_view inCategory)
    : mLabel(std::move(inLabel)), mCategory(inCategory), mLevel(inLevel), mMilliseconds(inMilliseconds), mStart(Now())
{
}

CTiming::~CTiming()
{
    if (mStop == 0)
        mStop = Now();
    // In a destructor the virtual GetUnitText resolves to this class's own version, whatever a
    // derived class returns.
    CLOG(mCategory, mLevel, FormatLine(mLabel, ElapsedInUnit(), GetUnitText()));
}

int64_t CTiming::ElapsedInUnit() const
{
    const int64_t stop = mStop != 0 ? mStop : Now();
    // 2,999,999 ns gives 2 in milliseconds and 2999 in microseconds.
    return (stop - mStart) / (mMilliseconds ? 1'000'000 : 1'000);
}

std::string CTiming::FormatLine(const std::string& inLabel, int64_t inElapsed, const char* inUnit)
{
    return inLabel + " : " + std::to_string(inElapsed) + " " + inUnit;
}

int64_t CTiming::Now()
{
    return int64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

} // namespace Corvane
