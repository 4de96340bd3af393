/*
 * Turns mouse moves into parameter edits, called as Down, any number of Drag, then Up. Drag
 * settles the direction, asks the screen for that direction's parameter and opens the gesture and
 * undo step only when a value really changes. mEdited and mStepOpen remember what was opened, so
 * that Up closes exactly that.
 */
#include "jucecorvanelib/src/widgets/filterScreen/ScreenDrag.h"

#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

void ScreenDrag::Down(const juce::MouseEvent& inEvent, DeclarativeUI::IUndoTransactions* inUndo)
{
    mLast = inEvent.getPosition();
    mUndo = inUndo;
    mHeldParam = -1;
    juce::MouseInputSource source = inEvent.source;
    // Unbounded movement lets the drag continue past the edge of the display.
    source.enableUnboundedMouseMovement(true, false);
}

void ScreenDrag::Drag(const juce::MouseEvent& inEvent, DeclarativeUI::IViewControlled& ioView,
                      const ParamOfAxis& inParamOf)
{
    const juce::Point<int> at = inEvent.getPosition();
    // The bias makes the current direction sticky: horizontal holds until the vertical move leads
    // by 2 pixels, and the reverse.
    int bias = 0;
    if (mHorizontal)
        bias = -1;
    else if (mVertical)
        bias = 2;
    else
    {
        // The first 15 pixels choose the direction.
        if (std::abs(at.x - mLast.x) > 15)
            bias = -1;
        else if (std::abs(at.y - mLast.y) < 16)
            return;
        else
            bias = 2;
        // Restarting from here keeps the dead zone out of the value. Both distances are then 0, so
        // the bias alone decides below: 0 >= -1 is horizontal, 0 >= 2 is not.
        mLast = at;
    }
    const int dx = at.x - mLast.x;
    // Screen y grows downwards, so the difference is reversed to make upward moves positive.
    const int dy = mLast.y - at.y;
    const bool horizontal = std::abs(dx) >= std::abs(dy) + bias;
    mHorizontal = horizontal;
    mVertical = !horizontal;
    const int32_t id = inParamOf(horizontal);
    if (id == -1)
        return;
    DeclarativeUI::IParameterController* controller = ioView.GetParameterController(id);
    if (controller == nullptr)
        return;
    const float delta = float(horizontal ? dx : dy) / mPixelsPerRange;
    float value = std::clamp(controller->GetValue() + delta, 0.0f, 1.0f);
    if (const int32_t count = controller->GetDiscreteValueCount(); mSteps && count > 1)
    {
        // The unrounded position restarts from the real value whenever the drag turns to another
        // parameter.
        if (mHeldParam != id)
            mHeld = controller->GetValue();
        mHeldParam = id;
        mHeld = std::clamp(mHeld + delta, 0.0f, 1.0f);
        // With 5 values and 750 pixels per range, a drag from index 1 reaches index 2 after 94
        // pixels.
        value = ParameterEdits::IndexValue(int32_t(std::lround(mHeld * float(count - 1))), count);
    }
    // Moved on even when nothing is written, so that turning back at the end of the range takes
    // effect at once.
    mLast = at;
    if (value == controller->GetValue())
        return;   // nothing moved (the direction was just chosen, or the value is at its end)
    if (id != mEdited)
    {
        if (mEdited != -1)
            if (DeclarativeUI::IParameterController* edited = ioView.GetParameterController(mEdited))
                edited->EndGesture();
        // A transaction someone else has open is joined, not nested, and mStepOpen stays false so
        // that Up leaves it open.
        if (mUndo != nullptr && !mStepOpen && !mUndo->IsTransactionOpen())
        {
            mUndo->BeginTransaction("Screen drag");
            mStepOpen = true;
        }
        controller->BeginGesture();
        mEdited = id;
    }
    ioView.SetParamValue(id, true, value);
}

void ScreenDrag::Up(const juce::MouseEvent& inEvent, juce::Component& inComponent,
                    DeclarativeUI::IViewControlled& ioView)
{
    mHorizontal = mVertical = false;
    // The gesture ends before the undo step, the reverse of the order in which they began.
    if (mEdited != -1)
        if (DeclarativeUI::IParameterController* controller = ioView.GetParameterController(mEdited))
            controller->EndGesture();
    mEdited = -1;
    if (mStepOpen)
        mUndo->EndTransaction();
    mStepOpen = false;
    juce::MouseInputSource source = inEvent.source;
    if (source.isUnboundedMouseMovementEnabled())
    {
        source.enableUnboundedMouseMovement(false, false);
        // inComponent must be the one the event's coordinates are relative to, or the pointer
        // returns to the wrong place.
        source.setScreenPosition(inComponent.localPointToGlobal(inEvent.mouseDownPosition));
    }
}

void ScreenDrag::ParamsToDisplay(DeclarativeUI::IViewControlled& ioView, const ParamOfAxis& inParamOf,
                                 std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) const
{
    ioInfos.clear();
    std::vector<int32_t> ids;
    if (mEdited != -1)
        ids = {mEdited};
    else
        for (const bool horizontal : {true, false})
            if (const int32_t id = inParamOf(horizontal); id != -1 && (ids.empty() || ids.front() != id))
                ids.push_back(id);
    for (const int32_t id : ids)
        ioView.AppendParamToDisplay(id, ioInfos);
}

void ScreenDrag::RegisterTooltip(DeclarativeUI::SmartComponent& ioScreen, DeclarativeUI::IViewControlled& ioView,
                                 SShared& ioShared)
{
    // Does nothing without a manager or when the screen is already registered, so repeated calls
    // add no second entry.
    if (ioShared.mParamTooltipManager != nullptr && ioShared.mParamTooltipManager->Find(&ioScreen) == nullptr)
        ioShared.mParamTooltipManager->Register(&ioScreen, &ioView);
}

} // namespace Corvane::JuceCorvaneLib
