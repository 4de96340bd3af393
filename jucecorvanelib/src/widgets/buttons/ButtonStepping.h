#pragma once
// How the stepping buttons move a discrete parameter of count values: the value index read from a
// normalised value, the index written back, and the next index of a circular button (a step with
// or without wrapping, stepping over skipped indices in the step's direction).
// Pure functions; any thread.

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Corvane::JuceCorvaneLib::ButtonStepping
{

// The index of a normalised value: trunc(value x count), within 0..count - 1.
inline int32_t IndexOf(float inValue, int32_t inCount)
{
    if (inCount < 1)
        return 0;
    const float clamped = std::clamp(inValue, 0.0f, 1.0f);
    return std::clamp(int32_t(clamped * float(inCount)), 0, inCount - 1);
}

// index / (count - 1), 0 for a single value.
inline float ValueOf(int32_t inIndex, int32_t inCount)
{
    return inCount <= 1 ? 0.0f : float(inIndex) / float(inCount - 1);
}

// The circular button's next index from cur. A bound reached without wrapping stops the search,
// even on a skipped index; a search that comes back to where it started (everything skipped)
// stops there too.
inline int32_t CircularNext(int32_t inCurrent, int32_t inCount, int32_t inStep, bool inWrap,
                            const std::unordered_set<int32_t>& inSkipped)
{
    const auto wrapped = [inCount](int64_t inIndex) { return int32_t(((inIndex % inCount) + inCount) % inCount); };
    const auto clamped = [inCount](int64_t inIndex) { return int32_t(std::clamp<int64_t>(inIndex, 0, inCount - 1)); };
    int32_t next = inWrap ? wrapped(int64_t(inCurrent) + inStep) : clamped(int64_t(inCurrent) + inStep);
    const int32_t direction = inStep >= 1 ? 1 : -1;
    const int32_t first = next;
    while (inSkipped.count(next) != 0)
    {
        const int32_t moved = inWrap ? wrapped(int64_t(next) + direction) : clamped(int64_t(next) + direction);
        if (moved == next || moved == first)
            break;
        next = moved;
    }
    return next;
}

// The increment button's next index from cur among count values: increment (strictly between
// -count and count) with or without wrapping; the allowed flags (empty: all allowed) bound the
// range without wrapping, and a skipped landing walks on in the increment's direction.
inline int32_t IncrementNext(int32_t inCurrent, int32_t inCount, int32_t inIncrement, bool inWrap,
                             const std::vector<uint8_t>& inAllowed)
{
    if (inCount < 1)
        return 0;
    int32_t first = 0;
    int32_t last = inCount - 1;
    if (!inAllowed.empty())
    {
        const auto firstAllowed = std::find(inAllowed.begin(), inAllowed.end(), uint8_t(1));
        const auto lastAllowed = std::find(inAllowed.rbegin(), inAllowed.rend(), uint8_t(1));
        first = int32_t(firstAllowed - inAllowed.begin());
        last = inCount - 1 - int32_t(lastAllowed - inAllowed.rbegin());
    }
    const auto bounded = [&](int64_t inIndex) {
        return int32_t(inIndex < first ? first : std::min<int64_t>(inIndex, last));
    };
    const int64_t target = int64_t(inCurrent) + inIncrement;
    int32_t next = inWrap ? int32_t(((target + inCount) % inCount + inCount) % inCount) : bounded(target);
    const auto allowed = [&](int32_t inIndex) {
        return inIndex >= 0 && size_t(inIndex) < inAllowed.size() && inAllowed[size_t(inIndex)] != 0;
    };
    if (!inAllowed.empty() && !allowed(next))
    {
        const int32_t direction = inIncrement > 0 ? 1 : -1;
        if (inWrap)
        {
            for (int32_t tries = 0; tries < inCount && !allowed(next); ++tries)
                next = (next + direction + inCount) % inCount;
        }
        else
            for (;;)
            {
                const int32_t moved = bounded(int64_t(next) + direction);
                const bool stop = allowed(moved) || moved == next;
                next = moved;
                if (stop)
                    break;
            }
    }
    return next;
}

} // namespace Corvane::JuceCorvaneLib::ButtonStepping
