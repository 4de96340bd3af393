/*
 * Answers mouse actions on a slider with extra parameter writes. SetAttributes has to run first:
 * it looks up the title each feature needs and throws when it is absent. HandleMouseAction then
 * picks out the actions it reacts to, turns a list index into a parameter id and writes a value.
 * The writes sit between BeginGesture and EndGesture, which makes them complete edits apart from
 * the slider's own gesture.
 */
#include "jucecorvanelib/src/widgets/sliders/features/GestureFeatures.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/sliders/features/DragFeatures.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kGestureFeaturesSource = "jucecorvanelib/src/widgets/sliders/features/GestureFeatures";
}

void WithNotifyOnMouseUp::SetAttributes(const rapidxml::xml_node<char>* /*inNode*/, const std::string& inName,
                                        SShared& /*ioShared*/, const SParameterAttribute& inParameters)
{
    mNotifyIndex = FindParamTitle(inParameters, "secondary");
    if (mNotifyIndex == -1)
        throw CException("(" + inName + ") WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" ",
                         kGestureFeaturesSource, __LINE__);
}

bool WithNotifyOnMouseUp::HandleMouseAction(int32_t inKind, const juce::MouseEvent& /*inEvent*/, int32_t& ioParamId)
{
    if (inKind != ISlider::kRelease && inKind != ISlider::kDoubleClick)
        return false;
    ISlider& slider = GetSlider();
    const uint32_t notify = slider.GetParamIdFromIdx(mNotifyIndex);
    // Without a parameter at that index, or without a controller, nothing is copied and even a
    // release returns false.
    if (notify == DeclarativeUI::IViewControlled::kNoParam || !slider.HasParameterController())
        return false;
    const auto* controller = slider.GetParameterController(ioParamId);
    float value = 0.0f;
    // A release copies the position as it stands. A double click takes the default, flipped on a
    // reversed slider: a default of 0.2 is written as 0.8.
    if (inKind == ISlider::kRelease)
        value = slider.GetPosition(ioParamId);
    else
        value = slider.mReverse ? 1.0f - controller->GetDefaultValue() : controller->GetDefaultValue();
    // The secondary parameter's change is an edit of its own.
    auto* secondary = slider.GetParameterController(int32_t(notify));
    secondary->BeginGesture();
    slider.SetValueWithMapping(int32_t(notify), true, false, value);
    secondary->EndGesture();
    // At the release the slider's own handling ends the gesture and nothing more.
    return inKind == ISlider::kRelease;
}

void WithMouseDownParam::SetAttributes(const rapidxml::xml_node<char>* /*inNode*/, const std::string& inName,
                                       SShared& /*ioShared*/, const SParameterAttribute& inParameters)
{
    mMouseDownIndex = FindParamTitle(inParameters, "mouse-down-param");
    if (mMouseDownIndex == -1)
        throw CException("(" + inName + ") WithMouseDownParam requires a multiple-param with title \"mouse-down-param\"",
                         kGestureFeaturesSource, __LINE__);
}

bool WithMouseDownParam::HandleMouseAction(int32_t inKind, const juce::MouseEvent& /*inEvent*/, int32_t& /*ioParamId*/)
{
    ISlider& slider = GetSlider();
    if (slider.GetEntries().size() < 2 || (inKind != ISlider::kPress && inKind != ISlider::kRelease))
        return false;
    const uint32_t second = slider.GetParamIdFromIdx(1);
    // With no parameter at index 1, the write goes to the slider's current parameter instead.
    const int32_t target = second == DeclarativeUI::IViewControlled::kNoParam ? slider.GetCurrentParamId() : int32_t(second);
    // The base is 1 at the press and 0 at the release, with no offset. Passing it through
    // ComputeDraggedValue means that any limit applied there holds for this write too.
    const float value = slider.ComputeDraggedValue(target, inKind == ISlider::kPress ? 1.0f : 0.0f, 0.0f).mValue;
    auto* controller = slider.GetParameterController(target);
    controller->BeginGesture();
    slider.SetValueWithMapping(target, true, false, value);
    controller->EndGesture();
    return false;
}

} // namespace Corvane::JuceCorvaneLib
