/*
 * Implements how buses describe themselves to the host and how a list takes them in. Each derived
 * getInfo fills its channel count, then lets Bus fill the shared fields.
 */
#include "vodizivudo/src/VST3/sdk/Bus.h"

#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

namespace Steinberg::Vst {

// A null name becomes an empty string, since u16string cannot be built from null.
Bus::Bus(const TChar* busName, BusType type, int32 busFlags) : name(busName ? busName : u""), busType(type), flags(busFlags)
{
}

bool Bus::getInfo(BusInfo& info)
{
    StringConvert::copy(name.c_str(), info.name);
    info.busType = busType;
    info.flags = uint32(flags);
    return true;
}

AudioBus::AudioBus(const TChar* busName, BusType type, int32 busFlags, SpeakerArrangement arr)
    : Bus(busName, type, busFlags), speakerArr(arr)
{
}

bool AudioBus::getInfo(BusInfo& info)
{
    info.channelCount = SpeakerArr::getChannelCount(speakerArr);
    return Bus::getInfo(info);
}

EventBus::EventBus(const TChar* busName, BusType type, int32 busFlags, int32 channels)
    : Bus(busName, type, busFlags), channelCount(channels)
{
}

bool EventBus::getInfo(BusInfo& info)
{
    info.channelCount = channelCount;
    return Bus::getInfo(info);
}

Bus* BusList::append(Bus* bus)
{
    // False adopts the reference without adding one; a null bus is not stored.
    if (bus)
        mBuses.emplace_back(bus, false);
    return bus;
}

namespace SpeakerArr {
int32 getChannelCount(SpeakerArrangement arr)
{
    // Each pass clears the lowest set bit, one per speaker: binary 1011 becomes 1010, 1000, then
    // 0, giving 3.
    int32 count = 0;
    for (; arr; arr &= arr - 1)
        ++count;
    return count;
}
} // namespace SpeakerArr

} // namespace Steinberg::Vst
