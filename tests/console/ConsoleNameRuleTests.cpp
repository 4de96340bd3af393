// Every name shape the name rule refuses, through each way a name comes in: the console's save,
// a bank archive's import, and files a start's folder scan meets in the user's bank folders.
// Two starts of the stand-alone application, each in a process of its own, over one user folder:
// what the first answered saved or imported is listed by the second, and nothing else is.
#include "ConsoleFixture.h"
#include "PresetDbTestUtils.h"
#include "RunProgram.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "ziptool/src/ZipFile.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ConsoleTest
{
namespace
{

namespace fs = std::filesystem;
using Corvane::IPC::Test::WaitFor;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TrimLines;

const std::string kControl = "name cannot hold a control character (a tab, a line break or another).";
const std::string kTemporary = "name cannot end like the program's temporary files (\".~<number>.<number>.tmp\").";

// A name shape, what the console's save answers for it as a preset name, and what a bank
// archive's import says of a preset of that name.
struct Shape
{
    std::string name;
    std::string saveAnswer;
    std::string importReason;
};

const Shape kShapes[] = {
    {"a\x01" "b", "Error: This preset " + kControl + " Nothing was saved.", "\"a\\x01b\": This preset " + kControl},
    {"a\tb", "Error: This preset " + kControl + " Nothing was saved.", "\"a\\x09b\": This preset " + kControl},
    {"a\x7f" "b", "Error: This preset " + kControl + " Nothing was saved.", "\"a\\x7Fb\": This preset " + kControl},
    {"a\nb", "Error: This preset " + kControl + " Nothing was saved.", "\"a\\x0Ab\": This preset " + kControl},
    {"CON", "Error: This preset name cannot be used because it's reserved by the system. Nothing was saved.",
     "\"CON\": This preset name cannot be used because it's reserved by the system."},
    {"trail.", "Error: This preset name cannot start or end with a dot. Nothing was saved.",
     "\"trail.\": This preset name cannot start or end with a dot."},
    {".hidden", "Error: This preset name cannot start or end with a dot. Nothing was saved.",
     "\".hidden\": This preset name cannot start or end with a dot."},
    {"Keep.~99999.1.tmp", "Error: This preset " + kTemporary + " Nothing was saved.", "\"Keep.~99999.1.tmp\": This preset " + kTemporary},
};

class Start
{
public:
    Start(const fs::path& inBundle, const fs::path& inLog)
    {
        mStarted = mProgram.Start({LUMO_RENDER_TOOL, "--plugin", inBundle.string(), "--console", "300", "-o",
                                   (inLog.parent_path() / (inLog.stem().string() + ".wav")).string()},
                                  {}, inLog.string());
        if (mStarted)
            mPeer = ConnectToConsole();
    }
    bool Serves() const { return mStarted && mPeer != nullptr; }
    std::string Ask(const std::string& inLine) { return AskConsole(mPeer.get(), inLine); }

private:
    ProductTest::RunningProgram mProgram;
    bool mStarted = false;
    std::unique_ptr<Corvane::IPC::Test::SocketPeer> mPeer;
};

TEST(ConsoleNameRule, EveryRefusedNameShapeIsRefusedBySaveAndImportAndNeverListedAfterARestart)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    const fs::path work = fs::path(data).parent_path() / "name-rule";
    fs::remove_all(work);
    fs::remove_all(fs::path(data) / "Corvane");
    fs::create_directories(work);
    const fs::path user = fs::path(data) / "Corvane" / "Presets" / "Lumo V" / "User";
    const std::string database = (fs::path(data) / "Corvane" / "Presets" / "db.db3").string();
    const std::string longName(100, 'L');
    std::string listed;
    {
        Start first(LUMO_PRODUCT_BUNDLE, work / "first.log");
        ASSERT_TRUE(first.Serves()) << "the console does not answer";
        ASSERT_EQ(first.Ask("saveas \"Name Rule\" Model"), "saved");
        for (const Shape& shape : kShapes)
        {
            EXPECT_EQ(first.Ask("saveas \"Name Rule\" \"" + shape.name + "\""), shape.saveAnswer) << shape.name;
            EXPECT_EQ(first.Ask("saveas \"" + shape.name + "\" Sound"),
                      std::string(shape.saveAnswer).replace(shape.saveAnswer.find("preset"), 6, "bank"))
                << shape.name;
        }

        // An archive of elsewhere with a preset of each shape, one of a long name and a fine one.
        Corvane::JuceCorvaneLib::PresetData model;
        ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile((user / "Name Rule" / "Model").string(), model, 0));
        const auto writeArchive = [&](const fs::path& inArchive, const std::vector<std::string>& inNames) {
            Corvane::JuceCorvaneLib::ZipFile zip;
            for (size_t i = 0; i < inNames.size(); ++i)
            {
                Corvane::JuceCorvaneLib::PresetData preset = model;
                preset.mId.mName = inNames[i];
                preset.mId.mBank = "Arrived";
                std::stringstream entry;
                Corvane::JuceCorvaneLib::WritePresetArchive(entry, preset);
                ASSERT_TRUE(zip.AddFile("m" + std::to_string(10 + i), entry));
            }
            std::ofstream out(inArchive, std::ios::binary);
            zip.Write(out);
        };
        const fs::path refused = work / "Refused.vosx";
        writeArchive(refused, {"CON"});
        EXPECT_EQ(first.Ask("import \"" + refused.string() + "\""), "Error: An error occured while importing " + refused.string() +
                                                                        ": nothing was imported; 1 preset of the file left out: " +
                                                                        kShapes[4].importReason);
        std::vector<std::string> names;
        for (const Shape& shape : kShapes)
            names.push_back(shape.name);
        names.push_back(longName);
        names.push_back("Fine");
        const fs::path archive = work / "Arrived.vosx";
        writeArchive(archive, names);
        std::string leftOut;
        for (const Shape& shape : kShapes)
            leftOut += " " + shape.importReason;
        EXPECT_EQ(first.Ask("import \"" + archive.string() + "\""),
                  "Imported 2 presets into bank Arrived; " + std::to_string(std::size(kShapes)) + " presets of the file left out:" + leftOut);
        EXPECT_TRUE(WaitFor([&] { return first.Ask("list_presets user").find("\"Fine\" \"Arrived\"") != std::string::npos; }))
            << first.Ask("list_presets user");
        listed = first.Ask("list_presets user");
    }
    EXPECT_EQ(listed, "\"Fine\" \"Arrived\" \"Lumo V\"\n\"" + longName + "\" \"Arrived\" \"Lumo V\"\n\"Model\" \"Name Rule\" \"Lumo V\"\n");
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(user / "Name Rule"), fs::directory_iterator()),
              std::vector<fs::path>{user / "Name Rule" / "Model"});

    // Files of those names that came in another way (copied by the user into a bank folder); the
    // temporary file's shape is left out here: the start removes such files as its own.
    for (const Shape& shape : kShapes)
        if (shape.name.find(".~") == std::string::npos)
            fs::copy_file(user / "Name Rule" / "Model", user / "Name Rule" / shape.name);
    // One of a fine name shows that the start scanned the folder.
    fs::copy_file(user / "Name Rule" / "Model", user / "Name Rule" / "Copied");
    // As at a start long after the first: it scans the folders again.
    RunSqlite3(database, "UPDATE Status SET timestamp = 0 WHERE name = 'DBUpdate'");
    {
        Start second(LUMO_PRODUCT_BUNDLE, work / "second.log");
        ASSERT_TRUE(second.Serves()) << "the console does not answer";
        ASSERT_TRUE(WaitFor([&] { return TrimLines(RunSqlite3(database, "SELECT value FROM Status WHERE name = 'DBUpdate'")) == "0"; },
                            std::chrono::seconds(120)));
        EXPECT_TRUE(WaitFor([&] { return second.Ask("list_presets user").find("\"Copied\"") != std::string::npos; }))
            << second.Ask("list_presets user");
        EXPECT_EQ(second.Ask("list_presets user"), "\"Copied\" \"Name Rule\" \"Lumo V\"\n" + listed);
        // The files of refused names are no presets of the bank: they stay, and so does its folder.
        EXPECT_EQ(second.Ask("deletebank \"Name Rule\""), "Error: the bank Name Rule was not wholly deleted: cannot remove " +
                                                              (user / "Name Rule").string() + ": Directory not empty");
        EXPECT_TRUE(fs::exists(user / "Name Rule" / "CON"));
        EXPECT_EQ(second.Ask("deletebank Arrived"), "Deleted bank Arrived");
    }
    if (!HasFailure())
        fs::remove_all(work);
}

// A playlist archive whose playlist, song or preset copy bears a name the rule refuses: the
// console's import answers which name and why, and no playlist comes in (no folder, no row).
TEST_F(ConsoleFixture, APlaylistArchiveOfARefusedNameImportsNothingAndSaysWhy)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    const fs::path work = fs::path(data).parent_path() / "playlist-name-rule";
    fs::create_directories(work);
    const fs::path presets = fs::path(data) / "Corvane" / "Presets";
    const std::string database = (presets / "db.db3").string();
    const struct
    {
        std::string playlist;
        std::string song;
        std::string preset;
        std::string reason;
    } cases[] = {
        {".Hid", "S", "x", "\".Hid\": This playlist name cannot start or end with a dot."},
        {"Evil", "So\x01ng", "x", "\"So\\x01ng\": This song " + kControl},
        {"Evil", "S", "a\nb", "\"a\\x0Ab\": This preset " + kControl},
        // The archive's folder names the playlist (its file, text, holds the byte replaced); no
        // song.
        {"Pl\xC3", "", "", "\"Pl\\xC3\": This playlist name cannot hold bytes that are not UTF-8 text."},
    };
    const auto text = [](const std::string& inText) {
        return nlohmann::json(inText).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        const std::string entry = "{\"idx\":0,\"name\":" + text(c.preset) + ",\"path\":" +
                                  text("/Lumo V/Playlists/" + c.playlist + "/" + c.song + "/u/" + c.preset) + ",\"uuid\":\"u\"}";
        const std::string songs = c.song.empty() ? "" : "{\"idx\":0,\"name\":" + text(c.song) + ",\"presets\":[" + entry + "]}";
        const std::string playlist = "{\"idx\":0,\"instrument\":\"Lumo V\",\"name\":" + text(c.playlist) + ",\"songs\":[" + songs +
                                     "],\"version\":2}";
        Corvane::JuceCorvaneLib::ZipFile zip;
        std::istringstream folder;
        std::istringstream json(playlist);
        ASSERT_TRUE(zip.AddFile(c.playlist + "/", folder));
        ASSERT_TRUE(zip.AddFile(c.playlist + "/" + c.playlist + ".json", json));
        const fs::path archive = work / (c.playlist + ".kplst");
        {
            std::ofstream out(archive, std::ios::binary);
            zip.Write(out);
        }
        EXPECT_EQ(Ask("import \"" + archive.string() + "\""),
                  "Error: Couldn't import playlist " + archive.string() + ": the archive is refused: the name " + c.reason);
        EXPECT_FALSE(fs::exists(presets / "Lumo V" / "Playlists" / c.playlist));
        EXPECT_EQ(TrimLines(RunSqlite3(database, "SELECT COUNT(*) FROM Playlists_V2")), "0");
    }
    if (!HasFailure())
        fs::remove_all(work);
}

} // namespace
} // namespace ConsoleTest
