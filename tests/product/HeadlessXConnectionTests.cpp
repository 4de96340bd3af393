// A headless instance (a render, a host without windows) never opens the X server it could reach:
// its message loop runs and loads presets without one, so the server going away cannot end the
// host (Xlib ends the process when a connection it holds breaks).

#include "HostThreads.h"

#include "tests/uitest/Xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

using namespace ProductTest;
using namespace std::chrono_literals;

namespace
{

// Windows at the top of the server: the toolkit's first use of a server makes one of its own there.
unsigned TopLevelWindows(const std::string& inDisplay)
{
    Display* display = XOpenDisplay(inDisplay.c_str());
    if (display == nullptr)
        return ~0u;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        count = ~0u;
    if (children != nullptr)
        XFree(children);
    XCloseDisplay(display);
    return count;
}

} // namespace

TEST(HeadlessXConnection, AnInstanceWithoutAnEditorOpensNoXConnection)
{
    Corvane::Test::XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(640, 480, error)) << error;
    // Each test runs in a process of its own: the instance finds this server as a host's would.
    setenv("DISPLAY", server.GetDisplayName().c_str(), 1);

    auto module = Corvane::Host::Vst3Module::Load(ProductBundle(), &error);
    ASSERT_TRUE(module) << error;
    auto plugin = PreparedInstance(*module);
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(SelectRowByProgramChange(*plugin, 5)) << "the program change selected no preset";
    EXPECT_EQ(TopLevelWindows(server.GetDisplayName()), 0u) << "the instance opened the X server";

    server.Stop();
    EXPECT_TRUE(SelectRowByProgramChange(*plugin, 7)) << "no preset selected after the X server went";
}
