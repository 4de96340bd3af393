// A home's data folder copied with `cp -a` to another home, each started in a process of its own as
// the stand-alone application with its console: the copy lists each user preset once, loads by
// name, and deletes its own bank for good while the original keeps its own.
#include "ConsoleFixture.h"
#include "PresetDbTestUtils.h"
#include "RunProgram.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace ConsoleTest
{
namespace
{

namespace fs = std::filesystem;
using Corvane::IPC::Test::WaitFor;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TrimLines;

using Ask = std::function<std::string(const std::string&)>;

fs::path Database(const fs::path& inHome)
{
    return inHome / "Corvane" / "Presets" / "db.db3";
}

fs::path UserPreset(const fs::path& inHome, const std::string& inBank, const std::string& inName)
{
    return inHome / "Corvane" / "Presets" / "Lumo V" / "User" / inBank / inName;
}

// The bundle with XDG_DATA_HOME at the home, once its start has indexed the presets (or, with
// inKeepMark, left the indexing out as the mark found says).
void RunWithHome(const fs::path& inHome, const std::string& inLabel, const std::function<void(const Ask&)>& inUse,
                 bool inKeepMark = false)
{
    SCOPED_TRACE(inLabel);
    // The start's indexing ends with the mark at "0"; a mark left from before would say so at once.
    if (fs::exists(Database(inHome)) && !inKeepMark)
        RunSqlite3(Database(inHome).string(), "DELETE FROM Status WHERE name = 'DBUpdate'");
    ProductTest::RunningProgram render;
    const fs::path output = inHome.parent_path() / inLabel;
    ASSERT_TRUE(render.Start({LUMO_RENDER_TOOL, "--plugin", LUMO_PRODUCT_BUNDLE, "--console", "300", "-o", output.string() + ".wav"},
                             {"XDG_DATA_HOME=" + inHome.string()}, output.string() + ".log"));
    auto peer = ConnectToConsole();
    ASSERT_TRUE(peer) << "the console does not answer";
    ASSERT_TRUE(WaitFor([&] { return TrimLines(RunSqlite3(Database(inHome).string(), "SELECT value FROM Status WHERE name = 'DBUpdate'")) == "0"; },
                        std::chrono::seconds(120)));
    inUse([&](const std::string& inLine) { return AskConsole(peer.get(), inLine); });
    render.Stop();
}

// Two empty homes beside the test's own: the original's and the copy's.
struct Homes
{
    Homes()
    {
        fs::remove_all(root);
        fs::create_directories(original);
        fs::create_directories(copy);
    }
    ~Homes() { fs::remove_all(root); }
    Homes(const Homes&) = delete;
    Homes& operator=(const Homes&) = delete;
    static fs::path Root()
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        EXPECT_NE(data, nullptr);
        return fs::path(data != nullptr ? data : "/nowhere").parent_path() / "homes";
    }

    const fs::path root = Root();
    const fs::path original = root / "a" / "share";
    const fs::path copy = root / "b" / "share";
};

TEST(ConsoleDataFolderCopies, ACopiedDataFolderListsEachPresetOnceLoadsByNameAndDeletesItsOwnBank)
{
    const Homes homes;
    const fs::path& original = homes.original;
    const fs::path& copy = homes.copy;

    std::string listed;
    RunWithHome(original, "original", [&](const Ask& ask) {
        for (const char* name : {"One", "Two"})
            EXPECT_EQ(ask(std::string("saveas MyBank ") + name), "saved");
        EXPECT_EQ(ask("saveas Doomed Gone"), "saved");
        listed = ask("list_presets user");
    });
    ASSERT_EQ(listed, "\"Gone\" \"Doomed\" \"Lumo V\"\n\"One\" \"MyBank\" \"Lumo V\"\n\"Two\" \"MyBank\" \"Lumo V\"\n");
    std::string copied;
    ASSERT_EQ(ProductTest::RunProgram({"/bin/cp", "-a", (original / "Corvane").string(), (copy / "Corvane").string()}, {}, copied), 0)
        << copied;

    RunWithHome(copy, "copy", [&](const Ask& ask) {
        EXPECT_EQ(ask("list_presets user"), listed);
        EXPECT_EQ(ask("load One MyBank").rfind("Error", 0), std::string::npos);
        EXPECT_TRUE(WaitFor([&] { return ask("get_preset") == "One\nMyBank"; })) << ask("get_preset");
        EXPECT_EQ(ask("deletebank Doomed").rfind("Error", 0), std::string::npos);
        EXPECT_EQ(ask("list_presets user"), "\"One\" \"MyBank\" \"Lumo V\"\n\"Two\" \"MyBank\" \"Lumo V\"\n");
    });
    EXPECT_FALSE(fs::exists(UserPreset(copy, "Doomed", "Gone")));
    EXPECT_TRUE(fs::exists(UserPreset(original, "Doomed", "Gone")));
    RunWithHome(copy, "copy again", [&](const Ask& ask) {
        EXPECT_EQ(ask("list_presets user"), "\"One\" \"MyBank\" \"Lumo V\"\n\"Two\" \"MyBank\" \"Lumo V\"\n");
    });
    RunWithHome(original, "original again", [&](const Ask& ask) { EXPECT_EQ(ask("list_presets user"), listed); });
}

// The copy started at once: its database says the original's indexing ended moments ago and no
// folder changed since (as cp -a keeps the folders' times), so the start leaves the indexing out;
// the rows still name the copy's files. The original's files are gone: a load of the original's
// file would fail.
TEST(ConsoleDataFolderCopies, ACopyStartedAtOnceLoadsAndDeletesItsOwnFiles)
{
    const Homes homes;
    const fs::path& original = homes.original;
    const fs::path& copy = homes.copy;
    RunWithHome(original, "original", [&](const Ask& ask) {
        EXPECT_EQ(ask("saveas MyBank One"), "saved");
        EXPECT_EQ(ask("saveas Doomed Gone"), "saved");
    });
    std::string copied;
    ASSERT_EQ(ProductTest::RunProgram({"/bin/cp", "-a", (original / "Corvane").string(), (copy / "Corvane").string()}, {}, copied), 0)
        << copied;
    fs::remove_all(original / "Corvane" / "Presets" / "Lumo V" / "User");
    // As if the copy started right after the original's indexing, nothing written since.
    const std::string now = std::to_string(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    RunSqlite3(Database(copy).string(), "UPDATE Status SET timestamp = " + now + " WHERE name IN ('DBUpdate', 'DBUpdateBegan')");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& entry : fs::recursive_directory_iterator(copy / "Corvane"))
        if (entry.is_directory())
            fs::last_write_time(entry.path(), old);

    RunWithHome(copy, "copy", [&](const Ask& ask) {
        EXPECT_EQ(ask("load One MyBank"), "");
        EXPECT_EQ(ask("get_preset"), "One\nMyBank");
        EXPECT_EQ(ask("deletebank Doomed"), "Deleted bank Doomed");
        EXPECT_EQ(ask("list_presets user"), "\"One\" \"MyBank\" \"Lumo V\"\n");
    }, true);
    EXPECT_FALSE(fs::exists(UserPreset(copy, "Doomed", "Gone")));
    EXPECT_EQ(TrimLines(RunSqlite3(Database(copy).string(), "SELECT timestamp FROM Status WHERE name = 'DBUpdate'")), now)
        << "the copy's start indexed its folder: the rows were not taken without it";
}

} // namespace
} // namespace ConsoleTest
