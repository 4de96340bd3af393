#pragma once
// Numbered repeating timers for the hardware-controller manager and its screen components, run
// by the controller's own delayed tasks on the message thread: the screens must keep their pace
// while no editor (and so no toolkit message loop) is open, as the MIDI output beside them does.
// A timer fires its interval after it was last started; a callback that leaves it running has it
// fire again an interval later. Each timer has at most one task waiting, however often it is
// started again (a knob turned for a while restarts the display timers at every value).
// Threads: the message thread.

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace Corvane::VodizivUdo
{

// Runs a task on the message thread after a delay.
class ITimerScheduler
{
public:
    virtual ~ITimerScheduler() = default;
    virtual void Post(std::chrono::milliseconds inDelay, std::function<void()> inTask) = 0;
};

class SysexTimers
{
public:
    SysexTimers() = default;
    SysexTimers(const SysexTimers&) = delete;
    SysexTimers& operator=(const SysexTimers&) = delete;
    virtual ~SysexTimers() = default;

    virtual void timerCallback(int inTimerId) = 0;
    // Without a scheduler the timer runs (isTimerRunning) but never fires.
    void startTimer(int inTimerId, int inIntervalMs);
    void stopTimer(int inTimerId);
    bool isTimerRunning(int inTimerId) const;

protected:
    virtual ITimerScheduler* GetTimerScheduler() const = 0;

private:
    using Clock = std::chrono::steady_clock;
    struct Entry
    {
        bool mRunning = false;
        bool mPending = false;   // a task of this timer waits in the scheduler
        int mIntervalMs = 0;
        Clock::time_point mDeadline;
    };
    void Arm(int inTimerId, std::chrono::milliseconds inDelay);

    std::map<int, Entry> mTimers;
    // Tasks of a destroyed owner find it expired.
    std::shared_ptr<char> mAlive = std::make_shared<char>(0);
};

} // namespace Corvane::VodizivUdo
