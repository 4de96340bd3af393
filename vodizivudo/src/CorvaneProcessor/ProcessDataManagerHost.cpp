// The host's side of a block (VST3 buses, events and parameter changes) into a slot's record.
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"
#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

using namespace Processor;
using Steinberg::Vst::Event;

namespace
{
// Clamping comes first, so a host value outside 0 to 1 cannot leave the 7-bit range of a MIDI data
// byte. The cast cuts off the fraction rather than rounding: 0.5 gives 63.5 and so 63, and 127 is
// reached at 1.0.
uint8_t ToMidi(float inValue)
{
    return static_cast<uint8_t>(std::clamp(inValue, 0.0f, 1.0f) * 127.0f);
}

// Channel pointers of a bus of one or two channels; null (count 0) when the first is missing.
void PointBus(Steinberg::Vst::AudioBusBuffers& inBus, float**& outPointers, uint32_t& ioCount)
{
    // Samples are not copied: the record ends up pointing at the host's own channel array, so the
    // pointers are good for this block's processing and must be set again for the next one. When
    // the bus has buffers the caller's count stays as it was.
    float** channels = inBus.channelBuffers32;
    if (channels == nullptr || channels[0] == nullptr)
    {
        outPointers = nullptr;
        ioCount = 0;
        return;
    }
    outPointers = channels;
}
} // namespace

// Builds the record in a fixed order: buses first, then parameters, then the MIDI output lists.
// The result comes from the parameter step alone; without that step it is true.
bool ProcessDataManager::SetUpCorvaneProcessData(uint32_t inSlot, Steinberg::Vst::ProcessData& inHost,
                                                 ProcessDataWithBuffers& ioRecord, PlugInHandler& inHandler,
                                                 bool inWithParams)
{
    if (!IsSetUp())
        CLOG_ERROR("message", "you need to call setup first");
    if (inSlot >= kSlotCount)
        CLOG_ERROR("process", "This function be called from the audio thread, OR the audio thread ID is wrong which "
                              "means another functions has been called from the wrong thread");
    CorvaneProcessData& d = ioRecord.Data();
    // Must run before SetUpParams, because it sets the parameter event and data counts to zero and
    // would wipe whatever the parameter step had added.
    SetUpAudio(inSlot, inHost, ioRecord, inHandler);
    const bool result = inWithParams ? SetUpParams(inHost.inputParameterChanges, ioRecord, inSlot, inHandler) : true;
    d.mNumOutputMidiEvents = 0;
    ClearSlotMidiOutputs(d);
    return result;
}

void ProcessDataManager::ClearSlotMidiOutputs(CorvaneProcessData& ioData)
{
    if (ioData.mNumSlotMidiOutputs > ProcessDataWithBuffers::kMaxSlotMidiOutputs)
        CLOG_ERROR("midi", "The engine requires ", ioData.mNumSlotMidiOutputs,
                   " slot midi outputs, but ProcessDataWithBuffers supports a maximum of ",
                   ProcessDataWithBuffers::kMaxSlotMidiOutputs);
    // The cap keeps the loop within the lists the record can hold even when the engine asks for
    // more. Resetting a list's count is enough to empty it; its old packets stay in memory, and a
    // missing list is skipped.
    const uint32_t slotOutputs = std::min(ioData.mNumSlotMidiOutputs, ProcessDataWithBuffers::kMaxSlotMidiOutputs);
    for (uint32_t i = 0; i < slotOutputs && ioData.mSlotMidiOutputs != nullptr; ++i)
        if (ioData.mSlotMidiOutputs[i] != nullptr)
            ioData.mSlotMidiOutputs[i]->mCount = 0;
}

// Reads the engine's input and side-input counts from the record, then overwrites them with what
// the host delivers. A caller that reuses a record therefore has to put the engine's counts back
// before the next call, or the choice of bus below is made from the previous block's numbers.
void ProcessDataManager::SetUpAudio(uint32_t inSlot, Steinberg::Vst::ProcessData& inHost,
                                    ProcessDataWithBuffers& ioRecord, PlugInHandler& inHandler)
{
    CorvaneProcessData& d = ioRecord.Data();
    // A block starts with no events, values or data of its own; the callers add what they bring.
    d.mNumMidiEvents = 0;
    d.mNumOutputMidiEvents = 0;
    d.mNumParameterEvents = 0;
    d.mNumOutputParameters = 0;
    d.mNumOutputData = 0;
    d.mNumInputData = 0;
    // A negative sample count becomes 0 here; cast directly to unsigned it would turn into a huge
    // block length.
    d.mNumSamples = static_cast<uint32_t>(std::max(inHost.numSamples, 0));
    d.mNumOutputs = inHost.numOutputs > 0 && inHost.outputs != nullptr ? static_cast<uint32_t>(inHost.outputs[0].numChannels) : 0;

    const bool hasInput = inHost.numInputs > 0 && inHost.inputs != nullptr;
    // Index of the host bus that feeds the side input: normally the second one (1), or the first
    // (0) when the engine takes a side input and no main input.
    uint32_t sideBus = 1;
    if (!hasInput)
    {
        d.mNumInputs = 0;
        d.mNumSideChainChannels = 0;
    }
    else if (d.mNumSideChainChannels > 0 && d.mNumInputs == 0)
    {
        // The engine takes only a side input: the host's first bus feeds it.
        d.mNumSideChainChannels = static_cast<uint32_t>(inHost.inputs[0].numChannels);
        // With 0 here the main input pointers are left alone further down, and the side input is
        // taken from inputs[0].
        sideBus = 0;
    }
    else if (inHandler.GetInfo().mVersion == 0)
    {
        // Reached only when the engine is not side-input-only, since that case is tested first.
        // Version 0 gets no input at all, even if the host offers buses.
        d.mNumInputs = 0;
        d.mNumSideChainChannels = 0;
    }
    else
    {
        d.mNumInputs = static_cast<uint32_t>(inHost.inputs[0].numChannels);
        d.mNumSideChainChannels = inHost.numInputs > 1 ? static_cast<uint32_t>(inHost.inputs[1].numChannels) : 0;
    }

    if (d.mNumOutputs == 0 || inHost.outputs == nullptr)
    {
        CLOG_DEBUG("process", "no output bus ...");
        return;
    }
    // PointBus can still lower the count to 0 here, when the host announces channels but passes no
    // buffers.
    if (sideBus == 1 && d.mNumInputs == 0)
        d.mInputs = nullptr;
    else if (sideBus == 1 && d.mNumInputs <= 2)
        PointBus(inHost.inputs[0], d.mInputs, d.mNumInputs);
    else if (sideBus == 1)
        CLOG_DEBUG("process", "nb of channels not supported: ", inHost.inputs[0].numChannels);
    if (d.mNumOutputs <= 2)
        d.mOutputs = inHost.outputs[0].channelBuffers32;
    else
        CLOG_DEBUG("process", "nb of channels not supported: ", d.mNumOutputs);
    // A count above 0 means that inputs[sideBus] exists: with bus 1 the count was taken from a
    // second bus after checking numInputs, and with bus 0 the presence of an input was checked.
    if (d.mNumSideChainChannels == 0)
        d.mSideChainInputs = nullptr;
    else if (d.mNumSideChainChannels <= 2)
        PointBus(inHost.inputs[sideBus], d.mSideChainInputs, d.mNumSideChainChannels);
    else
        CLOG_DEBUG("process", "nb of aux channels not supported: ", d.mNumSideChainChannels);

    d.mNumFeedbackStreams = inHandler.GetInfo().mFeedbackStreamNumber;
    if (d.mNumFeedbackStreams == 0)
        return;
    // The handler's full list is the default. It stays in place when one of the two checks below
    // returns early.
    d.mFeedbackStreams = inHandler.GetFeedbackBuffers();
    // A stream nobody reads is not copied out of the engine's blocks (the tear-down writes only
    // the streams it gets); a reader that comes during the block gets the next one.
    if (inSlot >= kSlotCount)
        return;
    const SlotQueues& queues = mQueues[inSlot];
    // Past this check each stream index used below is less than the slot's own stream count, so
    // the reader test does not touch streams the slot has not set up.
    if (d.mNumFeedbackStreams > queues.mFeedbackCount.load(std::memory_order_acquire))
        return;
    // No stream read (no view shows one, most blocks): no list, so that neither the delivery of
    // the engine's blocks nor the tear-down walks the streams one by one.
    if (queues.mFeedbackRead.load(std::memory_order_relaxed) == 0)
    {
        // The stream count stays above 0 while the list is null, so code that walks the streams
        // has to test the list and not just the count.
        d.mFeedbackStreams = nullptr;
        return;
    }
    float** targets = inHandler.GetFeedbackTargets();
    // Unread streams become null entries instead of being left out, so an index means the same
    // stream in both lists. With three streams of which 0 and 2 are read, the targets are stream
    // 0, null, stream 2.
    for (uint32_t s = 0; s < d.mNumFeedbackStreams; ++s)
        targets[s] = queues.mFeedback[s].HasReaders() ? d.mFeedbackStreams[s] : nullptr;
    // The switch comes after the loop because the loop still reads the handler's full list through
    // this same pointer.
    d.mFeedbackStreams = targets;
}

// Packets are written without gaps, in the order of the host's list. The capacity limits the
// events read, not just those written: with 5 events and room for 4, events 0 to 3 are read, and
// if event 1 is a data event the result is 3.
uint32_t ProcessDataManager::SteinbergToCorvaneMIDIPacket(Steinberg::Vst::IEventList* inEvents,
                                                          CorvaneMIDIPacket* outPackets, uint32_t inCapacity)
{
    if (inEvents == nullptr)
        return 0;
    int32_t count = inEvents->getEventCount();
    if (count > static_cast<int32_t>(inCapacity))
    {
        count = static_cast<int32_t>(inCapacity);
        CLOG_ERROR("process", "too many midi messages in input, overflow, some message are ignored");
    }
    uint32_t written = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Event e{};
        if (inEvents->getEvent(i, e) != Steinberg::kResultOk)
        {
            CLOG_ERROR("process", "error when reading event");
            continue;
        }
        CorvaneMIDIPacket packet{};
        switch (e.type)
        {
        case Event::kNoteOnEvent:
            // The status byte joins the message kind in the high four bits with the channel in the
            // low four: a note-on on channel 2 gives 0x92.
            packet.mBytes[0] = static_cast<uint8_t>(0x90 | (e.noteOn.channel & 0x0F));
            packet.mBytes[1] = static_cast<uint8_t>(e.noteOn.pitch & 0x7F);
            packet.mBytes[2] = ToMidi(e.noteOn.velocity);
            CLOG_NOTICE("midi", "SteinbergToCorvaneMIDIPacket", 1284, " send note ON ", e.noteOn.pitch, " vel ",
                        e.noteOn.velocity);
            break;
        case Event::kNoteOffEvent:
            packet.mBytes[0] = static_cast<uint8_t>(0x80 | (e.noteOff.channel & 0x0F));
            packet.mBytes[1] = static_cast<uint8_t>(e.noteOff.pitch & 0x7F);
            packet.mBytes[2] = ToMidi(e.noteOff.velocity);
            CLOG_NOTICE("midi", "SteinbergToCorvaneMIDIPacket", 1298, " send note OFF");
            break;
        case Event::kPolyPressureEvent:
            packet.mBytes[0] = static_cast<uint8_t>(0xA0 | (e.polyPressure.channel & 0x0F));
            packet.mBytes[1] = static_cast<uint8_t>(e.polyPressure.pitch & 0x7F);
            packet.mBytes[2] = ToMidi(e.polyPressure.pressure);
            CLOG_NOTICE("midi", "SteinbergToCorvaneMIDIPacket", 1311, " send PolyPressure ", e.polyPressure.pitch,
                        " vel ", e.polyPressure.pressure);
            break;
        case Event::kDataEvent:
        {
            // An empty data event counts as first byte 0, so the pointer is not read and the range
            // test below fails.
            const uint8_t first = e.data.size > 0 && e.data.bytes != nullptr ? e.data.bytes[0] : 0;
            static constexpr const char* kIgnored[] = {
                "Receive Polyphonic aftertouch event : ignored", "Receive CC event : ignored",
                "Receive Program change event : already processed in processor",
                "Receive Channel Aftertouch event : ignored", "Receive Pitchbend event : ignored"};
            // The range test keeps the table index between 0 and 4: 0xB0 gives 0xB - 0xA = 1, the
            // controller text, and 0xEF gives 4, the pitch bend text.
            if (first >= 0xA0 && first <= 0xEF)
                CLOG_NOTICE("midi", kIgnored[(first >> 4) - 0xA]);
            else if (first < 0xF0 && e.data.type != Steinberg::Vst::DataEvent::kMidiSysEx)
                CLOG_NOTICE("midi", "SteinbergToCorvaneMIDIPacket", 1346, "send data event not implemented");
            else
                CLOG_NOTICE("midi", "Receive Sysex Data : ignored");
            // Goes on with the next host event and so skips the packet write after the switch,
            // which the note and pressure cases reach through break.
            continue;
        }
        default:
            CLOG_DEBUG("midi", "This case is not handled here, steinberg event type is ", e.type);
            continue;
        }
        packet.mSampleOffset = e.sampleOffset;
        packet.mByteCount = 3;
        outPackets[written++] = packet;
    }
    return written;
}

void ProcessDataManager::SendMidiToHost(uint32_t inSlot, const ProcessDataWithBuffers& inRecord,
                                        Steinberg::Vst::IEventList* outEvents)
{
    const MidiOutSettings& settings = mMidiOut;
    if (outEvents == nullptr || !settings.mToHost || settings.mMode == 0 || settings.mMode == 3 || inSlot >= kSlotCount)
        return;
    if ((settings.mMode == 1 && inSlot != 0) || settings.mSource[inSlot] == 2)
        return;
    const CorvaneProcessData& d = inRecord.Data();
    // Mode 1 forwards the input whatever the slot's source says, except that source 2 has already
    // silenced the slot above. In the other sending modes source 0 selects the input.
    const bool thru = settings.mMode == 1 || settings.mSource[inSlot] == 0;
    const CorvaneMIDIPacket* packets = thru ? d.mMidiEvents : d.mOutputMidiEvents;
    const uint32_t count = thru ? d.mNumMidiEvents : d.mNumOutputMidiEvents;
    if (packets == nullptr)
        return;
    const uint16_t slotOverride = settings.mSlotChannelOverride[inSlot];
    // A slot other than 0 prefers its own override when that one's flag is on; otherwise the
    // general override applies, and slot 0 uses just the general one. For example, 0x0105 forces
    // channel 5, while 0x0005 has its flag off and leaves each packet's channel as it is.
    const uint16_t channelOverride = inSlot != 0 && (slotOverride >> 8) != 0 ? slotOverride : settings.mChannelOverride;
    for (uint32_t i = 0; i < count; ++i)
    {
        const CorvaneMIDIPacket& p = packets[i];
        const uint8_t status = p.mBytes[0] & 0xF0;
        const int16_t channel =
            static_cast<int16_t>((channelOverride >> 8) != 0 ? (channelOverride & 0x0F) : (p.mBytes[0] & 0x0F));
        Event e{};
        e.sampleOffset = p.mSampleOffset;
        // By MIDI convention a note-on with velocity 0 is a note-off, so it falls through to the
        // next branch and reaches the host as a note-off event.
        if (status == 0x90 && p.mBytes[2] > 0)
        {
            e.type = Event::kNoteOnEvent;
            e.noteOn.channel = channel;
            e.noteOn.pitch = p.mBytes[1];
            e.noteOn.velocity = p.mBytes[2] * (1.0f / 127.0f);
        }
        else if (status == 0x80 || status == 0x90)
        {
            e.type = Event::kNoteOffEvent;
            e.noteOff.channel = channel;
            e.noteOff.pitch = p.mBytes[1];
            e.noteOff.velocity = p.mBytes[2] / 127.0f;
        }
        else if (status == 0xA0 || status == 0xB0 || status == 0xD0 || status == 0xE0)
        {
            // Controller numbers of the legacy output event: 128 channel pressure, 129 pitch
            // bend, 131 polyphonic pressure.
            e.type = Event::kLegacyMIDICCOutEvent;
            e.midiCCOut.channel = static_cast<int8_t>(channel);
            e.midiCCOut.controlNumber = status == 0xA0 ? 131 : status == 0xB0 ? p.mBytes[1] : status == 0xD0 ? 128 : 129;
            // The two values depend on the kind. Controller 7 at 100 gives control 7, value 100,
            // second value 0. Polyphonic pressure 90 on note 60 gives control 131, value 60,
            // second value 90. Pitch bend sends its low byte first: bytes 0 and 64 give control
            // 129, values 0 and 64.
            e.midiCCOut.value = static_cast<int8_t>(status == 0xB0 ? p.mBytes[2] : p.mBytes[1]);
            e.midiCCOut.value2 = static_cast<int8_t>(status == 0xA0 || status == 0xE0 ? p.mBytes[2] : 0);
        }
        else
            continue;   // program changes and system messages stay here
        outEvents->addEvent(e);
    }
}

} // namespace Corvane::VodizivUdo
