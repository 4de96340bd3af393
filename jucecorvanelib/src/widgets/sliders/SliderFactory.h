#pragma once
// Making sliders from their XML elements: the view named by the element's tag (or, for "slider",
// its "view" attribute) joined with the feature set named by "type", through one creation map of
// every (view, feature set) pair of SliderFeatureSets.h.
// Threads: the message thread (while the view is built).

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

// The view names of slider elements besides "slider" and "softbar".
bool IsSliderViewName(std::string_view inTag);
// Every view name the factory knows.
const std::vector<std::string>& GetSliderViewNames();

// The slider of the view with no feature; null for an unknown view or a non-empty type.
std::unique_ptr<ISlider> CreateSliderWithoutFeature(const std::string& inView, const std::string& inType,
                                                    const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                                    SShared& ioShared);
// The slider of the view with the feature set; null for a pair the vocabulary lacks.
std::unique_ptr<ISlider> CreateComposedSlider(const std::string& inView, const std::string& inType,
                                              const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                              SShared& ioShared);
// The element's slider: reads "view" (elements "slider" only) and "type" through the string
// constants; throws CException "ISlider: slider unknown. view:'<view>', type='<type>'" or
// "ISlider: view unknown:'<view>'" for names outside the vocabulary, and the attribute readers'
// errors. With ioUsedComponents, adds "ISlider" and "<type>_<view>" (the view alone without a
// type) to it.
std::unique_ptr<ISlider> CreateSlider(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                      SShared& ioShared, std::vector<std::string>* ioUsedComponents = nullptr);

} // namespace Corvane::JuceCorvaneLib
