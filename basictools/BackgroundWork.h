#pragma once
// Background tasks and the end of the module they run in.
//
// A host may end its process (or unload the module) with an instance alive: the module's static
// objects are then destroyed while a background task of the instance (the browser's population,
// a worker's job) may still run, and a task that touches them crashes the process. The module
// installs its gate: a task runs its work inside a scope, which the module's end waits for (a
// bounded time), and it yields at its steps, where, once the end has begun, it leaves its scopes
// and waits for the process or the module to go, touching nothing more. Without a gate (tests,
// tools), work always runs and never yields.

namespace Corvane
{

struct BackgroundWorkGate
{
    // Enters work (false once the module's end has begun); each entered work is left once.
    bool (*mEnter)() = nullptr;
    void (*mLeave)() = nullptr;
    // Whether the module's end has begun.
    bool (*mEnding)() = nullptr;
};

// Installed by the module before its first background task; any thread.
void SetBackgroundWorkGate(const BackgroundWorkGate& inGate);

// A background task's work. Not entered once the module's end has begun: the task must then
// touch nothing of the module (YieldToModuleEnd parks it).
class BackgroundWorkScope
{
public:
    BackgroundWorkScope();
    ~BackgroundWorkScope();
    BackgroundWorkScope(const BackgroundWorkScope&) = delete;
    BackgroundWorkScope& operator=(const BackgroundWorkScope&) = delete;

    bool Entered() const { return mEntered; }

private:
    bool mEntered = false;
};

// A step of a task inside a scope on this thread: once the module's end has begun, the thread
// leaves its scopes and waits forever. Nothing outside a scope, or without a gate.
void YieldToModuleEnd();

// Whether the module's end has begun (false without a gate): an owner then does not wait for its
// task, which may be parked. Any thread.
bool ModuleEnding();

// Leaves this thread's scopes and waits forever (the work a scope refused).
[[noreturn]] void ParkForModuleEnd();

} // namespace Corvane
