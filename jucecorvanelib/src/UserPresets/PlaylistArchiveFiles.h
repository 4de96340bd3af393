#pragma once

// The playlist archive (".kplst"): a zip of the playlist folder under one top folder, written and
// read with the project's zip tool. Reading refuses the whole archive when an entry would land
// outside the target folder (absolute, "..", "\" or empty components), is not a regular file or a
// folder (a symbolic link, a device), uses a method other than stored or deflate, or when the
// archive or its content is too large. Any thread.

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

constexpr uintmax_t kMaxPlaylistArchiveBytes = 512u << 20;
constexpr uint64_t kMaxPlaylistContentBytes = 1024ull << 20;

// Every regular file and folder below the folder, under topFolder + "/", in name order; other
// kinds of entries and temporary files of interrupted writes are left out. The archive replaces
// the target only once it is complete. False with the reason in error: the file and the system's
// words ("cannot write X: ... failed: No space left on device").
bool WritePlaylistArchive(const std::string& folder, const std::string& topFolder, const std::string& archivePath,
                          std::string& error);
// Extracts the archive into the (new, empty) target folder, but for temporary files of
// interrupted writes; firstEntry receives the first path
// component of the first entry in name order. False with the reason in error (whatever was
// written is left for the caller to remove). outWriteFailed: the disk refused a write, the reason
// (the system's) in error, while the archive is sound so far.
bool ExtractPlaylistArchive(const std::string& archivePath, const std::string& targetFolder, std::string& firstEntry,
                            std::string& error, bool* outWriteFailed = nullptr);

// A new work folder for one import: DATA/tmp/"playlist-import-"<pid>"-"<random>, named after this
// process so that a later start tells the folders of imports that were killed.
std::string MakeImportWorkFolderPath(const std::string& dataFolder);
// Removes the import work folders under DATA/tmp whose process is gone; each is logged.
void RemoveAbandonedImportFolders(const std::string& dataFolder);

} // namespace Corvane::JuceCorvaneLib
