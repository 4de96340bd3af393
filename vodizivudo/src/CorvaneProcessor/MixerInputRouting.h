#pragma once
// Which mix buffers slot 0's engine receives as extra inputs, one channel pair per other slot.
// Slots 1 and 2 render into mix buffers 0 and 1 (or both instances of one of them do); in the
// layered modes the pairs follow which instances play, with silence where a pair has no source.
// Threads: any (a pure function; the mixer calls it on the audio thread).

#include <cstdint>

namespace Corvane::VodizivUdo
{

struct SlotZeroInputPairs
{
    static constexpr int32_t kSilent = -1;
    // The mix buffer of channel pair 0 and of channel pair 1, or kSilent.
    int32_t mPair[2] = {0, 1};
};

// Layer mode 0 single, 1 or 2 layered; play states of slots 0 to 2 (0 main instance, 1 second
// instance, 2 both); the unit of slot 0's second instance (true) or of its main one (false).
SlotZeroInputPairs RouteSlotZeroInputs(int32_t inLayerMode, const int32_t (&inPlayStates)[3], bool inSecondUnit);

} // namespace Corvane::VodizivUdo
