/*
 * Returns monotonic nanoseconds from a replaceable function kept in one function-local static, and
 * falls back to the steady clock while that function is empty.
 */
#include "jucecorvanelib/src/actions/AnimationClock.h"

#include <chrono>

namespace Corvane::JuceCorvaneLib::AnimationClock
{

namespace
{
std::function<int64_t()>& Clock()
{
    static std::function<int64_t()> clock;
    return clock;
}
} // namespace

int64_t Now()
{
    if (Clock())
        return Clock()();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Set(std::function<int64_t()> inClock)
{
    Clock() = std::move(inClock);
}

} // namespace Corvane::JuceCorvaneLib::AnimationClock
