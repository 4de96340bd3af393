#pragma once
// The VST2 entry of the plug-in: the platform's VST2 wrapper with the plug-in's own
// initialisation (NKS channel, editor test) and parameter labels.
// Threads: the VST2 host's dispatcher thread.

#include "vodizivudo/src/VST3/sdk/Vst2Wrapper.h"

namespace Corvane::VodizivUdo
{

class BaseVst2Wrapper : public Steinberg::Vst::Vst2Wrapper
{
public:
    // The audio module's class id and the VST2 unique id 'VxLm'.
    static constexpr char kProcessorClassId[17] = "CorvAVISVxLmProc";
    static constexpr VstInt32 kUniqueId = ('V' << 24) | ('x' << 16) | ('L' << 8) | 'm';

    using Vst2Wrapper::Vst2Wrapper;

    bool init() override;
    void getParameterLabel(VstInt32 index, char* label) override;
    // The host's vendor-specific requests (NKS view mode, host version) go to the controller's
    // NKS channel; 1 when handled.
    VstIntPtr vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg) override;

protected:
    // What the controller follows of a block (a MIDI controller's move and what its mappings drive).
    bool processorHasEditedValue(Steinberg::Vst::ParamID id) const override;
};

// What VSTPluginMain returns: the wrapper's effect for this factory, or null (a host that does
// not answer the version query, or a plug-in that cannot be created).
AEffect* CreateVst2Effect(Steinberg::IPluginFactory* inFactory, audioMasterCallback inAudioMaster);

} // namespace Corvane::VodizivUdo
