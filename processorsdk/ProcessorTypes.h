#pragma once
// Records exchanged between host and engine in every block. Byte layouts are part of the binary
// contract between the two deliverables; the static_asserts below pin them.

#include <cstddef>
#include <cstdint>

namespace Corvane::Processor {

struct ParameterInfo
{
    char mName[256];      // the host prepares it zero-filled
    float mRangeLow;      // host's 0.0; the engine leaves it
    float mRangeHigh;     // host's 1.0; the engine leaves it
    uint32_t mFlags;      // the engine leaves it
    uint32_t mPadding0;
    uint32_t mType;       // host's 1 (value parameter); the engine writes 0 for a data parameter
    uint32_t mPadding1;
    uint64_t mDataSize;   // size in bytes of a data parameter's value
};

namespace ParameterType {
constexpr uint32_t kData = 0;
constexpr uint32_t kValue = 1;
} // namespace ParameterType

struct CorvaneMIDIPacket
{
    uint8_t mBytes[3];
    uint8_t mUnused;
    int32_t mSampleOffset;
    uint64_t mByteCount;
};

struct OutputParameter
{
    uint32_t mIndex;
    float mValue;
    uint32_t mExtra;
};

struct ParameterDataPacket
{
    uint32_t mIndex;
    uint32_t mPadding;
    uint64_t mSize;
    const void* mData;
};

struct SlotMidiOutput
{
    uint32_t mCount;
    uint32_t mPadding;
    CorvaneMIDIPacket* mEvents;
};

// One parameter change of a block as the host lists it (12 bytes).
struct ParameterEvent
{
    int32_t mId;
    uint32_t mUnused;
    float mValue;
};

// The record the host passes to the block process, once per engine block. The host owns it and
// every buffer it points at; the engine writes only the output MIDI fields and the contents of
// the slot MIDI outputs.
struct CorvaneProcessData
{
    uint8_t mHostData0[16];
    float** mOutputs;
    float** mInputs;
    uint32_t mNumInputs;
    uint32_t mNumOutputs;
    uint32_t mNumSamples;
    uint8_t mHostData1[4];
    uint32_t mNumMidiEvents;
    CorvaneMIDIPacket* mMidiEvents;
    uint32_t mNumParameterEvents;
    ParameterEvent* mParameterEvents;
    uint32_t mNumInputData;
    ParameterDataPacket* mInputData;
    uint32_t mNumOutputParameters;
    OutputParameter* mOutputParameters;
    uint32_t mNumOutputData;
    ParameterDataPacket* mOutputData;
    uint32_t mNumOutputMidiEvents;
    CorvaneMIDIPacket* mOutputMidiEvents;
    float** mFeedbackStreams;
    uint32_t mNumFeedbackStreams;
    uint32_t mOffline;
    float mSampleRate;
    float mTempo;
    uint8_t mPlaying;
    float mSongPosition;
    float** mSideChainInputs;
    uint32_t mNumSideChainChannels;
    SlotMidiOutput** mSlotMidiOutputs;
    uint32_t mNumSlotMidiOutputs;
    uint32_t mTransportValue1;
    float mTransportValue2;
};

static_assert(sizeof(ParameterInfo) == 288);
static_assert(offsetof(ParameterInfo, mRangeLow) == 256);
static_assert(offsetof(ParameterInfo, mFlags) == 264);
static_assert(offsetof(ParameterInfo, mType) == 272);
static_assert(offsetof(ParameterInfo, mDataSize) == 280);

static_assert(sizeof(CorvaneMIDIPacket) == 16);
static_assert(offsetof(CorvaneMIDIPacket, mSampleOffset) == 4);
static_assert(offsetof(CorvaneMIDIPacket, mByteCount) == 8);

static_assert(sizeof(OutputParameter) == 12);
static_assert(sizeof(ParameterDataPacket) == 24);
static_assert(offsetof(ParameterDataPacket, mSize) == 8);
static_assert(offsetof(ParameterDataPacket, mData) == 16);
static_assert(sizeof(SlotMidiOutput) == 16);
static_assert(offsetof(SlotMidiOutput, mEvents) == 8);
static_assert(sizeof(ParameterEvent) == 12);

static_assert(offsetof(CorvaneProcessData, mOutputs) == 16);
static_assert(offsetof(CorvaneProcessData, mInputs) == 24);
static_assert(offsetof(CorvaneProcessData, mNumInputs) == 32);
static_assert(offsetof(CorvaneProcessData, mNumOutputs) == 36);
static_assert(offsetof(CorvaneProcessData, mNumSamples) == 40);
static_assert(offsetof(CorvaneProcessData, mNumMidiEvents) == 48);
static_assert(offsetof(CorvaneProcessData, mMidiEvents) == 56);
static_assert(offsetof(CorvaneProcessData, mNumParameterEvents) == 64);
static_assert(offsetof(CorvaneProcessData, mParameterEvents) == 72);
static_assert(offsetof(CorvaneProcessData, mNumInputData) == 80);
static_assert(offsetof(CorvaneProcessData, mInputData) == 88);
static_assert(offsetof(CorvaneProcessData, mNumOutputParameters) == 96);
static_assert(offsetof(CorvaneProcessData, mOutputParameters) == 104);
static_assert(offsetof(CorvaneProcessData, mNumOutputData) == 112);
static_assert(offsetof(CorvaneProcessData, mOutputData) == 120);
static_assert(offsetof(CorvaneProcessData, mNumOutputMidiEvents) == 128);
static_assert(offsetof(CorvaneProcessData, mOutputMidiEvents) == 136);
static_assert(offsetof(CorvaneProcessData, mFeedbackStreams) == 144);
static_assert(offsetof(CorvaneProcessData, mNumFeedbackStreams) == 152);
static_assert(offsetof(CorvaneProcessData, mOffline) == 156);
static_assert(offsetof(CorvaneProcessData, mSampleRate) == 160);
static_assert(offsetof(CorvaneProcessData, mTempo) == 164);
static_assert(offsetof(CorvaneProcessData, mPlaying) == 168);
static_assert(offsetof(CorvaneProcessData, mSongPosition) == 172);
static_assert(offsetof(CorvaneProcessData, mSideChainInputs) == 176);
static_assert(offsetof(CorvaneProcessData, mNumSideChainChannels) == 184);
static_assert(offsetof(CorvaneProcessData, mSlotMidiOutputs) == 192);
static_assert(offsetof(CorvaneProcessData, mNumSlotMidiOutputs) == 200);
static_assert(offsetof(CorvaneProcessData, mTransportValue1) == 204);
static_assert(offsetof(CorvaneProcessData, mTransportValue2) == 208);

} // namespace Corvane::Processor
