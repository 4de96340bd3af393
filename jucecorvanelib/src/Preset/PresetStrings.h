#pragma once

// Small text helpers of the preset code ("C" locale classification).

#include "basictools/stlutils/StringUtils.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// Without leading and trailing space, tab, line feed, vertical tab, form feed, return.
std::string TrimWhiteSpace(const std::string& text);

// The value with six decimals ("0.500000").
std::string FixedSixDecimals(float value);

// Whether the list holds the value.
bool ListContains(const std::vector<std::string>& list, const std::string& value);

} // namespace Corvane::JuceCorvaneLib
