#pragma once
// One engine process record together with fixed-capacity storage for every list it points at,
// so that filling it for a block never allocates. Built off the audio thread; afterwards owned
// by the thread that processes its slot.

#include "processorsdk/ProcessorTypes.h"

#include <cstdint>
#include <memory>

namespace Corvane::VodizivUdo
{

// The 13 leading bytes of the record (and their copy in the time information).
struct ProcessHeader
{
    int32_t mOffline = 0;
    float mSampleRate = 44100.0f;
    float mTempo = 120.0f;
    uint8_t mPlaying = 0;
};

class ProcessDataWithBuffers
{
public:
    static constexpr uint32_t kMaxMidiEvents = 1024;
    static constexpr uint32_t kMaxParameters = 16384;
    static constexpr uint32_t kMaxDataParameters = 4096;
    static constexpr uint32_t kMaxOutputParameters = 4096;
    static constexpr uint32_t kMaxMidiOutputEvents = 1024;
    static constexpr uint32_t kMaxSlotMidiOutputs = 4;
    static constexpr uint32_t kMaxSlotMidiOutputEvents = 1024;
    static constexpr std::size_t kHeaderBytes = 13;

    ProcessDataWithBuffers();
    ~ProcessDataWithBuffers();
    ProcessDataWithBuffers(const ProcessDataWithBuffers&) = delete;
    ProcessDataWithBuffers& operator=(const ProcessDataWithBuffers&) = delete;

    Processor::CorvaneProcessData& Data() { return mData; }
    const Processor::CorvaneProcessData& Data() const { return mData; }
    Processor::CorvaneProcessData* operator->() { return &mData; }

    // Count of every list back to 0 (channels and feedback untouched).
    void ClearLists();

    static ProcessHeader GetHeader(const Processor::CorvaneProcessData& inData);
    static void SetHeader(Processor::CorvaneProcessData& ioData, const ProcessHeader& inHeader);
    static ProcessHeader GetTimeHeader(const Processor::CorvaneProcessData& inData);
    static void SetTimeHeader(Processor::CorvaneProcessData& ioData, const ProcessHeader& inHeader);

private:
    struct Storage;
    Processor::CorvaneProcessData mData{};
    std::unique_ptr<Storage> mStorage;
};

} // namespace Corvane::VodizivUdo
