// The step piano roll's hit test, mouse gestures and keys: the drag shows the pending edit as
// offsets and lengths, the release applies it through the grid's operations and writes the
// parameters (one edit of the host, one undo step).
#include "jucecorvanelib/src/widgets/PianoRoll.h"

#include "jucecorvanelib/src/GuiLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

int32_t PianoRoll::HalfStepStart(int32_t inRow, float inHalf) const
{
    for (int32_t s = int32_t(inHalf); s >= 0; --s)
    {
        const float v = mGrid.Length(inRow, s);
        if (v != 0.0f && v > inHalf - float(s))
            return s;
    }
    return -1;
}

void PianoRoll::UpdateHoverMode(float inX, float inY, bool inShift)
{
    const uint32_t rows = mGrid.Rows(), steps = mGrid.Steps();
    if (rows == 0 || steps == 0 || getWidth() <= 0 || getHeight() <= 0)
        return;
    const float w = float(getWidth()), h = float(getHeight());
    const float x = std::clamp(inX, 0.0f, w), y = std::clamp(inY, 0.0f, h);
    const int32_t column = int32_t(x * float(steps) / w), row = int32_t(y * float(rows) / h);
    const float cw = w / float(steps);
    int32_t start = -1;
    if (mLook.mHalfSteps)
    {
        if (mGrid.Inside(row, 0))
            start = HalfStepStart(row, std::trunc(2.0f * x * float(steps) / w) * 0.5f);
    }
    else if (mGrid.Inside(row, column))
        start = mGrid.FindNoteStart(row, column);
    mGrid.mLastTouched = {row, start >= 0 ? start : column};
    if (IsBound(kTrackLengthRole) && row < int32_t(rows))
    {
        const float at = mTrackLengths[size_t(row)] * cw;
        if (at - cw / 3.0f < x && x < at + cw / 3.0f)
        {
            mEditMode = kTrackLength;
            return;
        }
    }
    if (start < 0)
    {
        if (mEditMode != kRubberBand)
            mEditMode = kNone;
        return;
    }
    const bool param1 = IsBound(kParam1Role), param2 = IsBound(kParam2Role);
    if (!mGrid.mOptions.mStepEdit)
    {
        mEditMode = !mLook.mDragTopStep      ? kNone
                    : param2 && inShift      ? kSecondParamDrag
                    : param1                 ? kFirstParamDrag
                                             : kNone;
        return;
    }
    const float v = mGrid.Length(row, start), last = float(start) - 1.0f + v;
    bool inLast;
    float right, handle;
    if (mLook.mHalfSteps)
    {
        inLast = std::fabs(float(column) - last) <= 0.5f;
        right = last * cw + cw;
        handle = v >= 1.0f ? cw / 3.0f : cw / 6.0f;
    }
    else
    {
        inLast = column == int32_t(last);
        right = float(int32_t(last)) * cw + cw;
        handle = cw / 3.0f;
    }
    const float left = float(start) * cw, top = float(row) * h / float(rows);
    if (column == start && mLook.mResizing && left < x && x < left + handle)
        mEditMode = kResizeStart;
    else if (mLook.mResizing && inLast && right - handle < x && x < right)
        mEditMode = kResizeEnd;
    else if (mLook.mDragTopStep && top <= y && y < top + h / (4.0f * float(rows)))
    {
        if (param1 && param2)
            mEditMode = inShift ? kSecondParamDrag : kFirstParamDrag;
        else if (param1)
            mEditMode = kFirstParamDrag;
        else if (param2)
        {
            if (inShift)
                mEditMode = kSecondParamDrag;
        }
        else
            mEditMode = kMove;
    }
    else
        mEditMode = kMove;
}

void PianoRoll::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    const PianoRollCell before = mGrid.mLastTouched;
    UpdateHoverMode(inEvent.position.x, inEvent.position.y, inEvent.mods.isShiftDown());
    switch (mEditMode)
    {
    case kResizeStart:
        setMouseCursor(mLook.mResizing ? juce::MouseCursor::LeftEdgeResizeCursor : juce::MouseCursor::NormalCursor);
        break;
    case kResizeEnd:
        setMouseCursor(mLook.mResizing ? juce::MouseCursor::RightEdgeResizeCursor : juce::MouseCursor::NormalCursor);
        break;
    case kMove: setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor); break;
    case kTrackLength: setMouseCursor(juce::MouseCursor::LeftRightResizeCursor); break;
    case kFirstParamDrag:
    case kSecondParamDrag: setMouseCursor(juce::MouseCursor::UpDownResizeCursor); break;
    default: setMouseCursor(juce::MouseCursor::NormalCursor); break;
    }
    if (mEditMode != kNone && mGrid.mLastTouched != before)
        NotifyEditedNote();
}

void PianoRoll::mouseDown(const juce::MouseEvent& inEvent)
{
    mGrid.ClearEdit();
    mPressOrigin = getScreenPosition();
    SmartComponent::mouseDown(inEvent);
    if (mLook.mDelKey || mLook.mSelectAll)
        grabKeyboardFocus();
    const uint32_t rows = mGrid.Rows(), steps = mGrid.Steps();
    if (rows == 0 || steps == 0 || getWidth() <= 0 || getHeight() <= 0)
        return;
    const float w = float(getWidth()), h = float(getHeight());
    const float x = std::clamp(inEvent.position.x, 0.0f, w - 1.0f), y = std::clamp(inEvent.position.y, 0.0f, h - 1.0f);
    mPressPosition = {x, y};
    const int32_t row = int32_t(y * float(rows) / h), column = int32_t(x * float(steps) / w);
    std::vector<PianoRollCell>& selection = mGrid.mSelection;
    if (mGrid.mOptions.mMultiSelect && !selection.empty())
    {
        const bool onSelected = std::any_of(selection.begin(), selection.end(), [&](const PianoRollCell& c) {
            return c.mRow == row && c.mStep <= column && float(column) < float(c.mStep) + mGrid.Length(c.mRow, c.mStep);
        });
        if (!onSelected)
        {
            selection.clear();
            repaint();
            return;
        }
    }
    int32_t start = -1;
    if (mLook.mHalfSteps)
    {
        const float half = std::trunc(2.0f * x * float(steps) / w) * 0.5f;
        start = HalfStepStart(row, half);
        if (start < 0)
            start = int32_t(half);
    }
    else
    {
        start = mGrid.FindNoteStart(row, column);
        if (start < 0)
            start = column;
    }
    mGrid.mEdited = {row, start};
    mGrid.mPressLength = mGrid.mEditedLength = mGrid.Length(row, start);
    repaint();
}

void PianoRoll::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    const uint32_t rows = mGrid.Rows(), steps = mGrid.Steps();
    if (rows == 0 || steps == 0 || getWidth() <= 0 || getHeight() <= 0)
        return;
    const float w = float(getWidth()), h = float(getHeight());
    const juce::Point<int> moved = getScreenPosition() - mPressOrigin;
    const float x = std::clamp(inEvent.position.x - float(moved.x), 0.0f, w);
    const float y = std::clamp(inEvent.position.y - float(moved.y), 0.0f, h);
    const int32_t row = int32_t(y * float(rows) / h), column = int32_t(x * float(steps) / w);
    const float half = std::trunc(2.0f * std::clamp(inEvent.position.x, 0.0f, w) * float(steps) / w) * 0.5f;
    PianoRollGrid& g = mGrid;
    if (inEvent.mods.isPopupMenu() || inEvent.mods.isCtrlDown())
    {
        if (g.DeleteNote(row, column, true))
            repaint();
        return;
    }
    if (g.mSelected != g.mLastTouched)
        g.mSelected = {};
    const bool withSelection = g.mOptions.mMultiSelect && !g.mSelection.empty();
    switch (mEditMode)
    {
    case kResizeStart:
    {
        if (!mLook.mResizing)
            break;
        int32_t d = column - g.mEdited.mStep;
        if (withSelection)
        {
            for (const PianoRollCell& note : g.mSelection)
            {
                const float length = g.Length(note.mRow, note.mStep);
                if (length - float(d) >= 1.0f)
                {
                    if (note.mStep + d < 0)
                        d = -note.mStep;
                }
                else
                    d = int32_t(length - 1.0f);
            }
            g.mEditedLength = g.mPressLength - float(d);
        }
        else if (!mLook.mHalfSteps)
        {
            if (g.mPressLength - float(d) < 1.0f)
                d = int32_t(g.mPressLength) - 1;
            g.mEditedLength = std::max(g.mPressLength - float(d), 1.0f);
        }
        else
        {
            if (g.mPressLength - float(d) < 0.5f)
                d = int32_t(std::ceil(g.mPressLength)) - 1;
            g.mEditedLength = std::max(g.mPressLength - float(d), g.mPressLength == std::floor(g.mPressLength) ? 1.0f : 0.5f);
        }
        g.mStepOffset = d;
        break;
    }
    case kResizeEnd:
    {
        if (!mLook.mResizing)
            break;
        float upper = float(int32_t(steps) - 1 - g.mEdited.mStep), lower = 1.0f - g.mPressLength;
        if (withSelection)
            for (const PianoRollCell& note : g.mSelection)
            {
                upper = std::min(upper, float(int32_t(steps) - 1 - note.mStep));
                lower = std::max(lower, 1.0f - g.Length(note.mRow, note.mStep));
            }
        float delta;
        if (mLook.mHalfSteps)
        {
            lower -= 0.5f;
            delta = half + 0.5f - (float(g.mEdited.mStep) + g.mPressLength);
        }
        else
        {
            delta = float(column - (g.mEdited.mStep + int32_t(g.mPressLength)) + 1);
            upper = std::trunc(upper);
            lower = std::trunc(lower);
        }
        delta = delta < lower ? lower : std::min(delta, upper);
        g.mEndOffset = int32_t(delta);
        g.mEditedLength = g.mPressLength + delta;
        break;
    }
    case kMove:
    {
        const int32_t rowP = std::clamp(int32_t(std::lround(mPressPosition.y)) * int32_t(rows) / int32_t(h), 0, int32_t(rows) - 1);
        const int32_t colP = std::clamp(int32_t(std::lround(mPressPosition.x)) * int32_t(steps) / int32_t(w), 0, int32_t(steps) - 1);
        g.mRowOffset = row - rowP;
        const int32_t delta = column - colP;
        if (!withSelection)
            g.mStepOffset = std::min(std::max(delta, -g.mEdited.mStep),
                                     int32_t(float(steps) - (float(g.mEdited.mStep) + g.mPressLength)));
        else
        {
            int32_t lowStep = -g.mEdited.mStep, highStep = int32_t(float(steps) - (float(g.mEdited.mStep) + g.mPressLength));
            int32_t lowRow = -g.mEdited.mRow, highRow = int32_t(rows) - 1 - g.mEdited.mRow;
            for (const PianoRollCell& note : g.mSelection)
            {
                lowStep = std::max(lowStep, -note.mStep);
                highStep = std::min(highStep, int32_t(float(steps) - (float(note.mStep) + g.Length(note.mRow, note.mStep))));
                lowRow = std::max(lowRow, -note.mRow);
                highRow = std::min(highRow, int32_t(rows) - 1 - note.mRow);
            }
            g.mStepOffset = std::clamp(delta, lowStep, std::max(lowStep, highStep));
            g.mRowOffset = std::clamp(g.mRowOffset, lowRow, std::max(lowRow, highRow));
        }
        break;
    }
    case kTrackLength:
        if (g.Inside(g.mEdited.mRow, 0))
        {
            const float cellWidth = float(getWidth() / int32_t(steps));
            const int32_t n = int32_t(std::clamp(x + cellWidth / 2.0f, 0.0f, w) * float(steps) / w);
            if (n <= int32_t(steps))
            {
                if (mPolyrhythm)
                    mTrackLengths[size_t(g.mEdited.mRow)] = float(n);
                else
                    std::fill(mTrackLengths.begin(), mTrackLengths.end(), float(n));
                JCL_LOG_AT("gui", CLog::kWarning, "[PianoRoll Row " + std::to_string(g.mEdited.mRow) +
                                                      "]: Moving Track Length to " + std::to_string(n));
            }
        }
        break;
    case kFirstParamDrag:
        ChangeNoteParam(g.mEdited.mRow, g.mEdited.mStep, -std::round(y - mPressPosition.y) * mLook.mParam1Sensitivity);
        NotifyEditedNote();
        if (!g.mOptions.mStepEdit)
            repaint();
        return;
    case kSecondParamDrag:
        g.ChangeParam(g.mParam2, g.mParam2Start, g.mEdited.mRow, g.mEdited.mStep,
                      -std::round(y - mPressPosition.y) * mLook.mParam2Sensitivity);
        repaint();
        NotifyEditedNote();
        return;
    default:
    {
        const int32_t dragRow = std::clamp(row, 0, int32_t(rows) - 1), dragColumn = std::clamp(column, 0, int32_t(steps) - 1);
        if (g.mOptions.mMultiSelect && PianoRollCell{dragRow, dragColumn} != g.mLastTouched && g.mLastTouched.IsSet())
        {
            mEditMode = kRubberBand;
            const int32_t lastRow = std::clamp(g.mLastTouched.mRow, 0, int32_t(rows) - 1);
            const int32_t lastColumn = std::clamp(g.mLastTouched.mStep, 0, int32_t(steps) - 1);
            mBand[0] = uint32_t(std::min(dragColumn, lastColumn));
            mBand[1] = uint32_t(std::min(dragRow, lastRow));
            mBand[2] = uint32_t(std::abs(dragColumn - lastColumn) + 1);
            mBand[3] = uint32_t(std::abs(dragRow - lastRow) + 1);
            g.SelectNotesInRect(mBand[0], mBand[1], mBand[2], mBand[3]);
        }
        else if (g.mOptions.mFreeDraw)
        {
            mEditMode = kFreeDraw;
            g.AddNote(dragRow, dragColumn);
            g.mEdited = {dragRow, dragColumn};
            WriteNotesToParameters();
        }
        else
            mEditMode = kNone;
        break;
    }
    }
    NotifyEditedNote();
    repaint();
}

void PianoRoll::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    PianoRollGrid& g = mGrid;
    const bool withSelection = g.mOptions.mMultiSelect && !g.mSelection.empty();
    std::vector<float> lengths;
    for (const PianoRollCell& note : g.mSelection)
        lengths.push_back(g.Length(note.mRow, note.mStep));
    bool changed = false;
    const int32_t rows = int32_t(g.Rows());
    switch (mEditMode)
    {
    case kResizeStart:
        if (!mLook.mResizing)
            break;
        if (withSelection)
            for (PianoRollCell& note : g.mSelection)
            {
                changed |= g.MoveNoteStart(note.mRow, note.mStep, note.mStep + g.mStepOffset);
                note.mStep += g.mStepOffset;
            }
        else
            changed = g.MoveNoteStart(g.mEdited.mRow, g.mEdited.mStep, g.mEdited.mStep + g.mStepOffset);
        break;
    case kResizeEnd:
        if (!mLook.mResizing)
            break;
        if (withSelection)
            for (size_t k = 0; k < g.mSelection.size(); ++k)
            {
                const PianoRollCell note = g.mSelection[k];
                const float length = lengths[k];
                changed |= mLook.mHalfSteps
                               ? g.SetNoteEndHalfStep(note.mRow, note.mStep,
                                                      float(note.mStep) + length + (g.mEditedLength - g.mPressLength) - 1.0f)
                                     .first
                               : g.SetNoteEnd(note.mRow, note.mStep,
                                              note.mStep + int32_t(length + g.mEditedLength - g.mPressLength) - 1);
            }
        else
            changed = mLook.mHalfSteps
                          ? g.SetNoteEndHalfStep(g.mEdited.mRow, g.mEdited.mStep,
                                                 float(g.mEdited.mStep) - 1.0f + g.mEditedLength)
                                .first
                          : g.SetNoteEnd(g.mEdited.mRow, g.mEdited.mStep, g.mEdited.mStep + int32_t(g.mEditedLength) - 1);
        break;
    case kMove:
    {
        const bool copy = inEvent.mods.isAltDown();
        if (withSelection)
            for (size_t k = 0; k < g.mSelection.size(); ++k)
            {
                PianoRollCell& note = g.mSelection[k];
                const PianoRollCell to{std::min(rows - 1, note.mRow + g.mRowOffset), note.mStep + g.mStepOffset};
                changed |= g.MoveNote(note.mRow, note.mStep, to.mRow, to.mStep, copy, lengths[k]);
                note = to;
            }
        else
            changed = g.MoveNote(g.mEdited.mRow, g.mEdited.mStep, std::min(rows - 1, g.mEdited.mRow + g.mRowOffset),
                                 g.mEdited.mStep + g.mStepOffset, copy, 0.0f);
        break;
    }
    case kRubberBand: repaint(); break;
    case kTrackLength:
    case kFirstParamDrag:
    case kSecondParamDrag:
    case kFreeDraw: changed = true; break;
    default: break;
    }
    if (inEvent.mods.isPopupMenu() || inEvent.mods.isCtrlDown())
    {
        if (g.mOptions.mStepEdit)
            changed = g.DeleteNote(g.mEdited.mRow, g.mEdited.mStep, true);
    }
    else
    {
        if (g.mOptions.mStepEdit && mEditMode == kNone)
            changed = g.AddNote(g.mEdited.mRow, g.mEdited.mStep);
        if (mSelectOnRelease)
        {
            const int32_t start = g.FindNoteStart(g.mEdited.mRow, g.mEdited.mStep);
            g.mSelected = start >= 0 ? PianoRollCell{g.mEdited.mRow, start} : PianoRollCell{};
            changed = true;
        }
    }
    if (!mLook.mShowSelectedStep)
        g.ClearEdit();
    if (g.mOptions.mMultiSelect)
    {
        g.mSelection.erase(std::remove(g.mSelection.begin(), g.mSelection.end(), PianoRollCell{}), g.mSelection.end());
        if (!g.mSelection.empty())
        {
            g.mStepOffset = g.mEndOffset = g.mRowOffset = 0;
            g.mEdited = g.mSelection.front();
            g.mPressLength = g.mEditedLength = g.Length(g.mEdited.mRow, g.mEdited.mStep);
        }
    }
    g.mParam1Start = g.mParam2Start = -1.0f;
    g.mLastTouched = {};
    if (mEditMode == kRubberBand)
        mEditMode = kNone;
    if (changed)
        WriteNotesToParameters();
    EndEdit();
    NotifyEditedNote();
    if (changed || !g.mOptions.mStepEdit)
        repaint();
}

bool PianoRoll::keyPressed(const juce::KeyPress& inKey)
{
    const int code = inKey.getKeyCode();
    if ((code == 'A' || code == 'a') && inKey.getModifiers().isCtrlDown() && mLook.mSelectAll)
    {
        mGrid.SelectNotesInRect(0, 0, mGrid.Steps(), mGrid.Rows());
        repaint();
        return false;
    }
    if (code != juce::KeyPress::deleteKey || !mLook.mDelKey)
        return false;
    if (!mGrid.mSelection.empty())
    {
        for (const PianoRollCell& note : std::vector<PianoRollCell>(mGrid.mSelection))
            mGrid.DeleteNote(note.mRow, note.mStep, false);
        mGrid.mSelection.clear();
        mGrid.ClearEdit();
    }
    else if (!mGrid.mEdited.IsSet())
        return false;
    else
        mGrid.DeleteNote(mGrid.mEdited.mRow, mGrid.mEdited.mStep, true);
    WriteNotesToParameters();
    EndEdit();
    repaint();
    return true;
}

} // namespace Corvane::JuceCorvaneLib
