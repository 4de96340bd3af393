#pragma once
// The text styles of the tutorial widgets: one child element per text kind ("title", "header" ...),
// each with "font", "fontsize", "text-color", "text-y" (and for the list "text-x") required and
// "uppercase" optional, every attribute taken from the element or else from its predefined style.
// Threads: the message thread (read while the view is built).

#include "jucecorvanelib/src/Tutorials/TutorialRecords.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <array>

namespace Corvane::JuceCorvaneLib
{
class ADrawable;
struct SShared;
}

namespace Corvane::JuceCorvaneLib::Tutorials
{

struct TextStyle
{
    juce::Font font;
    float fontSize = 26.0f;
    juce::Colour colour{0xffffffff};
    float textY = 8.0f;   // space below a paragraph
    float textX = 0.0f;   // indent
    bool upperCase = false;
};

using TextStyles = std::array<TextStyle, size_t(kTextKindCount)>;

// A kind without its element keeps the defaults. CException for a missing required attribute or
// an unknown predefined style.
TextStyles ReadTextStyles(const rapidxml::xml_node<char>& inNode, const SShared& inShared, bool inWithTextX);

// The style's font, colour and case on the drawable, its text drawn at the style's size times the
// scale (a height, which the drawable keeps as points).
void ApplyTextStyle(ADrawable& ioDrawable, const TextStyle& inStyle, float inScale, int inJustification, bool inMultiline);

// The height of the text wrapped at the width in the font (the glyphs' box, white space included).
float WrappedTextHeight(const std::string& inText, const juce::Font& inFont, float inWidth, int inJustification);

} // namespace Corvane::JuceCorvaneLib::Tutorials
