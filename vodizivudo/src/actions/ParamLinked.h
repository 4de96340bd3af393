#pragma once
// "param_linked": keeps a group of float parameters at one normalised value; a reversed member
// gets one minus it. An optional link parameter switches the linking on (> 0) and, when it
// does, gives every member the first member's value. Unidirectional groups follow their
// masters only. After a preset load the controller re-applies the group (ReapplyAll).
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <memory>
#include <vector>

namespace Corvane::VodizivUdo
{

class ParamLinked : public IParamAction
{
public:
    struct Member
    {
        uint32_t mParamId;
        bool mReverse;
        bool mMaster;
    };

    // Null for an "orvisk" element. Errors throw CException, std::out_of_range from the
    // attachment.
    static std::unique_ptr<ParamLinked> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;
    // Runs every member's current value through the group as a value of the load (source 8):
    // the members' listeners hear what the group wrote.
    void ReapplyAll();

    const std::vector<Member>& GetMembers() const { return mMembers; }
    bool IsActive() const { return mActive; }

private:
    explicit ParamLinked(IParamRuleHost& inHost) : mHost(inHost) {}
    bool IsMaster(uint32_t inParamId) const;
    void Propagate(uint32_t inParamId, const ParamValue& inValue, int32_t inSource);

    IParamRuleHost& mHost;
    uint32_t mLinkId = 0xFFFFFFFFu;
    std::vector<Member> mMembers;
    bool mActive = false;
    // The id whose change is being passed on; the rule's own writes coming back are dropped.
    uint32_t mPropagatingId = 0;
    bool mPropagating = false;
    bool mUnidirectional = false;
};

} // namespace Corvane::VodizivUdo
