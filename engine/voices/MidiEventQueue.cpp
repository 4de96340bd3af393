/*
 * Holds MIDI events in one array whose live part runs from readIndex up to writeCount. Consuming
 * an event only advances readIndex; the space in front is won back when Push reaches the end of
 * the storage, and in EndBlock, which also shifts offsets to the next block's time base.
 */
#include "engine/voices/MidiEventQueue.h"

#include <algorithm>
#include <new>

namespace Corvane::Lumo {

MidiEventQueue::MidiEventQueue() { Reserve(kGranularity); }

bool MidiEventQueue::Reserve(int32_t entries)
{
    if (entries <= capacity)
        return true;
    std::unique_ptr<MidiEvent[]> fresh(new (std::nothrow) MidiEvent[size_t(entries)]);
    if (!fresh)
        return false;
    const int32_t pending = PendingCount();
    if (pending > 0)
        std::copy(events.get() + readIndex, events.get() + writeCount, fresh.get());
    events = std::move(fresh);
    capacity = entries;
    readIndex = 0;
    writeCount = pending;
    return true;
}

void MidiEventQueue::Compact()
{
    if (readIndex == 0)
        return;
    std::move(events.get() + readIndex, events.get() + writeCount, events.get());
    writeCount -= readIndex;
    readIndex = 0;
}

bool MidiEventQueue::Push(const MidiEvent& e)
{
    if (writeCount >= capacity) {
        if (readIndex > 0) {
            Compact();
        } else {
            // Growing would allocate on the audio thread: the event is dropped instead.
            ++droppedEvents;
            return false;
        }
    }
    // Searches back for the last pending entry not later than e and inserts behind it, so 30
    // pushed into 10, 30, 50 lands after the existing 30.
    if (writeCount > readIndex && e.offset < events[writeCount - 1].offset) {
        int32_t pos = writeCount - 1;
        while (pos >= readIndex && events[pos].offset > e.offset)
            --pos;
        const int32_t insertAt = pos + 1;
        std::move_backward(events.get() + insertAt, events.get() + writeCount, events.get() + writeCount + 1);
        events[insertAt] = e;
    } else {
        events[writeCount] = e;
    }
    ++writeCount;
    return true;
}

void MidiEventQueue::EndBlock(int32_t frames)
{
    Compact();
    // A leftover at 500 in a 512-frame block becomes -12, due at once in the next block.
    for (int32_t i = 0; i < writeCount; ++i)
        events[i].offset -= frames;
}

} // namespace Corvane::Lumo
