#pragma once
// The file operations of pack installation: a download folder that goes with its owner, a copy
// that merges folder trees, and a removal that only logs its failure. A copy never follows a
// symbolic link and copies only plain files and folders, so a pack writes nothing outside the
// folder it is copied into. Any thread (one caller per folder).

#include <string>

namespace Corvane::JuceCorvaneLib
{

// A folder path whose tree is removed when the object goes.
class TemporaryDirectory
{
public:
    TemporaryDirectory() = default;
    explicit TemporaryDirectory(std::string path) : mPath(std::move(path)) {}
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// A path of the form base/xxxx-xxxx-xxxx-xxxx (random lower-case hexadecimal) that does not exist;
// empty, logged, when the file system cannot be asked.
std::string MakeUniqueTemporaryPath(const std::string& base);
// Creates the folder with its parents when missing; a failure is logged.
void EnsureTemporaryDirectory(const std::string& path);
// Copies every entry of the source folder into the destination folder; false when the source is
// no folder or an entry failed (every entry is tried).
bool CopyFolderContents(const std::string& source, const std::string& destination);
// Copies one file or folder tree into the destination folder, merging with a folder of the same
// name and replacing anything else of that name. Symbolic links and special files are refused.
bool CopyEntry(const std::string& source, const std::string& destinationFolder);
void RemoveFolder(const std::string& path);
std::string JoinPath(const std::string& left, const std::string& right);

} // namespace Corvane::JuceCorvaneLib
