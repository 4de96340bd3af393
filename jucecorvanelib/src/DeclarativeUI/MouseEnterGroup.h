#pragma once
// Tracks the mouse over a component and all its nested children as one area: the group is
// entered when the mouse comes over any part of it and left when it leaves the whole. Enter and
// exit events only record the newest state; an asynchronous update compares it with the state
// last told, so that moving from one child to another tells nothing.
// Threads: the message thread; the calls arrive on a later turn of the message loop than the
// mouse events that caused them.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class MouseEnterGroup
{
public:
    // Listens to the owner and all its nested children from now to the destruction.
    explicit MouseEnterGroup(juce::Component& inOwner);
    virtual ~MouseEnterGroup();
    MouseEnterGroup(const MouseEnterGroup&) = delete;
    MouseEnterGroup& operator=(const MouseEnterGroup&) = delete;

    // The events are made relative to the owner.
    virtual void OnMouseEnterGroup(const juce::MouseEvent& /*inEvent*/) {}
    virtual void OnMouseExitGroup(const juce::MouseEvent& /*inEvent*/) {}

    // The state last told.
    bool IsMouseOverGroup() const { return mCurrent; }

    class Helper : public juce::MouseListener, public juce::AsyncUpdater
    {
    public:
        explicit Helper(MouseEnterGroup& inGroup) : mGroup(inGroup) {}
        void mouseEnter(const juce::MouseEvent& inEvent) override { mGroup.Record(true, inEvent); }
        void mouseExit(const juce::MouseEvent& inEvent) override { mGroup.Record(false, inEvent); }
        void handleAsyncUpdate() override { mGroup.Update(); }

    private:
        MouseEnterGroup& mGroup;
    };

private:
    void Record(bool inOver, const juce::MouseEvent& inEvent);
    void Update();

    juce::Component& mOwner;
    Helper mHelper;
    bool mCurrent = false;
    bool mPending = false;
    std::optional<juce::MouseEvent> mEvent;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
