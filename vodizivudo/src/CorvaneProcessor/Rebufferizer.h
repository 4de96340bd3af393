#pragma once
// Cuts host blocks of any length into blocks of exactly the engine's block size G.
//
// Host input is accumulated into an engine block; once complete, the engine runs on it through
// the handler's process callback, and its output is played back to the host G frames later
// (latency of exactly one engine block). In aligned mode (a fixed host block that is a multiple
// of G) each host block is processed in place without latency. Parameter ramps, MIDI in and out,
// output parameters and the transport travel with the audio, frame-accurately.
//
// Threads: Init runs while processing is stopped; Process, Reset, SetBlockSize and
// SetFixedBlockSize on the audio thread (or while processing is stopped). Nothing here locks or
// allocates after construction and Init.

#include "processorsdk/ProcessorInfo.h"
#include "processorsdk/ProcessorTypes.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::VodizivUdo
{

class Rebufferizer
{
public:
    static constexpr uint32_t kMaxFrames = 4096;
    static constexpr uint32_t kHistoryCapacity = 16384;

    // The engine's current value of a parameter id (slot offset included); false when unknown.
    using ValueCallback = bool (*)(void* inContext, uint32_t inId, float* outValue);
    // Runs the engine on one complete engine block.
    using ProcessCallback = bool (*)(void* inContext, Processor::CorvaneProcessData* ioBlock);

    struct HistoryEntry
    {
        int32_t mId = -1;
        int32_t mPosition = 0;
        float mValue = 0.0f;
        uint32_t mStamp = 0;
    };

    Rebufferizer();
    virtual ~Rebufferizer();
    Rebufferizer(const Rebufferizer&) = delete;
    Rebufferizer& operator=(const Rebufferizer&) = delete;

    bool Init(const Processor::Info_V6& inInfo, uint32_t inParamIdOffset);
    void SetBlockSize(uint32_t inFrames);
    void Reset();
    bool SetFixedBlockSize(uint32_t inSize, bool inEnable);
    bool Process(Processor::CorvaneProcessData& ioHost, void* inValueContext, ValueCallback inValue,
                 void* inProcessContext, ProcessCallback inProcess);
    // A host block at rest, whose audio the host was given already (silence, as the engine's
    // blocks gave it before): offered only after a host block that left the rebufferizer ready for
    // one (MayRest), then in a row, with the record of that block but for its transport (nothing
    // but frames). The engine blocks it completes run as Process runs them, their lists delivered
    // as Process delivers them; true when they all wrote only silence.
    bool Rest(Processor::CorvaneProcessData& ioHost, void* inProcessContext, ProcessCallback inProcess);
    // After a host block: a steady one, or a rest, that left no list, history or sound to deliver.
    bool MayRest() const { return mMayRest; }

    uint32_t GetParamIdOffset() const { return mParamIdOffset; }
    bool IsFixedBlockMode() const { return mFixedBlockMode; }
    uint32_t GetFixedBlockSize() const { return mFixedBlockSize; }
    uint32_t GetFill() const { return mFill; }
    uint32_t GetBlockSize() const { return mInfo.mBlockSize; }
    // Engine blocks run by the last host block.
    uint32_t GetBlocksThisCall() const { return mBlocksThisCall; }
    const Processor::Info_V6& GetInfo() const { return mInfo; }
    uint32_t GetHistoryCount() const { return mHistoryCount; }
    const HistoryEntry& GetHistoryEntry(uint32_t inIndex) const { return mHistory[inIndex]; }

private:
    // Channels one after another in one allocation, each kMaxFrames long and cache-line aligned,
    // every one three cache lines further on than a multiple of the page: the frames an engine
    // block uses at the start of each channel fall on different cache sets (channels of 16 KB
    // allocated apart fall on the same few sets, evicting each other and the engine's data).
    struct ChannelSet
    {
        static constexpr uint32_t kStride = kMaxFrames + 48;
        std::vector<float> mStorage;
        std::vector<float*> mPointers;
        void Resize(uint32_t inCount);
        void Zero();
    };

    // Where evaluated ramp values go: the engine block's parameter list or the history.
    enum class Target
    {
        kRecord,
        kHistory
    };

    struct StepContext;
    struct BlockContext;

    // A host block without ramps, MIDI, inputs, history or unserved lists, outside aligned mode:
    // the steps of Process's loop such a block takes.
    bool ProcessSteady(Processor::CorvaneProcessData& ioHost, const BlockContext& inCut);
    // The engine blocks a steady host block completes, its lists delivered, and with inHostAudio
    // its audio; without it, true when every engine block run wrote only silence.
    bool SteadySteps(Processor::CorvaneProcessData& ioHost, const BlockContext& inCut, bool inHostAudio);
    // The transport of the engine block that starts at frame inPos of the host block.
    void StartEngineBlock(const BlockContext& inCut, uint32_t inPos);
    // Before the host block's first engine block: the stamps no ramp refers to any more.
    void ReleaseStamps(const BlockContext& inCut);
    // The engine on the complete block whose last frames came from frame inPos on.
    void RunEngineBlock(const BlockContext& inCut, uint32_t inPos);

    void Evaluate(const StepContext& inStep, int32_t inPosition, int32_t inSpan, int32_t inEntryPosition,
                  Target inTarget, uint32_t inSearchCount);
    void Emit(Target inTarget, int32_t inId, int32_t inEntryPosition, float inValue, uint32_t inSearchCount);
    void TransferMidiInput(const Processor::CorvaneProcessData& inHost, uint32_t inFrom, uint32_t inFrames);
    // The output of the engine block at mFill on (audio, then the lists of ioSource) into the host's
    // record from inPos.
    void DeliverOutput(Processor::CorvaneProcessData& ioHost, Processor::CorvaneProcessData& ioSource,
                       uint32_t inPos, uint32_t inFrames, bool inRemove);
    void DeliverAudio(Processor::CorvaneProcessData& ioHost, uint32_t inPos, uint32_t inFrames);
    // Steps that most blocks skip (no feedback view, no output lists, no inputs), out of the loop.
    [[gnu::noinline]] void DeliverFeedback(Processor::CorvaneProcessData& ioHost, uint32_t inPos, size_t inBytes);
    [[gnu::noinline]] void DeliverLists(Processor::CorvaneProcessData& ioHost, Processor::CorvaneProcessData& ioSource,
                                        uint32_t inPos, uint32_t inFrames, bool inRemove);
    [[gnu::noinline]] void CopyInputs(const Processor::CorvaneProcessData& inHost, uint32_t inPos, uint32_t inFrames,
                                      uint32_t inSideCount);
    static bool HoldsLists(const Processor::CorvaneProcessData& inRecord);
    // Whether the engine block wrote only silence into every output channel.
    bool EngineBlockSilent() const;
    void MoveOutputsToPending(uint32_t inSlotCount);
    HistoryEntry* FindHistory(int32_t inId, uint32_t inSearchCount);
    void ReleaseHistory(const Processor::CorvaneProcessData& inHost);
    void PruneHistory();
    // The history's aging after a step and its pruning after the host block: apart from the
    // loop, which most blocks (no history, no ramps) run without them.
    [[gnu::noinline]] void AgeHistory(const StepContext& inStep, bool inHostRamps, uint32_t inPos, uint32_t inLastStep);
    [[gnu::noinline]] void SettleHistory(const StepContext& inStep, bool inHostRamps, uint32_t inPos,
                                         uint32_t inLastStep);
    void ClearTransport();

    Processor::Info_V6 mInfo;
    ChannelSet mInputs;
    ChannelSet mSideInputs;
    ChannelSet mOutputs;
    ChannelSet mFeedback;
    ProcessDataWithBuffers mBlock;
    ProcessDataWithBuffers mPending;
    // mPending holds MIDI or output parameters still to deliver.
    bool mPendingLists = false;
    std::unique_ptr<HistoryEntry[]> mHistory;
    uint32_t mHistoryCount = 0;
    uint32_t mFill = 0;
    uint32_t mParamIdOffset = 0;
    float mBlockTempo = 0.0f;
    float mBlockPosition = 0.0f;
    bool mBlockPlaying = false;
    uint32_t mFixedBlockSize = 0;
    bool mFixedBlockMode = false;
    uint32_t mBlocksThisCall = 0;
    uint32_t mStamp = 1;
    int32_t mReleasedStamp = 0;
    bool mMayRest = false;
};

} // namespace Corvane::VodizivUdo
