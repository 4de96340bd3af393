#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/EngineFloatEnvironment.h"

#include <cstring>

namespace Corvane::VodizivUdo
{

using namespace Processor;

namespace
{

using ProcessSlot = bool (IProcessor_V9::*)(CorvaneProcessData*);

// The engine block process of each rebufferized interface version (index = version).
constexpr ProcessSlot kProcessSlots[10] = {
    nullptr,
    nullptr,
    &IProcessor_V9::Process_V2,
    &IProcessor_V9::Process_V3,
    &IProcessor_V9::Process_V4,
    &IProcessor_V9::Process_V4,
    &IProcessor_V9::Process_V6,
    &IProcessor_V9::Process_V6,
    &IProcessor_V9::Process_V8,
    &IProcessor_V9::Process_V8,
};

struct ValueContext
{
    IProcessor* mProcessor;
    const Rebufferizer* mRebufferizer;
};

struct ProcessContext
{
    uint32_t mOffset;
    IProcessor_V9* mProcessor;
    ProcessSlot mSlot;
};

bool ReadValue(void* inContext, uint32_t inId, float* outValue)
{
    auto* context = static_cast<ValueContext*>(inContext);
    float value = 0.0f;
    const bool found =
        context->mProcessor->GetParameterValue(inId - context->mRebufferizer->GetParamIdOffset(), &value);
    *outValue = found ? value : 0.0f;
    return found;
}

// The block's parameter values and MIDI into the engine, before its process.
[[gnu::noinline]] void PushBlockEvents(IProcessor_V9& ioEngine, uint32_t inOffset, const CorvaneProcessData& inBlock)
{
    for (uint32_t i = 0; i < inBlock.mNumParameterEvents; ++i)
    {
        const ParameterEvent& e = inBlock.mParameterEvents[i];
        if (e.mId == -1)
        {
            CLOG_ERROR("process", "Trying to send param id -1 to engine");
            continue;
        }
        if (static_cast<uint32_t>(e.mId) < inOffset)
            continue;
        ioEngine.SetParameterValue(static_cast<uint32_t>(e.mId) - inOffset, e.mValue);
    }
    ioEngine.BeginMidiInput();
    for (uint32_t i = 0; i < inBlock.mNumMidiEvents; ++i)
        ioEngine.PushMidiEvent(&inBlock.mMidiEvents[i]);
}

// The engine's output values of the block into the block's list, in the slot's ids.
[[gnu::noinline]] void TakeOutputParameters(const OutputParameter* inList, int32_t inCount, uint32_t inOffset,
                                            CorvaneProcessData& ioBlock)
{
    for (int32_t j = 0; j < inCount; ++j)
    {
        if (ioBlock.mNumOutputParameters >= ProcessDataWithBuffers::kMaxOutputParameters)
        {
            CLOG_ERROR("", "Failed to push parameters from engine, queue is full. ", inCount - j, " packets lost.");
            break;
        }
        OutputParameter entry = inList[j];
        entry.mIndex += inOffset;
        ioBlock.mOutputParameters[ioBlock.mNumOutputParameters++] = entry;
    }
}

bool ProcessEngineBlock(void* inContext, CorvaneProcessData* ioBlock)
{
    auto* context = static_cast<ProcessContext*>(inContext);
    IProcessor_V9* engine = context->mProcessor;
    const uint32_t offset = context->mOffset;

    engine->ResetEventQueues();
    // Most engine blocks carry neither: the engine's MIDI input is only begun.
    if (__builtin_expect(ioBlock->mNumParameterEvents != 0 || ioBlock->mNumMidiEvents != 0, 0))
        PushBlockEvents(*engine, offset, *ioBlock);
    else
        engine->BeginMidiInput();
    const bool result = (engine->*(context->mSlot))(ioBlock);

    OutputParameter* list = nullptr;
    int32_t count = 0;
    const bool answered = engine->GetOutputParameters(&list, &count);
    ioBlock->mNumOutputParameters = 0;
    if (__builtin_expect(!answered || ioBlock->mOutputParameters == nullptr || list == nullptr || count <= 0, 1))
        return result;
    TakeOutputParameters(list, count, offset, *ioBlock);
    return result;
}

} // namespace

bool PlugInHandler::Process(CorvaneProcessData& ioData)
{
    if (!mIsInitialized || mProcessor == nullptr)
        return false;
    const uint32_t version = mInfo.mVersion;
    if (version <= 1)
        return mProcessor->Process(&ioData);
    if (version > 9)
        return false;

    const bool wrongSize = mRebufferizer.IsFixedBlockMode() && ioData.mNumSamples != mRebufferizer.GetFixedBlockSize();
    if (__builtin_expect(wrongSize, 0))
    {
        CLOG_ERROR("process", "Standalone error: called setUpProcessing with a buffer size of ",
                   mRebufferizer.GetFixedBlockSize(), ", but called process with a buffer size of ", ioData.mNumSamples,
                   ".");
        return false;
    }

    auto* engine = static_cast<IProcessor_V9*>(mProcessor);
    const uint32_t offset = mRebufferizer.GetParamIdOffset();
    for (uint32_t i = 0; ioData.mInputData != nullptr && i < ioData.mNumInputData; ++i)
    {
        const ParameterDataPacket& entry = ioData.mInputData[i];
        if (entry.mIndex < offset)
            continue;
        int32_t size = static_cast<int32_t>(entry.mSize);
        engine->SetParameterData(entry.mIndex - offset, entry.mData, &size);
    }

    ValueContext valueContext{mProcessor, &mRebufferizer};
    ProcessContext processContext{offset, engine, kProcessSlots[version]};
    bool result = false;
    {
        // One environment for all engine blocks of the host block (and the rebufferizer's few
        // operations between them): a large host block saves and restores it once, not per block.
        ScopedEngineFloatEnvironment environment;
        result = mRebufferizer.Process(ioData, &valueContext, &ReadValue, &processContext, &ProcessEngineBlock);
    }
    TakeEngineOutputs(ioData);
    return result;
}

bool PlugInHandler::Rest(CorvaneProcessData& ioData, bool& outQuiet)
{
    auto* engine = static_cast<IProcessor_V9*>(mProcessor);
    ProcessContext processContext{mRebufferizer.GetParamIdOffset(), engine, kProcessSlots[mInfo.mVersion]};
    bool silent = false;
    {
        ScopedEngineFloatEnvironment environment;
        silent = mRebufferizer.Rest(ioData, &processContext, &ProcessEngineBlock);
    }
    TakeEngineOutputs(ioData);
    outQuiet = ioData.mNumOutputData == 0 && ioData.mNumOutputParameters == 0 && ioData.mNumOutputMidiEvents == 0;
    return silent;
}

void PlugInHandler::TakeEngineOutputs(CorvaneProcessData& ioData)
{
    auto* engine = static_cast<IProcessor_V9*>(mProcessor);
    const uint32_t offset = mRebufferizer.GetParamIdOffset();
    ParameterDataPacket* data = nullptr;
    int32_t dataCount = 0;
    if (engine->GetOutputParameterData(&data, &dataCount))
    {
        ioData.mOutputData = data;
        ioData.mNumOutputData = static_cast<uint32_t>(dataCount);
        if (__builtin_expect(offset != 0 && data != nullptr, 0))
            for (int32_t i = 0; i < dataCount; ++i)
                data[i].mIndex += offset;
    }

    if (mInfo.mFlag != 0)
        return;

    CorvaneMIDIPacket* events = nullptr;
    int32_t eventCount = 0;
    const bool answered = engine->GetOutputMidiEvents(&events, &eventCount);
    ioData.mNumOutputMidiEvents = 0;
    if (__builtin_expect(answered && ioData.mOutputMidiEvents != nullptr && events != nullptr && eventCount > 0, 0))
        for (int32_t j = 0; j < eventCount; ++j)
        {
            if (ioData.mNumOutputMidiEvents >= ProcessDataWithBuffers::kMaxMidiOutputEvents)
            {
                CLOG_ERROR("", "Failed to push Midi Output from engine, queue is full. ", eventCount - j,
                           " packets lost.");
                break;
            }
            ioData.mOutputMidiEvents[ioData.mNumOutputMidiEvents++] = events[j];
        }
}

} // namespace Corvane::VodizivUdo
