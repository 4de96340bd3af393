#pragma once
// What JUCE has delivered of the X server's pointer: where its last mouse event was and how many
// releases it has delivered. A test that moves or clicks with xdotool then waits for JUCE to have
// seen the move or the click (a condition), not for a time a loaded machine may not keep.
// Message thread.

#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <optional>
#include <string>

namespace Corvane::Test
{

class PointerSeen : private juce::MouseListener
{
public:
    PointerSeen() { juce::Desktop::getInstance().addGlobalMouseListener(this); }
    ~PointerSeen() override { juce::Desktop::getInstance().removeGlobalMouseListener(this); }
    PointerSeen(const PointerSeen&) = delete;
    PointerSeen& operator=(const PointerSeen&) = delete;

    // Moves the pointer; true once JUCE has delivered an event at that point (at once when its
    // last event was there: the server sends no motion then).
    bool MoveTo(juce::Point<int> inAt, std::chrono::milliseconds inLimit = std::chrono::seconds(10))
    {
        if (!XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}))
            return false;
        return UiSession::RunUntil([&] { return mLast == inAt; }, inLimit);
    }

    // Presses and releases the left button where the pointer is; true once JUCE has delivered the
    // release (its component's own handlers, a button's click among them, have run by then).
    bool Click(std::chrono::milliseconds inLimit = std::chrono::seconds(10))
    {
        const int releases = mReleases;
        return XdoTool({"click", "1"}) && UiSession::RunUntil([&] { return mReleases > releases; }, inLimit);
    }

    // The left button, or another (xdotool's numbers: 3 the right one).
    bool Press(int inButton = 1) { return XdoTool({"mousedown", std::to_string(inButton)}); }
    bool Release(std::chrono::milliseconds inLimit = std::chrono::seconds(10), int inButton = 1)
    {
        const int releases = mReleases;
        return XdoTool({"mouseup", std::to_string(inButton)}) &&
               UiSession::RunUntil([&] { return mReleases > releases; }, inLimit);
    }

private:
    void Seen(const juce::MouseEvent& inEvent) { mLast = inEvent.getScreenPosition(); }
    void mouseMove(const juce::MouseEvent& inEvent) override { Seen(inEvent); }
    void mouseEnter(const juce::MouseEvent& inEvent) override { Seen(inEvent); }
    void mouseDrag(const juce::MouseEvent& inEvent) override { Seen(inEvent); }
    void mouseDown(const juce::MouseEvent& inEvent) override { Seen(inEvent); }
    void mouseUp(const juce::MouseEvent& inEvent) override
    {
        Seen(inEvent);
        ++mReleases;
    }

    std::optional<juce::Point<int>> mLast;
    int mReleases = 0;
};

} // namespace Corvane::Test
