// The slider's mouse: presses, drags with their sensitivity and measurement, releases with the
// pointer's return, double-click resets, wheel steps, hover, and the reset and hover timers.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The event's point in screen coordinates, with its fraction.
juce::Point<float> ScreenPoint(const juce::MouseEvent& inEvent)
{
    // An event without a component has no origin to convert from, so its position passes through
    // as it is.
    return inEvent.eventComponent != nullptr ? inEvent.eventComponent->localPointToGlobal(inEvent.position)
                                             : inEvent.position;
}

bool IsFineModifier(const juce::ModifierKeys& inMods)
{
    // Applies when mFineModifiers is 0; otherwise GetEffectiveSensitivity tests the raw modifier
    // flags itself.
    return inMods.isCtrlDown() || inMods.isRightButtonDown() || inMods.isPopupMenu();
}
} // namespace

// ---- gestures ----------------------------------------------------------------------------------------

void ISlider::BeginGesture(int32_t inParamId)
{
    auto* controller = ControllerOf(inParamId);
    // A press repeated within one gesture (an action handing a drag on) keeps its one edit.
    if (controller != nullptr && controller == mGestureController)
        return;
    // At most one controller is in an edit at a time. With no controller for the id, the old edit
    // still closes and none opens.
    EndGesture();
    if (controller != nullptr)
    {
        controller->BeginGesture();
        mGestureController = controller;
    }
}

void ISlider::EndGesture()
{
    if (mGestureController == nullptr)
        return;
    // The member is cleared before the call, so a nested EndGesture finds null and returns, and
    // the controller gets one end per begin.
    auto* controller = std::exchange(mGestureController, nullptr);
    controller->EndGesture();
}

// ---- press, drag, release --------------------------------------------------------------------------

void ISlider::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    // A press taken by the MIDI assignment goes on to the base class only: no edit opens and no
    // drag origin is set.
    if (DeclarativeUI::MidiAssignable* state = FindMidiAssignable(-1); state != nullptr && state->HandlePress(inEvent))
    {
        SmartComponent::mouseDown(inEvent);
        return;
    }
    // Left running, the timer would write its glide values over the drag, and its last tick would
    // end the new edit.
    if (mTimerReset.isTimerRunning())
    {
        // The glide back was an edit of its own: the press starts the next.
        mTimerReset.stopTimer();
        EndGesture();
    }
    // The event is const, so a copy of the source is used; JUCE's source is a handle, and the copy
    // steers the same pointer.
    juce::MouseInputSource source = inEvent.source;
    if (mUnboundedDrag && !source.isUnboundedMouseMovementEnabled())
        source.enableUnboundedMouseMovement(true, false);
    // ReleasePointer returns the pointer here by default, and measures the distance travelled from
    // here.
    mPressScreenPoint = ScreenPoint(inEvent);
    int32_t paramId = GetCurrentParamId();
    // The id goes in by reference: an action that declines may still have changed it, and the drag
    // then starts on that parameter.
    if (!HandleMouseAction(kPress, inEvent, paramId))
    {
        mMouseParamId = paramId;
        BeginDrag(inEvent, paramId, GetPosition(paramId));
    }
    SmartComponent::mouseDown(inEvent);
}

// Records start position, parameter, sensitivity and both origins together, so that the first
// DragTo with the same parameter and sensitivity measures from the press instead of restarting.
void ISlider::BeginDrag(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition)
{
    // Positions are as seen on the slider, while the mapping takes the unreversed value: with
    // mReverse, position 0.8 is looked up as 0.2.
    const float unreversed = mReverse ? 1.0f - inPosition : inPosition;
    ComputeFineResidual(GetMappingFor(inParamId).ToPlain(unreversed));
    BeginGesture(inParamId);
    mDragStartPosition = inPosition;
    mDragParamId = inParamId;
    mDragSensitivity = GetEffectiveSensitivity(inEvent, inParamId, inPosition);
    mScreenAnchor = AxisOf(ScreenPoint(inEvent));
    mPressCoordinate = AxisOf(inEvent.position);
}

// Answers the position change per pixel. A feature's own answer comes first, then follow-mouse,
// then the fine modifier, then the step size of a discrete parameter, then mSensitivity.
float ISlider::GetEffectiveSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition)
{
    const float hook = GetDragSensitivity(inEvent, inParamId, inPosition);
    // Either sign of kAttributeSensitivity means that the attributes decide; the sign is kept and
    // applied at the end, so a feature can turn the drag's direction without choosing a speed.
    if (std::abs(hook) != kAttributeSensitivity)
        return hook;
    const auto* controller = ControllerOf(inParamId);
    const int32_t count = controller != nullptr && controller->IsDiscrete() ? controller->GetDiscreteValueCount() : 0;
    // The minimum of 2 also keeps count - 1 from being zero in the divisions below.
    const bool autoDiscrete = mDiscreteAutoSensitivity && count >= 2;
    // For a discrete parameter of more than 26 values, one step takes 15 pixels whatever
    // mSensitivity is. With 26 or fewer, mSensitivity is raised where needed so that a step takes
    // at most 50 pixels: with 11 values, at least 0.002 per pixel for a step of 0.1.
    float sensitivity = mSensitivity;
    // The slider's full extent covers the whole range: at a width of 200, each pixel is 0.005.
    // This case comes before the fine modifier, which then has no effect.
    if (mFollowMouse)
        sensitivity = 1.0f / float(std::max(1, mDragDirection == kHorizontal ? getWidth() : getHeight()));
    else if (mFineTune && (mFineModifiers == 0 ? IsFineModifier(inEvent.mods)
                                               : (inEvent.mods.getRawFlags() & int(mFineModifiers)) != 0))
    {
        sensitivity = mFineSensitivity;
        // Keeps fine drags able to reach the next value: with 11 values the floor is 0.0005 per
        // pixel, so a step of 0.1 takes at most 200 pixels.
        if (autoDiscrete)
            sensitivity = std::max(sensitivity, 0.005f / float(count - 1));
    }
    else if (autoDiscrete)
        sensitivity = count > 26 ? 0.06666667f / float(count - 1) : std::max(sensitivity, 0.02f / float(count - 1));
    return hook < 0.0f ? -sensitivity : sensitivity;
}

void ISlider::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    // The debug tools' Shift-drag moves a selected slider instead of turning it.
    if (mDebugSelected && inEvent.mods.isShiftDown())
    {
        SmartComponent::mouseDrag(inEvent);
        return;
    }
    // Set even when the drag is blocked below; ReleasePointer, mouseUp and mouseExit read it to
    // tell a drag from a click or a hover.
    mDragging = true;
    if (!mBlockDrag && !MidiLearnTakesMouse())
    {
        int32_t paramId = GetCurrentParamId();
        // The kind is kDrag, or kWheelDrag while WheelStep sends its synthetic event through here.
        if (!HandleMouseAction(mMouseActionKind, inEvent, paramId))
        {
            mMouseParamId = paramId;
            const float position = GetPosition(paramId);
            DragTo(inEvent, paramId, true, false, position, GetEffectiveSensitivity(inEvent, paramId, position));
        }
    }
    SmartComponent::mouseDrag(inEvent);
}

// Up and right count as positive. Screen y grows downwards, so the vertical case subtracts the
// other way round: pressed at y 100 and now at 80 gives 20.
float ISlider::GetDragOffset(const juce::MouseEvent& inEvent) const
{
    const float pointer = mScreenMeasurement ? AxisOf(ScreenPoint(inEvent)) : AxisOf(inEvent.position);
    const float origin = mScreenMeasurement ? mScreenAnchor : mPressCoordinate;
    return mDragDirection == kHorizontal ? pointer - origin : origin - pointer;
}

// Works in one of two ways. Normally the whole offset since the press is added to the start
// position; under mScreenMeasurement only the offset since mScreenAnchor is added to the current
// value, and the anchor follows. Returns the position after clamping and rounding.
float ISlider::DragTo(const juce::MouseEvent& inEvent, int32_t inParamId, bool inSnap, bool inRestart,
                      float inCurrentPosition, float inSensitivity)
{
    // Both origins move to this event, so its offset is 0 and the value doesn't jump. Setting
    // mDragParamId to -1 elsewhere forces this restart.
    if (inParamId != mDragParamId || inRestart)
    {
        mDragParamId = inParamId;
        mDragStartPosition = inCurrentPosition;
        mScreenAnchor = AxisOf(ScreenPoint(inEvent));
        mPressCoordinate = AxisOf(inEvent.position);
        mDragSensitivity = inSensitivity;
    }
    else if (inSensitivity != mDragSensitivity)
    {
        // A modifier changed during the drag: from now on each step adds to the current value.
        mScreenMeasurement = true;
        // Applying the new factor to the whole offset would make the value jump: 100 pixels are
        // 0.5 at 0.005 but only 0.05 at 0.0005.
        mDragSensitivity = inSensitivity;
    }
    const float offset = GetDragOffset(inEvent);
    const float base = mScreenMeasurement ? inCurrentPosition : mDragStartPosition;
    const DraggedValue dragged = ComputeDraggedValue(inParamId, base, offset * inSensitivity);
    float value = dragged.mValue;
    // fmod keeps the sign, so a negative remainder needs the added 1: 1.25 becomes 0.25, and -0.25
    // becomes 0.75.
    if (mValueWrap && inParamId == GetPaintedParamId())
    {
        value = std::fmod(value, 1.0f);
        if (value < 0.0f)
            value += 1.0f;
    }
    // Must be noted before the clamp hides it; WheelStep reads it to restart its offset at an end.
    mOutOfRange = value < 0.0f || value > 1.0f;
    value = std::clamp(value, 0.0f, 1.0f);
    // An unbounded pointer can travel on past an end. Without moving the origin, all of that extra
    // travel would have to be undone before the value moved back.
    const bool pinned = mUnboundedDrag && ((offset < 0.0f && value <= 0.0f) || (offset > 0.0f && value >= 1.0f));
    const float unsnapped = value;
    // An unchanged position is not written again.
    if (inSnap && value != inCurrentPosition)
    {
        // A step at the fine sensitivity (or finer) rounds at the fine precision.
        const bool fine = std::abs(inSensitivity) <= mFineSensitivity;
        value = SetNormalizedValue(inParamId, GetMappingFor(inParamId), fine, value);
    }
    // The origin stays where rounding brought a real movement back to the base. With base 0.5, a
    // move to 0.52 that rounds to 0.5 keeps its offset, so slow movements add up until they reach
    // the next step.
    if ((pinned || dragged.mRebase) && (value != base || unsnapped == base))
    {
        // A reversal of direction at an end acts at once.
        mDragStartPosition = value;
        mPressCoordinate = AxisOf(inEvent.position);
    }
    if (CLog::GetInstance()->ShouldLog("gui_event", 2))
        CLOG("gui_event", 2, "ISlider::MouseDrag mGuiOldValueNormalized=", mDragStartPosition,
             " - mParamFloatValue=", value, "\n[LOG] ## inSensitivity = ", inSensitivity,
             "\n[LOG] ## mouseDiff = ", offset * inSensitivity, "\n[LOG] ## offset = ", offset);
    // The same holds for the screen anchor: movement lost to rounding stays in the next offset. It
    // also follows during normal measurement, so a later change of sensitivity starts from the
    // last step.
    if (value != base || pinned || dragged.mRebase)
        mScreenAnchor = AxisOf(ScreenPoint(inEvent));
    return value;
}

void ISlider::mouseUp(const juce::MouseEvent& inEvent)
{
    // Runs before mDragging is cleared, which it reads, and before the IgnoresMouse test, so the
    // pointer is given back in either case.
    ReleasePointer(inEvent);
    // mouseExit holds back the fade-out while mDragging is set, so it starts here if the pointer
    // ended outside.
    if (mHoverAnimation && mDragging && !isMouseOver(true))
    {
        mTimerHover.mIn = false;
        mTimerHover.startTimer(20);
    }
    mDragging = false;
    // A slider that began to ignore the mouse during a drag still has to close its edit.
    if (IgnoresMouse())
    {
        EndGesture();
        return;
    }
    int32_t paramId = GetCurrentParamId();
    if (MidiLearnTakesMouse())
        EndGesture();
    else if (!HandleMouseAction(kRelease, inEvent, paramId))
    {
        EndGesture();
        if (mTimerReset.mDurationMs > 0)
        {
            // One step per 10 ms, rounded up: 95 ms gives 10 steps.
            mTimerReset.mRemainingSteps = int32_t(std::ceil(float(mTimerReset.mDurationMs) * 0.1f));
            mTimerReset.mStartPosition = GetPosition(-1);
            // The glide back is one edit of its own.
            BeginGesture(-1);
            mTimerReset.startTimer(std::min(mTimerReset.mDurationMs, 10));
        }
    }
    else
        EndGesture();
    mWheelDragOffset = 0.0f;
    // Makes the next wheel step take a new origin instead of going on from this drag's.
    if (mUseWheel)
        mDragParamId = -1;
    SmartComponent::mouseUp(inEvent);
}

void ISlider::ReleasePointer(const juce::MouseEvent& inEvent)
{
    // Touch and pen input have no pointer to put back.
    if (!mUnboundedDrag || inEvent.source.getType() != juce::MouseInputSource::InputSourceType::mouse)
        return;
    std::optional<juce::Point<float>> target = mPressScreenPoint;
    // After a plain click, or on a disabled slider, the press point stays the target.
    if (mDragging && isEnabled())
    {
        const auto screen = getScreenBounds().toFloat();
        switch (mDragReleasePos)
        {
        case kReleaseAtClick:
            break;
        case kReleaseAtMiddle:
            target = screen.getCentre();
            break;
        case kReleaseAtValue:
            // Shorter movements go back to the press point. The distance is rounded first: with a
            // threshold of 5, 4.6 counts as 5 and qualifies.
            if (float(juce::roundToInt(ScreenPoint(inEvent).getDistanceFrom(mPressScreenPoint))) >= mReleaseThreshold)
            {
                const float height = float(std::max(1, getHeight()));
                // The thumb size is 8 at the reference height and scales with the slider: height
                // 60 against a reference of 30 gives 16. Without a reference it stays 8.
                const float size = 8.0f * height / (mReferenceHeight > 0.0f ? mReferenceHeight : height);
                target = GetThumbBounds(GetPaintedPosition(), size).getCentre() + screen.getPosition();
            }
            break;
        case kReleaseClipToBounds:
            // No target: the pointer stays where ending the unbounded movement leaves it.
            target.reset();
            break;
        }
    }
    juce::MouseInputSource source = inEvent.source;
    // Unbounded movement ends first, because JUCE may move the pointer itself at that moment; the
    // target set afterwards then prevails.
    if (source.isUnboundedMouseMovementEnabled())
        source.enableUnboundedMouseMovement(false, false);
    if (target)
        source.setScreenPosition(*target);
}

void ISliderTimerReset::timerCallback()
{
    // Each tick sets the interval of the next one, as the steps are not evenly spaced.
    stopTimer();
    const auto* controller = mSlider.ControllerOf(-1);
    const float defaultValue = controller != nullptr ? controller->GetDefaultValue() : 0.0f;
    const float d = mSlider.mReverse ? 1.0f - defaultValue : defaultValue;
    const float steps = std::ceil(float(mDurationMs) * 0.1f);
    // Moves linearly and ends exactly on the default: from 1.0 to 0.5 in 10 steps, the first tick
    // gives 0.95 and the last, with one step remaining, 0.5.
    const float v = d + float(mRemainingSteps - 1) * (mStartPosition - d) / steps;
    mSlider.SetNormalizedValue(-1, mSlider.GetMappingFor(-1), false, v);
    if (mRemainingSteps >= 2)
    {
        // The first intervals absorb the rounding up of the steps. For 95 ms they are -5, 5 and
        // then 10; the lower limit below turns the -5 into 1.
        const int32_t interval = std::min(mDurationMs - 10 * mRemainingSteps, 10);
        --mRemainingSteps;
        startTimer(std::max(interval, 1));
        return;
    }
    // Closes the edit that mouseUp opened for the glide.
    mSlider.EndGesture();
}

// ---- double click and wheel ------------------------------------------------------------------------

void ISlider::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    int32_t paramId = GetCurrentParamId();
    if (!MidiLearnTakesMouse() && !HandleMouseAction(kDoubleClick, inEvent, paramId))
        if (auto* controller = ControllerOf(paramId))
        {
            mFineResidual = 0.0f;
            float target = mReverse ? 1.0f - controller->GetDefaultValue() : controller->GetDefaultValue();
            // Ctrl comes before the custom reset value, which comes before the default. With Ctrl
            // the current position is written again, without the fine flag.
            if (inEvent.mods.isCtrlDown())
                target = GetPosition(paramId);
            else if (mCustomResetGiven)
                target = mCustomResetValue;
            // An edit already open is joined and left to its owner to end; otherwise the reset is
            // one edit of its own.
            const bool ownGesture = mGestureController == nullptr;
            if (ownGesture)
                BeginGesture(paramId);
            mDragStartPosition = SetNormalizedValue(paramId, GetMappingFor(paramId), false, target);
            if (ownGesture)
                EndGesture();
        }
    SmartComponent::mouseDoubleClick(inEvent);
}

void ISlider::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    // Inertial events continue a scroll after the fingers have left, and must not move the value.
    if (IgnoresMouse() || inWheel.isInertial)
        return;
    const juce::int64 time = inEvent.eventTime.toMilliseconds();
    // A second event with the same millisecond stamp is dropped. A stamp of 0 is not compared, as
    // it tells no events apart.
    if (time != 0 && time == mLastWheelTime)
        return;
    mLastWheelTime = time;
    if (!mUseWheel)
    {
        // JUCE's default passes the event to the parent, so a surrounding viewport can still
        // scroll.
        juce::Component::mouseWheelMove(inEvent, inWheel);
        return;
    }
    float delta = inWheel.deltaY;
    // Shift alone means sideways scrolling: a horizontal slider takes deltaX, others leave the
    // event to the parent.
    if (inEvent.mods.isShiftDown() && !inEvent.mods.isCtrlDown() && !inEvent.mods.isAltDown())
    {
        if (mDragDirection != kHorizontal)
        {
            juce::Component::mouseWheelMove(inEvent, inWheel);
            return;
        }
        delta = inWheel.deltaX;
    }
    if (inWheel.isReversed)
        delta = -delta;
    // A delta of exactly 0 is also reported as 0. The signal comes before the accumulator, so a
    // smooth wheel sends it for small movements too.
    if (mMouseWheelMoveSignal)
        (*mMouseWheelMoveSignal)(delta > 0.0f ? 1 : 0);
    // Collects a trackpad's small movements into whole steps: at 0.03 per event, three are held
    // back and the fourth passes on 0.12.
    if (mDiscreteWheel && inWheel.isSmooth)
    {
        mWheelAccumulator += delta;
        if (std::abs(mWheelAccumulator) < 0.1f)
            return;
        delta = mWheelAccumulator;
        mWheelAccumulator = 0.0f;
    }
    int32_t paramId = GetCurrentParamId();
    if (HandleMouseWheel(inEvent, inWheel, paramId))
        return;
    WheelStep(inEvent, delta);
}

void ISlider::WheelStep(const juce::MouseEvent& inEvent, float inDelta)
{
    auto* controller = ControllerOf(-1);
    if (controller == nullptr || inDelta == 0.0f)
        return;
    const bool ownGesture = mGestureController == nullptr;
    if (ownGesture)
        BeginGesture(-1);
    if (mDiscreteWheel)
    {
        // Only the direction counts here; a fast turn moves no further per event than a slow one.
        const float sign = inDelta > 0.0f ? 1.0f : -1.0f;
        const float position = GetPosition(-1);
        float target = position;
        const int32_t count = controller->IsDiscrete() ? controller->GetDiscreteValueCount() : 0;
        // With 11 values and mWheelItemsOffset 1, each event moves the position by 0.1.
        if (count >= 2)
            target = position + sign * float(mWheelItemsOffset) / float(count - 1);
        else
        {
            const auto mapping = GetMappingFor(-1);
            // The step is taken in plain units. Reversal is undone before the mapping and
            // reapplied after it, and the step's sign turns with it, so the position still follows
            // the wheel.
            const float unreversed = mReverse ? 1.0f - position : position;
            const float moved = mapping.ToNormalized(mapping.ToPlain(unreversed) + (mReverse ? -sign : sign) *
                                                                                     mWheelMappedStep);
            target = mReverse ? 1.0f - moved : moved;
        }
        mFineResidual = 0.0f;
        SetNormalizedValue(-1, GetMappingFor(-1), false, std::clamp(target, 0.0f, 1.0f));
    }
    else
    {
        // A drag of 20 pixels per wheel unit, measured on the screen from the last step.
        mScreenMeasurement = true;
        // A negative offset is a move up or to the right, which GetDragOffset counts as positive:
        // a delta of 0.5 gives offset -10 and so 10 pixels forward.
        const auto pointAt = [this](float inOffset) {
            return mDragDirection == kHorizontal ? juce::Point<float>(-inOffset, 0.0f) : juce::Point<float>(0.0f, inOffset);
        };
        const int32_t current = GetCurrentParamId();
        if (mDragParamId != current)
        {
            // The first step measures from where it starts: it moves the value like the others.
            const auto start = inEvent.withNewPosition(pointAt(mWheelDragOffset));
            mDragParamId = current;
            mDragStartPosition = GetPosition(current);
            mScreenAnchor = AxisOf(ScreenPoint(start));
            mPressCoordinate = AxisOf(start.position);
            // With parameter and sensitivity already set, DragTo neither restarts nor sees a
            // change, either of which would alter the first step.
            mDragSensitivity = GetEffectiveSensitivity(start, current, mDragStartPosition);
        }
        mWheelDragOffset += inDelta * -20.0f;
        const auto synthetic = inEvent.withNewPosition(pointAt(mWheelDragOffset));
        // mouseDrag sets mDragging; left set, a wheel step would pass for a drag in the hover and
        // release code.
        const bool wasDragging = mDragging;
        mMouseActionKind = kWheelDrag;
        mouseDrag(synthetic);
        mMouseActionKind = kDrag;
        mDragging = wasDragging;
        // Offset and anchor go back to the origin together, so the first step in the other
        // direction acts at once.
        if (mOutOfRange)
        {
            mWheelDragOffset = 0.0f;
            mScreenAnchor = AxisOf(ScreenPoint(inEvent.withNewPosition(juce::Point<float>())));
        }
    }
    if (ownGesture)
        EndGesture();
}

// ---- hover ---------------------------------------------------------------------------------------------

void ISlider::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    mWheelDragOffset = 0.0f;
    mWheelAccumulator = 0.0f;
    // Each new visit of the pointer starts the wheel from a new origin.
    if (mUseWheel)
        mDragParamId = -1;
    if (mHoverAnimation)
    {
        mTimerHover.mIn = true;
        mTimerHover.startTimer(20);
    }
    SmartComponent::mouseEnter(inEvent);
    // The member itself is handed in, so a feature can choose the parameter under the pointer.
    HandleMouseAction(kEnterExit, inEvent, mMouseParamId);
}

void ISlider::mouseExit(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    if (mHoverAnimation && !mDragging)
    {
        mTimerHover.mIn = false;
        mTimerHover.startTimer(20);
    }
    mDragging = false;
    SmartComponent::mouseExit(inEvent);
    HandleMouseAction(kEnterExit, inEvent, mMouseParamId);
}

void ISlider::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    HandleMouseAction(kMove, inEvent, mMouseParamId);
    // No feature chose a parameter, so the slider's first one stands in, or -1 when it has none.
    if (mMouseParamId == -1)
    {
        const uint32_t first = GetParamIdFromIdx(0);
        mMouseParamId = first == kNoParam ? -1 : int32_t(first);
    }
}

void ISliderTimerHover::timerCallback()
{
    float amount = mSlider.mHoverAmount + (mIn ? 0.16f : -0.16f);
    // Tested before the clamp, after which it could never hold. From 0, six ticks reach 0.96 and
    // the seventh gives 1.12, which stops the timer at 1.
    if (amount < 0.0f || amount > 1.0f)
        stopTimer();
    mSlider.mHoverAmount = std::clamp(amount, 0.0f, 1.0f);
    mSlider.RepaintPaintedBounds();
}

} // namespace Corvane::JuceCorvaneLib
