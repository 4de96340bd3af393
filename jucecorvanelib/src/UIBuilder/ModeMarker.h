#pragma once
// Development modes are switched on by marker files: "<program-data folder>/Corvane/<mode>mode.txt"
// ("debug", "dev", "tutoeditor" ...). Their content is not read.
// Threads: any non-real-time thread.

#include <string>

namespace Corvane::JuceCorvaneLib
{

bool HasModeMarkerFile(const std::string& inMode);

} // namespace Corvane::JuceCorvaneLib
