/*
 * Builds a toggle button from an XML element and keeps its state in step with an optional
 * parameter. Create picks the class and the binding, and SetAttributes fills in the values, looks,
 * images and effect switches. From then on mouse input, slots and parameter changes meet in
 * SetToggleState, which stores the state, writes the parameter unless the change came from it,
 * emits the signals and tells the listeners. Painting and hit testing work from that stored state:
 * it selects the drawable, the background image, the effects and the picture whose alpha is
 * tested.
 */
#include "jucecorvanelib/src/widgets/buttons/IButton.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/graphics/IComponentFX.h"
#include "jucecorvanelib/src/widgets/buttons/features/WithIcon.h"
#include "jucecorvanelib/src/widgets/buttons/features/WithMouseOverGroup.h"
#include "jucecorvanelib/src/widgets/buttons/features/WithParamIncrement.h"
#include "jucecorvanelib/src/widgets/buttons/features/WithToggleSwitch.h"

#include <climits>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using Node = rapidxml::xml_node<char>;

namespace
{
// Passed as the source name of exceptions thrown in SetAttributes; the numbers given with it are
// literals, not __LINE__.
constexpr const char* kIButtonSource = "jucecorvanelib/src/widgets/buttons/IButton";

using Make = IButton* (*)(const std::string&, DeclarativeUI::IParameterControllerGenerator*, const std::vector<uint32_t>&);
// Gives the different constructors one function signature, so kTypes can hold them as plain
// pointers. The caller owns the returned button.
template <class T>
IButton* MakeButton(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<uint32_t>& inIds)
{
    return new T(inName, inGenerator, inIds);
}

// The composed classes by "type", compared in this order; an empty type is the plain button.
const std::pair<std::string_view, Make> kTypes[] = {
    {MouseGroupButton::kType, &MakeButton<ButtonComposer<MouseGroupButton, WithMouseOverGroup>>},
    {ToggleSwitch::kType, &MakeButton<ButtonComposer<ToggleSwitch, WithToggleSwitch>>},
    {IconButton::kType, &MakeButton<ButtonComposer<IconButton, WithIcon>>},
    {IncrementButton::kType, &MakeButton<ButtonComposer<IncrementButton, WithParamIncrement>>},
    {"", &MakeButton<IButton>},
};
} // namespace

IButton* IButton::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    // The style takes part in choosing the type, so a predefined style can select a composed class
    // for an element that names none.
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const std::string type = XMLUtils::GetResolvedStringAttribute(ioShared, "type", inNode, style, "");
    Make make = nullptr;
    for (const auto& [name, maker] : kTypes)
        if (name == type)
            make = maker;
    // A type that is not in the table stops the load instead of falling back to the plain button.
    if (make == nullptr)
        throw CException("IButton: Button unknown type='" + type + "'", "jucecorvanelib/src/widgets/buttons/Buttons",
                         92);
    // The binding is looked for on the element alone: unlike "type", a "param" in the style does
    // not bind the button.
    SParameterAttribute parameter;
    if (inNode->first_attribute("param") != nullptr)
        parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // An id of -1 means no parameter. The button is then built without generator or ids, and
    // SetToggleState skips the parameter write.
    if (parameter.mParamId == -1)
        return make(inName, nullptr, {});
    // Held by a unique_ptr until the last step, so that an exception while the ids or the tooltip
    // are set up does not leak the button.
    std::unique_ptr<IButton> button(make(inName, ioShared.mParamControllerGenerator, {uint32_t(parameter.mParamId)}));
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameter, *button, false);
    IViewControlled::RegisterParamTooltip(button.get(), *button, ioShared.mParamTooltipManager, parameter);
    return button.release();
}

IButton::IButton(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<uint32_t>& inParamIds)
    : ButtonBase(inName), IViewControlled(inGenerator, inParamIds, this)
{
}

// Incoming connections are cut while the state, looks and signals still exist, because the slots
// capture this and run SetToggleState on them.
IButton::~IButton()
{
    DisconnectIncoming();
}

// ---- state -------------------------------------------------------------------------------------

void IButton::SetToggleState(bool inState)
{
    // Setting the present state again does nothing: no write, no signal, no repaint.
    if (inState == mToggleState)
        return;
    // Stored before the write and the signals, so a call that comes back in with the same state
    // ends at the test above instead of recursing.
    mToggleState = inState;
    // The value comes through the virtual GetValueForState, so a composed feature can replace it.
    if (IsBound() && !mUpdatingFromParameter)
        SetNotifiedParamsValue(true, GetValueForState(inState));
    // Receivers get the general signal with 1 or 0 first, then the one for the new state, then the
    // listeners are called.
    Emit(mToggleStateChangedSignal, inState ? 1 : 0);
    if (inState)
        Emit(mToggledOnSignal);
    else
        Emit(mToggledOffSignal);
    for (auto* listener : GetListeners())
        listener->onSmartComponentToggled(this);
    repaint();
}

// Inversion swaps the two values. With values 1 and 0 and mInvert set, switching on gives true !=
// true, which is false, so 0 is written.
float IButton::GetValueForState(bool inState)
{
    return inState != mInvert ? mActiveValue : mInactiveValue;
}

// The reverse of GetValueForState, comparing with the active value only. With an active value of
// 1, a parameter at 0.5 reads as off, or as on when inverted.
bool IButton::GetStateFromParameter(int32_t inParamId)
{
    return (GetParameterController(inParamId)->GetValue() == mActiveValue) != mInvert;
}

// Takes the state over from the parameter. While the flag is set, SetToggleState still signals and
// repaints but does not write, which keeps the parameter from being set again by its own change.
void IButton::ParameterValueChanged(int32_t inParamId)
{
    if (!IsBound())
        return;
    mUpdatingFromParameter = true;
    SetToggleState(GetStateFromParameter(inParamId));
    mUpdatingFromParameter = false;
}

// Sends the starting state once the whole interface exists, so connected receivers match the
// button before its first change. The listeners are not called here.
void IButton::InitAfterAllGUILoaded(SShared& /*ioShared*/)
{
    Emit(mToggleStateChangedSignal, mToggleState ? 1 : 0);
    if (mToggleState)
        Emit(mToggledOnSignal);
    else
        Emit(mToggledOffSignal);
}

// ---- look --------------------------------------------------------------------------------------

ADrawable* IButton::GetCurrentDrawable()
{
    // The off state uses the base class's looks. In the on state disabled is tested before
    // hovered, so a disabled button does not show the hover look.
    if (!mToggleState)
        return SmartComponent::GetCurrentDrawable();
    if (IsDisabledHere())
        return &mDisableActiveLook.Get();
    return IsHovered() ? &mHoverActiveLook.Get() : &mActiveLook.Get();
}

// Goes from the most specific image to the most general. A disabled button that is on and has only
// "active-bg-image" fails the first two tests and gets that one; with no on image at all it keeps
// the base class's choice.
std::string IButton::GetCurrentBackgroundImageKey() const
{
    if (mToggleState)
    {
        const auto has = [this](const char* inName) { return !GetImageAttributeText(inName).empty(); };
        if (IsDisabledHere() && has("disable-active-bg-image"))
            return "disable-active-bg-image";
        if (IsHovered() && has("hover-active-bg-image"))
            return "hover-active-bg-image";
        if (has("active-bg-image"))
            return "active-bg-image";
    }
    return SmartComponent::GetCurrentBackgroundImageKey();
}

void IButton::UpdateLayout()
{
    // The base layout comes first because the normal look's bounds are read right after it.
    SmartComponent::UpdateLayout();
    // The on looks take the bounds of the first look along the normal look's chain that has some.
    const juce::Rectangle<float> bounds = mDrawable.GetReferenceBounds();
    for (DeclarativeUI::StateLook* look : {&mActiveLook, &mHoverActiveLook, &mDisableActiveLook})
        look->SetBounds(bounds);
}

// Applies the switches recorded by SetAttributes for the present state before painting. The
// shorter of the two lists sets the limit, so effects without a recorded flag are left alone.
void IButton::PrePaint()
{
    if (mComponentFX == nullptr)
        return;
    const std::vector<uint8_t>& flags = mToggleState ? mFxActive : mFxInactive;
    const auto& effects = mComponentFX->GetEffects();
    for (size_t i = 0; i < std::min(flags.size(), effects.size()); ++i)
        effects[i]->SetOn(flags[i] != 0);
}

// ---- input -------------------------------------------------------------------------------------

void IButton::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (!IgnoresMouse())
        SmartComponent::mouseEnter(inEvent);
}

void IButton::mouseExit(const juce::MouseEvent& inEvent)
{
    if (!IgnoresMouse())
        SmartComponent::mouseExit(inEvent);
}

void IButton::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse())
        return;
    // No MIDI-assignment hook takes presses here: every press reaches the button.
    mMouseDownHandled = false;
    // A monostable button is on while held: the press switches it on and mouseUp switches it off,
    // whatever "trig-on-mouse-down" says. Otherwise that attribute decides whether press or
    // release toggles, so one click toggles once.
    if (mMonostable)
        SetToggleState(true);
    else if (mClickOnMouseDown)
        SetToggleState(!mToggleState);
    // Passed to the base class after the toggle, so its handling of the press already finds the
    // new state.
    SmartComponent::mouseDown(inEvent);
}

void IButton::mouseUp(const juce::MouseEvent& inEvent)
{
    if (IgnoresMouse() || mMouseDownHandled)
        return;
    // Counterpart of the choice in mouseDown; the two conditions must stay complementary, or a
    // click would toggle twice or not at all.
    if (mMonostable)
        SetToggleState(false);
    else if (!mClickOnMouseDown)
        SetToggleState(!mToggleState);
    SmartComponent::mouseUp(inEvent);
}

// Decides whether a point belongs to the button: first the component's own test, then the alpha of
// the state's picture, then the background colour when there is no usable picture.
bool IButton::hitTest(int inX, int inY)
{
    if (!juce::Component::hitTest(inX, inY))
        return false;
    if (mIgnoreAlphaInHitTest)
        return true;
    const bool disabled = IsDisabledHere();
    // A state without its own image is tested against "bg-image". Hover images take no part in the
    // test.
    const auto pick = [this](const char* inPreferred) {
        return GetImageAttributeText(inPreferred).empty() ? std::string("bg-image") : std::string(inPreferred);
    };
    std::string image = "bg-image";
    // Null stands for the normal look, used when the button is off and enabled.
    const DeclarativeUI::StateLook* look = nullptr;
    if (mToggleState)
    {
        image = pick(disabled ? "disable-active-bg-image" : "active-bg-image");
        look = disabled ? &mDisableActiveLook : &mActiveLook;
    }
    else if (disabled)
    {
        image = pick("disable-bg-image");
        look = &mDisabledLook;
    }
    // The size tests also keep the divisions below from dividing by zero.
    if (const juce::Image picture = GetImageAttribute(image); picture.isValid() && getWidth() > 0 && getHeight() > 0)
    {
        // Scales the point from button to picture, as if the picture filled the button. In a
        // button 100 wide with a picture 200 wide, x = 30 reads column 30 * 200 / 100 = 60.
        const int x = int(float(inX * picture.getWidth()) / float(getWidth()));
        const int y = int(float(inY * picture.getHeight()) / float(getHeight()));
        return picture.getPixelAt(x, y).getFloatAlpha() >= mAlphaHitTestThreshold;
    }
    // Without a picture the threshold is not used: a background that is not fully transparent
    // takes the mouse.
    return (look != nullptr ? look->Read() : mDrawable).mBackground.GetColour().getAlpha() != 0;
}

// ---- XML ---------------------------------------------------------------------------------------

void IButton::InitSpecificFromXML(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    // Goes through the virtual SetAttributes, which is how a composed button gets its feature's
    // attributes read after these.
    SetAttributes(inNode, inStyle, ioShared);
}

void IButton::SetAttributes(const Node* inNode, const Node* inStyle, SShared& ioShared)
{
    const auto& constants = ioShared.mDoubleConstants;
    mMonostable = XMLUtils::GetBoolAttribute("monostable", inNode, inStyle, mMonostable, constants);
    mClickOnMouseDown = XMLUtils::GetBoolAttribute("trig-on-mouse-down", inNode, inStyle, false, constants);
    if (IsBound())
    {
        mInvert = XMLUtils::GetBoolAttribute("invert", inNode, inStyle, mInvert, constants);
        auto* controller = GetParameterController(-1);
        if (controller->IsDiscrete())
        {
            // Discrete values are given as indices and spread evenly over 0 to 1. With 5 values
            // last is 4 and unit 0.25, so index 2 becomes 0.5; by default the last index is active
            // and the first inactive.
            const int32_t last = controller->GetDiscreteValueCount() - 1;
            const auto active =
                XMLUtils::GetBoundedAttribute<int32_t>("active-discrete-value", inNode, inStyle, last, constants, INT_MAX);
            const auto inactive =
                XMLUtils::GetBoundedAttribute<int32_t>("inactive-discrete-value", inNode, inStyle, 0, constants, INT_MAX);
            // A parameter with a single value would divide by zero. Unit 0 makes both values 0,
            // and the equality test below then throws.
            const float unit = last == 0 ? 0.0f : 1.0f / float(last);
            mActiveValue = float(active) * unit;
            mInactiveValue = float(inactive) * unit;
        }
        else
        {
            mActiveValue = XMLUtils::GetBoundedFloatAttribute(ioShared, "active-value", inNode, inStyle, mActiveValue);
            mInactiveValue =
                XMLUtils::GetBoundedFloatAttribute(ioShared, "inactive-value", inNode, inStyle, mInactiveValue);
        }
        // With equal values the parameter could not tell on from off. Unbound buttons skip this,
        // since they write no value.
        if (mActiveValue == mInactiveValue)
            throw CException("[IButton] " + getName().toStdString() + ": active-value and inactive-value cannot be the same.",
                             kIButtonSource, 384);
    }
    const std::pair<const char*, DeclarativeUI::StateLook*> looks[] = {
        {"active-", &mActiveLook}, {"hover-active-", &mHoverActiveLook}, {"disable-active-", &mDisableActiveLook}};
    // A look is made only when the element or style has an attribute with its prefix; otherwise it
    // stays unmade and the hover and disabled on looks build on the active one.
    for (const auto& [prefix, look] : looks)
        if (XMLUtils::HasPrefixedAttribute(prefix, inNode, inStyle))
            look->Get().InitFromXML(inNode, inStyle, ioShared, prefix, false);
    const std::pair<const char*, int> images[] = {
        {"active-bg-image", 400}, {"disable-active-bg-image", 405}, {"hover-active-bg-image", 410}};
    for (const auto& [name, line] : images)
    {
        // A missing image attribute is fine, but a named image that cannot be set is an error.
        const std::string value = XMLUtils::GetResolvedStringAttribute(ioShared, name, inNode, inStyle, "");
        if (!value.empty() && !SetImageAttribute(name, value, true))
            throw CException("Can't find image " + value + " for component " + getName().toStdString(), kIButtonSource, line);
    }
    // Must follow the image loop. Without an "active-bg-image" the alpha test is turned off and
    // the whole component area takes the mouse.
    if (!mIgnoreAlphaInHitTest && GetImageAttributeText("active-bg-image").empty())
        mIgnoreAlphaInHitTest = true;
    if (mComponentFX != nullptr)
    {
        const auto& effects = mComponentFX->GetEffects();
        mFxInactive.resize(effects.size(), 0);
        mFxActive.resize(effects.size(), 0);
        for (size_t i = 0; i < effects.size(); ++i)
        {
            // The off flags copy the effects' present switches, which PrePaint later changes, so
            // they have to be read before the first paint. The on flags default to them, with
            // attributes numbered from 1: for effects on, off, on, a true "active-fx2-on" gives 1,
            // 1, 1 for the on state.
            mFxInactive[i] = effects[i]->mOn ? 1 : 0;
            mFxActive[i] = XMLUtils::GetBoolAttribute("active-fx" + std::to_string(i + 1) + "-on", inNode, inStyle,
                                                      mFxInactive[i] != 0, constants)
                               ? 1
                               : 0;
        }
    }
}

// ---- signals, slots, attributes ----------------------------------------------------------------

bool IButton::RegisterSignalImpl(const std::string& inName)
{
    // A signal object is made only when its name is asked for; other names go to the base class,
    // whose result tells whether it knows them.
    if (inName == "ToggleStateChanged")
        MakeSignal(mToggleStateChangedSignal, inName);
    else if (inName == "ToggledOn")
        MakeSignal(mToggledOnSignal, inName);
    else if (inName == "ToggledOff")
        MakeSignal(mToggledOffSignal, inName);
    else
        return SmartComponent::RegisterSignalImpl(inName);
    return true;
}

// SetToggleState takes a number above 0 as on, and 0 or less as off. The value written to a bound
// parameter still comes from the virtual GetValueForState.
bool IButton::RegisterSlotImpl(const std::string& inName)
{
    // The slots call this class's operation, not an override.
    if (inName == "SwitchOn")
        RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this] { IButton::SetToggleState(true); });
    else if (inName == "SwitchOff")
        RegisterSlot<void()>(inName, DeclarativeUI::e_void_void, [this] { IButton::SetToggleState(false); });
    else if (inName == "SetToggleState")
        RegisterSlot<void(int)>(inName, DeclarativeUI::e_void_int, [this](int v) { IButton::SetToggleState(v > 0); });
    else
        return SmartComponent::RegisterSlotImpl(inName);
    return true;
}

const DeclarativeUI::AttributesMap& IButton::GetAttributesMap() const
{
    // Built on the first call and shared by all buttons afterwards, so it holds member pointers
    // and defaults, not the values of one button.
    static const DeclarativeUI::AttributesMap table =
        DeclarativeUI::AttributesMap("ibutton", SmartComponent::GetAttributesMap())
            .DefReadWrite("monostable", &IButton::mMonostable, false)
            .DefImage("active-bg-image")
            .DefImage("hover-active-bg-image")
            .DefImage("disable-active-bg-image")
            .DefReadWrite("trig-on-mouse-down", &IButton::mClickOnMouseDown, false);
    return table;
}

} // namespace Corvane::JuceCorvaneLib
