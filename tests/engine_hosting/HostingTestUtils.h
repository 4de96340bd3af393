#pragma once
// Helpers of the engine-hosting tests: a log sink that records every line and host-side
// process records with their own channel buffers.

#include "tests/common/LogCapture.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"

#include <mutex>
#include <string>
#include <vector>

namespace HostingTest
{

// Switches logging on for the categories the hosting code uses and records the lines.
struct LogCapture : Corvane::Test::LogCapture
{
    LogCapture();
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

// The process-wide descriptor list of a test program, filled once as the parameter reader
// fills it (folder, "lib", name, ".so"): a missing library, one without factory, the engine
// (processor id 2, main). Three descriptors: three slots.
void DeclareProcessors();

// The audio thread's view of a slot: its main handler under the main lock, or null (the lock
// is then not kept).
inline Corvane::VodizivUdo::PlugInHandler* TryLockHandler(Corvane::VodizivUdo::PlugInsManager& ioManager, uint32_t inSlot)
{
    if (!ioManager.TryLockMain(inSlot))
        return nullptr;
    Corvane::VodizivUdo::PlugInHandler* handler = ioManager.GetMainInstance(inSlot).mHandler.get();
    if (handler == nullptr)
        ioManager.UnlockMain(inSlot);
    return handler;
}

} // namespace HostingTest
