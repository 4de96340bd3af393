#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"

#include <algorithm>
#include <cstddef>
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

namespace
{
// Every entry of the array set to `inValue`, by copies of what is already set, doubling each time:
// a few block copies instead of one store per field (the lists hold some 24,000 entries, and a
// controller makes several of these).
template <typename T, size_t N>
void FillArray(T (&ioArray)[N], const T& inValue)
{
    ioArray[0] = inValue;
    for (size_t done = 1; done < N;)
    {
        const size_t count = std::min(done, N - done);
        std::memcpy(ioArray + done, ioArray, count * sizeof(T));
        done += count;
    }
}
} // namespace

ProcessDataWithBuffers::ProcessDataWithBuffers()
    : mStorage(std::make_unique<Storage>())   // value-initialised: every MIDI list starts zeroed
{
    Storage& s = *mStorage;
    FillArray(s.mParameters, ParameterEvent{-1, 0, 0.0f});
    FillArray(s.mDataParameters, ParameterDataPacket{0xFFFFFFFFu, 0, 0, nullptr});
    FillArray(s.mOutputParameters, OutputParameter{0xFFFFFFFFu, 0.0f, 0});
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

// Field by field, each at its offset in the 13 bytes: one copy of the whole would be two 8-byte
// moves that overlap, whose loads cannot be served from the smaller stores just made (and a header
// taken, changed and put back would go through the stack that way every engine block).
ProcessHeader ProcessDataWithBuffers::GetHeader(const CorvaneProcessData& inData)
{
    const uint8_t* bytes = inData.mHostData0;
    ProcessHeader h;
    std::memcpy(&h.mOffline, bytes + offsetof(ProcessHeader, mOffline), sizeof(h.mOffline));
    std::memcpy(&h.mSampleRate, bytes + offsetof(ProcessHeader, mSampleRate), sizeof(h.mSampleRate));
    std::memcpy(&h.mTempo, bytes + offsetof(ProcessHeader, mTempo), sizeof(h.mTempo));
    h.mPlaying = bytes[offsetof(ProcessHeader, mPlaying)];
    return h;
}

void ProcessDataWithBuffers::SetHeader(CorvaneProcessData& ioData, const ProcessHeader& inHeader)
{
    uint8_t* bytes = ioData.mHostData0;
    std::memcpy(bytes + offsetof(ProcessHeader, mOffline), &inHeader.mOffline, sizeof(inHeader.mOffline));
    std::memcpy(bytes + offsetof(ProcessHeader, mSampleRate), &inHeader.mSampleRate, sizeof(inHeader.mSampleRate));
    std::memcpy(bytes + offsetof(ProcessHeader, mTempo), &inHeader.mTempo, sizeof(inHeader.mTempo));
    bytes[offsetof(ProcessHeader, mPlaying)] = inHeader.mPlaying;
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

// The header's fields end at its 13th byte, inside the record's host data.
static_assert(offsetof(ProcessHeader, mPlaying) + sizeof(ProcessHeader::mPlaying) == ProcessDataWithBuffers::kHeaderBytes);
static_assert(ProcessDataWithBuffers::kHeaderBytes <= sizeof(CorvaneProcessData::mHostData0));

} // namespace Corvane::VodizivUdo
