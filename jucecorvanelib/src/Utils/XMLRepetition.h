#pragma once
// The repetition nodes of the declarative descriptions. None copies XML: each pass writes the
// values of its copy into the build's constants and the same children are walked again.
// - an array (an "array" node, or any node with "replace" or "group" children) gives a list of
//   alias maps, one per copy;
// - a "for" node declares loop variables, stepped together, one pass per value;
// - a "with" node defines a few constants while its children are walked.
// Errors throw CException and leave the constants as they were at the throw.
//
// Repetition is bounded, as a few hundred bytes of a shared skin could otherwise keep the editor
// busy for hours: one "for" node or array yields at most kMaxRepetitions values or copies, and the
// walk of one document (with what it includes) hands out at most kMaxExpandedElements elements
// and passes, counted in BasicShared::mExpandedElements. Both are refused before anything is
// repeated, with an error that names the node and the document.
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

inline constexpr int64_t kMaxRepetitions = 10000;
inline constexpr int64_t kMaxExpandedElements = 1000000;

// Held by every walk that repeats: the outermost one of a context starts the count afresh, so a
// builder holds one over a whole document and a walk on its own is counted on its own.
class ExpansionScope
{
public:
    explicit ExpansionScope(BasicShared& ioShared);
    ~ExpansionScope();
    ExpansionScope(const ExpansionScope&) = delete;
    ExpansionScope& operator=(const ExpansionScope&) = delete;

private:
    BasicShared& mShared;
};

// Names the document being walked (BasicShared::mDocumentPath) while it lives, for an included
// file; the including document's name comes back afterwards.
class DocumentPathScope
{
public:
    DocumentPathScope(BasicShared& ioShared, std::string inPath);
    ~DocumentPathScope();
    DocumentPathScope(const DocumentPathScope&) = delete;
    DocumentPathScope& operator=(const DocumentPathScope&) = delete;

private:
    BasicShared& mShared;
    std::string mSaved;
};

// Adds inCount to the document's expansion; past kMaxExpandedElements throws an error naming
// inNode, the node whose walk would pass it.
void CountExpansion(const Node& inNode, BasicShared& ioShared, int64_t inCount);
// Throws when a repetition node would yield inCount copies, more than kMaxRepetitions.
void CheckRepetitionCount(const Node& inNode, const BasicShared& inShared, int64_t inCount);
// The node as written ("<for src=\"i\" from=\"0\">", shortened) and the document it belongs to.
std::string DescribeNode(const Node& inNode, const BasicShared& inShared);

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
