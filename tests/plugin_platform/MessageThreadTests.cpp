// JUCE's message loop inside a plug-in: the plug-in's own message thread runs timers and posted
// messages with and without an editor, host calls reach JUCE objects under the lock, and the
// thread lives exactly as long as its users.

#include "vodizivudo/src/VST3/sdk/PluginView.h"
#include "vodizivudo/src/VST3/sdk/juce/PluginMessageThread.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Corvane::VodizivUdo;

namespace {

template <class Pred>
bool WaitFor(Pred pred, int ms = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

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

// An editor as a host sees it, with a JUCE component made under the host-call lock.
struct JuceEditor : Steinberg::CPluginView
{
    std::unique_ptr<juce::Component> component;
    Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString) override { return Steinberg::kResultTrue; }
    void attachedToParent() override
    {
        HostCallScope scope;
        component = std::make_unique<juce::Component>();
        component->setSize(100, 50);
    }
    void removedFromParent() override
    {
        HostCallScope scope;
        component.reset();
    }
};

TEST(PluginMessageThread, RunsPostedMessagesAndTimersWithAndWithoutEditor)
{
    ScopedPluginMessageThread user;
    ASSERT_TRUE(IsPluginMessageThreadRunning());
    EXPECT_FALSE(juce::MessageManager::getInstance()->isThisTheMessageThread()); // the host's thread is not it

    // Posted from the host's thread and from another thread (a loader or the audio side).
    std::atomic<int> posted{0};
    std::atomic<bool> allOnMessageThread{true};
    auto post = [&] {
        juce::MessageManager::callAsync([&] {
            allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
            ++posted;
        });
    };
    post();
    std::thread other(post);
    other.join();
    ASSERT_TRUE(WaitFor([&] { return posted == 2; }));
    EXPECT_TRUE(allOnMessageThread);

    CountingTimer timer;
    {
        HostCallScope scope;
        ASSERT_TRUE(scope.IsLocked());
        timer.startTimer(5);
    }
    ASSERT_TRUE(WaitFor([&] { return timer.ticks >= 3; })) << "no timer callbacks without an editor";

    Steinberg::IPtr<JuceEditor> editor = Steinberg::owned(new JuceEditor);
    int window = 0;
    ASSERT_EQ(editor->attached(&window, "X11EmbedWindowID"), Steinberg::kResultOk);
    const int before = timer.ticks;
    ASSERT_TRUE(WaitFor([&] { return timer.ticks >= before + 3; })) << "no timer callbacks with the editor open";
    EXPECT_EQ(editor->removed(), Steinberg::kResultOk);
    {
        HostCallScope scope;
        timer.stopTimer();
    }
    EXPECT_TRUE(timer.onMessageThread);

    // Work that must run on the message thread itself, waited for by the host.
    std::thread::id ranOn;
    ASSERT_TRUE(CallOnMessageThread([&] { ranOn = std::this_thread::get_id(); }));
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(PluginMessageThread, LivesWhileAnyUserLives)
{
    auto first = std::make_unique<ScopedPluginMessageThread>();
    auto second = std::make_unique<ScopedPluginMessageThread>();
    first.reset();
    EXPECT_TRUE(IsPluginMessageThreadRunning());
    std::atomic<bool> ran{false};
    juce::MessageManager::callAsync([&] { ran = true; });
    EXPECT_TRUE(WaitFor([&] { return ran.load(); }));
    second.reset();
    EXPECT_FALSE(IsPluginMessageThreadRunning());
    EXPECT_FALSE(CallOnMessageThread([] {}));

    // A later controller starts it again.
    ScopedPluginMessageThread again;
    EXPECT_TRUE(IsPluginMessageThreadRunning());
    std::atomic<bool> ranAgain{false};
    juce::MessageManager::callAsync([&] { ranAgain = true; });
    EXPECT_TRUE(WaitFor([&] { return ranAgain.load(); }));
}

} // namespace
