/*
 * Turns a click, drag, wheel turn or key press asked for by a test into input for a JUCE
 * component, by one of two routes. When the component's window has a peer, PeerFor converts the
 * position to that window and the peer gets the event; otherwise Deliver, or MouseDrag itself,
 * builds a MouseEvent and calls the handler of the component under the point. Mouse events on both
 * routes take their times from one shared clock, Now, and Settle then gives the session a short
 * run. XdoTool stands apart: it starts a child process against the private display and waits for
 * its exit code.
 */
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace Corvane::Test {
namespace {

constexpr auto kMouse = juce::MouseInputSource::InputSourceType::mouse;

// Event time is made up: it starts at the wall clock and moves 20 ms per call, so no two events
// share a time however fast the test runs. A click through the peer takes three stamps, so two
// clicks in a row have their presses 60 ms apart.
juce::int64 Now()
{
    static juce::int64 time = juce::Time::currentTimeMillis();
    return time += 20;
}

void Settle()
{
    UiSession::RunFor(std::chrono::milliseconds(5));
}

// The peer of the window holding inTop and the point in its coordinates.
juce::ComponentPeer* PeerFor(juce::Component& inTop, juce::Point<float>& ioPosition)
{
    auto* peer = inTop.getPeer();
    // Without a peer ioPosition stays in the coordinates of inTop. With one, (5, 5) in a child
    // placed at (30, 10) of its window becomes (35, 15).
    if (peer != nullptr)
        ioPosition = peer->getComponent().getLocalPoint(&inTop, ioPosition);
    return peer;
}

// The visible component under the point; an offscreen top counts as shown.
juce::Component* ComponentAt(juce::Component& inTop, juce::Point<float> inPosition)
{
    // getComponentAt finds nothing in an invisible component, so inTop is shown first, and it
    // stays visible afterwards.
    if (!inTop.isVisible())
        inTop.setVisible(true);
    return inTop.getComponentAt(inPosition.roundToInt());
}

// Offscreen delivery: the component under the point receives the call directly.
template <class Call>
void Deliver(juce::Component& inTop, juce::Point<float> inPosition, juce::ModifierKeys inMods, int inClicks,
             juce::Point<float> inDownPosition, bool inDragged, Call&& inCall)
{
    // The target is looked up anew for each call, so the release of an offscreen click goes to
    // whatever is under the point after the press was handled.
    auto* target = ComponentAt(inTop, inPosition);
    if (target == nullptr)
        return;
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Time when(Now());
    const juce::MouseEvent event(source, target->getLocalPoint(&inTop, inPosition), inMods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, target, target,
                                 when, target->getLocalPoint(&inTop, inDownPosition), when, inClicks, inDragged);
    inCall(*target, event);
}

} // namespace

void MouseMove(juce::Component& inTop, juce::Point<float> inPosition)
{
    auto position = inPosition;
    if (auto* peer = PeerFor(inTop, position))
        peer->handleMouseEvent(kMouse, position, {}, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, Now());
    else
        Deliver(inTop, inPosition, {}, 0, inPosition, false,
                [](juce::Component& c, const juce::MouseEvent& e) { c.mouseMove(e); });
    Settle();
}

void MouseClick(juce::Component& inTop, juce::Point<float> inPosition, juce::ModifierKeys inButton)
{
    auto position = inPosition;
    if (auto* peer = PeerFor(inTop, position))
    {
        // The peer tells presses and releases from changes in the button modifiers: a move without
        // buttons puts the pointer there, the next event presses, and the last, without buttons
        // again, releases.
        peer->handleMouseEvent(kMouse, position, {}, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, Now());
        peer->handleMouseEvent(kMouse, position, inButton, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, Now());
        peer->handleMouseEvent(kMouse, position, {}, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, Now());
    }
    else
    {
        Deliver(inTop, inPosition, inButton, 1, inPosition, false,
                [](juce::Component& c, const juce::MouseEvent& e) { c.mouseDown(e); });
        Deliver(inTop, inPosition, {}, 1, inPosition, false,
                [](juce::Component& c, const juce::MouseEvent& e) { c.mouseUp(e); });
    }
    Settle();
}

void MouseDrag(juce::Component& inTop, juce::Point<float> inFrom, juce::Point<float> inTo, int inSteps)
{
    const auto left = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    auto from = inFrom;
    if (auto* peer = PeerFor(inTop, from))
    {
        auto to = inTo;
        // Called only to convert the end point; the peer is the one already found.
        PeerFor(inTop, to);
        peer->handleMouseEvent(kMouse, from, {}, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, Now());
        // Step 0 is the press at the start and the later steps are drags, the last exactly at the
        // end. From x = 0 to 80 in 8 steps the drags are at 10, 20 and so on to 80. inSteps is a
        // divisor and has to be at least 1.
        for (int i = 0; i <= inSteps; ++i)
            peer->handleMouseEvent(kMouse, from + (to - from) * (static_cast<float>(i) / inSteps), left,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   Now());
        peer->handleMouseEvent(kMouse, to, {}, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, Now());
    }
    else
    {
        // Offscreen, the component pressed keeps the drag, as JUCE does.
        auto* target = ComponentAt(inTop, inFrom);
        if (target == nullptr)
            return;
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Time down(Now());
        const auto downLocal = target->getLocalPoint(&inTop, inFrom);
        // Each position is converted when its event is made, because a drag handler may have moved
        // the target; the press position stays as it was at the press.
        auto event = [&](juce::Point<float> p, juce::ModifierKeys mods, bool dragged) {
            return juce::MouseEvent(source, target->getLocalPoint(&inTop, p), mods,
                                    juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, target, target,
                                    juce::Time(Now()), downLocal, down, 1, dragged);
        };
        target->mouseDown(event(inFrom, left, false));
        // Starts at 1 because the press was already sent by mouseDown.
        for (int i = 1; i <= inSteps; ++i)
            target->mouseDrag(event(inFrom + (inTo - inFrom) * (static_cast<float>(i) / inSteps), left, true));
        target->mouseUp(event(inTo, {}, true));
    }
    Settle();
}

void MouseWheel(juce::Component& inTop, juce::Point<float> inPosition, float inDeltaY)
{
    // The braces zero the other fields, so the wheel has no sideways movement and no flags set.
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = inDeltaY;
    auto position = inPosition;
    if (auto* peer = PeerFor(inTop, position))
        peer->handleMouseWheel(kMouse, position, Now(), wheel);
    else
        Deliver(inTop, inPosition, {}, 0, inPosition, false,
                [&](juce::Component& c, const juce::MouseEvent& e) { c.mouseWheelMove(e, wheel); });
    Settle();
}

bool PressKey(juce::Component& inTarget, const juce::KeyPress& inKey)
{
    bool used = false;
    if (auto* peer = inTarget.getPeer())
        used = peer->handleKeyPress(inKey);
    else
        used = inTarget.keyPressed(inKey);
    Settle();
    return used;
}

bool XdoTool(const std::vector<std::string>& inArguments)
{
    const std::string display = "DISPLAY=" + UiSession::DisplayName();
    // The array holds pointers into inArguments and display, which have to outlive the spawn; the
    // casts only suit the signature, as the strings are not changed.
    std::vector<char*> args;
    args.push_back(const_cast<char*>("xdotool"));
    for (const auto& a : inArguments)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char*>(display.c_str()));
    env.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, args.data(), env.data()) != 0)
        return false;
    int status = 0;
    // JUCE keeps reading X events while xdotool runs.
    const bool ended = UiSession::RunUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                                           std::chrono::milliseconds(10000));
    // A child that overran its time is killed and then waited for, so that it does not remain as a
    // zombie.
    if (!ended)
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return false;
    }
    Settle();
    // A child ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace Corvane::Test
