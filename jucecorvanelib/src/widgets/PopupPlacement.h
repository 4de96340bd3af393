#pragma once
// Where a pop-up opens beside the control it belongs to (its owner): of the places offered, in
// their order, the first that lies inside the pop-up's parent, covers nothing the caller forbids
// and covers nothing next to the owner: no control and no text (a caption, a title) of the owner's
// section (the nearest ancestor of the owner that paints a background: the section's card) within
// a quarter of the owner's smaller side of it. Where each place offered covers some, the place moved along
// the owner's side (by up to its size) or on away from the owner (down from a place below
// it, up, right, left; by up to its own size): of those that cover nothing next to the owner, the
// one that covers the fewest other controls and texts, then the nearest; failing any, the place
// offered that covers the fewest next to the owner, then the fewest others. The owner's own parts (its cell of a few parts: it, its caption, its value) and
// the pop-up's are left out. So what lies next to the owner stays in view.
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
