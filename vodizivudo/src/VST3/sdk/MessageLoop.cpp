#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/ModuleTeardown.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>

namespace Corvane::VodizivUdo
{

namespace
{
// How many holds of loops the calling thread has, of any loop (each loop counts its own holder's).
thread_local int tLoopDepth = 0;

struct Registry
{
    std::mutex mMutex;
    std::weak_ptr<MessageLoop> mLoop;
    MessageLoopToolkitFactory mToolkitFactory = nullptr;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

// The host run loop last let go of while one of its passes may still call the loop's handler (see
// LetGoOfHostRunLoop): one reference, kept until another is kept, and with the process after that.
// Trivially destructible: the module's unload must not release it.
std::atomic<Steinberg::Linux::IRunLoop*> gKeptRunLoop{nullptr};

bool AnyReadable(const std::vector<int>& inDescriptors)
{
    std::vector<pollfd> descriptors;
    for (const int fd : inDescriptors)
        if (fd >= 0)
            descriptors.push_back(pollfd{fd, POLLIN, 0});
    return !descriptors.empty() && poll(descriptors.data(), nfds_t(descriptors.size()), 0) > 0;
}
} // namespace

void SetMessageLoopToolkitFactory(MessageLoopToolkitFactory inFactory)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    registry.mToolkitFactory = inFactory;
}

// The host's registration whose call runs on this thread (a port of HostHandler): null outside one.
thread_local const void* tCallingPort = nullptr;

// What the host's run loop calls: the handler of the loop's descriptors. Each descriptor is
// registered with a port of its own, so that a host that takes away one registration per
// unregisterEventHandler call and one that takes away every registration of the handler both end
// with none of the loop's left.
// A registration is never taken away from inside its own call: a host walking its registrations
// (the VST3 SDK's editor host walks a hash table's nodes) would step on from the freed one. Such a
// port retires instead and goes at the next call of another port.
class MessageLoop::HostHandler : public Steinberg::FObject
{
public:
    explicit HostHandler(MessageLoop* inLoop) : mLoop(inLoop), mPassThread(std::this_thread::get_id()) {}

    // After this the host's late calls do nothing; a call that began before may still be running.
    void Disconnect() { mLoop.store(nullptr); }
    bool IsRunning() const { return mRunning.load() > 0; }
    // Whether the calling thread is the one the host runs its passes on: the last that called the
    // handler, until then the one that offered the run loop.
    bool IsOnPassThread() const { return mPassThread.load() == std::this_thread::get_id(); }

    // Registers a port for each descriptor not registered yet and takes the registrations of the
    // others away. The host is called without the handler's lock: a host may hold its own lock
    // while it waits for the loop.
    void Watch(Steinberg::Linux::IRunLoop& ioRunLoop, const std::vector<int>& inDescriptors)
    {
        std::vector<Steinberg::IPtr<Port>> gone;
        std::vector<int> missing;
        {
            std::lock_guard<std::mutex> lock(mPortsMutex);
            for (auto it = mPorts.begin(); it != mPorts.end();)
                if (std::find(inDescriptors.begin(), inDescriptors.end(), (*it)->mFd) == inDescriptors.end())
                {
                    (it->get() == tCallingPort ? mRetired : gone).push_back(*it);
                    it = mPorts.erase(it);
                }
                else
                    ++it;
            for (const int fd : inDescriptors)
            {
                if (fd < 0 || std::any_of(mPorts.begin(), mPorts.end(), [fd](const auto& inPort) { return inPort->mFd == fd; }))
                    continue;
                // A retired port still registered for the descriptor serves it again.
                const auto retired = std::find_if(mRetired.begin(), mRetired.end(),
                                                  [fd](const auto& inPort) { return inPort->mFd == fd; });
                if (retired != mRetired.end())
                {
                    mPorts.push_back(*retired);
                    mRetired.erase(retired);
                }
                else
                    missing.push_back(fd);
            }
        }
        for (const Steinberg::IPtr<Port>& port : gone)
            ioRunLoop.unregisterEventHandler(port.get());
        for (const int fd : missing)
        {
            Steinberg::IPtr<Port> port = Steinberg::owned(new Port(this, fd));
            if (ioRunLoop.registerEventHandler(port.get(), fd) != Steinberg::kResultOk)
                continue;
            std::lock_guard<std::mutex> lock(mPortsMutex);
            mPorts.push_back(std::move(port));
        }
    }
    bool IsWatching(int inFd)
    {
        std::lock_guard<std::mutex> lock(mPortsMutex);
        return std::any_of(mPorts.begin(), mPorts.end(), [inFd](const auto& inPort) { return inPort->mFd == inFd; });
    }
    // Takes every registration away (the calling one too: no later call would take it away).
    void Unwatch(Steinberg::Linux::IRunLoop& ioRunLoop)
    {
        std::vector<Steinberg::IPtr<Port>> gone;
        {
            std::lock_guard<std::mutex> lock(mPortsMutex);
            gone.swap(mPorts);
            gone.insert(gone.end(), mRetired.begin(), mRetired.end());
            mRetired.clear();
        }
        for (const Steinberg::IPtr<Port>& port : gone)
            ioRunLoop.unregisterEventHandler(port.get());
    }

    std::vector<int> mDescriptors;   // the toolkit's, registered besides the wake-up and timer descriptors

private:
    // One descriptor's registration. It keeps its handler alive for a host's late call.
    class Port : public Steinberg::FObject, public Steinberg::Linux::IEventHandler
    {
    public:
        Port(HostHandler* inHandler, int inFd) : mHandler(inHandler), mFd(inFd) {}
        Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override
        {
            QUERY_INTERFACE(iid, obj, Steinberg::Linux::IEventHandler::iid, Steinberg::Linux::IEventHandler)
            return FObject::queryInterface(iid, obj);
        }
        REFCOUNT_METHODS(FObject)
        void onFDIsSet(Steinberg::Linux::FileDescriptor) override
        {
            const void* outer = std::exchange(tCallingPort, this);
            mHandler->Run(mFd);
            tCallingPort = outer;
        }

        const Steinberg::IPtr<HostHandler> mHandler;
        const int mFd;
    };

    void Run(int inReady)
    {
        // Counted before the loop is read: whoever disconnects and then sees no call running
        // knows that no later call reaches the loop.
        mRunning.fetch_add(1);
        mPassThread.store(std::this_thread::get_id());
        if (MessageLoop* loop = mLoop.load())
        {
            TakeRetiredAway(*loop);
            loop->RunHostCycle(*this, inReady);
        }
        mRunning.fetch_sub(1);
    }

    // The retired ports but the calling one go, from the run loop in use.
    void TakeRetiredAway(MessageLoop& ioLoop)
    {
        std::vector<Steinberg::IPtr<Port>> gone;
        {
            std::lock_guard<std::mutex> lock(mPortsMutex);
            for (auto it = mRetired.begin(); it != mRetired.end();)
                if (it->get() != tCallingPort)
                {
                    gone.push_back(*it);
                    it = mRetired.erase(it);
                }
                else
                    ++it;
        }
        if (gone.empty())
            return;
        const Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop = ioLoop.HostRunLoopOf(*this);
        for (const Steinberg::IPtr<Port>& port : gone)
            if (runLoop)
                runLoop->unregisterEventHandler(port.get());
    }
    std::atomic<MessageLoop*> mLoop;
    std::atomic<int> mRunning{0};
    std::atomic<std::thread::id> mPassThread;
    std::mutex mPortsMutex;
    std::vector<Steinberg::IPtr<Port>> mPorts;   // registered, one a descriptor
    std::vector<Steinberg::IPtr<Port>> mRetired; // registered still, their descriptors no longer watched
};

// The calling thread's hold of the loop for a scope, let go however the scope ends (a cycle whose
// toolkit throws included: a thread that ends holding the loop leaves it held for ever).
class MessageLoop::Hold
{
public:
    explicit Hold(MessageLoop& ioLoop) : mLoop(ioLoop) { mLoop.Enter(); }
    // The loop's lock taken already.
    Hold(MessageLoop& ioLoop, std::adopt_lock_t) : mLoop(ioLoop) { mLoop.CountHold(); }
    ~Hold() { mLoop.Leave(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    MessageLoop& mLoop;
};

std::shared_ptr<MessageLoop> MessageLoop::Acquire()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    if (std::shared_ptr<MessageLoop> loop = registry.mLoop.lock())
        return loop;
    std::shared_ptr<MessageLoop> loop(new MessageLoop());
    if (registry.mToolkitFactory != nullptr)
    {
        loop->mToolkit = registry.mToolkitFactory();
        loop->mToolkitThread = std::this_thread::get_id();
    }
    if (loop->mToolkit)
    {
        // A descriptor the toolkit opens outside a cycle (the display connection, opened by the
        // host's call that shows the editor) is watched from the next cycle on; display events
        // another thread read are answered by the next cycle.
        MessageLoop* raw = loop.get();
        loop->mToolkit->SetWakeHandler([raw] { raw->Wake(); });
    }
    loop->StartOwnThread();
    registry.mLoop = loop;
    return loop;
}

std::shared_ptr<MessageLoop> MessageLoop::GetCurrent()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mMutex);
    return registry.mLoop.lock();
}

bool MessageLoop::IsMessageThread()
{
    return tLoopDepth > 0;
}

bool MessageLoop::IsHeldByCallingThread() const
{
    return mHolder.load() == std::this_thread::get_id();
}

namespace
{
std::atomic<MessageLoop::TimePoint (*)()> gTestClock{nullptr};
} // namespace

MessageLoop::TimePoint MessageLoop::Now()
{
    TimePoint (*now)() = gTestClock.load();
    return now != nullptr ? now() : Clock::now();
}

void MessageLoop::SetClockForTesting(TimePoint (*inNow)())
{
    gTestClock.store(inNow);
}

MessageLoop::MessageLoop()
    : mWakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), mTimerFd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    // A cycle's work, and one that let the loop go beside it, without an allocation.
    mRunning.reserve(4);
}

MessageLoop::~MessageLoop()
{
    Stop();
    if (mWakeFd >= 0)
        close(mWakeFd);
    if (mTimerFd >= 0)
        close(mTimerFd);
}

void MessageLoop::StopForModuleExit()
{
    std::shared_ptr<MessageLoop> loop;
    {
        Registry& registry = GetRegistry();
        std::lock_guard<std::mutex> lock(registry.mMutex);
        loop = registry.mLoop.lock();
        // The instances left alive keep the stopped loop; a later entry starts one of its own.
        registry.mLoop.reset();
    }
    if (loop)
        loop->Stop();
}

void MessageLoop::Stop()
{
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
    Steinberg::IPtr<HostHandler> handler;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        if (mStopped)
            return;
        mStopped = true;
        runLoop = std::move(mHostRunLoop);
        handler = std::move(mHostHandler);
        mHostRunLoop = nullptr;
        mHostHandler = nullptr;
        mHostOffers = 0;
    }
    if (runLoop)
    {
        handler->Unwatch(*runLoop);
        handler->Disconnect();
        LetGoOfHostRunLoop(*runLoop, *handler);
        std::lock_guard<std::mutex> lock(mStateMutex);
        mRetiredHandlers.push_back(std::move(handler));
    }
    StopOwnThread();
    // A host thread that entered a handler just before it was taken away waits for the loop's
    // lock: let it finish its cycle before the loop stops. (A thread that lets the loop go while it
    // holds it could not wait for that.)
    if (!IsHeldByCallingThread())
    {
        std::vector<Steinberg::IPtr<HostHandler>> retired;
        {
            std::lock_guard<std::mutex> lock(mStateMutex);
            retired = mRetiredHandlers;
        }
        for (const Steinberg::IPtr<HostHandler>& retiredHandler : retired)
            while (retiredHandler->IsRunning())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (mToolkit)
    {
        // The toolkit shuts down on the thread that stops the loop, its own threads with it.
        mToolkit->SetWakeHandler(nullptr);
        mToolkit->BecomeMessageThread();
        mToolkit.reset();
    }
}

uint64_t MessageLoop::AddClient(std::function<TimePoint()> inWork)
{
    std::lock_guard<std::recursive_mutex> lock(mLoopMutex);
    const uint64_t id = mNextClient++;
    mClients.push_back(Client{id, std::make_shared<std::function<TimePoint()>>(std::move(inWork))});
    Wake();
    return id;
}

void MessageLoop::RemoveClient(uint64_t inClient)
{
    const Hold hold(*this);
    mClients.erase(std::remove_if(mClients.begin(), mClients.end(),
                                  [inClient](const Client& inEntry) { return inEntry.mId == inClient; }),
                   mClients.end());
    // The client's work under way on another thread while this one holds the loop has let the loop
    // go (a call into the host from a cycle, MessageLoopReleaseScope): it ends before its client may
    // go. It takes the loop again to end: the loop is let go meanwhile.
    const auto runsElsewhere = [this, inClient, self = std::this_thread::get_id()] {
        return std::any_of(mRunning.begin(), mRunning.end(), [&](const std::pair<uint64_t, std::thread::id>& inRun) {
            return inRun.first == inClient && inRun.second != self;
        });
    };
    std::unique_lock<std::mutex> running(mRunMutex);
    if (!runsElsewhere())
        return;
    running.unlock();
    const int depth = mHoldDepth;
    for (int i = 0; i < depth; ++i)
        Leave();
    running.lock();
    mRunEnded.wait(running, [&] { return !runsElsewhere(); });
    running.unlock();
    for (int i = 0; i < depth; ++i)
        Enter();
}

void MessageLoop::Wake()
{
    if (mWakeFd < 0)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(mWakeFd, &one, sizeof(one));
}

MessageLoop::TimePoint MessageLoop::GetNextDeadline() const
{
    return TimePoint(TimePoint::duration(mArmedDeadline.load()));
}

void MessageLoop::SetStepHook(std::function<void()> inHook)
{
    std::lock_guard<std::recursive_mutex> lock(mLoopMutex);
    mStepHook = std::move(inHook);
}

void MessageLoop::ArmTimer(TimePoint inDeadline)
{
    const TimePoint::rep previous = mArmedDeadline.exchange(inDeadline.time_since_epoch().count());
    if (mTimerFd < 0)
        return;
    // The same deadline, still ahead (or none), is armed already: most cycles of a still editor
    // (its toolkit's ticks) leave it as it was.
    if (previous == inDeadline.time_since_epoch().count() &&
        (inDeadline == kNoDeadline || inDeadline > std::chrono::steady_clock::now()))
        return;
    itimerspec setting{};
    if (inDeadline != kNoDeadline)
    {
        // The steady clock is the monotonic clock: its times are the timer's absolute times. A time
        // already past fires at once (zero would stop the timer).
        const auto sinceStart = std::max(std::chrono::nanoseconds(1),
                                         std::chrono::duration_cast<std::chrono::nanoseconds>(inDeadline.time_since_epoch()));
        setting.it_value.tv_sec = time_t(sinceStart.count() / 1000000000);
        setting.it_value.tv_nsec = long(sinceStart.count() % 1000000000);
    }
    timerfd_settime(mTimerFd, TFD_TIMER_ABSTIME, &setting, nullptr);
}

bool MessageLoop::AttachHostRunLoop(Steinberg::Linux::IRunLoop* inRunLoop)
{
    if (inRunLoop == nullptr)
        return false;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        if (mStopped)
            return false;
        if (mHostRunLoop)
        {
            if (mHostRunLoop.get() != inRunLoop)
                return false;
            ++mHostOffers;
            return true;
        }
    }
    StopOwnThread();
    Steinberg::IPtr<HostHandler> handler = Steinberg::owned(new HostHandler(this));
    if (mToolkit)
    {
        std::lock_guard<std::recursive_mutex> loopLock(mLoopMutex);
        handler->mDescriptors = mToolkit->GetEventDescriptors();
    }
    if (!RegisterDescriptors(*inRunLoop, *handler))
    {
        handler->Unwatch(*inRunLoop);
        StartOwnThread();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mHostRunLoop = inRunLoop;
        mHostHandler = handler;
        mHostOffers = 1;
    }
    // The host's run loop runs the first cycle, which sets the timer for the clients.
    Wake();
    return true;
}

void MessageLoop::DetachHostRunLoop(Steinberg::Linux::IRunLoop* inRunLoop)
{
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
    Steinberg::IPtr<HostHandler> handler;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        if (!mHostRunLoop || mHostRunLoop.get() != inRunLoop || --mHostOffers > 0)
            return;
        runLoop = std::move(mHostRunLoop);
        handler = std::move(mHostHandler);
        mHostRunLoop = nullptr;
        mHostHandler = nullptr;
    }
    handler->Unwatch(*runLoop);
    handler->Disconnect();
    // Before the own thread starts: it reads the descriptors empty.
    LetGoOfHostRunLoop(*runLoop, *handler);
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mRetiredHandlers.erase(std::remove_if(mRetiredHandlers.begin(), mRetiredHandlers.end(),
                                              [](const auto& inRetired) { return !inRetired->IsRunning(); }),
                               mRetiredHandlers.end());
        mRetiredHandlers.push_back(std::move(handler));
    }
    StartOwnThread();
}

void MessageLoop::LetGoOfHostRunLoop(Steinberg::Linux::IRunLoop& ioRunLoop, const HostHandler& inHandler)
{
    // A host gathers the handlers of its readable descriptors, then calls them one after the
    // other. When one of them (a posted message) lets the instance go, this loop's handler, gathered
    // in the same pass, may still be called after it was taken away, and a host that frees its run
    // loop with the last reference to it then reaches freed memory (a validator crashed so now and
    // then at an instance's or the module's end). Such a call may follow when the run loop is let go
    // on the thread of its passes while the handler runs or one of the loop's descriptors is
    // readable: the run loop then outlives the pass.
    if (!inHandler.IsOnPassThread())
        return;
    std::vector<int> descriptors = inHandler.mDescriptors;
    descriptors.push_back(mWakeFd);
    descriptors.push_back(mTimerFd);
    if (!inHandler.IsRunning() && !AnyReadable(descriptors))
        return;
    ioRunLoop.addRef();
    // The run loop kept before has outlived its pass; it goes now.
    if (Steinberg::Linux::IRunLoop* previous = gKeptRunLoop.exchange(&ioRunLoop))
        previous->release();
}

bool MessageLoop::IsOnHostRunLoop() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return bool(mHostRunLoop);
}

std::thread::id MessageLoop::GetOwnThreadId() const
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mOwnThread.get_id();
}

void MessageLoop::Enter()
{
    mLoopMutex.lock();
    CountHold();
}

void MessageLoop::CountHold()
{
    if (mHoldDepth++ == 0)
        mHolder.store(std::this_thread::get_id());
    ++tLoopDepth;
}

void MessageLoop::Leave()
{
    --tLoopDepth;
    if (--mHoldDepth == 0)
        mHolder.store(std::thread::id());
    mLoopMutex.unlock();
}

void MessageLoop::RunCycle()
{
    const Hold hold(*this);
    CycleHeld();
}

void MessageLoop::AdoptToolkitThread()
{
    if (!IsHeldByCallingThread() || !mToolkit || mToolkitThread == std::this_thread::get_id())
        return;
    mToolkit->BecomeMessageThread();
    mToolkitThread = std::this_thread::get_id();
}

void MessageLoop::CycleHeld(int inReady)
{
    // The descriptors are read empty first (the one found readable, when the host's run loop says
    // which; another one readable gets a cycle of its own): what is posted or falls due during the
    // cycle makes them readable again.
    for (const int fd : {mWakeFd, mTimerFd})
        if (fd >= 0 && (inReady < 0 || inReady == fd))
        {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read_ = read(fd, &count, sizeof(count));
        }
    if (mToolkit && mToolkitThread != std::this_thread::get_id())
    {
        mToolkit->BecomeMessageThread();
        mToolkitThread = std::this_thread::get_id();
    }
    // A client may remove itself or others while it runs: each is looked up again before its turn
    // (the ids of a few without an allocation), and runs from a reference of its own.
    constexpr size_t kFewClients = 8;
    uint64_t few[kFewClients];
    std::vector<uint64_t> many;
    const size_t count = mClients.size();
    uint64_t* ids = few;
    if (count > kFewClients)
    {
        many.resize(count);
        ids = many.data();
    }
    for (size_t k = 0; k < count; ++k)
        ids[k] = mClients[k].mId;
    // While a client's work runs: RemoveClient on another thread waits for its end, also when the
    // work lets the loop go.
    struct Running
    {
        Running(MessageLoop& ioLoop, uint64_t inId) : mLoop(ioLoop), mRun(inId, std::this_thread::get_id())
        {
            std::lock_guard<std::mutex> lock(mLoop.mRunMutex);
            mLoop.mRunning.push_back(mRun);
        }
        ~Running()
        {
            {
                std::lock_guard<std::mutex> lock(mLoop.mRunMutex);
                std::vector<std::pair<uint64_t, std::thread::id>>& runs = mLoop.mRunning;
                const auto last = std::find(runs.rbegin(), runs.rend(), mRun);
                if (last != runs.rend())
                    runs.erase(std::next(last).base());
            }
            mLoop.mRunEnded.notify_all();
        }
        MessageLoop& mLoop;
        const std::pair<uint64_t, std::thread::id> mRun;
    };
    TimePoint next = kNoDeadline;
    for (size_t k = 0; k < count; ++k)
    {
        // The module's static objects may have begun to go since the cycle began (the teardown
        // waits for this cycle): the clients left touch nothing of them.
        if (Steinberg::ModuleTeardownBegun())
            return;
        const uint64_t id = ids[k];
        const auto client = std::find_if(mClients.begin(), mClients.end(),
                                         [id](const Client& inEntry) { return inEntry.mId == id; });
        if (client == mClients.end())
            continue;
        const std::shared_ptr<std::function<TimePoint()>> work = client->mWork;
        {
            const Running running(*this, id);
            try
            {
                next = std::min(next, (*work)());
            }
            catch (const std::exception& error)
            {
                std::fprintf(stderr, "[MessageLoop] a client's work failed: %s\n", error.what());
            }
            catch (...)
            {
                std::fprintf(stderr, "[MessageLoop] a client's work failed\n");
            }
        }
        if (mStepHook)
            mStepHook();
    }
    if (Steinberg::ModuleTeardownBegun())
        return;
    if (mToolkit)
    {
        if (inReady >= 0 && inReady != mWakeFd && inReady != mTimerFd)
            mToolkit->DispatchDescriptor(inReady);
        else
            mToolkit->DispatchPending();
        next = std::min(next, mToolkit->GetNextDeadline());
    }
    ArmTimer(next);
}

void MessageLoop::RunHostCycle(HostHandler& ioHandler, int inReady)
{
    const Steinberg::ModuleWorkScope work;
    if (!work.Entered())
        return;
    {
        const Hold hold(*this);
        CycleHeld(inReady);
    }
    if (!mToolkit || !mToolkit->EventDescriptorsMayHaveChanged())
        return;
    // The toolkit opens descriptors as it goes (the display connection with the first window):
    // the host watches the current set.
    std::vector<int> descriptors = mToolkit->GetEventDescriptors();
    if (descriptors == ioHandler.mDescriptors)
        return;
    // Only the handler in use registers again. A host may withdraw its offer on another thread
    // than its passes' between the look-up and the registration: the withdrawal takes the handler
    // away before it unregisters it, so a handler found taken away afterwards goes again here.
    const Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop = HostRunLoopOf(ioHandler);
    if (!runLoop)
        return;
    ioHandler.mDescriptors = std::move(descriptors);
    RegisterDescriptors(*runLoop, ioHandler);
    if (!HostRunLoopOf(ioHandler))
        ioHandler.Unwatch(*runLoop);
}

Steinberg::IPtr<Steinberg::Linux::IRunLoop> MessageLoop::HostRunLoopOf(const HostHandler& inHandler)
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mHostHandler.get() == &inHandler ? mHostRunLoop : Steinberg::IPtr<Steinberg::Linux::IRunLoop>();
}

bool MessageLoop::RegisterDescriptors(Steinberg::Linux::IRunLoop& ioRunLoop, HostHandler& ioHandler)
{
    std::vector<int> descriptors{mWakeFd, mTimerFd};
    descriptors.insert(descriptors.end(), ioHandler.mDescriptors.begin(), ioHandler.mDescriptors.end());
    ioHandler.Watch(ioRunLoop, descriptors);
    // The toolkit's descriptors may be refused, the wake-up and timer ones not.
    return ioHandler.IsWatching(mWakeFd) && ioHandler.IsWatching(mTimerFd);
}

// Asked for once; only the thread it stops reads its descriptor.
struct MessageLoop::OwnThreadStop
{
    OwnThreadStop() : mFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~OwnThreadStop()
    {
        if (mFd >= 0)
            close(mFd);
    }
    OwnThreadStop(const OwnThreadStop&) = delete;
    OwnThreadStop& operator=(const OwnThreadStop&) = delete;

    void Ask()
    {
        mAsked.store(true);
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(mFd, &one, sizeof(one));
    }
    bool Asked() const { return mAsked.load(); }

    std::atomic<bool> mAsked{false};
    const int mFd;
};

void MessageLoop::StartOwnThread()
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    if (mStopped || mOwnThread.joinable())
        return;
    std::shared_ptr<OwnThreadStop> stop = std::make_shared<OwnThreadStop>();
    mOwnThreadStop = stop;
    mOwnThread = std::thread([this, stop] { OwnThreadMain(*stop); });
}

void MessageLoop::StopOwnThread()
{
    std::thread thread;
    std::shared_ptr<OwnThreadStop> stop;
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        thread.swap(mOwnThread);
        stop.swap(mOwnThreadStop);
    }
    if (!thread.joinable())
        return;
    stop->Ask();
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();   // let go from one of its own cycles: it ends after the cycle
    else
        thread.join();
}

void MessageLoop::OwnThreadMain(OwnThreadStop& ioStop)
{
    pthread_setname_np(pthread_self(), kOwnThreadName);
    auto stopRequested = [&ioStop] { return ioStop.Asked(); };
    std::vector<pollfd> descriptors;
    while (!stopRequested())
    {
        {
            // A process ending with instances alive destroys the module's static objects: from
            // then on the loop's clients must not run.
            const Steinberg::ModuleWorkScope work;
            if (!work.Entered())
                break;
            // A host call may hold the loop while it stops this thread: wait for the loop without
            // blocking on it.
            bool entered = false;
            while (!(entered = mLoopMutex.try_lock()) && !stopRequested())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (!entered)
                break;
            const Hold hold(*this, std::adopt_lock);
            CycleHeld();
        }

        if (stopRequested())
            break;
        // Until there is work (something posted, a client's time, a toolkit descriptor) or a stop.
        descriptors.assign({pollfd{ioStop.mFd, POLLIN, 0}, pollfd{mWakeFd, POLLIN, 0}, pollfd{mTimerFd, POLLIN, 0}});
        if (mToolkit)
            for (const int fd : mToolkit->GetEventDescriptors())
                descriptors.push_back(pollfd{fd, POLLIN, 0});
        poll(descriptors.data(), nfds_t(descriptors.size()), -1);
    }
}

MessageLoopScope::MessageLoopScope(MessageLoop* inLoop) : mLoop(inLoop)
{
    if (mLoop != nullptr)
        mLoop->Enter();
}

MessageLoopScope::~MessageLoopScope()
{
    if (mLoop != nullptr)
        mLoop->Leave();
}

MessageLoopReleaseScope::MessageLoopReleaseScope(MessageLoop* inLoop)
{
    if (inLoop != nullptr && inLoop->IsHeldByCallingThread() && inLoop->mHoldDepth == 1)
    {
        mLoop = inLoop;
        mLoop->Leave();
    }
}

MessageLoopReleaseScope::~MessageLoopReleaseScope()
{
    if (mLoop != nullptr)
        mLoop->Enter();
}

} // namespace Corvane::VodizivUdo
