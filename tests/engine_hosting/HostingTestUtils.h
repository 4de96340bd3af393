#pragma once
// Helpers of the engine-hosting tests: a log sink that records every line and host-side
// process records with their own channel buffers.

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"

#include <mutex>
#include <string>
#include <vector>

namespace HostingTest
{

class LogCapture : public CLog::Output
{
public:
    LogCapture();
    ~LogCapture() override;
    void Write(const std::string& inLine) override;
    bool Contains(const std::string& inText) const;
    size_t Count(const std::string& inText) const;
    std::string All() const;

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

// A host block: a process record whose output channels are owned here.
class HostBlock
{
public:
    HostBlock(uint32_t inOutputs, uint32_t inMaxFrames);
    Corvane::Processor::CorvaneProcessData& Data() { return mRecord.Data(); }
    float* Output(uint32_t inChannel) { return mChannels[inChannel].data(); }
    // Lists emptied, frame count set, outputs zeroed.
    void Begin(uint32_t inFrames);
    void AddParameter(int32_t inId, int32_t inOffset, float inValue);
    void AddMidi(uint8_t inStatus, uint8_t inData1, uint8_t inData2, int32_t inOffset);

private:
    Corvane::VodizivUdo::ProcessDataWithBuffers mRecord;
    std::vector<std::vector<float>> mChannels;
    std::vector<float*> mPointers;
};

} // namespace HostingTest
