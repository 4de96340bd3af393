#include "vodizivudo/src/VST3/sdk/juce/JuceMessageLoop.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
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
    }

    std::vector<int> GetEventDescriptors() override { return juce::LinuxEventLoopInternal::getRegisteredFds(); }

    std::chrono::steady_clock::time_point GetNextDeadline() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (mMessagesLeft || HasQueuedDisplayEvents())
            return now;
        // A frame rendered since the last look: its swap may have read events into the queue.
        const uint64_t uses = GetDisplayUsesOffMessageThread();
        if (uses != mSeenDisplayUses)
        {
            mSeenDisplayUses = uses;
            return now + kLookAgainAfterFrames;
        }
        return std::chrono::steady_clock::time_point::max();
    }

    void SetDescriptorsChangedHandler(std::function<void()> inHandler) override
    {
        std::lock_guard<std::mutex> lock(mHandlerMutex);
        mDescriptorsChanged = std::move(inHandler);
    }

private:
    // Bounded, so that a flood of messages cannot starve the loop's other work.
    static constexpr int kMostPerCycle = 256;
    // Time for a frame's swap to end.
    static constexpr auto kLookAgainAfterFrames = std::chrono::milliseconds(15);

    void fdCallbacksChanged() override
    {
        std::lock_guard<std::mutex> lock(mHandlerMutex);
        if (mDescriptorsChanged)
            mDescriptorsChanged();
    }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mInitialiser;
    bool mMessagesLeft = false;
    uint64_t mSeenDisplayUses = 0;
    std::mutex mHandlerMutex;
    std::function<void()> mDescriptorsChanged;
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
