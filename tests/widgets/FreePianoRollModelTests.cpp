// The free piano roll's model without its widget: scale snapping, grid snapping, the stored blob,
// and the gestures and commands as tables over a 16-beat roll of two octaves from C3 (48..71).
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{

using Mods = FreePianoRollModel::Modifiers;
// 10 pixels a beat: edge zones of 3 pixels on a one-beat note.
constexpr float kPx = 10.0f;

FreePianoRollNote Note(float inStart, float inLength, uint8_t inPitch, bool inSelected = false)
{
    FreePianoRollNote note;
    note.mStart = inStart;
    note.mLength = inLength;
    note.mPitch = note.mBasePitch = inPitch;
    note.SetSelected(inSelected);
    return note;
}

struct Roll
{
    Roll() : mModel(24, 48, 16)
    {
        mModel.mOnCommit = [this](const FreePianoRollNoteList& inNotes) {
            ++mCommits;
            mStored = inNotes;
        };
        mModel.mOnRange = [this](const FreePianoRollRange& inRange) { mRange = inRange; };
        mModel.mOnTrackLength = [this](uint32_t inLength) { mTrackLength = int(inLength); };
    }
    void Set(const std::vector<FreePianoRollNote>& inNotes)
    {
        FreePianoRollNoteList notes;
        for (const FreePianoRollNote& note : inNotes)
            notes.Append(note);
        mModel.mCommitted = notes;
        mModel.UpdateFirstSelected();
    }
    // Rows from the bottom: pitch 48 + row; the point in the middle of the row.
    void Gesture(float inBeat, int inPitch, float inToBeat, int inToPitch, Mods inMods = {})
    {
        const float row = float(inPitch - 48) + 0.5f, toRow = float(inToPitch - 48) + 0.5f;
        mModel.HoverTest(inBeat, row, inMods, kPx, 1.0f);
        mModel.Press(inBeat, row, inMods, kPx, 1.0f);
        for (int k = 1; k <= 4; ++k)
            mModel.Drag(inBeat + (inToBeat - inBeat) * float(k) / 4.0f, row + (toRow - row) * float(k) / 4.0f,
                        0.0f, 240.0f, inMods);
        mModel.Release(inToBeat, toRow);
    }
    // "start+length@pitch" of every stored note, '*' for the selected ones.
    std::string Notes() const
    {
        std::string text;
        for (const FreePianoRollNote& note : mModel.mCommitted)
        {
            char one[48];
            std::snprintf(one, sizeof one, "%s%g+%g@%d", note.IsSelected() ? "*" : "", double(note.mStart),
                          double(note.mLength), int(note.mPitch));
            text += (text.empty() ? "" : " ") + std::string(one);
        }
        return text;
    }
    FreePianoRollModel mModel;
    FreePianoRollNoteList mStored;
    FreePianoRollRange mRange;
    int mCommits = 0;
    int mTrackLength = -1;
};

} // namespace

TEST(FreePianoRollNotes, ScaleSnappingByMode)
{
    struct Case
    {
        int mScale, mMode, mPitch, mExpected;
    };
    const Case cases[] = {
        {0, 1, 61, 61},   {13, 1, 61, 60},  {13, 1, 64, 67},  {1, 0, 61, 60},   {1, 1, 61, 60},
        {1, 2, 61, 62},   {1, 3, 61, 62},   {13, 0, 0, 0},    {13, 1, 1, 0},    {13, 2, 0, 0},
        {1, 1, 127, 127}, {1, 2, 127, 127}, {1, 3, 127, 127}, {17, 0, 62, 61},  {99, 0, 61, 61},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapPitchToScale(uint8_t(c.mPitch), c.mScale, c.mMode), c.mExpected)
            << "scale " << c.mScale << " mode " << c.mMode << " pitch " << c.mPitch;
}

TEST(FreePianoRollNotes, GridSnappingLandsOnBeatsOrTheAnchorsOffset)
{
    struct Case
    {
        float mDelta, mFraction, mExpected;
    };
    const Case cases[] = {{2.3f, 0.0f, 2.0f},   {2.6f, 0.0f, 3.0f},    {2.3f, 0.25f, 2.0f}, {2.5f, 0.25f, 2.75f},
                          {2.9f, 0.25f, 3.0f},  {-1.3f, 0.0f, -1.0f},  {-1.6f, 0.0f, -2.0f}, {-1.0f, 0.5f, -1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SnapDeltaToGrid(c.mDelta, c.mFraction), c.mExpected) << c.mDelta << " " << c.mFraction;
}

TEST(FreePianoRollNotes, TheBlobKeepsTheNotesAndADamagedOneIsReadWithinItsBounds)
{
    FreePianoRollNoteList notes;
    FreePianoRollNote first = Note(1.5f, 0.25f, 60, true);
    first.mVelocity = 90;
    first.mChannel = 3;
    first.mBasePitch = 61;   // not stored: read back as the pitch
    notes.Append(first);
    notes.Append(Note(4.0f, 2.0f, 72));
    const std::vector<uint8_t> blob = WriteNoteBlob(notes);
    ASSERT_EQ(blob.size(), 12292u);
    EXPECT_EQ(blob[0], 2);
    EXPECT_EQ(blob[4 + 8], 60);
    EXPECT_EQ(blob[4 + 9], 90);
    EXPECT_EQ(blob[4 + 10], 3);
    EXPECT_EQ(blob[4 + 11], 1);
    const FreePianoRollNoteList back = ReadNoteBlob(blob.data(), blob.size());
    ASSERT_EQ(back.mCount, 2u);
    EXPECT_FLOAT_EQ(back[0].mStart, 1.5f);
    EXPECT_FLOAT_EQ(back[0].mLength, 0.25f);
    EXPECT_EQ(back[0].mBasePitch, 60);
    EXPECT_EQ(back[1].mPitch, 72);

    // A count above what the bytes hold, or above the capacity: only the whole records held.
    std::vector<uint8_t> damaged = blob;
    const uint32_t huge = 0xFFFFFFFFu;
    std::memcpy(damaged.data(), &huge, 4);
    EXPECT_EQ(ReadNoteBlob(damaged.data(), damaged.size()).mCount, 1024u);
    EXPECT_EQ(ReadNoteBlob(damaged.data(), 4 + 12 + 5).mCount, 1u);
    EXPECT_EQ(ReadNoteBlob(damaged.data(), 3).mCount, 0u);
}

TEST(FreePianoRollModel, GesturesEditTheNotes)
{
    struct Case
    {
        const char* mWhat;
        std::vector<FreePianoRollNote> mNotes;
        float mFrom;
        int mFromPitch;
        float mTo;
        int mToPitch;
        Mods mMods;
        const char* mExpected;
    };
    const Case cases[] = {
        // The middle of a note moves it (free within a beat, snapped beyond: a whole-beat note lands
        // on beats); the pitch follows the rows.
        {"move", {Note(2, 2, 60)}, 3.0f, 60, 5.4f, 62, {}, "*4+2@62"},
        {"small move is free", {Note(2, 2, 60)}, 3.0f, 60, 3.5f, 60, {}, "*2.5+2@60"},
        {"move stops at the end", {Note(2, 2, 60)}, 3.0f, 60, 20.0f, 60, {}, "*14+2@60"},
        {"move stops at the top row", {Note(2, 2, 70)}, 3.0f, 70, 3.0f, 75, {}, "*2+2@71"},
        {"alt copies", {Note(2, 2, 60)}, 3.0f, 60, 6.0f, 60, {false, false, true, false}, "2+2@60 *5+2@60"},
        // The right edge zone resizes the end, the left one the start (never below 0.1 beat).
        {"resize end", {Note(2, 2, 60)}, 3.9f, 60, 5.9f, 60, {}, "*2+4@60"},
        {"resize end short", {Note(2, 2, 60)}, 3.9f, 60, 0.0f, 60, {}, "*2+0.1@60"},
        {"resize start", {Note(2, 2, 60)}, 2.1f, 60, 1.1f, 60, {}, "*1+3@60"},
        // A move onto a note of the same pitch deletes it or cuts it.
        {"move deletes a later note", {Note(2, 1, 60), Note(5, 1, 60)}, 2.5f, 60, 5.5f, 60, {}, "*5+1@60"},
        {"move cuts an earlier note", {Note(1, 1.5f, 60), Note(5, 2, 60)}, 6.0f, 60, 3.0f, 60, {}, "1+1@60 *2+2@60"},
        // An empty place starts a rubber band: the enclosed notes selected, the others not.
        {"rubber band", {Note(2, 1, 60), Note(6, 1, 64), Note(10, 1, 60)}, 1.0f, 59, 7.0f, 65, {},
         "*2+1@60 *6+1@64 10+1@60"},
        // Ctrl drags edit nothing.
        {"ctrl", {Note(2, 2, 60)}, 3.0f, 60, 6.0f, 60, {false, true, false, false}, "*2+2@60"},
    };
    for (const Case& c : cases)
    {
        Roll roll;
        roll.Set(c.mNotes);
        roll.Gesture(c.mFrom, c.mFromPitch, c.mTo, c.mToPitch, c.mMods);
        EXPECT_EQ(roll.Notes(), c.mExpected) << c.mWhat;
        EXPECT_FALSE(roll.mModel.mEditing) << c.mWhat;
    }
}

TEST(FreePianoRollModel, SelectionRanges)
{
    Roll roll;
    roll.Set({Note(2, 1, 60), Note(6, 2, 64), Note(10, 1, 60)});
    // A press on a note selects it alone; its span is the range.
    roll.Gesture(6.5f, 64, 6.5f, 64);
    EXPECT_EQ(roll.Notes(), "2+1@60 *6+2@64 10+1@60");
    EXPECT_EQ(roll.mModel.mSelection, (FreePianoRollRange{6, 8}));
    // Shift on another note adds it; the range keeps its ends.
    roll.Gesture(10.5f, 60, 10.5f, 60, {true, false, false, false});
    EXPECT_EQ(roll.Notes(), "2+1@60 *6+2@64 *10+1@60");
    // Shift on an empty place moves the nearer end to the nearest beat, widened over the selection.
    roll.Gesture(3.2f, 66, 3.2f, 66, {true, false, false, false});
    EXPECT_EQ(roll.mModel.mSelection, (FreePianoRollRange{3, 11}));
    EXPECT_EQ(roll.mRange, (FreePianoRollRange{3, 11}));
    // A plain press on an empty place deselects all: a cursor at the nearest beat.
    roll.Gesture(4.4f, 66, 4.4f, 66);
    EXPECT_EQ(roll.Notes(), "2+1@60 6+2@64 10+1@60");
    EXPECT_EQ(roll.mModel.mSelection, (FreePianoRollRange{4, 4}));
    // Select all: every note, from the first start to the last end.
    roll.mModel.SelectAll();
    EXPECT_EQ(roll.Notes(), "*2+1@60 *6+2@64 *10+1@60");
    EXPECT_EQ(roll.mModel.mSelection, (FreePianoRollRange{2, 11}));
}

TEST(FreePianoRollModel, DrawingDeletingAndQuantisingByKeys)
{
    Roll roll;
    // A double click on an empty cell draws a selected one-beat note on the beat, velocity 100;
    // in a scale the pitch must belong to it.
    roll.mModel.DoubleClick(3.7f, 12.5f, 12.5f, {}, kPx, 1.0f);
    EXPECT_EQ(roll.Notes(), "*3+1@60");
    EXPECT_EQ(roll.mStored[0].mVelocity, 100);
    roll.mModel.mScaleIndex = 1;
    roll.mModel.DoubleClick(8.2f, 13.5f, 13.5f, {}, kPx, 1.0f);   // 61 is not in C major
    EXPECT_EQ(roll.Notes(), "*3+1@60");
    // A double click on the note deletes it.
    roll.mModel.DoubleClick(3.5f, 12.5f, 12.5f, {}, kPx, 1.0f);
    EXPECT_EQ(roll.Notes(), "");
    EXPECT_EQ(roll.mStored.mCount, 0u);

    // The right arrow alternates between beats and the anchor's own offset: 2.25, 3, 3.25, 4.
    roll.mModel.mScaleIndex = 0;
    roll.Set({Note(2.25f, 1, 60, true), Note(5.25f, 1, 62, true)});
    const float expected[] = {3.0f, 3.25f, 4.0f};
    for (float start : expected)
    {
        ASSERT_TRUE(roll.mModel.NudgeBy(FreePianoRollModel::Arrow::kRight, false, false));
        EXPECT_FLOAT_EQ(roll.mStored[0].mStart, start);
        EXPECT_FLOAT_EQ(roll.mStored[1].mStart, start + 3.0f);
    }
    // Up by an octave with shift (no further than the top row), longer by a beat with shift and
    // right.
    roll.mModel.NudgeBy(FreePianoRollModel::Arrow::kUp, true, false);
    roll.mModel.NudgeBy(FreePianoRollModel::Arrow::kRight, true, false);
    EXPECT_EQ(roll.mStored[0].mPitch, 69);   // as far as the top row lets the higher note go
    EXPECT_FLOAT_EQ(roll.mStored[0].mLength, 2.0f);
    // The delete key removes the selected notes and collapses the range.
    roll.mModel.DeleteSelected();
    EXPECT_EQ(roll.mStored.mCount, 0u);
    // Without a selection the arrows are not handled.
    EXPECT_FALSE(roll.mModel.NudgeBy(FreePianoRollModel::Arrow::kLeft, false, false));
}

TEST(FreePianoRollModel, Commands)
{
    // Duplicate with nothing selected: the track's notes again after it, the track twice as long.
    Roll roll;
    roll.mModel.mTrackLength = 4;
    roll.Set({Note(0, 1, 60), Note(2, 1, 62)});
    roll.mModel.Duplicate();
    EXPECT_EQ(roll.Notes(), "0+1@60 2+1@62 4+1@60 6+1@62");
    EXPECT_EQ(roll.mTrackLength, 8);
    // Copies that would start past the roll are dropped.
    roll.mModel.mTrackLength = 12;
    roll.mModel.Duplicate();
    EXPECT_EQ(roll.mModel.mCommitted.mCount, 6u);
    EXPECT_EQ(roll.mTrackLength, 16);

    // Legato: each note to the next one's start, the last to the track's end.
    roll.mModel.mTrackLength = 8;
    roll.Set({Note(0, 1, 60), Note(3, 1, 62), Note(5, 0.5f, 64)});
    roll.mModel.Legato();
    EXPECT_EQ(roll.Notes(), "*0+3@60 *3+2@62 *5+3@64");

    // Transpose only when every note stays within the rows; apply scale keeps the snapped pitches.
    roll.mModel.Transpose(12);
    EXPECT_EQ(roll.Notes(), "*0+3@60 *3+2@62 *5+3@64");
    roll.mModel.Transpose(-12);
    EXPECT_EQ(roll.Notes(), "*0+3@48 *3+2@50 *5+3@52");
    roll.mModel.SetScale(13, 1);   // C and G: 50 to 48, 52 to 55
    EXPECT_EQ(roll.Notes(), "*0+3@48 *3+2@48 *5+3@55");
    roll.mModel.ApplyScale();
    roll.mModel.SetScale(0, 0);
    EXPECT_EQ(roll.Notes(), "*0+3@48 *3+2@48 *5+3@55");

    // Copy and paste at the cursor; clear empties the roll.
    roll.Set({Note(1, 1, 60, true)});
    roll.mModel.mSelection = {1, 2};
    roll.mModel.CopySelection();
    roll.mModel.mSelection = {6, 6};
    roll.mModel.Paste(false);
    EXPECT_EQ(roll.Notes(), "1+1@60 *6+1@60");
    roll.mModel.Clear();
    EXPECT_EQ(roll.mStored.mCount, 0u);
}
