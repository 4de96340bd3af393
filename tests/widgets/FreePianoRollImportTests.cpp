// Standard MIDI Files written by the test, imported into the free piano roll's notes: exact
// times, lengths, pitches, velocities and channels; the octave fit; and the files that import only
// in part or not at all.
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollMidiImport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{

struct Event
{
    uint32_t mTick;   // absolute
    std::vector<uint8_t> mBytes;
};

void Vlq(std::vector<uint8_t>& ioOut, uint32_t inValue)
{
    uint8_t groups[5];
    int n = 0;
    do
    {
        groups[n++] = uint8_t(inValue & 0x7F);
        inValue >>= 7;
    } while (inValue != 0);
    while (n-- > 0)
        ioOut.push_back(uint8_t(groups[n] | (n > 0 ? 0x80 : 0)));
}

void Be(std::vector<uint8_t>& ioOut, uint32_t inValue, int inBytes)
{
    for (int i = inBytes - 1; i >= 0; --i)
        ioOut.push_back(uint8_t(inValue >> (8 * i)));
}

// A format-1 file of the tracks (events in time order) at the division.
std::vector<uint8_t> Smf(const std::vector<std::vector<Event>>& inTracks, uint16_t inDivision)
{
    std::vector<uint8_t> file{'M', 'T', 'h', 'd'};
    Be(file, 6, 4);
    Be(file, 1, 2);
    Be(file, uint32_t(inTracks.size()), 2);
    Be(file, inDivision, 2);
    for (const std::vector<Event>& track : inTracks)
    {
        std::vector<uint8_t> body;
        uint32_t tick = 0;
        for (const Event& event : track)
        {
            Vlq(body, event.mTick - tick);
            tick = event.mTick;
            body.insert(body.end(), event.mBytes.begin(), event.mBytes.end());
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        Be(file, uint32_t(body.size()), 4);
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

// A note as note-on and note-off events (the note-off as a note-on of velocity 0 when asked).
std::vector<Event> NoteEvents(uint32_t inOn, uint32_t inOff, uint8_t inPitch, uint8_t inVelocity, uint8_t inChannel = 0,
                              bool inZeroVelocityOff = false)
{
    return {{inOn, {uint8_t(0x90 | inChannel), inPitch, inVelocity}},
            {inOff, {uint8_t((inZeroVelocityOff ? 0x90 : 0x80) | inChannel), inPitch, 0}}};
}

std::vector<Event> Concat(std::vector<std::vector<Event>> inParts)
{
    std::vector<Event> all;
    for (auto& part : inParts)
        all.insert(all.end(), part.begin(), part.end());
    std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) { return a.mTick < b.mTick; });
    return all;
}

FreePianoRollImport Import(const std::vector<uint8_t>& inFile, FreePianoRollGeometry inRoll = {})
{
    return ImportMidiBytes(inFile.data(), inFile.size(), "/music/take.mid", inRoll);
}

std::string Pitches(const FreePianoRollNoteList& inNotes)
{
    std::string text;
    for (const FreePianoRollNote& note : inNotes)
        text += (text.empty() ? "" : " ") + std::to_string(note.mPitch);
    return text;
}

} // namespace

TEST(FreePianoRollImport, ARealFileImportsExactly)
{
    // 480 ticks a quarter: a melody on channel 1 in one track, a bass note on channel 10 in another,
    // with running status and a note-off written as a note-on of velocity 0.
    const std::vector<uint8_t> file = Smf(
        {{{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},   // tempo (ignored: beats are quarter notes)
          {0, {0x90, 60, 100}},
          {240, {62, 90}},        // running status: a note-on
          {480, {60, 0}},         // running status, velocity 0: the note-off of 60
          {720, {0x80, 62, 64}},
          {960, {0x90, 67, 127}},
          {2160, {0x80, 67, 0}}},
         Concat({NoteEvents(120, 1080, 36, 80, 9, true)})},
        480);
    const FreePianoRollImport imported = Import(file);
    ASSERT_EQ(imported.mError, "");
    ASSERT_EQ(imported.mNotes.mCount, 4u);
    struct Expected
    {
        float mStart, mLength;
        int mPitch, mVelocity, mChannel;
    };
    const Expected expected[] = {{0.0f, 1.0f, 60, 100, 1}, {0.25f, 2.0f, 36, 80, 10}, {0.5f, 1.0f, 62, 90, 1},
                                 {2.0f, 2.5f, 67, 127, 1}};
    for (size_t i = 0; i < 4; ++i)
    {
        const FreePianoRollNote& note = imported.mNotes[i];
        EXPECT_FLOAT_EQ(note.mStart, expected[i].mStart) << i;
        EXPECT_FLOAT_EQ(note.mLength, expected[i].mLength) << i;
        EXPECT_EQ(note.mPitch, expected[i].mPitch) << i;
        EXPECT_EQ(note.mBasePitch, expected[i].mPitch) << i;
        EXPECT_EQ(note.mVelocity, expected[i].mVelocity) << i;
        EXPECT_EQ(note.mChannel, expected[i].mChannel) << i;
        EXPECT_EQ(note.mFlags, 0) << i;
    }
    EXPECT_EQ(imported.Report(), "");

    // The same bytes from a file on disk.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("free-piano-roll-import-" + std::to_string(::getpid()) + ".mid")).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    EXPECT_EQ(ImportMidiFile(path, {}).mNotes.mCount, 4u);
    std::filesystem::remove(path);
}

TEST(FreePianoRollImport, TheTrackEndAndTheOctaveFit)
{
    // A note ending exactly on the roll's 32 beats is left out, one ending just before it kept.
    const auto file = Smf({Concat({NoteEvents(0, 32 * 96, 60, 90), NoteEvents(96, 32 * 96 - 1, 62, 90)})}, 96);
    EXPECT_EQ(Pitches(Import(file).mNotes), "62");

    struct Case
    {
        int mLow, mHigh;
        const char* mExpected;
    };
    // A roll of 24 rows from 48.
    const Case cases[] = {
        {36, 47, "48 49 50 51 52 53 54 55 56 57 58 59"},   // up an octave
        {60, 71, "60 61 62 63 64 65 66 67 68 69 70 71"},   // fits as it is
        {72, 83, "60 61 62 63 64 65 66 67 68 69 70 71"},   // down an octave
        {36, 71, "48 50 52 54 56 58 60 62 64 66 68 70"},   // cannot move: the low notes dropped
        {60, 90, "60 62 64 66 68 70"},                     // cannot move: the high notes dropped
    };
    for (const Case& c : cases)
    {
        std::vector<std::vector<Event>> notes;
        uint32_t at = 0;
        const int step = c.mHigh - c.mLow > 12 ? 2 : 1;
        for (int pitch = c.mLow; pitch <= c.mHigh; pitch += step, at += 10)
            notes.push_back(NoteEvents(at, at + 5, uint8_t(pitch), 100));
        EXPECT_EQ(Pitches(Import(Smf({Concat(notes)}, 96), {24, 48, 32}).mNotes), c.mExpected)
            << c.mLow << ".." << c.mHigh;
    }
}

TEST(FreePianoRollImport, FilesThatImportInPartOrNotAtAll)
{
    // More note-ons than the roll holds: the first 1024 in track, then event, order, the rest
    // counted; a velocity-0 note-on is no note.
    std::vector<std::vector<Event>> many;
    for (uint32_t i = 0; i < 1030; ++i)
        many.push_back(NoteEvents(i * 2, i * 2 + 1, uint8_t(40 + i % 40), 100));
    FreePianoRollImport imported = Import(Smf({Concat(many)}, 96));
    EXPECT_EQ(imported.mNotes.mCount, 1024u);
    EXPECT_EQ(imported.mOverCapacity, 6u);
    EXPECT_EQ(imported.Report(), "Notes left out: 6 beyond the roll's 1024 notes.");

    // Notes of no length (note-off on the note-on's tick) are left out and reported; the others stay.
    imported = Import(Smf({Concat({NoteEvents(0, 0, 60, 100), NoteEvents(96, 192, 60, 100),
                                   {{300, {0x90, 64, 0}}}, NoteEvents(400, 400, 65, 100)})},
                          96));
    EXPECT_EQ(Pitches(imported.mNotes), "60");
    EXPECT_FLOAT_EQ(imported.mNotes[0].mStart, 1.0f);
    EXPECT_FLOAT_EQ(imported.mNotes[0].mLength, 1.0f);
    EXPECT_EQ(imported.mZeroLength, 2u);
    EXPECT_EQ(imported.Report(), "Notes left out: 2 of no length.");

    // SMPTE timing, 25 frames of 40 ticks (1000 ticks a second), at 120 beats a minute: two beats a
    // second; with a tempo of 60 beats a minute, one.
    const uint16_t smpte = uint16_t((uint16_t(uint8_t(-25)) << 8) | 40);
    imported = Import(Smf({NoteEvents(500, 1500, 60, 100)}, smpte));
    ASSERT_EQ(imported.mNotes.mCount, 1u);
    EXPECT_FLOAT_EQ(imported.mNotes[0].mStart, 1.0f);
    EXPECT_FLOAT_EQ(imported.mNotes[0].mLength, 2.0f);
    EXPECT_TRUE(imported.mSmpte);
    EXPECT_EQ(imported.Report(), "The file is timed in frames: its notes were placed at its tempo.");
    imported = Import(Smf({Concat({{{0, {0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}}}, NoteEvents(500, 1500, 60, 100)})}, smpte));
    EXPECT_FLOAT_EQ(imported.mNotes[0].mStart, 0.5f);

    // Files without a usable time, and files that are no MIDI files, are refused with the text of
    // the popup.
    const std::string invalid = "An error occured when trying to open the file /music/take.mid. The file is not a valid MIDI file.";
    EXPECT_EQ(Import(Smf({NoteEvents(0, 96, 60, 100)}, 0)).mError, invalid);
    EXPECT_EQ(Import(Smf({NoteEvents(0, 96, 60, 100)}, uint16_t(uint16_t(uint8_t(-25)) << 8))).mError, invalid);
    EXPECT_EQ(Import({'R', 'I', 'F', 'F', 0, 0, 0, 4, 1, 2, 3, 4}).mError, invalid);
    std::vector<uint8_t> truncated = Smf({NoteEvents(0, 96, 60, 100)}, 96);
    truncated.resize(truncated.size() - 3);
    EXPECT_EQ(Import(truncated).mError, invalid);
    EXPECT_EQ(ImportMidiFile("/no/such/take.mid", {}).mError,
              "An error occured when trying to open the file /no/such/take.mid. The file may be missing.");
    EXPECT_EQ(ImportMidiFile("", {}).mError, "An error occured when trying to open the file . The file may be missing.");
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_EQ(ImportMidiFile(folder, {}).mError,
              "An error occured when trying to open the file " + folder + ". The file may be missing.");
}
