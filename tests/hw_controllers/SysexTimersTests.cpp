// The screens' timers over a scheduler of delayed tasks: a timer fires its interval after it was
// last started, keeps at most one task waiting however often it is restarted, repeats while its
// callback leaves it running, and a stopped timer or a destroyed owner is never called.

#include "vodizivudo/src/Midi/Controllers/SysexTimers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Corvane::VodizivUdo;

namespace
{
// Runs the due tasks when asked, like the controller's message loop.
struct ManualScheduler : ITimerScheduler
{
    void Post(std::chrono::milliseconds inDelay, std::function<void()> inTask) override
    {
        mTasks.emplace_back(std::chrono::steady_clock::now() + inDelay, std::move(inTask));
        ++mPosted;
    }
    void RunDue()
    {
        const auto now = std::chrono::steady_clock::now();
        std::vector<std::function<void()>> due;
        for (auto it = mTasks.begin(); it != mTasks.end();)
            if (it->first <= now)
            {
                due.push_back(std::move(it->second));
                it = mTasks.erase(it);
            }
            else
                ++it;
        for (auto& task : due)
            task();
    }
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::function<void()>>> mTasks;
    int mPosted = 0;
};

struct Owner : SysexTimers
{
    explicit Owner(ManualScheduler& ioScheduler) : mScheduler(ioScheduler) {}
    void timerCallback(int inTimerId) override
    {
        mFired.push_back(inTimerId);
        if (mOneShot)
            stopTimer(inTimerId);
    }
    ITimerScheduler* GetTimerScheduler() const override { return &mScheduler; }
    ManualScheduler& mScheduler;
    std::vector<int> mFired;
    bool mOneShot = true;
};

void RunFor(ManualScheduler& ioScheduler, std::chrono::milliseconds inTime)
{
    const auto end = std::chrono::steady_clock::now() + inTime;
    while (std::chrono::steady_clock::now() < end)
    {
        ioScheduler.RunDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
} // namespace

TEST(SysexTimers, RestartsKeepOneTaskAndStoppedTimersStaySilent)
{
    ManualScheduler scheduler;
    Owner owner(scheduler);
    for (int i = 0; i < 1000; ++i)
        owner.startTimer(0, 20);
    EXPECT_EQ(scheduler.mPosted, 1);
    EXPECT_TRUE(owner.isTimerRunning(0));
    RunFor(scheduler, std::chrono::milliseconds(60));
    EXPECT_EQ(owner.mFired, std::vector<int>{0});
    EXPECT_FALSE(owner.isTimerRunning(0));

    // Stopped before it is due: never called.
    owner.startTimer(1, 5);
    owner.stopTimer(1);
    RunFor(scheduler, std::chrono::milliseconds(20));
    EXPECT_EQ(owner.mFired, std::vector<int>{0});

    // Left running by its callback, it repeats.
    owner.mOneShot = false;
    owner.startTimer(2, 5);
    RunFor(scheduler, std::chrono::milliseconds(40));
    owner.stopTimer(2);
    EXPECT_GE(std::count(owner.mFired.begin(), owner.mFired.end(), 2), 2);
}

TEST(SysexTimers, ARestartPostponesTheTimerAndADestroyedOwnerIsNotCalled)
{
    ManualScheduler scheduler;
    auto owner = std::make_unique<Owner>(scheduler);
    owner->startTimer(0, 30);
    RunFor(scheduler, std::chrono::milliseconds(15));
    owner->startTimer(0, 30);   // 30 ms from now, not from the first start
    RunFor(scheduler, std::chrono::milliseconds(20));
    EXPECT_TRUE(owner->mFired.empty());
    RunFor(scheduler, std::chrono::milliseconds(30));
    EXPECT_EQ(owner->mFired, std::vector<int>{0});

    owner->startTimer(0, 5);
    owner.reset();
    RunFor(scheduler, std::chrono::milliseconds(20));   // the waiting task finds no owner
    EXPECT_TRUE(scheduler.mTasks.empty());
}
