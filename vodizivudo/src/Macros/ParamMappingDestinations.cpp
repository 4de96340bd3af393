// The destinations of the mapping file brought into force: the alternative of a destination that
// the instrument's parameters choose, and the direct ("__Mapped__") and hardware ("__HW_Mapped__")
// families whose slots take their default destinations when a preset or a state is loaded.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Macros/MappingIds.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>

namespace Corvane::VodizivUdo
{
namespace
{
// -1 marks a threshold that was not given, so a condition can't test for -1 itself.
bool IsSet(float inThreshold)
{
    return inThreshold != -1.0f;
}

// The two step tests compare the index in the parameter's item list, the others its raw value.
// kAtLeast and kAtMost include the threshold itself.
enum class Test
{
    kStepIs,
    kStepIsNot,
    kIs,
    kIsNot,
    kAtLeast,
    kAtMost
};

// The first of the tests whose threshold is set decides; none set: the test holds.
bool FirstSetTestHolds(float inValue, float inStep, std::initializer_list<std::pair<float, Test>> inTests)
{
    // The order of the list is a priority, not a conjunction: once a threshold is set, its test
    // alone gives the result and later ones are ignored. If both a step and a lower bound are set
    // and the step comes first, the bound has no effect.
    for (const auto& [threshold, test] : inTests)
    {
        if (!IsSet(threshold))
            continue;
        switch (test)
        {
        case Test::kStepIs: return inStep == threshold;
        case Test::kStepIsNot: return inStep != threshold;
        case Test::kIs: return inValue == threshold;
        case Test::kIsNot: return inValue != threshold;
        case Test::kAtLeast: return inValue >= threshold;
        case Test::kAtMost: return inValue <= threshold;
        }
    }
    return true;
}
} // namespace

// Gathers what the condition tests need from one parameter: whether it holds data, its value, and
// the index of its list item. No result means that the slot has no parameter of that name.
std::optional<ParamMappingMgr::TestedParam> ParamMappingMgr::ReadTestedParam(uint32_t inSlot, const std::string& inName) const
{
    const int32_t id = FindParamOfSlot(inSlot, inName);
    if (id == kNoMapping)
        return std::nullopt;
    TestedParam tested;
    const ParamValue value = mHost.GetValue(uint32_t(id));
    tested.mHasData = !value.IsFloat() && value.GetSize() > 0;
    // A parameter that holds data instead of a number is tested as 0.
    tested.mValue = value.IsFloat() ? value.GetFloat() : 0.0f;
    const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(id));
    const int32_t steps = descriptor != nullptr && descriptor->mItemList != nullptr
                              ? int32_t(descriptor->mItemList->mTexts.size())
                              : 0;
    // With 4 items, 0.5 gives index 2, and 1.0 gives 4, which is capped to 3. Without an item list
    // the index is -1, which no set threshold equals, so "step is" fails and "step is not" holds.
    tested.mIndex = float(std::min(steps - 1, int32_t(tested.mValue * float(steps))));
    return tested;
}

// A condition joins up to three parameters with "and". The second counts only if named, and the
// third only if the second is named as well. A missing first parameter is logged, while a missing
// second or third just makes the condition fail.
bool ParamMappingMgr::ConditionHolds(const MappingCondition& inCondition, uint32_t inSlot) const
{
    // The text "1" in place of a parameter name makes the condition hold without reading anything.
    if (inCondition.mIfParam == "1")
        return true;
    const std::optional<TestedParam> first = ReadTestedParam(inSlot, inCondition.mIfParam);
    if (!first)
    {
        CLOG("parameters", 4, "ParamMappingMgr: Can't find parameter '", inCondition.mIfParam, "' in slot ", inSlot);
        return false;
    }
    const MappingCondition& c = inCondition;
    // With mSampleActive the test is whether the parameter holds data, and the thresholds of the
    // first parameter are ignored.
    const bool holds = c.mSampleActive ? first->mHasData
                                       : FirstSetTestHolds(first->mValue, first->mIndex,
                                                           {{c.mDiscreteValue, Test::kStepIs},
                                                            {c.mNotDiscreteValue, Test::kStepIsNot},
                                                            {c.mValue, Test::kIs},
                                                            {c.mGreaterThan, Test::kAtLeast},
                                                            {c.mLessThan, Test::kAtMost}});
    if (!holds || c.mAndIf.empty())
        return holds;
    const std::optional<TestedParam> second = ReadTestedParam(inSlot, c.mAndIf);
    // The bounds come before the steps here, unlike for the first parameter, so the order of
    // precedence differs when several thresholds are set.
    if (!second || !FirstSetTestHolds(second->mValue, second->mIndex,
                                      {{c.mAndGreaterThan, Test::kAtLeast},
                                       {c.mAndLessThan, Test::kAtMost},
                                       {c.mAndDiscreteValue, Test::kStepIs},
                                       {c.mAndNotDiscreteValue, Test::kStepIsNot},
                                       {c.mAndValue, Test::kIs},
                                       {c.mAndNotValue, Test::kIsNot}}))
        return false;
    if (c.mAnd2If.empty())
        return true;
    const std::optional<TestedParam> third = ReadTestedParam(inSlot, c.mAnd2If);
    return third && FirstSetTestHolds(third->mValue, third->mIndex,
                                      {{c.mAnd2DiscreteValue, Test::kStepIs},
                                       {c.mAnd2NotDiscreteValue, Test::kStepIsNot},
                                       {c.mAnd2Value, Test::kIs},
                                       {c.mAnd2NotValue, Test::kIsNot}});
}

// The conditions are tried in file order on a copy of the default, and the copy drops its
// condition list because the choice is final. If none decides, the default destination comes back
// with its own name, curve and layouts.
MappingDest ParamMappingMgr::SelectDestinationVariant(const MappingDest& inDefault, uint32_t inSlot) const
{
    MappingDest chosen = inDefault;
    chosen.mConditions.clear();
    for (const MappingCondition& condition : inDefault.mConditions)
    {
        if (ConditionHolds(condition, inSlot))
        {
            // The name may be empty; the callers then store no mapping, so a condition can also
            // switch a destination off.
            chosen.mName = condition.mParam;
            chosen.mDisplayName = condition.mDisplayName;
            chosen.mDisplayParamName.clear();
            chosen.mEnvelope = condition.mEnvelope;
            chosen.mLayouts.clear();
            return chosen;
        }
        // A failed condition with an alternative ends the search too, so the conditions after it
        // are not tried. The alternative changes only the two names; curve, layouts and display
        // parameter stay those of the default, whereas a condition that holds replaces the curve
        // and clears the other two.
        if (!condition.mElseParam.empty())
        {
            chosen.mName = condition.mElseParam;
            chosen.mDisplayName = condition.mElseDisplayName;
            return chosen;
        }
    }
    return chosen;
}

// With inApplyDefaults false, ioTarget is an input and stays as it is; with it true, ioTarget is
// reset and then receives the default. False is returned only when defaults were asked for and
// this position has none.
bool ParamMappingMgr::LoadDirectSlot(MappingFamily& ioFamily, const MappedParam& inDefinition, size_t inIndex,
                                     int32_t inDestSlot, bool inApplyDefaults, int32_t& ioTarget)
{
    const std::vector<MappingDest>& page = GetCurrentPage(inDefinition);
    const int32_t slotParam = ioFamily.mSlotParams[inIndex];
    if (!inApplyDefaults)
    {
        // A target chosen by hand that the family does not offer is offered from now on.
        const ParamDescriptor* descriptor = ioTarget != kNoMapping ? mHost.GetDescriptor(uint32_t(ioTarget)) : nullptr;
        // Offered targets are compared by parameter name, because the page holds names and the
        // target is an id.
        if (descriptor != nullptr && std::none_of(page.begin(), page.end(), [&](const MappingDest& inDest) {
                return inDest.mName == descriptor->mName;
            }))
            ioFamily.mExtraTargetNames.insert(descriptor->mName);
        return true;
    }
    ioTarget = kNoMapping;
    if (!inDefinition.mDefaultMapping || inIndex >= page.size())
    {
        // No default: the slot keeps what it stores, and its selectors show it has none.
        const int32_t source = ioFamily.mSources[inIndex];
        // Labels are kept per slot and per source, so a source nobody displays has no entry, and
        // there is nothing to refresh.
        if (source != kNoMapping && mCurrentSlot < kSlotCount)
            if (const auto labels = mSlots[mCurrentSlot].mLabels.find(source); labels != mSlots[mCurrentSlot].mLabels.end())
            {
                SelectorTarget shown = DescribeSelectorTarget(source, kNoMapping);
                shown.mText = "-";
                for (IParamSelectorLabel* label : labels->second)
                    label->ShowTarget(shown);
            }
        return false;
    }
    // The conditions read the current slot, while the chosen name is looked up in the destination
    // slot, and the two may differ. A negative destination slot becomes a huge unsigned number,
    // which FindParamOfSlot answers with kNoMapping.
    const MappingDest chosen = SelectDestinationVariant(page[inIndex], mCurrentSlot);
    const int32_t found = chosen.mName.empty() ? kNoMapping : FindParamOfSlot(uint32_t(inDestSlot), chosen.mName);
    if (found == kNoMapping && !chosen.mName.empty())
        CLOG("parameters", 4, "ParamMappingMgr: Can't find parameter '", chosen.mName, "' in slot ", inDestSlot);
    // An unknown name leaves the stored id alone, while a destination with an empty name goes on
    // and stores kNoMapping.
    if (found == kNoMapping && !chosen.mName.empty())
        return true;
    ioTarget = found;
    mMappingChanged.exchange(true);
    ioFamily.mTargets[inIndex] = found;
    WriteStoredId(slotParam, ToStored(found, inDestSlot));
    return true;
}

// Unlike LoadDirectSlot, this neither tests conditions nor resets ioTarget: when no destination is
// found, the caller's target and the stored id both stay as they were.
void ParamMappingMgr::LoadHardwareSlot(MappingFamily& ioFamily, const MappedParam& inDefinition, size_t inIndex,
                                       int32_t inDestSlot, bool inApplyDefaults, int32_t& ioTarget)
{
    if (!inApplyDefaults)
        return;
    const std::vector<MappingDest>& page = GetCurrentPage(inDefinition);
    std::string name;
    if (inIndex < page.size())
    {
        name = page[inIndex].mName;
        // The connected controller's layout may name another destination (the last match wins).
        const auto controller = mHost.FindReservedParam("MIDI Controller");
        const ParamDescriptor* descriptor = controller ? mHost.GetDescriptor(*controller) : nullptr;
        const int32_t n = descriptor != nullptr && descriptor->mItemList != nullptr
                              ? int32_t(descriptor->mItemList->mTexts.size())
                              : 0;
        if (n > 0)
        {
            // The value from 0 to 1 is turned into a list index and clamped: with 5 entries, 1.0
            // gives 5, which becomes 4.
            const int32_t k = std::max(0, std::min(n - 1, int32_t(ReadFloat(int32_t(*controller)) * float(n))));
            for (const MappingLayout& layout : page[inIndex].mLayouts)
                if (layout.mName == descriptor->mItemList->mTexts[size_t(k)])
                    name = layout.mParam;
        }
    }
    const int32_t found = name.empty() ? kNoMapping : FindParamOfSlot(uint32_t(inDestSlot), name);
    if (found == kNoMapping)
    {
        if (!name.empty())
            CLOG("parameters", 4, "ParamMappingMgr: Can't find parameter '", name, "' in slot ", inDestSlot);
        return;
    }
    ioTarget = found;
    mMappingChanged.exchange(true);
    ioFamily.mTargets[inIndex] = found;
    WriteStoredId(ioFamily.mSlotParams[inIndex], ToStored(found, inDestSlot));
    // The hardware controller shows what its control drives.
    if (ioFamily.mSources[inIndex] != kNoMapping && mHost.KeepsHardwareValues())
        mHost.KeepHardwareValue(uint32_t(ioFamily.mSources[inIndex]), ReadFloat(found));
}

// The prefix is collected while the chain of controls is followed, and is put in front only if a
// name was found; otherwise the label is empty rather than a lone prefix.
std::string ParamMappingMgr::GetParamMappingLabel(int32_t inId, bool inWithPrefix) const
{
    if (inId == kNoMapping)
        return std::string();
    std::string prefix;
    const std::string name = GetParamDisplayName(inId, prefix, 0);
    return name.empty() || !inWithPrefix ? name : prefix + name;
}

// Tries the sources of a name in order of precedence: display rules, display parameters, the
// target a single mapping drives, the macro's own name, and last the descriptor's name. inDepth
// counts the controls followed so far.
std::string ParamMappingMgr::GetParamDisplayName(int32_t inId, std::string& ioPrefix, int32_t inDepth) const
{
    const ParamDescriptor* descriptor = mHost.GetDescriptor(uint32_t(inId));
    const uint32_t slot = SlotOfId(inId);
    if (descriptor == nullptr || slot >= kSlotCount)
        return std::string();
    // The instrument's display rules first (the first that holds), then its display parameters.
    for (const ParamDisplayRule& rule : mInstrumentInfo.mDisplayRules)
    {
        if (rule.mParam != descriptor->mName)
            continue;
        // A rule without a condition applies at once, so a conditional rule for the same parameter
        // has to stand before it to have an effect.
        if (rule.mCondParam.empty())
            return rule.mDisplayName;
        if (const std::optional<TestedParam> tested = ReadTestedParam(slot, rule.mCondParam);
            tested && tested->mIndex == float(rule.mCondDiscreteValue))
            return rule.mDisplayName;
    }
    for (const ParamDisplayName& entry : mInstrumentInfo.mDisplayNames)
    {
        // Only the first entry that matches this id is considered: if its parameter is missing or
        // its text is empty, the loop ends and the search goes on with the mappings.
        if (FindParamOfSlot(slot, entry.mName) != inId)
            continue;
        if (const int32_t shown = FindParamOfSlot(slot, entry.mDisplayParamName); shown != kNoMapping)
        {
            const ParamValue value = mHost.GetValue(uint32_t(shown));
            if (!value.IsFloat() && value.GetSize() > 0)
            {
                const char* bytes = reinterpret_cast<const char*>(value.GetData());
                // The data need not end in a zero byte, so its size limits the search for one.
                const std::string text(bytes, strnlen(bytes, size_t(value.GetSize())));
                if (!text.empty())
                    return text;
            }
        }
        break;
    }
    const SourceEntry* source = (descriptor->mMappingRoles & kRoleMappable) != 0 ? FindSource(uint32_t(inId)) : nullptr;
    if (source == nullptr)
        return descriptor->mDisplayName;
    if (source->mNbMapping < 2)
    {
        // A control of one slot is called by what it drives (a cycle of controls ends the search).
        int32_t target = kNoMapping;
        // A control that drives nothing gives an empty name, not its own.
        if (inDepth >= int32_t(kMaxMappingsOnTarget) || !FindTargetAt(uint32_t(inId), 0, target))
            return std::string();
        const uint32_t targetSlot = SlotOfId(target);
        // Each control on the way adds its prefix behind those before it, so the prefixes stand in
        // the order the chain is followed.
        if (source->mDefinition != nullptr && targetSlot < source->mDefinition->mNames.size())
            ioPrefix += source->mDefinition->mNames[targetSlot];
        return GetParamDisplayName(target, ioPrefix, inDepth + 1);
    }
    // A control with several positions has no single target to be called by, so a macro shows the
    // name kept in its slot's record, if that is not empty.
    const std::optional<size_t> macro = GetMacroIndex(uint32_t(inId));
    const SlotRecord& record = mSlots[slot];
    if (macro && *macro < record.mMacroNames.size() && !record.mMacroNames[*macro].empty())
        return record.mMacroNames[*macro];
    return descriptor->mDisplayName;
}

bool ParamMappingMgr::DirectMappingsLocked(uint32_t inSlot) const
{
    // Slot 0's mark is a reserved parameter; a part's is its instrument's own.
    const char* name = "HardwareMappingChanged";
    const std::optional<uint32_t> mainLock = inSlot == 0 ? mHost.FindReservedParam(name) : std::nullopt;
    // Slot 0 falls back to its instrument's own parameter when the reserved one does not exist.
    // Without either, the mappings count as unlocked.
    const int32_t lock = mainLock ? int32_t(*mainLock) : FindParamOfSlot(inSlot, name);
    return lock != kNoMapping && ReadFloat(lock) > 0.0f;
}

} // namespace Corvane::VodizivUdo
