#include "vodizivudo/src/VST3/sdk/juce/JuceMessageLoop.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/juce/PointerPoll.h"
#include "vodizivudo/src/VST3/sdk/juce/QueuedDisplayEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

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
        mMessagesLeft = true;
        for (int i = 0; i < kMostPerCycle; ++i)
            if (!juce::dispatchNextMessageOnSystemQueue(true))
            {
                mMessagesLeft = false;
                break;
            }
        DispatchQueuedDisplayEvents();
        StopPointerPollWhileNoViewIsAttached();
    }

    std::vector<int> GetEventDescriptors() override { return juce::LinuxEventLoopInternal::getRegisteredFds(); }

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

    void fdCallbacksChanged() override
    {
        std::lock_guard<std::mutex> lock(mHandlerMutex);
        if (mWake)
            mWake();
    }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mInitialiser;
    bool mMessagesLeft = false;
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
