/*
 * Delivers preset messages on the JUCE message thread: Post queues them and returns without
 * waiting.
 */
#include "jucecorvanelib/src/Preset/juce/JucePresetMessageDispatcher.h"

#include <juce_events/juce_events.h>

namespace Corvane::JuceCorvaneLib
{

bool JucePresetMessageDispatcher::IsMessageThread() const
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

void JucePresetMessageDispatcher::Post(std::function<void()> message)
{
    juce::MessageManager::callAsync(std::move(message));
}

void InstallJucePresetMessageDispatcher()
{
    // Static, so the registered pointer stays valid after this returns.
    static JucePresetMessageDispatcher dispatcher;
    SetPresetMessageDispatcher(&dispatcher);
}

} // namespace Corvane::JuceCorvaneLib
