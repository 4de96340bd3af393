#pragma once
// Synthetic SysEx dumps of the emulated synthesizer, built from its byte layout: a 7-byte header,
// 144 data bytes as (low nibble, high nibble) pairs from offset 7, the name in data bytes 128-143,
// and 0xF7 at offset 295. Files are written under a folder of this test process.

#include <cstdint>
#include <string>
#include <vector>

namespace ProductTest
{

struct SysexPatch
{
    std::vector<uint8_t> mBytes = std::vector<uint8_t>(296, 0);

    SysexPatch();
    SysexPatch& SetData(size_t inIndex, uint8_t inValue);
    SysexPatch& SetRecordByte(size_t inOffset, uint8_t inValue);
    // Up to 16 characters in the nibble encoding; the rest of the name area becomes spaces.
    SysexPatch& SetName(const std::string& inName);
    // The first inLength bytes, ending in 0xF7 when inLength is 264.
    std::vector<uint8_t> Bytes(size_t inLength = 296) const;
};

// A bank: the patches' records of inRecordLength bytes one after the other, padded with inPadByte
// (or cut) to inFileSize bytes. Bank files start F0 44 00 00 70.
std::vector<uint8_t> MakeBank(const std::vector<SysexPatch>& inPatches, size_t inRecordLength, size_t inFileSize,
                              uint8_t inPadByte = 0);

// Writes the bytes to a new file of that name in this process's folder; returns its path.
std::string WriteDump(const std::string& inName, const std::vector<uint8_t>& inBytes);
std::string DumpFolder();

} // namespace ProductTest
