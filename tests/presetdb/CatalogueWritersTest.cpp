/*
 * Runs the preset catalogue's write methods against a fresh database for each test and checks the
 * outcome from two sides. Writes go through the model, while most row checks query the same file
 * by path with SQL, so they see what was stored rather than what the model remembers. Keys
 * returned by one call are fed to later calls or inserts, so the order of calls within a test
 * matters. Several expected keys also rely on the tables starting empty.
 */
#include "PresetDbTestUtils.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::RunSqlite3;
using Corvane::JuceCorvaneLib::Test::TrimLines;
using Corvane::JuceCorvaneLib::Test::TempFolder;

namespace
{
class CatalogueWriters : public ::testing::Test
{
protected:
    std::string Sql(const std::string& query) { return TrimLines(RunSqlite3(path, query)); }

    // Declaration order matters here: the path is built from the folder and the model from the
    // path. Destruction runs in reverse, so the model goes before the folder that holds its file.
    TempFolder folder;
    std::string path = folder.File("presets.db");
    PresetBrowserModel model{path, {}};
};

// Names that would break or change a statement built from text are stored as they are.
const char* const kAwkwardNames[] = {"it's", "''", "50%_off", "a\"b", "x'); DROP TABLE Packs; --", "Ünïcødé"};
} // namespace

TEST_F(CatalogueWriters, GetOrAddGivesOneKeyPerName)
{
    using GetOrAdd = int (PresetBrowserModel::*)(const std::string&);
    // The three writers share one signature, so a single loop can drive them through member
    // pointers, each paired with the table it fills.
    const std::pair<const char*, GetOrAdd> writers[] = {{"Sound_Designers", &PresetBrowserModel::GetOrAddSoundDesigner},
                                                         {"Artists", &PresetBrowserModel::GetOrAddArtist},
                                                         {"Types_V2", &PresetBrowserModel::GetOrAddType}};
    for (const auto& [table, writer] : writers)
    {
        SCOPED_TRACE(table);
        // An empty name answers 0 and adds no row, which is why the first real name below still
        // gets key 1.
        EXPECT_EQ((model.*writer)(""), 0);
        int expectedKey = 0;
        for (const char* name : kAwkwardNames)
        {
            SCOPED_TRACE(name);
            const int key = (model.*writer)(name);
            // Keys run from 1 to 6 in insertion order, and asking again for the same name returns
            // the key it already has.
            EXPECT_EQ(key, ++expectedKey);
            EXPECT_EQ((model.*writer)(name), key);
        }
        EXPECT_EQ(Sql(std::string("SELECT COUNT(*) FROM ") + table), std::to_string(std::size(kAwkwardNames)));
        // Key 5 belongs to the name at index 4, the one containing DROP TABLE, which must come
        // back as plain text.
        EXPECT_EQ(Sql(std::string("SELECT name FROM ") + table + " WHERE key_id = 5"), kAwkwardNames[4]);
    }
    // Had that name run as SQL, Packs would be gone and this count lower. A change to the number
    // of tables in the schema also changes it.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), "37");
}

TEST_F(CatalogueWriters, PacksAreKeyedByNameAndFactoryFlag)
{
    const int user = model.GetOrAddPack("Bank", false);
    const int factory = model.GetOrAddPack("Bank", true);
    EXPECT_NE(user, factory);
    EXPECT_EQ(model.GetOrAddPack("Bank", false), user);
    // The lookup gives the key as text and an empty string when there is no such pack, whereas
    // GetOrAddPack gives a number and 0 for an empty name. Looking up "Other" adds nothing, as the
    // final list shows.
    EXPECT_EQ(model.GetPackKey("Bank", true), std::to_string(factory));
    EXPECT_EQ(model.GetPackKey("Other", true), "");
    EXPECT_EQ(model.GetPackKey("", true), "");
    EXPECT_EQ(model.GetOrAddPack("", true), 0);

    model.AddPacks({});
    model.AddPacks({{"it's", false}, {"Bank", false}, {"Fac", true}});
    // The user "Bank" was already there, so the batch adds two rows. "Fac" gets its key before
    // "it's" although it was passed after it.
    EXPECT_EQ(Sql("SELECT name || ':' || factory FROM Packs ORDER BY key_id"), "Bank:0\nBank:1\nFac:1\nit's:0");
}

TEST_F(CatalogueWriters, SubtypesNeedTheirType)
{
    // A subtype is refused with 0 both for an empty type and for one that has no row; the type is
    // not created on the way.
    EXPECT_EQ(model.GetOrAddSubtype("Sub", ""), 0);
    EXPECT_EQ(model.GetOrAddSubtype("Sub", "Missing"), 0);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Subtypes_V2"), "0");
    const int bass = model.GetOrAddType("Bass");
    const int lead = model.GetOrAddType("Lead");
    // Unlike an empty type name, an empty subtype name is a real entry with its own key, found
    // again on the next call.
    const int empty = model.GetOrAddSubtype("", "Bass");
    EXPECT_GT(empty, 0);
    EXPECT_EQ(model.GetOrAddSubtype("", "Bass"), empty);
    EXPECT_NE(model.GetOrAddSubtype("Sub", "Bass"), model.GetOrAddSubtype("Sub", "Lead"));

    model.AddSubtypes({{"Deep", "Bass"}, {"Deep", "Lead"}, {"Orphan", "Nowhere"}});
    const PresetCatalogueMaps maps = model.LoadCatalogueMaps();
    EXPECT_EQ(maps.subtypes.count({"Deep", bass}), 1u);
    EXPECT_EQ(maps.subtypes.count({"Deep", lead}), 1u);
    // The five are the empty name and "Sub" under Bass, "Sub" under Lead, and "Deep" under each of
    // them.
    EXPECT_EQ(maps.subtypes.size(), 5u);   // the orphan is not written
    EXPECT_EQ(maps.types.at("Lead"), lead);
}

TEST_F(CatalogueWriters, BatchesOfNames)
{
    std::set<std::string> artists = {""};
    model.AddArtists(artists);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Artists"), "0");
    artists = {"", "Someone's"};
    model.AddArtists(artists);
    // AddArtists changes the caller's set: the empty name is taken out of it, not just skipped.
    EXPECT_EQ(artists, std::set<std::string>{"Someone's"});
    EXPECT_EQ(Sql("SELECT name FROM Artists"), "Someone's");

    std::set<std::string> many;
    for (int i = 0; i < 1000; ++i)   // more rows than one statement takes
        many.insert("designer " + std::to_string(i));
    model.AddSoundDesigners(many);
    model.AddSoundDesigners(many);
    model.AddTypes({"", "Pad"});
    model.AddOlderTypes({"Pad"});
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Sound_Designers"), "1000");
    // The two rows are the empty name and "Pad": a batch of types stores the empty name that
    // GetOrAddType answers with 0.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Types_V2"), "2");
    const PresetCatalogueMaps maps = model.LoadCatalogueMaps();
    EXPECT_EQ(maps.soundDesigners.size(), 1000u);
    EXPECT_EQ(maps.olderTypes.count("Pad"), 1u);
    EXPECT_EQ(maps.artists.at("Someone's"), 1);
}

TEST_F(CatalogueWriters, CharacteristicNamesKeepTheirFirstType)
{
    model.AddCharacteristics({{"Timbre", {"Warm", "Bright"}}, {"Empty", {}}});
    // "Warm" is already filed under Timbre, so this second writer leaves it there and only "Dark"
    // goes under Mood.
    model.AddPresetCharacteristics({{"Mood", {"Warm", "Dark"}}});
    const auto keys = model.LoadCharacteristicKeys();
    EXPECT_EQ(keys.count({"Warm", "Timbre"}), 1u);
    EXPECT_EQ(keys.count({"Warm", "Mood"}), 0u);
    EXPECT_EQ(keys.count({"Dark", "Mood"}), 1u);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Characteristics_Types"), "2");   // no row for a type without names
}

TEST_F(CatalogueWriters, StatusRowsAreReplacedWhole)
{
    // Both outputs start with other values so that the checks prove a missing row clears them. The
    // return value is 0 with or without a row, so it cannot tell the two apart.
    std::string value = "x";
    uint64_t stamp = 7;
    EXPECT_EQ(model.GetStatus("DBUpdate", value, stamp), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(stamp, 0u);
    model.SetStatus("DBUpdate", "1");
    model.SetStatus("DBUpdate", "0");
    EXPECT_EQ(model.GetStatus("DBUpdate", value, stamp), 0);
    EXPECT_EQ(value, "0");
    // SetStatus is given no time, so the stamp is filled in on the way to the row.
    EXPECT_GT(stamp, 1700000000u);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Status"), "1");
}

TEST_F(CatalogueWriters, UnreferencedRowsAreDeleted)
{
    model.GetOrAddType("Used");
    model.GetOrAddType("Unused");
    // The literal type_v2 of 1 is the key of "Used", which holds only because that type was added
    // first to an empty table.
    model.GetDatabase().execute(
        "INSERT INTO Preset_Id (name, type_v2, instrument_key, sound_designer, pack, file_path, time_last_save) VALUES ('p', 1, 37, 0, 0, '/p', '0')");
    // The 0 is not a count of deleted rows, since "Unused" does go.
    EXPECT_EQ(model.DeleteUnreferencedRows("Types_V2", "type_v2", "Preset_Id", "", ""), 0);
    EXPECT_EQ(Sql("SELECT name FROM Types_V2"), "Used");
}

TEST_F(CatalogueWriters, SubtypeNamesOfATypeJoinUsedAndBuiltInOnes)
{
    model.GetOrAddType("Bass");
    model.GetOrAddType("Lead");
    const struct
    {
        const char* subtype;
        const char* type;
        bool used;
    } rows[] = {{"acid", "Bass", true},  {"Sub Bass", "Bass", true}, {"Sub", "Bass", true},
                {"", "Bass", true},      {"unused", "Bass", false},  {"Other's", "Lead", true}};
    int preset = 0;
    for (const auto& row : rows)
    {
        const int key = model.GetOrAddSubtype(row.subtype, row.type);
        ASSERT_GT(key, 0);
        if (row.used)
        {
            ++preset;
            Sql("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save, subtype_v2) VALUES ('p" +
                std::to_string(preset) + "', 37, 0, 0, '/p" + std::to_string(preset) + "', '0', " + std::to_string(key) + ");");
        }
    }
    // "unused" is left out because no preset refers to it, and the empty name although one does.
    // Case is ignored in the order: by bytes, "acid" would come last.
    const std::vector<std::string> bass = {"acid", "Bass Line", "Hard Bass", "Plucked Bass", "Soft Bass", "Sub", "Sub Bass"};
    EXPECT_EQ(model.GetSubtypeNames("Bass", 37), bass);
    EXPECT_EQ(model.GetSubtypeNames("Nope", 37), std::vector<std::string>{});
    // Built-in names may be mixed in, so only one name's presence and another's absence are
    // checked.
    const std::vector<std::string> lead = model.GetSubtypeNames("Lead", 37);
    EXPECT_NE(std::find(lead.begin(), lead.end(), "Other's"), lead.end());
    EXPECT_EQ(std::find(lead.begin(), lead.end(), "acid"), lead.end());
}

TEST_F(CatalogueWriters, SubtypeNamesEqualButForCaseKeepTheirQueryOrder)
{
    model.GetOrAddType("Pad");
    int preset = 0;
    // Query order follows the subtype keys, so "mid" comes back before "MID" and "Mid".
    for (const char* subtype : {"mid", "MID", "Mid", "MIDDLE", "lo"})
    {
        const int key = model.GetOrAddSubtype(subtype, "Pad");
        ASSERT_GT(key, 0);
        ++preset;
        Sql("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save, subtype_v2) VALUES ('c" +
            std::to_string(preset) + "', 37, 0, 0, '/c" + std::to_string(preset) + "', '0', " + std::to_string(key) + ");");
    }
    std::vector<std::string> names = model.GetSubtypeNames("Pad", 37);
    std::vector<std::string> ours;
    for (const std::string& name : names)
        if (name == "mid" || name == "MID" || name == "Mid" || name == "MIDDLE" || name == "lo")
            ours.push_back(name);
    // Ignoring case, the three spellings of "mid" tie and must stay in key order 1, 2, 3, which an
    // unstable sort could break. "lo" moves to the front despite having the last key, and "MIDDLE"
    // follows as the longer word.
    EXPECT_EQ(ours, (std::vector<std::string>{"lo", "mid", "MID", "Mid", "MIDDLE"}));
}
