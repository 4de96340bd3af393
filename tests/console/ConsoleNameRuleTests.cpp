// Every name shape the name rule refuses, through each way a name comes in: the console's save,
// a bank archive's import, and files a start's folder scan meets in the user's bank folders.
// Two starts of the stand-alone application, each in a process of its own, over one user folder:
// what the first answered saved or imported is listed by the second, and nothing else is.
#include "ConsoleFixture.h"
#include "PresetDbTestUtils.h"
#include "RunProgram.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "ziptool/src/ZipFile.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <chrono>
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

// A bank archive of elsewhere: a copy of the model preset for each (bank, name), as an export
// writes it.
void WriteBankArchive(const fs::path& inArchive, const Corvane::JuceCorvaneLib::PresetData& inModel,
                      const std::vector<std::pair<std::string, std::string>>& inBanksAndNames)
{
    Corvane::JuceCorvaneLib::ZipFile zip;
    for (size_t i = 0; i < inBanksAndNames.size(); ++i)
    {
        Corvane::JuceCorvaneLib::PresetData preset = inModel;
        preset.mId.mBank = inBanksAndNames[i].first;
        preset.mId.mName = inBanksAndNames[i].second;
        std::stringstream entry;
        Corvane::JuceCorvaneLib::WritePresetArchive(entry, preset);
        ASSERT_TRUE(zip.AddFile("m" + std::to_string(10 + i), entry));
    }
    std::ofstream out(inArchive, std::ios::binary);
    zip.Write(out);
}

// The bytes of a text as an SQL literal of that text, whatever they are.
std::string SqlText(const std::string& inText)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : inText)
    {
        hex += kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return "CAST(X'" + hex + "' AS TEXT)";
}

// The test's data folder made empty, its user banks' folder, its database, and a work folder
// beside it of the given name (empty without XDG_DATA_HOME).
struct FreshDataFolder
{
    explicit FreshDataFolder(const std::string& inWork)
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        if (data == nullptr)
            return;
        work = fs::path(data).parent_path() / inWork;
        fs::remove_all(work);
        fs::remove_all(fs::path(data) / "Corvane");
        fs::create_directories(work);
        user = fs::path(data) / "Corvane" / "Presets" / "Lumo V" / "User";
        database = (fs::path(data) / "Corvane" / "Presets" / "db.db3").string();
    }
    fs::path work;
    fs::path user;
    std::string database;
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
    const FreshDataFolder folder("name-rule");
    ASSERT_FALSE(folder.work.empty());
    const fs::path& work = folder.work;
    const fs::path& user = folder.user;
    const std::string& database = folder.database;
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
            std::vector<std::pair<std::string, std::string>> presets;
            for (const std::string& name : inNames)
                presets.emplace_back("Arrived", name);
            WriteBankArchive(inArchive, model, presets);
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

// Bank names cut for length are cut by characters, at a character's end, and lose the space or
// dot the cut left at their end; a bank name that is not UTF-8 text is refused with the rule's
// reason. Then a data folder an earlier version left, planted as it wrote it: before the rule
// refused these names its archive import cut a bank's name to 24 bytes (ending it with a space,
// or inside a character) and took presets of names the rule refuses now. Their files changed
// since (a touch); the next start keeps them listed, shown escaped, and loadable.
TEST(ConsoleNameRule, NamesAreCutByCharactersAndWhatAnEarlierVersionListedStaysListed)
{
    const FreshDataFolder folder("name-cut");
    ASSERT_FALSE(folder.work.empty());
    const fs::path& work = folder.work;
    const fs::path& user = folder.user;
    const std::string& database = folder.database;
    std::string e14, e24, e30;
    for (int i = 0; i < 30; ++i)
        e30 += "\xC3\xA9";
    e14 = e30.substr(0, 28);
    e24 = e30.substr(0, 48);
    const std::string notText = "Ba\xC3nk";
    const std::string notTextReason = "Error: This bank name cannot hold bytes that are not UTF-8 text. Nothing was saved.";
    Corvane::JuceCorvaneLib::PresetData model;
    std::string listed;
    {
        Start first(LUMO_PRODUCT_BUNDLE, work / "first.log");
        ASSERT_TRUE(first.Serves()) << "the console does not answer";
        ASSERT_EQ(first.Ask("saveas Models Model"), "saved");
        ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile((user / "Models" / "Model").string(), model, 0));
        // Round trip of a bank of 14 two-byte characters.
        ASSERT_EQ(first.Ask("saveas \"" + e14 + "\" One"), "saved");
        EXPECT_EQ(first.Ask("export \"" + e14 + "\" \"" + (work / "e14.vosx").string() + "\""), "Export ok !");
        EXPECT_EQ(first.Ask("deletebank \"" + e14 + "\""), "Deleted bank " + e14);
        EXPECT_EQ(first.Ask("import \"" + (work / "e14.vosx").string() + "\""), "");
        // Archives of elsewhere whose bank names are longer than a bank's, or no text.
        const std::pair<std::string, std::string> banks[] = {
            {"Twenty Three Characters xyz", "Three"}, {"a" + e14, "Fifteen"}, {e30, "Thirty"}, {notText, "Four"}};
        for (const auto& [bank, name] : banks)
        {
            const fs::path archive = work / (name + ".vosx");
            WriteBankArchive(archive, model, {{bank, name}});
            EXPECT_EQ(first.Ask("import \"" + archive.string() + "\""),
                      bank != notText ? std::string()
                                      : "Error: An error occured while importing " + archive.string() +
                                            ": nothing was imported; 1 preset of the file left out: \"Ba\\xC3nk\": This bank name "
                                            "cannot hold bytes that are not UTF-8 text.")
                << name;
        }
        EXPECT_EQ(first.Ask("saveas \"" + notText + "\" Four"), notTextReason);
        EXPECT_EQ(first.Ask("saveas Models \"Fo\xC3ur\""),
                  "Error: This preset name cannot hold bytes that are not UTF-8 text. Nothing was saved.");
        EXPECT_TRUE(WaitFor([&] { return first.Ask("list_presets user").find("\"Thirty\"") != std::string::npos; }))
            << first.Ask("list_presets user");
        listed = first.Ask("list_presets user");
    }
    EXPECT_EQ(listed, "\"Fifteen\" \"a" + e14 + "\" \"Lumo V\"\n\"Model\" \"Models\" \"Lumo V\"\n\"One\" \"" + e14 +
                          "\" \"Lumo V\"\n\"Thirty\" \"" + e24 + "\" \"Lumo V\"\n\"Three\" \"Twenty Three Characters\" \"Lumo V\"\n");
    EXPECT_FALSE(fs::exists(user / notText));

    // What the earlier version wrote: each preset file in its bank folder, its bank's row, and
    // its preset's rows as they are for a preset saved here, with its name, bank and file.
    const struct
    {
        std::string bank;
        std::string name;
        std::string shown;
    } earlier[] = {
        {"Olden", "CON", "\"CON\" \"Olden\""},
        {"Olden", "trail.", "\"trail.\" \"Olden\""},
        {"Olden", "a\tb", "\"a\\x09b\" \"Olden\""},
        {"Twenty Three Characters ", "Three", "\"Three\" \"Twenty Three Characters \""},
        {"a" + e24.substr(0, 22) + "\xC3", "Two", "\"Two\" \"a" + e24.substr(0, 22) + "\\xC3\""},
    };
    for (const auto& preset : earlier)
    {
        const fs::path file = user / preset.bank / preset.name;
        fs::create_directories(file.parent_path());
        Corvane::JuceCorvaneLib::PresetData copy = model;
        copy.mId.mBank = preset.bank;
        copy.mId.mName = preset.name;
        ASSERT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(file.string(), copy));
        struct stat written = {};
        ASSERT_EQ(::stat(file.c_str(), &written), 0);
        const auto stamp = static_cast<int64_t>(written.st_mtime);
        const std::string key = "(SELECT key_id FROM Preset_Id WHERE file_path = " + SqlText(file.string()) + ")";
        RunSqlite3(database,
                   "INSERT INTO Packs (name, factory) SELECT " + SqlText(preset.bank) + ", 0 WHERE NOT EXISTS (SELECT 1 FROM Packs "
                   "WHERE name = " + SqlText(preset.bank) + ");"
                   "INSERT INTO Preset_Id (name, type, type_v2, subtype_v2, instrument_key, sound_designer, rating, pack, comment, "
                   "file_path, time_last_save, time_last_open, favorite, instrument_variation_key_id, featured_idx, mode, "
                   "instrument_key_part1, instrument_key_part2, instrument_variation_part1_key_id, "
                   "instrument_variation_part2_key_id, instrument_version, instrument_version_part1, instrument_version_part2, "
                   "hide_in_browser, instrument_renamed, orvisk_factory, sample_duration, artist) SELECT " + SqlText(preset.name) +
                   ", type, type_v2, subtype_v2, instrument_key, sound_designer, rating, (SELECT key_id FROM Packs WHERE name = " +
                   SqlText(preset.bank) + "), comment, " + SqlText(file.string()) + ", '" + std::to_string(stamp) +
                   "', time_last_open, favorite, instrument_variation_key_id, featured_idx, mode, instrument_key_part1, "
                   "instrument_key_part2, instrument_variation_part1_key_id, instrument_variation_part2_key_id, instrument_version, "
                   "instrument_version_part1, instrument_version_part2, hide_in_browser, instrument_renamed, orvisk_factory, "
                   "sample_duration, artist FROM Preset_Id WHERE name = 'Model';"
                   "INSERT INTO Preset_Metadata (preset_key, name, value) SELECT " + key + ", m.name, m.value FROM Preset_Metadata m "
                   "JOIN Preset_Id pi ON pi.key_id = m.preset_key WHERE pi.name = 'Model';");
        ASSERT_EQ(TrimLines(RunSqlite3(database, "SELECT COUNT(*) FROM Preset_Id WHERE key_id = " + key)), "1");
        // Touched since.
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::minutes(1));
    }
    // A file no row lists yet: once it is listed, the start's scan has ended (a scan writes its
    // rows in one go).
    const fs::path fresh = user / "Olden" / "Fresh";
    {
        Corvane::JuceCorvaneLib::PresetData copy = model;
        copy.mId.mBank = "Olden";
        copy.mId.mName = "Fresh";
        ASSERT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(fresh.string(), copy));
    }
    // As at a start long after the first: it scans the folders again.
    RunSqlite3(database, "UPDATE Status SET timestamp = 0 WHERE name = 'DBUpdate'");
    {
        Start second(LUMO_PRODUCT_BUNDLE, work / "second.log");
        ASSERT_TRUE(second.Serves()) << "the console does not answer";
        ASSERT_TRUE(WaitFor([&] { return second.Ask("list_presets user").find("\"Fresh\" \"Olden\"") != std::string::npos; },
                            std::chrono::seconds(120)))
            << second.Ask("list_presets user");
        const std::string now = second.Ask("list_presets user");
        for (const auto& preset : earlier)
        {
            SCOPED_TRACE(preset.shown);
            EXPECT_NE(now.find(preset.shown + " \"Lumo V\"\n"), std::string::npos) << now;
            EXPECT_EQ(second.Ask("load \"" + preset.name + "\" \"" + preset.bank + "\""), "");
            EXPECT_EQ(second.Ask("get_preset"), Corvane::JuceCorvaneLib::EscapedName(preset.name) + "\n" +
                                                    Corvane::JuceCorvaneLib::EscapedName(preset.bank));
        }
        // What the first start made is listed as it was.
        for (size_t line = 0, at = 0; (at = listed.find('\n', line)) != std::string::npos; line = at + 1)
            EXPECT_NE(now.find(listed.substr(line, at + 1 - line)), std::string::npos) << listed.substr(line, at - line);
        // An earlier version's bank goes as any other.
        EXPECT_EQ(second.Ask("deletebank \"Twenty Three Characters \""), "Deleted bank Twenty Three Characters ");
        EXPECT_FALSE(fs::exists(user / "Twenty Three Characters "));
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
