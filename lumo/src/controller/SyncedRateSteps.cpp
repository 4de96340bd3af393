#include "lumo/src/controller/SyncedRateSteps.h"

namespace Corvane::Lumo
{

std::optional<SyncedRate> SyncedRateOfStep(uint32_t inStep, uint32_t inSteps)
{
    if (inSteps == 0 || inSteps % 3 != 0 || inStep >= inSteps)
        return std::nullopt;
    // In halves of a synced value's length, value k (each half the one before) is dotted at
    // 3 / 2^k, straight at 2 / 2^k and triplet at 4/3 / 2^k: the longest first, the list runs
    // dotted 0, straight 0, then (dotted k+1, triplet k, straight k+1) for each k, and ends on
    // the last triplet.
    constexpr uint32_t kStraight = 0, kTriplet = 1, kDotted = 2;
    const uint32_t last = inSteps / 3 - 1;
    if (inStep < 2)
        return SyncedRate{0, inStep == 0 ? kDotted : kStraight};
    if (inStep == inSteps - 1)
        return SyncedRate{last, kTriplet};
    const uint32_t k = (inStep - 2) / 3;
    switch ((inStep - 2) % 3)
    {
    case 0:
        return SyncedRate{k + 1, kDotted};
    case 1:
        return SyncedRate{k, kTriplet};
    default:
        return SyncedRate{k + 1, kStraight};
    }
}

} // namespace Corvane::Lumo
