#pragma once
// The arpeggiator's fixed-size note lists: held keys, the note pool, the sounding notes and the
// octave-expanded pool. Nothing here allocates; a full list overwrites at its write index.
// Audio thread only.

#include <cstdint>

namespace Corvane::engine {

struct ArpNote
{
    uint8_t note = 0;
    uint8_t velocity = 0;
    uint8_t channel = 0;
    int32_t order = 0;     // note-on stamp (the source note in the sounding list)
    float gateLeft = 0.0f; // sounding list only: remaining gate in steps
};

class ArpNoteList
{
public:
    static constexpr uint32_t kCapacity = 128;

    uint32_t Count() const { return mCount; }
    uint32_t WriteIndex() const { return mWriteIndex; }
    bool Empty() const { return mCount == 0; }
    ArpNote& operator[](uint32_t i) { return mNotes[i]; }
    const ArpNote& operator[](uint32_t i) const { return mNotes[i]; }

    void Append(const ArpNote& n)
    {
        mNotes[mWriteIndex] = n;
        mCount = mCount + 1 < kCapacity ? mCount + 1 : kCapacity;
        mWriteIndex = (mWriteIndex + 1) % kCapacity;
    }

    void Remove(uint32_t i)
    {
        if (i >= mCount)
            return;
        for (uint32_t k = i; k + 1 < mCount; ++k)
            mNotes[k] = mNotes[k + 1];
        mNotes[mCount - 1] = ArpNote{};
        mCount -= 1;
        mWriteIndex = mCount;
    }

    void Clear()
    {
        for (uint32_t k = 0; k < mCount; ++k)
            mNotes[k] = ArpNote{};
        mCount = 0;
        mWriteIndex = 0;
    }

    // Index of the first entry matching note and channel (and the order stamp when asked), or -1.
    int Find(uint8_t note, uint8_t channel) const
    {
        for (uint32_t k = 0; k < mCount; ++k)
            if (mNotes[k].note == note && mNotes[k].channel == channel)
                return static_cast<int>(k);
        return -1;
    }
    int Find(uint8_t note, uint8_t channel, int32_t order) const
    {
        for (uint32_t k = 0; k < mCount; ++k)
            if (mNotes[k].note == note && mNotes[k].channel == channel && mNotes[k].order == order)
                return static_cast<int>(k);
        return -1;
    }

private:
    ArpNote mNotes[kCapacity];
    uint32_t mCount = 0;
    uint32_t mWriteIndex = 0;
};

} // namespace Corvane::engine
