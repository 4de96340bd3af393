// JUCE's message manager on the module's message loop under a private X server (a program of its
// own: JUCE connects to the display once per process).

#include "vodizivudo/src/VST3/sdk/MessageLoop.h"
#include "vodizivudo/src/VST3/sdk/juce/JuceMessageLoop.h"
#include "vodizivudo/src/VST3/sdk/juce/QueuedDisplayEvents.h"

#include "tests/common/WaitFor.h"
#include "tests/uitest/Xvfb.h"

#include <gtest/gtest.h>

// The toolkit's display connection, to put events into its queue.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace Corvane::VodizivUdo;
using namespace std::chrono_literals;
using Corvane::Test::WaitFor;

namespace {

// JUCE installs no X error handler in a plug-in, and without a window manager some of its
// window-type atoms do not exist: errors are ignored, as a host does.
int IgnoreXError(::Display*, XErrorEvent*)
{
    return 0;
}

struct Pad : juce::Component
{
    std::atomic<int> mPresses{0};
    std::atomic<int> mPaints{0};
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::darkgrey);
        ++mPaints;
    }
    void mouseDown(const juce::MouseEvent&) override { ++mPresses; }
};

XEvent ButtonEvent(::Display* inDisplay, ::Window inWindow, int inType)
{
    XEvent event{};
    event.xbutton.type = inType;
    event.xbutton.display = inDisplay;
    event.xbutton.window = inWindow;
    event.xbutton.root = juce::X11Symbols::getInstance()->xRootWindow(inDisplay, 0);
    event.xbutton.x = event.xbutton.y = 20;
    event.xbutton.button = Button1;
    event.xbutton.state = inType == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    return event;
}

// The display locks taken through the toolkit's table, once counted.
std::atomic<int> gDisplayLocks{0};
void (*gToolkitLock)(::Display*) = nullptr;
void CountedLock(::Display* inDisplay)
{
    ++gDisplayLocks;
    gToolkitLock(inDisplay);
}

} // namespace

// A call that waits for a reply on the display connection (a sync, or the OpenGL render thread's
// calls) reads the events that arrived before the reply into the connection's queue; the
// connection's descriptor is then no longer readable. A click read that way still reaches the
// window on the loop's next cycle, although the server sends nothing more. Once the connection is
// watched (as a view does when it attaches), the same holds, and a cycle in which nobody used the
// connection takes no lock of it.
TEST(JuceMessageLoopDisplay, EventsAlreadyReadFromTheConnectionReachTheWindow)
{
    Corvane::Test::XvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(320, 240, error)) << error;
    ::setenv("DISPLAY", server.GetDisplayName().c_str(), 1);
    XSetErrorHandler(IgnoreXError);
    InstallJuceMessageLoop();
    std::shared_ptr<MessageLoop> loop = MessageLoop::Acquire();

    std::unique_ptr<Pad> pad;
    ::Display* display = nullptr;
    ::Window window = 0;
    {
        const MessageLoopScope hold(loop.get());
        pad = std::make_unique<Pad>();
        pad->setBounds(0, 0, 100, 80);
        pad->addToDesktop(0);
        pad->setVisible(true);
        display = juce::XWindowSystem::getInstance()->getDisplay();
        window = ::Window(pad->getWindowHandle());
    }
    ASSERT_NE(display, nullptr);
    // The window is shown and painted, and the server has nothing more to send.
    ASSERT_TRUE(WaitFor([&] { return pad->mPaints.load() > 0; }, 30s)) << "the window was never painted";
    std::this_thread::sleep_for(300ms);

    const auto clickReadIntoTheQueue = [&] {
        // No cycle runs while the scope holds the loop.
        const MessageLoopScope hold(loop.get());
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        auto* x11 = juce::X11Symbols::getInstance();
        for (const int type : {ButtonPress, ButtonRelease})
        {
            XEvent event = ButtonEvent(display, window, type);
            ASSERT_NE(x11->xSendEvent(display, window, False, NoEventMask, &event), 0);
        }
        x11->xSync(display, False);
        ASSERT_GE(x11->xEventsQueued(display, QueuedAlready), 2);
        pollfd descriptor{x11->xConnectionNumber(display), POLLIN, 0};
        ASSERT_EQ(poll(&descriptor, 1, 0), 0) << "the connection still had unread data";
    };
    clickReadIntoTheQueue();
    EXPECT_TRUE(WaitFor([&] { return pad->mPresses.load() > 0; }, 30s)) << "the click stayed in the connection's queue";

    {
        const MessageLoopScope hold(loop.get());
        WatchDisplayUseOffMessageThread();
        auto* x11 = juce::X11Symbols::getInstance();
        gToolkitLock = x11->xLockDisplay;
        x11->xLockDisplay = &CountedLock;
    }
    // The window's refresh timer runs the loop's cycles; nothing else happens.
    std::atomic<int> cycles{0};
    const uint64_t client = loop->AddClient([&] {
        ++cycles;
        return MessageLoop::kNoDeadline;
    });
    ASSERT_TRUE(WaitFor([&] { return cycles.load() >= 10; }, 30s)) << "no cycles ran";
    const int locks = gDisplayLocks.load();
    const int counted = cycles.load();
    ASSERT_TRUE(WaitFor([&] { return cycles.load() >= counted + 20; }, 30s)) << "no cycles ran";
    EXPECT_EQ(gDisplayLocks.load() - locks, 0) << "still cycles took the display's lock";
    const int presses = pad->mPresses.load();
    clickReadIntoTheQueue();
    EXPECT_TRUE(WaitFor([&] { return pad->mPresses.load() > presses; }, 30s))
        << "watched, the click stayed in the connection's queue";
    loop->RemoveClient(client);

    {
        const MessageLoopScope hold(loop.get());
        pad.reset();
    }
    loop.reset();
}
