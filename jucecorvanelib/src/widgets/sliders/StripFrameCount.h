#pragma once
// The frame count an image strip's file name ends with, for the strips of the simple slider and of
// the image slider. Header only: the two live in libraries that do not link each other.

#include <juce_core/juce_core.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace Corvane::JuceCorvaneLib
{

// The whole number after the last underscore of the file name without its extension (the whole
// name when it has none): "knob_64.png" gives 64, "k_+7.png" 7; none when that text is not a whole
// decimal number with an optional sign ("knob.png", "k_3x.png").
inline std::optional<int32_t> FrameCountOfStripName(const std::string& inPath)
{
    const juce::String name = juce::File::createFileWithoutCheckingPath(inPath).getFileNameWithoutExtension();
    const std::string last = name.fromLastOccurrenceOf("_", false, false).toStdString();
    if (last.empty() || !(std::isdigit(static_cast<unsigned char>(last[0])) || last[0] == '-' || last[0] == '+'))
        return std::nullopt;
    try
    {
        size_t used = 0;
        const int32_t count = std::stoi(last, &used);
        if (used == last.size())
            return count;
    }
    catch (const std::logic_error&)
    {
    }
    return std::nullopt;
}

} // namespace Corvane::JuceCorvaneLib
