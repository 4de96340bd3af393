#include "vodizivudo/src/actions/ParamSplitter.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <algorithm>
#include <cmath>

namespace Corvane::VodizivUdo
{

namespace
{
using namespace RuleSupport;
constexpr int32_t kGhostSource = 6;
constexpr int32_t kMidiSource = 5;
} // namespace

void ParamSplitter::ParseBitPattern(const std::string& inPattern, SplitterCase& ioCase)
{
    if (inPattern.size() > 32)
        throw CException("[param_splitter] bit_pattern is too long: " + inPattern, __FILE__, __LINE__);
    const int64_t length = int64_t(inPattern.size());
    for (int64_t i = 0; i < length; ++i)
    {
        const int64_t bit = length - 1 - i;
        const char c = inPattern[size_t(i)];
        if (c == '1')
        {
            ioCase.mPatternValue |= 1u << bit;
            ioCase.mPatternMask |= 1u << bit;
        }
        else if (c == '0')
            ioCase.mPatternMask |= 1u << bit;
        else if (c != '?')
        {
            const auto found = ioCase.mVariables.find(static_cast<signed char>(c));
            if (found == ioCase.mVariables.end())
                ioCase.mVariables[static_cast<signed char>(c)] = {bit, bit + 1};
            else
            {
                if (found->second.first != bit + 1)
                    throw CException(std::string("[param_splitter] pattern for variable ") + c +
                                         " is not continguous: " + inPattern,
                                     __FILE__, __LINE__);
                found->second.first = bit;
            }
        }
    }
}

std::unique_ptr<ParamSplitter> ParamSplitter::Create(const RuleCreation& inCreation)
{
    std::unique_ptr<ParamSplitter> rule(new ParamSplitter(inCreation.mHost));
    rule->mSourceId = IdOf(inCreation, RequiredResolved(inCreation.mNode, "param", inCreation.mShared));
    if (rule->mSourceId == kNoId)
        throw CException("[param_splitter] source param not found", __FILE__, __LINE__);
    const ParamDescriptor& source = inCreation.mHost.GetParamDescOrDefault(rule->mSourceId);
    if (!IsDiscrete(source))
        throw CException("[param_splitter] source param must be discrete: " + source.mName, __FILE__, __LINE__);
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, inCreation.mShared, {},
        [&](rapidxml::xml_node<char>& inChild) {
            const std::string element(inChild.name(), inChild.name_size());
            if (element != "case")
                throw CException("[param_splitter] unknown node '" + element + "'", __FILE__, __LINE__);
            SplitterCase entry;
            const std::string pattern = RequiredResolved(inChild, "bit_pattern", inCreation.mShared);
            entry.mTargetId = IdOf(inCreation, RequiredResolved(inChild, "param", inCreation.mShared));
            entry.mValue = RequiredResolved(inChild, "value", inCreation.mShared);
            entry.mMerge = BoolAttribute(inChild, "merge", inCreation.mShared, false);
            ParseBitPattern(pattern, entry);
            if (entry.mMerge)
            {
                if (entry.mVariables.size() != 1)
                    throw CException("Only 1 variable is allowed when using the `merge` attribute ", __FILE__, __LINE__);
                const ParamDescriptor& target = inCreation.mHost.GetParamDescOrDefault(entry.mTargetId);
                if (!IsDiscrete(target))
                    throw CException("Parameter declared with attribute `merge` are required to be discrete: `" +
                                         target.mName + "`",
                                     __FILE__, __LINE__);
                const auto& run = entry.mVariables.begin()->second;
                if ((uint64_t(1) << (run.second - run.first)) < ItemCount(target))
                    throw CException("The value does not fit in the bit pattern", __FILE__, __LINE__);
            }
            rule->mCases.push_back(std::move(entry));
        },
        0);
    rule->mActionId = inCreation.mHost.TakeNextActionId();
    inCreation.mHost.AttachParamAction(rule->mSourceId, rule.get());
    for (const SplitterCase& entry : rule->mCases)
        if (entry.mMerge)
            inCreation.mHost.AttachParamAction(entry.mTargetId, rule.get());
    return rule;
}

void ParamSplitter::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    if (inSource == kGhostSource || uint32_t(inSource) == mActionId || mApplying)
        return;
    if (inParamId == mSourceId)
        OnSourceChanged(inValue);
    else if (inSource != kLoadSourceB && inSource != kMidiSource)
        OnTargetChanged(inParamId);
}

void ParamSplitter::OnSourceChanged(const ParamValue& inValue)
{
    const uint32_t index = ItemIndex(FloatOf(inValue), ItemCount(mHost.GetParamDescOrDefault(mSourceId)));
    const auto found = std::find_if(mCases.begin(), mCases.end(), [index](const SplitterCase& inCase) {
        return (index & inCase.mPatternMask) == inCase.mPatternValue;
    });
    if (found == mCases.end())
        return;
    float value = 0.0f;
    if (found->mValue == "INV")
        value = 1.0f - mHost.GetParamValue(found->mTargetId);
    else
    {
        std::map<std::string, double> variables;
        for (const auto& [name, run] : found->mVariables)
        {
            const uint64_t width = uint64_t(run.second - run.first);
            const uint64_t bits = (uint64_t(index) >> run.first) & ((uint64_t(1) << width) - 1);
            variables[std::string("_") + char(name) + "_"] = double(bits);
        }
        value = float(ArithmeticExpression::Evaluate(found->mValue, variables));
        const uint32_t items = ItemCount(mHost.GetParamDescOrDefault(found->mTargetId));
        if (items > 0)
            value = items == 1 ? 0.0f : std::trunc(value) / float(items - 1);
        value = std::max(0.0f, std::min(value, 1.0f));
    }
    mHost.SetParamValueWithSource(mActionId, found->mTargetId, ParamValue(value));
}

void ParamSplitter::OnTargetChanged(uint32_t inParamId)
{
    const auto found = std::find_if(mCases.begin(), mCases.end(),
                                    [inParamId](const SplitterCase& inCase) { return inCase.mTargetId == inParamId; });
    if (found == mCases.end())
        return;
    const uint32_t index = ItemIndex(mHost.GetParamValue(inParamId), ItemCount(mHost.GetParamDescOrDefault(inParamId)));
    uint32_t word = found->mPatternValue;
    for (const auto& [name, run] : found->mVariables)
        for (int64_t k = 0; k < run.second - run.first; ++k)
            if ((index >> k) & 1u)
                word |= 1u << (run.first + k);
            else
                word &= ~(1u << (run.first + k));
    const uint32_t items = ItemCount(mHost.GetParamDescOrDefault(mSourceId));
    const float value = items == 1 ? 0.0f : float(int32_t(word)) / float(items - 1);
    mApplying = true;
    mHost.SetParamValueWithSource(mActionId, mSourceId, ParamValue(value));
    mApplying = false;
}

} // namespace Corvane::VodizivUdo
