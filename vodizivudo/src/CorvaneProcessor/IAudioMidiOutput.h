#pragma once
// The audio side of the controller's MIDI output manager (MIDI sent to a hardware controller):
// what engine hosting queues for it after each block and how it wakes its sender thread. The
// MIDI output subsystem implements it; the controller hands it out when it has one.
//
// Threads: IsActive, GetMode, the pushes, HasQueuedData and WakeSender on the thread that
// processes a slot (fixed queues: no lock, no allocation); SendAllNotesOff on the message thread.

#include <cstdint>

namespace Corvane::VodizivUdo
{

// One value for the hardware: a parameter id, its frame offset (or 0), the value and a note or
// channel number.
struct MidiOutputParamEntry
{
    int32_t mParamId = -1;
    int32_t mOffset = 0;
    float mValue = 0.0f;
    uint8_t mNoteOrChannel = 0;
};

class IAudioMidiOutput
{
public:
    // Modes: notes are also played on the hardware; all notes off when slot 0 is initialised.
    static constexpr int32_t kModePlayNotes = 1;
    static constexpr int32_t kModeAllNotesOffOnInit = 2;

    virtual ~IAudioMidiOutput() = default;
    virtual bool IsActive() const = 0;
    virtual int32_t GetMode() const = 0;
    // False when the parameter queue is full (the value is dropped).
    virtual bool PushParameter(const MidiOutputParamEntry& inEntry) = 0;
    // A note for the hardware (velocity 0-127); false when the notes queue is full.
    virtual bool PushNote(uint8_t inNote, uint8_t inVelocity, bool inOn, uint32_t inSlot, uint8_t inChannel) = 0;
    // Control change 123 on channels 1 and 2, when active and in kModeAllNotesOffOnInit.
    virtual void SendAllNotesOff() = 0;
    // Whether either audio-side queue holds something.
    virtual bool HasQueuedData() const = 0;
    // Raises the data-pending flag and notifies the sender thread.
    virtual void WakeSender() = 0;
};

} // namespace Corvane::VodizivUdo
