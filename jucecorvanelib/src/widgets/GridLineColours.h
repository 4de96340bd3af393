#pragma once
// The colours of an editor's grid lines (the envelope and function editors'): every column in
// the grid colour below 12 columns; above, the beats in it and their divisions fainter (32
// columns: a half beat between), and every row line faint.

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Corvane::JuceCorvaneLib::GridLineColours
{

// The alpha times the factor, to the nearest integer (ties to even), at most 255.
inline juce::Colour ScaleAlpha(juce::Colour inColour, double inFactor)
{
    const double alpha = std::min(255.0, std::nearbyint(double(inColour.getAlpha()) * inFactor));
    return inColour.withAlpha(juce::uint8(alpha));
}

// The colour of column line i of n.
inline juce::Colour Column(uint64_t inCount, uint64_t inIndex, juce::Colour inGrid)
{
    if (inCount < 12)
        return inGrid;
    if (inCount == 32)
    {
        if (inIndex % 8 == 4)
            return ScaleAlpha(inGrid, 0.675);
        return inIndex % 4 == 0 ? inGrid : ScaleAlpha(inGrid, 0.35);
    }
    const uint64_t major = inCount == 16 ? 4 : inCount == 12 ? 3 : 8;
    return ScaleAlpha(inGrid, inIndex % major == 0 ? 1.0 : 0.35);
}

inline juce::Colour Row(juce::Colour inGrid)
{
    return ScaleAlpha(inGrid, 0.35);
}

} // namespace Corvane::JuceCorvaneLib::GridLineColours
