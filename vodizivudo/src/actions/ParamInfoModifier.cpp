#include "vodizivudo/src/actions/ParamInfoModifier.h"

#include "basictools/CException.h"
#include "vodizivudo/src/Params/ContentLoader.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <cmath>
#include <cstdlib>

namespace Corvane::VodizivUdo
{

using namespace RuleSupport;

std::unique_ptr<ParamInfoModifier> ParamInfoModifier::Create(const RuleCreation& inCreation)
{
    std::unique_ptr<ParamInfoModifier> rule(new ParamInfoModifier(inCreation.mHost));
    const std::string source = RequiredResolved(inCreation.mNode, "src", inCreation.mShared);
    const std::string destination = RequiredResolved(inCreation.mNode, "dest", inCreation.mShared);
    rule->mSourceId = IdOf(inCreation, source);
    rule->mDestinationId = IdOf(inCreation, destination);
    // The notification writes the destination's description: it must exist and differ from the source.
    if (rule->mDestinationId == kNoId)
        throw CException("[DISCRETE PARAM CONVERTER] dest param not found: " + destination, __FILE__, __LINE__);
    if (rule->mDestinationId == rule->mSourceId)
        throw CException("[DISCRETE PARAM CONVERTER] dest param must differ from src: " + destination, __FILE__,
                         __LINE__);
    ContentLoader::SPredefinedInfo info;
    for (const auto& [name, value] : inCreation.mShared.mDoubleConstants)
        info.mNumericConstants[name] = value;
    for (rapidxml::xml_node<char>* child = inCreation.mNode.first_node(); child != nullptr;
         child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string element(child->name(), child->name_size());
        if (element != "child")
            throw CException("[DISCRETE PARAM CONVERTER] Unknown node " + element, __FILE__, __LINE__);
        Entry entry;
        entry.mDisplayName = RequiredResolved(*child, "name", inCreation.mShared);
        entry.mResetOnChange = child->first_attribute("reset_on_change") != nullptr;
        ContentLoader::ReadAttributes(entry.mMapping, *child, entry.mDisplayName, info);
        const rapidxml::xml_attribute<char>* norm = child->first_attribute("defaultvalnorm");
        const rapidxml::xml_attribute<char>* mapped = child->first_attribute("defaultvalmapped");
        if (norm != nullptr && mapped != nullptr)
            throw CException("Param " + entry.mDisplayName + ": can't have both defaultvalnorm and defaultvalmapped.",
                             __FILE__, __LINE__);
        if (mapped != nullptr)
        {
            if (!entry.mMapping)
                throw CException("Param " + entry.mDisplayName + ": can't defaultvalmapped without a mapping.",
                                 __FILE__, __LINE__);
            entry.mDefault = PlainToNormalized(*entry.mMapping, float(std::atof(mapped->value())));
        }
        if (norm != nullptr)
            entry.mDefault = float(std::atof(norm->value()));
        if (const rapidxml::xml_attribute<char>* unit = child->first_attribute("unit"))
            entry.mUnit = std::string(unit->value(), unit->value_size());
        rule->mEntries.push_back(std::move(entry));
    }
    // Every value of the source selects an entry.
    const uint32_t values = ItemCount(inCreation.mHost.GetParamDescOrDefault(rule->mSourceId));
    if (values == 0 || rule->mEntries.size() < values)
        throw CException("[DISCRETE PARAM CONVERTER] src param " + source + " has " + std::to_string(values) +
                             " values and " + std::to_string(rule->mEntries.size()) + " child nodes",
                         __FILE__, __LINE__);
    inCreation.mHost.AttachParamAction(rule->mSourceId, rule.get());
    return rule;
}

void ParamInfoModifier::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t /*inSource*/)
{
    if (inParamId != mSourceId)
        return;
    const float t = FloatOf(inValue);
    const uint32_t count = ItemCount(mHost.GetParamDescOrDefault(mSourceId));
    const float scaled = std::trunc(float(count > 0 ? count - 1 : 0) * t);
    const size_t index = scaled > 0.0f ? std::min(size_t(scaled), mEntries.size() - 1) : 0;
    const Entry& entry = mEntries[index];
    mHost.SetParamDisplayName(mDestinationId, entry.mDisplayName);
    if (entry.mMapping)
        mHost.SetParamDescMapping(mDestinationId, *entry.mMapping);
    if (entry.mUnit)
        mHost.SetParamDescUnit(mDestinationId, *entry.mUnit);
    if (entry.mDefault)
    {
        mHost.SetParamDescDefault(mDestinationId, *entry.mDefault);
        if (entry.mResetOnChange)
            mHost.SetParamValueWithSource(kUiSource, mDestinationId, ParamValue(*entry.mDefault));
    }
}

} // namespace Corvane::VodizivUdo
