#pragma once

// One request to load a preset file, as the preset choosers hand it to the preset manager.

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct PresetToLoadInfo
{
    std::string mPath;
    uint32_t mSlot = 0;        // 0 the whole preset, 1 and 2 the parts of a multi-part preset
    int32_t mAsync = 0;        // non-zero: load on the loader thread
    int32_t mMarkModified = 0; // non-zero: the loaded preset counts as modified
    uint64_t mTicket = 0;      // non-zero: the request's end is reported under it
};

} // namespace Corvane::JuceCorvaneLib
