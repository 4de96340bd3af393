// The console's answers say what took place, not what was asked: a load is answered once it has
// ended (with the reason when it failed), a bank deletion and an export by what they removed or
// wrote.
#include "ConsoleOfAUser.h"
#include "PresetDbTestUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/mount.h>
#include <sys/stat.h>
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

// The folder mounted over itself read-only while it lives (a disk mounted read-only for that
// folder alone); root's, as mounting is.
class ReadOnlyBindMount
{
public:
    explicit ReadOnlyBindMount(const fs::path& inFolder) : mFolder(inFolder)
    {
        if (::mount(mFolder.c_str(), mFolder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        {
            mProblem = std::string("bind mount: ") + std::strerror(errno);
            return;
        }
        mMounted = true;
        if (::mount(nullptr, mFolder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            mProblem = std::string("remount read-only: ") + std::strerror(errno);
    }
    ~ReadOnlyBindMount()
    {
        if (mMounted)
            ::umount2(mFolder.c_str(), MNT_DETACH);
    }
    ReadOnlyBindMount(const ReadOnlyBindMount&) = delete;
    ReadOnlyBindMount& operator=(const ReadOnlyBindMount&) = delete;
    // Empty once the folder is read-only.
    const std::string& Problem() const { return mProblem; }

private:
    fs::path mFolder;
    bool mMounted = false;
    std::string mProblem;
};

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

// A bank whose files the disk keeps (mounted read-only, a folder the user may not write): the
// deletion answers each file with the system's reason and the presets that stay listed, which
// stay in the list and load; once the disk lets go, the bank goes whole.
TEST_F(ConsoleOfAUser, ABankDeletionThatCannotRemoveItsFilesKeepsThemListedAndSaysWhich)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only mount and another user's rights need root";
    const fs::path bank = UserBankFolder("Stuck");
    const fs::path root = bank.parent_path().parent_path().parent_path().parent_path();
    ASSERT_EQ(Ask("saveas Stuck D1"), "saved");
    ASSERT_EQ(Ask("saveas Stuck D2"), "saved");
    const std::string listed = "\"D1\" \"Stuck\" \"Lumo V\"\n\"D2\" \"Stuck\" \"Lumo V\"\n";
    ASSERT_TRUE(WaitFor([&] { return Ask("list_presets user Stuck") == listed; })) << Ask("list_presets user Stuck");
    struct Case
    {
        const char* label;
        const char* reason;
    };
    for (const Case& c : {Case{"read-only bind mount", "Read-only file system"}, Case{"unwritable folder", "Permission denied"}})
    {
        SCOPED_TRACE(c.label);
        std::string answer;
        if (std::string(c.reason) == "Permission denied")
        {
            // Made read-only with the rights it was made with, removed from without them (seteuid
            // is the whole process's: a thread of the instance's may touch the tree meanwhile).
            ASSERT_EQ(::chmod(bank.c_str(), 0555), 0);
            {
                Corvane::JuceCorvaneLib::Test::WithoutRootRights user(root.string());
                answer = Ask("deletebank Stuck");
            }
            ASSERT_EQ(::chmod(bank.c_str(), 0755), 0);
        }
        else
        {
            const ReadOnlyBindMount mount(bank);
            ASSERT_EQ(mount.Problem(), "");
            answer = Ask("deletebank Stuck");
        }
        const std::string opening = "Error: the bank Stuck was not wholly deleted: cannot remove " + (bank / "D1").string() + ": " +
                                    c.reason + "; cannot remove " + (bank / "D2").string() + ": " + c.reason + "; ";
        const std::string end = "; 2 presets of the bank stay listed, as their files stay (\"D1\", \"D2\")";
        EXPECT_EQ(answer.rfind(opening, 0), 0u) << answer;
        EXPECT_NE(answer.find("cannot remove " + bank.string() + ": "), std::string::npos) << answer;
        EXPECT_EQ(answer.size() > end.size() ? answer.substr(answer.size() - end.size()) : answer, end) << answer;
        EXPECT_EQ(Ask("list_presets user Stuck"), listed);
        EXPECT_EQ(Ask("load D1 Stuck"), "");
        EXPECT_EQ(Ask("get_preset"), "D1\nStuck");
    }
    EXPECT_EQ(Ask("deletebank Stuck"), "Deleted bank Stuck");
    EXPECT_FALSE(fs::exists(bank));
    EXPECT_EQ(Ask("list_presets user Stuck"), "");
}

} // namespace
} // namespace ConsoleTest
