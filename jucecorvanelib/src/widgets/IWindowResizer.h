#pragma once
// A button that widens the editor while it is toggled on (the window resizer buttons): the scale
// corner adds the widths of those that are on to the editor's base width when it picks a
// resolution, and the builder has each one that is on enlarge the view again after a resolution
// change (ApplyResize).
// Threads: message thread.

namespace Corvane::JuceCorvaneLib
{

class IWindowResizer
{
public:
    virtual ~IWindowResizer() = default;
    // Pixels at scale 1.
    virtual float GetAddedWidth() const = 0;
    // Enlarges the view by the button's amounts when it is on; nothing otherwise.
    virtual void ApplyResize() {}
};

} // namespace Corvane::JuceCorvaneLib
