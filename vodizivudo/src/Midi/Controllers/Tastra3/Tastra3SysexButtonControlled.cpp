/*
 * Ties a display button to one controller parameter, in one of two modes chosen by
 * "param-control-state". In state mode the toggle mirrors the parameter and switches it; in value
 * mode the button shows the value as text, announces it through a signal and, while toggled and
 * visible, lets the encoder change it. Parameter changes come in through OnParamChanged and user
 * actions go out through SetParamValue or MoveParamBySteps. SetAttributes has to run before
 * OnTreeBuilt, which formats the first value with the unit setting.
 */
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3SysexButtonControlled.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/VST3/ControllerParams.h"

namespace Corvane::VodizivUdo
{

namespace DUI = JuceCorvaneLib::DeclarativeUI;

Tastra3SysexButtonControlled::Tastra3SysexButtonControlled(std::string_view inName, uint32_t inParamId,
                                                           BaseController& ioController)
    : Tastra3SysexButton(inName), mController(&ioController), mParamId(inParamId)
{
    // Thrown before the listener is registered; the destructor does not run for a half-built
    // object, so nothing would remove it.
    if (inParamId == kNoParamId)
        throw CException("Tastra3SysexButtonControlled - Unknown parameter for comp " + std::string(inName),
                         "Tastra3SysexButtonControlled", __LINE__);
    mController->AddParamListener(mParamId, this);
    RegisterSignal("SendParamValueAndIndex", DUI::e_void_string_int, &mSendParamValueAndIndex);
    RegisterSignal("ResetControl", DUI::e_void_void, &mResetControl);
    // Shown while on, it tells the screen the value it controls.
    mShownConnection = mShown.connect([this] {
        if (mToggled)
            AnnounceValue();
    });
}

Tastra3SysexButtonControlled::~Tastra3SysexButtonControlled()
{
    // The controller was given a plain pointer to this button, so it must outlive the button and
    // drop the pointer here.
    mController->RemoveParamListener(mParamId, this);
}

void Tastra3SysexButtonControlled::SetAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared)
{
    Tastra3SysexButton::SetAttributes(inNode, ioShared);
    // The current members serve as defaults for both attributes.
    mShowUnit = XMLUtils::GetBoolAttribute("unit", &inNode, nullptr, mShowUnit, ioShared.mDoubleConstants);
    mParamControlState = XMLUtils::GetBoolAttribute("param-control-state", &inNode, nullptr, mParamControlState,
                                                    ioShared.mDoubleConstants);
}

void Tastra3SysexButtonControlled::OnTreeBuilt(SysexShared& ioShared)
{
    Tastra3SysexButton::OnTreeBuilt(ioShared);
    // Stored without an announcement, so a first change that formats to the same text is ignored.
    mValueText = ValueText(mController->GetParamValue(mParamId));
}

std::string Tastra3SysexButtonControlled::ValueText(float inValue) const
{
    const ParamDescriptor* descriptor = mController->GetSlotParamDescriptor(mParamId);
    if (descriptor == nullptr)
        return {};
    static const std::string kNoUnit;
    // A pointer to the empty string replaces the unit when it is not to be shown; a null pointer
    // passes no replacement.
    return DescriptorValueText(*descriptor, inValue, nullptr, mShowUnit ? nullptr : &kNoUnit);
}

void Tastra3SysexButtonControlled::AnnounceValue()
{
    // State mode, a missing index and an empty text each keep the signal from being sent.
    if (!mParamControlState && mControlIndex && !mValueText.empty())
        mSendParamValueAndIndex(mValueText, int(*mControlIndex));
}

std::string Tastra3SysexButtonControlled::GetLineText(int inLine) const
{
    if (inLine == 0)
        return mParamControlState ? std::string() : mValueText;
    return Tastra3SysexButton::GetLineText(inLine);
}

void Tastra3SysexButtonControlled::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t)
{
    if (inParamId != mParamId)
        return;
    // A value that is not a float counts as 0, which means off in state mode.
    const float value = inValue.IsFloat() ? inValue.GetFloat() : 0.0f;
    if (mParamControlState)
    {
        SetToggle(value > 0.5f, true);
        return;
    }
    const std::string text = ValueText(value);
    // Comparing texts rather than numbers skips the signal and the redraw for steps too small to
    // show.
    if (text == mValueText)
        return;
    mValueText = text;
    // Sent whether or not the button is toggled, unlike the announcement in SetToggle.
    if (mControlIndex)
        mSendParamValueAndIndex(mValueText, int(*mControlIndex));
    Display(false);
}

void Tastra3SysexButtonControlled::SetToggle(bool inOn, bool inNotify)
{
    Tastra3SysexButton::SetToggle(inOn, inNotify);
    // With the parameter at 0.0 and inOn true, false differs from true and 1.0 is written. When
    // the change comes back through OnParamChanged, the parameter is above 0.5 and matches inOn,
    // so the exchange ends there. Without the comparison the two methods could keep calling each
    // other.
    if (mParamControlState)
    {
        // A press switches the parameter; the parameter switching the light writes nothing back.
        if ((mController->GetParamValue(mParamId) > 0.5f) != inOn)
            mController->SetParamValue(SourceKind::kFramework, mParamId, ParamValue(inOn ? 1.0f : 0.0f));
    }
    else if (inOn)
        AnnounceValue();
}

void Tastra3SysexButtonControlled::OnLongPress()
{
    Tastra3SysexButton::OnLongPress();
    // A long press puts the parameter back to its default; without a descriptor or a float default
    // it is left alone.
    if (const ParamDescriptor* descriptor = mController->GetSlotParamDescriptor(mParamId);
        descriptor != nullptr && descriptor->mDefaultValue.IsFloat())
        mController->SetParamValue(SourceKind::kFramework, mParamId, ParamValue(descriptor->mDefaultValue.GetFloat()));
}

bool Tastra3SysexButtonControlled::OnEvent(const HardwareEvent& inEvent)
{
    // State-mode buttons leave the encoder to the base class, as do buttons that are off or not
    // visible.
    if (IsEffectivelyVisible() && mToggled && !mParamControlState)
    {
        if (inEvent.type == HardwareEvent::kEncoderPress)
        {
            mResetControl();
            return true;
        }
        if (inEvent.type == HardwareEvent::kEncoderTurn)
        {
            mController->MoveParamBySteps(mParamId, inEvent.step, 0.0f);
            return true;
        }
    }
    return Tastra3SysexButton::OnEvent(inEvent);
}

std::unique_ptr<SysexComponent> CreateTastra3SysexButtonControlled(const rapidxml::xml_node<char>& inNode,
                                                                   const std::string& inName, SysexShared& ioShared,
                                                                   BaseController& ioController)
{
    // The result is dropped; the name itself is read in resolved form on the next line.
    XMLUtils::GetRequiredAttribute("param", &inNode, nullptr);
    const std::string name = XMLUtils::GetResolvedStringAttribute(ioShared, "param", &inNode, nullptr, "");
    const std::optional<uint32_t> id = ioController.GetParamIdFromName(name, 0);
    // An unknown name becomes kNoParamId, which makes the constructor throw, so the caller gets an
    // exception instead of a button without a parameter.
    auto button = std::make_unique<Tastra3SysexButtonControlled>(inName, id.value_or(kNoParamId), ioController);
    button->SetAttributes(inNode, ioShared);
    return button;
}

} // namespace Corvane::VodizivUdo
