#pragma once
// Attribute access of the declarative descriptions (user interface and parameter actions):
// lookups with a fallback element (the element's predefined style), text, boolean and bounded
// numeric readers, the connector attributes, and the constants of a build. The repetition nodes
// and the title lookup are declared in XMLRepetition.h.
// Errors throw CException; lookups never allocate. Any thread, one build context per thread.

#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "vodizivudo/src/Params/NumericConstants.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace XMLUtils
{

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;
using BasicShared = Corvane::JuceCorvaneLib::BasicShared;

// ---- lookups ---------------------------------------------------------------------------------

// The node's first attribute of that name, else the fallback's, else null. An empty name gives
// the node's first attribute (the fallback's when the node has none). A null node throws
// "Node null when accessing to attribute <name>".
Attribute* FindAttribute(std::string_view inName, const Node* inNode, const Node* inFallback);
// The same for the name prefix + name, compared piecewise.
Attribute* FindPrefixedAttribute(std::string_view inName, std::string_view inPrefix, const Node* inNode,
                                 const Node* inFallback);
// Whether some attribute of the node (else of the fallback) begins with the prefix; a null node
// searches only the fallback.
bool HasPrefixedAttribute(std::string_view inPrefix, const Node* inNode, const Node* inFallback);
// FindAttribute, never null: a missing attribute throws "[<context>: ]Attribute (<name>) required
// not defined".
Attribute* GetRequiredAttribute(std::string_view inName, const Node* inNode, const Node* inFallback,
                                std::string_view inContext = {});

// The attribute's value as a view (empty for a null attribute or value).
std::string_view AttributeText(const Attribute* inAttribute);
// The name of an attribute or a node as a view.
std::string_view NameOf(const Attribute& inAttribute);
std::string_view NameOf(const Node& inNode);

// ---- text and boolean readers ----------------------------------------------------------------

std::string GetStringAttribute(std::string_view inName, const Node* inNode, const Node* inFallback,
                               std::string_view inDefault);
// The value resolved through the string constants (macro references in macro mode, names
// otherwise); the default unchanged when the attribute is absent.
std::string GetResolvedStringAttribute(const BasicShared& inShared, std::string_view inName, const Node* inNode,
                                       const Node* inFallback, std::string_view inDefault);
std::string GetResolvedPrefixedStringAttribute(const BasicShared& inShared, std::string_view inName,
                                               std::string_view inPrefix, const Node* inNode, const Node* inFallback,
                                               std::string_view inDefault);

// The value read as a boolean ("0", "1", "false", "true", or a double constant); the default
// when absent.
template <class Table>
bool GetBoolAttribute(std::string_view inName, const Node* inNode, const Node* inFallback, bool inDefault,
                      const Table& inDoubleConstants)
{
    const Attribute* attribute = FindAttribute(inName, inNode, inFallback);
    if (attribute == nullptr)
        return inDefault;
    return Corvane::VodizivUdo::ArithmeticExpression::ParseBool(
        AttributeText(attribute), inName, std::string_view(attribute->name(), attribute->name_size()),
        inDoubleConstants);
}

// "true"/"1" and "false"/"0" as they stand; any other text resolved through the string constants
// and read as a boolean. A null attribute throws "Attribute empty for node <element>".
bool ParseBoolAttribute(const Attribute* inAttribute, std::string_view inElementName,
                        const Corvane::VodizivUdo::NumericConstants& inDoubleConstants,
                        const Corvane::StringConstants& inStringConstants, bool inMacroMode);

// ---- number readers --------------------------------------------------------------------------
// The value is an arithmetic expression over the double constants; integers are truncated toward
// zero (saturated at the type's limits); a value strictly above the maximum throws
// "attribute <name> too big: <value> (max <max>)". A default is returned unchecked.

[[noreturn]] void ThrowTooBig(const std::string& inPrefix, std::string_view inName, const std::string& inValue,
                              const std::string& inMax, const char* inFile, int inLine);

const Corvane::VodizivUdo::NumericConstants& NoConstants();

template <typename T>
std::string NumberText(T inValue)
{
    if constexpr (sizeof(T) == 1)
        return std::to_string(int(inValue));
    else
        return std::to_string(inValue);
}

template <typename T>
T ConvertNumber(double inValue)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(inValue);
    else
    {
        if (std::isnan(inValue))
            return T(0);
        if (inValue <= double(std::numeric_limits<T>::lowest()))
            return std::numeric_limits<T>::lowest();
        if (inValue >= double(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return static_cast<T>(inValue);
    }
}

// The checked number of a found attribute; inPrefix starts the error text.
template <typename T, typename Table>
T ReadBoundedValue(const Attribute& inAttribute, std::string_view inName, const Table& inConstants, T inMax,
                   const std::string& inPrefix)
{
    const double value = Corvane::VodizivUdo::ArithmeticExpression::Evaluate(AttributeText(&inAttribute), inConstants);
    const T converted = ConvertNumber<T>(value);
    // A number beyond the largest float is written as it was computed, not as infinity.
    if (converted > inMax)
        ThrowTooBig(inPrefix, inName, std::isinf(double(converted)) ? NumberText(value) : NumberText(converted),
                    NumberText(inMax), __FILE__, __LINE__);
    return converted;
}

template <typename T, typename Table>
std::optional<T> GetOptionalBoundedAttribute(std::string_view inName, const Node* inNode, const Node* inFallback,
                                             const Table& inConstants, T inMax)
{
    const Attribute* attribute = FindAttribute(inName, inNode, inFallback);
    if (attribute == nullptr)
        return std::nullopt;
    return ReadBoundedValue<T>(*attribute, inName, inConstants, inMax, {});
}

// The error names the attribute without its prefix.
template <typename T, typename Table>
std::optional<T> GetOptionalPrefixedBoundedAttribute(std::string_view inName, std::string_view inPrefix,
                                                     const Node* inNode, const Node* inFallback,
                                                     const Table& inConstants, T inMax)
{
    const Attribute* attribute = FindPrefixedAttribute(inName, inPrefix, inNode, inFallback);
    if (attribute == nullptr)
        return std::nullopt;
    return ReadBoundedValue<T>(*attribute, inName, inConstants, inMax, {});
}

template <typename T, typename Table>
T GetBoundedAttribute(std::string_view inName, const Node* inNode, const Node* inFallback, T inDefault,
                      const Table& inConstants, T inMax)
{
    return GetOptionalBoundedAttribute<T>(inName, inNode, inFallback, inConstants, inMax).value_or(inDefault);
}

// The expression sees no constants.
template <typename T>
T GetBoundedAttribute(std::string_view inName, const Node* inNode, const Node* inFallback, T inDefault, T inMax)
{
    return GetBoundedAttribute<T>(inName, inNode, inFallback, inDefault, NoConstants(), inMax);
}

// A missing attribute throws "[<context>: ]Attribute (<name>) required not defined"; a value above
// the maximum "<context>: attribute <name> too big: ...".
template <typename T, typename Table>
T GetRequiredBoundedAttribute(std::string_view inName, const Node* inNode, const Node* inFallback,
                              const Table& inConstants, T inMax, std::string_view inContext)
{
    const Attribute* attribute = FindAttribute(inName, inNode, inFallback);
    CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, inContext);
    return ReadBoundedValue<T>(*attribute, inName, inConstants, inMax, std::string(inContext) + ": ");
}

// The expression sees no constants.
std::optional<double> GetOptionalDoubleAttribute(std::string_view inName, const Node* inNode, const Node* inFallback);

template <typename Table>
double GetDoubleAttribute(std::string_view inName, const Node* inNode, const Node* inFallback,
                          const Table& inConstants, double inDefault, double inMax)
{
    return GetBoundedAttribute<double>(inName, inNode, inFallback, inDefault, inConstants, inMax);
}

template <typename Table>
double GetRequiredDoubleAttribute(std::string_view inName, const Node* inNode, const Node* inFallback,
                                  const Table& inConstants, double inMax, std::string_view inContext)
{
    return GetRequiredBoundedAttribute<double>(inName, inNode, inFallback, inConstants, inMax, inContext);
}

// ---- readers over a build's constants ------------------------------------------------------------

// The number of the attribute prefix + name over the build's double constants, none when absent;
// above the maximum (the largest float by default) it throws, naming the unprefixed name.
std::optional<float> GetOptionalPrefixedFloat(const BasicShared& inShared, std::string_view inName,
                                              std::string_view inPrefix, const Node* inNode, const Node* inFallback,
                                              float inMax = std::numeric_limits<float>::max());
float GetBoundedFloatAttribute(const BasicShared& inShared, std::string_view inName, const Node* inNode,
                               const Node* inFallback, float inDefault,
                               float inMax = std::numeric_limits<float>::max());
// The boolean of the attribute prefix + name over the double constants, none when absent.
std::optional<bool> GetOptionalPrefixedBool(const BasicShared& inShared, std::string_view inName,
                                            std::string_view inPrefix, const Node* inNode, const Node* inFallback);

// ---- connector attributes --------------------------------------------------------------------

// "signal" and "src" (resolved): the source's signal table, null when both are empty. One without
// the other, or a source the context does not know, throws.
Corvane::JuceCorvaneLib::DeclarativeUI::Signals* ConnectSignalAttribute(BasicShared& ioShared, const Node& inNode,
                                                                         std::string& outSignal,
                                                                         std::string& outSource);
// "dest" and "slot": the destination's slot table, null when both are empty.
Corvane::JuceCorvaneLib::DeclarativeUI::Slots* ConnectSlotAttribute(BasicShared& ioShared, const Node& inNode,
                                                                     std::string& outSlot, std::string& outDest);

// ---- constants -------------------------------------------------------------------------------
// A name already defined throws "<Kind> constant <name> already exists !" unless inKeepExisting,
// which keeps the existing value.

// Outside macro mode a name that contains, or is contained in, another string constant's name is
// refused: constants are then replaced by name inside texts.
void SetStringConstant(BasicShared& ioShared, const std::string& inName, const std::string& inValue,
                       bool inKeepExisting);
// Whether a new constant was added.
bool SetColourConstant(BasicShared& ioShared, const std::string& inName, uint32_t inArgb, bool inKeepExisting);
void SetDoubleConstant(BasicShared& ioShared, const std::string& inName, double inValue, bool inKeepExisting);

// New values for existing string constants, in name order, each resolved against the constants
// as they stand; a name that is no constant throws (the earlier ones stay replaced).
void ReplaceConstants(const std::map<std::string, std::string>& inValues, Corvane::StringConstants& ioConstants,
                      bool inMacroMode);
void ReplaceConstant(const std::string& inName, std::string_view inText, Corvane::StringConstants& ioConstants,
                     bool inMacroMode);
// The value of the string constant of exactly that name; missing: "String constant is missing : <name>".
std::string GetConstStringAlias(const BasicShared& inShared, const std::string& inName);
// The text resolved through the string constants, then evaluated over the double constants.
double GetDoubleConstantValue(const BasicShared& inShared, std::string_view inText);

// ---- child elements --------------------------------------------------------------------------

struct FoundNode
{
    rapidxml::xml_node<char>* mNode = nullptr;   // null when no child has the name
    std::string mName;
};

// The first child element of the element with exactly that name (an element without a name
// matches only the empty name); the following ones are its next siblings of the same name.
FoundNode FindNodeAttribute(const Node* inElement, const char* inName, size_t inNameLength);

} // namespace XMLUtils
