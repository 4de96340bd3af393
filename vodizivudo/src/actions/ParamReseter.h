#pragma once
// "param_reseter": when a discrete master parameter lands on a value, resets the parameters
// listed for that value and those listed for every value, to a normalised float or a block of
// bytes. A bypass parameter (>= 0.5) and, optionally, the undo history hold it back; so do
// preset and state loads and the building of a slot's editor, which only note the value.
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class ParamReseter : public IParamAction
{
public:
    struct FloatReset
    {
        uint32_t mParamId;
        float mValue;
    };
    struct DataReset
    {
        uint32_t mParamId;
        std::vector<uint8_t> mBytes;
    };
    struct Resets
    {
        std::vector<FloatReset> mFloats;
        std::vector<DataReset> mData;
    };
    struct ValueEntry
    {
        std::string mName;
        Resets mResets;
    };

    // Errors throw CException ("[ParamReseter] ..."), std::out_of_range from the attachment.
    static std::unique_ptr<ParamReseter> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;

    const std::vector<ValueEntry>& GetValueEntries() const { return mEntries; }
    const Resets& GetAllValuesResets() const { return mAll; }

private:
    explicit ParamReseter(IParamRuleHost& inHost) : mHost(inHost) {}
    bool IsBlocked(int32_t inSource) const;
    void Write(const Resets& inResets, int32_t inSource);

    IParamRuleHost& mHost;
    Resets mAll;
    uint32_t mMasterId = 0;
    float mLastMasterValue = -1.0f;
    std::vector<ValueEntry> mEntries;
    bool mBypassOnUndoRedo = false;
    uint32_t mBypassParamId = 0xFFFFFFFFu;
    bool mBypassed = false;
    // Resets answered by resets of other rules end here instead of recursing.
    bool mResetting = false;
};

} // namespace Corvane::VodizivUdo
