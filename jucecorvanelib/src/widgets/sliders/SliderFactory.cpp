// The slider factory: one creation map of every (view, feature set) pair, built once from the two
// lists of SliderFeatureSets.h (each view's creators come from a file of its own), and the entry
// that reads the element's view and type.
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/sliders/SliderCreation.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeatureSets.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kSliderFactorySource = "jucecorvanelib/src/widgets/sliders/Sliders";

// The tuple pointer only carries the list of views so that the compiler can deduce them; it is
// null and is not read. Each call in the fold lands in a SliderCreation<View>.cpp file, so a view
// listed without such a file fails when linking.
template <class... Views>
SliderCreationMap MakeCreationMap(std::tuple<Views...>*)
{
    SliderCreationMap map;
    (AddSliderCreators<Views>(map), ...);
    return map;
}

const SliderCreationMap& CreationMap()
{
    // Built on the first call and constant afterwards, so later lookups pay only for the search.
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
    // The newline in the key keeps the two names apart: view "softknob" with type "ghostfader" is
    // looked up as "softknob\nghostfader".
    const auto found = map.find(SliderCreationKey(inView, inType));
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
    // A non-empty type is refused before the lookup, and CreateComposedSlider refuses an empty
    // one, so neither entry serves the other's case.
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
    // The size is passed because rapidxml names need not end in a null character.
    std::string view(inNode.name(), inNode.name_size());
    // Other elements keep their tag as the view even when they carry a "view" attribute. The
    // attribute may come from the predefined style as well as from the element.
    if (view == "slider" && XMLUtils::FindAttribute("view", &inNode, style) != nullptr)
        view = XMLUtils::GetResolvedStringAttribute(ioShared, "view", &inNode, style, "");
    std::string type = XMLUtils::GetResolvedStringAttribute(ioShared, "type", &inNode, style, "");
    std::unique_ptr<ISlider> slider;
    if (!type.empty() && type != "slider")
    {
        slider = CreateComposedSlider(view, type, inNode, inName, ioShared);
        if (slider == nullptr)
            throw CException("ISlider: slider unknown. view:'" + view + "', type='" + type + "'", kSliderFactorySource, __LINE__);
    }
    else
    {
        // Type "slider" means the same as no type. Clearing it is needed:
        // CreateSliderWithoutFeature returns null for a non-empty type, and the component name
        // below would otherwise gain a "slider_" prefix.
        type.clear();
        slider = CreateSliderWithoutFeature(view, type, inNode, inName, ioShared);
        if (slider == nullptr)
            throw CException("ISlider: view unknown:'" + view + "'", kSliderFactorySource, __LINE__);
    }
    // Both branches above throw on null, so there is a slider here.
    slider->ReadClickOnMouseDown(&inNode, style);
    if (ioUsedComponents != nullptr)
    {
        ioUsedComponents->push_back("ISlider");
        // The cleared type decides the form: "ghostfader_softknob" with a feature set, plain
        // "softknob" without.
        ioUsedComponents->push_back(type.empty() ? view : type + "_" + view);
    }
    return slider;
}

} // namespace Corvane::JuceCorvaneLib
