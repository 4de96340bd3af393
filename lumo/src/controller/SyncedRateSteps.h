#pragma once
// The clocked generators' "AllRateSynced" list against what the engine plays: every synced note
// value in its dotted (x 1.5), straight and triplet (x 2/3) form, longest first, as the
// generators build it. The engine plays a step of that list as the synced value "RateSynced"
// with the type "RateSyncedType" (Straight, Triplet, Dotted).
// Stateless.

#include <cstdint>
#include <optional>

namespace Corvane::Lumo
{

struct SyncedRate
{
    uint32_t mRate = 0;   // item of "RateSynced": note values halving from the longest
    uint32_t mType = 0;   // item of "RateSyncedType": 0 straight, 1 triplet, 2 dotted
};

// The synced value and type of step inStep of an all-types list of inSteps items (three per
// synced value); none when inSteps is no multiple of 3 or inStep is beyond it.
std::optional<SyncedRate> SyncedRateOfStep(uint32_t inStep, uint32_t inSteps);

} // namespace Corvane::Lumo
