#pragma once

// The content of a member of an archive read from outside, as it is written to disk: inflated
// when deflated, never more than the size the directory declares, and checked against the
// directory's size and CRC. Any thread.

#include <string>

namespace Corvane::JuceCorvaneLib
{

class ZipFile;
struct ZipDirectoryEntry;

// False with the reason in error (naming the entry) for a member that is missing, does not
// unpack to its declared size or whose CRC differs.
bool ReadArchiveMember(const ZipFile& zip, const ZipDirectoryEntry& entry, std::string& content, std::string& error);

} // namespace Corvane::JuceCorvaneLib
