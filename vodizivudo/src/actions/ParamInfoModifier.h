#pragma once
// "param_info_modifier": each value of a discrete source parameter gives a destination
// parameter its own display name and, when the entry says so, its own mapping, unit and
// default; an entry with "reset_on_change" also sets the destination to that default. The
// host hears of the new names.
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

class ParamInfoModifier : public IParamAction
{
public:
    struct Entry
    {
        std::string mDisplayName;
        bool mResetOnChange = false;
        std::optional<float> mDefault;
        std::optional<ParamMapping> mMapping;
        std::optional<std::string> mUnit;
    };

    // Errors throw CException, std::out_of_range from the attachment.
    static std::unique_ptr<ParamInfoModifier> Create(const RuleCreation& inCreation);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;

    const std::vector<Entry>& GetEntries() const { return mEntries; }

private:
    explicit ParamInfoModifier(IParamRuleHost& inHost) : mHost(inHost) {}

    IParamRuleHost& mHost;
    std::vector<Entry> mEntries;
    uint32_t mSourceId = 0;
    uint32_t mDestinationId = 0;
};

} // namespace Corvane::VodizivUdo
