// The console's save into a preset database that another program holds locked: the answer says
// the preset is saved to its file but not listed yet, and why; once the lock is gone the browser
// lists it without a restart.
#include "ConsoleFixture.h"
#include "PresetDbTestUtils.h"

#include <cstdlib>
#include <filesystem>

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

} // namespace
} // namespace ConsoleTest
