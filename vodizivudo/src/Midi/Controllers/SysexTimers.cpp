/*
 * Builds repeating timers out of one-shot scheduler tasks. Starting a timer writes its deadline,
 * and its queued task compares that deadline with the clock when it runs, then either waits for
 * the rest or calls the callback and queues the next round. Stopping only clears a flag that the
 * task reads later.
 */
#include "vodizivudo/src/Midi/Controllers/SysexTimers.h"

namespace Corvane::VodizivUdo
{

void SysexTimers::startTimer(int inTimerId, int inIntervalMs)
{
    Entry& entry = mTimers[inTimerId];
    entry.mRunning = true;
    entry.mIntervalMs = inIntervalMs;
    entry.mDeadline = Clock::now() + std::chrono::milliseconds(inIntervalMs);
    // With a task queued, moving the deadline is enough: a 100 ms timer restarted after 60 ms has
    // its task run at 100, find the deadline at 160 and wait 60 more.
    if (!entry.mPending)
        Arm(inTimerId, std::chrono::milliseconds(inIntervalMs));
}

void SysexTimers::stopTimer(int inTimerId)
{
    const auto found = mTimers.find(inTimerId);
    if (found != mTimers.end())
        found->second.mRunning = false;
}

bool SysexTimers::isTimerRunning(int inTimerId) const
{
    const auto found = mTimers.find(inTimerId);
    return found != mTimers.end() && found->second.mRunning;
}

void SysexTimers::Arm(int inTimerId, std::chrono::milliseconds inDelay)
{
    ITimerScheduler* scheduler = GetTimerScheduler();
    if (scheduler == nullptr)
        return;
    mTimers[inTimerId].mPending = true;
    scheduler->Post(inDelay, [this, alive = std::weak_ptr<char>(mAlive), inTimerId] {
        if (alive.expired())
            return;
        Entry& entry = mTimers[inTimerId];
        // Cleared before the callback, so that a startTimer inside it can queue a task of its own.
        entry.mPending = false;
        if (!entry.mRunning)
            return;
        // Started again since this task was posted: it waits for the new deadline.
        const auto now = Clock::now();
        if (now < entry.mDeadline)
        {
            // Rounded up, because 0.4 ms cut to 0 would run the task again too early.
            Arm(inTimerId, std::chrono::ceil<std::chrono::milliseconds>(entry.mDeadline - now));
            return;
        }
        timerCallback(inTimerId);
        // The callback may have destroyed its owner, stopped the timer or started it again.
        if (alive.expired())
            return;
        Entry& after = mTimers[inTimerId];
        if (!after.mRunning || after.mPending)
            return;
        after.mDeadline = Clock::now() + std::chrono::milliseconds(after.mIntervalMs);
        Arm(inTimerId, std::chrono::milliseconds(after.mIntervalMs));
    });
}

} // namespace Corvane::VodizivUdo
