/*
 * Turns a request for a pack into files in a target folder. RequestPackDownload looks the pack up
 * and posts a task; the task runs Fetch and reports the outcome to the listener. Fetch works in
 * stages, each of which can end it: it reads and digests the archive, checks its directory,
 * unpacks its members into memory and only then writes to disk. A refusal before the writing stage
 * leaves the target folder untouched.
 */
#include "jucecorvanelib/src/SoundStore/LocalPackDownloadService.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "ziptool/src/ZipEntryChecks.h"
#include "ziptool/src/ZipFile.h"
#include "ziptool/src/ZipMembers.h"

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <sstream>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The cast comes before the shift because 2 << 30 is 2147483648, one more than a 32-bit int can
// hold.
constexpr uint64_t kMaxPackContentBytes = uint64_t(2) << 30;
constexpr size_t kMaxArchiveBytes = size_t(1) << 30;

bool IsUnderPackTree(const std::string& name)
{
    // The slash in each prefix keeps out names that merely begin alike: "Presets/a.json" passes,
    // "Presets2/a.json" does not. Only the start of the name is looked at.
    for (const char* top : {"Presets/", "Samples/", "Shared/"})
        if (name.rfind(top, 0) == 0)
            return true;
    return name == "Presets" || name == "Samples" || name == "Shared";
}

} // namespace

std::string Sha256Hex(const std::string& bytes)
{
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_256);
    engine.update(bytes.data(), static_cast<unsigned>(bytes.size()));
    return Poco::DigestEngine::digestToHex(engine.digest());
}

std::string LocalPathOfFileUrl(const std::string& url)
{
    static const std::string prefix = "file://";
    if (url.rfind(prefix, 0) != 0 || url.size() <= prefix.size() || url[prefix.size()] != '/')
        return {};
    return url.substr(prefix.size());
}

LocalPackDownloadService::LocalPackDownloadService(IPackDownloadListener& listener, Poster poster)
    : mListener(listener), mPoster(std::move(poster))
{
}

bool LocalPackDownloadService::RequestPackDownload(int32_t productId, const std::string& targetFolder,
                                                   const std::string& component)
{
    const auto found = mSources.find(productId);
    if (found == mSources.end())
        return false;
    // The task gets its own copy of the source, so a later SetSources does not alter an accepted
    // request. It also holds this, so the service and its listener must still exist when it runs.
    const PackSource source = found->second;
    mPoster([this, productId, targetFolder, component, source] {
        std::string error;
        const bool ok = Fetch(source, targetFolder, error);
        if (!ok)
            CLOG("soundstore", 4, "Download of pack ", productId, " refused: ", error);
        else
            mListener.SetPackDownloadProgress(productId, 1.0f);
        mListener.OnPackDownloaded(productId, ok, component);
    });
    return true;
}

bool LocalPackDownloadService::Fetch(const PackSource& source, const std::string& targetFolder, std::string& error) const
{
    const std::string path = LocalPathOfFileUrl(source.url);
    if (path.empty())
    {
        error = "the address " + source.url + " is no local file";
        return false;
    }
    boost::system::error_code status;
    // When the size cannot be read, this overload returns the largest unsigned value, which
    // exceeds the limit and so refuses the archive too.
    if (!fs::is_regular_file(path, status) || fs::file_size(path, status) > kMaxArchiveBytes)
    {
        error = "the archive " + path + " cannot be read";
        return false;
    }
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        bytes = content.str();
    }
    // The digest covers the very bytes that are parsed below, so a change of the file on disk
    // after the read has no effect.
    if (Sha256Hex(bytes) != source.sha256)
    {
        error = "the archive's digest does not match the catalogue";
        return false;
    }
    ZipFile zip;
    try
    {
        std::istringstream in(bytes);
        zip.Read(in);
    }
    catch (const std::exception& exception)
    {
        CLOG("soundstore", 4, "[ExtractPack] the archive is not read: ", exception.what());
        error = "the archive is damaged: " + UserMessageOf(exception);
        return false;
    }
    if (zip.mDirectory.empty())
    {
        error = "the archive is empty or no zip archive";
        return false;
    }
    if (!CheckArchiveEntries(zip, kMaxPackContentBytes, error))
        return false;
    for (const ZipDirectoryEntry& entry : zip.mDirectory)
        if (!IsUnderPackTree(entry.fileName))
        {
            error = "the entry \"" + entry.fileName + "\" lies outside the pack's Presets, Samples and Shared folders";
            return false;
        }
    std::map<std::string, std::string> contents;
    // Names ending in "/" are folders and have no content to read. back() needs a non-empty name,
    // which the loop above ensures, since IsUnderPackTree is false for an empty one.
    for (const ZipDirectoryEntry& entry : zip.mDirectory)
        if (entry.fileName.back() != '/' && !ReadArchiveMember(zip, entry, contents[entry.fileName], error))
            return false;
    try
    {
        for (const ZipDirectoryEntry& entry : zip.mDirectory)
        {
            const fs::path target = fs::path(targetFolder) / entry.fileName;
            if (entry.fileName.back() == '/')
            {
                fs::create_directories(target);
                continue;
            }
            // An archive may list a file without listing its folder, so the parent is created here
            // as well.
            fs::create_directories(target.parent_path());
            std::ofstream out(target.string(), std::ios::binary | std::ios::trunc);
            const std::string& content = contents[entry.fileName];
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
            // A file that could not be opened fails this test too. Files written before the
            // failure stay in the target folder.
            if (!out)
            {
                error = "cannot write " + target.string();
                return false;
            }
        }
    }
    catch (const fs::filesystem_error& exception)
    {
        CLOG("soundstore", 4, "[ExtractPack] ", exception.what());
        error = UserMessageOf(exception);
        return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
