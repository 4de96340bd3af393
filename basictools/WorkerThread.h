#pragma once
// A worker thread that sleeps until woken and then runs its owner's work step.
//
// Derived (CRTP) classes supply `void Execute()`. Start and Stop on the owner's thread; Wake on
// any thread. The derived destructor must call Stop before its own members go away.

#include "basictools/MultiThreadLoader.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Corvane
{

template <typename Derived>
class WorkerThread
{
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread() { Stop(); }

    // (Re)starts the thread under the given name.
    void Start(const std::string& inName)
    {
        Stop();
        mStop.store(false);
        mThread = std::thread([this, inName] { Run(inName); });
    }

    // The thread runs one last work step, then ends.
    void Stop()
    {
        if (!mThread.joinable())
            return;
        mStop.store(true);
        Wake();
        mThread.join();
    }

    void Wake()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mWake.store(true);
        }
        mCondition.notify_one();
    }

private:
    void Run(const std::string& inName)
    {
        SetCurrentThreadName(inName.data(), inName.size());
        std::unique_lock<std::mutex> lock(mMutex);
        while (!mStop.load())
        {
            mCondition.wait(lock, [this] { return mWake.load(); });
            mWake.store(false);
            lock.unlock();
            static_cast<Derived*>(this)->Execute();
            lock.lock();
        }
    }

    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::condition_variable mCondition;
    std::atomic<bool> mWake{false};
};

} // namespace Corvane
