#pragma once
// A VST3 bundle loaded the way a host loads it: dlopen of the module inside the bundle, its
// ModuleEntry, its factory; and instances of its audio module class.

#include "tools/host/HostContext.h"
#include "tools/host/PluginInstance.h"

#include "vodizivudo/src/VST3/sdk/HostProcessing.h"
#include "vodizivudo/src/VST3/sdk/IAudioProcessor.h"
#include "vodizivudo/src/VST3/sdk/IEditController.h"
#include "vodizivudo/src/VST3/sdk/IPluginFactory.h"

#include <memory>
#include <string>

namespace Corvane::Host {

// The module file of a bundle path ("X.vst3" folder, or a module file given directly).
std::string Vst3ModulePath(const std::string& bundlePath);

class Vst3Module
{
public:
    // Null with a message in *error when the module cannot be loaded or has no factory.
    static std::unique_ptr<Vst3Module> Load(const std::string& bundlePath, std::string* error);
    ~Vst3Module();

    Steinberg::IPluginFactory* GetFactory() const { return mFactory; }
    const std::string& GetModulePath() const { return mPath; }
    // Index of the first class of the category, -1 when none.
    int32_t FindClass(const char* category, Steinberg::TUID cid) const;

private:
    Vst3Module() = default;
    void* mHandle = nullptr;
    std::string mPath;
    Steinberg::IPluginFactory* mFactory = nullptr;
    bool (*mExit)() = nullptr;
};

class Vst3Plugin : public PluginInstance
{
public:
    // Creates the class (first "Audio Module Class" when cid is null), initialises it with a host
    // context and connects a separate controller. Null with a message on failure. The context
    // offers the run loop when one is given.
    static std::unique_ptr<Vst3Plugin> Create(Vst3Module& module, const Steinberg::TUID cid, std::string* error,
                                              const std::string& hostName = "Lumo Headless Host",
                                              Steinberg::Linux::IRunLoop* runLoop = nullptr);
    // The same for a component the caller created (not initialised yet), for instance from a
    // factory linked into the caller; a separate controller is created from the factory when given.
    static std::unique_ptr<Vst3Plugin> Adopt(Steinberg::IPtr<Steinberg::Vst::IComponent> component,
                                             Steinberg::IPluginFactory* factory, Steinberg::IPtr<HostContext> host,
                                             std::string* error);
    ~Vst3Plugin() override;

    bool Prepare(double sampleRate, int32_t maxBlock, std::string* error) override;
    // Process as a live host does (real-time mode) instead of rendering offline; before Prepare.
    void SetRealtime(bool realtime) { mProcessMode = realtime ? Steinberg::Vst::kRealtime : Steinberg::Vst::kOffline; }
    void Unprepare() override;
    // The transport back at the start of the song, as a host that plays from the top again.
    void Rewind()
    {
        mContext.projectTimeSamples = 0;
        mContext.continousTimeSamples = 0;
    }
    int32_t GetOutputChannels() const override { return mOutputChannels; }
    bool Process(const std::vector<MidiMessage>& midi, const std::vector<ParameterChange>& changes,
                 float* const* outputs, int32_t numSamples) override;
    // A block of the caller's own parameter changes and events, given to the processor only (as a
    // host that tells the controller later, or never).
    bool ProcessBlock(Steinberg::Vst::IParameterChanges& changes, Steinberg::Vst::IEventList& events,
                      float* const* outputs, int32_t numSamples);
    bool GetState(std::vector<uint8_t>& state) override;
    bool SetState(const std::vector<uint8_t>& state) override;

    Steinberg::Vst::IComponent* GetComponent() const { return mComponent.get(); }
    Steinberg::Vst::IAudioProcessor* GetProcessor() const { return mProcessor.get(); }
    Steinberg::Vst::IEditController* GetController() const { return mController.get(); }
    HostContext* GetHostContext() const { return mHost.get(); }
    // The events and changes of the last Process that did not fit the host's fixed lists.
    int32_t GetDroppedEvents() const { return mEvents ? mEvents->getDroppedCount() : 0; }

private:
    Vst3Plugin() = default;
    void Terminate();
    // The block into the processor, the transport moved on after it.
    bool Deliver(Steinberg::Vst::IParameterChanges& changes, Steinberg::Vst::IEventList& events,
                 float* const* outputs, int32_t numSamples);

    Steinberg::IPtr<HostContext> mHost;
    Steinberg::IPtr<Steinberg::Vst::IComponent> mComponent;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
    bool mSeparateController = false;
    bool mActive = false;
    int32_t mOutputChannels = 0;
    int32_t mMaxBlock = 0;
    int32_t mProcessMode = Steinberg::Vst::kOffline;
    Steinberg::IPtr<Steinberg::Vst::EventList> mEvents;
    Steinberg::IPtr<Steinberg::Vst::ParameterChanges> mChanges;
    std::vector<float*> mOutputPointers;
    // The block's mapped controllers; reserved once, so that a block allocates nothing.
    std::vector<ParameterChange> mControllerChanges;
    Steinberg::Vst::ProcessContext mContext{};
};

} // namespace Corvane::Host
