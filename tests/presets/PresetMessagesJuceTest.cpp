// Preset notifications over the JUCE message loop: synchronous on the message thread,
// posted from another thread and delivered by the loop.

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/juce/JucePresetMessageDispatcher.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <thread>

using namespace Corvane::JuceCorvaneLib;

namespace
{
class Manager : public IPresetManager
{
public:
    Manager() : IPresetManager(nullptr) {}
};

class CountingListener : public IPresetManager::IListener
{
public:
    int changed = 0;
    std::thread::id lastThread;
    void OnCurrentPresetChanged() override
    {
        ++changed;
        lastThread = std::this_thread::get_id();
    }
};
} // namespace

TEST(PresetMessagesJuce, PostedFromAnotherThreadRunOnTheMessageThread)
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    InstallJucePresetMessageDispatcher();
    Manager manager;
    CountingListener listener;
    manager.AddListener(&listener);

    manager.PostPresetMessage(IPresetManager::eMessage_CurrentPresetChanged);
    EXPECT_EQ(listener.changed, 1);   // the message thread itself: at once

    std::thread worker([&manager] { manager.PostPresetMessage(IPresetManager::eMessage_CurrentPresetChanged); });
    worker.join();
    EXPECT_EQ(listener.changed, 1);   // posted, not yet delivered
    // Messages are delivered in order: the loop stops after the posted notification.
    juce::MessageManager::callAsync([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();
    EXPECT_EQ(listener.changed, 2);
    EXPECT_EQ(listener.lastThread, std::this_thread::get_id());
    manager.RemoveListener(&listener);
    SetPresetMessageDispatcher(nullptr);
    juce::MessageManager::deleteInstance();
}
