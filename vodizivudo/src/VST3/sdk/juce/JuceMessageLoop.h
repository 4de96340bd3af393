#pragma once
// JUCE's message manager on the module's message loop: a module that links JUCE installs it once,
// and from then on the loop's first holder initialises JUCE, the thread that runs the loop's
// cycles is JUCE's message thread (the loop's own thread, or the host's when its run loop drives
// the cycles), every cycle dispatches JUCE's pending messages and timers and the display events
// already read from the connection, and the host's run loop watches JUCE's descriptors (its
// message queue, the display connection). The last holder shuts JUCE down.

namespace Corvane::VodizivUdo {

void InstallJuceMessageLoop();

} // namespace Corvane::VodizivUdo
