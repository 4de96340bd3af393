/*
 * Expands the repeating nodes of a declarative document. For an array node, the "replace" children
 * become a list of alias maps, and each map is written into the shared constants before the node's
 * other children go to the callback. For a loop node, ParseForNode builds the variables and
 * StepForLoopVariable publishes one value at a time, removing the constants at the end. The two
 * treat names in opposite ways: an array's alias must already exist as a string constant, while a
 * loop's name must not. Both check the number of repetitions before running them.
 */
#include "jucecorvanelib/src/Utils/XMLRepetition.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/BasicShared.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace XMLUtils
{

namespace
{
using Corvane::CException;
using Corvane::VodizivUdo::ArithmeticExpression;

bool IsNamed(const Node& inNode, std::string_view inName)
{
    return inNode.type() == rapidxml::node_element && NameOf(inNode) == inName;
}

const Attribute* Find(const Node& inNode, const std::string& inName)
{
    return FindAttribute(inName, &inNode, nullptr);
}

std::string Text(const Attribute* inAttribute)
{
    return std::string(AttributeText(inAttribute));
}

bool IsLetter(char inCharacter)
{
    return std::isalpha(static_cast<unsigned char>(inCharacter)) != 0;
}

// A value of exactly one letter.
bool IsOneLetter(const Attribute* inAttribute)
{
    const std::string_view text = AttributeText(inAttribute);
    return inAttribute != nullptr && text.size() == 1 && IsLetter(text[0]);
}

// Case is dropped: "c" and "C" both give 2. The case is kept apart, as a ValueStyle.
int32_t LetterPlace(char inLetter)
{
    return std::tolower(static_cast<unsigned char>(inLetter)) - 'a';
}

bool IsUpper(char inLetter)
{
    return std::isupper(static_cast<unsigned char>(inLetter)) != 0;
}

// The expression's value truncated toward zero.
int32_t EvaluateInteger(std::string_view inText, const BasicShared& inShared)
{
    return ConvertNumber<int32_t>(ArithmeticExpression::Evaluate(inText, inShared.mDoubleConstants));
}

// The text's whole reading as a decimal number, if it reads so.
std::optional<double> ReadWholeNumber(const std::string& inText)
{
    // An empty text would pass the end test below and read as zero.
    if (inText.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(inText.c_str(), &end);
    // strtod stops at the first character it can't use, so "12px" is refused while "1e3" reads as
    // 1000.
    if (end != inText.c_str() + inText.size())
        return std::nullopt;
    return value;
}

std::string ResolveWith(std::string_view inText, const Corvane::StringConstants& inConstants, bool inMacroMode)
{
    return inMacroMode ? Corvane::ResolveStringMacros(inText, inConstants)
                       : Corvane::ApplyStringConstants(inText, inConstants);
}

// ---- arrays ----------------------------------------------------------------------------------

enum class ValueStyle
{
    Numeric,
    Lower,
    Upper
};

// The letter styles need a value from 0 to 25: 2 gives "c" or "C", and in the numeric style "2".
std::string Format(int32_t inValue, ValueStyle inStyle)
{
    switch (inStyle)
    {
    case ValueStyle::Lower:
        return std::string(1, char('a' + inValue));
    case ValueStyle::Upper:
        return std::string(1, char('A' + inValue));
    case ValueStyle::Numeric:
        break;
    }
    return std::to_string(inValue);
}

// A further name of a replace node, whose value is the range's counter plus a fixed offset.
struct Follower
{
    int32_t mOffset = 0;
    ValueStyle mStyle = ValueStyle::Numeric;
};

// Adds one entry an item. The aliases carry over from item to item: a name that only the first
// item sets keeps its value in the following ones.
void AppendItemCopies(const Node& inReplace, std::map<std::string, std::string>& ioAliases, bool inMacroMode,
                      Node& inHolder, std::vector<AliasMapEntry>& ioEntries)
{
    for (Node* item = inReplace.first_node(); item != nullptr; item = item->next_sibling())
    {
        if (!IsNamed(*item, "item"))
            continue;
        const Attribute* src = Find(*item, "src");
        CheckRequiredAttribute(src, __FILE__, __LINE__, "src", {});
        const Attribute* dest = Find(*item, "dest");
        CheckRequiredAttribute(dest, __FILE__, __LINE__, "dest", {});
        // The destination is resolved with the aliases gathered so far, so it can use the
        // counter's value and the names set before it.
        ioAliases[Text(src)] = ResolveWith(AttributeText(dest), ioAliases, inMacroMode);
        for (int k = 2;; ++k)
        {
            const Attribute* srcK = Find(*item, "src" + std::to_string(k));
            // Numbering ends at the first gap: with src2 and src4 but no src3, src4 is not read.
            if (srcK == nullptr)
                break;
            const std::string destName = "dest" + std::to_string(k);
            const Attribute* destK = Find(*item, destName);
            CheckRequiredAttribute(destK, __FILE__, __LINE__, destName, {});
            ioAliases[Text(srcK)] = ResolveWith(AttributeText(destK), ioAliases, inMacroMode);
        }
        CLOG("gui", 2, "[XML] Array - Duplicate node - Item - Add one duplicate. Src = ", AttributeText(src),
             " Dest = ", AttributeText(dest));
        // The entry takes a copy of the map, so the next item's changes don't reach it.
        ioEntries.push_back({ioAliases, &inHolder});
    }
}

// Adds one entry for each counter value, or one for each item at each counter value when the
// replace node has items.
void AppendReplaceCopies(const Node& inReplace, Node& inHolder, const BasicShared& inShared,
                         std::vector<AliasMapEntry>& ioEntries)
{
    const std::string mainName = Text(Find(inReplace, "src"));
    const Attribute* fromAttribute = Find(inReplace, "from");
    const Attribute* toAttribute = Find(inReplace, "to");
    int32_t from = 0;
    int32_t to = 0;
    ValueStyle mainStyle = ValueStyle::Numeric;
    // Both ends must be single letters to give a letter range; otherwise both are evaluated as
    // expressions. The case comes from "from" alone: "A" to "c" gives A, B, C.
    if (IsOneLetter(fromAttribute) && IsOneLetter(toAttribute))
    {
        from = LetterPlace(AttributeText(fromAttribute)[0]);
        to = LetterPlace(AttributeText(toAttribute)[0]);
        mainStyle = IsUpper(AttributeText(fromAttribute)[0]) ? ValueStyle::Upper : ValueStyle::Lower;
    }
    else
    {
        // An absent end stays 0, so a replace node with neither end makes one pass with the value
        // 0.
        if (fromAttribute != nullptr)
            from = EvaluateInteger(AttributeText(fromAttribute), inShared);
        if (toAttribute != nullptr)
            to = EvaluateInteger(AttributeText(toAttribute), inShared);
    }

    std::map<std::string, Follower> followers;
    for (int k = 2;; ++k)
    {
        const Attribute* src = Find(inReplace, "src" + std::to_string(k));
        if (src == nullptr)
            break;
        const Attribute* start = Find(inReplace, "from" + std::to_string(k));
        Follower follower;
        int32_t startValue = 0;
        if (IsOneLetter(start))
        {
            startValue = LetterPlace(AttributeText(start)[0]);
            follower.mStyle = IsUpper(AttributeText(start)[0]) ? ValueStyle::Upper : ValueStyle::Lower;
            // The sum is the follower's value at the end of the range. Over a main range of 0 to
            // 2, a start of "X" (23) reaches 25, which is Z; over 0 to 3 it would be 26 and
            // throws. The sum is 64-bit so that wide ranges don't overflow it.
            if (int64_t(startValue) + int64_t(to) - int64_t(from) >= 26)
                throw CException("Can't use letters in array node because it would go after Z.", __FILE__, __LINE__);
        }
        else if (start != nullptr)
            startValue = EvaluateInteger(AttributeText(start), inShared);
        // With from 3 and from2 10 the offset is 7, so counters 3, 4, 5 give 10, 11, 12.
        follower.mOffset = startValue - from;
        followers[Text(src)] = follower;
    }

    int64_t items = 0;
    for (const Node* item = inReplace.first_node(); item != nullptr; item = item->next_sibling())
        items += IsNamed(*item, "item") ? 1 : 0;
    // From 1 to 4 with two items makes 4 * 2 = 8 copies; without items each counter value counts
    // once. The difference is taken in 64 bits because the ends may lie at opposite limits of
    // int32_t.
    const int64_t copies = (int64_t(std::max(from, to)) - std::min(from, to) + 1) * std::max<int64_t>(items, 1);
    // Includes the entries that earlier replace nodes added, and throws before the loop below
    // allocates anything.
    CheckRepetitionCount(inReplace, inShared, int64_t(ioEntries.size()) + copies);
    for (int64_t c = std::min(from, to); c <= std::max(from, to); ++c)
    {
        // A new map for each counter value, so what the items set for one value doesn't leak into
        // the next.
        std::map<std::string, std::string> aliases;
        // The values run from "from" to "to" in the order written.
        const int64_t value = to < from ? int64_t(from) + to - c : c;
        if (!mainName.empty())
            aliases[mainName] = Format(int32_t(value), mainStyle);
        // Followers follow the counter: they rise even when the main range falls.
        for (const auto& [name, follower] : followers)
            aliases[name] = Format(int32_t(follower.mOffset + c), follower.mStyle);
        if (items > 0)
            AppendItemCopies(inReplace, aliases, inShared.mMacroMode, inHolder, ioEntries);
        else
        {
            CLOG("gui", 2, "[XML] Array - Duplicate node - No item - Add one duplicate. Src = ", mainName,
                 " Dest = ", c);
            ioEntries.push_back({std::move(aliases), &inHolder});
        }
    }
}

// ---- loops -----------------------------------------------------------------------------------

std::string Suffix(int inK)
{
    // The first set of attributes has no number: src, then src2, src3 and so on.
    return inK == 1 ? std::string() : std::to_string(inK);
}

bool IsNumericPiece(const std::string& inPiece)
{
    // Tests the characters, not the form: "-1.5" passes, "1e3" doesn't.
    return inPiece.find_first_not_of("0123456789-.") == std::string::npos;
}

void RemoveLoopConstants(const std::string& inName, bool inDouble, BasicShared& ioShared)
{
    // Erasing a name that isn't there does nothing, so this may run again after the constants are
    // gone.
    ioShared.mStringConstants.erase(inName);
    if (inDouble)
        ioShared.mDoubleConstants.erase(inName);
}

} // namespace

ExpansionScope::ExpansionScope(BasicShared& ioShared) : mShared(ioShared)
{
    // Only the outermost scope resets the count. An array expanded inside another's callback adds
    // to the same total, so nesting can't get a fresh allowance.
    if (mShared.mExpansionDepth++ == 0)
        mShared.mExpandedElements = 0;
}

ExpansionScope::~ExpansionScope()
{
    // In the destructor so that the depth also comes back down when an exception leaves the
    // expansion; otherwise the count would never be reset again.
    --mShared.mExpansionDepth;
}

// Puts the new path in place and keeps the old one, which the destructor restores; nested scopes
// must therefore end in reverse order.
DocumentPathScope::DocumentPathScope(BasicShared& ioShared, std::string inPath)
    : mShared(ioShared), mSaved(std::exchange(ioShared.mDocumentPath, std::move(inPath)))
{
}

DocumentPathScope::~DocumentPathScope()
{
    mShared.mDocumentPath = std::move(mSaved);
}

std::string DescribeNode(const Node& inNode, const BasicShared& inShared)
{
    constexpr size_t kShown = 120;
    std::string text = "<" + std::string(NameOf(inNode));
    // Stops adding attributes once the text is past the limit; a single long value may still
    // overshoot and is cut below.
    for (const Attribute* a = inNode.first_attribute(); a != nullptr && text.size() <= kShown; a = a->next_attribute())
        text += " " + std::string(a->name(), a->name_size()) + "=\"" + std::string(a->value(), a->value_size()) + "\"";
    const bool shortened = text.size() > kShown;
    if (shortened)
        text.resize(kShown - 4);
    text += shortened ? " ...>" : ">";
    return text + " in " + (inShared.mDocumentPath.empty() ? std::string("a document without file") : inShared.mDocumentPath);
}

void CheckRepetitionCount(const Node& inNode, const BasicShared& inShared, int64_t inCount)
{
    // Exactly kMaxRepetitions is still allowed.
    if (inCount > kMaxRepetitions)
        throw CException(DescribeNode(inNode, inShared) + " would repeat " + std::to_string(inCount) +
                             " times: a node may repeat at most " + std::to_string(kMaxRepetitions) + " times.",
                         __FILE__, __LINE__);
}

void CountExpansion(const Node& inNode, BasicShared& ioShared, int64_t inCount)
{
    // Added before the test, so the total runs over all nodes expanded within the outermost scope,
    // not over this node alone.
    ioShared.mExpandedElements += inCount;
    if (ioShared.mExpandedElements > kMaxExpandedElements)
        throw CException(DescribeNode(inNode, ioShared) + " expands the document past " +
                             std::to_string(kMaxExpandedElements) + " elements.",
                         __FILE__, __LINE__);
}

// Returns one entry for each repetition: the aliases to set and the node whose children they apply
// to. Entries follow document order within a holder, with inNode's own first.
std::vector<AliasMapEntry> ReplaceNodeGetListOfAliasMap(Node& inNode, BasicShared& ioShared)
{
    std::vector<Node*> holders{&inNode};
    for (Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        // From the first group on, the remaining element children must be groups too; even a
        // replace node written after a group throws.
        if (NameOf(*child) == "group")
            holders.push_back(child);
        else if (holders.size() > 1)
            throw CException("Group failed in " + std::string(NameOf(inNode)) +
                                 ": as soon as there is a group, we cant have different children - move it to a group "
                                 "wihtout replace",
                             "ReplaceNodeGetListOfAliasMap", __LINE__);
    }

    std::vector<AliasMapEntry> entries;
    for (Node* holder : holders)
    {
        bool hasReplace = false;
        for (Node* child = holder->first_node(); child != nullptr; child = child->next_sibling())
            if (IsNamed(*child, "replace"))
            {
                hasReplace = true;
                AppendReplaceCopies(*child, *holder, ioShared, entries);
            }
        // A holder without a replace node is used once, with no aliases.
        if (!hasReplace)
            entries.push_back({{}, holder});
    }
    CLOG("gui", 2, "[XML] Array - Duplicate node ", entries.size(), " times.");
    return entries;
}

void ForEachReplacedChildNode(Node& inNode, BasicShared& ioShared, std::string_view inFilter,
                              const NodeCallback& inCallback, bool inKeepDoubles)
{
    const ExpansionScope scope(ioShared);
    for (const AliasMapEntry& entry : ReplaceNodeGetListOfAliasMap(inNode, ioShared))
    {
        // Counts the repetition itself, so repetitions without matching children are bounded as
        // well.
        CountExpansion(inNode, ioShared, 1);
        // Throws when an alias isn't yet a string constant. The values aren't restored afterwards:
        // the last repetition's stay in place.
        ReplaceConstants(entry.aliases, ioShared.mStringConstants, ioShared.mMacroMode);
        if (inKeepDoubles)
            for (const auto& [name, value] : entry.aliases)
                if (const std::optional<double> number = ReadWholeNumber(value))
                    ioShared.mDoubleConstants[name] = *number;
        for (Node* child = entry.node->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element || NameOf(*child) == "replace")
                continue;
            if (inFilter.empty() || NameOf(*child) == inFilter)
            {
                // Counted before the callback, which may expand further nodes into the same total.
                CountExpansion(*child, ioShared, 1);
                inCallback(*child);
            }
        }
    }
}

// The test for a letter reads the member, because the parameter has been moved from by then;
// "first" must therefore be declared before "numeric". One letter makes a letter variable,
// anything else a numeric one until ParseForNode decides for a list.
ForLoopVariable::ForLoopVariable(std::string inName, std::string inFirst, std::string inLast, bool inDescending,
                                 bool inInclusive, int32_t inStep)
    : name(std::move(inName)),
      first(std::move(inFirst)),
      last(std::move(inLast)),
      descending(inDescending),
      inclusive(inInclusive),
      step(inStep),
      numeric(!(first.size() == 1 && IsLetter(first[0])))
{
}

// Builds one variable for each src, plus one for "index". All must have the same number of values,
// so that they can be stepped side by side.
std::vector<ForLoopVariable> ParseForNode(const Node& inNode, BasicShared& ioShared)
{
    std::vector<ForLoopVariable> variables;
    std::optional<int64_t> count;
    int k = 1;
    for (;; ++k)
    {
        const std::string suffix = Suffix(k);
        const Attribute* src = Find(inNode, "src" + suffix);
        // The first missing number ends the search, so a src after a gap is not read.
        if (src == nullptr)
            break;
        const std::string srcName = "src" + suffix;
        const std::string fromName = "from" + suffix;
        const std::string toName = "to" + suffix;
        const std::string inName = "in" + suffix;
        const Attribute* from = Find(inNode, fromName);
        const Attribute* to = Find(inNode, toName);
        const Attribute* list = Find(inNode, inName);
        if (list != nullptr && (from != nullptr || to != nullptr))
            throw CException("<for>: " + srcName + " can't have both '" + inName + "' and '" + fromName + "'/'" +
                                 toName + "' for the same src.",
                             __FILE__, __LINE__);
        if (list == nullptr && (from == nullptr || to == nullptr))
            throw CException("<for>: " + srcName + " needs '" + fromName + "' and '" + toName + "', or '" + inName +
                                 "'.",
                             __FILE__, __LINE__);

        int64_t thisCount = 0;
        if (list == nullptr)
        {
            // "inclusive" has no number: it holds for every range of the node and is true when
            // absent.
            const Attribute* inclusiveAttribute = Find(inNode, "inclusive");
            const bool inclusive = inclusiveAttribute == nullptr ||
                                   ArithmeticExpression::ParseBool(AttributeText(inclusiveAttribute), NameOf(inNode),
                                                                   "inclusive", ioShared.mDoubleConstants);
            const std::string incName = "inc" + suffix;
            const int32_t step = GetBoundedAttribute<int32_t>(incName, &inNode, nullptr, 1, ioShared.mDoubleConstants,
                                                              std::numeric_limits<int32_t>::max());
            // A smaller step would never reach the end of the range.
            if (step < 1)
                throw CException("<for>: " + incName + " must be at least 1.", __FILE__, __LINE__);
            if (IsOneLetter(from) && IsOneLetter(to))
            {
                const char first = AttributeText(from)[0];
                const char lastAsWritten = AttributeText(to)[0];
                // The end takes the case of the start, so "a" to "D" runs a, b, c, d. Compared as
                // written, "D" is below "a" and the range would fall through characters that
                // aren't letters.
                const char last = char(IsUpper(first) ? std::toupper(static_cast<unsigned char>(lastAsWritten))
                                                      : std::tolower(static_cast<unsigned char>(lastAsWritten)));
                variables.emplace_back(Text(src), std::string(1, first), std::string(1, last), last < first, inclusive,
                                       step);
                // From "a" to "h" with step 3 gives 7 / 3 + 1 = 3 values: a, d, g.
                thisCount = std::abs(int64_t(last) - first) / step + 1;
            }
            else
            {
                const int32_t first = EvaluateInteger(AttributeText(from), ioShared);
                const int32_t last = EvaluateInteger(AttributeText(to), ioShared);
                variables.emplace_back(Text(src), std::to_string(first), std::to_string(last), last < first, inclusive,
                                       step);
                // Works for falling ranges too: 10 to 1 with step 4 gives 9 / 4 + 1 = 3 values,
                // 10, 6, 2. The subtraction is 64-bit so that distant ends don't overflow.
                thisCount = std::abs(int64_t(last) - first) / step + 1;
            }
        }
        else
        {
            // Constants are applied before the split, so one constant may supply several values of
            // the list.
            const std::string text = ioShared.ApplyConstants(ioShared.ResolveText(AttributeText(list)));
            std::vector<std::string> pieces;
            Corvane::SplitString(text, pieces, ",");
            if (pieces.empty())
                throw CException("<for>: " + inName + " has no value.", __FILE__, __LINE__);
            ForLoopVariable variable(Text(src), pieces.front(), pieces.back(), false, true, 1);
            variable.numeric = true;
            // One piece that isn't numeric makes the whole list text: "1,2,x" sets string
            // constants only.
            for (const std::string& piece : pieces)
                variable.numeric = variable.numeric && IsNumericPiece(piece);
            variable.values = std::move(pieces);
            thisCount = int64_t(variable.values.size());
            variables.push_back(std::move(variable));
        }
        CheckRepetitionCount(inNode, ioShared, thisCount);
        // A range of 1 to 3 beside a list of two values throws here, since stepping them together
        // would leave one without a value.
        if (count && *count != thisCount)
            throw CException("<for>: All src must have the same number of values (" + std::to_string(thisCount) +
                                 " values for " + variables.back().name + " conflicts with " +
                                 std::to_string(*count) + " for previous srcs.",
                             __FILE__, __LINE__);
        count = thisCount;
    }
    // Past this test at least one src was read, so the count used for "index" below has a value.
    if (k == 1)
        throw CException("<for>: requires at least one src.", __FILE__, __LINE__);
    // The index counts from 1 up to the number of values, whatever the other variables hold.
    if (const Attribute* index = Find(inNode, "index"))
        variables.emplace_back(ioShared.ResolveText(AttributeText(index)), "1", std::to_string(*count), false, true, 1);
    return variables;
}

void EndForLoopVariable(const ForLoopVariable& inVariable, BasicShared& ioShared)
{
    // Asks for the double constant to go as well, whether or not the variable had one; it can be
    // called before the range has run out.
    RemoveLoopConstants(inVariable.name, true, ioShared);
}

// Moves to the next value and returns true with the constants set, or returns false with them
// removed. The first call sets the first value, so a caller steps before each pass, the first
// included.
bool StepForLoopVariable(ForLoopVariable& ioVariable, BasicShared& ioShared, bool inKeepDoubles)
{
    ForLoopVariable& v = ioVariable;
    const bool withDouble = v.numeric && inKeepDoubles;
    const auto end = [&] {
        RemoveLoopConstants(v.name, withDouble, ioShared);
        return false;
    };
    const bool isList = !v.values.empty();
    // A list ends by position, because a value may occur twice: in "1,2,1" the first value already
    // equals the last. A range ends when its text equals the last value.
    if (isList ? v.index == v.values.size() : (!v.current.empty() && v.current == v.last))
        return end();

    if (v.current.empty())
    {
        v.current = v.first;
        // The first step throws if the name is already a constant, so a nested loop can't reuse
        // the outer loop's name. Later steps overwrite the value directly.
        SetStringConstant(ioShared, v.name, v.current, false);
        if (withDouble)
            SetDoubleConstant(ioShared, v.name, std::strtod(v.current.c_str(), nullptr), false);
    }
    else if (isList)
    {
        if (++v.index == v.values.size())
            return end();
        v.current = v.values[v.index];
        ioShared.mStringConstants[v.name] = v.current;
        if (withDouble)
            ioShared.mDoubleConstants[v.name] = std::strtod(v.current.c_str(), nullptr);
    }
    else if (v.numeric)
    {
        // Computed in 64 bits, so a step past the largest int32_t doesn't wrap round and start the
        // range again.
        const int64_t next = std::strtoll(v.current.c_str(), nullptr, 10) + (v.descending ? -v.step : v.step);
        const int64_t last = std::strtoll(v.last.c_str(), nullptr, 10);
        // Ends a range whose step jumps over the last value: 1 to 8 with step 3 gives 1, 4, 7, and
        // 10 stops it.
        if (v.descending ? next < last : next > last)
            return end();
        v.current = std::to_string(next);
        ioShared.mStringConstants[v.name] = v.current;
        if (inKeepDoubles)
            ioShared.mDoubleConstants[v.name] = double(next);
    }
    else
    {
        // Kept as an int until it has been compared: "x" with step 5 gives 125, past "z" at 122,
        // and ends the range.
        const int next = int(static_cast<unsigned char>(v.current[0])) + (v.descending ? -v.step : v.step);
        const int last = static_cast<unsigned char>(v.last[0]);
        if (v.descending ? next < last : next > last)
            return end();
        v.current = std::string(1, char(next));
        ioShared.mStringConstants[v.name] = v.current;
    }

    // An exclusive range drops its end even though the constants were just set to it; end()
    // removes them again. 0 to 6 with step 2 gives 0, 2, 4, and equal ends give no pass at all.
    if (!v.inclusive && v.current == v.last)
        return end();
    return true;
}

// A name that already exists throws, so a scope can't shadow an outer constant.
void DefineScopedConstants(const ScopedConstants& inConstants, BasicShared& ioShared)
{
    for (const auto& [name, text] : inConstants.mStrings)
        SetStringConstant(ioShared, name, text, false);
    for (const auto& [name, value] : inConstants.mDoubles)
    {
        SetDoubleConstant(ioShared, name, value, false);
        // A double is also readable inside texts, as its whole part: 2.7 gives "2".
        SetStringConstant(ioShared, name, std::to_string(ConvertNumber<int64_t>(value)), false);
    }
    for (const auto& [name, colour] : inConstants.mColours)
        SetColourConstant(ioShared, name, colour, false);
}

// Erases what DefineScopedConstants added and so needs the same set. No outer value is lost, since
// defining refuses names already in use.
void RemoveScopedConstants(const ScopedConstants& inConstants, BasicShared& ioShared)
{
    for (const auto& [name, text] : inConstants.mStrings)
        ioShared.mStringConstants.erase(name);
    for (const auto& [name, value] : inConstants.mDoubles)
    {
        ioShared.mDoubleConstants.erase(name);
        // Removes the text twin made for each double; left behind, it would make the next
        // definition of that name throw.
        ioShared.mStringConstants.erase(name);
    }
    for (const auto& [name, colour] : inConstants.mColours)
        ioShared.mColourConstants.erase(name);
}

} // namespace XMLUtils
