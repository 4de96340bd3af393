// The console's save into a preset database that another program holds locked: the answer says
// the preset is saved to its file but not listed yet, and why; once the lock is gone the browser
// lists it without a restart. A save into a bank folder the user may not write says why.
#include "ConsoleOfAUser.h"
#include "PresetDbTestUtils.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace ConsoleTest
{
namespace
{

using Console = ConsoleFixture;
using Corvane::IPC::Test::WaitFor;

TEST_F(Console, ASaveIntoALockedDatabaseSaysItIsNotListedYetAndIsListedOnceTheLockIsGone)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    const std::string database = (std::filesystem::path(data) / "Corvane" / "Presets" / "db.db3").string();
    ASSERT_TRUE(std::filesystem::exists(database));
    {
        Corvane::JuceCorvaneLib::Test::HeldWriteLock lock(database);
        EXPECT_EQ(Ask("saveas \"Locked Bank\" \"Locked Sound\""),
                  "Error: preset saved to its file but not listed in the browser yet: the preset database is locked by "
                  "another program");
        EXPECT_EQ(Ask("list_presets user").find("\"Locked Sound\""), std::string::npos);
    }
    // The browser's timer writes the row at its next tick.
    EXPECT_TRUE(WaitFor([&] { return Ask("list_presets user").find("\"Locked Sound\" \"Locked Bank\"") != std::string::npos; },
                        std::chrono::seconds(60)))
        << Ask("list_presets user");
    EXPECT_EQ(Ask("deletebank \"Locked Bank\""), "Deleted bank Locked Bank");
}

TEST_F(ConsoleOfAUser, ASaveIntoAReadOnlyBankFolderSaysWhyAndKeepsTheEarlierPreset)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    const std::filesystem::path root = std::filesystem::path(data) / "Corvane";
    const std::filesystem::path bank = root / "Presets" / "Lumo V" / "User" / "Read Only Bank";
    ASSERT_EQ(Ask("saveas \"Read Only Bank\" First"), "saved");
    ASSERT_TRUE(std::filesystem::exists(bank / "First"));
    const auto before = std::filesystem::last_write_time(bank / "First");
    // Made read-only with the rights it was made with (seteuid is the whole process's: a thread of
    // the instance's may touch the tree while the rights change), written to without them.
    ASSERT_EQ(::chmod(bank.c_str(), 0555), 0);
    {
        Corvane::JuceCorvaneLib::Test::WithoutRootRights user(root.string());
        for (const char* name : {"Second", "First"})
            EXPECT_EQ(Ask(std::string("saveas \"Read Only Bank\" ") + name),
                      std::string("Error: \"") + name + "\" could not be written into the bank \"Read Only Bank\": cannot write " +
                          (bank / name).string() + ": creating the temporary file failed: Permission denied; the earlier preset stays as it was.");
    }
    ASSERT_EQ(::chmod(bank.c_str(), 0755), 0);
    EXPECT_EQ(std::filesystem::last_write_time(bank / "First"), before);
    EXPECT_FALSE(std::filesystem::exists(bank / "Second"));
    EXPECT_EQ(Ask("deletebank \"Read Only Bank\""), "Deleted bank Read Only Bank");
}

} // namespace
} // namespace ConsoleTest
