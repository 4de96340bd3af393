/*
 * Answers the host's component and processor calls from four bus lists, one for each pairing of
 * audio or event with input or output. The add methods fill the lists, and getBusList picks the
 * one a request means, so the bus queries share its null result for an unknown pairing.
 * setupProcessing keeps the accepted set-up in processSetup, and terminate empties the lists
 * before the base class shuts down.
 */
#include "vodizivudo/src/VST3/sdk/SingleComponentEffect.h"

namespace Steinberg::Vst {

// Gives processSetup defined values until setupProcessing replaces them.
SingleComponentEffect::SingleComponentEffect()
{
    processSetup.processMode = kRealtime;
    processSetup.symbolicSampleSize = kSample32;
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.sampleRate = 44100.0;
}

SingleComponentEffect::~SingleComponentEffect() = default;

tresult SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
    // The interfaces added by this class are tried first; an id that matches none of them goes on
    // to the edit controller base.
    QUERY_INTERFACE(iid, obj, IComponent::iid, IComponent)
    QUERY_INTERFACE(iid, obj, IAudioProcessor::iid, IAudioProcessor)
    QUERY_INTERFACE(iid, obj, IProcessContextRequirements::iid, IProcessContextRequirements)
    return EditControllerEx1::queryInterface(iid, obj);
}

tresult SingleComponentEffect::initialize(FUnknown* context) { return EditControllerEx1::initialize(context); }

tresult SingleComponentEffect::terminate()
{
    removeAllBusses();
    return EditControllerEx1::terminate();
}

// Null for a media type other than audio or event, or a direction other than input or output;
// callers must test for it.
BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
    if (type == kAudio)
        return dir == kInput ? &audioInputs : dir == kOutput ? &audioOutputs : nullptr;
    if (type == kEvent)
        return dir == kInput ? &eventInputs : dir == kOutput ? &eventOutputs : nullptr;
    return nullptr;
}

int32 SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
    BusList* list = getBusList(type, dir);
    // An unknown pairing counts as zero buses rather than as an error.
    return list ? list->size() : 0;
}

tresult SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info)
{
    BusList* list = getBusList(type, dir);
    Bus* bus = list ? list->at(index) : nullptr;
    if (!bus)
        return kInvalidArgument;
    info.mediaType = type;
    info.direction = dir;
    return bus->getInfo(info) ? kResultTrue : kResultFalse;
}

tresult SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
    BusList* list = getBusList(type, dir);
    Bus* bus = list ? list->at(index) : nullptr;
    if (!bus)
        return kInvalidArgument;
    bus->setActive(state);
    return kResultTrue;
}

tresult SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                                  int32 numOuts)
{
    // The counts are checked before any bus changes, so a refused call leaves every arrangement as
    // it was. With two inputs, numIns 3 is refused, while numIns 1 sets bus 0 and leaves bus 1
    // alone.
    if (numIns < 0 || numOuts < 0 || numIns > audioInputs.size() || numOuts > audioOutputs.size())
        return kResultFalse;
    // A null array is accepted only together with a count of zero.
    if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;
    for (int32 i = 0; i < numIns; ++i)
        static_cast<AudioBus*>(audioInputs.at(i))->setArrangement(inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        static_cast<AudioBus*>(audioOutputs.at(i))->setArrangement(outputs[i]);
    return kResultTrue;
}

tresult SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    BusList* list = getBusList(kAudio, dir);
    Bus* bus = list ? list->at(index) : nullptr;
    if (!bus)
        return kInvalidArgument;
    arr = static_cast<AudioBus*>(bus)->getArrangement();
    return kResultTrue;
}

tresult SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    // setupProcessing asks this virtual method too, so an override that accepts another sample
    // size widens both.
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup = setup;
    return kResultOk;
}

AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags)
{
    // Entries of the audio lists must be AudioBus objects, because setBusArrangements and
    // getBusArrangement cast them without a check.
    return static_cast<AudioBus*>(audioInputs.append(new AudioBus(name, busType, flags, arr)));
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType, int32 flags)
{
    return static_cast<AudioBus*>(audioOutputs.append(new AudioBus(name, busType, flags, arr)));
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    // Event buses have lists of their own, which keeps them away from the AudioBus casts.
    return static_cast<EventBus*>(eventInputs.append(new EventBus(name, busType, flags, channels)));
}

EventBus* SingleComponentEffect::addEventOutput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    return static_cast<EventBus*>(eventOutputs.append(new EventBus(name, busType, flags, channels)));
}

void SingleComponentEffect::removeAudioBusses()
{
    // The event lists stay as they are, so the audio layout can be rebuilt alone.
    audioInputs.clear();
    audioOutputs.clear();
}

void SingleComponentEffect::removeEventBusses()
{
    eventInputs.clear();
    eventOutputs.clear();
}

void SingleComponentEffect::removeAllBusses()
{
    removeAudioBusses();
    removeEventBusses();
}

} // namespace Steinberg::Vst
