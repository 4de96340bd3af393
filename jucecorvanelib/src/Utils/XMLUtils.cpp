#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <map>

namespace XMLUtils
{

rapidxml::xml_attribute<char>* FindAttribute(std::string_view inName, const rapidxml::xml_node<char>* inNode,
                                             const rapidxml::xml_node<char>* inFallback)
{
    for (const rapidxml::xml_node<char>* node : {inNode, inFallback})
        if (node != nullptr)
            if (rapidxml::xml_attribute<char>* attribute = node->first_attribute(inName.data(), inName.size()))
                return attribute;
    return nullptr;
}

int GetIntAttributeWithMax(std::string_view inName, const rapidxml::xml_node<char>* inNode,
                           const rapidxml::xml_node<char>* inFallback, int inDefault, int inMax)
{
    const rapidxml::xml_attribute<char>* attribute = FindAttribute(inName, inNode, inFallback);
    if (attribute == nullptr)
        return inDefault;
    static const std::map<std::string, double> kNoConstants;
    const int value = int(Corvane::VodizivUdo::ArithmeticExpression::Evaluate(
        std::string_view(attribute->value(), attribute->value_size()), kNoConstants));
    if (value > inMax)
        throw Corvane::CException("attribute " + std::string(inName) + " too big: " + std::to_string(value) +
                                      " (max " + std::to_string(inMax) + ")",
                                  __FILE__, __LINE__);
    return value;
}

void SetDoubleConstant(Corvane::JuceCorvaneLib::SShared& ioShared, const std::string& inName, bool inIgnoreIfExists,
                       double inValue)
{
    if (ioShared.mDoubleConstants.count(inName) != 0)
    {
        if (inIgnoreIfExists)
            return;
        throw Corvane::CException("Double constant " + inName + " already exists !", __FILE__, __LINE__);
    }
    ioShared.mDoubleConstants.emplace(inName, inValue);
}

void SetStringConstant(Corvane::JuceCorvaneLib::SShared& ioShared, const std::string& inName,
                       const std::string& inText, bool inIgnoreIfExists)
{
    if (ioShared.mStringConstants.count(inName) != 0)
    {
        if (inIgnoreIfExists)
            return;
        throw Corvane::CException("String constant " + inName + " already exists !", __FILE__, __LINE__);
    }
    for (const auto& [name, text] : ioShared.mStringConstants)
        if (name.find(inName) != std::string::npos || inName.find(name) != std::string::npos)
            throw Corvane::CException("Conflict in constant names (one is a substring of the other): " + name + " " +
                                          inName,
                                      __FILE__, __LINE__);
    ioShared.mStringConstants.emplace(inName, inText);
}

void SetColourConstant(Corvane::JuceCorvaneLib::SShared& ioShared, const std::string& inName, uint32_t inArgb)
{
    if (!ioShared.mColourConstants.emplace(inName, inArgb).second)
        throw Corvane::CException("Color constant " + inName + " already exists !", __FILE__, __LINE__);
}

std::string GetResolvedStringAttribute(const Corvane::JuceCorvaneLib::SShared& inShared, std::string_view inName,
                                       const rapidxml::xml_node<char>* inNode,
                                       const rapidxml::xml_node<char>* inFallback, const std::string& inDefault)
{
    const rapidxml::xml_attribute<char>* attribute = FindAttribute(inName, inNode, inFallback);
    if (attribute == nullptr)
        return inDefault;
    return inShared.ResolveText(std::string_view(attribute->value(), attribute->value_size()));
}

FoundNode FindNodeAttribute(const rapidxml::xml_node<char>* inElement, const char* inName, size_t inNameLength)
{
    FoundNode found;
    if (inElement == nullptr)
        return found;
    const std::string_view wanted(inName != nullptr ? inName : "", inName != nullptr ? inNameLength : 0);
    // Text children have no name either: only elements are candidates.
    for (rapidxml::xml_node<char>* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && std::string_view(child->name(), child->name_size()) == wanted)
        {
            found.mNode = child;
            found.mName = std::string(wanted);
            break;
        }
    return found;
}

} // namespace XMLUtils

namespace XMLUtils
{

rapidxml::xml_attribute<char>* FindPrefixedAttribute(std::string_view inName, std::string_view inPrefix,
                                                     const rapidxml::xml_node<char>* inNode,
                                                     const rapidxml::xml_node<char>* inFallback)
{
    const std::string name = std::string(inPrefix) + std::string(inName);
    if (inNode == nullptr)
        throw Corvane::CException("Node null when accessing to attribute " + name, __FILE__, __LINE__);
    return FindAttribute(name, inNode, inFallback);
}

bool HasPrefixedAttribute(std::string_view inPrefix, const rapidxml::xml_node<char>* inNode,
                          const rapidxml::xml_node<char>* inFallback)
{
    for (const rapidxml::xml_node<char>* node : {inNode, inFallback})
        if (node != nullptr)
            for (auto* attribute = node->first_attribute(); attribute != nullptr; attribute = attribute->next_attribute())
                if (std::string_view(attribute->name(), attribute->name_size()).substr(0, inPrefix.size()) == inPrefix)
                    return true;
    return false;
}

std::string GetResolvedPrefixedStringAttribute(const Corvane::JuceCorvaneLib::SShared& inShared,
                                               std::string_view inName, std::string_view inPrefix,
                                               const rapidxml::xml_node<char>* inNode,
                                               const rapidxml::xml_node<char>* inFallback,
                                               const std::string& inDefault)
{
    const rapidxml::xml_attribute<char>* attribute = FindPrefixedAttribute(inName, inPrefix, inNode, inFallback);
    if (attribute == nullptr)
        return inDefault;
    return inShared.ResolveText(std::string_view(attribute->value(), attribute->value_size()));
}

std::optional<float> GetOptionalPrefixedFloat(const Corvane::JuceCorvaneLib::SShared& inShared,
                                              std::string_view inName, std::string_view inPrefix,
                                              const rapidxml::xml_node<char>* inNode,
                                              const rapidxml::xml_node<char>* inFallback, double inMax)
{
    const rapidxml::xml_attribute<char>* attribute = FindPrefixedAttribute(inName, inPrefix, inNode, inFallback);
    if (attribute == nullptr)
        return std::nullopt;
    const double value = Corvane::VodizivUdo::ArithmeticExpression::Evaluate(
        std::string_view(attribute->value(), attribute->value_size()), inShared.mDoubleConstants);
    if (value > inMax)
        throw Corvane::CException("attribute " + std::string(inName) + " too big: " + std::to_string(value) +
                                      " (max " + std::to_string(inMax) + ")",
                                  __FILE__, __LINE__);
    return float(value);
}

float GetBoundedFloatAttribute(const Corvane::JuceCorvaneLib::SShared& inShared, std::string_view inName,
                               const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                               float inDefault, double inMax)
{
    return GetOptionalPrefixedFloat(inShared, inName, {}, inNode, inFallback, inMax).value_or(inDefault);
}

std::optional<bool> GetOptionalPrefixedBool(const Corvane::JuceCorvaneLib::SShared& inShared,
                                            std::string_view inName, std::string_view inPrefix,
                                            const rapidxml::xml_node<char>* inNode,
                                            const rapidxml::xml_node<char>* inFallback)
{
    const rapidxml::xml_attribute<char>* attribute = FindPrefixedAttribute(inName, inPrefix, inNode, inFallback);
    if (attribute == nullptr)
        return std::nullopt;
    return Corvane::VodizivUdo::ArithmeticExpression::ParseBool(
        std::string_view(attribute->value(), attribute->value_size()),
        std::string_view(inNode->name(), inNode->name_size()),
        std::string_view(attribute->name(), attribute->name_size()), inShared.mDoubleConstants);
}

std::string_view AttributeText(const rapidxml::xml_attribute<char>* inAttribute)
{
    if (inAttribute == nullptr || inAttribute->value() == nullptr)
        return {};
    return std::string_view(inAttribute->value(), inAttribute->value_size());
}

void ThrowTooBig(const std::string& inPrefix, std::string_view inName, const std::string& inValue,
                 const std::string& inMax, const char* inFile, int inLine)
{
    throw Corvane::CException(inPrefix + "attribute " + std::string(inName) + " too big: " + inValue + " (max " +
                                  inMax + ")",
                              inFile, inLine);
}

bool ParseBoolAttribute(const rapidxml::xml_attribute<char>* inAttribute, std::string_view inElementName,
                        const std::map<std::string, double>& inDoubleConstants,
                        const std::map<std::string, std::string>& inStringConstants, bool inMacroMode)
{
    if (inAttribute == nullptr)
        throw Corvane::CException("Attribute empty for node " + std::string(inElementName), __FILE__, __LINE__);
    const std::string_view text = AttributeText(inAttribute);
    if (text == "0" || text == "false")
        return false;
    if (text == "1" || text == "true")
        return true;
    const std::string resolved = inMacroMode ? Corvane::ResolveStringMacros(text, inStringConstants)
                                             : Corvane::ApplyStringConstants(text, inStringConstants);
    return Corvane::VodizivUdo::ArithmeticExpression::ParseBool(
        resolved, inElementName, std::string_view(inAttribute->name(), inAttribute->name_size()), inDoubleConstants);
}

} // namespace XMLUtils
