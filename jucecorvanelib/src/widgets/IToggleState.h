#pragma once
// The toggle state of a two-state widget (the toggle button), as decorating elements read it to
// follow their child.
// Threads: message thread.

namespace Corvane::JuceCorvaneLib
{

class IToggleState
{
public:
    virtual ~IToggleState() = default;
    virtual bool GetToggleState() const = 0;
};

// A toggle that others may switch (a label that follows a highlight).
class ISettableToggleState : public IToggleState
{
public:
    virtual void SetToggleState(bool inOn) = 0;
};

} // namespace Corvane::JuceCorvaneLib
