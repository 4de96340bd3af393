/*
 * Cuts one host process block into consecutive shorter blocks and presents each as a complete
 * ProcessData. Begin stores the host block and resets the position; each Next call refills the
 * same slice object, with audio pointers moved forward and with parameter changes and events seen
 * through views that filter the host's lists by offset instead of copying them. Call Next until it
 * returns null, because that last call writes the gathered silence flags to the host. The host
 * block must stay valid throughout, and a slice holds only until the following Next.
 */
#include "vodizivudo/src/VST3/HostBlockSlices.h"

#include "vodizivudo/src/VST3/sdk/FObject.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// Owned by the slices, never by whoever receives them: references are not counted.
#define LUMO_SLICE_UNKNOWN(Interface)                                                                                  \
    tresult queryInterface(const TUID iid, void** obj) override                                                        \
    {                                                                                                                  \
        QUERY_INTERFACE(iid, obj, Interface::iid, Interface)                                                           \
        QUERY_INTERFACE(iid, obj, FUnknown::iid, Interface)                                                            \
        *obj = nullptr;                                                                                                \
        return kNoInterface;                                                                                           \
    }                                                                                                                  \
    uint32 addRef() override { return 1; }                                                                             \
    uint32 release() override { return 1; }

// Which of a host block's offsets a slice [inStart, inEnd) of inTotal frames takes.
struct HostBlockSlices::SliceRange
{
    int32 start = 0;
    int32 end = 0;
    int32 total = 0;
    bool Takes(int32 inOffset) const
    {
        // The first slice also takes negative offsets and the last one takes offsets at or past
        // the block's end, so no point or event falls between slices. For 100 frames cut at 64,
        // offset 120 goes to [64, 100), where Local turns it into 35.
        return (inOffset >= start || start == 0) && (inOffset < end || end >= total);
    }
    // Offsets outside the block stay inside the slice.
    int32 Local(int32 inOffset) const { return std::clamp(inOffset - start, 0, end - start - 1); }
};

// The points of one host queue inside a slice.
class HostBlockSlices::Queue final : public IParamValueQueue
{
public:
    LUMO_SLICE_UNKNOWN(IParamValueQueue)

    // False when none of the queue's points falls into the slice.
    bool Bind(IParamValueQueue* inHost, const SliceRange& inRange)
    {
        mHost = inHost;
        mRange = inRange;
        // -1 means that no point has been taken yet.
        mFirst = -1;
        int32 last = -1;
        const int32 points = inHost->getPointCount();
        for (int32 i = 0; i < points; ++i)
        {
            int32 offset = 0;
            Vst::ParamValue value = 0.0;
            if (inHost->getPoint(i, offset, value) != kResultOk || !inRange.Takes(offset))
                continue;
            if (mFirst < 0)
                mFirst = i;
            last = i;
        }
        // Counts positions from the first taken point to the last, which relies on the queue being
        // ordered by offset. Points at 10, 70 and 90 with the slice [64, 100) give first 1, last 2
        // and a count of 2.
        mCount = mFirst < 0 ? 0 : last - mFirst + 1;
        return mCount > 0;
    }

    ParamID getParameterId() override { return mHost->getParameterId(); }
    int32 getPointCount() override { return mCount; }
    tresult getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= mCount)
            return kInvalidArgument;
        int32 offset = 0;
        // The slice's index 0 is the host's point mFirst, so indexes shift by that much and the
        // offset is made relative to the slice.
        const tresult result = mHost->getPoint(mFirst + index, offset, value);
        sampleOffset = mRange.Local(offset);
        return result;
    }
    // The views of the host's input are read-only, so additions are refused.
    tresult addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }

private:
    IParamValueQueue* mHost = nullptr;
    SliceRange mRange;
    int32 mFirst = -1;
    int32 mCount = 0;
};

class HostBlockSlices::Changes final : public IParameterChanges
{
public:
    LUMO_SLICE_UNKNOWN(IParameterChanges)

    explicit Changes(int32 inCapacity) : mQueues(size_t(std::max(inCapacity, 1))) {}
    int32 Capacity() const { return int32(mQueues.size()); }

    // Answers how many host queues found no room.
    int32 Bind(IParameterChanges* inHost, const SliceRange& inRange)
    {
        // The queue objects are kept and bound again for each slice, so nothing is allocated here
        // while audio runs.
        mCount = 0;
        int32 dropped = 0;
        const int32 queues = inHost->getParameterCount();
        for (int32 i = 0; i < queues; ++i)
        {
            IParamValueQueue* queue = inHost->getParameterData(i);
            if (queue == nullptr)
                continue;
            // Once the room is used up, further queues are counted without looking at their
            // points. The count is per slice, so one host queue can add to the total several times
            // in a block.
            if (mCount >= int32(mQueues.size()))
            {
                ++dropped;
                continue;
            }
            // A queue with no point in the slice does not advance mCount, so the next host queue
            // reuses its place and the bound ones stay packed at the front.
            if (mQueues[size_t(mCount)].Bind(queue, inRange))
                ++mCount;
        }
        return dropped;
    }

    int32 getParameterCount() override { return mCount; }
    IParamValueQueue* getParameterData(int32 index) override
    {
        return index >= 0 && index < mCount ? &mQueues[size_t(index)] : nullptr;
    }
    IParamValueQueue* addParameterData(const ParamID&, int32&) override { return nullptr; }

private:
    std::vector<Queue> mQueues;
    int32 mCount = 0;
};

// The host's input events inside a slice. Readers go through them in order, so the search for
// the next one continues where the last one was found.
class HostBlockSlices::Events final : public IEventList
{
public:
    LUMO_SLICE_UNKNOWN(IEventList)

    void Bind(IEventList* inHost, const SliceRange& inRange)
    {
        mHost = inHost;
        mRange = inRange;
        mCount = 0;
        mLastIndex = -1;
        mLastHostIndex = -1;
        // The whole list is walked once here because getEventCount must give the slice's number
        // before any event is read.
        const int32 events = inHost->getEventCount();
        for (int32 i = 0; i < events; ++i)
        {
            Event event{};
            if (inHost->getEvent(i, event) == kResultOk && inRange.Takes(event.sampleOffset))
                ++mCount;
        }
    }

    int32 getEventCount() override { return mCount; }
    tresult getEvent(int32 index, Event& e) override
    {
        if (index < 0 || index >= mCount)
            return kInvalidArgument;
        // Going back, or asking for the same index again, restarts the search from the host's
        // first event. After index 2, index 3 continues from there while index 1 scans anew.
        if (index <= mLastIndex)
            mLastIndex = mLastHostIndex = -1;
        const int32 events = mHost->getEventCount();
        for (int32 i = mLastHostIndex + 1; i < events; ++i)
        {
            // Candidates are read straight into the caller's event, so its content counts only
            // when kResultOk is returned.
            if (mHost->getEvent(i, e) != kResultOk || !mRange.Takes(e.sampleOffset))
                continue;
            mLastHostIndex = i;
            if (++mLastIndex == index)
            {
                // Made relative only now, since Takes above needs the offset within the host
                // block.
                e.sampleOffset = mRange.Local(e.sampleOffset);
                return kResultOk;
            }
        }
        return kResultFalse;
    }
    tresult addEvent(Event&) override { return kResultFalse; }

private:
    IEventList* mHost = nullptr;
    SliceRange mRange;
    int32 mCount = 0;
    int32 mLastIndex = -1;
    int32 mLastHostIndex = -1;
};

// Events the engines send go to the host at the offsets of its block.
class HostBlockSlices::OutputEvents final : public IEventList
{
public:
    LUMO_SLICE_UNKNOWN(IEventList)

    void Bind(IEventList* inHost, int32 inStart)
    {
        mHost = inHost;
        mStart = inStart;
    }
    int32 getEventCount() override { return 0; }
    tresult getEvent(int32, Event&) override { return kInvalidArgument; }
    tresult addEvent(Event& e) override
    {
        // Shifts a copy, so the sender's event keeps its own offset. Offset 5 in a slice starting
        // at frame 64 reaches the host as 69.
        Event shifted = e;
        shifted.sampleOffset += mStart;
        return mHost->addEvent(shifted);
    }

private:
    IEventList* mHost = nullptr;
    int32 mStart = 0;
};

#undef LUMO_SLICE_UNKNOWN

HostBlockSlices::HostBlockSlices()
    : mChanges(std::make_unique<Changes>(0)), mEvents(std::make_unique<Events>()),
      mOutputEvents(std::make_unique<OutputEvents>())
{
}

HostBlockSlices::~HostBlockSlices() = default;

void HostBlockSlices::Reserve(int32 inQueues)
{
    // Growing allocates and destroys the old object, to which an earlier slice may still point, so
    // do this before Begin and not between two Next calls.
    if (inQueues > mChanges->Capacity())
        mChanges = std::make_unique<Changes>(inQueues);
}

void HostBlockSlices::Begin(ProcessData& ioHost, int32 inSliceFrames)
{
    mHost = &ioHost;
    // At least one frame, or Next would never move forward and never return null.
    mSliceFrames = std::max(inSliceFrames, 1);
    mStart = 0;
    mDroppedQueues = 0;
    // All bits start set because each slice's flags are combined with AND; a channel ends up
    // silent only if no slice cleared its bit.
    std::fill(std::begin(mSilence), std::end(mSilence), ~uint64(0));
}

void HostBlockSlices::PrepareBuses(AudioBusBuffers* inHost, int32 inCount, AudioBusBuffers* outSlice,
                                   Sample32* (*outPointers)[kMaxChannels], int32 inStart)
{
    for (int32 bus = 0; bus < inCount; ++bus)
    {
        const AudioBusBuffers& host = inHost[bus];
        AudioBusBuffers& slice = outSlice[bus];
        // Channels beyond kMaxChannels are left out, as the pointer table has no room for them.
        slice.numChannels = std::min(host.numChannels, kMaxChannels);
        // Zero marks no channel as silent. For inputs the host's own flags are not passed on, and
        // for outputs the receiver has to set them again in each slice.
        slice.silenceFlags = 0;
        if (host.channelBuffers32 == nullptr)
        {
            slice.channelBuffers32 = nullptr;
            continue;
        }
        // A null channel must stay null; adding the start to it would give a bad pointer that
        // passes a null check.
        for (int32 c = 0; c < slice.numChannels; ++c)
            outPointers[bus][c] = host.channelBuffers32[c] != nullptr ? host.channelBuffers32[c] + inStart : nullptr;
        slice.channelBuffers32 = outPointers[bus];
    }
}

void HostBlockSlices::AdvanceContext(int32 inStart)
{
    const ProcessContext& host = *mHost->processContext;
    // Each slice is worked out from the host's values and not from the previous slice, so rounding
    // errors do not add up.
    mContext = host;
    if (inStart == 0)
        return;
    mContext.projectTimeSamples += inStart;
    mContext.continousTimeSamples += inStart;
    const double seconds = host.sampleRate > 0.0 ? double(inStart) / host.sampleRate : 0.0;
    // System time is in nanoseconds: 480 frames at 48000 Hz are 0.01 s, or 10,000,000.
    mContext.systemTime += int64(seconds * 1e9);
    if ((host.state & ProcessContext::kClockValid) != 0)
        mContext.samplesToNextClock = std::max(host.samplesToNextClock - inStart, 0);
    // The musical position moves only while playing at a known tempo; otherwise the host's value
    // stands for all slices.
    if ((host.state & ProcessContext::kTempoValid) == 0 || (host.state & ProcessContext::kPlaying) == 0)
        return;
    // Half a second at 120 beats per minute is one quarter note.
    const double quarters = seconds * host.tempo / 60.0;
    mContext.projectTimeMusic += quarters;
    // Wraps only when the host's position was still before the cycle end. With a cycle from 4 to
    // 8, a start at 7.5 and one quarter elapsed, 8.5 becomes 4.5.
    if ((host.state & ProcessContext::kCycleActive) != 0 && (host.state & ProcessContext::kCycleValid) != 0 &&
        host.projectTimeMusic < host.cycleEndMusic && mContext.projectTimeMusic >= host.cycleEndMusic &&
        host.cycleEndMusic > host.cycleStartMusic)
        mContext.projectTimeMusic =
            host.cycleStartMusic + (mContext.projectTimeMusic - host.cycleEndMusic);   // the host loops back
    if ((host.state & ProcessContext::kBarPositionValid) != 0 && (host.state & ProcessContext::kTimeSigValid) != 0 &&
        host.timeSigDenominator > 0 && host.timeSigNumerator > 0)
    {
        // Bar length in quarter notes: 6/8 gives 3. The checks above keep it positive, which the
        // loop below needs in order to end.
        const double bar = 4.0 * host.timeSigNumerator / host.timeSigDenominator;
        if (mContext.projectTimeMusic < mContext.barPositionMusic)
            mContext.barPositionMusic = mContext.projectTimeMusic;
        // Steps over each bar line passed: from bar start 0 with length 4, position 9 gives 8.
        while (mContext.projectTimeMusic >= mContext.barPositionMusic + bar)
            mContext.barPositionMusic += bar;
    }
}

ProcessData* HostBlockSlices::Next()
{
    ProcessData& host = *mHost;
    // A missing bus array counts as no buses, and the limit keeps the loops inside the fixed
    // arrays.
    const int32 inputs = std::clamp(host.inputs != nullptr ? host.numInputs : 0, 0, kMaxBuses);
    const int32 outputs = std::clamp(host.outputs != nullptr ? host.numOutputs : 0, 0, kMaxBuses);
    // The flags of the slice handed out last are collected now, after its receiver has written
    // them and before PrepareBuses clears them. Flags 11 and then 01 in binary leave 01.
    if (mStart > 0)
        for (int32 bus = 0; bus < outputs; ++bus)
            mSilence[bus] &= mOutputs[bus].silenceFlags;
    // A block without samples ends here on the first call.
    if (mStart >= host.numSamples)
    {
        for (int32 bus = 0; bus < outputs; ++bus)
            host.outputs[bus].silenceFlags = mSilence[bus];
        return nullptr;
    }
    // The last slice takes what remains: 100 frames cut at 64 give 64 and 36. It is never empty,
    // which the clamp in SliceRange::Local relies on.
    const int32 frames = std::min(mSliceFrames, host.numSamples - mStart);
    const SliceRange range{mStart, mStart + frames, host.numSamples};

    // Starts as a full copy, so fields not replaced below reach the receiver as the host set them,
    // and an absent list or context stays null.
    mSlice = host;
    mSlice.numSamples = frames;
    mSlice.numInputs = inputs;
    mSlice.numOutputs = outputs;
    PrepareBuses(host.inputs, inputs, mInputs, mInputPointers, mStart);
    PrepareBuses(host.outputs, outputs, mOutputs, mOutputPointers, mStart);
    mSlice.inputs = inputs > 0 ? mInputs : nullptr;
    mSlice.outputs = outputs > 0 ? mOutputs : nullptr;
    if (host.inputParameterChanges != nullptr)
    {
        mDroppedQueues += mChanges->Bind(host.inputParameterChanges, range);
        mSlice.inputParameterChanges = mChanges.get();
    }
    // Output parameter changes are withheld from the receiver, unlike output events, which are
    // passed on with shifted offsets.
    mSlice.outputParameterChanges = nullptr;
    if (host.inputEvents != nullptr)
    {
        mEvents->Bind(host.inputEvents, range);
        mSlice.inputEvents = mEvents.get();
    }
    if (host.outputEvents != nullptr)
    {
        mOutputEvents->Bind(host.outputEvents, mStart);
        mSlice.outputEvents = mOutputEvents.get();
    }
    if (host.processContext != nullptr)
    {
        AdvanceContext(mStart);
        mSlice.processContext = &mContext;
    }
    // Moved last, because everything above reads mStart as this slice's beginning, and a value
    // above zero tells the next call that there are flags to collect.
    mStart += frames;
    return &mSlice;
}

} // namespace Corvane::VodizivUdo
