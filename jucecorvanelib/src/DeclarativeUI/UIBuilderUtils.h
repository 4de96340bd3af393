#pragma once
// The walk over the child elements of a declarative description, with its control elements, and
// the small lookups every element reader shares.
// Threads: the thread that runs the build.

#include "jucecorvanelib/src/Utils/XMLRepetition.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

namespace DeclarativeUI
{
class SmartComponent;
}

namespace ChildNodeFlags
{
// Loop values and array aliases that read as numbers are double constants too.
constexpr int kKeepDoubles = 1;
// Each "for" and "array" expansion with a "title" is timed under "timing".
constexpr int kTimeExpansions = 2;
// Array, replace and group elements are refused in this context.
constexpr int kRefuseArrays = 4;
}

// The constants one "with" element defines while its children are walked.
using WithScope = XMLUtils::ScopedConstants;

// Calls the callback for each ordinary child element of the node in document order (all of
// them, or those named inFilter when it is not empty), expanding the control elements on the way:
// "for" loops, arrays ("array", or "replace"/"group" children that make the whole node an array),
// "if" conditions, "with" scopes, "template:<id>" instances, "message" debug lines (while "gui"
// logs at level 2) and "attribute" declarations (skipped). Errors throw CException; exceptions of
// the callback pass through.
void ForEachChildNode(const rapidxml::xml_node<char>& inNode, SShared& ioShared, std::string_view inFilter,
                      const std::function<void(rapidxml::xml_node<char>&)>& inCallback, int inFlags);

// The constants of a "with" element: "src"/"string"|"double"|"color", then the families with
// the suffixes 2, 3 ... up to the first missing "src<n>".
WithScope ReadWithNode(const rapidxml::xml_node<char>& inNode, SShared& ioShared);

// The predefined style an element names in its "predefined-style" attribute (resolved through the
// string constants); null without the attribute. A name the build has not registered throws
// CException "Style <name> not existing".
const rapidxml::xml_node<char>* GetStyleNode(const SShared& inShared, const rapidxml::xml_attribute<char>* inAttribute);
// The same with the name as written, in the given table.
template <class Table>
const rapidxml::xml_node<char>* GetStyleNodeFromMap(const rapidxml::xml_attribute<char>* inAttribute,
                                                    const Table& inStyles);
[[noreturn]] void ThrowStyleNotExisting(const std::string& inName);

// The named component of the build; a missing one throws "[<context>] Mandatory component <name>
// not found. <extra>" (the bracketed context and the extra text only when not empty).
DeclarativeUI::SmartComponent* GetRequiredComponent(const SShared& inShared, std::string_view inName,
                                                    std::string_view inContext, std::string_view inExtra);

// The attribute (of the element, else of the fallback) resolved and split at every character of
// inSeparators; empty parts are dropped. Empty for a missing attribute.
std::vector<std::string> GetAttributeStringList(const SShared& inShared, std::string_view inName,
                                                const rapidxml::xml_node<char>* inNode,
                                                const rapidxml::xml_node<char>* inFallback,
                                                std::string_view inSeparators);

// The extension of the path's last component (from its last dot), lower-cased.
std::string GetLowerCaseExtension(const std::string& inPath);

template <class Table>
const rapidxml::xml_node<char>* GetStyleNodeFromMap(const rapidxml::xml_attribute<char>* inAttribute,
                                                    const Table& inStyles)
{
    if (inAttribute == nullptr)
        return nullptr;
    const std::string name(inAttribute->value(), inAttribute->value_size());
    const auto found = inStyles.find(name);
    if (found == inStyles.end())
        ThrowStyleNotExisting(name);
    return found->second;
}

} // namespace Corvane::JuceCorvaneLib
