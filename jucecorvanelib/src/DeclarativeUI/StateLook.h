#pragma once
// The look of a component state (hovered, disabled, toggled on...) over another look it reads
// every setting it does not state from. Most components' states state nothing, so the look is
// made only when something writes to it or a component shows it; until then it costs a pointer,
// and reading it gives what a made look that states nothing would give.
//
// Threads: the message thread, or a thread that holds its lock (the reads share one empty look).

#include "jucecorvanelib/src/graphics/ADrawable.h"

#include <memory>
#include <optional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class StateLook
{
public:
    // inParent: the look read through (it outlives this one); inHandler: told of the look's
    // changes (null: the parent's handler is).
    explicit StateLook(ADrawable& inParent, IDrawable::RepaintHandler* inHandler = nullptr)
        : mParent(&inParent), mHandler(inHandler)
    {
    }
    // Read through another state's look, made with this one.
    explicit StateLook(StateLook& inParent, IDrawable::RepaintHandler* inHandler = nullptr)
        : mParentState(&inParent), mHandler(inHandler)
    {
    }
    StateLook(const StateLook&) = delete;
    StateLook& operator=(const StateLook&) = delete;

    // The look, made when absent: for writing and for showing it.
    ADrawable& Get();
    // The look, null while it is not made.
    ADrawable* Find() const { return mLook.get(); }
    bool IsMade() const { return mLook != nullptr; }
    // For reading: the look, or while it is not made an empty look linked to the parent (one for
    // all, relinked at each call: read it at once, before the next Read of another look).
    const ADrawable& Read() const;
    // Bounds given to the look now and, when it is made later, at its making.
    void SetBounds(const juce::Rectangle<float>& inBounds);

private:
    // The nearest made look up the chain (an empty look between reads the same as none).
    const ADrawable* ReadParent() const;

    ADrawable* mParent = nullptr;
    StateLook* mParentState = nullptr;
    IDrawable::RepaintHandler* mHandler;
    std::unique_ptr<ADrawable> mLook;
    std::optional<juce::Rectangle<float>> mBounds;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
