/*
 * Holds a copy of each lockable parameter, floats in one map and bytes in another. Create fills
 * the maps and attaches the rule, OnParamChanged refreshes the copies from changes outside a load,
 * and ReapplyLockedValues compares them with the host and writes back what differs. The copies are
 * refreshed with the lock off too; its state counts only at the write-back, which must follow the
 * load's own writes.
 */
#include "vodizivudo/src/actions/PresetParametersLock.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <algorithm>
#include <cstring>

namespace Corvane::VodizivUdo
{

using namespace RuleSupport;

std::unique_ptr<PresetParametersLock> PresetParametersLock::Create(const RuleCreation& inCreation)
{
    std::unique_ptr<PresetParametersLock> rule(new PresetParametersLock(inCreation.mHost));
    rule->mFloats.max_load_factor(1.0f);
    const std::string lock = Resolve(inCreation.mShared, RequiredResolved(inCreation.mNode, "lock", inCreation.mShared));
    rule->mLockId = IdOf(inCreation, lock);
    if (rule->mLockId == kNoId)
        throw CException("[PresetParametersLock] Lock parameter not found", __FILE__, __LINE__);
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, inCreation.mShared, "param",
        [&](rapidxml::xml_node<char>& inChild) {
            const std::string name = RequiredResolved(inChild, "name", inCreation.mShared);
            const uint32_t id = IdOf(inCreation, name);
            if (id == kNoId)
                throw CException("[PresetParametersLock] Lockable parameter not found: " + name, __FILE__, __LINE__);
            if (rule->mFloats.count(id) != 0 || rule->mData.count(id) != 0)
                return;
            const ParamDescriptor& descriptor = inCreation.mHost.GetParamDescOrDefault(id);
            // The default value's type picks the map, and its size fixes how many bytes StoreData
            // can keep.
            if (descriptor.mDefaultValue.IsFloat())
                rule->mFloats.emplace(id, inCreation.mHost.GetParamValue(id));
            else
                rule->mData.emplace(id, std::vector<uint8_t>(size_t(descriptor.mDefaultValue.GetSize()), 0));
        },
        0);
    // Attaching waits until all children are read, so an unknown name throws before the host is
    // given a pointer to the rule.
    for (const auto& entry : rule->mFloats)
        inCreation.mHost.AttachParamAction(entry.first, rule.get());
    for (const auto& entry : rule->mData)
        inCreation.mHost.AttachParamAction(entry.first, rule.get());
    inCreation.mHost.AttachParamAction(rule->mLockId, rule.get());
    return rule;
}

void PresetParametersLock::StoreData(uint32_t inParamId, const ParamValue& inValue)
{
    std::vector<uint8_t>& stored = mData.at(inParamId);
    // Only as many bytes as the value holds; the rest keeps what was stored.
    if (inValue.IsFloat() || inValue.GetData() == nullptr)
        return;
    // With 8 bytes stored, a 4-byte value replaces the first 4 and a 12-byte value gives only its
    // first 8.
    std::memcpy(stored.data(), inValue.GetData(), std::min<size_t>(stored.size(), size_t(inValue.GetSize())));
}

void PresetParametersLock::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSource)
{
    // Without this the preset's values would replace the kept ones and nothing would be left to
    // restore. The write-back's own values carry kPresetLoadSource and are ignored here too.
    if (mHost.IsPresetLoadInProgress() || mHost.IsRestoringStateFromPreset() || IsLoadSource(inSource) ||
        mHost.IsBuildingAnySlotGui())
        return;
    // Switching the lock either way copies everything anew, because loads were ignored until now.
    // If 0.3 is stored and a preset brought 0.7 with the lock off, switching it on stores 0.7.
    if (inParamId == mLockId)
    {
        for (auto& [id, value] : mFloats)
            value = mHost.GetParamValue(id);
        for (auto& entry : mData)
            StoreData(entry.first, mHost.GetParamCurrentValue(entry.first));
        return;
    }
    if (const auto found = mFloats.find(inParamId); found != mFloats.end())
        found->second = FloatOf(inValue);
    else if (mData.count(inParamId) != 0)
        StoreData(inParamId, inValue);
}

bool PresetParametersLock::ReapplyLockedValues()
{
    if (!(mHost.GetParamValue(mLockId) > 0.5f))
        return false;
    // Written as the load's own values, after them: everyone who hears the load (the editor's
    // controls, the other rules, hardware screens) hears what the lock kept instead of the value
    // the preset brought, and nobody takes it for an edit.
    bool written = false;
    for (const auto& [id, stored] : mFloats)
    {
        const float current = mHost.GetParamValue(id);
        // A NaN on either side makes both comparisons false, so nothing is written.
        if (current < stored || current > stored)
        {
            mHost.SetParamValueWithSource(kPresetLoadSource, id, ParamValue(stored));
            mHost.MarkPresetEditedByRule(id);
            written = true;
        }
    }
    for (const auto& [id, stored] : mData)
    {
        const ParamValue current = mHost.GetParamCurrentValue(id);
        // Only the stored length is compared: 6 current bytes whose first 4 match 4 stored ones
        // count as the same. The size test comes first so that memcmp stays inside the current
        // data.
        const bool same = !current.IsFloat() && current.GetSize() >= stored.size() &&
                          (stored.empty() || std::memcmp(current.GetData(), stored.data(), stored.size()) == 0);
        if (!same)
        {
            ParamValue value;
            value.SetData(stored.data(), stored.size());
            mHost.SetParamValueWithSource(kPresetLoadSource, id, value);
            mHost.MarkPresetEditedByRule(id);
            written = true;
        }
    }
    return written;
}

} // namespace Corvane::VodizivUdo
