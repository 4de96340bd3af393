/*
 * Ties a button's on/off state to one parameter in both directions. A click changes the state and
 * PushStateToParameter writes the matching value, while ParameterValueChanged turns the
 * parameter's value back into a state. That second path calls Button::SetToggleState directly,
 * because the override here would write to the parameter again. An off reading may first run
 * ButtonTimerReset, which fades the button before switching it off. UpdateAfterChildrenLoading
 * reads the parameter again once the element's settings are complete.
 */
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonStepping.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
constexpr const char* kButtonControlledSource = "jucecorvanelib/src/widgets/buttons/ButtonControlled";
}

ButtonControlled* ButtonControlled::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // The unique_ptr frees the button if reading the element throws; only a finished button is
    // released to the caller.
    return CreateBound<ButtonControlled>(inNode, inName, ioShared).release();
}

DeclarativeUI::IParameterControllerGenerator* ButtonControlled::GeneratorOf(SShared& ioShared)
{
    return ioShared.mParamControllerGenerator;
}

void ButtonControlled::InitBoundFromXML(const Node* inNode, SShared& ioShared, const ToggleAttributes& inToggle,
                                        const SParameterAttribute& inParameter)
{
    SetToggleAttributes(inToggle);
    const std::string tag(inNode->name(), inNode->name_size());
    ReadIconAndSwitch(inNode, ioShared, tag == "icon-buttoncontrolled");
    // The discrete state values need the parameter's controller already here, before
    // ResetParamIds; the id given to the constructor provides for that.
    SetButtonControlledAttributes(inNode, ioShared);
    IViewControlled::ResetParamIds(inNode, getName().toStdString(), ioShared, inParameter, *this, false);
    IViewControlled::RegisterParamTooltip(this, *this, ioShared.mParamTooltipManager, inParameter);
}

ButtonControlled::ButtonControlled(const std::string& inName, bool inIsToggle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId)
    : Button(inName, inIsToggle), IViewControlled(inGenerator, {inParamId}, this)
{
}

ButtonControlled::~ButtonControlled()
{
    // The timer callback calls into the button, so the fade ends before the button is torn down.
    mTimerReset.stopTimer();
}

float ButtonControlled::ReadStateValue(const Node* inNode, const Node* inStyle, SShared& ioShared, const char* inPlain,
                                       const char* inDiscrete, float inDefault)
{
    const auto* plain = XMLUtils::FindAttribute(inPlain, inNode, inStyle);
    const auto* discrete = XMLUtils::FindAttribute(inDiscrete, inNode, inStyle);
    const std::string name = getName().toStdString();
    const bool on = std::string_view(inPlain) == "state-on-value";
    if (plain != nullptr && discrete != nullptr)
        throw CException("buttoncontrolled " + name + ": " + inPlain + " and " + inDiscrete + " are exclusive.",
                         kButtonControlledSource, __LINE__);
    if (plain != nullptr)
        return float(VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(plain),
                                                                ioShared.mDoubleConstants));
    // Callers pass the member's current value as default, so an element with neither attribute
    // keeps 1 for on and 0 for off.
    if (discrete == nullptr)
        return inDefault;
    auto* controller = GetParameterController(-1);
    if (!controller->IsDiscrete())
        throw CException("buttoncontrolled " + name + ": can't use " + inDiscrete +
                             (on ? " with non-discrete parameter." : " with non-discrete parameter ") +
                             controller->GetName(),
                         kButtonControlledSource, __LINE__);
    const int32_t count = controller->GetDiscreteValueCount();
    // The expression's result is truncated, then spread over 0 to 1: with 5 discrete values, index
    // 2 gives 2 / 4 = 0.5, and index 5 is refused.
    const auto index = int32_t(
        VodizivUdo::ArithmeticExpression::Evaluate(XMLUtils::AttributeText(discrete), ioShared.mDoubleConstants));
    if (index >= count)
        throw CException("buttoncontrolled " + name + ": using " + inDiscrete + "=\"" + std::to_string(index) +
                             "\" but param has " + std::to_string(count) + " discrete values.",
                         kButtonControlledSource, __LINE__);
    // A negative index would give a value below 0: it is held at the first value.
    return ButtonStepping::ValueOf(std::max(index, 0), count);
}

void ButtonControlled::SetButtonControlledAttributes(const Node* inNode, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const std::string tag(inNode->name(), inNode->name_size());
    if (const auto* invert = XMLUtils::FindAttribute("invert", inNode, style))
    {
        mInvert = xml_tools::ParseBool(XMLUtils::AttributeText(invert), tag, "invert");
        // During creation this reading still uses the default on value and a reset time of 0, so
        // it can't start a fade.
        ParameterValueChanged(-1);
    }
    if (const auto* reset = XMLUtils::FindAttribute("automatic-reset-ms", inNode, style))
        mTimerReset.mResetTimeMs = std::stoi(std::string(XMLUtils::AttributeText(reset)));
    mStateOnValue = ReadStateValue(inNode, style, ioShared, "state-on-value", "state-on-discrete-value", mStateOnValue);
    mStateOffValue =
        ReadStateValue(inNode, style, ioShared, "state-off-value", "state-off-discrete-value", mStateOffValue);
    if (const auto* midiOnly = XMLUtils::FindAttribute("midi-only", inNode, style))
        mMidiOnly = xml_tools::ParseBool(XMLUtils::AttributeText(midiOnly), tag, "midi-only");
}

void ButtonControlled::SetToggleState(bool inState)
{
    Button::SetToggleState(inState);
    PushStateToParameter();
}

void ButtonControlled::PushStateToParameter()
{
    auto* controller = GetParameterController(-1);
    // With "invert", a button that is on writes the off value, and one that is off writes the on
    // value.
    const float target = (mToggleState != mInvert) ? mStateOnValue : mStateOffValue;
    const float current = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    // Leaving here avoids an empty edit gesture and a repeated signal; the mouse handlers rely on
    // it, as they push again after SetToggleState may have done so.
    if (current == target)
        return;
    if (!mMidiOnly)
    {
        BeginNotifiedParamsGesture();
        SetNotifiedParamsValue(true, target);
        EndNotifiedParamsGesture();
    }
    // Also sent with "midi-only", where the parameter itself is left alone.
    if (mParameterValueChangedWithParamIdSignal)
        (*mParameterValueChangedWithParamIdSignal)(int(controller->GetParamId()),
                                                   mToggleState ? mStateOnValue : mStateOffValue);
}

void ButtonControlled::ParameterValueChanged(int32_t /*inParamId*/)
{
    auto* controller = GetParameterController(-1);
    const float value = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    bool reading = value > 0.0f;
    if (controller->IsDiscrete())
    {
        const int32_t count = controller->GetDiscreteValueCount();
        // Compares steps, not raw values: with 3 values and an on value of 0.5, both 0.5 and 0.6
        // fall on index 1 and read on, while 1.0 falls on index 2 and reads off.
        reading = ButtonStepping::IndexOf(mStateOnValue, count) == ButtonStepping::IndexOf(value, count);
    }
    if (reading != mToggleState && mParameterValueChangedSignal)
        (*mParameterValueChangedSignal)(double(value));
    if (reading != mInvert)
    {
        Button::SetToggleState(true);
        mTimerReset.stopTimer();
        return;
    }
    mTimerReset.stopTimer();
    // One step per started 10 ms: 200 ms gives 20 steps, 5 ms gives 1. A further off reading
    // during a fade starts the count afresh.
    mTimerReset.mStepsLeft = int(std::ceil(float(mTimerReset.mResetTimeMs) * 0.1f));
    // A button already off starts from 0, so its first tick is below half and ends the fade's
    // visible part at once.
    mTimerReset.mStartAlpha = mToggleState ? 1.0f : 0.0f;
    if (mTimerReset.mResetTimeMs <= 0)
    {
        Button::SetToggleState(false);
        return;
    }
    setAlpha(1.0f);
    mTimerReset.startTimer(std::min(mTimerReset.mResetTimeMs, 10));
}

void ButtonTimerReset::timerCallback()
{
    stopTimer();
    // The divisor is at least 1, since the timer is started only for a reset time above 0. For 200
    // ms from full opacity, the first tick gives 19 / 20 = 0.95.
    const float alpha = float(mStepsLeft - 1) * mStartAlpha / std::ceil(float(mResetTimeMs) * 0.1f);
    mButton.setAlpha(alpha);
    if (mStepsLeft >= 2)
    {
        // Uses the step count before it is lowered: for 200 ms the first gap is max(1, 200 - 200)
        // = 1 ms, the later ones 10 ms.
        startTimer(std::max(1, std::min(mResetTimeMs - mStepsLeft * 10, 10)));
        --mStepsLeft;
    }
    // For 200 ms this is first met with 10 steps left, at 9 / 20 = 0.45; until then the button
    // still counts as on. The remaining ticks come here too, each restoring full opacity in the
    // same callback.
    if (alpha < 0.5f)
    {
        mButton.Button::SetToggleState(false);
        mButton.setAlpha(1.0f);
    }
}

void ButtonControlled::UpdateAfterChildrenLoading()
{
    Button::UpdateAfterChildrenLoading();
    ParameterValueChanged(-1);
}

void ButtonControlled::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IsDisabledHere() && !mReactToMouseWhenDisabled)
        return;
    // No MIDI-assignment hook takes presses here: every press reaches the button.
    mMouseDownHandled = false;
    if (mClickOnMouseDown && PassesClickFilter(inEvent))
        SetToggleState(!mToggleState);
    // Goes past Button's own press handling, as the toggle on press has been done above.
    SmartComponent::mouseDown(inEvent);
    if (mClickOnMouseDown)
        PushStateToParameter();
}

void ButtonControlled::mouseUp(const juce::MouseEvent& inEvent)
{
    if ((IsDisabledHere() && !mReactToMouseWhenDisabled) || mMouseDownHandled)
        return;
    Button::mouseUp(inEvent);
    // A latching button that clicks on press has already written its value then; a momentary one
    // continues, so that its state after release is written too.
    if (mClickOnMouseDown && mIsToggle)
        return;
    PushStateToParameter();
}

const DeclarativeUI::AttributesMap& ButtonControlled::GetAttributesMap() const
{
    // Built once and shared by all instances. The qualified call matters: the virtual one would
    // re-enter this function while the table is being initialised.
    static const DeclarativeUI::AttributesMap table("buttoncontrolled", Button::GetAttributesMap());
    return table;
}

} // namespace Corvane::JuceCorvaneLib
