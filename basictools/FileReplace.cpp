/*
 * Writes a file by way of a temporary one beside it, and clears up the temporaries that killed
 * writers left behind. A write creates, fills, flushes, closes and renames in that order, and the
 * first step that fails is the one reported. The two halves are tied together by the temporary's
 * name alone: TemporaryPathOf puts the writer's pid into it, WriterOf reads it back, and the
 * clean-up removes a file only when no process has that pid.
 */
#include "basictools/FileReplace.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Corvane
{

namespace
{
std::string Reason(const std::string& path, const char* step, int error)
{
    return "cannot write " + path + ": " + step + " failed: " + std::strerror(error);
}

std::string FolderOf(const std::string& path)
{
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr char kTemporaryMark[] = ".~";
constexpr char kTemporaryEnd[] = ".tmp";

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.size() <= 10 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's pid of a temporary file's name; 0 for another name.
long WriterOf(const std::string& fileName)
{
    const size_t endLength = sizeof(kTemporaryEnd) - 1;
    if (fileName.size() <= endLength || fileName.compare(fileName.size() - endLength, endLength, kTemporaryEnd) != 0)
        return 0;
    // The last mark counts, since the user's own file name may contain one too; a mark at 0 would
    // leave no file name before it.
    const size_t mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    // For "song.txt.~120.7.tmp" the mark is at 8 and the length is 19 - 4 - 8 - 2 = 5, which cuts
    // out "120.7" and gives pid 120. The mark cannot overlap the ending, so the length does not
    // wrap below 0.
    const std::string_view ids = std::string_view(fileName).substr(mark + 2, fileName.size() - endLength - mark - 2);
    const size_t dot = ids.find('.');
    if (dot == std::string_view::npos || !AllDigits(ids.substr(0, dot)) || !AllDigits(ids.substr(dot + 1)))
        return 0;
    const long pid = std::strtol(std::string(ids.substr(0, dot)).c_str(), nullptr, 10);
    return pid > 0 ? pid : 0;
}

bool WriteAll(int file, std::string_view bytes)
{
    // One write may take only part of the bytes; the loop goes on with the rest, and a call
    // interrupted by a signal is repeated.
    while (!bytes.empty())
    {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A write of 0 bytes sets no errno, and the caller builds its reason from errno.
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Whether the file at path holds exactly the bytes (false when it cannot be read).
bool HoldsBytes(const std::string& path, std::string_view bytes)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat info = {};
    // Comparing the sizes first spares reading a file that must differ. With no bytes wanted, an
    // empty file matches without a read.
    bool same = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) == bytes.size();
    char buffer[65536];
    for (size_t at = 0; same && at < bytes.size();)
    {
        const ssize_t got = ::read(file, buffer, std::min(sizeof(buffer), bytes.size() - at));
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 means the file shrank after fstat: it counts as different, which also ends
        // the loop.
        same = got > 0 && std::memcmp(buffer, bytes.data() + at, static_cast<size_t>(got)) == 0;
        at += got > 0 ? static_cast<size_t>(got) : 0;
    }
    ::close(file);
    return same;
}
} // namespace

// A left-over of a killed writer is truncated by the next one of that name, and removed at the
// next start (RemoveInterruptedWrites).
std::string TemporaryPathOf(const std::string& path)
{
    return path + kTemporaryMark + std::to_string(::getpid()) + "." + std::to_string(::syscall(SYS_gettid)) + kTemporaryEnd;
}

void WriteFileReplacing(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        throw FileWriteError("cannot write a file without a path");
    const std::string temporary = TemporaryPathOf(path);
    // O_NOFOLLOW makes the open fail when the temporary name is a symbolic link, rather than
    // truncate the link's target.
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (file < 0)
        throw FileWriteError(Reason(path, "creating the temporary file", errno));
    // The new file keeps the permissions of the one it replaces.
    struct stat old = {};
    // fchmod is not reduced by the umask, as the 0666 above is.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file, old.st_mode & 07777);

    const char* step = nullptr;
    int failure = 0;
    // Keeps errno at once, because the close and unlink that follow may change it.
    auto fail = [&](const char* inStep) {
        step = inStep;
        failure = errno;
    };
    if (!WriteAll(file, bytes))
        fail("writing");
    else if (::fsync(file) != 0)
        fail("flushing to the disk");
    // Closes after a failure too, but does not let a close error hide the earlier one.
    if (::close(file) != 0 && step == nullptr)
        fail("closing");
    // Renaming waits for the flush: otherwise a crash could leave the new name on a file whose
    // data never reached the disk.
    if (step == nullptr && ::rename(temporary.c_str(), path.c_str()) != 0)
        fail("renaming over the old file");
    if (step != nullptr)
    {
        ::unlink(temporary.c_str());
        throw FileWriteError(Reason(path, step, failure));
    }
    // The rename itself reaches the disk with the folder; a folder that cannot be flushed
    // still holds the whole new file.
    if (const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
}

void WriteFileReplacing(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    std::ostringstream out;
    write(out);
    if (!out)
        throw FileWriteError("cannot write " + path + ": the content could not be built");
    WriteFileReplacing(path, out.str());
}

bool WriteFileIfChanged(const std::string& path, std::string_view bytes, std::string* outError)
{
    // A file that cannot be read counts as different and is written anew.
    if (HoldsBytes(path, bytes))
        return true;
    try
    {
        WriteFileReplacing(path, bytes);
        return true;
    }
    catch (const FileWriteError& failure)
    {
        if (outError != nullptr)
            *outError = failure.what();
        return false;
    }
}

bool IsInterruptedWriteFile(const std::string& fileName) { return WriterOf(fileName) != 0; }

std::string InterruptedWriteNameEnding() { return std::string(kTemporaryMark) + "<number>.<number>" + kTemporaryEnd; }

bool IsWriterProcessGone(long pid)
{
    // WriterOf gives 0 for a foreign name, and kill takes 0 and negative numbers for process
    // groups, so neither may reach it. Signal 0 sends nothing and only tests whether the process
    // exists.
    if (pid <= 0 || pid == ::getpid())
        return false;
    // EPERM: a process of another user has that pid, and may still be writing.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool IsInterruptedWriteAbandoned(const std::string& fileName) { return IsWriterProcessGone(WriterOf(fileName)); }

std::vector<std::string> RemoveInterruptedWrites(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end; !error && it != end;
         it.increment(error))
    {
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, so a link to a regular file has to be ruled out
        // separately.
        if (!IsInterruptedWriteAbandoned(name) || !it->is_regular_file(error) || it->is_symlink(error))
            continue;
        std::error_code failure;
        // remove returns false without an error when the file has already gone; that is neither
        // logged nor listed.
        if (fs::remove(it->path(), failure))
        {
            CLOG("files", 3, "[RemoveInterruptedWrites] removed the temporary file of an interrupted write: ", it->path().string());
            removed.push_back(it->path().string());
        }
        else if (failure)
            CLOG("files", 4, "[RemoveInterruptedWrites] cannot remove ", it->path().string(), ": ", failure.message());
    }
    // The directory walk has no fixed order.
    std::sort(removed.begin(), removed.end());
    return removed;
}

} // namespace Corvane
