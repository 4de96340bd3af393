#pragma once
// Whether a file already holds exactly the content of a stream (same size, same MD5 digest), so
// that an import can skip a copy. Any thread.

#include <cstdint>
#include <istream>
#include <string>

namespace Corvane::JuceCorvaneLib
{

// The MD5 digest of the rest of the stream as 32 lower-case hexadecimal characters; the stream is
// left at its end.
std::string ComputeStreamMd5(std::istream& stream);
// Throws boost::filesystem::filesystem_error when the path cannot be examined or is no file.
bool IsSameFileContent(const std::string& path, std::istream& stream, uint64_t expectedSize);

} // namespace Corvane::JuceCorvaneLib
