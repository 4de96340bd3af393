/*
 * Turns pointer positions into two parameter values and places a pin to match, either as a pad
 * that handles the mouse for its pin child or as a pin dragged inside its parent. Both measure 0
 * to 1 over the room left once the pin's own size is taken off, with Y flipped so that up means
 * more. The first write from the mouse opens an edit gesture, the placement then re-reads the
 * controllers, and the release closes the gesture. Outside changes come in through
 * ParameterValueChanged and end in the same placement code.
 */
#include "jucecorvanelib/src/widgets/XYPad.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Positions in mParamIds, in the order in which Create names the parameters. Inside XYPad's
// methods the plain name Role means the lookup method, which hides this type.
enum Role : size_t
{
    kX,
    kY,
    kLock
};

// An integer attribute of the element or its style; the default when absent, CException when it
// is no integer.
int PadIntegerAttribute(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                        const char* inName, int inDefault, SShared& ioShared)
{
    return XMLUtils::GetBoundedAttribute<int>(inName, inNode, inStyle, inDefault, ioShared.mDoubleConstants,
                                              std::numeric_limits<int>::max());
}
} // namespace

// ---- XYPad ------------------------------------------------------------------------------------------

XYPad* XYPad::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    DeclarativeUI::ParamListDescription params = ParametersAttributes::ReadParamListDescription(
        inNode, inName, ioShared, {"XYPad X", "XYPad Y", "XYPad Lock"});
    // Later code indexes mParamIds[kX] and mParamIds[kY] without a size test, so this check must
    // stay. The lock may be missing.
    if (params.mIds.size() < 2)
        throw CException("XYPad " + inName + ": needs to have at least X and Y params.", "Create", __LINE__);
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Held by a unique_ptr because reading the attributes below can throw; the caller gets a raw
    // pointer only once everything has been read.
    auto pad = std::make_unique<XYPad>(inName, std::move(params));
    pad->mForceLock = PadIntegerAttribute(inNode, style, "force-lock", 1, ioShared) != 0;
    pad->mJumpToMouse = XMLUtils::GetBoolAttribute("jump-to-mouse", inNode, style, true, ioShared.mDoubleConstants);
    return pad.release();
}

XYPad::XYPad(const std::string& inName, DeclarativeUI::ParamListDescription inParams)
    : SmartComponent(inName), IViewControlledWithParamList(this, std::move(inParams), 3)
{
}

// Gives null both for a parameter that was not listed and for one whose id is -1, so callers test
// the pointer and need no size check of their own.
DeclarativeUI::IParameterController* XYPad::Role(size_t inRole) const
{
    if (inRole >= mParamIds.size() || mParamIds[inRole] == -1)
        return nullptr;
    return GetParameterController(mParamIds[inRole]);
}

// True only when the pin may be hidden: no forced lock, a lock parameter that exists, and its
// value exactly 0. A pad without a lock parameter therefore never hides its pin on release.
bool XYPad::LockIsOff() const
{
    const auto* lock = Role(kLock);
    return !mForceLock && lock != nullptr && lock->GetValue() == 0.0f;
}

// Handles two slot names here and leaves other names to the base class. Both slots can be called
// before the pin is found, hence their null tests.
bool XYPad::RegisterSlotImpl(const std::string& inName)
{
    if (inName == "ForceLock")
    {
        RegisterSlot<void(int)>(inName, DeclarativeUI::SignatureIndexOf<void(int)>, [this](int inValue) {
            mForceLock = inValue != 0;
            if (mPin == nullptr)
                return;
            // Dropping the forced lock hides the pin only if a lock parameter exists and stands at
            // 0; otherwise the pin stays in view.
            const auto* lock = Role(kLock);
            mPin->setVisible(inValue != 0 || lock == nullptr || lock->GetValue() != 0.0f);
        });
        return true;
    }
    if (inName == "OpenOrClosePin")
    {
        RegisterSlot<void(int)>(inName, DeclarativeUI::SignatureIndexOf<void(int)>, [this](int inValue) {
            if (mPin == nullptr)
                return;
            if (inValue != 0)
                mPin->setVisible(true);
            else if (LockIsOff())
                mPin->setVisible(false);
        });
        return true;
    }
    return SmartComponent::RegisterSlotImpl(inName);
}

// The pin is a named child, so it can be looked up only after the children exist. It is required,
// while the hover overlay is optional and only logged when absent.
void XYPad::UpdateAfterChildrenLoading()
{
    mPin = FindChild(GetTitle() + " Pin", false);
    if (mPin == nullptr)
        throw CException("XYPad " + GetTitle() + ": needs to have a Pin smartcomponent called \"" + GetTitle() +
                             " Pin\" inside it.",
                         "UpdateAfterChildrenLoading", __LINE__);
    mPinHover = mPin->FindChild(GetTitle() + " Pin Hover", true);
    if (mPinHover == nullptr)
        CLOG("gui", 3, "[XYPad] [UpdateAfterChildrenLoading] XYPad ", GetTitle(),
             " has no hovered pin overlay, if you want to add one, put a smartcomponent called \"", GetTitle(),
             " Pin Hover\"");
    else
        mPinHover->setVisible(false);
    // The pad must get the mouse events over the pin too, since it does the hit test, the drag and
    // the hover itself.
    mPin->setInterceptsMouseClicks(false, false);
    // Without a forced lock the pin starts hidden; a press, a slot call or a change of the lock
    // parameter can show it.
    mPin->setVisible(mForceLock);
    UpdatePinPosition();
}

void XYPad::UpdateLayout()
{
    // The base layout runs first because the pin's place is worked out from the sizes of the pad
    // and the pin.
    SmartComponent::UpdateLayout();
    UpdatePinPosition();
}

// Takes the pixel as the pin's centre, so half a pin at each edge is dead space. With a pad 200
// wide and a pin 20 wide, pixel 100 gives (100 - 10) / 180 = 0.5, and pixels 0 to 10 all give 0. Y
// is measured from the top and then flipped: in a pad 200 high with a pin 20 high, pixel 10 gives
// 1 and pixel 190 or below gives 0.
juce::Point<float> XYPad::PositionToValues(int inX, int inY) const
{
    const float pw = mPin != nullptr ? float(mPin->getWidth()) : 0.0f;
    const float ph = mPin != nullptr ? float(mPin->getHeight()) : 0.0f;
    const float x = std::clamp((float(inX) - 0.5f * pw) / (float(getWidth()) - pw), 0.0f, 1.0f);
    const float t = std::max(0.0f, (float(inY) - 0.5f * ph) / (float(getHeight()) - ph));
    return {x, t > 1.0f ? 0.0f : 1.0f - t};
}

// Takes the values from the controllers where they exist and keeps the last mX and mY where they
// do not. With a pad 200 high, a pin 20 high and Y at 0.25, the top edge is 200 - (45 + 20) = 135;
// Y at 1 gives 0 and Y at 0 gives 180.
void XYPad::UpdatePinPosition()
{
    if (mPin == nullptr)
        return;
    if (const auto* x = Role(kX))
        mX = x->GetValue();
    if (const auto* y = Role(kY))
        mY = y->GetValue();
    const int pw = mPin->getWidth(), ph = mPin->getHeight();
    mPin->setTopLeftPosition(int(float(getWidth() - pw) * mX), getHeight() - (int(float(getHeight() - ph) * mY) + ph));
}

bool XYPad::HitsPin(juce::Point<int> inPosition) const
{
    if (mPin == nullptr)
        return false;
    // getBounds leaves out a component's transform, so a scaled pin has to be tested against its
    // transformed rectangle.
    const juce::Rectangle<int> bounds =
        mPin->isTransformed() ? mPin->getBounds().transformedBy(mPin->getTransform()) : mPin->getBounds();
    return bounds.contains(inPosition);
}

// Shows or hides the overlay and passes enter or exit on to the pin, which hears neither by itself
// because its mouse clicks are switched off. Callers compare with mPinHovered first, so the pin
// gets one call for each change.
void XYPad::SetPinHovered(bool inHovered)
{
    mPinHovered = inHovered;
    if (mPinHover != nullptr)
        mPinHover->setVisible(inHovered);
    if (mPin != nullptr)
    {
        const juce::MouseEvent neutral = SyntheticMouseEvent();
        if (inHovered)
            mPin->mouseEnter(neutral);
        else
            mPin->mouseExit(neutral);
    }
    repaint();
}

void XYPad::WriteFromMouse(juce::Point<int> inPosition)
{
    // The first write opens one edit gesture of both parameters, the release closes it.
    if (!mGestureOpen)
    {
        for (size_t role : {kX, kY})
            if (auto* controller = Role(role))
                controller->BeginGesture();
        mGestureOpen = true;
    }
    // mX and mY are stored before the parameters are written, so a pad axis with no parameter
    // still moves the pin.
    const juce::Point<float> values = PositionToValues(inPosition.x, inPosition.y);
    mX = values.x;
    mY = values.y;
    if (mParamIds[kX] != -1)
        SetParamValue(mParamIds[kX], false, mX);
    if (mParamIds[kY] != -1)
        SetParamValue(mParamIds[kY], false, mY);
    // Reads the controllers again, so the pin shows the values they now report and not just the
    // pointer's.
    UpdatePinPosition();
}

void XYPad::mouseMove(const juce::MouseEvent& inEvent)
{
    const bool hits = HitsPin(inEvent.getPosition());
    // The pin hears its enter and exit from SetPinHovered.
    if (hits != mPinHovered && mPin != nullptr)
        SetPinHovered(hits);
    SmartComponent::mouseMove(inEvent);
}

void XYPad::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (const bool hits = HitsPin(inEvent.getPosition()); hits != mPinHovered)
        SetPinHovered(hits);
    SmartComponent::mouseEnter(inEvent);
}

void XYPad::mouseExit(const juce::MouseEvent& inEvent)
{
    // During a pin drag the pointer may leave the pad; the hover is kept until mouseUp tests the
    // position again.
    if (mPinHovered && !mDraggingPin)
        SetPinHovered(false);
    SmartComponent::mouseExit(inEvent);
}

void XYPad::mouseDown(const juce::MouseEvent& inEvent)
{
    if (mPin != nullptr)
        mPin->setVisible(true);
    // The jump comes before the hit test below, so the pin is already under the pointer and the
    // same press can start a pin drag. Without jump-to-mouse, a press beside the pin leaves
    // mDraggingPin false and mouseDrag writes nothing.
    if (mJumpToMouse)
        WriteFromMouse(inEvent.getPosition());
    SmartComponent::mouseDown(inEvent);
    const bool hits = HitsPin(inEvent.getPosition());
    if (hits != mPinHovered)
        SetPinHovered(hits);
    mDraggingPin = hits;
}

void XYPad::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (mJumpToMouse || mDraggingPin)
        WriteFromMouse(inEvent.getPosition());
    SmartComponent::mouseDrag(inEvent);
}

void XYPad::mouseUp(const juce::MouseEvent& inEvent)
{
    if (mPin != nullptr && LockIsOff())
        mPin->setVisible(false);
    // A press that wrote nothing opened no gesture, so there is none to end. Begin and end skip
    // the same missing controllers.
    if (mGestureOpen)
    {
        mGestureOpen = false;
        for (size_t role : {kX, kY})
            if (auto* controller = Role(role))
                controller->EndGesture();
    }
    SmartComponent::mouseUp(inEvent);
    if (const bool hits = HitsPin(inEvent.getPosition()); hits != mPinHovered)
        SetPinHovered(hits);
    mDraggingPin = false;
}

void XYPad::ParameterValueChanged(int32_t inParamId)
{
    // An id of -1 counts as a change that may concern either axis and places the pin again.
    if (inParamId == -1 || inParamId == mParamIds[kX] || inParamId == mParamIds[kY])
        UpdatePinPosition();
    // The size test must come first, as the lock entry may not exist. A forced lock makes the pin
    // ignore the lock parameter.
    if (mParamIds.size() > kLock && mParamIds[kLock] != -1 && inParamId == mParamIds[kLock] && mPin != nullptr &&
        !mForceLock)
        mPin->setVisible(Role(kLock)->GetValue() != 0.0f);
}

// ---- XYParameterPin ---------------------------------------------------------------------------------

class XYParameterPin::Timer : public juce::Timer
{
public:
    explicit Timer(XYParameterPin& inPin) : mPin(inPin) {}
    ~Timer() override { stopTimer(); }
    void timerCallback() override { mPin.AnimationStep(); }

private:
    XYParameterPin& mPin;
};

XYParameterPin* XYParameterPin::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = params.mParamIds;
    // When the attribute gave no id list, its single id is used, which then serves as X; Y has no
    // controller in that case.
    if (ids.empty() && params.mParamId != -1)
        ids.push_back(uint32_t(params.mParamId));
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    auto pin = std::make_unique<XYParameterPin>(inName, ids, ioShared.mParamControllerGenerator);
    // The timer is made only when time-ms is present. A value of 0 still makes one, but
    // UpdatePosition then moves the pin at once.
    if (XMLUtils::FindAttribute("time-ms", inNode, style) != nullptr)
        pin->SetAnimationTime(PadIntegerAttribute(inNode, style, "time-ms", 0, ioShared));
    if (const auto* reset = XMLUtils::FindAttribute("reset-from-parent", inNode, style))
        pin->mResetFromParent = VodizivUdo::ArithmeticExpression::ParseBool(
            XMLUtils::AttributeText(reset), "xyparameterpin", "reset-from-parent", ioShared.mDoubleConstants);
    DeclarativeUI::IViewControlled::RegisterParamTooltip(pin.get(), *pin, ioShared.mParamTooltipManager, params);
    return pin.release();
}

XYParameterPin::XYParameterPin(const std::string& inName, const std::vector<uint32_t>& inParamIds,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this),
      ISmartComponentListener(inName + "_Listener")
{
}

// Leaves the parent's listener list only if InitAfterAllGUILoaded joined it. The body has to stay
// in a place where Timer is a complete type, since the header only declares it and mTimer deletes
// it.
XYParameterPin::~XYParameterPin()
{
    if (mListening && mParent != nullptr)
        mParent->RemoveListener(this);
    mTimer.reset();
}

void XYParameterPin::SetAnimationTime(int inMilliseconds)
{
    mAnimationMs = inMilliseconds;
    mTimer = std::make_unique<Timer>(*this);
}

bool XYParameterPin::IsAnimating() const
{
    return mTimer != nullptr && mTimer->isTimerRunning();
}

// The first parent that is a SmartComponent is kept from then on. While none is found, the next
// call tries again.
void XYParameterPin::LookUpParent()
{
    if (mParent == nullptr)
        mParent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
}

void XYParameterPin::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    LookUpParent();
    // mListening keeps a repeated call from registering the pin twice and tells the destructor
    // what to undo.
    if (mParent != nullptr && mResetFromParent && !mListening)
    {
        mParent->AddListener(this);
        mListening = true;
    }
}

// Uses the pad's placement arithmetic with the parent as the pad. In a parent 50 high with a pin
// 10 high, Y at 0.25 gives 50 - (10 + 10) = 30 as the top edge.
juce::Point<int> XYParameterPin::TargetOf(float inX, float inY) const
{
    if (mParent == nullptr)
        return {0, 0};
    const int pw = getWidth(), ph = getHeight();
    return {int(float(mParent->getWidth() - pw) * inX),
            mParent->getHeight() - (int(inY * float(mParent->getHeight() - ph)) + ph)};
}

void XYParameterPin::UpdatePosition(bool inAnimate)
{
    LookUpParent();
    if (const auto* x = GetParameterControllerAtIndex(0))
        mX = x->GetValue();
    if (const auto* y = GetParameterControllerAtIndex(1))
        mY = y->GetValue();
    const juce::Point<int> target = TargetOf(mX, mY);
    // A glide needs a time, a timer and an earlier placement; the first placement is direct, so
    // the pin does not slide in from where it was created.
    if (mAnimationMs != 0 && inAnimate && mPlaced && mTimer != nullptr)
    {
        // Starting from the current position lets a change that comes in mid-glide carry on from
        // where the pin is.
        mStart = getPosition();
        mTarget = target;
        mStartTime = std::chrono::steady_clock::now();
        mTimer->stopTimer();
        mTimer->startTimer(20);
        return;
    }
    mPlaced = true;
    mTarget = target;
    setTopLeftPosition(target);
}

// Progress comes from the clock and not from a count of ticks, so late ticks do not lengthen the
// glide. After 50 of 200 ms t is 0.25, and a move from 0 to 100 stands at 25. The timer starts
// only with a non-zero mAnimationMs, so the division holds.
void XYParameterPin::AnimationStep()
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStartTime);
    const float t = float(elapsed.count()) / float(mAnimationMs);
    if (t >= 1.0f)
    {
        // The last step sets the exact target, free of interpolation rounding.
        setTopLeftPosition(mTarget);
        if (mTimer != nullptr)
            mTimer->stopTimer();
        return;
    }
    setTopLeftPosition(int(float(mStart.x) * (1.0f - t) + float(mTarget.x) * t),
                       int(float(mStart.y) * (1.0f - t) + float(mTarget.y) * t));
}

void XYParameterPin::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    UpdatePosition(false);
}

void XYParameterPin::parentSizeChanged()
{
    // The target depends on the parent's size, so a resize places the pin again, without a glide.
    UpdatePosition(false);
}

void XYParameterPin::ParameterValueChanged(int32_t /*inParamId*/)
{
    // The id is not needed, as UpdatePosition reads both controllers.
    UpdatePosition(true);
}

void XYParameterPin::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    repaint();
}

void XYParameterPin::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    repaint();
}

void XYParameterPin::mouseDown(const juce::MouseEvent& inEvent)
{
    // mouseDrag adds the pointer's offset to this point, so the pin keeps its distance from the
    // pointer.
    mDragStart = getPosition();
    SmartComponent::mouseDown(inEvent);
}

void XYParameterPin::mouseDrag(const juce::MouseEvent& inEvent)
{
    LookUpParent();
    if (mParent != nullptr)
    {
        const juce::Point<float> offset = inEvent.position - inEvent.mouseDownPosition;
        const juce::Point<int> position = mDragStart + juce::Point<int>(int(std::lround(offset.x)), int(std::lround(offset.y)));
        // The dragged top-left corner is divided by the free room. In a parent 110 wide and high
        // with a pin of 10, a corner at (25, 75) gives X 0.25 and Y 1 - 0.75 = 0.25; positions
        // outside are held to 0 and 1.
        const float rx = std::max(0.0f, float(position.x) / float(mParent->getWidth() - getWidth()));
        const float ry = std::max(0.0f, float(position.y) / float(mParent->getHeight() - getHeight()));
        mX = rx < 1.0f ? rx : 1.0f;
        mY = ry < 1.0f ? 1.0f - ry : 0.0f;
    }
    // The gesture opens on the first drag event and not on the press, so a plain click makes no
    // edit.
    if (!mGestureOpen)
    {
        for (size_t i = 0; i < 2; ++i)
            if (auto* controller = GetParameterControllerAtIndex(i))
                controller->BeginGesture();
        mGestureOpen = true;
    }
    if (const auto* x = GetParameterControllerAtIndex(0))
        SetParamValue(int32_t(x->GetParamId()), false, mX);
    if (const auto* y = GetParameterControllerAtIndex(1))
        SetParamValue(int32_t(y->GetParamId()), false, mY);
    UpdatePosition(false);
    SmartComponent::mouseDrag(inEvent);
}

void XYParameterPin::mouseUp(const juce::MouseEvent& inEvent)
{
    if (mGestureOpen)
    {
        mGestureOpen = false;
        for (size_t i = 0; i < 2; ++i)
            if (auto* controller = GetParameterControllerAtIndex(i))
                controller->EndGesture();
    }
    SmartComponent::mouseUp(inEvent);
}

void XYParameterPin::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    // While MIDI learn is on or the control is selected for it, a double click leaves the values
    // alone.
    if (auto* midi = FindMidiAssignable(-1); midi != nullptr && (midi->IsLearnMode() || midi->IsSelected()))
        return;
    std::vector<DeclarativeUI::IParameterController*> controllers;
    for (size_t i = 0; i < 2; ++i)
        if (auto* controller = GetParameterControllerAtIndex(i))
            controllers.push_back(controller);
    // Both gestures open before the first value is set and close after the last, so the two resets
    // overlap as one edit.
    for (auto* controller : controllers)
        controller->BeginGesture();
    for (auto* controller : controllers)
        controller->SetValue(false, controller->GetDefaultValue());
    for (auto* controller : controllers)
        controller->EndGesture();
    UpdatePosition(false);
    SmartComponent::mouseDoubleClick(inEvent);
}

void XYParameterPin::onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent,
                                                   const juce::MouseEvent& inEvent)
{
    // The event comes from the parent; mouseDoubleClick reads no position from it and just hands
    // it to the base class.
    if (inComponent == mParent)
        mouseDoubleClick(inEvent);
}

// Describes both axes in one entry: id and names come from the X parameter, the text from both
// values, such as "X:0.500, Y:0.250". The entry is added even when there is no controller.
void XYParameterPin::GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
{
    DeclarativeUI::ParamDisplayInfo info;
    if (const auto* controller = GetParameterControllerAtIndex(0))
    {
        info.mParamId = int32_t(controller->GetParamId());
        info.mTitle = controller->GetDisplayName();
        info.mParamName = controller->GetName();
    }
    char text[30];
    std::snprintf(text, sizeof(text), "X:%.3f, Y:%.3f", double(mX), double(mY));
    info.mText = text;
    info.mShown = true;
    ioInfos.push_back(info);
}

} // namespace Corvane::JuceCorvaneLib
