#pragma once
// Attribute readers of the declarative descriptions (user interface and parameter actions):
// lookups with a fallback element, bounded numeric attributes, and the constants of a build.
// Stateless; any thread, one build context per thread at a time.

#include "basictools/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
}

namespace XMLUtils
{

// The attribute of the node, else of the fallback node (a template or style), else null.
rapidxml::xml_attribute<char>* FindAttribute(std::string_view inName, const rapidxml::xml_node<char>* inNode,
                                             const rapidxml::xml_node<char>* inFallback);

// ---- typed readers of element attributes ---------------------------------------------------------

// The attribute's value as a view (empty for a null value).
std::string_view AttributeText(const rapidxml::xml_attribute<char>* inAttribute);

// Throws prefix + "attribute <name> too big: <value> (max <max>)".
[[noreturn]] void ThrowTooBig(const std::string& inPrefix, std::string_view inName, const std::string& inValue,
                              const std::string& inMax, const char* inFile, int inLine);

template <typename T>
std::string NumberText(T inValue)
{
    if constexpr (sizeof(T) == 1)
        return std::to_string(int(inValue));
    else
        return std::to_string(inValue);
}

// The expression of the attribute over the constants, converted (integers truncated toward zero)
// and checked against the maximum (equal passes, a float that is not a number passes).
template <typename T, typename Table>
std::optional<T> GetOptionalBoundedAttribute(std::string_view inName, const rapidxml::xml_node<char>* inNode,
                                             const rapidxml::xml_node<char>* inFallback, const Table& inConstants,
                                             T inMax)
{
    const rapidxml::xml_attribute<char>* attribute = FindAttribute(inName, inNode, inFallback);
    if (attribute == nullptr)
        return std::nullopt;
    const double value = Corvane::VodizivUdo::ArithmeticExpression::Evaluate(AttributeText(attribute), inConstants);
    const T converted = static_cast<T>(value);
    if (converted > inMax)
        ThrowTooBig({}, inName, NumberText(converted), NumberText(inMax), __FILE__, __LINE__);
    return converted;
}

// The default, unchecked, when the attribute is absent.
template <typename T, typename Table>
T GetBoundedAttribute(std::string_view inName, const rapidxml::xml_node<char>* inNode,
                      const rapidxml::xml_node<char>* inFallback, T inDefault, const Table& inConstants, T inMax)
{
    return GetOptionalBoundedAttribute<T>(inName, inNode, inFallback, inConstants, inMax).value_or(inDefault);
}

// A missing attribute throws "[<context>: ]Attribute (<name>) required not defined"; a value above
// the maximum "<context>: attribute <name> too big: ...".
template <typename T, typename Table>
T GetRequiredBoundedAttribute(std::string_view inName, const rapidxml::xml_node<char>* inNode,
                              const rapidxml::xml_node<char>* inFallback, const Table& inConstants, T inMax,
                              std::string_view inContext)
{
    const rapidxml::xml_attribute<char>* attribute = FindAttribute(inName, inNode, inFallback);
    CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, inContext);
    const double value = Corvane::VodizivUdo::ArithmeticExpression::Evaluate(AttributeText(attribute), inConstants);
    const T converted = static_cast<T>(value);
    if (converted > inMax)
        ThrowTooBig(std::string(inContext) + ": ", inName, NumberText(converted), NumberText(inMax), __FILE__,
                    __LINE__);
    return converted;
}

// "true"/"1" and "false"/"0" as they stand; any other text resolved through the string constants
// and read as a boolean expression. A null attribute throws "Attribute empty for node <element>".
bool ParseBoolAttribute(const rapidxml::xml_attribute<char>* inAttribute, std::string_view inElementName,
                        const std::map<std::string, double>& inDoubleConstants,
                        const std::map<std::string, std::string>& inStringConstants, bool inMacroMode);

// An integer attribute evaluated as an arithmetic expression (no constants). Absent: the default,
// which the maximum does not limit. Above the maximum: CException
// "attribute <name> too big: <value> (max <max>)". Evaluation errors pass on.
int GetIntAttributeWithMax(std::string_view inName, const rapidxml::xml_node<char>* inNode,
                           const rapidxml::xml_node<char>* inFallback, int inDefault, int inMax);

// Adds a constant to the build. A name already defined throws CException unless
// inIgnoreIfExists, which keeps the existing value.
void SetDoubleConstant(Corvane::JuceCorvaneLib::SShared& ioShared, const std::string& inName, bool inIgnoreIfExists,
                       double inValue);
// A string constant whose name contains, or is contained in, another one's is refused too:
// references are replaced by name inside texts.
void SetStringConstant(Corvane::JuceCorvaneLib::SShared& ioShared, const std::string& inName,
                       const std::string& inText, bool inIgnoreIfExists);
// Adds a colour constant (ARGB); a name already defined throws CException.
void SetColourConstant(Corvane::JuceCorvaneLib::SShared& ioShared, const std::string& inName, uint32_t inArgb);

} // namespace XMLUtils

namespace XMLUtils
{

// The attribute's text from the node or the fallback node (the element's predefined style),
// resolved as the build context says; the default text unchanged when neither has it. The
// resolution's CException (for example unbalanced macro braces) passes on.
std::string GetResolvedStringAttribute(const Corvane::JuceCorvaneLib::SShared& inShared, std::string_view inName,
                                       const rapidxml::xml_node<char>* inNode,
                                       const rapidxml::xml_node<char>* inFallback, const std::string& inDefault);

struct FoundNode
{
    rapidxml::xml_node<char>* mNode = nullptr;   // null when no child has the name
    std::string mName;
};

// The first child element of the element with exactly that name (an element without a name
// matches only the empty name); the following ones are its next siblings of the same name.
FoundNode FindNodeAttribute(const rapidxml::xml_node<char>* inElement, const char* inName, size_t inNameLength);

} // namespace XMLUtils

namespace XMLUtils
{

// The attribute prefix + name of the node, else of the fallback node, else null. A null node
// throws CException "Node null when accessing to attribute <prefix + name>".
rapidxml::xml_attribute<char>* FindPrefixedAttribute(std::string_view inName, std::string_view inPrefix,
                                                     const rapidxml::xml_node<char>* inNode,
                                                     const rapidxml::xml_node<char>* inFallback);
// Whether the node, else the fallback node, has an attribute whose name begins with the prefix.
bool HasPrefixedAttribute(std::string_view inPrefix, const rapidxml::xml_node<char>* inNode,
                          const rapidxml::xml_node<char>* inFallback);
// GetResolvedStringAttribute of prefix + name.
std::string GetResolvedPrefixedStringAttribute(const Corvane::JuceCorvaneLib::SShared& inShared,
                                               std::string_view inName, std::string_view inPrefix,
                                               const rapidxml::xml_node<char>* inNode,
                                               const rapidxml::xml_node<char>* inFallback,
                                               const std::string& inDefault);
// The number of the attribute prefix + name (an arithmetic expression over the build's
// constants), none when absent. Above the maximum (the largest float by default): CException
// "attribute <name> too big: <value> (max <max>)", the name without its prefix.
std::optional<float> GetOptionalPrefixedFloat(const Corvane::JuceCorvaneLib::SShared& inShared,
                                              std::string_view inName, std::string_view inPrefix,
                                              const rapidxml::xml_node<char>* inNode,
                                              const rapidxml::xml_node<char>* inFallback,
                                              double inMax = 3.4028234663852886e38);
// The same number with a default for an absent attribute.
float GetBoundedFloatAttribute(const Corvane::JuceCorvaneLib::SShared& inShared, std::string_view inName,
                               const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                               float inDefault, double inMax = 3.4028234663852886e38);
// The boolean of the attribute prefix + name ("true", "false", "1", "0" or a numeric constant),
// none when absent; anything else throws CException.
std::optional<bool> GetOptionalPrefixedBool(const Corvane::JuceCorvaneLib::SShared& inShared,
                                            std::string_view inName, std::string_view inPrefix,
                                            const rapidxml::xml_node<char>* inNode,
                                            const rapidxml::xml_node<char>* inFallback);

} // namespace XMLUtils
