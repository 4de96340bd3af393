#pragma once
// Parameter ids as the mapping records hold them: int32 (-1 for none), slot x 1,000,000 + index,
// bit 31 for an internal parameter; a mapping-slot parameter stores its target relative to the
// family's destination slot (or absolute for -2).

#include "vodizivudo/src/Macros/MappingRecords.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

// The families that are no macro's: direct links and the hardware controller's controls.
inline const std::string kDirectFamily = "__Mapped__";
inline const std::string kHardwareFamily = "__HW_Mapped__";

inline uint32_t SlotOfId(int32_t inId)
{
    return (uint32_t(inId) & ~kInternalParamBit) / kParamIdSlotFactor;
}

inline int32_t ToAbsolute(int32_t inStored, int32_t inDestSlot)
{
    if (inStored == kNoMapping || inDestSlot == kAbsoluteIds)
        return inStored;
    return int32_t(uint32_t(inStored) + uint32_t(inDestSlot) * kParamIdSlotFactor);
}

// The slot "MapControllerTab" stands for: its value in thirds (0, 1/3, 2/3), clamped to 0 .. 2.
inline uint32_t SlotOfTab(float inValue)
{
    const int32_t slot = int32_t(inValue * 3.0f);
    return uint32_t(slot < 0 ? 0 : slot > 2 ? 2 : slot);
}

inline int32_t ToStored(int32_t inTarget, int32_t inDestSlot)
{
    if (inTarget == kNoMapping || inDestSlot == kAbsoluteIds)
        return inTarget;
    return int32_t(uint32_t(inTarget) - uint32_t(inDestSlot) * kParamIdSlotFactor);
}

// The first of the free targets after the family's last used one; the list's size when the last
// one is used (a gap before a used target is not taken).
inline size_t FirstFreeAfterLastUsed(const std::vector<int32_t>& inTargets)
{
    size_t free = inTargets.size();
    while (free > 0 && inTargets[free - 1] == kNoMapping)
        --free;
    return free;
}

} // namespace Corvane::VodizivUdo
