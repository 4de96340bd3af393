#include "vodizivudo/src/CorvaneProcessor/MixerInputRouting.h"

namespace Corvane::VodizivUdo
{

namespace
{
constexpr int32_t kPlaySecond = 1;
constexpr int32_t kPlayBoth = 2;
constexpr int32_t S = SlotZeroInputPairs::kSilent;

SlotZeroInputPairs Pairs(int32_t inFirst, int32_t inSecond)
{
    SlotZeroInputPairs pairs;
    pairs.mPair[0] = inFirst;
    pairs.mPair[1] = inSecond;
    return pairs;
}
} // namespace

SlotZeroInputPairs RouteSlotZeroInputs(int32_t inLayerMode, const int32_t (&inPlayStates)[3], bool inSecondUnit)
{
    if (inLayerMode == 0)
        return Pairs(0, 1);
    const bool slot1Both = inPlayStates[1] == kPlayBoth;
    const bool slot2Both = inPlayStates[2] == kPlayBoth;
    if (inPlayStates[0] != kPlayBoth)
        return slot1Both ? Pairs(0, S) : slot2Both ? Pairs(S, 1) : Pairs(0, 1);
    if (slot1Both)
        return inSecondUnit ? Pairs(0, S) : Pairs(1, S);
    if (slot2Both)
        return inSecondUnit ? Pairs(S, 1) : Pairs(S, 0);
    // Slot 0's main instance hears slot 1's main instance, its second instance slot 1's second.
    const bool mainFirst = (inPlayStates[1] != kPlaySecond) != inSecondUnit;
    return mainFirst ? Pairs(0, S) : Pairs(S, 1);
}

} // namespace Corvane::VodizivUdo
