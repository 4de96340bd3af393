/*
 * Sets up the surroundings the database tests need: temporary folders, a second process working on
 * the same database, a lost root account and a full disk. Both the one-off SQL runs and the held
 * lock go through one function that starts the sqlite3 shell with pipes on its input and output.
 * The classes release what they hold in their destructors, so a test must declare them in the
 * order in which they depend on each other. Failures in the helpers mostly surface as exceptions,
 * while the small file system records its problem as text.
 */
#include "PresetDbTestUtils.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace Corvane::JuceCorvaneLib::Test
{

// Walks from the root down and asks at each part whether users other than owner and group may
// pass. For /home/u/tmp with /home/u at mode 0700 it returns false and reports /home/u, the first
// closed part.
bool EveryUserPassesTo(const boost::filesystem::path& folder, boost::filesystem::path* outClosed)
{
    boost::system::error_code error;
    const boost::filesystem::path canonical = boost::filesystem::canonical(folder, error);
    boost::filesystem::path at;
    // When the path cannot be resolved, for instance because it does not exist, it is walked as
    // given, and the first part that cannot be examined counts as closed.
    for (const auto& part : error ? folder : canonical)
    {
        at /= part;
        struct stat status{};
        if (::stat(at.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
        {
            if (outClosed != nullptr)
                *outClosed = at;
            return false;
        }
    }
    return true;
}

TempFolder::TempFolder()
{
    // A temporary folder of the user's own (a private TMPDIR) keeps other users out.
    const boost::filesystem::path temporary = boost::filesystem::temp_directory_path();
    const boost::filesystem::path base = EveryUserPassesTo(temporary) ? temporary : boost::filesystem::path("/tmp");
    // Each percent sign is replaced by a random hexadecimal digit, which keeps tests running side
    // by side apart.
    mPath = base / boost::filesystem::unique_path("presetdb-%%%%-%%%%-%%%%");
    boost::filesystem::create_directories(mPath);
    // Only possible once the folder exists. It resolves links on the way, so paths built from it
    // compare equal to resolved ones.
    mPath = boost::filesystem::canonical(mPath);
}

TempFolder::~TempFolder()
{
    // With an error code the removal does not throw on a file it cannot delete, which would be
    // fatal in a destructor.
    boost::system::error_code error;
    boost::filesystem::remove_all(mPath, error);
}

void AgeFolders(const boost::filesystem::path& folder)
{
    namespace fs = boost::filesystem;
    // Sets the time to 1000 seconds after the start of 1970. Files keep their times, and links to
    // folders are left out because the link itself is examined.
    fs::last_write_time(folder, 1000);
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
        if (fs::is_directory(it->symlink_status()))
            fs::last_write_time(it->path(), 1000);
}

// Takes line ends off the end only: "a\r\n" becomes "a", and breaks between lines stay.
std::string TrimLines(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

namespace
{
// sqlite3 on the database with its standard input and output on pipes; the pid, and the pipes'
// ends this process keeps (write to input, read from output).
pid_t SpawnSqlite3(const std::string& database, const std::string* sql, int& input, int& output)
{
    int out[2];
    int in[2];
    if (pipe(out) != 0 || pipe(in) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    // The child must not keep the ends this process uses: holding the writing end of its own
    // input, it would never see that input end.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    // The product may hold a write open at that moment (a worker of its own): wait for it rather
    // than print nothing.
    std::vector<std::string> args = {"sqlite3", "-batch", "-cmd", ".timeout 10000", database};
    if (sql != nullptr)
        args.push_back(*sql);
    // Points into the strings of args, so it is filled only after the last one is added; a later
    // push_back could move them.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // This process gives up the child's ends as well. With the writing end still open here,
    // reading the output would never come to an end.
    close(out[1]);
    close(in[0]);
    if (spawned != 0)
    {
        close(out[0]);
        close(in[1]);
        throw std::runtime_error("cannot run sqlite3");
    }
    input = in[1];
    output = out[0];
    return pid;
}
} // namespace

std::string RunSqlite3(const std::string& database, const std::string& sql, bool sqlOnStdin)
{
    int input = -1;
    int output = -1;
    const pid_t pid = SpawnSqlite3(database, sqlOnStdin ? nullptr : &sql, input, output);
    if (sqlOnStdin)
    {
        size_t written = 0;
        // A pipe may accept only part of the text, so the rest is sent in further rounds; an error
        // ends the sending.
        while (written < sql.size())
        {
            const ssize_t n = write(input, sql.data() + written, sql.size() - written);
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
    }
    // End of input is what makes a sqlite3 that reads its SQL from there finish, so this comes
    // before reading to the end of its output.
    close(input);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(output, buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(n));
    close(output);
    int status = 0;
    // Once this returns the process is gone and its locks with it. The exit status is not passed
    // on, and error messages are not in the returned text, as only standard output is piped.
    waitpid(pid, &status, 0);
    return text;
}

// An immediate transaction keeps other writers out while readers go on; an exclusive one also
// keeps readers out, except in write-ahead mode.
HeldWriteLock::HeldWriteLock(const std::string& database, bool exclusive)
{
    mPid = SpawnSqlite3(database, nullptr, mInput, mOutput);
    const std::string take = std::string(exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE") + ";\n.print locked\n";
    // The answer comes once the lock is held.
    std::string text;
    // Read one byte at a time, so the loop stops at the awaited word and does not block waiting
    // for more output.
    char c = 0;
    if (write(mInput, take.data(), take.size()) == static_cast<ssize_t>(take.size()))
        while (text.find("locked") == std::string::npos && read(mOutput, &c, 1) == 1)
            text.push_back(c);
    if (text.find("locked") == std::string::npos)
    {
        // The destructor does not run for an object whose constructor throws, so the process and
        // pipes are given back here.
        Release();
        throw std::runtime_error("sqlite3 did not take the lock");
    }
}

HeldWriteLock::~HeldWriteLock()
{
    Release();
}

// Can be called early by a test and again by the destructor: the pid is set to -1 at the end,
// which makes a second call do nothing. Waiting for the process means the lock is gone on return.
void HeldWriteLock::Release()
{
    if (mPid < 0)
        return;
    const std::string end = "ROLLBACK;\n.quit\n";
    static_cast<void>(write(mInput, end.data(), end.size()));
    close(mInput);
    close(mOutput);
    int status = 0;
    waitpid(mPid, &status, 0);
    mPid = -1;
}

WithoutRootRights::WithoutRootRights(const boost::filesystem::path& folder)
{
    // Without root there are no rights to give up, and the destructor then has nothing to restore.
    if (geteuid() != 0)
        return;
    // The folder's own rights are given below; those above it stay as they are.
    if (boost::filesystem::path closed; !EveryUserPassesTo(folder.parent_path(), &closed))
        throw std::runtime_error("cannot act as another user in " + folder.string() + ": " + closed.string() +
                                 " lets no other user through");
    constexpr uid_t kNobody = 65534;
    // The folder and all it holds change owner, so the test can still work there after the switch.
    bool given = chown(folder.c_str(), kNobody, kNobody) == 0;
    for (boost::filesystem::recursive_directory_iterator entry(folder), end; given && entry != end; ++entry)
        given = chown(entry->path().c_str(), kNobody, kNobody) == 0;
    // The group goes first, because after giving up user 0 the process could no longer change it.
    // Only the effective ids change, which is what allows the way back.
    if (!given || setegid(kNobody) != 0 || seteuid(kNobody) != 0)
        throw std::runtime_error("cannot leave root's rights");
    mSwitched = true;
}

WithoutRootRights::~WithoutRootRights()
{
    if (!mSwitched)
        return;
    // The reverse order of the constructor: root's user id comes back first, since it is needed to
    // set the group.
    static_cast<void>(seteuid(0));
    static_cast<void>(setegid(0));
}

SmallFileSystem::SmallFileSystem(const boost::filesystem::path& folder, size_t bytes) : mFolder(folder)
{
    if (geteuid() != 0)
    {
        // Kept as text instead of thrown, so that a run without root does not fail in the
        // constructor.
        mProblem = "mounting a small file system needs root";
        return;
    }
    boost::filesystem::create_directories(mFolder);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", mFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    {
        mProblem = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
        return;
    }
    mMounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    // Detached at once even while a file on it is still open; freed once the last one closes.
    if (mMounted)
        umount2(mFolder.c_str(), MNT_DETACH);
}

uint64_t SmallFileSystem::FillUp()
{
    const std::string filler = (mFolder / "filler").string();
    const int file = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0)
        throw std::runtime_error("cannot make " + filler);
    // Each pass of the loop below ends at the first write that fails or is cut short.
    const std::vector<char> block(4096, 'f');
    // Whole blocks, then single bytes: a tmpfs counts in pages, and the last page goes too.
    for (size_t size : {block.size(), size_t(1)})
        while (write(file, block.data(), size) == static_cast<ssize_t>(size))
        {
        }
    close(file);
    struct statvfs disk{};
    statvfs(mFolder.c_str(), &disk);
    // The bytes an ordinary user could still write, 0 when full; three free blocks of 4096 would
    // give 12288. The filler file stays, so the space remains taken.
    return static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
}

} // namespace Corvane::JuceCorvaneLib::Test
