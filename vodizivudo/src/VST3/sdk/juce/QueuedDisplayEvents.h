#pragma once
// Display events that Xlib already read from the toolkit's display connection. A call that waits
// for a reply on the connection (on the OpenGL render thread, or a sync) puts the events that came
// before the reply into the connection's queue, and the connection's descriptor is then no longer
// readable, so the toolkit's descriptor callback would not run for them until the server sent
// something else (a click stayed unanswered). A message loop calls this on every cycle, and runs
// another one at once while events are left; once the connection is watched (below), a cycle in
// which nobody used the connection since the last look takes no lock for it.
// Threads: the toolkit's message thread, unless said otherwise.

#include <functional>

namespace Corvane::VodizivUdo {

// Hands the queued events to the display connection's callback; nothing without a display or
// without queued events.
void DispatchQueuedDisplayEvents();
// Whether the connection holds events already read (by Xlib or by the connection underneath it).
bool HasQueuedDisplayEvents();
// Waits until the server has handled every request sent so far (a window just mapped has its
// exposure by then) and hands the events that brought to the connection's callback.
void SyncDisplayEvents();

// Another thread that lets go of the display connection (the OpenGL render thread after it made
// its context current or swapped a frame) with events read into the queue calls the wake-up, so
// that a message loop asleep on the connection's descriptor runs a cycle for them. Null: nobody
// is woken. Any thread.
void SetDisplayEventsWake(std::function<void()> inWake);
// Calls that wake-up (what the loop watches of the display changed). Any thread.
void WakeForDisplayEvents();
// The display connection's descriptor, -1 without a connection.
int GetDisplayDescriptor();
// Watches the toolkit's display connection for the above: once the connection is open and
// before another thread uses it (before its first window).
void WatchDisplayUseOffMessageThread();

} // namespace Corvane::VodizivUdo
