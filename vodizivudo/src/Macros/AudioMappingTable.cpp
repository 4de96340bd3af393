/*
 * Hands mapping descriptions from the message thread to the audio thread and computes target
 * values from the one in use. A snapshot travels one way: Publish puts it in mPublished, Acquire
 * moves it to mInUse and parks its predecessor in mGivenBack, and a later Publish deletes what is
 * parked there. TakeMappingsChanged and ExpandMapping acquire first, while the const queries read
 * whatever is already in use.
 */
#include "vodizivudo/src/Macros/AudioMappingTable.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

float AudioMappingSnapshot::Target::ValueAt(float inSource) const
{
    // Only the final sum is clamped, so a negative part can still offset a large one. With base
    // 0.2, a curve value of 0.5, amount 0.5 and others 0.1 the result is 0.55.
    return std::clamp(mBase + mCurve.At(inSource) * mAmount + mOthers, 0.0f, 1.0f);
}

const AudioMappingSnapshot::Source* AudioMappingSnapshot::FindSource(uint32_t inId) const
{
    for (const Source& source : mSources)
        if (source.mId == inId)
            return &source;
    return nullptr;
}

AudioMappingTable::~AudioMappingTable()
{
    // Each snapshot sits in one pointer at a time, so nothing is deleted twice, and deleting a
    // null is harmless. The audio thread must have stopped using the table by now.
    delete mPublished.exchange(nullptr);
    delete mInUse.exchange(nullptr);
    for (auto& place : mGivenBack)
        delete place.exchange(nullptr);
}

void AudioMappingTable::Publish(std::unique_ptr<AudioMappingSnapshot> inSnapshot)
{
    // The one published before and never taken is the message thread's again.
    delete mPublished.exchange(inSnapshot.release(), std::memory_order_acq_rel);
    for (auto& place : mGivenBack)
        delete place.exchange(nullptr, std::memory_order_acq_rel);
    // Raised after the pointer is in place, so a raised flag means a description has been
    // published. Several publishes before the next block are reported as one change.
    mChanged.store(true, std::memory_order_release);
}

void AudioMappingTable::Acquire()
{
    if (mPublished.load(std::memory_order_acquire) == nullptr)
        return;
    // The one in use is given back only into an empty place: the audio thread frees nothing.
    auto place = std::find_if(mGivenBack.begin(), mGivenBack.end(),
                              [](const auto& inPlace) { return inPlace.load(std::memory_order_acquire) == nullptr; });
    // With no empty place the new description stays in mPublished and a later call tries again.
    if (place == mGivenBack.end())
        return;
    AudioMappingSnapshot* next = mPublished.exchange(nullptr, std::memory_order_acq_rel);
    if (next != nullptr)
        place->store(mInUse.exchange(next, std::memory_order_acq_rel), std::memory_order_release);
}

bool AudioMappingTable::TakeMappingsChanged()
{
    Acquire();
    // Most blocks find nothing changed: the exchange (a locked operation) only when there is.
    return mChanged.load(std::memory_order_acquire) && mChanged.exchange(false, std::memory_order_acq_rel);
}

bool AudioMappingTable::HasMappings() const
{
    const AudioMappingSnapshot* snapshot = mInUse.load(std::memory_order_acquire);
    return snapshot != nullptr && !snapshot->mTargets.empty();
}

void AudioMappingTable::ExpandMapping(uint32_t inSourceId, float inValue, std::vector<MappedValue>& ioTargets)
{
    Acquire();
    const AudioMappingSnapshot* snapshot = mInUse.load(std::memory_order_acquire);
    const AudioMappingSnapshot::Source* source = snapshot != nullptr ? snapshot->FindSource(inSourceId) : nullptr;
    if (source == nullptr)
        return;
    // Stopping at the capacity keeps push_back from reallocating on the audio thread. The caller
    // must reserve room beforehand, and targets beyond it are dropped: with capacity 4 and 3
    // entries present, one more is added.
    for (size_t i = source->mFirst; i < source->mEnd && ioTargets.size() < ioTargets.capacity(); ++i)
    {
        const AudioMappingSnapshot::Target& target = snapshot->mTargets[i];
        ioTargets.push_back({target.mId, target.ValueAt(inValue)});
    }
}

std::optional<uint32_t> AudioMappingTable::GetMappedParamIdAt(uint32_t inSourceId, uint32_t inIndex) const
{
    const AudioMappingSnapshot* snapshot = mInUse.load(std::memory_order_acquire);
    const AudioMappingSnapshot::Source* source = snapshot != nullptr ? snapshot->FindSource(inSourceId) : nullptr;
    // Empty slots keep their number: with {12, -1, 40}, index 2 gives 40, while indexes 1 and 3
    // give nothing.
    if (source == nullptr || inIndex >= source->mTargetsByIndex.size() || source->mTargetsByIndex[inIndex] < 0)
        return std::nullopt;
    return uint32_t(source->mTargetsByIndex[inIndex]);
}

float AudioMappingTable::GetMappingContribution(uint32_t inTargetId) const
{
    const AudioMappingSnapshot* snapshot = mInUse.load(std::memory_order_acquire);
    if (snapshot == nullptr)
        return 0.0f;
    for (const AudioMappingSnapshot::Target& target : snapshot->mTargets)
        if (target.mId == inTargetId)
            return target.mOthers;
    // Zero also stands for a target that no mapping drives.
    return 0.0f;
}

} // namespace Corvane::VodizivUdo
