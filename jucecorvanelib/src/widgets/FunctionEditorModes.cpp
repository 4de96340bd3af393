// The function editor's modes (plain, envelope with a sustain point, loopable envelope with its
// two pins), the point colours, its slots and its "FunctionReset" signal.
#include "jucecorvanelib/src/widgets/FunctionEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

// Inside an action the controller is also opened in mEdit before it is handed out, so parameter
// writes should fetch it here. Outside an action it is a plain lookup.
IParameterController* FunctionEditor::EditedController(size_t inRole)
{
    IParameterController* controller = GetParameterController(mParamIds[inRole]);
    if (mActing)
        mEdit.Open(controller, mParameterControllerGenerator);
    return controller;
}

void FunctionEditor::RecolourPoints()
{
    // The sustain point stands out in modes 1 and 2, the loop start only in mode 2.
    const juce::Colour sustain = mMode != 0 ? mAttributes.mSpecificPointColour : mAttributes.mPointColour;
    const juce::Colour loopStart = mMode == 2 ? mAttributes.mSpecificPointColour : mAttributes.mPointColour;
    for (size_t i = 0; i < mPointComponents.size(); ++i)
    {
        DraggablePoint& point = *mPointComponents[i];
        // When one point is both, the sustain colour wins, because it is tested first.
        const juce::Colour colour = int32_t(i) == mSustain     ? sustain
                                    : int32_t(i) == mLoopStart ? loopStart
                                                               : mAttributes.mPointColour;
        if (point.mPointColour != colour)
        {
            point.mPointColour = colour;
            point.repaint();
        }
        // Resets the fill of every point, so a handler that marks a pressed point must do so after
        // this call.
        point.SetFilled(true);
        point.SetFillColour(mAttributes.mUnselectedFillColour);
        // Circles are only added here. Whoever takes a point out of the selection removes its
        // circle.
        if (IsSelected(int(i)))
            point.SetCircled(mAttributes.mCircleSelected);
    }
    for (size_t i = 0; i < mSegments.size(); ++i)
    {
        BendableSegment& segment = *mSegments[i];
        // A selected handle shows its arrows, the others only under the mouse.
        const bool selected = std::find(mSelectedSegments.begin(), mSelectedSegments.end(), int(i)) != mSelectedSegments.end();
        segment.mColour = mAttributes.mCurveColour;
        segment.mArrowsOnHoverOnly = !selected;
        segment.repaint();
    }
}

// ---- sustain and loop start -------------------------------------------------------------------------

void FunctionEditor::PlacePins()
{
    // An index outside the points leaves its pin where it was. The start pin's left edge stands on
    // its point, the end pin's right edge on the other: a sustain point at 200 and a pin 12 wide
    // put the pin at 188.
    const auto count = int32_t(mFunction.mPoints.size());
    const int top = int(mScreen.mMargin);
    if (mLoopStart >= 0 && mLoopStart < count)
        mStartPin->setTopLeftPosition(int(mScreen.ToPixelX(mFunction.mPoints[size_t(mLoopStart)].mX)), top);
    if (mSustain >= 0 && mSustain < count)
        mEndPin->setTopLeftPosition(int(mScreen.ToPixelX(mFunction.mPoints[size_t(mSustain)].mX)) - mEndPin->getWidth(),
                                    top);
}

// While mApplying is set, the index is kept in the editor and not written to the parameter.
void FunctionEditor::WriteIndex(size_t inRole, int32_t inIndex)
{
    // The index as a fraction of the points limit.
    if (!mApplying)
        EditedController(inRole)->SetValue(false, ParameterEdits::IndexValue(inIndex, int32_t(mAttributes.mPointsLimit)));
}

void FunctionEditor::StoreSustain(int32_t inIndex)
{
    // The cast makes a negative index huge, so one comparison rejects both ends. An unchanged
    // index is not written again.
    if (inIndex == mSustain || uint32_t(inIndex) >= mAttributes.mPointsLimit || !Declared(kSustainPoint))
        return;
    // Unlike SetSustainPoint, this leaves the pins, the colours and the loop start alone, so a
    // caller has to bring them up to date.
    mSustain = inIndex;
    WriteIndex(kSustainPoint, inIndex);
}

void FunctionEditor::StoreLoopStart(int32_t inIndex)
{
    // The same tests as in StoreSustain. The order of start and end is not checked here.
    if (inIndex == mLoopStart || uint32_t(inIndex) >= mAttributes.mPointsLimit || !Declared(kLoopStartPoint))
        return;
    mLoopStart = inIndex;
    WriteIndex(kLoopStartPoint, inIndex);
}

void FunctionEditor::SetSustainPoint(int32_t inIndex)
{
    if (inIndex < 0 || uint32_t(inIndex) >= mAttributes.mPointsLimit || !Declared(kSustainPoint))
        return;
    // Stored before the loop start is compared with it. With the start at 5, a new sustain of 3
    // pulls the start to 2, and a sustain of 0 puts it at 0. While mApplying is set the start is
    // left alone.
    mSustain = inIndex;
    WriteIndex(kSustainPoint, inIndex);
    PlacePins();
    repaint();
    // The loop starts before its end.
    if (!mApplying && mLoopStart >= inIndex)
        SetLoopStartPoint(inIndex == 0 ? 0 : inIndex - 1);
    RecolourPoints();
}

void FunctionEditor::SetLoopStartPoint(int32_t inIndex)
{
    if (inIndex < 0 || uint32_t(inIndex) >= mAttributes.mPointsLimit || !Declared(kLoopStartPoint))
        return;
    // Outside mode 2 the index is stored as given, even beyond the sustain point.
    if (mMode == 2 && mSustain < inIndex)
    {
        // A start after the end: the two exchange.
        mLoopStart = mSustain;
        // Called with the loop start already moved to the old sustain, which lies below the new
        // one, so SetSustainPoint does not pull it back. With the sustain at 3, a start of 5 gives
        // start 3 and sustain 5.
        SetSustainPoint(inIndex);
    }
    else
        mLoopStart = inIndex;
    // Writes the member and not inIndex, since the exchange may have given the start another
    // value.
    WriteIndex(kLoopStartPoint, mLoopStart);
    PlacePins();
    repaint();
    RecolourPoints();
}

void FunctionEditor::ReadPinParameter(size_t inRole)
{
    if (!Declared(inRole))
        return;
    // Parameter to editor only: nothing is written back, and start and end are taken as they come,
    // without the exchange made by the setters. The Declared test above comes first because the
    // controller is dereferenced.
    const int32_t index = ParameterEdits::ValueIndex(*GetParameterController(mParamIds[inRole]));
    (inRole == kSustainPoint ? mSustain : mLoopStart) = index;
    PlacePins();
    repaint();
    RecolourPoints();
}

void FunctionEditor::SetFunctionMode(int32_t inMode)
{
    mMode = inMode;
    RecolourPoints();
    if (inMode == 1 && !Declared(kSustainPoint))
        throw CException("[FunctionEditor] Must declare parameter sustain-point to use the envelope mode",
                         "widgets/FunctionEditor", __LINE__);
    if (inMode == 2 && (!Declared(kSustainPoint) || !Declared(kLoopStartPoint)))
        throw CException("[FunctionEditor] Must declare parameters sustain-point and loopstart-point to use the "
                         "loopable envelope mode",
                         "widgets/FunctionEditor", __LINE__);
    // Only the loopable mode has pins. Mode 1 shows its sustain point as a line drawn in
    // PaintOverlay.
    mStartPin->setVisible(inMode == 2);
    mEndPin->setVisible(inMode == 2);
    repaint();
}

// ---- the pins ---------------------------------------------------------------------------------------

void FunctionEditor::OnPinPressed(int inKind)
{
    // The first pin pressed holds the grab until its own release, and OnPinDragged ignores the
    // other one meanwhile. -1 means that no pin is held.
    if (mGrabbedPin == -1)
        mGrabbedPin = inKind;
    BeginGesture();
}

void FunctionEditor::OnPinReleased(int inKind)
{
    // Releasing the pin that does not hold the grab leaves the grab alone, but its gesture still
    // ends.
    if (mGrabbedPin == inKind)
        mGrabbedPin = -1;
    EndGesture();
}

void FunctionEditor::OnPinDragged(int inKind, juce::Point<int> inTopLeft)
{
    if (inKind != mGrabbedPin || mFunction.mPoints.empty())
        return;
    // The start pin's left edge, the end pin's right edge marks its point.
    const float x = float(inKind == 0 ? inTopLeft.x : inTopLeft.x + mEndPin->getWidth());
    const auto count = int32_t(mFunction.mPoints.size());
    // Stays the last point when the pin is dragged beyond all of them.
    int32_t nearest = count - 1;
    // Stops at the first point at or right of the pin, which relies on the points being in order
    // of x.
    for (int32_t i = 0; i < count; ++i)
        if (mScreen.ToPixelX(mFunction.mPoints[size_t(i)].mX) >= x)
        {
            nearest = i;
            break;
        }
    if (nearest > 0)
    {
        const float before = mScreen.ToPixelX(mFunction.mPoints[size_t(nearest - 1)].mX);
        // With points at 100 and 200 and the pin at 120, the search stops at 200, but 20 is less
        // than 80, so the point at 100 is taken. At equal distance the right one stays.
        if (x - before < std::abs(mScreen.ToPixelX(mFunction.mPoints[size_t(nearest)].mX) - x))
            --nearest;
    }
    // No write and no repaint while the pin stays nearest to the same point.
    if (nearest == (inKind == 0 ? mLoopStart : mSustain))
        return;
    if (inKind == 1)
    {
        // The end stays at least one point after the start, or on it when empty loops are
        // supported.
        const int32_t target = std::max(nearest, mAttributes.mSupportEmptyLoop ? mLoopStart : mLoopStart + 1);
        const int32_t bound = mAttributes.mLoopOnLastPoint ? count - 1 : count - 2;
        // The upper bound is applied last and wins. With five points, the start at 1, no empty
        // loop and the last point barred, the end stays between 2 and 3. A bound below zero is
        // ignored by SetSustainPoint.
        SetSustainPoint(std::min(bound, target));
    }
    else
    {
        // Unsigned: with the sustain at 0 and no empty loop the nearest point is taken as it is.
        const uint32_t end = mAttributes.mSupportEmptyLoop ? uint32_t(mSustain) : uint32_t(mSustain) - 1u;
        // With the sustain at 4 and no empty loop, the start goes no further than 3, even when
        // point 5 is nearest.
        SetLoopStartPoint(int32_t(std::min(end, uint32_t(nearest))));
    }
}

void FunctionEditor::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    const float margin = mScreen.mMargin;
    // The cast follows the test for a negative index, so a sustain point outside the function
    // draws no line.
    if (mMode == 1 && mSustain >= 0 && size_t(mSustain) < mFunction.mPoints.size())
    {
        // The sustain line runs through the sustain point.
        const float x = mScreen.ToPixelX(mFunction.mPoints[size_t(mSustain)].mX);
        g.setColour(mAttributes.mPinColour);
        g.drawLine(x, margin, x, float(getHeight()) - margin, mAttributes.mPinLineSize);
    }
    else if (mMode == 2)
        mAttributes.PaintLoop(g, *mStartPin, *mEndPin, int(float(getHeight()) - 2.0f * margin),
                              int((2.0f * margin - float(mEndPin->getHeight())) / 2.0f));
}

// ---- slots and signal -------------------------------------------------------------------------------

bool FunctionEditor::RegisterSignalImpl(const std::string& inName)
{
    if (inName != "FunctionReset")
        return SmartComponent::RegisterSignalImpl(inName);
    // Made at the first registration and reused after that, so the pointer handed out below stays
    // valid while the editor lives.
    if (!mResetSignal)
        mResetSignal = std::make_unique<Signal<void()>>();
    RegisterSignal(inName, SignatureIndexOf<void()>, mResetSignal.get());
    return true;
}

bool FunctionEditor::RegisterSlotImpl(const std::string& inName)
{
    // Each slot's edits are one undo step.
    const auto operation = [&](void (FunctionEditor::*inOperation)()) {
        // The slot runs long after this method has returned, so the operation is captured by
        // value.
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this, inOperation] {
            const ActionScope action(*this);
            (this->*inOperation)();
        });
        return true;
    };
    using Text = const std::string&;
    // A pointer to the attribute lets one slot body serve every colour. The slot opens no action,
    // since it changes only how the editor looks.
    const auto colour = [&](juce::Colour FunctionEditorAttributes::*inColour, bool inPoints) {
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this, inColour, inPoints](Text inText) {
            mAttributes.*inColour = AColour::ParseSlotColour(inText);
            if (inPoints)
                SetFunctionMode(mMode);
            RecolourPoints();
            // The curve colour is copied into the scene, so a new scene must be built. The repaint
            // after it covers what PaintOverlay draws, such as the sustain line.
            RepaintCurve();
            repaint();
        });
        return true;
    };
    if (inName == "DoubleCurve")
        return operation(&FunctionEditor::DoubleCurve);
    if (inName == "MirrorVertical")
        return operation(&FunctionEditor::MirrorVertical);
    if (inName == "MirrorHorizontal")
        return operation(&FunctionEditor::MirrorHorizontal);
    // Registered by itself because Clear takes an argument, which the operation helper cannot
    // pass.
    if (inName == "Clear")
    {
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this] {
            const ActionScope action(*this);
            Clear(true);
        });
        return true;
    }
    // The attribute is read at registration: without edge continuity the name goes on to the base
    // class.
    if (inName == "Shift" && mAttributes.mEdgeContinuity)
    {
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inDirection) {
            const ActionScope action(*this);
            Shift(inDirection);
        });
        return true;
    }
    if (inName == "SetFunctionMode")
    {
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inMode) {
            const ActionScope action(*this);
            SetFunctionMode(inMode);
        });
        return true;
    }
    if (inName == "SetCurrentPresetRelativeToPresetRootFolder")
    {
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this](Text inRelative) {
            // Tested at each call and not at registration, so the slot exists without the
            // parameter and then does nothing.
            if (!Declared(kCurrentPresetPath))
                return;
            const ActionScope action(*this);
            // Called only to open the parameter's edit, so its result is not used. It has to come
            // after the action scope and before the write.
            EditedController(kCurrentPresetPath);
            SetParamDataFromString(mParamIds[kCurrentPresetPath],
                                   (std::filesystem::path(mAttributes.mRootFolder) / inRelative).string(), false);
        });
        return true;
    }
    if (inName == "SetCurveColor")
        return colour(&FunctionEditorAttributes::mCurveColour, false);
    if (inName == "SetPointColor")
        return colour(&FunctionEditorAttributes::mPointColour, true);
    if (inName == "SetSpecificPointColor")
        return colour(&FunctionEditorAttributes::mSpecificPointColour, true);
    if (inName == "SetLoopColor")
        return colour(&FunctionEditorAttributes::mLoopColour, false);
    if (inName == "SetPinColor")
        return colour(&FunctionEditorAttributes::mPinColour, false);
    // Names not handled above are left to the base class, whose answer is returned.
    return SmartComponent::RegisterSlotImpl(inName);
}

} // namespace Corvane::JuceCorvaneLib
