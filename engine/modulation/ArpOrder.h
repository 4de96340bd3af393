#pragma once
// The arpeggio pattern: an order of indices into the octave-expanded note pool, rebuilt before
// each arpeggiated note. Fixed capacity (an up-and-down pattern of a full pool is 256 entries),
// so building it never allocates. Audio thread only.

#include "engine/modulation/ArpNoteList.h"

#include <cstdint>

namespace Corvane::engine {

// "ArpMode" values.
enum ArpPattern : int32_t
{
    kArpAsPlayed = 0,
    kArpAsPlayedReversed = 1,
    kArpUp = 2,
    kArpDown = 3,
    kArpUpDown = 4,        // ends once
    kArpUpDownBoth = 5,    // ends twice
    kArpRandom = 6,
};

class ArpOrder
{
public:
    static constexpr uint32_t kCapacity = 2 * ArpNoteList::kCapacity;

    // Builds the order for the expanded pool and returns the pattern length lane 0 walks.
    uint32_t Build(const ArpNoteList& expanded, int32_t mode);

    // Pattern length for a pool of n entries, without building.
    static uint32_t PatternLength(uint32_t n, int32_t mode);

    uint32_t Count() const { return mCount; }
    uint32_t operator[](uint32_t i) const { return mEntries[i]; }

private:
    uint32_t mEntries[kCapacity] = {};
    uint32_t mCount = 0;
};

} // namespace Corvane::engine
