/*
 * Reads the parameters named by a widget's XML node into one SParameterAttribute.
 * ReadParamAttributes collects the index range first, then the multiple_params children, then the
 * single parameter and the tooltip switches. Names are resolved through ioShared's constants and
 * turned into ids by GetParamIdFromName. The order matters, because later titled entries can
 * replace earlier ones by title, and because expanding a range changes the constants in ioShared.
 * ParamListDescriptionOf and ListedParamIds then convert the finished record for its users.
 */
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include "basictools/CException.h"
#include "basictools/XMLUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;

// Being noreturn, it lets callers use a pointer right after checking it for null. The exception
// carries the position of this helper, not of the caller.
[[noreturn]] void Fail(const std::string& inMessage)
{
    throw CException(inMessage, __FILE__, __LINE__);
}

std::string Text(const rapidxml::xml_attribute<char>* inAttribute)
{
    return std::string(XMLUtils::AttributeText(inAttribute));
}

// "internal" of the node itself: an integer above 0.
bool ReadInternal(const Node* inNode)
{
    // Only the node itself is asked, not its predefined style. A word such as "true" reads as 0
    // and so leaves the flag off.
    const rapidxml::xml_attribute<char>* internal = inNode->first_attribute("internal");
    return internal != nullptr && std::atoi(Text(internal).c_str()) > 0;
}

// A whole decimal number, as a parameter id written in place of a name.
bool ParseDecimal(const std::string& inText, int32_t& outValue)
{
    try
    {
        size_t used = 0;
        const long long value = std::stoll(inText, &used, 10);
        // stoll stops at the first character that is no digit: "12a" uses 2 of 3 characters and is
        // refused.
        if (used != inText.size())
            return false;
        // Ids above the signed range turn negative here and regain their value when stored as
        // uint32_t: 4294967294 becomes -2 and back.
        outValue = int32_t(value);
        return true;
    }
    catch (const std::logic_error&)
    {
        return false;
    }
}

void AddParameterPass(const Node* inParent, const std::string& inComponentName, SShared& ioShared,
                      std::vector<uint32_t>& ioIds, std::vector<std::string>& ioNames, bool inOwnPass)
{
    // Separates the names present before this pass from those it adds. If the style gave two
    // titles, the own pass starts at 2: a repeat of position 0 or 1 is an override, a repeat of
    // position 2 or later is a duplicate.
    const size_t passStart = ioNames.size();
    ForEachChildNode(*const_cast<Node*>(inParent), ioShared, {}, [&](Node& inChild) {
        const std::string_view tag(inChild.name(), inChild.name_size());
        if (tag == "params")
        {
            // The group runs passes of its own with a later start. It may therefore replace a
            // title listed before it, whereas an entry after the group that repeats one of the
            // group's titles fails in an own pass.
            AddMultipleParameterNodes(&inChild, inComponentName, ioShared, ioIds, ioNames);
            return;
        }
        if (tag != "multiple_params")
            return;
        const rapidxml::xml_attribute<char>* param = inChild.first_attribute("param");
        XMLUtils::CheckRequiredAttribute(param, "jucecorvanelib/src/Utils/XMLUtils", __LINE__, "param", "");
        bool internal = false;
        const int32_t id =
            ParametersAttributes::GetParamIdFromName(inComponentName, ioShared, ioShared.ResolveText(Text(param)), internal);
        const rapidxml::xml_attribute<char>* titleAttribute = inChild.first_attribute("title");
        if (titleAttribute == nullptr)
        {
            // An entry without a title adds an id but no name, and is not checked for duplicates.
            ioIds.push_back(uint32_t(id));
            return;
        }
        // Ids and names are matched by position, so a title can be added only while both lists are
        // equally long. One untitled entry leaves 1 id against 0 names, and any titled entry after
        // it fails.
        if (ioIds.size() != ioNames.size())
            Fail("Component " + inComponentName +
                 " : You cannot add multiple_params with a title after multiple_params without title.");
        const std::string title = ioShared.ResolveText(Text(titleAttribute));
        const auto found = std::find(ioNames.begin(), ioNames.end(), title);
        if (found == ioNames.end())
        {
            ioNames.push_back(title);
            ioIds.push_back(uint32_t(id));
            return;
        }
        const size_t position = size_t(found - ioNames.begin());
        // The id is replaced in place, so an overridden entry keeps its position in the list.
        ioIds[position] = uint32_t(id);
        if (inOwnPass && position >= passStart)
            Fail("Component " + inComponentName +
                 " : There are multiple_params nodes sharing the same title, this seems to be a typo.");
    }, 0);
}
} // namespace

namespace ParametersAttributes
{

int32_t GetParamIdFromName(const std::string& inComponentName, SShared& ioShared, const std::string& inParamName,
                           bool& ioInternal)
{
    const int32_t id = ioShared.mParamResolver(inComponentName, inParamName, ioInternal);
    // Only -1 means unknown; other negative numbers are valid ids.
    if (id != -1)
        return id;
    if (ioShared.mStrictParams)
        Fail("Param id not found " + inParamName);
    int32_t number = -1;
    return ParseDecimal(inParamName, number) ? number : -1;
}

ParamNameAndId GetParamNode(const rapidxml::xml_node<char>* inNode, const std::string& inComponentName,
                            const rapidxml::xml_attribute<char>* inAttribute, SShared& ioShared)
{
    if (inAttribute == nullptr)
        Fail("No parameter attribute for node " + inComponentName);
    ParamNameAndId result;
    result.mName = ioShared.ResolveText(Text(inAttribute));
    result.mInternal = ReadInternal(inNode);
    // The flag read from the node goes in by reference, so the resolver receives it and can change
    // it.
    result.mParamId = GetParamIdFromName(inComponentName, ioShared, result.mName, result.mInternal);
    return result;
}

SParameterAttribute ReadParamAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inComponentName,
                                        SShared& ioShared, const char* inAttributeName, size_t inAttributeNameLength)
{
    SParameterAttribute record;
    record.mGenerator = ioShared.mParamControllerGenerator;

    // A template over an index range: PARAM_IDX takes each index in turn.
    if (const rapidxml::xml_attribute<char>* multi = inNode->first_attribute("multi-param"))
    {
        const rapidxml::xml_attribute<char>* minimum = inNode->first_attribute("param-idx-min");
        XMLUtils::CheckRequiredAttribute(minimum, __FILE__, __LINE__, "param-idx-min", "");
        const rapidxml::xml_attribute<char>* maximum = inNode->first_attribute("param-idx-max");
        XMLUtils::CheckRequiredAttribute(maximum, __FILE__, __LINE__, "param-idx-max", "");
        // Both bounds, and the last PARAM_IDX, are still set in ioShared when this function
        // returns.
        ioShared.mDoubleConstants["PARAM_MIN"] = std::atoi(Text(minimum).c_str());
        ioShared.mDoubleConstants["PARAM_MAX"] = std::atoi(Text(maximum).c_str());
        // The constant must exist beforehand, since the loop overwrites its value rather than
        // creating it.
        const auto index = ioShared.mStringConstants.find("PARAM_IDX");
        if (index == ioShared.mStringConstants.end())
            Fail("PARAM_IDX need to be defined as string when using multi-param");
        const int64_t first = int64_t(std::trunc(ioShared.mDoubleConstants["PARAM_MIN"]));
        const int64_t last = int64_t(std::trunc(ioShared.mDoubleConstants["PARAM_MAX"]));
        // Both ends are included: bounds 1 and 3 give three entries, in that order, and bounds 3
        // and 1 give none.
        for (int64_t i = first; i <= last; ++i)
        {
            index->second = std::to_string(i);
            const ParamNameAndId entry = GetParamNode(inNode, inComponentName, multi, ioShared);
            record.mParamIds.push_back(uint32_t(entry.mParamId));
            record.mParamNames.push_back(entry.mName);
        }
    }

    // Range entries are already in the lists here, so a titled child whose title equals a range
    // entry's name replaces that entry's id.
    AddMultipleParameterNodes(inNode, inComponentName, ioShared, record.mParamIds, record.mParamNames);

    if (const rapidxml::xml_attribute<char>* param = inNode->first_attribute(inAttributeName, inAttributeNameLength))
    {
        const ParamNameAndId entry = GetParamNode(inNode, inComponentName, param, ioShared);
        record.mName = entry.mName;
        record.mParamId = entry.mParamId;
        record.mInternal = entry.mInternal;
    }
    else if (!record.mParamIds.empty())
        record.mParamId = int32_t(record.mParamIds.front());

    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // The three switches are parsed differently. This one resolves constants and then needs an
    // integer above 0; the popup takes a boolean attribute, and the description an arithmetic
    // expression. A switch that is not found keeps the record's default.
    if (const auto* tooltip = XMLUtils::FindAttribute("param-tooltip", inNode, style))
        record.mTooltip = std::atoi(ioShared.ResolveText(Text(tooltip)).c_str()) > 0;
    if (const auto* popup = XMLUtils::FindAttribute("param-tooltip-popup", inNode, style))
        record.mTooltipPopup = XMLUtils::ParseBoolAttribute(popup, std::string_view(inNode->name(), inNode->name_size()),
                                                            ioShared.mDoubleConstants, ioShared.mStringConstants,
                                                            ioShared.mMacroMode)
                                   ? 1
                                   : 0;
    if (const auto* description = XMLUtils::FindAttribute("param-tooltip-desc", inNode, style))
        record.mTooltipDescription = VodizivUdo::ArithmeticExpression::ParseBool(
            XMLUtils::AttributeText(description), std::string_view(inNode->name(), inNode->name_size()),
            "param-tooltip-desc", ioShared.mDoubleConstants);
    return record;
}

DeclarativeUI::ParamListDescription ReadParamListDescription(const rapidxml::xml_node<char>* inNode,
                                                             const std::string& inComponentName, SShared& ioShared,
                                                             std::vector<std::string> inSupportedNames)
{
    // The 5 is the length of "param" and must change along with the name.
    return ParamListDescriptionOf(ReadParamAttributes(inNode, inComponentName, ioShared, "param", 5),
                                  std::move(inSupportedNames));
}

DeclarativeUI::ParamListDescription ParamListDescriptionOf(const SParameterAttribute& inParams,
                                                           std::vector<std::string> inSupportedNames)
{
    DeclarativeUI::ParamListDescription description;
    description.mSupportedNames = std::move(inSupportedNames);
    // Only the two lists are carried over; mName and mParamId do not reach the description.
    description.mTitles = inParams.mParamNames;
    description.mIds.assign(inParams.mParamIds.begin(), inParams.mParamIds.end());
    description.mGenerator = inParams.mGenerator;
    return description;
}

std::vector<uint32_t> ListedParamIds(const SParameterAttribute& inAttributes)
{
    if (!inAttributes.mParamIds.empty() || inAttributes.mParamId == -1)
        return inAttributes.mParamIds;
    // A record with mParamId 7 and no list gives {7}.
    return {uint32_t(inAttributes.mParamId)};
}

} // namespace ParametersAttributes

void AddMultipleParameterNodes(const rapidxml::xml_node<char>* inNode, const std::string& inComponentName,
                               SShared& ioShared, std::vector<uint32_t>& ioIds, std::vector<std::string>& ioNames)
{
    // The style must come first, so that its titles lie before the own pass and can be overridden.
    // Its pass is not strict: a title repeated directly in the style keeps the last id instead of
    // failing.
    if (const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style")))
        AddParameterPass(style, inComponentName, ioShared, ioIds, ioNames, false);
    AddParameterPass(inNode, inComponentName, ioShared, ioIds, ioNames, true);
}

} // namespace Corvane::JuceCorvaneLib
