#pragma once
// Sound files for the preview tests: stereo WAV files of constant levels, one second at 48 kHz.

#include <string>

namespace Corvane::Test
{

// Writes the file at the path and gives its file URL.
std::string WriteLevelsFile(const std::string& inPath, float inLeft, float inRight);

} // namespace Corvane::Test
