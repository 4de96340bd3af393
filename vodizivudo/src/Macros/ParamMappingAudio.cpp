// The manager's description of its mappings for the audio thread, published after every change
// of a mapping, a base value or a value the arithmetic reads.

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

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
        const MacroEnvelope* mCurve;
    };
    std::vector<Slot> slots;
    for (const SlotRecord& record : mSlots)
        for (const auto& [name, family] : record.mFamilies)
        {
            if (family.mType == 3)
                continue;
            for (size_t i = 0; i < family.mSlotParams.size(); ++i)
            {
                const int32_t source = family.mSources[i];
                if (source == kNoMapping)
                    continue;
                const size_t index = size_t(std::count(family.mSources.begin(), family.mSources.begin() + long(i), source));
                slots.push_back({source, index, family.mTargets[i], family.mAmounts[i], &family.mCurves[i]});
            }
        }
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& inA, const Slot& inB) { return inA.mSource < inB.mSource; });

    auto snapshot = std::make_unique<AudioMappingSnapshot>();
    for (const Slot& slot : slots)
    {
        if (snapshot->mSources.empty() || snapshot->mSources.back().mId != uint32_t(slot.mSource))
        {
            snapshot->mSources.emplace_back();
            snapshot->mSources.back().mId = uint32_t(slot.mSource);
            snapshot->mSources.back().mFirst = snapshot->mSources.back().mEnd = snapshot->mTargets.size();
        }
        AudioMappingSnapshot::Source& source = snapshot->mSources.back();
        if (source.mTargetsByIndex.size() <= slot.mIndex)
            source.mTargetsByIndex.resize(slot.mIndex + 1, kNoMapping);
        source.mTargetsByIndex[slot.mIndex] = slot.mTarget;
        if (slot.mTarget == kNoMapping || slot.mAmount == kNoMapping)
            continue;
        AudioMappingSnapshot::Target target;
        target.mId = uint32_t(slot.mTarget);
        target.mBase = FindBaseValue(slot.mTarget).value_or(ReadFloat(slot.mTarget));
        target.mAmount = AmountOf(slot.mAmount);
        target.mCurve = ReadCurve(*slot.mCurve, slot.mTarget);
        SlotMappingList list;
        CollectMappingsOfParam(slot.mTarget, list);
        for (const MappingListEntry& entry : list)
            if (entry.mAmount != slot.mAmount)
                target.mOthers += EvaluateCurveContribution(entry, slot.mTarget);
        snapshot->mTargets.push_back(target);
        source.mEnd = snapshot->mTargets.size();
    }
    return snapshot;
}

void ParamMappingMgr::PublishAudioMappings()
{
    mAudioTable.Publish(DescribeForAudio());
}

} // namespace Corvane::VodizivUdo
