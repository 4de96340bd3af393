#include "vodizivudo/src/VST3/sdk/juce/PointerPoll.h"

#include "vodizivudo/src/VST3/sdk/juce/QueuedDisplayEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::VodizivUdo {

namespace
{
int sAttachedViews = 0;
// The toolkit's desktop, and with it its connection to the X server, is made on first use: an
// instance that never showed an editor (a headless render) must not open one just to stop a poll
// that cannot run.
bool sViewWasAttached = false;
} // namespace

bool IsPointerOverWindow(void* inNativeWindow)
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || inNativeWindow == nullptr)
        return false;
    const auto window = (::Window)(uintptr_t)inNativeWindow;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (juce::X11Symbols::getInstance()->xQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) == False)
        return false;
    XWindowAttributes attributes{};
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes(display, window, &attributes) == 0)
        return false;
    return x >= 0 && y >= 0 && x < attributes.width && y < attributes.height;
}

void CountAttachedView(bool inAttached)
{
    const bool before = sAttachedViews > 0;
    sAttachedViews += inAttached ? 1 : -1;
    sViewWasAttached = sViewWasAttached || inAttached;
    if (sAttachedViews < 0)
        sAttachedViews = 0;
    if (before != (sAttachedViews > 0))
        WakeForDisplayEvents();
}

void StopPointerPollWhileNoViewIsAttached()
{
    if (sAttachedViews != 0 || !sViewWasAttached)
        return;
    // The desktop keeps its timer base private; an explicit conversion to it is allowed.
    auto* poll = (juce::Timer*) &juce::Desktop::getInstance();
    if (poll->isTimerRunning())
        poll->stopTimer();
}

} // namespace Corvane::VodizivUdo
