#pragma once

// Writing a file so that a reader, a crash or a full disk finds either the old file or the new
// one, never a part: the bytes go to a temporary file in the same folder, are flushed to the
// disk, and the temporary file is renamed over the old one. A failed write removes the
// temporary file and leaves the old file as it was. Any thread; two writers of one path at once
// each leave a whole file (the last rename wins).

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvane
{

// A file that could not be written; the text names the file and the system's reason.
class FileWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file at path with the bytes. The folder must exist. Throws FileWriteError.
void WriteFileReplacing(const std::string& path, std::string_view bytes);
// The same with the bytes the function writes into a stream (all of them are built before the
// file is touched); what the function throws leaves the file untouched and is passed on.
void WriteFileReplacing(const std::string& path, const std::function<void(std::ostream&)>& write);

// WriteFileReplacing, except that a file which already holds exactly these bytes is left alone
// (no write, no new modification time). True when the file holds the bytes afterwards; false
// with the reason in outError (when given) otherwise. Never throws.
bool WriteFileIfChanged(const std::string& path, std::string_view bytes, std::string* outError = nullptr);

// The temporary file that a write of the path from the calling thread goes through: one name per
// process and thread, so that two threads writing the same file never share one.
std::string TemporaryPathOf(const std::string& path);

} // namespace Corvane
