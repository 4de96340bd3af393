/*
 * Adds visible-area listeners and its own wheel scrolling to the JUCE viewport. The two setters
 * keep copies of their arguments before passing them on, and mouseWheelMove combines those copies
 * with the scroll bars' visibility to decide which axes can move. It goes past juce::Viewport's
 * own wheel handling straight to juce::Component's, so that one wheel event does not scroll twice.
 */
#include "jucecorvanelib/src/widgets/CorvaneViewport.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

// Hides the base function, which is not virtual: a call through a juce::Viewport reference would
// not update the two flags that the wheel code reads.
void CorvaneViewport::setScrollBarsShown(bool inVertical, bool inHorizontal, bool inVerticalWithoutBar,
                                         bool inHorizontalWithoutBar)
{
    mScrollsVerticallyWithoutBar = inVerticalWithoutBar;
    mScrollsHorizontallyWithoutBar = inHorizontalWithoutBar;
    juce::Viewport::setScrollBarsShown(inVertical, inHorizontal, inVerticalWithoutBar, inHorizontalWithoutBar);
}

void CorvaneViewport::setSingleStepSizes(int inStepX, int inStepY)
{
    mStepX = inStepX;
    mStepY = inStepY;
    juce::Viewport::setSingleStepSizes(inStepX, inStepY);
}

void CorvaneViewport::visibleAreaChanged(const juce::Rectangle<int>& inArea)
{
    // A listener may leave the set while it is told.
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        if (mListeners.count(listener) != 0)
            listener->OnVisibleAreaChanged(inArea);
}

int CorvaneViewport::WheelDistance(float inDelta, int inStep)
{
    if (inDelta == 0.0f)
        return 0;
    float distance = inDelta * 14.0f * float(inStep);
    // Keeps a tiny delta from truncating to 0. With a step of 16, a delta of 0.1 gives 22.4, so 22
    // pixels, while 0.001 gives 0.224, raised to 1.
    distance = distance < 0.0f ? std::min(distance, -1.0f) : std::max(distance, 1.0f);
    return int(distance);
}

void CorvaneViewport::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    juce::MouseWheelDetails rest = inWheel;
    const juce::ModifierKeys modifiers = inEvent.mods;
    const bool horizontal = mScrollsHorizontallyWithoutBar || getHorizontalScrollBar().isVisible();
    const bool vertical = mScrollsVerticallyWithoutBar || getVerticalScrollBar().isVisible();
    if (!modifiers.isCtrlDown() && !modifiers.isAltDown() && !modifiers.isCommandDown() && (horizontal || vertical))
    {
        const int dx = WheelDistance(inWheel.deltaX, mStepX);
        const int dy = WheelDistance(inWheel.deltaY, mStepY);
        juce::Point<int> position = getViewPosition();
        if (dx != 0 && dy != 0 && horizontal && vertical)
        {
            position -= juce::Point<int>(dx, dy);
            // A used delta is cleared even if the view is already at its end, so the parent does
            // not scroll in its place.
            rest.deltaX = rest.deltaY = 0.0f;
        }
        else if (horizontal && (dx != 0 || modifiers.isShiftDown()))
        {
            // Positive deltas lower the position: at y 100, a distance of 22 leads to 78. With
            // Shift held, dy moves x and both deltas count as used.
            position.x -= modifiers.isShiftDown() ? dy : dx;
            rest.deltaX = 0.0f;
            if (modifiers.isShiftDown())
                rest.deltaY = 0.0f;
        }
        else if (vertical && dy != 0)
        {
            position.y -= dy;
            rest.deltaY = 0.0f;
        }
        if (position != getViewPosition() && getViewedComponent() != nullptr)
            setViewPosition(position);
    }
    if (rest.deltaX != 0.0f || rest.deltaY != 0.0f)
        juce::Component::mouseWheelMove(inEvent, rest);
}

} // namespace Corvane::JuceCorvaneLib
