#pragma once
// The polyline of the point editors (the basic curve editor, the older velocity curve editor):
// the line through the point centres (or, with a gap, its segments stopping that far short of
// each centre), the area under it down to the bottom edge, and their glowing drawing.
// Threads: message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Corvane::JuceCorvaneLib::CurvePaths
{

// The line and fill of the centres in an editor of that size. With a gap above 0 the line is one
// sub-path per pair of distinct neighbours, its ends truncated to whole pixels; false (both paths
// kept) when fewer than two centres or no such pair leave a line.
bool Build(const std::vector<juce::Point<float>>& inCentres, float inGap, float inWidth, float inHeight,
           juce::Path& ioLine, juce::Path& ioFill);
// The line with a glow of ten times its thickness (3 x inScale), the fill with a gradient from the
// colour at half its opacity at the top to transparent at the bottom.
void Paint(juce::Graphics& g, juce::Path& ioLine, const juce::Path& inFill, juce::Colour inColour, float inScale,
           float inHeight);

} // namespace Corvane::JuceCorvaneLib::CurvePaths
