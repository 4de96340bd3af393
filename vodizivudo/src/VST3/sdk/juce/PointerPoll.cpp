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
