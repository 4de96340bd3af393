#pragma once
// The toolkit polls the pointer ten times a second for as long as any global mouse listener exists,
// and every text editor is one for its whole life. The built interface outlives a closed editor, so
// while no editor view is attached to a host window the message loop stops that poll after each
// cycle (a mouse event or a listener added or removed starts it again).
// Threads: the toolkit's message thread.

namespace Corvane::VodizivUdo {

// An editor view was attached to a host window (true) or left it (false). The first attached and
// the last left wake the message loop: what it watches may change (JuceMessageLoop.cpp).
void CountAttachedView(bool inAttached);

// Stops the toolkit's pointer poll when no editor view is attached; nothing otherwise.
void StopPointerPollWhileNoViewIsAttached();

// Whether the pointer is over the toolkit's window (its native handle), asked of the X server:
// the toolkit's own mouse tracking follows one window at a time and misses a window whose
// components moved to another.
bool IsPointerOverWindow(void* inNativeWindow);

} // namespace Corvane::VodizivUdo
