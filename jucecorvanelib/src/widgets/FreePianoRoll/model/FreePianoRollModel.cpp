// The shared operations and the mouse gestures of the free piano roll's model.
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollModel.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

FreePianoRollModel::FreePianoRollModel(uint32_t inRows, int32_t inMinMidiNote, uint32_t inTrackMaxLength)
    : mRows(inRows), mMinMidiNote(inMinMidiNote), mTrackMaxLength(inTrackMaxLength)
{
}

// Ends a live edit by keeping its result: the working notes become the committed ones. It calls no
// listener, so storing is up to the caller. The nudge totals must go, since they count from the
// previous committed notes and would be applied twice.
void FreePianoRollModel::TakeOverEdit(bool inTakeRange)
{
    if (!mEditing)
        return;
    mCommitted = mWorking;
    if (inTakeRange)
        mSelection = mPending;
    mEditing = false;
    mNudge = {};
}

// Stores the notes first and shows them second; either callback may be unset.
void FreePianoRollModel::CommitNotes(const FreePianoRollNoteList& inNotes)
{
    if (mOnCommit)
        mOnCommit(inNotes);
    if (mOnNotesChanged)
        mOnNotesChanged(inNotes);
}

// The sounding pitch is derived anew from the base pitch each time, never from the last snapped
// one, so switching scales back and forth doesn't make notes drift. The result also goes out
// through CommitNotes.
void FreePianoRollModel::SnapToScaleAndCommit()
{
    FreePianoRollNoteList& notes = Current();
    for (FreePianoRollNote& note : notes)
        note.mPitch = SnapPitchToScale(note.mBasePitch, mScaleIndex, mScaleMode);
    CommitNotes(notes);
}

void FreePianoRollModel::NotifyRange(const FreePianoRollRange& inRange)
{
    if (mOnRange)
        mOnRange(inRange);
}

// Points the keyboard nudge at the first selected committed note and clears its totals. The anchor
// is an index, so this has to follow whatever reorders the notes or changes the selection; NudgeBy
// does nothing while the anchor is negative.
void FreePianoRollModel::UpdateFirstSelected()
{
    mNudge = {};
    for (uint32_t i = 0; i < mCommitted.mCount; ++i)
        if (mCommitted[i].IsSelected())
        {
            mNudge.mAnchor = int32_t(i);
            mNudge.mAnchorFraction = BeatFraction(mCommitted[i].mStart);
            break;
        }
    mNudge.mOnGrid = mNudge.mAnchorFraction == 0.0f;
}

void FreePianoRollModel::SetScale(int32_t inIndex, int32_t inMode)
{
    mScaleIndex = inIndex;
    mScaleMode = inMode;
    SnapToScaleAndCommit();
}

// Takes notes in from outside and tells mOnNotesChanged but not mOnCommit, so they aren't handed
// back for storing. The selection, the range and any running edit are dropped.
void FreePianoRollModel::ReceiveNotes(const FreePianoRollNoteList& inNotes)
{
    mCommitted = inNotes;
    DeselectAll(mCommitted);
    mSelection = mPending = {};
    NotifyRange(mSelection);
    mEditing = false;
    ResetPress();
    if (mOnNotesChanged)
        mOnNotesChanged(mCommitted);
    NotifyRange(mSelection);
}

// Unlike ReceiveNotes, this is an edit of the roll: the notes are sorted, snapped to the scale and
// stored through mOnCommit.
void FreePianoRollModel::ReplaceNotes(const FreePianoRollNoteList& inNotes)
{
    mCommitted = inNotes;
    mRangePreview = false;
    mEditing = false;
    SortAndTrim(mCommitted, mTrackMaxLength);
    ResetPress();
    SnapToScaleAndCommit();
}

void FreePianoRollModel::DeselectAll(FreePianoRollNoteList& ioNotes)
{
    for (FreePianoRollNote& note : ioNotes)
        note.SetSelected(false);
}

// Grows the range until it covers the selected notes. Callers may pass an inverted range as an
// empty seed; if it is still inverted at the end, nothing was selected and the default range is
// returned.
FreePianoRollRange FreePianoRollModel::WidenOverSelection(FreePianoRollRange inRange) const
{
    for (const FreePianoRollNote& note : Current())
        if (note.IsSelected())
        {
            inRange.mStart = std::min(inRange.mStart, note.mStart);
            inRange.mEnd = std::max(inRange.mEnd, note.End());
        }
    if (inRange.mStart > inRange.mEnd)
        inRange = {};
    return inRange;
}

// Needed after sorting, since the hovered index may then point at a different note.
void FreePianoRollModel::ResetPress()
{
    mDownBeat = mDownRow = 0.0f;
    mHoveredIndex = -1;
}

void FreePianoRollModel::SetTrackLength(uint32_t inLength)
{
    mTrackLength = inLength;
    if (mOnTrackLength)
        mOnTrackLength(inLength);
}

// Finds the first committed note under the point and chooses the drag mode that Press and Drag
// will use. A note's end is exclusive, so of two touching notes the later one is hit at the
// border. Returns the MIDI note of the row.
int32_t FreePianoRollModel::HoverTest(float inBeat, float inRow, Modifiers inMods, float inPxPerBeat, float inScale)
{
    const int32_t rowIndex = int32_t(std::floor(inRow));
    mHoveredIndex = -1;
    for (uint32_t i = 0; i < mCommitted.mCount; ++i)
    {
        const FreePianoRollNote& note = mCommitted[i];
        if (uint8_t(int32_t(note.mPitch) - mMinMidiNote) == uint8_t(rowIndex) && note.mStart <= inBeat &&
            inBeat < note.End())
        {
            mHoveredIndex = int32_t(i);
            break;
        }
    }
    if (mHoveredIndex >= 0)
    {
        const FreePianoRollNote& note = mCommitted[size_t(mHoveredIndex)];
        if (note.mLength == 0.0f)
            ;
        else if (inMods.mCmd)
            mDragMode = kVelocity;
        else if (inMods.mShift)
            mDragMode = kShiftClick;
        else
        {
            const float width = note.mLength * inPxPerBeat;
            // Each edge zone is 30% of the note, at most 15 scaled pixels. At scale 1 a note 100
            // pixels wide resizes in its outer 15 on either side; one of 20 pixels has zones of 6
            // and keeps 8 in the middle for moving.
            const float edge = std::min(0.3f * width, 15.0f * inScale);
            const float dx = (inBeat - note.mStart) * inPxPerBeat;
            mDragMode = dx < edge ? kResizeStart : dx < width - edge ? kMove : kResizeEnd;
        }
    }
    else if (mDragMode != kRubberBand)
        mDragMode = kNone;
    return int32_t(inRow) + mMinMidiNote;
}

// Starts a gesture: settles the selection by what is under the pointer, then opens the edit. An
// earlier edit, such as keyboard nudges, is taken over first so that its result isn't lost.
void FreePianoRollModel::Press(float inBeat, float inRow, Modifiers inMods, float inPxPerBeat, float inScale)
{
    TakeOverEdit(true);
    HoverTest(inBeat, inRow, inMods, inPxPerBeat, inScale);
    mDownBeat = inBeat;
    mDownRow = inRow;
    for (FreePianoRollNote& note : mCommitted)
        note.mFlags = uint8_t(note.mFlags & FreePianoRollNote::kSelected);
    if (mHoveredIndex < 0)
    {
        const float m = std::round(inBeat);
        if (inMods.mShift)
        {
            // Shift on empty space stretches a collapsed range to the clicked beat, otherwise it
            // moves the nearer edge: in 4..8 a click at 5 makes 5..8 and one at 7 makes 4..7. A
            // tie moves the end.
            if (mSelection.mStart == mSelection.mEnd)
                mSelection = {std::min(mSelection.mStart, m), std::max(mSelection.mStart, m)};
            else if (std::fabs(m - mSelection.mStart) < std::fabs(m - mSelection.mEnd))
                mSelection.mStart = m;
            else
                mSelection.mEnd = m;
            mSelection.mStart = std::max(mSelection.mStart, 0.0f);
            // Widened again so that the moved edge can't cut through a selected note.
            mSelection = WidenOverSelection(mSelection);
            NotifyRange(mSelection);
        }
        else
        {
            DeselectAll(mCommitted);
            mSelection = mPending = {m, m};
            NotifyRange(mSelection);
        }
    }
    else if (FreePianoRollNote& note = mCommitted[size_t(mHoveredIndex)]; note.IsSelected())
    {
        // A click on a selected note without shift leaves the selection alone, so the whole group
        // can be dragged.
        if (mDragMode == kShiftClick && inMods.mShift)
        {
            note.SetSelected(false);
            mHoveredIndex = -1;
            // An inverted seed, so that the range shrinks to the notes still selected.
            FreePianoRollRange range{float(mTrackMaxLength) + 1.0f, -1.0f};
            mSelection = WidenOverSelection(range);
            NotifyRange(mSelection);
        }
    }
    else if (inMods.mShift)
    {
        note.SetSelected(true);
        if (mSelection.mStart == mSelection.mEnd)
            mSelection = {note.mStart, note.End()};
        NotifyRange(mSelection);
    }
    else
    {
        DeselectAll(mCommitted);
        mSelection = mPending = {};
        NotifyRange(mSelection);
        note.SetSelected(true);
        mSelection = {note.mStart, note.End()};
        NotifyRange(mSelection);
    }
    mEditing = true;
    mRangePreview = mDragMode == kMove;
    // Copied only after the selection flags have settled, so that the working notes start out
    // equal to the committed ones.
    mWorking = mCommitted;
    if (mOnNotesChanged)
        mOnNotesChanged(mCommitted);
}

// Changes of up to one beat pass through unsnapped. Once the pointer has gone further, snapping
// stays on until Release, even on the way back: 0.4 is raw at first, but snapped after a 1.3. The
// fine mode bypasses the grid.
float FreePianoRollModel::ResizeDelta(float inDelta, float inFraction)
{
    if (!mSnapEngaged && std::fabs(inDelta) <= 1.0f)
        return inDelta;
    mSnapEngaged = true;
    return mFineDrag ? inDelta : SnapDeltaToGrid(inDelta, inFraction);
}

float FreePianoRollModel::MoveDelta(float inDelta, float inFraction)
{
    bool snap = true;
    if (mSnapEngaged)
        snap = true;
    else if (std::fabs(inDelta) > 1.0f)
        mSnapEngaged = true;
    else if (std::fabs(inDelta) >= 0.2f)
        snap = false;
    return snap && !mFineDrag ? SnapDeltaToGrid(inDelta, inFraction) : inDelta;
}

bool FreePianoRollModel::Drag(float inBeat, float inRow, float inDyPixels, float inHeight, Modifiers inMods)
{
    // Each call starts over from the committed notes and applies the whole distance since the
    // press, so repeated calls don't add up and notes cut on the way recover.
    mWorking = mCommitted;
    const float dx = inBeat - mDownBeat, dy = inRow - mDownRow;
    mFineDrag = inMods.mCmd;
    bool edited = false;
    if (!inMods.mCtrl)
    {
        switch (mDragMode)
        {
        case kResizeStart:
            if (mHoveredIndex >= 0)
                ResizeSelectedStart(dx);
            edited = true;
            break;
        case kResizeEnd:
            ResizeSelectedEnd(dx, true);
            edited = true;
            break;
        case kMove:
            if (inMods.mAlt)
            {
                // Each copy is appended while still selected and then moves; its original is
                // deselected and stays. The count is fixed beforehand so that the loop doesn't
                // reach the copies. When the list fills up, the remaining originals stay selected
                // and are moved themselves.
                const uint32_t sources = mCommitted.mCount;
                for (uint32_t i = 0; i < sources && mWorking.mCount < kFreePianoRollCapacity; ++i)
                    if (mWorking[i].IsSelected())
                    {
                        mWorking.Append(mWorking[i]);
                        mWorking[i].SetSelected(false);
                    }
            }
            // The cast drops fractions, so pitch changes only after a full row: 0.9 is still 0.
            edited = MoveSelected(dx, int32_t(dy));
            break;
        case kVelocity:
            if (mWorking.mCount > 0 && inHeight > 0.0f)
            {
                const float px = std::round(inDyPixels);
                // The full 127 steps take 5% of the height: at 400 pixels that is 20, so 4 pixels
                // up (negative) gives 25. The result is held at 1 or above, as velocity 0 means
                // note-off in MIDI.
                const int32_t delta = int32_t(-px * 127.0f / (0.05f * inHeight));
                for (FreePianoRollNote& note : mWorking)
                    if (note.IsSelected())
                        note.mVelocity = uint8_t(std::clamp(int32_t(note.mVelocity) + delta, 1, 127));
            }
            edited = true;
            break;
        default:
        {
            mDragMode = kRubberBand;
            mRangePreview = true;
            const float bandBeat = std::min(inBeat, mDownBeat), bandRow = std::min(inRow, mDownRow);
            const float bandWidth = std::fabs(mDownBeat - inBeat), bandHeight = std::fabs(mDownRow - inRow);
            mBand[0] = bandBeat;
            mBand[1] = bandRow;
            mBand[2] = bandWidth;
            mBand[3] = bandHeight;
            // The flags toggle on a fresh copy, so a note that the band leaves again gets its old
            // state back. Overlap must be more than zero in both directions; touching an edge
            // doesn't count.
            for (FreePianoRollNote& note : mWorking)
            {
                const float row = float(int32_t(note.mPitch) - mMinMidiNote);
                const bool beats = std::min(note.End(), bandBeat + bandWidth) - std::max(note.mStart, bandBeat) > 0.0f;
                const bool rows = std::min(row + 1.0f, bandRow + bandHeight) - std::max(row, bandRow) > 0.0f;
                if (beats && rows)
                    note.SetSelected(!note.IsSelected());
            }
            // The band is rounded to beats and joined with an existing range: 2.3..5.6 becomes
            // 2..6, and with a range of 1..3 it becomes 1..6.
            FreePianoRollRange pending{std::round(bandBeat), std::round(bandBeat + bandWidth)};
            if (mSelection.mStart != mSelection.mEnd)
                pending = {std::min(pending.mStart, mSelection.mStart), std::max(pending.mEnd, mSelection.mEnd)};
            pending.mStart = std::max(pending.mStart, 0.0f);
            mPending = WidenOverSelection(pending);
            NotifyRange(mPending);
            edited = true;
            break;
        }
        }
    }
    // A drag only shows its result; storing waits for Release.
    if (mOnNotesChanged)
        mOnNotesChanged(mWorking);
    return edited;
}

void FreePianoRollModel::ResizeSelectedStart(float inDelta)
{
    // The grabbed note sets the snapped distance for the whole selection, so other notes keep
    // their own offsets to the grid. Its committed start is used because the distance counts from
    // the press.
    const float d = ResizeDelta(inDelta, BeatFraction(mCommitted[size_t(mHoveredIndex)].mStart));
    FreePianoRollNoteList& notes = Current();
    for (uint32_t i = 0; i < notes.mCount; ++i)
    {
        FreePianoRollNote& note = notes[i];
        if (!note.IsSelected())
            continue;
        // Start and length change by opposite amounts, so the end stays put. The start stops at 0
        // and the length at 0.1: for a note at 2 of length 1, -3 becomes -2 (0, length 3) and 0.95
        // becomes 0.9 (2.9, length 0.1).
        const float limited = note.mStart + d < 0.0f ? -note.mStart : d;
        const float r = note.mLength - d < 0.1f ? note.mLength - 0.1f : limited;
        note.mStart += r;
        note.mLength -= r;
        ResolveOverlaps(notes, i);
    }
}

void FreePianoRollModel::ResizeSelectedEnd(float inDelta, bool inResolve)
{
    // A keyboard nudge may have no hovered note; the fraction is then 0.
    const float fraction = mHoveredIndex >= 0 ? BeatFraction(mCommitted[size_t(mHoveredIndex)].End()) : 0.0f;
    const float d = ResizeDelta(inDelta, fraction);
    FreePianoRollNoteList& notes = Current();
    for (uint32_t k = notes.mCount; k-- > 0;)
    {
        FreePianoRollNote& note = notes[k];
        if (!note.IsSelected())
            continue;
        float e = std::min(float(mTrackMaxLength) - note.mStart, d);
        // Shortening stops at a length of 0.1: a length of 1 with a delta of -2 changes by -0.9.
        if (d < 0.1f - note.mLength)
            e = 0.1f - note.mLength;
        note.mLength += e;
        if (inResolve)
            ResolveOverlaps(notes, k);
    }
}

// Moves the selected notes by one common distance, so their pattern in time is kept. The hovered
// note is the anchor for snapping; without one the first selected note serves. Returns false when
// neither exists.
bool FreePianoRollModel::MoveSelected(float inBeats, int32_t inRows)
{
    FreePianoRollNoteList& notes = Current();
    if (mHoveredIndex < 0)
        for (uint32_t i = 0; i < notes.mCount; ++i)
            if (notes[i].IsSelected())
            {
                mHoveredIndex = int32_t(i);
                break;
            }
    if (mHoveredIndex < 0 || uint32_t(mHoveredIndex) >= notes.mCount)
        return false;
    const float committedStart =
        uint32_t(mHoveredIndex) < mCommitted.mCount ? mCommitted[size_t(mHoveredIndex)].mStart : 0.0f;
    const float beats = MoveDelta(inBeats, BeatFraction(committedStart));
    const FreePianoRollNote& anchor = notes[size_t(mHoveredIndex)];
    // The note closest to a border limits the whole group: with notes starting at 1 and 5, a move
    // of -3 becomes -1 for both. Rows are limited in the same way by the roll's lowest and highest
    // pitch.
    float beatMin = -anchor.mStart, beatMax = float(mTrackMaxLength) - anchor.End();
    int32_t rowMin = mMinMidiNote - anchor.mPitch, rowMax = mMinMidiNote + int32_t(mRows) - 1 - anchor.mPitch;
    for (const FreePianoRollNote& note : notes)
        if (note.IsSelected())
        {
            beatMin = std::max(beatMin, -note.mStart);
            beatMax = std::min(beatMax, float(mTrackMaxLength) - note.End());
            rowMin = std::max(rowMin, mMinMidiNote - int32_t(note.mPitch));
            rowMax = std::min(rowMax, mMinMidiNote + int32_t(mRows) - 1 - int32_t(note.mPitch));
        }
    int32_t rows = std::min(inRows, rowMax);
    if (rowMin > inRows)
        rows = rowMin;
    const float moved = beats < beatMin ? beatMin : std::min(beatMax, beats);
    for (FreePianoRollNote& note : notes)
        if (note.IsSelected())
        {
            note.mStart += moved;
            // The base pitch moves and the shown pitch is snapped from it, so moving through a
            // scale loses nothing of the unsnapped pitch.
            note.mBasePitch = uint8_t(std::clamp(int32_t(note.mBasePitch) + rows, 0, 127));
            note.mPitch = SnapPitchToScale(note.mBasePitch, mScaleIndex, mScaleMode);
        }
    // A separate pass after all the moves; otherwise a note could be cut against a neighbour that
    // is about to move away.
    for (uint32_t i = 0; i < notes.mCount; ++i)
        if (notes[i].IsSelected())
            ResolveOverlaps(notes, i);
    // Counted from the selection at the press, as the distance is the total one.
    mPending = {mSelection.mStart + moved, mSelection.mEnd + moved};
    NotifyRange(mPending);
    return true;
}

// Settles overlaps of one note with others of the same pitch. Unselected notes give way to it,
// while it gives way to selected ones. Its start and length are read anew for each neighbour
// because an earlier one may have changed them.
void FreePianoRollModel::ResolveOverlaps(FreePianoRollNoteList& ioNotes, uint32_t inIndex)
{
    if (inIndex >= ioNotes.mCount)
        return;
    FreePianoRollNote& n = ioNotes[inIndex];
    for (uint32_t j = 0; j < ioNotes.mCount; ++j)
    {
        FreePianoRollNote& m = ioNotes[j];
        if (j == inIndex || m.mPitch != n.mPitch || !(m.mLength > 0.0f) || !(n.mLength > 0.0f))
            continue;
        const float s = n.mStart, t = m.mStart;
        if (!(t < s + n.mLength && t + m.mLength > s))
            continue;
        if (!m.IsSelected())
        {
            // For a note of 2..3, an unselected one of 1..2.5 is cut to length 1. One starting at
            // 1.95 would keep less than 0.1 and is deleted, as is one starting inside, at 2.5.
            if (t + 0.1f > s)
                MarkDeleted(m, mTrackMaxLength);
            else
                m.mLength = s - t;
        }
        else if (t > s)
            n.mLength = t - s;
        else
        {
            // Keeps the end and moves the start behind the other note: 2..3 against 1..2.5 becomes
            // 2.5..3. If the other note covers it entirely, the length falls to zero or below and
            // the remaining neighbours are skipped.
            const float end = n.End();
            n.mStart = t + m.mLength;
            n.mLength = end - n.mStart;
        }
    }
}

// Ends the gesture and stores its result if the pointer really moved, so a plain click commits
// nothing. Returns whether something was stored.
bool FreePianoRollModel::Release(float inBeat, float inRow)
{
    mSnapEngaged = false;
    mEditing = false;
    mRangePreview = false;
    // Taken before commitWorking, whose ResetPress sets the press point to zero.
    const float dx = inBeat - mDownBeat, dy = inRow - mDownRow;
    bool committed = false;
    const auto commitWorking = [&] {
        mCommitted = mWorking;
        SortAndTrim(mCommitted, mTrackMaxLength);
        ResetPress();
        SnapToScaleAndCommit();
        committed = true;
    };
    switch (mDragMode)
    {
    case kResizeStart:
    case kResizeEnd:
        if (dx != 0.0f)
            commitWorking();
        break;
    case kMove:
        if (dx != 0.0f || int32_t(dy) != 0)
        {
            commitWorking();
            // The range may reach past the track where the notes themselves don't, so it is cut to
            // the track here.
            mSelection = {std::max(mPending.mStart, 0.0f), std::min(float(mTrackMaxLength), mPending.mEnd)};
            NotifyRange(mSelection);
        }
        break;
    case kRubberBand:
        mSelection = mPending;
        // Only selection flags changed, so order and pitches stand and no sorting is needed. The
        // mode is reset by hand because HoverTest keeps a rubber band over empty space.
        mCommitted = mWorking;
        CommitNotes(mCommitted);
        committed = true;
        mDragMode = kNone;
        break;
    case kVelocity:
        if (dy != 0.0f)
        {
            mCommitted = mWorking;
            CommitNotes(mCommitted);
            committed = true;
        }
        break;
    default: break;
    }
    UpdateFirstSelected();
    return committed;
}

// Deletes the note under the pointer or, on empty space, puts a selected note of one beat there.
// Pitches outside the scale or outside 0..127 add nothing.
void FreePianoRollModel::DoubleClick(float inBeat, float inRow, float inPitchRow, Modifiers inMods,
                                     float inPxPerBeat, float inScale)
{
    HoverTest(inBeat, inRow, inMods, inPxPerBeat, inScale);
    if (mHoveredIndex >= 0)
    {
        FreePianoRollNoteList& notes = Current();
        if (uint32_t(mHoveredIndex) < notes.mCount)
            MarkDeleted(notes[size_t(mHoveredIndex)], mTrackMaxLength);
        SortAndTrim(notes, mTrackMaxLength);
        ResetPress();
        SnapToScaleAndCommit();
    }
    else
    {
        const int32_t pitch = int32_t(float(mMinMidiNote) + inPitchRow);
        if (IsInScale(pitch, mScaleIndex) && pitch >= 0 && pitch <= 127)
        {
            // The new note fills the whole beat: a click at 3.7 gives cell 3, and a note of that
            // pitch starting at 3.5 is removed first. The removal comes before the capacity test.
            const float cell = std::floor(inBeat);
            for (FreePianoRollNote& note : mCommitted)
                if (std::floor(note.mStart) == cell && note.mPitch == pitch)
                    MarkDeleted(note, mTrackMaxLength);
            SortAndTrim(mCommitted, mTrackMaxLength);
            SnapToScaleAndCommit();
            if (!mCommitted.IsFull())
            {
                FreePianoRollNote note;
                note.mStart = cell;
                note.mLength = 1.0f;
                note.mPitch = note.mBasePitch = uint8_t(pitch);
                note.mVelocity = 100;
                note.mFlags = FreePianoRollNote::kSelected;
                mCommitted.Append(note);
                mSelection = mPending = {cell, cell + 1.0f};
                NotifyRange(mSelection);
            }
        }
        // The new note was appended at the end, so the list is sorted again before
        // UpdateFirstSelected looks up the anchor's index.
        SortAndTrim(Current(), mTrackMaxLength);
        ResetPress();
        SnapToScaleAndCommit();
    }
    mEditing = false;
    UpdateFirstSelected();
    CommitNotes(mCommitted);
}

} // namespace Corvane::JuceCorvaneLib
