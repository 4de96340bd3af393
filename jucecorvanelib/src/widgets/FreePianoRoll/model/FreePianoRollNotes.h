#pragma once
// The notes of the free piano roll: a note of fractional start and length on a MIDI pitch, the
// list of at most kFreePianoRollCapacity notes, its persisted form (the "Data" parameter's
// blob), the pitch scales the roll snaps to, and the grid snapping of drags.
// Threads: any (plain values); the roll uses them on the message thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

constexpr uint32_t kFreePianoRollCapacity = 1024;
// The blob: the count, then 12 bytes a note (start, length, pitch, velocity, channel, flags).
constexpr size_t kFreePianoRollNoteBytes = 12;
constexpr size_t kFreePianoRollBlobSize = 4 + kFreePianoRollNoteBytes * kFreePianoRollCapacity;

struct FreePianoRollNote
{
    enum Flags : uint8_t
    {
        kSelected = 1,
        kHighlighted = 2,   // drawn with its hue turned by half a turn (the velocity roll's hover)
        kHovered = 4,
    };
    float mStart = 0.0f;    // beats from the track's start
    float mLength = 0.0f;   // beats
    uint8_t mPitch = 0;     // the base pitch snapped to the scale: what is shown and stored
    uint8_t mVelocity = 100;
    uint8_t mChannel = 0;   // MIDI channel + 1 as a file gave it; 0 none
    uint8_t mFlags = 0;
    uint8_t mBasePitch = 0;   // the pitch before scale snapping; pitch edits act on it

    bool IsSelected() const { return (mFlags & kSelected) != 0; }
    void SetSelected(bool inSelected)
    {
        mFlags = uint8_t(inSelected ? (mFlags | kSelected) : (mFlags & ~kSelected));
    }
    float End() const { return mStart + mLength; }
    bool operator==(const FreePianoRollNote& inOther) const;
};

struct FreePianoRollNoteList
{
    uint32_t mCount = 0;
    std::array<FreePianoRollNote, kFreePianoRollCapacity> mNotes{};

    FreePianoRollNote* begin() { return mNotes.data(); }
    FreePianoRollNote* end() { return mNotes.data() + mCount; }
    const FreePianoRollNote* begin() const { return mNotes.data(); }
    const FreePianoRollNote* end() const { return mNotes.data() + mCount; }
    FreePianoRollNote& operator[](size_t inIndex) { return mNotes[inIndex]; }
    const FreePianoRollNote& operator[](size_t inIndex) const { return mNotes[inIndex]; }
    bool IsFull() const { return mCount >= kFreePianoRollCapacity; }
    // False (nothing added) when the list is full.
    bool Append(const FreePianoRollNote& inNote);
    bool AnySelected() const;
    // The valid notes compared (count and each note, flags included).
    bool SameNotes(const FreePianoRollNoteList& inOther) const;
};

// Sorts by start (only the start compared), then drops the notes that start at or after
// inTrackMaxLength. A note is deleted by moving its start past the track and trimming.
void SortAndTrim(FreePianoRollNoteList& ioNotes, uint32_t inTrackMaxLength);
// Marks the note for the next SortAndTrim.
inline void MarkDeleted(FreePianoRollNote& ioNote, uint32_t inTrackMaxLength)
{
    ioNote.mStart = float(inTrackMaxLength) + 1.0f;
}

// The blob of the list: kFreePianoRollBlobSize bytes, little-endian; records past the count are
// zero.
std::vector<uint8_t> WriteNoteBlob(const FreePianoRollNoteList& inNotes);
// The notes of a blob, base pitch = pitch. A damaged blob (short, or a count above what it holds
// or above the capacity) gives the whole records it holds, never more than the capacity.
FreePianoRollNoteList ReadNoteBlob(const uint8_t* inData, size_t inSize);

// The 18 scales by index (bit k: pitch class k, counted from C); 0 is chromatic.
constexpr size_t kScaleCount = 18;
extern const std::array<uint16_t, kScaleCount> kScaleMasks;
// Whether the pitch's class is in the scale; an index outside the table counts as chromatic.
bool IsInScale(int32_t inPitch, int32_t inScaleIndex);
// The pitch snapped into the scale by mode: 0 down, 1 nearest (ties down), 2 nearest (ties up),
// 3 up. Pitch 0 never snaps down further, pitches above 126 never up.
uint8_t SnapPitchToScale(uint8_t inPitch, int32_t inScaleIndex, int32_t inScaleMode);
bool IsBlackKey(int32_t inPitch);

// A drag delta d (beats) snapped for an anchor whose start has the fraction v: the moved edge
// lands on a beat line or on the anchor's own fractional offset, whichever is nearer.
float SnapDeltaToGrid(float inDelta, float inFraction);

// The fraction of a beat position (0 <= f < 1).
float BeatFraction(float inBeats);

} // namespace Corvane::JuceCorvaneLib
