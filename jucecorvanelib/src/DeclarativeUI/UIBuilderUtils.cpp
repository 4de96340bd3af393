#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool IfConditionHolds(const rapidxml::xml_node<char>& inNode, const SShared& inShared)
{
    const rapidxml::xml_attribute<char>* constant = inNode.first_attribute("constant");
    XMLUtils::CheckRequiredAttribute(constant, __FILE__, __LINE__, "constant", "if");
    const int32_t k = VodizivUdo::ArithmeticExpression::EvaluateInt(
        std::string_view(constant->value(), constant->value_size()), inShared.mDoubleConstants);
    return inNode.first_attribute("positive_or_negative") != nullptr ? k >= 1 : k == 1;
}
} // namespace

void ForEachChildNode(const rapidxml::xml_node<char>& inNode, SShared& ioShared, std::string_view inFilter,
                      const std::function<void(rapidxml::xml_node<char>&)>& inCallback, int inFlags)
{
    for (rapidxml::xml_node<char>* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view name(child->name(), child->name_size());
        if (name == "array" || name == "replace" || name == "group")
        {
            if ((inFlags & ChildNodeFlags::kRefuseArrays) != 0)
                throw CException("<array> and <replace> nodes are not supported in this context. Use <for> instead.",
                                 __FILE__, __LINE__);
            throw CException("<" + std::string(name) + "> nodes are not available in this build", __FILE__, __LINE__);
        }
        if (name == "for" || name == "with" || (name.rfind("template:", 0) == 0 && name.size() > 9))
            throw CException("<" + std::string(name) + "> nodes are not available in this build", __FILE__, __LINE__);
        if (name == "if")
        {
            if (IfConditionHolds(*child, ioShared))
                ForEachChildNode(*child, ioShared, inFilter, inCallback, inFlags);
            continue;
        }
        if (inFilter.empty() || name == inFilter)
            inCallback(*child);
    }
}

} // namespace Corvane::JuceCorvaneLib

namespace Corvane::JuceCorvaneLib
{

const rapidxml::xml_node<char>* GetStyleNode(const SShared& inShared, const rapidxml::xml_attribute<char>* inAttribute)
{
    if (inAttribute == nullptr)
        return nullptr;
    const std::string name = inShared.ResolveText(std::string_view(inAttribute->value(), inAttribute->value_size()));
    const auto found = inShared.mStyleNodes.find(name);
    if (found == inShared.mStyleNodes.end())
        throw CException("Style " + name + " not existing", __FILE__, __LINE__);
    return found->second;
}

} // namespace Corvane::JuceCorvaneLib
