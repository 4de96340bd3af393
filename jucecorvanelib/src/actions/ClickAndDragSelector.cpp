/*
 * Lets one press sweep over a group of buttons and sliders inside a parent component. A click
 * stores the pressed component's value in mDragValue; drags then copy the on or off state to the
 * button under the pointer, or hand the gesture from the pressed slider to the one reached.
 * HandOver replays the pointer position as a press on that slider and notes it, so that the
 * mouse-up can release each one. A negative mDragValue means that no gesture is open, so a click
 * must come before any drag counts.
 */
#include "jucecorvanelib/src/actions/ClickAndDragSelector.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParameterEdits.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Slider.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using DeclarativeUI::SmartComponent;

// Styles that are neither horizontal nor listed here have no direction to probe along.
bool IsVerticalStyle(Slider::Style inStyle)
{
    return inStyle == Slider::kVerticalFader || inStyle == Slider::kVerticalBar ||
           inStyle == Slider::kVerticalFaderAndBar || inStyle == Slider::kDraggableIcon;
}

// In the default rounding mode ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
int Nearest(float inValue)
{
    return int(std::nearbyint(inValue));
}

// The event as the component would have had it.
juce::MouseEvent RelativeTo(const juce::MouseEvent& inEvent, juce::Component& inComponent)
{
    return inEvent.getEventRelativeTo(&inComponent);
}

// The slider the drag was handed to becomes the current one; each other than the pressed one is
// released once at the end.
template <class T>
void Reached(T* inTarget, const T* inPressed, T*& ioCurrent, std::vector<T*>& ioSwitched)
{
    // The pressed slider stays off the list because the mouse-up handler restores it separately,
    // and the search keeps a slider crossed twice from being released twice.
    if (inTarget != inPressed && inTarget != ioCurrent &&
        std::find(ioSwitched.begin(), ioSwitched.end(), inTarget) == ioSwitched.end())
        ioSwitched.push_back(inTarget);
    ioCurrent = inTarget;
}

// The parameter's option flag that a hand-over keeps down while the drag crosses the sliders.
void SetTooltip(DeclarativeUI::IViewControlled& ioSlider, bool inOn)
{
    ioSlider.mTooltipEnabled = inOn;
}
} // namespace

ClickAndDragSelector* ClickAndDragSelector::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                   SShared& ioShared)
{
    // The parent must already be among the shared components when the selector is built; an
    // unknown name or a null entry throws.
    const auto* parentAttribute = XMLUtils::GetRequiredAttribute("parent-name", inNode, nullptr);
    const std::string parentName = ioShared.ResolveText(XMLUtils::AttributeText(parentAttribute));
    const auto parent = ioShared.mSharedComponents.find(parentName);
    if (parent == ioShared.mSharedComponents.end() || parent->second == nullptr)
        throw CException("Parentcomponent " + std::string(XMLUtils::AttributeText(parentAttribute)) +
                             " not found for ClickAndDragSelector " + inName,
                         __FILE__, __LINE__);
    // AddChild may throw, so the unique_ptr holds the selector until all children are in; after
    // that the caller owns it.
    auto selector = std::make_unique<ClickAndDragSelector>(inName, parent->second);
    ForEachChildNode(*inNode, ioShared, "children",
                     [&](rapidxml::xml_node<char>& inChild) { selector->AddChild(inChild, ioShared); }, 0);
    return selector.release();
}

ClickAndDragSelector::ClickAndDragSelector(const std::string& inName, SmartComponent* inParent)
    : ISmartComponentListener(inName), mParent(inParent)
{
}

void ClickAndDragSelector::AddChild(const rapidxml::xml_node<char>& inNode, SShared& ioShared)
{
    const std::string name =
        ioShared.ResolveText(XMLUtils::AttributeText(XMLUtils::GetRequiredAttribute("component", &inNode, nullptr)));
    SmartComponent* child = mParent->FindChild(name, true);
    if (child == nullptr)
        throw CException("Child component " + name + " not found for ClickAndDragSelector " + mName, __FILE__,
                         __LINE__);
    // The click has to arrive with the press, since it sets the value that drags depend on. With a
    // click on release, mDragValue would still be negative and each drag would be ignored.
    if (!child->GetClickOnMouseDown())
        throw CException("Button " + child->getName().toStdString() +
                             " should be istrigonmousedown=\"1\" to be used on ClickAndDragSelector",
                         __FILE__, __LINE__);
    // The pointer stays free to travel over the row.
    if (auto* slider = dynamic_cast<Slider*>(child))
        slider->mClampDrag = false;
    else if (auto* islider = dynamic_cast<ISlider*>(child))
        islider->mUnboundedDrag = false;
    mChildren.push_back(child);
    child->AddListener(this);
}

void ClickAndDragSelector::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    const char* kind = nullptr;
    if (const auto* button = dynamic_cast<const Button*>(inComponent))
    {
        // The state after the press.
        mDragValue = button->GetToggleState() ? 1.0f : 0.0f;
        kind = "button ";
    }
    else if (auto* slider = dynamic_cast<Slider*>(inComponent))
    {
        slider->mDragSuspended = false;
        slider->mJumpOnlyOutsideCursor = true;
        const auto* controller = slider->GetParameterController(-1);
        // Without a controller the position counts as 0.
        float position = controller != nullptr ? controller->GetValue() : 0.0f;
        // A stepped slider uses its index, so 5 steps at index 3 give 3 / 4 = 0.75, or 0.25 if
        // reversed. A single step counts as 0, which avoids dividing by zero.
        if (slider->mNbSteps > 0)
            position = controller == nullptr || slider->mNbSteps == 1
                           ? 0.0f
                           : float(ParameterEdits::ValueIndex(*controller)) / float(slider->mNbSteps - 1);
        mDragValue = slider->mReverse ? 1.0f - position : position;
        kind = "slider ";
    }
    else if (auto* islider = dynamic_cast<ISlider*>(inComponent))
    {
        // Lifts a block that an earlier hand-over may have left on this slider, so that it follows
        // its own drag again.
        islider->mBlockDrag = false;
        mDragValue = islider->GetPosition(-1);
        kind = "slider ";
    }
    if (kind != nullptr)
        CLOG("gui", 0, CLogFileName(__FILE__), ":", __LINE__, " [onSmartComponentClicked] Click on ", kind,
             inComponent->getName().toStdString(), " on the ClickAndDragSelector : ", mDragValue);
}

void ClickAndDragSelector::onSmartComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == nullptr || mParent == nullptr || mDragValue < 0.0f)
        return;
    // Moves the pointer position into the parent's coordinates, as the drag is reported relative
    // to the pressed component.
    const juce::Point<int> at = mParent->getLocalPoint(inComponent, juce::Point<int>()) + inEvent.getPosition();
    juce::Component* underPointer = mParent->getComponentAt(at);
    // Any button found inside the parent takes the state, even one that was not added as a child.
    if (auto* target = dynamic_cast<Button*>(underPointer))
    {
        // Any position above 0 counts as on, so a drag begun on a slider at 0.3 switches buttons
        // on and one begun at 0 switches them off.
        const bool on = mDragValue > 0.0f;
        // Comparing first means that resting on a button does not push its parameter again with
        // each drag event.
        if (target->GetToggleState() != on)
        {
            CLOG("gui", 1, CLogFileName(__FILE__), ":", __LINE__, " [onSmartComponentMouseDrag] Drag on button ",
                 inComponent->getName().toStdString(), "->", target->getName().toStdString(),
                 " on the ClickAndDragSelector : ", mDragValue);
            target->SetToggleState(on);
            if (auto* controlled = dynamic_cast<ButtonControlled*>(target))
                controlled->PushStateToParameter();
        }
    }
    // The type of the pressed component decides which kind of slider can take over; a gesture does
    // not pass from one kind to the other.
    if (auto* slider = dynamic_cast<Slider*>(inComponent))
        HandOver(*slider, inEvent, underPointer);
    else if (auto* islider = dynamic_cast<ISlider*>(inComponent))
        HandOver(*islider, inEvent, underPointer);
}

juce::Point<int> ClickAndDragSelector::ProbePoint(const juce::MouseEvent& inEvent, bool inHorizontal,
                                                  bool inAlongNothing) const
{
    // With no direction to follow, the parent's own origin is probed.
    if (inAlongNothing)
        return {};
    const juce::MouseEvent event = RelativeTo(inEvent, *mParent);
    const juce::Point<float> p = event.position, d = event.mouseDownPosition;
    // Keeps the coordinate along the slider at the press and follows the pointer across the row:
    // pressed at (50, 10) with the pointer at (180, 42), a horizontal slider probes (50, 42) and a
    // vertical one (180, 10). A neighbour is thus still found when the pointer has run past its
    // end.
    if (inHorizontal)
        return {Nearest(d.x), Nearest(p.y - d.y) + Nearest(d.y)};
    return {Nearest(p.x - d.x) + Nearest(d.x), Nearest(d.y)};
}

template <class T>
T* ClickAndDragSelector::TargetOf(const juce::MouseEvent& inEvent, juce::Component* inUnderPointer, T* inCurrent,
                                  bool inHorizontal, bool inAlongNothing) const
{
    auto* under = dynamic_cast<T*>(inUnderPointer);
    // Shift holds on to the slider reached last, so the pointer can cross others without changing
    // them. Without Shift the order is the slider under the pointer, then the probed one, then the
    // last one; null remains possible before any was reached.
    if (inEvent.mods.isShiftDown())
        return inCurrent != nullptr ? inCurrent : under;
    if (under != nullptr)
        return under;
    if (auto* probed = dynamic_cast<T*>(mParent->getComponentAt(ProbePoint(inEvent, inHorizontal, inAlongNothing))))
        return probed;
    return inCurrent;
}

void ClickAndDragSelector::HandOver(Slider& ioPressed, const juce::MouseEvent& inEvent, juce::Component* inUnderPointer)
{
    const Slider::Style style = ioPressed.GetStyle();
    Slider* target = TargetOf(inEvent, inUnderPointer, mCurrentSlider, ioPressed.IsHorizontal(),
                              !ioPressed.IsHorizontal() && !IsVerticalStyle(style));
    if (target == nullptr)
        return;
    // The pressed component keeps receiving the mouse events, so its own drag is suspended;
    // otherwise it would go on following the pointer as well.
    if (target != &ioPressed)
    {
        mSwitched = true;
        ioPressed.mDragSuspended = true;
        SetTooltip(ioPressed, false);
        ioPressed.mouseExit(inEvent);
    }
    // The flag stays up for the rest of the gesture, so on coming back the pressed slider is also
    // driven by replayed presses, its own drag being suspended.
    if (mSwitched)
    {
        // The target takes the value at the pointer, as on a press of its own.
        target->mDragSuspended = true;
        target->mJumpOnlyOutsideCursor = false;
        target->mouseDown(RelativeTo(inEvent, *target));
    }
    Reached(target, &ioPressed, mCurrentSlider, mSwitchedSliders);
}

void ClickAndDragSelector::HandOver(ISlider& ioPressed, const juce::MouseEvent& inEvent, juce::Component* inUnderPointer)
{
    // Unlike in the other overload, a direction other than horizontal is probed as vertical.
    const bool horizontal = ioPressed.mDragDirection == ISliderAttribute::kHorizontal;
    ISlider* target = TargetOf(inEvent, inUnderPointer, mCurrentISlider, horizontal, false);
    if (target == nullptr)
        return;
    if (target != &ioPressed)
    {
        mSwitched = true;
        ioPressed.mBlockDrag = true;
        SetTooltip(ioPressed, false);
        ioPressed.mouseExit(inEvent);
        SetTooltip(*target, false);
    }
    if (mSwitched)
    {
        ioPressed.mBlockDrag = true;
        target->mouseDown(RelativeTo(inEvent, *target));
        // Set again after the press, so that the flag is down whatever mouseDown did to it.
        SetTooltip(*target, false);
    }
    // The target is recorded even before any switch, which gives Shift a slider to hold on to.
    Reached(target, &ioPressed, mCurrentISlider, mSwitchedISliders);
}

void ClickAndDragSelector::onSmartComponentMouseUp(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    // The sliders' own releases below come back here.
    if (mInMouseUp)
        return;
    // Raised around the releases below, so that a nested call returns early and does not clear the
    // gesture halfway through.
    mInMouseUp = true;
    // Each slider reached ends its edit; its own drag comes back for the next gesture, whether or
    // not it is one of the children.
    for (Slider* slider : std::exchange(mSwitchedSliders, {}))
    {
        // The list is emptied before the loop starts, so sliders added during a release cannot
        // disturb the iteration.
        slider->mouseUp(RelativeTo(inEvent, *slider));
        slider->mDragSuspended = false;
        slider->mJumpOnlyOutsideCursor = true;
    }
    for (ISlider* slider : std::exchange(mSwitchedISliders, {}))
    {
        slider->mouseUp(RelativeTo(inEvent, *slider));
        SetTooltip(*slider, true);
        slider->mBlockDrag = false;
    }
    mInMouseUp = false;
    // The negative value closes the gesture: drags are ignored until the next click sets a
    // position.
    mDragValue = -1.0f;
    mSwitched = false;
    mCurrentSlider = nullptr;
    mCurrentISlider = nullptr;
    // The pressed slider is not on the lists above, so its own drag is given back here.
    if (auto* pressed = dynamic_cast<Slider*>(inComponent))
    {
        pressed->mDragSuspended = false;
        pressed->mJumpOnlyOutsideCursor = true;
    }
    else if (auto* pressedISlider = dynamic_cast<ISlider*>(inComponent))
        pressedISlider->mBlockDrag = false;
    // Restores the flag that HandOver took from the pressed component; it does no harm if no
    // hand-over took place.
    if (auto* controlled = dynamic_cast<DeclarativeUI::IViewControlled*>(inComponent))
        SetTooltip(*controlled, true);
}

void ClickAndDragSelector::onSmartComponentDestroyed(SmartComponent*)
{
    // The parent goes with its children: later drags do nothing.
    mParent = nullptr;
    // The pointers are only dropped, not deleted, as the selector does not own its children.
    mChildren.clear();
}

} // namespace Corvane::JuceCorvaneLib
