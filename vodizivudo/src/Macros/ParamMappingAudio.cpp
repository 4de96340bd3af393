// The manager's description of its mappings for the audio thread, published after every change
// of a mapping, a base value or a value the arithmetic reads.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
// The families the audio thread's description leaves out ("__Mapped__", "__HW_Mapped__").
bool IsDescribedForAudio(const MappingFamily& inFamily)
{
    return inFamily.mType != 3;
}

// A slot of a described family that gives its target a value: it has a target and an amount.
bool DrivesForAudio(const MappingFamily& inFamily, size_t inSlot)
{
    return inFamily.mTargets[inSlot] != kNoMapping && inFamily.mAmounts[inSlot] != kNoMapping;
}
} // namespace

// Scopes may nest: each one raises the shared depth, and only the destructor that brings it back
// to 0 publishes. Several writes inside an outer scope therefore cost one snapshot, taken after
// the last of them.
ParamMappingMgr::AudioPublishScope::AudioPublishScope(ParamMappingMgr& inManager) : mManager(inManager)
{
    ++mManager.mAudioPublishDepth;
}

ParamMappingMgr::AudioPublishScope::~AudioPublishScope()
{
    if (--mManager.mAudioPublishDepth == 0)
        mManager.PublishAudioMappings();
}

std::unique_ptr<AudioMappingSnapshot> ParamMappingMgr::DescribeForAudio() const
{
    struct Slot
    {
        int32_t mSource;
        size_t mIndex;   // its mapping number
        int32_t mTarget;
        int32_t mAmount;
        // Points into the family's own curve list, so the families must not change while the
        // description is built.
        const MacroEnvelope* mCurve;
        bool mDrives;
    };
    std::vector<Slot> slots;
    for (const SlotRecord& record : mSlots)
        for (const auto& [name, family] : record.mFamilies)
        {
            if (!IsDescribedForAudio(family))
                continue;
            // The family's lists are parallel and indexed without a check, so each one read here
            // must be at least as long as mSlotParams.
            for (size_t i = 0; i < family.mSlotParams.size(); ++i)
            {
                const int32_t source = family.mSources[i];
                if (source == kNoMapping)
                    continue;
                // Counts the earlier slots of this family with the same source: sources 7, 7, 9, 7
                // get the numbers 0, 1, 0, 2.
                const size_t index = size_t(std::count(family.mSources.begin(), family.mSources.begin() + long(i), source));
                slots.push_back({source, index, family.mTargets[i], family.mAmounts[i], &family.mCurves[i],
                                 DrivesForAudio(family, i)});
            }
        }
    // The loop below compares a source only with the last one added, so equal sources must be
    // adjacent. Ids compare as signed, which puts internal ones (bit 31 set) first.
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& inA, const Slot& inB) { return inA.mSource < inB.mSource; });

    auto snapshot = std::make_unique<AudioMappingSnapshot>();
    for (const Slot& slot : slots)
    {
        if (snapshot->mSources.empty() || snapshot->mSources.back().mId != uint32_t(slot.mSource))
        {
            snapshot->mSources.emplace_back();
            snapshot->mSources.back().mId = uint32_t(slot.mSource);
            // mFirst up to but excluding mEnd is the source's range in mTargets; it stays empty if
            // none of its slots drives.
            snapshot->mSources.back().mFirst = snapshot->mSources.back().mEnd = snapshot->mTargets.size();
        }
        AudioMappingSnapshot::Source& source = snapshot->mSources.back();
        if (source.mTargetsByIndex.size() <= slot.mIndex)
            source.mTargetsByIndex.resize(slot.mIndex + 1, kNoMapping);
        source.mTargetsByIndex[slot.mIndex] = slot.mTarget;
        // An empty slot or one without amount keeps its place in mTargetsByIndex but adds no
        // target.
        if (!slot.mDrives)
            continue;
        AudioMappingSnapshot::Target target;
        target.mId = uint32_t(slot.mTarget);
        target.mBase = FindBaseValue(slot.mTarget).value_or(ReadFloat(slot.mTarget));
        target.mAmount = AmountOf(slot.mAmount);
        target.mCurve = ReadCurve(*slot.mCurve, slot.mTarget);
        SlotMappingList list;
        CollectMappingsOfParam(slot.mTarget, list);
        // Sums what the other slots add to this target, telling them apart by amount parameter.
        // With contributions 0.1, 0.2 and 0.3, the first slot's sum is 0.5. Entries without amount
        // count too, since slot.mAmount is set here.
        for (const MappingListEntry& entry : list)
            if (entry.mAmount != slot.mAmount)
                target.mOthers += EvaluateCurveContribution(entry, slot.mTarget);
        snapshot->mTargets.push_back(target);
        source.mEnd = snapshot->mTargets.size();
    }
    return snapshot;
}

// Applies the same family and slot tests as DescribeForAudio, to the current records and not the
// published table; the two must change together.
bool ParamMappingMgr::ExpandsForAudio(uint32_t inSource, uint32_t inTarget) const
{
    for (const SlotRecord& record : mSlots)
        for (const auto& [name, family] : record.mFamilies)
        {
            if (!IsDescribedForAudio(family))
                continue;
            for (size_t i = 0; i < family.mSlotParams.size(); ++i)
                if (family.mSources[i] == int32_t(inSource) && family.mTargets[i] == int32_t(inTarget) &&
                    DrivesForAudio(family, i))
                    return true;
        }
    return false;
}

void ParamMappingMgr::PublishAudioMappings()
{
    mAudioTable.Publish(DescribeForAudio());
}

} // namespace Corvane::VodizivUdo
