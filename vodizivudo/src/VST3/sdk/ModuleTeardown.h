#pragma once
// The end of a module's static objects.
//
// A host that exits with instances alive (the process ends through exit, so its own static objects
// release them) reaches them after this module's static objects, and those of the libraries it
// loaded, are destroyed: the instances must then touch nothing of the module. Each module (the
// plug-in's shared library, or a program the layer is linked into) has its own answer.

namespace Steinberg {

// True once the module's static objects, or those of the libraries loaded before the last watch,
// have begun to be destroyed (process exit or unload). Any thread.
bool ModuleTeardownBegun();

// Marks the teardown as begun before any static object built so far is destroyed. Called when
// static objects have been built: at the module's entry and at the end of an initialisation.
// Any thread; a bounded number of watches is kept.
void WatchModuleTeardown();

// What the end of the module's static objects does first: marks the teardown as begun and waits
// (a bounded time) for the work scopes entered before. Any thread outside a work scope.
void BeginModuleTeardown();

// What the module's last ModuleExit ends of the instances a host left alive (the host may then
// unload the module without releasing them): the product's controllers end their work and their
// threads there and refuse what the host calls afterwards. Set before the first instance; none by
// default. RunInstancesExit: host's main thread, from ModuleExit.
using InstancesExit = void (*)();
void SetInstancesExit(InstancesExit inExit);
void RunInstancesExit();

// Work of the module's own threads (a message loop cycle) that must not overlap the teardown: the
// scope is entered only while the teardown has not begun, and the teardown waits (a bounded time)
// for the scopes entered before it. Entered() is false once the teardown has begun: the thread
// then stops touching the module.
// The scope's two halves, for work gated from outside this layer: each true EnterModuleWork is
// matched by one LeaveModuleWork.
bool EnterModuleWork();
void LeaveModuleWork();

class ModuleWorkScope
{
public:
    ModuleWorkScope();
    ~ModuleWorkScope();
    ModuleWorkScope(const ModuleWorkScope&) = delete;
    ModuleWorkScope& operator=(const ModuleWorkScope&) = delete;

    bool Entered() const { return mEntered; }

private:
    bool mEntered = false;
};

} // namespace Steinberg
