// The slider factory: one creation map of every (view, feature set) pair, built once from the two
// lists of SliderFeatureSets.h, and the steps that make, bind and configure a composed slider.
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeatureSets.h"

#include <algorithm>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kSource = "jucecorvanelib/src/widgets/sliders/Sliders";

using SliderCreator = std::unique_ptr<ISlider> (*)(const Node&, const std::string&, SShared&);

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
    slider->InitMidiAssignables(nullptr);
    DeclarativeUI::IViewControlled::RegisterParamTooltip(slider.get(), *slider, ioShared.mParamTooltipManager,
                                                         parameters);
    slider->SetSpecificAttributes(&inNode, ioShared);
    slider->SetFeatureAttributes(&inNode, inName, ioShared, parameters);
    slider->ParameterValueChanged(int32_t(parameters.mParamIds.front()));
    return slider;
}

std::string Key(std::string_view inView, std::string_view inType)
{
    std::string key(inView);
    key += '\n';
    key += inType;
    return key;
}

template <class View, class Set>
void AddPair(std::unordered_map<std::string, SliderCreator>& ioMap)
{
    ioMap.emplace(Key(View::kViewName, Set::TagType::kName), &MakeSlider<typename Set::template Composed<View>>);
}

template <class View, class... Sets>
void AddView(std::unordered_map<std::string, SliderCreator>& ioMap, std::tuple<Sets...>*)
{
    (AddPair<View, Sets>(ioMap), ...);
}

template <class... Views>
std::unordered_map<std::string, SliderCreator> MakeCreationMap(std::tuple<Views...>*)
{
    std::unordered_map<std::string, SliderCreator> map;
    (AddView<Views>(map, static_cast<SliderFeatureSets*>(nullptr)), ...);
    return map;
}

const std::unordered_map<std::string, SliderCreator>& CreationMap()
{
    static const auto map = MakeCreationMap(static_cast<SliderViews*>(nullptr));
    return map;
}

template <class... Views>
std::vector<std::string> ViewNames(std::tuple<Views...>*)
{
    return {Views::kViewName...};
}

std::unique_ptr<ISlider> Create(const std::string& inView, const std::string& inType, const Node& inNode,
                                const std::string& inName, SShared& ioShared)
{
    const auto& map = CreationMap();
    const auto found = map.find(Key(inView, inType));
    return found == map.end() ? nullptr : found->second(inNode, inName, ioShared);
}
} // namespace

const std::vector<std::string>& GetSliderViewNames()
{
    static const std::vector<std::string> names = ViewNames(static_cast<SliderViews*>(nullptr));
    return names;
}

bool IsSliderViewName(std::string_view inTag)
{
    if (inTag == "slider" || inTag == "softbar")
        return false;
    const auto& names = GetSliderViewNames();
    return std::find(names.begin(), names.end(), inTag) != names.end();
}

std::unique_ptr<ISlider> CreateSliderWithoutFeature(const std::string& inView, const std::string& inType,
                                                    const Node& inNode, const std::string& inName, SShared& ioShared)
{
    if (!inType.empty())
        return nullptr;
    return Create(inView, inType, inNode, inName, ioShared);
}

std::unique_ptr<ISlider> CreateComposedSlider(const std::string& inView, const std::string& inType, const Node& inNode,
                                              const std::string& inName, SShared& ioShared)
{
    if (inType.empty())
        return nullptr;
    return Create(inView, inType, inNode, inName, ioShared);
}

std::unique_ptr<ISlider> CreateSlider(const Node& inNode, const std::string& inName, SShared& ioShared,
                                      std::vector<std::string>* ioUsedComponents)
{
    const Node* style = GetStyleNode(ioShared, inNode.first_attribute("predefined-style"));
    std::string view(inNode.name(), inNode.name_size());
    if (view == "slider" && XMLUtils::FindAttribute("view", &inNode, style) != nullptr)
        view = XMLUtils::GetResolvedStringAttribute(ioShared, "view", &inNode, style, "");
    std::string type = XMLUtils::GetResolvedStringAttribute(ioShared, "type", &inNode, style, "");
    std::unique_ptr<ISlider> slider;
    if (!type.empty() && type != "slider")
    {
        slider = CreateComposedSlider(view, type, inNode, inName, ioShared);
        if (slider == nullptr)
            throw CException("ISlider: slider unknown. view:'" + view + "', type='" + type + "'", kSource, __LINE__);
    }
    else
    {
        type.clear();
        slider = CreateSliderWithoutFeature(view, type, inNode, inName, ioShared);
        if (slider == nullptr)
            throw CException("ISlider: view unknown:'" + view + "'", kSource, __LINE__);
    }
    if (ioUsedComponents != nullptr)
    {
        ioUsedComponents->push_back("ISlider");
        ioUsedComponents->push_back(type.empty() ? view : type + "_" + view);
    }
    return slider;
}

} // namespace Corvane::JuceCorvaneLib
