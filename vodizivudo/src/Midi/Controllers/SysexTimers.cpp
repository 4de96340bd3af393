#include "vodizivudo/src/Midi/Controllers/SysexTimers.h"

namespace Corvane::VodizivUdo
{

void SysexTimers::startTimer(int inTimerId, int inIntervalMs)
{
    Entry& entry = mTimers[inTimerId];
    entry.mRunning = true;
    ++entry.mGeneration;
    entry.mIntervalMs = inIntervalMs;
    Arm(inTimerId);
}

void SysexTimers::stopTimer(int inTimerId)
{
    const auto found = mTimers.find(inTimerId);
    if (found == mTimers.end())
        return;
    found->second.mRunning = false;
    ++found->second.mGeneration;
}

bool SysexTimers::isTimerRunning(int inTimerId) const
{
    const auto found = mTimers.find(inTimerId);
    return found != mTimers.end() && found->second.mRunning;
}

void SysexTimers::Arm(int inTimerId)
{
    ITimerScheduler* scheduler = GetTimerScheduler();
    if (scheduler == nullptr)
        return;
    const Entry& entry = mTimers[inTimerId];
    const uint64_t generation = entry.mGeneration;
    scheduler->Post(std::chrono::milliseconds(entry.mIntervalMs),
                    [this, alive = std::weak_ptr<char>(mAlive), inTimerId, generation] {
                        if (alive.expired())
                            return;
                        const auto found = mTimers.find(inTimerId);
                        if (found == mTimers.end() || !found->second.mRunning || found->second.mGeneration != generation)
                            return;
                        timerCallback(inTimerId);
                        // The callback may have destroyed its owner.
                        if (alive.expired())
                            return;
                        const auto after = mTimers.find(inTimerId);
                        if (after != mTimers.end() && after->second.mRunning && after->second.mGeneration == generation)
                            Arm(inTimerId);
                    });
}

} // namespace Corvane::VodizivUdo
