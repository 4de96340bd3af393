// The double slider: its creator, the parameter chosen by the modifiers, and the reset of both.
#include "jucecorvanelib/src/widgets/DoubleSlider.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
} // namespace

DoubleSlider* DoubleSlider::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const SSliderAttribute record = ReadAttributes(inNode, ioShared);
    // Owned here until the release at the end, so an exception while loading the image does not
    // leak the slider.
    auto slider = std::make_unique<DoubleSlider>(inName, record, ioShared.mParamControllerGenerator,
                                                 uint32_t(parameters.mParamId));
    slider->LoadImage(record, inName);
    slider->SetSizeFromImage("image");
    // The second parameter (and any further one) after the first.
    std::vector<uint32_t> ids = parameters.mParamIds;
    const auto main = uint32_t(parameters.mParamId);
    // The main parameter must stand first, because the constructor has already taken it and Init
    // gets only what follows. With main 7, a list of 9 alone becomes 7, 9 and Init receives 9.
    if (ids.empty() || ids.front() != main)
        ids.insert(ids.begin(), main);
    if (ids.size() > 1)
        slider->IViewControlled::Init(std::vector<uint32_t>(ids.begin() + 1, ids.end()));
    IViewControlled::ResetParamIds(inNode, inName, ioShared, parameters, *slider, false);
    slider->InitMidiAssignables(ioShared.mMidiAssignmentLookup);
    IViewControlled::RegisterParamTooltip(slider.get(), *slider, ioShared.mParamTooltipManager, parameters);
    slider->SwitchToParamIdx(0);
    return slider.release();
}

void DoubleSlider::SelectParam(int32_t inIndex)
{
    SwitchToParamIdx(inIndex);
    const auto* controller = HasParameterController() ? GetParameterController(-1) : nullptr;
    // The two parameters may differ in their steps, so the count is read again at each switch; 0
    // stands for a continuous parameter or none.
    mNbSteps = controller != nullptr && controller->IsDiscrete() ? controller->GetDiscreteValueCount() : 0;
}

void DoubleSlider::SelectByModifiers(const juce::MouseEvent& inEvent)
{
    // Only ever switches to the second parameter; going back to the first is left to mouseUp.
    if (inEvent.mods.isCtrlDown() || inEvent.mods.isRightButtonDown() || inEvent.mods.isShiftDown())
        SelectParam(1);
}

void DoubleSlider::mouseDown(const juce::MouseEvent& inEvent)
{
    // Must come before the base handler, which then works on the parameter chosen here.
    SelectByModifiers(inEvent);
    Slider::mouseDown(inEvent);
}

void DoubleSlider::mouseUp(const juce::MouseEvent& inEvent)
{
    SelectByModifiers(inEvent);
    Slider::mouseUp(inEvent);
    // Only after the base has handled the release, which still needs the edited parameter to be
    // current.
    SelectParam(0);
}

void DoubleSlider::mouseDoubleClick(const juce::MouseEvent& /*inEvent*/)
{
    // While MIDI learn shows, the clicks are its own.
    if (const DeclarativeUI::MidiAssignable* state = FindMidiAssignable(-1); state != nullptr && state->TakesMouse())
        return;
    // Both parameters, each an edit of its own unless the press's edit of the current one runs.
    const auto* current = GetParameterController(-1);
    for (const auto& entry : GetEntries())
        if (entry.mController != nullptr)
        {
            // The press may already have opened a gesture on the current parameter. That one is
            // neither begun again nor ended here, while the other parameter gets a complete
            // gesture around its write.
            const bool own = !(mEditStarted && entry.mController.get() == current);
            if (own)
                entry.mController->BeginGesture();
            entry.mController->SetValue(true, entry.mController->GetDefaultValue());
            if (own)
                entry.mController->EndGesture();
        }
}

float DoubleSlider::GetDragSensitivity(const juce::MouseEvent& inEvent)
{
    // Ctrl also selects the second parameter, and it alone leaves the sensitivity to the base
    // class. Plain, shift and right-button drags use the fixed 250 with fine tuning off.
    if (!inEvent.mods.isCtrlDown())
    {
        mFineTuneActive = false;
        return 250.0f;
    }
    return Slider::GetDragSensitivity(inEvent);
}

} // namespace Corvane::JuceCorvaneLib
