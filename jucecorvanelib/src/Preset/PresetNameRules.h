#pragma once

// Name rules of banks and presets shared by the save dialog and the pack checks.

#include <string>

namespace Corvane::JuceCorvaneLib
{

// 0 valid, 1 empty, 2 starts or ends with a space, 3 starts or ends with a dot, 4 reserved.
int CheckNameValidity(const std::string& name);
// "This " + noun + the reason; empty for 0.
std::string GetNameValidityMessage(int result, const std::string& noun);

} // namespace Corvane::JuceCorvaneLib
