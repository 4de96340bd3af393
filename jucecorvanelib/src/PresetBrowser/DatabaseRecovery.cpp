#include "jucecorvanelib/src/PresetBrowser/DatabaseRecovery.h"

#include "basictools/Log.h"

#include <boost/filesystem.hpp>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "database";

std::string DateStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

// Empty when a database may live in the folder, else why not.
std::string FolderProblem(const fs::path& folder)
{
    boost::system::error_code error;
    if (!fs::is_directory(folder, error))
        return "the preset folder \"" + folder.string() + "\" is missing and cannot be created";
    // The effective user's right: the one the library's writes will have.
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return "the preset folder \"" + folder.string() + "\" is read-only";
    return {};
}

OpenedDatabase OpenTemporary(const std::string& reason, int busyTimeoutMs)
{
    OpenedDatabase opened;
    opened.savingOffReason = reason;
    boost::system::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    opened.temporaryPath = (folder / fs::unique_path("lumo-presets-%%%%-%%%%-%%%%.db3")).string();
    CLOG_ERROR(kCategory, "Saving is off (", reason, "): the browser runs on ", opened.temporaryPath);
    opened.database = std::make_unique<Database>(opened.temporaryPath, busyTimeoutMs);
    return opened;
}
} // namespace

bool PrepareWritableDatabase(const std::string& path)
{
    struct stat database{};
    if (stat(path.c_str(), &database) != 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    // Changing a mode is safe while other programs use the files.
    for (const char* suffix : {"-wal", "-shm"})
    {
        const std::string companion = path + suffix;
        if (faccessat(AT_FDCWD, companion.c_str(), F_OK, AT_EACCESS) == 0 &&
            faccessat(AT_FDCWD, companion.c_str(), W_OK, AT_EACCESS) != 0 &&
            chmod(companion.c_str(), database.st_mode & 0777) != 0)
            CLOG_ERROR(kCategory, "The database's ", companion, " stays read-only");
    }
    return true;
}

bool IsDamagedCheck(int code, const std::string& text)
{
    return code == 0 ? text != "ok" : Database::IsDamageCode(code);
}

std::string MoveDamagedDatabaseAside(const std::string& path)
{
    const std::string base = path + ".corrupt-" + DateStamp();
    boost::system::error_code error;
    std::string kept = base;
    for (int n = 2; fs::exists(kept, error) || fs::exists(kept + "-wal", error); ++n)
        kept = base + "-" + std::to_string(n);
    fs::rename(path, kept, error);
    if (error)
    {
        CLOG_ERROR(kCategory, "The damaged database ", path, " cannot be moved aside: ", error.message());
        return {};
    }
    // The log belongs to the damaged file: replayed into a new one it would bring the damage back.
    if (fs::exists(path + "-wal", error))
        fs::rename(path + "-wal", kept + "-wal", error);
    fs::remove(path + "-shm", error);
    CLOG_ERROR(kCategory, "The damaged database ", path, " was kept as ", kept, "; a new one is built");
    return kept;
}

std::string DamagedDatabaseNotice(const std::string& keptAs, const RebuiltContents* contents)
{
    const std::string kept = "The preset database was damaged: it was kept as \"" + fs::path(keptAs).filename().string() + "\"";
    if (contents == nullptr)
        return kept + " and the preset list is being rebuilt from your preset files.";
    auto count = [](uint64_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    return kept + " and the preset list was rebuilt from your preset files: back are " +
           count(contents->factoryPresets, "factory preset", "factory presets") + ", " +
           count(contents->userPresets, "preset of yours", "presets of yours") + ", " +
           count(contents->tagsWithPresets, "tag with its presets", "tags with their presets") + " and " +
           count(contents->playlists, "playlist", "playlists") + ".";
}

OpenedDatabase OpenCheckedDatabase(const std::string& path, int busyTimeoutMs)
{
    const std::string folderProblem = FolderProblem(fs::path(path).parent_path());
    if (!folderProblem.empty())
        return OpenTemporary(folderProblem, busyTimeoutMs);
    PrepareWritableDatabase(path);
    OpenedDatabase opened;
    try
    {
        opened.database = std::make_unique<Database>(path, busyTimeoutMs);
    }
    catch (const DatabaseError& error)
    {
        return OpenTemporary("the preset database cannot be opened (" + std::string(error.what()) + ")", busyTimeoutMs);
    }
    if (!opened.database->IsLoaded())
        return opened;
    int code = 0;
    const std::string check = opened.database->QuickCheck(code);
    if (!IsDamagedCheck(code, check))
        return opened;
    CLOG_ERROR(kCategory, "The preset database ", path, " is damaged: ", check);
    opened.database.reset();
    opened.keptAs = MoveDamagedDatabaseAside(path);
    if (opened.keptAs.empty())
        return OpenTemporary("the preset database is damaged and cannot be replaced", busyTimeoutMs);
    opened.database = std::make_unique<Database>(path, busyTimeoutMs);
    return opened;
}

} // namespace Corvane::JuceCorvaneLib
