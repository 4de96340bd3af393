#include "vodizivudo/src/VST3/sdk/juce/ScreenWorkArea.h"

// The toolkit's display connection (its X window system and X11 functions: the library asks for
// them with JUCE_GUI_BASICS_INCLUDE_XHEADERS, sdk/CMakeLists.txt).
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Corvane::VodizivUdo {

namespace {

// A property of the root window of CARDINAL values (32-bit items, each read as a long); empty when
// the atom or the property is not there.
std::vector<long> ReadRootCardinals(::Display* inDisplay, const char* inName, long inCount)
{
    juce::X11Symbols* x = juce::X11Symbols::getInstance();
    const Atom atom = x->xInternAtom(inDisplay, inName, True);
    if (atom == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (x->xGetWindowProperty(inDisplay, x->xRootWindow(inDisplay, x->xDefaultScreen(inDisplay)), atom, 0, inCount,
                              False, XA_CARDINAL, &type, &format, &items, &left, &data) == Success &&
        type == XA_CARDINAL && format == 32 && data != nullptr)
        values.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + items);
    if (data != nullptr)
        x->xFree(data);
    return values;
}

} // namespace

juce::Rectangle<int> ReadWindowManagerWorkArea()
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return {};
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // Four values (x, y, width, height) a desktop.
    constexpr long kMostDesktops = 64;
    const std::vector<long> areas = ReadRootCardinals(display, "_NET_WORKAREA", 4 * kMostDesktops);
    const std::vector<long> current = ReadRootCardinals(display, "_NET_CURRENT_DESKTOP", 1);
    const size_t desktop = current.empty() || current.front() < 0 ? 0 : size_t(current.front());
    const size_t at = 4 * desktop + 4 <= areas.size() ? 4 * desktop : 0;
    if (areas.size() < at + 4)
        return {};
    return {int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3])};
}

} // namespace Corvane::VodizivUdo
