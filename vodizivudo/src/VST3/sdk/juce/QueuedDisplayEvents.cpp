#include "vodizivudo/src/VST3/sdk/juce/QueuedDisplayEvents.h"

// The toolkit's display connection (its X window system and X11 functions).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <atomic>

namespace Corvane::VodizivUdo {

namespace {
std::atomic<uint64_t> gDisplayUsesOffMessageThread{0};

// The toolkit's display connection, null without one.
::Display* ToolkitDisplay()
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

void NoteDisplayUsedOffMessageThread()
{
    gDisplayUsesOffMessageThread.fetch_add(1, std::memory_order_relaxed);
}

uint64_t GetDisplayUsesOffMessageThread()
{
    return gDisplayUsesOffMessageThread.load(std::memory_order_relaxed);
}

bool HasQueuedDisplayEvents()
{
    ::Display* display = ToolkitDisplay();
    if (display == nullptr)
        return false;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return juce::X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready) > 0;
}

void DispatchQueuedDisplayEvents()
{
    ::Display* display = ToolkitDisplay();
    if (display != nullptr && HasQueuedDisplayEvents())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(
            juce::X11Symbols::getInstance()->xConnectionNumber(display));
}

} // namespace Corvane::VodizivUdo
