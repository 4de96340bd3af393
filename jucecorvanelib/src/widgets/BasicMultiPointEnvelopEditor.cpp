/*
 * Edits an envelope of points and segments whose values live in parameters, and keeps both sides
 * in step. Parameters are addressed by their index in mParamControllers, with -1 for an optional
 * one that is not bound. An edit updates the value arrays and goes out through SetAt, which groups
 * writes into gestures by mGestureDepth. A change from outside enters through
 * ParameterValueChanged, which refreshes the arrays, applies the rules for the end points and
 * places the components again. Begin and end calls for gestures and undo steps must stay paired.
 */
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IParameterController;

BasicMultiPointEnvelopEditor::NotBendableSegment::NotBendableSegment(const std::string& inName,
                                                                     IMultiPointEnvelopeEditor* inOwner, int inIndex)
    : IMultiPointEnvelopeEditor::BendableSegment(inName, inOwner, inIndex)
{
    setInterceptsMouseClicks(false, false);
}

BasicMultiPointEnvelopEditor::~BasicMultiPointEnvelopEditor()
{
    DisconnectIncoming();
    // Destruction may cut a drag short; ending what is still in mGesture leaves no controller
    // inside an open edit.
    for (IParameterController* controller : mGesture)
        controller->EndGesture();
}

// ---- parameters ----------------------------------------------------------------------------------

float BasicMultiPointEnvelopEditor::ValueAt(int inListIndex)
{
    // An index of -1 does not yield a neutral value here, so optional parameters are tested before
    // the call, as ReadPointRandomX does.
    if (inListIndex >= 0 && size_t(inListIndex) < mParamControllers.size())
        if (IParameterController* controller = GetParameterControllerAtIndex(size_t(inListIndex)))
            return controller->GetValue();
    // Logged: an index the list does not bind reads the current parameter.
    return GetParameterController(int32_t(GetParamIdFromIdx(inListIndex)))->GetValue();
}

int BasicMultiPointEnvelopEditor::StepIndexAt(int inListIndex, int inFallbackSteps)
{
    IParameterController* controller = nullptr;
    if (inListIndex >= 0 && size_t(inListIndex) < mParamControllers.size())
        controller = GetParameterControllerAtIndex(size_t(inListIndex));
    if (controller == nullptr)
        controller = GetParameterController(int32_t(GetParamIdFromIdx(inListIndex)));
    const int32_t discrete = controller->GetDiscreteValueCount();
    const int steps = discrete > 0 ? discrete : inFallbackSteps;
    if (steps <= 0)
        return 0;
    // With 8 steps the value 3/7 gives 3.43 and so step 3, which undoes IndexValue. The value 1.0
    // gives 8, and the clamp brings it back to 7.
    return std::clamp(int(controller->GetValue() * float(steps)), 0, steps - 1);
}

void BasicMultiPointEnvelopEditor::SetAt(int inListIndex, float inValue)
{
    if (GetParamIdFromIdx(inListIndex) == kNoParam)
        return;
    IParameterController* controller = GetParameterControllerAtIndex(size_t(inListIndex));
    if (controller == nullptr)
        return;
    if (mGestureDepth == 0)
    {
        // A write of its own is an edit of its own.
        controller->BeginGesture();
        controller->SetValue(false, inValue);
        controller->EndGesture();
        return;
    }
    // Within a gesture each controller is begun once, before its first value, and remembered so
    // that EndEditGesture can end it. A drag of many steps is then one edit per parameter.
    if (std::find(mGesture.begin(), mGesture.end(), controller) == mGesture.end())
    {
        controller->BeginGesture();
        mGesture.push_back(controller);
    }
    controller->SetValue(false, inValue);
}

void BasicMultiPointEnvelopEditor::SetAuxiliary(int inListIndex, float inValue)
{
    if (inListIndex != -1)
        SetAt(inListIndex, inValue);
}

void BasicMultiPointEnvelopEditor::EndEditGesture()
{
    // Only the outermost end closes the controllers: depth 2 drops to 1 and returns, depth 1 drops
    // to 0 and goes on.
    if (mGestureDepth > 0 && --mGestureDepth > 0)
        return;
    for (IParameterController* controller : mGesture)
        controller->EndGesture();
    mGesture.clear();
}

// Lists what the running gesture has written, in the order of the first writes. Random amounts are
// filtered out as well, and without a gesture the list comes out empty.
void BasicMultiPointEnvelopEditor::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    ioInfos.clear();
    // The edited point's and the point count's bookkeeping stay off the bar.
    const auto shown = [this](int inListIndex) {
        return std::find(mPointParamIndices.begin(), mPointParamIndices.end(), inListIndex) != mPointParamIndices.end() ||
               std::find(mCurveParamIndices.begin(), mCurveParamIndices.end(), inListIndex) != mCurveParamIndices.end();
    };
    for (IParameterController* controller : mGesture)
        if (const int32_t id = int32_t(controller->GetParamId()); shown(ListIndexOf(id)))
            AppendParamToDisplay(id, ioInfos);
}

void BasicMultiPointEnvelopEditor::InitAfterAllGUILoaded(SShared& ioShared)
{
    IMultiPointEnvelopeEditor::InitAfterAllGUILoaded(ioShared);
    if (ioShared.mParamTooltipManager != nullptr && ioShared.mParamTooltipManager->Find(this) == nullptr)
        ioShared.mParamTooltipManager->Register(this, this);
}

int BasicMultiPointEnvelopEditor::ListIndexOf(int32_t inParamId) const
{
    // The first match wins; -1 tells ParameterValueChanged that the parameter is not in this
    // editor's list.
    for (size_t i = 0; i < mParamControllers.size(); ++i)
        if (mParamControllers[i].mParamId == uint32_t(inParamId))
            return int(i);
    return -1;
}

bool BasicMultiPointEnvelopEditor::IsShowingNow() const
{
    return isShowing();
}

// ---- values --------------------------------------------------------------------------------------

namespace
{
int PositionIn(const std::vector<int>& inList, int inListIndex)
{
    const auto found = std::find(inList.begin(), inList.end(), inListIndex);
    return found == inList.end() ? -1 : int(found - inList.begin());
}

float IndexValue(int inIndex, int inMaxPoints)
{
    // Index 3 of 8 points gives 3/7. An index past the end is held at 1.0, and a range of one
    // point or fewer gives 0 instead of dividing by zero.
    return inMaxPoints <= 1 ? 0.0f : std::min(1.0f, float(inIndex) / float(inMaxPoints - 1));
}
} // namespace

int BasicMultiPointEnvelopEditor::GetActivePointCount()
{
    // The parameter holds the count minus one, so the result is at least 1: the value 3/7 with 8
    // steps is step 3 and means 4 points.
    return StepIndexAt(mActivePointCountParam, mMaxPointCount) + 1;
}

float BasicMultiPointEnvelopEditor::ReadPointX(int inIndex)
{
    // With a level the list interleaves x and y: point 2 has its x at entry 4 and its y at entry
    // 5. Without one it holds x only, at entry 2.
    return ValueAt(mPointParamIndices[size_t(mHasLevel ? 2 * inIndex : inIndex)]);
}

float BasicMultiPointEnvelopEditor::ReadPointY(int inIndex)
{
    return mHasLevel ? ValueAt(mPointParamIndices[size_t(2 * inIndex + 1)]) : 0.5f;
}

float BasicMultiPointEnvelopEditor::ReadSegmentCurve(int inSegment)
{
    // The fallback 0.5 is the value that ParameterValueChanged turns into a bend of 0.
    return mHasTension && size_t(inSegment) < mCurveParamIndices.size()
               ? ValueAt(mCurveParamIndices[size_t(inSegment)])
               : 0.5f;
}

float BasicMultiPointEnvelopEditor::ReadPointRandomX(int inIndex)
{
    const size_t entry = size_t(mHasLevel ? 2 * inIndex : inIndex);
    // The random list may be shorter than the point list or hold -1 in places; both read as 0.
    if (entry >= mRandomParamIndices.size() || mRandomParamIndices[entry] == -1)
        return 0.0f;
    return ValueAt(mRandomParamIndices[entry]);
}

float BasicMultiPointEnvelopEditor::ReadPointRandomY(int inIndex)
{
    const size_t entry = size_t(2 * inIndex + 1);
    if (!mHasLevel || entry >= mRandomParamIndices.size() || mRandomParamIndices[entry] == -1)
        return 0.0f;
    return ValueAt(mRandomParamIndices[entry]);
}

float BasicMultiPointEnvelopEditor::GetParamValueX(int32_t inParamId)
{
    const int index = ListIndexOf(inParamId);
    return index >= 0 ? ValueAt(index) : 0.0f;
}

float BasicMultiPointEnvelopEditor::GetParamValueY(int32_t inParamId)
{
    return GetParamValueX(inParamId);
}

// The result counts grid cells, not pixels, so callers convert it. At pixel 98 of 400 with 8
// cells, a is 1.96; if mMagnetism is above 0.04 the result is 2, otherwise it stays 1.96 and the
// point moves freely between the lines.
float BasicMultiPointEnvelopEditor::SnapToGrid(float inPixel, float inExtent, int inCells) const
{
    const float a = inPixel * float(inCells) / inExtent;
    const float r = std::round(a);
    return std::abs(r - a) < mMagnetism ? r : a;
}

float BasicMultiPointEnvelopEditor::XPixelToValue(int inPixelX, int inPreviousIndex)
{
    const float width = float(getWidth());
    if (width <= 0.0f)
        return 0.0f;
    if (mSnapEnabled && mGridSize > 0)
        return SnapToGrid(float(inPixelX), width, mGridSize) / float(mGridSize);
    if (!(mXRelative && mUsingRates))
        return float(inPixelX) / width;
    // In rate mode a value is the distance from the previous point, measured in slots of width /
    // (mMaxPointCount - 1). With 700 pixels and 8 points a slot is 100, so 25 pixels past the
    // predecessor give 0.25, or 0.75 with mInvertedRates. Distances beyond a slot are clamped.
    const int start = inPreviousIndex != 0 ? XValueToPixel(inPreviousIndex) : 0;
    float duration = float(inPixelX - start) / (width / float(std::max(mMaxPointCount - 1, 1)));
    if (mInvertedRates)
        duration = 1.0f - duration;
    return std::clamp(duration, 0.0f, 1.0f);
}

int BasicMultiPointEnvelopEditor::XValueToPixel(int inIndex)
{
    const float width = float(getWidth());
    const float x = mPointX[size_t(std::clamp(inIndex, 0, std::max(mMaxPointCount - 1, 0)))];
    if (!(mXRelative && mUsingRates))
        return int(width * x);
    // In rate mode the first point sits at 0, and an index past the active points also gives 0.
    if (inIndex < 1 || inIndex >= mActivePointCount)
        return 0;
    const float duration = mInvertedRates ? 1.0f - x : x;
    // This reads where the predecessor's component stands, not its value, so points must be placed
    // in rising order.
    return CentreOf(inIndex - 1).x + int(width / float(std::max(mMaxPointCount - 1, 1)) * duration);
}

float BasicMultiPointEnvelopEditor::YPixelToValue(int inPixelY)
{
    // Half a point is kept free at top and bottom so that a handle at either extreme stays inside.
    // At height 220 and point size 20, pixel 10 is 1.0, pixel 110 is 0.5 and pixel 210 is 0;
    // YValueToPixel goes the other way.
    const int m = PointSize();
    const int span = getHeight() - m;
    return span == 0 ? 0.0f : 1.0f - float(inPixelY - m / 2) / float(span);
}

int BasicMultiPointEnvelopEditor::YValueToPixel(int inIndex)
{
    const int m = PointSize();
    return int(float(m / 2) + float(getHeight() - m) * (1.0f - mPointY[size_t(inIndex)]));
}

void BasicMultiPointEnvelopEditor::WritePointParams(int inIndex)
{
    if (inIndex < 0 || inIndex >= mMaxPointCount)
        return;
    const size_t i = size_t(inIndex);
    SetAt(mPointParamIndices[mHasLevel ? 2 * i : i], mPointX[i]);
    if (mHasLevel)
        SetAt(mPointParamIndices[2 * i + 1], mPointY[i]);
    // The edited x and y parameters mirror the selected point, so a write to that point has to
    // reach them as well.
    if (inIndex == mEditedPoint)
    {
        SetAuxiliary(mEditedXParam, mPointX[i]);
        SetAuxiliary(mEditedYParam, mPointY[i]);
    }
}

void BasicMultiPointEnvelopEditor::WriteActivePointCount()
{
    SetAuxiliary(mActivePointCountParam, IndexValue(mActivePointCount - 1, mMaxPointCount));
}

void BasicMultiPointEnvelopEditor::WriteSegmentCurve(int inSegment)
{
    if (inSegment < 0 || size_t(inSegment) >= mSegmentComponents.size())
        return;
    // The handle's bend is the source here and the stored value follows it; a parameter change
    // goes the other way.
    mSegmentCurve[size_t(inSegment)] =
        EnvelopeCurves::CurveFromTension(mSegmentComponents[size_t(inSegment)]->mBend, mMaxTension);
    if (mHasTension && size_t(inSegment) < mCurveParamIndices.size())
        SetAt(mCurveParamIndices[size_t(inSegment)], mSegmentCurve[size_t(inSegment)]);
}

void BasicMultiPointEnvelopEditor::WritePointRandom(int inIndex)
{
    const size_t x = size_t(mHasLevel ? 2 * inIndex : inIndex);
    if (inIndex < 0 || x >= mRandomParamIndices.size())
        return;
    SetAuxiliary(mRandomParamIndices[x], mRandomX[size_t(inIndex)]);
    if (mHasLevel)
        SetAuxiliary(mRandomParamIndices[x + 1], mRandomY[size_t(inIndex)]);
}

void BasicMultiPointEnvelopEditor::NotifyPointAdded(int inIndex)
{
    // The index is shifted by one before scaling: with 8 points, index 2 writes 3/7. IndexValue
    // holds the last index at 1.0.
    SetAuxiliary(mAddedPointParam, IndexValue(inIndex + 1, mMaxPointCount));
}

void BasicMultiPointEnvelopEditor::NotifyPointRemoved(int inIndex)
{
    SetAuxiliary(mRemovedPointParam, IndexValue(inIndex + 1, mMaxPointCount));
}

bool BasicMultiPointEnvelopEditor::BeginUndoStep(const std::string& inAction)
{
    DeclarativeUI::IUndoTransactions* undo =
        mParameterControllerGenerator != nullptr ? mParameterControllerGenerator->GetUndoTransactions() : nullptr;
    // A transaction that is already open was started elsewhere, so this step joins it and must not
    // end it. The result has to be handed to EndUndoStep. The gesture starts inside the
    // transaction and ends before it.
    const bool opened = undo != nullptr && !undo->IsTransactionOpen();
    if (opened)
        undo->BeginTransaction(getName().toStdString() + " : " + inAction);
    BeginEditGesture();
    return opened;
}

void BasicMultiPointEnvelopEditor::EndUndoStep(bool inOpened)
{
    EndEditGesture();
    if (inOpened)
        mParameterControllerGenerator->GetUndoTransactions()->EndTransaction();
}

void BasicMultiPointEnvelopEditor::AddPointWithUndo(int inIndex)
{
    // The base class does the work; what it writes through SetAt falls into one gesture and one
    // undo step.
    const bool opened = BeginUndoStep("Adding Point");
    IMultiPointEnvelopeEditor::AddPointWithUndo(inIndex);
    EndUndoStep(opened);
}

void BasicMultiPointEnvelopEditor::RemovePointWithUndo(int inIndex)
{
    const bool opened = BeginUndoStep("Removing Point");
    IMultiPointEnvelopeEditor::RemovePointWithUndo(inIndex);
    EndUndoStep(opened);
}

bool BasicMultiPointEnvelopEditor::CanRemoveLastPoint()
{
    // Under each of these rules the last point has a role of its own, so it may not be removed.
    return !mConstrainedLastPoint && !mLinkFirstAndLast && !mZeroFirstAndLast && !mZeroLastY;
}

// ---- editing -------------------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::ResendEditedPoint()
{
    if (mEditedPointParam != -1)
    {
        IParameterController* controller = GetParameterControllerAtIndex(size_t(mEditedPointParam));
        const int32_t steps = controller != nullptr && controller->GetDiscreteValueCount() > 0
                                  ? controller->GetDiscreteValueCount()
                                  : mMaxPointCount;
        const float value = steps > 1 ? float(mEditedPoint) / float(steps - 1) : 0.0f;
        // Writing only a value that differs keeps a selection that came from this parameter from
        // being sent back to it.
        if (ValueAt(mEditedPointParam) != value)
            SetAt(mEditedPointParam, value);
    }
    if (mDiscreteParameterValueChangedSignal)
        (*mDiscreteParameterValueChangedSignal)(mEditedPoint);
}

void BasicMultiPointEnvelopEditor::SelectPoint(int inIndex, bool inNotify)
{
    if (inIndex < 0 || inIndex >= mActivePointCount || size_t(inIndex) >= mPointComponents.size())
        return;
    IMultiPointEnvelopeEditor::SelectPoint(inIndex, inNotify);
    // Both signals are lowered before one is raised, so a step from the first point to the last
    // does not show both. A lone point counts as the first.
    mIsFirstPointSelectedSignal(0);
    mIsLastPointSelectedSignal(0);
    if (inIndex == 0)
        mIsFirstPointSelectedSignal(1);
    else if (inIndex == mActivePointCount - 1)
        mIsLastPointSelectedSignal(1);
    if (inNotify)
        ResendEditedPoint();
    // While hidden, the editor neither writes the edited x and y parameters here nor reacts to
    // them in ParameterValueChanged.
    if (IsShowingNow())
    {
        SetAuxiliary(mEditedXParam, mPointX[size_t(mEditedPoint)]);
        SetAuxiliary(mEditedYParam, mPointY[size_t(mEditedPoint)]);
    }
}

// The other end of the envelope takes the level of the first or last point.
void BasicMultiPointEnvelopEditor::CopyLevelToOtherEnd(int inIndex)
{
    const int last = mActivePointCount - 1;
    const int other = inIndex == 0 ? last : 0;
    // This also ends the exchange: if the write below comes back through ParameterValueChanged,
    // the levels already match and nothing more is copied.
    if (mPointY[size_t(other)] == mPointY[size_t(inIndex)])
        return;
    mPointY[size_t(other)] = mPointY[size_t(inIndex)];
    WritePointParams(other);
    PlacePoint(other);
    NotifyPointMoved(other);
}

void BasicMultiPointEnvelopEditor::MovePoint(int inPixelX, int inPixelY, int inIndex, bool inWriteNow, bool inShift)
{
    const int last = mActivePointCount - 1;
    if (mZeroFirstAndLast && (inIndex == 0 || inIndex == last))
        return;
    IMultiPointEnvelopeEditor::MovePoint(inPixelX, inPixelY, inIndex, inWriteNow, inShift);
    if (!mHasLevel)
        return;
    if (mLinkFirstAndLast && (inIndex == 0 || inIndex == last))
    {
        const int other = inIndex == 0 ? last : 0;
        mPointY[size_t(other)] = mPointY[size_t(inIndex)];
        SetAt(mPointParamIndices[size_t(2 * other + 1)], mPointY[size_t(other)]);
        PlacePoint(other);
    }
    // The last point may still slide in x. The base class has taken the pointer's y by now, and
    // this puts the level back to 0.
    if (mZeroLastY && inIndex == last)
    {
        mPointY[size_t(last)] = 0.0f;
        SetAt(mPointParamIndices[size_t(2 * last + 1)], 0.0f);
        PlacePoint(last);
    }
}

void BasicMultiPointEnvelopEditor::ResetPointLevel(DraggablePoint& ioPoint, int inIndex)
{
    IMultiPointEnvelopeEditor::ResetPointLevel(ioPoint, inIndex);
    if (mLinkFirstAndLast && (inIndex == 0 || inIndex == mActivePointCount - 1))
    {
        BeginEditGesture();
        CopyLevelToOtherEnd(inIndex);
        EndEditGesture();
    }
}

void BasicMultiPointEnvelopEditor::SetBipolar(bool inBipolar)
{
    IMultiPointEnvelopeEditor::SetBipolar(inBipolar);
    if (!mZeroFirstAndLast || mActivePointCount < 1)
        return;
    BeginEditGesture();
    // For a bipolar envelope the zero level lies at 0.5, otherwise at 0. With one active point
    // both passes write point 0.
    for (const int end : {0, mActivePointCount - 1})
    {
        mPointY[size_t(end)] = mBipolar ? 0.5f : 0.0f;
        WritePointParams(end);
        PlacePoint(end);
        NotifyPointMoved(end);
    }
    EndEditGesture();
}

void BasicMultiPointEnvelopEditor::PlacePoint(int inIndex)
{
    if (inIndex < 0 || inIndex >= mActivePointCount)
        return;
    IMultiPointEnvelopeEditor::PlacePoint(inIndex);
    if (mActivePointCount < 2)
        return;
    // Point 0 also re-places the last segment.
    const int segments = mActivePointCount - 1;
    // A moved point changes the segment on each side. With 4 points there are 3 segments: point 3
    // gives 2 and 3, and 3 wraps to 0. The second modulo is needed because -1 % 3 is -1 in C++;
    // adding 3 makes it 2.
    for (const int segment : {inIndex - 1, inIndex})
        PlaceBendHandle(((segment % segments) + segments) % segments);
}

void BasicMultiPointEnvelopEditor::NotifyPointMoved(int inIndex)
{
    if (inIndex < mActivePointCount)
        IMultiPointEnvelopeEditor::NotifyPointMoved(inIndex);
}

void BasicMultiPointEnvelopEditor::OnSegmentBent(int inSegment)
{
    IMultiPointEnvelopeEditor::OnSegmentBent(inSegment);
    // Segment n starts at point n, so bending it selects that point.
    mLastPressedPoint = inSegment;
    SelectPoint(inSegment, true);
}

JuceCorvaneLib::BendableSegment* BasicMultiPointEnvelopEditor::CreateSegment(const std::string& inName, int inSegment)
{
    if (mHasTension)
        return IMultiPointEnvelopeEditor::CreateSegment(inName, inSegment);
    return new NotBendableSegment(inName, this, inSegment);
}

int BasicMultiPointEnvelopEditor::ConstrainPointX(int inIndex, int inPixelX, bool inMovingFollowers)
{
    // Snapping comes first; the base class then constrains the snapped pixel, not the raw one.
    if (mSnapEnabled && mGridSize > 0 && getWidth() > 0)
        inPixelX = int(SnapToGrid(float(inPixelX), float(getWidth()), mGridSize) * float(getWidth()) / float(mGridSize));
    return IMultiPointEnvelopeEditor::ConstrainPointX(inIndex, inPixelX, inMovingFollowers);
}

int BasicMultiPointEnvelopEditor::ConstrainPointY(int, int inPixelY)
{
    if (mHasLevel && mSnapEnabled && mGridSizeY > 0 && getHeight() > 0)
        return int(SnapToGrid(float(inPixelY), float(getHeight()), mGridSizeY) * float(getHeight()) /
                   float(mGridSizeY));
    return inPixelY;
}

void BasicMultiPointEnvelopEditor::SetInteractive(bool inInteractive)
{
    mInteractive = inInteractive;
    const auto apply = [inInteractive](juce::Component& ioChild) {
        ioChild.setEnabled(inInteractive);
        ioChild.setVisible(inInteractive);
    };
    for (auto& point : mPointComponents)
        apply(*point);
    for (auto& handle : mSegmentComponents)
        apply(*handle);
    // Markers are touched only when random amounts are shown; otherwise switching back to
    // interactive would make hidden ones visible.
    if (mShowRandom)
        for (auto& marker : mRandomMarkers)
            apply(*marker);
}

// ---- parameter changes -----------------------------------------------------------------------------

void BasicMultiPointEnvelopEditor::ParameterValueChanged(int32_t inParamId)
{
    // Past this test index is at least 0, so a branch whose parameter is unbound (-1) cannot
    // match.
    const int index = ListIndexOf(inParamId);
    if (index < 0)
        return;
    // Nothing blocks this editor's controllers; its own edit in progress counts as touched.
    const bool blocked = false;
    const bool touched = mGestureDepth > 0;
    const int last = mActivePointCount - 1;
    const bool showing = IsShowingNow();
    const int edited = mEditedPoint;
    if (index == mActivePointCountParam)
    {
        SetActivePointCount(GetActivePointCount());
        repaint();
    }
    else if (index == mEditedPointParam && !blocked)
    {
        // A step outside the active points is moved: with 5 active, step 5 selects 4. The
        // selection is made without notifying, as it came from this parameter; after a correction
        // ResendEditedPoint writes back the selection really held.
        int f = StepIndexAt(index, mMaxPointCount);
        const bool valid = f >= 0 && f < mActivePointCount;
        if (!valid)
            f = f < 2 ? 0 : f - 1;
        SelectPoint(f, false);
        mLastPressedPoint = f;
        if (!valid)
            ResendEditedPoint();
    }
    else if (index == mEditedXParam && !blocked && showing && edited >= 0 && edited < mActivePointCount)
    {
        float value = GetParamValueX(inParamId);
        // The first point and a constrained last one are pinned, others are kept between their
        // neighbours. In rate mode the value is a duration, so the neighbours set no limit.
        if (edited == 0)
            value = 0.0f;
        else if (mConstrainedLastPoint && edited == last)
            value = 1.0f;
        else if (!(mXRelative && mUsingRates))
        {
            const float low = mPointX[size_t(edited - 1)];
            const float high = edited == last ? 1.0f : mPointX[size_t(edited + 1)];
            if (value < low || value > high)
            {
                SetAuxiliary(mEditedXParam, mPointX[size_t(edited)]);
                value = std::clamp(value, low, high);
            }
        }
        mPointX[size_t(edited)] = value;
        PlacePoint(edited);
        NotifyPointMoved(edited);
        SetAt(mPointParamIndices[size_t(mHasLevel ? 2 * edited : edited)], value);
        // In rate mode each later point is placed from its predecessor's component, so all up to
        // the last are placed again, in rising order.
        if (mXRelative && mUsingRates)
            for (int n = edited; n <= last; ++n)
                PlacePoint(n);
    }
    else if (index == mEditedYParam && !blocked && showing && edited >= 0 && edited < mActivePointCount)
    {
        // An end held at the zero level ignores the incoming value. The result is passed on to the
        // point's own parameter.
        float value = GetParamValueY(inParamId);
        if (mZeroFirstAndLast && (edited == 0 || edited == last))
            value = mBipolar ? 0.5f : 0.0f;
        mPointY[size_t(edited)] = value;
        PlacePoint(edited);
        NotifyPointMoved(edited);
        if (mHasLevel)
            SetAt(mPointParamIndices[size_t(2 * edited + 1)], value);
    }
    else if (index == mPhaseSegmentParam)
    {
        mPhaseSegment = StepIndexAt(index, mMaxPointCount);
        RepaintPhaseMarker();
    }
    else if (index == mPhasePositionParam)
    {
        mPhaseFraction = ValueAt(index);
        RepaintPhaseMarker();
    }
    else if (index == mBipolarParam)
        SetBipolar(ValueAt(index) > 0.0f);
    else if (index == mLinkParam)
    {
        const bool linked = (ValueAt(index) > 0.0f) != mInvertLinkParam;
        if (linked && !mLinkFirstAndLast && mActivePointCount > 0)
        {
            // Only the change from unlinked to linked copies, and from the first point to the
            // last. The flag is set afterwards, so a change that comes back for the last point
            // meanwhile is not copied to the first.
            if (mRandomY[size_t(last)] != mRandomY[0])
            {
                mRandomY[size_t(last)] = mRandomY[0];
                WritePointRandom(last);
            }
            CopyLevelToOtherEnd(0);
        }
        mLinkFirstAndLast = linked;
    }
    else if (index == mSnapParam)
    {
        mSnapEnabled = ValueAt(index) > 0.0f;
        repaint();
    }
    else if (index == mScaleParam)
    {
        // The range 0 to 1 becomes -1 to 1, with 0.5 as 0. Points keep their place; only the
        // handles and the drawn path follow the zoom.
        const float zoom = 2.0f * ValueAt(index) - 1.0f;
        if (zoom != mVerticalZoom)
        {
            mVerticalZoom = zoom;
            for (int j = 0; j < last; ++j)
                PlaceBendHandle(j);
            RebuildCurvePath();
        }
    }
    else if (const int segment = PositionIn(mCurveParamIndices, index);
             segment >= 0 && size_t(segment) < mSegmentComponents.size())
    {
        const float value = ValueAt(index);
        mSegmentCurve[size_t(segment)] = value;
        // With mMaxTension at 4 the value 0.75 gives a bend of 2, and 0.5 gives 0.
        mSegmentComponents[size_t(segment)]->mBend =
            std::clamp(mMaxTension * (2.0f * value - 1.0f), -mMaxTension, mMaxTension);
        PlaceBendHandle(segment);
        RebuildCurvePath();
    }
    else if (const int k = PositionIn(mPointParamIndices, index); k >= 0)
    {
        // This undoes the interleaving: with a level, position 5 is point 2 and, being odd, its y.
        const int i = mHasLevel ? k / 2 : k;
        const bool isY = mHasLevel && k % 2 == 1;
        const int xIndex = mPointParamIndices[size_t(mHasLevel ? 2 * i : i)];
        mPointX[size_t(i)] = ValueAt(xIndex);
        mPointY[size_t(i)] = ReadPointY(i);
        if (!blocked)
        {
            // In absolute mode with a constrained last point, a point left of its predecessor is
            // raised to it: after 0.4, a value of 0.3 becomes 0.4 and is written back. The first
            // and last points are left out.
            if (!mXRelative && !mUsingRates && mConstrainedLastPoint && i > 0 && i != last &&
                mPointX[size_t(i - 1)] > mPointX[size_t(i)])
            {
                mPointX[size_t(i)] = mPointX[size_t(i - 1)];
                SetAt(xIndex, mPointX[size_t(i)]);
            }
            if (mHasLevel && mZeroLastY && i == last && mPointY[size_t(i)] != 0.0f)
            {
                mPointY[size_t(i)] = 0.0f;
                SetAt(mPointParamIndices[size_t(2 * i + 1)], 0.0f);
            }
        }
        if (mLinkFirstAndLast && isY && (i == 0 || i == last))
            CopyLevelToOtherEnd(i);
        PlacePoint(i);
        NotifyPointMoved(i);
        if (mUsingRates || mXRelative)
            for (int n = i; n <= last; ++n)
                PlacePoint(n);
        // Brings the edited x and y parameters up to date, but not during this editor's own edit,
        // where WritePointParams does it. Comparing first stops the two parameters from writing
        // each other in turn.
        if (!mUpdatingParamBlock && i == edited && !blocked && !touched)
        {
            if (!isY && mEditedXParam != -1 && mPointX[size_t(i)] != ValueAt(mEditedXParam))
                SetAt(mEditedXParam, mPointX[size_t(i)]);
            if (isY && mEditedYParam != -1 && mPointY[size_t(i)] != ValueAt(mEditedYParam))
                SetAt(mEditedYParam, mPointY[size_t(i)]);
        }
        repaint();
    }
    else if (const int r = PositionIn(mRandomParamIndices, index); r >= 0)
    {
        const int i = mHasLevel ? r / 2 : r;
        mRandomX[size_t(i)] = ReadPointRandomX(i);
        mRandomY[size_t(i)] = ReadPointRandomY(i);
        // Even positions are x. The first point and a constrained last one cannot vary in x, so
        // their amount is forced to 0 and written back.
        if (r % 2 == 0 || !mHasLevel)
        {
            if (i == 0 || (mConstrainedLastPoint && i == last))
            {
                mRandomX[size_t(i)] = 0.0f;
                WritePointRandom(i);
            }
        }
        else if (mLinkFirstAndLast && (i == 0 || i == last))
        {
            const int other = i == 0 ? last : 0;
            // The comparison ends the exchange between the linked ends, as in CopyLevelToOtherEnd.
            if (mRandomY[size_t(other)] != mRandomY[size_t(i)])
            {
                mRandomY[size_t(other)] = mRandomY[size_t(i)];
                WritePointRandom(other);
                PlacePoint(other);
            }
        }
        PlacePoint(i);
    }
}

} // namespace Corvane::JuceCorvaneLib
