/*
 * Packs a playlist folder into a zip, unpacks one into a work folder, and names and clears those
 * work folders. Writing first collects the entries in a sorted map, then adds them to the zip in
 * memory and replaces the target in one go. Reading runs the other way: size limit, directory, a
 * check of all entries, and only then the first write to disk. The work folder's name carries the
 * process id, which the clean-up at a later start reads back.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistArchiveFiles.h"

#include "basictools/CException.h"
#include "basictools/FileReplace.h"
#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "ziptool/src/ZipEntryChecks.h"
#include "ziptool/src/ZipFile.h"
#include "ziptool/src/ZipMembers.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr uint32_t kRegularFile = 0100000;
constexpr uint32_t kDirectory = 0040000;
// An array, not a pointer: RemoveAbandonedImportFolders takes the prefix length from sizeof less
// one for the closing NUL, which is 16 here.
constexpr char kImportWorkPrefix[] = "playlist-import-";

// Writes the bytes into a new file; false with the system's reason ("No space left on device").
bool WriteNewFile(const std::string& path, const std::string& bytes, std::string& error)
{
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The flush is part of the test because a full disk may show only when the buffer is written
    // out. errno is saved at once, before fclose can change it.
    bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int code = errno;
    // The file is closed even after a failed write, but the code of a failed close counts only
    // when the write itself went well, so the first cause is the one reported.
    if (file != nullptr && std::fclose(file) != 0 && written)
    {
        written = false;
        code = errno;
    }
    if (!written)
        error = "cannot write " + path + ": " + std::strerror(code != 0 ? code : EIO);
    return written;
}

bool MakeFolders(const fs::path& folder, std::string& error)
{
    boost::system::error_code failure;
    fs::create_directories(folder, failure);
    if (failure)
        error = "cannot make the folder " + folder.string() + ": " + failure.message();
    return !failure;
}
} // namespace

bool WritePlaylistArchive(const std::string& folder, const std::string& topFolder, const std::string& archivePath,
                          std::string& error)
{
    // An empty source path marks a folder entry. The map's order puts a folder before its
    // contents, as "Set/" sorts before "Set/Intro/" and that before "Set/Intro/x".
    std::map<std::string, fs::path> entries{{topFolder + "/", fs::path()}};
    boost::system::error_code failure;
    for (fs::recursive_directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
    {
        // symlink_status looks at the link itself, so a link is neither a folder nor a regular
        // file here and gets no entry.
        const fs::file_status status = it->symlink_status();
        const std::string relative = fs::relative(it->path(), folder).generic_string();
        if (fs::is_directory(status))
            entries[topFolder + "/" + relative + "/"] = fs::path();
        else if (fs::is_regular_file(status) && !IsInterruptedWriteFile(it->path().filename().string()))
            entries[topFolder + "/" + relative] = it->path();
        if (fs::is_symlink(status))
            it.disable_recursion_pending();
    }
    if (failure)
    {
        error = "cannot read the playlist folder " + folder + ": " + failure.message();
        return false;
    }
    ZipFile zip;
    for (const auto& [name, source] : entries)
    {
        std::ifstream file;
        std::istringstream empty;
        std::istream* input = &empty;
        if (!source.empty())
        {
            errno = 0;
            file.open(source.string(), std::ios::binary);
            if (!file)
            {
                error = "cannot read " + source.string() + ": " + std::strerror(errno != 0 ? errno : EIO);
                return false;
            }
            input = &file;
        }
        if (!zip.AddFile(name, *input))
        {
            error = "cannot add " + name;
            return false;
        }
    }
    // The upper 16 bits of the external attributes hold the Unix mode: a file gets 0100644, which
    // is 0x81A4, shifted to 0x81A40000; a folder gets 040755, shifted to 0x41ED0000.
    for (ZipDirectoryEntry& entry : zip.mDirectory)
        entry.externalAttributes = (entry.fileName.back() == '/' ? (kDirectory | 0755u) : (kRegularFile | 0644u)) << 16;
    // The previous file is replaced only by a complete archive; a refused write says why.
    try
    {
        WriteFileReplacing(archivePath, [&zip](std::ostream& out) { zip.Write(out); });
    }
    catch (const std::exception& refused)
    {
        CLOG_ERROR("playlists", "[WritePlaylistArchive] ", archivePath, ": ", refused.what());
        error = UserMessageOf(refused);
        return false;
    }
    return true;
}

bool ExtractPlaylistArchive(const std::string& archivePath, const std::string& targetFolder, std::string& firstEntry,
                            std::string& error, bool* outWriteFailed)
{
    bool writeFailed = false;
    // Callers that do not ask get a local flag, so the code below can set it without testing the
    // pointer.
    if (outWriteFailed == nullptr)
        outWriteFailed = &writeFailed;
    *outWriteFailed = false;
    // The archive is sound but the disk refused (full, read-only, no permission).
    const auto writeFailure = [&] {
        *outWriteFailed = true;
        return false;
    };
    boost::system::error_code failure;
    const uintmax_t size = fs::file_size(archivePath, failure);
    if (failure)
    {
        error = "cannot read the archive: " + failure.message();
        return false;
    }
    if (size > kMaxPlaylistArchiveBytes)
    {
        error = "the archive holds " + std::to_string(size) + " bytes, more than the " +
                std::to_string(kMaxPlaylistArchiveBytes) + " a playlist archive may hold";
        return false;
    }
    ZipFile zip;
    {
        std::ifstream input(archivePath, std::ios::binary);
        zip.Read(input);   // throws CException for a malformed archive
    }
    if (zip.mDirectory.empty())
    {
        error = "the file is no zip archive or holds nothing";
        return false;
    }
    // All entries are checked before anything is written, so a bad name late in the archive leaves
    // no files behind.
    if (!CheckArchiveEntries(zip, kMaxPlaylistContentBytes, error))
        return false;
    std::vector<std::string> names;
    for (const ZipDirectoryEntry& entry : zip.mDirectory)
        names.push_back(entry.fileName);
    // Sorted so that the result does not depend on the order inside the archive: "Set/b" and
    // "Set/a" both lead to "Set". A name without a slash is taken whole, since find then returns
    // npos.
    std::sort(names.begin(), names.end());
    firstEntry = names.front().substr(0, names.front().find('/'));

    if (!MakeFolders(targetFolder, error))
        return writeFailure();
    for (const ZipDirectoryEntry& entry : zip.mDirectory)
    {
        const fs::path target = fs::path(targetFolder) / entry.fileName;
        if (entry.fileName.back() == '/')
        {
            if (!MakeFolders(target, error))
                return writeFailure();
            continue;
        }
        // A temporary file of an interrupted write that an archive carries is none of the playlist's.
        if (IsInterruptedWriteFile(target.filename().string()))
            continue;
        // An archive may list a file without listing its folders, so the parents are made here as
        // well.
        if (!MakeFolders(target.parent_path(), error))
            return writeFailure();
        std::string contents;
        // A member that cannot be unpacked is the archive's fault, so outWriteFailed stays false.
        if (!ReadArchiveMember(zip, entry, contents, error))
            return false;
        // A file of that name must not exist yet: an archive holding it twice writes it once.
        if (fs::exists(fs::symlink_status(target)))
        {
            error = "the entry \"" + entry.fileName + "\" is in the archive twice";
            return false;
        }
        if (!WriteNewFile(target.string(), contents, error))
            return writeFailure();
    }
    return true;
}

std::string MakeImportWorkFolderPath(const std::string& dataFolder)
{
    return (fs::path(dataFolder) / "tmp" / (kImportWorkPrefix + std::to_string(::getpid()) + "-" + MakeRandomHexId("%%%%-%%%%-%%%%-%%%%")))
        .string();
}

void RemoveAbandonedImportFolders(const std::string& dataFolder)
{
    const fs::path tmp = fs::path(dataFolder) / "tmp";
    boost::system::error_code error;
    // Gathered first and removed afterwards, so that the folder is not changed while it is being
    // iterated. A missing tmp folder just ends the loop at once.
    std::vector<fs::path> abandoned;
    for (fs::directory_iterator it(tmp, error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        if (name.compare(0, sizeof(kImportWorkPrefix) - 1, kImportWorkPrefix) != 0)
            continue;
        // Reads the number right after the prefix and stops at the next dash:
        // "playlist-import-4711-ab12" gives 4711. The folders of a process that still runs are
        // left alone, as its import may be using them.
        const long pid = std::strtol(name.c_str() + sizeof(kImportWorkPrefix) - 1, nullptr, 10);
        if (IsWriterProcessGone(pid) && fs::is_directory(it->symlink_status()))
            abandoned.push_back(it->path());
    }
    for (const fs::path& folder : abandoned)
    {
        fs::remove_all(folder, error);
        CLOG("playlists", error ? 4 : 3, "[RemoveAbandonedImportFolders] the work folder of an interrupted import ", folder.string(),
             error ? " cannot be removed: " + error.message() : std::string(" is removed"));
    }
}

} // namespace Corvane::JuceCorvaneLib
