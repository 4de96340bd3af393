/*
 * Puts one of three disk faults on a folder and takes it off again. NoPermission strips the write
 * bits from the folder tree; Full and ReadOnly move the content aside, mount a small disk in its
 * place, copy the content onto it and then fill or remount it. A failed chmod or mount leaves
 * mInPlace false and the reason in mProblem. The destructor reads mModesTaken and mDisk to know
 * what to undo.
 */
#include "DiskFaults.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib::Test
{

namespace
{
// 8 MiB, or 8388608 bytes; the folder's content is copied onto this disk, so it has to fit.
constexpr size_t kSmallDiskBytes = 8u << 20;
} // namespace

bool DiskFault::SetFolderModes(unsigned mode)
{
    // Set before the first chmod, so that the destructor gives the modes back even when the walk
    // stops halfway.
    mModesTaken = true;
    bool set = chmod(mFolder.c_str(), mode) == 0;
    for (fs::recursive_directory_iterator it(mFolder), end; set && it != end; ++it)
        if (fs::is_directory(it->symlink_status()))
            set = chmod(it->path().c_str(), mode) == 0;
    return set;
}

const char* DiskFaultReason(DiskFaultKind kind)
{
    switch (kind)
    {
        case DiskFaultKind::Full: return "No space left on device";
        case DiskFaultKind::ReadOnly: return "Read-only file system";
        case DiskFaultKind::NoPermission: return "Permission denied";
    }
    return "";
}

const char* DiskFaultName(DiskFaultKind kind)
{
    switch (kind)
    {
        case DiskFaultKind::Full: return "Full";
        case DiskFaultKind::ReadOnly: return "ReadOnly";
        case DiskFaultKind::NoPermission: return "NoPermission";
    }
    return "";
}

DiskFault::DiskFault(const fs::path& folder, DiskFaultKind kind, const fs::path& owner) : mFolder(folder)
{
    fs::create_directories(mFolder);
    if (kind == DiskFaultKind::NoPermission)
    {
        // Root writes whatever the modes say; under another fault's lost rights the user is one already.
        if (geteuid() == 0)
            mUser = std::make_unique<WithoutRootRights>(owner);
        // Mode 0555: listing and reading go on, while creating, renaming or deleting an entry is
        // refused.
        mInPlace = SetFolderModes(S_IRUSR | S_IXUSR | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);
        if (!mInPlace)
            mProblem = std::string("cannot take the write right: ") + std::strerror(errno);
        return;
    }
    if (geteuid() != 0)
    {
        mProblem = "mounting a disk of its own needs root";
        return;
    }
    // The folder's content moves onto a disk of its own mounted over it.
    const fs::path kept = mFolder.parent_path() / (mFolder.filename().string() + ".kept");
    // A filled folder left under this name would make the rename fail.
    fs::remove_all(kept);
    fs::rename(mFolder, kept);
    fs::create_directories(mFolder);
    mDisk = std::make_unique<SmallFileSystem>(mFolder, kSmallDiskBytes);
    if (!mDisk->IsMounted())
    {
        mProblem = mDisk->Problem();
        mDisk.reset();
        fs::remove(mFolder);
        fs::rename(kept, mFolder);
        return;
    }
    // The walk gives a folder before its entries, so a file's parent is there when its turn comes.
    for (fs::recursive_directory_iterator it(kept), end; it != end; ++it)
    {
        const fs::path target = mFolder / fs::relative(it->path(), kept);
        if (fs::is_directory(it->symlink_status()))
            fs::create_directories(target);
        else
        {
            // Byte by byte: the kernel's copy between two file systems may be refused.
            std::ifstream from(it->path().string(), std::ios::binary);
            std::ofstream(target.string(), std::ios::binary) << from.rdbuf();
        }
    }
    mInPlace = true;
    // The fault comes last, since the copying above needs a disk that still has room and takes
    // writes.
    if (kind == DiskFaultKind::Full)
        mDisk->FillUp();
    else if (mount(nullptr, mFolder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
    {
        // The disk stays mounted here, so mKept is still set below and the destructor brings the
        // content back.
        mInPlace = false;
        mProblem = std::string("remounting read-only failed: ") + std::strerror(errno);
    }
    // What the disk held before the fault comes back with the folder when the fault goes.
    mKept = kept;
}

DiskFault::~DiskFault()
{
    // Runs before mUser goes, so the modes come back under the same rights that took them. The
    // folders end at 0755, whatever they had before.
    if (mModesTaken)
        SetFolderModes(S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);
    mUser.reset();
    if (mDisk)
    {
        mDisk.reset();
        // Error codes instead of exceptions, as a destructor must not throw. What was written onto
        // the disk meanwhile is dropped.
        boost::system::error_code error;
        fs::remove_all(mFolder, error);
        fs::rename(mKept, mFolder, error);
    }
}

} // namespace Corvane::JuceCorvaneLib::Test
