#pragma once
// The engine's list of output data packets for the last block: a fixed array of 10 entries that
// the engine appends to on the audio thread and the processor adapter hands to the host and
// empties between blocks. Nothing allocates; an entry past the capacity is dropped and logged.

#include <cstddef>
#include <cstdint>

#include "processorsdk/ProcessorTypes.h"

namespace Corvane::Processor {

class OutputPacketManager
{
public:
    static constexpr std::size_t kCapacity = 10;

    OutputPacketManager();

    // Audio thread. False (and an error line in "audio_engine") when the list is full.
    bool Push(uint32_t index, uint64_t size, const void* data);

    void Clear() { mCount = 0; }
    uint64_t Count() const { return mCount; }
    ParameterDataPacket* Entries() { return mEntries; }
    const ParameterDataPacket* Entries() const { return mEntries; }

    // The count is a 64-bit field so the adapter can set it back to 0 in place.
    uint64_t mCount = 0;
    ParameterDataPacket mEntries[kCapacity];
};

} // namespace Corvane::Processor
