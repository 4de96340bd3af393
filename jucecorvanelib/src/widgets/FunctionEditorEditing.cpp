// The function editor's mouse and keyboard: points added, dragged and deleted, the selection
// (Ctrl clicks and the rubber band) moved, bent and deleted together.
#include "jucecorvanelib/src/widgets/FunctionEditor.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The popup trigger is the right button; Ctrl (command) selects.
bool SelectsWithCtrl(const juce::MouseEvent& inEvent)
{
    // JUCE's command modifier is Ctrl on Windows and Linux and Cmd on macOS. Testing both lets
    // Ctrl select on macOS as well.
    return inEvent.mods.isCommandDown() || inEvent.mods.isCtrlDown();
}

} // namespace

bool FunctionEditor::IsSelected(int inIndex) const
{
    return std::find(mSelectedPoints.begin(), mSelectedPoints.end(), inIndex) != mSelectedPoints.end();
}

// ---- the background ---------------------------------------------------------------------------------

void FunctionEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!isEnabled() && !GetReactToMouseWhenDisabled())
        return;
    SmartComponent::mouseDown(inEvent);
    // Cleared so that mPressed, when tested after AddPointAt below, can only be a point set during
    // this press.
    mPressed = nullptr;
    // Opened before the early returns, because mouseUp ends the gesture whichever branch the press
    // took.
    BeginGesture();
    if (mMenuOpen || SelectsWithCtrl(inEvent))
        return;
    if (inEvent.mods.isPopupMenu())
    {
        ShowBackgroundMenu();
        return;
    }
    // This comes before the draw mode and the adding of points, so a click meant to drop the
    // selection does not edit the curve.
    if (!mSelectedPoints.empty() || !mSelectedSegments.empty())
    {
        // The first press only lets the selection go.
        ClearSelection();
        mJustDeselected = true;
        return;
    }
    if (mDrawMode != 0)
    {
        DrawAt(inEvent);
        return;
    }
    // Both tests are needed: the point may be refused, and the press can be passed on only when
    // there is a component to take it.
    if (!AddPointAt(inEvent.getPosition(), Snaps(inEvent)) || mPressed == nullptr)
        return;
    // The new point takes the press: the drag that follows moves it.
    mPressed->mouseDown(inEvent.getEventRelativeTo(mPressed));
}

void FunctionEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!isEnabled() && !GetReactToMouseWhenDisabled())
        return;
    SmartComponent::mouseDrag(inEvent);
    if (inEvent.mods.isPopupMenu() || mMenuOpen)
        return;
    if (SelectsWithCtrl(inEvent))
    {
        // Built from two opposite corners, so the drag may go in any direction: from (80, 60) to
        // (20, 10) gives a rectangle at (20, 10), 60 wide and 50 high.
        const juce::Point<int> from = inEvent.mouseDownPosition.roundToInt();
        mSelectionRectangle = juce::Rectangle<int>(from, inEvent.getPosition());
        // The selection is made anew at each step, so a shrinking rectangle lets points go again.
        // Points picked by earlier Ctrl clicks are dropped too unless they lie inside.
        SelectInRectangle();
        RepaintCurve();
        return;
    }
    if (mDrawMode != 0)
        DrawAt(inEvent);
    else if (mPressed != nullptr)
        mPressed->mouseDrag(inEvent.getEventRelativeTo(mPressed));
}

void FunctionEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!isEnabled() && !GetReactToMouseWhenDisabled())
        return;
    SmartComponent::mouseUp(inEvent);
    mJustDeselected = false;
    // The point that took the press in mouseDown gets its release in its own coordinates, before
    // the pointer to it is cleared.
    if (mPressed != nullptr)
        mPressed->mouseUp(inEvent.getEventRelativeTo(mPressed));
    mPressed = nullptr;
    if (!mSelectionRectangle.isEmpty())
        RepaintCurve();
    mSelectionRectangle = {};
    mDrawing = false;
    EndGesture();
}

void FunctionEditor::SelectInRectangle()
{
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    // A point or handle is taken when its centre lies in the rectangle.
    const auto inside = [&](const juce::Component& inComponent) {
        return mSelectionRectangle.contains(inComponent.getX() + inComponent.getWidth() / 2,
                                            inComponent.getY() + inComponent.getWidth() / 2);
    };
    // The smaller of the two sizes, so that an index is valid for the components and for the
    // function's points.
    const size_t count = std::min(mPointComponents.size(), mFunction.mPoints.size());
    for (size_t i = 0; i < count; ++i)
    {
        // The circle must be taken off here, because RecolourPoints below only puts circles on
        // selected points.
        if (inside(*mPointComponents[i]))
            mSelectedPoints.push_back(int(i));
        else
            mPointComponents[i]->SetCircled(false);
    }
    // Hidden handles are passed over, so the selection cannot bend a segment whose handle is not
    // shown.
    for (size_t i = 0; i < std::min(mSegments.size(), count); ++i)
        if (mSegments[i]->isVisible() && inside(*mSegments[i]))
            mSelectedSegments.push_back(int(i));
    RecolourPoints();
}

void FunctionEditor::ClearSelection()
{
    // The circles go while the indices are still known. RecolourPoints would not remove them, and
    // an index without a component is skipped.
    for (const int i : mSelectedPoints)
        if (DraggablePoint* point = GetPointComponent(size_t(i)))
            point->SetCircled(false);
    mSelectedPoints.clear();
    mSelectedSegments.clear();
    RecolourPoints();
}

bool FunctionEditor::keyPressed(const juce::KeyPress& inKey)
{
    const bool deletes = inKey.isKeyCode(juce::KeyPress::deleteKey) || inKey.isKeyCode(juce::KeyPress::backspaceKey);
    // Selected segments alone do not take the key; without selected points it goes on to the base
    // class.
    if (!deletes || mSelectedPoints.empty())
        return SmartComponent::keyPressed(inKey);
    // One action around the whole loop, so that the deletion of several points is undone in one
    // step.
    const ActionScope action(*this);
    DeleteSelectedPoints();
    return true;
}

// ---- points -----------------------------------------------------------------------------------------

void FunctionEditor::OnPointMouseDown(DraggablePoint& ioPoint, int inIndex, juce::Point<int> /*inCentre*/,
                                      const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isPopupMenu())
    {
        if (!mMenuOpen)
            ShowPointMenu(inIndex, ioPoint);
        return;
    }
    BeginGesture();
    if (SelectsWithCtrl(inEvent))
    {
        // A Ctrl press toggles the point. A plain press on an unselected point drops the
        // selection, so it moves alone; on a selected point the selection stays and the group
        // moves.
        if (IsSelected(inIndex))
        {
            mSelectedPoints.erase(std::remove(mSelectedPoints.begin(), mSelectedPoints.end(), inIndex),
                                  mSelectedPoints.end());
            ioPoint.SetCircled(false);
        }
        else
            mSelectedPoints.push_back(inIndex);
        RecolourPoints();
    }
    else if (!IsSelected(inIndex))
        ClearSelection();
    // Must follow RecolourPoints and ClearSelection, which reset the fill of every point. A point
    // that a Ctrl press has just taken out of the selection keeps the unselected colour.
    ioPoint.SetFilled(true);
    ioPoint.SetFillColour(IsSelected(inIndex) || !SelectsWithCtrl(inEvent) ? mAttributes.mSelectedFillColour
                                                                     : mAttributes.mUnselectedFillColour);
    // Where each selected point starts: the drag moves them all by the mouse's travel.
    mDragOrigins.clear();
    for (const int i : mSelectedPoints)
        if (DraggablePoint* point = GetPointComponent(size_t(i)))
        {
            mDragOrigins.emplace_back(i, point->GetCentre());
            point->SetFilled(true);
            point->SetFillColour(mAttributes.mSelectedFillColour);
        }
}

void FunctionEditor::OnPointDragged(DraggablePoint& ioPoint, int inIndex, juce::Point<int> inCentre,
                                    const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isPopupMenu() || mMenuOpen || inIndex < 0 || size_t(inIndex) >= mFunction.mPoints.size())
        return;
    const bool snap = Snaps(inEvent);
    std::vector<std::pair<int, juce::Point<int>>> targets{{inIndex, inCentre}};
    // A pressed point outside the selection has no stored origin, so it moves alone.
    const auto own = std::find_if(mDragOrigins.begin(), mDragOrigins.end(),
                                  [&](const auto& inOrigin) { return inOrigin.first == inIndex; });
    if (own != mDragOrigins.end())
    {
        // Measured from the start of the drag and not from the last step, so roundings do not add
        // up. From (100, 50) to (130, 40) the travel is (30, -10), and a second point that began
        // at (200, 80) goes to (230, 70).
        const juce::Point<int> travel = inCentre - own->second;
        for (const auto& [index, origin] : mDragOrigins)
            if (index != inIndex && size_t(index) < mFunction.mPoints.size())
                targets.emplace_back(index, origin + travel);
    }
    // The points in front move first, so that none is stopped by a neighbour that moves too.
    const bool rightwards = inCentre.x > ioPoint.GetCentre().x;
    // Going right, the higher index moves first: of points 2 and 5, point 5 makes room for point
    // 2. Going left or straight up or down, the order is ascending.
    std::sort(targets.begin(), targets.end(),
              [&](const auto& inA, const auto& inB) { return rightwards ? inA.first > inB.first : inA.first < inB.first; });
    for (const auto& [index, target] : targets)
    {
        // Each target is snapped by itself, so snapping can change the distances within a moved
        // group.
        juce::Point<float> at = target.toFloat();
        if (snap)
            at = Magnetised(at);
        mFunction.Move(size_t(index), mScreen.FromPixelX(at.x), mScreen.FromPixelY(at.y));
    }
    // The components are placed from the function after all moves, so they show where the points
    // ended up and not where the mouse asked for them.
    PlacePoints();
    WriteFunction();
}

void FunctionEditor::OnPointMouseUp(DraggablePoint& ioPoint, int inIndex, juce::Point<int> /*inCentre*/,
                                    const juce::MouseEvent& /*inEvent*/)
{
    for (const int i : mSelectedPoints)
        if (DraggablePoint* point = GetPointComponent(size_t(i)))
            point->SetFillColour(mAttributes.mUnselectedFillColour);
    ioPoint.SetFillColour(mAttributes.mUnselectedFillColour);
    // While the mouse is still over the point its hover circle stays, and OnPointMouseExit decides
    // about it later.
    if (!ioPoint.isMouseOver())
        ioPoint.SetCircled(IsSelected(inIndex) && mAttributes.mCircleSelected);
    EndGesture();
}

void FunctionEditor::OnPointMouseEnter(DraggablePoint& ioPoint, int /*inIndex*/, const juce::MouseEvent& /*inEvent*/)
{
    ioPoint.SetCircled(mAttributes.mCircleSelected);
}

void FunctionEditor::OnPointMouseExit(DraggablePoint& ioPoint, int inIndex, const juce::MouseEvent& /*inEvent*/)
{
    if (!IsSelected(inIndex))
        ioPoint.SetCircled(false);
}

void FunctionEditor::OnPointDoubleClicked(DraggablePoint& /*ioPoint*/, int inIndex, const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isPopupMenu() || inIndex < 0)
        return;
    const ActionScope action(*this);
    // Read before the deletion, after which the index can belong to another point.
    const bool selected = IsSelected(inIndex);
    DeletePoint(size_t(inIndex));
    // The rest of the selection is kept only when the clicked point was part of it.
    if (!selected)
        ClearSelection();
}

void FunctionEditor::DeleteSelectedPoints()
{
    // Each by its index at the time; an edge point that stays leaves the selection.
    while (!mSelectedPoints.empty())
    {
        const int index = mSelectedPoints.front();
        const size_t before = mFunction.mPoints.size();
        DeletePoint(size_t(index));
        // An unchanged count means that the point was not deleted. Its index is taken out here, or
        // the loop would try it for ever; after a real deletion the loop relies on DeletePoint to
        // update the selection.
        if (mFunction.mPoints.size() == before && !mSelectedPoints.empty() && mSelectedPoints.front() == index)
            mSelectedPoints.erase(mSelectedPoints.begin());
    }
    ClearSelection();
}

// ---- segments ---------------------------------------------------------------------------------------

void FunctionEditor::OnSegmentMouseDown(BendableSegment& ioSegment, int inIndex, juce::Point<int> /*inPosition*/,
                                        const juce::MouseEvent& inEvent)
{
    BeginGesture();
    const auto selected = std::find(mSelectedSegments.begin(), mSelectedSegments.end(), inIndex);
    if (SelectsWithCtrl(inEvent))
    {
        if (selected != mSelectedSegments.end())
            mSelectedSegments.erase(selected);
        else
            mSelectedSegments.push_back(inIndex);
        RecolourPoints();
    }
    else if (selected == mSelectedSegments.end())
        ClearSelection();
    // Every selected handle bends from where the press starts.
    for (const int i : mSelectedSegments)
        if (size_t(i) < mSegments.size())
            mSegments[size_t(i)]->mLastDragOffset = ioSegment.mLastDragOffset;
}

void FunctionEditor::OnSegmentDragged(BendableSegment& ioSegment, int inIndex, juce::Point<int> /*inPosition*/,
                                      const juce::MouseEvent& inEvent)
{
    const bool fine = inEvent.mods.isPopupMenu() || inEvent.mods.isCtrlDown();
    // The whole vertical travel since the press, in whole pixels: from 100 to 87.6 it is -12.
    // Every selected handle gets this same offset.
    const float offset = float(std::lround(inEvent.position.y - inEvent.mouseDownPosition.y));
    ioSegment.BendFromDrag(fine, offset);
    // BendFromDrag works on the handle alone. This step carries the bend into the function, which
    // is what gets drawn and written.
    ApplySegmentBend(inIndex);
    if (std::find(mSelectedSegments.begin(), mSelectedSegments.end(), inIndex) != mSelectedSegments.end())
        for (const int i : mSelectedSegments)
            if (i != inIndex && size_t(i) < mSegments.size())
            {
                mSegments[size_t(i)]->BendFromDrag(fine, offset);
                ApplySegmentBend(i);
            }
    UpdateSegment(inIndex);
    // Passed as not done, because the gesture opened by the press is still running.
    NotifySegmentChanged(inIndex, false);
}

int FunctionEditor::GetSegmentPointY(int inIndex)
{
    if (mFunction.mPoints.empty())
        return 0;
    const auto count = int(mFunction.mPoints.size());
    // Wraps any index round the points, below zero too, where % alone would give a negative
    // result. With four points, -1 becomes 3 and 4 becomes 0. The empty case above keeps the
    // divisor from being zero.
    return int(mScreen.ToPixelY(mFunction.mPoints[size_t(((inIndex % count) + count) % count)].mY));
}

void FunctionEditor::ApplySegmentBend(int inIndex)
{
    if (inIndex < 0 || size_t(inIndex) >= mFunction.mPoints.size() || size_t(inIndex) >= mSegments.size())
        return;
    // Segment i is stored as the tension of point i, where it starts. The value written is limited
    // to the maximum tension, while the handle's own mBend is left as it was.
    const float tension = std::clamp(mSegments[size_t(inIndex)]->mBend, -mAttributes.mMaxTension, mAttributes.mMaxTension);
    mFunction.mPoints[size_t(inIndex)].mTension = tension;
}

void FunctionEditor::OnSegmentBendReset(int inIndex)
{
    // Changes the function's point but writes nothing; NotifySegmentChanged does the writing.
    ApplySegmentBend(inIndex);
}

void FunctionEditor::UpdateSegment(int /*inIndex*/)
{
    // Places everything again, whichever segment changed, so handles bent along with this one
    // follow as well.
    PlacePoints();
}

void FunctionEditor::NotifySegmentChanged(int /*inIndex*/, bool inDone)
{
    // A double click on a handle (it straightens the segment) is an action of its own.
    if (!inDone)
    {
        WriteFunction();
        return;
    }
    const ActionScope action(*this);
    WriteFunction();
}

void FunctionEditor::OnSegmentMouseUp(BendableSegment& /*ioSegment*/, int /*inIndex*/, juce::Point<int> /*inPosition*/,
                                      const juce::MouseEvent& /*inEvent*/)
{
    EndGesture();
}

} // namespace Corvane::JuceCorvaneLib
