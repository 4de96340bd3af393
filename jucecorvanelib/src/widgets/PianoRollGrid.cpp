#include "jucecorvanelib/src/widgets/PianoRollGrid.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

PianoRollGrid::PianoRollGrid(uint32_t inRows, uint32_t inSteps)
    : mNotes(size_t(inRows) * inSteps, 0.0f), mParam1(size_t(inRows) * inSteps, 0.0f),
      mParam2(size_t(inRows) * inSteps, 0.0f), mRows(inRows), mSteps(inSteps)
{
    mOptions.mMaxStepsPerColumn = inRows;
}

bool PianoRollGrid::Inside(int64_t inRow, int64_t inStep) const
{
    return inRow >= 0 && inStep >= 0 && inRow < int64_t(mRows) && inStep < int64_t(mSteps);
}

float PianoRollGrid::Length(int32_t inRow, int32_t inStep) const
{
    if (!Inside(inRow, inStep))
        return 0.0f;
    const float v = mNotes[Index(inRow, inStep)];
    return std::isnan(v) ? 0.0f : v;
}

int32_t PianoRollGrid::FindNoteStart(int32_t inRow, int32_t inStep) const
{
    if (!Inside(inRow, inStep))
        return -1;
    for (int32_t j = inStep; j >= 0; --j)
    {
        const float v = Length(inRow, j);
        if (v != 0.0f && v > float(inStep - j))
            return j;
    }
    return -1;
}

bool PianoRollGrid::IsColumnFull(int32_t inStep) const
{
    if (mOptions.mMaxStepsPerColumn >= mRows)
        return false;
    uint32_t count = 0;
    for (uint32_t r = 0; r < mRows; ++r)
        if (Length(int32_t(r), inStep) > 0.0f)
            ++count;
    return count >= mOptions.mMaxStepsPerColumn;
}

void PianoRollGrid::ClearParams(int32_t inRow, int32_t inFrom, int32_t inTo)
{
    for (int32_t s = std::max(inFrom, 0); s <= inTo && s < int32_t(mSteps); ++s)
    {
        if (mHasParam1)
            mParam1[Index(inRow, s)] = mOptions.mParam1Default;
        if (mHasParam2)
            mParam2[Index(inRow, s)] = mOptions.mParam2Default;
    }
}

bool PianoRollGrid::AddNote(int32_t inRow, int32_t inStep)
{
    if (!Inside(inRow, inStep))
        return false;
    if (FindNoteStart(inRow, inStep) >= 0)
        return true;
    float second = mOptions.mParam2Default;
    if (mOptions.mFreeDraw)
        for (uint32_t r = 0; r < mRows; ++r)
        {
            const size_t cell = Index(int32_t(r), inStep);
            if (mHasParam2 && Length(int32_t(r), inStep) > 0.0f)
                second = mParam2[cell];
            mNotes[cell] = 0.0f;
        }
    else if (IsColumnFull(inStep))
        return false;
    const size_t cell = Index(inRow, inStep);
    mNotes[cell] = 1.0f;
    if (mHasParam1)
        mParam1[cell] = mOptions.mFreeDraw ? (mNoteCount != 0 ? float(inRow) / float(mNoteCount) : 0.0f)
                                           : mOptions.mParam1Default;
    if (mHasParam2 && mOptions.mResetParam2)
        mParam2[cell] = second;
    mPressLength = mEditedLength = 1.0f;
    return true;
}

void PianoRollGrid::ClearEdit()
{
    mEdited = {};
    mStepOffset = mEndOffset = mRowOffset = 0;
    mPressLength = mEditedLength = 0.0f;
}

bool PianoRollGrid::DeleteNote(int32_t inRow, int32_t inStep, bool inUpdateSelection)
{
    if (!Inside(inRow, inStep))
        return false;
    const int32_t start = FindNoteStart(inRow, inStep);
    if (start >= 0)
    {
        if (mOptions.mStepEdit)
            mNotes[Index(inRow, start)] = 0.0f;
        if (mHasParam1)
            mParam1[Index(inRow, start)] = mOptions.mParam1Default;
        if (mHasParam2 && mOptions.mResetParam2)
        {
            if (mOptions.mFreeDraw)
                for (uint32_t r = 0; r < mRows; ++r)
                    mParam2[Index(int32_t(r), start)] = mOptions.mParam2Default;
            else
                mParam2[Index(inRow, start)] = mOptions.mParam2Default;
        }
    }
    if (inUpdateSelection)
    {
        if (mOptions.mMultiSelect && !mSelection.empty())
            mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), PianoRollCell{inRow, start}),
                             mSelection.end());
        else
            ClearEdit();
    }
    return true;
}

bool PianoRollGrid::MoveNote(int32_t inRow, int32_t inStep, int32_t inNewRow, int32_t inNewStep, bool inCopy,
                             float inLength)
{
    if (!Inside(inRow, inStep) || !Inside(inNewRow, inNewStep) || (inRow == inNewRow && inStep == inNewStep))
        return false;
    if (mOptions.mMaxStepsPerColumn < mRows)
    {
        uint32_t count = 0;
        for (uint32_t r = 0; r < mRows; ++r)
            if (Length(int32_t(r), inNewStep) > 0.0f && !(inNewStep == inStep && int32_t(r) == inRow))
                ++count;
        if (count >= mOptions.mMaxStepsPerColumn)
        {
            mStepOffset = mEndOffset = 0;
            return true;
        }
    }
    const int32_t start = FindNoteStart(inRow, inStep);
    if (start < 0)
        return true;
    const float length = inLength != 0.0f ? inLength : Length(inRow, start);
    const int32_t n = int32_t(std::ceil(length));
    if (inNewStep - 1 + n > int32_t(mSteps) - 1)
        return true;
    const float first = mParam1[Index(inRow, start)], second = mParam2[Index(inRow, start)];
    const int32_t covering = FindNoteStart(inNewRow, inNewStep);
    if (covering >= 0 && !(inNewRow == inRow && covering == start))
        mNotes[Index(inNewRow, covering)] = float(inNewStep - covering);
    mNotes[Index(inNewRow, inNewStep)] = length;
    if (!inCopy)
        mNotes[Index(inRow, start)] = 0.0f;
    for (int32_t k = 0; k < n; ++k)
    {
        const size_t cell = Index(inNewRow, inNewStep + k);
        if (mHasParam1)
            mParam1[cell] = first;
        if (mHasParam2)
            mParam2[cell] = second;
        if (k > 0)
            mNotes[cell] = 0.0f;
    }
    if (mSelected == mLastTouched)
        mSelected = {inNewRow, inNewStep};
    mLastTouched = {inNewRow, inNewStep};
    return true;
}

bool PianoRollGrid::SetNoteEnd(int32_t inRow, int32_t inStart, int32_t inLastStep)
{
    if (inRow < 0 || uint32_t(inRow) >= mRows || inStart < 0 || inStart > inLastStep || inLastStep >= int32_t(mSteps) ||
        FindNoteStart(inRow, inStart) < 0)
        return false;
    for (int32_t s = inStart + 1; s <= inLastStep; ++s)
        mNotes[Index(inRow, s)] = 0.0f;
    ClearParams(inRow, inStart + 1, inLastStep);
    mNotes[Index(inRow, inStart)] = float(inLastStep - inStart + 1);
    return true;
}

std::pair<bool, float> PianoRollGrid::SetNoteEndHalfStep(int32_t inRow, int32_t inStart, float inEndPosition)
{
    if (inRow < 0 || uint32_t(inRow) >= mRows || inStart < 0 || inStart >= int32_t(mSteps) ||
        !(inEndPosition < float(mSteps)) || !(inEndPosition >= float(inStart) - 0.5f) || FindNoteStart(inRow, inStart) < 0)
        return {false, 0.0f};
    const int32_t last = std::min(int32_t(std::ceil(inEndPosition)), int32_t(mSteps) - 1);
    for (int32_t s = inStart + 1; s <= last; ++s)
        mNotes[Index(inRow, s)] = 0.0f;
    ClearParams(inRow, inStart + 1, last);
    const float length = inEndPosition - float(inStart) + 1.0f;
    mNotes[Index(inRow, inStart)] = length;
    return {true, length};
}

bool PianoRollGrid::MoveNoteStart(int32_t inRow, int32_t inOldStart, int32_t inNewStart)
{
    if (!Inside(inRow, inOldStart) || !Inside(inRow, inNewStart) || inOldStart == inNewStart ||
        FindNoteStart(inRow, inOldStart) < 0)
        return false;
    if (IsColumnFull(inNewStart))
    {
        mEditedLength = mPressLength;
        mStepOffset = mEndOffset = 0;
        return true;
    }
    const float oldLength = Length(inRow, inOldStart);
    const float first = mParam1[Index(inRow, inOldStart)], second = mParam2[Index(inRow, inOldStart)];
    const auto placeStart = [&](float inLength) {
        const size_t cell = Index(inRow, inNewStart);
        mNotes[cell] = inLength;
        if (mHasParam1)
            mParam1[cell] = first;
        if (mHasParam2)
            mParam2[cell] = second;
    };
    if (inNewStart > inOldStart)
    {
        const float length = oldLength - float(inNewStart - inOldStart);
        if (!(length > 0.0f))
            return true;
        for (int32_t s = inOldStart; s < inNewStart; ++s)
            mNotes[Index(inRow, s)] = 0.0f;
        ClearParams(inRow, inOldStart, inNewStart - 1);
        placeStart(length);
    }
    else
    {
        const int32_t covering = FindNoteStart(inRow, inNewStart);
        if (covering > 0 && covering < inNewStart)
            mNotes[Index(inRow, covering)] = float(inNewStart - covering);
        const float length = oldLength + float(inOldStart - inNewStart);
        if (!(length > 0.0f))
            return true;
        placeStart(length);
        for (int32_t s = inNewStart + 1; s <= inOldStart; ++s)
            mNotes[Index(inRow, s)] = 0.0f;
        ClearParams(inRow, inNewStart + 1, inOldStart);
    }
    if (mSelected == mLastTouched)
        mSelected = {inRow, inNewStart};
    mLastTouched = {inRow, inNewStart};
    return true;
}

void PianoRollGrid::SelectNotesInRect(uint32_t inFirstColumn, uint32_t inFirstRow, uint32_t inColumns,
                                      uint32_t inRowCount)
{
    mPressLength = mEditedLength;
    mSelection.clear();
    for (uint32_t c = inFirstColumn; c < inFirstColumn + inColumns; ++c)
        for (uint32_t r = inFirstRow; r < inFirstRow + inRowCount; ++r)
        {
            if (!Inside(r, c))
                continue;
            const int32_t start = FindNoteStart(int32_t(r), int32_t(c));
            const PianoRollCell note{int32_t(r), start};
            if (start >= 0 && std::find(mSelection.begin(), mSelection.end(), note) == mSelection.end())
                mSelection.push_back(note);
        }
}

bool PianoRollGrid::ChangeParam(std::vector<float>& ioGrid, float& ioStartValue, int32_t inRow, int32_t inStep,
                                float inDelta)
{
    if (!Inside(inRow, inStep))
        return false;
    const size_t cell = Index(inRow, inStep);
    if (ioStartValue == -1.0f)
        ioStartValue = ioGrid[cell];
    const int32_t n = int32_t(Length(inRow, inStep));
    const float value = std::clamp(ioStartValue + inDelta, 0.0f, 1.0f);
    for (int32_t k = 0; k < n && inStep + k < int32_t(mSteps); ++k)
        ioGrid[Index(inRow, inStep + k)] = value;
    return true;
}

} // namespace Corvane::JuceCorvaneLib
