#pragma once
// Where a pop-up opens beside the control it belongs to (its owner): of the places offered, in
// their order, the first that lies inside the pop-up's parent, covers nothing the caller forbids
// and covers no control of the owner's section (the nearest ancestor of the owner that paints a
// background: the section's card); when every allowed place covers some, the one that covers the
// fewest of them, then the fewest others. A control is a visible bound widget or button, the
// owner's own parts and the pop-up's left out. So the controls next to the owner stay in view
// whenever a place beside it allows.
// Threads: the message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// inPlaces and the result in the parent's coordinates; the first place when none is offered inside
// the parent (a parent too small for any).
// inIgnored leaves further components out of the controls (the owner's value shown beside it).
juce::Rectangle<int> PlacePopupBeside(const juce::Component& inPopup, const juce::Component& inOwner,
                                      const std::vector<juce::Rectangle<int>>& inPlaces,
                                      const std::function<bool(juce::Rectangle<int>)>& inForbidden = {},
                                      const std::function<bool(const juce::Component&)>& inIgnored = {});

} // namespace Corvane::JuceCorvaneLib
