// Pack validation: metadata and wording checks, macro and hardware mappings, spelling, and
// the guideline rules, each with the files that pass and the files that fail it.

#include "jucecorvanelib/src/Preset/MultiSlotPreset.h"
#include "jucecorvanelib/src/Preset/PresetValidation.h"

#include <gtest/gtest.h>

#include <limits>
#include <hunspell/hunspell.hxx>

#include <filesystem>

using namespace Corvane::JuceCorvaneLib;

namespace
{
// A preset that passes every metadata check for the pack "Deep Space".
PresetData ValidPreset()
{
    // This is the baseline that the metadata cases alter. Each field answers a check: the bank
    // must be among the packs passed to the validation, the subtype must belong to the type, at
    // least one characteristic must be set, and the comment starts with a capital and ends with a
    // full stop. Changing a value here can shift the findings expected by many tests below.
    PresetData p;
    auto& id = p.mId;
    id.mName = "Warm Pad";
    id.mBank = "Deep Space";
    id.mInstrument = 37;
    id.mIsFactory = true;
    id.mSoundDesigner = "Maya Orlov";
    id.mType = "Pad";
    id.mSubtype = "Evolving Pad";
    id.mCharacteristics = {{"Styles", {"Warm"}}};
    id.mComment = "A slowly evolving pad with a warm tone.";
    return p;
}

// Collects what one metadata validation produces: two separate reports, because the same preset
// can raise errors and warnings at once, and the flag for changes made to the preset.
struct Validation
{
    PresetValidationReport errors;
    PresetValidationReport warnings;
    uint8_t modified = 0;
};

// Takes the preset by value because the validation may edit it, for instance by trimming the
// comment. The edited copy is dropped on return, so a caller can reuse its own preset for a
// further run, and only the reports and the flag come back.
Validation Validate(PresetData p, std::vector<std::string> packs = {"Deep Space"})
{
    Validation v;
    ValidatePresetMetadata(v.errors, v.warnings, p, GetAllowedTypeMap(false), GetAllowedCharacteristicMap(false), packs,
                           v.modified, true);
    return v;
}

// Flattens a report into its finding numbers, one entry per finding rather than per number, so two
// findings of number 16 give {16, 16}. The order is that of the report's map, which is why
// expected lists such as {24, 25} are written in ascending order.
std::vector<int32_t> Types(const PresetValidationReport& report)
{
    std::vector<int32_t> types;
    for (const auto& [type, findings] : report.mFindings)
        for (std::size_t i = 0; i < findings.size(); ++i)
            types.push_back(type);
    return types;
}
} // namespace

TEST(PresetValidation, AValidPresetHasNoFinding)
{
    const Validation v = Validate(ValidPreset());
    // The numbers found are streamed into the failure text, since a bare "not empty" would not
    // tell which check fired.
    EXPECT_TRUE(v.errors.Empty()) << ::testing::PrintToString(Types(v.errors));
    EXPECT_TRUE(v.warnings.Empty()) << ::testing::PrintToString(Types(v.warnings));
    EXPECT_EQ(v.modified, 0);
}

// Each case makes a small change to the valid preset and states the complete result, so a check
// that fires in addition to the expected one fails the case too.
TEST(PresetValidation, MetadataCases)
{
    struct Case
    {
        const char* what;
        // Edits a fresh valid preset in place. The lambdas capture nothing, so cases do not depend
        // on each other or on their order.
        std::function<void(PresetData&)> change;
        // Complete list of expected error numbers, in the order in which Types() returns them; an
        // empty list means that no error may appear.
        std::vector<int32_t> errors;
        std::vector<int32_t> warnings;
        // Whether the validation must flag the preset as changed. In this table that holds exactly
        // for the cases with finding 8, 9 or 25. Trimming spaces around a comment does not count:
        // "comment without stop" has such spaces and still expects false.
        bool modified;
    };
    // Several cases come in pairs that pin a boundary: a pack name of 25 bytes raises 21 while one
    // of 24 does not, and subtype "x" passes for a sampler single but raises 11 once mMode is 1. A
    // changed pack name also brings 25 when it is not in the list of packs. "warm soft Pad" has
    // two lower-case words but yields a single finding 5, and the padded comment yields only 1, so
    // its leading spaces do not hide the capital.
    const Case cases[] = {
        {"superseded instrument", [](PresetData& p) { p.mId.mInstrument = 3; p.mId.mIsFactory = false; }, {}, {}, false},
        {"user preset", [](PresetData& p) { p.mId.mIsFactory = false; }, {8}, {}, true},
        {"favourite", [](PresetData& p) { p.mId.mIsFavorite = true; }, {9}, {}, true},
        {"single of the player", [](PresetData& p) { p.mId.mInstrument = 60; }, {35}, {}, false},
        {"unknown type", [](PresetData& p) { p.mId.mType = "Noise"; }, {22}, {}, false},
        {"template without subtype", [](PresetData& p) { p.mId.mType = "Template"; p.mId.mSubtype = ""; }, {}, {}, false},
        {"template with subtype", [](PresetData& p) { p.mId.mType = "Template"; }, {11}, {}, false},
        {"subtype of another type", [](PresetData& p) { p.mId.mSubtype = "Sub Bass"; }, {11}, {}, false},
        {"sampler single any subtype", [](PresetData& p) { p.mId.mInstrument = 26; p.mId.mSubtype = "x"; p.mValues["Variation"] = 0; p.mId.mVariationIndex = 0; }, {}, {}, false},
        {"sampler multi checked", [](PresetData& p) { p.mId.mInstrument = 26; p.mId.mMode = 1; p.mId.mSubtype = "x"; p.mValues["Variation"] = 0; p.mId.mVariationIndex = 0; }, {11}, {}, false},
        {"unknown designer", [](PresetData& p) { p.mId.mSoundDesigner = "Nobody"; }, {23}, {}, false},
        {"unknown artist", [](PresetData& p) { p.mId.mArtist = "Nobody"; }, {24}, {}, false},
        {"tribute pack without artist", [](PresetData& p) { p.mId.mBank = "Deep Tribute"; }, {24, 25}, {}, true},
        {"characteristic not allowed", [](PresetData& p) { p.mId.mCharacteristics["Styles"].push_back("Loud"); }, {10}, {}, false},
        {"no characteristic", [](PresetData& p) { p.mId.mCharacteristics = {{"Styles", {}}}; }, {}, {10}, false},
        {"default preset", [](PresetData& p) { p.mId.mName = "Default"; p.mId.mCharacteristics.clear(); }, {11, 22}, {}, false},
        {"other pack", [](PresetData& p) { p.mId.mBank = "Other"; }, {25}, {}, true},
        {"reserved entries", [](PresetData& p) { p.mDataValues = {{"__STATE__RESERVED__A", ""}, {"x__STATE__RESERVED__B", ""}}; }, {}, {15}, false},
        {"one-character comment", [](PresetData& p) { p.mId.mComment = "x"; }, {}, {20}, false},
        {"short comment", [](PresetData& p) { p.mId.mComment = "Warm pad."; }, {}, {19}, false},
        {"comment without stop", [](PresetData& p) { p.mId.mComment = "  A warm pad with a slow attack  "; }, {}, {1}, false},
        {"comment lower case", [](PresetData& p) { p.mId.mComment = "a warm pad with a slow attack."; }, {}, {0}, false},
        {"comment digit", [](PresetData& p) { p.mId.mComment = "80s pad with a slow attack here."; }, {}, {}, false},
        {"pack word lower case", [](PresetData& p) { p.mId.mBank = "deep Space"; }, {18, 25}, {}, true},
        {"pack underscore", [](PresetData& p) { p.mId.mBank = "Deep_Space"; }, {6, 25}, {}, true},
        {"trademark word", [](PresetData& p) { p.mId.mName = "Vaskor Lead"; }, {29}, {}, false},
        {"the excused name", [](PresetData& p) { p.mId.mName = "Moody Vaskuy"; }, {}, {}, false},
        {"pack of 25 bytes", [](PresetData& p) { p.mId.mBank = "Abcdefghijklmnopqrstuvwxy"; }, {21, 25}, {}, true},
        {"pack of 24 bytes", [](PresetData& p) { p.mId.mBank = "Abcdefghijklmnopqrstuvwx"; }, {25}, {}, true},
        {"space after parenthesis", [](PresetData& p) { p.mId.mName = "Pad ( Soft)"; }, {2}, {}, false},
        {"space before parenthesis", [](PresetData& p) { p.mId.mName = "Pad (Soft )"; }, {3}, {}, false},
        {"underscore in name", [](PresetData& p) { p.mId.mName = "Pad_Soft"; }, {4}, {}, false},
        {"lower-case words once", [](PresetData& p) { p.mId.mName = "warm soft Pad"; }, {5}, {}, false},
        {"accepted words", [](PresetData& p) { p.mId.mName = "Pad (Soft) in the dB (80s) wFX d'Or 'n"; }, {}, {}, false},
        {"w slash capital", [](PresetData& p) { p.mId.mName = "Pad w/Soft"; }, {5}, {}, false},
        {"hardware mappings", [](PresetData& p) { p.mValues = {{"HardwareMappingChanged", 1.0f}, {"_Slot2_HardwareMappingChanged", 1.0f}}; }, {16, 16}, {}, false},
    };
    for (const auto& c : cases)
    {
        // Failures in this loop are reported from the same few lines, so the trace adds the name
        // of the case that caused them.
        SCOPED_TRACE(c.what);
        PresetData p = ValidPreset();
        c.change(p);
        const Validation v = Validate(p, {"Deep Space"});
        EXPECT_EQ(Types(v.errors), c.errors);
        EXPECT_EQ(Types(v.warnings), c.warnings);
        // The flag is an integer, so it is compared with zero first; the table states only whether
        // a change happened, not which value was stored.
        EXPECT_EQ(v.modified != 0, c.modified);
    }
}

// A bank name outside the list of packs can still be accepted, depending on the instrument.
// "Velunt 3.5" passes for instrument 22, but the same preset with instrument 5 gets finding 25 and
// is flagged as modified.
TEST(PresetValidation, ExtraBankNamesByInstrument)
{
    PresetData velunt = ValidPreset();
    velunt.mId.mInstrument = 22;
    velunt.mId.mBank = "Velunt 3.5";
    Validation v = Validate(velunt);
    EXPECT_EQ(v.errors.Count(25), 0u);
    EXPECT_EQ(v.modified, 0);
    velunt.mId.mInstrument = 5;
    v = Validate(velunt);
    EXPECT_EQ(v.errors.Count(25), 1u);
    EXPECT_EQ(v.modified, 1);
}

TEST(PresetValidation, MessagesNameThePreset)
{
    PresetData p = ValidPreset();
    p.mId.mIsFactory = false;
    p.mId.mType = "Noise";
    const Validation v = Validate(p);
    // The path is built from the instrument's name, "User" or "Factory", the bank and the preset
    // name. Clearing mIsFactory is what puts "User" here; the multi preset further down shows
    // "Factory".
    EXPECT_EQ(v.errors.Messages(8).front(), "Lumo V/User/Deep Space/Warm Pad");
    EXPECT_EQ(v.errors.Messages(22).front(), "Invalid Type Noise for file Lumo V/User/Deep Space/Warm Pad");
    // The finding keeps a copy of the preset; the comment was trimmed in the preset itself.
    EXPECT_TRUE(v.errors.mFindings.at(8).front().hasPreset);
}

TEST(PresetValidation, MacroRangesAndMultiMappings)
{
    PresetData p = ValidPreset();
    // The numbers in the keys tie an entry together: Macro1_Mapped1 goes with Macro1_MinValue1 and
    // Macro1_MaxValue1, and Macro2_Mapped3 with Macro2_MinValue3.
    p.mDataValues["Macro1_Mapped1"] = MakeParamReference(5);
    // Slightly below zero on purpose: the range check tolerates this much as rounding noise,
    // whereas -0.01 for macro 2 below is reported.
    p.mValues["Macro1_MinValue1"] = -0.000001f;
    p.mValues["Macro1_MaxValue1"] = 1.5f;
    p.mDataValues["Macro2_Mapped3"] = MakeParamReference(5);
    p.mValues["Macro2_MinValue3"] = -0.01f;
    PresetValidationReport report;
    // Called directly instead of through Validate(), so the report holds nothing but range
    // findings and the given "path" text shows up unchanged in the messages.
    CheckMacroRanges(p, report, "path", 0);
    EXPECT_EQ(report.Messages(12), (std::list<std::string>{"Macro1_MaxValue1 1.500000 in path", "Macro2_MinValue3 -0.010000 in path"}));

    PresetData multi = ValidPreset();
    multi.mId.mInstrument = 60;
    // Instrument 60 is accepted here only as a multi; the metadata table expects error 35 for it
    // as a single.
    multi.mId.mMode = eMode_Multi;
    multi.mId.mInstrumentPart1 = 37;
    // A reference of 9 counts as a mapping and is reported under 13, while -1 stands for an
    // unmapped slot, so Macro3_Mapped1 must stay out of the messages.
    multi.mDataValues = {{"Macro1_Mapped2", MakeParamReference(9)}, {"Macro3_Mapped1", MakeParamReference(-1)}};
    // Part 1 has an instrument but its switch is at 0.5, which is not fully on and therefore
    // raises 14. Part 2 at 1.0 raises nothing.
    multi.mValues = {{"Part1_OnOff", 0.5f}, {"Part2_OnOff", 1.0f}};
    const Validation v = Validate(multi);
    EXPECT_EQ(v.errors.Messages(13), std::list<std::string>{"Macro1_Mapped2 mapped in Orvisk/Factory/Deep Space/Warm Pad"});
    EXPECT_EQ(v.errors.Messages(14), std::list<std::string>{"Part 1 should be ON in Orvisk/Factory/Deep Space/Warm Pad"});
}

TEST(PresetValidation, DataText)
{
    PresetData p;
    // The length has to be passed, because a string built from the literal alone would end at the
    // embedded null. The 9 counts 4 letters, the null and 4 more letters; GetDataText must then
    // cut the value at that null.
    p.mDataValues = {{"a", std::string("Name\0rest", 9)}, {"b", "Plain"}};
    EXPECT_EQ(GetDataText(p, "a"), "Name");
    EXPECT_EQ(GetDataText(p, "b"), "Plain");
    // A missing key reads as empty text and is no error, so callers cannot tell it from an entry
    // that holds an empty string.
    EXPECT_EQ(GetDataText(p, "c"), "");
}

TEST(PresetValidation, SpellCheck)
{
    const std::string aff = "/usr/share/hunspell/en_US.aff";
    const std::string dic = "/usr/share/hunspell/en_US.dic";
    // An ASSERT rather than an EXPECT, so that the test stops here with a clear reason instead of
    // going on to check words without a dictionary.
    ASSERT_TRUE(std::filesystem::exists(dic)) << "the English dictionary is installed by scripts/setup";
    Hunspell speller(aff.c_str(), dic.c_str());
    PresetData p = ValidPreset();
    // Brackets around a few words, trailing quotes, ratios, counts and numbers are no misspellings.
    p.mId.mComment = "A warm (soft) pad, \"lush\" and/or brigth. Wow! (two warm voices) at 1:1, +7, "
                     "the strings' body, 2's and 1+1.";
    PresetValidationReport report;
    SpellCheckComment(report, p, speller);
    const auto messages = report.Messages(44);
    // Exactly one finding is expected: "brigth" is the only misspelling, and the rest of the
    // comment consists of forms the tokenising must not report. The ASSERT also guards the front()
    // calls below against an empty list.
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The suggestions after the bracket depend on the installed dictionary, hence the separate
    // search for just "bright".
    EXPECT_EQ(messages.front().rfind("Warm Pad: brigth -> (", 0), 0u) << messages.front();
    EXPECT_NE(messages.front().find("bright"), std::string::npos);

    // The comment still contains the misspelling, so an empty report shows that instrument 16 is
    // exempt from the spelling check.
    p.mId.mInstrument = 16;
    PresetValidationReport skipped;
    SpellCheckComment(skipped, p, speller);
    EXPECT_TRUE(skipped.Empty());
}

namespace
{
// Result of one pass of the player rules. Unlike Validation it also keeps the preset, because
// these rules repair values and the tests inspect them afterwards.
struct RuleRun
{
    PresetValidationReport errors;
    PresetValidationReport warnings;
    uint8_t modified = 0;
    PresetData preset;
};

// The flag is both input and output: the caller can start with it already set, as after an earlier
// repair, and the rules may behave differently then. The preset is moved into the result only
// after the rules have run on it, so run.preset holds the repaired values.
RuleRun RunRules(PresetData p, uint8_t modified = 0)
{
    RuleRun run;
    run.modified = modified;
    ApplyPresetPlayerRules(run.errors, run.warnings, p, run.modified);
    run.preset = std::move(p);
    return run;
}

// Builds a bare preset with just what the rules tests need, not one that would pass the metadata
// checks. The name "P" is what appears after the instrument's name in the expected messages.
PresetData Instrument(int32_t instrument, std::map<std::string, float> values = {})
{
    PresetData p;
    p.mId.mName = "P";
    p.mId.mInstrument = instrument;
    p.mId.mType = "Lead";
    p.mValues = std::move(values);
    return p;
}

// The player rules use number 17 in both reports: as a warning it is a note about the preset, as
// an error it is a failure. Findings under other numbers, such as 41 and 42, do not show up
// through these two helpers.
std::list<std::string> Notes(const RuleRun& run) { return run.warnings.Messages(17); }
std::list<std::string> Failures(const RuleRun& run) { return run.errors.Messages(17); }
} // namespace

TEST(PresetPlayerRules, ZefrinEffectOrder)
{
    // A slot's value selects its effect in steps of a quarter: 0, 0.25, 0.5, 0.75 and 1 for the
    // five effects. With all five switched on there is nothing to move, so the rule only leaves a
    // note and the flag stays 0.
    std::map<std::string, float> allOn = {{"FX 1", 0.0f}, {"FX 2", 0.25f}, {"FX 3", 0.5f}, {"FX 4", 0.75f}, {"FX 5", 1.0f},
                                          {"Flanger On/Off", 1}, {"Phaser On/Off", 1}, {"Chorus On/Off", 1},
                                          {"Delay On/Off", 1}, {"Overdrive On/Off", 1}};
    RuleRun all = RunRules(Instrument(14, allOn));
    EXPECT_EQ(Notes(all), std::list<std::string>{"[Zefrin] P - All slots active. Knob 5 will not be accessible on Orvisk."});
    EXPECT_EQ(all.modified, 0);

    // Slots 2 and 5 hold the two effects that are on.
    std::map<std::string, float> two = {{"FX 1", 0.0f}, {"FX 2", 0.5f}, {"FX 3", 0.25f}, {"FX 4", 0.75f}, {"FX 5", 1.0f},
                                        {"Chorus On/Off", 1}, {"Overdrive On/Off", 1}};
    RuleRun reorder = RunRules(Instrument(14, two));
    EXPECT_EQ(reorder.warnings.Count(17), 1u);
    EXPECT_TRUE(Failures(reorder).empty());
    // The effects that are on move to the front and keep their relative order, followed by those
    // that are off in theirs. The slots 0, 0.5, 0.25, 0.75, 1 with 0.5 and 1 switched on therefore
    // become 0.5, 1, 0, 0.25, 0.75.
    EXPECT_EQ(reorder.preset.mValues.at("FX 1"), 0.5f);
    EXPECT_EQ(reorder.preset.mValues.at("FX 2"), 1.0f);
    EXPECT_EQ(reorder.preset.mValues.at("FX 3"), 0.0f);
    EXPECT_EQ(reorder.preset.mValues.at("FX 4"), 0.25f);
    EXPECT_EQ(reorder.preset.mValues.at("FX 5"), 0.75f);
    EXPECT_EQ(reorder.modified, 1);

    two["Flanger On/Off"] = 1;   // on although no slot selects it before the reordering
    // Slots 1 and 3 now both hold 0.25 and none holds 0, the flanger's value. Three effects are on
    // but only two of them can be found in the slots, so the reordering has to give up with a
    // failure.
    two["FX 1"] = 0.25f;
    RuleRun failed = RunRules(Instrument(14, two));
    EXPECT_EQ(Failures(failed), std::list<std::string>{"[Zefrin] P (failed). Conversion failed."});

    // Slots 1 and 5 both select the chorus at 0.5. This is reported once under 42, and slot 5
    // keeps its value instead of being given another effect.
    std::map<std::string, float> twice = {{"FX 1", 0.5f}, {"FX 2", 0.0f}, {"FX 3", 0.25f}, {"FX 4", 0.75f},
                                          {"FX 5", 0.5f}, {"Chorus On/Off", 1}};
    RuleRun duplicated = RunRules(Instrument(14, twice));
    EXPECT_EQ(duplicated.errors.Count(42), 1u);
    EXPECT_EQ(duplicated.preset.mValues.at("FX 5"), 0.5f);

    // 0.3 lies between two quarter steps and so selects no effect. The test asks for at least one
    // warning and leaves the exact number open.
    RuleRun unknown = RunRules(Instrument(14, {{"FX 1", 0.3f}}));
    EXPECT_GE(unknown.warnings.Count(41), 1u);
}

TEST(PresetPlayerRules, RepairsByInstrument)
{
    // "Bass Volume" and "Humana" are absent from the input, so at() finds them only if the rule
    // created them. Cello, given as 0.3, must be reset to 0.
    RuleRun ensemble = RunRules(Instrument(12, {{"Cello", 0.3f}, {"Violin", 0.0f}, {"Viola", 0.0f}, {"Trumpet", 0.0f}}));
    EXPECT_EQ(ensemble.preset.mValues.at("Bass Volume"), 0.5f);
    EXPECT_EQ(ensemble.preset.mValues.at("Cello"), 0.0f);
    EXPECT_EQ(ensemble.preset.mValues.at("Humana"), 0.0f);

    // Slots 2 and 6 start with the same input value; only slot 6, the one named as available in
    // the note, may be rewritten. The check on slot 2 guards against the repair overwriting a slot
    // in use.
    RuleRun pellin = RunRules(Instrument(3, {{"MODULATION02_INPUT", 0.8f}, {"MODULATION06_INPUT", 0.8f}, {"TRAPPE_MODUL", 1.0f}}));
    EXPECT_EQ(Notes(pellin).front(), "[Pellin] P - LFO must be connected on CUTOFF on modulation matrix (Slot 6 Available).");
    EXPECT_EQ(pellin.preset.mValues.at("MODULATION06_INPUT"), 0.53333336f);
    EXPECT_EQ(pellin.preset.mValues.at("MODULATION02_INPUT"), 0.8f);

    RuleRun tessavar = RunRules(Instrument(8));
    EXPECT_EQ(tessavar.preset.mValues.at("Modulation 1 Source"), 0.875f);
    EXPECT_EQ(tessavar.preset.mValues.at("Modulation 1 Destination"), 0.30769232f);
    // The same empty preset is run with the flag already set. The source then ends at 0 instead of
    // 0.875, so the starting flag, and not just the preset, decides the outcome of this rule.
    RuleRun afterRepair = RunRules(Instrument(8), 1);
    EXPECT_EQ(afterRepair.warnings.Count(17), 1u);
    EXPECT_EQ(afterRepair.preset.mValues.at("Modulation 1 Source"), 0.0f);
    EXPECT_TRUE(Failures(afterRepair).empty());

    RuleRun oracin = RunRules(Instrument(6, {{"SYNTH_MODE", 1.0f}, {"VST3_CtrlModWheel", 0.5f}}));
    EXPECT_EQ(oracin.preset.mValues.at("MATRIX_LINE_1"), 64.0f);
    EXPECT_EQ(Notes(oracin).back(), "[Oracin] P - Mod Wheel activated 0.500000.");

    RuleRun valdorn = RunRules(Instrument(4));
    EXPECT_EQ(valdorn.preset.mValues.at("SUSTAIN_TIME"), 1.0f);
    EXPECT_EQ(valdorn.warnings.Count(17), 2u);   // no sustain, chorus off

    // Band 2 is active with a gain and a Q of its own, so its 0.4 must survive. Band 3 has no Q at
    // all and is set to 0.1 with a note, while band 1 already holds 0.1 and causes none, which
    // leaves exactly one note.
    RuleRun ivoren = RunRules(Instrument(28, {{"Equalizer Low Shelf Active", 1}, {"Equalizer High Shelf Active", 1},
                                              {"Equalizer Band 2 Active", 1}, {"Equalizer Band 2 Gain", 0.7f},
                                              {"Equalizer Band 2 Q", 0.4f}, {"Equalizer Band 1 Q", 0.1f}}));
    EXPECT_EQ(ivoren.preset.mValues.at("Equalizer Band 2 Q"), 0.4f);
    EXPECT_EQ(ivoren.preset.mValues.at("Equalizer Band 3 Q"), 0.1f);
    EXPECT_EQ(Notes(ivoren), std::list<std::string>{"[Ivoren] P - Bad Equalizer Band 3 Q default value -> set to 0.1f."});
}

TEST(PresetPlayerRules, GridonEnvelopes)
{
    // Fills five modulation slots with the sources 11/27 to 15/27, which takes up all the
    // envelopes. The rule then has none left to map to the filter and must fail rather than reuse
    // one.
    std::map<std::string, float> busy;
    for (int e = 1; e <= 5; ++e)
        busy["Voice1_ModSlot" + std::to_string(e) + "_src"] = static_cast<float>(10 + e) / 27.0f;
    RuleRun none = RunRules(Instrument(13, busy));
    EXPECT_EQ(Failures(none).front(), "[Gridon] P (failed). No Env mapped on Filter Freq/Res - no Env available.");

    // Only source 11 is taken here, so the rule picks the next one, 12, and writes it to the next
    // slot. The expected values are float divisions compared exactly; computing them in double or
    // rounding them differently could break these checks.
    RuleRun repaired = RunRules(Instrument(13, {{"Voice1_ModSlot1_src", 11.0f / 27.0f}, {"Voice1_ModSlot1_dest", 10.0f / 47.0f}}));
    EXPECT_EQ(repaired.preset.mValues.at("Voice1_ModSlot2_src"), 12.0f / 27.0f);
    EXPECT_EQ(repaired.preset.mValues.at("Voice1_ModSlot2_dest"), 7.0f / 47.0f);
    EXPECT_EQ(repaired.preset.mValues.at("Voice1_Env2_Decay"), 26.0f / 63.0f);
    EXPECT_EQ(repaired.errors.Count(17), 0u);   // VCA2 has its envelope
    EXPECT_EQ(Notes(repaired).back(), "[Gridon] P - No LFO as input of CUTOFF on modulation.");
}

TEST(PresetPlayerRules, ReportingRules)
{
    // A preset named "Default" is exempt from the reporting rules, even with no highlights, macros
    // or version set. The name is changed next so that the same preset becomes subject to them.
    PresetData velunt = Instrument(22);
    velunt.mId.mName = "Default";
    EXPECT_TRUE(RunRules(velunt).warnings.Empty());

    velunt.mId.mName = "Lead";
    // Highlighted parameters are counted by key, so an empty value still counts as one. One is
    // below the minimum of 2 and gives the first note.
    velunt.mDataValues["Highlight_A"] = "";
    velunt.mId.mInstrumentVersion = "3.2";
    velunt.mValues = {{"VCA_Source", 0.5f}};
    RuleRun newest = RunRules(velunt);
    EXPECT_EQ(Notes(newest), (std::list<std::string>{
                                 "[Velunt] Lead - : Invalid number (2-8) of highlighted parameters. Current: 1.",
                                 "[Velunt] Lead - : Modwheel is not assigned.", "[Velunt] Lead - : Macro1 is not assigned.",
                                 "[Velunt] Lead - : Macro2 is not assigned.", "[Velunt] Lead - : Macro3 is not assigned.",
                                 "[Velunt] Lead - : Macro4 is not assigned.", "[Velunt] Lead - : Invalid FX configuration."}));
    // The version decides how a stored source is decoded. The same 0.5 that served no macro under
    // 3.2 is read as source 14 under 2.9, which assigns macro 1, so the seven notes drop to six.
    velunt.mId.mInstrumentVersion = "2.9";
    RuleRun bucket2 = RunRules(velunt);
    EXPECT_EQ(bucket2.warnings.Count(17), 6u);   // the source 14 counts for macro 1
    velunt.mId.mInstrumentVersion = "";
    velunt.mValues = {{"Modulations_Env_SideChain", 0.1f}};
    EXPECT_EQ(Failures(RunRules(velunt)), std::list<std::string>{"[Velunt] Lead (failed). ERROR : No Velunt version in the preset."});

    // Keys and values of a hostile file: a 200 KB key is matched without deep recursion, and a
    // source that is not a finite number counts as source 0.
    velunt.mId.mInstrumentVersion = "3.2";
    const std::string filler(200000, 'x');
    // The first key assigns the mod wheel and the second macro 2, even with text after "_Amount".
    // Of the seven notes seen for version 3.2, those two disappear and five remain.
    velunt.mValues = {{"Modulations_" + filler + "_MW_Amount", 1.0f},
                      {"Modulations_" + filler + "_Macro 2_Amount" + filler, 1.0f},
                      {"Modulations_" + filler + "_SideChain", -std::numeric_limits<float>::infinity()},
                      {"Combinate" + filler + "_Source", std::numeric_limits<float>::quiet_NaN()}};
    EXPECT_EQ(Notes(RunRules(velunt)), (std::list<std::string>{
                                           "[Velunt] Lead - : Invalid number (2-8) of highlighted parameters. Current: 1.",
                                           "[Velunt] Lead - : Macro1 is not assigned.", "[Velunt] Lead - : Macro3 is not assigned.",
                                           "[Velunt] Lead - : Macro4 is not assigned.", "[Velunt] Lead - : Invalid FX configuration."}));

    // The rule looks at the children from index 8 on: two named "Empty" count as unused, whatever
    // the first eight contain. Giving both a real name still yields one warning for the preset,
    // not one per child.
    PresetData marlixa = Instrument(26);
    marlixa.mChildren.resize(10);
    marlixa.mChildren[8].mName = "Empty";
    marlixa.mChildren[9].mName = "Empty";
    EXPECT_TRUE(RunRules(marlixa).warnings.Empty());
    marlixa.mChildren[8].mName = "Nine";
    marlixa.mChildren[9].mName = "Ten";
    EXPECT_EQ(RunRules(marlixa).warnings.Count(17), 1u);

    // The stored values decode to a unison of 5 and a polyphony of 4, and the suggested polyphony
    // is their product, 20. The effect and modulation entries keep the other rules quiet, so this
    // remains the only note.
    RuleRun poly = RunRules(Instrument(51, {{"Polyphony", 0.35f}, {"UnisonNb", 0.5f}, {"FX1_ModuleType", 1}, {"FX2_ModuleType", 1},
                                            {"FX1_Bypass", 1}, {"FX2_Bypass", 1}, {"ModMatrixAmount_Src8_Dest5", 1}, {"ModMatrixDest5", 1}}));
    EXPECT_EQ(Notes(poly), std::list<std::string>{"[Polarys] P - Uni = 5 and poly = 4. You should consider changing the poly to 20."});
    EXPECT_TRUE(Failures(poly).empty());

    PresetData multi = Instrument(60);
    // Macro 1 has a name and a mapping in slot 1, so it passes. Macro 2 has a name but no mapping
    // in any slot and is reported.
    multi.mDataValues = {{"__Macro2_Name", "Tone"}, {"__Macro1_Name", "Cut"}, {"_Slot1_Macro1_Mapped2", MakeParamReference(3)}};
    multi.mValues = {{"FX1_OnOff", 0.0f}};
    EXPECT_EQ(Notes(RunRules(multi)), (std::list<std::string>{"[Orvisk] P - Macro 2 has a defined name but no assigned paramaters.",
                                                              "[Orvisk] P - : FX1_OnOff is OFF."}));

    PresetData kestrane = Instrument(25);
    kestrane.mDataValues["Macro 3 Name"] = "Carr Env RM";
    EXPECT_EQ(RunRules(kestrane).warnings.Count(17), 1u);
    EXPECT_EQ(RunRules(Instrument(5)).warnings.Count(17), 1u);   // empty ADSR amounts
}

// A fixed finding leaves the report; the preset's findings under other numbers take the fixed
// preset and its path; a second finding of the same preset under the same number stays.
TEST(PresetValidationReport, ResolvingAFinding)
{
    // Under number 7 the same preset is filed twice, under 8 it stands beside a different one, and
    // 9 holds a message without a preset. This lets one resolve call show what is removed,
    // refreshed and left alone.
    PresetValidationReport report;
    report.mBaseFolder = "/packs";
    PresetData broken = ValidPreset();
    broken.mId.mComment = "typo";
    PresetData other = ValidPreset();
    other.mId.mName = "Cold Pad";
    AddValidationEntry(report, 7, "first", broken);
    AddValidationEntry(report, 7, "again", broken);
    AddValidationEntry(report, 8, "other check", broken);
    AddValidationEntry(report, 8, "other preset", other);
    AddValidationMessage(report, 9, "no preset");

    // Copied by value, since resolving removes this entry from the report. The copy keeps the old
    // fullPath, by which the preset's other findings are recognised, while path carries the new
    // location.
    PresetValidationFinding fixed = report.mFindings[7].front();
    fixed.preset = ValidPreset();
    fixed.path = "/packs/renamed";
    ResolveValidationEntry(report, fixed);
    ASSERT_EQ(report.Count(7), 1u);
    EXPECT_EQ(report.mFindings[7].front().message, "again");
    const auto& eight = report.mFindings[8];
    EXPECT_EQ(eight.front().path, "/packs/renamed");
    // The full path must follow as well; otherwise a later resolve of the renamed preset would no
    // longer match this finding.
    EXPECT_EQ(eight.front().fullPath, "/packs/renamed");
    EXPECT_EQ(eight.front().preset.mId.mComment, ValidPreset().mId.mComment);
    EXPECT_EQ(eight.back().preset.mId.mName, "Cold Pad");

    // The last finding of a number takes the number with it; a finding of a number the report
    // no longer holds only refreshes the others.
    ResolveValidationEntry(report, report.mFindings[9].front());
    // Uses count() because reading mFindings[9] would insert an empty list and bring the number
    // back.
    EXPECT_EQ(report.mFindings.count(9), 0u);
    PresetValidationFinding gone;
    gone.errorType = 40;
    // Only the number and the two paths are filled in, so the match with the "Cold Pad" finding
    // rests on fullPath alone. Number 40 is not in the report, and therefore both findings under 8
    // must remain.
    gone.fullPath = eight.back().fullPath;
    gone.path = "/packs/cold";
    ResolveValidationEntry(report, gone);
    EXPECT_EQ(report.mFindings[8].back().path, "/packs/cold");
    EXPECT_EQ(report.Count(8), 2u);
}
