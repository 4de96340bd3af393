/*
 * Keeps an envelope's point, marker and handle children in step with its value arrays and the
 * parameters behind them. Parameter values are read into the arrays, and PlacePoint and
 * PlaceBendHandle turn these into positions and a rebuilt curve path. Mouse callbacks go the other
 * way: pixels are constrained, converted to array values and written as parameters. Children stay
 * in index order, so adding or removing a point shifts values between slots and adds or drops the
 * last child. Points must be placed before handles, whose positions come from the centres of their
 * two points.
 */
#include "jucecorvanelib/src/widgets/MultiPointEnvelopeEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;

IMultiPointEnvelopeEditor::IMultiPointEnvelopeEditor(const std::string& inName) : SmartComponent(inName)
{
    RegisterSignal("PointMoved", SignatureIndexOf<void(int)>, &mPointMovedSignal);
}

IMultiPointEnvelopeEditor::~IMultiPointEnvelopeEditor()
{
    RemoveChildren();
}

// The lists own the children, so each child is detached from the component before clearing the
// list deletes it.
void IMultiPointEnvelopeEditor::RemoveChildren()
{
    for (auto& point : mPointComponents)
        removeChildComponent(point.get());
    for (auto& marker : mRandomMarkers)
        removeChildComponent(marker.get());
    for (auto& handle : mSegmentComponents)
        removeChildComponent(handle.get());
    mPointComponents.clear();
    mRandomMarkers.clear();
    mSegmentComponents.clear();
}

// Null and repeated listeners are ignored. The list does not own them, so a listener must stay
// alive as long as the editor may call it.
void IMultiPointEnvelopeEditor::AddEnvelopeListener(EnvelopeListener* inListener)
{
    if (inListener != nullptr &&
        std::find(mEnvelopeListeners.begin(), mEnvelopeListeners.end(), inListener) == mEnvelopeListeners.end())
        mEnvelopeListeners.push_back(inListener);
}

// Truncates to whole pixels: 26 at a combined scale of 0.75 is 19.5 and gives 19.
int IMultiPointEnvelopeEditor::ScaledSize(float inUnscaled) const
{
    return int(inUnscaled * GetScale() * mWidgetsScale);
}

// Half the width serves for both axes because points are square. The index is not checked.
juce::Point<int> IMultiPointEnvelopeEditor::CentreOf(int inIndex) const
{
    const DraggablePoint& point = *mPointComponents[size_t(inIndex)];
    return {point.getX() + point.getWidth() / 2, point.getY() + point.getWidth() / 2};
}

// A point exactly at the pixel counts as being to the left, so a new point goes after it: with
// points at 0, 100 and 200, pixel 100 gives 2. The active count means that no point lies further
// right, and AddPoint then appends.
int IMultiPointEnvelopeEditor::FirstPointRightOf(int inPixelX) const
{
    for (int i = 0; i < mActivePointCount && i < int(mPointComponents.size()); ++i)
        if (CentreOf(i).x > inPixelX)
            return i;
    return mActivePointCount;
}

// ---- children ------------------------------------------------------------------------------------

void IMultiPointEnvelopeEditor::AddPointChild(int inIndex, juce::Point<int> inCentre)
{
    const int size = ScaledSize(64.0f);
    auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(inIndex), this, inIndex, inCentre, 26);
    point->setSize(size, size);
    addAndMakeVisible(*point);
    point->SetCentre(inCentre);
    point->UpdateLayout();
    point->setEnabled(mInteractive);
    point->setVisible(mInteractive);
    // The child goes to the end of the list, so inIndex must equal the list's size before the
    // call.
    mPointComponents.push_back(std::move(point));
}

void IMultiPointEnvelopeEditor::AddMarkerChild(int inIndex)
{
    auto marker = std::make_unique<RandomnessMarker>("RandMarker " + std::to_string(inIndex), inIndex);
    marker->setSize(getWidth() / 4, getHeight() / 2);
    marker->mColour = mSegmentColour;
    marker->mDiameter = ScaledSize(64.0f);
    // Copies the current amounts; when AddPoint shifts the values afterwards, PlaceMarker
    // refreshes them.
    marker->mHorizontalAmount = mRandomX[size_t(inIndex)];
    marker->mVerticalAmount = mRandomY[size_t(inIndex)];
    addAndMakeVisible(*marker);
    mRandomMarkers.push_back(std::move(marker));
}

void IMultiPointEnvelopeEditor::AddHandleChild(int inSegment)
{
    // Takes ownership of what CreateSegment returns, so that must be a new object on each call.
    std::unique_ptr<JuceCorvaneLib::BendableSegment> handle(CreateSegment("Segment " + std::to_string(inSegment), inSegment));
    handle->setSize(ScaledSize(26.0f), ScaledSize(38.0f));
    handle->mBend = 0.0f;
    addAndMakeVisible(*handle);
    // Points stay above the handles.
    handle->toBack();
    handle->setEnabled(mInteractive);
    handle->setVisible(mInteractive);
    mSegmentComponents.push_back(std::move(handle));
}

JuceCorvaneLib::BendableSegment* IMultiPointEnvelopeEditor::CreateSegment(const std::string& inName, int inSegment)
{
    return new BendableSegment(inName, this, inSegment);
}

void IMultiPointEnvelopeEditor::CreateChildren(bool inWriteLastPoint)
{
    // The maximum is applied last and wins over the minimum. A stored count of 1 with limits 2 and
    // 16 gives 2 children.
    const int active = std::min(std::max(GetActivePointCount(), mMinPointCount), mMaxPointCount);
    RemoveChildren();
    // Has to be set before the placing loops, since PlacePoint ignores indices at or above the
    // active count.
    mActivePointCount = active;
    for (int i = 0; i < active; ++i)
    {
        // The random amounts are read ahead of AddMarkerChild, which copies them into the marker.
        mRandomX[size_t(i)] = ReadPointRandomX(i);
        mRandomY[size_t(i)] = ReadPointRandomY(i);
        AddPointChild(i, {});
        if (mShowRandom)
            AddMarkerChild(i);
        mPointY[size_t(i)] = ReadPointY(i);
        // A constrained last point is held at 1 whatever its parameter says; inWriteLastPoint then
        // writes that point's parameters back.
        mPointX[size_t(i)] = mConstrainedLastPoint && i == active - 1 ? 1.0f : ReadPointX(i);
    }
    for (int j = 0; j + 1 < active; ++j)
    {
        AddHandleChild(j);
        mSegmentCurve[size_t(j)] = ReadSegmentCurve(j);
    }
    if (inWriteLastPoint && mConstrainedLastPoint)
        WritePointParams(active - 1);
    // Two separate loops, as a handle needs the final centres of the points on both sides.
    for (int i = 0; i < active; ++i)
        PlacePoint(i);
    for (int j = 0; j + 1 < active; ++j)
        PlaceBendHandle(j);
}

void IMultiPointEnvelopeEditor::UpdateAfterChildrenLoading()
{
    // PaintCurve scales the stroke thickness relative to this height.
    mReferenceHeight = getHeight();
    CreateChildren(false);
}

void IMultiPointEnvelopeEditor::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    const int size = ScaledSize(64.0f);
    for (auto& point : mPointComponents)
    {
        // Resizing keeps the top left corner, which would move the centre: growing from 64 to 96
        // shifts it by 16 pixels. So the centre is saved and set again.
        const juce::Point<int> centre = point->GetCentre();
        point->setSize(size, size);
        point->SetCentre(centre);
    }
    for (auto& handle : mSegmentComponents)
        handle->setSize(ScaledSize(26.0f), ScaledSize(38.0f));
    for (auto& marker : mRandomMarkers)
    {
        marker->setSize(getWidth() / 4, getHeight() / 2);
        marker->mDiameter = size;
    }
    // The editor's own size may have changed too, so pixel positions are derived again from the
    // stored values.
    for (int i = 0; i < mActivePointCount; ++i)
        PlacePoint(i);
    for (int j = 0; j + 1 < mActivePointCount; ++j)
        PlaceBendHandle(j);
}

void IMultiPointEnvelopeEditor::PlaceMarker(int inIndex, juce::Point<int> inCentre)
{
    RandomnessMarker* marker = GetMarker(inIndex);
    if (!mShowRandom || marker == nullptr)
        return;
    marker->setCentrePosition(inCentre);
    marker->mHorizontalAmount = mRandomX[size_t(inIndex)];
    marker->mVerticalAmount = mRandomY[size_t(inIndex)];
    marker->repaint();
}

// Raises the signal first, then calls the listeners. The index must be that of an existing point
// child.
void IMultiPointEnvelopeEditor::NotifyListenersOfMove(int inIndex)
{
    mPointMovedSignal(inIndex);
    for (EnvelopeListener* listener : mEnvelopeListeners)
        listener->OnPointMoved(*mPointComponents[size_t(inIndex)], inIndex);
}

// Moves a point child to the place its stored values give, then updates what depends on it:
// listeners, marker and curve path. An index without an active point is ignored.
void IMultiPointEnvelopeEditor::PlacePoint(int inIndex)
{
    if (inIndex < 0 || inIndex >= mActivePointCount || inIndex >= int(mPointComponents.size()))
        return;
    const int y = YValueToPixel(inIndex);
    int x = 0;
    // The first point is pinned to the left edge and a constrained last one to the right edge,
    // regardless of their stored X.
    if (inIndex == 0)
        x = 0;
    else if (mConstrainedLastPoint && inIndex == mActivePointCount - 1)
        x = getWidth();
    else
        x = XValueToPixel(inIndex);
    // The centre is set before the notifications, so listeners see the new position.
    mPointComponents[size_t(inIndex)]->SetCentre({x, y});
    NotifyListenersOfMove(inIndex);
    PlaceMarker(inIndex, {x, y});
    RebuildCurvePath();
}

// Raises the signal alone, without the listener calls made by NotifyListenersOfMove.
void IMultiPointEnvelopeEditor::NotifyPointMoved(int inIndex)
{
    mPointMovedSignal(inIndex);
}

// Moves the circle and the marker highlight from the previously edited point to this one. An
// invalid index leaves the selection as it is.
void IMultiPointEnvelopeEditor::SelectPoint(int inIndex, bool /*inNotify*/)
{
    if (inIndex < 0 || inIndex >= mActivePointCount || inIndex >= int(mPointComponents.size()))
        return;
    // The edited point may have been removed since, so its index is checked against the list.
    // Clearing comes before setting, so selecting the same point again leaves it circled.
    if (mEditedPoint >= 0 && mEditedPoint < int(mPointComponents.size()))
    {
        mPointComponents[size_t(mEditedPoint)]->SetCircled(false);
        if (RandomnessMarker* marker = mShowRandom ? GetMarker(mEditedPoint) : nullptr;
            marker != nullptr && marker->mHighlighted)
        {
            marker->mHighlighted = false;
            marker->repaint();
        }
    }
    mEditedPoint = inIndex;
    mPointComponents[size_t(inIndex)]->SetCircled(true);
    if (RandomnessMarker* marker = GetMarker(inIndex); marker != nullptr && !marker->mHighlighted)
    {
        marker->mHighlighted = true;
        marker->repaint();
    }
}

DraggablePoint* IMultiPointEnvelopeEditor::GetPointComponent(int inIndex)
{
    return inIndex > 0 && inIndex < int(mPointComponents.size()) ? mPointComponents[size_t(inIndex)].get() : nullptr;
}

// The baseline and the zoomed levels both depend on this flag, so the path is rebuilt.
void IMultiPointEnvelopeEditor::SetBipolar(bool inBipolar)
{
    if (inBipolar == mBipolar)
        return;
    mBipolar = inBipolar;
    RebuildCurvePath();
}

// ---- editing -----------------------------------------------------------------------------------

void IMultiPointEnvelopeEditor::WriteParamsFrom(int inFirst)
{
    // The segment ending at the first changed point is affected as well. With 5 active points and
    // inFirst 2, this writes segment 1, points 2 and 3 with their segments, then point 4, which
    // has no segment after it.
    if (inFirst > 0)
        WriteSegmentCurve(inFirst - 1);
    for (int i = inFirst; i < mActivePointCount - 1; ++i)
    {
        WritePointParams(i);
        WriteSegmentCurve(i);
        WritePointRandom(i);
    }
    WritePointParams(mActivePointCount - 1);
    WritePointRandom(mActivePointCount - 1);
}

// Called once the arrays hold the new state: the point is announced, then the count and the
// shifted values are written.
void IMultiPointEnvelopeEditor::AddPointWithUndo(int inIndex)
{
    NotifyPointAdded(inIndex);
    WriteActivePointCount();
    WriteParamsFrom(inIndex);
}

void IMultiPointEnvelopeEditor::RemovePointWithUndo(int inIndex)
{
    NotifyPointRemoved(inIndex);
    WriteActivePointCount();
    WriteParamsFrom(inIndex);
}

// Inserts a point by its pixel position and returns its index, or -1 when the maximum is reached.
// The arrays are shifted and filled first, then listeners are told, children placed and, if asked,
// parameters written.
int IMultiPointEnvelopeEditor::AddPoint(int inPixelX, int inPixelY, bool inWithUndo, float inLeftCurve,
                                        float inRightCurve)
{
    if (mActivePointCount >= mMaxPointCount)
        return -1;
    if (!mHasLevel)
        inPixelY = getHeight() / 2;
    const int k = FirstPointRightOf(inPixelX);
    ++mActivePointCount;
    const int last = mActivePointCount - 1;
    // The components stay in index order; the values shift.
    AddPointChild(last, {inPixelX, inPixelY});
    if (last >= 1)
        AddHandleChild(last - 1);
    if (mShowRandom)
        AddMarkerChild(last);
    const auto at = [](std::vector<float>& ioValues, int inIndex) -> float& { return ioValues[size_t(inIndex)]; };
    // Runs from the top down so that each slot is copied before it is overwritten. Inserting at 1
    // among three points moves slot 2 to 3 and slot 1 to 2, which frees slot 1.
    for (int n = last; n >= k + 1; --n)
    {
        at(mPointX, n) = at(mPointX, n - 1);
        at(mPointY, n) = at(mPointY, n - 1);
        at(mRandomX, n) = at(mRandomX, n - 1);
        at(mRandomY, n) = at(mRandomY, n - 1);
        if (n >= 2)
            at(mSegmentCurve, n - 1) = mHasTension ? at(mSegmentCurve, n - 2) : 0.5f;
    }
    at(mPointX, k) = XPixelToValue(inPixelX, k - 1);
    at(mPointY, k) = std::clamp(YPixelToValue(inPixelY), 0.0f, 1.0f);
    at(mRandomX, k) = 0.0f;
    at(mRandomY, k) = 0.0f;
    // With relative X the following point must give up the distance the new one takes. Plain
    // values: 0.5 split at 0.2 leaves 0.3. Rates count down from 1: a next value of 0.7 with a new
    // one of 0.9 becomes 1 - 0.9 + 0.7 = 0.8.
    if (mXRelative && k != last)
    {
        if (mUsingRates)
            at(mPointX, k + 1) = std::clamp(1.0f - at(mPointX, k) + at(mPointX, k + 1), 0.0f, 1.0f);
        else
            at(mPointX, k + 1) -= at(mPointX, k);
    }
    if (k == 0)
        at(mSegmentCurve, 0) = inRightCurve;
    else
    {
        at(mSegmentCurve, k - 1) = inLeftCurve;
        // An appended point has no segment on its right, so the right curve is dropped.
        if (k < last)
            at(mSegmentCurve, k) = inRightCurve;
    }
    for (EnvelopeListener* listener : mEnvelopeListeners)
        listener->OnPointAdded(k);
    // Starts at the left neighbour, because the segment between it and the new point has changed.
    const int from = std::max(k - 1, 0);
    for (int n = from; n <= last; ++n)
        PlacePoint(n);
    for (int j = from; j < last; ++j)
        PlaceBendHandle(j);
    if (inWithUndo)
        AddPointWithUndo(k);
    return k;
}

// Undoes what AddPoint does to the arrays, then drops the last child of each kind. Refusals leave
// everything untouched: too few points, a negative index, a last point that may not go, or a
// listener's objection.
void IMultiPointEnvelopeEditor::RemovePoint(int inIndex, bool inWithUndo)
{
    if (mActivePointCount <= mMinPointCount || inIndex < 0)
        return;
    const int last = mActivePointCount - 1;
    // The last point can go only when it is not constrained and CanRemoveLastPoint agrees; larger
    // indices are refused.
    if (inIndex >= last && !(inIndex == last && !mConstrainedLastPoint && CanRemoveLastPoint()))
        return;
    // Listeners are asked before the first change, since a refusal could not be rolled back later.
    for (EnvelopeListener* listener : mEnvelopeListeners)
        if (!listener->CanRemovePoint(inIndex))
            return;
    const auto at = [](std::vector<float>& ioValues, int inIndex) -> float& { return ioValues[size_t(inIndex)]; };
    // The following point takes over the removed distance so that it stays in place: 0.3 after a
    // removed 0.2 becomes 0.5. As rates, 0.8 after a removed 0.9 becomes 0.7.
    if (mXRelative && inIndex < last)
    {
        if (mUsingRates)
            at(mPointX, inIndex + 1) = std::clamp(at(mPointX, inIndex + 1) - 1.0f + at(mPointX, inIndex), 0.0f, 1.0f);
        else
            at(mPointX, inIndex + 1) += at(mPointX, inIndex);
    }
    for (int n = inIndex; n < last; ++n)
    {
        at(mPointX, n) = at(mPointX, n + 1);
        at(mPointY, n) = at(mPointY, n + 1);
        at(mRandomX, n) = at(mRandomX, n + 1);
        at(mRandomY, n) = at(mRandomY, n + 1);
    }
    // The removed point's right segment is overwritten while the left one stays and spans the gap.
    // Removing point 1 of 4 keeps segment 0 and moves segment 2 into slot 1.
    for (int j = inIndex; j < last - 1; ++j)
        at(mSegmentCurve, j) = at(mSegmentCurve, j + 1);
    // Values have moved down a slot, so the surplus child is the last one, not the one at inIndex.
    removeChildComponent(mPointComponents.back().get());
    mPointComponents.pop_back();
    if (!mSegmentComponents.empty())
    {
        removeChildComponent(mSegmentComponents.back().get());
        mSegmentComponents.pop_back();
    }
    if (mShowRandom && !mRandomMarkers.empty())
    {
        removeChildComponent(mRandomMarkers.back().get());
        mRandomMarkers.pop_back();
    }
    --mActivePointCount;
    if (inIndex >= 1)
    {
        for (int n = inIndex - 1; n < mActivePointCount; ++n)
            PlacePoint(n);
        for (int j = inIndex - 1; j + 1 < mActivePointCount; ++j)
            PlaceBendHandle(j);
        // Selects the left neighbour, as the old selection may now refer to a different point or
        // to none.
        SelectPoint(inIndex - 1, true);
    }
    RebuildCurvePath();
    if (inWithUndo)
        RemovePointWithUndo(inIndex);
}

// Limits a pixel X to the room between the neighbours. The first point is fixed at 0 and a
// constrained last one at the full width. The upper limit is tested first, so it wins if the two
// limits ever cross.
int IMultiPointEnvelopeEditor::ConstrainPointX(int inIndex, int inPixelX, bool inMovingFollowers)
{
    if (inIndex < 1)
        return 0;
    const int width = getWidth();
    const int last = mActivePointCount - 1;
    int upper = width;
    if (inIndex == last)
    {
        if (mConstrainedLastPoint)
            return upper;
    }
    else if (inMovingFollowers)
    {
        // The points after this one move along, so the last point's distance to the right edge is
        // the limit: a point at 100 with the last at 350 in a width of 400 may go up to 150.
        if (mXRelative)
            upper = CentreOf(inIndex).x + width - CentreOf(last).x;
        else if (CentreOf(last).x == width)
            upper = CentreOf(inIndex + 1).x;
    }
    else
        upper = CentreOf(inIndex + 1).x;
    if (inPixelX >= upper)
        return upper;
    const int lower = CentreOf(inIndex - 1).x;
    return inPixelX < lower ? lower : inPixelX;
}

// Stores a dragged point's new values and places it; the other points either hold their position
// or follow, depending on inShift, mForceRelativeMove and the X mode.
void IMultiPointEnvelopeEditor::MovePoint(int inPixelX, int inPixelY, int inIndex, bool inWriteNow, bool inShift)
{
    if (inIndex < 0 || inIndex >= mActivePointCount)
        return;
    const int last = mActivePointCount - 1;
    const bool followers = inShift || mForceRelativeMove;
    const auto at = [](std::vector<float>& ioValues, int inIndex) -> float& { return ioValues[size_t(inIndex)]; };
    // Followers are announced only in the modes where they really move; elsewhere the next point
    // remains the limit.
    inPixelX = ConstrainPointX(inIndex, inPixelX,
                               followers && (mXRelative || (!mUsingRates && !mConstrainedLastPoint)));
    const float value = XPixelToValue(inPixelX, inIndex - 1);
    const float previous = at(mPointX, inIndex);
    // Absolute values must not decrease along the points, and the pixel limit alone does not
    // ensure that after conversion.
    if (!mUsingRates && inIndex >= 1 && !mXRelative)
        at(mPointX, inIndex) = std::max(at(mPointX, inIndex - 1), value);
    else
        at(mPointX, inIndex) = value;
    const float delta = value - previous;
    if (!followers && mXRelative && inIndex < last)
    {
        // The next point keeps its place.
        at(mPointX, inIndex + 1) -= delta;
        // The neighbour is written at once; inWriteNow governs just the moved point's own write at
        // the end.
        WritePointParams(inIndex + 1);
    }
    inPixelY = ConstrainPointY(inIndex, inPixelY);
    at(mPointY, inIndex) = mHasLevel ? std::clamp(YPixelToValue(inPixelY), 0.0f, 1.0f) : 0.5f;
    PlacePoint(inIndex);
    NotifyPointMoved(inIndex);
    if (followers)
    {
        if (mXRelative)
        {
            // Relative values of the later points are unchanged, but their pixels are not, so they
            // are placed again without being written.
            for (int n = inIndex; n <= last; ++n)
                PlacePoint(n);
            for (int j = inIndex; j < last; ++j)
                PlaceBendHandle(j);
            for (int n = inIndex; n <= last; ++n)
                NotifyPointMoved(n);
        }
        else if (!mUsingRates && inIndex > 0 && !mConstrainedLastPoint)
        {
            // Absolute values shift by the same delta, in ascending order because the lower bound
            // is the point already updated before it. With a delta of 0.2, a follower at 0.5 goes
            // to 0.7 and one at 0.9 stops at 1.
            for (int n = inIndex + 1; n <= last; ++n)
            {
                at(mPointX, n) = std::max(at(mPointX, n - 1), std::min(at(mPointX, n) + delta, 1.0f));
                WritePointParams(n);
                NotifyPointMoved(n);
            }
            for (int n = inIndex; n <= last; ++n)
                PlacePoint(n);
            for (int j = inIndex; j < last; ++j)
                PlaceBendHandle(j);
        }
    }
    if (inWriteNow)
        WritePointParams(inIndex);
}

// Brings the editor to a count that came from the parameters, so points are added and removed
// without writing anything back. Afterwards all active values are read again, which makes the
// arrays match the parameters wherever AddPoint inserted.
void IMultiPointEnvelopeEditor::SetActivePointCount(int inCount)
{
    if (inCount == mActivePointCount)
        return;
    const int oldCount = mActivePointCount;
    const int passes = std::abs(inCount - oldCount);
    const int half = ScaledSize(64.0f) / 2;
    const int width = getWidth();
    const int height = getHeight();
    // Level to pixel with half a point's size kept free at both ends: with a height of 200 and
    // half 32, level 1 gives 32, 0.5 gives 100 and 0 gives 168.
    const auto pixelY = [&](float inY) { return int((1.0f - inY) * float(height - 2 * half) + float(half)); };
    if (inCount > oldCount)
    {
        float previousRight = 0.5f;
        for (int pass = 0; pass < passes; ++pass)
        {
            const int i = oldCount + pass;
            const float right = i < int(mSegmentCurve.size()) ? ReadSegmentCurve(i) : 0.5f;
            // The first added point takes its left curve from the parameters; later ones reuse the
            // right curve of the point before, which is the same segment.
            const float left = i == 0 ? 0.5f : (pass == 0 ? ReadSegmentCurve(i - 1) : previousRight);
            AddPoint(int(ReadPointX(i) * float(width)), pixelY(ReadPointY(i)), false, left, right);
            previousRight = right;
        }
    }
    else
        for (int pass = 0, i = oldCount - 2; pass < passes; ++pass, --i)
            // The last point stays; the points before it go.
            RemovePoint(i, false);
    for (int j = 0; j < mActivePointCount; ++j)
    {
        mPointX[size_t(j)] = ReadPointX(j);
        mPointY[size_t(j)] = ReadPointY(j);
        mRandomX[size_t(j)] = ReadPointRandomX(j);
        mRandomY[size_t(j)] = ReadPointRandomY(j);
        mPointComponents[size_t(j)]->SetCentre(
            {int(mPointX[size_t(j)] * float(width)), pixelY(mPointY[size_t(j)])});
        if (j < int(mSegmentCurve.size()))
            mSegmentCurve[size_t(j)] = ReadSegmentCurve(j);
    }
    // RemovePoint can refuse, so the loops go by mActivePointCount and not by inCount.
    for (int i = 0; i < mActivePointCount; ++i)
        PlacePoint(i);
    for (int j = 0; j + 1 < mActivePointCount; ++j)
        PlaceBendHandle(j);
}

void IMultiPointEnvelopeEditor::ResetPointLevel(DraggablePoint&, int inIndex)
{
    if (inIndex < 0 || inIndex >= mActivePointCount)
        return;
    // The neutral level is the middle for a bipolar envelope or one without levels, otherwise the
    // bottom.
    mPointY[size_t(inIndex)] = mBipolar || !mHasLevel ? 0.5f : 0.0f;
    BeginEditGesture();
    WritePointParams(inIndex);
    EndEditGesture();
    PlacePoint(inIndex);
    NotifyPointMoved(inIndex);
}

// Takes the handle's bend back into the stored curve value, the reverse of what PlaceBendHandle
// does.
void IMultiPointEnvelopeEditor::OnSegmentBent(int inSegment)
{
    if (inSegment < 0 || size_t(inSegment) >= mSegmentComponents.size())
        return;
    mSegmentCurve[size_t(inSegment)] =
        EnvelopeCurves::CurveFromTension(mSegmentComponents[size_t(inSegment)]->mBend, mMaxTension);
}

// ---- mouse -------------------------------------------------------------------------------------

void IMultiPointEnvelopeEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (!mInteractive || !inEvent.mods.isLeftButtonDown() || mActivePointCount >= mMaxPointCount)
        return;
    const int x = inEvent.getPosition().x;
    const int k = FirstPointRightOf(x);
    // A new point inside a segment hands the segment's curve to its left part, while the right
    // part gets 0.5. Before the first or after the last point both are 0.5.
    const float left = k > 0 && k < mActivePointCount ? mSegmentCurve[size_t(k - 1)] : 0.5f;
    const int index = AddPoint(x, inEvent.getPosition().y, true, left, 0.5f);
    if (index < 0)
        return;
    mPressCreatedPoint = index;
    SelectPoint(index, true);
    DraggablePoint& point = *mPointComponents[size_t(index)];
    // The editor received this press and will also receive its drags and release. It passes them
    // on to the new point in that point's coordinates, so one press creates and moves it.
    point.mouseDown(inEvent.getEventRelativeTo(&point));
}

void IMultiPointEnvelopeEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    if (mPressCreatedPoint >= 0 && mPressCreatedPoint < int(mPointComponents.size()))
    {
        DraggablePoint& point = *mPointComponents[size_t(mPressCreatedPoint)];
        point.mouseDrag(inEvent.getEventRelativeTo(&point));
    }
}

void IMultiPointEnvelopeEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    if (!mInteractive || mPressCreatedPoint < 0)
        return;
    if (mPressCreatedPoint < int(mPointComponents.size()))
    {
        DraggablePoint& point = *mPointComponents[size_t(mPressCreatedPoint)];
        point.mouseUp(inEvent.getEventRelativeTo(&point));
    }
    // Cleared after the release is passed on, so later drags of the editor no longer move that
    // point.
    mPressCreatedPoint = -1;
}

void IMultiPointEnvelopeEditor::OnPointPressed(DraggablePoint&, int inIndex, juce::Point<int>,
                                               const juce::MouseEvent& inEvent)
{
    mLastPressedPoint = inIndex;
    // A right or Ctrl press just marks the point; the removal waits for the release. The first
    // point is exempt.
    if (inIndex > 0 && inIndex < mActivePointCount && (inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown()))
        mRemoveOnRelease = true;
    // The point's press, drag and release are one edit.
    BeginEditGesture();
}

void IMultiPointEnvelopeEditor::OnPointDragged(DraggablePoint&, int inIndex, juce::Point<int> inCentre,
                                               const juce::MouseEvent& inEvent)
{
    // With mSetValueOnMouseUp the moved point's own parameters are written on release instead.
    MovePoint(inCentre.x, inCentre.y, inIndex, !mSetValueOnMouseUp, inEvent.mods.isShiftDown());
    // For a ruler that scrolls while a point is dragged.
    KeepDrag(inIndex, XValueToPixel(inIndex), inEvent);
    // Listeners get the event in the editor's coordinates, not the point's.
    const juce::MouseEvent event = inEvent.getEventRelativeTo(this);
    for (auto* listener : GetListeners())
        listener->onSmartComponentMouseDrag(this, event);
}

void IMultiPointEnvelopeEditor::OnPointReleased(DraggablePoint&, int inIndex, juce::Point<int>,
                                                const juce::MouseEvent& inEvent)
{
    if (mSetValueOnMouseUp)
        WritePointParams(inIndex);
    if (mRemoveOnRelease)
    {
        // The flag is reset before RemovePoint, so it is cleared even when the removal is refused.
        mRemoveOnRelease = false;
        RemovePoint(inIndex, true);
    }
    const juce::MouseEvent event = inEvent.getEventRelativeTo(this);
    for (auto* listener : GetListeners())
        listener->onSmartComponentMouseUp(this, event);
    // Closes the gesture opened by the press, last, so that the final write and a removal belong
    // to the same edit.
    EndEditGesture();
}

void IMultiPointEnvelopeEditor::OnPointEntered(DraggablePoint&, int inIndex, const juce::MouseEvent&)
{
    // Remembers the selection for OnPointExited to restore. A press replaces it with the pressed
    // point, which therefore stays selected when the mouse leaves.
    mLastPressedPoint = mEditedPoint;
    SelectPoint(inIndex, true);
}

void IMultiPointEnvelopeEditor::OnPointExited(DraggablePoint&, int, const juce::MouseEvent&)
{
    SelectPoint(mLastPressedPoint, true);
}

// ---- bend handles ------------------------------------------------------------------------------

int IMultiPointEnvelopeEditor::GetSegmentPointY(int inIndex)
{
    // A missing point counts as a top edge at 0.
    return inIndex >= 0 && inIndex < int(mPointComponents.size()) ? mPointComponents[size_t(inIndex)]->getY() : 0;
}

void IMultiPointEnvelopeEditor::ApplySegmentBend(int inSegment)
{
    OnSegmentBent(inSegment);
}

void IMultiPointEnvelopeEditor::OnSegmentBendReset(int inSegment)
{
    OnSegmentBent(inSegment);
}

void IMultiPointEnvelopeEditor::NotifySegmentChanged(int inSegment, bool)
{
    // This change comes outside a drag, so it gets a gesture of its own.
    BeginEditGesture();
    WriteSegmentCurve(inSegment);
    EndEditGesture();
    RebuildCurvePath();
}

void IMultiPointEnvelopeEditor::OnSegmentMouseDown(JuceCorvaneLib::BendableSegment& ioSegment, int, juce::Point<int>,
                                                   const juce::MouseEvent& inEvent)
{
    // Records the starting offset in whole pixels, as OnSegmentDragged measures it, and opens the
    // gesture that OnSegmentMouseUp closes.
    ioSegment.mLastDragOffset = float(std::lround(inEvent.position.y - inEvent.mouseDownPosition.y));
    BeginEditGesture();
}

void IMultiPointEnvelopeEditor::OnSegmentDragged(JuceCorvaneLib::BendableSegment& ioSegment, int inIndex,
                                                 juce::Point<int>, const juce::MouseEvent& inEvent)
{
    const auto offset = float(std::lround(inEvent.position.y - inEvent.mouseDownPosition.y));
    ioSegment.BendFromDrag(inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown(), offset);
    // The new bend must reach mSegmentCurve before PlaceBendHandle, which sets mBend from that
    // value; in the other order the drag would be undone.
    OnSegmentBent(inIndex);
    PlaceBendHandle(inIndex);
    if (!mSetValueOnMouseUp)
        WriteSegmentCurve(inIndex);
}

void IMultiPointEnvelopeEditor::OnSegmentMouseUp(JuceCorvaneLib::BendableSegment&, int inIndex, juce::Point<int>,
                                                 const juce::MouseEvent&)
{
    // Writes the curve if the drag held it back, while the gesture is still open.
    if (mSetValueOnMouseUp)
        WriteSegmentCurve(inIndex);
    EndEditGesture();
}

} // namespace Corvane::JuceCorvaneLib
