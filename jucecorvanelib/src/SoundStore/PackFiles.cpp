/*
 * Carries out file operations so that file system failures end in a return value or a log entry
 * instead of an exception. A folder copy starts in CopyFolderContents, which hands each entry to
 * CopyEntry; that calls itself for the entries of a subfolder and passes failures up as false. The
 * copy reads types with symlink_status, so a link is judged as a link and not by what it points
 * to.
 */
#include "jucecorvanelib/src/SoundStore/PackFiles.h"

#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"

#include <boost/filesystem.hpp>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
std::string Quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}
} // namespace

TemporaryDirectory::~TemporaryDirectory()
{
    if (mPath.empty())
        return;
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    try
    {
        if (fs::exists(mPath))
            fs::remove_all(mPath);
    }
    catch (const fs::filesystem_error& error)
    {
        CLOG("exit", 4, "SoundStoreController: failed to delete temporary directory: ", error.what());
    }
}

std::string MakeUniqueTemporaryPath(const std::string& base)
{
    try
    {
        for (;;)
        {
            // Only a name is chosen here; no folder is created, so the caller has to do that, for
            // example with EnsureTemporaryDirectory.
            const fs::path candidate = fs::path(base) / MakeRandomHexId("%%%%-%%%%-%%%%-%%%%");
            boost::system::error_code error;
            if (!fs::exists(candidate, error) || error)
                return candidate.string();
        }
    }
    catch (const std::exception& error)
    {
        CLOG("soundstore", 4, "SoundStoreController: failed to get temporary directory path: ", error.what());
        return {};
    }
}

void EnsureTemporaryDirectory(const std::string& path)
{
    if (path.empty())
        return;
    try
    {
        if (!fs::exists(path))
            fs::create_directories(path);
    }
    catch (const fs::filesystem_error& error)
    {
        CLOG("init", 4, "SoundStoreController: failed to create temporary directory: ", error.what());
    }
}

bool CopyEntry(const std::string& sourceText, const std::string& destinationFolder)
{
    const fs::path source(sourceText);
    const fs::path target = fs::path(destinationFolder) / source.filename();
    try
    {
        // A link is neither a folder nor a regular file under this status, so the test below
        // refuses it.
        const fs::file_status status = fs::symlink_status(source);
        const bool folder = fs::is_directory(status);
        if (!folder && !fs::is_regular_file(status))
        {
            CLOG("soundstore", 4, "Refused to copy ", Quoted(source), ": it is no plain file or folder");
            return false;
        }
        // A link at the target, even a dangling one, counts as existing and is replaced rather
        // than written through.
        const fs::file_status targetStatus = fs::symlink_status(target);
        if (fs::exists(targetStatus))
        {
            // Only a folder onto a folder merges. Otherwise the old entry goes first, with its
            // whole tree if it is a folder, because copy_file without an overwrite option fails on
            // an existing target.
            if (!(folder && fs::is_directory(targetStatus)))
            {
                fs::remove_all(target);
                if (!folder)
                {
                    fs::copy_file(source, target);
                    return true;
                }
                fs::create_directories(target);
            }
        }
        else if (folder)
            fs::create_directories(target);
        else
        {
            fs::copy_file(source, target);
            return true;
        }
        bool result = true;
        // CopyEntry stands to the left of && so that the remaining entries are still copied after
        // one has failed.
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
            result = CopyEntry(entry.path().string(), target.string()) && result;
        return result;
    }
    catch (const fs::filesystem_error& error)
    {
        CLOG("soundstore", 4, "Error when copying file:", error.what());
        return false;
    }
}

bool CopyFolderContents(const std::string& source, const std::string& destination)
{
    try
    {
        // A missing source or a link to a folder gives false. The destination is not created here,
        // and copying a plain file needs it to exist.
        if (!fs::is_directory(fs::symlink_status(source)))
            return false;
        bool result = true;
        for (const fs::directory_entry& entry : fs::directory_iterator(source))
            if (!CopyEntry(entry.path().string(), destination))
            {
                CLOG("soundstore", 4, "Failed to copy ", Quoted(entry.path()), " to ", Quoted(destination));
                result = false;
            }
        return result;
    }
    catch (const fs::filesystem_error& error)
    {
        CLOG("soundstore", 4, "Error when copying file:", error.what());
        return false;
    }
}

void RemoveFolder(const std::string& path)
{
    boost::system::error_code error;
    // A missing path is no failure and returns without a log entry; a dangling link counts as
    // present and is removed.
    if (!fs::exists(fs::symlink_status(path, error)))
        return;
    fs::remove_all(path, error);
    if (error)
        CLOG("soundstore", 4, "Failed to remove folder ", path, " : ", error.message(), " (error code ", error.value(), ")");
}

std::string JoinPath(const std::string& left, const std::string& right)
{
    return (fs::path(left) / right).string();
}

} // namespace Corvane::JuceCorvaneLib
