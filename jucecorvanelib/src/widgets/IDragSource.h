#pragma once
// IDragSource: what a drop target asks of a dragged modulation source (the drag's source
// component implements it): its source index, whether it is being dragged over a component, and
// that its drag is over.
// Threads: the message thread.

#include <cstdint>

namespace juce
{
class Component;
}

namespace Corvane::JuceCorvaneLib
{

class IDragSource
{
public:
    virtual ~IDragSource() = default;
    // The drag of this source is over (dropped or cancelled).
    virtual void DragEnded() = 0;
    virtual uint8_t GetSourceIndex() const = 0;
    // True while this source is dragged and its latest drag position lies inside the component.
    virtual bool IsDraggedOver(const juce::Component& inComponent) const = 0;
};

} // namespace Corvane::JuceCorvaneLib
