#pragma once
// Keeps a group of parameters equal: one host-visible parameter (the one the engine uses) and
// internal copies; whichever member changes, the others follow ("proxy_param" of a
// parameter-actions file).
// Threads: message thread.

#include "vodizivudo/src/actions/ParamGroupRule.h"

#include <memory>

namespace Corvane::VodizivUdo
{

class ProxyParam : public ParamGroupRule
{
public:
    // Reads the group, attaches the rule to every member and takes its source id. More than one
    // host-visible member, a missing attribute or an unknown name throws CException.
    static std::unique_ptr<ProxyParam> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;

    const std::vector<uint32_t>& GetParamIds() const { return mParamIds; }

private:
    using ParamGroupRule::ParamGroupRule;
};

} // namespace Corvane::VodizivUdo
