/*
 * Steps one discrete parameter to another of its values with each click. Create reads the
 * attributes and builds the button, and the constructor refuses a skip list that is too long. A
 * press turns the toggle state on and a release turns it off, purely as a pressed look; one of the
 * two, chosen by mClickOnMouseDown, calls GoToNextValue. That method turns the controller's value
 * into an index, picks the next index and writes it back as one gesture. mValuesSkipped is
 * consulted at each step, so changes through the slot apply from the next click.
 */
#include "jucecorvanelib/src/widgets/buttons/CircularButton.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonStepping.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

CircularButton* CircularButton::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const auto step = XMLUtils::GetBoundedAttribute<int32_t>("step", inNode, style, 1, ioShared.mDoubleConstants, INT_MAX);
    const bool wrap = XMLUtils::GetBoolAttribute("wrap", inNode, style, true, ioShared.mDoubleConstants);
    std::unordered_set<int32_t> skipped;
    const std::string list = XMLUtils::GetResolvedStringAttribute(ioShared, "values-skipped", inNode, style, "");
    std::vector<std::string> parts;
    SplitString(list, parts, ",");
    for (const std::string& part : parts)
        skipped.insert(std::stoi(part));
    auto button = std::make_unique<CircularButton>(inName, ioShared.mParamControllerGenerator,
                                                   uint32_t(parameter.mParamId), step, wrap, std::move(skipped));
    button->SetToggleAttributes(toggle);
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameter, *button, false);
    IViewControlled::RegisterParamTooltip(button.get(), *button, ioShared.mParamTooltipManager, parameter);
    return button.release();
}

CircularButton::CircularButton(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               uint32_t inParamId, int32_t inStep, bool inWrap, std::unordered_set<int32_t> inSkipped)
    : Button(inName, false), IViewControlled(inGenerator, {inParamId}, this), mStep(inStep), mWrap(inWrap),
      mValuesSkipped(std::move(inSkipped))
{
    // At least one value must remain to step to: a parameter with 4 values accepts 3 skipped ones
    // and throws at 4. A count of 0 throws even with nothing skipped.
    if (int64_t(mValuesSkipped.size()) >= int64_t(GetParameterController(-1)->GetDiscreteValueCount()))
        throw CException("[CircularButton] You should not skip as many values as the number of discrete values of "
                         "the parameter controlled",
                         "jucecorvanelib/src/widgets/buttons/CircularButton", __LINE__);
}

CircularButton::~CircularButton()
{
    // Runs while mValuesSkipped still exists, which the "SetValueSkipped" slot changes through its
    // captured pointer.
    DisconnectIncoming();
}

void CircularButton::GoToNextValue()
{
    auto* controller = GetParameterController(-1);
    const int32_t count = controller->GetDiscreteValueCount();
    if (count < 1)
    {
        CLOG("param", 4, "Parameter is not discrete for circular button");
        return;
    }
    const int32_t current = ButtonStepping::IndexOf(controller->GetValue(), count);
    const int32_t next = ButtonStepping::CircularNext(current, count, mStep, mWrap, mValuesSkipped);
    const float value = ButtonStepping::ValueOf(next, count);
    BeginNotifiedParamsGesture();
    SetNotifiedParamsValue(true, value);
    EndNotifiedParamsGesture();
    // The signal pointer may be null, so it is tested first. It fires after the gesture has ended,
    // with the value just written.
    if (mParameterValueChangedWithParamIdSignal)
        (*mParameterValueChangedWithParamIdSignal)(int(controller->GetParamId()), value);
}

void CircularButton::SetValueSkipped(int32_t inIndex, bool inSkipped)
{
    if (inSkipped)
        mValuesSkipped.insert(inIndex);
    else
        mValuesSkipped.erase(inIndex);
}

void CircularButton::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IsDisabledHere() && !mReactToMouseWhenDisabled)
        return;
    mMouseDownHandled = false;
    Button::SetToggleState(true);
    // The opposite test stands in mouseUp, so a click moves the parameter once, on either press or
    // release.
    if (mClickOnMouseDown)
        GoToNextValue();
    // Passes over Button's own mouseDown and goes to SmartComponent, since the toggle state is
    // already set here; mouseUp does the same.
    SmartComponent::mouseDown(inEvent);
}

void CircularButton::mouseUp(const juce::MouseEvent& inEvent)
{
    if ((IsDisabledHere() && !mReactToMouseWhenDisabled) || mMouseDownHandled)
        return;
    Button::SetToggleState(false);
    if (!mClickOnMouseDown)
        GoToNextValue();
    SmartComponent::mouseUp(inEvent);
}

bool CircularButton::RegisterSlotImpl(const std::string& inName)
{
    if (inName != "SetValueSkipped")
        return Button::RegisterSlotImpl(inName);
    // Only a flag of exactly 1 skips the index; any other number makes it available again.
    RegisterSlot<void(int, int)>(inName, DeclarativeUI::e_void_int_int,
                                 [this](int inIndex, int inFlag) { SetValueSkipped(inIndex, inFlag == 1); });
    return true;
}

} // namespace Corvane::JuceCorvaneLib
