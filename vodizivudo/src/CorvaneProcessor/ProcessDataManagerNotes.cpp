// Played notes as note-display parameters, and the MIDI output manager's audio-side queues.
#include "vodizivudo/src/CorvaneProcessor/ProcessDataManager.h"

#include "basictools/Log.h"
#include "vodizivudo/src/CorvaneProcessor/ProcessDataWithBuffers.h"

namespace Corvane::VodizivUdo
{

using namespace Processor;

// Walks the block's output events, then its input events, and turns note and poly pressure
// messages into parameter values. The external MIDI output gets an entry for each message, whereas
// the display queue gets one value per note, the last one seen in the block. inSlot indexes the
// per-slot arrays unchecked, so the caller must pass a valid slot.
void ProcessDataManager::ShowNotes(uint32_t inSlot, const ProcessDataWithBuffers& inRecord)
{
    // Slot 0's id is needed for every slot because its keyboard mirrors them all; if either id is
    // still -1, nothing is shown or sent.
    const int64_t slot0First = mFirstNoteDisplayId[0].load(std::memory_order_relaxed);
    const int64_t first = mFirstNoteDisplayId[inSlot].load(std::memory_order_relaxed);
    if (slot0First < 0 || first < 0)
        return;
    const CorvaneProcessData& d = inRecord.Data();
    const CorvaneMIDIPacket* lists[2] = {d.mOutputMidiEvents, d.mMidiEvents};
    // A null list counts as zero events whatever its count field says, so the loops below never
    // index it.
    const uint32_t counts[2] = {lists[0] != nullptr ? d.mNumOutputMidiEvents : 0, lists[1] != nullptr ? d.mNumMidiEvents : 0};
    // Most blocks carry no MIDI: nothing to show.
    if (counts[0] == 0 && counts[1] == 0)
        return;
    IAudioMidiOutput* output = mOutputMidiManager;
    const bool outputActive = output != nullptr && output->IsActive();
    const int64_t polyPressure = mPolyPressureDisplayId[inSlot].load(std::memory_order_relaxed);
    // On the stack: slots torn down on different threads never share it. Only the notes marked
    // in the mask are written, and only they are read.
    uint64_t touched[2] = {0, 0};
    int32_t ids[128];
    float values[128];
    for (uint32_t l = 0; l < 2; ++l)
        for (uint32_t i = 0; i < counts[l]; ++i)
        {
            const CorvaneMIDIPacket& p = lists[l][i];
            // A status byte of 0x93 splits into kind 0x90 and channel 3.
            const uint8_t kind = p.mBytes[0] & 0xF0;
            const uint8_t channel = p.mBytes[0] & 0x0F;
            // The mask keeps the note within 0 to 127, the size of the arrays it indexes.
            const uint8_t note = p.mBytes[1] & 0x7F;
            if (kind == 0x80 || kind == 0x90)
            {
                // Note 69 sets bit 5 of word 1; the display loop gets it back as 64 + 5.
                touched[note >> 6] |= uint64_t(1) << (note & 63);
                const int32_t id = static_cast<int32_t>(first + note);
                // A note-on with velocity 0 counts as a note-off, and a note-off's own velocity is
                // ignored. Velocity 127 gives 1.0.
                const float value = kind == 0x90 && p.mBytes[2] != 0 ? p.mBytes[2] / 127.0f : 0.0f;
                ids[note] = id;
                values[note] = value;
                // Skips only the external output; the value for the display is already recorded.
                if (!outputActive)
                    continue;
                if (!output->PushParameter(MidiOutputParamEntry{id, 0, value, channel}))
                    CLOG_ERROR("parameters", "No more space available in the parameter outputqueue");
                if (output->GetMode() == IAudioMidiOutput::kModePlayNotes &&
                    !output->PushNote(note, static_cast<uint8_t>(value * 127.0f), value > 0.0f, inSlot, channel))
                    CLOG_ERROR("parameters", "No more space available in the midi notes outputqueue");
            }
            else if (kind == 0xA0 && outputActive && polyPressure >= 0 &&
                     !output->PushParameter(
                         MidiOutputParamEntry{static_cast<int32_t>(polyPressure), 0, p.mBytes[2] / 127.0f, note}))
                CLOG_ERROR("parameters", "No more space available in the parameter outputqueue");
        }

    SlotQueues& queues = mQueues[inSlot];
    for (uint32_t half = 0; half < 2; ++half)
        for (uint64_t bits = touched[half]; bits != 0; bits &= bits - 1)
        {
            const uint32_t note = half * 64 + uint32_t(__builtin_ctzll(bits));
            // An id of -1 shows nothing; the ids of internal parameters are negative as well.
            if (ids[note] == -1)
                continue;
            // The second push comes first in its && expression, so slot 0's entry is attempted
            // even when this one failed.
            bool pushed = queues.mParamOutputQueue.Push(ParamOutputEntry{ids[note], 0, values[note]});
            // Slot 0's keyboard shows the notes of every slot.
            if (inSlot != 0)
                pushed = queues.mParamOutputQueue.Push(
                             ParamOutputEntry{static_cast<int32_t>(slot0First + note), 0, values[note]}) &&
                         pushed;
            if (!pushed)
                CLOG_ERROR("parameters", "No more space available in the parameter output queue");
        }
}

void ProcessDataManager::WakeMidiOutput()
{
    // ShowNotes only fills the output's queues; the sender is woken here, and only when there is
    // something to send.
    if (mOutputMidiManager != nullptr && mOutputMidiManager->HasQueuedData())
        mOutputMidiManager->WakeSender();
}

} // namespace Corvane::VodizivUdo
