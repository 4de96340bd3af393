#pragma once
// The walk over the child elements of a declarative description, with its control elements.
// Threads: the thread that runs the build.

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

namespace ChildNodeFlags
{
// Array, replace and group elements are refused in this context.
constexpr int kRefuseArrays = 4;
}

// Calls the callback for each child element of the node in document order (all of them, or
// those named inFilter when it is not empty). An "if" element is replaced by its children when
// its condition holds: the integer part of its "constant" expression is 1, or at least 1 when it
// has a "positive_or_negative" attribute. With kRefuseArrays, array, replace and group elements
// throw CException. The repeating, scoping and template elements of the view builder ("for",
// "with", "template:...") are not available in this build and throw CException naming them.
// Exceptions of the callback pass through.
// The predefined style an element names in its "predefined-style" attribute (resolved through the
// string constants); null without the attribute. A name the build has not registered throws
// CException "Style <name> not existing".
const rapidxml::xml_node<char>* GetStyleNode(const SShared& inShared, const rapidxml::xml_attribute<char>* inAttribute);

void ForEachChildNode(const rapidxml::xml_node<char>& inNode, SShared& ioShared, std::string_view inFilter,
                      const std::function<void(rapidxml::xml_node<char>&)>& inCallback, int inFlags);

} // namespace Corvane::JuceCorvaneLib
