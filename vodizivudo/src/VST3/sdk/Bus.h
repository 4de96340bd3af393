/*
 * Models the inputs and outputs a component offers. Bus keeps what both kinds share, AudioBus adds
 * a speaker arrangement and EventBus a channel count. A BusList groups buses of one media type and
 * direction and holds a counted reference to each, so a bus lives at least as long as its entry.
 */
#pragma once
// Audio and event buses of a component, and the per-kind bus lists.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IComponent.h"

#include <string>
#include <vector>

namespace Steinberg::Vst {

class Bus : public FObject
{
public:
    Bus(const TChar* name, BusType busType, int32 flags);

    TBool isActive() const { return active; }
    void setActive(TBool state) { active = state; }
    void setName(const std::u16string& newName) { name = newName; }
    const std::u16string& getName() const { return name; }
    void setBusType(BusType type) { busType = type; }
    int32 getFlags() const { return flags; }
    // Fills the fields the bus knows; media type and direction come from its list.
    virtual bool getInfo(BusInfo& info);

protected:
    std::u16string name;
    BusType busType;
    int32 flags;
    // A bus starts inactive, whatever its flags say, until setActive is called.
    TBool active = false;
};

class AudioBus : public Bus
{
public:
    AudioBus(const TChar* name, BusType busType, int32 flags, SpeakerArrangement arr);
    SpeakerArrangement getArrangement() const { return speakerArr; }
    void setArrangement(const SpeakerArrangement& arr) { speakerArr = arr; }
    bool getInfo(BusInfo& info) override;

protected:
    SpeakerArrangement speakerArr;
};

class EventBus : public Bus
{
public:
    EventBus(const TChar* name, BusType busType, int32 flags, int32 channelCount);
    bool getInfo(BusInfo& info) override;

protected:
    int32 channelCount;
};

class BusList
{
public:
    BusList(MediaType type, BusDirection dir) : type(type), direction(dir) {}
    MediaType getType() const { return type; }
    BusDirection getDirection() const { return direction; }
    // Takes over the caller's reference.
    Bus* append(Bus* bus);
    // A negative or too large index gives null. The pointer carries no added reference, so a
    // caller that keeps it beyond the list must take its own.
    Bus* at(int32 index) const { return index >= 0 && index < int32(mBuses.size()) ? mBuses[size_t(index)].get() : nullptr; }
    int32 size() const { return int32(mBuses.size()); }
    // Drops the list's references; pointers obtained from at() may dangle afterwards.
    void clear() { mBuses.clear(); }

private:
    MediaType type;
    BusDirection direction;
    std::vector<IPtr<Bus>> mBuses;
};

} // namespace Steinberg::Vst
