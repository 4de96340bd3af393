#pragma once
// A colour attribute that changes with its widget's state: the normal colour, and optionally one
// while the mouse is over the widget ("hover-" + name) and one while it is disabled ("disable-" +
// name). Message thread.

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib {

struct SShared;

struct ColourWithStates
{
    explicit ColourWithStates(juce::Colour inNormal = {}) : mNormal(inNormal) {}

    // The colour for the owner's state: disabled (itself or an ancestor) before hovered (the mouse
    // over the owner itself, not a child); transparent black before the colours were read.
    juce::Colour GetColour() const;

    juce::Colour mNormal;
    std::optional<juce::Colour> mHover;
    std::optional<juce::Colour> mDisabled;
    // The widget whose state selects the colour; the smart components hand themselves.
    const juce::Component* mOwner = nullptr;
};

// Reads the attribute and its variants from the node or the fallback node (colour texts of
// AColour). An absent normal colour keeps its value; absent variants are dropped. A malformed
// colour throws CException; the owner is then not stored.
void ReadColourAttributeWithStates(ColourWithStates& ioTarget, const std::string& inName,
                                   const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inFallback,
                                   const SShared& inShared, const juce::Component* inOwner);

} // namespace Corvane::JuceCorvaneLib
