// The user-interface fixture under its private X server: windows, screen pictures, real input.
#include "tests/common/DeathTestChild.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest-spi.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace Corvane::Test;
using namespace std::chrono_literals;

namespace {

class Board : public juce::Component
{
public:
    Board()
    {
        setSize(160, 100);
        mButton.setBounds(20, 20, 60, 30);
        mButton.onClick = [this] { ++mClicks; };
        addAndMakeVisible(mButton);
    }
    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(0xff27272d));
        g.setColour(juce::Colour(0xff008ff7));
        g.fillEllipse(100.0f, 40.0f, 50.0f, 50.0f);
    }
    juce::TextButton mButton;
    int mClicks = 0;
};

} // namespace

class UiFixtureDisplay : public DisplayTest
{
};

TEST_F(UiFixtureDisplay, AWindowOnThePrivateServerShowsWhatTheOffscreenRendererPaints)
{
    ASSERT_FALSE(UiSession::DisplayName().empty());
    Board board;
    board.setTopLeftPosition(100, 100);
    board.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    board.setVisible(true);
    ASSERT_NE(board.getPeer(), nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return board.isShowing(); }, 5000ms));
    UiSession::RunFor(300ms);
    board.getPeer()->performAnyPendingRepaintsNow();
    UiSession::RunFor(100ms);

    const auto onScreen = CaptureScreen(board.getScreenBounds());
    const auto offscreen = RenderComponent(board);
    // The screen has no alpha and the renderers may round edges apart.
    EXPECT_TRUE(PicturesMatch(onScreen, offscreen, "uitest", "window-vs-offscreen", {16, 0.02}));
}

TEST_F(UiFixtureDisplay, RealX11ClicksAndPeerEventsReachTheButton)
{
    Board board;
    board.setTopLeftPosition(200, 150);
    board.addToDesktop(0);
    board.setVisible(true);
    ASSERT_TRUE(UiSession::RunUntil([&] { return board.isShowing(); }, 5000ms));
    UiSession::RunFor(200ms);

    // Through the whole path: the X server, JUCE's X11 event handling, the peer, the button.
    const auto centre = board.mButton.getScreenBounds().getCentre();
    ASSERT_TRUE(XdoTool({"mousemove", "--sync", std::to_string(centre.x), std::to_string(centre.y), "click", "1"}));
    EXPECT_TRUE(UiSession::RunUntil([&] { return board.mClicks == 1; }, 5000ms));

    // Through JUCE's peer.
    MouseClick(board, board.mButton.getBounds().getCentre().toFloat());
    EXPECT_EQ(board.mClicks, 2);
}

// The request the toolkit made on a server without a window manager: a property set with atom 0.
TEST_F(UiFixtureDisplay, AnXErrorFailsTheTestUnlessTheTestProvokesIt)
{
    static Display* display = nullptr;
    display = XOpenDisplay(UiSession::DisplayName().c_str());
    ASSERT_NE(display, nullptr);
    static const auto setPropertyZero = [] {
        const long value = 0;
        XChangeProperty(display, DefaultRootWindow(display), None, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        XSync(display, False);
    };
    {
        const XErrorsExpected expected;
        setPropertyZero();
        EXPECT_EQ(expected.Count(), 1);
    }
    EXPECT_NONFATAL_FAILURE(setPropertyZero(), "BadAtom");
    XCloseDisplay(display);
}

class UiFixtureDisplayDeathTest : public DisplayTest
{
};

// The server closing the toolkit's connection (here at another client's request, as when it goes
// away): the program ends at once with the test and the server's state named, not in the static
// destructors Xlib's own handler would run under the test's window. In a process of its own.
TEST_F(UiFixtureDisplayDeathTest, ALostDisplayEndsTheProgramNamingTheTestAndTheServersState)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto loseTheDisplay = [] {
        Board board;
        board.addToDesktop(0);
        board.setVisible(true);
        if (!UiSession::RunUntil([&] { return board.isShowing(); }, 20s))
            ChildFail("no window");
        Display* other = XOpenDisplay(UiSession::DisplayName().c_str());
        if (other == nullptr)
            ChildFail("no second connection");
        XKillClient(other, Window(reinterpret_cast<uintptr_t>(board.getPeer()->getNativeHandle())));
        XSync(other, False);
        UiSession::RunFor(20s);
        ChildFail("the display was not lost");
    };
    EXPECT_EXIT(loseTheDisplay(), testing::ExitedWithCode(1),
                "the connection to the display was lost in "
                "UiFixtureDisplayDeathTest\\.ALostDisplayEndsTheProgramNamingTheTestAndTheServersState; "
                "Xvfb on :[0-9]+ is still running");
}
