/*
 * Holds the events and parameter changes passed between host and plug-in in storage allocated by
 * the constructors. Adding fills slots up to a fixed capacity and then fails, so the vectors do
 * not grow while in use. ParameterChanges lends out its queues in order and takes them back in
 * clear, ready for other parameters.
 */
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"

namespace Steinberg::Vst {

// A capacity of zero or less still gives one slot.
EventList::EventList(int32 capacity) : mEvents(size_t(capacity > 0 ? capacity : 1)) {}

tresult EventList::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IEventList::iid, IEventList)
    return FObject::queryInterface(iid, obj);
}

tresult EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= mCount)
        return kInvalidArgument;
    e = mEvents[size_t(index)];
    return kResultOk;
}

tresult EventList::addEvent(Event& e)
{
    if (mCount >= int32(mEvents.size()))
    {
        // Events that find the list full are counted, not stored.
        ++mDropped;
        return kResultFalse;
    }
    mEvents[size_t(mCount++)] = e;
    return kResultOk;
}

ParameterValueQueue::ParameterValueQueue(int32 capacity) : mPoints(size_t(capacity > 0 ? capacity : 1)) {}

tresult ParameterValueQueue::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IParamValueQueue::iid, IParamValueQueue)
    return FObject::queryInterface(iid, obj);
}

tresult ParameterValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= mCount)
        return kInvalidArgument;
    sampleOffset = mPoints[size_t(index)].offset;
    value = mPoints[size_t(index)].value;
    return kResultOk;
}

tresult ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Points stay sorted by offset. With offsets 0 and 64 stored, adding 32 stops at position 1,
    // moves 64 to position 2 and reports index 1.
    int32 at = 0;
    while (at < mCount && mPoints[size_t(at)].offset < sampleOffset)
        ++at;
    if (at < mCount && mPoints[size_t(at)].offset == sampleOffset)
    {
        // A point at an existing offset replaces its value and needs no free slot, so it works
        // even when the queue is full.
        mPoints[size_t(at)].value = value;
        index = at;
        return kResultOk;
    }
    if (mCount >= int32(mPoints.size()))
        return kResultFalse;
    // Moving from the end downwards copies each point before its slot is overwritten.
    for (int32 i = mCount; i > at; --i)
        mPoints[size_t(i)] = mPoints[size_t(i - 1)];
    mPoints[size_t(at)] = {sampleOffset, value};
    ++mCount;
    index = at;
    return kResultOk;
}

ParameterChanges::ParameterChanges(int32 maxParameters, int32 pointsPerParameter)
{
    mQueues.reserve(size_t(maxParameters > 0 ? maxParameters : 1));
    // Each queue is created with one reference, which the destructor releases. With maxParameters
    // at zero or less there are no queues, and addParameterData returns null.
    for (int32 i = 0; i < maxParameters; ++i)
        mQueues.push_back(new ParameterValueQueue(pointsPerParameter));
}

ParameterChanges::~ParameterChanges()
{
    for (auto* q : mQueues)
        q->release();
}

tresult ParameterChanges::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IParameterChanges::iid, IParameterChanges)
    return FObject::queryInterface(iid, obj);
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index)
{
    // Queues from mCount onwards exist but are not in use, so they are hidden from the caller.
    return index >= 0 && index < mCount ? mQueues[size_t(index)] : nullptr;
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    // A parameter already in use gets its existing queue back, so an id appears at most once.
    for (int32 i = 0; i < mCount; ++i)
        if (mQueues[size_t(i)]->getParameterId() == id)
        {
            index = i;
            return mQueues[size_t(i)];
        }
    if (mCount >= int32(mQueues.size()))
        return nullptr;
    ParameterValueQueue* q = mQueues[size_t(mCount)];
    // The queue may have served another parameter before, so it is emptied before it takes the new
    // id.
    q->clear();
    q->setParamID(id);
    index = mCount++;
    return q;
}

void ParameterChanges::clear()
{
    for (int32 i = 0; i < mCount; ++i)
        mQueues[size_t(i)]->clear();
    // The queues stay allocated and are handed out again from the first one.
    mCount = 0;
}

} // namespace Steinberg::Vst
