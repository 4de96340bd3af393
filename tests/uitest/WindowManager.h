#pragma once
// Whether a window manager runs on a test's X display (openbox, as a person's desktop has one).

#include <X11/Xlib.h>

namespace Corvane::Test {

// Whether a window manager announced itself on the screen (_NET_SUPPORTING_WM_CHECK on the root).
bool HasWindowManager(Display* inDisplay);

} // namespace Corvane::Test
