/*
 * Settles the question in order from the environment override, the presence of a display and the
 * answer kept from an earlier call, and only then queries the X server for extension names.
 */
#include "vodizivudo/src/VST3/sdk/juce/DirectRendering.h"

// The toolkit's display connection (its X window system and X11 functions: the library asks for
// them with JUCE_GUI_BASICS_INCLUDE_XHEADERS, sdk/CMakeLists.txt).
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>

namespace Corvane::VodizivUdo {

namespace {
constexpr const char* kDirectRenderingExtensions[] = {"DRI3", "DRI2", "NV-GLX"};

bool SoftwareOpenGLAllowed()
{
    const char* value = std::getenv("LUMO_SOFTWARE_OPENGL");
    return value != nullptr && std::strcmp(value, "1") == 0;
}
} // namespace

bool DisplayRendersOpenGLInHardware()
{
    // Checked on each call ahead of the stored answer, so the override needs no display and never
    // changes what is stored.
    if (SoftwareOpenGLAllowed())
        return true;
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstance();
    ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return false;
    // The stored answer holds for this connection only: another display pointer brings a new
    // query, while a missing display returned above and left it untouched.
    static ::Display* asked = nullptr;
    static bool direct = false;
    if (display == asked)
        return direct;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    direct = false;
    for (const char* name : kDirectRenderingExtensions)
    {
        int opcode = 0, event = 0, error = 0;
        if (juce::X11Symbols::getInstance()->xQueryExtension(display, name, &opcode, &event, &error))
        {
            direct = true;
            break;
        }
    }
    asked = display;
    return direct;
}

} // namespace Corvane::VodizivUdo
