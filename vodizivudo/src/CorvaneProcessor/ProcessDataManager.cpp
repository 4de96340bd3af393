/*
 * Carries parameters, data blocks and notes between the user interface, the host and the engine
 * slots through queues kept per slot. Input is pushed on the interface side and moved by
 * SetUpParams and SetUpMidi into the block's record; after the engine has run,
 * TearDownCorvaneProcessData copies its outputs to the output queues, which TimerCallback drains
 * into the controller. A data block allocated for input stays owned here throughout: it returns
 * through mFreeQueue once the engine is done with it and is deleted in DrainSlot, not on the audio
 * thread. SetUp must supply the controller before any of this delivers.
 */
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"

#include <cstring>
#include <exception>

namespace Corvane::VodizivUdo
{

using namespace Processor;

namespace
{
constexpr uint32_t kSlotIdRange = 1000000;
constexpr uint32_t kInternalBit = 0x80000000u;
constexpr int32_t kMaxLinkHops = 16;

// Ids are grouped by the million once the top bit is cleared: 2000015 belongs to slot 2, and so
// does the same number with the top bit set.
uint32_t SlotOf(uint32_t inParamId)
{
    return (inParamId & ~kInternalBit) / kSlotIdRange;
}
} // namespace

ProcessDataManager::ProcessDataManager()
    : mQueues(std::make_unique<SlotQueues[]>(kSlotCount))
{
    for (ValueCache& cache : mCaches)
    {
        // Both arrays are value-initialised, so every cached value starts at 0.
        cache.mVst = std::make_unique<std::atomic<float>[]>(kCacheCapacity);
        cache.mInternal = std::make_unique<std::atomic<float>[]>(kCacheCapacity);
    }
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        // -1 stands for no display parameter, which a real id, stored widened to 64 bits, can
        // never equal.
        mFirstNoteDisplayId[slot].store(-1);
        mPolyPressureDisplayId[slot].store(-1);
        SlotQueues& queues = mQueues[slot];
        for (FeedbackStream& stream : queues.mFeedback)
            stream.CountReadersIn(&queues.mFeedbackRead);
        // The five queues that feed a slot's block share one bell, so a single place tells of
        // input from whichever of them.
        queues.mMessageInputQueue.SetBell(&queues.mInputBell);
        queues.mParamInputQueue.SetBell(&queues.mInputBell);
        queues.mForwardParamQueue.SetBell(&queues.mInputBell);
        queues.mParkedMidiQueue.SetBell(&queues.mInputBell);
        queues.mUINoteQueue.SetBell(&queues.mInputBell);
    }
    // The room is taken here so that filling the lists up to kMappingScratch entries needs no
    // allocation later.
    mMappingTargets.reserve(kMappingScratch);
    mKeptTargets.reserve(kMappingScratch);
}

// Data blocks still waiting in the queues are plain allocations that no destructor would free, so
// each slot is emptied explicitly, its notes included.
ProcessDataManager::~ProcessDataManager()
{
    CLOG_DEBUG("exit", "In : ");
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        FreeOutputData(slot, true);
    CLOG_DEBUG("exit", "Out : ");
}

// A null controller is ignored and leaves the manager not set up. A second call is logged but
// still replaces the controller and the slots.
void ProcessDataManager::SetUp(IProcessDataController* inController, IEngineSlots* inSlots)
{
    if (inController == nullptr)
        return;
    if (mIsSetUp.load())
        CLOG_ERROR("internal", "second call to this function processDataManager::SetUp should not happen");
    mController = inController;
    mEngineSlots = inSlots;
    mOutputMidiManager = inController->GetAudioMidiOutput();
    // Stored with release order after the three pointers, so that a thread which reads the flag
    // with acquire order also sees them.
    mIsSetUp.store(true, std::memory_order_release);
    mMidiChannelId = inController->GetReservedInternalParamId(kMidiChannelReservedIndex, 0);
    if (!mMidiChannelId)
        CLOG_ERROR("internal", "Couldn't find \"MIDI Channel\" reserved param.");
    ReadSelectedMidiChannel();
    const std::optional<uint32_t> display = inController->GetReservedSlotParamId(kNoteDisplayReservedIndex, 0);
    // Only slot 0 gets its display id here; without such a parameter it goes back to -1.
    mFirstNoteDisplayId[0].store(display ? static_cast<int64_t>(*display) : -1);
}

// Finds the slot and descriptor of the id, then takes one of three ways: an untransmitted
// parameter can only be a key of the on-screen keyboard, a float becomes a small queue entry, and
// anything else travels as a copied block. While the host is not processing, values and data go
// straight to the engine slot. False means that nothing was delivered.
bool ProcessDataManager::PushParamDataToProcessorFromUIThread(uint32_t inParamId, const void* inData, uint64_t inSize)
{
    if (!IsSetUp() || mController == nullptr)
    {
        // Without a controller the parameter cannot be looked up.
        CLOG_ERROR("message", "you need to call setup first to use the base processor ptr");
        return false;
    }
    const uint32_t slot = SlotOf(inParamId);
    if (slot >= mController->GetSlotCount())
    {
        CLOG_ERROR("internal", "out of range slot id ", "\n[LOG] ## outSlotId = ", slot, "\n[LOG] ## mSlotNb = ",
                   mController->GetSlotCount());
        CLOG_ERROR("internal", "out of range param id ", inParamId, "\n[LOG] ## slot_id = ", slot);
        return false;
    }
    const ParamDescriptor* descriptor = mController->GetParamDescriptor(inParamId);
    if (descriptor == nullptr || descriptor->mName.empty())
    {
        CLOG_ERROR("internal", "message could not be delivered because descriptor does not exist for param ",
                   descriptor != nullptr ? descriptor->mName : std::string());
        return false;
    }
    const std::string& name = descriptor->mName;
    if (descriptor->mTransmission == kNotTransmitted)
    {
        // The keyboard occupies 128 consecutive ids, one per note: if the first is 500, id 560 is
        // note 60. Other untransmitted parameters are reported as handled, though nothing is sent.
        const int64_t first = slot < kSlotCount ? mFirstNoteDisplayId[slot].load() : -1;
        const int64_t id = static_cast<int64_t>(inParamId);
        if (first < 0 || id < first || id >= first + 128)
        {
            CLOG_INFO("internal", "this message is not handled yet for param ", name);
            return true;
        }
        // A key of the on-screen keyboard: a note on channel 1.
        float value = 0.0f;
        // The copy is limited to the four bytes of the float; without data the value stays 0 and
        // the key is released.
        if (inData != nullptr)
            std::memcpy(&value, inData, std::min<uint64_t>(inSize, sizeof(value)));
        // The conversion truncates: 0.5 gives 63, and a value below 1/127 gives 0, which is sent
        // as a note off.
        const int32_t velocity = static_cast<int32_t>(value * 127.0f);
        CorvaneMIDIPacket note{};
        note.mBytes[0] = (velocity & 0xFF) != 0 ? 0x90 : 0x80;
        note.mBytes[1] = static_cast<uint8_t>(id - first);
        note.mBytes[2] = static_cast<uint8_t>(velocity & 0x7F);
        note.mByteCount = 3;
        // Keys of slot 0 play on every slot, those of another slot on that slot alone.
        for (uint32_t s = 0; s < kSlotCount; ++s)
            if (slot == 0 || s == slot)
                mQueues[s].mUINoteQueue.Push(note);
        return true;
    }
    // The default value sets the largest size accepted, unless the parameter is flagged as
    // variable in size. Shorter data passes this test.
    if (inSize > descriptor->mDefaultValue.GetSize() && !descriptor->HasFlag(kFlagVariableSize))
    {
        CLOG_ERROR("internal", "message and data size are not coherent for param ", name);
        return false;
    }
    if (slot >= kSlotCount)
    {
        CLOG_ERROR("process", "Slot id not defined ", slot);
        return false;
    }
    SlotQueues& queues = mQueues[slot];
    if (descriptor->mDefaultValue.IsFloat())
    {
        // A float parameter reads four bytes: a shorter value would be read past its end.
        if (inData == nullptr || inSize < sizeof(float))
        {
            CLOG_ERROR("internal", "message and data size are not coherent for param ", name);
            return false;
        }
        float value = 0.0f;
        std::memcpy(&value, inData, sizeof(value));
        if (mController->IsProcessing())
        {
            // The entry carries the instrument loaded at this moment, so that SetUpParams can drop
            // it if the slot has changed instrument before the block runs.
            const ParamInputEntry entry{static_cast<uint32_t>(mController->GetSlotInstrumentId(slot)), inParamId, value};
            if (queues.mParamInputQueue.Push(entry))
                return true;
            CLOG_ERROR("message", "PushParamDataToProcessorFromUIThread", " Push failed in mParamInputQueue for param ", name);
            return false;
        }
        // With no block running, nothing would empty the queue, so the value is set on the slot at
        // once.
        if (mEngineSlots != nullptr && mEngineSlots->SetParameterValueOnSlot(slot, *descriptor, value))
            return true;
        CLOG_ERROR("message", "PushParamDataToProcessorFromUIThread", " CreateParamPacket failed for param ", name);
        return false;
    }

    CLOG_INFO("parameters", "Controller::pushToProcessQueue Data (", name, ")");
    if (!mController->IsProcessing())
        return mEngineSlots != nullptr &&
               mEngineSlots->SetParameterDataOnSlot(slot, descriptor->mEngineParamIndex, inData,
                                                    static_cast<int32_t>(inSize));
    // The data is copied because it is read in a later block, after the caller has returned. At
    // least one byte is allocated, so an empty value also has a block that is freed like the
    // others.
    auto* block = new uint8_t[inSize > 0 ? inSize : 1];
    if (inSize > 0)
        std::memcpy(block, inData, inSize);
    CLOG_DEBUG("message", " Push on message queue ", name, " : data ");
    // A successful push hands the block over to the queue; after a failed one it is still owned
    // here and must be deleted.
    if (queues.mMessageInputQueue.Push(ParameterDataPacket{descriptor->mEngineParamIndex, 0, inSize, block}))
        return true;
    delete[] block;
    CLOG_ERROR("message", "PushParamDataToProcessorFromUIThread", " Push failed in mMessageInputQueue for param ", name);
    return false;
}

// False only when the handler cannot make a packet of the value. A full record is logged and still
// returns true, with the parameter left out.
bool ProcessDataManager::AppendPacket(const ParamDescriptor& inDescriptor, PlugInHandler& inHandler,
                                      ProcessDataWithBuffers& ioRecord, int32_t inOffset, float inValue)
{
    ParameterPacket packet;
    if (!inHandler.CreateParameterPacket(inDescriptor, packet, inValue))
        return false;
    CorvaneProcessData& d = ioRecord.Data();
    // A parameter with a second engine index needs two events and gets both or neither: with one
    // place left it is dropped whole, so the two indices cannot disagree.
    const uint32_t needed = inDescriptor.mSecondEngineParamIndex ? 2 : 1;
    if (d.mNumParameterEvents + needed > ProcessDataWithBuffers::kMaxParameters)
    {
        CLOG_ERROR("process", "too many param messages in input, overflow, param ", inDescriptor.mName, " ignored");
        return true;
    }
    d.mParameterEvents[d.mNumParameterEvents++] = ParameterEvent{packet.mId, static_cast<uint32_t>(inOffset), packet.mValue};
    // The second index receives the same offset and the same converted value as the first.
    if (inDescriptor.mSecondEngineParamIndex)
        d.mParameterEvents[d.mNumParameterEvents++] =
            ParameterEvent{static_cast<int32_t>(*inDescriptor.mSecondEngineParamIndex), static_cast<uint32_t>(inOffset),
                           packet.mValue};
    return true;
}

// Moves waiting input into the record until the record is full or the queues are empty; what does
// not fit stays queued for a later block. The result is true even when there is no controller or
// the slot is out of range.
bool ProcessDataManager::SetUpParams(ProcessDataWithBuffers& ioRecord, uint32_t inSlot, PlugInHandler& inHandler)
{
    if (inSlot >= kSlotCount || mController == nullptr)
        return true;
    SlotQueues& queues = mQueues[inSlot];
    CorvaneProcessData& d = ioRecord.Data();

    ParameterDataPacket data;
    // Room is tested before the pop, since a block taken from the queue without a place in the
    // record would be lost. TearDownCorvaneProcessData later returns these blocks through
    // mFreeQueue.
    while (d.mNumInputData < ProcessDataWithBuffers::kMaxDataParameters && queues.mMessageInputQueue.Pop(data))
        d.mInputData[d.mNumInputData++] = data;

    // Asked of the controller only for a block with parameters from the user interface.
    int32_t instrument = 0;
    bool instrumentKnown = false;
    // Two free places are required because any parameter may need two events; AppendPacket
    // therefore never has to drop one for lack of room here.
    while (ProcessDataWithBuffers::kMaxParameters - d.mNumParameterEvents >= 2)
    {
        ParamInputEntry entry;
        ForwardParamEntry forward;
        uint32_t id = 0;
        float value = 0.0f;
        int32_t offset = 0;
        // Values from the user interface come first, at offset 0. Forwarded ones follow when that
        // queue is empty and keep the offset they were sent with.
        if (queues.mParamInputQueue.Pop(entry))
        {
            if (!instrumentKnown)
            {
                instrument = mController->GetSlotInstrumentId(inSlot);
                instrumentKnown = true;
            }
            // The value was meant for an instrument that has since left the slot, whose ids may
            // mean something else in the new one.
            if (static_cast<int32_t>(entry.mInstrumentId) != instrument)
            {
                CLOG_ERROR("message", " GUI pushed an internal parameter for the wrong instrument");
                continue;
            }
            id = entry.mParamId;
            value = entry.mValue;
        }
        else if (queues.mForwardParamQueue.Pop(forward))
        {
            id = forward.mParamId;
            value = forward.mValue;
            offset = forward.mOffset;
            if (SlotOf(id) >= mController->GetSlotCount())
            {
                CLOG_ERROR("internal", "out of range param id ", id, ". Deduced slot id :", SlotOf(id));
                continue;
            }
        }
        else
            break;
        // The takeover and the relative controllers measure from what the engine now has.
        if (std::atomic<float>* cached = CacheEntry(id))
            cached->store(value, std::memory_order_relaxed);
        // An id without a descriptor is dropped, and so is a value that the handler cannot
        // convert; neither stops the loop.
        if (const ParamDescriptor* descriptor = mController->GetParamDescriptor(id))
            AppendPacket(*descriptor, inHandler, ioRecord, offset, value);
    }
    return true;
}

// Resolves links first, then decides by the slot of the final id whether the value goes into this
// record or to another slot. Only the record of inSlot may be written here, since ioRecord and
// inHandler belong to that slot.
bool ProcessDataManager::AddParameterEvent(uint32_t inParamId, int32_t inOffset, uint32_t inSlot,
                                           PlugInHandler& inHandler, ProcessDataWithBuffers& ioRecord, float inValue)
{
    if (!IsSetUp() || mController == nullptr)
        return false;
    uint32_t id = inParamId;
    float value = inValue;
    const ParamDescriptor* descriptor = mController->GetParamDescriptor(id);
    // A not-transmitted parameter passes its value, inverted, to the parameter it links to. The
    // bound keeps a cycle of links in the parameter XML from hanging the audio thread.
    for (int32_t hops = 0; descriptor != nullptr && descriptor->mTransmission == kNotTransmitted &&
                           descriptor->mLinkId != -1 && hops < kMaxLinkHops;
         ++hops)
    {
        id = static_cast<uint32_t>(descriptor->mLinkId);
        // Each hop inverts once more, so after two links 0.2 has become 0.8 and then 0.2 again.
        value = 1.0f - value;
        descriptor = mController->GetParamDescriptor(id);
    }
    // The slot is taken from the id reached through the links, which may lie in another slot than
    // inParamId.
    const uint32_t target = SlotOf(id);
    if (target >= mController->GetSlotCount() || target >= kSlotCount)
    {
        CLOG_ERROR("internal", "out of range param id ", id, ". Deduced slot id :", target);
        return false;
    }
    if (descriptor == nullptr)
        return false;
    // An unlinked program change is also queued as an output of the slot, so that DrainSlot tells
    // the controller about it. A full queue is logged, and the value still goes on to the engine.
    if (descriptor->mLinkId == -1 && (descriptor->mVstFlags & kVstProgramChange) == kVstProgramChange &&
        inSlot < kSlotCount && !mQueues[inSlot].mParamOutputQueue.Push(ParamOutputEntry{static_cast<int32_t>(id), 0, value}))
        CLOG_ERROR("parameters", "No more space available in the parameter output queue");
    if (target != inSlot)
    {
        // The target slot's own SetUpParams collects the value, together with its sample offset.
        mQueues[target].mForwardParamQueue.Push(ForwardParamEntry{id, value, inOffset});
        return true;
    }
    if (!AppendPacket(*descriptor, inHandler, ioRecord, inOffset, value))
    {
        CLOG_ERROR("parameters", "Failed to CreateParameterPacket for param : ", descriptor->mName);
        return false;
    }
    return true;
}

// Runs after the engine has rendered and leaves the record's output and input counts at 0 for its
// next use. With inOutputs false the engine's messages, values and streams are discarded, but the
// input blocks are still given back.
bool ProcessDataManager::TearDownCorvaneProcessData(uint32_t inSlot, ProcessDataWithBuffers& ioRecord,
                                                    PlugInHandler& inHandler, bool inOutputs)
{
    if (inSlot >= kSlotCount)
    {
        CLOG_ERROR("process", "Wrong slot id in TearDownCorvaneProcessData: ", inSlot);
        return false;
    }
    SlotQueues& queues = mQueues[inSlot];
    CorvaneProcessData& d = ioRecord.Data();

    // Most blocks bring no messages, hence the branch hint.
    if (__builtin_expect(inOutputs && mController != nullptr && d.mOutputData != nullptr && d.mNumOutputData != 0, 0))
    {
        if (d.mNumOutputData > SpscQueue<MessageOutputEntry, 512>::kCapacity)
            CLOG_ERROR("process", "overflow too many output messages");
        for (uint32_t i = 0; i < d.mNumOutputData; ++i)
        {
            const ParameterDataPacket& message = d.mOutputData[i];
            // The engine knows its own index only; the controller turns it into the parameter id
            // for this slot.
            const std::optional<uint32_t> id = mController->FindParamIdOfEngineIndex(inSlot, message.mIndex);
            const ParamDescriptor* descriptor = id ? mController->GetParamDescriptor(*id) : nullptr;
            if (!id || descriptor == nullptr)
            {
                CLOG_ERROR("parameters", "Audio Engine parameter not found on processor (ProcessorParamId =",
                           message.mIndex, ")");
                continue;
            }
            // The queue is tested before ring space is taken: a ring block without a queue entry
            // would never be released, and DrainSlot expects the blocks in queue order. The reader
            // can only make more room in the meantime.
            if (queues.mMessageOutputQueue.Size() >= SpscQueue<MessageOutputEntry, 512>::kCapacity)
                continue;
            uint8_t* block = queues.mMessageRing.Allocate(message.mSize);
            const bool inRing = block != nullptr;
            if (!inRing)
            {
                // With the ring full, a message that may be lost is dropped; any other gets a
                // block from the heap, and mInRing records which way it must be released.
                if (descriptor->mCanLoseMessageFromProcessor)
                    continue;
                block = new uint8_t[message.mSize > 0 ? message.mSize : 1];
            }
            // The message is copied because DrainSlot reads it later, when the engine's own buffer
            // may have changed.
            if (message.mSize > 0 && message.mData != nullptr)
                std::memcpy(block, message.mData, message.mSize);
            if (!queues.mMessageOutputQueue.Push(MessageOutputEntry{static_cast<int32_t>(*id), inRing, message.mSize, block}) &&
                !inRing)
                delete[] block;
        }
    }
    d.mNumOutputData = 0;

    // Once the queue has overflowed, the values of later blocks are skipped until DrainSlot has
    // emptied the queue and cleared the flag.
    if (__builtin_expect(inOutputs && mController != nullptr && d.mNumOutputParameters != 0, 0) &&
        !queues.mParamOutputOverflow.load(std::memory_order_acquire))
    {
        for (uint32_t i = 0; i < d.mNumOutputParameters; ++i)
        {
            const OutputParameter& output = d.mOutputParameters[i];
            const std::optional<uint32_t> id = mController->FindParamIdOfEngineIndex(inSlot, output.mIndex);
            const ParamDescriptor* descriptor = id ? mController->GetParamDescriptor(*id) : nullptr;
            if (!id || descriptor == nullptr)
            {
                CLOG_ERROR("parameters", "Audio Engine parameter not found on processor (ProcessorParamId =",
                           output.mIndex, ")");
                continue;
            }
            // The count stays 0 for continuous parameters and unknown indices. It comes from the
            // pre-processor's handler or from the processor's info map, depending on where the
            // parameter is sent.
            uint32_t valueCount = 0;
            if (descriptor->mTransmission == kToPreProcessor)
                valueCount = inHandler.GetParameterValueCount(output.mIndex);
            else if (!inHandler.AreAllParametersContinuous())
            {
                const ParameterInfoMap& infos = inHandler.GetParameterInfoMap(0);
                const auto found = infos.find(output.mIndex);
                valueCount = found != infos.end() ? found->second.mFlags : 0;
            }
            const float value = PlugInHandler::ScaleIProcessorValueToParam(*descriptor, valueCount, output.mValue);
            const int32_t offset = static_cast<int32_t>(output.mExtra);
            if (!queues.mParamOutputQueue.Push(ParamOutputEntry{static_cast<int32_t>(*id), offset, value}))
            {
                CLOG_ERROR("parameters", "No more space available in the parameter output queue");
                queues.mParamOutputOverflow.store(true, std::memory_order_release);
                break;
            }
            // A parameter flagged for real-time MIDI goes to the MIDI output as well, with the
            // same offset, beside its way to the controller.
            if (descriptor->HasFlag(kFlagRealtimeMidi) && mOutputMidiManager != nullptr &&
                !mOutputMidiManager->PushParameter(MidiOutputParamEntry{static_cast<int32_t>(*id), offset, value, 0}))
                CLOG_ERROR("parameters", "No more space available in the parameter outputqueue");
        }
    }
    d.mNumOutputParameters = 0;

    // The engine has finished with its input, so the blocks can be given back whatever inOutputs
    // says.
    ReleaseInputData(inSlot, ioRecord);

    if (__builtin_expect(inOutputs && d.mFeedbackStreams != nullptr, 0))
    {
        // The acquire load pairs with the release store in ResizeFeedbackStreams. If the engine
        // reports more streams than there are rings, none is written for this block.
        const uint32_t streams = queues.mFeedbackCount.load(std::memory_order_acquire);
        if (streams < d.mNumFeedbackStreams)
            CLOG_ERROR("param", "Too many feedback streams in the engine");
        else
            for (uint32_t s = 0; s < d.mNumFeedbackStreams; ++s)
                if (d.mFeedbackStreams[s] != nullptr)
                    queues.mFeedback[s].Write(d.mFeedbackStreams[s], d.mNumSamples);
    }
    // Slot 0 shows its notes even when its outputs are discarded.
    if (inOutputs || inSlot == 0)
        ShowNotes(inSlot, ioRecord);
    WakeMidiOutput();
    return true;
}

// Deleting would be unwelcome on the audio thread, so the blocks move to mFreeQueue and DrainSlot
// deletes them.
void ProcessDataManager::ReleaseInputData(uint32_t inSlot, ProcessDataWithBuffers& ioRecord)
{
    if (inSlot >= kSlotCount)
        return;
    CorvaneProcessData& d = ioRecord.Data();
    for (uint32_t i = 0; i < d.mNumInputData; ++i)
        if (!mQueues[inSlot].mFreeQueue.Push(d.mInputData[i]))
            // Never freed here: a lost block is a leak, not a free on the audio thread.
            CLOG_ERROR("process", "free queue full, data block kept");
    d.mNumInputData = 0;
}

// Tracks held notes, asks the hook about other events, and adds the event to the record unless the
// hand-over forbids it. In state 1 everything passes until a note on arrives, which is parked and
// moves the state to 2; in state 2 every event is parked; in state 4 only note offs pass.
void ProcessDataManager::AddMidiEvent(uint32_t inSlot, PlugInHandler& inHandler, ProcessDataWithBuffers& ioRecord,
                                      const CorvaneMIDIPacket& inPacket, int32_t& ioHandOver)
{
    if (inSlot >= kSlotCount)
        return;
    SlotQueues& queues = mQueues[inSlot];
    CorvaneMIDIPacket parked = inPacket;
    // A parked event is replayed in a later block, where its old position means nothing, so it is
    // placed at the start.
    parked.mSampleOffset = 0;
    if (ioHandOver == 2)
    {
        queues.mParkedMidiQueue.Push(parked);
        return;
    }
    const uint8_t kind = inPacket.mBytes[0] & 0xF0;
    // MIDI lets a note on with velocity 0 stand for a note off, so 0x90 with a third byte of 0
    // counts as a release.
    const bool noteOn = kind == 0x90 && inPacket.mBytes[2] != 0;
    const bool noteOff = kind == 0x80 || (kind == 0x90 && inPacket.mBytes[2] == 0);
    bool accepted = true;
    if (noteOn || noteOff)
    {
        HeldNotes& held = mHeldNotes[inSlot];
        const uint8_t note = inPacket.mBytes[1] & 0x7F;
        // One bit per note in two 64-bit masks: note 70 is bit 6 of the second mask.
        const uint64_t bit = uint64_t{1} << (note % 64);
        uint64_t& mask = held.mMasks[note / 64];
        // The count changes only when the bit does. A repeated note on, or a parked one that is
        // replayed, is not counted twice, and a release without its note on cannot take the count
        // below 0.
        if (noteOn && (mask & bit) == 0)
        {
            mask |= bit;
            ++held.mCount;
        }
        else if (noteOff && (mask & bit) != 0)
        {
            mask &= ~bit;
            --held.mCount;
        }
    }
    else
        accepted = MidiHook(inSlot, inHandler, ioRecord, inPacket);

    // Without an instrument and without engine slots, a slot other than 0 has nothing to play; its
    // held notes have been updated all the same.
    if (inSlot != 0 && (mController == nullptr || mController->GetSlotInstrumentId(inSlot) == 0) &&
        mEngineSlots == nullptr)
        return;

    CorvaneProcessData& d = ioRecord.Data();
    // In state 1 the note on is kept from this engine, because it is parked just below; in state 4
    // note offs still pass so that sounding notes can end.
    const bool refused = (ioHandOver == 4 && !noteOff) || (ioHandOver == 1 && noteOn) || !accepted;
    if (!refused && d.mNumMidiEvents < ProcessDataWithBuffers::kMaxMidiEvents)
        d.mMidiEvents[d.mNumMidiEvents++] = inPacket;
    // This note begins the hand-over: from here on events are parked behind it, which keeps their
    // order.
    if (noteOn && ioHandOver == 1)
    {
        queues.mParkedMidiQueue.Push(parked);
        ioHandOver = 2;
    }
}

// Feeds the slot in a fixed order: parked events, those of BeforeHostMidi, on-screen keys, then
// the host's events. Parked ones come first because they are older than the rest.
void ProcessDataManager::SetUpMidi(ProcessDataWithBuffers& ioRecord, uint32_t inSlot, PlugInHandler& inHandler,
                                   int32_t& ioHandOver, const CorvaneMIDIPacket* inHostEvents, uint32_t inHostCount,
                                   uint32_t inSelectedChannel)
{
    if (inSlot >= kSlotCount)
        return;
    SlotQueues& queues = mQueues[inSlot];
    CorvaneMIDIPacket packet;
    // Events parked during this pass go back on the same queue: replay only those there now.
    for (size_t n = queues.mParkedMidiQueue.Size(); n > 0 && ioHandOver != 2 && queues.mParkedMidiQueue.Pop(packet); --n)
        AddMidiEvent(inSlot, inHandler, ioRecord, packet, ioHandOver);
    BeforeHostMidi(inSlot, inHandler, ioRecord, ioHandOver);
    // Once the state is 2 the remaining keys simply stay in their queue. Host events exist for
    // this block only, so the loop below still passes them to AddMidiEvent, which parks them.
    while (ioHandOver != 2 && queues.mUINoteQueue.Pop(packet))
        AddMidiEvent(inSlot, inHandler, ioRecord, packet, ioHandOver);

    CorvaneProcessData& d = ioRecord.Data();
    uint32_t count = inHostEvents != nullptr ? inHostCount : 0;
    // The inner minimum keeps the unsigned subtraction from wrapping, should the record hold more
    // events than the limit.
    const uint32_t room = ProcessDataWithBuffers::kMaxMidiEvents - std::min(d.mNumMidiEvents, ProcessDataWithBuffers::kMaxMidiEvents);
    if (count > room)
    {
        count = room;
        CLOG_ERROR("process", "too many midi messages in input, overflow, some message are ignored");
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const CorvaneMIDIPacket& e = inHostEvents[i];
        const uint8_t kind = e.mBytes[0] & 0xF0;
        // Only note off, note on and polyphonic pressure are taken from this list; other kinds are
        // skipped.
        if (kind != 0x80 && kind != 0x90 && kind != 0xA0)
            continue;
        const uint32_t channel = e.mBytes[0] & 0x0F;
        // Channel 0 selects all. Otherwise the selection counts from 1 while the status byte
        // counts from 0: 0x93 is heard on selected channel 4.
        if (inSelectedChannel == 0 || inSelectedChannel == channel + 1)
            AddMidiEvent(inSlot, inHandler, ioRecord, e, ioHandOver);
    }
}

// Undoes the allocation made in TearDownCorvaneProcessData, in the ring or on the heap. A heap
// entry without a block throws; TimerCallback and FreeOutputData catch it.
void ProcessDataManager::ReleaseMessage(SlotQueues& ioQueues, const MessageOutputEntry& inEntry)
{
    if (inEntry.mInRing)
        ioQueues.mMessageRing.Release(inEntry.mData, inEntry.mSize);
    else if (inEntry.mData == nullptr)
        throw std::logic_error("invalid free");
    else
        delete[] inEntry.mData;
}

// Works through one slot's outputs: used blocks, messages, values, then MIDI controllers. Limits
// on the first three keep one tick from running on while the engine produces more.
void ProcessDataManager::DrainSlot(uint32_t inSlot)
{
    SlotQueues& queues = mQueues[inSlot];
    const bool setUp = IsSetUp();

    ParameterDataPacket freed;
    // The limit is tested before the pop; the other way round, the last block would be taken out
    // and never deleted.
    for (int i = 0; i < kMaxFreesPerTick && queues.mFreeQueue.Pop(freed); ++i)
        delete[] static_cast<const uint8_t*>(freed.mData);

    int budget = kMaxMessagesPerTick;
    while (const MessageOutputEntry* front = queues.mMessageOutputQueue.Front())
    {
        const MessageOutputEntry entry = *front;
        // Ring space is released in the order it was taken, so the front message must own the
        // oldest block. The check comes before the pop and ends this slot's drain by throwing.
        if (entry.mInRing && !queues.mMessageRing.IsNext(entry.mData))
            throw std::logic_error("forgot to free");
        MessageOutputEntry popped;
        queues.mMessageOutputQueue.Pop(popped);
        // The budget is tested before it is lowered, so the loop passes the limit by two: with a
        // limit of 3 it reads 3, 2, 1, 0 and -1, and the fifth message is the last of this tick.
        const bool overBudget = budget < 0;
        if (setUp)
        {
            mController->SetParamDataFromOrigin(kOriginEngine, static_cast<uint32_t>(entry.mParamId), entry.mData,
                                                entry.mSize);
            ++mDrained.mData;
        }
        // Released only after the controller has read the data, which the entry points to rather
        // than contains.
        ReleaseMessage(queues, entry);
        --budget;
        // Before SetUp has run there is no controller to tell; one message is released unread and
        // the loop ends.
        if (!setUp || overBudget)
            break;
    }
    if (budget < 0)
        CLOG_ERROR("message", "Condition failed  => ", "nb_messages_max >= 0", "\nin file : ", CLogFileName(__FILE__), ":",
                   __LINE__, "\n", "too many messages pushed on mMessageOutputQueue by audioengine");

    ParamOutputEntry output;
    for (int i = 0; i < kMaxParamOutputsPerTick && queues.mParamOutputQueue.Pop(output); ++i)
    {
        if (!setUp)
            break;
        mController->SetParamFromOrigin(kOriginEngine, static_cast<uint32_t>(output.mParamId), output.mValue);
        ++mDrained.mValues;
    }
    // Cleared after the values were drained, so that TearDownCorvaneProcessData finds room when it
    // delivers again.
    queues.mParamOutputOverflow.exchange(false);

    MidiControllerEntry controller;
    while (queues.mMidiControllerQueue.Pop(controller))
    {
        if (!setUp)
            continue;
        // A negative id marks a controller to be learned instead of a value. A ghost is only shown
        // on its parameter, while any other value is followed.
        if (controller.mParamId < 0)
            mController->LearnMidiControllerOfBlock(controller.mController, controller.mChannel);
        else if (controller.mGhost)
            mController->ShowMidiControllerGhost(static_cast<uint32_t>(controller.mParamId), controller.mValue);
        else
            mController->FollowMidiControllerValue(static_cast<uint32_t>(controller.mParamId), controller.mValue,
                                                  controller.mController);
    }
}

// Asked from the producer's side of the queues, over the same slots that TimerCallback drains. The
// free queue counts too, since its blocks wait for deletion even when the engine gave nothing.
bool ProcessDataManager::HasOutputToDrain() const
{
    for (uint32_t slot = 0; slot < kDrainedSlots; ++slot)
    {
        const SlotQueues& queues = mQueues[slot];
        if (!queues.mMessageOutputQueue.EmptyForProducer() || !queues.mParamOutputQueue.EmptyForProducer() ||
            !queues.mMidiControllerQueue.EmptyForProducer() || !queues.mFreeQueue.EmptyForProducer())
            return true;
    }
    return false;
}

void ProcessDataManager::TimerCallback()
{
    if (!IsSetUp())
        CLOG_ERROR("message", "you need to call setup first");
    CLOG_DEBUG("message", "run ProcessDataManager::timerCallback");
    if (mController == nullptr)
        return;
    for (uint32_t slot = 0; slot < kDrainedSlots; ++slot)
    {
        // Caught per slot, so that a failure in one slot does not keep the later ones from being
        // drained.
        try
        {
            DrainSlot(slot);
        }
        catch (const std::exception&)
        {
            CLOG_ERROR("message", "ProcessDataManager::timerCallback working quit unexpectedly");
        }
    }
    if (IsSetUp())
    {
        // Done once after all slots rather than for each value, so the refresh sees the complete
        // result of the tick.
        mController->RefreshAfterDrain();
        ReadSelectedMidiChannel();
    }
}

// Empties a slot's queues without delivering anything. It reads mMessageInputQueue in place of
// SetUpParams, so it must not run beside a block of this slot. Entries that own a block are popped
// and released one by one; plain values are simply reset.
void ProcessDataManager::FreeOutputData(uint32_t inSlot, bool inWithMidi)
{
    if (inSlot >= kSlotCount)
        return;
    SlotQueues& queues = mQueues[inSlot];
    ParameterDataPacket data;
    while (queues.mMessageInputQueue.Pop(data))
        delete[] static_cast<const uint8_t*>(data.mData);
    while (queues.mFreeQueue.Pop(data))
        delete[] static_cast<const uint8_t*>(data.mData);
    queues.mParamInputQueue.Reset();
    queues.mForwardParamQueue.Reset();
    queues.mParamOutputQueue.Reset();
    queues.mMidiControllerQueue.Reset();
    // Without this flag, keys and parked notes survive and are played by a later block.
    if (inWithMidi)
    {
        queues.mUINoteQueue.Reset();
        queues.mParkedMidiQueue.Reset();
    }
    MessageOutputEntry entry;
    // Popping in queue order also returns the ring blocks in the order they were allocated. A
    // release that throws is logged, and the loop goes on with the next entry.
    while (queues.mMessageOutputQueue.Pop(entry))
    {
        try
        {
            ReleaseMessage(queues, entry);
        }
        catch (const std::exception& e)
        {
            CLOG_ERROR("message", e.what());
        }
    }
}

void ProcessDataManager::ResizeFeedbackStreams(uint32_t inSlot, uint32_t inCount)
{
    if (inSlot >= kSlotCount)
        return;
    SlotQueues& queues = mQueues[inSlot];
    // Requests above kMaxFeedbackStreams are cut to that limit. Going from 4 streams to 2 clears
    // streams 2 and 3; growing clears none and only publishes the larger count.
    const uint32_t count = std::min(inCount, kMaxFeedbackStreams);
    const uint32_t old = queues.mFeedbackCount.load();
    // Shrinking publishes the smaller count first; each dropped ring is then freed only while
    // its stream's flag is held, so a writer still inside the old count never meets a freed ring.
    queues.mFeedbackCount.store(count, std::memory_order_release);
    for (uint32_t s = count; s < old; ++s)
        queues.mFeedback[s].Clear();
}

void ProcessDataManager::SetFeedbackSampleRate(uint32_t inSlot, uint32_t inStream, float inSampleRate)
{
    if (inSlot < kSlotCount && inStream < kMaxFeedbackStreams)
        mQueues[inSlot].mFeedback[inStream].SetSampleRate(inSampleRate);
}

// An index out of range reads nothing and returns 0. The test is against the fixed maximum, not
// the current count, so a stream beyond that count may still be asked.
std::size_t ProcessDataManager::ReadFeedback(uint32_t inSlot, uint32_t inStream, float* outSamples, std::size_t inCount)
{
    if (inSlot >= kSlotCount || inStream >= kMaxFeedbackStreams)
        return 0;
    return mQueues[inSlot].mFeedback[inStream].Read(outSamples, inCount);
}

} // namespace Corvane::VodizivUdo
