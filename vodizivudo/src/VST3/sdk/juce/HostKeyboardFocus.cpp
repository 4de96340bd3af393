#include "vodizivudo/src/VST3/sdk/juce/HostKeyboardFocus.h"

// The toolkit's display connection (its X window system and X11 functions: the library asks for
// them with JUCE_GUI_BASICS_INCLUDE_XHEADERS, sdk/CMakeLists.txt).
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#include <vector>

namespace Corvane::VodizivUdo {

namespace {
// The window's parent, 0 at the root or on an error.
::Window ParentOf(::Display* inDisplay, ::Window inWindow, ::Window& outRoot)
{
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    auto* x11 = juce::X11Symbols::getInstance();
    if (x11->xQueryTree(inDisplay, inWindow, &outRoot, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        x11->xFree(children);
    return parent;
}

bool HasWmState(::Display* inDisplay, ::Window inWindow)
{
    const ::Atom wmState = juce::XWindowSystemUtilities::Atoms::getIfExists(inDisplay, "WM_STATE");
    if (wmState == None)
        return false;
    const juce::XWindowSystemUtilities::GetXProperty property(inDisplay, inWindow, wmState, 0, 1, false, wmState);
    return property.success && property.actualFormat == 32 && property.numItems > 0;
}

// The toolkit's display connection, the window of the handle and the window with the keyboard
// focus (None, or PointerRoot); false without a connection or a window. The caller holds the
// display's lock.
bool LookAtFocus(void* inPluginWindow, ::Display*& outDisplay, ::Window& outOwn, ::Window& outFocused)
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    outDisplay = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    outOwn = ::Window(reinterpret_cast<uintptr_t>(inPluginWindow));
    if (outDisplay == nullptr || outOwn == 0)
        return false;
    int revert = 0;
    juce::X11Symbols::getInstance()->xGetInputFocus(outDisplay, &outFocused, &revert);
    return true;
}

void GiveKeyboardTo(::Display* inDisplay, ::Window inWindow)
{
    auto* x11 = juce::X11Symbols::getInstance();
    x11->xSetInputFocus(inDisplay, inWindow, RevertToParent, CurrentTime);
    x11->xFlush(inDisplay);
}
} // namespace

void GiveKeyboardToHostWindow(void* inPluginWindow)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Display* display = nullptr;
    ::Window own = 0, focused = 0;
    if (!LookAtFocus(inPluginWindow, display, own, focused))
        return;
    // Whether the focus lies in the plug-in's window: the window itself or below it.
    ::Window root = 0;
    bool ours = false;
    for (::Window w = focused; w != None && w != PointerRoot && !ours; w = ParentOf(display, w, root))
        ours = w == own;
    if (!ours)
        return;
    ::Window target = 0, topmost = 0;
    for (::Window w = ParentOf(display, own, root); w != 0 && w != root; w = ParentOf(display, w, root))
    {
        topmost = w;
        if (HasWmState(display, w))
            target = w;
    }
    if (target == 0)
        target = topmost;
    if (target != 0)
        GiveKeyboardTo(display, target);
}

void TakeKeyboardFromHostWindow(void* inPluginWindow)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Display* display = nullptr;
    ::Window own = 0, focused = 0;
    if (!LookAtFocus(inPluginWindow, display, own, focused) || focused == None || focused == PointerRoot)
        return;
    ::Window root = 0;
    bool ancestor = false;
    for (::Window w = ParentOf(display, own, root); w != 0 && w != root && !ancestor; w = ParentOf(display, w, root))
        ancestor = w == focused;
    if (ancestor)
        GiveKeyboardTo(display, own);
}

namespace {
// Xlib's look through its queue, which the toolkit's table of functions leaves out; Xlib is loaded
// by the toolkit once it has a display connection.
using CheckIfEventFunction = Bool (*)(::Display*, XEvent*, Bool (*)(::Display*, XEvent*, XPointer), XPointer);
CheckIfEventFunction CheckIfEvent()
{
    static const CheckIfEventFunction function = [] {
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        return library != nullptr ? reinterpret_cast<CheckIfEventFunction>(dlsym(library, "XCheckIfEvent")) : nullptr;
    }();
    return function;
}

// The toolkit's window of an event's window, 0 when none of them.
::Window ToolkitWindow(::Window inWindow)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (::Window(reinterpret_cast<uintptr_t>(juce::ComponentPeer::getPeer(i)->getNativeHandle())) == inWindow)
            return inWindow;
    return 0;
}

// Looks at every queued event and takes none: the first button press on a toolkit window.
Bool FindClick(::Display*, XEvent* inEvent, XPointer inClicked)
{
    auto& clicked = *reinterpret_cast<::Window*>(inClicked);
    if (clicked == 0 && inEvent->type == ButtonPress)
        clicked = ToolkitWindow(inEvent->xbutton.window);
    return False;
}

using NextEventFunction = int (*)(::Display*, XEvent*);
NextEventFunction gToolkitNextEvent = nullptr;   // message thread only
// The table of the toolkit's functions the watch went into: other watches of the same function
// wrap it in turn, so the function in the table is not the watch's own.
const juce::X11Symbols* gWatchedTable = nullptr;
// The toolkit window the pointer was in when another client (a window manager) grabbed a press
// made there, until the grab ends; 0 otherwise. Message thread only.
::Window gGrabbedPress = 0;

// Every event the toolkit takes from the queue, before it handles it (under its display lock, on
// the message thread). A window manager gives the keyboard to the host's top-level window for a
// click on an embedded window: it grabs the press, gives the keyboard, and only then lets the
// press through, so the focus change comes first and the click after it (a while after it on a
// loaded machine, when the click is not queued yet). The grab reaches the toolkit's window before
// either, as the pointer leaving it for the grab: a focus change during such a grab, or with a
// click queued behind it, is one the click caused.
int NextEventWatched(::Display* inDisplay, XEvent* outEvent)
{
    const int result = gToolkitNextEvent(inDisplay, outEvent);
    ::Window clicked = 0;
    switch (outEvent->type)
    {
    case ButtonPress:
        gGrabbedPress = 0;
        clicked = ToolkitWindow(outEvent->xbutton.window);
        break;
    case LeaveNotify:
        gGrabbedPress = outEvent->xcrossing.mode == NotifyGrab ? ToolkitWindow(outEvent->xcrossing.window) : 0;
        break;
    case EnterNotify:
        if (outEvent->xcrossing.mode == NotifyUngrab)
            gGrabbedPress = 0;
        break;
    case FocusOut:
    case FocusIn:
        clicked = gGrabbedPress;
        if (clicked == 0)
            if (const CheckIfEventFunction checkIfEvent = CheckIfEvent())
            {
                XEvent queued;
                checkIfEvent(inDisplay, &queued, &FindClick, reinterpret_cast<XPointer>(&clicked));
            }
        break;
    default:
        break;
    }
    if (clicked != 0)
        TakeKeyboardFromHostWindow(reinterpret_cast<void*>(uintptr_t(clicked)));
    return result;
}
} // namespace

void WatchClicksForKeyboard()
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;
    juce::X11Symbols* symbols = juce::X11Symbols::getInstance();
    if (gWatchedTable == symbols)
        return;
    gWatchedTable = symbols;
    gToolkitNextEvent = symbols->xNextEvent;
    symbols->xNextEvent = &NextEventWatched;
}

namespace {
// The X key symbol of a toolkit key code: the toolkit gives a cursor or editing key its symbol's
// low byte with its extended flag, any other key its character or its symbol.
KeySym KeySymOf(int inKeyCode)
{
    constexpr int kExtended = 0x10000000;
    if ((inKeyCode & kExtended) != 0)
        return KeySym(0xff00 | (inKeyCode & 0xff));
    return inKeyCode > 0 && inKeyCode < 0x10000 ? KeySym(inKeyCode) : NoSymbol;
}
} // namespace

bool PassKeyToHostWindow(void* inPluginWindow, int inKeyCode, int inModifierFlags)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    const ::Window own = ::Window(reinterpret_cast<uintptr_t>(inPluginWindow));
    const KeySym symbol = KeySymOf(inKeyCode);
    if (display == nullptr || own == 0 || symbol == NoSymbol)
        return false;
    auto* x11 = juce::X11Symbols::getInstance();
    ::Window root = 0;
    const ::Window host = ParentOf(display, own, root);
    const KeyCode code = x11->xKeysymToKeycode(display, symbol);
    if (host == 0 || host == root || code == 0)
        return false;
    // A window of the toolkit's own (a panel inside this process's window) would hand it back.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (::Window(reinterpret_cast<uintptr_t>(juce::ComponentPeer::getPeer(i)->getNativeHandle())) == host)
            return false;
    const juce::ModifierKeys modifiers(inModifierFlags);
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = host;
    event.xkey.root = root;
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = code;
    event.xkey.state = (modifiers.isShiftDown() ? ShiftMask : 0u) | (modifiers.isCtrlDown() ? ControlMask : 0u) |
                       (modifiers.isAltDown() ? Mod1Mask : 0u);
    // X's event types (its names clash with the toolkit's, which leaves them out).
    constexpr int kPress = 2, kRelease = 3;
    for (const int type : {kPress, kRelease})
    {
        event.xkey.type = type;
        x11->xSendEvent(display, host, True, type == kPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    x11->xFlush(display);
    return true;
}

} // namespace Corvane::VodizivUdo
