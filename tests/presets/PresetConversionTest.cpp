// Single and multi layouts: conversions, slot operations of multi presets, id equality,
// paths and the part-preset constructor.

#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetConversions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// The three data values cover the cases a slot conversion must handle: plain text, a well-formed
// reference to parameter 7, and "ab", which cannot be read as a reference.
PresetData Single(int32_t instrument, const std::string& name)
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mBank = "Bank";
    preset.mId.mInstrument = instrument;
    preset.mId.mInstrumentVersion = "2.1";
    preset.mId.mVariationIndex = 1;
    preset.mValues = {{"Cutoff", 0.5f}, {"Res", 0.25f}};
    preset.mDataValues = {{"Wave", "sine"}, {"__HW_Mapped__3", MakeParamReference(7)}, {"__HW_Mapped__4", "ab"}};
    return preset;
}

// A text that does not parse is recorded as a non-fatal failure, so the caller's own comparison
// still runs and reports the slot through its trace.
int32_t Reference(const std::string& text)
{
    int32_t value = 0;
    EXPECT_TRUE(ReadParamReference(text, value));
    return value;
}
} // namespace

TEST(PresetConversion, SingleIntoSlotAndBack)
{
    // Both slots are run because the key prefix, the child index and the treatment of hardware
    // mappings all depend on the slot number.
    for (uint32_t slot : {1u, 2u})
    {
        SCOPED_TRACE(slot);
        PresetData preset = Single(37, "Pad");
        // The single gets a child of its own. The conversion has to move it one level down, into
        // the slot's sub-list, and the way back has to lift it up again.
        PresetDataId grandChild;
        grandChild.mName = "inner";
        preset.mChildren = {grandChild};
        ASSERT_TRUE(ConvertPresetToOrviskSlot(preset, slot, eMode_Multi));
        const std::string prefix = "_Slot" + std::to_string(slot) + "_";
        // The outer id becomes that of a multi, instrument 60 with version "5". The single's own
        // 37 and "2.1" move to the fields of the chosen part, checked below.
        EXPECT_EQ(preset.mId.mInstrument, 60);
        EXPECT_EQ(preset.mId.mInstrumentVersion, "5");
        // This must be fatal: the lines below index the lists with slot - 1. Two children exist
        // even though one slot was filled.
        ASSERT_EQ(preset.mChildren.size(), 2u);
        EXPECT_EQ(preset.mChildren[slot - 1].mName, "Pad");
        EXPECT_EQ(preset.mChildrenSubLists[slot - 1].size(), 1u);
        EXPECT_EQ(slot == 1 ? preset.mId.mInstrumentPart1 : preset.mId.mInstrumentPart2, 37);
        EXPECT_EQ(slot == 1 ? preset.mId.mInstVersionPart1 : preset.mId.mInstVersionPart2, "2.1");
        EXPECT_EQ(preset.mValues.at(prefix + "Cutoff"), 0.5f);
        EXPECT_EQ(preset.mDataValues.at(prefix + "Wave"), "sine");
        // Hardware mappings move by 20 in part 2; a value too short to hold one is dropped.
        EXPECT_EQ(Reference(preset.mDataValues.at(prefix + "__HW_Mapped__3")), slot == 2 ? 27 : 7);
        // Slot 1 needs no shift, so there even the two-character value comes through under its new
        // key.
        EXPECT_EQ(preset.mDataValues.count(prefix + "__HW_Mapped__4"), slot == 2 ? 0u : 1u);

        // The extraction works in place on the converted preset, so what follows checks the whole
        // round trip. The last argument, false, asks for the part's own names.
        ASSERT_TRUE(ConvertOrviskSlotToPluginSingle(preset, slot, false));
        EXPECT_EQ(preset.mId.mName, "Pad");
        EXPECT_EQ(preset.mId.mInstrument, 37);
        EXPECT_EQ(preset.mValues.at("Cutoff"), 0.5f);
        // For slot 2 the stored 27 has to come back as 27 - 20 = 7; for slot 1 the 7 was never
        // moved.
        EXPECT_EQ(Reference(preset.mDataValues.at("__HW_Mapped__3")), 7);
        ASSERT_EQ(preset.mChildren.size(), 1u);
        EXPECT_EQ(preset.mChildren[0].mName, "inner");
        // One sub-list for the one child: the lists of the former multi have been cut back to
        // match.
        EXPECT_EQ(preset.mChildrenSubLists.size(), 1u);
    }
}

TEST(PresetConversion, RefusalsLeaveThePresetUnchanged)
{
    PresetData single = Single(37, "Pad");
    PresetData multi = single;
    // Filled in slot 1 with eMode_Single, this multi serves two purposes: it is a valid input for
    // the slot range cases, and its mode rules out extracting slot 2.
    ASSERT_TRUE(ConvertPresetToOrviskSlot(multi, 1, eMode_Single));
    const struct
    {
        const char* what;
        std::function<bool(PresetData&)> call;
        // A reference to one of the two locals above, which outlive the table. The loop copies it
        // before each call, so one case cannot spoil the input of the next.
        const PresetData& input;
    } cases[] = {
        {"to slot 0", [](PresetData& p) { return ConvertPresetToOrviskSlot(p, 0, 1); }, single},
        {"to slot 3", [](PresetData& p) { return ConvertPresetToOrviskSlot(p, 3, 1); }, single},
        {"remove slot 0", [](PresetData& p) { return RemoveSlot(p, 0); }, multi},
        {"remove from a single", [](PresetData& p) { return RemoveSlot(p, 1); }, single},
        {"remove past the children", [](PresetData& p) { return RemoveSlot(p, 3); }, multi},
        {"extract slot 0", [](PresetData& p) { return ConvertOrviskSlotToPluginSingle(p, 0, false); }, multi},
        {"extract from a single", [](PresetData& p) { return ConvertOrviskSlotToPluginSingle(p, 1, false); }, single},
        {"extract slot 2 of mode 0", [](PresetData& p) { return ConvertOrviskSlotToPluginSingle(p, 2, false); }, multi},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetData copy = c.input;
        EXPECT_FALSE(c.call(copy));
        EXPECT_TRUE(ArePresetsEqual(copy, c.input));
        // The instrument is compared separately as well, so this check does not depend on which id
        // fields ArePresetsEqual covers.
        EXPECT_EQ(copy.mId.mInstrument, c.input.mId.mInstrument);
    }
    // Counterpart of the last table row: with the same preset and mode, slot 1 is accepted where
    // slot 2 is refused.
    PresetData copy = multi;
    EXPECT_TRUE(ConvertOrviskSlotToPluginSingle(copy, 1, false));   // slot 1 of mode 0 is allowed
}

TEST(PresetConversion, KeepNamesOnlyForAPartialMulti)
{
    PresetData preset = Single(37, "Part Name");
    ASSERT_TRUE(ConvertPresetToOrviskSlot(preset, 1, eMode_Multi));
    // The multi is renamed after the conversion, while its child keeps "Part Name" and "Bank".
    // Without different names the two outcomes of the extraction could not be told apart.
    preset.mId.mName = "Multi Name";
    preset.mId.mBank = "Multi Bank";
    // Extraction overwrites its argument, and the same multi is needed again for the second half.
    PresetData copy = preset;
    // Part 2 is still empty here, so the request to keep names is honoured and the single takes
    // the name and bank of the multi.
    ASSERT_TRUE(ConvertOrviskSlotToPluginSingle(copy, 1, true));
    EXPECT_EQ(copy.mId.mName, "Multi Name");
    EXPECT_EQ(copy.mId.mBank, "Multi Bank");

    preset.mId.mInstrumentPart2 = 12;   // both parts filled: the part keeps its own names
    copy = preset;
    ASSERT_TRUE(ConvertOrviskSlotToPluginSingle(copy, 1, true));
    EXPECT_EQ(copy.mId.mName, "Part Name");
}

TEST(PresetConversion, RemoveSlotEmptiesOnePart)
{
    PresetData multi = Single(37, "A");
    ASSERT_TRUE(ConvertPresetToOrviskSlot(multi, 1, eMode_Multi));
    // Part 2 is filled through the replace operation, so both parts hold entries and the removal
    // has something it must leave alone.
    ASSERT_TRUE(ReplaceOrviskSlotWithPluginSingle(multi, Single(12, "B"), 2));
    ASSERT_TRUE(RemoveSlot(multi, 2));
    // An emptied part is marked by instrument 0, variation index -1 and a nameless child at its
    // old index. The child entry stays in place, so positions in the list keep matching the slot
    // numbers.
    EXPECT_EQ(multi.mId.mInstrumentPart2, 0);
    EXPECT_EQ(multi.mId.mPart2VariationIndex, -1);
    EXPECT_EQ(multi.mChildren[1].mName, "");
    EXPECT_EQ(multi.mValues.count("_Slot2_Cutoff"), 0u);
    EXPECT_EQ(multi.mValues.count("_Slot1_Cutoff"), 1u);
}

TEST(PresetConversion, ChildRename)
{
    PresetData voices;
    voices.mId.mInstrument = 26;
    voices.mValues = {{"Voice1_Level", 0.1f}, {"Voice2_Level", 0.2f}, {"Master", 1.0f}};
    // Child numbers count from 0 while the key names count from 1: child 0 is "Voice1_" and child
    // 2 is "Voice3_".
    ConvertPresetChildXToChildY(voices, 0, 2);
    // The result holds the renamed child alone. Entries of the other voices are dropped, and so is
    // "Master", which belongs to no voice.
    EXPECT_EQ(voices.mValues, (std::map<std::string, float>{{"Voice3_Level", 0.1f}}));

    PresetData multi;
    multi.mId.mInstrument = 60;
    multi.mValues = {{"_Slot1_a", 0.1f}};
    ConvertPresetChildXToChildY(multi, 0, 1);   // refused: no part prefix for part 0
    EXPECT_EQ(multi.mValues.count("_Slot1_a"), 1u);
    // Source and target are the same, so nothing may happen. If the filtering ran anyway,
    // "Voice3_Level" would be dropped, because it belongs to child 2 and not to child 1.
    ConvertPresetChildXToChildY(voices, 1, 1);
    EXPECT_EQ(voices.mValues.size(), 1u);
}

TEST(MultiSlotPreset, ReplaceSlotGrowsTheListsAndReplacesTheEntries)
{
    PresetData multi;
    multi.mId.mInstrument = 60;
    multi.mId.mMode = eMode_Multi;
    // "_Slot2_Old" has no successor in the new single, "_Slot2_Both" is present in both maps, and
    // "Global" has no slot prefix. The first two must go, from both maps, and the last must stay.
    multi.mValues = {{"_Slot2_Old", 1.0f}, {"_Slot2_Both", 1.0f}, {"Global", 0.5f}};
    multi.mDataValues = {{"_Slot2_Both", "x"}};
    PresetData single = Single(12, "S");
    ASSERT_TRUE(ReplaceOrviskSlotWithPluginSingle(multi, single, 2));
    // The multi started without children, so writing slot 2 has to grow the list to two, which
    // leaves a nameless entry for slot 1.
    EXPECT_EQ(multi.mChildren.size(), 2u);
    EXPECT_EQ(multi.mChildren[0].mName, "");
    EXPECT_EQ(multi.mChildren[1].mName, "S");
    EXPECT_EQ(multi.mId.mInstrumentPart2, 12);
    EXPECT_EQ(multi.mId.mInstrumentVersion, "5");
    EXPECT_EQ(multi.mValues.count("_Slot2_Old"), 0u);
    EXPECT_EQ(multi.mValues.count("_Slot2_Both"), 0u);
    EXPECT_EQ(multi.mDataValues.count("_Slot2_Both"), 0u);
    EXPECT_EQ(multi.mValues.at("_Slot2_Cutoff"), 0.5f);
    EXPECT_EQ(multi.mValues.at("Global"), 0.5f);

    const struct
    {
        uint32_t slot;
        // Each row departs from an accepted call in one point: slot 0, slot 3, a target that is
        // not a multi, a source that is itself a multi, and mode 0.
        int32_t multiInstrument, singleInstrument, mode;
    } refused[] = {{0, 60, 12, 1}, {3, 60, 12, 1}, {1, 37, 12, 1}, {1, 60, 60, 1}, {1, 60, 12, 0}};
    for (const auto& c : refused)
    {
        PresetData m;
        m.mId.mInstrument = c.multiInstrument;
        m.mId.mMode = c.mode;
        PresetData s = Single(c.singleInstrument, "S");
        EXPECT_FALSE(ReplaceOrviskSlotWithPluginSingle(m, s, c.slot));
        // The list is still empty, so the arguments are checked before the lists are grown.
        EXPECT_TRUE(m.mChildren.empty());
    }
}

TEST(MultiSlotPreset, SlotReaders)
{
    PresetData preset;
    preset.mId.mInstrument = 60;
    preset.mId.mInstrumentVersion = "1.9.4.6366";
    PresetDataId child;
    child.mInstrument = 26;
    child.mInstrumentVersion = "2.1.0.1234";
    preset.mChildren = {child};
    // Slot 0 stands for the preset itself and slot n for child n - 1. With one child, slot 2 does
    // not exist and reads as instrument 0 and an empty version.
    EXPECT_EQ(GetSlotInstrument(preset, 0), 60u);
    EXPECT_EQ(GetSlotInstrument(preset, 1), 26u);
    EXPECT_EQ(GetSlotInstrument(preset, 2), 0u);
    EXPECT_EQ(GetSlotInstruments(preset), (std::vector<InstrumentId>{60, 26}));
    EXPECT_EQ(GetSlotVersion(preset, 2), "");
    // The first three numbers of "2.1.0.1234" are returned and the fourth is left out. A slot that
    // does not exist, such as 5 below, gives three zeros.
    EXPECT_EQ(GetSlotVersionNumbers(preset, 1), (std::array<int32_t, 3>{2, 1, 0}));
    EXPECT_EQ(GetSlotVersionNumbers(preset, 0), (std::array<int32_t, 3>{1, 9, 4}));
    EXPECT_EQ(GetSlotVersionNumbers(preset, 5), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST(MultiSlotPreset, RemoveMacros)
{
    // Builds a fresh preset on each call, as the removal changes its argument. Each macro has 1 +
    // 36 + 36 = 73 values, so four macros and "Other" make 293; the data values are 4 names, 2
    // mappings and 40 numbered entries.
    auto withMacros = [] {
        PresetData p;
        p.mId.mInstrument = 37;
        for (int m = 1; m <= 4; ++m)
        {
            const std::string n = std::to_string(m);
            p.mValues["__Macro" + n] = 0.5f;
            p.mDataValues["__Macro" + n + "_Name"] = "Name";
            for (int j = 1; j <= 36; ++j)
            {
                p.mValues["Macro" + n + "_Amount" + std::to_string(j)] = 1.0f;
                p.mValues["Macro" + n + "_Env" + std::to_string(j) + "_PointX32"] = 1.0f;
            }
        }
        p.mDataValues["Macro1_Mapped1"] = MakeParamReference(1234);
        p.mDataValues["Macro1_Mapped2"] = MakeParamReference(-1);
        for (int i = 0; i < 20; ++i)
        {
            p.mDataValues["__HW_Mapped__" + std::to_string(i)] = "x";
            p.mDataValues["__Mapped__" + std::to_string(i)] = "x";
        }
        p.mValues["Other"] = 1.0f;
        return p;
    };
    PresetData all = withMacros();
    // With the last argument false, the macro index 0 does not narrow the removal: all four macros
    // go, together with the numbered mapping entries, and "Other" is what remains.
    ASSERT_TRUE(RemoveMacrosParameters(all, 0, false, 0, false));
    EXPECT_EQ(all.mValues.size(), 1u);
    EXPECT_TRUE(all.mDataValues.empty());

    PresetData keep = withMacros();
    // With the third argument true, macro entries that belong to an assigned target are spared,
    // and so are the hardware mappings.
    ASSERT_TRUE(RemoveMacrosParameters(keep, 0, true, 0, false));
    EXPECT_EQ(keep.mDataValues.count("Macro1_Mapped1"), 1u);   // a real target stays
    EXPECT_EQ(keep.mDataValues.count("Macro1_Mapped2"), 0u);   // -1: unassigned
    EXPECT_EQ(keep.mValues.count("Macro1_Amount1"), 1u);
    EXPECT_EQ(keep.mValues.count("Macro1_Amount3"), 0u);       // no entry: removed
    EXPECT_EQ(keep.mValues.count("__Macro1"), 1u);
    EXPECT_EQ(keep.mDataValues.count("__HW_Mapped__0"), 1u);

    PresetData single = withMacros();
    // The last argument true limits the removal to one macro, counted from 0. The valid indexes
    // are 0 to 3, so 4 is refused and the preset keeps its full number of values.
    EXPECT_FALSE(RemoveMacrosParameters(single, 0, false, 4, true));
    EXPECT_EQ(single.mValues.size(), withMacros().mValues.size());
    // Index 1 is the second macro, hence "__Macro2" goes and "__Macro1" stays.
    ASSERT_TRUE(RemoveMacrosParameters(single, 0, false, 1, true));
    EXPECT_EQ(single.mValues.count("__Macro2"), 0u);
    EXPECT_EQ(single.mValues.count("__Macro1"), 1u);
}

TEST(MultiSlotPreset, MacroNamesReservedEntriesAndEffectDefaults)
{
    PresetData preset;
    preset.mId.mInstrument = 60;
    preset.mId.mInstrumentPart2 = 12;   // macros of part 2
    ASSERT_TRUE(SetDefaultMacroNames(preset, 0, false));
    // The key is the slot prefix "_Slot2_" followed by the part's own key "__Macro1_Name", which
    // is why three underscores meet.
    EXPECT_EQ(preset.mDataValues.at("_Slot2___Macro1_Name"), "Brightness");
    EXPECT_EQ(preset.mDataValues.at("_Slot2___Macro4_Name"), "Movement");

    PresetData names;
    // The rows cover a name that is already right, one raised to capitals as a whole, one whose
    // capitals are lowered after the first letter, and an empty one that must stay empty.
    names.mDataValues = {{"__Macro1_Name", "FX"}, {"__Macro2_Name", "fx"}, {"__Macro3_Name", "DELAY time"}, {"__Macro4_Name", ""}};
    NormalizeMacroNames(names);
    EXPECT_EQ(names.mDataValues.at("__Macro1_Name"), "FX");
    EXPECT_EQ(names.mDataValues.at("__Macro2_Name"), "FX");
    EXPECT_EQ(names.mDataValues.at("__Macro3_Name"), "Delay time");
    EXPECT_EQ(names.mDataValues.at("__Macro4_Name"), "");

    PresetData state;
    // The marker counts wherever it stands in the key, not just at the start, as the second entry
    // shows.
    state.mDataValues = {{"__STATE__RESERVED__LIKED", "1"}, {"x__STATE__RESERVED__", "1"}, {"Wave", "w"}};
    EXPECT_TRUE(RemoveReservedStateEntries(state));
    EXPECT_EQ(state.mDataValues.size(), 1u);
    // The return value tells whether something was removed, so a second run over the cleaned
    // preset gives false.
    EXPECT_FALSE(RemoveReservedStateEntries(state));

    PresetData fx;
    fx.mId.mInstrument = 60;
    // Without a child there is no part to take defaults from, so the call reports that nothing was
    // set.
    EXPECT_FALSE(ApplyDefaultFxSelectors(fx));
    PresetDataId child;
    child.mInstrument = 12;
    fx.mChildren = {child};
    EXPECT_TRUE(ApplyDefaultFxSelectors(fx));
    // The selectors are stored as fractions of 12: 6 gives 0.5 and 4 gives about 0.333.
    EXPECT_FLOAT_EQ(fx.mValues.at("FX1_SELECTOR"), 6.0f / 12.0f);
    EXPECT_FLOAT_EQ(fx.mValues.at("FX2_SELECTOR"), 4.0f / 12.0f);
}

TEST(PresetId, EqualityPathsAndJson)
{
    PresetDataId a;
    a.mName = "Pad";
    a.mBank = "Bank";
    a.mCharacteristics = {{"Styles", {"Dark", "Warm"}}};
    PresetDataId b = a;
    // The text list, the variation index and the part instruments do not take part in id equality,
    // so changing all three leaves the ids equal.
    b.mTextList = {"x"};
    b.mVariationIndex = 3;
    b.mInstrumentPart1 = 4;
    EXPECT_EQ(a, b);
    // The same two styles in another order make the ids differ: the lists are compared in
    // sequence, not as sets.
    b.mCharacteristics = {{"Styles", {"Warm", "Dark"}}};
    EXPECT_NE(a, b);
    b = a;
    b.mByte3 = 1;
    EXPECT_NE(a, b);

    // The last argument, not a field set on the id, picks the "User" or "Factory" folder here. An
    // empty root gives a relative path without a leading slash.
    EXPECT_EQ(GetPresetPath(a, "/root", false), "/root/User/Bank/Pad");
    EXPECT_EQ(GetPresetPath(a, "", true), "Factory/Bank/Pad");
    // An empty bank drops its folder level altogether instead of leaving a double slash.
    a.mBank.clear();
    EXPECT_EQ(GetPresetPath(a, "/root", false), "/root/User/Pad");

    PresetDataId id;
    id.mName = "Pad";
    id.mBank = "Bank";
    id.mInstrument = 37;
    id.mType = "Pad";
    const auto user = GetPresetInfoJson(id, true);
    // The path uses the folder name "Lumo V", while the instrument name reported below is "Lumo".
    EXPECT_EQ(user["path"], "Lumo V/User/Bank/Pad");
    EXPECT_EQ(user["preset_name"], "Pad");
    EXPECT_EQ(user["instrument_name"], "Lumo");
    EXPECT_EQ(user["preset_modified"], "1");
    id.mIsFactory = true;
    const auto factory = GetPresetInfoJson(id, false);
    // For a factory id with the second argument false, the path is the sole entry; name,
    // instrument and modified flag are left out.
    EXPECT_EQ(factory.size(), 1u);
    EXPECT_EQ(factory["path"], "Lumo V/Factory/Bank/Pad");
}

TEST(PresetData, PartPresetConstructor)
{
    PresetDataId chosen;
    chosen.mName = "Chosen";
    chosen.mInstrument = 12;
    chosen.mInstrumentVersion = "3.0";
    chosen.mQvoVersionLast = "1.9";
    chosen.mRuntimeFlag = 0x0101;

    PresetData context;
    context.mValues = {{"v", 1.0f}};
    // Part number 0 builds a whole preset: the instrument argument 37 replaces the chosen id's 12,
    // the values of the context are not taken over, and the runtime flag is cleared.
    PresetData whole(chosen, context, 0, 37);
    EXPECT_EQ(whole.mId.mName, "Chosen");
    EXPECT_EQ(whole.mId.mInstrument, 37);
    EXPECT_TRUE(whole.mValues.empty());
    EXPECT_TRUE(whole.mChildren.empty());
    EXPECT_EQ(whole.mId.mRuntimeFlag, 0);

    const struct
    {
        uint32_t instrument;
        int32_t mode;
        std::size_t children;
        int32_t childInstrument;
    } cases[] = {{26, 0, 10, 26}, {13, 1, 12, 13}, {60, 1, 2, 0}, {13, 0, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.instrument);
        PresetDataId id = chosen;
        id.mMode = c.mode;
        PresetData built(id, context, 0, c.instrument);
        EXPECT_EQ(built.mChildren.size(), c.children);
        for (const auto& child : built.mChildren)
            EXPECT_EQ(child.mInstrument, c.childInstrument);
    }

    PresetData twoParts = context;
    twoParts.mChildren.resize(2);
    // Part number 2 puts the chosen id at child index 1. The result is a multi, so its instrument
    // is 60 and not the 37 passed in, and its version comes from mQvoVersionLast while "3.0" stays
    // with the part.
    PresetData part(chosen, twoParts, 2, 37);
    EXPECT_EQ(part.mChildren[1].mName, "Chosen");
    EXPECT_EQ(part.mId.mInstrument, 60);
    EXPECT_EQ(part.mId.mInstrumentPart1, 12);
    EXPECT_EQ(part.mId.mInstVersionPart1, "3.0");
    EXPECT_EQ(part.mId.mInstrumentVersion, "1.9");
    PresetData onePart = context;
    onePart.mChildren.resize(1);
    // The list of the context is not grown to fit: part 2 needs child index 1, and with one child
    // the constructor throws.
    EXPECT_THROW(PresetData(chosen, onePart, 2, 37), std::out_of_range);
}

TEST(PresetData, Equality)
{
    PresetData a;
    a.mValues = {{"x", 0.5f}};
    PresetData b = a;
    EXPECT_TRUE(ArePresetsEqual(a, b));
    // Values are compared with a tolerance that lies between the two differences tried here:
    // 0.00002 counts as a change, 0.000005 does not.
    b.mValues["x"] = 0.50002f;
    EXPECT_FALSE(ArePresetsEqual(a, b));
    b.mValues["x"] = 0.500005f;
    EXPECT_TRUE(ArePresetsEqual(a, b));
    b = a;
    b.mDataValues["d"] = "Text";
    EXPECT_FALSE(ArePresetsEqual(a, b));
    // Both presets now have the entry, but "Text" and "text" differ in case, which is enough to
    // make them unequal.
    a.mDataValues["d"] = "text";
    EXPECT_FALSE(ArePresetsEqual(a, b));
    b = a;
    // One empty sub-list is not the same as no sub-list, although neither holds an id.
    b.mChildrenSubLists = {{}};
    EXPECT_FALSE(ArePresetsEqual(a, b));
}
