/*
 * Passes the latest host value per parameter id from the audio thread to the message thread
 * without a lock. Record stores a value and raises two flags, the slot's and a common one; Take
 * checks the common flag, then collects the raised slots. Resize replaces the slots, so no other
 * method may run beside it.
 */
#include "vodizivudo/src/VST3/ProcessedHostValues.h"

#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"

namespace Corvane::VodizivUdo
{

void ProcessedHostValues::Resize(size_t inCount, size_t inSkippedFirst, size_t inSkippedEnd)
{
    mSkippedFirst = inSkippedFirst;
    mSkippedEnd = inSkippedEnd;
    mSlots = inCount > 0 ? std::make_unique<Slot[]>(inCount) : nullptr;
    mCount = inCount;
    mAnyWaiting.store(false);
}

void ProcessedHostValues::Record(Steinberg::Vst::IParameterChanges& inChanges) noexcept
{
    const Steinberg::int32 queues = inChanges.getParameterCount();
    for (Steinberg::int32 q = 0; q < queues; ++q)
    {
        Steinberg::Vst::IParamValueQueue* queue = inChanges.getParameterData(q);
        if (queue == nullptr)
            continue;
        const Steinberg::Vst::ParamID id = queue->getParameterId();
        const Steinberg::int32 points = queue->getPointCount();
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        // Only the queue's last point counts. The range test is a negation so that NaN, for which
        // both comparisons are false, is skipped too.
        if (id >= mCount || (id >= mSkippedFirst && id < mSkippedEnd) || points < 1 ||
            queue->getPoint(points - 1, offset, value) != Steinberg::kResultOk || !(value >= 0.0 && value <= 1.0))
            continue;
        // The order is value, slot flag, common flag: raised earlier, the common flag could be
        // cleared by a Take that does not yet see the slot, and the value would stay behind.
        mSlots[id].mValue.store(float(value), std::memory_order_relaxed);
        mSlots[id].mWaiting.store(true, std::memory_order_release);
        mAnyWaiting.store(true, std::memory_order_release);
    }
}

void ProcessedHostValues::Take(const std::function<void(uint32_t inId, float inValue)>& inApply)
{
    // Most cycles find nothing waiting: the locked exchange only when something is.
    if (!mAnyWaiting.load(std::memory_order_acquire) || !mAnyWaiting.exchange(false, std::memory_order_acq_rel))
        return;
    for (size_t id = 0; id < mCount; ++id)
        if (mSlots[id].mWaiting.exchange(false, std::memory_order_acq_rel))
            inApply(uint32_t(id), mSlots[id].mValue.load(std::memory_order_relaxed));
}

void ProcessedHostValues::Clear() noexcept
{
    // Lowered first: a Record during the loop raises it again, so a slot filled after its turn is
    // still found.
    mAnyWaiting.store(false, std::memory_order_release);
    for (size_t id = 0; id < mCount; ++id)
        mSlots[id].mWaiting.store(false, std::memory_order_release);
}

} // namespace Corvane::VodizivUdo
