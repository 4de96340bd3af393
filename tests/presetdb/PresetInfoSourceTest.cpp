/*
 * Checks how the preset info panel's data is read from and written to the database for one or
 * several selected presets. The fixture writes four presets, lets a real controller list them and
 * puts a PresetInfoSource on top. LoadSelection turns list rows into one record in which differing
 * fields are emptied and marked by a bit in mixed. The other tests put a record straight into
 * GetInfo, since the characteristics calls work on the keyIds held there; the order of those keys
 * decides which preset an index means.
 */
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/PresetBrowser/PresetInfoSource.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Four presets, listed by name: two user ones of one bank (Bass, Lead), one of another user bank
// (Bass, a quote in its name) and a factory one (Bass).
class PresetInfoSourceTest : public BrowserControllerTest
{
protected:
    // The presets are written before the controller starts, and the list is filtered before the
    // source is used, because LoadSelection takes row numbers of that list. By name the rows are
    // Amber 0, Birch 1, Cat's Eye 2 and Dune 3.
    PresetInfoSourceTest()
    {
        WriteOwnPreset(false, "Mine", "Amber", "Bass");
        WriteOwnPreset(false, "Mine", "Birch", "Lead");
        WriteOwnPreset(false, "Other", "Cat's Eye", "Bass");
        WriteOwnPreset(true, "Core", "Dune", "Bass");
        MakeController().Initialize(true, false, false);
        controller->filterPresetList(true, true);
        source = std::make_unique<PresetInfoSource>(*controller, &manager);
    }
    int32_t Key(const std::string& name) const
    {
        // The lookup goes by name alone, so names must be unique across the banks. An unknown name
        // gives no number and std::stoi throws, which fails the test.
        return std::stoi(Sql("SELECT key_id FROM Preset_Id WHERE name = '" + EscapeSqlQuotes(name) + "';"));
    }
    std::vector<std::string> Keys(std::initializer_list<const char*> names) const
    {
        std::vector<std::string> keys;
        for (const char* name : names)
            keys.push_back(std::to_string(Key(name)));
        return keys;
    }
    // Links the preset to those characteristics of the type "Mood" and "Tone".
    void Characterise(const std::string& name, const CharacteristicNames& names)
    {
        // This replaces the source's current record, so a test must set its own record again after
        // calling it.
        PresetInfoRecord one;
        one.keyIds = {std::to_string(Key(name))};
        source->GetInfo() = one;
        source->SaveCharacteristics(names, {});
    }
    // Declared in the derived fixture, so it is destroyed before the base class's controller and
    // manager that it was given.
    std::unique_ptr<PresetInfoSource> source;
};

// One bit for each field number, so fields 1 and 3 give 2 + 8 = 10. The 64-bit one matters:
// shifting an int by 40 would be undefined. Field numbers must stay below 64.
uint64_t Bits(std::initializer_list<uint32_t> fields)
{
    uint64_t bits = 0;
    for (const uint32_t field : fields)
        bits |= uint64_t(1) << field;
    return bits;
}
} // namespace

TEST_F(PresetInfoSourceTest, OnePresetsValuesOrWhatSeveralShare)
{
    const std::string mine = Sql("SELECT key_id FROM Packs WHERE name = 'Mine';");
    struct Case
    {
        std::vector<const char*> names;
        std::string name, bank, type, comment;
        bool factory;
        uint64_t mixed;
    };
    // Amber and Birch share the bank Mine, so the bank stays and type, name, file and comment are
    // marked. Subtype keys differ while both subtype texts are empty, so only the key is marked.
    // In the last case one factory preset among three is enough to make factory true, and that
    // difference has no mark.
    const Case cases[] = {
        {{"Amber"}, "Amber", "Mine", "Bass", "comment of Amber", false, 0},
        {{"Amber", "Birch"}, "", "Mine", "", "", false,
         Bits({kInfoName, kInfoTypeKey, kInfoType, kInfoSubtypeKey, kInfoFilePath, kInfoComment})},
        // A field mixed by the first two stays so when the third has the first's value again.
        {{"Amber", "Birch", "Cat's Eye"}, "", "", "", "", false,
         Bits({kInfoName, kInfoTypeKey, kInfoType, kInfoSubtypeKey, kInfoPackKey, kInfoBank, kInfoFilePath, kInfoComment})},
        {{"Amber", "Cat's Eye", "Dune"}, "", "", "Bass", "", true,
         Bits({kInfoName, kInfoPackKey, kInfoBank, kInfoFilePath, kInfoComment})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.front() + std::string(" and ") + std::to_string(c.names.size() - 1) + " more");
        // Rows are looked up by name in the current list, so the cases do not depend on its order.
        std::vector<int32_t> rows;
        for (const char* name : c.names)
            for (size_t row = 0; row < controller->GetFilters().mPresetList.size(); ++row)
                if (controller->GetFilters().mPresetList[row].id.mName == name)
                    rows.push_back(int32_t(row));
        source->LoadSelection(rows);
        const PresetInfoRecord& info = source->GetInfo();
        // In the database's order of keys.
        std::vector<int32_t> sorted;
        for (const char* name : c.names)
            sorted.push_back(Key(name));
        // Sorted as numbers before they become text: as strings, "10" would come before "9".
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> keys;
        for (const int32_t key : sorted)
            keys.push_back(std::to_string(key));
        EXPECT_EQ(info.keyIds, keys);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.bank, c.bank);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.comment, c.comment);
        // The fixture gives its presets the same designer and neither artist nor subtype, so these
        // three stay unmarked in each case.
        EXPECT_EQ(info.designer, "Designer");
        EXPECT_EQ(info.artist, "");
        EXPECT_EQ(info.subtype, "");
        EXPECT_EQ(info.factory, c.factory);
        EXPECT_EQ(info.mixed, c.mixed);
        // Amber is the only single selection among the cases, which is why its bank and type can
        // be written out here.
        if (c.names.size() == 1)
        {
            EXPECT_EQ(info.packKey, mine);
            EXPECT_EQ(info.favourite, "0");
            EXPECT_EQ(info.filePath, controller->GetFilters().mPresetList[size_t(rows[0])].filePath);
            EXPECT_EQ(info.typeKey, Sql("SELECT type_v2 FROM Preset_Id WHERE name = 'Amber';"));
            EXPECT_EQ(info.instrument, std::to_string(PresetBrowserController::kOwnInstrumentId));
        }
    }
}

TEST_F(PresetInfoSourceTest, SelectionsOutsideTheListAndMarksBeyondTheFields)
{
    source->LoadSelection({0});
    // Bit 40 belongs to no field of the record; it tells clearing the fields' marks from resetting
    // the whole value.
    source->GetInfo().mixed |= uint64_t(1) << 40;
    // Rows outside the list: the record is cleared, the marks beyond the fields stay.
    source->LoadSelection({-1, 4, 99});
    EXPECT_TRUE(source->GetInfo().keyIds.empty());
    EXPECT_EQ(source->GetInfo().name, "");
    EXPECT_EQ(source->GetInfo().mixed, uint64_t(1) << 40);
    // No rows: nothing changes.
    source->LoadSelection({1});
    // The empty selection must leave Birch, loaded just before, in the record.
    source->LoadSelection({});
    EXPECT_EQ(source->GetInfo().name, "Birch");

    // The second value differs from the first, so the field is emptied and bit 20 set. The third
    // equals the first again, but neither the value nor the unmarked state comes back.
    PresetInfoRecord record;
    MergeInfoField(record, 20, "a");
    MergeInfoField(record, 20, "b");
    MergeInfoField(record, 20, "a");
    EXPECT_EQ(record.otherField, "");
    EXPECT_EQ(record.mixed, uint64_t(1) << 20);
}

TEST_F(PresetInfoSourceTest, SetInfoFindsTheNamedPresetsKey)
{
    struct Case
    {
        const char* what;
        std::string name, bank, path;
        bool factory;
        std::string key;
    };
    const std::string path = Sql("SELECT file_path FROM Preset_Id WHERE name = 'Birch';");
    // An empty key means that no preset is to be found. Bank, name and the factory flag must
    // agree, or else the file path and the name: Birch's path with the name Amber finds nothing.
    const Case cases[] = {
        {"by bank and name, a quote in it", "Cat's Eye", "Other", "", false, std::to_string(Key("Cat's Eye"))},
        {"a factory one", "Dune", "Core", "", true, std::to_string(Key("Dune"))},
        {"not as a user preset", "Dune", "Core", "", false, ""},
        {"by its file", "Birch", "", path, false, std::to_string(Key("Birch"))},
        {"a file of another name", "Amber", "", path, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetInfoRecord record;
        // A key is already present so that the check can tell appending from replacing. SetInfo
        // returns true even when it finds no preset and the 7 stays alone.
        record.keyIds = {"7"};
        record.name = c.name;
        record.bank = c.bank;
        record.filePath = c.path;
        record.factory = c.factory;
        record.instrument = std::to_string(PresetBrowserController::kOwnInstrumentId);
        EXPECT_TRUE(source->SetInfo(record));
        std::vector<std::string> keys{"7"};
        if (!c.key.empty())
            keys.push_back(c.key);
        EXPECT_EQ(source->GetInfo().keyIds, keys);
    }
}

TEST_F(PresetInfoSourceTest, CharacteristicsReadAndWrittenForOneOrSeveral)
{
    Characterise("Amber", {{"Mood", {"Dark", "Bright"}}, {"Tone", {"Warm"}}});
    Characterise("Birch", {{"Mood", {"Calm"}}, {"Tone", {"Cold"}}});
    Characterise("Dune", {{"Tone", {"Warm"}}});

    // The index passed to GetCommonCharacteristics counts along these keys: 0 is Amber, 1 Birch, 2
    // Dune. With -1, or an index past the end such as 3, the names of all three are united, sorted
    // and without duplicates: Warm, which Amber and Dune both have, appears once.
    PresetInfoRecord three;
    three.keyIds = Keys({"Amber", "Birch", "Dune"});
    source->GetInfo() = three;
    CharacteristicNames all;
    source->GetCommonCharacteristics(all, -1);
    EXPECT_EQ(all, (CharacteristicNames{{"Mood", {"Bright", "Calm", "Dark"}}, {"Tone", {"Cold", "Warm"}}}));
    CharacteristicNames second;
    source->GetCommonCharacteristics(second, 1);
    EXPECT_EQ(second, (CharacteristicNames{{"Mood", {"Calm"}}, {"Tone", {"Cold"}}}));
    CharacteristicNames beyond;
    source->GetCommonCharacteristics(beyond, 3);
    EXPECT_EQ(beyond, all);

    // Two presets: Dark kept, Bright dropped, their tones as they were.
    PresetInfoRecord two;
    two.keyIds = Keys({"Amber", "Birch"});
    source->GetInfo() = two;
    // With several presets the second argument decides: true adds the name to both, false takes it
    // from both. Amber goes from Bright and Dark to Dark, Birch from Calm to Calm and Dark. Calm
    // and the tones are not mentioned there and stay.
    EXPECT_TRUE(source->SaveCharacteristics({{"Mood", {"Dark", "Bright"}}}, {{"Mood", {{"Dark", true}, {"Bright", false}}}}));
    CharacteristicNames amber, birch;
    source->GetCommonCharacteristics(amber, 0);
    source->GetCommonCharacteristics(birch, 1);
    EXPECT_EQ(amber, (CharacteristicNames{{"Mood", {"Dark"}}, {"Tone", {"Warm"}}}));
    EXPECT_EQ(birch, (CharacteristicNames{{"Mood", {"Calm", "Dark"}}, {"Tone", {"Cold"}}}));

    // One preset takes the edited names, a new one added to the database on the way.
    PresetInfoRecord one;
    one.keyIds = Keys({"Dune"});
    source->GetInfo() = one;
    // For a single preset the given names replace everything it had, so Dune also loses its tone
    // Warm, which the edit does not name.
    EXPECT_TRUE(source->SaveCharacteristics({{"Mood", {"Eerie"}}}, {}));
    CharacteristicNames dune;
    source->GetCommonCharacteristics(dune, -1);
    EXPECT_EQ(dune, (CharacteristicNames{{"Mood", {"Eerie"}}}));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM Characteristics WHERE name = 'Eerie';"), "1");
}

} // namespace Corvane::JuceCorvaneLib::Test
