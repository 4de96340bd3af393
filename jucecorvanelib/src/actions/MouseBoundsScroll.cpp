/*
 * Turns drags of one component into scroll steps of a time ruler. A drag notification runs a step
 * at once and starts a timer that repeats it until the mouse is released. Each step replays the
 * last drag to make up for the previous scroll, then asks ScrollNeed for the next distance and
 * applies it. mScrollDelta carries that distance from one step to the next, so the order inside a
 * step matters. The component pointers are cleared when their component is destroyed, and the step
 * and drag handlers test them first.
 */
#include "jucecorvanelib/src/actions/MouseBoundsScroll.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/IMouseBoundsScrollComp.h"
#include "jucecorvanelib/src/widgets/TimeRuler.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Milliseconds between steps, about 30 steps a second.
constexpr int kStepMs = 33;
}

MouseBoundsScroll* MouseBoundsScroll::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                             SShared& ioShared)
{
    const std::string draggedName =
        ioShared.ResolveText(XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("dragged-comp", inNode, nullptr)));
    const auto dragged = ioShared.mSharedComponents.find(draggedName);
    if (dragged == ioShared.mSharedComponents.end())
        throw CException("Dragged Comp " + draggedName + " not found for MouseBoundsScroll " + inName, "Create", __LINE__);
    // A null entry in the map fails this cast too, so it ends in the same exception.
    if (dynamic_cast<IMouseBoundsScrollComp*>(dragged->second) == nullptr)
        throw CException("Dragged Comp " + draggedName + " is not a IMouseDragAutoComp ", "Create", __LINE__);
    const auto* rulerAttribute = XMLUtils::GetRequiredAttribute("time-ruler", inNode, nullptr);
    const std::string rulerName = ioShared.ResolveText(XMLUtils::AttributeText(rulerAttribute));
    const auto ruler = ioShared.mSharedComponents.find(rulerName);
    if (ruler == ioShared.mSharedComponents.end())
        throw CException("TimeRuler " + rulerName + " not found for MouseBoundsScroll " + inName, "Create", __LINE__);
    auto* timeRuler = dynamic_cast<TimeRuler*>(ruler->second);
    if (timeRuler == nullptr)
        throw CException("TimerRuler " + std::string(XMLUtils::AttributeText(rulerAttribute)) + " is not a TimeRuler ",
                         "Create", __LINE__);
    return new MouseBoundsScroll(inName, dragged->second, timeRuler);
}

MouseBoundsScroll::MouseBoundsScroll(const std::string& inName, DeclarativeUI::SmartComponent* inDragged,
                                     TimeRuler* inRuler)
    : ISmartComponentListener(inName), mTimeRuler(inRuler), mDraggedComp(inDragged)
{
    if (inDragged == nullptr)
        throw CException("Dragged Comp  is NULL ", "MouseBoundsScroll", __LINE__);
    mScrollComp = dynamic_cast<IMouseBoundsScrollComp*>(inDragged);
    if (mScrollComp == nullptr)
        throw CException("Dragged Comp " + inDragged->getName().toStdString() + " is not a IMouseDragAutoComp ",
                         "MouseBoundsScroll", __LINE__);
    // Registered only after the checks that throw: a constructor that throws never reaches the
    // destructor, which is what removes the listener.
    inDragged->AddListener(this);
    // Told when the ruler goes, which may be before the editor.
    if (mTimeRuler != nullptr && mTimeRuler != inDragged)
        mTimeRuler->AddListener(this);
}

MouseBoundsScroll::~MouseBoundsScroll()
{
    stopTimer();
    if (mDraggedComp != nullptr)
        mDraggedComp->RemoveListener(this);
    // Mirrors the constructor: when the ruler is also the dragged component it was registered
    // once, and is removed once.
    if (mTimeRuler != nullptr && mTimeRuler != mDraggedComp)
        mTimeRuler->RemoveListener(this);
}

void MouseBoundsScroll::onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent)
{
    // Two separate tests, not an else, because one component may fill both roles.
    if (inComponent == mTimeRuler)
        mTimeRuler = nullptr;
    if (inComponent == mDraggedComp)
    {
        // mScrollComp is another view of the object behind mDraggedComp, so the two are cleared
        // together.
        mScrollComp = nullptr;
        mDraggedComp = nullptr;
    }
}

void MouseBoundsScroll::onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent == mDraggedComp)
        stopTimer();
}

// Needs both mScrollComp and mTimeRuler set; the callers here test them first. Example: a 10 pixel
// point gives half = 5, with ruler x = -100, width 500 and visible 200. A point at mScrollX 102 is
// seen at 2, so the result is 5 - 2 = 3. At 298 it is seen at 198, so the result is 195 - 198 =
// -3. Seen anywhere from 5 to 195, it gives 0.
int MouseBoundsScroll::ScrollNeed() const
{
    const DraggablePoint* point = mScrollComp->GetScrollComponent(mScrollComp->mScrollIndex);
    const int half = point != nullptr ? int(point->GetDiameter() * 0.5f) : 0;
    const int x = mTimeRuler->getX();
    const int width = mTimeRuler->getWidth();
    const int visible = mTimeRuler->GetBaseWidth();
    const int seen = mScrollComp->mScrollX + x;
    int need = half - seen;
    if (need <= 0)
    {
        need = (visible - half) - seen;
        if (need >= 0)
            need = 0;
    }
    // The ruler's x stays within [visible - width, 0].
    if (need > -x)
        return -x;
    // Stops the ruler's right end at the visible edge. With x = -299, width 500, visible 200 and
    // need = -5, 200 + 5 + 299 = 504 exceeds 500, so the result is 200 - 201 = -1 and x ends at
    // -300.
    if (visible - need - x > width)
        return visible - (x + width);
    return need;
}

void MouseBoundsScroll::timerCallback()
{
    if (mScrollComp == nullptr || mTimeRuler == nullptr)
        return;
    // The replayed drag can come back through onSmartComponentMouseDrag; the flag keeps that from
    // starting another step inside this one.
    mIsInTimerCallback = true;
    if (mScrollDelta != 0 && mScrollComp->mScrollIndex != -1 && mScrollComp->mLastDragEvent != nullptr)
        if (DraggablePoint* point = mScrollComp->GetScrollComponent(mScrollComp->mScrollIndex))
        {
            // The point follows the content that moved under it.
            point->ShiftDragOrigin(-mScrollDelta);
            // Replays a copy, so the event stays intact if handling the drag replaces the stored
            // one.
            const juce::MouseEvent replay = *mScrollComp->mLastDragEvent;
            point->mouseDrag(replay);
        }
    // The replayed drag may have ended the editor's part in this.
    if (mScrollComp != nullptr)
    {
        // Computed after the replay, which may have changed mScrollX. The value is kept for the
        // next step, which shifts the drag origin by its opposite.
        mScrollDelta = ScrollNeed();
        if (mScrollDelta != 0)
            mTimeRuler->ScrollBy(mScrollDelta);
    }
    mIsInTimerCallback = false;
}

void MouseBoundsScroll::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (inComponent != mDraggedComp || mScrollComp == nullptr || mTimeRuler == nullptr)
        return;
    if (!mIsInTimerCallback)
        timerCallback();
    // Once started, the timer runs on through steps that need no scrolling; further drags must not
    // restart it, or quick mouse moves would keep postponing the next tick.
    if (isTimerRunning() || mScrollComp == nullptr)
        return;
    mScrollDelta = ScrollNeed();
    startTimer(kStepMs);
}

} // namespace Corvane::JuceCorvaneLib
