#include "basictools/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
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
    bool same = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) == bytes.size();
    char buffer[65536];
    for (size_t at = 0; same && at < bytes.size();)
    {
        const ssize_t got = ::read(file, buffer, std::min(sizeof(buffer), bytes.size() - at));
        if (got < 0 && errno == EINTR)
            continue;
        same = got > 0 && std::memcmp(buffer, bytes.data() + at, static_cast<size_t>(got)) == 0;
        at += got > 0 ? static_cast<size_t>(got) : 0;
    }
    ::close(file);
    return same;
}
} // namespace

// A left-over of a killed writer is simply truncated by the next one of its name.
std::string TemporaryPathOf(const std::string& path)
{
    return path + ".~" + std::to_string(::getpid()) + "." + std::to_string(::syscall(SYS_gettid)) + ".tmp";
}

void WriteFileReplacing(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        throw FileWriteError("cannot write a file without a path");
    const std::string temporary = TemporaryPathOf(path);
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (file < 0)
        throw FileWriteError(Reason(path, "creating the temporary file", errno));
    // The new file keeps the permissions of the one it replaces.
    struct stat old = {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(file, old.st_mode & 07777);

    const char* step = nullptr;
    int failure = 0;
    auto fail = [&](const char* inStep) {
        step = inStep;
        failure = errno;
    };
    if (!WriteAll(file, bytes))
        fail("writing");
    else if (::fsync(file) != 0)
        fail("flushing to the disk");
    if (::close(file) != 0 && step == nullptr)
        fail("closing");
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

} // namespace Corvane
