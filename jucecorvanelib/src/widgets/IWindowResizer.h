#pragma once
// A button that widens the editor while it is toggled on (the window resizer buttons): the scale
// corner adds the widths of those that are on to the editor's base width when it picks a
// resolution.
// Threads: message thread.

namespace Corvane::JuceCorvaneLib
{

class IWindowResizer
{
public:
    virtual ~IWindowResizer() = default;
    // Pixels at scale 1.
    virtual float GetAddedWidth() const = 0;
};

} // namespace Corvane::JuceCorvaneLib
