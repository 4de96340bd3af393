#pragma once
// The window-manager atoms the toolkit's windows use. The toolkit looks some of them up only if
// they exist (WM_PROTOCOLS, WM_STATE, _NET_WM_STATE and others) and then uses the answer, 0 on an
// X server without a window manager, in its requests: creating a window sets the property 0 and
// every visibility check reads it, each a BadAtom error, which ends a host that keeps Xlib's
// default error handler. Creating these atoms first makes them valid on every server; where a
// window manager runs they exist already and nothing changes.
// Threads: the toolkit's message thread, before the first window of a display connection.

namespace Corvane::VodizivUdo {

// Opens the toolkit's display connection when it has none yet, creates the atoms on it and has
// the toolkit look them up again. Nothing without a display; once per connection.
void EnsureWindowManagerAtoms();

} // namespace Corvane::VodizivUdo
