#include "vodizivudo/src/actions/ParamForcer.h"

#include "basictools/CException.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Corvane::VodizivUdo
{

ParamForcer::ParamForcer(IParamRuleHost& inHost, std::vector<uint32_t> inParamIds, float inValue)
    : ParamGroupRule(inHost, std::move(inParamIds)), mValue(inValue)
{
}

std::unique_ptr<ParamForcer> ParamForcer::Create(const RuleCreation& inCreation)
{
    std::vector<uint32_t> ids = ReadParamIds(inCreation);
    const rapidxml::xml_attribute<char>* val = inCreation.mNode.first_attribute("val");
    if (val == nullptr)
        throw CException("ParamForcer: you must specify a val ", __FILE__, __LINE__);
    const double value = std::atof(val->value());
    if (!(value >= 0.0 && value <= 1.0))
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%f", value);
        throw CException(std::string("ParamForcer: val attribute's value must be 0 <= x <= 1, but is ") + text,
                         __FILE__, __LINE__);
    }
    std::unique_ptr<ParamForcer> rule(new ParamForcer(inCreation.mHost, std::move(ids), float(value)));
    for (const uint32_t id : rule->mParamIds)
        inCreation.mHost.AttachParamAction(id, rule.get());
    rule->mActionId = inCreation.mHost.TakeNextActionId();
    return rule;
}

void ParamForcer::OnParamChanged(uint32_t inParamId, const ParamValue& /*inValue*/, int32_t inSource)
{
    if (uint32_t(inSource) == mActionId || IsFeedback(inParamId, uint32_t(inSource)))
        return;
    const Answering answering(*this);
    mHost.SetParamValueWithSource(mActionId, inParamId, ParamValue(mValue));
}

} // namespace Corvane::VodizivUdo
