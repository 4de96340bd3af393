#pragma once
// Keeps a group of parameters at one normalized value: any change of one of them by another
// source is answered by writing the value back ("param_forcer" of a parameter-actions file).
// Threads: message thread.

#include "vodizivudo/src/actions/ParamGroupRule.h"

#include <memory>

namespace Corvane::VodizivUdo
{

class ParamForcer : public ParamGroupRule
{
public:
    // Reads the group and the required "val" (0 to 1), attaches the rule to every parameter of
    // the group and takes its source id. Errors throw CException (std::out_of_range from the
    // attachment of an id without parameter).
    static std::unique_ptr<ParamForcer> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;

    float GetForcedValue() const { return mValue; }
    const std::vector<uint32_t>& GetParamIds() const { return mParamIds; }

private:
    ParamForcer(IParamRuleHost& inHost, std::vector<uint32_t> inParamIds, float inValue);

    float mValue;
};

} // namespace Corvane::VodizivUdo
