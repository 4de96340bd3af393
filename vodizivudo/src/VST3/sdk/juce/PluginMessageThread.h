#pragma once
// JUCE's message loop inside the plug-in on Linux.
//
// JUCE knows one message thread per process. A Linux host runs its own event loop and offers it to
// plug-ins only through the IRunLoop of an editor's IPlugFrame, i.e. only while an editor is open;
// timers and posted messages must also run without an editor. So the plug-in runs one message
// thread of its own, for as long as any controller of the module lives, and never hands the role
// to the host's thread:
//  - JUCE timers, callAsync/postMessage and the editor's components run on that thread;
//  - a host call (host main thread) that touches JUCE objects holds a HostCallScope, JUCE's
//    MessageManagerLock, which stops the message thread at a safe point for the duration of the
//    call, so no JUCE state is touched from two threads at once;
//  - code that must run on the message thread itself (and wait for it) uses CallOnMessageThread.
// The first controller's BaseControllerInitFirst holds a ScopedPluginMessageThread; the last one
// released stops the thread and shuts JUCE's GUI part down on the releasing thread.

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace Corvane::VodizivUdo {

class PluginMessageThread;

// Keeps JUCE initialised and the plug-in's message thread running while it lives.
// Construct and destroy on the host's main thread.
class ScopedPluginMessageThread
{
public:
    ScopedPluginMessageThread();
    ~ScopedPluginMessageThread();
    ScopedPluginMessageThread(const ScopedPluginMessageThread&) = delete;
    ScopedPluginMessageThread& operator=(const ScopedPluginMessageThread&) = delete;

private:
    std::shared_ptr<PluginMessageThread> mThread;
};

// A host call's right to use JUCE objects from the host's thread (blocks the message thread).
class HostCallScope
{
public:
    HostCallScope() = default;
    bool IsLocked() const { return mLock.lockWasGained(); }

private:
    const juce::MessageManagerLock mLock;
};

// True while the plug-in's message thread runs.
bool IsPluginMessageThreadRunning();

// Runs fn on the message thread and returns when it has run (at once when called there).
// False when no message thread runs.
bool CallOnMessageThread(const std::function<void()>& fn);

} // namespace Corvane::VodizivUdo
