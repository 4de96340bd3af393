#pragma once
// The steps that make, bind and configure one composed slider, and the creators of a view with
// every feature set of SliderFeatureSets.h; included by the files that instantiate them per view.
// Threads: the message thread (while the view is built).

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/sliders/SliderCreation.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeatureSets.h"

namespace Corvane::JuceCorvaneLib
{

namespace SliderCreationDetail
{
using Node = rapidxml::xml_node<char>;

// Makes one composed slider: parameters, common attributes, the object, its binding, the view's
// and the features' attributes, then the first display of its main parameter.
template <class Composed>
std::unique_ptr<ISlider> MakeSlider(const Node& inNode, const std::string& inName, SShared& ioShared)
{
    SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(&inNode, inName, ioShared, "param", 5);
    const auto main = uint32_t(parameters.mParamId);
    if (parameters.mParamIds.empty() || parameters.mParamIds.front() != main)
    {
        parameters.mParamIds.insert(parameters.mParamIds.begin(), main);
        parameters.mParamNames.insert(parameters.mParamNames.begin(), std::string());
    }
    ISliderAttribute record;
    ISliderAttribute::SetAttributes(&inNode, ioShared, record);
    auto slider = std::make_unique<Composed>(inName, record, ioShared.mParamControllerGenerator, parameters.mParamIds);
    DeclarativeUI::IViewControlled::ResetParamIds(&inNode, inName, ioShared, parameters, *slider, false);
    slider->InitMidiAssignables(ioShared.mMidiAssignmentLookup);
    DeclarativeUI::IViewControlled::RegisterParamTooltip(slider.get(), *slider, ioShared.mParamTooltipManager,
                                                         parameters);
    slider->SetSpecificAttributes(&inNode, ioShared);
    slider->SetFeatureAttributes(&inNode, inName, ioShared, parameters);
    slider->ParameterValueChanged(int32_t(parameters.mParamIds.front()));
    return slider;
}

template <class View, class... Sets>
void AddSets(SliderCreationMap& ioMap, std::tuple<Sets...>*)
{
    (ioMap.emplace(SliderCreationKey(View::kViewName, Sets::TagType::kName),
                   &MakeSlider<typename Sets::template Composed<View>>),
     ...);
}
} // namespace SliderCreationDetail

template <class View>
void AddSliderCreators(SliderCreationMap& ioMap)
{
    SliderCreationDetail::AddSets<View>(ioMap, static_cast<SliderFeatureSets*>(nullptr));
}

} // namespace Corvane::JuceCorvaneLib
