// The console of an instance whose preset folder lies on a full disk (a file system of the test's
// own over the data folder): the factory bank and the user's presets are listed all the same, and
// a save answers why it failed.
#include "ConsoleFixture.h"
#include "PresetDbTestUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace ConsoleTest
{
namespace
{

using Corvane::JuceCorvaneLib::Test::SmallFileSystem;

constexpr size_t kFactoryPresets = 139;

class FullDiskConsole : public ConsoleFixture
{
protected:
    // The instance starts once the disk is in place.
    void SetUp() override {}
    void TearDown() override { Stop(); }
    void Start() { ConsoleFixture::SetUp(); }
    void Stop() { ConsoleFixture::TearDown(); }

    static std::string DataFolder()
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        return data != nullptr ? data : "";
    }
    size_t Lines(const std::string& inLine)
    {
        const std::string text = Ask(inLine);
        return text.empty() ? 0 : static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + (text.back() != '\n');
    }
};

// A fresh home on a disk too small for a preset file: the bank is listed from a temporary
// database, and the save says the file could not be written and why.
TEST_F(FullDiskConsole, AFreshHomeOnASmallDiskListsTheFactoryBankAndSaysWhyASaveFailed)
{
    ASSERT_FALSE(DataFolder().empty());
    SmallFileSystem disk(DataFolder(), 64 * 1024);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Problem();
    Start();
    // The temporary database is filled by the start's indexing, in the background.
    EXPECT_TRUE(Corvane::IPC::Test::WaitFor([&] { return Lines("list_presets factory") == kFactoryPresets; },
                                            std::chrono::seconds(120)))
        << Lines("list_presets factory");
    const std::string answer = Ask("saveas Mine \"Full Sound\"");
    EXPECT_EQ(answer.rfind("Error: \"Full Sound\" could not be written into the bank \"Mine\": cannot write ", 0), 0u) << answer;
    EXPECT_NE(answer.find("No space left on device"), std::string::npos) << answer;
    EXPECT_EQ(Lines("list_presets user"), 0u);
}

// A home made on a roomy disk that is then filled to its last byte: its presets are listed, its
// preset loads, and a new save says why it failed.
TEST_F(FullDiskConsole, AnIntactHomeOnAnExactlyFullDiskListsEverythingAndSaysWhyASaveFailed)
{
    ASSERT_FALSE(DataFolder().empty());
    SmallFileSystem disk(DataFolder(), 32 << 20);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Problem();
    Start();
    ASSERT_EQ(Ask("saveas Mine \"Kept Sound\""), "saved");
    Stop();
    EXPECT_EQ(disk.FillUp(), 0u);

    Start();
    // The temporary database is filled by the start's indexing, in the background.
    EXPECT_TRUE(Corvane::IPC::Test::WaitFor([&] { return Lines("list_presets factory") == kFactoryPresets; },
                                            std::chrono::seconds(120)))
        << Lines("list_presets factory");
    EXPECT_EQ(Ask("list_presets user").find("\"Kept Sound\" \"Mine\""), 0u) << Ask("list_presets user");
    EXPECT_EQ(Ask("load \"Kept Sound\""), "");
    EXPECT_EQ(Ask("get_preset"), "Kept Sound\nMine");
    const std::string answer = Ask("saveas Mine \"New Sound\"");
    EXPECT_EQ(answer.rfind("Error: \"New Sound\" could not be written into the bank \"Mine\": cannot write ", 0), 0u) << answer;
    EXPECT_NE(answer.find("No space left on device"), std::string::npos) << answer;
}

// A sound playlist archive imported and a bank exported while the disk is full: the answers blame
// the disk with the system's reason, and the same commands succeed once the disk has room again.
TEST_F(FullDiskConsole, AnImportAndAnExportOnAFullDiskSayTheDiskIsFull)
{
    ASSERT_FALSE(DataFolder().empty());
    SmallFileSystem disk(DataFolder(), 32 << 20);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Problem();
    Start();
    EXPECT_TRUE(Corvane::IPC::Test::WaitFor([&] { return Lines("list_presets factory") == kFactoryPresets; },
                                            std::chrono::seconds(120)))
        << Lines("list_presets factory");
    const std::filesystem::path archive =
        std::filesystem::temp_directory_path() / ("lumo-full-disk-" + std::to_string(::getpid())) / "Live.kplst";
    std::filesystem::create_directories(archive.parent_path());
    std::filesystem::copy_file(LUMO_PLAYLIST_ARCHIVE, archive, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(Ask("saveas Mine \"Exported Sound\""), "saved");
    const std::string exported = (std::filesystem::path(DataFolder()) / "Mine.vosx").string();
    EXPECT_EQ(disk.FillUp(), 0u);
    const std::string imported = Ask("import \"" + archive.string() + "\"");
    EXPECT_EQ(imported.rfind("Error: Couldn't import playlist " + archive.string() + ": the playlist cannot be written: cannot ", 0), 0u)
        << imported;
    EXPECT_NE(imported.find("No space left on device"), std::string::npos) << imported;
    const std::string refused = Ask("export Mine \"" + exported + "\"");
    EXPECT_EQ(refused.rfind("Error : Something went wrong during the export of bank Mine : cannot write " + exported, 0), 0u) << refused;
    EXPECT_NE(refused.find("No space left on device"), std::string::npos) << refused;
    std::filesystem::remove(std::filesystem::path(DataFolder()) / "filler");
    EXPECT_EQ(Ask("import \"" + archive.string() + "\""), "");
    EXPECT_EQ(Ask("export Mine \"" + exported + "\""), "Export ok !");
    std::filesystem::remove_all(archive.parent_path());
}

} // namespace
} // namespace ConsoleTest
