#include "vodizivudo/src/VST3/sdk/juce/QueuedDisplayEvents.h"

// The toolkit's display connection (its X window system and X11 functions: the library asks for
// them with JUCE_GUI_BASICS_INCLUDE_XHEADERS, sdk/CMakeLists.txt).
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <atomic>
#include <mutex>

namespace Corvane::VodizivUdo {

namespace {
using UnlockDisplay = void (*)(::Display*);

// The toolkit's own unlock, called by the watching one.
std::atomic<UnlockDisplay> gToolkitUnlock{nullptr};
// Once watched, set by every release of the toolkit's display lock (any thread): events may have
// been read into the queue since the last look. The looks here release the lock through the
// toolkit's own unlock and leave it as it is.
std::atomic<bool> gDisplayUsed{true};
std::mutex gWakeMutex;
std::function<void()> gWake;   // guarded by gWakeMutex

// The toolkit's display connection, null without one.
::Display* ToolkitDisplay()
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

// Events read by the connection underneath Xlib are in its queue only after a read: this one
// does not block.
bool EventsQueuedLocked(::Display* inDisplay)
{
    return juce::X11Symbols::getInstance()->xEventsQueued(inDisplay, QueuedAfterReading) > 0;
}

// Every release of the toolkit's display lock. Whatever the thread read while it held the lock
// is in the queue by now; the message thread looks at the queue in every cycle.
void UnlockDisplayWatched(::Display* inDisplay)
{
    gDisplayUsed.store(true);
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    const bool offMessageThread = messages == nullptr || !messages->isThisTheMessageThread();
    const bool wake = offMessageThread && EventsQueuedLocked(inDisplay);
    gToolkitUnlock.load()(inDisplay);
    if (wake)
    {
        const std::lock_guard<std::mutex> lock(gWakeMutex);
        if (gWake)
            gWake();
    }
}
} // namespace

bool HasQueuedDisplayEvents()
{
    ::Display* display = ToolkitDisplay();
    if (display == nullptr)
        return false;
    const UnlockDisplay toolkitUnlock = gToolkitUnlock.load();
    if (toolkitUnlock == nullptr)
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        return EventsQueuedLocked(display);
    }
    // Nobody used the connection since the last look: nothing was read into its queue, and what
    // the server sends makes the descriptor readable. A still editor's cycles take no lock here.
    if (!gDisplayUsed.exchange(false))
        return false;
    juce::X11Symbols* symbols = juce::X11Symbols::getInstance();
    symbols->xLockDisplay(display);
    const bool queued = EventsQueuedLocked(display);
    toolkitUnlock(display);
    return queued;
}

void DispatchQueuedDisplayEvents()
{
    ::Display* display = ToolkitDisplay();
    if (display != nullptr && HasQueuedDisplayEvents())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(
            juce::X11Symbols::getInstance()->xConnectionNumber(display));
}

void SyncDisplayEvents()
{
    ::Display* display = ToolkitDisplay();
    if (display == nullptr)
        return;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync(display, False);
    }
    DispatchQueuedDisplayEvents();
}

void SetDisplayEventsWake(std::function<void()> inWake)
{
    const std::lock_guard<std::mutex> lock(gWakeMutex);
    gWake = std::move(inWake);
}

void WakeForDisplayEvents()
{
    const std::lock_guard<std::mutex> lock(gWakeMutex);
    if (gWake)
        gWake();
}

int GetDisplayDescriptor()
{
    ::Display* display = ToolkitDisplay();
    return display != nullptr ? juce::X11Symbols::getInstance()->xConnectionNumber(display) : -1;
}

void WatchDisplayUseOffMessageThread()
{
    if (ToolkitDisplay() == nullptr)
        return;
    // The toolkit's X11 functions are loaded with the connection; its lock and unlock go through
    // them (the render thread's calls too).
    juce::X11Symbols* symbols = juce::X11Symbols::getInstance();
    if (symbols->xUnlockDisplay == &UnlockDisplayWatched)
        return;
    gToolkitUnlock.store(symbols->xUnlockDisplay);
    symbols->xUnlockDisplay = &UnlockDisplayWatched;
}

} // namespace Corvane::VodizivUdo
