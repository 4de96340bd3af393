/*
 * Tests whether the database of a preset folder can be used, swaps a damaged file for a new one,
 * and puts failures into words for the user. OpenCheckedDatabase sets the order: folder, companion
 * files, opening, quick check, then on damage the move aside and a second opening. Its outcome
 * travels in OpenedDatabase instead of an exception, except for what the library lookup throws.
 * The temporary databases are a second path: MakeTemporaryDatabasePath writes the process id into
 * the name and TemporaryDatabaseOwner reads it back at clean-up, so the two must agree on the
 * format.
 */
#include "jucecorvanelib/src/PresetBrowser/DatabaseRecovery.h"

#include "basictools/FileReplace.h"
#include "basictools/Log.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "database";
// SQLite's primary result codes. An extended code keeps its primary one in the low byte, so codes
// are masked with 0xff before they are compared: 266 & 0xff is 10, an I/O error.
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kIoError = 10;
constexpr int kFull = 13;
constexpr int kCannotOpen = 14;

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
    // With the error argument a missing or unreachable folder answers false instead of throwing.
    boost::system::error_code error;
    if (!fs::is_directory(folder, error))
        return "the preset folder \"" + folder.string() + "\" is missing and cannot be created";
    // The effective user's right: the one the library's writes will have.
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0)
        return "the preset folder \"" + folder.string() + "\" is read-only";
    return {};
}

const std::string kTemporaryDatabasePrefix = "lumo-presets-";

// What the name of a temporary database file or of its companions tells of its process
// ("lumo-presets-<pid>-hhhh-hhhh-hhhh.db3", "-wal", "-shm", "-journal"): its pid; 0 for an earlier
// version's name without one ("lumo-presets-hhhh-hhhh-hhhh.db3"); -1 for another name.
long TemporaryDatabaseOwner(const std::string& name)
{
    if (name.compare(0, kTemporaryDatabasePrefix.size(), kTemporaryDatabasePrefix) != 0)
        return -1;
    std::string rest = name.substr(kTemporaryDatabasePrefix.size());
    bool known = false;
    for (const char* suffix : {".db3", ".db3-wal", ".db3-shm", ".db3-journal"})
    {
        // The suffix must end the name, so ".db3" does not match "x.db3-wal". Once one is cut off,
        // known keeps a second from being cut.
        const size_t length = std::char_traits<char>::length(suffix);
        if (!known && rest.size() > length && rest.compare(rest.size() - length, length, suffix) == 0)
        {
            rest.resize(rest.size() - length);
            known = true;
        }
    }
    std::vector<std::string> parts;
    // Without a known suffix the loop does not run, parts stays empty and the count below gives
    // -1. "lumo-presets-4711-0a1b-2c3d-4e5f.db3" splits into four parts and gives 4711; without
    // "4711-" it has three and gives 0.
    for (size_t at = 0; known;)
    {
        const size_t dash = rest.find('-', at);
        parts.push_back(rest.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
        if (dash == std::string::npos)
            break;
        at = dash + 1;
    }
    auto all = [](const std::string& text, int (*test)(int)) {
        // The character tests are undefined for negative values, which a plain char above 127 may
        // have, hence the cast.
        return std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
    };
    const size_t first = parts.size() == 4 ? 1 : 0;
    if (parts.size() - first != 3)
        return -1;
    for (size_t i = first; i < parts.size(); ++i)
        if (parts[i].size() != 4 || !all(parts[i], std::isxdigit))
            return -1;
    if (first == 0)
        return 0;
    // The length limit keeps the number within a 64-bit long, so strtol does not have to clamp it.
    if (parts[0].empty() || parts[0].size() > 10 || !all(parts[0], std::isdigit))
        return -1;
    return std::strtol(parts[0].c_str(), nullptr, 10);
}

// Whether a process of this system has the file open (those whose open files may be read).
bool IsOpenInSomeProcess(const fs::path& file)
{
    // The error codes are separate so that a process that ends meanwhile, or whose handles may not
    // be listed, is passed over, while a failure on /proc itself ends the scan.
    boost::system::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end; process.increment(error))
    {
        boost::system::error_code unreadable;
        for (fs::directory_iterator handle(process->path() / "fd", unreadable), last; !unreadable && handle != last;
             handle.increment(unreadable))
        {
            boost::system::error_code gone;
            if (fs::read_symlink(handle->path(), gone) == file)
                return true;
        }
    }
    return false;
}

// Whether the temporary database file is left by an instance that is gone: its process no longer
// runs, or, for an earlier version's name, no process has it open.
bool IsAbandonedTemporaryDatabase(const fs::path& file)
{
    const long owner = TemporaryDatabaseOwner(file.filename().string());
    if (owner < 0)
        return false;
    boost::system::error_code error;
    // The links under /proc hold resolved paths, so the file is resolved too: reached through a
    // linked folder, it would otherwise look closed while in use.
    return owner > 0 ? IsWriterProcessGone(owner) : !IsOpenInSomeProcess(fs::canonical(file, error));
}

// A check that failed without damage, for a reason that passes (another program's lock).
bool IsPassingFailure(int code)
{
    // 517, a busy snapshot, masks to 5 and so counts as a lock.
    const int primary = code & 0xff;
    return primary == kBusy || primary == kLocked;
}
} // namespace

bool PrepareWritableDatabase(const std::string& path)
{
    struct stat database{};
    // Also false for a file that does not exist yet; its mode is needed below as the model for the
    // companions.
    if (stat(path.c_str(), &database) != 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    // Changing a mode is safe while other programs use the files.
    for (const char* suffix : {"-wal", "-shm"})
    {
        const std::string companion = path + suffix;
        // Changes a companion that exists and cannot be written. The mask leaves the permission
        // bits: 0100644 becomes 0644. A refused chmod is logged and the result stays true, as it
        // speaks of the database file itself.
        if (faccessat(AT_FDCWD, companion.c_str(), F_OK, AT_EACCESS) == 0 &&
            faccessat(AT_FDCWD, companion.c_str(), W_OK, AT_EACCESS) != 0 &&
            chmod(companion.c_str(), database.st_mode & 0777) != 0)
            CLOG_ERROR(kCategory, "The database's ", companion, " stays read-only");
    }
    return true;
}

bool IsDamagedCheck(int code, const std::string& text)
{
    // With code 0 the check ran and its text is the verdict. Otherwise the text is an error
    // message and the code decides, so a locked file (5) is not taken for a damaged one.
    return code == 0 ? text != "ok" : Database::IsDamageCode(code);
}

// The caller closes its connection first, since a connection left open would go on working on the
// renamed file.
std::string MoveDamagedDatabaseAside(const std::string& path)
{
    const std::string base = path + ".corrupt-" + DateStamp();
    boost::system::error_code error;
    std::string kept = base;
    // The log's name is tested as well, because a rename replaces an existing target and would
    // destroy a log kept earlier. A second move within the same second gets "-2".
    for (int n = 2; fs::exists(kept, error) || fs::exists(kept + "-wal", error); ++n)
        kept = base + "-" + std::to_string(n);
    // The database file goes first: if this fails, its log is still beside it under the matching
    // name.
    fs::rename(path, kept, error);
    if (error)
    {
        CLOG_ERROR(kCategory, "The damaged database ", path, " cannot be moved aside: ", error.message());
        return {};
    }
    // The log belongs to the damaged file: replayed into a new one it would bring the damage back.
    if (fs::exists(path + "-wal", error))
        fs::rename(path + "-wal", kept + "-wal", error);
    // SQLite rebuilds this index from the log, so nothing is lost with it.
    fs::remove(path + "-shm", error);
    CLOG_ERROR(kCategory, "The damaged database ", path, " was kept as ", kept, "; a new one is built");
    return kept;
}

std::string DamagedDatabaseNotice(const std::string& keptAs, const RebuiltContents* contents)
{
    const std::string kept = "The preset database was damaged: it was kept as \"" + fs::path(keptAs).filename().string() + "\"";
    if (contents == nullptr)
        return kept + " and the preset list is being rebuilt from your preset files.";
    // Just 1 takes the singular: "1 playlist", but "0 playlists".
    auto count = [](uint64_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    return kept + " and the preset list was rebuilt from your preset files: back are " +
           count(contents->factoryPresets, "factory preset", "factory presets") + ", " +
           count(contents->userPresets, "preset of yours", "presets of yours") + ", " +
           count(contents->tagsWithPresets, "tag with its presets", "tags with their presets") + " and " +
           count(contents->playlists, "playlist", "playlists") + ".";
}

std::vector<std::string> GetTemporaryDatabaseFolders()
{
    std::vector<std::string> folders;
    // Keeps the first mention of a folder, so the closing "/tmp" adds nothing when the system's
    // folder is already "/tmp".
    auto add = [&folders](const std::string& folder) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    boost::system::error_code error;
    const fs::path system = fs::temp_directory_path(error);
    if (!error)
        add(system.string());
    // Memory-backed folders: still there when every disk is full.
    add("/dev/shm");
    // A relative value is ignored: it would depend on the working directory.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
        add(runtime);
    add("/tmp");
    return folders;
}

std::string MakeTemporaryDatabasePath(const std::string& folder)
{
    // Each "%" becomes a random hexadecimal digit, which is what TemporaryDatabaseOwner tests the
    // last three groups for. The file itself is not created here.
    return (fs::path(folder) / fs::unique_path(kTemporaryDatabasePrefix + std::to_string(::getpid()) + "-%%%%-%%%%-%%%%.db3")).string();
}

void RemoveAbandonedTemporaryDatabases()
{
    for (const std::string& folder : GetTemporaryDatabaseFolders())
    {
        boost::system::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        {
            const fs::path& path = it->path();
            boost::system::error_code failure;
            // The status is that of the entry itself, so a symbolic link with a matching name is
            // left alone. Companions are judged by their own names, so a log whose database is
            // already gone is found too.
            if (!fs::is_regular_file(fs::symlink_status(path, failure)) || !IsAbandonedTemporaryDatabase(path))
                continue;
            // False without a failure means the file had already disappeared, for instance by
            // another instance's clean-up; that is not logged.
            if (fs::remove(path, failure))
                CLOG_WARNING(kCategory, "Removed the temporary preset database file of an instance that is gone: ", path.string());
            else if (failure)
                CLOG_ERROR(kCategory, "Cannot remove the abandoned temporary preset database file ", path.string(), ": ",
                           failure.message());
        }
    }
}

void RemoveDatabaseFiles(const std::string& path)
{
    boost::system::error_code error;
    // The empty suffix is the database file itself. Missing files are no error, and other failures
    // are ignored.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(path + suffix, error);
}

std::string DescribeDatabaseFailure(int code)
{
    if (Database::IsDamageCode(code))
        return "the preset database is damaged";
    switch (code & 0xff)
    {
    case kBusy:
    case kLocked:
        return "the preset database is locked by another program";
    case kReadOnly:
        return "the preset database is read-only";
    case kIoError:
        return "the disk of the preset database failed to read or write it (disk I/O error)";
    case kFull:
        return "the disk is full";
    case kCannotOpen:
        return "the preset database cannot be opened";
    default:
        return "the preset database could not be written (error " + std::to_string(code) + ")";
    }
}

std::string UnusableDatabaseReason(const std::string& folder, int code)
{
    struct statvfs disk{};
    // f_bavail counts the blocks open to ordinary users, so a disk with just its reserved blocks
    // left is called full. If statvfs fails, the code alone decides.
    if ((code & 0xff) == kFull || (statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0))
        return "the disk holding the preset folder \"" + folder + "\" is full";
    return "the preset database in \"" + folder + "\" cannot be used: " + DescribeDatabaseFailure(code);
}

OpenedDatabase OpenCheckedDatabase(const std::string& path, int busyTimeoutMs)
{
    OpenedDatabase opened;
    const std::string folder = fs::path(path).parent_path().string();
    opened.savingOffReason = FolderProblem(folder);
    if (!opened.savingOffReason.empty())
        return opened;
    // Comes before the opening, which would already meet read-only companions. The result is not
    // needed: a file still to be created gives false as well.
    PrepareWritableDatabase(path);
    try
    {
        opened.database = std::make_unique<Database>(path, busyTimeoutMs);
    }
    catch (const DatabaseError& error)
    {
        opened.savingOffReason = UnusableDatabaseReason(folder, error.code);
        return opened;
    }
    // Returned unchecked and without a reason, as no statement can run without the library.
    if (!opened.database->IsLoaded())
        return opened;
    int code = 0;
    const std::string check = opened.database->QuickCheck(code);
    // A file that passes, or whose check met a lock, is returned open; other failures without
    // damage give it up but leave the file in place.
    if (!IsDamagedCheck(code, check))
    {
        // A file the library cannot read (a disk that is full or fails) would list nothing.
        if (code != 0 && !IsPassingFailure(code))
        {
            CLOG_ERROR(kCategory, "The preset database ", path, " cannot be read: ", check);
            opened.database.reset();
            opened.savingOffReason = UnusableDatabaseReason(folder, code);
        }
        return opened;
    }
    CLOG_ERROR(kCategory, "The preset database ", path, " is damaged: ", check);
    // Closes the connection before the file and its log are renamed.
    opened.database.reset();
    opened.keptAs = MoveDamagedDatabaseAside(path);
    if (opened.keptAs.empty())
    {
        opened.savingOffReason = "the preset database is damaged and cannot be replaced";
        return opened;
    }
    try
    {
        opened.database = std::make_unique<Database>(path, busyTimeoutMs);
    }
    catch (const DatabaseError& error)
    {
        // keptAs stays set, so the caller can still tell where the damaged file went.
        opened.savingOffReason = UnusableDatabaseReason(folder, error.code);
    }
    return opened;
}

} // namespace Corvane::JuceCorvaneLib
