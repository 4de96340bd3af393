/*
 * Fills mEntries with the pool's indices and arranges them by mode, sorting on note number where
 * the mode asks for it. The up-and-down modes append a way back after the sorted run, and
 * PatternLength must agree with what they append.
 */
#include "engine/modulation/ArpOrder.h"

#include <algorithm>

namespace Corvane::engine {

uint32_t ArpOrder::PatternLength(uint32_t n, int32_t mode)
{
    // Four notes play 0 1 2 3 2 1, so the length is 2 * 4 - 2 = 6. Pools of 0 and 1 return n,
    // since the formula would wrap or give 0.
    if (mode == kArpUpDown)
        return n <= 1 ? n : 2 * n - 2;
    if (mode == kArpUpDownBoth)
        return 2 * n;
    return n;
}

uint32_t ArpOrder::Build(const ArpNoteList& expanded, int32_t mode)
{
    const uint32_t n = expanded.Count();
    for (uint32_t i = 0; i < n; ++i)
        mEntries[i] = i;
    mCount = n;

    auto ascending = [&](uint32_t a, uint32_t b) { return expanded[a].note < expanded[b].note; };
    switch (mode)
    {
    case kArpAsPlayedReversed:
        std::reverse(mEntries, mEntries + n);
        break;
    case kArpUp:
        std::sort(mEntries, mEntries + n, ascending);
        break;
    case kArpDown:
        std::sort(mEntries, mEntries + n, [&](uint32_t a, uint32_t b) { return ascending(b, a); });
        break;
    case kArpUpDown:
        std::sort(mEntries, mEntries + n, ascending);
        // The way down leaves out both ends, which the way up already played.
        for (uint32_t i = n >= 2 ? n - 2 : 0; i >= 1 && i + 1 < n; --i)
            mEntries[mCount++] = mEntries[i];
        break;
    case kArpUpDownBoth:
        std::sort(mEntries, mEntries + n, ascending);
        // The test comes before the decrement, so the unsigned index stops after entry 0; three
        // notes give 0 1 2 2 1 0.
        for (uint32_t i = n; i-- > 0;)
            mEntries[mCount++] = mEntries[i];
        break;
    default: // as played, and random (which does not read the order)
        break;
    }
    return PatternLength(n, mode);
}

} // namespace Corvane::engine
