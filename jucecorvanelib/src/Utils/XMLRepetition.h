#pragma once
// The repetition nodes of the declarative descriptions. None copies XML: each pass writes the
// values of its copy into the build's constants and the same children are walked again.
// - an array (an "array" node, or any node with "replace" or "group" children) gives a list of
//   alias maps, one per copy;
// - a "for" node declares loop variables, stepped together, one pass per value;
// - a "with" node defines a few constants while its children are walked.
// Errors throw CException and leave the constants as they were at the throw.
// Threads: the thread that runs the build.

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace XMLUtils
{

// One copy of an array: the constant values of the copy, and the node whose children it builds
// (the array node itself or one of its "group" children).
struct AliasMapEntry
{
    std::map<std::string, std::string> aliases;
    Node* node = nullptr;
};

// One variable of a "for" node: a range of numbers or letters, or a list of texts.
struct ForLoopVariable
{
    // numeric is false exactly when the first value is one single letter.
    ForLoopVariable(std::string inName, std::string inFirst, std::string inLast, bool inDescending, bool inInclusive,
                    int32_t inStep);

    std::string name;
    std::string first;
    std::string last;
    std::string current;   // empty before the first step
    bool descending = false;
    bool inclusive = true;
    int32_t step = 1;
    // The values are numbers: they are double constants too.
    bool numeric = true;
    std::vector<std::string> values;   // the list; empty for a range
    size_t index = 0;                  // position of current in values
};

// The constants of one "with" node.
struct ScopedConstants
{
    std::vector<std::pair<std::string, std::string>> mStrings;
    std::vector<std::pair<std::string, double>> mDoubles;
    std::vector<std::pair<std::string, uint32_t>> mColours;
};

using NodeCallback = std::function<void(Node&)>;

// The copies of an array node in the order they are built. Logs each copy (category "gui",
// notice level).
std::vector<AliasMapEntry> ReplaceNodeGetListOfAliasMap(Node& inNode, BasicShared& ioShared);
// For each copy: gives the aliases (existing string constants) their values, also as double
// constants with inKeepDoubles when a value reads wholly as a number, and hands the copy node's
// children named inFilter (every child for an empty filter; "replace" children never) to the
// callback. The constants keep the last copy's values.
void ForEachReplacedChildNode(Node& inNode, BasicShared& ioShared, std::string_view inFilter,
                              const NodeCallback& inCallback, bool inKeepDoubles);

// The variables of a "for" node: one per "src", "src2" ... in order, then the "index" variable.
std::vector<ForLoopVariable> ParseForNode(const Node& inNode, BasicShared& ioShared);
// Moves the variable to its next value and defines it as a string constant (and as a double
// constant for numbers with inKeepDoubles); true while it has a value. Past its end it removes
// its constants and answers false.
bool StepForLoopVariable(ForLoopVariable& ioVariable, BasicShared& ioShared, bool inKeepDoubles);
// Removes the variable's constants.
void EndForLoopVariable(const ForLoopVariable& inVariable, BasicShared& ioShared);

// Defines the constants (an existing name throws); a double is also a string constant, its
// value truncated toward zero.
void DefineScopedConstants(const ScopedConstants& inConstants, BasicShared& ioShared);
void RemoveScopedConstants(const ScopedConstants& inConstants, BasicShared& ioShared);

} // namespace XMLUtils
