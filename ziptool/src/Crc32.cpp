/*
 * Computes the zip checksum one byte at a time from a 256-entry table that the first call builds
 * and later calls share.
 */
#include "ziptool/src/Crc32.h"

#include <array>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const std::array<uint32_t, 256>& Crc32Table()
{
    // Function-local static: thread-safe one-time initialisation.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
            t[i] = c;
        }
        return t;
    }();
    return table;
}
} // namespace

uint32_t ComputeCrc32(const void* data, std::size_t length)
{
    const auto& table = Crc32Table();
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    // The low byte of the running value, mixed with the input byte, picks the table entry; empty
    // input skips the loop and gives 0.
    for (std::size_t i = 0; i < length; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

} // namespace Corvane::JuceCorvaneLib
