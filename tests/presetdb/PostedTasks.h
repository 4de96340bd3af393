#pragma once
// The message loop of the refill tests: a worker posts its hand-over here (any thread), the test
// runs what was posted on its own thread, which plays the message thread.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace Corvane::JuceCorvaneLib::Test
{

class PostedTasks
{
public:
    // The browser controller's background poster. The queue must outlive the controller.
    std::function<void(std::function<void()>)> Poster()
    {
        return [this](std::function<void()> task) {
            {
                std::lock_guard<std::mutex> lock(mLock);
                mTasks.push_back(std::move(task));
            }
            mPosted.notify_all();
        };
    }
    // Waits for a posted task and runs it; false when none came within the limit.
    bool RunNext(std::chrono::milliseconds limit = std::chrono::minutes(1))
    {
        std::function<void()> task = Take(limit);
        if (!task)
            return false;
        task();
        return true;
    }
    // The next posted task, waited for; empty when none came within the limit.
    std::function<void()> Take(std::chrono::milliseconds limit = std::chrono::minutes(1))
    {
        std::unique_lock<std::mutex> lock(mLock);
        if (!mPosted.wait_for(lock, limit, [this] { return !mTasks.empty(); }))
            return {};
        std::function<void()> task = std::move(mTasks.front());
        mTasks.pop_front();
        return task;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mTasks.size();
    }

private:
    std::mutex mLock;
    std::condition_variable mPosted;
    std::deque<std::function<void()>> mTasks;
};

} // namespace Corvane::JuceCorvaneLib::Test
