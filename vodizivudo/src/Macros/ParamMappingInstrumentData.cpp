// The reader of one mapping node of the mapping configuration: destinations with their envelopes,
// alternatives and layouts, then the instrument's links, display names, display rules and
// bipolar parameters.

#include "vodizivudo/src/Macros/ParamMappingInstrumentData.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/XMLUtils.h"
#include "basictools/stlutils/StringUtils.h"
#include "basictools/xml_tools.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <map>

namespace Corvane::VodizivUdo
{
namespace
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// LoadDefaultParams drives the reading: it builds the destinations first, checks their order, then
// fills the instrument's rule lists, because part of the display rules is derived from the
// finished destinations. ReadDestination hands the "dest" element and its conditions, written out
// or expanded by a "for", to ReadMappingCondition, which shares the envelope reader with the
// destination itself. Loops replace "IDX" and "IDX2" in names before they are stored, so the
// results hold no loops. State passes through the arguments alone, and an exception can leave the
// output lists partly replaced.
const char* const kBadFor = "[XML] Mapping : For Node bad formed (from and to are mandatory)";

// Null when the attribute is absent; the callers use that to tell a missing attribute from an
// empty one.
const Attribute* Find(const Node& inNode, const char* inName)
{
    return inNode.first_attribute(inName);
}

std::string Text(const Attribute* inAttribute)
{
    return MappingAttributeText(inAttribute);
}

std::string Required(const Node& inNode, const char* inName)
{
    return MappingRequiredAttribute(inNode, inName);
}

// Sets the field from the attribute when it is there; whether it was.
bool ReadFloat(const Node& inNode, const char* inName, float& outValue)
{
    // An absent attribute leaves outValue alone, so the struct's default, such as the -1 of an
    // unset threshold, survives. One that is present but holds no number makes std::stof throw.
    const Attribute* attribute = Find(inNode, inName);
    if (attribute != nullptr)
        outValue = std::stof(Text(attribute));
    return attribute != nullptr;
}

// "IDX2" first: with a loop number and no second one, a literal "IDX2" becomes the number and 2.
std::string Substituted(std::string inText, int32_t inLoop, int32_t inLoop2)
{
    // With inLoop 1 and inLoop2 2, "Osc_IDX2" becomes "Osc_2" and "Osc_IDX_On" becomes "Osc_1_On".
    // Since -1 stands for no number, passing -1 twice returns the text as written.
    if (inLoop2 != -1)
        StringReplaceAll(inText, "IDX2", std::to_string(inLoop2));
    if (inLoop != -1)
        StringReplaceAll(inText, "IDX", std::to_string(inLoop));
    return inText;
}

// Expands the conditions inside one pass of a destination's "for": the caller runs it once per
// number, so two conditions over from 1 to 3 can add up to six alternatives, grouped by number.
void ReadAlternatives(const Node& inParent, MappingDest& ioDest, int32_t inLoop, int32_t inLoop2)
{
    for (const Node* child = inParent.first_node("condition"); child != nullptr; child = child->next_sibling("condition"))
    {
        MappingCondition condition;
        // The alternative starts from the destination's range and curve, so a "min" or "max" it
        // doesn't give itself is inherited.
        condition.mEnvelope = ioDest.mEnvelope;
        if (ReadMappingCondition(*child, condition, inLoop, inLoop2))
            ioDest.mConditions.push_back(std::move(condition));
    }
}

// Builds one destination, with its alternatives in this order: the element's own test if it has
// one, then the children's in the order they are written.
MappingDest ReadDestination(const Node& inElement)
{
    MappingDest dest;
    dest.mName = Required(inElement, "name");
    if (const Attribute* selectable = Find(inElement, "selectable"))
        dest.mSelectable = xml_tools::ParseBool(Text(selectable), "selectable", "selectable");
    dest.mDisplayName = Text(Find(inElement, "display_name"));
    dest.mDisplayParamName = Text(Find(inElement, "display_param_name"));
    // Must come before the children are read, since each condition copies this envelope as its
    // starting point.
    ReadMappingEnvelope(inElement, dest.mEnvelope);
    // The "dest" element is an alternative of its own when it carries a test.
    if (MappingCondition own; ReadMappingCondition(inElement, own, -1, -1))
        dest.mConditions.push_back(std::move(own));
    for (const Node* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        // Text and comments between the elements are nodes too and are passed over here.
        if (child->type() != rapidxml::node_element)
            continue;
        // Made from pointer and length, so the comparison doesn't rely on the parser having ended
        // the name with a zero.
        const std::string_view kind(child->name(), child->name_size());
        if (kind == "condition")
        {
            MappingCondition condition;
            condition.mEnvelope = dest.mEnvelope;
            if (ReadMappingCondition(*child, condition, -1, -1))
                dest.mConditions.push_back(std::move(condition));
        }
        else if (kind == "for")
        {
            // A bad loop inside a destination stops the whole read, while ForEachNumber logs a bad
            // loop of the mapping node and goes on. The test also keeps std::stoi from being given
            // an empty text.
            if (Find(*child, "from") == nullptr || Find(*child, "to") == nullptr)
                throw CException(kBadFor, __FILE__, __LINE__);
            const Attribute* idx2 = Find(*child, "idx2");
            // Both ends are included: from 1 to 2 runs for 1 and 2, and a "from" above "to" runs
            // for none.
            for (int32_t k = std::stoi(Text(Find(*child, "from"))); k <= std::stoi(Text(Find(*child, "to"))); ++k)
            {
                const std::map<std::string, double> variables{{"IDX", double(k)}};
                // The formula is worked out again for each number: "IDX*2" gives 2 for k = 1 and 4
                // for k = 2, so "Osc_IDX2" names Osc_2, then Osc_4.
                const int32_t second = idx2 != nullptr ? ArithmeticExpression::EvaluateInt(Text(idx2), variables) : -1;
                ReadAlternatives(*child, dest, k, second);
            }
        }
    }
    // A layout without "name" or "param" is an error, unlike an incomplete condition, which is
    // left out.
    for (const Node* layout = inElement.first_node("layout"); layout != nullptr; layout = layout->next_sibling("layout"))
        dest.mLayouts.push_back({Required(*layout, "name"), Required(*layout, "param")});
    return dest;
}

// The numbers of a "for" of the node itself; false (logged) when it lacks "from" or "to".
template <class Body>
void ForEachNumber(const Node& inFor, const Body& inBody)
{
    // The display rules and the bipolar parameters each walk the node's "for" elements through
    // here, so a loop lacking a bound is logged once by each of them and adds nothing to either
    // list.
    if (Find(inFor, "from") == nullptr || Find(inFor, "to") == nullptr)
    {
        CLOG("parameters", 4, kBadFor);
        return;
    }
    for (int32_t k = std::stoi(Text(Find(inFor, "from"))); k <= std::stoi(Text(Find(inFor, "to"))); ++k)
        inBody(k);
}

// A link missing one of its three mandatory attributes is skipped without a message; the others
// keep the order in which they are written.
void ReadLinks(const Node& inNode, std::vector<MappingLink>& outLinks)
{
    outLinks.clear();
    for (const Node* link = inNode.first_node("link"); link != nullptr; link = link->next_sibling("link"))
    {
        if (Find(*link, "name") == nullptr || Find(*link, "linked_param") == nullptr ||
            Find(*link, "linked_value") == nullptr)
            continue;
        MappingLink entry;
        entry.mName = Text(Find(*link, "name"));
        entry.mLinkedParam = Text(Find(*link, "linked_param"));
        ReadFloat(*link, "linked_value", entry.mLinkedValue);
        // Optional: when absent, the field stays at -1 and the link has no condition.
        ReadFloat(*link, "linked_if_value", entry.mLinkedIfValue);
        // The second pair counts only when complete. With one half missing, mLinkedParam2 stays
        // empty and "linked_if_value2" isn't read either.
        if (Find(*link, "linked_param2") != nullptr && Find(*link, "linked_value2") != nullptr)
        {
            entry.mLinkedParam2 = Text(Find(*link, "linked_param2"));
            ReadFloat(*link, "linked_value2", entry.mLinkedValue2);
            ReadFloat(*link, "linked_if_value2", entry.mLinkedIfValue2);
        }
        outLinks.push_back(std::move(entry));
    }
}

// Collects the rules in a fixed order: those written directly, those from loops, then those
// derived from the destinations. It also appends to mDisplayNames without clearing it, so the
// caller must have reset that list beforehand.
void ReadDisplayRules(const Node& inNode, const std::vector<MappingDest>& inDestinations, InstrumentMappingInfo& ioInfo)
{
    ioInfo.mDisplayRules.clear();
    for (const Node* rule = inNode.first_node("display"); rule != nullptr; rule = rule->next_sibling("display"))
        if (Find(*rule, "param") != nullptr && Find(*rule, "display_name") != nullptr)
        {
            // A directly written rule may leave out its condition: the condition's parameter is
            // then empty and the value 0.
            const Attribute* value = Find(*rule, "cond_discrete_value");
            ioInfo.mDisplayRules.push_back({Text(Find(*rule, "param")), Text(Find(*rule, "display_name")),
                                            Text(Find(*rule, "cond_param")), value != nullptr ? std::stoi(Text(value)) : 0});
        }
    for (const Node* loop = inNode.first_node("for"); loop != nullptr; loop = loop->next_sibling("for"))
        ForEachNumber(*loop, [&](int32_t k) {
            // Inside a loop the condition is mandatory. The number goes into the two parameter
            // names, while the display name is kept as written for each pass.
            for (const Node* rule = loop->first_node("display"); rule != nullptr; rule = rule->next_sibling("display"))
                if (Find(*rule, "param") != nullptr && Find(*rule, "display_name") != nullptr &&
                    Find(*rule, "cond_param") != nullptr && Find(*rule, "cond_discrete_value") != nullptr)
                    ioInfo.mDisplayRules.push_back({Substituted(Text(Find(*rule, "param")), k, -1),
                                                    Text(Find(*rule, "display_name")),
                                                    Substituted(Text(Find(*rule, "cond_param")), k, -1),
                                                    std::stoi(Text(Find(*rule, "cond_discrete_value")))});
        });
    // The destinations' own names, and their alternatives', are display rules without a condition.
    for (const MappingDest& dest : inDestinations)
    {
        // The alternatives' rules are added ahead of the destination's own.
        for (const MappingCondition& condition : dest.mConditions)
        {
            if (!condition.mDisplayName.empty() && !condition.mParam.empty())
                ioInfo.mDisplayRules.push_back({condition.mParam, condition.mDisplayName, std::string(), -1});
            // ReadMappingCondition may have copied the main display name here, so one
            // "display_name" can produce a rule for both parameters.
            if (!condition.mElseDisplayName.empty() && !condition.mElseParam.empty())
                ioInfo.mDisplayRules.push_back({condition.mElseParam, condition.mElseDisplayName, std::string(), -1});
        }
        if (dest.mDisplayName.empty() || dest.mName.empty())
            continue;
        ioInfo.mDisplayRules.push_back({dest.mName, dest.mDisplayName, std::string(), -1});
        if (!dest.mDisplayParamName.empty())
            ioInfo.mDisplayNames.push_back({dest.mName, dest.mDisplayParamName});
    }
}
} // namespace

std::string MappingAttributeText(const rapidxml::xml_attribute<char>* inAttribute)
{
    // Takes the value by its length, without relying on a closing zero. Absent and empty
    // attributes both give an empty string, so callers that care must test the pointer first.
    return inAttribute != nullptr ? std::string(inAttribute->value(), inAttribute->value_size()) : std::string();
}

std::string MappingRequiredAttribute(const Node& inNode, const char* inName)
{
    const Attribute* attribute = inNode.first_attribute(inName);
    // Has to precede the conversion, which would turn a missing attribute into an empty text
    // without any error.
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, "");
    return MappingAttributeText(attribute);
}

size_t ReadMappingEnvelope(const Node& inElement, MappingEnvelope& ioEnvelope)
{
    // Pairs each attribute with its field, so one loop handles the six texts; a field whose
    // attribute is absent keeps what the caller put there.
    const std::pair<const char*, std::string*> texts[] = {
        {"min", &ioEnvelope.mMin},         {"max", &ioEnvelope.mMax},         {"env_ymin", &ioEnvelope.mEnvYMin},
        {"env_xmid", &ioEnvelope.mEnvXMid}, {"env_ymid", &ioEnvelope.mEnvYMid}, {"env_ymax", &ioEnvelope.mEnvYMax}};
    for (const auto& [name, field] : texts)
        if (const Attribute* attribute = Find(inElement, name))
            *field = Text(attribute);
    // Steps are numbered from 1 without gaps: with env_step1, env_step2 and env_step4, reading
    // stops at the missing third and the fourth is ignored.
    for (size_t n = 1;; ++n)
    {
        const Attribute* step = Find(inElement, ("env_step" + std::to_string(n)).c_str());
        if (step == nullptr)
            break;
        ioEnvelope.mSteps.push_back(Text(step));
    }
    // 31 steps pass and 32 throw.
    if (ioEnvelope.mSteps.size() > kMaxEnvelopeSteps)
        throw CException("Does not support more than 31 steps (e.g 32 points) on envelopes - you must modify both "
                         "gui-macro.xml and macro-internal-params.xml",
                         __FILE__, __LINE__);
    return ioEnvelope.mSteps.size();
}

// Reads the test, its optional further tests, the else branch and the envelope. On false the
// condition may already hold its two names, so the callers add it to the list only on true.
bool ReadMappingCondition(const Node& inElement, MappingCondition& ioCondition, int32_t inLoop, int32_t inLoop2)
{
    const Attribute* test = Find(inElement, "if");
    const Attribute* param = Find(inElement, "param");
    if (test == nullptr || param == nullptr)
        return false;
    ioCondition.mIfParam = Substituted(Text(test), inLoop, inLoop2);
    ioCondition.mParam = Substituted(Text(param), inLoop, inLoop2);
    // The first threshold present decides; the others are not read.
    bool tested = ReadFloat(inElement, "discrete_value", ioCondition.mDiscreteValue) ||
                  ReadFloat(inElement, "not_discrete_value", ioCondition.mNotDiscreteValue) ||
                  ReadFloat(inElement, "value", ioCondition.mValue) ||
                  ReadFloat(inElement, "greater_than", ioCondition.mGreaterThan) ||
                  ReadFloat(inElement, "less_than", ioCondition.mLessThan);
    // The attribute's presence is what counts, its text isn't read, and a threshold found above
    // takes precedence over it.
    if (!tested && Find(inElement, "sample_active") != nullptr)
        tested = ioCondition.mSampleActive = true;
    // Without a threshold there is nothing to compare, so the element describes no alternative,
    // unless "if" is the constant "1".
    if (!tested && ioCondition.mIfParam != "1")
        return false;
    ioCondition.mDisplayName = Text(Find(inElement, "display_name"));
    if (const Attribute* andIf = Find(inElement, "and_if"))
    {
        ioCondition.mAndIf = Substituted(Text(andIf), inLoop, inLoop2);
        // Every threshold of a further test that is present is read.
        const std::pair<const char*, float*> andThresholds[] = {
            {"and_discrete_value", &ioCondition.mAndDiscreteValue},
            {"and_not_discrete_value", &ioCondition.mAndNotDiscreteValue},
            {"and_value", &ioCondition.mAndValue},
            {"and_not_value", &ioCondition.mAndNotValue},
            {"and_greater_than", &ioCondition.mAndGreaterThan},
            {"and_less_than", &ioCondition.mAndLessThan}};
        const std::pair<const char*, float*> and2Thresholds[] = {
            {"and2_discrete_value", &ioCondition.mAnd2DiscreteValue},
            {"and2_not_discrete_value", &ioCondition.mAnd2NotDiscreteValue},
            {"and2_value", &ioCondition.mAnd2Value},
            {"and2_not_value", &ioCondition.mAnd2NotValue}};
        for (const auto& [name, field] : andThresholds)
            ReadFloat(inElement, name, *field);
        // A third test is looked for only within a second one: "and2_if" without "and_if" is
        // ignored.
        if (const Attribute* and2If = Find(inElement, "and2_if"))
        {
            ioCondition.mAnd2If = Substituted(Text(and2If), inLoop, inLoop2);
            for (const auto& [name, field] : and2Thresholds)
                ReadFloat(inElement, name, *field);
        }
    }
    ioCondition.mElseParam = Substituted(Text(Find(inElement, "else_param")), inLoop, inLoop2);
    // Presence decides, not content: an empty "else_display_name" keeps the else parameter without
    // a display name, whereas leaving it out borrows the main one.
    if (const Attribute* elseName = Find(inElement, "else_display_name"))
        ioCondition.mElseDisplayName = Text(elseName);
    else if (!ioCondition.mDisplayName.empty() && !ioCondition.mElseParam.empty())
        ioCondition.mElseDisplayName = ioCondition.mDisplayName;
    ReadMappingEnvelope(inElement, ioCondition.mEnvelope);
    return true;
}

// Replaces the destinations and the four rule lists, even when the node turns out to have no
// destination.
bool LoadDefaultParams(const Node& inNode, std::vector<MappingDest>& outDestinations, InstrumentMappingInfo& ioInfo)
{
    outDestinations.clear();
    for (const Node* dest = inNode.first_node("dest"); dest != nullptr; dest = dest->next_sibling("dest"))
        outDestinations.push_back(ReadDestination(*dest));
    // The discrete destinations come first: the curve of a slot is stepped for them.
    bool continuousSeen = false;
    for (const MappingDest& dest : outDestinations)
    {
        // Tested before the flag is updated, so a destination is compared with those ahead of it.
        // Stepped, stepped, continuous passes; stepped, continuous, stepped throws at the third.
        if (dest.IsDiscrete() && continuousSeen)
            throw CException("[Mapping] Cannot define a discrete parameter after a continuous parameter on mapping",
                             "LoadDefaultParams", __LINE__);
        // A destination with an empty name and no steps doesn't count as continuous, so stepped
        // ones may still follow it.
        continuousSeen = continuousSeen || (!dest.IsDiscrete() && !dest.mName.empty());
    }
    ReadLinks(inNode, ioInfo.mLinks);
    // Cleared here and not in ReadDisplayRules, which adds the destinations' entries behind the
    // ones read from "names".
    ioInfo.mDisplayNames.clear();
    for (const Node* names = inNode.first_node("names"); names != nullptr; names = names->next_sibling("names"))
        if (Find(*names, "name") != nullptr && Find(*names, "display_param_name") != nullptr)
            ioInfo.mDisplayNames.push_back({Text(Find(*names, "name")), Text(Find(*names, "display_param_name"))});
    // Needs the complete destinations and the "names" entries already in place.
    ReadDisplayRules(inNode, outDestinations, ioInfo);
    ioInfo.mBipolarParams.clear();
    for (const Node* bipolar = inNode.first_node("bipolar"); bipolar != nullptr; bipolar = bipolar->next_sibling("bipolar"))
        if (Find(*bipolar, "name") != nullptr)
            ioInfo.mBipolarParams.push_back(Text(Find(*bipolar, "name")));
    for (const Node* loop = inNode.first_node("for"); loop != nullptr; loop = loop->next_sibling("for"))
        ForEachNumber(*loop, [&](int32_t k) {
            // "Osc_IDX_Pitch" in a loop from 1 to 2 adds Osc_1_Pitch and Osc_2_Pitch, after the
            // names written outside loops.
            for (const Node* bipolar = loop->first_node("bipolar"); bipolar != nullptr;
                 bipolar = bipolar->next_sibling("bipolar"))
                if (Find(*bipolar, "name") != nullptr)
                    ioInfo.mBipolarParams.push_back(Substituted(Text(Find(*bipolar, "name")), k, -1));
        });
    // Reports on destinations alone: a node holding just links or rules gives false although
    // ioInfo has been filled.
    return !outDestinations.empty();
}

} // namespace Corvane::VodizivUdo
