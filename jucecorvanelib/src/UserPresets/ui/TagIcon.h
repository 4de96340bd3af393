#pragma once
// The icon of a tag in the tag menus: a disc of the tag's colour for a tag the presets carry, a
// ring of it otherwise. 100 x 100 pixels with alpha; the menus scale it to their rows.

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

// inColour: the tag's colour as six (or eight) hexadecimal digits. Throws CException "Attribute
// color malformed ..." for any other text.
juce::Image MakeTagIcon(const std::string& inColour, bool inFilled);

} // namespace Corvane::JuceCorvaneLib
