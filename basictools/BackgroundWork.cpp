#include "basictools/BackgroundWork.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace Corvane
{

namespace
{
// Trivially destructible: readable to the very end of the process.
std::atomic<bool (*)()> gEnter{nullptr};
std::atomic<void (*)()> gLeave{nullptr};
std::atomic<bool (*)()> gEnding{nullptr};
// The scopes this thread has entered through the gate.
thread_local int tEntered = 0;
} // namespace

void SetBackgroundWorkGate(const BackgroundWorkGate& inGate)
{
    gLeave.store(inGate.mLeave);
    gEnding.store(inGate.mEnding);
    gEnter.store(inGate.mEnter);
}

BackgroundWorkScope::BackgroundWorkScope()
{
    const auto enter = gEnter.load();
    if (enter == nullptr || gLeave.load() == nullptr)
    {
        mEntered = true;
        return;
    }
    mEntered = enter();
    if (mEntered)
        ++tEntered;
}

BackgroundWorkScope::~BackgroundWorkScope()
{
    if (!mEntered || tEntered == 0)
        return;
    --tEntered;
    gLeave.load()();
}

bool ModuleEnding()
{
    const auto ending = gEnding.load();
    return ending != nullptr && ending();
}

void YieldToModuleEnd()
{
    if (tEntered > 0 && ModuleEnding())
        ParkForModuleEnd();
}

void ParkForModuleEnd()
{
    // The scopes' objects are never destroyed: the counts they hold are given back here, so the
    // module's end does not wait for them.
    if (const auto leave = gLeave.load())
        for (; tEntered > 0; --tEntered)
            leave();
    // Signals stay with the process's other threads.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    for (;;)
        pause();
}

} // namespace Corvane
