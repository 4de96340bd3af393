// Category migration and the upgrade on load, with the cases each upgrade step was written for.

#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetCategories.h"
#include "jucecorvanelib/src/Preset/PresetUpgrade.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// Fills only the old-style type text and tag list. mType and mSubtype stay empty, so what the
// tests find there was derived by the migration, unless a test sets them itself.
PresetDataId OldId(const std::string& typeText, std::vector<std::string> tags, bool factory = false)
{
    PresetDataId id;
    id.mName = "Some Preset";
    id.mInstrument = 37;
    id.mTypeText = typeText;
    id.mTextList = std::move(tags);
    id.mIsFactory = factory;
    return id;
}

// Decodes the parameter reference stored under the key. A missing key throws from at(); an
// unreadable value fails the test with the key's name and gives 0.
int32_t Ref(const PresetData& p, const std::string& key)
{
    int32_t value = 0;
    EXPECT_TRUE(ReadParamReference(p.mDataValues.at(key), value)) << key;
    return value;
}

// The top bit of a 32-bit reference. The literal does not fit a positive int32_t, hence the cast;
// the constant is negative, and combining it with | keeps the lower bits readable in the tables.
constexpr int32_t kBit31 = static_cast<int32_t>(0x80000000u);
} // namespace

TEST(PresetCategories, Migration)
{
    struct Case
    {
        const char* what;
        PresetDataId id;
        std::string type, subtype;
    };
    // Same type and tag as the "user brass" case, which gets "Synth Brass". Only the factory flag
    // and the name differ, and the subtype stays empty.
    PresetDataId defaultPreset = OldId("Brass", {"Soft"}, true);
    defaultPreset.mName = "Default";
    // The expected "Arpeggio" agrees with the name; the "Noise" tag must not decide the subtype
    // here.
    PresetDataId arp = OldId("Sequence", {"Noise"});
    arp.mName = "Big Arp Line";
    // Neither the type text nor the tags say anything useful, which leaves the instrument to
    // supply both type and subtype.
    PresetDataId eq = OldId("Unknown", {});
    eq.mInstrument = 29;
    // The instrument overrides the type text: "Keys" becomes "Organ".
    PresetDataId organ = OldId("Keys", {});
    organ.mInstrument = 18;
    // The tag "x" is unknown, so instrument and variation index decide. Index 1 gives "Acoustic
    // Upright".
    PresetDataId piano = OldId("Keys", {"x"});
    piano.mInstrument = 28;
    piano.mVariationIndex = 1;
    // mType is already filled here. It wins over the type text, and because "Weird" is not a known
    // type it moves to the subtype under "Custom".
    PresetDataId oddType = OldId("Keys", {"x"});
    oddType.mType = "Weird";
    oddType.mTypeText = "Keys";
    // Unknown tags are skipped in search of a usable one: for the "sfx" case "Foo" is passed over
    // and "Noise" becomes the subtype.
    const Case cases[] = {
        {"bass by first known tag", OldId("Bass", {"Short", "Dark"}), "Bass", "Plucked Bass"},
        {"user brass", OldId("Brass", {"Soft"}), "Brass & Winds", "Synth Brass"},
        {"factory pad", OldId("Pad", {"Dark", "Soundtrack"}, true), "Pad", "Atmosphere"},
        {"sfx", OldId("SFX", {"Foo", "Noise"}), "Sound Effects", "Noise"},
        {"keys funky", OldId("Keys", {"Funky"}), "Keys", "Plucked Keys"},
        {"keys", OldId("Keys", {"Bright"}), "Keys", "Classic Synth Keys"},
        {"sequence arp", arp, "Sequence", "Arpeggio"},
        {"no tags", OldId("Lead", {}), "Lead", ""},
        {"default keeps empty subtype", defaultPreset, "Brass & Winds", ""},
        {"effect by instrument", eq, "EQ", "Classic EQ"},
        {"organ by instrument", organ, "Organ", "Tonewheel Organ"},
        {"piano by variation", piano, "Piano", "Acoustic Upright"},
        {"unknown type becomes subtype", oddType, "Custom", "Weird"},
    };
    // Taken by value, because the migration changes the id in place and the table is const.
    for (auto c : cases)
    {
        SCOPED_TRACE(c.what);
        MigratePresetCategories(c.id);
        EXPECT_EQ(c.id.mType, c.type);
        EXPECT_EQ(c.id.mSubtype, c.subtype);
    }

    // The table holds copies, so piano itself has not been migrated yet. An index without a
    // variation throws instead of falling back to a default.
    PresetDataId outOfRange = piano;
    outOfRange.mVariationIndex = 9;
    EXPECT_THROW(MigratePresetCategories(outOfRange), std::out_of_range);
}

TEST(PresetCategories, FactoryTagsAndCharacteristics)
{
    // Four tags end as one: "Overdrive" is renamed to "Distorted", its repetition adds nothing,
    // and "Quiet" and "Aggressive" leave no entry of their own.
    PresetDataId tags = OldId("Lead", {"Overdrive", "Quiet", "Aggressive", "Overdrive"}, true);
    MigratePresetCategories(tags);
    EXPECT_EQ(tags.mTextList, std::vector<std::string>{"Distorted"});

    // Tags of user presets keep their wording; the renaming is for factory presets.
    PresetDataId user = OldId("Lead", {"Overdrive"});
    MigratePresetCategories(user);
    EXPECT_EQ(user.mTextList, std::vector<std::string>{"Overdrive"});

    // Each tag is filed under the kind that lists it. "Foo" is in no list and goes to
    // "Characteristics", so it is not lost.
    PresetDataId kinds = OldId("Lead", {"Cinematic", "Bright", "Foo"});
    MigratePresetCategories(kinds);
    EXPECT_EQ(kinds.mCharacteristics.at("Genres"), std::vector<std::string>{"Cinematic"});
    EXPECT_EQ(kinds.mCharacteristics.at("Styles"), std::vector<std::string>{"Bright"});
    EXPECT_EQ(kinds.mCharacteristics.at("Characteristics"), std::vector<std::string>{"Foo"});

    // This preset already has characteristics instead of tags. "Long Release" is shortened to
    // "Long", and the result is sorted and free of duplicates.
    PresetDataId factory = OldId("Lead", {}, true);
    factory.mCharacteristics = {{"Characteristics", {"Vintage Factory", "Long Release", "Vintage Factory"}}};
    MigratePresetCategories(factory);
    EXPECT_EQ(factory.mCharacteristics.at("Characteristics"), (std::vector<std::string>{"Long", "Vintage Factory"}));

    // The old subtype alone does not determine the new one: "Woodwind" becomes acoustic for
    // instrument 22 and synth for instrument 37.
    const struct
    {
        int32_t instrument;
        const char* subtype;
        const char* expected;
    } brass[] = {{22, "Woodwind", "Winds Acoustic"}, {37, "Woodwind", "Winds Synth"}, {37, "Orchestral Brass", "Brass Synth"},
                 {90, "Creative Brass", "Brass Hybrid"}};
    for (const auto& c : brass)
    {
        PresetDataId id = OldId("Brass & Winds", {}, true);
        id.mInstrument = c.instrument;
        // Type and subtype are both set in advance, so this exercises the renaming of an existing
        // subtype, not its derivation from tags.
        id.mSubtype = c.subtype;
        MigratePresetCategories(id);
        EXPECT_EQ(id.mSubtype, c.expected) << c.instrument << " " << c.subtype;
    }
}

TEST(PresetCategories, FilterAndFixType)
{
    PresetDataId id;
    id.mInstrument = 37;
    // "Nope" is removed, but the repeated "Dark" stays: filtering does not merge duplicates. The
    // "Moods" list comes through unchanged.
    id.mCharacteristics = {{"Styles", {"Dark", "Nope", "Dark"}}, {"Moods", {"Happy"}}};
    EXPECT_TRUE(FilterCharacteristics(id));
    EXPECT_EQ(id.mCharacteristics.at("Styles"), (std::vector<std::string>{"Dark", "Dark"}));
    EXPECT_EQ(id.mCharacteristics.at("Moods"), std::vector<std::string>{"Happy"});

    PresetDataId delay;
    delay.mInstrument = 44;   // an effect
    delay.mType = "Delay";
    // "Doubler" belongs to "Pitch", so the subtype is trusted over the stored type "Delay".
    delay.mSubtype = "Doubler";
    EXPECT_TRUE(FixTypeFromSubtype(delay));
    EXPECT_EQ(delay.mType, "Pitch");
    // The type is "Pitch" by now, left from the step above.
    delay.mSubtype = "Tape Stop";
    EXPECT_FALSE(FixTypeFromSubtype(delay));
    // The instrument is left at its default here. "Sub Bass" pulls the type from "Lead" to "Bass".
    PresetDataId bass;
    bass.mType = "Lead";
    bass.mSubtype = "Sub Bass";
    EXPECT_TRUE(FixTypeFromSubtype(bass));
    EXPECT_EQ(bass.mType, "Bass");
    // The sizes pin the tables: adding or removing an entry has to be matched here.
    EXPECT_EQ(GetAllowedTypeMap(false).size(), 15u);
    EXPECT_EQ(GetAllowedTypeMap(true).size(), 18u);
    EXPECT_EQ(GetAllowedCharacteristicMap(false).at("Genres").size(), 51u);
    EXPECT_EQ(GetAllowedCharacteristicMap(true).at("Characteristics").size(), 39u);
}

TEST(PresetUpgrade, VersionComparisons)
{
    const struct
    {
        const char* version;
        const char* threshold;
        // The two answers are not simply strict and non-strict forms of one comparison of the
        // whole text: "0.90.1.C" is not lower than "0.90.1.B", yet it counts as lower or equal, so
        // the letter at the end does not put it above the threshold. An empty version is lower
        // than the threshold, and "1.x.3" is still below "1.0.4.B".
        bool lower, lowerOrEqual;
    } cases[] = {{"0.90.1.B", "0.90.1.B", false, true}, {"0.90.1.C", "0.90.1.B", false, true},
                 {"0.90.2", "0.90.1.B", false, false}, {"0.89.9", "0.90.1.B", true, true},
                 {"", "0.90.1.B", true, true},         {"1.x.3", "1.0.4.B", true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " vs " + c.threshold);
        // Lengths are passed explicitly. 8 is the length of "0.90.1.B"; for the seven characters
        // of "1.0.4.B" it takes in the terminating null as well.
        EXPECT_EQ(IsVersionLower(c.version, std::string(c.version).size(), c.threshold, 8), c.lower);
        EXPECT_EQ(IsVersionLowerOrEqual(c.version, std::string(c.version).size(), c.threshold), c.lowerOrEqual);
    }
    // A two-part version compares with a three-part one: 8 is less than 90, which settles it. The
    // next line checks that equal versions are not lower.
    EXPECT_TRUE(IsVersionLower("4.8", 3, "4.90.0", 6));
    EXPECT_FALSE(IsVersionLower("4.90.0", 6, "4.90.0", 6));
}

TEST(PresetUpgrade, AlgorithmRequantisation)
{
    // 0.5 is 15.5 steps of 1/31 and moves up to step 16, about 0.516. 0.3 is 9.3 steps and stays
    // as it is, so the upgrade does not snap each value to the grid.
    const struct
    {
        float in, out;
    } cases[] = {{0.5f, 16.0f / 31.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f / 31.0f, 1.0f / 31.0f}, {0.3f, 0.3f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        PresetData p;
        p.mId.mInstrument = 25;
        p.mValues["Algorithm"] = c.in;
        UpdatePresetData(p);
        EXPECT_NEAR(p.mValues.at("Algorithm"), c.out, 1e-6f);
    }
    // In a multi preset the parameters of part 1 carry the prefix "_Slot1_". That part is
    // instrument 25, so its value is converted, while the plain "Algorithm" belongs to instrument
    // 60 and must not change.
    PresetData multi;
    multi.mId.mInstrument = 60;
    multi.mId.mInstrumentVersion = "5.0";
    PresetDataId part;
    part.mInstrument = 25;
    multi.mChildren = {part};
    multi.mValues = {{"_Slot1_Algorithm", 0.5f}, {"Algorithm", 0.5f}};
    UpdatePresetData(multi);
    EXPECT_NEAR(multi.mValues.at("_Slot1_Algorithm"), 16.0f / 31.0f, 1e-6f);
    EXPECT_EQ(multi.mValues.at("Algorithm"), 0.5f);

    // For instrument 25 the entry is required: a preset without it throws, so callers must supply
    // "Algorithm" first.
    PresetData missing;
    missing.mId.mInstrument = 25;
    EXPECT_THROW(UpdatePresetData(missing), std::out_of_range);
}

TEST(PresetUpgrade, PolySynthGainsAndVibrato)
{
    // Upgrades a fresh preset for each version, because UpdatePresetData changes its argument in
    // place.
    auto run = [](const char* version) {
        PresetData p;
        p.mId.mInstrument = 51;
        p.mId.mInstrumentVersion = version;
        // FX3 is left out to show that the upgrade creates the missing entry.
        p.mValues = {{"FX1_Compressor_InputGain", 0.5f}, {"FX2_Compressor_InputGain", 0.25f}, {"Vibrato_Depth", 0.5f}};
        UpdatePresetData(p);
        return p;
    };
    // Both versions must behave alike, since the last letter does not lift "0.90.1.C" above the
    // threshold. The vibrato depth of 0.5 becomes ln(333.07) / 6.5, about 0.894.
    for (const char* version : {"0.90.1.B", "0.90.1.C"})
    {
        SCOPED_TRACE(version);
        const PresetData p = run(version);
        // A gain of 0.5 stays put while 0.25 drops to 0, so the step depends on the old value and
        // is not a plain reset.
        EXPECT_EQ(p.mValues.at("FX1_Compressor_InputGain"), 0.5f);
        EXPECT_EQ(p.mValues.at("FX2_Compressor_InputGain"), 0.0f);
        EXPECT_EQ(p.mValues.at("FX3_Compressor_InputGain"), 0.0f);   // created, stays 0
        // t = 0.5; ln(1 + 664.14166 * 0.5) / 6.5
        EXPECT_NEAR(p.mValues.at("Vibrato_Depth"), std::log(1.0f + 664.14166f * 0.5f) / 6.5f, 1e-6f);
    }
    // The two steps have different limits: at 0.90.2 the gains are already left alone, but the
    // vibrato depth is still converted.
    const PresetData later = run("0.90.2");
    EXPECT_EQ(later.mValues.at("FX2_Compressor_InputGain"), 0.25f);
    EXPECT_NE(later.mValues.at("Vibrato_Depth"), 0.5f);
    // Past both limits nothing may change, otherwise a current preset would be altered on each
    // load.
    const PresetData current = run("1.0");
    EXPECT_EQ(current.mValues.at("Vibrato_Depth"), 0.5f);
}

TEST(PresetUpgrade, OldMacroNamesMove)
{
    // "4.8" is the older of the two, because the parts compare as numbers. "4.90.0" is the first
    // of these versions that keeps its names.
    for (const auto& [version, moves] : {std::pair<const char*, bool>{"4.8", true}, {"4.90.0", false}})
    {
        SCOPED_TRACE(version);
        PresetData p;
        p.mId.mInstrument = 60;
        p.mId.mInstrumentVersion = version;
        p.mValues = {{"Macro1", 0.7f}};
        p.mDataValues = {{"Macro1_Name", "Cutoff"}};
        UpdatePresetData(p);
        // The entries are moved, not copied: the new key appears and the old one goes, both among
        // the values and among the texts.
        EXPECT_EQ(p.mValues.count("__Macro1"), moves ? 1u : 0u);
        EXPECT_EQ(p.mDataValues.count("__Macro1_Name"), moves ? 1u : 0u);
        EXPECT_EQ(p.mValues.count("Macro1"), moves ? 0u : 1u);
    }
}

TEST(PresetUpgrade, PartialMultiLosesSlotZeroMappings)
{
    // Part 2 being 0 makes the multi preset partial; 12 is the control case with both parts
    // filled.
    for (const int32_t part2 : {0, 12})
    {
        PresetData p;
        p.mId.mInstrument = 60;
        // Newer than 4.90.0, so the renaming of old macro keys does not interfere with the count
        // below.
        p.mId.mInstrumentVersion = "5.0";
        p.mId.mMode = eMode_Multi;
        p.mId.mInstrumentPart1 = 37;
        p.mId.mInstrumentPart2 = part2;
        p.mDataValues = {{"Macro1_Mapped1", MakeParamReference(5)}, {"Macro4_Mapped36", MakeParamReference(6)}};
        UpdatePresetData(p);
        // The two keys lie far apart, from the first macro's first mapping to the fourth macro's
        // 36th, and they are either both removed or both kept.
        EXPECT_EQ(p.mDataValues.size(), part2 == 0 ? 0u : 2u);
    }
}

TEST(PresetUpgrade, MacroMappingRewrites)
{
    struct Case
    {
        const char* what;
        int32_t instrument;
        const char* version;
        const char* key;
        // Raw reference values before and after the upgrade; they are encoded on the way in and
        // decoded again by Ref().
        int32_t before, after;
    };
    // The retarget rows replace the lower bits and keep bit 31, up to the stated version: 1.8.0 is
    // rewritten, 1.8.1 is not. The value -1 means unassigned and must survive, although its bit 31
    // is set too. In the shift rows the amount grows with the old index: 50 stays, 100 moves by 2
    // to 102, 135 by 3 to 138, and 400 by 5 to 405.
    const Case cases[] = {
        {"retarget", 25, "1.8.0", "Macro1_Mapped3", 11390 | kBit31, 0 | kBit31},
        {"retarget newer", 25, "1.8.1", "Macro1_Mapped3", 11390 | kBit31, 11390 | kBit31},
        {"retarget unassigned", 25, "1.0", "Macro1_Mapped3", -1, -1},
        {"retarget block", 36, "1.4.0", "Macro4_Mapped1", 11032 | kBit31, 22 | kBit31},
        {"retarget 52 macro 4", 52, "1.1.1", "Macro4_Mapped2", 10453 | kBit31, (22 + 9) | kBit31},
        {"shift below", 68, "0.90.0.B", "Macro2_Mapped1", 50, 50},
        {"shift one", 68, "0.90.0.B", "Macro2_Mapped1", 100, 102},
        {"shift passes next", 68, "0.90.0.B", "Macro2_Mapped1", 135, 138},
        {"shift all", 68, "0.90.0.B", "Macro2_Mapped1", 400, 405},
        {"shift 75", 75, "0.90.1.2234", "Macro3_Mapped9", 91, 96},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetData p;
        p.mId.mInstrument = c.instrument;
        p.mId.mInstrumentVersion = c.version;
        p.mValues["Algorithm"] = 0.0f;   // instrument 25 needs it
        // One mapping per preset, so a failure points to a single rule.
        p.mDataValues[c.key] = MakeParamReference(c.before);
        UpdatePresetData(p);
        EXPECT_EQ(Ref(p, c.key), c.after);
    }
}

TEST(PresetUpgrade, MappingRangeOfUserPresets)
{
    // 370 lies inside the rewritten range and becomes 1 with bit 31 set, but only for a user
    // preset. 387 lies outside it, and the unassigned value -1 is kept.
    const struct
    {
        bool factory;
        int32_t before, after;
    } cases[] = {{false, 370, 1 | kBit31}, {false, 387, 387}, {true, 370, 370}, {false, -1, -1}};
    for (const auto& c : cases)
    {
        PresetData p;
        p.mId.mInstrument = 38;
        p.mId.mInstrumentVersion = "2.1.1";
        p.mId.mIsFactory = c.factory;
        p.mDataValues["__Mapped__0"] = MakeParamReference(c.before);
        UpdatePresetData(p);
        EXPECT_EQ(Ref(p, "__Mapped__0"), c.after) << c.before << " factory " << c.factory;
    }
}

TEST(PresetUpgrade, DelayDryWetDoubling)
{
    // Doubling needs three things together: an old enough version, the selector at 9/13 and an
    // existing dry/wet entry. Then 0.3 becomes 0.6. With the selector at 10/13 or with version
    // 5.4.4 it stays 0.3.
    const struct
    {
        const char* version;
        float selector;
        bool withDryWet;
        float expected;
    } cases[] = {{"5.4.2", 9.0f / 13.0f, true, 0.6f}, {"5.4.2", 10.0f / 13.0f, true, 0.3f},
                 {"5.4.4", 9.0f / 13.0f, true, 0.3f}, {"5.4.2", 9.0f / 13.0f, false, 0.0f},
                 // A selector that is not a number chooses no type (host states and bank imports reach here).
                 {"5.4.2", std::numeric_limits<float>::quiet_NaN(), true, 0.3f},
                 {"5.4.2", std::numeric_limits<float>::infinity(), true, 0.3f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        PresetData p;
        p.mId.mInstrument = 60;
        p.mId.mMode = eMode_Multi;
        p.mId.mInstrumentVersion = c.version;
        // Both parts are filled, which keeps the rule for partial multi presets out of this test.
        p.mId.mInstrumentPart1 = 37;
        p.mId.mInstrumentPart2 = 37;
        p.mValues["FX1_SELECTOR"] = c.selector;
        if (c.withDryWet)
            p.mValues["FX1_Dry_Wet"] = 0.3f;
        UpdatePresetData(p);
        // A preset without the entry must not gain one; the expected value in that row is
        // therefore not looked at.
        EXPECT_EQ(p.mValues.count("FX1_Dry_Wet"), c.withDryWet ? 1u : 0u);
        if (c.withDryWet)
        {
            EXPECT_FLOAT_EQ(p.mValues.at("FX1_Dry_Wet"), c.expected);
        }
    }
}

TEST(PresetUpgrade, NestedListsOfInstrument58)
{
    // As a single preset, instrument 58 loses both its children and their sub-lists.
    PresetData single;
    single.mId.mInstrument = 58;
    single.mChildren.resize(2);
    single.mChildrenSubLists.resize(2, {PresetDataId()});
    UpdatePresetData(single);
    EXPECT_TRUE(single.mChildren.empty());
    EXPECT_TRUE(single.mChildrenSubLists.empty());

    // Inside a multi preset the children are the parts and have to stay. Only the sub-list at the
    // index of the instrument 58 part is emptied; the other part keeps its one element.
    PresetData multi;
    multi.mId.mInstrument = 60;
    multi.mId.mMode = eMode_Multi;
    multi.mId.mInstrumentVersion = "5.0";
    multi.mChildren.resize(2);
    multi.mChildren[0].mInstrument = 58;
    multi.mChildrenSubLists.assign(2, {PresetDataId()});
    UpdatePresetData(multi);
    EXPECT_EQ(multi.mChildren.size(), 2u);
    EXPECT_TRUE(multi.mChildrenSubLists[0].empty());
    EXPECT_EQ(multi.mChildrenSubLists[1].size(), 1u);
}

TEST(FactoryFixes, OnlyFactoryPresetsChange)
{
    PresetData p;
    p.mId.mInstrument = 11;
    // A high version shows that the fix below follows the factory flag and not the age of the
    // preset.
    p.mId.mInstrumentVersion = "9.0";
    UpdatePresetData(p);
    EXPECT_TRUE(p.mValues.empty());
    p.mId.mIsFactory = true;
    // The same object goes in again, with the flag as the only difference from the call that left
    // it empty.
    UpdatePresetData(p);
    EXPECT_EQ(p.mValues, (std::map<std::string, float>{{"Tremolo On/Off", 0.0f}, {"Tremolo Depth", 0.0f},
                                                       {"Tremolo Rate", 0.0f}, {"Vibrato On/Off", 0.0f},
                                                       {"Vibrato Depth", 0.0f}, {"Vibrato Rate", 0.0f}}));
}

namespace
{
// The bank is "Pack" on purpose: the last check of this file shows a preset in the bank "Factory"
// keeping its values.
PresetData Factory(int32_t instrument, std::map<std::string, float> values)
{
    PresetData p;
    p.mId.mInstrument = instrument;
    p.mId.mIsFactory = true;
    p.mId.mBank = "Pack";
    p.mValues = std::move(values);
    return p;
}

// The 32 sequencer steps at their centre, then the given entries.
std::map<std::string, float> FlatSequence(std::map<std::string, float> values)
{
    // emplace does not overwrite, so a step passed in by the caller wins over the centre value
    // 0.5.
    for (int i = 1; i <= 32; ++i)
        values.emplace("GroupModulations_StepSeq_StepVal" + std::to_string(i), 0.5f);
    return values;
}

// Works on a copy, so the input can still be compared afterwards. It calls the fixes directly,
// which keeps the version upgrades out of the result.
PresetData Fixed(PresetData p)
{
    ApplyFactoryPresetFixes(p, static_cast<InstrumentId>(p.mId.mInstrument));
    return p;
}
} // namespace

TEST(FactoryFixes, ModulationMatrixOfInstrument3)
{
    // Row 02 already holds the wanted pair of input and output, so row 07 keeps its 0.8.
    const PresetData routed = Fixed(Factory(3, {{"MODULATION02_INPUT", 0.53333336f}, {"MODULATION02_OUTPUT", 0.31428573f},
                                                {"MODULATION05_INPUT", 0.8f}, {"MODULATION07_INPUT", 0.8f}}));
    EXPECT_EQ(routed.mValues.at("MODULATION07_INPUT"), 0.8f);
    // Without that pair, row 07 is rewritten to provide it, while row 05 keeps the same input
    // value of 0.8.
    const PresetData repaired = Fixed(Factory(3, {{"MODULATION05_INPUT", 0.8f}, {"MODULATION07_INPUT", 0.8f}}));
    EXPECT_EQ(repaired.mValues.at("MODULATION07_INPUT"), 0.53333336f);
    EXPECT_EQ(repaired.mValues.at("MODULATION07_AMOUNT"), 0.5f);
    EXPECT_EQ(repaired.mValues.at("MODULATION07_OUTPUT"), 0.31428573f);
    EXPECT_EQ(repaired.mValues.at("MODULATION05_INPUT"), 0.8f);
    // An empty preset does not get a matrix row from this fix.
    const PresetData none = Fixed(Factory(3, {}));
    EXPECT_EQ(none.mValues.count("MODULATION01_AMOUNT"), 0u);
}

TEST(FactoryFixes, ValueRulesByInstrument)
{
    struct Case
    {
        const char* what;
        PresetData in;
        // A partial list: entries the fix writes but that are not named here go unnoticed.
        std::map<std::string, float> expected;   // entries checked after the fix
    };
    // Rows of one instrument differ mostly in the condition that steers the fix. For 59, pedal 4
    // is taken and the module goes to pedal 3; with the module already on pedal 1, or another
    // keyboard model, pedal 4 stays empty. For 2, occupied FM2 and FM3 inputs send the routing to
    // FM1 or RM1, depending on the filter selection. For 26, voice 2 has a vibrato level and so
    // gets no speed. For 36, a single step at 0.6 instead of 0.5 stops the change.
    const Case cases[] = {
        {"28 active shelf kept", Factory(28, {{"Equalizer Low Shelf Active", 1.0f}, {"Equalizer Low Shelf Gain", 0.9f}}),
         {{"Equalizer Low Shelf Gain", 0.9f}, {"Equalizer High Shelf Active", 1.0f}, {"Equalizer High Shelf Gain", 0.5f}}},
        {"59 free pedal", Factory(59, {{"Keyboard Model", 0.0f}, {"Trelloc_Pedal4_ModuleType", 0.2f}}),
         {{"Trelloc_Pedal3_ModuleType", 0.6f}, {"Trelloc_Pedal3_StereoPan_LFO_MidiSync", 1.0f},
          {"Trelloc_Pedal3_StereoPan_RateSync", 0.625f}, {"Trelloc_Pedal3_Wet", 0.0f}, {"Preamp Vibrato Speed", 0.5f}}},
        {"59 pan present", Factory(59, {{"Trelloc_Pedal1_ModuleType", 0.6f}}), {{"Trelloc_Pedal4_ModuleType", 0.0f}}},
        {"59 other keyboard", Factory(59, {{"Keyboard Model", 0.5f}}), {{"Trelloc_Pedal4_ModuleType", 0.0f}}},
        {"38 chorus", Factory(38, {{"Organ Chorus Type", 0.4f}}), {{"Organ Chorus Type", 0.0f}}},
        {"2 fm2", Factory(2, {{"TRANCHE2U_4", 1.0f}}),
         {{"IN_FM2_FILTRE1", 0.5974843f}, {"AMOUNT_FM2_FILTRE1", 0.5f}, {"TRANCHE2U_4", 0.5f}}},
        {"2 fm1", Factory(2, {{"IN_FM2_FILTRE1", 0.1f}, {"IN_FM3_FILTRE1", 0.1f}, {"SELECT_FILTRE1", 0.5f}}),
         {{"IN_FM1_FILTRE1", 0.5974843f}, {"AMOUNT_FM1_FILTRE1", 0.5f}}},
        {"2 rm1", Factory(2, {{"IN_FM2_FILTRE1", 0.1f}, {"IN_FM3_FILTRE1", 0.1f}, {"SELECT_FILTRE1", 1.0f}}),
         {{"IN_RM1_FILTRE1", 0.5974843f}, {"AMOUNT_RES_FILTRE1", 0.5f}, {"IN_FM1_FILTRE1", 0.0f}}},
        {"2 tranche", Factory(2, {{"TRANCHE2U_1", 0.1f}, {"TRANCHE2U_2", 0.1f}, {"TRANCHE2U_3", 0.1f}, {"TRANCHE2U_4", 1.0f}}),
         {{"TRANCHE2U_4", 0.5f}}},
        {"14", Factory(14, {{"Tremolo Rate", 0.3f}, {"AR Env On/Off", 1.0f}, {"AR Env Attack", 0.3f}}),
         {{"Tremolo Rate", 0.0f}, {"Tremolo Ratio", 0.0f}, {"AR Env Attack", 0.3f}}},
        {"13", Factory(13, {}), {{"Voice1_Osc1_Vibrato", 1.0f}, {"Voice1_Filter_Vibrato", 1.0f}}},
        {"26 voices", Factory(26, {{"Voice2_Quarnel_Voice_VibratoToLevel", 0.4f}}),
         {{"Voice1_Quarnel_Voice_VibratoSpeed", 0.62f}, {"Voice2_Quarnel_Voice_VibratoSpeed", 0.0f},
          {"Voice10_Quarnel_Voice_VibratoSpeed", 0.62f}}},
        {"12", Factory(12, {}), {{"Resonator Cutoff 3", 0.83f}, {"Resonator Gain 1", 1.0f}, {"Resonator Gain 3", 0.0f}}},
        {"15", Factory(15, {{"Partial Modulation 2", 0.5f}}),
         {{"Index Envelope Sustain 1", 1.0f}, {"Index Envelope Sustain 2", 0.0f}}},
        {"27 unrouted", Factory(27, {{"ModEnvelope_2_FunctionGenerator_Destination", 0.2f}}),
         {{"ModEnvelope_5_FunctionGenerator_Destination", 0.35714287f}, {"ModEnvelope_5_FunctionGenerator_PointY2", 1.0f},
          {"ModEnvelope_5_FunctionGenerator_LastActivePointIndex", 0.2f}}},
        {"27 all unrouted", Factory(27, {}), {{"Ruskade_ModEnvelopes_OnOff", 1.0f}}},
        {"27 routed", Factory(27, {{"ModEnvelope_5_FunctionGenerator_Destination", 0.1f}}),
         {{"ModEnvelope_5_FunctionGenerator_Destination", 0.1f}}},
        {"8 idle", Factory(8, {}),
         {{"Modulation 1 Source", 1.0f}, {"Modulation 1 Amount", 0.5f}, {"Modulation 1 Destination", 0.30769232f}}},
        {"8 in use", Factory(8, {{"VCO1 Modulation Source", 1.0f}}), {{"Modulation 1 Source", 0.0f}}},
        {"36 flat sequence", Factory(36, FlatSequence({{"GroupModulations_Src1_Out2_Amount", 0.7f}})),
         {{"GroupModulations_Src1_Out2_Amount", 0.5f}, {"Param1_ModDest", 0.08695652f},
          {"GroupModulations_Src2_Out0_Amount", 0.501f}}},
        {"36 sequence used",
         Factory(36, FlatSequence({{"GroupModulations_Src1_Out2_Amount", 0.7f}, {"GroupModulations_StepSeq_StepVal5", 0.6f}})),
         {{"GroupModulations_Src1_Out2_Amount", 0.7f}, {"Param1_ModDest", 0.0f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const PresetData out = Fixed(c.in);
        for (const auto& [name, value] : c.expected)
        {
            const auto found = out.mValues.find(name);
            if (value == 0.0f && found == out.mValues.end())
                continue;   // a rule that does not touch an entry may leave it absent
            ASSERT_NE(found, out.mValues.end()) << name;
            // Compared exactly, without a tolerance, so a constant changed in its last digits
            // fails here.
            EXPECT_EQ(found->second, value) << name;
        }
    }
    // The bank name alone exempts this preset. Whole maps are compared, so an added entry would
    // fail as well as a changed one.
    PresetData inFactoryPack = Factory(36, {{"GroupModulations_Src1_Out2_Amount", 0.7f}});
    inFactoryPack.mId.mBank = "Factory";
    EXPECT_EQ(Fixed(inFactoryPack).mValues, inFactoryPack.mValues);
}
