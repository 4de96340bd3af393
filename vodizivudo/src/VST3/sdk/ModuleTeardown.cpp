#include "vodizivudo/src/VST3/sdk/ModuleTeardown.h"

#include <atomic>

// The C++ run-time's registration of static destructors: handlers run in the reverse order of
// their registration, at exit or when this module is unloaded.
extern "C" int __cxa_atexit(void (*inFunction)(void*), void* inArgument, void* inModule);
extern "C" void* __dso_handle;

namespace Steinberg {

namespace {
// Trivially destructible: readable to the very end of the process.
std::atomic<bool> gTeardownBegun{false};
std::atomic<int> gWatches{0};
// Enough for every object built lazily in the first initialisations; each watch costs the
// run-time one small record.
constexpr int kMaxWatches = 64;

void MarkTeardownBegun(void*) { gTeardownBegun.store(true); }
} // namespace

bool ModuleTeardownBegun() { return gTeardownBegun.load(); }

void WatchModuleTeardown()
{
    if (gWatches.fetch_add(1) < kMaxWatches)
        __cxa_atexit(&MarkTeardownBegun, nullptr, &__dso_handle);
}

} // namespace Steinberg
