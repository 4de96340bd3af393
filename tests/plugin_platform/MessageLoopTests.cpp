// The module's message loop: its clients' work runs on the loop's own thread, or on the host's
// run loop while one is offered (and back on its own thread when the offer is withdrawn, also on
// another thread than the host's passes); a cycle runs when the loop is woken or a client's time is
// due, and at no other time; a host call holding the loop excludes the cycles; the loop lives while
// any holder lives; a cycle stops touching the module once its teardown began.

#include "tools/host/HostRunLoop.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/ModuleTeardown.h"

#include "tests/common/DeathTestChild.h"
#include "tests/common/WaitFor.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Corvane::VodizivUdo;
using Corvane::Test::ChildFail;
using Corvane::Test::ChildPass;
using Corvane::Test::WaitFor;
using Corvane::Host::HostRunLoop;

namespace
{

// A client recording the threads its cycles ran on.
struct Recorder
{
    std::mutex mMutex;
    std::set<std::thread::id> mThreads;
    std::atomic<int> mCycles{0};
    std::atomic<bool> mHeld{true};
    MessageLoop::TimePoint Cycle()
    {
        mHeld = mHeld && MessageLoop::IsMessageThread();
        std::lock_guard<std::mutex> lock(mMutex);
        mThreads.insert(std::this_thread::get_id());
        ++mCycles;
        return MessageLoop::kNoDeadline;
    }
    std::set<std::thread::id> Take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mThreads, {});
    }
    // Wakes the loop until it ran that many more cycles.
    bool WaitCycles(MessageLoop& ioLoop, int inMore)
    {
        const int target = mCycles + inMore;
        return WaitFor([&] {
            ioLoop.Wake();
            return mCycles >= target;
        });
    }
};

} // namespace

TEST(MessageLoop, RunsOnItsOwnThreadOrOnTheHostsRunLoopAndSwitchesBack)
{
    std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
    Recorder recorder;
    const uint64_t client = loop->AddClient([&] { return recorder.Cycle(); });
    ASSERT_TRUE(recorder.WaitCycles(*loop, 3)) << "no cycles without a host run loop";
    const std::thread::id own = loop->GetOwnThreadId();
    EXPECT_EQ(recorder.Take(), std::set<std::thread::id>{own});
    EXPECT_FALSE(MessageLoop::IsMessageThread());

    Steinberg::IPtr<HostRunLoop> host = Steinberg::owned(new HostRunLoop);
    ASSERT_TRUE(loop->AttachHostRunLoop(host.get()));
    EXPECT_TRUE(loop->IsOnHostRunLoop());
    EXPECT_EQ(loop->GetOwnThreadId(), std::thread::id()) << "the own thread stops while the host drives";
    EXPECT_TRUE(loop->AttachHostRunLoop(host.get()));   // a second offer of the same loop counts
    Steinberg::IPtr<HostRunLoop> other = Steinberg::owned(new HostRunLoop);
    EXPECT_FALSE(loop->AttachHostRunLoop(other.get()));
    recorder.Take();
    ASSERT_TRUE(recorder.WaitCycles(*loop, 5));
    EXPECT_EQ(recorder.Take(), std::set<std::thread::id>{host->GetThreadId()});


    loop->DetachHostRunLoop(host.get());
    EXPECT_TRUE(loop->IsOnHostRunLoop()) << "one offer is still made";
    loop->DetachHostRunLoop(host.get());
    EXPECT_FALSE(loop->IsOnHostRunLoop());
    EXPECT_EQ(host->GetRegistrationCount(), 0u);
    recorder.Take();
    ASSERT_TRUE(recorder.WaitCycles(*loop, 3)) << "no cycles after the host's run loop went";
    EXPECT_EQ(recorder.Take(), std::set<std::thread::id>{loop->GetOwnThreadId()});
    EXPECT_TRUE(recorder.mHeld);
    loop->RemoveClient(client);
}

TEST(MessageLoop, AHostCallHoldingTheLoopExcludesItsCycles)
{
    std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
    std::atomic<bool> inCall{false};
    std::atomic<bool> overlapped{false};
    Recorder recorder;
    const uint64_t client = loop->AddClient([&] {
        overlapped = overlapped || inCall;
        return recorder.Cycle();
    });
    auto hostCalls = [&] {
        for (int i = 0; i < 200; ++i)
        {
            const MessageLoopScope hold(loop.get());
            EXPECT_TRUE(MessageLoop::IsMessageThread());
            inCall = true;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            inCall = false;
        }
    };
    std::thread worker(hostCalls);
    hostCalls();
    worker.join();
    ASSERT_TRUE(recorder.WaitCycles(*loop, 2));
    EXPECT_FALSE(overlapped);

    // A host call that offers its run loop while it holds the loop (initialize) does not wait
    // for the loop's own thread forever.
    Steinberg::IPtr<HostRunLoop> host = Steinberg::owned(new HostRunLoop);
    {
        const MessageLoopScope hold(loop.get());
        ASSERT_TRUE(loop->AttachHostRunLoop(host.get()));
        loop->DetachHostRunLoop(host.get());
    }
    ASSERT_TRUE(recorder.WaitCycles(*loop, 2));
    loop->RemoveClient(client);
    // The loop keeps a run loop let go of during a pass it may still be called from (this one:
    // its wake-up was pending): its thread outlives the test. The pass that gathered the loop's
    // registrations before they went releases them on that thread; it ends before the test does,
    // not while the program's statics go. A timer registered now fires in a later pass.
    // Counted by itself, not as an FObject: its last release may come on the run loop's thread.
    struct Tick : public Steinberg::Linux::ITimerHandler
    {
        std::atomic<bool> mFired{false};
        std::atomic<Steinberg::uint32> mRefs{1};
        void onTimer() override { mFired = true; }
        Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override
        {
            QUERY_INTERFACE(iid, obj, Steinberg::Linux::ITimerHandler::iid, Steinberg::Linux::ITimerHandler)
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        Steinberg::uint32 addRef() override { return ++mRefs; }
        Steinberg::uint32 release() override
        {
            const Steinberg::uint32 left = --mRefs;
            if (left == 0)
                delete this;
            return left;
        }
    };
    Steinberg::IPtr<Tick> tick = Steinberg::owned(new Tick);
    ASSERT_EQ(host->registerTimer(tick.get(), 1), Steinberg::kResultTrue);
    EXPECT_TRUE(WaitFor([&] { return tick->mFired.load(); }, std::chrono::seconds(30)));
    host->unregisterTimer(tick.get());
}

TEST(MessageLoop, LivesWhileAnyHolderLivesAndStopsItsThreadAfterwards)
{
    std::shared_ptr<MessageLoop> first = MessageLoop::Acquire();
    std::shared_ptr<MessageLoop> second = MessageLoop::Acquire();
    EXPECT_EQ(first, second);
    first.reset();
    EXPECT_EQ(MessageLoop::GetCurrent(), second);

    Recorder recorder;
    Recorder other;
    const uint64_t client = second->AddClient([&] { return recorder.Cycle(); });
    const uint64_t witness = second->AddClient([&] { return other.Cycle(); });
    ASSERT_TRUE(recorder.WaitCycles(*second, 2));
    second->RemoveClient(client);
    const int after = recorder.mCycles;
    ASSERT_TRUE(other.WaitCycles(*second, 2));
    EXPECT_EQ(recorder.mCycles, after) << "a removed client still ran";
    second->RemoveClient(witness);

    second.reset();
    EXPECT_EQ(MessageLoop::GetCurrent(), nullptr);
}

namespace
{

// A host's run loop as some hosts build it: a pass gathers the handlers of the readable
// descriptors, then calls them one after the other, each looked up again in the run loop's table;
// the table goes with the run loop's last reference, even in the middle of a pass. A handler
// gathered before its run loop went is counted instead of called.
class GatheringRunLoop : public Steinberg::FObject, public Steinberg::Linux::IRunLoop
{
public:
    using Table = std::vector<std::pair<int, Steinberg::Linux::IEventHandler*>>;
    explicit GatheringRunLoop(std::shared_ptr<std::atomic<int>> ioAfterFree) : mAfterFree(std::move(ioAfterFree)) {}

    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, Steinberg::Linux::IRunLoop::iid, Steinberg::Linux::IRunLoop)
        return FObject::queryInterface(iid, obj);
    }
    REFCOUNT_METHODS(FObject)
    Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* inHandler, int inFd) override
    {
        mTable->emplace_back(inFd, inHandler);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* inHandler) override
    {
        mTable->erase(std::remove_if(mTable->begin(), mTable->end(),
                                     [inHandler](const auto& inEntry) { return inEntry.second == inHandler; }),
                      mTable->end());
        return Steinberg::kResultOk;
    }
    Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler*) override { return Steinberg::kNotImplemented; }

    // One pass on the calling thread, the host's own work (a posted message) gathered first. The
    // run loop may go during the pass: nothing of it is touched after the first call.
    static void Pass(GatheringRunLoop* ioRunLoop, const std::function<void()>& inFirst)
    {
        std::weak_ptr<Table> table = ioRunLoop->mTable;
        std::shared_ptr<std::atomic<int>> afterFree = ioRunLoop->mAfterFree;
        std::vector<pollfd> descriptors;
        for (const auto& entry : *ioRunLoop->mTable)
            descriptors.push_back(pollfd{entry.first, POLLIN, 0});
        poll(descriptors.data(), nfds_t(descriptors.size()), 0);
        inFirst();
        for (const pollfd& descriptor : descriptors)
            if (descriptor.revents != 0)
            {
                const std::shared_ptr<Table> alive = table.lock();
                if (!alive)
                {
                    ++*afterFree;
                    continue;
                }
                for (const auto& entry : Table(*alive))
                    if (entry.first == descriptor.fd)
                        entry.second->onFDIsSet(descriptor.fd);
            }
    }
    bool Registered() const { return !mTable->empty(); }
    std::shared_ptr<Table> GetTable() const { return mTable; }

private:
    std::shared_ptr<Table> mTable = std::make_shared<Table>();
    std::shared_ptr<std::atomic<int>> mAfterFree;
};

} // namespace

// The host lets the instance go from its posted message, in a pass that gathered the loop's
// readable descriptor before: the loop lets the run loop go, and the host its own reference to it.
// The run loop outlives that pass; one let go with nothing left to call goes at once.
TEST(MessageLoop, TheHostsRunLoopOutlivesAPassThatMayStillCallTheLoop)
{
    for (const bool pending : {true, false})
    {
        SCOPED_TRACE(pending ? "a descriptor readable" : "nothing to call");
        std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
        auto afterFree = std::make_shared<std::atomic<int>>(0);
        Steinberg::IPtr<GatheringRunLoop> host = Steinberg::owned(new GatheringRunLoop(afterFree));
        ASSERT_TRUE(loop->AttachHostRunLoop(host.get()));
        ASSERT_TRUE(host->Registered());
        // The offer woke the loop; a pass reads its wake-up descriptor empty.
        if (!pending)
            GatheringRunLoop::Pass(host.get(), [] {});
        std::weak_ptr<GatheringRunLoop::Table> table;
        GatheringRunLoop::Pass(host.get(), [&] {
            loop->DetachHostRunLoop(host.get());
            EXPECT_FALSE(host->Registered());
            loop.reset();
            table = host->GetTable();
            host = nullptr;
        });
        EXPECT_EQ(afterFree->load(), 0) << "a gathered handler was called after its run loop went";
        EXPECT_EQ(table.expired(), !pending);
    }
}

namespace
{

// A toolkit that opens a descriptor of its own as it goes (the display connection with the first
// window) and closes it again, when the test says so.
struct OpeningToolkit : public IMessageLoopToolkit
{
    static inline std::atomic<bool> sOpen{false};
    const int mFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ~OpeningToolkit() override { close(mFd); }
    void BecomeMessageThread() override {}
    void DispatchPending() override {}
    std::vector<int> GetEventDescriptors() override { return sOpen ? std::vector<int>{mFd} : std::vector<int>{}; }
};

// A loop of its own whose toolkit opens its descriptor once the test says so.
std::shared_ptr<MessageLoop> AcquireWithOpeningToolkit()
{
    OpeningToolkit::sOpen = false;
    SetMessageLoopToolkitFactory([]() -> std::unique_ptr<IMessageLoopToolkit> { return std::make_unique<OpeningToolkit>(); });
    std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
    SetMessageLoopToolkitFactory(nullptr);
    return loop;
}

// A host's run loop whose passes run on one of its threads while another of its threads registers
// and withdraws: a pass calls the first registered handler once. An unregistering on the pass
// thread can be held until the test lets it go on (the loop's handler between its cycle and its
// registration with the toolkit's new descriptors).
class PassThreadRunLoop : public Steinberg::FObject, public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, Steinberg::Linux::IRunLoop::iid, Steinberg::Linux::IRunLoop)
        return FObject::queryInterface(iid, obj);
    }
    REFCOUNT_METHODS(FObject)
    Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* inHandler, int inFd) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mTable.emplace_back(inFd, inHandler);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* inHandler) override
    {
        if (mPassThread.load() == std::this_thread::get_id() && mHoldNext.exchange(false))
        {
            mHeld = true;
            EXPECT_TRUE(WaitFor([this] { return mGoOn.load(); }));
        }
        std::lock_guard<std::mutex> lock(mMutex);
        mTable.erase(std::remove_if(mTable.begin(), mTable.end(),
                                    [inHandler](const auto& inEntry) { return inEntry.second == inHandler; }),
                     mTable.end());
        return Steinberg::kResultOk;
    }
    Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler*) override { return Steinberg::kNotImplemented; }

    // One pass on a thread of the host's own, ended before this returns.
    void Pass(bool inHoldUnregistering, const std::function<void()>& inWhileHeld = {})
    {
        mHoldNext = inHoldUnregistering;
        mHeld = false;
        mGoOn = false;
        std::thread pass([this] {
            mPassThread = std::this_thread::get_id();
            std::pair<int, Steinberg::Linux::IEventHandler*> first{-1, nullptr};
            {
                std::lock_guard<std::mutex> lock(mMutex);
                if (!mTable.empty())
                    first = mTable.front();
            }
            if (first.second != nullptr)
                first.second->onFDIsSet(first.first);
        });
        if (inHoldUnregistering)
        {
            EXPECT_TRUE(WaitFor([this] { return mHeld.load(); })) << "the pass did not register again";
            inWhileHeld();
            mGoOn = true;
        }
        pass.join();
    }
    size_t Registrations() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mTable.size();
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::pair<int, Steinberg::Linux::IEventHandler*>> mTable;
    std::atomic<std::thread::id> mPassThread;
    std::atomic<bool> mHoldNext{false}, mHeld{false}, mGoOn{false};
};

} // namespace

// A pass of the host registers the loop's handler again with the descriptors the toolkit opened
// or closed in its cycle; a host that withdraws its offer on another thread meanwhile (after the
// pass looked the run loop up) keeps nothing of the loop registered.
TEST(MessageLoop, APassRegistersTheToolkitsNewDescriptorsButNothingOnceTheOfferIsWithdrawn)
{
    ASSERT_EQ(MessageLoop::GetCurrent(), nullptr) << "a loop without the toolkit lives";
    std::shared_ptr<MessageLoop> loop = AcquireWithOpeningToolkit();
    Steinberg::IPtr<PassThreadRunLoop> host = Steinberg::owned(new PassThreadRunLoop);
    ASSERT_TRUE(loop->AttachHostRunLoop(host.get()));
    const size_t own = host->Registrations();   // the wake-up and timer descriptors
    ASSERT_GT(own, 0u);

    OpeningToolkit::sOpen = true;
    host->Pass(false);
    EXPECT_EQ(host->Registrations(), own + 1) << "the toolkit's new descriptor is not watched";

    OpeningToolkit::sOpen = false;
    host->Pass(true, [&] { loop->DetachHostRunLoop(host.get()); });
    EXPECT_FALSE(loop->IsOnHostRunLoop());
    EXPECT_EQ(host->Registrations(), 0u) << "the handler was registered again after the offer was withdrawn";
    Recorder recorder;
    const uint64_t client = loop->AddClient([&] { return recorder.Cycle(); });
    ASSERT_TRUE(recorder.WaitCycles(*loop, 2)) << "no cycles on the loop's own thread afterwards";
    loop->RemoveClient(client);
}

// A host that takes away one registration per unregisterEventHandler call (as the VST3 SDK's
// host does) holds nothing of the loop once the offer is withdrawn, the descriptor the toolkit
// opened meanwhile included, and what it held before the offer once the toolkit closed it again.
TEST(MessageLoop, AHostThatTakesAwayOneRegistrationACallHoldsNothingOfTheLoopAfterTheOffer)
{
    ASSERT_EQ(MessageLoop::GetCurrent(), nullptr) << "a loop without the toolkit lives";
    std::shared_ptr<MessageLoop> loop = AcquireWithOpeningToolkit();
    Steinberg::IPtr<HostRunLoop> host = Steinberg::owned(new HostRunLoop);
    for (int offer = 0; offer < 2; ++offer)
    {
        SCOPED_TRACE("offer " + std::to_string(offer));
        ASSERT_TRUE(loop->AttachHostRunLoop(host.get()));
        const size_t own = host->GetRegistrationCount();   // the wake-up and timer descriptors
        ASSERT_GT(own, 0u);
        OpeningToolkit::sOpen = true;
        loop->Wake();
        ASSERT_TRUE(WaitFor([&] { return host->GetRegistrationCount() == own + 1; })) << host->GetRegistrationCount();
        OpeningToolkit::sOpen = false;
        loop->Wake();
        ASSERT_TRUE(WaitFor([&] { return host->GetRegistrationCount() == own; })) << host->GetRegistrationCount();
        OpeningToolkit::sOpen = offer == 0;
        loop->Wake();
        if (offer == 0)
            ASSERT_TRUE(WaitFor([&] { return host->GetRegistrationCount() == own + 1; }));
        loop->DetachHostRunLoop(host.get());
        EXPECT_EQ(host->GetRegistrationCount(), 0u);
        OpeningToolkit::sOpen = false;
    }
    loop.reset();
    host->Stop();
}

namespace
{

// A host's run loop as the VST3 SDK's editor host walks it: a pass calls every registration in
// turn, the newest first, each a node it steps on from after the call. It counts the registrations
// taken away during their own call (that host would step on from freed memory).
class WalkingRunLoop : public Steinberg::FObject, public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, Steinberg::Linux::IRunLoop::iid, Steinberg::Linux::IRunLoop)
        return FObject::queryInterface(iid, obj);
    }
    REFCOUNT_METHODS(FObject)
    Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* inHandler, int inFd) override
    {
        mTable.push_front(Entry{inFd, inHandler});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* inHandler) override
    {
        const auto found = std::find_if(mTable.begin(), mTable.end(),
                                        [inHandler](const Entry& inEntry) { return inEntry.mHandler == inHandler; });
        if (found == mTable.end())
            return Steinberg::kInvalidArgument;
        if (&*found == mCalling)
            ++mTakenDuringOwnCall;
        mTable.erase(found);
        return Steinberg::kResultOk;
    }
    Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler*) override { return Steinberg::kNotImplemented; }

    void Pass()
    {
        // Every descriptor counts as ready (that host watches each for writing too).
        std::vector<const Entry*> entries;
        for (const Entry& entry : mTable)
            entries.push_back(&entry);
        for (const Entry* entry : entries)
        {
            if (std::none_of(mTable.begin(), mTable.end(), [entry](const Entry& inEntry) { return &inEntry == entry; }))
                continue;
            mCalling = entry;
            entry->mHandler->onFDIsSet(entry->mFd);
            mCalling = nullptr;
        }
    }
    bool Watches(int inFd) const
    {
        return std::any_of(mTable.begin(), mTable.end(), [inFd](const Entry& inEntry) { return inEntry.mFd == inFd; });
    }
    size_t Registrations() const { return mTable.size(); }
    int TakenDuringOwnCall() const { return mTakenDuringOwnCall; }

private:
    struct Entry
    {
        int mFd;
        Steinberg::Linux::IEventHandler* mHandler;
    };
    std::list<Entry> mTable;
    const Entry* mCalling = nullptr;
    int mTakenDuringOwnCall = 0;
};

} // namespace

// The toolkit closes its descriptor during a cycle that the descriptor's own registration runs
// (the display connection let go of as the last window goes): that registration is taken away
// from another one's call in the same pass, and the descriptor opened again is watched again.
TEST(MessageLoop, ARegistrationIsNeverTakenAwayDuringItsOwnCall)
{
    ASSERT_EQ(MessageLoop::GetCurrent(), nullptr) << "a loop without the toolkit lives";
    std::shared_ptr<MessageLoop> loop = AcquireWithOpeningToolkit();
    Steinberg::IPtr<WalkingRunLoop> host = Steinberg::owned(new WalkingRunLoop);
    ASSERT_TRUE(loop->AttachHostRunLoop(host.get()));
    const size_t own = host->Registrations();   // the wake-up and timer descriptors
    ASSERT_GT(own, 0u);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        OpeningToolkit::sOpen = true;
        host->Pass();
        ASSERT_EQ(host->Registrations(), own + 1) << "the toolkit's new descriptor is not watched";
        // The toolkit's descriptor, the newest registration, is called first: its cycle closes it.
        OpeningToolkit::sOpen = false;
        host->Pass();
        EXPECT_EQ(host->TakenDuringOwnCall(), 0);
        EXPECT_EQ(host->Registrations(), own) << "the closed descriptor is still watched";
    }
    loop->DetachHostRunLoop(host.get());
    EXPECT_EQ(host->Registrations(), 0u);
    EXPECT_EQ(host->TakenDuringOwnCall(), 0);
}

namespace
{

// A client that asks, in its first cycle, for a cycle the delay later and answers that time until
// a cycle at or after it has run; then it asks for nothing.
struct TimedClient
{
    explicit TimedClient(std::chrono::milliseconds inDelay) : mDelay(inDelay) {}
    const std::chrono::milliseconds mDelay;
    std::mutex mMutex;
    MessageLoop::TimePoint mAsked = MessageLoop::kNoDeadline;
    bool mDueRan = false;
    int mCycles = 0;
    MessageLoop::TimePoint Cycle()
    {
        const auto now = MessageLoop::Clock::now();
        std::lock_guard<std::mutex> lock(mMutex);
        if (++mCycles == 1)
            mAsked = now + mDelay;
        mDueRan = mDueRan || now >= mAsked;
        return mDueRan ? MessageLoop::kNoDeadline : mAsked;
    }
    MessageLoop::TimePoint Asked()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mAsked;
    }
    bool DueRan()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mDueRan;
    }
    int Cycles()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCycles;
    }
};

// The names of the process's threads.
std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

} // namespace

// The loop's timer is set to the earliest time its clients answered and brings a cycle at that
// time; with nothing asked for, the timer stops and only a wake brings a cycle. On its own thread
// and on the host's run loop alike.
TEST(MessageLoop, RunsACycleAtTheEarliestTimeItsClientsAskForAndOtherwiseOnlyWhenWoken)
{
    for (const bool onHost : {false, true})
    {
        SCOPED_TRACE(onHost ? "on the host's run loop" : "on its own thread");
        std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
        Steinberg::IPtr<HostRunLoop> host = Steinberg::owned(new HostRunLoop);
        if (onHost)
        {
            ASSERT_TRUE(loop->AttachHostRunLoop(host.get()));
        }
        TimedClient later(std::chrono::minutes(1));
        TimedClient sooner(std::chrono::milliseconds(250));
        // Added under a hold, so that their first cycle is one and the same.
        uint64_t first = 0, second = 0;
        {
            const MessageLoopScope hold(loop.get());
            first = loop->AddClient([&] { return later.Cycle(); });
            second = loop->AddClient([&] { return sooner.Cycle(); });
        }
        ASSERT_TRUE(WaitFor([&] { return sooner.Cycles() >= 1; }));
        const MessageLoop::TimePoint asked = sooner.Asked();
        ASSERT_TRUE(WaitFor([&] { return loop->GetNextDeadline() == asked || sooner.DueRan(); }));
        EXPECT_EQ(loop->GetNextDeadline(), asked) << "the timer is not set to the earliest time asked for";
        // Nothing but the timer brings the cycle at that time.
        ASSERT_TRUE(WaitFor([&] { return sooner.DueRan(); })) << "no cycle at the time asked for";
        ASSERT_TRUE(WaitFor([&] { return loop->GetNextDeadline() != asked; }));
        EXPECT_EQ(loop->GetNextDeadline(), later.Asked()) << "the timer is not set to the time left";
        loop->RemoveClient(first);
        loop->Wake();
        ASSERT_TRUE(WaitFor([&] { return loop->GetNextDeadline() == MessageLoop::kNoDeadline; }))
            << "the timer still runs with nothing asked for";

        const int cycles = sooner.Cycles();
        loop->Wake();
        EXPECT_TRUE(WaitFor([&] { return sooner.Cycles() > cycles; })) << "a wake ran no cycle";
        loop->RemoveClient(second);
        if (onHost)
            loop->DetachHostRunLoop(host.get());
        host->Stop();
    }
}

namespace
{

// What a test does when the loop stayed held by a thread that ended: nothing can take the loop any
// more (a removal would wait for ever). The loop is stopped, so that no cycle runs and the next
// tests find none living, and kept for the rest of the process.
void AbandonHeldLoop(std::shared_ptr<MessageLoop> inLoop)
{
    MessageLoop::StopForModuleExit();
    new std::shared_ptr<MessageLoop>(std::move(inLoop));
}

// A toolkit whose dispatch throws on one thread (a callback of the toolkit's that fails).
struct ThrowingToolkit : public IMessageLoopToolkit
{
    static inline std::atomic<std::thread::id> sThrowOn{};
    void BecomeMessageThread() override {}
    void DispatchPending() override
    {
        if (std::this_thread::get_id() == sThrowOn.load())
            throw std::runtime_error("the toolkit's callback failed");
    }
    std::vector<int> GetEventDescriptors() override { return {}; }
};

} // namespace

// A cycle whose toolkit throws lets the loop go as the exception leaves it: the thread that ran it
// and ended would otherwise leave the loop held by no thread alive, and every other thread waiting
// for it for ever (the own thread's cycles, a host call's scope).
TEST(MessageLoop, ACycleThatThrowsLetsTheLoopGo)
{
    ASSERT_EQ(MessageLoop::GetCurrent(), nullptr) << "a loop without the toolkit lives";
    SetMessageLoopToolkitFactory([]() -> std::unique_ptr<IMessageLoopToolkit> { return std::make_unique<ThrowingToolkit>(); });
    std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
    SetMessageLoopToolkitFactory(nullptr);
    Recorder recorder;
    const uint64_t client = loop->AddClient([&] { return recorder.Cycle(); });
    ASSERT_TRUE(recorder.WaitCycles(*loop, 2));

    bool thrown = false;
    std::thread caller([&] {
        ThrowingToolkit::sThrowOn = std::this_thread::get_id();
        try
        {
            loop->RunCycle();
        }
        catch (const std::runtime_error&)
        {
            thrown = true;
        }
        ThrowingToolkit::sThrowOn = std::thread::id();
    });
    caller.join();
    EXPECT_TRUE(thrown);
    const bool free = recorder.WaitCycles(*loop, 2);
    EXPECT_TRUE(free) << "the loop stays held by the thread that ran the failed cycle, which ended";
    if (!free)
        return AbandonHeldLoop(std::move(loop));
    loop->RemoveClient(client);
}

// Each loop counts its own holds. The module's exit stops the loop while instances keep it, and the
// next instance starts another: a thread holding the stopped loop does not hold the new one, and a
// call into the host from the new loop lets it go when the thread holds it once, whatever else
// the thread holds.
TEST(MessageLoop, EachLoopCountsTheHoldsOfItsOwn)
{
    std::shared_ptr<MessageLoop> stopped = MessageLoop::Acquire();
    MessageLoop::StopForModuleExit();
    std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
    ASSERT_NE(stopped, loop);
    Recorder recorder;
    const uint64_t client = loop->AddClient([&] { return recorder.Cycle(); });
    ASSERT_TRUE(recorder.WaitCycles(*loop, 2));

    // Holding the stopped loop only: the new loop's release lets nothing go and takes nothing.
    std::thread caller([&] {
        const MessageLoopScope hold(stopped.get());
        EXPECT_TRUE(MessageLoop::IsMessageThread());
        EXPECT_TRUE(stopped->IsHeldByCallingThread());
        EXPECT_FALSE(loop->IsHeldByCallingThread()) << "a thread holding the stopped loop is the new one's message thread";
        const MessageLoopReleaseScope released(loop.get());
    });
    caller.join();
    const bool free = recorder.WaitCycles(*loop, 2);
    EXPECT_TRUE(free) << "the release took the new loop, and the thread ended holding it";
    if (!free)
        return AbandonHeldLoop(std::move(loop));

    // Holding both once: the release lets the new loop go, and its own thread cycles meanwhile.
    std::thread both([&] {
        const MessageLoopScope holdStopped(stopped.get());
        const MessageLoopScope hold(loop.get());
        {
            const MessageLoopReleaseScope released(loop.get());
            EXPECT_FALSE(loop->IsHeldByCallingThread());
            EXPECT_TRUE(stopped->IsHeldByCallingThread());
            EXPECT_TRUE(recorder.WaitCycles(*loop, 2)) << "the loop held once by the thread was not let go";
        }
        EXPECT_TRUE(loop->IsHeldByCallingThread());
    });
    both.join();
    loop->RemoveClient(client);
}

// A client's work that lets the loop go for a call into the host (the controller telling its host
// to restart the component) is waited for by the client's removal, with the loop let go meanwhile:
// the host may release the instance during the call, and its destructor's removal came back while
// the work went on in the destroyed controller (the own thread's cycle then runs on freed memory).
TEST(MessageLoop, RemovingAClientWaitsForItsWorkThatLetTheLoopGo)
{
    std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
    std::atomic<bool> armed{false}, inHostCall{false}, removed{false}, ranAfterRemoval{false}, workEnded{false};
    const uint64_t client = loop->AddClient([&] {
        if (armed.exchange(false))
        {
            {
                const MessageLoopReleaseScope released(loop.get());
                inHostCall = true;
                // The host's call: the instance is released meanwhile. (A bounded wait for what must
                // not happen: the removal comes back only once this work ended.)
                WaitFor([&] { return removed.load(); }, std::chrono::milliseconds(300));
            }
            // The work goes on with its client's state after the call.
            ranAfterRemoval = removed.load();
            workEnded = true;
        }
        return MessageLoop::kNoDeadline;
    });
    armed = true;
    ASSERT_TRUE(WaitFor([&] {
        loop->Wake();
        return inHostCall.load();
    }));
    std::thread host([&] {
        // The instance's destructor: its removal under a host call's hold.
        const MessageLoopScope hold(loop.get());
        loop->RemoveClient(client);
        removed = true;
    });
    const bool returned = WaitFor([&] { return removed.load(); }, std::chrono::seconds(10));
    EXPECT_TRUE(returned) << "the removal waits for ever for the work, which waits for the loop";
    if (!returned)
    {
        host.detach();
        return AbandonHeldLoop(std::move(loop));
    }
    host.join();
    EXPECT_TRUE(WaitFor([&] { return workEnded.load(); }));
    EXPECT_FALSE(ranAfterRemoval) << "the removal came back while the client's work still ran";
}

// Instances made and destroyed on several threads at once, each holding the module's loop for its
// host calls (a state restored) while the loop's own thread cycles; now and then an instance's
// work throws, or lets the loop go for a call into the host during which the instance is
// destroyed, and the module's exit stops the loop while instances keep it (the next ones start
// another; a host call of an instance of one loop meets the other). No work runs for a destroyed
// instance, no loop stays held, and all of it ends.
TEST(MessageLoop, InstancesMadeAndDestroyedOnSeveralThreadsLeaveNoLoopHeld)
{
    struct Instance
    {
        std::atomic<bool> mDestroying{false};
        std::atomic<bool> mDestroyed{false};
    };
    constexpr int kThreads = 4;
    constexpr int kRounds = 150;
    std::atomic<int> finished{0}, ranDestroyed{0}, notHeld{0}, calls{0};
    // Kept until the end, so that a work for a destroyed instance is seen (and reads no freed memory).
    std::mutex keptMutex;
    std::vector<std::unique_ptr<Instance>> kept;
    const auto host = [&](int inThread) {
        for (int round = 0; round < kRounds; ++round)
        {
            if (inThread == 0 && round % 40 == 20)
                MessageLoop::StopForModuleExit();
            std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
            MessageLoop* const raw = loop.get();
            Instance* instance = nullptr;
            {
                std::lock_guard<std::mutex> lock(keptMutex);
                kept.push_back(std::make_unique<Instance>());
                instance = kept.back().get();
            }
            const int kind = (inThread + round) % 4;
            std::atomic<bool> thrown{false}, ran{false};
            const uint64_t client = raw->AddClient([&, raw, instance, kind] {
                if (instance->mDestroyed)
                    ++ranDestroyed;
                ran = true;
                if (kind == 0 && !thrown.exchange(true))
                    throw std::runtime_error("a message of the instance failed");
                if (kind == 1)
                {
                    // The host's call (restartComponent): the instance is destroyed meanwhile.
                    const MessageLoopReleaseScope released(raw);
                    ++calls;
                    WaitFor([&] { return instance->mDestroying.load(); }, std::chrono::milliseconds(100));
                }
                if (instance->mDestroyed)
                    ++ranDestroyed;
                return MessageLoop::kNoDeadline;
            });
            // Its first cycle has begun (unless the module's exit stopped the loop meanwhile).
            WaitFor([&] {
                raw->Wake();
                return ran || MessageLoop::GetCurrent().get() != raw;
            });
            for (int call = 0; call < 3; ++call)
            {
                const MessageLoopScope hold(raw);
                if (!raw->IsHeldByCallingThread())
                    ++notHeld;
                // A call into the host from this loop while an instance of another loop lives.
                if (const std::shared_ptr<MessageLoop> current = MessageLoop::GetCurrent(); current && current.get() != raw)
                    const MessageLoopReleaseScope other(current.get());
                raw->Wake();
            }
            {
                // The instance's destructor.
                const MessageLoopScope hold(raw);
                instance->mDestroying = true;
                raw->RemoveClient(client);
                instance->mDestroyed = true;
            }
        }
        ++finished;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(host, t);
    const bool done = WaitFor([&] { return finished == kThreads; }, std::chrono::seconds(120));
    EXPECT_TRUE(done) << "a loop stayed held: " << finished << " of " << kThreads << " threads ended";
    if (!done)
    {
        for (std::thread& thread : threads)
            thread.detach();
        new std::vector<std::unique_ptr<Instance>>(std::move(kept));
        if (std::shared_ptr<MessageLoop> current = MessageLoop::GetCurrent())
            AbandonHeldLoop(std::move(current));
        return;
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ranDestroyed, 0) << "a work ran for a destroyed instance";
    EXPECT_EQ(notHeld, 0);
    EXPECT_GT(calls, 0) << "no work let the loop go";
    EXPECT_EQ(MessageLoop::GetCurrent(), nullptr) << "a loop outlived its instances";
}

// The teardown of the module's static objects (a host's process ending with instances alive)
// begins between two steps of a cycle: the cycle's remaining clients do not run, the teardown waits
// for the cycle to end, and no cycle runs afterwards. In a process of its own: the teardown cannot
// be undone.
TEST(MessageLoopDeathTest, ACycleStopsTouchingTheModuleOnceItsTeardownBegins)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto check = [] {
        std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
        std::atomic<int> last{0}, firstRuns{0}, secondRuns{0};
        std::atomic<bool> armed{false}, teardownDone{false}, doneDuringCycle{false};
        std::thread teardown;
        loop->SetStepHook([&] {
            if (last != 1 || !armed.exchange(false))
                return;
            teardown = std::thread([&] {
                Steinberg::BeginModuleTeardown();
                teardownDone = true;
            });
            if (!WaitFor([] { return Steinberg::ModuleTeardownBegun(); }))
                ChildFail("the teardown did not begin");
            doneDuringCycle = teardownDone.load();
        });
        loop->AddClient([&] {
            last = 1;
            ++firstRuns;
            return MessageLoop::kNoDeadline;
        });
        loop->AddClient([&] {
            last = 2;
            ++secondRuns;
            return MessageLoop::kNoDeadline;
        });
        if (!WaitFor([&] {
                loop->Wake();
                return secondRuns > 0;
            }))
            ChildFail("no cycle ran");
        armed = true;
        const int secondBefore = secondRuns;
        if (!WaitFor([&] {
                loop->Wake();
                return teardownDone.load();
            }))
            ChildFail("the teardown did not end");
        teardown.join();
        if (secondRuns != secondBefore)
            ChildFail("a client ran after the teardown began");
        if (doneDuringCycle)
            ChildFail("the teardown did not wait for the cycle");
        const int firstAfter = firstRuns;
        loop->Wake();
        if (!WaitFor([] {
                const std::vector<std::string> names = ThreadNames();
                return std::find(names.begin(), names.end(), MessageLoop::kOwnThreadName) == names.end();
            }))
            ChildFail("the loop's thread goes on after the teardown");
        if (firstRuns != firstAfter)
            ChildFail("a cycle ran after the teardown");
        ChildPass("teardown checked");
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "teardown checked");
}
