/*
 * Expands the control elements of a declarative XML tree while walking it, and hands the ordinary
 * elements to a callback. ForEachChildNode dispatches on the element name and calls itself,
 * directly or through the loop and template helpers, on inner nodes with the same filter, callback
 * and flags, so control elements can nest. Loop variables and scoped constants are kept in the
 * shared build state rather than passed along, so attribute text must be resolved while the walk
 * is inside the element that defines them. The other functions are lookups, some against that same
 * state; a missing style or component throws CException.
 */
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;
using Callback = std::function<void(Node&)>;

constexpr std::string_view kTemplatePrefix = "template:";
constexpr const char* kArraysRefused =
    "<array> and <replace> nodes are not supported in this context. Use <for> instead.";

using XMLUtils::NameOf;

// Looks at direct children only, and skips text and comment nodes by their type before comparing
// names.
bool HasChildNamed(const Node& inNode, std::string_view inName)
{
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && NameOf(*child) == inName)
            return true;
    return false;
}

// Logs the time an expansion took when it has a title and timing was asked for.
class ExpansionTiming
{
public:
    ExpansionTiming(const Node& inExpanded, const Node& inWalked, int inFlags)
    {
        // The title tested is that of the expanded element. Returning here leaves mLabel empty,
        // which the destructor takes as "not timed".
        const auto* title = inExpanded.first_attribute("title");
        if ((inFlags & ChildNodeFlags::kTimeExpansions) == 0 || title == nullptr)
            return;
        mLabel = "Build Array " + std::string(XMLUtils::AttributeText(title)) + " - parent : " +
                 std::string(XMLUtils::AttributeText(inWalked.first_attribute("title")));
        // Read last, so the time spent building the label is not counted.
        mStart = std::chrono::steady_clock::now();
    }
    // Runs when the expansion's scope ends, also when an exception leaves it, so an expansion that
    // failed partway is logged too. The time includes the callbacks run inside it.
    ~ExpansionTiming()
    {
        if (mLabel.empty())
            return;
        // Whole microseconds, divided as a double below: 1534 us becomes 1.534 ms.
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - mStart);
        CLOG("timing", 1, mLabel, " : ", us.count() / 1000.0, " ms");
    }

private:
    std::string mLabel;
    std::chrono::steady_clock::time_point mStart;
};

// The "constant" text has its constants resolved, then is evaluated as an integer expression.
bool IfConditionHolds(const Node& inNode, const SShared& inShared)
{
    const rapidxml::xml_attribute<char>* constant = inNode.first_attribute("constant");
    XMLUtils::CheckRequiredAttribute(constant, __FILE__, __LINE__, "constant", "if");
    const int32_t k = VodizivUdo::ArithmeticExpression::EvaluateInt(
        inShared.ResolveText(XMLUtils::AttributeText(constant)), inShared.mDoubleConstants);
    // Only the presence of "positive_or_negative" counts, not its value. A result of 2 holds with
    // it and fails without it; 1 holds both ways, and 0 or a negative result holds in neither.
    return inNode.first_attribute("positive_or_negative") != nullptr ? k >= 1 : k == 1;
}

void LogMessageNode(const Node& inNode, const SShared& inShared)
{
    const std::string text = inShared.ResolveText(XMLUtils::AttributeText(inNode.first_attribute("text")));
    std::string line = "[XML][DEBUG] Message node " +
                       std::string(XMLUtils::AttributeText(inNode.first_attribute("title"))) + ": " + text;
    // The text is evaluated only on request, so a message that is plain prose can be logged
    // without being parsed as an expression. The result is converted to a 64-bit integer before it
    // is printed.
    if (inNode.first_attribute("eval") != nullptr)
        line += ". Evaluated to: " +
                std::to_string(XMLUtils::ConvertNumber<int64_t>(
                    VodizivUdo::ArithmeticExpression::Evaluate(text, inShared.mDoubleConstants)));
    CLOG("gui", 2, line);
}

// The callback goes straight to the array expansion, and kKeepDoubles is the one flag passed on;
// the timing and refusal flags are dealt with by ForEachChildNode before it calls this.
void WalkArray(Node& inArray, SShared& ioShared, std::string_view inFilter, const Callback& inCallback, int inFlags)
{
    XMLUtils::ForEachReplacedChildNode(inArray, ioShared, inFilter, inCallback,
                                       (inFlags & ChildNodeFlags::kKeepDoubles) != 0);
}

// The variables of one loop advance together, one step per pass, rather than nesting. The loop
// ends with the shortest range: ranges of 3 and 5 values give 3 passes.
void WalkFor(const Node& inLoop, SShared& ioShared, std::string_view inFilter, const Callback& inCallback,
             int inFlags)
{
    std::vector<XMLUtils::ForLoopVariable> variables = XMLUtils::ParseForNode(inLoop, ioShared);
    const bool keepDoubles = (inFlags & ChildNodeFlags::kKeepDoubles) != 0;
    for (;;)
    {
        bool stepped = true;
        // The step call stands before "&& stepped" so that each variable is stepped even after
        // another has run out; the other order would short-circuit and skip it.
        for (XMLUtils::ForLoopVariable& variable : variables)
            stepped = XMLUtils::StepForLoopVariable(variable, ioShared, keepDoubles) && stepped;
        if (!stepped)
        {
            // A variable of a longer range than the others keeps its value: it ends here too.
            for (const XMLUtils::ForLoopVariable& variable : variables)
                XMLUtils::EndForLoopVariable(variable, ioShared);
            return;
        }
        // Each pass is counted before its body is walked, so passes that yield no element count
        // too.
        XMLUtils::CountExpansion(inLoop, ioShared, 1);
        ForEachChildNode(inLoop, ioShared, inFilter, inCallback, inFlags);
    }
}

void WalkTemplate(const Node& inInstance, const std::string& inId, SShared& ioShared, std::string_view inFilter,
                  const Callback& inCallback, int inFlags)
{
    // An unset instantiator counts as an unknown id and ends in the same exception. Otherwise it
    // hands the template's body to the lambda, which walks it as if its children stood in place of
    // the instance.
    const bool found = ioShared.mTemplateInstantiator &&
                       ioShared.mTemplateInstantiator(inInstance, inId, [&](const Node& inBody) {
                           ForEachChildNode(inBody, ioShared, inFilter, inCallback, inFlags);
                       });
    if (!found)
        throw CException(std::string(kTemplatePrefix) + " invalid id: '" + inId +
                             "' not found in the component template map",
                         "UIBuilderUtils", __LINE__);
}

} // namespace

void ForEachChildNode(const Node& inNode, SShared& ioShared, std::string_view inFilter, const Callback& inCallback,
                      int inFlags)
{
    // The callback and the array walk take mutable nodes, so the tree may be changed through this
    // function although its parameter is const.
    Node& node = const_cast<Node&>(inNode);
    // One per nested walk, held until this call returns or throws.
    const XMLUtils::ExpansionScope scope(ioShared);
    // Checked before any child is visited: one such child turns the whole node into an array, and
    // finding it midway would be too late for the siblings already given to the callback.
    if (HasChildNamed(inNode, "replace") || HasChildNamed(inNode, "group"))
    {
        if ((inFlags & ChildNodeFlags::kRefuseArrays) != 0)
            throw CException(kArraysRefused, "UIBuilderUtils", __LINE__);
        // Only direct children are compared; a "for" deeper inside a group is not seen by this
        // test.
        if (HasChildNamed(inNode, "for"))
            throw CException("Can't mix <for> and <replace> inside the same node", "UIBuilderUtils", __LINE__);
        WalkArray(node, ioShared, inFilter, inCallback, inFlags);
        return;
    }
    // The next sibling is read after the callback has returned, so the callback must leave the
    // current child attached to its parent.
    for (Node* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view name = NameOf(*child);
        // Control names are tested before the filter, so a filter does not stop their expansion;
        // it applies to what they contain. A bare "template:" without an id fails the length test
        // below and is treated as an ordinary element.
        if (name == "for")
        {
            const ExpansionTiming timing(*child, inNode, inFlags);
            WalkFor(*child, ioShared, inFilter, inCallback, inFlags);
        }
        else if (name.size() > kTemplatePrefix.size() && name.compare(0, kTemplatePrefix.size(), kTemplatePrefix) == 0)
            WalkTemplate(*child, std::string(name.substr(kTemplatePrefix.size())), ioShared, inFilter, inCallback,
                         inFlags);
        else if (name == "if")
        {
            if (IfConditionHolds(*child, ioShared))
                ForEachChildNode(*child, ioShared, inFilter, inCallback, inFlags);
        }
        else if (name == "with")
        {
            // All values are read before any is defined, so "string2" can't use the constant that
            // "src" of the same element introduces; it sees the outer one, if there is one.
            const WithScope scope = ReadWithNode(*child, ioShared);
            XMLUtils::DefineScopedConstants(scope, ioShared);
            ForEachChildNode(*child, ioShared, inFilter, inCallback, inFlags);
            XMLUtils::RemoveScopedConstants(scope, ioShared);
        }
        else if (name == "array")
        {
            // The test at the top covers "replace" and "group" children only, so "array" needs its
            // own.
            if ((inFlags & ChildNodeFlags::kRefuseArrays) != 0)
                throw CException(kArraysRefused, "UIBuilderUtils", __LINE__);
            const ExpansionTiming timing(*child, inNode, inFlags);
            WalkArray(*child, ioShared, inFilter, inCallback, inFlags);
        }
        else if (name == "message" && CLog::GetInstance() != nullptr && CLog::GetInstance()->ShouldLog("gui", 2))
            LogMessageNode(*child, ioShared);
        else if (name == "attribute")
            continue;
        else if (inFilter.empty() || name == inFilter)
        {
            // Elements the filter rejects are not counted.
            XMLUtils::CountExpansion(*child, ioShared, 1);
            inCallback(*child);
        }
    }
}

WithScope ReadWithNode(const Node& inNode, SShared& ioShared)
{
    WithScope scope;
    for (int i = 1;; ++i)
    {
        // The first family has no suffix: the names run "src", "src2", "src3", and "src1" is not
        // read.
        const std::string suffix = i == 1 ? std::string() : std::to_string(i);
        const std::string a = "src" + suffix, s = "string" + suffix, d = "double" + suffix, k = "color" + suffix;
        const auto* src = inNode.first_attribute(a.c_str());
        if (src == nullptr)
            break;
        const auto* string = inNode.first_attribute(s.c_str());
        const auto* number = inNode.first_attribute(d.c_str());
        const auto* colour = inNode.first_attribute(k.c_str());
        // This check and the three after it leave exactly one of the three value attributes, which
        // the branches below rely on.
        if (string == nullptr && number == nullptr && colour == nullptr)
            throw CException("<with>: " + a + " needs " + s + " or " + d + " or " + k + ".", "UIBuilderUtils",
                             __LINE__);
        if (string != nullptr && number != nullptr)
            throw CException("<with>: " + a + " can't have both " + s + " and " + d + ".", "UIBuilderUtils", __LINE__);
        if (colour != nullptr && string != nullptr)
            throw CException("<with>: " + a + " can't have both " + s + " and " + k + ".", "UIBuilderUtils", __LINE__);
        if (colour != nullptr && number != nullptr)
            throw CException("<with>: " + a + " can't have both " + d + " and " + k + ".", "UIBuilderUtils", __LINE__);
        std::string name(XMLUtils::AttributeText(src));
        if (string != nullptr)
            scope.mStrings.emplace_back(std::move(name), ioShared.ApplyConstants(XMLUtils::AttributeText(string)));
        else if (number != nullptr)
            scope.mDoubles.emplace_back(std::move(name),
                                        XMLUtils::GetDoubleConstantValue(ioShared, XMLUtils::AttributeText(number)));
        else
        {
            // The reader is optional in the shared state, so a colour constant fails with a clear
            // message where none is set.
            if (!ioShared.mColourReader)
                throw CException("<with>: " + k + " needs the colours of a view build.", "UIBuilderUtils", __LINE__);
            scope.mColours.emplace_back(std::move(name),
                                        ioShared.mColourReader(std::string(XMLUtils::AttributeText(colour))));
        }
    }
    return scope;
}

// Kept out of the header's template so that both style lookups share one message.
void ThrowStyleNotExisting(const std::string& inName)
{
    throw CException("Style " + inName + " not existing", "UIBuilderUtils", __LINE__);
}

const Node* GetStyleNode(const SShared& inShared, const rapidxml::xml_attribute<char>* inAttribute)
{
    if (inAttribute == nullptr)
        return nullptr;
    const std::string name = inShared.ResolveText(XMLUtils::AttributeText(inAttribute));
    const auto found = inShared.mStyleNodes.find(name);
    if (found == inShared.mStyleNodes.end())
        ThrowStyleNotExisting(name);
    return found->second;
}

DeclarativeUI::SmartComponent* GetRequiredComponent(const SShared& inShared, std::string_view inName,
                                                    std::string_view inContext, std::string_view inExtra)
{
    // An entry registered with a null component is treated as missing, so the result is never
    // null.
    const auto found = inShared.mSharedComponents.find(inName);
    if (found != inShared.mSharedComponents.end() && found->second != nullptr)
        return found->second;
    std::string message;
    if (!inContext.empty())
        message = "[" + std::string(inContext) + "] ";
    message += "Mandatory component " + std::string(inName) + " not found.";
    if (!inExtra.empty())
        message += " " + std::string(inExtra);
    throw CException(message, "GetRequiredComponent", __LINE__);
}

std::vector<std::string> GetAttributeStringList(const SShared& inShared, std::string_view inName, const Node* inNode,
                                                const Node* inFallback, std::string_view inSeparators)
{
    const auto* attribute = XMLUtils::FindAttribute(inName, inNode, inFallback);
    if (attribute == nullptr)
        return {};
    const std::string text = inShared.ResolveText(XMLUtils::AttributeText(attribute));
    std::vector<std::string> parts;
    size_t begin = 0;
    while (begin < text.size())
    {
        // Skips a run of separators at once, which is what drops empty parts. With "," the text
        // "a,,b," gives "a" and "b", and the trailing comma ends the loop here.
        begin = text.find_first_not_of(inSeparators, begin);
        if (begin == std::string::npos)
            break;
        // The last part has no separator after it; the minimum turns npos into the text's length.
        // With no separators given, the whole text is one part.
        const size_t end = std::min(text.find_first_of(inSeparators, begin), text.size());
        parts.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return parts;
}

// The result keeps its dot: "Kits/Kick.Tar.GZ" gives ".gz", and ".profile" gives ".profile". Only
// '/' separates path components.
std::string GetLowerCaseExtension(const std::string& inPath)
{
    const size_t slash = inPath.find_last_of('/');
    // The folders are cut off first, so the dot in "Kits.v2/Readme" is not taken for an extension.
    const std::string name = slash == std::string::npos ? inPath : inPath.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (name == "." || name == ".." || dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace Corvane::JuceCorvaneLib
