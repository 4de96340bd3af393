#include "vodizivudo/src/VST3/sdk/juce/PluginMessageThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>

namespace juce {
// JUCE's Linux message pump (juce_linux_Messaging.cpp): runs one pending message or fd callback.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Corvane::VodizivUdo {

class PluginMessageThread : public juce::Thread
{
public:
    PluginMessageThread() : juce::Thread("Plugin Message Thread")
    {
        startThread(juce::Thread::Priority::high);
        // The host may post or start timers as soon as the constructor returns.
        mStarted.wait(10000);
    }

    ~PluginMessageThread() override
    {
        signalThreadShouldExit();
        juce::MessageManager::getInstance()->stopDispatchLoop();
        stopThread(-1);
        // The releasing thread (host main thread) finishes JUCE's shutdown as its message thread.
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        mStarted.signal();
        while (!threadShouldExit())
        {
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                juce::Thread::sleep(1);
        }
    }

private:
    juce::WaitableEvent mStarted;
};

namespace {

struct Shared
{
    std::mutex mutex;
    std::weak_ptr<PluginMessageThread> thread;
    int users = 0;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
};

Shared& GetShared()
{
    static Shared shared;
    return shared;
}

} // namespace

ScopedPluginMessageThread::ScopedPluginMessageThread()
{
    auto& s = GetShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.users++ == 0)
        s.juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    mThread = s.thread.lock();
    if (!mThread)
    {
        mThread = std::make_shared<PluginMessageThread>();
        s.thread = mThread;
    }
}

ScopedPluginMessageThread::~ScopedPluginMessageThread()
{
    // The thread is stopped outside the lock: a message running meanwhile may ask whether it runs.
    auto& s = GetShared();
    std::shared_ptr<PluginMessageThread> thread;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        thread.swap(mThread);
        if (--s.users == 0)
            juceInit = std::move(s.juceInit);
    }
    thread.reset();
    juceInit.reset();
}

bool IsPluginMessageThreadRunning()
{
    auto& s = GetShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto thread = s.thread.lock();
    return thread && thread->isThreadRunning();
}

bool CallOnMessageThread(const std::function<void()>& fn)
{
    if (!IsPluginMessageThreadRunning())
        return false;
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (!mm)
        return false;
    if (mm->isThisTheMessageThread())
    {
        fn();
        return true;
    }
    auto call = [](void* data) -> void* {
        (*static_cast<const std::function<void()>*>(data))();
        return nullptr;
    };
    mm->callFunctionOnMessageThread(call, const_cast<std::function<void()>*>(&fn));
    return true;
}

} // namespace Corvane::VodizivUdo
