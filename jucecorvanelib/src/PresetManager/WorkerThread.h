#pragma once

// A thread that sleeps until work is signalled, then runs T::Execute. T derives from
// WorkerThread<T>. Stop is looked at only before the first wait and after each Execute, so a
// stop request also signals work: a waiting thread wakes, runs one Execute and ends.
//
// Each Execute is background work of the module (basictools/BackgroundWork.h): the module's end
// waits for a job under way, and once the end has begun no job starts and IsStopRequested is
// true, so a job lets go at its next look. The thread itself only waits for its stop then, and
// its owner joins it as before. A job never yields to the module's end (YieldToModuleEnd would
// park the thread, and its owner's join would never return).

#include "basictools/BackgroundWork.h"
#include "basictools/MultiThreadLoader.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace Corvane::JuceCorvaneLib
{

template <class T>
class WorkerThread
{
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    virtual ~WorkerThread() { StopThread(); }

    // Owner's thread. Throws std::system_error "thread constructor failed" when no thread
    // can be made.
    void StartThread(const std::string& name)
    {
        try
        {
            mThread = std::thread([this, name] { Run(name); });
        }
        catch (const std::system_error& e)
        {
            throw std::system_error(e.code(), "thread constructor failed");
        }
    }

    // Owner's thread. Waits for the thread to end; nothing when it is not running.
    void StopThread()
    {
        if (!mThread.joinable())
            return;
        mStop.exchange(true);
        Wake();
        mThread.join();
    }

    // Any thread.
    void Wake()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPending.exchange(true);
        mCondition.notify_one();
    }

    bool IsThreadRunning() const { return mThread.joinable(); }
    // The owner asked the thread to stop, or the module's end has begun.
    bool IsStopRequested() const { return mStop.load() || ModuleEnding(); }

private:
    void Run(const std::string& name)
    {
        SetCurrentThreadName(name.c_str(), name.size());
        std::unique_lock<std::mutex> lock(mMutex);
        if (mStop.load())
            return;
        for (;;)
        {
            mCondition.wait(lock, [this] { return mPending.load(); });
            mPending.exchange(false);
            lock.unlock();
            {
                const BackgroundWorkScope work;
                if (work.Entered())
                    static_cast<T*>(this)->Execute();
            }
            lock.lock();
            if (mStop.load())
                return;
        }
    }

    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::condition_variable mCondition;
    std::atomic<bool> mPending{false};
};

} // namespace Corvane::JuceCorvaneLib
