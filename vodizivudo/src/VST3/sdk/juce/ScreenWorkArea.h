#pragma once
// The work area a window manager announces for the screen (_NET_WORKAREA on the root window of
// the toolkit's display connection): what its panels and docks leave of the screen, in the
// screen's pixels. The toolkit's own display list takes the whole monitor where the X server
// answers for its monitors, so the editor reads the announcement itself.
// Threads: the toolkit's message thread.

#include <juce_graphics/juce_graphics.h>

namespace Corvane::VodizivUdo {

// The current desktop's work area; empty where no window manager announces one, or without a
// display connection. A round trip to the X server.
juce::Rectangle<int> ReadWindowManagerWorkArea();

} // namespace Corvane::VodizivUdo
