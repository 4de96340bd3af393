/*
 * Checks the instrument table and the lookups built on it against expectations written out here:
 * the lists of effects, versionless ids and product generations. Fixed rows and text cases pin
 * exact results, while loops over all ids check rules that tie columns, names and ids together.
 * Most expected names are composed from the table's own base names, so those tests check how names
 * are built and not the wording of each product.
 */
#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// Effect ids and versionless ids as stored data and the browser's effect filter expect them.
const std::set<InstrumentId> kEffects = {20, 24, 29, 30, 31, 32, 33, 40, 41, 42, 43, 44, 45, 46, 47, 49, 54, 55, 56,
                                         61, 62, 63, 64, 74, 76, 79, 80, 81, 83, 85, 89, 90, 93, 95, 99, 100, 104};
// Ids whose full name carries no number even when their major version is 2 or more.
const std::set<InstrumentId> kVersionless = {15, 22, 48, 60, 66, 71, 77, 78, 82, 84, 86, 96, 101};

// Products of several generations: id -> majorVersion, one group per product.
const std::vector<std::map<InstrumentId, uint32_t>> kGenerations = {
    {{1, 4}, {60, 5}},  {{3, 3}, {94, 4}},  {{4, 3}, {72, 4}},           {{7, 3}, {58, 4}},  {{8, 2}, {103, 3}},
    {{9, 2}, {88, 3}},  {{16, 1}, {28, 2}, {73, 3}}, {{17, 1}, {59, 2}}, {{18, 1}, {38, 2}},
};

// Pins rows 0 and 37 in full, then checks each column over the whole table.
TEST(InstrumentTable, FixedRowsAndColumnProperties)
{
    const InstrumentInfo* none = GetInstrumentInfo(0);
    // ASSERT stops the test here, since the next lines dereference the pointer.
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->name.empty() && none->code.empty() && none->suffix.empty() && none->slug.empty());
    EXPECT_EQ(none->majorVersion, 0u);
    EXPECT_EQ(none->kind, 0u);

    const InstrumentInfo* own = GetInstrumentInfo(37);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name, "Lumo");
    EXPECT_EQ(own->majorVersion, 1u);
    EXPECT_EQ(own->code, "lumo");
    EXPECT_EQ(own->kind, 2u);
    EXPECT_EQ(own->suffix, " V");
    EXPECT_EQ(own->slug, "lumo-v");

    // 105 is the first id past the table; the largest id checks that the bound holds for any
    // value.
    EXPECT_EQ(GetInstrumentInfo(105), nullptr);
    EXPECT_EQ(GetInstrumentInfo(0xFFFFFFFFu), nullptr);

    const std::set<InstrumentId> emptySlugs = {0, 19, 20, 21, 34, 69, 71};
    int vSuffixes = 0, spaceSuffixes = 0, emptySuffixes = 0;
    for (InstrumentId id = 0; id < kInstrumentCount; ++id)
    {
        SCOPED_TRACE(id);
        // Dereferenced unchecked: every id below kInstrumentCount must have a row.
        const InstrumentInfo& row = *GetInstrumentInfo(id);
        vSuffixes += row.suffix == " V";
        spaceSuffixes += row.suffix == " ";
        emptySuffixes += row.suffix.empty();
        // Kind 9 and membership of the effect list must agree in both directions.
        EXPECT_EQ(row.kind == 9, kEffects.count(id) == 1);
        EXPECT_LE(row.kind, 10u);
        EXPECT_LE(row.majorVersion, 6u);
        EXPECT_EQ(row.slug.empty(), emptySlugs.count(id) == 1);
        // Codes allow no spaces or capitals. The cast matters because isupper is undefined for
        // negative char values.
        for (char c : row.code)
            EXPECT_TRUE(c != ' ' && !std::isupper(static_cast<unsigned char>(c))) << row.code;
        for (char c : row.slug)
            EXPECT_TRUE(c == '-' || std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))
                << row.slug;
    }
    // 49 + 1 + 55 = 105, the number of rows, so no row can have a fourth kind of suffix.
    EXPECT_EQ(vSuffixes, 49);
    EXPECT_EQ(spaceSuffixes, 1);
    EXPECT_EQ(emptySuffixes, 55);
    EXPECT_EQ(GetInstrumentInfo(1)->suffix, " ");
}

// Groups ids by base name and compares the groups of two or more with the list. An unlisted shared
// name fails as well as a listed one that is no longer shared.
TEST(InstrumentTable, OnlyTheListedGenerationsShareAName)
{
    std::map<std::string, std::set<InstrumentId>> byName;
    for (InstrumentId id = 1; id < kInstrumentCount; ++id)
        byName[GetInstrumentBaseName(id)].insert(id);
    std::set<std::set<InstrumentId>> shared;
    for (const auto& [name, ids] : byName)
        if (ids.size() > 1)
            shared.insert(ids);

    std::set<std::set<InstrumentId>> expected;
    for (const auto& group : kGenerations)
    {
        std::set<InstrumentId> ids;
        for (const auto& [id, version] : group)
        {
            SCOPED_TRACE(id);
            ids.insert(id);
            EXPECT_EQ(GetInstrumentMajorVersion(id), version);
        }
        expected.insert(ids);
    }
    EXPECT_EQ(shared, expected);
}

// A full name is base name, suffix and, for numbered products, the major version appended without
// a separator: " V" and 2 give " V2".
TEST(InstrumentTable, ComposedNames)
{
    // Row 1 has a lone space as suffix, so its plain name ends in a space and its numbered one in
    // " 4".
    const std::string orvisk = GetInstrumentBaseName(1);
    const struct { InstrumentId id; bool withVersion; std::string name; } cases[] = {
        {0, false, ""}, {0, true, ""}, {105, true, ""}, {106, false, ""}, {0xFFFFFFFFu, true, ""},
        {37, false, "Lumo V"}, {37, true, "Lumo V"},
        {1, false, orvisk + " "}, {1, true, orvisk + " 4"},
        {38, false, GetInstrumentBaseName(38) + " V"}, {38, true, GetInstrumentBaseName(38) + " V2"},
        // versionless, generation 5 and 2
        {60, true, GetInstrumentBaseName(60)}, {15, true, GetInstrumentBaseName(15)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << "/" << c.withVersion);
        EXPECT_EQ(GetInstrumentName(c.id, c.withVersion), c.name);
    }

    std::set<std::string> names;
    for (InstrumentId id = 0; id < kInstrumentCount; ++id)
    {
        SCOPED_TRACE(id);
        const InstrumentInfo& row = *GetInstrumentInfo(id);
        // Version 1 shows no number, so 37 stays "Lumo V" either way. Id 60 has version 5 but is
        // versionless, so it shows none either.
        const bool numbered = id != 0 && !HasVersionlessName(id) && row.majorVersion >= 2;
        const std::string plain = id == 0 ? "" : row.name + row.suffix;
        EXPECT_EQ(GetInstrumentName(id, false), plain);
        EXPECT_EQ(GetInstrumentName(id, true), numbered ? plain + std::to_string(row.majorVersion) : plain);
        names.insert(GetInstrumentName(id, true));
    }
    // A set drops duplicates, so equal sizes prove that numbered names are unique. Looking up an
    // id by name depends on this.
    EXPECT_EQ(names.size(), size_t(kInstrumentCount));
}

TEST(InstrumentTable, IdFromName)
{
    // Matching is exact: case, outer spaces and the suffix all count. 0 is the answer for an
    // unknown name as well as for the empty one.
    const struct { std::string name; InstrumentId id; } cases[] = {
        {"", 0}, {"Lumo V", 37}, {"lumo v", 0}, {"Lumo V ", 0}, {" Lumo V", 0}, {"Lumo", 0}, {"no such product", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetInstrumentIdFromName(c.name), c.id);
    }

    for (InstrumentId id = 0; id < kInstrumentCount; ++id)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(GetInstrumentIdFromName(GetInstrumentName(id, true)), id);
        // For these ids both name forms are equal, so the round trip above already covers them.
        if (GetInstrumentMajorVersion(id) < 2 || HasVersionlessName(id))
            continue;
        // Without the number a later generation names the product's generation 0 or 1 row, if any.
        InstrumentId older = 0;
        // In the group 16, 28, 73 with versions 1, 2, 3, the unnumbered name of 28 or 73 leads to
        // 16 if the suffixes match. In the group 3, 94 the versions are 3 and 4, so nothing
        // qualifies and 0 is expected.
        for (const auto& group : kGenerations)
            if (group.count(id) != 0)
                for (const auto& [other, version] : group)
                    if (version <= 1 && GetInstrumentName(other, true) == GetInstrumentName(id, false))
                        older = other;
        EXPECT_EQ(GetInstrumentIdFromName(GetInstrumentName(id, false)), older);
    }
}

TEST(InstrumentTable, EffectsVersionlessIdsAndAliases)
{
    EXPECT_FALSE(IsEffectInstrument(0xFFFFFFFFu));
    EXPECT_FALSE(HasVersionlessName(0xFFFFFFFFu));
    // Runs well past the last row, so ids outside the table must answer false too.
    for (InstrumentId id = 0; id < 300; ++id)
    {
        EXPECT_EQ(IsEffectInstrument(id), kEffects.count(id) == 1) << id;
        EXPECT_EQ(HasVersionlessName(id), kVersionless.count(id) == 1) << id;
    }
    std::vector<std::string> effectTexts;
    for (InstrumentId id : kEffects)
        effectTexts.push_back(std::to_string(id));
    // The set iterates in numeric order, so the texts must come in that order as well, with "99"
    // before "100".
    EXPECT_EQ(GetEffectInstrumentIds(), effectTexts);

    EXPECT_EQ(GetInstrumentBaseName(105), "");
    EXPECT_EQ(GetInstrumentMajorVersion(105), 0u);
    EXPECT_EQ(GetInstrumentBaseName(0xFFFFFFFFu), "");

    // Two exact texts are replaced by a base name without suffix. Anything else, including "multi"
    // in lower case and full names, comes back unchanged.
    const struct { std::string text; std::string result; } aliases[] = {
        {"Multi", GetInstrumentBaseName(60)},
        {"Sampler", GetInstrumentBaseName(69)},
        {"multi", "multi"},
        {"Lumo V", "Lumo V"},
        {GetInstrumentName(60, true), GetInstrumentName(60, true)},
        {"", ""},
    };
    for (const auto& c : aliases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetInstrumentNameFromAlias(c.text), c.result);
    }
}

// Parts count from 0, but captions differ by instrument. Ids 1, 50 and 60 leave part 0 unlabelled
// and show the index as it is, so part 2 is "Part 2". Ids 4, 13 and 26 label part 0 as well and
// add one, so part 3 of id 4 is "Patch 4". Id 7 uses words, and 0, 37 and ids outside the table
// get empty labels.
TEST(InstrumentTable, PartLabels)
{
    // The last case needs the added one to be computed in more than 32 bits; otherwise the caption
    // would wrap to "Patch 0".
    const struct { uint32_t part; InstrumentId id; const char* prefix; const char* caption; } cases[] = {
        {0, 60, "", ""},          {2, 60, "_Slot2_", "Part 2"}, {1, 1, "_Slot1_", "Part 1"},
        {0, 1, "", ""},           {1, 50, "_Slot1_", "Part 1"}, {0, 50, "", ""},
        {0, 26, "Voice0_", "Voice 1"}, {3, 13, "Voice3_", "Voice 4"},
        {0, 7, "PROG0_", "Upper"}, {1, 7, "PROG1_", "Lower"},
        {3, 4, "Patch3_", "Patch 4"}, {0, 4, "Patch0_", "Patch 1"},
        {0, 37, "", ""},          {1, 37, "", ""},             {0, 0, "", ""},
        {1, 105, "", ""},         {2, 0xFFFFFFFFu, "", ""},
        {0xFFFFFFFFu, 4, "Patch4294967295_", "Patch 4294967296"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.part << "/" << c.id);
        const PartLabel label = GetPartLabel(c.part, c.id);
        EXPECT_EQ(label.prefix, c.prefix);
        EXPECT_EQ(label.caption, c.caption);
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
