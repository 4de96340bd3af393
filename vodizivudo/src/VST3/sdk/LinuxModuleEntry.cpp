// Entry points a host calls right after dlopen and right before dlclose. Both count, so that a
// host calling them more than once (several scanners in one process) is answered consistently.
// Called on the host's main thread.

#include "vodizivudo/src/VST3/sdk/FUnknown.h"
#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/ModuleEntry.h"
#include "vodizivudo/src/VST3/sdk/ModuleTeardown.h"

#include "vodizivudo/src/VST3/sdk/PluginView.h"

#include <dlfcn.h>

#include <atomic>

namespace {
std::atomic<int> gModuleCounter{0};
void* gModuleHandle = nullptr;

// A host that unloads the module while it still holds one of its views (one it never closed)
// releases that view later, with the module's code: the module stays in memory for it.
void StayLoadedForLiveViews()
{
    if (Steinberg::CountLivePluginViews() == 0)
        return;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&StayLoadedForLiveViews), &info) == 0 || info.dli_fname == nullptr)
        return;
    // Never closed: the handle's only purpose is the flag.
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

namespace Corvane::VodizivUdo {

void* GetModuleHandle() { return gModuleHandle; }

} // namespace Corvane::VodizivUdo

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle)
{
    if (gModuleCounter.fetch_add(1) == 0)
    {
        gModuleHandle = sharedLibraryHandle;
        Steinberg::WatchModuleTeardown();
    }
    return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    const int before = gModuleCounter.fetch_sub(1);
    if (before <= 0)
    {
        gModuleCounter.store(0);
        return false;
    }
    if (before == 1 && Steinberg::ModuleTeardownBegun())
    {
        // The process is ending (exit) and the host's own static objects unload the module after
        // the module's are gone: the loop and the toolkit would be stopped through destroyed
        // objects (an editor left open keeps the toolkit's). Nothing of the module runs any more.
        StayLoadedForLiveViews();
        gModuleHandle = nullptr;
    }
    else if (before == 1)
    {
        // Instances the host left alive end their work first (it needs the loop), then the loop
        // and its thread stop: nothing of the module runs once the host unloads it.
        Steinberg::RunInstancesExit();
        Corvane::VodizivUdo::MessageLoop::StopForModuleExit();
        StayLoadedForLiveViews();
        gModuleHandle = nullptr;
    }
    return true;
}

// The names other platforms use; some Linux hosts look for them too.
SMTG_EXPORT_SYMBOL bool bundleEntry(void* bundleRef) { return ModuleEntry(bundleRef); }
SMTG_EXPORT_SYMBOL bool bundleExit() { return ModuleExit(); }
}
