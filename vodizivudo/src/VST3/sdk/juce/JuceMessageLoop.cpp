#include "vodizivudo/src/VST3/sdk/juce/JuceMessageLoop.h"

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/juce/QueuedDisplayEvents.h"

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
