#pragma once
// The X keyboard focus between a plug-in's window and the host's window it is embedded in.
// Threads: the toolkit's message thread.

namespace Corvane::VodizivUdo {

// When the plug-in's window (a toolkit window, given by its handle) or one of its children has the
// keyboard focus, gives it to the host's top-level window: the window-manager's client (the
// highest ancestor with WM_STATE), else the ancestor right below the root. Nothing otherwise.
void GiveKeyboardToHostWindow(void* inPluginWindow);
// When one of the plug-in's window's ancestors (the host's windows) has the keyboard focus, gives
// it to the plug-in's window. Nothing otherwise.
void TakeKeyboardFromHostWindow(void* inPluginWindow);
// A click on a toolkit window embedded in a host's window, where a window manager gave the
// keyboard to the host's top-level window for it: before the toolkit handles the click (and the
// focus change before it, which comes while the window manager holds the press, before the press
// is let through), the clicked window takes the keyboard back. The toolkit then sees no
// loss of focus, and the component the click gives the keyboard to keeps it (else the toolkit
// hands it back to the one that had it before the click once its window has the keyboard again).
// The events are watched as the toolkit takes them from the display's queue: nothing is looked at
// while none comes. Once the toolkit has a display connection; again does nothing.
void WatchClicksForKeyboard();
// A key no component of the plug-in's window used (the toolkit's key code and modifier flags): it
// is sent, pressed and released, to the host's window the plug-in's window is embedded in (the
// server hands it on to the nearest ancestor that listens), as the host would have had it without
// the plug-in's window. False when there is no such window or no X key for the code.
bool PassKeyToHostWindow(void* inPluginWindow, int inKeyCode, int inModifierFlags);

} // namespace Corvane::VodizivUdo
