#pragma once

// Small text helpers of the preset code ("C" locale classification).

#include "basictools/stlutils/StringUtils.h"

#include <string>

namespace Corvane::JuceCorvaneLib
{

// Without leading and trailing space, tab, line feed, vertical tab, form feed, return.
std::string TrimWhiteSpace(const std::string& text);

} // namespace Corvane::JuceCorvaneLib
