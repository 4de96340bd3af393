// JUCE's message manager on the module's message loop: posted messages and timers run on the
// loop's thread with and without an editor, on the host's run loop while one is offered, and JUCE
// shuts down with the loop's last holder.

#include "tools/host/HostRunLoop.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/PluginView.h"
#include "vodizivudo/src/VST3/sdk/juce/JuceMessageLoop.h"

#include "tests/common/WaitFor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Corvane::VodizivUdo;
using Corvane::Test::WaitFor;

namespace {

struct CountingTimer : juce::Timer
{
    std::atomic<int> ticks{0};
    std::atomic<bool> onMessageThread{true};
    void timerCallback() override
    {
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        ++ticks;
    }
};

// An editor as a host sees it, with a JUCE component made while the host call holds the loop.
struct JuceEditor : Steinberg::CPluginView
{
    std::unique_ptr<juce::Component> component;
    Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString) override { return Steinberg::kResultTrue; }
    void attachedToParent() override
    {
        const MessageLoopScope hold(MessageLoop::GetCurrent().get());
        component = std::make_unique<juce::Component>();
        component->setSize(100, 50);
    }
    void removedFromParent() override
    {
        const MessageLoopScope hold(MessageLoop::GetCurrent().get());
        component.reset();
    }
};

// Posts one message from the calling thread; answers the thread it ran on.
std::thread::id RunPosted()
{
    std::atomic<bool> ran{false};
    std::thread::id on;
    juce::MessageManager::callAsync([&] {
        on = std::this_thread::get_id();
        ran = true;
    });
    EXPECT_TRUE(WaitFor([&] { return ran.load(); })) << "a posted message never ran";
    return on;
}

} // namespace

TEST(JuceMessageLoop, RunsPostedMessagesAndTimersOnTheLoopWithAndWithoutEditor)
{
    InstallJuceMessageLoop();
    std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();
    EXPECT_EQ(RunPosted(), loop->GetOwnThreadId());
    std::thread::id fromOther;
    std::thread other([&] { fromOther = RunPosted(); });
    other.join();
    EXPECT_EQ(fromOther, loop->GetOwnThreadId());

    CountingTimer timer;
    {
        const MessageLoopScope hold(loop.get());
        timer.startTimer(5);
    }
    ASSERT_TRUE(WaitFor([&] { return timer.ticks >= 3; })) << "no timer callbacks without an editor";

    // The editor's frame offers the host's run loop: JUCE follows the cycles onto the host's thread.
    Steinberg::IPtr<Corvane::Host::HostRunLoop> host = Steinberg::owned(new Corvane::Host::HostRunLoop);
    struct Frame : Steinberg::FObject, Steinberg::IPlugFrame
    {
        Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
        Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override
        {
            QUERY_INTERFACE(iid, obj, Steinberg::IPlugFrame::iid, Steinberg::IPlugFrame)
            return runLoop->queryInterface(iid, obj);
        }
        REFCOUNT_METHODS(FObject)
        Steinberg::tresult resizeView(Steinberg::IPlugView*, Steinberg::ViewRect*) override { return Steinberg::kResultTrue; }
    };
    Steinberg::IPtr<Frame> frame = Steinberg::owned(new Frame);
    frame->runLoop = host.get();
    Steinberg::IPtr<JuceEditor> editor = Steinberg::owned(new JuceEditor);
    editor->setFrame(frame.get());
    int window = 0;
    ASSERT_EQ(editor->attached(&window, "X11EmbedWindowID"), Steinberg::kResultOk);
    EXPECT_TRUE(loop->IsOnHostRunLoop());
    EXPECT_EQ(RunPosted(), host->GetThreadId());
    int before = timer.ticks;
    ASSERT_TRUE(WaitFor([&] { return timer.ticks >= before + 3; })) << "no timer callbacks with the editor open";

    EXPECT_EQ(editor->removed(), Steinberg::kResultOk);
    editor->setFrame(nullptr);
    EXPECT_FALSE(loop->IsOnHostRunLoop());
    EXPECT_EQ(RunPosted(), loop->GetOwnThreadId());
    before = timer.ticks;
    ASSERT_TRUE(WaitFor([&] { return timer.ticks >= before + 3; })) << "no timer callbacks after the editor closed";
    {
        const MessageLoopScope hold(loop.get());
        timer.stopTimer();
    }
    EXPECT_TRUE(timer.onMessageThread);
}

TEST(JuceMessageLoop, ShutsDownWithTheLastHolderAndStartsAgain)
{
    InstallJuceMessageLoop();
    auto first = MessageLoop::Acquire();
    auto second = MessageLoop::Acquire();
    first.reset();
    EXPECT_EQ(RunPosted(), second->GetOwnThreadId());
    second.reset();
    EXPECT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);

    auto again = MessageLoop::Acquire();
    EXPECT_EQ(RunPosted(), again->GetOwnThreadId());
}
