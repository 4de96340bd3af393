#pragma once
// Event lists and parameter-change lists as a host hands them to process(). Their capacity is
// fixed when they are built, so filling and reading them on the audio thread never allocates;
// what does not fit is refused (addEvent / addPoint answer kResultFalse) and counted.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"
#include "vodizivudo/src/VST3/sdk/IEditController.h"

#include <vector>

namespace Steinberg::Vst {

// One thread at a time: the audio thread while process runs, else the thread that fills it.
class EventList : public FObject, public IEventList
{
public:
    explicit EventList(int32 capacity = 1024);
    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    int32 getEventCount() override { return mCount; }
    tresult getEvent(int32 index, Event& e) override;
    tresult addEvent(Event& e) override;

    void clear() { mCount = 0; }
    int32 getDroppedCount() const { return mDropped; }

private:
    std::vector<Event> mEvents;
    int32 mCount = 0;
    int32 mDropped = 0;
};

class ParameterValueQueue : public FObject, public IParamValueQueue
{
public:
    explicit ParameterValueQueue(int32 capacity = 16);
    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    ParamID getParameterId() override { return mId; }
    int32 getPointCount() override { return mCount; }
    tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    // Points are kept sorted by offset; a point at an offset already present replaces its value.
    tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

    void setParamID(ParamID id) { mId = id; }
    void clear() { mCount = 0; }

private:
    struct Point
    {
        int32 offset;
        ParamValue value;
    };
    ParamID mId = kNoParamId;
    std::vector<Point> mPoints;
    int32 mCount = 0;
};

class ParameterChanges : public FObject, public IParameterChanges
{
public:
    explicit ParameterChanges(int32 maxParameters = 64, int32 pointsPerParameter = 16);
    ~ParameterChanges() override;
    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    int32 getParameterCount() override { return mCount; }
    IParamValueQueue* getParameterData(int32 index) override;
    // The queue of the id, added when absent; null when the list is full.
    IParamValueQueue* addParameterData(const ParamID& id, int32& index) override;

    void clear();

private:
    std::vector<ParameterValueQueue*> mQueues;
    int32 mCount = 0;
};

} // namespace Steinberg::Vst
