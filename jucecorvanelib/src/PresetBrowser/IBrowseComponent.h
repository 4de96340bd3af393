#pragma once

// An on-screen toggle component (page button, tab button, category panel) that the browser
// controller presses on the user's behalf. The view's widgets implement it. Message thread only.

namespace Corvane::JuceCorvaneLib
{

class IBrowseComponent
{
public:
    virtual ~IBrowseComponent() = default;

    // The toggle state.
    virtual bool IsOn() const = 0;
    // A synthetic mouse press and release at the component's current position.
    virtual void PressAndRelease() = 0;
    // Drawn as under the mouse (the browse highlight).
    virtual void SetHighlighted(bool highlighted) = 0;
    virtual void Repaint() = 0;
};

} // namespace Corvane::JuceCorvaneLib
