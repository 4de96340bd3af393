#pragma once
// The note grid of the step piano roll and its editing operations: rows (pitches, row 0 the
// highest) by steps of 32-bit floats, row-major; a note is its length in steps at its start cell
// (every other cell 0; NaN counts as empty). Two more grids of the same layout hold a first and a
// second parameter per cell, written into every cell a note covers. The edit state of a gesture
// (edited cell, pending offsets and lengths, selection) lives here too, so that the operations can
// keep it in line.
// Threads: message thread.

#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct PianoRollCell
{
    int32_t mRow = -1;
    int32_t mStep = -1;
    bool IsSet() const { return !(mRow == -1 && mStep == -1); }
    bool operator==(const PianoRollCell& inOther) const { return mRow == inOther.mRow && mStep == inOther.mStep; }
    bool operator!=(const PianoRollCell& inOther) const { return !(*this == inOther); }
};

struct PianoRollGridOptions
{
    bool mStepEdit = true;          // "enable-step-edit"
    bool mResetParam2 = true;       // "reset-param2"
    bool mMultiSelect = false;      // "multi-select"
    bool mFreeDraw = false;         // "free-draw"
    float mParam1Default = 0.0f;    // "param1-default-val"
    float mParam2Default = 0.0f;    // "param2-default-val"
    uint32_t mMaxStepsPerColumn = 0;   // "max-steps-per-column" (rows when not given)
};

class PianoRollGrid
{
public:
    PianoRollGrid(uint32_t inRows, uint32_t inSteps);

    uint32_t Rows() const { return mRows; }
    uint32_t Steps() const { return mSteps; }
    bool Inside(int64_t inRow, int64_t inStep) const;
    size_t Index(int32_t inRow, int32_t inStep) const { return size_t(inRow) * mSteps + size_t(inStep); }
    // The note grid's value (NaN read as 0).
    float Length(int32_t inRow, int32_t inStep) const;

    // The start of the note that covers the cell, or -1.
    int32_t FindNoteStart(int32_t inRow, int32_t inStep) const;
    // Whether the column holds as many notes as a column may.
    bool IsColumnFull(int32_t inStep) const;
    bool AddNote(int32_t inRow, int32_t inStep);
    bool DeleteNote(int32_t inRow, int32_t inStep, bool inUpdateSelection);
    // inLength 0: the note's own length.
    bool MoveNote(int32_t inRow, int32_t inStep, int32_t inNewRow, int32_t inNewStep, bool inCopy, float inLength);
    bool SetNoteEnd(int32_t inRow, int32_t inStart, int32_t inLastStep);
    std::pair<bool, float> SetNoteEndHalfStep(int32_t inRow, int32_t inStart, float inEndPosition);
    bool MoveNoteStart(int32_t inRow, int32_t inOldStart, int32_t inNewStart);
    void SelectNotesInRect(uint32_t inFirstColumn, uint32_t inFirstRow, uint32_t inColumns, uint32_t inRowCount);
    // The first parameter of the note at the cell moved by inDelta from its drag-start value,
    // within 0..1, into every cell it covers (the grid given: first or second parameter).
    bool ChangeParam(std::vector<float>& ioGrid, float& ioStartValue, int32_t inRow, int32_t inStep, float inDelta);
    // Back to no edited note: offsets and both lengths 0.
    void ClearEdit();

    PianoRollGridOptions mOptions;
    bool mHasParam1 = false;
    bool mHasParam2 = false;
    // The note number of the first parameter's scale in free-draw mode (GetNoteCount).
    int32_t mNoteCount = 127;
    std::vector<float> mNotes;
    std::vector<float> mParam1;
    std::vector<float> mParam2;

    // ---- edit state ----
    PianoRollCell mEdited;
    int32_t mStepOffset = 0;
    int32_t mEndOffset = 0;
    int32_t mRowOffset = 0;
    float mPressLength = 0.0f;
    float mEditedLength = 0.0f;
    PianoRollCell mSelected;
    PianoRollCell mLastTouched;
    float mParam1Start = -1.0f;
    float mParam2Start = -1.0f;
    std::vector<PianoRollCell> mSelection;

private:
    void ClearParams(int32_t inRow, int32_t inFrom, int32_t inTo);
    const uint32_t mRows;
    const uint32_t mSteps;
};

} // namespace Corvane::JuceCorvaneLib
