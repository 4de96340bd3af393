// Files replaced whole: faults are made for real in a child process (a file-size limit, a full
// file system of its own, a kill in the middle of writes), and the file must always be the old
// one or the new one.
#include "TempDir.h"

#include "basictools/FileReplace.h"
#include "tests/common/KilledWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Corvane::FileWriteError;
using Corvane::WriteFileIfChanged;
using Corvane::WriteFileReplacing;

namespace
{
constexpr int kSkipped = 77;

// Runs the function in a child process; its exit code (a signal number + 128 when killed).
int InChild(const std::function<int()>& inBody)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(inBody());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

size_t FilesIn(const std::string& inFolder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(inFolder), std::filesystem::directory_iterator()));
}

ino_t InodeOf(const std::string& inPath)
{
    struct stat info = {};
    return ::stat(inPath.c_str(), &info) == 0 ? info.st_ino : 0;
}
} // namespace

TEST(FileReplace, ReplacesKeepsPermissionsAndLeavesAnUnchangedFileAlone)
{
    TempDir dir;
    const std::string path = dir.Write("a.json", "old");
    ::chmod(path.c_str(), 0600);
    WriteFileReplacing(path, std::string_view("new text"));
    EXPECT_EQ(TempDir::Read(path), "new text");
    struct stat info = {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The same bytes again: the very same file stays (a rename would give a new one).
    const ino_t before = InodeOf(path);
    EXPECT_TRUE(WriteFileIfChanged(path, "new text"));
    EXPECT_EQ(InodeOf(path), before);
    EXPECT_TRUE(WriteFileIfChanged(path, "other"));
    EXPECT_NE(InodeOf(path), before);
    EXPECT_EQ(TempDir::Read(path), "other");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);

    // The stream form builds everything first: what it throws leaves the file as it was.
    EXPECT_THROW(WriteFileReplacing(path, [](std::ostream& out) {
                     out << "half";
                     throw std::runtime_error("stop");
                 }),
                 std::runtime_error);
    EXPECT_EQ(TempDir::Read(path), "other");
}

TEST(FileReplace, AWriteThatCannotStartNamesTheFileAndTheReason)
{
    TempDir dir;
    struct Case
    {
        std::string path;
        std::string reason;
    };
    const std::string blocker = dir.Write("file", "x");
    const Case cases[] = {
        {dir / "missing/a.json", "No such file or directory"},
        {blocker + "/a.json", "Not a directory"},
        {"", "without a path"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(WriteFileIfChanged(c.path, "text", &error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // A folder where the file should be: the rename fails, the folder and nothing else stays.
    std::filesystem::create_directories(dir / "folder.json");
    std::string error;
    EXPECT_FALSE(WriteFileIfChanged(dir / "folder.json", "text", &error));
    EXPECT_NE(error.find("renaming"), std::string::npos) << error;
    EXPECT_EQ(FilesIn(dir.Path()), 2u);
}

TEST(FileReplace, AWriteCutShortByAFileSizeLimitKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.Write("tags.json", "the old content");
    const std::string big(64 * 1024, 'x');
    const int code = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try
        {
            WriteFileReplacing(path, big);
        }
        catch (const FileWriteError& failure)
        {
            const std::string text = failure.what();
            return text.find("writing") != std::string::npos && text.find(path) != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(code, 0) << "1: the write claimed success, 2: the error did not say what failed";
    EXPECT_EQ(TempDir::Read(path), "the old content");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(FileReplace, AFullFileSystemKeepsTheOldFile)
{
    TempDir dir;
    const std::string mountPoint = dir / "small";
    std::filesystem::create_directories(mountPoint);
    // A file system of 64 KiB of its own, seen only by the child.
    const int code = InChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
            return kSkipped;
        const std::string path = mountPoint + "/Red.json";
        WriteFileReplacing(path, std::string_view("[\"two\",\"presets\"]"));
        std::string error;
        if (WriteFileIfChanged(path, std::string(256 * 1024, 'x'), &error))
            return 1;
        if (error.find("No space left on device") == std::string::npos)
            return 2;
        const std::string kept = TempDir::Read(path);
        return kept == "[\"two\",\"presets\"]" && FilesIn(mountPoint) == 1 ? 0 : 3;
    });
    if (code == kSkipped)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(code, 0) << "1: claimed success, 2: the error did not name the cause, 3: the old file was not kept";
}

TEST(FileReplace, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile)
{
    TempDir dir;
    const std::string path = dir / "Red.json";
    const std::string small = std::string(100, 'a');
    const std::string large = std::string(512 * 1024, 'b');
    WriteFileReplacing(path, std::string_view(small));
    for (int round = 0; round < 20; ++round)
    {
        // Killed after a different number of finished writes each round, so in the middle of
        // the next one at varying points.
        ASSERT_TRUE(Corvane::Test::KillWriterAfter(1 + round % 4, [&](unsigned inWrite) {
            WriteFileReplacing(path, std::string_view(inWrite % 2 == 0 ? large : small));
            return true;
        }));
        const std::string content = TempDir::Read(path);
        EXPECT_TRUE(content == small || content == large) << "round " << round << ": " << content.size() << " bytes";
    }
}

// The temporaries that killed writers leave are known by name and removed once their writer is
// gone; a running writer's (this process's, another process's) stay.
TEST(FileReplace, TheTemporariesOfKilledWritersAreRemovedAndNoOthers)
{
    TempDir dir;
    const std::string path = dir / "Bank/S06";
    const std::string large = std::string(2 * 1024 * 1024, 'p');
    std::filesystem::create_directories(dir / "Bank");
    WriteFileReplacing(path, std::string_view("old"));
    for (int round = 0; round < 20; ++round)
        ASSERT_TRUE(Corvane::Test::KillWriterAfter(1 + round % 3, [&](unsigned) {
            WriteFileReplacing(path, std::string_view(large));
            return true;
        }));

    // A finished child's pid is one of a writer that is gone.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string own = std::to_string(::getpid());
    const std::string abandoned = dir.Write("Bank/S07.~" + std::to_string(gone) + ".12.tmp", "complete");
    const std::string running = dir.Write("Bank/S08.~" + own + "." + own + ".tmp", "half");
    const std::string init = dir.Write("Bank/S09.~1.1.tmp", "another process's");
    const std::string others[] = {dir.Write("Bank/S10.~x.1.tmp", "a"), dir.Write("Bank/.~1.1.tmp", "b"),
                                  dir.Write("Bank/S11.~1.1.tmp.txt", "c"), dir.Write("Bank/S12.~.tmp", "d")};
    EXPECT_TRUE(Corvane::IsInterruptedWriteFile("S06.~1528.1537.tmp"));
    for (const std::string& other : others)
        EXPECT_FALSE(Corvane::IsInterruptedWriteFile(std::filesystem::path(other).filename().string())) << other;

    const std::vector<std::string> removed = Corvane::RemoveInterruptedWrites(dir.Path());
    EXPECT_NE(std::find(removed.begin(), removed.end(), abandoned), removed.end());
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "Bank"))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected = {".~1.1.tmp", "S06", "S08.~" + own + "." + own + ".tmp", "S09.~1.1.tmp",
                                               "S10.~x.1.tmp", "S11.~1.1.tmp.txt", "S12.~.tmp"};
    EXPECT_EQ(left, expected);
    const std::string content = TempDir::Read(path);
    EXPECT_TRUE(content == "old" || content == large) << content.size() << " bytes";
}
