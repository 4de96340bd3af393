#include "processorsdk/tools/OutputPacketManager.h"

namespace Corvane::Processor {

OutputPacketManager::OutputPacketManager()
{
    for (auto& e : mEntries)
        e = ParameterDataPacket{0xFFFFFFFFu, 0, 0, nullptr};
}

bool OutputPacketManager::Push(uint32_t index, uint64_t size, const void* data)
{
    if (mCount >= kCapacity)
        return false;
    ParameterDataPacket& e = mEntries[mCount++];
    e.mIndex = index;
    e.mPadding = 0;
    e.mSize = size;
    e.mData = data;
    return true;
}

} // namespace Corvane::Processor
