#pragma once
// Pending timed MIDI events of this and later blocks, kept sorted by frame offset (equal offsets
// in arrival order). Storage is sized at set-up; Push on the audio thread never grows it and
// drops an event that finds the queue full.

#include <cstdint>
#include <memory>

namespace Corvane::Lumo {

struct MidiEvent
{
    int32_t offset; // frames from the start of the current block
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    uint8_t spare;
};

class MidiEventQueue
{
public:
    static constexpr int32_t kGranularity = 512;

    MidiEventQueue();

    // Audio thread. Returns false when the event was dropped (queue full).
    bool Push(const MidiEvent& event);

    // Set-up only (allocates): capacity for at least this many entries.
    bool Reserve(int32_t entries);

    bool HasPending() const { return readIndex < writeCount; }
    const MidiEvent& Next() const { return events[readIndex]; }
    void Consume() { ++readIndex; }
    // Moves the pending entries to the front.
    void Compact();
    // After a block: compact and make offsets relative to the next block.
    void EndBlock(int32_t frames);
    int32_t PendingCount() const { return writeCount - readIndex; }

    std::unique_ptr<MidiEvent[]> events;
    int32_t capacity = 0;
    int32_t growthStep = kGranularity;
    int32_t readIndex = 0;
    int32_t writeCount = 0;
    uint64_t droppedEvents = 0;
};

} // namespace Corvane::Lumo
