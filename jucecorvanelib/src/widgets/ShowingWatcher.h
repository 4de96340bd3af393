#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane::JuceCorvaneLib
{

// Calls its owner back whenever the watched component may have started or stopped showing: it or
// one of its parents shown or hidden, put into or taken out of a parent, its window put on the
// desktop. A widget that refreshes only while shown can then stop its timer while it is hidden
// instead of looking now and then whether it shows again.
class ShowingWatcher : private juce::ComponentMovementWatcher
{
public:
    ShowingWatcher(juce::Component& inComponent, std::function<void()> inChanged);

    // Visible with every parent, the top one on the desktop. False only for reasons this watcher
    // hears of when they end; a minimised window (not showing, and not told when it comes back)
    // still counts.
    static bool CanShow(const juce::Component& inComponent);
    // Visible with every parent below the top, whether or not the top is on the desktop.
    static bool VisibleBelowTop(const juce::Component& inComponent);

private:
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override {}
    // Any watched component shown or hidden; also called once the parents or the window changed.
    void componentVisibilityChanged(juce::Component& inComponent) override;

    std::function<void()> mChanged;
};

} // namespace Corvane::JuceCorvaneLib
