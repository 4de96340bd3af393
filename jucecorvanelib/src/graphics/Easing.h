#pragma once
// The easing curves of animations: a progress from 0 to 1 mapped to an eased progress, by type
// index (0 "Linear" ... 30 "BounceEaseInOut", the order of kEasingNames).
// Plain functions; any thread.

#include <array>
#include <cstdint>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

inline constexpr std::array<std::string_view, 31> kEasingNames = {
    "Linear",           "InQuad",           "OutQuad",           "InOutQuad",         "InCubic",
    "OutCubic",         "InOutCubic",       "InQuart",           "OutQuart",          "InOutQuart",
    "InQuint",          "OutQuint",         "InOutQuint",        "SineEaseIn",        "SineEaseOut",
    "SineEaseInOut",    "CircularEaseIn",   "CircularEaseOut",   "CircularEaseInOut", "ExponentialEaseIn",
    "ExponentialEaseOut", "ExponentialEaseInOut", "ElasticEaseIn", "ElasticEaseOut",  "ElasticEaseInOut",
    "BackEaseIn",       "BackEaseOut",      "BackEaseInOut",     "BounceEaseIn",      "BounceEaseOut",
    "BounceEaseInOut",
};

// The index of the name (exact, case-sensitive); 0 (linear) for any other name.
int32_t GetEasingTypeFromName(std::string_view inName);
// The eased progress; a type outside 1 to 30 gives the progress unchanged.
float ApplyEasing(int32_t inType, float inProgress);

} // namespace Corvane::JuceCorvaneLib
