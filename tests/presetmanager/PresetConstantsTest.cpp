/*
 * Pins the fixed names and texts of the presets, and the rules that count, number and name
 * instrument variations. The variation functions take instrument ids as texts, turn them into
 * numbers, drop repeats and walk them in rising order, adding up what each instrument contributes.
 * They use the product's table by default, while the listed cases pass a small table of their own.
 * Both entry points share the text conversion, so malformed ids end in exceptions from either.
 */
#include "jucecorvanelib/src/PresetManager/InstrumentVariations.h"
#include "jucecorvanelib/src/PresetManager/PresetConstants.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{
namespace
{

namespace PC = PresetConstants;

// The size is checked along with the three names, so an added mode fails here too. Lookup is case
// sensitive: "Multi" is not "multi".
TEST(PresetConstants, LoaderModeNamesSelectTheirModes)
{
    const struct { const char* text; int mode; } cases[] = {{"single", 0}, {"multi", 1}, {"all", 2}};
    ASSERT_EQ(PC::kLoaderModes.size(), 3u);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto found = PC::kLoaderModes.find(c.text);
        // Asserted, because the next line dereferences the iterator.
        ASSERT_NE(found, PC::kLoaderModes.end());
        EXPECT_EQ(found->second, c.mode);
    }
    EXPECT_EQ(PC::kLoaderModes.count("Multi"), 0u);
}

TEST(PresetConstants, TextsSeenByFilesAndViews)
{
    // The expected texts are spelled out instead of being taken from the constants, so a change to
    // a constant shows up here as a failure.
    const struct { const std::string& value; const char* expected; } cases[] = {
        {PC::kFactory, "Factory"},
        {PC::kUser, "User"},
        {PC::kFactoryEdit, "FactoryEdit"},
        {PC::kPlaylists, "Playlists"},
        {PC::kTmp, "tmp"},
        {PC::kModifiedMark, "*"},
        {PC::kSampleDuration, "SampleDuration"},
        {PC::kInstrumentPart2VariationIdx, "InstrumentPart2VariationIdx"},
        {PC::kQvoVersionLast, "QvoVersionLast"},
        {PC::kIsInitPreset, "IsInitPreset"},
        {PC::kListSeparator, ";"},
        {PC::kItemSeparator, ","},
        {PC::kFieldSeparator, "|"},
        {PC::kAllPacks, "All Packs"},
        {PC::kDisplayMultiChildAttribute, "display-multi-child"},
        {PC::kOpenPopupSignal, "PresetLoader_OpenPopup"},
        {PC::kCurrentGroupChangedPresetNameSignal, "CurrentGroupChanged_PresetName"},
        {PC::kSetSingleNameSlot, "SetSingleName"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected);
    EXPECT_EQ(PC::kOrigins, (std::vector<std::string>{"Factory", "User"}));
}

// Two instruments whose variations are listed one by one, to check the rules that the
// product's own table (no listed variations) never reaches.
const VariationInfoMap& ListedTable()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The three entries cover a listed set, a listed but empty set, and a set that is
    // present but not listed.
    static const VariationInfoMap table = {
        {26, {"Variation", {"A", "B", "C"}, true}},
        {40, {"Model", {}, true}},
        {41, {"Model", {"X", "Y"}, false}},
    };
    return table;
}

// Without listed variations an instrument counts as one, so the count equals the number of
// distinct ids.
TEST(InstrumentVariations, ProductTableCountsEveryInstrumentOnce)
{
    const auto& table = GetInstrumentVariations();
    EXPECT_EQ(table.size(), 24u);
    for (const auto& [id, info] : table)
        EXPECT_FALSE(info.listVariations) << id;

    EXPECT_EQ(GetVariationsCount({}), 0);
    EXPECT_EQ(GetVariationsCount({"26", "26", "37"}), 2);
    // Leading blanks and a plus sign are accepted when an id is read as a number.
    EXPECT_EQ(GetVariationsCount({" 37", "+26", "60"}), 3);

    const std::vector<std::string> ids = {"60", "26", "37"};
    const VariationRef lumo = GetVariationIndexAndName(ids, 37, 0);
    // The index follows the numeric order of the ids, not their order in the list: 26, 37, 60 puts
    // 37 at 1, although its text comes third.
    EXPECT_EQ(lumo.index, 1);
    EXPECT_EQ(lumo.name, "Lumo");
    const VariationRef first = GetVariationIndexAndName(ids, 26, 2);
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(first.name, GetInstrumentBaseName(26));
}

// A listed instrument contributes its number of variations, which may be zero, and an unlisted one
// contributes one. An instrument's index is the sum over the smaller ids plus the variation.
TEST(InstrumentVariations, ListedVariationsCountAndName)
{
    const auto& table = ListedTable();
    // 26 lists three, 37 counts one, 40 lists none, 41 does not list its two.
    EXPECT_EQ(GetVariationsCount({"26", "26", "37"}, table), 4);
    // 40 adds 0, 41 adds 1 and 37 adds 1.
    EXPECT_EQ(GetVariationsCount({"40", "41", "37"}, table), 2);

    const std::vector<std::string> ids = {"37", "26", "41", "40"};
    // In numeric order, 26 takes the indices 0 to 2 and 37 takes 3. Then 40 adds nothing, so it
    // and 41 both stand at 4. A variation outside the list, 3 or -1 for 26, gives index 0 and the
    // instrument's base name. Id 60 is not among the ids and gets an empty name.
    const struct { InstrumentId id; int variation; int32_t index; std::string name; } cases[] = {
        {26, 0, 0, "A"},
        {26, 2, 2, "C"},
        {26, 3, 0, GetInstrumentBaseName(26)},
        {26, -1, 0, GetInstrumentBaseName(26)},
        {37, 0, 3, "Lumo"},
        {40, 0, 4, GetInstrumentBaseName(40)},
        {41, 1, 4, GetInstrumentBaseName(41)},
        {60, 0, 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << "/" << c.variation);
        const VariationRef ref = GetVariationIndexAndName(ids, c.id, c.variation, table);
        EXPECT_EQ(ref.index, c.index);
        EXPECT_EQ(ref.name, c.name);
    }
    EXPECT_EQ(GetVariationIndexAndName({}, 26, 0, table).name, "");
}

// A text without digits gives invalid_argument even after a valid id, and a number too large for
// the id type gives out_of_range. Callers have to expect both.
TEST(InstrumentVariations, TextsThatAreNoNumbersThrow)
{
    EXPECT_THROW(GetVariationsCount({"26", "lumo"}), std::invalid_argument);
    EXPECT_THROW(GetVariationIndexAndName({"99999999999"}, 37, 0), std::out_of_range);
}

TEST(InstrumentVariations, DefaultEffectSelectors)
{
    // Several ids share a pair: 9 and 88 give 6 and 4, while 200 gets the same 5 and 7 as 37, 104
    // and 105. Id 0 selects nothing but zeros.
    const struct { InstrumentId id; int32_t first; int32_t second; } cases[] = {
        {0, 0, 0}, {9, 6, 4}, {88, 6, 4}, {11, 4, 7}, {103, 4, 7}, {13, 5, 4}, {36, 5, 4},
        {17, 5, 6}, {59, 5, 6}, {37, 5, 7}, {104, 5, 7}, {105, 5, 7}, {200, 5, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetDefaultFxSelectors(c.id), std::make_pair(c.first, c.second));
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
