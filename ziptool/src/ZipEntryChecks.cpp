/*
 * Vets the directory of a parsed archive without reading member contents. CheckArchiveEntries
 * walks mDirectory in order and tests the name, the file type, the method and the running size of
 * each entry, stopping at the first failure.
 */
#include "ziptool/src/ZipEntryChecks.h"

#include "ziptool/src/ZipFile.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr uint32_t kTypeMask = 0170000;
constexpr uint32_t kRegularFile = 0100000;
constexpr uint32_t kDirectory = 0040000;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
} // namespace

bool IsSafeArchiveEntryName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    // One trailing slash marks a folder and is dropped: "a/b/" is checked as "a/b", while "a//"
    // still has an empty component and is refused.
    const std::string body = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    if (body.empty())
        return false;
    for (size_t start = 0; start <= body.size();)
    {
        // After the last slash find gives npos, which min turns into the end of the name.
        const size_t end = std::min(body.find('/', start), body.size());
        const std::string part = body.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

bool CheckArchiveEntries(const ZipFile& zip, uint64_t maxContentBytes, std::string& error)
{
    // Declared sizes have 32 bits, so this 64-bit sum has ample room.
    uint64_t total = 0;
    for (const ZipDirectoryEntry& entry : zip.mDirectory)
    {
        // The upper 16 bits carry the Unix mode; a type of 0, as AddFile leaves it, passes.
        const uint32_t type = (entry.externalAttributes >> 16) & kTypeMask;
        const bool folder = !entry.fileName.empty() && entry.fileName.back() == '/';
        if (!IsSafeArchiveEntryName(entry.fileName))
            error = "the entry \"" + entry.fileName + "\" would be written outside its folder";
        else if (type != 0 && type != (folder ? kDirectory : kRegularFile))
            error = "the entry \"" + entry.fileName + "\" is no regular file";
        else if (entry.compressionMethod != kStored && entry.compressionMethod != kDeflated)
            error = "the entry \"" + entry.fileName + "\" uses an unknown compression method";
        else if ((total += entry.uncompressedSize) > maxContentBytes)
            error = "the archive's content is larger than " + std::to_string(maxContentBytes) + " bytes";
        if (!error.empty())
            return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
