/*
 * Reads attributes and child elements of parsed XML nodes and turns attribute texts into strings,
 * numbers, flags and connector ends. The attribute lookups go through the node first and then an
 * optional fallback node, so a value on the node hides the fallback's. The typed readers build on
 * these lookups: they take the raw text, apply constants of the build where their kind allows it,
 * and evaluate the result. Absence is reported as a default, an empty optional or null, while half
 * a connector pair or an unknown connector end throws. Returned views and attribute pointers refer
 * to the document's memory and end with it.
 */
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/BasicShared.h"

namespace XMLUtils
{

namespace
{
// The first attribute of the node, else of the fallback, that the predicate accepts.
template <class Accept>
Attribute* FindFirst(const Node* inNode, const Node* inFallback, const Accept& inAccept)
{
    // The node's attributes are all tried before the fallback's, so the fallback counts just for
    // names the node does not have. Either pointer may be null and is then passed over.
    for (const Node* node : {inNode, inFallback})
        if (node != nullptr)
            for (Attribute* attribute = node->first_attribute(); attribute != nullptr;
                 attribute = attribute->next_attribute())
                if (inAccept(NameOf(*attribute)))
                    return attribute;
    return nullptr;
}

// Serves the lookups by empty name: the fallback is asked only when the node has no attributes at
// all.
Attribute* FirstAttribute(const Node& inNode, const Node* inFallback)
{
    if (Attribute* first = inNode.first_attribute())
        return first;
    return inFallback != nullptr ? inFallback->first_attribute() : nullptr;
}
} // namespace

Attribute* FindAttribute(std::string_view inName, const Node* inNode, const Node* inFallback)
{
    // A null node is an error even when a fallback is given; the fallback completes a node and
    // does not replace it.
    if (inNode == nullptr)
        throw Corvane::CException("Node null when accessing to attribute " + std::string(inName), __FILE__,
                                  __LINE__);
    // An empty name means the first attribute, whatever it is called. Returning here also keeps
    // the call of back() below away from an empty view, where it would be undefined.
    if (inName.empty())
        return FirstAttribute(*inNode, inFallback);
    // Names of one length often differ in their last letter ("bg-color", "bg-image"): testing it
    // first spares a full comparison of most candidates (the builder looks up attributes by the
    // thousand, most of them absent).
    const char last = inName.back();
    return FindFirst(inNode, inFallback, [&](std::string_view inCandidate) {
        // The size test must come first: inName is not empty here, so an equal size guarantees
        // that the candidate has a last letter to read.
        return inCandidate.size() == inName.size() && inCandidate.back() == last && inCandidate == inName;
    });
}

Attribute* FindPrefixedAttribute(std::string_view inName, std::string_view inPrefix, const Node* inNode,
                                 const Node* inFallback)
{
    if (inNode == nullptr)
        throw Corvane::CException("Node null when accessing to attribute " + std::string(inPrefix) +
                                      std::string(inName),
                                  __FILE__, __LINE__);
    // With an empty name the prefix plays no part: the first attribute is returned even if its
    // name does not begin with it.
    if (inName.empty())
        return FirstAttribute(*inNode, inFallback);
    return FindFirst(inNode, inFallback, [&](std::string_view inCandidate) {
        // Compares the two parts in place instead of joining them into a new string for the
        // lookup. For "bg-" and "color" a candidate must have 3 + 5 = 8 letters. That size test
        // also protects the second substr, which throws when its start lies past the end of the
        // name.
        return inCandidate.size() == inPrefix.size() + inName.size() &&
               inCandidate.substr(0, inPrefix.size()) == inPrefix && inCandidate.substr(inPrefix.size()) == inName;
    });
}

// A null node is accepted here, unlike in the lookups by name, and just the fallback is then
// examined. A name equal to the bare prefix counts as a match, and an empty prefix matches any
// attribute.
bool HasPrefixedAttribute(std::string_view inPrefix, const Node* inNode, const Node* inFallback)
{
    return FindFirst(inNode, inFallback, [&](std::string_view inCandidate) {
               return inCandidate.substr(0, inPrefix.size()) == inPrefix && inCandidate.size() >= inPrefix.size();
           }) != nullptr;
}

Attribute* GetRequiredAttribute(std::string_view inName, const Node* inNode, const Node* inFallback,
                                std::string_view inContext)
{
    // An attribute found on the fallback satisfies the requirement as well as one on the node.
    Attribute* attribute = FindAttribute(inName, inNode, inFallback);
    CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, inContext);
    return attribute;
}

// The view takes its length from the node, as rapidxml can leave names without a terminating zero.
// Copy it into a string to keep it longer than the document.
std::string_view NameOf(const Attribute& inAttribute)
{
    return {inAttribute.name(), inAttribute.name_size()};
}

std::string_view NameOf(const Node& inNode)
{
    return {inNode.name(), inNode.name_size()};
}

// Maps a missing attribute and an empty one to the same empty view. A caller that has to tell them
// apart must test the pointer first, as the readers with a default do.
std::string_view AttributeText(const Attribute* inAttribute)
{
    if (inAttribute == nullptr || inAttribute->value() == nullptr)
        return {};
    return {inAttribute->value(), inAttribute->value_size()};
}

std::string GetStringAttribute(std::string_view inName, const Node* inNode, const Node* inFallback,
                               std::string_view inDefault)
{
    const Attribute* attribute = FindAttribute(inName, inNode, inFallback);
    // The default stands in for a missing attribute, not for an empty one: an attribute written as
    // "" gives an empty string. The text is returned as written, with constants left unresolved.
    return std::string(attribute != nullptr ? AttributeText(attribute) : inDefault);
}

std::string GetResolvedStringAttribute(const BasicShared& inShared, std::string_view inName, const Node* inNode,
                                       const Node* inFallback, std::string_view inDefault)
{
    const Attribute* attribute = FindAttribute(inName, inNode, inFallback);
    // The default is returned as given, without resolving, so a constant named in it stays plain
    // text.
    if (attribute == nullptr)
        return std::string(inDefault);
    return inShared.ResolveText(AttributeText(attribute));
}

std::string GetResolvedPrefixedStringAttribute(const BasicShared& inShared, std::string_view inName,
                                               std::string_view inPrefix, const Node* inNode, const Node* inFallback,
                                               std::string_view inDefault)
{
    const Attribute* attribute = FindPrefixedAttribute(inName, inPrefix, inNode, inFallback);
    if (attribute == nullptr)
        return std::string(inDefault);
    return inShared.ResolveText(AttributeText(attribute));
}

bool ParseBoolAttribute(const Attribute* inAttribute, std::string_view inElementName,
                        const Corvane::VodizivUdo::NumericConstants& inDoubleConstants,
                        const Corvane::StringConstants& inStringConstants, bool inMacroMode)
{
    if (inAttribute == nullptr)
        throw Corvane::CException("Attribute empty for node " + std::string(inElementName), __FILE__, __LINE__);
    const std::string_view text = AttributeText(inAttribute);
    // The four plain spellings are answered without touching the constants. The comparison is
    // exact, so "True" goes on to the resolving and evaluation below.
    if (text == "0" || text == "false")
        return false;
    if (text == "1" || text == "true")
        return true;
    // String constants are replaced first and the numeric ones are left to the evaluation, so an
    // expression can use both kinds.
    const std::string resolved = inMacroMode ? Corvane::ResolveStringMacros(text, inStringConstants)
                                             : Corvane::ApplyStringConstants(text, inStringConstants);
    return Corvane::VodizivUdo::ArithmeticExpression::ParseBool(resolved, inElementName, NameOf(*inAttribute),
                                                                inDoubleConstants);
}

// The prefix goes straight in front of the word "attribute" and must bring its own separator:
// "slider: ", "width", "5000" and "4096" give "slider: attribute width too big: 5000 (max 4096)".
// File and line come from the caller, so the exception points at the check that failed.
void ThrowTooBig(const std::string& inPrefix, std::string_view inName, const std::string& inValue,
                 const std::string& inMax, const char* inFile, int inLine)
{
    throw Corvane::CException(inPrefix + "attribute " + std::string(inName) + " too big: " + inValue + " (max " +
                                  inMax + ")",
                              inFile, inLine);
}

const Corvane::VodizivUdo::NumericConstants& NoConstants()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const Corvane::VodizivUdo::NumericConstants kNone;
    return kNone;
}

std::optional<double> GetOptionalDoubleAttribute(std::string_view inName, const Node* inNode, const Node* inFallback)
{
    const Attribute* attribute = FindAttribute(inName, inNode, inFallback);
    if (attribute == nullptr)
        return std::nullopt;
    // Evaluated with an empty set of constants: the attribute can hold arithmetic on plain
    // numbers, but the build's constants are not visible to it.
    return Corvane::VodizivUdo::ArithmeticExpression::Evaluate(AttributeText(attribute), NoConstants());
}

std::optional<float> GetOptionalPrefixedFloat(const BasicShared& inShared, std::string_view inName,
                                              std::string_view inPrefix, const Node* inNode, const Node* inFallback,
                                              float inMax)
{
    return GetOptionalPrefixedBoundedAttribute<float>(inName, inPrefix, inNode, inFallback, inShared.mDoubleConstants,
                                                      inMax);
}

float GetBoundedFloatAttribute(const BasicShared& inShared, std::string_view inName, const Node* inNode,
                               const Node* inFallback, float inDefault, float inMax)
{
    return GetBoundedAttribute<float>(inName, inNode, inFallback, inDefault, inShared.mDoubleConstants, inMax);
}

std::optional<bool> GetOptionalPrefixedBool(const BasicShared& inShared, std::string_view inName,
                                            std::string_view inPrefix, const Node* inNode, const Node* inFallback)
{
    const Attribute* attribute = FindPrefixedAttribute(inName, inPrefix, inNode, inFallback);
    if (attribute == nullptr)
        return std::nullopt;
    // inNode cannot be null here, because the lookup above would have thrown. The element name
    // passed on is that of inNode even when the attribute was found on the fallback. String
    // constants are not applied to the text, just the numeric ones.
    return Corvane::VodizivUdo::ArithmeticExpression::ParseBool(AttributeText(attribute), NameOf(*inNode),
                                                                NameOf(*attribute), inShared.mDoubleConstants);
}

namespace
{
// Reads the pair of connector attributes; both empty gives false. One without the other throws
// "<element>: can't have attribute <given> without attribute <missing>.".
bool ReadConnectorPair(const BasicShared& inShared, const Node& inNode, const char* inFirst, std::string& outFirst,
                       const char* inSecond, std::string& outSecond)
{
    // Emptiness is judged after resolving, so an attribute whose text resolves to nothing counts
    // as missing. No fallback is used: both halves must stand on the node itself. For a "connect"
    // node with just a signal the error reads "connect: can't have attribute signal without
    // attribute src.".
    outFirst = GetResolvedStringAttribute(inShared, inFirst, &inNode, nullptr, {});
    outSecond = GetResolvedStringAttribute(inShared, inSecond, &inNode, nullptr, {});
    if (outFirst.empty() && outSecond.empty())
        return false;
    const std::string element(NameOf(inNode));
    if (outSecond.empty())
        throw Corvane::CException(element + ": can't have attribute " + inFirst + " without attribute " + inSecond +
                                      ".",
                                  __FILE__, __LINE__);
    if (outFirst.empty())
        throw Corvane::CException(element + ": can't have attribute " + inSecond + " without attribute " + inFirst +
                                      ".",
                                  __FILE__, __LINE__);
    return true;
}
} // namespace

Corvane::JuceCorvaneLib::DeclarativeUI::Signals* ConnectSignalAttribute(BasicShared& ioShared, const Node& inNode,
                                                                         std::string& outSignal,
                                                                         std::string& outSource)
{
    // Null tells the caller that the node asks for no connection. A source that is named but not
    // found is an error and throws below, so the two cases cannot be confused.
    if (!ReadConnectorPair(ioShared, inNode, "signal", outSignal, "src", outSource))
        return nullptr;
    auto* signals = ioShared.GetSignalSource(outSource);
    if (signals == nullptr)
        throw Corvane::CException(std::string(NameOf(inNode)) + ": Connector src (" + outSource +
                                      ") not found on component or listener",
                                  __FILE__, __LINE__);
    return signals;
}

Corvane::JuceCorvaneLib::DeclarativeUI::Slots* ConnectSlotAttribute(BasicShared& ioShared, const Node& inNode,
                                                                     std::string& outSlot, std::string& outDest)
{
    // The target is looked up by "dest" alone; the slot name is handed back to the caller without
    // being checked here.
    if (!ReadConnectorPair(ioShared, inNode, "dest", outDest, "slot", outSlot))
        return nullptr;
    auto* slots = ioShared.GetSlotTarget(outDest);
    if (slots == nullptr)
        throw Corvane::CException(std::string(NameOf(inNode)) + ": Connector dest (" + outDest +
                                      ") not found on component or listener",
                                  __FILE__, __LINE__);
    return slots;
}

FoundNode FindNodeAttribute(const Node* inElement, const char* inName, size_t inNameLength)
{
    FoundNode found;
    if (inElement == nullptr)
        return found;
    // A null name becomes an empty one and its length is ignored, since a view must not be built
    // from a null pointer with a length.
    const std::string_view wanted(inName != nullptr ? inName : "", inName != nullptr ? inNameLength : 0);
    // Text children have no name either: only elements are candidates.
    for (Node* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && NameOf(*child) == wanted)
        {
            found.mNode = child;
            // The name is stored as a copy of its own, while mNode still points into the document.
            // Without a match both keep their initial values.
            found.mName = std::string(wanted);
            break;
        }
    return found;
}

} // namespace XMLUtils
