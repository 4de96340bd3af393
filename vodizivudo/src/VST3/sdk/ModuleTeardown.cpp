#include "vodizivudo/src/VST3/sdk/ModuleTeardown.h"

#include <atomic>
#include <chrono>
#include <thread>

// The C++ run-time's registration of static destructors: handlers run in the reverse order of
// their registration, at exit or when this module is unloaded.
extern "C" int __cxa_atexit(void (*inFunction)(void*), void* inArgument, void* inModule);
extern "C" void* __dso_handle;

namespace Steinberg {

namespace {
// Trivially destructible: readable to the very end of the process.
std::atomic<bool> gTeardownBegun{false};
std::atomic<int> gWatches{0};
std::atomic<int> gWorking{0};
// Enough for every object built lazily in the first initialisations; each watch costs the
// run-time one small record.
constexpr int kMaxWatches = 64;
std::atomic<InstancesExit> gInstancesExit{nullptr};

// How long the teardown waits for work begun before it: a cycle that does not end in this time
// is stuck, and the process goes on ending.
constexpr auto kWorkWait = std::chrono::seconds(2);

void MarkTeardownBegun(void*)
{
    // Each watch calls this: the first waits.
    if (gTeardownBegun.exchange(true))
        return;
    const auto deadline = std::chrono::steady_clock::now() + kWorkWait;
    while (gWorking.load() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

bool ModuleTeardownBegun() { return gTeardownBegun.load(); }

void BeginModuleTeardown() { MarkTeardownBegun(nullptr); }

void SetInstancesExit(InstancesExit inExit) { gInstancesExit.store(inExit); }

void RunInstancesExit()
{
    if (const InstancesExit instancesExit = gInstancesExit.load())
        instancesExit();
}

void WatchModuleTeardown()
{
    if (gWatches.fetch_add(1) < kMaxWatches)
        __cxa_atexit(&MarkTeardownBegun, nullptr, &__dso_handle);
}

bool EnterModuleWork()
{
    // Counted before the flag is read: the teardown either sees this work or this work sees it.
    gWorking.fetch_add(1);
    if (!gTeardownBegun.load())
        return true;
    gWorking.fetch_sub(1);
    return false;
}

void LeaveModuleWork() { gWorking.fetch_sub(1); }

ModuleWorkScope::ModuleWorkScope() : mEntered(EnterModuleWork()) {}

ModuleWorkScope::~ModuleWorkScope()
{
    if (mEntered)
        LeaveModuleWork();
}

} // namespace Steinberg
