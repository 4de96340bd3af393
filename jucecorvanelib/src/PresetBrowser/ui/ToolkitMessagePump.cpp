#include "jucecorvanelib/src/PresetBrowser/ui/ToolkitMessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The toolkit's Linux message pump (juce_linux_Messaging.cpp): runs one pending message or
// descriptor callback; false when nothing was pending.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Corvane::JuceCorvaneLib
{

void PumpToolkitMessages(std::chrono::milliseconds inSlice)
{
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || !messages->isThisTheMessageThread())
        return;
    const auto end = std::chrono::steady_clock::now() + inSlice;
    while (std::chrono::steady_clock::now() < end && juce::dispatchNextMessageOnSystemQueue(true))
    {
    }
}

} // namespace Corvane::JuceCorvaneLib
