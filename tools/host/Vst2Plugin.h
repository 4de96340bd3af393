#pragma once
// A VST2 module loaded the way a VST2 host loads it: dlopen, VSTPluginMain with the host callback,
// then every request through the effect's dispatcher.

#include "tools/host/PluginInstance.h"

#include "vodizivudo/src/VST3/sdk/AudioEffect.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::Host {

class Vst2Plugin : public PluginInstance
{
public:
    // Null with a message when the module cannot be loaded or VSTPluginMain gives no effect.
    static std::unique_ptr<Vst2Plugin> Load(const std::string& modulePath, std::string* error);
    // The effect a VSTPluginMain of the process itself gives (a plug-in linked into a test);
    // null with a message when it gives none.
    using MainProc = AEffect* (*)(audioMasterCallback);
    static std::unique_ptr<Vst2Plugin> Create(MainProc inMain, std::string* error);
    ~Vst2Plugin() override;

    bool Prepare(double sampleRate, int32_t maxBlock, std::string* error) override;
    void Unprepare() override;
    int32_t GetOutputChannels() const override { return mEffect ? mEffect->numOutputs : 0; }
    // ParameterChange::id is the VST2 parameter index here.
    bool Process(const std::vector<MidiMessage>& midi, const std::vector<ParameterChange>& changes,
                 float* const* outputs, int32_t numSamples) override;
    bool GetState(std::vector<uint8_t>& state) override;
    bool SetState(const std::vector<uint8_t>& state) override;

    AEffect* GetEffect() const { return mEffect; }
    VstIntPtr Dispatch(int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.f);
    std::string GetString(int opcode, int index = 0, size_t size = 256);
    // The index of the parameter of that name (effGetParamName), or -1.
    int32_t FindParameter(const std::string& name);

    // Capabilities the host callback answers yes to (audioMasterCanDo).
    static std::vector<std::string>& HostCapabilities();

    // What plug-ins told the host of their parameters, in order: 'b' begin edit, 'p' a value
    // (audioMasterAutomate), 'e' end edit. Taking them empties the list; any thread.
    struct Edit
    {
        char kind;
        int32_t index;
        float value;
    };
    static std::vector<Edit> TakeEdits();

private:
    Vst2Plugin() = default;
    // The effect of the entry, opened; false when it gives none.
    bool Open(MainProc inMain);
    void* mHandle = nullptr;
    AEffect* mEffect = nullptr;
    bool mActive = false;
    int32_t mMaxBlock = 0;
    std::vector<VstMidiEvent> mMidiEvents;
    std::vector<unsigned char> mEventsBlock;
    std::vector<std::vector<float>> mInputs;
    std::vector<float*> mInputPointers;
};

} // namespace Corvane::Host
