#pragma once
// The meeting point of the audio thread and the message thread for the engine slots.
//
// For each of four slots it owns fixed single-producer single-consumer queues: the user
// interface fills input queues that the audio thread empties at the start of a block, and the
// audio thread fills output queues that the message thread's 20 ms timer drains into the
// controller (TimerCallback): the engine's outputs, and what the MIDI controllers the host
// delivers as helper parameters did in the block, so that the controller and the host follow. Data blocks go back to the side that created them through the
// free queue; feedback audio goes to per-stream float rings.
//
// Threads: construction, SetUp, InitSlot, PushParamDataToProcessorFromUIThread, TimerCallback,
// FreeOutputData, ResizeFeedbackStreams, SetFeedbackSampleRate, ReadFeedback and destruction
// on the message thread; SetUpParams, AddParameterEvent and TearDownCorvaneProcessData on the
// thread that processes the slot. Nothing on the audio side locks; it allocates only to carry
// an engine message that neither fits the message ring nor may be lost.

#include "processorsdk/ProcessorTypes.h"
#include "vodizivudo/src/CorvaneProcessor/FeedbackStream.h"
#include "vodizivudo/src/CorvaneProcessor/IProcessDataController.h"
#include "vodizivudo/src/CorvaneProcessor/MessageRing.h"
#include "vodizivudo/src/CorvaneProcessor/SpscQueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Steinberg::Vst
{
struct ProcessData;
class IEventList;
class IParameterChanges;
class IParamValueQueue;
} // namespace Steinberg::Vst

namespace Corvane::VodizivUdo
{

class PlugInHandler;
class ProcessDataWithBuffers;

class ProcessDataManager
{
public:
    static constexpr uint32_t kSlotCount = 4;
    static constexpr uint32_t kDrainedSlots = 3;
    static constexpr uint32_t kMaxFeedbackStreams = 16;
    static constexpr int kTimerPeriodMs = 20;
    static constexpr int kMaxMessagesPerTick = 512;
    static constexpr int kMaxParamOutputsPerTick = 514;
    static constexpr int kMaxFreesPerTick = 4098;
    // Value caches of slots 0 to 2, one float per parameter; sized once so that nothing
    // reallocates under the audio thread.
    static constexpr uint32_t kCachedSlots = 3;
    static constexpr uint32_t kCacheCapacity = 8192;
    // Reserved parameters read here: "MIDI Channel" (internal table), the first of a slot's 128
    // note-display parameters (slot table).
    static constexpr uint32_t kMidiChannelReservedIndex = 5;
    static constexpr uint32_t kNoteDisplayReservedIndex = 0;
    // MIDI-CC helper parameters: 16 channels x 130 controls from the first helper id.
    static constexpr uint32_t kMidiHelperControls = 130;
    static constexpr uint32_t kMidiHelperCount = 16 * kMidiHelperControls;
    // The instrument whose descriptor table holds the two VST3 control parameters.
    static constexpr uint32_t kControlInstrumentId = 37;
    static constexpr int32_t kPolyPressureController = 131;
    static constexpr uint32_t kMappingScratch = 100;

    struct ParamInputEntry
    {
        uint32_t mInstrumentId;
        uint32_t mParamId;
        float mValue;
    };
    struct ForwardParamEntry
    {
        uint32_t mParamId;
        float mValue;
        int32_t mOffset;
    };
    struct MessageOutputEntry
    {
        int32_t mParamId;
        bool mInRing;
        uint64_t mSize;
        uint8_t* mData;
    };
    struct ParamOutputEntry
    {
        int32_t mParamId;
        int32_t mOffset;
        float mValue;
    };
    // A MIDI controller the host delivered in a block through its helper parameter: the value
    // its assigned parameter took, where the controller stands while it has not caught the value
    // (a ghost), or (parameter -1) a controller that moved while learn was on.
    struct MidiControllerEntry
    {
        int32_t mParamId;
        int32_t mController;
        int32_t mChannel;
        float mValue;
        bool mGhost = false;
    };

    struct SlotQueues
    {
        SpscQueue<Processor::ParameterDataPacket, 4096> mMessageInputQueue;
        SpscQueue<ParamInputEntry, 16384> mParamInputQueue;
        SpscQueue<ForwardParamEntry, 1792> mForwardParamQueue;
        SpscQueue<Processor::CorvaneMIDIPacket, 1024> mUINoteQueue;
        SpscQueue<Processor::CorvaneMIDIPacket, 1024> mParkedMidiQueue;
        SpscQueue<MessageOutputEntry, 512> mMessageOutputQueue;
        SpscQueue<ParamOutputEntry, 4096> mParamOutputQueue;
        SpscQueue<MidiControllerEntry, 1024> mMidiControllerQueue;
        SpscQueue<Processor::ParameterDataPacket, 4096> mFreeQueue;
        MessageRing mMessageRing;
        std::array<FeedbackStream, kMaxFeedbackStreams> mFeedback;
        // Streams of mFeedback with a reader, and beside it (in one line, which a block at rest
        // reads in place of the input queues' ends) the bell the input queues ring (RestsQuiet).
        alignas(64) std::atomic<uint32_t> mFeedbackRead{0};
        std::atomic<uint32_t> mInputBell{1};
        std::atomic<uint32_t> mFeedbackCount{0};
        std::atomic<bool> mParamOutputOverflow{false};
    };

    ProcessDataManager();
    virtual ~ProcessDataManager();
    ProcessDataManager(const ProcessDataManager&) = delete;
    ProcessDataManager& operator=(const ProcessDataManager&) = delete;

    void SetUp(IProcessDataController* inController, IEngineSlots* inSlots);
    bool IsSetUp() const { return mIsSetUp.load(std::memory_order_acquire); }
    // Two host-dependent switches of the engine data (index 0: on after construction, index 1:
    // off), set by the controller's start-up from the host; any thread.
    void SetEngineDataSwitch(uint32_t inIndex, bool inOn) { mEngineDataSwitches.at(inIndex).store(inOn); }
    bool IsEngineDataSwitchOn(uint32_t inIndex) const { return mEngineDataSwitches.at(inIndex).load(); }

    // Message thread, after the controller has bound the slot's parameters: fills the slot's
    // value caches and finds the parameters the audio side treats specially.
    void InitSlot(uint32_t inSlot);

    bool PushParamDataToProcessorFromUIThread(uint32_t inParamId, const void* inData, uint64_t inSize);

    // Audio side: the whole record of one slot for a host block (buses, then the parameters
    // when asked); false when a host parameter could not be forwarded.
    bool SetUpCorvaneProcessData(uint32_t inSlot, Steinberg::Vst::ProcessData& inHost, ProcessDataWithBuffers& ioRecord,
                                 PlugInHandler& inHandler, bool inWithParams);
    // Audio side: buses, the record's event, value and data counts cleared. The record holds the
    // engine's input and side-input counts on entry.
    // Of the slot's feedback streams only those with readers get the engine's samples.
    void SetUpAudio(uint32_t inSlot, Steinberg::Vst::ProcessData& inHost, ProcessDataWithBuffers& ioRecord,
                    PlugInHandler& inHandler);
    // Empties the record's slot MIDI output lists (as many as the record can hold; more is logged).
    static void ClearSlotMidiOutputs(Processor::CorvaneProcessData& ioData);
    // Audio side: host events converted to engine packets (notes and polyphonic pressure); the
    // count written. Other kinds are logged and left out.
    static uint32_t SteinbergToCorvaneMIDIPacket(Steinberg::Vst::IEventList* inEvents, Processor::CorvaneMIDIPacket* outPackets,
                                                 uint32_t inCapacity);
    // Audio side: user-interface and forwarded values into the record's lists.
    bool SetUpParams(ProcessDataWithBuffers& ioRecord, uint32_t inSlot, PlugInHandler& inHandler);
    // Audio side: the same followed by the host's parameter changes of the block.
    bool SetUpParams(Steinberg::Vst::IParameterChanges* inChanges, ProcessDataWithBuffers& ioRecord, uint32_t inSlot,
                     PlugInHandler& inHandler);
    // Audio side, after the tear-down: the slot's MIDI (the engine's output or its input) as
    // host output events.
    void SendMidiToHost(uint32_t inSlot, const ProcessDataWithBuffers& inRecord, Steinberg::Vst::IEventList* outEvents);
    // Settings of the MIDI sent to the host. Mode: 0 or 3 nothing, 1 only slot 0 and its input,
    // other values every slot. Source per slot: 2 nothing, 0 the input, other values the engine's
    // output. A channel override is the channel (low byte) and an on flag (high byte).
    struct MidiOutSettings
    {
        bool mToHost = true;
        int32_t mMode = 2;
        std::array<int32_t, kSlotCount> mSource{1, 1, 1, 1};
        uint16_t mChannelOverride = 0;
        std::array<uint16_t, kSlotCount> mSlotChannelOverride{};
    };
    // Message thread while the host does not process.
    void SetMidiOutSettings(const MidiOutSettings& inSettings) { mMidiOut = inSettings; }
    // Audio side: data blocks of the record back to the message thread (never freed here).
    void ReleaseInputData(uint32_t inSlot, ProcessDataWithBuffers& ioRecord);
    // Audio side: the held-note set of a slot (bit note % 64 of word note / 64) and its count.
    void CopyHeldNotes(uint32_t inSlot, uint64_t (&outMasks)[2], uint32_t& outCount) const
    {
        outMasks[0] = mHeldNotes[inSlot].mMasks[0];
        outMasks[1] = mHeldNotes[inSlot].mMasks[1];
        outCount = mHeldNotes[inSlot].mCount;
    }
    bool AddParameterEvent(uint32_t inParamId, int32_t inOffset, uint32_t inSlot, PlugInHandler& inHandler,
                           ProcessDataWithBuffers& ioRecord, float inValue);
    // Audio side: the engine's outputs into the slot's output queues.
    bool TearDownCorvaneProcessData(uint32_t inSlot, ProcessDataWithBuffers& ioRecord, PlugInHandler& inHandler,
                                    bool inOutputs);

    // Audio side, a steady block of a slot (its host block carries no parameter changes, events or
    // inputs): IsQuiet tells whether the slot's queues hold nothing for it either; then
    // SetUpQuietRecord and SetUpQuietMidi do what SetUpCorvaneProcessData (with the parameters)
    // and SetUpMidi do for such a block, and after the engine TearDownQuietRecord what
    // TearDownCorvaneProcessData (with the outputs) and SendMidiToHost do, when the record holds
    // nothing to deliver (false, nothing done, when it does).
    bool IsQuiet(uint32_t inSlot) const;
    // Audio side, blocks at rest. ArmQuiet: clears the bell the slot's input queues ring at each
    // push, then tells whether IsQuiet holds and no stream is read. RestsQuiet: whether both
    // still hold, from the bell alone (a steady block's record would get the streams a reader
    // waits for).
    bool ArmQuiet(uint32_t inSlot);
    bool RestsQuiet(uint32_t inSlot) const
    {
        const SlotQueues& queues = mQueues[inSlot];
        return queues.mInputBell.load(std::memory_order_acquire) == 0 &&
               queues.mFeedbackRead.load(std::memory_order_relaxed) == 0;
    }
    // Whether the audio side expands a parameter's mappings in the block that carries its change:
    // any mappable parameter a MIDI controller moves through its helper, else those assignable.
    static bool ExpandsMappingsInBlock(const ParamDescriptor& inDescriptor, bool inThroughHelper)
    {
        return (inDescriptor.mMappingRoles & kRoleMappable) != 0 &&
               ((inDescriptor.mMappingRoles & kRoleMapAssignable) != 0 || inThroughHelper);
    }
    // The controller's parameter mappings, which a steady block's record takes anew (or null).
    IAudioParamMappings* GetAudioParamMappings() const
    {
        return mController != nullptr ? mController->GetAudioParamMappings() : nullptr;
    }
    void SetUpQuietRecord(uint32_t inSlot, Steinberg::Vst::ProcessData& inHost, ProcessDataWithBuffers& ioRecord,
                          PlugInHandler& inHandler);
    void SetUpQuietMidi(uint32_t inSlot, ProcessDataWithBuffers& ioRecord, PlugInHandler& inHandler, int32_t& ioHandOver)
    {
        BeforeHostMidi(inSlot, inHandler, ioRecord, ioHandOver);
    }
    bool TearDownQuietRecord(uint32_t inSlot, ProcessDataWithBuffers& ioRecord);

    // Audio side: MIDI of the block. The hand-over state is the mixer's: 1 waits for the first
    // note-on, 2 holds (MIDI is parked and replayed at frame 0 later), 4 lets note-offs only
    // through, anything else lets everything through. Host events come converted, with the
    // channel selected by the "MIDI Channel" parameter (0 = all).
    void SetUpMidi(ProcessDataWithBuffers& ioRecord, uint32_t inSlot, PlugInHandler& inHandler, int32_t& ioHandOver,
                   const Processor::CorvaneMIDIPacket* inHostEvents, uint32_t inHostCount, uint32_t inSelectedChannel);
    void AddMidiEvent(uint32_t inSlot, PlugInHandler& inHandler, ProcessDataWithBuffers& ioRecord,
                      const Processor::CorvaneMIDIPacket& inPacket, int32_t& ioHandOver);
    // Audio side: the "MIDI Channel" selection (1-16, 0 = all), truncate(16 x value) of the
    // reserved parameter as the message thread last read it (SetUp, InitSlot, every tick).
    uint32_t GetSelectedMidiChannel() const { return mSelectedMidiChannel.load(std::memory_order_relaxed); }
    // Audio side: the cached value of a parameter id of slots 0 to 2 (-1 when not cached).
    float GetCachedValue(uint32_t inParamId) const;
    uint32_t GetHeldNoteCount(uint32_t inSlot) const { return mHeldNotes[inSlot].mCount; }
    bool IsNoteHeld(uint32_t inSlot, uint8_t inNote) const
    {
        return (mHeldNotes[inSlot].mMasks[inNote / 64] >> (inNote % 64)) & 1u;
    }

    // Message thread, every kTimerPeriodMs: delivers the slots' outputs to the controller.
    void TimerCallback();
    // Message thread: reads the MIDI channel selection and the learn mode again at once (the
    // timer reads them every tick).
    void RefreshMidiSettings() { ReadSelectedMidiChannel(); }
    void FreeOutputData(uint32_t inSlot, bool inWithMidi);

    void ResizeFeedbackStreams(uint32_t inSlot, uint32_t inCount);
    void SetFeedbackSampleRate(uint32_t inSlot, uint32_t inStream, float inSampleRate);
    std::size_t ReadFeedback(uint32_t inSlot, uint32_t inStream, float* outSamples, std::size_t inCount);

    SlotQueues& Queues(uint32_t inSlot) { return mQueues[inSlot]; }
    // Audio thread, after a block: whether the drained slots' output queues hold anything for
    // the message thread (lock-free reads of the queues' ends).
    bool HasOutputToDrain() const;
    // Message thread: what the drains delivered to the controller since the manager was made, the
    // engines' data (pictures, traces) and their output values apart.
    struct DrainedCounts
    {
        uint64_t mData = 0;
        uint64_t mValues = 0;
    };
    DrainedCounts GetDrainedCounts() const { return mDrained; }

protected:
    // Hooks for subclasses (audio side). The MIDI hook answers whether a non-note message is
    // passed on to the engine.
    virtual void BeforeHostMidi(uint32_t, PlugInHandler&, ProcessDataWithBuffers&, int32_t&) {}
    virtual bool MidiHook(uint32_t, PlugInHandler&, ProcessDataWithBuffers&, const Processor::CorvaneMIDIPacket&)
    {
        return true;
    }

private:
    struct HeldNotes
    {
        uint64_t mMasks[2] = {0, 0};
        uint32_t mCount = 0;
    };

    struct ValueCache
    {
        std::unique_ptr<std::atomic<float>[]> mVst;
        std::unique_ptr<std::atomic<float>[]> mInternal;
        std::atomic<uint32_t> mVstCount{0};
        std::atomic<uint32_t> mInternalCount{0};
    };
    // The target of a host parameter queue once MIDI-CC helpers are resolved.
    struct HostTarget
    {
        uint32_t mId = 0;
        bool mHelper = false;
        bool mLearn = false;   // a helper that moved while learn mode is on
        int32_t mControl = 0;
        int32_t mChannel = 0;
        AudioMidiAssignment mAssignment;
    };

    void DrainSlot(uint32_t inSlot);
    void ReadSelectedMidiChannel();
    bool ResolveHostTarget(uint32_t inId, bool inOffline, HostTarget& outTarget);
    bool ForwardHostQueue(Steinberg::Vst::IParamValueQueue& inQueue, uint32_t inSlot, int32_t inSlotProcessor,
                          PlugInHandler& inHandler, ProcessDataWithBuffers& ioRecord);
    // False when the list had no room for every point of the queue times the mapped targets.
    bool AddMappedEvents(const ParamDescriptor& inSource, uint32_t inSourceId, float inValue, int32_t inOffset,
                         int32_t inPointsToReserve, uint32_t inSlot, PlugInHandler& inHandler,
                         ProcessDataWithBuffers& ioRecord);
    std::atomic<float>* CacheEntry(uint32_t inParamId) const;
    void UpdateCaches(uint32_t inParamId, float inValue, int32_t inDepth);
    void ShowNotes(uint32_t inSlot, const ProcessDataWithBuffers& inRecord);
    void WakeMidiOutput();
    void ReleaseMessage(SlotQueues& ioQueues, const MessageOutputEntry& inEntry);
    bool AppendPacket(const ParamDescriptor& inDescriptor, PlugInHandler& inHandler, ProcessDataWithBuffers& ioRecord,
                      int32_t inOffset, float inValue);

    DrainedCounts mDrained;
    std::atomic<bool> mIsSetUp{false};
    std::array<std::atomic<bool>, 2> mEngineDataSwitches{{true, false}};
    IProcessDataController* mController = nullptr;
    IEngineSlots* mEngineSlots = nullptr;
    std::unique_ptr<SlotQueues[]> mQueues;
    std::array<HeldNotes, kSlotCount> mHeldNotes{};
    MidiOutSettings mMidiOut;

    IAudioMidiOutput* mOutputMidiManager = nullptr;
    std::optional<uint32_t> mMidiChannelId;
    std::atomic<uint32_t> mSelectedMidiChannel{0};
    std::atomic<bool> mMidiLearnMode{false};
    std::atomic<uint32_t> mFirstMidiHelperId{0xFFFFFFFFu};
    std::atomic<int64_t> mAllSoundsOffId{-1};
    std::atomic<int64_t> mAllNotesOffId{-1};
    std::array<std::atomic<int64_t>, kSlotCount> mFirstNoteDisplayId{};
    std::array<std::atomic<int64_t>, kSlotCount> mPolyPressureDisplayId{};
    std::array<ValueCache, kCachedSlots> mCaches;
    std::vector<MappedValue> mMappingTargets;
    std::vector<MappedValue> mKeptTargets;
};

} // namespace Corvane::VodizivUdo
