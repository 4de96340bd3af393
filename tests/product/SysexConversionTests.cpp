// Conversion of patches into normalised parameter values: the values the hardware layout's
// formulas give for chosen record bytes, the fixed values every patch receives, and the macro names.

#include "SysexDumps.h"

#include "lumo/src/controller/LumoSysexConvertor.h"

#include <boost/filesystem/path.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using Corvane::Lumo::LumoSysexConvertor;
using namespace ProductTest;

namespace
{

// Data bytes of the layout.
constexpr size_t kModeOctave = 0, kDetuneDown = 1, kFine = 2, kInterval = 3, kVibWave = 4, kVibDelay = 5,
                 kVibRate = 8, kVibDepth = 11;
constexpr size_t kLine1 = 14, kLine2 = 71;
// Offsets within a line's block, to be added to kLine1 or kLine2. The envelopes start 17 bytes
// apart: eight pairs of rate and level take 16, and one byte lies between the end of one envelope
// and the start of the next.
constexpr size_t kWave1 = 0, kWave2 = 1, kAmpKey = 2, kDcwKey = 4, kAmpEnv = 7, kDcwEnv = 24, kPitchEnv = 41;

size_t Rate(size_t inLine, size_t inEnvelope, int inStage) { return inLine + inEnvelope + 2 * size_t(inStage - 1); }
// The level follows its rate directly. The tests also set bit 7 here (0x80), which marks the stage
// as the sustain stage.
size_t Level(size_t inLine, size_t inEnvelope, int inStage) { return Rate(inLine, inEnvelope, inStage) + 1; }

// Takes the whole way a user's file takes: the patch is written as a dump, loaded from disk and
// converted as patch 0. Gives the values by name, so a case can look up just the ones it is about.
std::map<std::string, float> Convert(const SysexPatch& inPatch)
{
    LumoSysexConvertor convertor;
    // EXPECT and not ASSERT, which can't be used in a function that returns a value: after a
    // failed load the conversion is still called.
    EXPECT_TRUE(convertor.Load(WriteDump("convert.syx", inPatch.Bytes())));
    std::map<std::string, float> values;
    // The map loses the list's order and would keep only the last of two entries with one name;
    // EveryPatchHasTheSameEntriesAndFixedValues checks both on the list itself.
    for (const auto& [name, value] : convertor.Convert(0))
        values[name] = value;
    return values;
}

// One row of the table: what to change in a fresh patch, and the values that must follow from it.
struct ConversionCase
{
    const char* mLabel;
    // Gets a patch whose data bytes are all 0 and sets only the bytes the case needs.
    std::function<void(SysexPatch&)> mSetUp;
    // Only the names listed are compared; a case says nothing of the others. The values are kept
    // as double, so that the fractions are exact to well below the tolerance.
    std::map<std::string, double> mExpected;
};

// The expected values are written as the formula's fractions. Detune is centred on 0.5: an
// interval of 41 is 3 octaves and 5 semitones, so 3/6 + 0.5 and 5/22 + 0.5. Results are not all
// within 0 to 1: an end stage is (code - 1) / 6, so code 0 gives -1/6, and a high pitch level
// gives more than 1.
const std::vector<ConversionCase>& ConversionCases()
{
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const std::vector<ConversionCase> cases = {
        {"all data bytes 0", [](SysexPatch&) {},
         {{"LineMode", 0}, {"Line2DetuneOctave", 0.5}, {"Line2DetuneSemi", 0.5}, {"Line2DetuneFine", 0.5},
          {"OctaveShift", 0.5}, {"VibratoRate", 0}, {"VibratoDelay", 0}, {"VibratoDepth", 0},
          {"VibratoWave", 1.0 / 3}, {"ModMode", 0}, {"Osc1_WaveA", 0}, {"Osc2_WaveB", 0}, {"Osc1_DCWEGKeyFollow", 0},
          {"Osc2_AMPEGKeyFollow", 0}, {"Osc1_AMPEGVelocity", 0}, {"Osc1_AMPEGLevel", 1}, {"Osc2_AMPEGLevel", 1},
          {"Osc1_PitchEGSustainStage", 0}, {"Osc2_AMPEGSustainStage", 0}, {"Osc1_PitchEGEndStage", -1.0 / 6},
          {"Osc1_DCWEGEndStage", -1.0 / 6}, {"Osc2_AMPEGEndStage", -1.0 / 6}, {"Osc1_MSEGPitchStage1_Level", 0},
          {"Osc1_MSEGDCWStage8_Rate", 0}, {"Osc2_MSEGAMPStage7_Level", 0}, {"Osc1_PitchEGMode", 0}}},
        {"line 2 detuned down", [](SysexPatch& p) { p.SetData(kDetuneDown, 1).SetData(kInterval, 26).SetData(kFine, 40); },
         {{"Line2DetuneOctave", -2.0 / 6 + 0.5}, {"Line2DetuneSemi", -2.0 / 22 + 0.5},
          {"Line2DetuneFine", -10.0 / 120 + 0.5}}},
        {"line 2 detuned up", [](SysexPatch& p) { p.SetData(kInterval, 12 * 3 + 5).SetData(kFine, 60); },
         {{"Line2DetuneOctave", 3.0 / 6 + 0.5}, {"Line2DetuneSemi", 5.0 / 22 + 0.5},
          {"Line2DetuneFine", (15.0 - 1) / 120 + 0.5}}},
        {"line mode 1, octave code 1", [](SysexPatch& p) { p.SetData(kModeOctave, 1 * 4 + 1); },
         {{"LineMode", 1.0 / 3}, {"OctaveShift", 0.75}}},
        {"line mode 2, octave code 2", [](SysexPatch& p) { p.SetData(kModeOctave, 2 * 4 + 2); },
         {{"LineMode", 1}, {"OctaveShift", 0.25}}},
        {"line mode 3, octave code 3", [](SysexPatch& p) { p.SetData(kModeOctave, 3 * 4 + 3); },
         {{"LineMode", 2.0 / 3}, {"OctaveShift", 0.5}}},
        {"vibrato", [](SysexPatch& p) { p.SetData(kVibRate, 99).SetData(kVibDelay, 33).SetData(kVibDepth, 50).SetData(kVibWave, 0x20); },
         {{"VibratoRate", 1}, {"VibratoDelay", 33.0 / 99}, {"VibratoDepth", 50.0 / 99}, {"VibratoWave", 0.5}}},
        {"vibrato wave 0x02", [](SysexPatch& p) { p.SetData(kVibWave, 0x02); }, {{"VibratoWave", 1.0 / 6}}},
        {"vibrato wave 0x04", [](SysexPatch& p) { p.SetData(kVibWave, 0x04); }, {{"VibratoWave", 2.0 / 3}}},
        {"resonance block set", [](SysexPatch& p) { p.SetData(kLine1 + kWave1, 0xC1); },
         {{"Osc1_WaveA", 0}, {"Osc1_WaveB", 0}}},
        {"resonance variant 2, one waveform", [](SysexPatch& p) { p.SetData(kLine1 + kWave1, 0xC0).SetData(kLine1 + kWave2, 0x80); },
         {{"Osc1_WaveA", 0.75}, {"Osc1_WaveB", 0.75}}},
        {"second waveform in use", [](SysexPatch& p) { p.SetData(kLine2 + kWave1, 0x12); },
         {{"Osc2_WaveA", 0}, {"Osc2_WaveB", 3.0 / 8}}},
        {"waveform codes 5 and 2", [](SysexPatch& p) { p.SetData(kLine2 + kWave1, (5 << 5) | (2 << 2) | 0x02); },
         {{"Osc2_WaveA", 4.0 / 8}, {"Osc2_WaveB", 2.0 / 8}}},
        {"modulation code 3", [](SysexPatch& p) { p.SetData(kLine1 + kWave2, 0x18); }, {{"ModMode", 1}}},
        {"modulation code 4", [](SysexPatch& p) { p.SetData(kLine1 + kWave2, 0x20); }, {{"ModMode", 0.5}}},
        {"modulation code 1", [](SysexPatch& p) { p.SetData(kLine1 + kWave2, 0x08); }, {{"ModMode", 0}}},
        {"modulation code of line 2 is not read", [](SysexPatch& p) { p.SetData(kLine2 + kWave2, 0x18); }, {{"ModMode", 0}}},
        {"key follow and amplitude level", [](SysexPatch& p) { p.SetData(kLine1 + kAmpKey, 0x39).SetData(kLine1 + kDcwKey, 9); },
         {{"Osc1_AMPEGKeyFollow", 0x39 / 9.0}, {"Osc1_AMPEGLevel", 12.0 / 15}, {"Osc1_DCWEGKeyFollow", 1}}},
        {"velocities and end stages of line 1",
         [](SysexPatch& p) { p.SetRecordByte(47, 7).SetRecordByte(48, 15).SetRecordByte(81, 1).SetRecordByte(82, 5).SetRecordByte(115, 4).SetRecordByte(116, 3); },
         {{"Osc1_AMPEGEndStage", 1}, {"Osc1_AMPEGVelocity", 1}, {"Osc1_DCWEGEndStage", 0}, {"Osc1_DCWEGVelocity", 5.0 / 15},
          {"Osc1_PitchEGEndStage", 3.0 / 6}, {"Osc1_PitchEGVelocity", 3.0 / 15}, {"Osc2_AMPEGVelocity", 0}}},
        {"velocities of line 2 lie 114 bytes further", [](SysexPatch& p) { p.SetRecordByte(162, 15).SetRecordByte(161, 2); },
         {{"Osc2_AMPEGVelocity", 1}, {"Osc2_AMPEGEndStage", 1.0 / 6}, {"Osc1_AMPEGVelocity", 0}}},
        {"pitch envelope", [](SysexPatch& p) {
             // Level 0x50 is 80 and loses 4, giving 76, while 63 stays as it is. A rate is scaled
             // in whole numbers, cut off before 1 is added: 64 gives 99 * 64 / 127 = 49, then 50
             // of 99. The top rate, 127, gives exactly 1 and not 100/99.
             p.SetData(Level(kLine1, kPitchEnv, 1), 0x50).SetData(Level(kLine1, kPitchEnv, 2), 63)
                 .SetData(Rate(kLine1, kPitchEnv, 1), 127).SetData(Rate(kLine1, kPitchEnv, 2), 1)
                 .SetData(Rate(kLine1, kPitchEnv, 8), 64).SetData(Level(kLine1, kPitchEnv, 8), 0x7F); },
         {{"Osc1_MSEGPitchStage1_Level", 76.0 / 99}, {"Osc1_MSEGPitchStage2_Level", 63.0 / 99},
          {"Osc1_MSEGPitchStage1_Rate", 1}, {"Osc1_MSEGPitchStage2_Rate", 1.0 / 99},
          {"Osc1_MSEGPitchStage8_Rate", (99 * 64 / 127 + 1) / 99.0}}},
        {"pitch level above 103 exceeds 1", [](SysexPatch& p) { p.SetData(Level(kLine2, kPitchEnv, 7), 120); },
         {{"Osc2_MSEGPitchStage7_Level", 116.0 / 99}}},
        {"DCW envelope", [](SysexPatch& p) {
             // Rates count from 8 here: 60 gives 99 * 52 / 119 = 43, then 44 of 99. The ends are
             // cases of their own: 8 and 0 give 0, 7 gives 1/99 and 127 gives 1. The level 0x80 |
             // 50 is scaled as 50 (38 + 1 of 99), its top bit making stage 2 of 8 the sustain
             // stage, 0.25.
             p.SetData(Rate(kLine1, kDcwEnv, 1), 8).SetData(Rate(kLine1, kDcwEnv, 2), 7).SetData(Rate(kLine1, kDcwEnv, 3), 127)
                 .SetData(Rate(kLine1, kDcwEnv, 4), 0).SetData(Rate(kLine1, kDcwEnv, 5), 60)
                 .SetData(Level(kLine1, kDcwEnv, 1), 127).SetData(Level(kLine1, kDcwEnv, 2), 0x80 | 50); },
         {{"Osc1_MSEGDCWStage1_Rate", 0}, {"Osc1_MSEGDCWStage2_Rate", 1.0 / 99}, {"Osc1_MSEGDCWStage3_Rate", 1},
          {"Osc1_MSEGDCWStage4_Rate", 0}, {"Osc1_MSEGDCWStage5_Rate", (99 * 52 / 119 + 1) / 99.0},
          {"Osc1_MSEGDCWStage1_Level", 1}, {"Osc1_MSEGDCWStage2_Level", (99 * 50 / 127 + 1) / 99.0},
          {"Osc1_DCWEGSustainStage", 0.25}}},
        {"DCA envelope", [](SysexPatch& p) {
             // Levels count from 28 (0x1C): 100 gives 72 and 30 gives 2. Stages 2 and 5 both carry
             // the sustain bit, and the first one counts: 2/8. Rates reach 1 at 119, and 60 gives
             // 99 * 60 / 119 = 49, then 50 of 99.
             p.SetData(Level(kLine2, kAmpEnv, 1), 0x1C).SetData(Level(kLine2, kAmpEnv, 2), 0x80 | 100)
                 .SetData(Level(kLine2, kAmpEnv, 5), 0x80 | 30).SetData(Rate(kLine2, kAmpEnv, 1), 119)
                 .SetData(Rate(kLine2, kAmpEnv, 2), 60); },
         {{"Osc2_MSEGAMPStage1_Level", 0}, {"Osc2_MSEGAMPStage2_Level", 72.0 / 99}, {"Osc2_MSEGAMPStage5_Level", 2.0 / 99},
          {"Osc2_AMPEGSustainStage", 2.0 / 8}, {"Osc2_MSEGAMPStage1_Rate", 1},
          {"Osc2_MSEGAMPStage2_Rate", (99 * 60 / 119 + 1) / 99.0}, {"Osc1_AMPEGSustainStage", 0}}},
        {"sustain bit of the last stage", [](SysexPatch& p) { p.SetData(Level(kLine1, kPitchEnv, 8), 0x80); },
         {{"Osc1_PitchEGSustainStage", 1}}},
    };
    return cases;
}

// Fixed entries that every patch carries, whatever its record holds (a sample of each block).
const std::map<std::string, double> kFixedSample = {
    {"ModMatrixSrc1", 0.56},           {"ModMatrixDest1", 60.0 / 255},           {"ModMatrixAmount_3_5", 0.25},
    {"ModMatrixDest8", 175.0 / 255},   {"ModMatrixAmount_5_8", 0.75},            {"FX1_Dry_Wet", 0},
    {"FX1_ModuleType", 1.0 / 3},       {"FX2_ModuleType", 1.0 / 9},              {"Osc1_Function3_PointX2", 0.00007},
    {"Osc2_SyncFunction4_PointX4", 0.266}, {"Osc2_AMPEGADSRRelease", 0.03},      {"Osc1_MODEGADSRRelease", 0.091},
    {"PhaseDistortionLine1_WaveA_APointY2", 1}, {"PhaseDistortionLine2_WaveB_BPointY2", 1},
};

} // namespace

// Runs the table, each case on a patch and a convertor of its own, so that no byte set by one case
// reaches the next.
TEST(SysexConversion, ValuesFollowTheLayoutFormulas)
{
    for (const ConversionCase& c : ConversionCases())
    {
        SCOPED_TRACE(c.mLabel);
        SysexPatch patch;
        c.mSetUp(patch);
        const auto values = Convert(patch);
        for (const auto& [name, expected] : c.mExpected)
        {
            // Checked first because at() throws for a missing name. A missing name ends the whole
            // test, the cases after it included.
            ASSERT_EQ(values.count(name), 1u) << name;
            // Wide enough for the rounding to float, yet far below one step of a scaled value
            // (1/99 is about 0.01), so a result cut off differently still fails.
            EXPECT_NEAR(values.at(name), expected, 1e-6) << name;
        }
    }
}

// Converts an all-zero patch and one full of varied bytes from the same bank: names, their order
// and the fixed values must not depend on what a record holds.
TEST(SysexConversion, EveryPatchHasTheSameEntriesAndFixedValues)
{
    SysexPatch noisy;
    // 37 is odd, so the 128 bytes all differ modulo 256; many have bit 7 set.
    for (size_t i = 0; i < 128; ++i)
        noisy.SetData(i, uint8_t(i * 37 + 11));
    LumoSysexConvertor convertor;
    // 18944 is 64 * 296, the same sizes as for the full bank of 64 patches below.
    ASSERT_TRUE(convertor.Load(WriteDump("two.syx", MakeBank({SysexPatch(), noisy}, 296, 18944))));
    std::vector<std::string> firstNames;
    for (uint32_t index : {0u, 1u})
    {
        SCOPED_TRACE(index);
        const auto& list = convertor.Convert(index);
        // 10 + 21 + 4 + 2 * 101 = 237. It must hold before the fixed positions below are read, as
        // indexing past the end isn't checked.
        ASSERT_EQ(list.size(), 237u);   // 10 global, 21 routing, 4 effects, 101 per line
        std::set<std::string> names;
        std::vector<std::string> ordered;
        for (const auto& entry : list)
        {
            names.insert(entry.first);
            ordered.push_back(entry.first);
        }
        // A name given twice would make the set smaller than the list.
        EXPECT_EQ(names.size(), list.size());
        // The first patch's names are the reference for the second; for the first patch itself the
        // comparison below holds trivially.
        if (firstNames.empty())
            firstNames = ordered;
        EXPECT_EQ(ordered, firstNames);
        EXPECT_EQ(list[10].first, "ModMatrixSrc1");
        EXPECT_EQ(list[31].first, "FX1_Dry_Wet");
        EXPECT_EQ(list[35].first, "Osc1_WaveA");
        EXPECT_EQ(list[135].first, "PhaseDistortionLine1_WaveB_BPointY2");
        EXPECT_EQ(list[136].first, "Osc2_WaveA");
        for (const auto& [name, expected] : kFixedSample)
        {
            // The capture is given its own name because C++17 lambdas can't capture a structured
            // binding directly.
            const auto it = std::find_if(list.begin(), list.end(), [&name = name](const auto& e) { return e.first == name; });
            ASSERT_NE(it, list.end()) << name;
            EXPECT_NEAR(it->second, expected, 1e-7) << name;
        }
    }
}

// The names come with their padding, and are the same for patches at different places in the bank.
TEST(SysexConversion, MacroNamesAreSixteenCharacters)
{
    LumoSysexConvertor convertor;
    ASSERT_TRUE(convertor.Load(WriteDump("bank.syx", MakeBank(std::vector<SysexPatch>(64), 296, 18944))));
    const auto first = convertor.GetDefaultStringParams(0);
    const auto other = convertor.GetDefaultStringParams(41);
    EXPECT_EQ(first, other);
    // The zeros are appended with a count because a string made from a plain literal ends at its
    // first zero. Each pair adds up to 16, such as 6 + 10 for "Timbre".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Macro1Name", std::string("Timbre") + std::string(10, '\0')},
        {"Macro2Name", std::string("Time") + std::string(12, '\0')},
        {"Macro3Name", std::string("Vib.Rate") + std::string(8, '\0')},
        {"Macro4Name", std::string("FX") + std::string(14, '\0')},
    };
    // Compares the order of the four entries too, and each name's full length with its zeros.
    EXPECT_EQ(first, expected);
}
