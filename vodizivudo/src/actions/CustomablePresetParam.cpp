/*
 * Builds the rule from its element, then answers parameter notifications. Create collects the
 * affected ids before the value sets, because index i of a set, and of mRecallValues, belongs to
 * mAffectedParamIds[i]. OnParamChanged looks at the controller's state before it sorts by
 * parameter: during a load it only updates the lock flag and the recalled values, and while undo
 * is busy only the lock flag. Otherwise a preset change writes a set, and a change of an affected
 * parameter selects the last item.
 */
#include "vodizivudo/src/actions/CustomablePresetParam.h"

#include "basictools/CException.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <limits>

namespace Corvane::VodizivUdo
{

using namespace RuleSupport;

std::unique_ptr<CustomablePresetParam> CustomablePresetParam::Create(const RuleCreation& inCreation)
{
    std::unique_ptr<CustomablePresetParam> rule(new CustomablePresetParam(inCreation.mHost));
    JuceCorvaneLib::SShared& shared = inCreation.mShared;
    rule->mNoRecall = BoolAttribute(inCreation.mNode, "no-recall", shared, false);
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, shared, "preset_param",
        [&](rapidxml::xml_node<char>& inChild) {
            rule->mPresetParamId = IdOf(inCreation, RequiredResolved(inChild, "name", shared));
        },
        0);
    if (rule->mPresetParamId == kNoId)
        throw CException("[CustomablePresetParam] should declare one preset_param node", __FILE__, __LINE__);
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, shared, "param",
        [&](rapidxml::xml_node<char>& inChild) {
            rule->mAffectedParamIds.push_back(IdOf(inCreation, RequiredResolved(inChild, "name", shared)));
        },
        0);
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, shared, "lock_param",
        [&](rapidxml::xml_node<char>& inChild) {
            rule->mLockParamId = IdOf(inCreation, RequiredResolved(inChild, "name", shared));
        },
        0);
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, shared, "preset",
        [&](rapidxml::xml_node<char>& inChild) {
            std::vector<float> values;
            // A "values" attribute of comma-separated expressions wins over "value" children.
            // Empty pieces are skipped, not read as 0, so "0.1,,0.5" counts as two values and
            // fails the size check for three parameters.
            if (const auto text = FindResolved(inChild, "values", shared))
            {
                std::vector<std::string> pieces;
                SplitString(*text, pieces, ",", true);
                for (const std::string& piece : pieces)
                    if (!piece.empty())
                        values.push_back(float(ArithmeticExpression::Evaluate(piece, shared.mDoubleConstants)));
            }
            else
                for (rapidxml::xml_node<char>* value = inChild.first_node("value"); value != nullptr;
                     value = value->next_sibling("value"))
                    values.push_back(XMLUtils::GetRequiredBoundedAttribute<float>(
                        "value", value, nullptr, shared.mDoubleConstants, std::numeric_limits<float>::max(), ""));
            if (values.size() != rule->mAffectedParamIds.size())
                throw CException("[CustomablePresetParam] not enough or too many values given in preset node "
                                 "according to the number of affected parameter given",
                                 __FILE__, __LINE__);
            rule->mPresets.push_back(std::move(values));
        },
        0);
    for (const uint32_t id : rule->mAffectedParamIds)
        inCreation.mHost.AttachParamAction(id, rule.get());
    inCreation.mHost.AttachParamAction(rule->mPresetParamId, rule.get());
    if (rule->mLockParamId != kNoId)
        inCreation.mHost.AttachParamAction(rule->mLockParamId, rule.get());
    const uint32_t items = ItemCount(inCreation.mHost.GetParamDescOrDefault(rule->mPresetParamId));
    if (items == 0)
        throw CException("[CustomablePresetParam] preset param must be discrete", __FILE__, __LINE__);
    rule->mPresetCount = items;
    // The last item needs no set of its own: 4 items ask for at least 3 sets. Further sets are
    // accepted, but no item reaches them.
    if (rule->mPresets.size() + 1 < items)
        throw CException("[CustomablePresetParam] not enough preset nodes were given", __FILE__, __LINE__);
    rule->mRecallValues.assign(rule->mAffectedParamIds.size(), 0.0f);
    rule->mClearRecallOnPresetLoading =
        BoolAttribute(inCreation.mNode, "clear-recall-values-on-preset-loading", shared, false);
    return rule;
}

uint32_t CustomablePresetParam::ItemOf(float inValue) const
{
    return ItemIndex(inValue, mPresetCount);
}

// Takes the whole group from the host, not just the parameter that changed. It writes by index and
// relies on Create having sized mRecallValues to the group.
void CustomablePresetParam::RecordAffectedValues()
{
    for (size_t i = 0; i < mAffectedParamIds.size(); ++i)
        mRecallValues[i] = FloatOf(mHost.GetParamCurrentValue(mAffectedParamIds[i]));
}

void CustomablePresetParam::OnParamChanged(uint32_t inParamId, const ParamValue& /*inValue*/, int32_t inSource)
{
    // Done before the early returns, so that a lock value arriving during a preset load or an undo
    // is not missed.
    if (inParamId == mLockParamId)
        mLocked = FloatOf(mHost.GetParamCurrentValue(mLockParamId)) >= 0.5f;
    if (mHost.IsPresetLoadInProgress() || mHost.IsRestoringStateFromPreset() || mHost.IsBuildingAnySlotGui() ||
        IsLoadSource(inSource))
    {
        if (mClearRecallOnPresetLoading)
            std::fill(mRecallValues.begin(), mRecallValues.end(), 0.0f);
        else
            RecordAffectedValues();
        return;
    }
    if (mHost.IsUndoSystemBusy())
        return;
    if (inParamId == mPresetParamId)
    {
        if (mApplying)
            return;
        const uint32_t item = ItemOf(FloatOf(mHost.GetParamCurrentValue(mPresetParamId)));
        // The rule also listens to the parameters it writes here. A notification arriving while
        // the flag is set is dropped; otherwise it would pass for a hand edit and move the preset
        // parameter to the last item.
        mApplying = true;
        if (!mLocked)
        {
            // With mPresetCount 4, items 0 to 2 take mPresets[0] to mPresets[2] and item 3 takes
            // mRecallValues. Under mNoRecall item 3 writes nothing and the parameters stay as they
            // are.
            const bool custom = item == mPresetCount - 1;
            if (!custom || !mNoRecall)
            {
                const std::vector<float>& values = custom ? mRecallValues : mPresets[item];
                for (size_t i = 0; i < mAffectedParamIds.size(); ++i)
                    mHost.SetParamValueWithSource(uint32_t(inSource), mAffectedParamIds[i], ParamValue(values[i]));
            }
        }
        mApplying = false;
        return;
    }
    if (mApplying)
        return;
    bool affected = false;
    for (const uint32_t id : mAffectedParamIds)
        affected = affected || id == inParamId;
    if (!affected)
        return;
    // Recording precedes the switch below, since selecting the last item leads back to the preset
    // branch, which writes mRecallValues to the group. Moving one of three parameters under preset
    // 1 thus keeps the other two values of that preset.
    if (!mNoRecall)
        RecordAffectedValues();
    // 1.0 is the top of the normalized range, hence the last item. Nothing is written when it is
    // already selected.
    if (ItemOf(FloatOf(mHost.GetParamCurrentValue(mPresetParamId))) != mPresetCount - 1)
        mHost.SetParamValueWithSource(uint32_t(inSource), mPresetParamId, ParamValue(1.0f));
}

} // namespace Corvane::VodizivUdo
