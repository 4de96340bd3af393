/*
 * One thread polls an eventfd of its own together with the registered descriptors, waiting no
 * longer than the nearest timer allows. Registering changes the lists under mMutex and then writes
 * to the eventfd, so that a poll under way returns and the next pass gathers its lists afresh. A
 * pass copies what it needs under the lock and calls the handlers outside it, descriptors first,
 * then due timers. Stop sets the flag that a pass checks before it polls, wakes the thread and
 * joins it.
 */
#include "tools/host/HostRunLoop.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Linux;

namespace Corvane::Host {

HostRunLoop::HostRunLoop() : mInterruptFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    // Started in the constructor's body, when every member Run uses is already initialised.
    mThread = std::thread([this] { Run(); });
}

HostRunLoop::~HostRunLoop()
{
    // The thread must have ended before the descriptor it polls is closed.
    Stop();
    if (mInterruptFd >= 0)
        close(mInterruptFd);
}

tresult HostRunLoop::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IRunLoop::iid, IRunLoop)
    return FObject::queryInterface(iid, obj);
}

tresult HostRunLoop::registerEventHandler(IEventHandler* handler, FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEvents.push_back({handler, fd});
    }
    // Without this, a poll already waiting would leave the new descriptor unwatched until its
    // timeout, up to 100 ms.
    Interrupt();
    return kResultTrue;
}

tresult HostRunLoop::unregisterEventHandler(IEventHandler* handler)
{
    // One registration a call, as the VST3 SDK's own host takes them away: a handler registered
    // for several descriptors must be unregistered as often.
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = std::find_if(mEvents.begin(), mEvents.end(),
                                    [handler](const EventEntry& e) { return e.mHandler.get() == handler; });
    if (found == mEvents.end())
        return kResultFalse;
    mEvents.erase(found);
    return kResultTrue;
}

tresult HostRunLoop::registerTimer(ITimerHandler* handler, TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto interval = std::chrono::milliseconds(milliseconds);
        // The first call comes one whole interval after registration, not at once.
        mTimers.push_back({handler, interval, std::chrono::steady_clock::now() + interval});
    }
    Interrupt();
    return kResultTrue;
}

tresult HostRunLoop::unregisterTimer(ITimerHandler* handler)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Unlike an event handler, a timer handler loses all its registrations in one call.
    const auto end = std::remove_if(mTimers.begin(), mTimers.end(),
                                    [handler](const TimerEntry& e) { return e.mHandler.get() == handler; });
    const bool found = end != mTimers.end();
    mTimers.erase(end, mTimers.end());
    return found ? kResultTrue : kResultFalse;
}

void HostRunLoop::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    Interrupt();
    // After the first join the thread is no longer joinable, so the destructor may call Stop again
    // after an explicit call.
    if (mThread.joinable())
        mThread.join();
}

size_t HostRunLoop::GetRegistrationCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents.size() + mTimers.size();
}

void HostRunLoop::Interrupt()
{
    // An eventfd adds up the 8-byte values written to it, so one read clears several wake-ups.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(mInterruptFd, &one, sizeof(one));
}

void HostRunLoop::Run()
{
    // Named, so that what the plug-in's handlers cost on it can be told from the host's other threads.
    pthread_setname_np(pthread_self(), "host run loop");
    for (;;)
    {
        // Slot 0 is the eventfd, with a null handler beside it to keep both vectors on the same
        // index; the calls below therefore start at 1.
        std::vector<pollfd> fds{{mInterruptFd, POLLIN, 0}};
        std::vector<IPtr<IEventHandler>> handlers{nullptr};
        int timeoutMs = 100;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStop)
                return;
            for (const EventEntry& e : mEvents)
            {
                fds.push_back({e.mFd, POLLIN, 0});
                handlers.push_back(e.mHandler);
            }
            const auto now = std::chrono::steady_clock::now();
            for (const TimerEntry& t : mTimers)
            {
                // Rounded up: rounded down, the last part of a millisecond before a timer is due
                // would poll with no wait over and over.
                const auto wait = std::chrono::ceil<std::chrono::milliseconds>(t.mNext - now).count();
                // A timer due in 2.3 ms gives 3, an overdue one gives 0, and with no timer the
                // wait stays at 100.
                timeoutMs = std::max(0, std::min(timeoutMs, int(wait)));
            }
        }
        poll(fds.data(), nfds_t(fds.size()), timeoutMs);
        if (fds[0].revents & POLLIN)
        {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = read(mInterruptFd, &count, sizeof(count));
        }
        // Handlers are called without the lock: they may register and unregister.
        for (size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
            {
                ++mCalls;
                handlers[i]->onFDIsSet(fds[i].fd);
            }
        std::vector<IPtr<ITimerHandler>> due;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            const auto now = std::chrono::steady_clock::now();
            for (TimerEntry& t : mTimers)
                if (t.mNext <= now)
                {
                    due.push_back(t.mHandler);
                    // Counted from now, not from the missed due time: a 10 ms timer reached 25 ms
                    // late is called once and is next due in 10 ms.
                    t.mNext = now + t.mInterval;
                }
        }
        for (const auto& timer : due)
        {
            ++mCalls;
            timer->onTimer();
        }
    }
}

} // namespace Corvane::Host
