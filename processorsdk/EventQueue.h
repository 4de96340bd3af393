#pragma once
// The fixed queue of MIDI events between the processor adapter and the engine's modules.
// Never grows: producers drop events past kEventQueueCapacity. Emptying a queue only resets its
// count; an entry's contents are meaningful only below the count.

#include <cstdint>

namespace Corvane::Processor {

constexpr uint32_t kEventQueueCapacity = 256;

namespace QueuedEventType {
constexpr uint32_t kNone = 0;
constexpr uint32_t kMidi = 1;
} // namespace QueuedEventType

struct QueuedEvent
{
    uint32_t mType;        // QueuedEventType
    uint32_t mFrameOffset; // position in the block; every producer in this engine writes 0
    uint8_t mBytes[3];     // MIDI message, status first
    uint8_t mReserved[13]; // room for fields this engine does not use
};

struct EventQueue
{
    uint32_t mCount;
    QueuedEvent mEvents[kEventQueueCapacity];

    // Count and every entry's type to 0.
    void Init()
    {
        mCount = 0;
        for (auto& e : mEvents)
            e.mType = QueuedEventType::kNone;
    }

    void Clear() { mCount = 0; }
    bool IsFull() const { return mCount >= kEventQueueCapacity; }

    // Appends a MIDI message at frame 0; false (event dropped) when the queue is full.
    bool PushMidi(uint8_t status, uint8_t data1, uint8_t data2)
    {
        if (IsFull())
            return false;
        QueuedEvent& e = mEvents[mCount++];
        e.mType = QueuedEventType::kMidi;
        e.mFrameOffset = 0;
        e.mBytes[0] = status;
        e.mBytes[1] = data1;
        e.mBytes[2] = data2;
        return true;
    }
};

static_assert(sizeof(QueuedEvent) == 24);

} // namespace Corvane::Processor
