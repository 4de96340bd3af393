// The module's message loop: its clients' work runs on the loop's own thread, or on the host's
// run loop while one is offered (and back on its own thread when the offer is withdrawn); a host
// call holding the loop excludes the cycles; the loop lives while any holder lives.

#include "tools/host/HostRunLoop.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

#include "tests/common/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

using namespace Corvane::VodizivUdo;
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
    void Cycle()
    {
        mHeld = mHeld && MessageLoop::IsMessageThread();
        std::lock_guard<std::mutex> lock(mMutex);
        mThreads.insert(std::this_thread::get_id());
        ++mCycles;
    }
    std::set<std::thread::id> Take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mThreads, {});
    }
    bool WaitCycles(int inMore)
    {
        const int target = mCycles + inMore;
        return WaitFor([&] { return mCycles >= target; });
    }
};

} // namespace

TEST(MessageLoop, RunsOnItsOwnThreadOrOnTheHostsRunLoopAndSwitchesBack)
{
    std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
    Recorder recorder;
    const uint64_t client = loop->AddClient([&] { recorder.Cycle(); });
    ASSERT_TRUE(recorder.WaitCycles(3)) << "no cycles without a host run loop";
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
    ASSERT_TRUE(recorder.WaitCycles(5));
    EXPECT_EQ(recorder.Take(), std::set<std::thread::id>{host->GetThreadId()});

    // Posted work is picked up at once through the wake-up descriptor, not only by the timer.
    const uint64_t before = host->GetCallCount();
    loop->Wake();
    ASSERT_TRUE(WaitFor([&] { return host->GetCallCount() > before; }));

    loop->DetachHostRunLoop(host.get());
    EXPECT_TRUE(loop->IsOnHostRunLoop()) << "one offer is still made";
    loop->DetachHostRunLoop(host.get());
    EXPECT_FALSE(loop->IsOnHostRunLoop());
    EXPECT_EQ(host->GetRegistrationCount(), 0u);
    recorder.Take();
    ASSERT_TRUE(recorder.WaitCycles(3)) << "no cycles after the host's run loop went";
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
        recorder.Cycle();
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
    ASSERT_TRUE(recorder.WaitCycles(2));
    EXPECT_FALSE(overlapped);

    // A host call that offers its run loop while it holds the loop (initialize) does not wait
    // for the loop's own thread forever.
    Steinberg::IPtr<HostRunLoop> host = Steinberg::owned(new HostRunLoop);
    {
        const MessageLoopScope hold(loop.get());
        ASSERT_TRUE(loop->AttachHostRunLoop(host.get()));
        loop->DetachHostRunLoop(host.get());
    }
    ASSERT_TRUE(recorder.WaitCycles(2));
    loop->RemoveClient(client);
}

TEST(MessageLoop, LivesWhileAnyHolderLivesAndStopsItsThreadAfterwards)
{
    std::shared_ptr<MessageLoop> first = MessageLoop::Acquire();
    std::shared_ptr<MessageLoop> second = MessageLoop::Acquire();
    EXPECT_EQ(first, second);
    first.reset();
    EXPECT_EQ(MessageLoop::GetCurrent(), second);

    Recorder recorder;
    bool removedWhileRunning = false;
    const uint64_t client = second->AddClient([&] { recorder.Cycle(); });
    ASSERT_TRUE(recorder.WaitCycles(2));
    second->RemoveClient(client);
    const int after = recorder.mCycles;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    removedWhileRunning = recorder.mCycles != after;
    EXPECT_FALSE(removedWhileRunning) << "a removed client still ran";

    second.reset();
    EXPECT_EQ(MessageLoop::GetCurrent(), nullptr);
}
