#pragma once
// "preset_parameters_lock": while its lock parameter is above 0.5, a preset load leaves the
// lockable parameters at the values the user gave them. The rule follows every change of
// them that is not a load; after a load the controller asks it to write those values back.
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Corvane::VodizivUdo
{

class PresetParametersLock : public IParamAction
{
public:
    // Errors throw CException ("[PresetParametersLock] ..."), std::out_of_range from the attachment.
    static std::unique_ptr<PresetParametersLock> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;
    // With the lock on, writes the kept values over what differs, as values of the load that its
    // listeners hear (the preset counts as edited); whether anything was written.
    bool ReapplyLockedValues();

private:
    explicit PresetParametersLock(IParamRuleHost& inHost) : mHost(inHost) {}
    void StoreData(uint32_t inParamId, const ParamValue& inValue);

    IParamRuleHost& mHost;
    uint32_t mLockId = 0xFFFFFFFFu;
    std::unordered_map<uint32_t, float> mFloats;
    std::unordered_map<uint32_t, std::vector<uint8_t>> mData;
};

} // namespace Corvane::VodizivUdo
