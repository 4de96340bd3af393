// The keyboard commands and slots of the free piano roll's model: selection, clipboard,
// duplicate, nudges, clear, legato, apply scale and transpose.
#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollModel.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Takes over an edit in progress without its range, since the range is measured anew from all the
// notes.
void FreePianoRollModel::SelectAll()
{
    TakeOverEdit(false);
    // Both ends start inverted so that the first note replaces them: notes at 2..3 and 5..6.5 give
    // 2..6.5. With no notes the inverted pair must not escape, hence the default range below.
    FreePianoRollRange range{float(mTrackMaxLength) + 1.0f, -1.0f};
    for (FreePianoRollNote& note : mCommitted)
    {
        note.SetSelected(true);
        range.mStart = std::min(range.mStart, note.mStart);
        range.mEnd = std::max(range.mEnd, note.End());
    }
    mSelection = mCommitted.mCount == 0 ? FreePianoRollRange{} : range;
    NotifyRange(mSelection);
    UpdateFirstSelected();
    if (mOnNotesChanged)
        mOnNotesChanged(mCommitted);
}

// Starts are stored relative to the range, not to the first note, so that a leading gap survives:
// with a range of 4..8 a note at 5 is kept as 1. The span is kept beside the notes because the
// range may be wider than they are.
void FreePianoRollModel::CopySelection()
{
    const FreePianoRollRange range = mEditing ? mPending : mSelection;
    mClipboard.mCount = 0;
    for (const FreePianoRollNote& note : Current())
        if (note.IsSelected())
        {
            FreePianoRollNote copy = note;
            copy.mStart -= range.mStart;
            mClipboard.Append(copy);
        }
    mClipboardSpan = range.mEnd - range.mStart;
}

// The copy has to come first, as the deletion also collapses the range that the copy measures
// from. The nudge anchor is an index into the notes and is looked up again afterwards.
void FreePianoRollModel::Cut()
{
    CopySelection();
    DeleteSelected();
    UpdateFirstSelected();
}

void FreePianoRollModel::DeleteSelected()
{
    if (mEditing)
    {
        // The edit is dropped here rather than taken over: the deletion works on the committed
        // notes.
        mEditing = false;
        mNudge = {};
    }
    for (FreePianoRollNote& note : mCommitted)
        if (note.IsSelected())
            MarkDeleted(note, mTrackMaxLength);
    SortAndTrim(mCommitted, mTrackMaxLength);
    ResetPress();
    SnapToScaleAndCommit();
    // The range collapses to its start, which becomes the insertion point of the next Paste.
    mSelection = mPending = {mSelection.mStart, mSelection.mStart};
    NotifyRange(mSelection);
    CommitNotes(mCommitted);
}

// Inserts the clipboard at the start of the current range. The old notes are deselected first, so
// ResolveOverlaps cuts or deletes them in favour of the pasted ones, which still carry their
// selected flag.
void FreePianoRollModel::Paste(bool inDeselectAfter)
{
    const float at = mEditing ? mPending.mStart : mSelection.mStart;
    TakeOverEdit(true);
    DeselectAll(mCommitted);
    mSelection = mPending = {at, at};
    NotifyRange(mSelection);
    for (const FreePianoRollNote& source : mClipboard)
    {
        if (mCommitted.IsFull())
            break;
        FreePianoRollNote note = source;
        note.mStart += at;
        // The first copy that would start at or past the end of the track ends the paste: at 30 in
        // a track of 32, a note stored at 0 goes in and one stored at 2 stops the loop.
        if (!(note.mStart < float(mTrackMaxLength)))
            break;
        // Snapped again from the base pitch, because the scale may have changed since the copy.
        note.mPitch = SnapPitchToScale(note.mBasePitch, mScaleIndex, mScaleMode);
        mCommitted.Append(note);
        ResolveOverlaps(mCommitted, mCommitted.mCount - 1);
    }
    SortAndTrim(mCommitted, mTrackMaxLength);
    ResetPress();
    SnapToScaleAndCommit();
    if (inDeselectAfter)
    {
        DeselectAll(mCommitted);
        mSelection = mPending = {mSelection.mEnd, mSelection.mEnd};
        NotifyRange(mSelection);
    }
    CommitNotes(mCommitted);
    // The range covers the copied span, gaps included: a range of 4..8 pasted at 8 leaves 8..12. A
    // further Duplicate therefore lands at 12, directly behind.
    mSelection.mEnd = mSelection.mStart + mClipboardSpan;
}

// With a selection, copies its range directly behind itself. Without one, it selects everything,
// copies the whole track length and doubles that length up to the maximum: a length of 8 in a
// track of at most 32 puts the copies at 8 and makes the length 16.
void FreePianoRollModel::Duplicate()
{
    const uint32_t length = mTrackLength;
    uint32_t newLength = length;
    bool deselectAfter = false;
    if (mCommitted.AnySelected())
    {
        mSelection = WidenOverSelection({std::max(mSelection.mStart, 0.0f), mSelection.mEnd});
        NotifyRange(mSelection);
    }
    else
    {
        for (FreePianoRollNote& note : mCommitted)
            note.SetSelected(true);
        mSelection = {0.0f, float(length)};
        newLength = std::min(2 * length, mTrackMaxLength);
        deselectAfter = true;
    }
    CopySelection();
    // Paste inserts at the range's start, so the start moves to the end, but not before
    // CopySelection has read the full range.
    mSelection.mStart = mSelection.mEnd;
    Paste(deselectAfter);
    if (newLength >= 1 && newLength <= mTrackMaxLength)
        SetTrackLength(newLength);
}

// Presses add up in mNudge as totals counted from the committed notes. Each press rebuilds the
// working notes from the committed ones and applies the totals, so a neighbour cut by one step is
// whole again after the next. The edit stays open until TakeOverEdit or another operation ends it.
bool FreePianoRollModel::NudgeBy(Arrow inArrow, bool inShift, bool inCmd)
{
    if (mNudge.mAnchor < 0 || uint32_t(mNudge.mAnchor) >= mCommitted.mCount)
        return false;
    Nudge next = mNudge;
    const bool right = inArrow == Arrow::kRight;
    switch (inArrow)
    {
    case Arrow::kUp: next.mRows += inShift ? 12 : 1; break;
    case Arrow::kDown: next.mRows -= inShift ? 12 : 1; break;
    case Arrow::kLeft:
    case Arrow::kRight:
        if (inShift)
            next.mLength += (right ? 1.0f : -1.0f) * (inCmd ? 0.025f : 1.0f);
        else if (inCmd)
        {
            next.mBeats += right ? 0.025f : -0.025f;
            next.mAnchorFraction = BeatFraction(mCommitted[size_t(next.mAnchor)].mStart + next.mBeats);
            next.mOnGrid = next.mAnchorFraction == 0.0f;
        }
        else if (next.mAnchorFraction == 0.0f)
        {
            next.mBeats += right ? 1.0f : -1.0f;
            next.mOnGrid = true;
        }
        else
        {
            // An anchor off the grid alternates between a beat line and its own offset. With a
            // start of 2.25 and a fraction of 0.25, right adds 0.75 (3.0) and then 0.25 (3.25);
            // left takes 0.25 (2.0) and then 0.75 (1.25).
            const float v = next.mAnchorFraction;
            if (right)
                next.mBeats += next.mOnGrid ? v : 1.0f - v;
            else
                next.mBeats -= next.mOnGrid ? 1.0f - v : v;
            next.mOnGrid = !next.mOnGrid;
        }
        break;
    }
    const FreePianoRollNoteList before = mWorking;
    mWorking = mCommitted;
    mEditing = true;
    // The step is already exact, so the fine mode keeps MoveDelta from snapping it a second time.
    mFineDrag = true;
    // Overlaps are left to MoveSelected, which resolves them once the notes are at their final
    // place.
    ResizeSelectedEnd(next.mLength, false);
    MoveSelected(next.mBeats, next.mRows);
    SortAndTrim(mWorking, mTrackMaxLength);
    mDownBeat = mDownRow = 0.0f;
    SnapToScaleAndCommit();
    // A press that changes nothing, such as one against the edge of the track, is not added to the
    // totals. Otherwise the opposite key would first have to undo the blocked steps.
    if (!mWorking.SameNotes(before))
        mNudge = next;
    mFineDrag = false;
    CommitNotes(mWorking);
    return true;
}

void FreePianoRollModel::Clear()
{
    TakeOverEdit(true);
    mCommitted.mCount = 0;
    UpdateFirstSelected();
    CommitNotes(mCommitted);
}

// Stretches or shortens each selected note to the start of a later one, or to the track length
// when none follows. With nothing selected, all notes are selected first.
void FreePianoRollModel::Legato()
{
    TakeOverEdit(true);
    if (!mCommitted.AnySelected())
    {
        for (FreePianoRollNote& note : mCommitted)
            note.SetSelected(true);
        SetTrackLength(mTrackLength);
    }
    for (uint32_t i = 0; i < mCommitted.mCount; ++i)
    {
        FreePianoRollNote& note = mCommitted[i];
        if (!note.IsSelected())
            continue;
        int32_t target = -1;
        // A later selected note is preferred over a nearer unselected one: with selected notes at
        // 0 and 2 and an unselected one at 1, the first gets length 2. Notes of the same start are
        // passed over, so chords stretch together. Looking from i + 1 on relies on the list being
        // sorted by start.
        for (uint32_t j = i + 1; j < mCommitted.mCount && target < 0; ++j)
            if (mCommitted[j].mStart > note.mStart && mCommitted[j].IsSelected())
                target = int32_t(j);
        for (uint32_t j = i + 1; j < mCommitted.mCount && target < 0; ++j)
            if (mCommitted[j].mStart > note.mStart)
                target = int32_t(j);
        if (target >= 0)
            note.mLength = mCommitted[size_t(target)].mStart - note.mStart;
        else if (note.mStart < float(mTrackLength))
            note.mLength = float(mTrackLength) - note.mStart;
        ResolveOverlaps(mCommitted, i);
        SortAndTrim(mCommitted, mTrackMaxLength);
        ResetPress();
        SnapToScaleAndCommit();
    }
    CommitNotes(mCommitted);
    UpdateFirstSelected();
}

// Makes the snapped pitches the new base pitches, so a later change of scale starts from what is
// heard now and no longer from the pitches before snapping.
void FreePianoRollModel::ApplyScale()
{
    TakeOverEdit(true);
    for (FreePianoRollNote& note : mCommitted)
        note.mBasePitch = note.mPitch;
    CommitNotes(mCommitted);
    UpdateFirstSelected();
}

void FreePianoRollModel::Transpose(int32_t inSemitones)
{
    TakeOverEdit(true);
    // All or nothing: a single base pitch leaving the roll's rows stops the whole transposition.
    // With 24 rows from 48 the range is 48..71, so a note at 70 refuses +3.
    const bool fits = std::all_of(mCommitted.begin(), mCommitted.end(), [&](const FreePianoRollNote& note) {
        const int32_t pitch = int32_t(note.mBasePitch) + inSemitones;
        return pitch >= mMinMidiNote && pitch < mMinMidiNote + int32_t(mRows);
    });
    if (!fits)
        return;
    for (FreePianoRollNote& note : mCommitted)
    {
        note.mPitch = uint8_t(int32_t(note.mPitch) + inSemitones);
        note.mBasePitch = uint8_t(int32_t(note.mBasePitch) + inSemitones);
    }
    SnapToScaleAndCommit();
}

} // namespace Corvane::JuceCorvaneLib
