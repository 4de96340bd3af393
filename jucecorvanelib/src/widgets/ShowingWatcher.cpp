/*
 * Reports possible changes in whether a component shows, and answers by walking up its parents
 * whether it can. The callback carries no state, so its receiver has to query the component.
 */
#include "jucecorvanelib/src/widgets/ShowingWatcher.h"

namespace Corvane::JuceCorvaneLib
{

ShowingWatcher::ShowingWatcher(juce::Component& inComponent, std::function<void()> inChanged)
    : juce::ComponentMovementWatcher(&inComponent), mChanged(std::move(inChanged))
{
}

bool ShowingWatcher::CanShow(const juce::Component& inComponent)
{
    const juce::Component* c = &inComponent;
    for (; c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return c->isVisible() && c->isOnDesktop();
}

bool ShowingWatcher::VisibleBelowTop(const juce::Component& inComponent)
{
    for (const juce::Component* c = &inComponent; c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

void ShowingWatcher::componentVisibilityChanged(juce::Component& inComponent)
{
    // The base class keeps its own record of whether the component is showing, so it hears of the
    // change before the callback runs.
    juce::ComponentMovementWatcher::componentVisibilityChanged(inComponent);
    if (mChanged)
        mChanged();
}

} // namespace Corvane::JuceCorvaneLib
