#pragma once
// The object of the factory's "Plugin Compatibility Class": lets a VST3 host replace saved
// instances of the plug-in's VST2 version by the VST3 version, through a JSON text mapping the VST2
// version's class id ("Old") to the audio module's ("New").
//
// Threads: any host thread; it touches no shared state.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IPluginCompatibility.h"

#include <string>

namespace Corvane::VodizivUdo
{

class PluginCompatibility : public Steinberg::FObject, public Steinberg::IPluginCompatibility
{
public:
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    // kResultFalse for a null stream; otherwise the stream's write result.
    Steinberg::tresult getCompatibilityJSON(Steinberg::IBStream* stream) override;

    // The class id a VST2 plug-in of that unique id and display name has for VST3 hosts, and the
    // audio module's, both as 32 capital hexadecimal digits.
    static std::string Vst2ClassIdText(int32_t inVst2UniqueId, const std::string& inDisplayName);
    static std::string AudioModuleClassIdText();
    static std::string CompatibilityJSON();
};

// The factory's create function of the class: a new object with one reference.
Steinberg::FUnknown* CreatePluginCompatibilityInstance(void* inContext);

} // namespace Corvane::VodizivUdo
