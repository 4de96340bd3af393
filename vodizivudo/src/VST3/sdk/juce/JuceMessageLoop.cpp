#include "vodizivudo/src/VST3/sdk/juce/JuceMessageLoop.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/juce/HostWindowLoss.h"
#include "vodizivudo/src/VST3/sdk/juce/PointerPoll.h"
#include "vodizivudo/src/VST3/sdk/juce/QueuedDisplayEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

namespace juce {
// JUCE's Linux message pump (juce_linux_Messaging.cpp): runs one pending message or fd callback.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Corvane::VodizivUdo {

namespace {

class JuceToolkit : public IMessageLoopToolkit, private juce::LinuxEventLoopInternal::Listener
{
public:
    JuceToolkit() : mInitialiser(std::make_unique<juce::ScopedJuceInitialiser_GUI>())
    {
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
    }
    ~JuceToolkit() override { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this); }

    void BecomeMessageThread() override { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }

    void DispatchPending() override
    {
        // What the toolkit sends about a window the host destroyed meanwhile ends no host.
        const DisplayErrorTrap errors;
        mMessagesLeft = true;
        for (int i = 0; i < kMostPerCycle; ++i)
            if (!juce::dispatchNextMessageOnSystemQueue(true))
            {
                mMessagesLeft = false;
                break;
            }
        AfterDispatch();
    }

    void DispatchDescriptor(int inDescriptor) override
    {
        const DisplayErrorTrap errors;
        // The descriptor's callback takes all it announces (the queue's messages, the display's
        // events), as the toolkit's own run-loop handler does.
        mMessagesLeft = false;
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(inDescriptor);
        AfterDispatch();
    }

    bool EventDescriptorsMayHaveChanged() override { return mDescriptorsChanged.load(); }

    std::vector<int> GetEventDescriptors() override
    {
        mDescriptorsChanged.store(false);
        std::vector<int> descriptors = juce::LinuxEventLoopInternal::getRegisteredFds();
        if (!mWatchDisplay.load())
        {
            const int display = GetDisplayDescriptor();
            descriptors.erase(std::remove(descriptors.begin(), descriptors.end(), display), descriptors.end());
        }
        return descriptors;
    }

    std::chrono::steady_clock::time_point GetNextDeadline() override
    {
        const auto now = std::chrono::steady_clock::now();
        // Events another thread read into the display's queue after this look wake the loop.
        if (mMessagesLeft || HasQueuedDisplayEvents())
            return now;
        return std::chrono::steady_clock::time_point::max();
    }

    void SetWakeHandler(std::function<void()> inHandler) override
    {
        SetDisplayEventsWake(inHandler);
        std::lock_guard<std::mutex> lock(mHandlerMutex);
        mWake = std::move(inHandler);
    }

private:
    // Bounded, so that a flood of messages cannot starve the loop's other work.
    static constexpr int kMostPerCycle = 256;

    void AfterDispatch()
    {
        DispatchQueuedDisplayEvents();
        StopPointerPollWhileNoViewIsAttached();
        // (The peers' count makes the toolkit's desktop: only once it has a display connection.)
        const bool watch = GetDisplayDescriptor() < 0 || juce::ComponentPeer::getNumPeers() > 0;
        if (mWatchDisplay.load() != watch)
        {
            mWatchDisplay.store(watch);
            mDescriptorsChanged.store(true);
        }
    }

    void fdCallbacksChanged() override
    {
        mDescriptorsChanged.store(true);
        std::lock_guard<std::mutex> lock(mHandlerMutex);
        if (mWake)
            mWake();
    }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mInitialiser;
    bool mMessagesLeft = false;
    // Whether the display connection's descriptor is watched: while the toolkit has a window on
    // the screen. The host's run loop then holds no more registrations once the last editor view
    // closed than before the first one opened (the connection stays open; what comes on it
    // meanwhile is read with the next window). Set at the end of every cycle.
    std::atomic<bool> mWatchDisplay{true};
    // The descriptors changed since GetEventDescriptors last gave them (any thread).
    std::atomic<bool> mDescriptorsChanged{true};
    std::mutex mHandlerMutex;
    std::function<void()> mWake;
};

std::unique_ptr<IMessageLoopToolkit> MakeJuceToolkit()
{
    return std::make_unique<JuceToolkit>();
}

} // namespace

void InstallJuceMessageLoop()
{
    SetMessageLoopToolkitFactory(&MakeJuceToolkit);
}

} // namespace Corvane::VodizivUdo
