/*
 * Runs the SDK's editor host on a display started for it and lets a test look at and operate the
 * host's windows from outside, over an X connection of the test's own. Start brings up the
 * display, that connection, the window manager if wanted and then the host, and the methods that
 * look at windows need the connection it opened. Windows are found by polling, since the host
 * creates and paints them in its own time. Input goes through xdotool or direct X requests, and
 * the host's end is read from its process. Home, settings and logs lie in one folder, which is
 * removed at the end unless the caller gave it.
 */
#include "SdkEditorHost.h"

#include "ProductBundle.h"

#include "tests/common/WaitFor.h"
#include "tests/uitest/KeyboardFocus.h"
#include "tests/uitest/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace ProductTest
{

using namespace std::chrono_literals;
using Corvane::Test::HasWindowManager;

namespace
{

// Every window named so, walking down from the window.
void FindAllNamed(Display* inDisplay, Window inFrom, const char* inName, std::vector<Window>& ioFound)
{
    char* name = nullptr;
    if (XFetchName(inDisplay, inFrom, &name) != 0 && name != nullptr)
    {
        // Compared through a copy, so that the name can be freed before either way out.
        const bool found = std::string(name) == inName;
        XFree(name);
        if (found)
        {
            // The search does not go below a match, so a window nested in another of the same name
            // is not counted a second time.
            ioFound.push_back(inFrom);
            return;
        }
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // The query also fails when the window went away during the walk; that branch then adds
    // nothing.
    if (XQueryTree(inDisplay, inFrom, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned i = 0; i < count; ++i)
        FindAllNamed(inDisplay, children[i], inName, ioFound);
    if (children != nullptr)
        XFree(children);
}

// Viewable means mapped with all its ancestors mapped too, so a mapped window inside a hidden one
// does not count. A window of 0 or one already gone counts as not shown.
bool IsShown(Display* inDisplay, Window inWindow)
{
    XWindowAttributes attributes{};
    return inWindow != 0 && XGetWindowAttributes(inDisplay, inWindow, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Whether a window the given number of levels below the window is shown: the host's window
// holds a frame of its own, which holds the plug-in's window.
bool ShowsWindowBelow(Display* inDisplay, Window inWindow, int inLevels)
{
    // Only windows exactly this deep are tested: with 2 levels, the children of the window's
    // children. Those in between need no test, as a viewable window has viewable ancestors.
    if (inLevels == 0)
        return IsShown(inDisplay, inWindow);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(inDisplay, inWindow, &root, &parent, &children, &count) == 0)
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i)
        shown = ShowsWindowBelow(inDisplay, children[i], inLevels - 1);
    if (children != nullptr)
        XFree(children);
    return shown;
}

// Errors of the test's own connection (a window gone between a look-up and a read) are no
// failure: the wait looks again.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

} // namespace

// Clients go before what they depend on: the host, the window manager, the test's connection, and
// the display server last. Xlib ends the whole process by default when its server goes away under
// an open connection.
SdkEditorHost::~SdkEditorHost()
{
    mHost.Stop();
    mWindowManager.Stop();
    if (mDisplay != nullptr)
        XCloseDisplay(mDisplay);
    mServer.Stop();
    // A folder the caller passed in stays, so its contents can be used by a later host.
    if (!mFolder.empty() && mOwnsFolder)
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
}

std::string SdkEditorHost::FindTool()
{
    // A variable that is set but empty counts as unset and leaves the built-in folder in place.
    const char* tools = std::getenv("LUMO_VALIDATOR_TOOLS");
    const std::string folder = tools != nullptr && *tools != '\0' ? std::string(tools) : std::string(LUMO_SHARED_TOOLS);
    const std::string tool = folder + "/vst3-editorhost";
    return ::access(tool.c_str(), X_OK) == 0 ? tool : std::string();
}

// An empty result means the tests can run; otherwise it is the text to skip them with.
std::string SdkEditorHost::SkipReason()
{
#ifdef LUMO_SANITIZED_BUILD
    return "a sanitized module loads only into a host that brings the sanitizer runtime";
#else
    if (FindTool().empty())
        return "the VST3 SDK's editor host (vst3-editorhost) is not in ../shared/tools beside the checkout nor in "
               "LUMO_VALIDATOR_TOOLS";
    return {};
#endif
}

// On failure it returns at once and leaves what already runs to the destructor. Success means that
// the host's process was started, not that its window is there: callers wait for that separately.
bool SdkEditorHost::Start(bool inWindowManager, int inScreenWidth, int inScreenHeight, std::string& outError,
                          const Options& inOptions)
{
    const std::string tool = FindTool();
    if (tool.empty())
    {
        outError = "no vst3-editorhost";
        return false;
    }
    if (!mServer.Start(inScreenWidth, inScreenHeight, outError))
        return false;
    // The handler is process-wide. Xlib's default one would end the test program on the first
    // error, such as a request for a window that has just closed.
    XSetErrorHandler(IgnoreXError);
    mDisplay = XOpenDisplay(mServer.GetDisplayName().c_str());
    if (mDisplay == nullptr)
    {
        outError = "cannot connect to " + mServer.GetDisplayName();
        return false;
    }
    // The folder's name joins the process id and the display's name without its first character,
    // so display :7 in process 1234 gives lumo-sdk-editor-host-1234-7. Two hosts on different
    // displays in one test process thus keep apart.
    mOwnsFolder = inOptions.mUserFolder.empty();
    mFolder = mOwnsFolder ? (std::filesystem::temp_directory_path() /
                             ("lumo-sdk-editor-host-" + std::to_string(::getpid()) + "-" + mServer.GetDisplayName().substr(1)))
                                .string()
                          : inOptions.mUserFolder;
    std::filesystem::create_directories(mFolder);
    // Home, data and configuration all point into the folder, so neither program reads or changes
    // the settings of the user running the tests.
    const std::vector<std::string> environment{"DISPLAY=" + mServer.GetDisplayName(), "XDG_DATA_HOME=" + mFolder + "/data",
                                               "XDG_CONFIG_HOME=" + mFolder + "/config", "HOME=" + mFolder};
    if (!inOptions.mWorkArea.isEmpty())
        LeaveWorkArea(inWindowManager, inScreenWidth, inScreenHeight, inOptions.mWorkArea);
    if (inWindowManager)
    {
        const std::string openbox = "/usr/bin/openbox";
        if (::access(openbox.c_str(), X_OK) != 0)
        {
            outError = "no " + openbox + " (scripts/setup installs it)";
            return false;
        }
        // The wait also ends when the window manager's process does, so a failed start costs no 30
        // s. Its presence is then checked once more, as the wait alone does not tell which of the
        // two happened.
        if (!mWindowManager.Start({openbox}, environment, mFolder + "/openbox.log") ||
            !Corvane::Test::WaitFor([&] { return HasWindowManager(mDisplay) || !mWindowManager.IsRunning(); }, 30s) ||
            !HasWindowManager(mDisplay))
        {
            outError = "openbox did not start";
            return false;
        }
    }
    // Waited for before the host starts, so that the host finds the work area in place when it
    // first asks for it.
    if (!inOptions.mWorkArea.isEmpty() && !WaitForWorkArea(inOptions.mWorkArea))
    {
        outError = "the work area was not announced";
        return false;
    }
    // The order is the tool, the extra options, then the bundle to load as the last argument.
    std::vector<std::string> arguments{tool};
    arguments.insert(arguments.end(), inOptions.mArguments.begin(), inOptions.mArguments.end());
    arguments.push_back(inOptions.mBundle.empty() ? ProductBundle() : inOptions.mBundle);
    if (!mHost.Start(arguments, environment, mFolder + "/host.log"))
    {
        outError = "cannot start " + tool;
        return false;
    }
    return true;
}

void SdkEditorHost::LeaveWorkArea(bool inWindowManager, int inScreenWidth, int inScreenHeight, juce::Rectangle<int> inArea)
{
    const Window root = DefaultRootWindow(mDisplay);
    if (!inWindowManager)
    {
        // Xlib takes items of format 32 as an array of long, even where a long has 64 bits; an
        // array of int would be read wrongly. The four values are x, y, width and height.
        const long area[] = {inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight()};
        const long desktop = 0;
        XChangeProperty(mDisplay, root, XInternAtom(mDisplay, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
        // The work area is listed per desktop, so the current desktop is set as well: number 0,
        // the one entry written above.
        XChangeProperty(mDisplay, root, XInternAtom(mDisplay, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&desktop), 1);
        XSync(mDisplay, False);
        return;
    }
    // A dock along the screen's lower edge, as a desktop's panel: the window manager leaves the
    // rest as the work area. Shown before the window manager starts, which then takes it among the
    // windows it finds (one mapped while it starts may escape it).
    const int dockHeight = inScreenHeight - inArea.getBottom();
    // On a screen of 1280 by 800 with a work area of 1280 by 760 from the top left, the dock is 40
    // high and starts at y 760. Only the lower edge is reserved, so with a window manager the area
    // asked for has to start at the top left and span the screen's width.
    const Window dock = XCreateSimpleWindow(mDisplay, root, 0, inArea.getBottom(), unsigned(inScreenWidth),
                                            unsigned(dockHeight), 0, 0, 0);
    const Atom dockType = XInternAtom(mDisplay, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(mDisplay, dock, XInternAtom(mDisplay, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dockType), 1);
    // left, right, top, bottom, then the start and end of each along its edge.
    const long strut[] = {0, 0, 0, dockHeight, 0, 0, 0, 0, 0, 0, 0, inScreenWidth - 1};
    // For that screen the strut reserves 40 at the bottom, from x 0 to 1279; the end is inclusive,
    // hence the width less one.
    XChangeProperty(mDisplay, dock, XInternAtom(mDisplay, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XMapWindow(mDisplay, dock);
    // The server has handled the mapping when this returns, so the dock is there before the window
    // manager is started.
    XSync(mDisplay, False);
}

bool SdkEditorHost::WaitForWorkArea(juce::Rectangle<int> inArea)
{
    const Window root = DefaultRootWindow(mDisplay);
    const Atom workArea = XInternAtom(mDisplay, "_NET_WORKAREA", False);
    // Polled because the window manager publishes the property some time after it starts. The
    // match is exact, in all four values.
    return Corvane::Test::WaitFor(
        [&] {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* data = nullptr;
            bool announced = false;
            // Reads just the first four items, which are the first desktop's area when there are
            // several. A property not set yet gives no items and counts as not announced.
            if (XGetWindowProperty(mDisplay, root, workArea, 0, 4, False, XA_CARDINAL, &type, &format, &items, &left,
                                   &data) == Success &&
                items == 4 && data != nullptr)
            {
                // Items of format 32 come back as longs too, matching how they are written.
                const long* values = reinterpret_cast<const long*>(data);
                announced = juce::Rectangle<int>(int(values[0]), int(values[1]), int(values[2]), int(values[3])) == inArea;
            }
            if (data != nullptr)
                XFree(data);
            return announced;
        },
        30s);
}

Window SdkEditorHost::WaitForPaintedEditor()
{
    const std::vector<Window> editors = WaitForPaintedEditors(1);
    return editors.empty() ? 0 : editors.front();
}

bool SdkEditorHost::IsPainted(Window inWindow)
{
    // The picture is taken only once the plug-in's own window is up, two levels down. Otherwise a
    // frame drawn by the host alone could pass as painted.
    if (inWindow == 0 || !ShowsWindowBelow(mDisplay, inWindow, 2))
        return false;
    const juce::Image picture = Capture(inWindow);
    if (!picture.isValid())
        return false;
    // Painted: more than one colour (the panel's displays move, so it never stays still).
    const juce::Colour first = picture.getPixelAt(0, 0);
    // Every seventh pixel in both directions is compared with the top left one: a picture of 380
    // by 100 takes at most 55 by 15, so 825 looks. Detail that falls between the samples is not
    // seen.
    for (int y = 0; y < picture.getHeight(); y += 7)
        for (int x = 0; x < picture.getWidth(); x += 7)
            if (picture.getPixelAt(x, y) != first)
                return true;
    return false;
}

std::vector<Window> SdkEditorHost::WaitForPaintedEditors(size_t inCount)
{
    return WaitForEditors(inCount, [this](Window inEditor) { return IsPainted(inEditor); });
}

std::vector<Window> SdkEditorHost::WaitForShownEditors(size_t inCount)
{
    return WaitForEditors(inCount, [this](Window inEditor) { return ShowsWindowBelow(mDisplay, inEditor, 2); });
}

// The count is a minimum: when more editors are open than asked for, the wait goes on until each
// of them is ready.
std::vector<Window> SdkEditorHost::WaitForEditors(size_t inCount, const std::function<bool(Window)>& inReady)
{
    std::vector<Window> editors;
    Corvane::Test::WaitFor(
        [&] {
            // A host that has ended will show nothing more, so the wait stops here; the check
            // after it then empties the list.
            if (!mHost.IsRunning())
                return true;
            // Collected afresh on each try, so windows closed since the last one drop out and none
            // is listed twice.
            editors.clear();
            FindAllNamed(mDisplay, DefaultRootWindow(mDisplay), "Editor", editors);
            if (editors.size() < inCount)
                return false;
            return std::all_of(editors.begin(), editors.end(), inReady);
        },
        60s);
    if (!mHost.IsRunning() || editors.size() < inCount)
        editors.clear();
    return editors;
}

juce::Rectangle<int> SdkEditorHost::GetWindowBounds(Window inWindow)
{
    XWindowAttributes attributes{};
    if (inWindow == 0 || XGetWindowAttributes(mDisplay, inWindow, &attributes) == 0)
        return {};
    Window child = 0;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's origin to the root gives screen coordinates, as the pointer
    // moves need.
    XTranslateCoordinates(mDisplay, inWindow, DefaultRootWindow(mDisplay), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

// The area is in the window's own coordinates; an empty one means the whole window. It is clipped,
// as a read beyond the edge would fail: in a window of 400 by 300, an area of 100 by 100 at 350,
// 250 becomes 50 by 50. The image is invalid when nothing is left or the read fails.
juce::Image SdkEditorHost::Capture(Window inWindow, juce::Rectangle<int> inArea)
{
    const juce::Rectangle<int> whole = GetWindowBounds(inWindow).withZeroOrigin();
    const juce::Rectangle<int> bounds = inArea.isEmpty() ? whole : whole.getIntersection(inArea);
    if (bounds.isEmpty())
        return {};
    XImage* image = XGetImage(mDisplay, inWindow, bounds.getX(), bounds.getY(), unsigned(bounds.getWidth()),
                              unsigned(bounds.getHeight()), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    juce::Image picture(juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);
    {
        juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        // A pixel is read as red, green and blue in its low 24 bits and made opaque: 0x102030
        // becomes 0xff102030.
        for (int y = 0; y < bounds.getHeight(); ++y)
            for (int x = 0; x < bounds.getWidth(); ++x)
                pixels.setPixelColour(x, y, juce::Colour(uint32_t(XGetPixel(image, x, y)) | 0xff000000u));
    }
    XDestroyImage(image);
    return picture;
}

// Waits for xdotool to end and tells only whether it exited with 0; what it printed is dropped.
bool SdkEditorHost::XdoTool(const std::vector<std::string>& inArguments)
{
    std::vector<std::string> arguments{"/usr/bin/xdotool"};
    arguments.insert(arguments.end(), inArguments.begin(), inArguments.end());
    std::string output;
    return RunProgram(arguments, {"DISPLAY=" + mServer.GetDisplayName()}, output) == 0;
}

// Pop-ups are told by override-redirect, the flag of windows that a window manager leaves alone.
// Such windows are not put into a frame, so looking at the root's direct children is enough.
std::vector<Window> SdkEditorHost::ShownPopups()
{
    std::vector<Window> popups;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(mDisplay, DefaultRootWindow(mDisplay), &root, &parent, &children, &count) == 0)
        return popups;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(mDisplay, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            attributes.override_redirect)
            popups.push_back(children[i]);
    }
    if (children != nullptr)
        XFree(children);
    return popups;
}

// The name is put into a regular expression anchored at both ends, so characters special to one
// act as such. The result is 0 when no visible window matches.
Window SdkEditorHost::FindWindow(const std::string& inName)
{
    // The toolkit names its windows in _NET_WM_NAME, which xdotool reads.
    std::string output;
    if (RunProgram({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + inName + "$"},
                   {"DISPLAY=" + mServer.GetDisplayName()}, output) != 0)
        return 0;
    // One id is printed per line and the conversion stops at the line's end, so the first match is
    // taken.
    return Window(std::strtoul(output.c_str(), nullptr, 10));
}

// Selects key presses on the window and its direct children for the test's connection; what the
// host itself selected there is unaffected. Call it before the keys are typed, as TakeSentKeys
// sees only events that were selected when they were sent.
void SdkEditorHost::WatchHostKeys(Window inWindow)
{
    XSelectInput(mDisplay, inWindow, KeyPressMask);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(mDisplay, inWindow, &root, &parent, &children, &count) != 0)
        for (unsigned i = 0; i < count; ++i)
            XSelectInput(mDisplay, children[i], KeyPressMask);
    if (children != nullptr)
        XFree(children);
    XSync(mDisplay, False);
}

std::vector<unsigned long> SdkEditorHost::TakeSentKeys()
{
    std::vector<unsigned long> keys;
    // Takes what has arrived without waiting for more. Events of other kinds are dropped on the
    // way, and a second call gives only keys that came after the first.
    while (XPending(mDisplay) > 0)
    {
        XEvent event{};
        XNextEvent(mDisplay, &event);
        // Only keys sent by a client: the server's own (xdotool's) go to the window with the focus.
        if (event.type == KeyPress && event.xkey.send_event)
            keys.push_back(XLookupKeysym(&event.xkey, 0));
    }
    return keys;
}

bool SdkEditorHost::KeyboardInside(Window inWindow)
{
    return Corvane::Test::KeyboardFocusBelow(mDisplay, inWindow);
}

// The position is relative to the window: 10, 20 in a window at 100, 50 clicks at 110, 70 on the
// screen. True means that xdotool did its part, not that the window took the click.
bool SdkEditorHost::Click(Window inWindow, int inX, int inY)
{
    const juce::Rectangle<int> bounds = GetWindowBounds(inWindow);
    return XdoTool({"mousemove", std::to_string(bounds.getX() + inX), std::to_string(bounds.getY() + inY), "click", "1"});
}

Window SdkEditorHost::ClickForPopup(Window inWindow, int inX, int inY)
{
    // Pop-ups already open are remembered, so only one that appears after the click counts.
    const std::vector<Window> before = ShownPopups();
    Window popup = 0;
    // Clicked again only after a long wait without it (a window just shown may miss a click): a
    // click taken late on a loaded machine and followed by another closed the pop-up it opened.
    Corvane::Test::WaitFor(
        [&] {
            Click(inWindow, inX, inY);
            return Corvane::Test::WaitFor(
                [&] {
                    for (const Window shown : ShownPopups())
                        if (std::find(before.begin(), before.end(), shown) == before.end())
                            popup = shown;
                    return popup != 0;
                },
                10s);
        },
        30s);
    return popup;
}

int SdkEditorHost::CloseAndWait(Window inWindow)
{
    AskToClose(inWindow);
    // Waits on the process rather than the window, since the exit status exists only once it has
    // ended. A host still running after 60 s gives -1, as does one ended by a signal.
    if (!Corvane::Test::WaitFor([&] { return !mHost.IsRunning(); }, 60s))
        return -1;
    return mHost.GetExitStatus();
}

int SdkEditorHost::DestroyAndWait(Window inWindow)
{
    // The keyboard goes to a window of the test's own first. The SDK's host reads the focus leaving
    // its window after it has let go of the window and of its display (it lets go at the unmap,
    // and the focus leaves a window as it unmaps): it then sends on a null display and crashes, a
    // fault of its own that says nothing of the plug-in's.
    GiveKeyboard(KeyboardWindow());
    // Destroyed from the test's connection, so unlike AskToClose the host gets no request it could
    // answer first.
    XDestroyWindow(mDisplay, inWindow);
    XSync(mDisplay, False);
    return WaitForEnd();
}

int SdkEditorHost::WaitForEnd()
{
    if (!Corvane::Test::WaitFor([&] { return !mHost.IsRunning(); }, 60s))
        return -1;
    return mHost.GetExitStatus();
}

Window SdkEditorHost::KeyboardWindow()
{
    // Made on first use and kept for later calls; it goes when the display connection is closed.
    if (mKeyboardWindow == 0)
    {
        mKeyboardWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 8, 8, 0, 0, 0);
        XMapWindow(mDisplay, mKeyboardWindow);
        XSync(mDisplay, False);
    }
    return mKeyboardWindow;
}

bool SdkEditorHost::GiveKeyboard(Window inWindow)
{
    return Corvane::Test::WaitFor(
        [&] {
            // Focus can be given only to a viewable window; the server refuses others with an
            // error. It is asked for again on each try, as the window may be shown late or another
            // client may take the focus back.
            if (IsShown(mDisplay, inWindow))
                XSetInputFocus(mDisplay, inWindow, RevertToPointerRoot, CurrentTime);
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(mDisplay, &focus, &revert);
            return focus == inWindow;
        },
        30s);
}

bool SdkEditorHost::GiveKeyboardAgain(Window inWindow)
{
    // Giving the focus to a window that already has it changes nothing. The detour makes it leave
    // and return, so the window sees it arrive anew.
    return GiveKeyboard(KeyboardWindow()) && GiveKeyboard(inWindow);
}

Window SdkEditorHost::FindEditorWindow(Window inWindow)
{
    // The host's window holds its frame for the plug-in, which holds the plug-in's window.
    Window found = 0;
    Window root = 0, parent = 0;
    Window* frames = nullptr;
    unsigned frameCount = 0;
    if (XQueryTree(mDisplay, inWindow, &root, &parent, &frames, &frameCount) == 0)
        return 0;
    // The first shown window at the second level is taken, and both loops stop there. A frame that
    // vanished in the meantime is passed over.
    for (unsigned i = 0; i < frameCount && found == 0; ++i)
    {
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(mDisplay, frames[i], &root, &parent, &children, &count) != 0)
            for (unsigned k = 0; k < count && found == 0; ++k)
                if (IsShown(mDisplay, children[k]))
                    found = children[k];
        if (children != nullptr)
            XFree(children);
    }
    if (frames != nullptr)
        XFree(frames);
    return found;
}

void SdkEditorHost::AskToClose(Window inWindow)
{
    // The same message a window manager sends for a click on the close button. It is a request:
    // the host decides what to do and closes the window itself.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = inWindow;
    event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(mDisplay, inWindow, False, NoEventMask, &event);
    XSync(mDisplay, False);
}

// Can be called while the host runs and then gives what it has written so far, stdout and stderr
// together.
std::string SdkEditorHost::Output() const
{
    std::ifstream file(mFolder + "/host.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace ProductTest
