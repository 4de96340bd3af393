#pragma once
// The engine's list of output parameter values for the last block (fixed, 64 entries), handed
// to the host and emptied by the processor adapter between blocks.

#include <cstddef>
#include <cstdint>

#include "processorsdk/ProcessorTypes.h"

namespace Corvane::Processor {

struct OutputParameterList
{
    static constexpr std::size_t kCapacity = 64;

    OutputParameterList()
    {
        for (auto& e : mEntries)
            e = OutputParameter{0xFFFFFFFFu, 0.0f, 0};
    }

    uint64_t mCount = 0;
    OutputParameter mEntries[kCapacity];
};

} // namespace Corvane::Processor
