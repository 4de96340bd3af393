/*
 * Copies values between one target and the proxy at mCurrentIndex, in either direction. Create
 * resolves the ids, checks that there is one proxy for each selector item, and attaches the rule
 * to the selector, the target and the proxies. The rule's writes go out under its own action id,
 * and OnParamChanged drops notifications with that id, so a copy does not bounce between the two
 * sides.
 */
#include "vodizivudo/src/actions/DiscreteParamSwapper.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"
#include "vodizivudo/src/actions/RuleSupport.h"

namespace Corvane::VodizivUdo
{

using namespace RuleSupport;

std::unique_ptr<DiscreteParamSwapper> DiscreteParamSwapper::Create(const RuleCreation& inCreation)
{
    std::unique_ptr<DiscreteParamSwapper> rule(new DiscreteParamSwapper(inCreation.mHost));
    const std::string selector = RequiredResolved(inCreation.mNode, "selector_param", inCreation.mShared);
    rule->mSelectorParamId = IdOf(inCreation, selector);
    if (rule->mSelectorParamId == kNoId)
        throw CException("[DISCRETE PARAM SWAPPER] Selector: Unknown Param ID: " + selector, __FILE__, __LINE__);
    const std::string target = RequiredResolved(inCreation.mNode, "target_param", inCreation.mShared);
    rule->mTargetParamId = IdOf(inCreation, target);
    if (rule->mTargetParamId == kNoId)
        throw CException("[DISCRETE PARAM SWAPPER] Target: Unknown Param ID: " + target, __FILE__, __LINE__);
    std::vector<std::string> names;
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, inCreation.mShared, "proxy_param",
        [&](rapidxml::xml_node<char>& inChild) {
            const std::string name = RequiredResolved(inChild, "title", inCreation.mShared);
            const uint32_t id = IdOf(inCreation, name);
            if (id == kNoId)
                throw CException("[DISCRETE PARAM SWAPPER]  One of the Proxy Params ID undefined", __FILE__, __LINE__);
            // The position in this list is the selector item that makes the proxy live, so the
            // order of the proxy_param children matters.
            rule->mProxyParamIds.push_back(id);
            names.push_back(name);
        },
        0);
    const uint32_t items = ItemCount(inCreation.mHost.GetParamDescOrDefault(rule->mSelectorParamId));
    // Equal counts give each selector item its own entry in mProxyParamIds. Zero proxies for zero
    // items would pass this test, hence the separate one below.
    if (rule->mProxyParamIds.size() != items)
        throw CException("[DISCRETE PARAM SWAPPER] You should specify as much proxy_param (" +
                             std::to_string(rule->mProxyParamIds.size()) +
                             ") as items number in selector_param (" + std::to_string(items) + ")",
                         __FILE__, __LINE__);
    // A selector without items has no proxy to route through.
    if (items == 0)
        throw CException("[DISCRETE PARAM SWAPPER] Selector: must be discrete: " + selector, __FILE__, __LINE__);
    rule->mActionId = inCreation.mHost.TakeNextActionId();
    inCreation.mHost.AttachParamAction(rule->mSelectorParamId, rule.get());
    inCreation.mHost.AttachParamAction(rule->mTargetParamId, rule.get());
    for (size_t i = 0; i < rule->mProxyParamIds.size(); ++i)
    {
        // Only the proxies are held to this; names runs parallel to mProxyParamIds and serves the
        // message.
        if (!IsInternalIndex(rule->mProxyParamIds[i]))
            throw CException("ParamForcer (" + names[i] +
                                 ") : Only one param should be vst (usualy the param used by engine), others should "
                                 "be internal",
                             __FILE__, __LINE__);
        inCreation.mHost.AttachParamAction(rule->mProxyParamIds[i], rule.get());
    }
    return rule;
}

// Until the first selector notification the live proxy is the one at index 0. A change of a proxy
// that is not live matches no branch and goes nowhere.
void DiscreteParamSwapper::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    if (uint32_t(inSource) == mActionId)
        return;
    if (inParamId == mSelectorParamId)
    {
        // The index moves before the write, so the target's value goes to the new proxy: a move
        // from item 0 to item 2 writes proxy 2, and later target changes follow to proxy 2 as
        // well.
        mCurrentIndex = ItemIndex(FloatOf(inValue), uint32_t(mProxyParamIds.size()));
        mHost.SetParamValueWithSource(mActionId, mProxyParamIds[mCurrentIndex],
                                      ParamValue(mHost.GetParamValue(mTargetParamId)));
    }
    else if (inParamId == mTargetParamId)
        mHost.SetParamValueWithSource(mActionId, mProxyParamIds[mCurrentIndex], inValue);
    else if (inParamId == mProxyParamIds[mCurrentIndex])
        mHost.SetParamValueWithSource(mActionId, mTargetParamId, inValue);
}

} // namespace Corvane::VodizivUdo
