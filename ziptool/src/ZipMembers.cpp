/*
 * Turns the raw bytes ZipFile holds for an entry into checked content: a lookup by name, a copy or
 * an inflate, then the size test and the CRC test.
 */
#include "ziptool/src/ZipMembers.h"

#include "ziptool/src/Crc32.h"
#include "ziptool/src/ZipFile.h"

#include <Poco/Exception.h>
#include <Poco/InflatingStream.h>

#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr uint16_t kZipMembersDeflated = 8;
} // namespace

bool ReadArchiveMember(const ZipFile& zip, const ZipDirectoryEntry& entry, std::string& content, std::string& error)
{
    const auto found = zip.mFiles.find(entry.fileName);
    if (found == zip.mFiles.end())
    {
        error = "the entry \"" + entry.fileName + "\" has no content";
        return false;
    }
    // Any method other than deflate is copied unchanged; CheckArchiveEntries is what refuses
    // unknown methods, so it belongs before this call.
    if (entry.compressionMethod != kZipMembersDeflated)
        content = found->second;
    else
    {
        content.clear();
        try
        {
            std::istringstream packed(found->second);
            // A member holds raw deflate data, with no zlib header: a negative window size.
            Poco::InflatingInputStream inflating(packed, -15);
            // The last read usually fills only part of the buffer and sets the stream's fail
            // state, so gcount decides whether its bytes still count.
            char buffer[65536];
            // One byte past the declared size is enough to know it lies.
            while (content.size() <= entry.uncompressedSize &&
                   (inflating.read(buffer, sizeof(buffer)) || inflating.gcount() > 0))
                content.append(buffer, static_cast<size_t>(inflating.gcount()));
        }
        catch (const Poco::Exception& exception)
        {
            error = "the entry \"" + entry.fileName + "\" cannot be unpacked: " + exception.displayText();
            return false;
        }
    }
    // On failure from here on, content still holds the rejected bytes, so callers may use it only
    // after true.
    if (content.size() != entry.uncompressedSize)
    {
        error = "the entry \"" + entry.fileName + "\" does not unpack to its size";
        return false;
    }
    if (ComputeCrc32(content.data(), content.size()) != entry.crc32)
    {
        error = "the entry \"" + entry.fileName + "\" is damaged";
        return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
