#pragma once
// The text of a ruler's label: whole numbers bare, quarters with two decimals, others with three.

#include <cmath>
#include <cstdio>
#include <string>

namespace Corvane::JuceCorvaneLib
{

inline std::string RulerLabel(float inValue)
{
    char text[16];
    if (std::floor(inValue) == inValue)
        std::snprintf(text, sizeof text, "%.f", double(inValue));
    else if (std::fmod(inValue, 0.25f) == 0.0f)
        std::snprintf(text, sizeof text, "%.2f", double(inValue));
    else
        std::snprintf(text, sizeof text, "%.3f", double(inValue));
    return text;
}

} // namespace Corvane::JuceCorvaneLib
