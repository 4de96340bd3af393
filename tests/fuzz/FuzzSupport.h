#pragma once
// What the fuzz bodies share: the input as a file for the parsers that read files.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::Fuzz
{

// A folder of this process for the inputs' files (created on first use).
const std::string& ScratchFolder();
// Writes the bytes to the file of that name in the scratch folder; answers its path.
std::string WriteInputFile(const uint8_t* inData, size_t inSize, const std::string& inName);

} // namespace Corvane::Fuzz
