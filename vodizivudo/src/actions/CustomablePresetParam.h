#pragma once
// "customablepresetparam": a discrete preset parameter chooses a value set for a group of
// affected parameters. Each item but the last writes a fixed set from the element; the last
// item ("custom") writes back the values the user made by hand, which the rule recalls.
// Touching an affected parameter by hand moves the preset parameter to the custom item. A lock
// parameter (>= 0.5) stops the preset parameter from writing.
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <memory>
#include <vector>

namespace Corvane::VodizivUdo
{

class CustomablePresetParam : public IParamAction
{
public:
    // Errors throw CException ("[CustomablePresetParam] ..."), std::out_of_range from the
    // attachment.
    static std::unique_ptr<CustomablePresetParam> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;

    const std::vector<float>& GetRecallValues() const { return mRecallValues; }

private:
    explicit CustomablePresetParam(IParamRuleHost& inHost) : mHost(inHost) {}
    uint32_t ItemOf(float inValue) const;
    void RecordAffectedValues();

    IParamRuleHost& mHost;
    uint32_t mPresetParamId = 0xFFFFFFFFu;
    std::vector<uint32_t> mAffectedParamIds;
    uint32_t mPresetCount = 1;
    std::vector<float> mRecallValues;
    std::vector<std::vector<float>> mPresets;
    bool mNoRecall = false;
    uint32_t mLockParamId = 0xFFFFFFFFu;
    bool mLocked = false;
    bool mClearRecallOnPresetLoading = false;
    bool mApplying = false;
};

} // namespace Corvane::VodizivUdo
