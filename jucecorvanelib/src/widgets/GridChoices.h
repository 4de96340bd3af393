#pragma once
// The grid divisions a grid-choice parameter offers (the step sequencer's and the function
// editor's): its value names read as decimal integers (the standard conversion's error for a name
// that is none), and the division its normalised value picks.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::GridChoices
{

inline std::vector<uint8_t> FromValueNames(const std::vector<std::string>& inNames)
{
    std::vector<uint8_t> choices;
    for (const std::string& name : inNames)
        choices.push_back(uint8_t(std::stoi(name)));
    return choices;
}

// Entry trunc(value x count), within the list; 1 for an empty list.
inline size_t Choose(const std::vector<uint8_t>& inChoices, float inValue)
{
    if (inChoices.empty())
        return 1;
    const auto at = std::clamp<long>(long(inValue * float(inChoices.size())), 0, long(inChoices.size()) - 1);
    return inChoices[size_t(at)];
}

} // namespace Corvane::JuceCorvaneLib::GridChoices
