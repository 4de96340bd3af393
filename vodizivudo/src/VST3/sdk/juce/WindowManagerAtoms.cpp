#include "vodizivudo/src/VST3/sdk/juce/WindowManagerAtoms.h"

// The toolkit's display connection (its X window system and X11 functions: the library asks for
// them with JUCE_GUI_BASICS_INCLUDE_XHEADERS, sdk/CMakeLists.txt).
#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::VodizivUdo {

namespace {
// Every atom the toolkit's atom table looks up without creating it.
constexpr const char* kLookedUpOnly[] = {
    "WM_PROTOCOLS",   "WM_TAKE_FOCUS",        "WM_DELETE_WINDOW", "_NET_WM_PING",          "WM_CHANGE_STATE",
    "WM_STATE",       "_NET_WM_WINDOW_TYPE",  "_NET_WM_STATE",    "_NET_WM_STATE_HIDDEN",
};
} // namespace

void EnsureWindowManagerAtoms()
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstance();
    ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    static ::Display* prepared = nullptr;
    if (display == nullptr || display == prepared)
        return;
    prepared = display;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    for (const char* name : kLookedUpOnly)
        juce::XWindowSystemUtilities::Atoms::getCreating(display, name);
    // The table was filled when the connection opened; it holds plain atom values.
    const_cast<juce::XWindowSystemUtilities::Atoms&>(windowSystem->getAtoms()) =
        juce::XWindowSystemUtilities::Atoms(display);
}

} // namespace Corvane::VodizivUdo
