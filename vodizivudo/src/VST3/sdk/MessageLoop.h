#pragma once
// The module's message loop: one per loaded module, shared by every plug-in instance of it.
//
// The loop runs its clients' work (posted messages, timers, engine output) and the user-interface
// toolkit's pending events, one cycle at a time, on one thread at a time:
//  - on a thread of its own while the host offers no run loop;
//  - from the host's Linux run loop (an event handler for each of the loop's descriptors) while
//    a host context or an editor frame offers one; it goes back to its own thread when the last
//    offer is withdrawn, and the run loop then holds none of its registrations.
// A cycle runs only when there is work: the wake-up descriptor (something was posted), the timer
// descriptor (set to the earliest time a client asked for) or one of the toolkit's descriptors
// (its message queue, the X11 connection) is readable. An idle loop sleeps.
// Whoever runs a cycle holds the loop. A host call made on any other thread holds it too for its
// duration (MessageLoopScope): the message thread is the thread holding the loop, so host calls,
// clients and toolkit never run at the same time.
//
// Threads: Acquire, Attach/DetachHostRunLoop and client registration on any thread but the
// audio thread; Wake on any thread (lock-free, allocation-free).

#include "vodizivudo/src/VST3/sdk/IPlugView.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

// The user-interface toolkit's side of the loop (its message manager), when the module has one.
class IMessageLoopToolkit
{
public:
    virtual ~IMessageLoopToolkit() = default;
    // On the thread that runs the loop's cycles from now on.
    virtual void BecomeMessageThread() = 0;
    // Runs what is pending now; never waits.
    virtual void DispatchPending() = 0;
    // Runs what one of its descriptors, found readable, announces (the host's run loop tells which);
    // what the others announce has cycles of its own. Never waits.
    virtual void DispatchDescriptor(int inDescriptor)
    {
        (void)inDescriptor;
        DispatchPending();
    }
    // Descriptors whose readiness means toolkit work (its message queue, the display connection).
    virtual std::vector<int> GetEventDescriptors() = 0;
    // Whether the descriptors may differ from those GetEventDescriptors gave last.
    virtual bool EventDescriptorsMayHaveChanged() { return true; }
    // When the toolkit needs a cycle without any of its descriptors becoming readable (work left,
    // events another thread may have read from the connection); the time point's maximum: never.
    virtual std::chrono::steady_clock::time_point GetNextDeadline()
    {
        return std::chrono::steady_clock::time_point::max();
    }
    // The toolkit calls this, on any thread, when it needs a cycle that none of its descriptors
    // announces: its set of descriptors changed, or another thread read display events into the
    // connection's queue.
    virtual void SetWakeHandler(std::function<void()> inHandler) { (void)inHandler; }
};

// Installed once by a module that links a toolkit, before its first instance.
using MessageLoopToolkitFactory = std::unique_ptr<IMessageLoopToolkit> (*)();
void SetMessageLoopToolkitFactory(MessageLoopToolkitFactory inFactory);

class MessageLoop
{
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    // A client's answer when it has nothing to do until it is woken.
    static constexpr TimePoint kNoDeadline = TimePoint::max();
    // The name of the loop's own thread, as the system lists it.
    static constexpr const char* kOwnThreadName = "lumo-msg-loop";

    // The module's loop, started on the first call while none lives; it stops when the last
    // holder lets it go.
    static std::shared_ptr<MessageLoop> Acquire();
    // The living loop of the module, null when none.
    static std::shared_ptr<MessageLoop> GetCurrent();
    // The module's exit with instances alive: the living loop lets the host's run loop go, its
    // thread and the toolkit stop, and it runs no cycle again (its holders keep a stopped loop; the
    // next Acquire starts another). Host's main thread, outside the loop's cycles.
    static void StopForModuleExit();
    // Whether the calling thread holds a loop, any loop (runs a cycle or a host call under a scope).
    static bool IsMessageThread();
    // Whether the calling thread holds this loop: the message thread of this loop's clients. (A
    // thread holding another loop, one the module's exit stopped, is not.)
    bool IsHeldByCallingThread() const;
    // The clock the loop's clients take their times from: the steady clock, or the one a test
    // sets (null: the steady clock again).
    static TimePoint Now();
    static void SetClockForTesting(TimePoint (*inNow)());

    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // The work runs on every cycle until RemoveClient, which waits for a running cycle to end. It
    // answers when it must run next at the latest (kNoDeadline: only when woken); a cycle runs then.
    // A work under way on another thread that let the loop go for a call into the host
    // (MessageLoopReleaseScope) is waited for too, with the calling thread's holds of the loop let
    // go meanwhile (the work takes the loop again to end): once RemoveClient returned, the client
    // may go. (A host that released the instance during that call would otherwise have the work go
    // on in a destroyed controller.)
    uint64_t AddClient(std::function<TimePoint()> inWork);
    void RemoveClient(uint64_t inClient);
    // Asks for a cycle soon (something was posted, or a client's next time moved earlier).
    void Wake();
    // The time the loop's timer is set to, the earliest its clients answered in the last cycle;
    // kNoDeadline while the timer is stopped.
    TimePoint GetNextDeadline() const;
    // Tests: called between two steps of every cycle (after each client's work), with the loop held.
    void SetStepHook(std::function<void()> inHook);

    // The host's run loop takes over the cycles (each offer counted; a second run loop while one
    // is in use is not taken). False when the run loop refused the descriptors.
    bool AttachHostRunLoop(Steinberg::Linux::IRunLoop* inRunLoop);
    // Withdraws one offer; the last one hands the cycles back to the loop's own thread.
    void DetachHostRunLoop(Steinberg::Linux::IRunLoop* inRunLoop);
    bool IsOnHostRunLoop() const;
    // The loop's own thread, a default id while the host's run loop drives it.
    std::thread::id GetOwnThreadId() const;

    // One cycle on the calling thread: clients, then the toolkit.
    void RunCycle();
    // The calling thread, which holds the loop, becomes the toolkit's message thread until a cycle
    // runs on another one (a host call that builds or shows windows outside the loop's cycles).
    void AdoptToolkitThread();

private:
    friend class MessageLoopScope;
    friend class MessageLoopReleaseScope;
    class HostHandler;
    class Hold;
    struct OwnThreadStop;
    MessageLoop();
    void StartOwnThread();
    void StopOwnThread();
    // Lets the host's run loop go, stops the own thread and the toolkit for good; once.
    void Stop();
    void OwnThreadMain(OwnThreadStop& ioStop);
    void Enter();
    void Leave();
    // After the loop's lock was taken: the calling thread's hold is counted.
    void CountHold();
    // inReady: the descriptor whose readiness the cycle answers (the host's run loop tells it), or
    // -1 when unknown.
    void CycleHeld(int inReady = -1);
    void RunHostCycle(HostHandler& ioHandler, int inReady);
    // The host's run loop while the handler is the one in use; null otherwise.
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> HostRunLoopOf(const HostHandler& inHandler);
    void ArmTimer(TimePoint inDeadline);
    // After the handler was taken from the run loop: keeps the run loop alive (a reference for the
    // rest of the process) when a pass of the host may still call the handler.
    void LetGoOfHostRunLoop(Steinberg::Linux::IRunLoop& ioRunLoop, const HostHandler& inHandler);
    // The wake-up, timer and the handler's toolkit descriptors; false when the first two were refused.
    bool RegisterDescriptors(Steinberg::Linux::IRunLoop& ioRunLoop, HostHandler& ioHandler);

    std::recursive_mutex mLoopMutex;   // held by whoever runs a cycle or a host call
    // The thread holding the loop (a default id when none), and how deeply (cycles and host calls
    // nest; read and written by the holder only). Each loop counts its own: the module's exit may
    // leave a stopped loop held while a new one runs.
    std::atomic<std::thread::id> mHolder{};
    int mHoldDepth = 0;
    std::unique_ptr<IMessageLoopToolkit> mToolkit;
    std::thread::id mToolkitThread;

    struct Client
    {
        uint64_t mId;
        std::shared_ptr<std::function<TimePoint()>> mWork;
    };
    std::vector<Client> mClients;   // guarded by mLoopMutex
    uint64_t mNextClient = 1;
    std::function<void()> mStepHook;   // guarded by mLoopMutex
    // The clients whose work runs and their threads (a work that let the loop go runs beside the
    // cycle another thread took it for), guarded by mRunMutex: RemoveClient waits for the end of a
    // work that let the loop go.
    std::mutex mRunMutex;
    std::condition_variable mRunEnded;
    std::vector<std::pair<uint64_t, std::thread::id>> mRunning;

    int mWakeFd = -1;
    int mTimerFd = -1;
    std::atomic<TimePoint::rep> mArmedDeadline{kNoDeadline.time_since_epoch().count()};
    mutable std::mutex mStateMutex;   // guards the fields below
    std::thread mOwnThread;
    // The stop of the running own thread, its own descriptor beside the wake-up one: a cycle on
    // another thread (a host's call that began before its handler was taken away) reads the
    // wake-up descriptor empty and would take a stop's wake with it.
    std::shared_ptr<OwnThreadStop> mOwnThreadStop;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> mHostRunLoop;
    int mHostOffers = 0;
    Steinberg::IPtr<HostHandler> mHostHandler;
    bool mStopped = false;   // by Stop: no own thread, no host run loop from then on
    // Handlers taken from a host's run loop: the host may still be inside one of their calls.
    std::vector<Steinberg::IPtr<HostHandler>> mRetiredHandlers;
};

// A host call's hold on the module's loop: the calling thread is the message thread meanwhile.
// Nothing happens without a loop.
class MessageLoopScope
{
public:
    explicit MessageLoopScope(MessageLoop* inLoop);
    ~MessageLoopScope();
    MessageLoopScope(const MessageLoopScope&) = delete;
    MessageLoopScope& operator=(const MessageLoopScope&) = delete;

private:
    MessageLoop* mLoop;
};

// A call into the host made from one of the loop's cycles: the loop is let go for its duration when
// this thread holds it once, so that a host thread which holds its own lock while it calls the
// plug-in (and waits for the loop there) is never waited for in turn. Nothing happens when the loop
// is held deeper or not at all (another loop held by this thread does not count).
class MessageLoopReleaseScope
{
public:
    explicit MessageLoopReleaseScope(MessageLoop* inLoop);
    ~MessageLoopReleaseScope();
    MessageLoopReleaseScope(const MessageLoopReleaseScope&) = delete;
    MessageLoopReleaseScope& operator=(const MessageLoopReleaseScope&) = delete;

private:
    MessageLoop* mLoop = nullptr;
};

} // namespace Corvane::VodizivUdo
