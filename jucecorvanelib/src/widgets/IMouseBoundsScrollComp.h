#pragma once
// IMouseBoundsScrollComp: an editor whose dragged points may scroll the time ruler above it (the
// mouse-bounds scroll action). The editor keeps, at each point drag, the dragged point's index,
// its horizontal place in the editor and a copy of the drag's last event, which the action
// replays on the point when the content moved under it.
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

class DraggablePoint;

class IMouseBoundsScrollComp
{
public:
    virtual ~IMouseBoundsScrollComp() = default;
    // The point of the index, null for none.
    virtual DraggablePoint* GetScrollComponent(int inIndex) = 0;

    // Written by every point drag.
    void KeepDrag(int inIndex, int inX, const juce::MouseEvent& inEvent)
    {
        mScrollIndex = inIndex;
        mScrollX = inX;
        mLastDragEvent = std::make_unique<juce::MouseEvent>(inEvent);
    }

    int32_t mScrollX = 0;
    int32_t mScrollIndex = -1;
    std::unique_ptr<juce::MouseEvent> mLastDragEvent;
};

} // namespace Corvane::JuceCorvaneLib
