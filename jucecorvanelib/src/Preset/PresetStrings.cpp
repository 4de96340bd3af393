/*
 * Stateless helpers that trim, format and search text, each working on its arguments alone.
 */
#include "jucecorvanelib/src/Preset/PresetStrings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Corvane::JuceCorvaneLib
{

std::string TrimWhiteSpace(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // isspace is undefined for negative char values, hence the cast; text of blanks only ends up
    // empty.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

std::string FixedSixDecimals(float value)
{
    // The largest float takes 47 characters with sign, point and decimals, so 64 are enough.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.6f", static_cast<double>(value));
    return buffer;
}

bool ListContains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace Corvane::JuceCorvaneLib
