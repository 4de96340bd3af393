#pragma once
// Display events that Xlib already read from the toolkit's display connection. A call that waits
// for a reply on the connection (on the OpenGL render thread, or a sync) puts the events that came
// before the reply into the connection's queue, and the connection's descriptor is then no longer
// readable, so the toolkit's descriptor callback would not run for them until the server sent
// something else (a click stayed unanswered). A message loop calls this on every cycle, and runs
// another one at once while events are left.
// Threads: the toolkit's message thread.

#include <cstdint>

namespace Corvane::VodizivUdo {

// Hands the queued events to the display connection's callback; nothing without a display or
// without queued events.
void DispatchQueuedDisplayEvents();
// Whether the connection's queue holds events already read.
bool HasQueuedDisplayEvents();

// Another thread used the display connection (an OpenGL frame rendered and swapped): it may have
// read events into the queue after the last cycle, so the message loop looks again shortly after.
// Any thread; lock-free.
void NoteDisplayUsedOffMessageThread();
uint64_t GetDisplayUsesOffMessageThread();

} // namespace Corvane::VodizivUdo
