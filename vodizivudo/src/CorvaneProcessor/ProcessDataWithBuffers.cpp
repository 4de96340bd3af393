#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"

#include <cstring>

namespace Corvane::VodizivUdo
{

using namespace Processor;

struct ProcessDataWithBuffers::Storage
{
    CorvaneMIDIPacket mMidiInput[kMaxMidiEvents];
    ParameterEvent mParameters[kMaxParameters];
    ParameterDataPacket mDataParameters[kMaxDataParameters];
    OutputParameter mOutputParameters[kMaxOutputParameters];
    CorvaneMIDIPacket mMidiOutput[kMaxMidiOutputEvents];
    CorvaneMIDIPacket mSlotEvents[kMaxSlotMidiOutputs][kMaxSlotMidiOutputEvents];
    SlotMidiOutput mSlots[kMaxSlotMidiOutputs];
    SlotMidiOutput* mSlotPointers[kMaxSlotMidiOutputs];
};

ProcessDataWithBuffers::ProcessDataWithBuffers()
    : mStorage(std::make_unique<Storage>())
{
    Storage& s = *mStorage;
    std::memset(s.mMidiInput, 0, sizeof(s.mMidiInput));
    std::memset(s.mMidiOutput, 0, sizeof(s.mMidiOutput));
    std::memset(s.mSlotEvents, 0, sizeof(s.mSlotEvents));
    for (auto& e : s.mParameters)
        e = ParameterEvent{-1, 0, 0.0f};
    for (auto& e : s.mDataParameters)
        e = ParameterDataPacket{0xFFFFFFFFu, 0, 0, nullptr};
    for (auto& e : s.mOutputParameters)
        e = OutputParameter{0xFFFFFFFFu, 0.0f, 0};
    for (uint32_t i = 0; i < kMaxSlotMidiOutputs; ++i)
    {
        s.mSlots[i] = SlotMidiOutput{0, 0, s.mSlotEvents[i]};
        s.mSlotPointers[i] = &s.mSlots[i];
    }

    mData.mMidiEvents = s.mMidiInput;
    mData.mParameterEvents = s.mParameters;
    mData.mInputData = s.mDataParameters;
    mData.mOutputParameters = s.mOutputParameters;
    mData.mOutputMidiEvents = s.mMidiOutput;
    mData.mSlotMidiOutputs = s.mSlotPointers;
    SetHeader(mData, ProcessHeader{});
    SetTimeHeader(mData, ProcessHeader{});
}

ProcessDataWithBuffers::~ProcessDataWithBuffers() = default;

void ProcessDataWithBuffers::ClearLists()
{
    mData.mNumMidiEvents = 0;
    mData.mNumParameterEvents = 0;
    mData.mNumInputData = 0;
    mData.mNumOutputParameters = 0;
    mData.mNumOutputData = 0;
    mData.mNumOutputMidiEvents = 0;
}

ProcessHeader ProcessDataWithBuffers::GetHeader(const CorvaneProcessData& inData)
{
    ProcessHeader h;
    std::memcpy(static_cast<void*>(&h), inData.mHostData0, kHeaderBytes);
    return h;
}

void ProcessDataWithBuffers::SetHeader(CorvaneProcessData& ioData, const ProcessHeader& inHeader)
{
    std::memcpy(ioData.mHostData0, &inHeader, kHeaderBytes);
}

ProcessHeader ProcessDataWithBuffers::GetTimeHeader(const CorvaneProcessData& inData)
{
    return ProcessHeader{static_cast<int32_t>(inData.mOffline), inData.mSampleRate, inData.mTempo, inData.mPlaying};
}

void ProcessDataWithBuffers::SetTimeHeader(CorvaneProcessData& ioData, const ProcessHeader& inHeader)
{
    ioData.mOffline = static_cast<uint32_t>(inHeader.mOffline);
    ioData.mSampleRate = inHeader.mSampleRate;
    ioData.mTempo = inHeader.mTempo;
    ioData.mPlaying = inHeader.mPlaying;
}

static_assert(offsetof(ProcessHeader, mPlaying) == 12);

} // namespace Corvane::VodizivUdo
