#include "vodizivudo/src/VST3/sdk/juce/HostWindowLoss.h"

// The toolkit's display connection (its X window system and X11 functions: the library asks for
// them with JUCE_GUI_BASICS_INCLUDE_XHEADERS, sdk/CMakeLists.txt).
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace Corvane::VodizivUdo {

namespace {

struct WatchedOwner
{
    const void* mOwner;
    unsigned long mWindow;
    unsigned long mParent;
    std::function<void()> mGone;
};

std::mutex gWatchMutex;
std::vector<WatchedOwner> gOwners;       // guarded by gWatchMutex
std::vector<unsigned long> gGoneWindows; // guarded by gWatchMutex
// Whether any watched window is gone: the toolkit's requests look no further while none is.
std::atomic<bool> gAnyGone{false};
std::atomic<int> gTakenErrors{0};

::Display* ToolkitDisplay()
{
    juce::XWindowSystem* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

bool IsWatchedLocked(unsigned long inWindow)
{
    return std::any_of(gOwners.begin(), gOwners.end(), [inWindow](const WatchedOwner& inEntry) {
        return inEntry.mWindow == inWindow || inEntry.mParent == inWindow;
    });
}

// The owners of the window hear of it once, from the message loop: the event or the error that
// told of it came from inside the toolkit's or Xlib's calls.
void NoteGone(unsigned long inWindow)
{
    std::vector<const void*> owners;
    {
        const std::lock_guard<std::mutex> lock(gWatchMutex);
        if (!IsWatchedLocked(inWindow) ||
            std::find(gGoneWindows.begin(), gGoneWindows.end(), inWindow) != gGoneWindows.end())
            return;
        gGoneWindows.push_back(inWindow);
        gAnyGone.store(true);
        for (const WatchedOwner& entry : gOwners)
            if (entry.mWindow == inWindow || entry.mParent == inWindow)
                owners.push_back(entry.mOwner);
    }
    for (const void* owner : owners)
        juce::MessageManager::callAsync([owner] {
            std::function<void()> gone;
            {
                const std::lock_guard<std::mutex> lock(gWatchMutex);
                const auto entry = std::find_if(gOwners.begin(), gOwners.end(),
                                                [owner](const WatchedOwner& inEntry) { return inEntry.mOwner == owner; });
                if (entry == gOwners.end() || !entry->mGone)
                    return;
                gone = std::move(entry->mGone);
                entry->mGone = nullptr;
            }
            gone();
        });
}

// The toolkit's requests naming a window it no longer has answer as the server would for a window
// that does not exist, without being sent: R is the answer (void, or the failure value).
template <auto Member, typename Function, long Failure = 0>
struct Gate;

template <auto Member, typename R, typename W, typename... A, long Failure>
struct Gate<Member, R (*)(::Display*, W, A...), Failure>
{
    static inline R (*sOriginal)(::Display*, W, A...) = nullptr;

    static R Call(::Display* inDisplay, W inWindow, A... inArguments)
    {
        if (gAnyGone.load() && IsEditorWindowGone((unsigned long)inWindow))
        {
            if constexpr (std::is_void_v<R>)
                return;
            else if constexpr (std::is_pointer_v<R>)
                return nullptr;
            else
                return R(Failure);
        }
        return sOriginal(inDisplay, inWindow, inArguments...);
    }

    static void Install(juce::X11Symbols& ioSymbols)
    {
        if (ioSymbols.*Member == &Call)
            return;
        sOriginal = ioSymbols.*Member;
        ioSymbols.*Member = &Call;
    }
};

template <auto Member, long Failure = 0>
void InstallGate(juce::X11Symbols& ioSymbols)
{
    Gate<Member, std::remove_reference_t<decltype(ioSymbols.*Member)>, Failure>::Install(ioSymbols);
}

using NextEvent = int (*)(::Display*, XEvent*);
std::atomic<NextEvent> gToolkitNextEvent{nullptr};
// The table of the toolkit's functions the watch went into (another watch of the same function,
// the keyboard's, may wrap it in turn).
const juce::X11Symbols* gNextEventTable = nullptr;

// Every event the toolkit reads: the destruction of a watched window is noted before the toolkit
// (which ignores it) goes on.
int NextEventWatched(::Display* inDisplay, XEvent* outEvent)
{
    const int result = gToolkitNextEvent.load()(inDisplay, outEvent);
    if (outEvent != nullptr && outEvent->type == DestroyNotify)
        NoteGone((unsigned long)outEvent->xdestroywindow.window);
    return result;
}

void InstallWatch()
{
    juce::X11Symbols* symbols = juce::X11Symbols::getInstance();
    if (gNextEventTable != symbols)
    {
        gNextEventTable = symbols;
        gToolkitNextEvent.store(symbols->xNextEvent);
        symbols->xNextEvent = &NextEventWatched;
    }
    // What the toolkit asks of its window and of the host's (its teardown among them).
    using S = juce::X11Symbols;
    InstallGate<&S::xDestroyWindow>(*symbols);
    InstallGate<&S::xGetWMHints>(*symbols);
    InstallGate<&S::xSetWMHints>(*symbols);
    InstallGate<&S::xSetWMNormalHints>(*symbols);
    InstallGate<&S::xSetClassHint>(*symbols);
    InstallGate<&S::xGetWindowProperty, BadWindow>(*symbols);
    InstallGate<&S::xChangeProperty>(*symbols);
    InstallGate<&S::xDeleteProperty>(*symbols);
    InstallGate<&S::xMapWindow>(*symbols);
    InstallGate<&S::xMapRaised>(*symbols);
    InstallGate<&S::xUnmapWindow>(*symbols);
    InstallGate<&S::xMoveResizeWindow>(*symbols);
    InstallGate<&S::xResizeWindow>(*symbols);
    InstallGate<&S::xSelectInput>(*symbols);
    InstallGate<&S::xPutImage>(*symbols);
    InstallGate<&S::xShmPutImage>(*symbols);
    InstallGate<&S::xGetWindowAttributes>(*symbols);
    InstallGate<&S::xGetGeometry>(*symbols);
    InstallGate<&S::xQueryTree>(*symbols);
    InstallGate<&S::xQueryPointer>(*symbols);
    InstallGate<&S::xTranslateCoordinates>(*symbols);
    InstallGate<&S::xSetInputFocus>(*symbols);
    InstallGate<&S::xDefineCursor>(*symbols);
    InstallGate<&S::xClearArea>(*symbols);
    InstallGate<&S::xReparentWindow>(*symbols);
    InstallGate<&S::xGetImage>(*symbols);
    InstallGate<&S::xSendEvent>(*symbols);
}

// The handler the host had when the outermost trap began; the trap's depth.
XErrorHandler gPreviousHandler = nullptr;
std::atomic<int> gTrapDepth{0};

int TrapHandler(::Display* inDisplay, XErrorEvent* inError)
{
    const bool aboutGoneWindow = gTrapDepth.load() > 0 && inDisplay == ToolkitDisplay() && inError != nullptr &&
                                 (inError->error_code == BadWindow || inError->error_code == BadDrawable);
    if (aboutGoneWindow)
    {
        bool watched = false;
        {
            const std::lock_guard<std::mutex> lock(gWatchMutex);
            watched = IsWatchedLocked((unsigned long)inError->resourceid);
        }
        if (watched)
        {
            ++gTakenErrors;
            NoteGone((unsigned long)inError->resourceid);
            return 0;
        }
    }
    return gPreviousHandler != nullptr ? gPreviousHandler(inDisplay, inError) : 0;
}

} // namespace

void WatchEditorWindows(const void* inOwner, unsigned long inWindow, unsigned long inParent,
                        std::function<void()> inGone)
{
    ::Display* display = ToolkitDisplay();
    if (display == nullptr)
        return;
    {
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        InstallWatch();
    }
    const std::lock_guard<std::mutex> lock(gWatchMutex);
    // Ids come back: a window made after one was destroyed may get its id.
    gGoneWindows.erase(std::remove_if(gGoneWindows.begin(), gGoneWindows.end(),
                                      [&](unsigned long inGoneWindow) {
                                          return inGoneWindow == inWindow || inGoneWindow == inParent;
                                      }),
                       gGoneWindows.end());
    gAnyGone.store(!gGoneWindows.empty());
    gOwners.erase(std::remove_if(gOwners.begin(), gOwners.end(),
                                 [inOwner](const WatchedOwner& inEntry) { return inEntry.mOwner == inOwner; }),
                  gOwners.end());
    gOwners.push_back({inOwner, inWindow, inParent, std::move(inGone)});
}

void ForgetEditorWindows(const void* inOwner)
{
    const std::lock_guard<std::mutex> lock(gWatchMutex);
    const auto owner = std::find_if(gOwners.begin(), gOwners.end(),
                                    [inOwner](const WatchedOwner& inEntry) { return inEntry.mOwner == inOwner; });
    if (owner == gOwners.end())
        return;
    const unsigned long window = owner->mWindow, parent = owner->mParent;
    gOwners.erase(owner);
    // The toolkit has let go of the window by now: its id means nothing more.
    gGoneWindows.erase(std::remove_if(gGoneWindows.begin(), gGoneWindows.end(),
                                      [&](unsigned long inGoneWindow) {
                                          return (inGoneWindow == window || inGoneWindow == parent) &&
                                                 !IsWatchedLocked(inGoneWindow);
                                      }),
                       gGoneWindows.end());
    gAnyGone.store(!gGoneWindows.empty());
}

bool IsEditorWindowGone(unsigned long inWindow)
{
    const std::lock_guard<std::mutex> lock(gWatchMutex);
    return std::find(gGoneWindows.begin(), gGoneWindows.end(), inWindow) != gGoneWindows.end();
}

DisplayErrorTrap::DisplayErrorTrap()
{
    if (ToolkitDisplay() == nullptr)
        return;
    mInstalled = true;
    if (gTrapDepth.fetch_add(1) > 0)
        return;
    const XErrorHandler previous = juce::X11Symbols::getInstance()->xSetErrorHandler(&TrapHandler);
    // A handler someone else left behind when it ended inside a trap is not the host's.
    if (previous != &TrapHandler)
        gPreviousHandler = previous;
}

DisplayErrorTrap::~DisplayErrorTrap()
{
    if (!mInstalled || gTrapDepth.fetch_sub(1) > 1)
        return;
    juce::X11Symbols* symbols = juce::X11Symbols::getInstance();
    const XErrorHandler current = symbols->xSetErrorHandler(gPreviousHandler);
    // One installed meanwhile (by the host, called back from inside the module) stays.
    if (current != &TrapHandler)
        symbols->xSetErrorHandler(current);
}

int DisplayErrorTrap::TakenErrors()
{
    return gTakenErrors.load();
}

} // namespace Corvane::VodizivUdo
