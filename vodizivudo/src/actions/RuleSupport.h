#pragma once
// What the parameter rules share when they read their elements and the values they hear:
// attribute texts resolved through the build's string constants, parameter names to ids,
// item counts and indexes of discrete parameters, and plain values to normalised ones.
// Stateless; the thread that builds or runs the rules.

#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::VodizivUdo::RuleSupport
{

constexpr uint32_t kNoId = 0xFFFFFFFFu;
// Preset and state loads replay their values with these sources; a preset's values are
// applied with the preset-load source.
constexpr int32_t kLoadSourceA = 1;
constexpr int32_t kLoadSourceB = 4;
constexpr int32_t kPresetLoadSource = 8;
// Writes of the user interface and the undo history.
constexpr uint32_t kUiSource = 2;

inline bool IsLoadSource(int32_t inSource)
{
    return inSource == kLoadSourceA || inSource == kLoadSourceB || inSource == kPresetLoadSource;
}

// A text resolved as the build's syntax says (macros or plain string constants).
std::string Resolve(const JuceCorvaneLib::SShared& inShared, std::string_view inText);
// The element's own attribute, resolved; none when absent.
std::optional<std::string> FindResolved(const rapidxml::xml_node<char>& inNode, const char* inName,
                                        const JuceCorvaneLib::SShared& inShared);
// The same, required: a missing one throws "[<context>: ]Attribute (<name>) required not defined".
std::string RequiredResolved(const rapidxml::xml_node<char>& inNode, const char* inName,
                             const JuceCorvaneLib::SShared& inShared, std::string_view inContext = {});
// The attribute's text as written, required.
std::string RequiredText(const rapidxml::xml_node<char>& inNode, const char* inName, std::string_view inContext = {});
// A parameter name to an id (kNoId when no parameter has the name).
uint32_t IdOf(const RuleCreation& inCreation, const std::string& inName);
// A boolean attribute through the build's constants; the default when absent.
bool BoolAttribute(const rapidxml::xml_node<char>& inNode, const char* inName, const JuceCorvaneLib::SShared& inShared,
                   bool inDefault);
// A number attribute as an expression over the build's numeric constants.
std::optional<double> NumberAttribute(const rapidxml::xml_node<char>& inNode, const char* inName,
                                      const JuceCorvaneLib::SShared& inShared);

// Number of items of a discrete parameter (0 for a continuous one).
uint32_t ItemCount(const ParamDescriptor& inDescriptor);
inline bool IsDiscrete(const ParamDescriptor& inDescriptor)
{
    return ItemCount(inDescriptor) > 0;
}
// The item a normalised value selects among n: trunc(n x value) within 0..n-1 (0 for n 0).
uint32_t ItemIndex(float inValue, uint32_t inCount);
// Index i of n items as a normalised value (0 with one item).
float ItemValue(uint32_t inIndex, uint32_t inCount);
// A plain value in the mapping's range to its normalised value.
float PlainToNormalized(const ParamMapping& inMapping, float inPlain);
// The value's float; data gives 0 after the usual log line.
inline float FloatOf(const ParamValue& inValue)
{
    return inValue.GetFloat();
}

} // namespace Corvane::VodizivUdo::RuleSupport
