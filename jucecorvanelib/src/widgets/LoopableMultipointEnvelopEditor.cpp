/*
 * Adds a loop, or a single sustain point, to the multipoint envelope editor. EnvelopeLoop holds
 * the start and end indices and decides how a change affects them; it answers with Effects, which
 * this class turns into parameter writes, pin moves and sustain marks. Changes reach it from pin
 * drags, from added or removed points and from parameter callbacks. While the loop is shown, two
 * pins stand for its ends; while it is hidden, a mark on the end point stands for the sustain
 * point. Pins can be used only in status 3.
 */
#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

LoopableMultipointEnvelopEditor* LoopableMultipointEnvelopEditor::Create(const Node* inNode, const std::string& inName,
                                                                         SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // The unique_ptr owns the editor during setup, so an exception while the node is read destroys
    // it; after release the caller owns it.
    auto editor = std::make_unique<LoopableMultipointEnvelopEditor>(inName, ioShared.mParamControllerGenerator,
                                                                    parameters.mParamIds);
    editor->InitFromXML(parameters.mParamNames, inNode, ioShared);
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameters, *editor, false);
    return editor.release();
}

// The loop starts with both flags false because the attributes are not read yet; InitFromXML
// replaces it. The numbers 0 and 1 are the pin kinds that come back in the OnPin calls.
LoopableMultipointEnvelopEditor::LoopableMultipointEnvelopEditor(
    const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
    const std::vector<uint32_t>& inParamIds)
    : BasicMultiPointEnvelopEditor(inName, inGenerator, inParamIds),
      mStartPin(std::make_unique<LooperPin>(inName + "StartPin", 0, this)),
      mEndPin(std::make_unique<LooperPin>(inName + "EndPin", 1, this)),
      mLoop(std::make_unique<EnvelopeLoop>(false, false))
{
    mStartPin->setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
    mEndPin->setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

LoopableMultipointEnvelopEditor::~LoopableMultipointEnvelopEditor()
{
    // The pins were given a pointer to this editor, so they are detached and destroyed while it is
    // still whole.
    removeChildComponent(mStartPin.get());
    mStartPin.reset();
    removeChildComponent(mEndPin.get());
    mEndPin.reset();
}

void LoopableMultipointEnvelopEditor::InitFromXML(const std::vector<std::string>& inParamNames, const Node* inNode,
                                                  SShared& ioShared)
{
    BasicMultiPointEnvelopEditor::InitFromXML(inParamNames, inNode, ioShared);
    for (size_t i = 0; i < inParamNames.size(); ++i)
    {
        // A substring is enough, so a name may carry a prefix or a suffix. What is stored is the
        // position in the parameter list, not the parameter id; a role without a matching name is
        // not set here, and a later match replaces an earlier one.
        const std::string& name = inParamNames[i];
        if (name.find("Sustain Point") != std::string::npos)
            mSustainParam = int(i);
        else if (name.find("Loop Start") != std::string::npos)
            mLoopStartParam = int(i);
        else if (name.find("Display Sust Point") != std::string::npos)
            mLoopDisplayParam = int(i);
    }
    ReadAttributes(inNode, ioShared);
    // EnvelopeLoop takes its two flags in the constructor, so a new one is built after
    // ReadAttributes and the indices and the shown state are carried over.
    auto loop = std::make_unique<EnvelopeLoop>(mSupportEmptyLoop, mLoopOnLastPoint);
    loop->mStart = mLoop->mStart;
    loop->mEnd = mLoop->mEnd;
    loop->mShown = mLoop->mShown;
    mLoop = std::move(loop);
}

// ---- pins ----------------------------------------------------------------------------------------

int LoopableMultipointEnvelopEditor::PointCentreX(int inIndex) const
{
    // An index can be below the maximum and still be inactive or have no component yet; both cases
    // give -1 instead of a read past the vector.
    if (inIndex < 0 || inIndex >= mActivePointCount || size_t(inIndex) >= mPointComponents.size())
        return -1;
    const DraggablePoint& point = *mPointComponents[size_t(inIndex)];
    return point.getX() + point.getWidth() / 2;
}

void LoopableMultipointEnvelopEditor::PlaceStartPin()
{
    // The left edge lies on the point, so this pin reaches into the loop from its start as the end
    // pin does from its end.
    mStartPin->setBounds(PointCentreX(mLoop->mStart), 0, mStartPin->getWidth(), mStartPin->getHeight());
    repaint();
}

void LoopableMultipointEnvelopEditor::PlaceEndPin()
{
    // Its right edge on the point.
    mEndPin->setBounds(PointCentreX(mLoop->mEnd) - mEndPin->getWidth(), 0, mEndPin->getWidth(), mEndPin->getHeight());
    repaint();
}

// Stores a point index as a normalised value, the counterpart of StepIndexAt with the same
// mMaxPointCount. With 17 points at most, index 4 is written as 4 / 16 = 0.25. A maximum of one
// point would divide by zero, so it writes 0; a list index of -1 means the editor has no such
// parameter.
void LoopableMultipointEnvelopEditor::WriteIndex(int inListIndex, int inIndex)
{
    if (inListIndex != -1)
        SetAt(inListIndex, mMaxPointCount <= 1 ? 0.0f : float(inIndex) / float(mMaxPointCount - 1));
}

// Carries out what the loop asked for. The loop has already changed its own indices, so the start
// is read from it, but the sustain value comes from the effects and must not be replaced by mEnd.
void LoopableMultipointEnvelopEditor::Apply(const EnvelopeLoop::Effects& inEffects)
{
    if (inEffects.mWriteStart)
        WriteIndex(mLoopStartParam, mLoop->mStart);
    if (inEffects.mWriteSustain)
        WriteIndex(mSustainParam, inEffects.mSustainValue);
    if (inEffects.mPlaceStart)
        PlaceStartPin();
    if (inEffects.mPlaceEnd)
        PlaceEndPin();
    // With the loop hidden there are no pins to show the end, so the mark has to follow it.
    if (!mLoop->mShown && (inEffects.mWriteSustain || inEffects.mPlaceEnd))
        MarkSustainPoint();
}

// Goes through the inactive components too, so a mark left on one of them is cleared; only points
// whose mark changes are repainted.
void LoopableMultipointEnvelopEditor::MarkSustainPoint()
{
    for (size_t i = 0; i < mPointComponents.size(); ++i)
    {
        DraggablePoint& point = *mPointComponents[i];
        const bool marked = int(i) == mLoop->mEnd;
        if (point.mSustainMark != marked)
        {
            point.mSustainMark = marked;
            point.repaint();
        }
    }
}

void LoopableMultipointEnvelopEditor::OnPinPressed(int inKind)
{
    // The first pin pressed owns the drag until its own release. A press of the other pin
    // meanwhile opens no second gesture, which keeps each BeginEditGesture paired with one
    // EndEditGesture.
    if (mDraggedPin == -1)
    {
        mDraggedPin = inKind;
        // The pin's drag is one edit.
        BeginEditGesture();
    }
}

void LoopableMultipointEnvelopEditor::OnPinReleased(int inKind)
{
    if (mDraggedPin != -1 && mDraggedPin == inKind)
    {
        mDraggedPin = -1;
        EndEditGesture();
    }
}

void LoopableMultipointEnvelopEditor::OnPinDragged(int inKind, juce::Point<int> inTopLeft)
{
    if (inKind != mDraggedPin)
        return;
    // The centres are listed in component order, so a position in this list is also a point index.
    // The drag sets an index, not a pixel position: Apply puts the pin on the chosen point.
    std::vector<int32_t> centres;
    for (size_t i = 0; i < mPointComponents.size(); ++i)
        centres.push_back(mPointComponents[i]->getX() + mPointComponents[i]->getWidth() / 2);
    Apply(mLoop->DragPin(inKind, EnvelopeLoop::NearestPoint(inTopLeft.x, centres), mActivePointCount));
}

// The path for a hidden loop: it updates the mark and the parameters but places no pins, which
// SetLoopShown does when the loop appears. inWrite is passed to the loop; callers set it when the
// index did not come unchanged from the sustain parameter. If the loop returns false, nothing is
// written or redrawn.
void LoopableMultipointEnvelopEditor::SetLoopEnd(int inIndex, bool inWrite)
{
    EnvelopeLoop::Effects effects;
    if (!mLoop->SetLoopEnd(inIndex, mActivePointCount, effects, inWrite))
        return;
    if (effects.mWriteStart)
        WriteIndex(mLoopStartParam, mLoop->mStart);
    if (!mLoop->mShown)
        MarkSustainPoint();
    if (effects.mWriteSustain)
        WriteIndex(mSustainParam, effects.mSustainValue);
    repaint();
}

// Switches between the two displays: pins when shown, a mark on the end point when hidden. The
// flag is stored in any status, but pins are enabled and marks changed only in status 3; SetStatus
// calls this again on entering that status to catch up.
void LoopableMultipointEnvelopEditor::SetLoopShown(bool inShown)
{
    mLoop->mShown = inShown;
    const int end = mLoop->mEnd;
    DraggablePoint* sustain =
        end >= 0 && end < mActivePointCount && size_t(end) < mPointComponents.size() ? mPointComponents[size_t(end)].get()
                                                                                     : nullptr;
    if (inShown)
    {
        if (sustain != nullptr && mStatus == 3 && sustain->mSustainMark)
        {
            sustain->mSustainMark = false;
            sustain->repaint();
        }
        // Places the pins before they become visible, since point edits on a hidden loop may have
        // left them elsewhere.
        PlaceStartPin();
        PlaceEndPin();
        if (mStatus == 3)
            for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
            {
                pin->toFront(false);
                pin->setVisible(true);
                pin->setEnabled(true);
                pin->setInterceptsMouseClicks(true, true);
            }
    }
    else
    {
        if (sustain != nullptr && mStatus == 3 && !sustain->mSustainMark)
        {
            sustain->mSustainMark = true;
            sustain->repaint();
        }
        for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
        {
            pin->toBack();
            pin->setVisible(false);
            pin->setEnabled(false);
            pin->setInterceptsMouseClicks(false, false);
        }
    }
    repaint();
}

// Takes over a new value of the sustain parameter. ParameterValueChanged calls it only when that
// parameter exists, so mSustainParam is not tested here; the loop start is optional and keeps its
// present index when it has no parameter.
void LoopableMultipointEnvelopEditor::LoopEndChanged()
{
    const int start = mLoopStartParam != -1 ? StepIndexAt(mLoopStartParam, mMaxPointCount) : mLoop->mStart;
    const int sustain = StepIndexAt(mSustainParam, mMaxPointCount);
    if (!mLoop->mShown)
    {
        // The hidden loop: the sustain point as SetLoopEnd takes it, pulled back from the last point.
        mLoop->mStart = start;
        // With 5 active points and mLoopOnLastPoint false, a sustain index of 4 becomes 3, and the
        // correction is passed on with inWrite true. An index of 2 is taken as it is with inWrite
        // false, since the parameter already holds it.
        const bool pullBack = sustain == mActivePointCount - 1 && !mLoopOnLastPoint;
        SetLoopEnd(sustain - (pullBack ? 1 : 0), pullBack);
        return;
    }
    const EnvelopeLoop::Effects effects = mLoop->SustainChanged(sustain, start, mActivePointCount);
    Apply(effects);
    // The start index was just read from its parameter: its pin follows it too.
    PlaceStartPin();
    if (effects.mClamped)
        CLOG_WARNING("gui", "[MSEG] Pt ", mLoop->mEnd, " (LoopEndChanged)");
}

// ---- overrides ---------------------------------------------------------------------------------

void LoopableMultipointEnvelopEditor::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    CreateChildren(false);
    // A point whose colour value is 0x00FFFFFF takes mActiveColour and any other colour is kept.
    // The second test saves a repaint when mActiveColour is that same value.
    for (auto& point : mPointComponents)
        if (point->mPointColour.getARGB() == 0x00FFFFFFu && point->mPointColour != mActiveColour)
        {
            point->mPointColour = mActiveColour;
            point->repaint();
        }
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
    {
        pin->setSize(PinSide(), PinSide());
        addAndMakeVisible(*pin);
    }
    // Replays the current parameter values through the normal callback. The display parameter goes
    // first because LoopEndChanged takes a different path for a shown and a hidden loop.
    for (const int parameter : {mLoopDisplayParam, mSustainParam, mLoopStartParam})
        if (parameter != -1)
            ParameterValueChanged(int32_t(GetParamIdFromIdx(parameter)));
}

void LoopableMultipointEnvelopEditor::UpdateLayout()
{
    BasicMultiPointEnvelopEditor::UpdateLayout();
    // The size must be set before placing: the end pin's x is its point's centre less its own
    // width. The base layout runs earlier because both pins take their x from the point
    // components.
    mStartPin->setSize(PinSide(), PinSide());
    mEndPin->setSize(PinSide(), PinSide());
    PlaceStartPin();
    PlaceEndPin();
}

void LoopableMultipointEnvelopEditor::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    // A shown loop is still not painted outside status 3, where SetStatus hides the pins but
    // leaves mShown alone.
    if (!mLoop->mShown || !mStartPin->isVisible() || !mEndPin->isVisible())
        return;
    PaintLoop(g, *mStartPin, *mEndPin, getHeight(), 0);
}

void LoopableMultipointEnvelopEditor::SetStatus(int inStatus)
{
    BasicMultiPointEnvelopEditor::SetStatus(inStatus);
    if (inStatus == 3)
    {
        // Passes the stored flag back in, so pins or mark return as they were before the status
        // was left.
        SetLoopShown(mLoop->mShown);
        SendLastPointPosition();
        return;
    }
    for (LooperPin* pin : {mStartPin.get(), mEndPin.get()})
    {
        pin->setEnabled(false);
        pin->setVisible(false);
        pin->setInterceptsMouseClicks(false, false);
    }
}

int LoopableMultipointEnvelopEditor::AddPoint(int inPixelX, int inPixelY, bool inWithUndo, float inLeftCurve,
                                              float inRightCurve)
{
    // The point and the loop's follow-up are one step.
    const bool opened = inWithUndo && BeginUndoStep("Adding Point");
    const int added = BasicMultiPointEnvelopEditor::AddPoint(inPixelX, inPixelY, inWithUndo, inLeftCurve, inRightCurve);
    const int last = mActivePointCount - 1;
    // With mZeroLastY an added point must not leave the last one above zero, so the level is
    // cleared in the cached array and in the parameter alike. The level of point i is entry 2 * i
    // + 1 of mPointParamIndices: entry 7 for point 3.
    if (mHasLevel && mZeroLastY && isShowing() && inWithUndo && last >= 0)
    {
        mPointY[size_t(last)] = 0.0f;
        SetAt(mPointParamIndices[size_t(2 * last + 1)], 0.0f);
        PlacePoint(last);
    }
    if (last >= 0 && size_t(last) < mPointComponents.size())
    {
        DraggablePoint& point = *mPointComponents[size_t(last)];
        if (point.mPointColour.getARGB() == 0x00FFFFFFu && point.mPointColour != mActiveColour)
        {
            point.mPointColour = mActiveColour;
            point.repaint();
        }
    }
    SetInteractive(mStatus == 3);
    // Only an addition with undo moves the loop's indices. SetActivePointCount adds points without
    // it and so leaves start and end as they are.
    if (added >= 0 && inWithUndo)
        Apply(mLoop->PointAdded(added));
    if (inWithUndo)
        EndUndoStep(opened);
    return added;
}

void LoopableMultipointEnvelopEditor::RemovePoint(int inIndex, bool inWithUndo)
{
    const bool opened = inWithUndo && BeginUndoStep("Removing Point");
    // The count is compared afterwards because the base may leave the point in place; the loop's
    // indices shift only when a point has really gone. Removing index 0 does not shift them
    // either.
    const int before = mActivePointCount;
    BasicMultiPointEnvelopEditor::RemovePoint(inIndex, inWithUndo);
    if (inIndex > 0 && inWithUndo && mActivePointCount != before)
        Apply(mLoop->PointRemoved(inIndex, mActivePointCount));
    if (inWithUndo)
        EndUndoStep(opened);
}

// Brings the number of points to a given count without undo steps and without moving the loop. New
// points start at the centre of the present last point, or at 0, 0 when there is none.
void LoopableMultipointEnvelopEditor::SetActivePointCount(int inCount)
{
    if (inCount == mActivePointCount)
        return;
    juce::Point<int> centre;
    if (mActivePointCount > 0 && mActivePointCount <= int(mPointComponents.size()))
        centre = mPointComponents[size_t(mActivePointCount - 1)]->GetCentre();
    if (inCount > mActivePointCount)
    {
        for (int n = inCount - mActivePointCount; n > 0; --n)
            AddPoint(centre.x, centre.y, false, 0.5f, 0.5f);
        // The added points got their x from a pixel position, so the new last point reads its x
        // again before it is placed.
        const int last = mActivePointCount - 1;
        mPointX[size_t(last)] = ReadPointX(last);
        PlacePoint(last);
        return;
    }
    // The last point survives and takes the level (and, outside x-relative mode, the x) of each
    // removed point.
    const int firstLast = mActivePointCount - 1;
    // Going from 6 points to 4 removes index 4, then index 3. The last point first takes the level
    // of point 4, then that of point 3, so the remaining four show the levels that points 0 to 3
    // had.
    for (int k = 1, removals = mActivePointCount - inCount; k <= removals; ++k)
    {
        const int m = mActivePointCount - 1;
        int removed = m - 1;
        if (mXRelative)
        {
            // In x-relative mode a neighbour's x is not copied; the last point gets a fixed 1 with
            // mUsingRates, else 0.
            mPointX[size_t(m)] = mUsingRates ? 1.0f : 0.0f;
            removed = firstLast - k;
        }
        else
            mPointX[size_t(m)] = mPointX[size_t(m - 1)];
        if (removed < 0)
            break;
        // Must come before RemovePoint, while the removed point's level can still be read.
        mPointY[size_t(removed + 1)] = mPointY[size_t(removed)];
        RemovePoint(removed, false);
    }
}

// Here the request chooses the sustain point and leaves the level alone. While the loop is shown
// it does nothing, since the pins set the end then. The gesture makes the possible writes of start
// and sustain one edit.
void LoopableMultipointEnvelopEditor::ResetPointLevel(DraggablePoint&, int inIndex)
{
    if (mLoop->mShown)
        return;
    BeginEditGesture();
    SetLoopEnd(inIndex, true);
    EndEditGesture();
    repaint();
}

void LoopableMultipointEnvelopEditor::NotifyPointMoved(int inIndex)
{
    if (inIndex < 0 || inIndex > mActivePointCount - 1)
        return;
    // Listeners are told of any active point; a pin has to be placed again only when its own point
    // moved, as it does not follow by itself.
    mPointMovedSignal(inIndex);
    if (inIndex == mLoop->mStart)
        PlaceStartPin();
    else if (inIndex == mLoop->mEnd)
        PlaceEndPin();
}

void LoopableMultipointEnvelopEditor::ParameterValueChanged(int32_t inParamId)
{
    // The tests against -1 matter: an absent parameter is also stored as -1, so an unknown id
    // would otherwise be taken for it.
    const int index = ListIndexOf(inParamId);
    if (index != -1 && index == mSustainParam)
        LoopEndChanged();
    else if (index != -1 && index == mLoopStartParam)
    {
        // The loop is given start and sustain together, so it judges the new start against the
        // sustain parameter's present value; without that parameter its own end index serves.
        const int sustain = mSustainParam != -1 ? StepIndexAt(mSustainParam, mMaxPointCount) : mLoop->mEnd;
        Apply(mLoop->LoopStartChanged(StepIndexAt(index, mMaxPointCount), sustain, mActivePointCount));
    }
    else if (index != -1 && index == mLoopDisplayParam)
        SetLoopShown(ValueAt(index) > 0.0f);
    else
        BasicMultiPointEnvelopEditor::ParameterValueChanged(inParamId);
}

} // namespace Corvane::JuceCorvaneLib
