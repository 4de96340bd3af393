#include "jucecorvanelib/src/PresetBrowser/FolderChanges.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The folder open as fd (taken over and closed here): whether it or a folder below it changed at
// or after the stamp. The listing's entry types spare a look at each file (a library holds
// thousands of them in a few folders); links are not followed.
bool FolderTreeChangedSince(int fd, uint64_t stamp)
{
    struct stat folder {};
    if (::fstat(fd, &folder) != 0 || folder.st_mtim.tv_sec < 0 || static_cast<uint64_t>(folder.st_mtim.tv_sec) >= stamp)
    {
        ::close(fd);
        return true;
    }
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr)
    {
        ::close(fd);
        return true;
    }
    bool changed = false;
    errno = 0;
    while (!changed)
    {
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr)
        {
            // The end of the listing, or a failure to read on (which counts as a change).
            changed = errno != 0;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN)
        {
            struct stat kind {};
            isFolder = ::fstatat(::dirfd(listing), entry->d_name, &kind, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(kind.st_mode);
        }
        if (!isFolder)
            continue;
        const int below = ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        changed = below < 0 || FolderTreeChangedSince(below, stamp);
        errno = 0;
    }
    ::closedir(listing);
    return changed;
}
} // namespace

bool HasFolderChangedSince(const std::vector<std::string>& folders, uint64_t stamp)
{
    for (const std::string& folder : folders)
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            continue;
        if (fd < 0 || FolderTreeChangedSince(fd, stamp))
            return true;
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib
