// Mouse, keyboard, focus and accessibility of smart components: the built-in signals of each
// event, one log line, the disabled check, then the listeners.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/AccessibilityLayer.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

// POSIX leaves this declaration to the program; OpenUrl passes it on so that the opener inherits
// the environment.
extern char** environ;

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// The event for a click made without the mouse: position (0, 0), no modifiers, zero clicks. Its
// event component and originator are null, so a listener that may receive it must test them before
// use.
juce::MouseEvent SmartComponent::SyntheticMouseEvent()
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            nullptr, nullptr, juce::Time(), {}, juce::Time(), 0, false);
}

// Gives for example "Component play (x:3,y:4)(w:80,h:20) Parent bar (w:200,h:20)"; the parent part
// is left out for a component without one.
std::string SmartComponent::Describe(int inX, int inY) const
{
    std::string text = "Component " + getName().toStdString() + " (x:" + std::to_string(inX) +
                       ",y:" + std::to_string(inY) + ")" + "(w:" + std::to_string(getWidth()) +
                       ",h:" + std::to_string(getHeight()) + ")";
    if (const juce::Component* parent = getParentComponent())
        text += " Parent " + parent->getName().toStdString() + " (w:" + std::to_string(parent->getWidth()) +
                ",h:" + std::to_string(parent->getHeight()) + ")";
    return text;
}

void SmartComponent::LogGuiEvent(const std::string& inEvent, const juce::MouseEvent& inMouse) const
{
    CLOG_INFO("gui_event", inEvent, " ", Describe(inMouse.x, inMouse.y), " on component ", getName().toStdString());
}

// JUCE's isEnabled is also false when an ancestor is disabled, so disabling a parent silences its
// children here too, unless mReactToMouseWhenDisabled is set.
bool SmartComponent::ReactsToMouse() const
{
    return isEnabled() || mReactToMouseWhenDisabled;
}

void SmartComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    // The signals and the log line come before the disabled check, so a disabled component still
    // sends them; the check holds back only the address and the listeners.
    Fire(mBuiltInSignals.mMouseDown, getName().toStdString());
    Fire(mBuiltInSignals.mMouseDownVoid);
    Fire(mBuiltInSignals.mMouseClick, 1);
    LogGuiEvent("Down", inEvent);
    if (!ReactsToMouse())
        return;
    OpenUrl();
    // A press and its release give one clicked call: here, ahead of the mouse-down call, when
    // mClickOnMouseDown is set, otherwise in mouseUp.
    if (mClickOnMouseDown)
        for (ISmartComponentListener* listener : mListeners)
            listener->onSmartComponentClicked(this, inEvent);
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentMouseDown(this, inEvent);
}

void SmartComponent::mouseUp(const juce::MouseEvent& inEvent)
{
    Fire(mBuiltInSignals.mMouseUpVoid);
    Fire(mBuiltInSignals.mMouseClick, 0);
    LogGuiEvent("Up", inEvent);
    if (!ReactsToMouse())
        return;
    if (!mClickOnMouseDown)
        for (ISmartComponentListener* listener : mListeners)
            listener->onSmartComponentClicked(this, inEvent);
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentMouseUp(this, inEvent);
}

void SmartComponent::mouseMove(const juce::MouseEvent& inEvent)
{
    LogGuiEvent("Move", inEvent);
    if (!ReactsToMouse())
        return;
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentMouseMove(this, inEvent);
}

void SmartComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    LogGuiEvent("Drag", inEvent);
    if (ReactsToMouse())
        for (ISmartComponentListener* listener : mListeners)
            listener->onSmartComponentMouseDrag(this, inEvent);
    // Sent last, so listeners have already handled the drag, and sent for disabled components too.
    // The value is relative to this component's top edge: 10 pixels above it gives -10.
    Fire(mBuiltInSignals.mComponentDraggedY, inEvent.y);
}

void SmartComponent::mouseEnter(const juce::MouseEvent& inEvent)
{
    Fire(mBuiltInSignals.mMouseHover, 1);
    LogGuiEvent("Enter", inEvent);
    // Hover has no ReactsToMouse check: listeners hear of enter and exit on a disabled component
    // as well, and the same holds for double clicks.
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentMouseEnter(this, inEvent);
}

void SmartComponent::mouseExit(const juce::MouseEvent& inEvent)
{
    Fire(mBuiltInSignals.mMouseHover, 0);
    LogGuiEvent("Exit", inEvent);
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentMouseExit(this, inEvent);
}

void SmartComponent::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    Fire(mBuiltInSignals.mMouseDoubleClickVoid);
    LogGuiEvent("Double Click", inEvent);
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentDoubleClicked(this, inEvent);
}

void SmartComponent::focusGained(FocusChangeType)
{
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentFocusGained(this);
}

void SmartComponent::focusLost(FocusChangeType)
{
    for (ISmartComponentListener* listener : mListeners)
        listener->onSmartComponentFocusLost(this);
}

void SmartComponent::OpenUrl() const
{
    // Only web addresses open, and through the desktop's opener, never a shell: a description
    // could otherwise start any program or open any local file.
    if (mUrl.empty())
        return;
    const juce::URL url(ToJuceString(mUrl));
    const juce::String scheme = url.getScheme().toLowerCase();
    if (!url.isWellFormed() || (scheme != "http" && scheme != "https"))
    {
        CLOG_WARNING("gui", "[SmartComponent] Not opening ", mUrl, ": only http and https addresses open");
        return;
    }
    // The argument true keeps the query parameters in the address.
    const std::string address = url.toString(true).toStdString();
    if (sUrlOpener)
    {
        sUrlOpener(address);
        return;
    }
    // The desktop's opener with the address as its one argument; reaped on a thread of its own.
    std::thread([address] {
        // The address is captured by copy because the detached thread can outlive this call and
        // the component. posix_spawnp needs the closing null to find the end of the list.
        const char* argv[] = {"xdg-open", address.c_str(), nullptr};
        pid_t pid = 0;
        // waitpid blocks until the opener ends, which would freeze the calling thread; without it
        // the ended child would stay a zombie. A failed spawn leaves no child to wait for.
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
            waitpid(pid, nullptr, 0);
    }).detach();
}

std::function<void(const std::string&)> SmartComponent::sUrlOpener;

// True only for the topmost disabled component of a branch. As isEnabled takes in the ancestors,
// an enabled parent proves that the component's own flag is the cause; below a disabled parent the
// answer is false even if that flag is set too.
bool SmartComponent::IsDisabledItself() const
{
    if (isEnabled())
        return false;
    const juce::Component* parent = getParentComponent();
    return parent == nullptr || parent->isEnabled();
}

// Moves the focus for Tab and for the layer's shortcuts, and returns true when the key is used up.
// It reads mAccessibilityLayer without a test, so the caller must make sure that it is set.
bool SmartComponent::HandleLayerKey(const juce::KeyPress& inKey)
{
    const auto focus = [](SmartComponent* inTarget) {
        inTarget->grabKeyboardFocus();
        return true;
    };
    if (inKey.getKeyCode() == juce::KeyPress::tabKey)
    {
        const bool forward = !inKey.getModifiers().isShiftDown();
        SmartComponent* next = FindNextFocusComponent(this, forward);
        // With no neighbour in that direction the layer supplies a leaf to go to. If it has none
        // either, the result is false and keyPressed goes on with the key.
        if (next == nullptr)
            next = mAccessibilityLayer->FindFirstOrLastLeafComponent(true);
        return next != nullptr && focus(next);
    }
    // An empty text means that the key makes no shortcut, and it is never looked up.
    const std::string shortcut = LayerShortcutText(inKey.getModifiers(), inKey.getKeyCode());
    if (SmartComponent* target = shortcut.empty() ? nullptr : mAccessibilityLayer->FindShortcut(shortcut))
        return focus(target);
    return false;
}

// Forces the hover look from code. With an event it also runs mouseEnter or mouseExit, so the
// hover signal and the listeners follow; with null only the flag and the painting change.
void SmartComponent::SetHovered(bool inHovered, const juce::MouseEvent* inEvent)
{
    mForcedHover = inHovered;
    if (mRepaintsOnMouseActivity)
        RepaintPaintedBounds();
    if (inEvent != nullptr)
    {
        if (inHovered)
            mouseEnter(*inEvent);
        else
            mouseExit(*inEvent);
    }
}

bool SmartComponent::keyPressed(const juce::KeyPress& inKey)
{
    // The layer comes first, so a shortcut or Tab that it takes never reaches the listeners below.
    if (mAccessibilityLayer != nullptr && HandleLayerKey(inKey))
        return true;
    if (inKey.getKeyCode() == juce::KeyPress::returnKey)
    {
        if (!mReturnKeyClicks)
        {
            for (ISmartComponentListener* listener : mListeners)
                listener->onSmartComponentReturnKey(this);
            // Listeners are told, but false leaves the key unhandled, so JUCE offers it to the
            // parent component next.
            return false;
        }
        // The press may take the component away (a choice that empties the list holding it):
        // nothing of it is touched after that.
        const juce::Component::SafePointer<SmartComponent> alive(this);
        const juce::MouseEvent event = SyntheticMouseEvent();
        mouseDown(event);
        if (alive == nullptr)
            return true;
        mForcedHover = true;
        if (mRepaintsOnMouseActivity)
            RepaintPaintedBounds();
        mouseUp(event);
        // Tested again because mouseUp runs listeners as well and can delete the component just as
        // mouseDown can. True is returned since the key has done its work.
        if (alive == nullptr)
            return true;
        mForcedHover = false;
        if (mRepaintsOnMouseActivity)
            RepaintPaintedBounds();
        return true;
    }
    if (inKey.getKeyCode() == juce::KeyPress::upKey || inKey.getKeyCode() == juce::KeyPress::downKey)
    {
        bool handled = false;
        // The call stands left of the || so that each listener is asked even after one has handled
        // the key: true from the first and false from the second still give true.
        for (ISmartComponentListener* listener : mListeners)
            handled = listener->onSmartComponentArrowKey(this, inKey.getKeyCode() == juce::KeyPress::upKey) || handled;
        return handled;
    }
    if (inKey.getKeyCode() == juce::KeyPress::escapeKey)
    {
        bool handled = false;
        for (ISmartComponentListener* listener : mListeners)
            handled = listener->onSmartComponentEscapeKey(this) || handled;
        return handled;
    }
    return false;
}

// ---- accessibility -----------------------------------------------------------------------------

SmartComponent::SmartComponentAH::SmartComponentAH(SmartComponent& inComponent, juce::AccessibilityRole inRole)
    : juce::AccessibilityHandler(inComponent, inRole,
                                 juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                                        [this] { Press(); })),
      mComponent(&inComponent)
{
}

// The texts are read from the component at each query, so later changes show without a new
// handler; a null mComponent gives an empty text.
juce::String SmartComponent::SmartComponentAH::getTitle() const
{
    return mComponent != nullptr ? mComponent->getTitle() : juce::String();
}

juce::String SmartComponent::SmartComponentAH::getDescription() const
{
    return mComponent != nullptr ? mComponent->getDescription() : juce::String();
}

juce::String SmartComponent::SmartComponentAH::getHelp() const
{
    return mComponent != nullptr ? mComponent->getHelpText() : juce::String();
}

// A press from assistive technology takes the same path as the return key, so it clicks only when
// mReturnKeyClicks is set; otherwise listeners get the return key call.
void SmartComponent::SmartComponentAH::Press()
{
    if (mComponent != nullptr)
        mComponent->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
}

std::unique_ptr<juce::AccessibilityHandler> SmartComponent::createAccessibilityHandler()
{
    return std::make_unique<SmartComponentAH>(*this, juce::AccessibilityRole::unspecified);
}

void SmartComponent::SetAccessibilityTexts(const std::string& inTitle, const std::string& inDescription,
                                           const std::string& inHelp, bool inNotify)
{
    setTitle(ToJuceString(inTitle));
    setDescription(ToJuceString(inDescription));
    setHelpText(ToJuceString(inHelp));
    // JUCE can give no handler, for example for a component without a native window, so the
    // pointer is tested. One title event announces the change of all three texts.
    if (inNotify)
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
