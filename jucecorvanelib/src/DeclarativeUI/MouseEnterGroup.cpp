/*
 * Turns bursts of enter and exit events into single group calls: Record overwrites one pending
 * state and event, and the asynchronous Update tells just the net change.
 */
#include "jucecorvanelib/src/DeclarativeUI/MouseEnterGroup.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

MouseEnterGroup::MouseEnterGroup(juce::Component& inOwner) : mOwner(inOwner), mHelper(*this)
{
    mOwner.addMouseListener(&mHelper, true);
}

MouseEnterGroup::~MouseEnterGroup()
{
    mOwner.removeMouseListener(&mHelper);
    mHelper.cancelPendingUpdate();
}

void MouseEnterGroup::Record(bool inOver, const juce::MouseEvent& inEvent)
{
    mPending = inOver;
    mEvent.emplace(inEvent.getEventRelativeTo(&mOwner));
    mHelper.triggerAsyncUpdate();
}

void MouseEnterGroup::Update()
{
    // Crossing between children records false, then true; with mCurrent still true, nothing is
    // told.
    if (mPending == mCurrent || !mEvent)
        return;
    mCurrent = mPending;
    // A copy: the call may record a newer event.
    const juce::MouseEvent event = *mEvent;
    if (mCurrent)
        OnMouseEnterGroup(event);
    else
        OnMouseExitGroup(event);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
