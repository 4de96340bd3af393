#include "processorsdk/tools/OutputPacketManager.h"

#include "basictools/Log.h"

namespace Corvane::Processor {

OutputPacketManager::OutputPacketManager()
{
    for (auto& e : mEntries)
        e = ParameterDataPacket{0xFFFFFFFFu, 0, 0, nullptr};
    // The logger exists before the audio thread can need it (its creation allocates).
    CLog::GetInstance();
}

bool OutputPacketManager::Push(uint32_t index, uint64_t size, const void* data)
{
    if (mCount >= kCapacity)
    {
        CLOG_ERROR("audio_engine", "OutputPacketManager buffer full : ", "processorsdk/tools/OutputPacketManager", ":", 45);
        return false;
    }
    ParameterDataPacket& e = mEntries[mCount++];
    e.mIndex = index;
    e.mPadding = 0;
    e.mSize = size;
    e.mData = data;
    return true;
}

} // namespace Corvane::Processor
