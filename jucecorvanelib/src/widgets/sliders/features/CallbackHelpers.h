#pragma once
// A toolkit timer and a mouse listener that call the callables they hold (none set: nothing
// happens), and the monotonic clock the animated features read (nanoseconds; replaceable so that
// an animation can be stepped at chosen instants).
// Threads: the message thread (toolkit timers and mouse events).

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

class Timer : public juce::Timer
{
public:
    void timerCallback() override
    {
        if (mCallback)
            mCallback();
    }

    std::function<void()> mCallback;
};

class MouseListener : public juce::MouseListener
{
public:
    using Callback = std::function<void(const juce::MouseEvent&)>;

    void mouseEnter(const juce::MouseEvent& inEvent) override { Call(mOnEnter, inEvent); }
    void mouseExit(const juce::MouseEvent& inEvent) override { Call(mOnExit, inEvent); }
    void mouseDown(const juce::MouseEvent& inEvent) override { Call(mOnDown, inEvent); }
    void mouseDrag(const juce::MouseEvent& inEvent) override { Call(mOnDrag, inEvent); }
    void mouseUp(const juce::MouseEvent& inEvent) override { Call(mOnUp, inEvent); }

    Callback mOnEnter;
    Callback mOnExit;
    Callback mOnDown;
    Callback mOnDrag;
    Callback mOnUp;

private:
    static void Call(const Callback& inCallback, const juce::MouseEvent& inEvent)
    {
        if (inCallback)
            inCallback(inEvent);
    }
};

// The monotonic clock in nanoseconds.
using MonotonicClock = std::function<int64_t()>;
inline int64_t MonotonicNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace Corvane::JuceCorvaneLib
