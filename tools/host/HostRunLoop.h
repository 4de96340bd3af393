#pragma once
// The Linux run loop a host offers plug-ins: a thread of the headless host that plays the host's
// main-thread event loop, calling the registered timers at their intervals and the registered
// event handlers when their descriptors become readable. A pass holds the handlers it gathered
// until its end, also those unregistered meanwhile: the loop stops before the module whose
// handlers it ran is unloaded. Like the VST3 SDK's host, it takes away one registration for each
// unregisterEventHandler call.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane::Host {

// Registration from any thread; the handlers run on the loop's thread.
class HostRunLoop : public Steinberg::FObject, public Steinberg::Linux::IRunLoop
{
public:
    HostRunLoop();
    ~HostRunLoop() override;

    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                            Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                     Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Stops the loop's thread (the handlers still registered are released with the loop).
    void Stop();
    std::thread::id GetThreadId() const { return mThread.get_id(); }
    // Timer and event-handler calls made so far.
    uint64_t GetCallCount() const { return mCalls.load(); }
    size_t GetRegistrationCount() const;

private:
    struct EventEntry
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> mHandler;
        int mFd;
    };
    struct TimerEntry
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> mHandler;
        std::chrono::milliseconds mInterval;
        std::chrono::steady_clock::time_point mNext;
    };

    void Run();
    void Interrupt();

    mutable std::mutex mMutex;
    std::vector<EventEntry> mEvents;
    std::vector<TimerEntry> mTimers;
    bool mStop = false;
    int mInterruptFd = -1;
    std::atomic<uint64_t> mCalls{0};
    std::thread mThread;
};

} // namespace Corvane::Host
