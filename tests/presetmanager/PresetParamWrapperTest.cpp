// The translation between preset records and parameters: selection by category, values applied
// and stored with their flags, stored values converted from the version that saved them.

#include "FakePresetController.h"
#include "TestInstrument.h"

#include "jucecorvanelib/src/PresetManager/PresetParamWrapper.h"
#include "tests/common/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace PresetManagerTest;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetParamWrapper;

namespace
{

// Joins a wrapper to a fake controller, so tests can seed live values and read back what the
// wrapper wrote. The descriptor tables must exist before a test uses the wrapper, hence the build
// in SetUp.
class WrapperTest : public ::testing::Test
{
protected:
    void SetUp() override { BuildTestInstruments(); }

    // Instrument 37 is the one the descriptor tables define, and the version decides which
    // versioned entry a stored value is read with.
    PresetData Preset(const std::string& inVersion = "")
    {
        PresetData preset;
        preset.mId.mName = "P";
        preset.mId.mBank = "B";
        preset.mId.mInstrument = 37;
        preset.mId.mInstrumentVersion = inVersion;
        return preset;
    }

    // Declared before the wrapper, which holds its address, so it is constructed first and
    // destroyed last.
    FakeController mController;
    PresetParamWrapper mWrapper{nullptr, &mController};
};

TEST_F(WrapperTest, IdsFollowTheCategoryMask)
{
    // Internal parameters come first, then the host-visible ones, both in index order. With no
    // transfer mode set nothing is filtered out.
    const std::vector<uint32_t> all = {kBlob, kWave, kCutoff, kMode, kReset, kLazy, kSparse, kRange, kStateOnly};
    EXPECT_EQ(mWrapper.GetParamIds(0, 0), all);
    mWrapper.SetTransferMode2();   // preset load: "savedinpreset", and "resetonload" always
    EXPECT_EQ(mWrapper.GetParamIds(0, 0),
              (std::vector<uint32_t>{kBlob, kWave, kCutoff, kMode, kReset, kLazy, kSparse, kRange}));
    mWrapper.SetTransferMode5();   // MIDI-assignable
    EXPECT_EQ(mWrapper.GetParamIds(0, 0), (std::vector<uint32_t>{kCutoff, kReset}));
    EXPECT_TRUE(mWrapper.GetParamIds(2, 0).empty());
    EXPECT_EQ(mWrapper.GetInstrumentVersion(37), "1.9.4.6366");
}

TEST_F(WrapperTest, MaskZeroAppliesAndRemovesNothing)
{
    PresetData preset = Preset("1.9.4");
    preset.mValues = {{"Cutoff", 0.1f}, {"StateOnly", 0.2f}};
    // With the mask at zero the load still returns true, so its result does not tell whether a
    // value was written.
    mWrapper.ResetTransferMode();
    mWrapper.ClearPresetParams(preset, 0, 0);
    EXPECT_EQ(preset.mValues.size(), 2u);
    EXPECT_TRUE(mWrapper.LoadPresetOnSlot(preset, 0, 0));
    EXPECT_TRUE(mController.Live().empty());
    // Mode 3 makes the same call selective: Cutoff carries the preset flag and stays, StateOnly
    // carries just the state flag and is removed.
    mWrapper.SetTransferMode3();
    mWrapper.ClearPresetParams(preset, 0, 0);
    EXPECT_EQ(preset.mValues, (std::map<std::string, float>{{"Cutoff", 0.1f}}));
}

TEST_F(WrapperTest, LoadWritesStoredDefaultAndResetValues)
{
    PresetData preset = Preset("1.9.4");
    // Mode, Lazy, Sparse and Wave are left out on purpose, so the load has to fall back on their
    // defaults.
    preset.mValues = {{"Cutoff", 0.1f}, {"Reset", 0.9f}, {"Range", 0.3f}};
    preset.mDataValues = {{"Blob", std::string("\x01\x02\x03", 3)}};
    mController.mLive[kLazy] = ParamValue(0.5f);   // already the default: optimizeload skips it
    mWrapper.SetTransferMode2();
    {
        // The capture has to be in place before the load. Blob holds three bytes against the four
        // of its descriptor's default, which causes the message.
        Corvane::Test::LogCapture log({"preset", "internal"}, "preset-wrapper-test");
        EXPECT_TRUE(mWrapper.LoadPresetOnSlot(preset, 0, 0));
        EXPECT_TRUE(log.Contains("Unexpected data size for parameter Blob in preset: P, in bank: B, expected:4, "
                                 "received: 3"));
    }
    const auto live = mController.Live();
    EXPECT_EQ(live.at(kCutoff), ParamValue(0.1f));
    EXPECT_EQ(live.at(kReset), ParamValue(0.25f));   // resetonload ignores the stored 0.9
    EXPECT_EQ(live.at(kMode), ParamValue(0.0f));      // missing: the default
    // Saved by 1.9.4, under the 0..10 range: 3, which is 0.15 of today's 0..20.
    EXPECT_FLOAT_EQ(live.at(kRange).GetFloat(), 0.15f);
    // Data that is too short is still applied, filled up with zero bytes to the expected four.
    ParamValue padded;
    padded.SetData("\x01\x02\x03\x00", 4);
    EXPECT_EQ(live.at(kBlob), padded);
    EXPECT_EQ(live.count(kStateOnly), 0u);
    EXPECT_EQ(mController.mSources.at(kCutoff), 4);
    // The live value would be 0.5 with or without a write, so the missing source entry is what
    // proves that Lazy was skipped.
    EXPECT_EQ(mController.mSources.count(kLazy), 0u);
}

TEST_F(WrapperTest, LoadTimeSetReceivesAsynchronousLoads)
{
    PresetData preset = Preset("1.9.4");
    preset.mValues = {{"Lazy", 0.5f}};
    // Live and stored values are equal here, the case in which a load into the live set skips
    // Lazy. A last argument of 1 sends values to the staged set, which must receive it all the
    // same.
    mController.mLive[kLazy] = ParamValue(0.5f);
    mWrapper.SetTransferMode2();
    mWrapper.LoadPresetOnSlot(preset, 0, 1);
    EXPECT_EQ(mController.Staged().at(kLazy), ParamValue(0.5f));   // no optimisation against the live set
    EXPECT_EQ(mController.Live().size(), 1u);
}

TEST_F(WrapperTest, EditContextGoesThroughTheControllerEntry)
{
    PresetData preset = Preset("1.9.4");
    preset.mValues = {{"Cutoff", 0.7f}};
    // In mode 4 the value must arrive as a single id and value pair in the controller's own list
    // of set calls.
    mWrapper.SetTransferMode4();
    mWrapper.ApplyPresetParam(preset, kCutoff, 0);
    ASSERT_EQ(mController.mSet.size(), 1u);
    EXPECT_EQ(mController.mSet[0], std::make_pair(uint32_t(kCutoff), ParamValue(0.7f)));
}

TEST_F(WrapperTest, StoreKeepsWhatAPresetCarries)
{
    // Three outcomes of storing: Cutoff is written; Reset is reset on load, so its old 0.1 is
    // erased; Sparse is live at its default of 0.5, so optimizesave erases the old 0.2 instead of
    // writing 0.5.
    mController.mLive = {{kCutoff, ParamValue(0.3f)}, {kReset, ParamValue(0.9f)}, {kSparse, ParamValue(0.5f)}};
    PresetData preset;
    preset.mValues = {{"Reset", 0.1f}, {"Sparse", 0.2f}};
    mWrapper.SetTransferMode3();
    for (uint32_t id : {uint32_t(kCutoff), uint32_t(kReset), uint32_t(kSparse)})
        mWrapper.StorePresetParam(preset, id, 0);
    EXPECT_EQ(preset.mValues, (std::map<std::string, float>{{"Cutoff", 0.3f}}));
}

TEST_F(WrapperTest, PartParametersUsePrefixedKeys)
{
    // A part's parameter id is the part number times 1,000,000 plus the index within its
    // instrument: 2000000 + kCutoff is Cutoff of part 2. Part 5 is given no instrument here, so
    // 5000000 gets the fallback name.
    mController.mInstruments[2] = 37;
    mController.mLive[2000000 + kCutoff] = ParamValue(0.6f);
    PresetData preset;
    mWrapper.StorePresetParam(preset, 2000000 + kCutoff, 0);
    EXPECT_EQ(preset.mValues, (std::map<std::string, float>{{"_Slot2_Cutoff", 0.6f}}));
    EXPECT_EQ(mWrapper.GetParamName(5000000), mController.mFallback.mName);
    EXPECT_EQ(mWrapper.GetParamDisplayName(kCutoff), "Cutoff Display");
}

// One conversion: a normalised value saved by a given version, and what it must become under the
// current descriptor.
struct VersionCase
{
    const char* name;
    uint32_t id;
    const char* savedVersion;
    float stored;
    float expected;
    const char* logged;   // empty: nothing logged
};

class VersionConversion : public WrapperTest, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(VersionConversion, ConvertsStoredValue)
{
    const VersionCase& c = GetParam();
    PresetData preset = Preset(c.savedVersion);
    // The key is asked of the wrapper, so one test body serves internal and host-visible
    // parameters alike.
    const std::string key = mWrapper.GetParamName(c.id);
    preset.mValues[key] = c.stored;
    Corvane::Test::LogCapture log({"preset", "internal"}, "preset-wrapper-test");
    mWrapper.ConvertPresetParam(preset, c.id, 0);
    EXPECT_FLOAT_EQ(preset.mValues.at(key), c.expected);
    // Silent cases rule out just the two conversion messages, so unrelated log lines do not fail
    // them.
    if (*c.logged != '\0')
        EXPECT_TRUE(log.Contains(c.logged));
    else
        EXPECT_FALSE(log.Contains("This preset [") || log.Contains("was saved with version")) << log.All();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionConversion,
    ::testing::Values(
        // 0.5 of four old names is "C", second of the three current names.
        VersionCase{"ItemMoved", kWave, "1.5.0", 0.5f, 0.5f, ""},
        VersionCase{"ItemRemoved", kWave, "1.0.0", 0.1f, 0.0f,
                    "This preset [P] Had value [A] for parameter [Wave] which does not exist anymore."},
        VersionCase{"ItemUnchanged", kMode, "1.2.0", 1.0f, 1.0f, ""},
        // 0.5 of 0..10 is 5, which is 0.25 of 0..20.
        VersionCase{"RangeWidened", kRange, "1.0.0", 0.5f, 0.25f, ""},
        VersionCase{"RangeCurrent", kRange, "2.1.0", 0.5f, 0.5f, ""},
        VersionCase{"VersionNotCovered", kRange, "0.9.0", 0.5f, 0.5f,
                    "Preset [P] was saved with version '0.9.0', which is not found in versionned descriptor for "
                    "param Range"}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

} // namespace
