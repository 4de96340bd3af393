#pragma once
// "discrete_param_swapper": one engine parameter (the target) routed through one of several
// internal parameters (the proxies), the live one chosen by a discrete selector. The live
// proxy and the target follow each other; moving the selector copies the target's value into
// the newly chosen proxy; the other proxies keep their values.
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <memory>
#include <vector>

namespace Corvane::VodizivUdo
{

class DiscreteParamSwapper : public IParamAction
{
public:
    // Errors throw CException ("[DISCRETE PARAM SWAPPER] ..."), std::out_of_range from the
    // attachment.
    static std::unique_ptr<DiscreteParamSwapper> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;

    uint32_t GetCurrentIndex() const { return mCurrentIndex; }

private:
    explicit DiscreteParamSwapper(IParamRuleHost& inHost) : mHost(inHost) {}

    IParamRuleHost& mHost;
    uint32_t mCurrentIndex = 0;
    uint32_t mSelectorParamId = 0;
    uint32_t mTargetParamId = 0;
    std::vector<uint32_t> mProxyParamIds;
};

} // namespace Corvane::VodizivUdo
