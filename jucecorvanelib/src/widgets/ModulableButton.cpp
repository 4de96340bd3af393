/*
 * Draws and drives a button bound to an on/off value, a modulation switch and, if a third
 * parameter is listed, a feedback state with four values. SetModulationEditMode decides what a
 * click changes: the value through ButtonControlled, or the modulation through ToggleModulation.
 * Changes from outside arrive in ParameterValueChanged, which updates the feedback state, the
 * enablement and the painting. While the feedback reads as "not assigned", the button is disabled
 * outside edit mode, and its image and displayed text change to match.
 */
#include "jucecorvanelib/src/widgets/ModulableButton.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ADrawable.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using namespace DeclarativeUI;

// Positions in the list of ids and in GetEntries(), not parameter ids.
enum EPosition : size_t
{
    kValue = 0,
    kModulation = 1,
    kFeedback = 2,
};

// Feedback states: the value driven by a modulation shows as "not assigned".
constexpr int32_t kNotAssignedOff = 1;
constexpr int32_t kNotAssignedOn = 2;

// The file and line in the exception are those of this helper, so the message has to tell which
// check failed.
void Require(bool inCondition, const char* inMessage)
{
    if (!inCondition)
        throw CException(inMessage, __FILE__, __LINE__);
}
} // namespace

ModulableButton* ModulableButton::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameter = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = parameter.mParamIds;
    // A lone id is put in the list so that one size check covers both forms; it still fails that
    // check, which wants two.
    if (ids.empty() && parameter.mParamId != -1)
        ids.push_back(uint32_t(parameter.mParamId));
    Require(ids.size() >= 2, "ModulableButton need a param for the on/off value and a param for the modulation.");
    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    // The checks and attribute reads below can throw, so the unique_ptr owns the button until
    // release() hands it to the caller.
    auto button = std::make_unique<ModulableButton>(inName, toggle.mIsToggle, ioShared.mParamControllerGenerator, ids);
    const IParameterController* modulation = button->GetParameterControllerAtIndex(kModulation);
    // ToggleModulation writes just 0 or 1, which fits a parameter with two values.
    Require(modulation->IsDiscrete() && modulation->GetDiscreteValueCount() == 2,
            "ModulableButton: Mod Amount must be a On/Off parameter.");
    if (ids.size() > 2)
    {
        button->mHasFeedback = true;
        const IParameterController* feedback = button->GetParameterControllerAtIndex(kFeedback);
        Require(feedback->IsDiscrete() && feedback->GetDiscreteValueCount() == 4,
                "ModulableButton: Feedback param must have 4 discrete values: Off, Not Assigned Off, Note Assigned "
                "On, and On.");
    }
    button->SetToggleAttributes(toggle);
    button->SetButtonControlledAttributes(inNode, ioShared);
    IViewControlled::RegisterParamTooltip(button.get(), *button, ioShared.mParamTooltipManager, parameter);
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    if (const auto* colour = XMLUtils::FindAttribute("mod-color", inNode, style))
        button->mModColour = AColour::GetColourFromAttribute(colour, ioShared);
    for (const char* image : {"img-assigned-on", "img-assigned-off"})
        if (const std::string name = XMLUtils::GetResolvedStringAttribute(ioShared, image, inNode, style, "");
            !name.empty())
            button->SetImageAttribute(image, name, true);
    // Takes in the current feedback at once, so the button does not have to wait for the
    // parameter's first change.
    if (button->mHasFeedback)
        button->ParameterValueChanged(int32_t(ids[kFeedback]));
    return button.release();
}

ModulableButton::ModulableButton(const std::string& inName, bool inIsToggle, IParameterControllerGenerator* inGenerator,
                                 const std::vector<uint32_t>& inParamIds)
    : ButtonControlled(inName, inIsToggle, inGenerator, inParamIds.front())
{
    // The base class has taken the first id, so Init gets the rest. The positions in EPosition
    // depend on this order.
    Init(std::vector<uint32_t>(inParamIds.begin() + 1, inParamIds.end()));
    // Only the on/off value takes the button's own writes.
    for (size_t i = 1; i < inParamIds.size(); ++i)
        SetParamNotifiedAtIdx(int32_t(i), 0);
    RegisterSignal("HasModulation", e_void_int, &mHasModulationSignal);
}

ModulableButton::~ModulableButton() = default;

bool ModulableButton::IsModulationOn() const
{
    // A missing controller counts as modulation off.
    const IParameterController* modulation = GetEntries()[kModulation].mController.get();
    return modulation != nullptr && modulation->GetValue() > 0.0f;
}

void ModulableButton::ToggleModulation()
{
    IParameterController* modulation = GetEntries()[kModulation].mController.get();
    if (modulation == nullptr)
        return;
    // Follows IsModulationOn, where a value above 0 is on: 0.3 goes to 0, and 0 goes to 1. The
    // null test stands before BeginGesture so that each gesture begun is also ended.
    const float target = modulation->GetValue() <= 0.0f ? 1.0f : 0.0f;
    modulation->BeginGesture();
    modulation->SetValue(true, target);
    modulation->EndGesture();
}

void ModulableButton::UpdateEnablement()
{
    // In states 1 and 2 the modulation drives the value, so clicks on it are blocked. Edit mode
    // keeps the button enabled so that the modulation can still be switched. Call this after each
    // change of mModulationMode or mFeedbackState.
    setEnabled(mModulationMode || mFeedbackState == 0 || mFeedbackState == 3);
}

void ModulableButton::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IsDisabledHere() && !mReactToMouseWhenDisabled)
        return;
    MidiAssignable* assignable = FindMidiAssignable(-1);
    // Kept for mouseUp, which would otherwise act on the release of a press already used for the
    // assignment.
    mPressTakenForAssignment = assignable != nullptr && assignable->HandlePress(inEvent);
    if (mPressTakenForAssignment)
        return;
    if (!mModulationMode)
    {
        ButtonControlled::mouseDown(inEvent);
        return;
    }
    if (mClickOnMouseDown)
        ToggleModulation();
    // Goes past ButtonControlled, whose handling belongs to the on/off value, which edit mode
    // leaves alone.
    SmartComponent::mouseDown(inEvent);
}

void ModulableButton::mouseUp(const juce::MouseEvent& inEvent)
{
    if ((IsDisabledHere() && !mReactToMouseWhenDisabled) || mPressTakenForAssignment)
        return;
    if (!mModulationMode)
    {
        ButtonControlled::mouseUp(inEvent);
        return;
    }
    // The opposite of the test in mouseDown, so one click toggles once, either on the press or on
    // the release.
    if (!mClickOnMouseDown)
        ToggleModulation();
    SmartComponent::mouseUp(inEvent);
}

void ModulableButton::ParameterValueChanged(int32_t inParamId)
{
    // Gives -1 for a position that is not in the list. The tests for -1 below keep an incoming id
    // of -1 from matching such a gap.
    const auto idAt = [this](size_t inPosition) {
        return inPosition < GetEntries().size() ? int32_t(GetEntries()[inPosition].mParamId) : -1;
    };
    if (inParamId != -1 && inParamId == idAt(kModulation))
    {
        // The modulation is painted and signalled in edit mode only, so outside it there is
        // nothing to update.
        if (!mModulationMode)
            return;
        mHasModulationSignal(IsModulationOn() ? 1 : 0);
        repaint();
        return;
    }
    if (mHasFeedback && inParamId != -1 && inParamId == idAt(kFeedback))
    {
        const IParameterController* feedback = GetEntries()[kFeedback].mController.get();
        const int32_t count = feedback->GetDiscreteValueCount();
        // Rounds the 0 to 1 value to the nearest state: with four states, 0.34 gives int(0.34 * 3
        // + 0.5) = 1 and 1.0 gives 3. The clamp keeps values outside that range within 0 to 3.
        const int32_t state = std::clamp(int32_t(feedback->GetValue() * float(count - 1) + 0.5f), 0, count - 1);
        if (state == mFeedbackState)
            return;
        mFeedbackState = state;
        UpdateEnablement();
        repaint();
        return;
    }
    ButtonControlled::ParameterValueChanged(inParamId);
}

void ModulableButton::SetModulationEditMode(bool inOn)
{
    if (inOn == mModulationMode)
        return;
    // The mode must be set before ParameterValueChanged, which ignores the modulation outside edit
    // mode. On entering, that call signals the current modulation; on leaving it does nothing, so
    // the 0 is sent below, even if the modulation is on.
    mModulationMode = inOn;
    ParameterValueChanged(int32_t(GetEntries()[kModulation].mParamId));
    UpdateEnablement();
    repaint();
    if (!inOn)
        mHasModulationSignal(0);
}

void ModulableButton::PaintContent(juce::Graphics& g)
{
    const char* assignedImage = mFeedbackState == kNotAssignedOff  ? "img-assigned-off"
                                : mFeedbackState == kNotAssignedOn ? "img-assigned-on"
                                                                   : nullptr;
    // Without a valid image for the state, the button is drawn in its normal way.
    const juce::Image image = assignedImage != nullptr ? GetImageAttribute(assignedImage) : juce::Image();
    if (image.isValid())
    {
        g.drawImage(image, getLocalBounds().toFloat());
        SmartComponent::PaintContent(g);
    }
    else
        ButtonControlled::PaintContent(g);
    // Painted over the button, in the drawable's shape if there is one and over the full bounds
    // otherwise.
    if (mModulationMode && IsModulationOn())
    {
        if (ADrawable* drawable = GetCurrentDrawable())
        {
            drawable->FillShape(g, mModColour);
            drawable->PaintStroke(g);
        }
        else
        {
            g.setColour(mModColour);
            g.fillRect(getLocalBounds());
        }
    }
    // With true as its last argument, drawImage fills the image's alpha channel with the current
    // brush, so the overlay follows the outline of the image shown. Without an image it covers the
    // full bounds.
    if (PaintMidiOverlay(g, -1))
    {
        const juce::Image shown = image.isValid() ? image : GetImageForState(GetToggleState());
        if (shown.isValid())
            g.drawImage(shown, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
        else
            g.fillRect(getLocalBounds());
    }
}

void ModulableButton::GetParamsToDisplay(std::vector<ParamDisplayInfo>& ioInfos)
{
    ioInfos.clear();
    // These states get a text built here: state 2 reads "On (Controlled by an ASSIGN source)", or
    // plain "On" in edit mode.
    if (mFeedbackState == kNotAssignedOff || mFeedbackState == kNotAssignedOn)
    {
        ParamDisplayInfo info;
        info.mParamId = int32_t(GetParameterController(-1)->GetParamId());
        info.mTitle = GetParamTooltipName(-1);
        info.mParamName = GetParamName(-1);
        info.mText = std::string(mFeedbackState == kNotAssignedOn ? "On" : "Off") +
                     (mModulationMode ? "" : " (Controlled by an ASSIGN source)");
        ioInfos.push_back(std::move(info));
    }
    else
        IViewControlled::GetParamsToDisplay(ioInfos);
    // Edit mode adds a second entry for the modulation, with empty names if it has no controller.
    if (!mModulationMode)
        return;
    const IParameterController* modulation = GetEntries()[kModulation].mController.get();
    ParamDisplayInfo info;
    info.mParamId = int32_t(GetEntries()[kModulation].mParamId);
    info.mTitle = modulation != nullptr ? modulation->GetDisplayName() : std::string();
    info.mParamName = modulation != nullptr ? modulation->GetName() : std::string();
    info.mText = IsModulationOn() ? "On" : "Off";
    ioInfos.push_back(std::move(info));
}

} // namespace Corvane::JuceCorvaneLib
