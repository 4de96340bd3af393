/*
 * Fixes the numeric types, bus records and vtable order by which a host drives the processing half
 * of a plug-in. The host asks getBusCount for one media type and direction, walks the indices with
 * getBusInfo, activates the buses it wants and then the component. State is saved and restored
 * through an IBStream.
 */
#pragma once
// The component interface and its bus records (travesty component.h layout).

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

#include <travesty/component.h>

#include <cstddef>

namespace Steinberg::Vst {

using String128 = char16[128];
using TChar = char16;
using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ParamID = uint32;
using ParamValue = double;
using ProgramListID = int32;
using Sample32 = float;
using Sample64 = double;
using SampleRate = double;
using SpeakerArrangement = uint64;
using Speaker = uint64;
using CString = const char8*;

// kNumMediaTypes is one past the last type, so it counts them and is not a value to pass.
enum MediaTypes { kAudio = V3_AUDIO, kEvent = V3_EVENT, kNumMediaTypes };
enum BusDirections { kInput = V3_INPUT, kOutput = V3_OUTPUT };
enum BusTypes { kMain = V3_MAIN, kAux = V3_AUX };
enum IoModes { kSimple = V3_SIMPLE, kAdvanced = V3_ADVANCED, kOfflineProcessing = V3_OFFLINE_PROCESSING };

struct BusInfo
{
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    // Holds 128 UTF-16 units including the terminator, so at most 127 for text.
    String128 name;
    BusType busType;
    uint32 flags;
    enum BusFlags { kDefaultActive = V3_DEFAULT_ACTIVE, kIsControlVoltage = V3_IS_CONTROL_VOLTAGE };
};
static_assert(sizeof(BusInfo) == sizeof(v3_bus_info) && offsetof(BusInfo, flags) == offsetof(v3_bus_info, flags));

struct RoutingInfo
{
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};
static_assert(sizeof(RoutingInfo) == sizeof(v3_routing_info));

class IComponent : public IPluginBase
{
public:
    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(IoMode mode) = 0;
    virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
    // Takes a channel of an input bus in inInfo and fills outInfo with the output it feeds.
    virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    LUMO_TRAVESTY_IID(v3_component_iid);
};

} // namespace Steinberg::Vst
