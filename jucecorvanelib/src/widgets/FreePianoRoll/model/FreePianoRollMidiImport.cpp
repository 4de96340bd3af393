/*
 * Turns a MIDI file, on disk or in memory, into a note list that fits the roll, and counts part of
 * what it leaves out. Both entry points end in ImportFrom, which finds the length of a tick in
 * beats, pairs note-ons with note-offs, filters the pairs by time and capacity, and finally fits
 * the pitches. A failure comes back as text in mError with no notes; after a success, Report words
 * the counters as a warning.
 */
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollMidiImport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{

std::string OpenError(const std::string& inPath, const char* inWhy)
{
    return "An error occured when trying to open the file " + inPath + ". " + inWhy;
}

// Tick times to beats (quarter notes): by the division, or for SMPTE timing through seconds at
// the file's first tempo. Zero when the file's timing cannot be read.
struct TickScale
{
    double mBeatsPerTick = 0.0;
    bool mSmpte = false;
};

TickScale ScaleOf(const juce::MidiFile& inFile)
{
    // Read as a signed 16-bit number: positive is ticks per quarter note (480 gives 1/480 beat a
    // tick), negative means SMPTE timing.
    const auto format = int16_t(uint16_t(inFile.getTimeFormat()));
    if (format > 0)
        return {1.0 / double(format), false};
    if (format == 0)
        return {};
    // The high byte holds the negated frame rate, the low byte the ticks per frame. 0xE728 is 25
    // frames of 40 ticks, so 1000 ticks a second; at 0.5 seconds a quarter that is 500 ticks, or
    // 0.002 beat a tick.
    const int framesPerSecond = -int(int8_t(uint8_t(uint16_t(format) >> 8)));
    const int ticksPerFrame = int(uint16_t(format) & 0xFF);
    if (framesPerSecond <= 0 || ticksPerFrame == 0)
        return {};
    // In SMPTE timing 29 stands for the 29.97 frames a second of drop-frame code.
    const double frameRate = framesPerSecond == 29 ? 29.97 : double(framesPerSecond);
    double secondsPerQuarter = 0.5;
    for (int t = 0; t < inFile.getNumTracks() && secondsPerQuarter == 0.5; ++t)
        for (const juce::MidiMessageSequence::MidiEventHolder* event : *inFile.getTrack(t))
            if (event->message.isTempoMetaEvent() && event->message.getTempoSecondsPerQuarterNote() > 0.0)
            {
                secondsPerQuarter = event->message.getTempoSecondsPerQuarterNote();
                break;
            }
    return {1.0 / (frameRate * double(ticksPerFrame) * secondsPerQuarter), true};
}

// One note-on and the note-off found for it. Times are in the file's ticks until ImportFrom scales
// them; PairNotes sets mOff to -1 until the note is closed. Track and event index fix the order in
// which notes claim room in the roll.
struct Pair
{
    int mTrack = 0;
    int mOnIndex = 0;
    double mOn = 0.0;
    double mOff = 0.0;
    uint8_t mPitch = 0;
    uint8_t mVelocity = 0;
    uint8_t mChannel = 0;
    bool mZeroLength = false;
};

// Every note-on with its note-off, in one pass over each track (JUCE puts the note-offs of a tick
// before its note-ons: a note-off that finds no open note followed by a note-on at the same tick is
// a note of no length).
std::vector<Pair> PairNotes(const juce::MidiFile& inFile)
{
    std::vector<Pair> pairs;
    for (int t = 0; t < inFile.getNumTracks(); ++t)
    {
        const juce::MidiMessageSequence& track = *inFile.getTrack(t);
        // One slot per channel and note. It holds an index into pairs rather than a pointer, since
        // push_back may move the elements.
        std::array<int, 16 * 128> open;
        open.fill(-1);
        // Time of the last note-off that had no open note. NaN compares unequal to everything, so
        // an unset slot can't match a note-on's time.
        std::array<double, 16 * 128> strayOff;
        strayOff.fill(std::numeric_limits<double>::quiet_NaN());
        const auto close = [&](int inSlot, double inTime) {
            Pair& pair = pairs[size_t(open[size_t(inSlot)])];
            pair.mOff = inTime;
            pair.mZeroLength = inTime <= pair.mOn;
            open[size_t(inSlot)] = -1;
        };
        for (int i = 0; i < track.getNumEvents(); ++i)
        {
            const juce::MidiMessage& message = track.getEventPointer(i)->message;
            // A damaged file may carry a note number with its top bit set: no such note exists.
            if (!message.isNoteOnOrOff() || message.getNoteNumber() > 127)
                continue;
            // JUCE counts channels from 1: channel 2, note 60 is slot 188.
            const int slot = (message.getChannel() - 1) * 128 + message.getNoteNumber();
            const double time = message.getTimeStamp();
            // JUCE reports a note-on of velocity 0 as a note-off, so such an event goes to the
            // branches that close a note.
            if (message.isNoteOn())
            {
                // A repeated note-on ends the note still open in its slot, whose index would
                // otherwise be overwritten and its end lost.
                if (open[size_t(slot)] >= 0)
                    close(slot, time);
                Pair pair{t, i, time, -1.0, uint8_t(message.getNoteNumber()), message.getVelocity(),
                          uint8_t(message.getChannel())};
                pair.mZeroLength = strayOff[size_t(slot)] == time;
                pairs.push_back(pair);
                // A note of no length has already had its note-off, so it doesn't occupy the slot.
                if (!pair.mZeroLength)
                    open[size_t(slot)] = int(pairs.size() - 1);
                strayOff[size_t(slot)] = std::numeric_limits<double>::quiet_NaN();
            }
            else if (open[size_t(slot)] >= 0)
                close(slot, time);
            else
                strayOff[size_t(slot)] = time;
        }
    }
    return pairs;
}

// Moves the notes by whole octaves into [bottom, top) when that makes all of them fit.
void FitOctaves(FreePianoRollNoteList& ioNotes, int32_t inBottom, int32_t inTop)
{
    int32_t lo = 128, hi = 0;
    for (const FreePianoRollNote& note : ioNotes)
    {
        lo = std::min<int32_t>(lo, note.mBasePitch);
        hi = std::max<int32_t>(hi, note.mBasePitch);
    }
    int32_t shift = 0;
    if (lo < inBottom && hi <= inTop && hi + 12 < inTop)
    {
        // Rounded up to whole octaves: with a bottom of 48 and a lowest note of 40, (8 + 11) / 12
        // * 12 is 12. The shift is used only if the highest note still stays below the exclusive
        // top.
        const int32_t k = (inBottom - lo + 11) / 12 * 12;
        if (hi + k < inTop)
            shift = k;
    }
    else if (lo >= inBottom && hi >= inTop)
    {
        // The top is exclusive, so even a highest note equal to it needs an octave: with a top of
        // 72, 72 gives 12, 75 gives 12 and 84 gives 24.
        const int32_t k = (hi - inTop) / 12 * 12 + 12;
        if (lo - k >= inBottom)
            shift = -k;
    }
    if (shift == 0 || !std::all_of(ioNotes.begin(), ioNotes.end(), [&](const FreePianoRollNote& note) {
            return note.mBasePitch + shift >= inBottom && note.mBasePitch + shift < inTop;
        }))
        return;
    for (FreePianoRollNote& note : ioNotes)
    {
        note.mBasePitch = uint8_t(note.mBasePitch + shift);
        note.mPitch = uint8_t(note.mPitch + shift);
    }
}

FreePianoRollImport ImportFrom(juce::InputStream& ioStream, const std::string& inPath, const FreePianoRollGeometry& inRoll)
{
    FreePianoRollImport result;
    juce::MidiFile file;
    // The false keeps JUCE from adding missing note-offs, so a note that is never closed can be
    // recognised by its mOff of -1.
    if (!file.readFrom(ioStream, false))
    {
        result.mError = OpenError(inPath, "The file is not a valid MIDI file.");
        return result;
    }
    const TickScale scale = ScaleOf(file);
    if (scale.mBeatsPerTick <= 0.0)
    {
        result.mError = OpenError(inPath, "The file is not a valid MIDI file.");
        return result;
    }
    result.mSmpte = scale.mSmpte;
    std::vector<Pair> pairs = PairNotes(file);
    // Decides who gets in when the roll is full: earlier tracks first, and within a track the
    // earlier note-on.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.mTrack != b.mTrack ? a.mTrack < b.mTrack : a.mOnIndex < b.mOnIndex;
    });
    for (const Pair& pair : pairs)
    {
        // Notes of no length also have an mOff of -1 when their note-off came first; they are let
        // through here so that they are counted below.
        if (pair.mOff < 0.0 && !pair.mZeroLength)
            continue;   // no note-off
        const double start = pair.mOn * scale.mBeatsPerTick;
        const double off = pair.mOff * scale.mBeatsPerTick;
        if (pair.mZeroLength)
        {
            ++result.mZeroLength;
            continue;
        }
        // The end must lie before the track's end: in a track of 32 beats a note of 30..32 is left
        // out, and it is not counted.
        if (!(off < double(inRoll.mTrackMaxLength)))
            continue;
        if (result.mNotes.IsFull())
        {
            ++result.mOverCapacity;
            continue;
        }
        FreePianoRollNote note;
        note.mStart = float(start);
        // Measured from the start as already rounded to float, so that start plus length stays
        // close to the true end. At 480 ticks a beat, 480..720 gives start 1 and length 0.5.
        note.mLength = float(off) - note.mStart;
        note.mPitch = note.mBasePitch = pair.mPitch;
        note.mVelocity = pair.mVelocity;
        note.mChannel = pair.mChannel;
        note.mFlags = 0;
        result.mNotes.Append(note);
    }
    FreePianoRollNoteList& notes = result.mNotes;
    SortAndTrim(notes, inRoll.mTrackMaxLength);
    const int32_t bottom = inRoll.mMinMidiNote, top = inRoll.mMinMidiNote + int32_t(inRoll.mRows);
    FitOctaves(notes, bottom, top);
    // Reached by notes that no common octave shift could fit. remove_if moves the kept ones to the
    // front in their order, and the new count cuts off the rest.
    const auto outside = std::remove_if(notes.begin(), notes.end(), [&](const FreePianoRollNote& note) {
        return note.mBasePitch < bottom || note.mBasePitch >= top;
    });
    notes.mCount = uint32_t(outside - notes.begin());
    return result;
}

} // namespace

std::string FreePianoRollImport::Report() const
{
    std::string parts;
    // Adds one reason to the list and skips zero counts, so an import with nothing to tell leaves
    // the text empty.
    const auto add = [&](uint32_t inCount, const std::string& inWhat) {
        if (inCount == 0)
            return;
        parts += (parts.empty() ? "" : ", ") + std::to_string(inCount) + " " + inWhat;
    };
    add(mOverCapacity, "beyond the roll's " + std::to_string(kFreePianoRollCapacity) + " notes");
    add(mZeroLength, "of no length");
    std::string text = parts.empty() ? std::string() : "Notes left out: " + parts + ".";
    if (mSmpte)
        text += std::string(text.empty() ? "" : " ") + "The file is timed in frames: its notes were placed at its tempo.";
    return text;
}

FreePianoRollImport ImportMidiFile(const std::string& inPath, const FreePianoRollGeometry& inRoll)
{
    FreePianoRollImport result;
    // JUCE's File expects an absolute path and asserts on a relative one. A relative path becomes
    // an empty File instead, which then fails the existence test.
    const juce::File file = inPath.empty() || !juce::File::isAbsolutePath(inPath) ? juce::File() : juce::File(inPath);
    if (inPath.empty() || !file.existsAsFile())
    {
        result.mError = OpenError(inPath, "The file may be missing.");
        return result;
    }
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
    {
        result.mError = OpenError(inPath, "The file may be corrupted.");
        return result;
    }
    return ImportFrom(stream, inPath, inRoll);
}

FreePianoRollImport ImportMidiBytes(const void* inData, size_t inSize, const std::string& inPath,
                                    const FreePianoRollGeometry& inRoll)
{
    // The false makes the stream read the caller's memory without a copy, so the bytes must stay
    // valid until the call returns.
    juce::MemoryInputStream stream(inData, inSize, false);
    return ImportFrom(stream, inPath, inRoll);
}

} // namespace Corvane::JuceCorvaneLib
