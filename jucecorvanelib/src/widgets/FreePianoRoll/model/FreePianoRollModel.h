#pragma once
// The editing model of the free piano roll, apart from its widget: the committed notes (as of the
// last finished gesture) and the working notes of the gesture in progress, the selection range,
// the drag modes and their snapping, the arrow-key nudges, the clipboard and the commands (clear,
// legato, duplicate, transpose, apply scale). Positions come in beats and rows (row 0 the bottom
// row, pitch minimum note + row). What leaves the model goes through the three callbacks: the
// notes to store (the "Data" parameter and the followers), the displayed range, and a new used
// track length.
// Threads: message thread.

#include "jucecorvanelib/src/widgets/FreePianoRoll/model/FreePianoRollNotes.h"

#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

struct FreePianoRollRange
{
    float mStart = 0.0f;
    float mEnd = 0.0f;
    bool operator==(const FreePianoRollRange& inOther) const
    {
        return mStart == inOther.mStart && mEnd == inOther.mEnd;
    }
};

class FreePianoRollModel
{
public:
    enum DragMode : int32_t
    {
        kNone = 0,
        kResizeStart = 1,
        kResizeEnd = 2,
        kMove = 3,
        kRubberBand = 4,
        kShiftClick = 5,
        kVelocity = 6,
    };
    struct Modifiers
    {
        bool mShift = false;
        bool mCtrl = false;   // ctrl or the right button: a drag edits nothing
        bool mAlt = false;
        bool mCmd = false;
    };
    struct Nudge
    {
        float mBeats = 0.0f;
        int32_t mRows = 0;
        float mLength = 0.0f;
        bool mOnGrid = true;
        int32_t mAnchor = -1;   // the first selected committed note
        float mAnchorFraction = 0.0f;
    };
    enum class Arrow
    {
        kUp,
        kDown,
        kLeft,
        kRight
    };

    FreePianoRollModel(uint32_t inRows, int32_t inMinMidiNote, uint32_t inTrackMaxLength);

    // ---- state ----
    const FreePianoRollNoteList& Current() const { return mEditing ? mWorking : mCommitted; }
    FreePianoRollNoteList& Current() { return mEditing ? mWorking : mCommitted; }
    FreePianoRollRange DisplayedRange() const { return mRangePreview ? mPending : mSelection; }

    // ---- shared operations ----
    // When a gesture or a nudge left working notes: they become the committed ones (with
    // inTakeRange the pending range becomes the selection).
    void TakeOverEdit(bool inTakeRange);
    void CommitNotes(const FreePianoRollNoteList& inNotes);
    // Every note of the current list snapped from its base pitch, then committed.
    void SnapToScaleAndCommit();
    void NotifyRange(const FreePianoRollRange& inRange);
    void UpdateFirstSelected();
    void SetScale(int32_t inIndex, int32_t inMode);
    // A new value of the "Data" parameter: every note deselected, the ranges and gesture reset.
    void ReceiveNotes(const FreePianoRollNoteList& inNotes);

    // ---- the mouse, in beats and rows ----
    // The hovered note and the drag mode a press there starts; the pitch under the point. inPxPerBeat
    // and inScale size the edge zones.
    int32_t HoverTest(float inBeat, float inRow, Modifiers inMods, float inPxPerBeat, float inScale);
    void Press(float inBeat, float inRow, Modifiers inMods, float inPxPerBeat, float inScale);
    // inDyPixels: the vertical move since the press, inHeight the roll's height (velocity drags).
    // Whether anything was edited.
    bool Drag(float inBeat, float inRow, float inDyPixels, float inHeight, Modifiers inMods);
    // Whether the release committed.
    bool Release(float inBeat, float inRow);
    void DoubleClick(float inBeat, float inRow, float inPitchRow, Modifiers inMods, float inPxPerBeat, float inScale);

    // ---- keys and commands ----
    void SelectAll();
    void CopySelection();
    void Cut();
    void DeleteSelected();
    void Paste(bool inDeselectAfter);
    void Duplicate();
    // False when there is no anchor (nothing selected).
    bool NudgeBy(Arrow inArrow, bool inShift, bool inCmd);
    void Clear();
    void Legato();
    void ApplyScale();
    void Transpose(int32_t inSemitones);
    // The notes of a file, already fitted: they replace every note.
    void ReplaceNotes(const FreePianoRollNoteList& inNotes);

    // ---- editing steps (public for their tests) ----
    void ResolveOverlaps(FreePianoRollNoteList& ioNotes, uint32_t inIndex);
    bool MoveSelected(float inBeats, int32_t inRows);
    void ResizeSelectedEnd(float inDelta, bool inResolve);
    void ResizeSelectedStart(float inDelta);
    // The drag rules: a resize is free within a beat until the drag once went further; a move
    // snaps small and large moves, and is free between 0.2 and 1 beat until it went further.
    float ResizeDelta(float inDelta, float inFraction);
    float MoveDelta(float inDelta, float inFraction);

    // ---- callbacks ----
    // The notes to store (CommitNotes); then the followers are shown them.
    std::function<void(const FreePianoRollNoteList&)> mOnCommit;
    // The notes the followers show (also after every commit).
    std::function<void(const FreePianoRollNoteList&)> mOnNotesChanged;
    std::function<void(const FreePianoRollRange&)> mOnRange;
    std::function<void(uint32_t)> mOnTrackLength;

    // ---- fields (the widget paints from them) ----
    const uint32_t mRows;
    const int32_t mMinMidiNote;
    const uint32_t mTrackMaxLength;
    FreePianoRollNoteList mCommitted;
    FreePianoRollNoteList mWorking;
    bool mEditing = false;
    FreePianoRollNoteList mClipboard;
    float mClipboardSpan = 0.0f;
    FreePianoRollRange mSelection;
    FreePianoRollRange mPending;
    bool mRangePreview = false;
    int32_t mHoveredIndex = -1;
    int32_t mDragMode = kNone;
    float mDownBeat = 0.0f;
    float mDownRow = 0.0f;
    bool mSnapEngaged = false;
    bool mFineDrag = false;
    Nudge mNudge;
    // beat, row (from the bottom), width in beats, height in rows
    float mBand[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t mTrackLength = 0;
    int32_t mScaleIndex = 0;
    int32_t mScaleMode = 0;

private:
    void DeselectAll(FreePianoRollNoteList& ioNotes);
    // The range widened over the selected notes of the current list; {0, 0} when it ends before it
    // starts.
    FreePianoRollRange WidenOverSelection(FreePianoRollRange inRange) const;
    void ResetPress();
    void SetTrackLength(uint32_t inLength);
};

} // namespace Corvane::JuceCorvaneLib
