/*
 * Tells whether a window manager has announced itself, by checking that the root window's property
 * holds one window id.
 */
#include "tests/uitest/WindowManager.h"

#include <X11/Xatom.h>

namespace Corvane::Test {

bool HasWindowManager(Display* inDisplay)
{
    const Atom check = XInternAtom(inDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // A missing property also returns Success, but with no items, hence the second condition.
    const bool found = XGetWindowProperty(inDisplay, DefaultRootWindow(inDisplay), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &items, &left, &data) == Success &&
                       items == 1;
    if (data != nullptr)
        XFree(data);
    return found;
}

} // namespace Corvane::Test
