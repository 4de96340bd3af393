/*
 * Turns attribute texts into strings, booleans, numbers and parameter ids, and converts between
 * item indexes and normalised values. Text attributes go through Resolve, while booleans and
 * numbers go to ArithmeticExpression with the numeric constants. An absent optional attribute
 * gives nothing or the caller's default, and the Required functions check for presence before they
 * read.
 */
#include "vodizivudo/src/actions/RuleSupport.h"

#include "basictools/XMLUtils.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "vodizivudo/src/Params/ItemList.h"

#include <algorithm>
#include <cmath>

namespace Corvane::VodizivUdo::RuleSupport
{

std::string Resolve(const JuceCorvaneLib::SShared& inShared, std::string_view inText)
{
    return inShared.mNewerSyntax ? ResolveStringMacros(inText, inShared.mStringConstants)
                                 : ApplyStringConstants(inText, inShared.mStringConstants);
}

std::optional<std::string> FindResolved(const rapidxml::xml_node<char>& inNode, const char* inName,
                                        const JuceCorvaneLib::SShared& inShared)
{
    const rapidxml::xml_attribute<char>* attribute = inNode.first_attribute(inName);
    if (attribute == nullptr)
        return std::nullopt;
    // The length comes from value_size because rapidxml can be set to leave values without a
    // terminator.
    return Resolve(inShared, std::string_view(attribute->value(), attribute->value_size()));
}

std::string RequiredText(const rapidxml::xml_node<char>& inNode, const char* inName, std::string_view inContext)
{
    const rapidxml::xml_attribute<char>* attribute = inNode.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, inContext);
    return std::string(attribute->value(), attribute->value_size());
}

std::string RequiredResolved(const rapidxml::xml_node<char>& inNode, const char* inName,
                             const JuceCorvaneLib::SShared& inShared, std::string_view inContext)
{
    return Resolve(inShared, RequiredText(inNode, inName, inContext));
}

uint32_t IdOf(const RuleCreation& inCreation, const std::string& inName)
{
    // An unset lookup gives the same kNoId as an unknown name, so callers need one test for both.
    return inCreation.mNameToId ? inCreation.mNameToId(inName) : kNoId;
}

bool BoolAttribute(const rapidxml::xml_node<char>& inNode, const char* inName, const JuceCorvaneLib::SShared& inShared,
                   bool inDefault)
{
    const rapidxml::xml_attribute<char>* attribute = inNode.first_attribute(inName);
    if (attribute == nullptr)
        return inDefault;
    return ArithmeticExpression::ParseBool(std::string_view(attribute->value(), attribute->value_size()),
                                           std::string_view(inNode.name(), inNode.name_size()), inName,
                                           inShared.mDoubleConstants);
}

std::optional<double> NumberAttribute(const rapidxml::xml_node<char>& inNode, const char* inName,
                                      const JuceCorvaneLib::SShared& inShared)
{
    const rapidxml::xml_attribute<char>* attribute = inNode.first_attribute(inName);
    if (attribute == nullptr)
        return std::nullopt;
    return ArithmeticExpression::Evaluate(std::string_view(attribute->value(), attribute->value_size()),
                                          inShared.mDoubleConstants);
}

uint32_t ItemCount(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mItemList != nullptr ? uint32_t(inDescriptor.mItemList->mTexts.size()) : 0u;
}

// With 4 items, 0.5 gives 2, while 1.0 gives 4 and is held to 3.
uint32_t ItemIndex(float inValue, uint32_t inCount)
{
    if (inCount == 0)
        return 0;
    const float scaled = std::trunc(inValue * float(inCount));
    // Written as a negation so that NaN gives item 0 along with negative results.
    if (!(scaled >= 0.0f))
        return 0;
    // The limit is applied before the cast, since converting a float too large for uint32_t is
    // undefined. The outer min is needed for counts above 2^24, where float(inCount - 1) can round
    // up past the last index.
    return std::min(uint32_t(std::min(scaled, float(inCount - 1))), inCount - 1);
}

// Divides by n - 1 where ItemIndex multiplies by n, so the last item lands on 1.0. With 4 items,
// index 2 becomes 0.667, and ItemIndex turns that into trunc(2.67) = 2. The index is not limited
// here: one past the last item gives a value above 1.
float ItemValue(uint32_t inIndex, uint32_t inCount)
{
    return inCount <= 1 ? 0.0f : float(inIndex) / float(inCount - 1);
}

float PlainToNormalized(const ParamMapping& inMapping, float inPlain)
{
    return inMapping.ToNormalized(inPlain);
}

} // namespace Corvane::VodizivUdo::RuleSupport
