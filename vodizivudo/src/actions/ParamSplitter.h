#pragma once
// "param_splitter": the item index of a discrete source parameter read as a bit field. The
// first case whose bit pattern the index matches gives its target a value computed from the
// pattern's variables ("_a_" in the value expression) or inverts it ("INV"). A "merge" case
// also works backwards: its target's item index goes into the pattern's one variable and the
// result becomes the source's index.
// Pattern characters, first = most significant: "1" and "0" must match, "?" is ignored, any
// other character is a bit of the variable of that name (its bits adjacent).
// Threads: message thread.

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

struct SplitterCase
{
    uint32_t mTargetId = 0xFFFFFFFFu;
    std::string mValue;
    uint32_t mPatternValue = 0;
    uint32_t mPatternMask = 0;
    // Variable name -> its bits [start, end).
    std::map<signed char, std::pair<int64_t, int64_t>> mVariables;
    bool mMerge = false;
};

class ParamSplitter : public IParamAction
{
public:
    // Errors throw CException ("[param_splitter] ..."), std::out_of_range from the attachment.
    static std::unique_ptr<ParamSplitter> Create(const RuleCreation& inCreation);
    // Fills the case's value, mask and variables; a pattern that is too long or a variable
    // whose bits are not adjacent throws.
    static void ParseBitPattern(const std::string& inPattern, SplitterCase& ioCase);

    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource) override;

    const std::vector<SplitterCase>& GetCases() const { return mCases; }

private:
    explicit ParamSplitter(IParamRuleHost& inHost) : mHost(inHost) {}
    void OnSourceChanged(const ParamValue& inValue);
    void OnTargetChanged(uint32_t inParamId);

    IParamRuleHost& mHost;
    uint32_t mSourceId = 0;
    std::vector<SplitterCase> mCases;
    bool mApplying = false;
};

} // namespace Corvane::VodizivUdo
