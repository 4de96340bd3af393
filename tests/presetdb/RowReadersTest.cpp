// Row readers of the model queries, fed rows as Database::execute hands them over, and the value
// builders of the multi-row inserts.

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFilters.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// Feeds each row (nullptr standing for NULL) to the reader, checking it asks to go on.
void Feed(Database::RowCallback reader, void* out, std::initializer_list<std::vector<const char*>> rows)
{
    // A reader returns 0 to get the next row, since any other value makes SQLite stop the query.
    // The column names are passed as null, so a reader can go only by position.
    for (std::vector<const char*> row : rows)
        EXPECT_EQ(reader(out, static_cast<int>(row.size()), const_cast<char**>(row.data()), nullptr), 0);
}
} // namespace

// Every map reader lets a later row overwrite an earlier one with the same key, and goes on past
// rows it cannot use.
TEST(RowReaders, KeyMapsKeepFactoryApartAndTakeTheLaterValue)
{
    std::map<std::pair<std::string, bool>, int> packs;
    // Only "1" marks a factory pack, so the flag "2" files Two under false. Again ends at 2, its
    // later value. The row without a name and the row of two columns add nothing.
    Feed(&ReadPackKeyRow, &packs,
         {{"Bank", "0", "5"}, {"Bank", "1", "9"}, {"Two", "2", "3"}, {"Again", "0", "1"}, {"Again", "0", "2"}, {nullptr, "0", "4"},
          {"Short", "0"}});
    const std::map<std::pair<std::string, bool>, int> expectedPacks = {
        {{"Bank", false}, 5}, {{"Bank", true}, 9}, {{"Two", false}, 3}, {{"Again", false}, 2}};
    EXPECT_EQ(packs, expectedPacks);

    std::map<std::string, int> names;
    // A key that is no number reads as 0 and is kept, while a NULL key drops the row.
    Feed(&ReadNameKeyRow, &names, {{"Designer", "4"}, {"Designer", "7"}, {"Odd", "x"}, {"Null", nullptr}});
    EXPECT_EQ(names, (std::map<std::string, int>{{"Designer", 7}, {"Odd", 0}}));

    std::map<std::pair<std::string, int>, int> subtypes;
    // The type's key is part of the map key: Sub under type 2 goes from 11 to 13, and Sub under
    // type 3 stays 12.
    Feed(&ReadSubtypeKeyRow, &subtypes, {{"Sub", "2", "11"}, {"Sub", "3", "12"}, {"Sub", "2", "13"}});
    EXPECT_EQ(subtypes, (std::map<std::pair<std::string, int>, int>{{{"Sub", 2}, 13}, {{"Sub", 3}, 12}}));

    std::map<std::pair<std::string, std::string>, int> characteristics;
    Feed(&ReadCharacteristicKeyRow, &characteristics, {{"Warm", "Styles", "1"}, {"Warm", "Genres", "2"}});
    // The size is checked first because operator[] on the next line would add a missing pair.
    EXPECT_EQ(characteristics.size(), 2u);
    EXPECT_EQ((characteristics[{"Warm", "Genres"}]), 2);
}

TEST(RowReaders, PresetKeyAndHiddenFlag)
{
    struct Case
    {
        const char* hidden;
        bool expected;
    };
    // Visible means exactly the text "0". "00" counts as hidden, so the flag is compared as text
    // and not as a number.
    const Case cases[] = {{"0", false}, {"1", true}, {"", true}, {nullptr, true}, {"00", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hidden ? c.hidden : "NULL");
        StoredPresetRow stored;
        Feed(&ReadPresetKeyAndHiddenRow, &stored, {{"42", c.hidden}});
        EXPECT_EQ(stored.key, "42");
        EXPECT_EQ(stored.hidden, c.expected);
    }
    // A row of three columns is refused whole, which leaves the key empty.
    StoredPresetRow untouched;
    Feed(&ReadPresetKeyAndHiddenRow, &untouched, {{"42", "0", "extra"}});
    EXPECT_EQ(untouched.key, "");
}

TEST(RowReaders, VariationMenuTagsAndTagNames)
{
    VariationRow variation;
    // The key "abc" reads as 0, so found, and not the key, tells that a row came.
    Feed(&ReadVariationRow, &variation, {{"abc", "Name"}});
    EXPECT_TRUE(variation.found);
    EXPECT_EQ(variation.key, 0);
    EXPECT_EQ(variation.name, "Name");

    std::vector<MenuTag> tags;
    // Rows are appended as they arrive, b before a, so the menu order is whatever order the query
    // gives.
    Feed(&ReadMenuTagRow, &tags, {{"b", "B", "#2"}, {"a", nullptr, "#1"}});
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].name + tags[0].displayName + tags[0].colour, "bB#2");
    EXPECT_EQ(tags[1].name + "|" + tags[1].displayName + "|" + tags[1].colour, "a||#1");

    std::set<std::string> tagNames;
    // The set drops the second zeta, and the NULL name is skipped.
    Feed(&ReadTagNameRow, &tagNames, {{"zeta"}, {"alpha"}, {"zeta"}, {nullptr}});
    EXPECT_EQ(tagNames, (std::set<std::string>{"alpha", "zeta"}));
}

TEST(RowReaders, ValueBuildersBindEveryValue)
{
    // The builders share one parameter list: each returns only its placeholders and appends its
    // values. The groups must therefore be put into the statement in the order of the calls, or
    // values bind to the wrong columns.
    SqlParams values;
    EXPECT_EQ(FormatPackValues("Rock's", true, values), "(?, ?)");
    EXPECT_EQ(FormatCharacteristicLinkValues(7, 3, values), "(?, ?)");
    EXPECT_EQ(FormatProductIdValues(7, 1234, values), "(?, ?)");
    EXPECT_EQ(FormatMetadataValues(7, "a'b", "c'd", values), "(?, ?, ?)");
    // Equality covers the type held as well as the value, so the numbers must be int64_t here; the
    // flag true is bound as 1.
    const SqlParams expected = {std::string("Rock's"), int64_t(1), int64_t(7), int64_t(3), int64_t(7), int64_t(1234),
                                int64_t(7), std::string("a'b"), std::string("c'd")};
    EXPECT_EQ(values, expected);
}

// FillPresetIdFromRow is given no column count, so a caller must pass all eighteen columns in the
// query's order.
TEST(RowReaders, PresetIdentityFromAnIdRow)
{
    // Columns of the preset id query: key, name, instrument, version, designer, type, pack,
    // favourite, factory, comment, mode, save time, variation, hidden, subtype, artist, part keys.
    std::vector<const char*> row = {"7", "Name", "37", "1.2", "Designer", "Bass", "Bank", "1", "1", "Comment", "1",
                                    "1700000000", "3", "1", "Sub", "Artist", "12", "-4"};
    PresetDataId id;
    FillPresetIdFromRow(id, const_cast<char**>(row.data()));
    EXPECT_EQ(id.mName + "|" + id.mInstrumentVersion + "|" + id.mSoundDesigner + "|" + id.mType + "|" + id.mBank + "|" +
                  id.mComment + "|" + id.mSubtype + "|" + id.mArtist,
              "Name|1.2|Designer|Bass|Bank|Comment|Sub|Artist");
    EXPECT_EQ(id.mInstrument, 37);
    EXPECT_TRUE(id.mIsFavorite);
    EXPECT_TRUE(id.mIsFactory);
    EXPECT_EQ(id.mMode, 1);
    // mStoredNumber takes the save time column.
    EXPECT_EQ(id.mStoredNumber, 1700000000u);
    EXPECT_EQ(id.mVariationIndex, 3);
    // mPlaylistPreset takes the hidden column, the same field that sets the flag when a preset is
    // stored.
    EXPECT_EQ(id.mPlaylistPreset, 1);
    EXPECT_EQ(id.mInstrumentPart1, 12);
    EXPECT_EQ(id.mInstrumentPart2, -4);

    // Flags are set only by "1"; NULL columns read as empty texts and 0; numbers by their leading digits.
    row = {"7", nullptr, "12abc", nullptr, nullptr, nullptr, nullptr, "2", "true", nullptr, "x", nullptr, nullptr, nullptr,
           nullptr, nullptr, nullptr, nullptr};
    // Again eighteen entries, with NULL where there is no value, because the reader goes by
    // position up to the last part key.
    PresetDataId empty;
    FillPresetIdFromRow(empty, const_cast<char**>(row.data()));
    EXPECT_EQ(empty.mName, "");
    EXPECT_EQ(empty.mInstrument, 12);
    EXPECT_FALSE(empty.mIsFavorite);
    EXPECT_FALSE(empty.mIsFactory);
    EXPECT_EQ(empty.mMode, 0);
    EXPECT_EQ(empty.mStoredNumber, 0u);
    EXPECT_EQ(empty.mPlaylistPreset, 0);
}
