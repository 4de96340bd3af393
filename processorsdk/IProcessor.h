#pragma once
// The versioned processor interface through which a host drives the engine library.
//
// Binary contract between two separately built deliverables:
//  - the virtual operations keep their table positions (placeholders included); each version
//    only appends;
//  - the interface classes carry data at fixed byte offsets of every processor object, because
//    hosts write their copy of the engine's information back into these images at set-up:
//      0 vtable | 8 Info_V3 image | 32 handler | 40 Info_V4 image | 68 Info_V4 image + flag (96)
//      | 104 Info_V6* | 112 the implementation's own members.
//
// Threads: Initialize, SetUpProcessing, Terminate and the destructor run while processing is
// stopped; everything else runs on the host's audio thread, one call at a time. No operation of
// an engine may allocate or lock on the audio thread.

#include <cstddef>
#include <cstdint>

#include "processorsdk/IProcessorHandler.h"
#include "processorsdk/ProcessorInfo.h"
#include "processorsdk/ProcessorTypes.h"

namespace Corvane::Processor {

// The image for version 5: the Info_V4 fields followed by the flag byte (29 bytes).
struct InfoImageV5
{
    Info_V4 mInfo;
    uint8_t mFlag = 0;
};

class IProcessor
{
public:
    virtual Info* GetInfo() = 0;                                                   // 0
    virtual bool Process(CorvaneProcessData* data) = 0;                            // 1
    virtual bool SetUpProcessing(float* sampleRate) = 0;                           // 2
    virtual bool Initialize(IProcessorHandler* handler) = 0;                       // 3
    virtual bool Terminate() = 0;                                                  // 4
    virtual bool Reserved1() = 0;                                                  // 5
    virtual bool Reserved2() = 0;                                                  // 6
    virtual bool GetParameterValue(uint32_t index, float* value) = 0;             // 7
    virtual bool SetParameterValue(uint32_t index, float value) = 0;              // 8
    virtual bool GetParameterData(uint32_t index, void* buffer, int32_t* size) = 0;      // 9
    virtual bool SetParameterData(uint32_t index, const void* data, int32_t* size) = 0;  // 10
    virtual bool GetParameterInfo(uint32_t index, ParameterInfo* info) = 0;        // 11
    virtual bool GetParameterInfoAndIndex(uint32_t index, int32_t* indexOut, ParameterInfo* info) = 0; // 12
    virtual ~IProcessor() = default;                                               // 13, 14

protected:
    IProcessor() = default;
    IProcessor(const IProcessor&) = delete;
    IProcessor& operator=(const IProcessor&) = delete;

public:
    Info_V3 mInfo;                       // image for versions 1..3 (byte 8)
    IProcessorHandler* mHandler = nullptr; // byte 32
    Info_V4 mInfoV4;                     // image for version 4 (byte 40)
    InfoImageV5 mInfoV5;                 // image for version 5 (byte 68, flag at 96)
    Info_V6* mInfoV6 = nullptr;          // byte 104, owned by the processor
};

class IProcessor_V2 : public IProcessor
{
public:
    virtual uint32_t GetVersion() = 0;                                             // 15
    virtual uint32_t GetParameterCount() = 0;                                      // 16
    virtual bool Process_V2(CorvaneProcessData* data) = 0;                         // 17
    virtual bool PushMidiEvent(const CorvaneMIDIPacket* packet) = 0;               // 18
    virtual bool OnInitialize() = 0;                                               // 19
    virtual bool OnTerminate() = 0;                                                // 20
    virtual int32_t Reserved3() = 0;                                               // 21
    virtual bool ResetEventQueues() = 0;                                           // 22
    virtual bool BeginMidiInput() = 0;                                             // 23
    virtual bool GetOutputParameters(OutputParameter** list, int32_t* count) = 0;  // 24
    virtual bool GetOutputParameterData(ParameterDataPacket** list, int32_t* count) = 0; // 25
    virtual bool GetOutputMidiEvents(CorvaneMIDIPacket** list, int32_t* count) = 0; // 26
    virtual uint32_t GetPreferredBlockSize(float sampleRate) = 0;                  // 27
};

class IProcessor_V3 : public IProcessor_V2
{
public:
    virtual bool Process_V3(CorvaneProcessData* data) = 0;                         // 28
};

class IProcessor_V4 : public IProcessor_V3
{
public:
    virtual bool Process_V4(CorvaneProcessData* data) = 0;                         // 29
    virtual uint32_t GetLatencySamples() = 0;                                      // 30
    virtual uint32_t GetExtraLatency() = 0;                                        // 31
};

class IProcessor_V5 : public IProcessor_V4
{
};

class IProcessor_V6 : public IProcessor_V5
{
public:
    virtual bool Process_V6(CorvaneProcessData* data) = 0;                         // 32
    virtual void NotifyAddedToCache() = 0;                                         // 33
    virtual void NotifyPutInSlot() = 0;                                            // 34
    virtual Info_V6* GetInfo_V6() = 0;                                             // 35
};

class IProcessor_V7 : public IProcessor_V6
{
public:
    virtual bool IsLoadingAsync() = 0;                                             // 36
    virtual void AsyncLoadingTick() = 0;                                           // 37
};

class IProcessor_V8 : public IProcessor_V7
{
public:
    virtual bool Process_V8(CorvaneProcessData* data) = 0;                         // 38
};

// Version 9 adds no operation: it adds the sample-rate range of Info_V6, which hosts read and
// write back from version 9 on.
class IProcessor_V9 : public IProcessor_V8
{
};

// Virtual-table positions, for hosts and tests that check the binary contract.
namespace Slot {
constexpr int kGetInfo = 0;
constexpr int kProcess = 1;
constexpr int kSetUpProcessing = 2;
constexpr int kInitialize = 3;
constexpr int kTerminate = 4;
constexpr int kGetParameterValue = 7;
constexpr int kSetParameterValue = 8;
constexpr int kGetParameterData = 9;
constexpr int kGetParameterInfo = 11;
constexpr int kGetParameterInfoAndIndex = 12;
constexpr int kGetVersion = 15;
constexpr int kGetParameterCount = 16;
constexpr int kPushMidiEvent = 18;
constexpr int kResetEventQueues = 22;
constexpr int kGetPreferredBlockSize = 27;
constexpr int kGetLatencySamples = 30;
constexpr int kGetInfo_V6 = 35;
constexpr int kIsLoadingAsync = 36;
constexpr int kProcess_V8 = 38;
} // namespace Slot

namespace ProcessorOffset {
constexpr std::size_t kInfoV3Image = 8;
constexpr std::size_t kHandler = 32;
constexpr std::size_t kInfoV4Image = 40;
constexpr std::size_t kInfoV5Image = 68;
constexpr std::size_t kInfoV5Flag = 96;
constexpr std::size_t kInfoV6Pointer = 104;
constexpr std::size_t kImplementation = 112;
} // namespace ProcessorOffset

static_assert(sizeof(InfoImageV5) == 32);
static_assert(sizeof(IProcessor) == ProcessorOffset::kImplementation);
static_assert(sizeof(IProcessor_V9) == ProcessorOffset::kImplementation);

} // namespace Corvane::Processor
