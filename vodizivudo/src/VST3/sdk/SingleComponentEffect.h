#pragma once
// One object that is at once component, audio processor and edit controller.

#include "vodizivudo/src/VST3/sdk/Bus.h"
#include "vodizivudo/src/VST3/sdk/EditController.h"
#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"

namespace Steinberg::Vst {

// Threads: process runs on the host's audio thread; every other entry on the host's main thread.
class SingleComponentEffect : public EditControllerEx1,
                              public IComponent,
                              public IAudioProcessor,
                              public IProcessContextRequirements
{
public:
    SingleComponentEffect();
    ~SingleComponentEffect() override;

    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(EditControllerEx1)

    tresult initialize(FUnknown* context) override;
    // Removes the buses, then the edit controller's resources.
    tresult terminate() override;

    // IComponent
    tresult getControllerClassId(TUID classId) override { return kNotImplemented; }
    tresult setIoMode(IoMode mode) override { return kNotImplemented; }
    int32 getBusCount(MediaType type, BusDirection dir) override;
    tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info) override;
    tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override { return kNotImplemented; }
    tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult setActive(TBool state) override { return kResultOk; }
    tresult setState(IBStream* state) override { return kNotImplemented; }
    tresult getState(IBStream* state) override { return kNotImplemented; }

    // IAudioProcessor
    // Applies each given arrangement to the audio bus of the same index; more arrangements than
    // buses answer kResultFalse.
    tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs, int32 numOuts) override;
    tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 getLatencySamples() override { return 0; }
    // Stores the set-up when the sample size is supported; kResultFalse otherwise.
    tresult setupProcessing(ProcessSetup& setup) override;
    tresult setProcessing(TBool state) override { return kNotImplemented; }
    tresult process(ProcessData& data) override { return kNotImplemented; }
    uint32 getTailSamples() override { return 0; }

    uint32 getProcessContextRequirements() override { return processContextRequirements; }

    AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventOutput(const TChar* name, int32 channels = 16, BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
    void removeAudioBusses();
    void removeEventBusses();
    void removeAllBusses();
    BusList* getBusList(MediaType type, BusDirection dir);

protected:
    BusList audioInputs{kAudio, kInput};
    BusList audioOutputs{kAudio, kOutput};
    BusList eventInputs{kEvent, kInput};
    BusList eventOutputs{kEvent, kOutput};
    ProcessSetup processSetup;
    uint32 processContextRequirements = 0;
};

} // namespace Steinberg::Vst
