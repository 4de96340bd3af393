#include "PresetDbTestUtils.h"

#include "tests/common/LogCapture.h"

#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetListClauses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TrimLines;
using Corvane::JuceCorvaneLib::Test::TempFolder;
namespace fs = boost::filesystem;

namespace
{
// A preset tree <instrument>/<group>/<bank>/<name>, with the scan run as the population runs it.
class FolderScan : public ::testing::Test
{
protected:
    FolderScan()
    {
        const InstrumentInfo* own = GetInstrumentInfo(kOwnInstrumentId);
        instrumentFolder = folder.Path() / "tree" / own->name;
        model = std::make_unique<PresetBrowserModel>(databasePath, std::vector<std::string>{own->name});
    }

    std::string WritePreset(const std::string& group, const std::string& bank, const std::string& name, const std::string& type,
                            const std::string& comment, int64_t mtime)
    {
        PresetData preset;
        preset.mId.mName = name;
        preset.mId.mBank = bank;
        preset.mId.mIsFactory = group == "Factory";
        preset.mId.mInstrument = static_cast<int32_t>(kOwnInstrumentId);
        preset.mId.mSoundDesigner = "Designer";
        preset.mId.mType = type;
        preset.mId.mComment = comment;
        preset.mId.mCharacteristics = {{"Timbre", {"Warm"}}};
        preset.mValues["Volume"] = 0.5f;
        const fs::path path = instrumentFolder / group / bank / name;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(WritePresetFile(path.string(), preset));
        fs::last_write_time(path, mtime);
        return fs::canonical(path).string();
    }

    bool Scan(const std::string& bankFilter = "")
    {
        PresetBrowserModel::PathsAndStamps paths;
        model->FillPathsAndStamps(paths, 105);
        return model->processPresetsFiles(instrumentFolder.string(), paths, bankFilter, false);
    }

    std::string Sql(const std::string& query) { return TrimLines(RunSqlite3(databasePath, query)); }
    std::string Names() { return Sql("SELECT group_concat(name, ',') FROM (SELECT name FROM Preset_Id ORDER BY name)"); }

    static std::string ReadText(const fs::path& path)
    {
        std::ifstream in(path.string());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempFolder folder;
    std::string databasePath = folder.File("presets.db");
    Corvane::Test::LogCapture log{{"playlists", "preset"}, "presetdb_scan"};
    fs::path instrumentFolder;
    std::unique_ptr<PresetBrowserModel> model;
};
} // namespace

TEST_F(FolderScan, PopulatesThenFollowsAddedChangedAndRemovedFiles)
{
    WritePreset("Factory", "Basics", "Alpha", "Bass", "round", 1000);
    WritePreset("Factory", "Basics", "Beta", "Lead", "sharp", 1000);
    const std::string gamma = WritePreset("User", "Mine", "Gamma", "Pad", "wide", 1000);
    std::ofstream((instrumentFolder / "User" / "Mine" / ".hidden").string()) << "x";
    std::ofstream((instrumentFolder / "loose file").string()) << "x";

    EXPECT_TRUE(Scan());
    EXPECT_EQ(Names(), "Alpha,Beta,Gamma");
    EXPECT_EQ(Sql("SELECT group_concat(name || ':' || factory) FROM (SELECT name, factory FROM Packs ORDER BY name)"), "Basics:1,Mine:0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Characteristics"), "3");
    EXPECT_EQ(Sql("SELECT time_last_save FROM Preset_Id WHERE name = 'Gamma'"), "1000");
    // Each row points at the older type its file carries (the files here keep the default one).
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id pi JOIN Types t ON t.key_id = pi.type WHERE t.name = 'Unknown'"), "3");
    const std::string gammaKey = model->GetPresetKeyByPath(gamma);

    EXPECT_FALSE(Scan());   // nothing changed: nothing read, nothing written

    WritePreset("User", "Mine", "Gamma", "Pad", "wider", 2000);
    WritePreset("User", "Mine", "Delta", "Keys", "new", 1000);
    fs::remove(instrumentFolder / "Factory" / "Basics" / "Beta");
    model->RemoveMissingPresets();
    EXPECT_TRUE(Scan());
    EXPECT_EQ(Names(), "Alpha,Delta,Gamma");
    EXPECT_EQ(Sql("SELECT comment || ':' || time_last_save FROM Preset_Id WHERE name = 'Gamma'"), "wider:2000");
    EXPECT_EQ(model->GetPresetKeyByPath(gamma), gammaKey);   // changed in place, same row
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Types_V2 WHERE name = 'Lead'"), "0");   // unused rows went with Beta
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Characteristics"), "3");
}

// Files of names no save gives, copied in by hand, are not listed, so that no list line breaks or
// shows a name no field takes; the log names each one and why, and so is the user, once, with its
// path.
TEST_F(FolderScan, FilesOfNamesTheRuleRefusesAreNotListedAndTheUserIsToldOnce)
{
    const std::string control = "name cannot hold a control character (a tab, a line break or another).";
    const struct
    {
        std::string bank;
        std::string name;
        std::string why;
    } cases[] = {
        {"Mine", "a\x01" "b", "\"a\\x01b\": This preset " + control},
        {"Mine", "a\tb", "\"a\\x09b\": This preset " + control},
        {"Mine", "a\x7f" "b", "\"a\\x7Fb\": This preset " + control},
        {"Mine", "a\nb", "\"a\\x0Ab\": This preset " + control},
        {"Mine", "CON", "\"CON\": This preset name cannot be used because it's reserved by the system."},
        {"Mine", "trail.", "\"trail.\": This preset name cannot start or end with a dot."},
        {"Mine", ".hidden", "\".hidden\": This preset name cannot start or end with a dot."},
        {"Mine", "a\xC3", "\"a\\xC3\": This preset name cannot hold bytes that are not UTF-8 text."},
        {"Ba\nnk", "Fine", "\"Ba\\x0Ank\": This bank " + control},
        {"Ba\xC3nk", "Fine", "\"Ba\\xC3nk\": This bank name cannot hold bytes that are not UTF-8 text."},
    };
    WritePreset("User", "Mine", "Kept", "Pad", "", 1000);
    // Each file's path and what the user is told of it, in the order of the paths.
    std::vector<std::pair<std::string, std::string>> told;
    for (const auto& c : cases)
    {
        const std::string path = WritePreset("User", c.bank, c.name, "Pad", "", 1000);
        told.emplace_back(path, ShownName(path) + ": " + c.why);
    }
    // A playlist's copy takes its name from its contents, whatever its file is called.
    const fs::path copy = instrumentFolder / "Playlists" / "Gig" / "Opener" / "Verse" / "Solo";
    fs::create_directories(copy.parent_path());
    fs::copy_file(WritePreset("User", "Staged", "Line\nBreak", "Pad", "", 1000), copy);
    fs::remove_all(instrumentFolder / "User" / "Staged");
    const std::string copyPath = fs::canonical(copy).string();
    told.emplace_back(copyPath, ShownName(copyPath) + ": \"Line\\x0ABreak\": This preset " + control);
    std::sort(told.begin(), told.end());

    EXPECT_TRUE(Scan());
    EXPECT_EQ(Names(), "Kept");
    for (const auto& c : cases)
    {
        EXPECT_TRUE(log.Contains(c.why)) << c.why << "\n" << log.All();
        EXPECT_TRUE(fs::exists(instrumentFolder / "User" / c.bank / c.name)) << c.why;
    }
    EXPECT_TRUE(log.Contains("not listed: \"" + copy.string() + "\": \"Line\\x0ABreak\": This preset " + control)) << log.All();

    std::string notice = std::to_string(told.size()) +
                         " files of your presets folder are not listed, for names no preset can take (rename them to list them):";
    for (const auto& file : told)
        notice += " " + file.second;
    EXPECT_EQ(model->TakeUnlistedFilesNotice(), notice);
    EXPECT_EQ(model->TakeUnlistedFilesNotice(), "");
    // Met again by later scans (this model's or another's over the same database): told already.
    EXPECT_FALSE(Scan());
    EXPECT_EQ(PresetBrowserModel(databasePath, {GetInstrumentInfo(kOwnInstrumentId)->name}).TakeUnlistedFilesNotice(), "");
    // A file that went and came back is told again; so is one more.
    fs::remove(instrumentFolder / "User" / "Mine" / "CON");
    model->RemoveMissingPresets();
    const std::string con = WritePreset("User", "Mine", "CON", "Pad", "", 1000);
    const std::string aux = WritePreset("User", "Mine", "AUX", "Pad", "", 1000);
    EXPECT_FALSE(Scan());
    EXPECT_EQ(model->TakeUnlistedFilesNotice(),
              "2 files of your presets folder are not listed, for names no preset can take (rename them to list them): " +
                  ShownName(aux) + ": \"AUX\": This preset name cannot be used because it's reserved by the system. " +
                  ShownName(con) + ": \"CON\": This preset name cannot be used because it's reserved by the system.");
    fs::remove(aux);
    fs::remove(con);
    model->RemoveMissingPresets();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Status WHERE name LIKE 'NotListed:%Mine/CON' OR name LIKE 'NotListed:%Mine/AUX'"), "0");
}

// Rows an earlier version made, before the rule refused these names (an import that cut a bank's
// name to 24 bytes, ending it with a space or inside a character; presets of names the rule
// refuses now): the rule guards what is made, not what exists, so they stay listed, their files'
// changes are read as any other's, nothing is told, and they go only with their files.
TEST_F(FolderScan, RowsAnEarlierVersionMadeUnderNamesTheRuleRefusesStayListedAndFollowTheirFiles)
{
    const struct
    {
        std::string bank;
        std::string name;
    } cases[] = {
        {"Olden", "CON"},
        {"Olden", "trail."},
        {"Olden", "a\tb"},
        {"Twenty Three Characters ", "Three"},
        {"a\xC3\xA9\xC3\xA9\xC3", "Two"},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases)
    {
        paths.push_back(WritePreset("User", c.bank, c.name, "Pad", "as imported", 1000));
        PresetDataId listed;
        ASSERT_TRUE(ReadPresetId(paths.back(), listed, eReadId_CheckFileSystem));
        ASSERT_GT(model->AddOrUpdatePreset(listed, paths.back(), 1000), 0);
    }
    // Each row's name and bank, byte for byte.
    const std::string rows = "SELECT group_concat(row, ',') FROM (SELECT hex(pi.name) || ':' || hex(p.name) AS row FROM Preset_Id pi "
                             "JOIN Packs p ON p.key_id = pi.pack ORDER BY row)";
    const std::string listed = Sql(rows);
    ASSERT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), std::to_string(std::size(cases)));

    EXPECT_FALSE(Scan());   // as the earlier version left them
    for (const auto& c : cases)
        WritePreset("User", c.bank, c.name, "Pad", "changed", 2000);
    EXPECT_TRUE(Scan());
    EXPECT_EQ(Sql(rows), listed);
    EXPECT_EQ(Sql("SELECT group_concat(DISTINCT comment || ':' || time_last_save) FROM Preset_Id"), "changed:2000");
    EXPECT_EQ(model->TakeUnlistedFilesNotice(), "");
    fs::remove(paths.front());
    model->RemoveMissingPresets();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), std::to_string(std::size(cases) - 1));
}

TEST_F(FolderScan, BankFilterAndMissingFolder)
{
    WritePreset("User", "Mine", "One", "Bass", "", 1000);
    WritePreset("User", "Mine Too", "Two", "Bass", "", 1000);
    EXPECT_TRUE(Scan("mINE"));
    EXPECT_EQ(Names(), "One");
    PresetBrowserModel::PathsAndStamps paths;
    EXPECT_FALSE(model->processPresetsFiles((folder.Path() / "nowhere").string(), paths, "", false));
}

TEST_F(FolderScan, ManyFilesAcrossFlushes)
{
    for (int i = 0; i < 70; ++i)
        WritePreset("User", "Bulk", "P" + std::to_string(100 + i), "Bass", "", 1000);
    EXPECT_TRUE(Scan());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "70");
}

TEST_F(FolderScan, PlaylistPresetsAreIndexedHiddenAndLooseFilesInPlaylistsAreMovedAside)
{
    const std::string solo = WritePreset("User", "Mine", "Solo", "Lead", "", 1000);
    const fs::path playlists = instrumentFolder / "Playlists";
    const fs::path entry = playlists / "Gig" / "Opener" / "Verse" / "Solo";
    fs::create_directories(entry.parent_path());
    fs::copy_file(solo, entry);
    const fs::path loose[] = {playlists / "notes.txt", playlists / "Gig" / "keep.txt", playlists / "Gig" / "Opener" / "keep.txt"};
    for (const fs::path& file : loose)
        std::ofstream(file.string()) << "x";

    EXPECT_TRUE(Scan());
    EXPECT_EQ(Sql("SELECT group_concat(hide_in_browser) FROM (SELECT hide_in_browser FROM Preset_Id ORDER BY file_path = '" +
                  fs::canonical(entry).string() + "')"),
              "0,1");
    // Only loose files directly in "Playlists" are moved, aside and said, never deleted; one of
    // the same name there already is kept too.
    const fs::path aside = instrumentFolder / "Playlists (moved aside)";
    EXPECT_FALSE(fs::exists(loose[0]));
    EXPECT_EQ(ReadText(aside / "notes.txt"), "x");
    EXPECT_TRUE(log.Contains("the loose file " + loose[0].string() + " is no playlist: moved to " + (aside / "notes.txt").string()))
        << log.All();
    EXPECT_TRUE(fs::exists(loose[1]));
    EXPECT_TRUE(fs::exists(loose[2]));
    std::ofstream(loose[0].string()) << "again";
    EXPECT_FALSE(Scan());
    EXPECT_EQ(ReadText(aside / "notes.txt"), "x");
    EXPECT_EQ(ReadText(aside / "notes.txt (1)"), "again");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Id"), "2");
}
