#pragma once
// Where the X server has the keyboard, as a test of a host's window asks it.

#include <X11/Xlib.h>

namespace Corvane::Test {

// Whether the keyboard is with a window below the window (a plug-in's inside a host's, as a click
// in one of its text fields makes it), not with the window itself; on the caller's connection.
bool KeyboardFocusBelow(Display* inDisplay, Window inWindow);

} // namespace Corvane::Test
