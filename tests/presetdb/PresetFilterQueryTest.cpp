/*
 * Runs the browser's preset list query against a small database and compares the resulting names,
 * order and SQL with written-out expectations. SetUp adds eight presets through the test host; a
 * test then changes the public filter state or a panel's selection and calls Run, which filters
 * and returns the names as one comma-separated string. That state lives in the host and carries
 * over from one Run to the next within a test, so selections are cleared before the next case.
 * Later tests also cover the suggestion, lookup and identity queries and the free functions that
 * build the instrument condition and the LIKE pattern.
 */
#include "FilterTestHost.h"

#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryFragments.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::Test::FilterTestHost;
using Corvane::JuceCorvaneLib::Test::Joined;
using Corvane::JuceCorvaneLib::Test::TestPreset;

namespace
{
class PresetFilterQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Six of these are visible under instrument 37. Hidden carries the hidden flag and
        // Elsewhere belongs to instrument 12, so either one appearing in a default result means a
        // condition was lost. The two Snake names differ only in "_" against "X", which shows
        // whether an underscore acts as a wildcard. Many expectations depend on these exact rows;
        // a new preset here changes them.
        const TestPreset presets[] = {
            {"Acid Bass", "Bass", "Sub Bass", "Factory", true, "Anna", "", {"Warm", "Dark"}, true, "squelchy 303"},
            {"Big Lead", "Lead", "Solo Lead", "Factory", true, "Ben", "Art", {"Warm"}, false, "it's loud"},
            {"Cold Pad", "Pad", "Choir", "User Bank", false, "Anna", "", {"Dark"}, false, "50% wet"},
            {"Drop'); --", "Lead", "Hard Lead", "User Bank", false, "Ben", "", {}, true, ""},
            {"Snake_Lead", "Lead", "Solo Lead", "Factory", true, "Anna", "", {}, false, ""},
            {"SnakeXLead", "Lead", "Solo Lead", "Factory", true, "Anna", "", {}, false, ""},
            {"Hidden", "Bass", "", "Factory", true, "Anna", "", {}, false, "", 37, true},
            {"Elsewhere", "Bass", "Sub Bass", "Factory", true, "Anna", "", {}, false, "", 12},
        };
        // Keys are stored by name, so two presets of one name would leave only the later key.
        for (const TestPreset& preset : presets)
            keys[preset.name] = host.AddPreset(preset);
    }
    std::string Run()
    {
        // The list is rebuilt first; the names are then read from the host, so a Run that does not
        // rebuild the list would return the previous result.
        host.filterPresetList(true, true);
        return Joined(host.ResultNames());
    }

    // GoogleTest builds a new fixture for each test, so neither rows nor filter state pass from
    // one test to the next.
    FilterTestHost host;
    std::map<std::string, int> keys;
};
} // namespace

TEST_F(PresetFilterQuery, DefaultStateListsVisiblePresetsOfTheProduct)
{
    EXPECT_EQ(Run(), "Acid Bass,Big Lead,Cold Pad,Drop'); --,Snake_Lead,SnakeXLead");
    // The exact text is compared, so the order of the conditions and their brackets matter here,
    // not just their meaning.
    EXPECT_EQ(host.filters.mLastCondition.sql, " WHERE " + kVisibleCondition + " AND (pi.instrument_key=37)");
    EXPECT_EQ(host.filters.mPendingIndex, -1);
    EXPECT_EQ(host.matchingUpdates, 1);
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<bool, bool>>{{true, false}}));
    // The instrument pass leaves the instrument restriction out.
    EXPECT_EQ(host.triples, (std::set<InstrumentTriple>{{12, 0, 0}, {37, 0, 0}}));

    // The first row is Acid Bass by name order. Its fields are checked one by one because the
    // query fills them by column, and a shifted column would still give the right name.
    const PresetRow& first = host.filters.mPresetList.front();
    EXPECT_EQ(first.id.mType, "Bass");
    EXPECT_EQ(first.id.mSubtype, "Sub Bass");
    EXPECT_EQ(first.id.mBank, "Factory");
    EXPECT_EQ(first.id.mSoundDesigner, "Anna");
    EXPECT_TRUE(first.id.mIsFavorite);
    EXPECT_TRUE(first.id.mIsFactory);
    EXPECT_EQ(first.keyId, keys["Acid Bass"]);
    EXPECT_EQ(first.filePath, "/presets/Factory/Acid Bass");
    EXPECT_TRUE(first.isAllowed);
    EXPECT_EQ(host.filters.mPresetList[1].id.mArtist, "Art");

    // Names are compared in lower case: "_" (0x5F) sorts before "x" (0x78), so Snake_Lead precedes
    // SnakeXLead ascending and follows it here.
    host.filters.mState.primaryDescending = true;
    EXPECT_EQ(Run(), "SnakeXLead,Snake_Lead,Drop'); --,Cold Pad,Big Lead,Acid Bass");
    // Anna's four presets come before Ben's two, and the secondary key orders the names within
    // each designer.
    host.filters.mState.primarySort = SortKey::SoundDesigner;
    host.filters.mState.primaryDescending = false;
    host.filters.mState.secondarySort = SortKey::Name;
    EXPECT_EQ(Run(), "Acid Bass,Cold Pad,Snake_Lead,SnakeXLead,Big Lead,Drop'); --");
}

// Search text is matched literally: quotes, wildcards and SQL find only themselves.
TEST_F(PresetFilterQuery, SearchTextFindsLiteralMatchesOnly)
{
    // Each search text is paired with the names it must find. "%" finds Cold Pad through its
    // comment "50% wet", and "303" finds Acid Bass the same way. "LEAD" ignores case but leaves
    // out Drop'); --, whose type is Lead: the type is not searched.
    const std::pair<const char*, const char*> cases[] = {
        {"snake_", "Snake_Lead"},   {"_", "Snake_Lead"},          {"%", "Cold Pad"},
        {"it's", "Big Lead"},       {"'); --", "Drop'); --"},     {"' OR '1'='1", ""},
        {"\" OR 1=1 --", ""},       {"LEAD", "Big Lead,Snake_Lead,SnakeXLead"}, {"303", "Acid Bass"},
    };
    for (const auto& [search, expected] : cases)
    {
        SCOPED_TRACE(search);
        host.filters.mState.searchText = search;
        EXPECT_EQ(Run(), expected);
    }
    // Name matches come before comment matches.
    host.filters.mState.searchText = "l";
    // Acid Bass would be first by name, but its "l" is only in the comment "squelchy 303", so it
    // follows the four name matches.
    EXPECT_EQ(Run(), "Big Lead,Cold Pad,Snake_Lead,SnakeXLead,Acid Bass");
    // The eight rows of SetUp are still there after the searches that contain SQL.
    EXPECT_EQ(host.Sql("SELECT COUNT(*) FROM Preset_Id"), "8");
}

TEST_F(PresetFilterQuery, PanelSelectionsNarrowTheList)
{
    PresetFilters& filters = host.filters;
    filters.mPacks.mSelection = {"User Bank"};
    EXPECT_EQ(Run(), "Cold Pad,Drop'); --");
    filters.mPacks.mSelection.clear();

    // Different panels are combined with AND: Ben has Big Lead and Drop'); --, and only the first
    // of them has the artist Art.
    filters.mDesigners.mSelection = {"Ben"};
    filters.mArtists.mSelection = {"Art"};
    EXPECT_EQ(Run(), "Big Lead");
    filters.mDesigners.mSelection.clear();
    filters.mArtists.mSelection.clear();

    // Selected characteristics must be present together. Big Lead is only Warm and Cold Pad only
    // Dark, so Acid Bass alone remains; the HAVING count equals the number of names selected, here
    // 2.
    filters.mCharacteristics.mSelection = {"Warm", "Dark"};
    EXPECT_EQ(Run(), "Acid Bass");
    EXPECT_NE(filters.mLastCondition.sql.find(" GROUP BY pi.key_id HAVING COUNT(pi.key_id) = 2 "), std::string::npos);
    filters.mCharacteristics.mSelection = {"it's' OR 'x'='x"};
    EXPECT_EQ(Run(), "");
    filters.mCharacteristics.mSelection.clear();

    // Subtypes narrow their own type; the other selected types stay alternatives.
    filters.mSubtypes.RunItemsQuery(filters.mSubtypes.BuildItemsQuery(kPresetJoins + "37" + kJoinAllowed,
                                                                      " WHERE " + kVisibleCondition, "st", "", ""),
                                    false);
    // Hard Lead reduces the Lead presets to Drop'); --, while Pad has no selected subtype and
    // keeps Cold Pad. The subtype panel's items are loaded before the selection is made.
    filters.mTypes.mSelection = {"Lead", "Pad"};
    filters.mSubtypes.mSelection = {"Hard Lead"};
    EXPECT_EQ(Run(), "Cold Pad,Drop'); --");
    EXPECT_TRUE(filters.HasActiveFilters());
}

TEST_F(PresetFilterQuery, LibraryPagesAndVariation)
{
    PresetFilters& filters = host.filters;
    // Liked goes by the favourite flag and User by the factory flag, so Drop'); --, a liked user
    // preset, is on both pages.
    filters.mState.libraryFilter = Library::Liked;
    EXPECT_EQ(Run(), "Acid Bass,Drop'); --");
    filters.mState.libraryFilter = Library::User;
    EXPECT_EQ(Run(), "Cold Pad,Drop'); --");

    host.model.InsertTag("Rock'n Roll", "Rock'n Roll", 0, true, "E41D1D");
    // The literal 1 relies on the tag just inserted having received key 1 in this test's new
    // database.
    host.Sql("INSERT INTO Preset_Tags_V2 (preset_key, tag_key, date_added) VALUES (" + std::to_string(keys["Big Lead"]) + ", 1, '0')");
    filters.mState.libraryFilter = Library::Tag;
    host.tagName = "Rock'n Roll";
    EXPECT_EQ(Run(), "Big Lead");
    // The tag name comes from the host rather than from the filter state. A name that contains SQL
    // matches no tag, so the page is empty.
    host.tagName = "x') OR ('1'='1";
    EXPECT_EQ(Run(), "");

    // The store lists without the library page, and the page is kept.
    host.storeMode = true;
    EXPECT_EQ(Run(), "Acid Bass,Big Lead,Cold Pad,Drop'); --,Snake_Lead,SnakeXLead");
    EXPECT_EQ(filters.mState.libraryFilter, Library::Tag);
    host.storeMode = false;
    filters.mState.libraryFilter = Library::All;

    filters.mState.hasVariation = true;
    // Key 2 matches none of the presets and key 1 all six, so what SetUp adds counts as variation
    // 1.
    filters.mState.variationKey = 2;
    EXPECT_EQ(Run(), "");
    filters.mState.variationKey = 1;
    EXPECT_EQ(Run(), "Acid Bass,Big Lead,Cold Pad,Drop'); --,Snake_Lead,SnakeXLead");
}

TEST_F(PresetFilterQuery, LikedFirstFeaturedAndRandomOrder)
{
    PresetFilters& filters = host.filters;
    // The two liked presets move to the front; both groups keep the name order within themselves.
    filters.mState.likedFirst = true;
    EXPECT_EQ(Run(), "Acid Bass,Drop'); --,Big Lead,Cold Pad,Snake_Lead,SnakeXLead");
    filters.mState.likedFirst = false;

    host.Sql("INSERT INTO Featured (featured_idx, instrument_key, preset_key) VALUES (5, 37, " + std::to_string(keys["Cold Pad"]) + ")");
    filters.mState.featuredOrder = true;
    // "Cold Pad" is eight characters long, so this compares the first name alone and leaves the
    // order of the others open.
    EXPECT_EQ(Run().substr(0, 8), "Cold Pad");
    EXPECT_TRUE(filters.mPresetList.front().isFeatured);
    EXPECT_FALSE(filters.mPresetList.back().isFeatured);
    filters.mState.featuredOrder = false;

    filters.mState.randomOrder = true;
    // The shuffled order itself is not compared; the names are sorted below, which shows that
    // shuffling neither loses nor repeats a preset.
    filters.SeedRandom(7);
    // The comma operator runs the filter first and drops its string, then reads the names it left
    // in the host.
    std::vector<std::string> shuffled = (Run(), host.ResultNames());
    std::vector<std::string> sorted = shuffled;
    // std::sort compares bytes, so "X" (0x58) comes before "_" (0x5F) and SnakeXLead before
    // Snake_Lead, the reverse of the query's lower-case order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Joined(sorted), "Acid Bass,Big Lead,Cold Pad,Drop'); --,SnakeXLead,Snake_Lead");
    filters.mPacks.mSelection = {"Snake"};   // no such pack: no restriction
    host.filters.mState.searchText = "snakex";
    EXPECT_EQ(Run(), "SnakeXLead");
}

TEST_F(PresetFilterQuery, NestedCallsAndRefreshOnly)
{
    // The host calls filterPresetList again from within the refresh. Both calls are counted, yet
    // there is one refresh and one matching update, so the inner call does not start another
    // round.
    host.reenterOnRefresh = true;
    // Several selected presets turn the second value of the refresh to true; it is false in the
    // default test.
    host.multipleSelected = true;
    Run();
    EXPECT_EQ(host.filterCalls, 2);
    EXPECT_EQ(host.refreshes, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(host.matchingUpdates, 1);

    host.reenterOnRefresh = false;
    // The list is emptied by hand so that a query would show: after filterPresetList(false, false)
    // it is still empty, although a refresh was recorded.
    host.filters.mPresetList.clear();
    host.filterPresetList(false, false);
    EXPECT_TRUE(host.filters.mPresetList.empty());
    EXPECT_EQ(host.refreshes.back(), std::make_pair(false, true));
    // Outside the browser view the query still fills the list with six rows, but the number of
    // refreshes stays at two.
    host.browserView = false;
    Run();
    EXPECT_EQ(host.refreshes.size(), 2u);
    EXPECT_EQ(host.filters.mPresetList.size(), 6u);
}

TEST_F(PresetFilterQuery, ActiveFilters)
{
    PresetFilters& filters = host.filters;
    EXPECT_FALSE(filters.HasActiveFilters());
    // One selected type does not count as an active filter; two do, though not for
    // HasActiveFiltersBesideTypes.
    filters.mTypes.mSelection = {"Bass"};
    EXPECT_FALSE(filters.HasActiveFilters());
    filters.mTypes.mSelection = {"Bass", "Lead"};
    EXPECT_TRUE(filters.HasActiveFilters());
    EXPECT_FALSE(filters.HasActiveFiltersBesideTypes());
    filters.mSubtypes.mSelection = {"Sub Bass"};
    EXPECT_TRUE(filters.HasActiveFiltersBesideTypes());
    // Cleared so that the search text is the one filter left besides the types.
    filters.mSubtypes.mSelection.clear();
    filters.mState.searchText = "x";
    EXPECT_TRUE(filters.HasActiveFiltersBesideTypes());
}

TEST(InstrumentCondition, KeysListsAndReplacements)
{
    struct Case
    {
        std::vector<std::string> keys;
        const char* prefix;
        const char* condition;
    };
    // One usable key gives a plain comparison, several go into WITH lists, split by whether the
    // key also needs pi.mode=1. Duplicates are kept, so {26, 26} takes the list form. In {37, 1}
    // the 1 disappears from the list but the list form stays, whereas the key that is not a number
    // is dropped early enough for 37 to get the plain form.
    const Case cases[] = {
        {{}, "", "(0=0)"},
        {{"37"}, "", "(pi.instrument_key=37)"},
        {{"26"}, "", "(pi.mode=1 AND pi.instrument_key=26)"},
        {{"1"}, "", "(0=0)"},
        {{"1", "18"}, "", "(0=0)"},
        {{"37", "12", "26"}, "WITH insts_any AS (VALUES (37),(12)) , insts_multi AS (VALUES (26)) ",
         "(( (pi.instrument_key IN insts_any) OR (pi.mode=1 AND pi.instrument_key IN insts_multi) ))"},
        {{"26", "26"}, "WITH insts_multi AS (VALUES (26),(26)) ", "(( (pi.mode=1 AND pi.instrument_key IN insts_multi) ))"},
        {{"37", "1"}, "WITH insts_any AS (VALUES (37)) ", "(( (pi.instrument_key IN insts_any) ))"},
        {{"37", "1) OR (1=1"}, "", "(pi.instrument_key=37)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Joined(c.keys));
        const InstrumentQueryParts parts = GetInstrumentCondition(c.keys, true);
        EXPECT_EQ(parts.prefix, c.prefix);
        EXPECT_EQ(parts.condition, c.condition);
    }
    // With the second argument false, key 1 is compared like any other key instead of lifting the
    // restriction.
    EXPECT_EQ(GetInstrumentCondition({"1"}, false).condition, "(pi.instrument_key=1)");
    // The text is put in lower case, "%", "_" and the backslash each get a backslash before them,
    // and the whole is wrapped in "%". The quote passes through unchanged.
    EXPECT_EQ(MakeSqlLikePattern("It's 5%_\\"), "%it's 5\\%\\_\\\\%");
}

TEST_F(PresetFilterQuery, BankAndTypeLists)
{
    PresetFilters& filters = host.filters;
    host.model.GetOrAddPack("Empty Bank", false);
    host.model.GetOrAddPack("O'Brien", true);
    // Argument 1 lists user banks, 0 factory banks and 2 both. The names come in the order the
    // banks were added, and a bank without presets is listed too.
    EXPECT_EQ(Joined(filters.GetBankNames(1)), "User Bank,Empty Bank");
    EXPECT_EQ(Joined(filters.GetBankNames(0)), "Factory,O'Brien");
    EXPECT_EQ(Joined(filters.GetBankNames(2)), "Factory,User Bank,Empty Bank,O'Brien");
    // The comparison is case-sensitive, and a factory bank such as Factory does not count as
    // existing here.
    EXPECT_TRUE(filters.BankExists("Empty Bank"));
    EXPECT_FALSE(filters.BankExists("empty bank"));
    EXPECT_FALSE(filters.BankExists("Factory"));

    // Unlike GetBankNames, this lists only banks that hold matching presets: Empty Bank and
    // O'Brien are left out.
    EXPECT_EQ(Joined(filters.GetInstrumentBankNames(2, 2, 105)), "Factory,User Bank");
    EXPECT_EQ(Joined(filters.GetInstrumentBankNames(1, 2, 37)), "User Bank");
    EXPECT_EQ(Joined(filters.GetInstrumentBankNames(0, 0, 12)), "Factory");

    EXPECT_EQ(Joined(filters.GetPresetTypes(2, "", 2, 105)), "Bass,Lead,Pad");
    EXPECT_EQ(Joined(filters.GetPresetTypes(2, "User Bank", 1, 37)), "Lead,Pad");
    // Added only now, since its type Keys would otherwise appear in the list of types expected
    // above.
    host.AddPreset({"Quoted", "Keys", "", "O'Brien", true});
    EXPECT_EQ(Joined(filters.GetPresetTypes(2, "O'Brien", 0, 37)), "Keys");
    EXPECT_TRUE(filters.GetPresetTypes(2, "' OR 1=1 --", 2, 105).empty());
}

TEST_F(PresetFilterQuery, PresetIdentityLists)
{
    PresetFilters& filters = host.filters;
    // 60 follows the instrument keys in the filter state: six presets with the default 37, seven
    // in the last test, where 12 is added.
    const std::vector<PresetDataId> all = filters.GetPresets(2, 60);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.front().mName, "Acid Bass");
    EXPECT_EQ(all.front().mInstrument, 37);
    EXPECT_EQ(all.front().mComment, "squelchy 303");
    EXPECT_EQ(all.front().mSubtype, "Sub Bass");
    EXPECT_EQ(filters.GetPresets(2, 12).size(), 1u);

    auto names = [](const std::vector<PresetDataId>& ids) {
        std::vector<std::string> list;
        for (const PresetDataId& id : ids)
            list.push_back(id.mName);
        return Joined(list);
    };
    EXPECT_EQ(names(filters.GetPresetsByTypesAndPacks(2, "Factory", 0, "Lead", 60, "Solo Lead", {}, true)),
              "Big Lead,Snake_Lead,SnakeXLead");
    // As in the panel, both characteristics must be present: Big Lead, which is only Warm, appears
    // once Dark is no longer asked for.
    EXPECT_EQ(names(filters.GetPresetsByTypesAndPacks(2, "", 2, "", 105, "", {"Warm", "Dark"}, false)), "Acid Bass");
    EXPECT_EQ(names(filters.GetPresetsByTypesAndPacks(2, "", 2, "", 105, "", {"Warm"}, false)), "Acid Bass,Big Lead");
    EXPECT_EQ(names(filters.GetPresetsByTypesAndPacks(2, "' OR ''='", 2, "", 105, "", {}, false)), "");
}

TEST_F(PresetFilterQuery, CharacteristicsByType)
{
    PresetFilters& filters = host.filters;
    // In sound design mode the result is exactly the built-in catalogue, which then serves as the
    // reference for the merged result below.
    host.soundDesignMode = true;
    const CharacteristicsByType catalogue = filters.GetCharacteristicsByType();
    const AllowedCharacteristicMap& builtIn = GetAllowedCharacteristicMap(false);
    EXPECT_EQ(catalogue, CharacteristicsByType(builtIn.begin(), builtIn.end()));
    host.soundDesignMode = false;
    const CharacteristicsByType merged = filters.GetCharacteristicsByType();
    const std::vector<std::string>& styles = merged.at("Styles");
    // Outside that mode the names the presets use stand at the front of their type, in
    // alphabetical order.
    EXPECT_EQ(Joined({styles.begin(), styles.begin() + 2}), "Dark,Warm");
    // A set drops duplicates, so equal sizes mean that no style is listed twice.
    EXPECT_EQ(std::set<std::string>(styles.begin(), styles.end()).size(), styles.size());
    for (const auto& [type, names] : catalogue)
        for (const std::string& name : names)
            EXPECT_NE(std::find(merged.at(type).begin(), merged.at(type).end(), name), merged.at(type).end());
    // The stale entry shows that the function replaces the vector's content instead of adding to
    // it.
    std::vector<std::string> all = {"stale"};
    filters.GetAllCharacteristicNames(all);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Warm"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "stale"), 0);
}

TEST_F(PresetFilterQuery, SuggestionsAndLookups)
{
    PresetFilters& filters = host.filters;
    auto run = [&](const SqlText& query) {
        std::vector<std::string> names;
        host.GetDatabase().execute(query.sql, query.params,
                                   [](void* out, int count, char** values, char**) {
                                       // Building a std::string from a null pointer is undefined,
                                       // and SQLite hands a NULL column to the callback as a null
                                       // pointer.
                                       if (count >= 1 && values[0] != nullptr)
                                           static_cast<std::vector<std::string>*>(out)->emplace_back(values[0]);
                                       return 0;
                                   },
                                   &names);
        // Sorted here, so the expectations below say nothing about the order the query itself
        // gives.
        std::sort(names.begin(), names.end());
        return Joined(names);
    };
    using namespace SearchFilters;
    const CategoryTable types = GetCategoryTable(Types);
    const CategoryTable styles = GetCategoryTable(Characteristics);
    const CategoryTable packs = GetCategoryTable(Packs);
    EXPECT_EQ(run(filters.GetCategorySuggestions(MakeSqlLikePattern("LE"), types.table, types.column)), "Lead");
    EXPECT_EQ(run(filters.GetCategorySuggestions(MakeSqlLikePattern("ar"), styles.table, styles.column)), "Dark,Warm");
    EXPECT_EQ(run(filters.GetCategorySuggestions(MakeSqlLikePattern(" "), packs.table, packs.column)), "User Bank");
    EXPECT_EQ(run(filters.GetCategorySuggestions(MakeSqlLikePattern("%"), packs.table, packs.column)), "");
    // Table and column names cannot be bound as SQL parameters, so a pair that is not a known
    // category gives an empty query. Even the existing column name of Packs is refused.
    EXPECT_TRUE(filters.GetCategorySuggestions("%", "Packs; DROP TABLE Packs", "pack").empty());
    EXPECT_TRUE(filters.GetCategorySuggestions("%", "Packs", "name").empty());

    std::vector<PresetFileMatch> files;
    // An empty bank and instrument 0 leave those two unrestricted.
    filters.FindPresetFiles(files, "Drop'); --", "", 0);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filePath, "/presets/User Bank/Drop'); --");
    EXPECT_EQ(files[0].instrumentKey, 37);
    filters.FindPresetFiles(files, "Elsewhere", "", 12);   // not one of the browser's instruments
    EXPECT_TRUE(files.empty());
    // Big Lead exists, but in Factory: name and bank must both fit.
    filters.FindPresetFiles(files, "Big Lead", "User Bank", 37);
    EXPECT_TRUE(files.empty());

    std::vector<std::string> names;
    filters.SuggestPresetNames(names, "Snake", "", 0);
    EXPECT_EQ(Joined(names), "SnakeXLead,Snake_Lead");
    filters.SuggestPresetNames(names, "Snake_", "Factory", 37);   // "_" keeps its wildcard meaning here
    EXPECT_EQ(Joined(names), "SnakeXLead,Snake_Lead");
    // The preset name narrows the banks to those that hold Cold Pad.
    filters.SuggestBankNames(names, "U", "Cold Pad", 0);
    EXPECT_EQ(Joined(names), "User Bank");
    filters.SuggestInstrumentNames(names, "Lu", "", "");
    EXPECT_EQ(Joined(names), "Lumo V");
    filters.SuggestInstrumentNames(names, "Ot", "Elsewhere", "Factory");
    EXPECT_TRUE(names.empty());
}

TEST_F(PresetFilterQuery, SeveralInstrumentsGoThroughTheWithClause)
{
    // With 12 selected as well, Elsewhere joins the six and takes its place by name.
    host.filters.mState.instrumentKeys = {"37", "12"};
    EXPECT_EQ(Run(), "Acid Bass,Big Lead,Cold Pad,Drop'); --,Elsewhere,Snake_Lead,SnakeXLead");
    host.filters.mState.searchText = "else";
    host.filters.mTypes.mSelection = {"Bass"};
    host.filters.mTypes.mSelection.insert("Lead");
    EXPECT_EQ(Run(), "Elsewhere");
    // The search text and the types are still set, yet seven presets are returned: GetPresets
    // takes only the instruments from the filter state.
    EXPECT_EQ(host.filters.GetPresets(2, 60).size(), 7u);
}
