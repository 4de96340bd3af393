/*
 * Builds repeating timers out of the controller's one-shot delayed tasks. Starting a timer arms
 * its slot and queues one tick; the tick checks that it is still current, does the timer's work on
 * the controller and only then queues the next, so the time the work takes adds to the period.
 * Each start and stop raises the slot's generation number, which marks ticks already queued as
 * stale. A small shared record tells queued and running ticks whether the listener still exists.
 */
#include "vodizivudo/src/VST3/BaseControllerMessageListener.h"

#include "basictools/Log.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <chrono>
#include <exception>

namespace Corvane::VodizivUdo
{

namespace
{
using TimerWork = void (*)(BaseController&);
// Indexed by timer id, so the order must follow the MessageTimer constants: entry 0 serves
// kEngineRelease, entry 3 kLongPress.
constexpr TimerWork kTimerWork[MessageTimer::kCount] = {
    [](BaseController& ioController) { ioController.RunEngineReleaseTimer(); },
    [](BaseController& ioController) { ioController.RefreshBrowserSelection(true); },
    [](BaseController& ioController) { ioController.RunEditorFocusTimer(); },
    [](BaseController& ioController) { ioController.RunLongPressTimer(); },
    [](BaseController& ioController) { ioController.RunSoundPreviewTimer(); },
};
} // namespace

BaseControllerMessageListener::BaseControllerMessageListener(BaseController* inController)
    : mController(inController), mLiveness(std::make_shared<Liveness>(Liveness{this}))
{
}

BaseControllerMessageListener::~BaseControllerMessageListener()
{
    stopAllTimers();
    mLiveness->mListener = nullptr;
}

void BaseControllerMessageListener::startTimer(int32_t inTimerId, int32_t inIntervalMs)
{
    if (!MessageTimer::IsValid(inTimerId) || inIntervalMs < 1)
    {
        CLOG("message", 3, "[startTimer] no timer ", inTimerId, " with interval ", inIntervalMs, " ms");
        return;
    }
    Timer& timer = mTimers[size_t(inTimerId)];
    timer.mIntervalMs = inIntervalMs;
    timer.mRunning = true;
    // Keeps a single chain of ticks per timer: if a tick of generation 4 is queued, a restart
    // makes it 5 and the old tick ends on the mismatch.
    ++timer.mGeneration;
    Schedule(inTimerId);
}

void BaseControllerMessageListener::stopTimer(int32_t inTimerId)
{
    if (!MessageTimer::IsValid(inTimerId))
        return;
    Timer& timer = mTimers[size_t(inTimerId)];
    timer.mRunning = false;
    timer.mIntervalMs = 0;
    ++timer.mGeneration;
}

void BaseControllerMessageListener::stopAllTimers()
{
    for (int32_t id = 0; id < MessageTimer::kCount; ++id)
        stopTimer(id);
}

bool BaseControllerMessageListener::isTimerRunning(int32_t inTimerId) const
{
    return MessageTimer::IsValid(inTimerId) && mTimers[size_t(inTimerId)].mRunning;
}

int32_t BaseControllerMessageListener::getTimerInterval(int32_t inTimerId) const
{
    return isTimerRunning(inTimerId) ? mTimers[size_t(inTimerId)].mIntervalMs : 0;
}

void BaseControllerMessageListener::timerCallback(int32_t inTimerId)
{
    if (mController == nullptr || !MessageTimer::IsValid(inTimerId))
        return;
    // The host's message loop runs the ticks: nothing may escape to it.
    try
    {
        kTimerWork[inTimerId](*mController);
    }
    catch (const std::exception& error)
    {
        CLOG("message", 4, "timer ", inTimerId, " failed: ", error.what());
    }
}

void BaseControllerMessageListener::Schedule(int32_t inTimerId)
{
    if (mController == nullptr)
        return;
    const Timer& timer = mTimers[size_t(inTimerId)];
    // The task must not capture this, since it may run after the listener is deleted; it holds a
    // weak reference and the generation of this moment.
    std::weak_ptr<Liveness> liveness = mLiveness;
    const uint64_t generation = timer.mGeneration;
    mController->PostDelayedTask(std::chrono::milliseconds(timer.mIntervalMs), [liveness, inTimerId, generation] {
        if (const std::shared_ptr<Liveness> alive = liveness.lock(); alive && alive->mListener != nullptr)
            alive->mListener->Tick(inTimerId, generation);
    });
}

void BaseControllerMessageListener::Tick(int32_t inTimerId, uint64_t inGeneration)
{
    const Timer& timer = mTimers[size_t(inTimerId)];
    // A stop or a restart since this tick was queued makes it stale.
    if (!timer.mRunning || timer.mGeneration != inGeneration)
        return;
    // Held as a local across the callback, which may delete the listener. Until the check below
    // has passed, no member, and so not timer either, may be read.
    const std::shared_ptr<Liveness> alive = mLiveness;
    timerCallback(inTimerId);
    if (alive->mListener == nullptr)
        return;   // deleted by its own callback (the controller terminated)
    // The callback may have stopped or restarted this timer. A restart has queued its own tick, so
    // queueing another here would start a second chain.
    if (timer.mRunning && timer.mGeneration == inGeneration)
        Schedule(inTimerId);
}

} // namespace Corvane::VodizivUdo
