#pragma once
// The audio-thread entry of engine hosting: renders one host block through the engine slots.
//
// Four units carry the work: unit 0 is slot 0's main instance (into the host outputs), units 1
// and 2 are slots 1 and 2 (or both instances of one of them) rendering into mix buffers that
// slot 0 receives as extra inputs, unit 3 is slot 0's second instance. Unit 2 may run on the
// mixer's worker thread. Gains of fading slots are applied within the block; the controller
// lowers them between blocks (EngineSwapState).
//
// Threads: construction, SetSampleRate, StartThreads and destruction on the controller's
// thread while the host is not processing; Process and DeliverAllSlotParameters on the audio
// thread (no allocation, no mutex except the worker's brief hand-off, slot locks only tried).

#include "vodizivudo/src/CorvaneProcessor/EngineSwapState.h"
#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Corvane::VodizivUdo
{

class IStatisticsSink;
class PlugInHandler;
class PlugInsManager;
class ProcessDataManager;
class ProcessDataWithBuffers;

// One record per block for the controller's performance manager.
struct MixerBlockStatistics
{
    int32_t mFrames = 0;
    float mSampleRate = 0.0f;
    float mMilliseconds = 0.0f;
    float mUnitMicrosecondsPerFrame[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class PlugInsMixer
{
public:
    static constexpr uint32_t kMaxFrames = 4096;
    static constexpr uint32_t kUnits = 4;
    static constexpr uint32_t kMeasureColumns = 13;

    PlugInsMixer(PlugInsManager& inManager, ProcessDataManager& inProcessDataManager);
    ~PlugInsMixer();
    PlugInsMixer(const PlugInsMixer&) = delete;
    PlugInsMixer& operator=(const PlugInsMixer&) = delete;

    // Audio thread. True when the block was rendered.
    bool Process(Steinberg::Vst::ProcessData& ioData, EngineSwapState& ioSwap);
    // Audio thread, a steady block: the caller has found its host side bringing nothing but 1 to
    // kMaxFrames frames to render (an output bus; no input bus, parameter changes or events) and
    // no swap configured. Slot 0 alone, when nothing else waits for the block either (a queue, a
    // read-back, a fade, new budgets), runs through the steps of Process such a block takes;
    // outRendered is what Process would return. False, with nothing done, for any other block.
    bool ProcessSteady(Steinberg::Vst::ProcessData& ioData, EngineSwapState& ioSwap, bool& outRendered);
    // Audio thread, blocks at rest, while RestArmed: the last block was a steady block of slot 0
    // whose record had nothing to deliver, or a rest that stayed quiet. MayRest: whether a host
    // block that its caller found bringing nothing but frames (as ProcessSteady's caller finds it)
    // may rest: it brings the frames and mode of the steady block that armed the rest, nothing
    // waits for it in slot 0's queues, no stream has a reader, and a running transport finds the
    // cached engine values cleared. Reads only.
    bool MayRest(const Steinberg::Vst::ProcessData& inData) const;
    // RunRest: slot 0's engine runs the blocks such a host block completes, through its handler's
    // rest, once the host was given the block's silence (inArrival: the time stamp, TimeStamp, at
    // which the host gave it; ioData holds its frames, mode and transport). The block is measured,
    // counted and torn down as a steady block is, its read-back and load's publication done when
    // due. False, with nothing done, when slot 0 is busy (its lock taken, another instance in it);
    // otherwise outSilent tells whether the engine's blocks wrote only silence, and outNotify is
    // set when the message thread has something (what the engine gave, the load or the output
    // tables read back). The rest stays armed while the blocks leave nothing to deliver.
    bool RunRest(Steinberg::Vst::ProcessData& ioData, int64_t inArrival, bool& outSilent, bool& outNotify);
    bool RestArmed() const;
    // The time stamp of the mixer's measurements (the processor's time-stamp counter).
    static int64_t TimeStamp();
    // Audio thread, for a host call without frames: hands the parameter changes to every slot.
    void DeliverAllSlotParameters(Steinberg::Vst::IParameterChanges* inChanges);
    void CheckSlotIds(Steinberg::Vst::IParameterChanges* inChanges) { DeliverAllSlotParameters(inChanges); }

    void SetSampleRate(float inSampleRate, std::optional<uint32_t> inFixedBlockSize);
    // Starts (true) or stops (false) parallel processing.
    void StartThreads(bool inOn);

    void SetStatisticsSink(IStatisticsSink* inSink) { mStatistics = inSink; }
    void SetLoadParamId(int32_t inId) { mLoadParamId = inId; }
    float GetSampleRate() const { return mSampleRate; }
    int32_t GetReadBackPeriod() const { return mReadBackPeriod; }
    float GetSmoothedLoad() const { return mSmoothedLoad; }
    // The measuring point: its column names, and the time budget (ns) of a column, which the
    // whole call and the units get once the block size is known. Any thread while not processing.
    static const char* GetMeasureColumnName(uint32_t inColumn);
    int64_t GetMeasureBudget(uint32_t inColumn) const;

private:
    struct Unit;
    struct Impl;

    std::unique_ptr<Impl> mImpl;
    IStatisticsSink* mStatistics = nullptr;
    float mSampleRate = 44100.0f;
    int32_t mLoadParamId = -1;
    int32_t mReadBackPeriod = 1320;
    int32_t mReadBackCounter = 0;
    float mSmoothedLoad = 0.0f;
};

} // namespace Corvane::VodizivUdo
