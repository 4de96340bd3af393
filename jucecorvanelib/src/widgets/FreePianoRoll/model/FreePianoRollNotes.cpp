/*
 * Turns note lists into a fixed-size blob and back, keeps them sorted and inside the track, and
 * computes the pitch and drag snapping. A blob holds the snapped pitch but not the base pitch, so
 * a note written and read back has lost its unsnapped pitch. Deletion takes two steps: a note's
 * start is moved past the track, then SortAndTrim drops it. Both pitch snapping and the scale test
 * rest on one table of 12-bit masks.
 */
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollNotes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

// 0xAB5 has bits 0, 2, 4, 5, 7, 9 and 11 set, the seven notes of C major.
const std::array<uint16_t, kScaleCount> kScaleMasks = {0xFFF, 0xAB5, 0x5AD, 0x9AD, 0xAAD, 0xAD5,
                                                       0x6B5, 0x6AD, 0x5AB, 0x56B, 0x295, 0x4A9,
                                                       0x4E9, 0x081, 0x18D, 0x9CD, 0x9B3, 0x5B3};

bool FreePianoRollNote::operator==(const FreePianoRollNote& inOther) const
{
    // Flags count, so two notes that differ only in selection are unequal.
    return mStart == inOther.mStart && mLength == inOther.mLength && mPitch == inOther.mPitch &&
           mVelocity == inOther.mVelocity && mChannel == inOther.mChannel && mFlags == inOther.mFlags &&
           mBasePitch == inOther.mBasePitch;
}

bool FreePianoRollNoteList::Append(const FreePianoRollNote& inNote)
{
    if (IsFull())
        return false;
    mNotes[mCount++] = inNote;
    return true;
}

bool FreePianoRollNoteList::AnySelected() const
{
    return std::any_of(begin(), end(), [](const FreePianoRollNote& n) { return n.IsSelected(); });
}

bool FreePianoRollNoteList::SameNotes(const FreePianoRollNoteList& inOther) const
{
    // The count is compared first because std::equal takes its length from this list alone.
    return mCount == inOther.mCount && std::equal(begin(), end(), inOther.begin());
}

void SortAndTrim(FreePianoRollNoteList& ioNotes, uint32_t inTrackMaxLength)
{
    // std::sort is not stable: notes with equal starts may swap, so an index held from before may
    // name another note.
    std::sort(ioNotes.begin(), ioNotes.end(),
              [](const FreePianoRollNote& a, const FreePianoRollNote& b) { return a.mStart < b.mStart; });
    // NaN starts sort anywhere; they are dropped with the notes past the track.
    const auto kept = std::remove_if(ioNotes.begin(), ioNotes.end(), [&](const FreePianoRollNote& n) {
        // Written as a negated "less than" because a NaN fails every comparison; ">=" would keep
        // it.
        return !(n.mStart < float(inTrackMaxLength));
    });
    ioNotes.mCount = uint32_t(kept - ioNotes.begin());
}

std::vector<uint8_t> WriteNoteBlob(const FreePianoRollNoteList& inNotes)
{
    std::vector<uint8_t> blob(kFreePianoRollBlobSize, 0);
    const uint32_t count = std::min(inNotes.mCount, kFreePianoRollCapacity);
    std::memcpy(blob.data(), &count, 4);
    for (uint32_t i = 0; i < count; ++i)
    {
        const FreePianoRollNote& note = inNotes[i];
        // Fields are copied one by one: the struct also holds the base pitch, so it does not match
        // the 12-byte record.
        uint8_t* record = blob.data() + 4 + kFreePianoRollNoteBytes * i;
        std::memcpy(record, &note.mStart, 4);
        std::memcpy(record + 4, &note.mLength, 4);
        record[8] = note.mPitch;
        record[9] = note.mVelocity;
        record[10] = note.mChannel;
        record[11] = note.mFlags;
    }
    return blob;
}

FreePianoRollNoteList ReadNoteBlob(const uint8_t* inData, size_t inSize)
{
    FreePianoRollNoteList notes;
    if (inData == nullptr || inSize < 4)
        return notes;
    uint32_t count = 0;
    std::memcpy(&count, inData, 4);
    const size_t held = (inSize - 4) / kFreePianoRollNoteBytes;
    // The stored count is only an upper bound. With 30 bytes, (30 - 4) / 12 gives 2 whole records,
    // whatever the count says.
    count = uint32_t(std::min<size_t>({count, held, kFreePianoRollCapacity}));
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = inData + 4 + kFreePianoRollNoteBytes * i;
        FreePianoRollNote& note = notes[i];
        std::memcpy(&note.mStart, record, 4);
        std::memcpy(&note.mLength, record + 4, 4);
        note.mPitch = record[8];
        note.mVelocity = record[9];
        note.mChannel = record[10];
        note.mFlags = record[11];
        note.mBasePitch = note.mPitch;
    }
    notes.mCount = count;
    return notes;
}

bool IsInScale(int32_t inPitch, int32_t inScaleIndex)
{
    if (inScaleIndex < 0 || size_t(inScaleIndex) >= kScaleCount)
        return true;
    // The second modulo brings negative pitches into 0 to 11: -1 gives 11.
    const int32_t pitchClass = ((inPitch % 12) + 12) % 12;
    return (kScaleMasks[size_t(inScaleIndex)] >> pitchClass & 1) != 0;
}

uint8_t SnapPitchToScale(uint8_t inPitch, int32_t inScaleIndex, int32_t inScaleMode)
{
    const int32_t p = inPitch;
    int32_t down = p;
    if (p != 0 && !IsInScale(p, inScaleIndex))
    {
        // Stays 0 when no pitch from p - 1 down to 1 is in the scale.
        down = 0;
        for (int32_t q = p - 1; q >= 1; --q)
            if (IsInScale(q, inScaleIndex))
            {
                down = q;
                break;
            }
    }
    int32_t up = p;
    if (p <= 126 && !IsInScale(p, inScaleIndex))
    {
        up = 127;
        for (int32_t q = p + 1; q <= 127; ++q)
            if (IsInScale(q, inScaleIndex))
            {
                up = q;
                break;
            }
    }
    if (inScaleMode == 0)
        return uint8_t(down);
    if (inScaleMode == 3)
        return uint8_t(up);
    // In C major, pitch 61 has 60 below and 62 above, a tie: mode 2 gives 62, mode 1 gives 60. A
    // pitch already in the scale has both distances 0 and comes back unchanged.
    const int32_t below = p - down, above = up - p;
    if (below == above)
        return uint8_t(inScaleMode == 2 ? up : down);
    return uint8_t(below < above ? down : up);
}

bool IsBlackKey(int32_t inPitch)
{
    switch (((inPitch % 12) + 12) % 12)
    {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
    }
}

float SnapDeltaToGrid(float inDelta, float inFraction)
{
    // The distance above floor(inDelta); a negative whole delta gives 1 and so reaches the ceil
    // branch, which returns it unchanged.
    const float w = std::fmod(inDelta, 1.0f) + (inDelta < 0.0f ? 1.0f : 0.0f);
    if (w < 0.5f * (1.0f - inFraction))
        return std::floor(inDelta);
    if (w >= 1.0f - 0.5f * inFraction)
        return std::ceil(inDelta);
    // Lands the anchor on a beat line. With fraction 0.25 the limits are 0.375 and 0.875, so a
    // delta of 1.6 becomes 1.75 and the anchor moves from 0.25 to 2.0; 1.3 becomes 1 and keeps its
    // offset.
    return std::floor(inDelta) + 1.0f - inFraction;
}

float BeatFraction(float inBeats)
{
    // floor rounds toward minus infinity, so -0.25 gives 0.75.
    return inBeats - std::floor(inBeats);
}

} // namespace Corvane::JuceCorvaneLib
