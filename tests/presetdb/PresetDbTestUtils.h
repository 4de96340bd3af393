#pragma once

// Helpers of the preset database tests: a temporary folder per test and Debian's sqlite3
// command-line tool, run without a shell, to read or prepare database files independently of the
// code under test.

#include <boost/filesystem.hpp>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

// A fresh folder of the test's own, in the temporary folder where every user may pass through it
// (else in /tmp): a test may act as another user there (WithoutRootRights).
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const boost::filesystem::path& Path() const { return mPath; }
    std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
    boost::filesystem::path mPath;
};

// Whether every folder from the root down to the folder lets every user through (its search
// right for others); false with the first that does not in `outClosed`.
bool EveryUserPassesTo(const boost::filesystem::path& folder, boost::filesystem::path* outClosed = nullptr);

// The folder and every folder below it as last changed long ago (as an earlier session left
// them): a start's scan then sees no change since the last one began.
void AgeFolders(const boost::filesystem::path& folder);

// Output of `sqlite3 -batch <database> <sql>` (standard output only); the sql may be fed on
// standard input instead when it holds several statements.
// The text without its trailing line breaks.
std::string TrimLines(std::string text);

std::string RunSqlite3(const std::string& database, const std::string& sql, bool sqlOnStdin = false);

// A second sqlite3 process holding the database's write lock (an immediate transaction, or the
// exclusive one a program may take) from the constructor's return until Release or the destructor.
class HeldWriteLock
{
public:
    explicit HeldWriteLock(const std::string& database, bool exclusive = false);
    ~HeldWriteLock();
    HeldWriteLock(const HeldWriteLock&) = delete;
    HeldWriteLock& operator=(const HeldWriteLock&) = delete;
    void Release();

private:
    int mPid = -1;
    int mInput = -1;
    int mOutput = -1;
};

// While it lives, the process's effective user is one without root's right to write anywhere
// (nobody), so that file modes stop writes as they do for a user; the folder and what it holds
// are given to that user first. Nothing when the process is not root. Throws when that user could
// not reach the folder (a folder above it lets no other user through: a TempFolder does).
class WithoutRootRights
{
public:
    explicit WithoutRootRights(const boost::filesystem::path& folder);
    ~WithoutRootRights();
    WithoutRootRights(const WithoutRootRights&) = delete;
    WithoutRootRights& operator=(const WithoutRootRights&) = delete;

private:
    bool mSwitched = false;
};

// A file system of its own (a tmpfs of that many bytes) mounted over the folder while it lives,
// so that a disk fills up for real. Mounting needs root: IsMounted is false otherwise, with the
// reason in Problem.
class SmallFileSystem
{
public:
    SmallFileSystem(const boost::filesystem::path& folder, size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool IsMounted() const { return mMounted; }
    const std::string& Problem() const { return mProblem; }
    // A file takes every byte left: the disk is then exactly full. The bytes still free after it.
    uint64_t FillUp();

private:
    boost::filesystem::path mFolder;
    bool mMounted = false;
    std::string mProblem;
};

} // namespace Corvane::JuceCorvaneLib::Test
