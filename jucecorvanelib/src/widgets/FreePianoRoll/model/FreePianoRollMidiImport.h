#pragma once
// The notes of a Standard MIDI File for the free piano roll, read with JUCE's MidiFile: a beat is
// a quarter note; each note-on is paired with the next note-off of its channel and note (a new
// note-on of the same note ends the one before); the notes that end within the track are taken in
// track, then event, order up to the roll's capacity, then moved by whole octaves into the roll's
// pitch range when that makes them all fit, and those still outside it dropped.
//
// Outside input: a file of SMPTE timing is read in seconds at its first tempo (120 beats a minute
// without one); a file whose division is 0 (or 0 ticks a frame) has no time and is refused; notes
// of no length and notes beyond the capacity are left out and counted for the report. The reading
// is linear in the file's events.
// Threads: any (no shared state).

#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollNotes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct FreePianoRollImport
{
    // Empty on success: the error text of the popup (the notes are then not to be touched).
    std::string mError;
    FreePianoRollNoteList mNotes;
    uint32_t mOverCapacity = 0;   // notes past the roll's capacity
    uint32_t mZeroLength = 0;     // notes whose note-off falls on their note-on
    bool mSmpte = false;          // timed in frames: read in seconds at the file's tempo

    // The warning to show after a partial import; empty when nothing is worth saying.
    std::string Report() const;
};

struct FreePianoRollGeometry
{
    uint32_t mRows = 128;
    int32_t mMinMidiNote = 0;
    uint32_t mTrackMaxLength = 32;
};

// The file at the path (UTF-8).
FreePianoRollImport ImportMidiFile(const std::string& inPath, const FreePianoRollGeometry& inRoll);
// The bytes of a file; inPath only names it in the error texts.
FreePianoRollImport ImportMidiBytes(const void* inData, size_t inSize, const std::string& inPath,
                                    const FreePianoRollGeometry& inRoll);

} // namespace Corvane::JuceCorvaneLib
