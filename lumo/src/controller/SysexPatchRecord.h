#pragma once
// One patch of the emulated hardware synthesizer as its System Exclusive message: a 7-byte header,
// 144 data bytes each sent as two bytes (low nibble first, then high nibble) and the end byte 0xF7.
// Data bytes 0-127 are the sound, 128-143 the name (16 characters, the first 15 used).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::Lumo
{

struct SysexPatchRecord
{
    static constexpr size_t kSize = 296;
    static constexpr size_t kShortSize = 264;      // sound data only: the end byte sits at offset 263
    static constexpr size_t kMinimumSize = 263;    // every accepted record holds the whole sound data
    static constexpr size_t kDataOffset = 7;
    static constexpr size_t kNameOffset = 263;
    static constexpr size_t kNameLength = 15;

    std::array<uint8_t, kSize> mBytes{};

    // Data byte k (0-143): ((high x 16) OR low) mod 256, the nibble bytes taken unmasked.
    uint8_t DataByte(size_t inIndex) const
    {
        const size_t low = kDataOffset + 2 * inIndex;
        return uint8_t(((unsigned(mBytes[low + 1]) << 4) | mBytes[low]) & 0xFF);
    }
    // Record byte n, one nibble of a data byte as it stands.
    uint8_t RecordByte(size_t inOffset) const { return mBytes[inOffset]; }
};

// Pre-fills every stored record: a short record keeps its name area ("default" and nine spaces)
// and end byte.
const SysexPatchRecord& DefaultPatchRecord();

// The 15 name characters of a record; a nibble pair outside the hardware's character set gives NUL.
std::array<char, 16> DecodePatchName(const SysexPatchRecord& inRecord);

// The decoded name with single spaces between words kept, trailing spaces and runs of two or
// more spaces removed, cut at the first NUL.
std::string CleanPatchName(const std::array<char, 16>& inCharacters);

} // namespace Corvane::Lumo
