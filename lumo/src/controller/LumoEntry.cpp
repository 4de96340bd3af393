// The module's entry points: the VST3 factory and the VST2 main. Compiled into the bundle's module
// itself (not a static library), so that the linker keeps them.

#include "lumo/src/controller/LumoPluginFactory.h"
#include "vodizivudo/src/VST3/BaseVst2Wrapper.h"

#ifdef LUMO_JUCE_MESSAGE_LOOP
#include "vodizivudo/src/VST3/sdk/juce/JuceMessageLoop.h"

namespace
{
// Before the first instance: JUCE's message manager runs on the module's message loop.
const bool kJuceOnMessageLoop = (Corvane::VodizivUdo::InstallJuceMessageLoop(), true);
} // namespace
#endif

#ifdef LUMO_EDITOR
#include "lumo/src/controller/LumoEditor.h"

namespace
{
// Before the first instance: the controllers open the product's editor when the host asks for a
// view.
const bool kEditorInstalled = (Corvane::Lumo::InstallLumoEditor(), true);
} // namespace
#endif

extern "C" {

// Host main thread.
SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* GetPluginFactory()
{
    return Corvane::Lumo::GetLumoPluginFactory();
}

// VST2 host main thread: the audio module created through the factory, under the unique id 'VxLm'.
SMTG_EXPORT_SYMBOL AEffect* VSTPluginMain(audioMasterCallback inAudioMaster)
{
    Steinberg::IPtr<Steinberg::IPluginFactory> factory = Steinberg::owned(GetPluginFactory());
    return Corvane::VodizivUdo::CreateVst2Effect(factory.get(), inAudioMaster);
}
}
