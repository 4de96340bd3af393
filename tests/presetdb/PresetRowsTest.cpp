/*
 * Runs PresetBrowserModel against a real SQLite file and checks the rows it leaves. The fixture
 * gives each test a new folder, database and preset file; the test writes through the model and
 * then reads the tables back with separate SQL, so the model's own getters are not the only
 * witness. The first preset stored gets key 1, and the tests rely on that when they write the key
 * as a literal.
 */
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TrimLines;
using Corvane::JuceCorvaneLib::Test::TempFolder;
namespace fs = boost::filesystem;

namespace
{
class PresetRows : public ::testing::Test
{
protected:
    PresetRows()
    {
        // The folder must exist before the file and the link are made in it; the link then gives
        // the one file a second spelling.
        fs::create_directories(folder.Path() / "bank");
        std::ofstream(presetFile) << "preset";
        fs::create_directory_symlink(folder.Path() / "bank", folder.Path() / "link");
        // The quotes here and in the metadata name b' would end a literal early in a statement
        // built from text.
        id.mName = "Deep 'Sub'";
        id.mBank = "Bank";
        id.mInstrument = static_cast<int32_t>(kOwnInstrumentId);
        id.mSoundDesigner = "Designer";
        id.mType = "Bass";
        id.mSubtype = "Sub";
        id.mComment = "50% growl";
        id.mProductIds = {7, 9};
        id.mMetadata = {{"a", "1"}, {"b'", "x"}};
        id.mCharacteristics = {{"Timbre", {"Dark", "Warm"}}};
    }

    std::string Sql(const std::string& query) { return TrimLines(RunSqlite3(databasePath, query)); }

    TempFolder folder;
    // Member order matters: the paths are built from the folder and the model opens the database
    // path, so the folder comes first and is destroyed last.
    std::string databasePath = folder.File("presets.db");
    std::string presetFile = (folder.Path() / "bank" / "deep.preset").string();
    PresetBrowserModel model{databasePath, {}};
    PresetDataId id;
};
} // namespace

TEST_F(PresetRows, InsertWritesReferencesAndLinks)
{
    const int key = model.AddOrUpdatePreset(id, presetFile, 1234);
    ASSERT_EQ(key, 1);
    model.LinkPresetToCharacteristics(id.mCharacteristics, "1", model.LoadCharacteristicKeys());
    // These are inner joins, so a reference that was not stored would give an empty result and not
    // just an empty column.
    EXPECT_EQ(Sql("SELECT pi.name, p.name, sd.name, t.name, st.name, pi.comment, pi.time_last_save, pi.file_path FROM Preset_Id pi "
                  "JOIN Packs p ON p.key_id = pi.pack JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
                  "JOIN Types_V2 t ON t.key_id = pi.type_v2 JOIN Subtypes_V2 st ON st.key_id = pi.subtype_v2"),
              "Deep 'Sub'|Bank|Designer|Bass|Sub|50% growl|1234|" + presetFile);
    EXPECT_EQ(Sql("SELECT group_concat(product_id) FROM Preset_ProductIds WHERE preset_key = 1"), "7,9");
    EXPECT_EQ(Sql("SELECT group_concat(name || '=' || value) FROM Preset_Metadata WHERE preset_key = 1"), "a=1,b'=x");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Characteristics WHERE preset_key = 1"), "2");
    EXPECT_EQ(model.GetPresetFilePath(id, true), presetFile);
    // The row was stored as a user preset, so the same identity with the factory flag set finds
    // nothing.
    id.mIsFactory = true;
    EXPECT_EQ(model.GetPresetFilePath(id, true), "");
}

// A file reached through a symbolic link or dot segments is the same preset: its row (and with it
// its key, tags and playlist entries) stays.
TEST_F(PresetRows, NonCanonicalPathUpdatesTheSameRow)
{
    ASSERT_EQ(model.AddOrUpdatePreset(id, presetFile, 1), 1);
    // This link hangs on key 1, so it would be left without its preset if an update replaced the
    // row under a new key.
    model.GetDatabase().execute("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (1, 1, '5')");
    const std::string spellings[] = {(folder.Path() / "link" / "deep.preset").string(),
                                     (folder.Path() / "bank" / ".." / "bank" / "." / "deep.preset").string()};
    for (const std::string& spelling : spellings)
    {
        SCOPED_TRACE(spelling);
        id.mComment = "changed";
        id.mSoundDesigner.clear();
        EXPECT_EQ(model.AddOrUpdatePreset(id, spelling, 99), 1);
        EXPECT_EQ(model.GetPresetKeyByPath(spelling), "1");
    }
    // There is no WHERE, so the single line also proves that no second row was made. The path is
    // still the first spelling, and the cleared designer is stored as 0.
    EXPECT_EQ(Sql("SELECT key_id, comment, sound_designer, time_last_save, file_path FROM Preset_Id"), "1|changed|0|99|" + presetFile);
    EXPECT_EQ(Sql("SELECT preset_key FROM Preset_Tags_V2"), "1");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_ProductIds"), "2");   // not rewritten by an update
}

TEST_F(PresetRows, HiddenFlagFavouritesAndDeletion)
{
    id.mPlaylistPreset = 1;
    ASSERT_EQ(model.AddOrUpdatePreset(id, presetFile, 1), 1);
    // With false a hidden row is not found; mPlaylistPreset is what set hide_in_browser at the
    // insert.
    EXPECT_EQ(model.GetPresetFilePath(id, false), "");
    id.mPlaylistPreset = 0;
    model.AddOrUpdatePreset(id, presetFile, 2);
    EXPECT_EQ(Sql("SELECT hide_in_browser FROM Preset_Id"), "1");   // the stored flag stays

    // The second entry is no integer key; it must not keep the first from being applied.
    model.SetFavoriteByKeys({"1", "1 OR 1=1"}, true);
    EXPECT_EQ(Sql("SELECT favorite FROM Preset_Id"), "1");
    model.DeletePresetLinks("1", true);
    for (const char* table : {"Preset_Id", "Preset_Metadata", "Preset_ProductIds", "Preset_Characteristics"})
        EXPECT_EQ(Sql(std::string("SELECT COUNT(*) FROM ") + table), "0") << table;
}

TEST_F(PresetRows, MissingCharacteristicStopsLinking)
{
    model.AddOrUpdatePreset(id, presetFile, 1);
    std::map<std::string, std::vector<std::string>> links = {{"A", {"Dark"}}, {"Timbre", {"Unknown"}}};
    model.LinkPresetToCharacteristics(id.mCharacteristics, "1", model.LoadCharacteristicKeys());
    // The call before this one wrote two links. This one replaces them, meets a characteristic
    // that has no key and stops, so the count ends at 0 and not at 2.
    model.LinkPresetToCharacteristics(links, "1", model.LoadCharacteristicKeys());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Preset_Characteristics"), "0");
}
