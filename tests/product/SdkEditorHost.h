#pragma once
// The VST3 SDK's editor host (vst3-editorhost, among the outside tools beside the checkout) with
// the product's bundle on a private X server of its own, with or without a window manager
// (openbox): its window found, pictured, driven with xdotool and closed as a user closes it.

#include "RunProgram.h"

#include "tests/uitest/Xvfb.h"

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ProductTest
{

class SdkEditorHost
{
public:
    ~SdkEditorHost();

    // The host program: LUMO_VALIDATOR_TOOLS's or the tools folder beside the checkout; empty when
    // it is not there.
    static std::string FindTool();
    // Why a test of the host cannot run in this build (empty when it can).
    static std::string SkipReason();

    // What the host is started with besides the defaults: its own options ("--secondWindow") and
    // another bundle than the built one (a damaged copy).
    struct Options
    {
        std::vector<std::string> mArguments;
        std::string mBundle;
        // The user's folders (home, data, settings) of an earlier host, kept afterwards: its
        // settings (the size chosen) hold for this one. Empty: a folder of the host's own.
        std::string mUserFolder;
        // A work area announced on the screen as a window manager's panels leave it
        // (_NET_WORKAREA): without a window manager the test announces it, with one a dock along
        // the screen's lower edge leaves it. Empty: none.
        juce::Rectangle<int> mWorkArea;
    };

    // The server with a screen of the size, the window manager when asked for, and the host with
    // the bundle; false with the reason.
    bool Start(bool inWindowManager, int inScreenWidth, int inScreenHeight, std::string& outError,
               const Options& inOptions = {});
    // The host's top-level window once the editor inside it has painted (0 when none did within
    // the wait).
    Window WaitForPaintedEditor();
    // The host's top-level windows once as many have shown a painted editor (empty when they did
    // not within the wait).
    std::vector<Window> WaitForPaintedEditors(size_t inCount);
    // The same once they show the plug-in's window, painted or not (a window that another one
    // covers without a window manager to place them reads back black).
    std::vector<Window> WaitForShownEditors(size_t inCount);
    // Whether the window's editor shows more than one colour.
    bool IsPainted(Window inWindow);
    // The top-level window's size.
    juce::Rectangle<int> GetWindowBounds(Window inWindow);
    // The window's pixels (those of an area of it, in its coordinates, when one is given: a window
    // that reaches past the screen's edge reads back only within it).
    juce::Image Capture(Window inWindow, juce::Rectangle<int> inArea = {});
    // xdotool on the server; whether it succeeded.
    bool XdoTool(const std::vector<std::string>& inArguments);
    // The shown top-level windows no window manager frames (a menu's list, a tooltip).
    std::vector<Window> ShownPopups();
    // The first window of that name (a window of the plug-in's own: "Tutorial Editor"); 0 when none.
    Window FindWindow(const std::string& inName);
    // The host's windows (the top-level window and the windows right below it, the plug-in's
    // parent) are watched for keys sent to them.
    void WatchHostKeys(Window inWindow);
    // The keys sent to the watched windows since (X key symbols).
    std::vector<unsigned long> TakeSentKeys();
    // Whether the keyboard is with a window inside the host's top-level window, below it (the
    // plug-in's window, as a click in one of its text fields makes it).
    bool KeyboardInside(Window inWindow);
    // A click of the first button at the point of the window (in the window's coordinates).
    bool Click(Window inWindow, int inX, int inY);
    // A click at the point of the window that opens a pop-up (a menu's or a choice's list): the
    // pop-up once it shows, 0 when none did within the wait.
    Window ClickForPopup(Window inWindow, int inX, int inY);
    // Asks the window to close (WM_DELETE_WINDOW, as a user's close does) and waits for the host
    // to end: its exit status, -1 when it did not end normally or in time.
    int CloseAndWait(Window inWindow);
    // Asks the window to close without waiting for the host.
    void AskToClose(Window inWindow);
    // Destroys the window from outside the host (as a window manager or a crashing frame can) and
    // waits for the host to end, as CloseAndWait.
    int DestroyAndWait(Window inWindow);
    // The plug-in's own window inside the host's top-level window (0 when none shows).
    Window FindEditorWindow(Window inWindow);
    // Gives the keyboard to a window of the test's own, then to the window, waiting each time for
    // the server to have moved it; whether it did.
    bool GiveKeyboardAgain(Window inWindow);
    // Waits for the host to end: its exit status, -1 when it did not end normally or in time.
    int WaitForEnd();
    bool IsRunning() { return mHost.IsRunning(); }
    // What the host wrote.
    std::string Output() const;
    const std::string& GetDisplayName() const { return mServer.GetDisplayName(); }
    // The host's user data folder (XDG_DATA_HOME): where the plug-in keeps presets and playlists.
    std::string GetDataFolder() const { return mFolder + "/data"; }

private:
    Corvane::Test::XvfbServer mServer;
    RunningProgram mWindowManager;
    RunningProgram mHost;
    // The host's top-level windows once as many are ready (empty when they were not within the
    // wait).
    std::vector<Window> WaitForEditors(size_t inCount, const std::function<bool(Window)>& inReady);
    // The work area of the options: announced without a window manager, left by a dock with one
    // (before it starts); then the wait for the announcement.
    void LeaveWorkArea(bool inWindowManager, int inScreenWidth, int inScreenHeight, juce::Rectangle<int> inArea);
    bool WaitForWorkArea(juce::Rectangle<int> inArea);
    // Creates (once) and shows the test's own window that takes the keyboard from the host's.
    Window KeyboardWindow();
    // Gives the keyboard to the window and waits for the server to have moved it; whether it did.
    bool GiveKeyboard(Window inWindow);

    Display* mDisplay = nullptr;
    Window mKeyboardWindow = 0;
    std::string mFolder;
    bool mOwnsFolder = true;
};

} // namespace ProductTest
