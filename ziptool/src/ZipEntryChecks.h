#pragma once

// What an archive read from outside must satisfy before any of it is written: every entry's
// name stays inside the folder it is unpacked into (no absolute path, no "..", "." or empty
// component, no "\" or ":"), every entry is a regular file or a folder (no symbolic link, no
// device), its method is stored or deflate, and the declared content stays under a limit.
// Any thread.

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class ZipFile;

// "a/b/" or "a/b": every component a plain name.
bool IsSafeArchiveEntryName(const std::string& name);

// False with the reason in error (naming the first entry refused), before anything is written.
bool CheckArchiveEntries(const ZipFile& zip, uint64_t maxContentBytes, std::string& error);

} // namespace Corvane::JuceCorvaneLib
