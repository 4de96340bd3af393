#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

// CRC-32 of the zip format (reflected 0x04C11DB7, initial 0xFFFFFFFF, complemented).
// The table is built once on first use; any thread.
uint32_t ComputeCrc32(const void* data, std::size_t length);

} // namespace Corvane::JuceCorvaneLib
