/*
 * Helpers that product elements call to read their XML and to exchange values with their
 * parameters. ReadParameterList and ReadRoleButtons turn a node into parameter ids and connected
 * buttons, and throw when the XML does not fit. DiscreteValue and NormalisedOfDiscrete convert in
 * opposite directions between a normalised value and an index, and WriteAsOneEdit sends a
 * normalised value through an element. No state is kept between calls.
 */
#include "lumo/src/controller/gui/ProductElements.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <cmath>

namespace Corvane::Lumo
{

using JuceCorvaneLib::DeclarativeUI::IParameterController;
using JuceCorvaneLib::DeclarativeUI::IViewControlled;

std::vector<uint32_t> ReadParameterList(const ProductElementContext& inContext)
{
    const JuceCorvaneLib::SParameterAttribute parameters = JuceCorvaneLib::ParametersAttributes::ReadParamAttributes(
        &inContext.mNode, inContext.mTitle, inContext.mShared, "param", 5);
    std::vector<uint32_t> ids;
    // Tests the attribute itself, so that an element with only the multiple forms does not gain
    // mParamId as an extra first id.
    if (inContext.mNode.first_attribute("param") != nullptr)
        ids.push_back(uint32_t(parameters.mParamId));
    ids.insert(ids.end(), parameters.mParamIds.begin(), parameters.mParamIds.end());
    if (ids.empty())
        throw CException("No parameter attribute for node " + inContext.mTitle, __FILE__, __LINE__);
    return ids;
}

int32_t DiscreteValue(const IParameterController& inController)
{
    const int32_t count = inController.GetDiscreteValueCount();
    if (count < 2)
        return 0;
    // Rounds to the nearest index: with 4 values, 0.6 gives 1.8 and so index 2, where truncation
    // would give 1.
    return int32_t(std::lround(double(inController.GetValue()) * double(count - 1)));
}

float NormalisedOfDiscrete(int32_t inIndex, int32_t inCount)
{
    // Index 3 of 5 gives 0.75. The index is not clamped, so callers keep it within 0..inCount - 1.
    return inCount <= 1 ? 0.0f : float(inIndex) / float(inCount - 1);
}

void WriteAsOneEdit(IViewControlled& ioElement, uint32_t inParamId, float inValue)
{
    IParameterController* controller = ioElement.GetParameterController(int32_t(inParamId));
    // The element must be bound to inParamId, because its controller is used directly for the
    // gesture around the write.
    controller->BeginGesture();
    ioElement.SetParamValue(int32_t(inParamId), true, inValue);
    controller->EndGesture();
}

void ReadRoleButtons(const rapidxml::xml_node<char>& inNode, JuceCorvaneLib::UIBuilder& inBuilder,
                     const std::string& inTag, JuceCorvaneLib::DeclarativeUI::ISmartComponentListener& ioListener,
                     const std::function<void(const std::string&, const std::string&)>& inCheckRole,
                     const std::function<void(const std::string&, JuceCorvaneLib::Button&)>& inStore)
{
    const std::string context = "[" + inTag + "]";
    for (const auto* child = inNode.first_node("component"); child != nullptr; child = child->next_sibling("component"))
    {
        const auto* nameAttribute = child->first_attribute("name");
        const auto* titleAttribute = child->first_attribute("title");
        XMLUtils::CheckRequiredAttribute(nameAttribute, __FILE__, __LINE__, "name", context);
        XMLUtils::CheckRequiredAttribute(titleAttribute, __FILE__, __LINE__, "title", context);
        const std::string name(XMLUtils::AttributeText(nameAttribute));
        const std::string role(XMLUtils::AttributeText(titleAttribute));
        inCheckRole(role, name);
        auto* view = inBuilder.GetViewComponent();
        // A null view, an unknown name and a component of another type all end as null here, so
        // one check covers them.
        auto* button =
            dynamic_cast<JuceCorvaneLib::Button*>(view != nullptr ? view->FindChild(name, true) : nullptr);
        if (button == nullptr)
            throw CException(context + " Button " + name + " does not exist.", __FILE__, __LINE__);
        button->AddListener(&ioListener);
        inStore(role, *button);
    }
}

} // namespace Corvane::Lumo
