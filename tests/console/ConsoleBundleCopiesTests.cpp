// Two copies of the bundle (the build's and an installed one, a user and a system install, a
// bundle that moved) run in turn over one user folder, each in a process of its own as the
// stand-alone application with its console: the factory bank is one list whichever copy runs, a
// factory preset loads from the running copy's file, and the user's presets are listed by both.
#include "ConsoleFixture.h"
#include "PresetDbTestUtils.h"
#include "RunProgram.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include <unistd.h>

namespace ConsoleTest
{
namespace
{

namespace fs = std::filesystem;
using Corvane::IPC::Test::WaitFor;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TrimLines;

constexpr size_t kFactoryPresets = 139;
const fs::path kBellTower = fs::path("Contents") / "preset" / "Lumo V" / "Factory" / "Lumo V Factory" / "Bell Tower";

size_t LineCount(const std::string& inText)
{
    return inText.empty() ? 0 : static_cast<size_t>(std::count(inText.begin(), inText.end(), '\n')) + (inText.back() != '\n');
}

// The bundle's files linked (copied where links cannot be made) into the folder.
void CopyBundle(const fs::path& inTo)
{
    fs::create_directories(inTo.parent_path());
    std::error_code error;
    fs::copy(LUMO_PRODUCT_BUNDLE, inTo, fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
    if (error)
    {
        fs::remove_all(inTo);
        fs::copy(LUMO_PRODUCT_BUNDLE, inTo, fs::copy_options::recursive);
    }
}

TEST(ConsoleBundleCopies, TwoCopiesRunInTurnListTheFactoryBankOnceAndLoadTheirOwnFiles)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    const fs::path copies = fs::path(data).parent_path() / "bundles";
    fs::remove_all(copies);
    fs::remove_all(fs::path(data) / "Corvane");
    const fs::path first = copies / "build" / "Lumo V.vst3";
    const fs::path second = copies / "installed" / "Lumo V.vst3";
    CopyBundle(first);
    CopyBundle(second);
    // The second copy's Bell Tower is quieter: the value a load gives shows whose file it read.
    {
        std::ifstream in(first / kBellTower, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string quieter = std::regex_replace(text, std::regex("12 MasterVolume [0-9.e-]+"), "12 MasterVolume 0.25");
        ASSERT_NE(quieter, text);
        fs::remove(second / kBellTower);
        std::ofstream(second / kBellTower, std::ios::binary) << quieter;
    }
    const std::string database = (fs::path(data) / "Corvane" / "Presets" / "db.db3").string();

    struct Run
    {
        fs::path bundle;
        const char* saved;
        std::string user;   // list_presets user once the save is done
    };
    const std::string fromBuild = "\"From The Build\" \"Mine\" \"Lumo V\"\n";
    const std::string fromInstall = "\"From The Install\" \"Mine\" \"Lumo V\"\n";
    const Run runs[] = {{first, "From The Build", fromBuild},
                        {second, "From The Install", fromBuild + fromInstall},
                        {first, nullptr, fromBuild + fromInstall}};
    std::string volumes[3];
    for (size_t i = 0; i < std::size(runs); ++i)
    {
        const Run& run = runs[i];
        SCOPED_TRACE(run.bundle.string() + ", run " + std::to_string(i + 1));
        // As when the copies run at different times: a start within seconds of another's indexing
        // would not index again.
        if (i != 0)
            RunSqlite3(database, "UPDATE Status SET timestamp = 0 WHERE name = 'DBUpdate'");
        ProductTest::RunningProgram render;
        ASSERT_TRUE(render.Start({LUMO_RENDER_TOOL, "--plugin", run.bundle.string(), "--console", "300", "-o",
                                  (copies / ("run" + std::to_string(i) + ".wav")).string()},
                                 {}, (copies / ("run" + std::to_string(i) + ".log")).string()));
        auto peer = ConnectToConsole();
        ASSERT_TRUE(peer) << "the console does not answer";
        const auto ask = [&](const std::string& inLine) { return AskConsole(peer.get(), inLine); };
        // The start's indexing is done once its status says so.
        ASSERT_TRUE(WaitFor([&] { return TrimLines(RunSqlite3(database, "SELECT value FROM Status WHERE name = 'DBUpdate'")) == "0"; },
                            std::chrono::seconds(120)));
        EXPECT_EQ(LineCount(ask("list_presets factory")), kFactoryPresets);
        EXPECT_EQ(ask("load \"Bell Tower\""), "");
        EXPECT_EQ(ask("get_preset"), "Bell Tower\nLumo V Factory");
        volumes[i] = ask("get MasterVolume");
        if (run.saved != nullptr)
            EXPECT_EQ(ask("saveas Mine \"" + std::string(run.saved) + "\""), "saved");
        EXPECT_EQ(ask("list_presets user"), run.user);
        render.Stop();
    }
    EXPECT_EQ(volumes[2], volumes[0]);
    EXPECT_NE(volumes[1], volumes[0]) << volumes[0];
    EXPECT_NE(volumes[1].find("(0.250000)"), std::string::npos) << volumes[1];
    // One row for each preset file, whichever copy indexed it.
    EXPECT_EQ(TrimLines(RunSqlite3(database, "SELECT COUNT(*) FROM Preset_Id")), std::to_string(kFactoryPresets + 2));
    fs::remove_all(copies);
}

} // namespace
} // namespace ConsoleTest
