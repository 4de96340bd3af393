#pragma once
// The monotonic clock the layout and component animations are timed by: the steady clock, or the
// test's own.
#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib::AnimationClock
{

// Nanoseconds.
int64_t Now();
// Replaces the steady clock (null: the steady clock again).
void Set(std::function<int64_t()> inClock);

} // namespace Corvane::JuceCorvaneLib::AnimationClock
