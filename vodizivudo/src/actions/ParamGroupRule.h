#pragma once
// What the forcing and proxy rules share: their group of parameters read from
// "multiple_params" children, their attachment, and the guard that stops two rules from
// answering each other for ever.
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <cstdint>
#include <vector>

namespace Corvane::VodizivUdo
{

class ParamGroupRule : public IParamAction
{
protected:
    ParamGroupRule(IParamRuleHost& inHost, std::vector<uint32_t> inParamIds)
        : mHost(inHost), mParamIds(std::move(inParamIds))
    {
    }

    // The ids named by the "param" attributes of the element's "multiple_params" children, in
    // order. A missing attribute or an unknown name throws CException.
    static std::vector<uint32_t> ReadParamIds(const RuleCreation& inCreation);

    // True, after a log line, when the rule is already answering a change: a write of this
    // rule came back to it through other rules, which would go on without end.
    bool IsFeedback(uint32_t inParamId, uint32_t inSource) const;

    // Marks the rule as answering a change for its lifetime.
    struct Answering
    {
        explicit Answering(ParamGroupRule& ioRule) : mRule(ioRule) { mRule.mAnswering = true; }
        ~Answering() { mRule.mAnswering = false; }
        ParamGroupRule& mRule;
    };

    IParamRuleHost& mHost;
    std::vector<uint32_t> mParamIds;
    bool mAnswering = false;
};

} // namespace Corvane::VodizivUdo
