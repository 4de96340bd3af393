#include "vodizivudo/src/VST3/sdk/juce/JuceMessageLoop.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"

// The toolkit's display connection (its X window system and X11 functions).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce {
// JUCE's Linux message pump (juce_linux_Messaging.cpp): runs one pending message or fd callback.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Corvane::VodizivUdo {

namespace {

class JuceToolkit : public IMessageLoopToolkit
{
public:
    JuceToolkit() : mInitialiser(std::make_unique<juce::ScopedJuceInitialiser_GUI>()) {}

    void BecomeMessageThread() override { juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread(); }

    void DispatchPending() override
    {
        // Bounded, so that a flood of messages cannot starve the loop's other work.
        constexpr int kMostPerCycle = 256;
        for (int i = 0; i < kMostPerCycle && juce::dispatchNextMessageOnSystemQueue(true); ++i)
        {
        }
        DispatchQueuedDisplayEvents();
    }

    std::vector<int> GetEventDescriptors() override { return juce::LinuxEventLoopInternal::getRegisteredFds(); }

private:
    // The display connection's events are read by whichever call on the connection meets them
    // first: a call that waits for a reply (on the OpenGL render thread, or a sync) puts the events
    // that came before the reply into the connection's queue, and the connection's descriptor is
    // then no longer readable, so the descriptor's callback would not run for them until the server
    // sent something else (a click stayed unanswered). Queued events are handed to that callback on
    // every cycle.
    static void DispatchQueuedDisplayEvents()
    {
        juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
        if (display == nullptr)
            return;
        int queued = 0;
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            queued = juce::X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready);
        }
        if (queued > 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(
                juce::X11Symbols::getInstance()->xConnectionNumber(display));
    }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mInitialiser;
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
