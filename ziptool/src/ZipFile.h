#pragma once

// Reader and writer of the zip archives of exported preset banks. The whole archive lives
// in memory: member contents by name in mFiles, central-directory entries in archive order
// in mDirectory. Members added here are always stored (no compression); read members are
// returned as their raw data bytes, whatever their compression method.
//
// One thread at a time per archive; the shared CRC table is safe to build concurrently.

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct ZipDirectoryEntry
{
    uint16_t versionMadeBy = 0;
    uint16_t versionNeeded = 0;
    uint16_t generalFlags = 0;
    uint16_t compressionMethod = 0;
    uint16_t lastModTime = 0;
    uint16_t lastModDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t diskNumberStart = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    uint32_t localHeaderOffset = 0;
    std::string fileName;
    std::string extraField;
    std::string fileComment;
};

class ZipFile
{
public:
    static constexpr uint32_t kLocalHeaderSignature = 0x04034B50u;
    static constexpr uint32_t kCentralHeaderSignature = 0x02014B50u;
    static constexpr uint32_t kEndRecordSignature = 0x06054B50u;

    // Adds a stored member holding the whole content of the source's stream buffer.
    // False (with a warning) when the name exists already or the member would not fit the
    // format's 16/32-bit fields.
    bool AddFile(const std::string& name, std::istream& source);

    // Reads an archive into this (empty) archive. A stream that does not start with a
    // local header leaves it empty; a malformed archive throws CException.
    ZipFile& Read(std::istream& source);

    // Writes the complete archive from position 0 of the target.
    std::ostream& Write(std::ostream& target) const;

    std::map<std::string, std::string> mFiles;
    std::vector<ZipDirectoryEntry> mDirectory;
};

// MS-DOS time and date of a local calendar time.
uint16_t ToDosTime(int hour, int minute, int second);
uint16_t ToDosDate(int year, int month, int day);

} // namespace Corvane::JuceCorvaneLib
