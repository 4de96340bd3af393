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
#include <vector>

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

// Whether the file name is that of a temporary file of these writes ("<name>.~<pid>.<tid>.tmp"):
// a writer killed before its rename leaves one, which is no file of the user's to list, export
// or import.
bool IsInterruptedWriteFile(const std::string& fileName);
// How the names of those temporary files end, for a person to read: ".~<number>.<number>.tmp".
std::string InterruptedWriteNameEnding();
// Whether the process that wrote such a file is gone, so that its temporary file will never be
// finished.
bool IsInterruptedWriteAbandoned(const std::string& fileName);
// Whether the writer of that pid is gone: the pid is not this process's and no process has it.
bool IsWriterProcessGone(long pid);
// Removes below the folder (sub-folders too, symbolic links not followed) the temporary files of
// writers that are gone; a running writer's, this process's included, stays. Each removal is
// logged; the paths removed, in name order. Never throws.
std::vector<std::string> RemoveInterruptedWrites(const std::string& folder);

} // namespace Corvane
