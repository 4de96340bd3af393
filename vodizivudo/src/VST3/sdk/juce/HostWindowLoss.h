#pragma once
// A host may destroy its window before it removes the editor's view (a window manager's or a
// crashing frame's doing, or xdotool's windowclose), and the editor's window inside it goes with
// it. Most hosts keep Xlib's default error handler, which ends the process on the first request
// that names a window no longer there, and the toolkit's teardown of its window makes several.
// The view watches its window and the host's: the destruction is seen in the display's events, the
// view is told (on the message thread, after the event), and from then on the toolkit's requests
// that name either window are not sent. Errors for the watched windows that were already on their
// way (a request sent before the destruction was read) are taken by a handler installed only
// while the module's own code runs (DisplayErrorTrap) and put back as it was before returning to
// the host; every other error goes on to the handler the host had.
// Threads: the toolkit's message thread, unless said otherwise.

#include <functional>

namespace Corvane::VodizivUdo {

// Watches the owner's window and the host's parent window; the call comes once, from the
// message loop, after either was destroyed. A second call for the same owner replaces the first.
void WatchEditorWindows(const void* inOwner, unsigned long inWindow, unsigned long inParent,
                        std::function<void()> inGone);
// The owner's windows are no longer watched: once the toolkit has let go of them (a window gone
// is forgotten too).
void ForgetEditorWindows(const void* inOwner);
// Whether a destroyed window of a watched owner is that one. Any thread.
bool IsEditorWindowGone(unsigned long inWindow);

// While one lives on the message thread, X errors of the toolkit's display connection about a
// watched window are taken (and counted) instead of reaching the host's handler. Nested scopes
// install the handler once. Nothing without the toolkit's display connection.
class DisplayErrorTrap
{
public:
    DisplayErrorTrap();
    ~DisplayErrorTrap();
    DisplayErrorTrap(const DisplayErrorTrap&) = delete;
    DisplayErrorTrap& operator=(const DisplayErrorTrap&) = delete;

    // The errors taken since the module loaded (tests).
    static int TakenErrors();

private:
    bool mInstalled = false;
};

} // namespace Corvane::VodizivUdo
