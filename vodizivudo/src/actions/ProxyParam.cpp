/*
 * Copies the value of the member that changed to the other members of its group, using a source id
 * of its own. Create checks and attaches the members, then takes that id; OnParamChanged uses it
 * to recognise its own writes when they come back.
 */
#include "vodizivudo/src/actions/ProxyParam.h"

#include "basictools/CException.h"

#include <cmath>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kInternalBit = 0x80000000u;
}

std::unique_ptr<ProxyParam> ProxyParam::Create(const RuleCreation& inCreation)
{
    std::unique_ptr<ProxyParam> rule(new ProxyParam(inCreation.mHost, ReadParamIds(inCreation)));
    bool hostParamSeen = false;
    for (const uint32_t id : rule->mParamIds)
    {
        // A clear top bit marks a host-visible parameter: 0x00000005 is one, 0x80000005 is
        // internal.
        if ((id & kInternalBit) == 0)
        {
            if (hostParamSeen)
                throw CException("ParamForcer: Only one param should be vst(usualy the param used by engine) , "
                                 "others should be internal ",
                                 __FILE__, __LINE__);
            hostParamSeen = true;
        }
        inCreation.mHost.AttachParamAction(id, rule.get());
    }
    rule->mActionId = inCreation.mHost.TakeNextActionId();
    return rule;
}

void ProxyParam::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    if (uint32_t(inSource) == mActionId || IsFeedback(inParamId, uint32_t(inSource)))
        return;
    const Answering answering(*this);
    const float value = inValue.GetFloat();
    for (const uint32_t id : mParamIds)
    {
        if (id == inParamId)
            continue;
        const float current = mHost.GetParamValue(id);
        // NaN equals nothing, not even itself, so it needs its own test; otherwise it would be
        // written on every change.
        if (std::isnan(current) || std::isnan(value) || current == value)
            continue;
        mHost.SetParamValueWithSource(mActionId, id, inValue);
    }
}

} // namespace Corvane::VodizivUdo
