// A bank of voice dumps imported by the preset manager through the product's convertor: every value
// that a patch's bytes decide is checked against a decoding of the hardware's byte layout written
// here from the layout's tables, for patches of random bytes.

#include "SysexDumps.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "lumo/src/controller/LumoSysexConvertor.h"
#include "tests/presetmanager/FakePresetController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <unistd.h>

using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetManager;
using Corvane::Lumo::LumoSysexConvertor;
using namespace ProductTest;

namespace
{

// The values a patch record gives, decoded from its bytes as the layout describes them.
class LayoutDecoding
{
public:
    explicit LayoutDecoding(const std::vector<uint8_t>& inRecord) : mRecord(inRecord) {}

    std::map<std::string, double> Values() const
    {
        std::map<std::string, double> v;
        const int sign = Data(1) != 0 ? -1 : 1;
        const int fine = Data(2), interval = Data(3);
        // Codes 2 and 3 are not in numeric order: 2 gives 1.0 and 3 gives 2/3. The mask keeps the
        // lookup within the map's four keys.
        v["LineMode"] = std::map<int, double>{{0, 0.0}, {1, 1.0 / 3}, {2, 1.0}, {3, 2.0 / 3}}.at(Data(0) & 3);
        // The interval is in semitones, split into octaves and a rest that share one sign around
        // the centre 0.5. An interval of 14 with a negative sign gives 0.5 - 1/6 for the octave
        // and 0.5 - 2/22 for the semitones.
        v["Line2DetuneOctave"] = sign * (interval / 12) / 6.0 + 0.5;
        v["Line2DetuneSemi"] = sign * (interval % 12) / 22.0 + 0.5;
        // Both divisions drop their remainder before the subtraction: 240 gives 60 - 4 = 56, so 56
        // / 120 + 0.5.
        v["Line2DetuneFine"] = sign * (fine / 4 - fine / 51) / 120.0 + 0.5;
        const int octave = Data(0) / 4;
        v["OctaveShift"] = octave == 1 ? 0.75 : octave == 2 ? 0.25 : 0.5;
        v["VibratoRate"] = Data(8) / 99.0;
        v["VibratoDelay"] = Data(5) / 99.0;
        v["VibratoDepth"] = Data(11) / 99.0;
        const int wave = Data(4);
        v["VibratoWave"] = wave == 0x02 ? 1.0 / 6 : wave == 0x20 ? 0.5 : wave == 0x04 ? 2.0 / 3 : 1.0 / 3;
        // Bits 3 to 5 hold the mode: 0 and 1 give 0.0, 3 and 7 give 1.0, and 2, 4, 5 and 6 give
        // 0.5.
        const int mod = (Data(15) >> 3) & 7;
        v["ModMode"] = mod <= 1 ? 0.0 : (mod == 3 || mod == 7) ? 1.0 : 0.5;
        AddLine(v, 1, 14, 0);
        // The second line's block starts 57 data bytes after the first (71 - 14), which is 114
        // record bytes because each data byte takes two. It ends at data byte 127, just before the
        // name.
        AddLine(v, 2, 71, 114);
        return v;
    }

private:
    int Data(int inIndex) const { return ((mRecord[size_t(8 + 2 * inIndex)] * 16) | mRecord[size_t(7 + 2 * inIndex)]) % 256; }
    int Byte(int inOffset) const { return mRecord[size_t(inOffset)]; }

    int Waveform(int inCode, int inByte1, int inByte2) const
    {
        static const int kIndex[8] = {0, 1, 2, 0, 3, 4, -1, 0};
        if (inCode != 6)
            return kIndex[inCode];
        // Code 6 is resolved from other bits: a set bit 0 of the first byte gives 0, otherwise the
        // top two bits of the second byte pick 0, 5, 6 or 7. The -1 in kIndex is therefore not
        // returned.
        if ((inByte1 & 1) != 0)
            return 0;
        static const int kResonance[4] = {0, 5, 6, 7};
        return kResonance[(inByte2 >> 6) & 3];
    }

    // The first stage whose level byte carries the sustain bit, as a fraction of the 8 stages.
    double Sustain(int inEnvelope) const
    {
        // The search stops at the lowest marked stage: with the bit in stages 3 and 5 the result
        // is 3 / 8. No bit at all gives 0.0, distinct from stage 1, which gives 0.125.
        for (int s = 1; s <= 8; ++s)
            if ((Data(inEnvelope + 2 * (s - 1) + 1) & 0x80) != 0)
                return s / 8.0;
        return 0.0;
    }

    void AddLine(std::map<std::string, double>& ioValues, int inLine, int inL, int inShift) const
    {
        const std::string osc = "Osc" + std::to_string(inLine);
        const int byte1 = Data(inL), byte2 = Data(inL + 1);
        const int first = (byte1 >> 5) & 7;
        // Bit 1 enables the second waveform; without it the first is used twice. For 0x52 the
        // codes are 2 and 4, which become 2 / 8 and 3 / 8.
        const int second = (byte1 & 2) != 0 ? (byte1 >> 2) & 7 : first;
        ioValues[osc + "_WaveA"] = Waveform(first, byte1, byte2) / 8.0;
        ioValues[osc + "_WaveB"] = Waveform(second, byte1, byte2) / 8.0;
        ioValues[osc + "_DCWEGKeyFollow"] = Data(inL + 4) / 9.0;
        ioValues[osc + "_AMPEGKeyFollow"] = Data(inL + 2) / 9.0;
        // Velocity and end stage share the data byte just before each envelope. Offset 48 is the
        // high nibble of data byte 20 and offset 47, read further down, its low nibble; the
        // amplitude envelope starts at data byte 21.
        ioValues[osc + "_AMPEGVelocity"] = Byte(48 + inShift) / 15.0;
        ioValues[osc + "_DCWEGVelocity"] = Byte(82 + inShift) / 15.0;
        ioValues[osc + "_PitchEGVelocity"] = Byte(116 + inShift) / 15.0;
        // The high nibble works as an attenuation: 0 gives 1.0 and 15 gives 0.0.
        ioValues[osc + "_AMPEGLevel"] = (15 - Data(inL + 2) / 16) / 15.0;
        for (const char* mode : {"_PitchEGMode", "_DCWEGMode", "_AMPEGMode"})
            ioValues[osc + mode] = 0.0;
        const int dca = inL + 7, dcw = inL + 24, pitch = inL + 41;
        ioValues[osc + "_PitchEGSustainStage"] = Sustain(pitch);
        ioValues[osc + "_PitchEGEndStage"] = (Byte(115 + inShift) - 1) / 6.0;
        ioValues[osc + "_DCWEGSustainStage"] = Sustain(dcw);
        ioValues[osc + "_DCWEGEndStage"] = (Byte(81 + inShift) - 1) / 6.0;
        ioValues[osc + "_AMPEGSustainStage"] = Sustain(dca);
        ioValues[osc + "_AMPEGEndStage"] = (Byte(47 + inShift) - 1) / 6.0;

        // Maps 0..127 to 0..99 in integers, so 64 gives 49 + 1 = 50. The two ends need their own
        // cases, since the formula would turn 0 into 1 and 127 into 100.
        auto scale127 = [](int x) { return x == 0 ? 0 : x == 127 ? 99 : 99 * x / 127 + 1; };
        auto rate = [this](int inEnvelope, int inStage) { return Data(inEnvelope + 2 * (inStage - 1)) & 0x7F; };
        auto level = [this](int inEnvelope, int inStage) { return Data(inEnvelope + 2 * (inStage - 1) + 1) & 0x7F; };
        auto stage = [&](const char* inFamily, int inStage, const char* inEnding) {
            return osc + inFamily + std::to_string(inStage) + inEnding;
        };
        for (int s = 1; s <= 8; ++s)
        {
            // Stage 8 has a rate but no level value, so each envelope contributes 15 values here.
            if (s <= 7)
            {
                const int p = level(pitch, s), w = level(dcw, s), a = level(dca, s);
                // From 64 on, the stored pitch level runs 4 ahead: 68 means 64. A raw 127 gives
                // 123 / 99, above 1.
                ioValues[stage("_MSEGPitchStage", s, "_Level")] = (p < 64 ? p : p - 4) / 99.0;
                ioValues[stage("_MSEGDCWStage", s, "_Level")] = scale127(w) / 99.0;
                // Levels up to 28 all count as silence, and 127 gives 99 / 99.
                ioValues[stage("_MSEGAMPStage", s, "_Level")] = (a > 28 ? a - 28 : 0) / 99.0;
            }
            ioValues[stage("_MSEGPitchStage", s, "_Rate")] = scale127(rate(pitch, s)) / 99.0;
            const int w = rate(dcw, s);
            // The range starts at 8, and the division truncates toward zero: 7 still gives 1,
            // while 0 gives -6 + 1 = -5, which the max raises to 0.
            const int dcwRate = w == 8 ? 0 : w == 127 ? 99 : std::max(99 * (w - 8) / 119 + 1, 0);
            ioValues[stage("_MSEGDCWStage", s, "_Rate")] = dcwRate / 99.0;
            const int a = rate(dca, s);
            // The scale ends at 119, but seven bits reach 127, which gives 106 / 99; no clamp is
            // applied.
            ioValues[stage("_MSEGAMPStage", s, "_Rate")] = (a == 0 ? 0 : a == 119 ? 99 : 99 * a / 119 + 1) / 99.0;
        }
    }

    // Held by reference, so the record must outlive this object; the test uses it within a single
    // expression.
    const std::vector<uint8_t>& mRecord;
};

class SysexImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::path(DumpFolder()) / ("import-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder / "resources");
        std::filesystem::create_directories(mFolder / "preset");
        Corvane::Resources::GetInstance()->SetResourcesFolder((mFolder / "resources").string());
        // The controller gets a pointer to the fixture's own convertor, which is declared before
        // it and so destroyed after it.
        mController.mConvertor = &mConvertor;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    std::filesystem::path mFolder;
    LumoSysexConvertor mConvertor;
    PresetManagerTest::FakeController mController;
};

} // namespace

TEST_F(SysexImport, EveryValueOfEveryPatchFollowsTheByteLayout)
{
    // Real dumps hold one nibble per byte; patch 0 has every nibble at its highest.
    std::mt19937 random(20261230);
    std::uniform_int_distribution<int> nibble(0, 15);
    std::vector<SysexPatch> patches(64);
    for (size_t p = 0; p < patches.size(); ++p)
    {
        // Fills offsets 7 to 262, data bytes 0 to 127, and leaves the header and end byte alone.
        // The name follows at offset 263 and is set separately to stay readable.
        for (size_t offset = 7; offset < 7 + 2 * 128; ++offset)
            patches[p].SetRecordByte(offset, uint8_t(p == 0 ? 15 : nibble(random)));
        patches[p].SetName("PATCH " + std::to_string(p));
    }
    const std::string path = WriteDump("random.syx", MakeBank(patches, 296, 18944));

    PresetManager manager(&mController);
    std::vector<PresetData> records;
    manager.ImportSysexFile(path, records, "Dump");
    ASSERT_EQ(records.size(), patches.size());

    std::map<std::string, float> fixed;   // the values no record byte decides
    for (size_t p = 0; p < patches.size(); ++p)
    {
        SCOPED_TRACE("patch " + std::to_string(p));
        const PresetData& record = records[p];
        // Imported names start with the one-based position in at least two digits: patch 0 becomes
        // "01 PATCH 0" and patch 9 "10 PATCH 9".
        EXPECT_EQ(record.mId.mName, (p < 9 ? "0" : "") + std::to_string(p + 1) + " PATCH " + std::to_string(p));
        ASSERT_EQ(record.mValues.size(), 237u);
        const std::map<std::string, double> expected = LayoutDecoding(patches[p].mBytes).Values();
        ASSERT_EQ(expected.size(), 134u);
        for (const auto& [name, value] : expected)
        {
            const auto it = record.mValues.find(name);
            // Has to be an ASSERT, because the iterator is dereferenced next.
            ASSERT_NE(it, record.mValues.end()) << name;
            // Out-of-range bytes give values far above 1: the float's own precision then.
            EXPECT_NEAR(it->second, value, 1e-6 * std::max(1.0, std::abs(value))) << name;
        }
        for (const auto& [name, value] : record.mValues)
            if (expected.count(name) == 0)
            {
                // The first patch stores its value and later emplace calls leave it unchanged, so
                // each later patch is compared exactly with patch 0.
                const auto [it, first] = fixed.emplace(name, value);
                if (!first)
                    EXPECT_EQ(it->second, value) << name << " depends on the record";
            }
    }
    // Each record has 237 values, 134 of them decoded above. More than 103 names here would mean
    // that the records do not all carry the same set.
    EXPECT_EQ(fixed.size(), 237u - 134u);
}
