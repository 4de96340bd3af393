#pragma once
// The creation map of composed sliders: one creator per (view, feature set) pair, keyed by the two
// names. Each view's creators are made in a file of their own (SliderCreationViews.h and the
// SliderCreation<View>.cpp files), so that the compiler builds the many composed classes of the
// views in parallel.
// Threads: the message thread (while the view is built).

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

using SliderCreator = std::unique_ptr<ISlider> (*)(const rapidxml::xml_node<char>&, const std::string&, SShared&);
using SliderCreationMap = std::unordered_map<std::string, SliderCreator>;

inline std::string SliderCreationKey(std::string_view inView, std::string_view inType)
{
    std::string key(inView);
    key += '\n';
    key += inType;
    return key;
}

// Adds the creators of the view with every feature set.
template <class View>
void AddSliderCreators(SliderCreationMap& ioMap);

} // namespace Corvane::JuceCorvaneLib
