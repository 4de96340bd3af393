#pragma once
// A folder of the test's own for the console's sockets and their lock files, which the servers take
// from LUMO_CONSOLE_SOCKET_FOLDER: set while the folder lives (what the variable held before is
// given back), and the folder goes with everything in it. A console leaves its lock file when it
// ends, for the next console of its name to take: a test's console in /tmp would leave one there
// for every run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace Corvane::Test
{

class OwnSocketFolder
{
public:
    explicit OwnSocketFolder(const std::string& inPrefix = "lumo-console")
    {
        if (const char* before = std::getenv(kVariable))
            mBefore = before;
        std::string pattern = "/tmp/" + inPrefix + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        mPath = pattern;
        ::setenv(kVariable, mPath.c_str(), 1);
    }
    ~OwnSocketFolder()
    {
        if (mPath.empty())
            return;
        if (mBefore)
            ::setenv(kVariable, mBefore->c_str(), 1);
        else
            ::unsetenv(kVariable);
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    OwnSocketFolder(const OwnSocketFolder&) = delete;
    OwnSocketFolder& operator=(const OwnSocketFolder&) = delete;

    // Empty when no folder could be made (the variable is then as it was).
    const std::string& Path() const { return mPath; }

private:
    static constexpr char kVariable[] = "LUMO_CONSOLE_SOCKET_FOLDER";
    std::optional<std::string> mBefore;
    std::string mPath;
};

// One for the whole test process: made before its first test, gone after its last, so that its
// consoles run beside any other suite's.
class OwnSocketFolderOfTheRun : public ::testing::Environment
{
public:
    explicit OwnSocketFolderOfTheRun(std::string inPrefix) : mPrefix(std::move(inPrefix)) {}
    void SetUp() override
    {
        mFolder = std::make_unique<OwnSocketFolder>(mPrefix);
        ASSERT_FALSE(mFolder->Path().empty()) << "no folder of its own for the console's sockets";
    }
    void TearDown() override { mFolder.reset(); }

private:
    std::string mPrefix;
    std::unique_ptr<OwnSocketFolder> mFolder;
};

} // namespace Corvane::Test
