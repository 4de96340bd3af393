#include "vodizivudo/src/VST3/sdk/juce/PointerPoll.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::VodizivUdo {

namespace
{
int sAttachedViews = 0;
} // namespace

void CountAttachedView(bool inAttached)
{
    sAttachedViews += inAttached ? 1 : -1;
    if (sAttachedViews < 0)
        sAttachedViews = 0;
}

void StopPointerPollWhileNoViewIsAttached()
{
    if (sAttachedViews != 0)
        return;
    // The desktop keeps its timer base private; an explicit conversion to it is allowed.
    auto* poll = (juce::Timer*) &juce::Desktop::getInstance();
    if (poll->isTimerRunning())
        poll->stopTimer();
}

} // namespace Corvane::VodizivUdo
