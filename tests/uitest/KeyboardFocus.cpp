/*
 * Asks the X server which window has the keyboard and climbs from it through its parents until it
 * meets inWindow.
 */
#include "tests/uitest/KeyboardFocus.h"

namespace Corvane::Test {

bool KeyboardFocusBelow(Display* inDisplay, Window inWindow)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(inDisplay, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == inWindow)
        return false;
    for (Window at = focus; at != 0;)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(inDisplay, at, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree(children);
        if (parent == inWindow)
            return true;
        // The root needs no step of its own: it was compared with inWindow just above.
        at = parent == root ? 0 : parent;
    }
    return false;
}

} // namespace Corvane::Test
