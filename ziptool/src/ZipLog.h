#pragma once

// Log lines of the zip archive tool, category "common".

#include <string>

namespace Corvane::JuceCorvaneLib
{

void ZipLogWarning(const std::string& text);
void ZipLogError(const std::string& text);

} // namespace Corvane::JuceCorvaneLib
