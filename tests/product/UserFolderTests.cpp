// The product bundle's instance with a user data folder it cannot write: read-only and empty, or
// missing under a read-only folder. The instance loads and plays all the same (saving is off, and
// its editor says why). Each case runs in a process of its own, which gives up root's right to
// write anywhere when it has it.
#include "HostThreads.h"
#include "ProductBundle.h"
#include "tests/common/DeathTestChild.h"
#include "tools/host/Vst3Module.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using Corvane::Host::Vst3Module;
using Corvane::Host::Vst3Plugin;
using Corvane::Test::ChildFail;
using Corvane::Test::ChildPass;

namespace
{
// Root without the rights that pass over files' modes: the read-only folder is refused to it as to
// anyone, while the bundle (root's own, even in a clone only root may enter) still reads.
bool GiveUpRootsFileRights()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[right / 32].effective &= ~(1u << (right % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

enum class Folder
{
    kReadOnlyAndEmpty,
    kMissingUnderAReadOnlyOne
};

[[noreturn]] void PlayWithUnwritableUserFolder(Folder inFolder)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data == nullptr)
        ChildFail("no XDG_DATA_HOME");
    const std::filesystem::path fresh = std::filesystem::path(data) / ("unwritable-" + std::to_string(::getpid()));
    std::filesystem::remove_all(fresh);
    std::filesystem::create_directories(fresh);
    const std::filesystem::path user = inFolder == Folder::kReadOnlyAndEmpty ? fresh : fresh / "missing";
    ::setenv("XDG_DATA_HOME", user.c_str(), 1);
    if (::chmod(fresh.c_str(), S_IRUSR | S_IXUSR | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH) != 0)
        ChildFail("chmod failed");
    if (::geteuid() == 0 && !GiveUpRootsFileRights())
        ChildFail("cannot leave root's rights");

    std::string error;
    auto module = Vst3Module::Load(ProductTest::ProductBundle(), &error);
    if (!module)
        ChildFail("module: " + error);
    auto plugin = Vst3Plugin::Create(*module, nullptr, &error);
    if (!plugin)
        ChildFail("instance refused: " + error);
    if (!plugin->Prepare(ProductTest::kThreadsRate, ProductTest::kThreadsBlock, &error))
        ChildFail("prepare: " + error);
    if (ProductTest::RenderNoteLevel(*plugin) <= 0.003)
        ChildFail("silent");
    if (std::filesystem::exists(user / "Corvane"))
        ChildFail("something was written into the user folder");
    ChildPass("played");
}
} // namespace

TEST(ProductUserFolder, AnUnwritableUserFolderStillLoadsAndPlays)
{
    for (const Folder folder : {Folder::kReadOnlyAndEmpty, Folder::kMissingUnderAReadOnlyOne})
    {
        SCOPED_TRACE(int(folder));
        EXPECT_EXIT(PlayWithUnwritableUserFolder(folder), testing::ExitedWithCode(0), "played");
    }
    // The children's folders: given back their write right, then removed.
    std::error_code ignored;
    if (const char* data = std::getenv("XDG_DATA_HOME"))
        for (const auto& entry : std::filesystem::directory_iterator(data, ignored))
            if (entry.path().filename().string().rfind("unwritable-", 0) == 0)
            {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
                std::filesystem::remove_all(entry.path(), ignored);
            }
}
