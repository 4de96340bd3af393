// The console's answers say what took place, not what was asked: a load is answered once it has
// ended (with the reason when it failed), a bank deletion and an export by what they removed or
// wrote.
#include "ConsoleFixture.h"
#include "PresetDbTestUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace ConsoleTest
{
namespace
{

namespace fs = std::filesystem;
using Console = ConsoleFixture;
using Corvane::IPC::Test::WaitFor;

fs::path UserBankFolder(const std::string& inBank)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    return fs::path(data != nullptr ? data : "") / "Corvane" / "Presets" / "Lumo V" / "User" / inBank;
}

TEST_F(Console, ALoadIsAnsweredOnceItHasEndedAndAFailedOneSaysWhy)
{
    const fs::path bank = UserBankFolder("Load Bank");
    ASSERT_EQ(Ask("saveas \"Load Bank\" \"Broken One\""), "saved");
    ASSERT_EQ(Ask("saveas \"Load Bank\" \"Gone One\""), "saved");
    ASSERT_TRUE(WaitFor([&] { return Ask("list_presets user \"Load Bank\"").find("\"Gone One\"") != std::string::npos; }));

    // What is asked right after the answer sees the preset loaded.
    for (const char* name : {"Funk Clavinet", "Bell Tower"})
    {
        EXPECT_EQ(Ask(std::string("load \"") + name + "\""), "") << name;
        EXPECT_EQ(Ask("get_preset"), std::string(name) + "\nLumo V Factory");
    }
    std::ofstream(bank / "Broken One", std::ios::binary | std::ios::trunc) << "no preset at all";
    fs::remove(bank / "Gone One");
    struct Case
    {
        const char* line;
        std::string answer;
    };
    const Case failures[] = {
        {"load \"Broken One\"", "Error: failed to load preset: its file " + (bank / "Broken One").string() + " is not a preset file that can be read"},
        {"load \"Gone One\"", "Error: failed to load preset: its file " + (bank / "Gone One").string() + " does not exist"},
    };
    for (const Case& c : failures)
    {
        EXPECT_EQ(Ask(c.line), c.answer) << c.line;
        EXPECT_EQ(Ask("get_preset"), "Bell Tower\nLumo V Factory") << c.line;
    }

    // A step through the browser's list names the preset it loaded, the current one from then on.
    const std::string stepped = Ask("next");
    ASSERT_EQ(stepped.rfind("Loaded preset: ", 0), 0u) << stepped;
    EXPECT_EQ(Ask("get_preset").rfind(stepped.substr(15) + "\n", 0), 0u) << Ask("get_preset");
    Ask("deletebank \"Load Bank\"");
}

// A bank whose rows name files of another home (a data folder copied with its database), and a
// bank whose preset file went: the deletion and the export say what stays and what was not
// written.
TEST_F(Console, ABankDeletionAndAnExportAnswerWhatTheyRemovedAndWrote)
{
    const fs::path bank = UserBankFolder("Doomed");
    const fs::path elsewhere = bank.parent_path().parent_path().parent_path().parent_path().parent_path() / "other home" / "Doomed";
    const std::string database = (bank.parent_path().parent_path().parent_path() / "db.db3").string();
    const fs::path archive = fs::temp_directory_path() / ("lumo-console-outcome-" + std::to_string(::getpid()) + ".vosx");
    ASSERT_EQ(Ask("saveas Doomed \"Doomed Sound\""), "saved");
    ASSERT_EQ(Ask("saveas Doomed \"Unread Sound\""), "saved");
    ASSERT_TRUE(WaitFor([&] { return Ask("list_presets user Doomed").find("\"Unread Sound\"") != std::string::npos; }));

    const std::string exportFailure = "Error : Something went wrong during the export of bank ";
    EXPECT_EQ(Ask("export Nowhere \"" + archive.string() + "\""), exportFailure + "Nowhere : there is no bank Nowhere; nothing was written");
    fs::remove(bank / "Unread Sound");
    EXPECT_EQ(Ask("export Doomed \"" + archive.string() + "\""),
              exportFailure + "Doomed : 1 preset of the bank could not be read from their files (\"Unread Sound\"); nothing was written");
    EXPECT_FALSE(fs::exists(archive));

    fs::create_directories(elsewhere);
    fs::copy_file(bank / "Doomed Sound", elsewhere / "Doomed Sound");
    Corvane::JuceCorvaneLib::Test::RunSqlite3(
        database, "UPDATE Preset_Id SET file_path = '" + (elsewhere / "Doomed Sound").string() + "' WHERE name = 'Doomed Sound';");
    const std::string answer = Ask("deletebank Doomed");
    EXPECT_EQ(answer.rfind("Error: the bank Doomed was not wholly deleted: " + (elsewhere / "Doomed Sound").string() +
                               " lies outside the preset folder ", 0), 0u) << answer;
    EXPECT_NE(answer.find("cannot remove " + bank.string() + ": "), std::string::npos) << answer;
    // The other home's file is not this one's to remove.
    EXPECT_TRUE(fs::exists(elsewhere / "Doomed Sound"));
    EXPECT_TRUE(fs::exists(bank / "Doomed Sound"));
    fs::remove_all(elsewhere.parent_path());
}

} // namespace
} // namespace ConsoleTest
