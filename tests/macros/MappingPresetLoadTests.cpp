// A loaded preset's mappings brought into force: what the preset's record asks to be rebuilt from
// the configuration (the instrument's default macros, the direct control's default destination),
// which slots a preset fills and in which order, and the edited slot afterwards.

#include "tests/macros/MappingConfigFolder.h"
#include "tests/macros/MappingTestHost.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Corvane::VodizivUdo::Testing
{
namespace
{
using Host = MappingTestHost;
using JuceCorvaneLib::PresetData;

// The knob configuration with one default macro: Brightness drives Cutoff.
std::string ConfigWithDefaultMacro()
{
    std::string xml = Host::kKnobConfig;
    xml.insert(std::string("<rootnode>").size(),
               "<defaultmappingmacro name=\"Defaults\"><macro name=\"Brightness\"><dest name=\"Cutoff\"/></macro>"
               "</defaultmappingmacro>");
    return xml;
}

std::string StoredBytes(int32_t inTarget)
{
    return std::string(reinterpret_cast<const char*>(&inTarget), sizeof(inTarget));
}

struct PresetLoad : ::testing::Test
{
    Host mHost{true};
    ParamMappingMgr mManager{mHost};
    const ConfigFolder mFolder{ConfigWithDefaultMacro()};

    void SetUp() override
    {
        mHost.AddSlotSelection();
        mHost.AddControllerName();
        mManager.Init(kInstrument, mFolder.Path());
        mManager.BuildSlot(0, kInstrument);
        mManager.ApplyMappingsToAllSlots();
    }
    int32_t TargetOf(uint32_t inSource)
    {
        int32_t target = kNoMapping;
        mManager.FindTargetAt(inSource, 0, target);
        return target;
    }
};

// A load brings in what the preset stores, or rebuilds from the configuration what the record's
// flags ask for: default macros for a preset without macros of its own, the direct control's
// default destination unless the musician's changes are kept ("HardwareMappingChanged") by a
// preset of the factory, of a playlist or of a host's state; the parts' rules for a two-part one.
TEST_F(PresetLoad, TheRecordsFlagsChooseWhatALoadRebuilds)
{
    struct Case
    {
        const char* mWhat;
        bool mStoresMacro;        // Macro1's first slot stores Level
        float mMacroValue;
        bool mFactory;
        bool mFromState;
        bool mLocked;
        bool mMulti;
        uint32_t mPart;           // the part the load replaced
        bool mConverted;
        int32_t mMacroTarget;     // after the load
        int32_t mDirectTarget;
    };
    const int32_t cutoff = int32_t(Host::kCutoff), level = int32_t(Host::kLevel), detune = int32_t(Host::kDetune);
    const Case cases[] = {
        {"user preset without macros", false, 0.0f, false, false, false, false, 0, false, cutoff, cutoff},
        {"user preset with a macro", true, 0.0f, false, false, false, false, 0, false, level, cutoff},
        {"macro moved, driving nothing", false, 0.6f, false, false, false, false, 0, false, kNoMapping, cutoff},
        {"user preset, changes kept", false, 0.0f, false, false, true, false, 0, false, cutoff, cutoff},
        {"factory preset, changes kept", false, 0.0f, true, false, true, false, 0, false, cutoff, detune},
        {"host state, changes kept", true, 0.0f, false, true, true, false, 0, false, level, detune},
        {"host state", false, 0.0f, false, true, false, false, 0, false, cutoff, cutoff},
        {"two parts, part 1 replaced", false, 0.0f, false, false, false, true, 1, false, kNoMapping, detune},
        {"two parts converted here", false, 0.0f, false, false, false, true, 1, true, cutoff, cutoff},
        {"two parts, whole preset", true, 0.0f, false, false, false, true, 0, false, level, cutoff},
    };
    const uint32_t macroSlot = mHost.SlotParam("Mapped", 1);
    const uint32_t direct = mHost.Id("Direct");
    const uint32_t directSlot = mHost.Id("__Mapped__1");
    const uint32_t lock = mHost.Id("HardwareMappingChanged");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // What the load put into the parameters, and its record.
        mHost.Set(Host::kSwitch, 0.0f);
        mHost.SetStored(macroSlot, c.mStoresMacro ? level : kNoMapping);
        mHost.Set(Host::kMacro, c.mMacroValue);
        mHost.SetStored(directSlot, detune);
        mHost.Set(lock, c.mLocked ? 1.0f : 0.0f);
        PresetData preset;
        preset.mId.mInstrument = kInstrument;
        preset.mId.mIsFactory = c.mFactory;
        preset.mId.mRuntimeByte = c.mFromState ? 1 : 0;
        preset.mId.mMode = c.mMulti ? JuceCorvaneLib::eMode_Multi : JuceCorvaneLib::eMode_Single;
        preset.mId.SetFirstMultiFlag(c.mConverted);
        preset.mValues["Macro1"] = c.mMacroValue;
        preset.mDataValues["Macro1_Mapped1"] = StoredBytes(c.mStoresMacro ? level : kNoMapping);
        preset.mDataValues["__Mapped__1"] = StoredBytes(detune);
        mHost.mPreset = preset;
        mManager.ReloadSlots(c.mPart);
        EXPECT_EQ(TargetOf(Host::kMacro), c.mMacroTarget);
        EXPECT_EQ(TargetOf(direct), c.mDirectTarget);
        EXPECT_EQ(mHost.Stored(directSlot), c.mDirectTarget);
        if (c.mMacroTarget != cutoff)   // a macro kept keeps its position
            EXPECT_FLOAT_EQ(mHost.Float(Host::kMacro), c.mMacroValue);
    }

    // The same record brought in again without a load (saved, put back by an undo) rebuilds
    // nothing: the slots keep what they store.
    mHost.mPreset->mDataValues["Macro1_Mapped1"] = StoredBytes(kNoMapping);
    mHost.SetStored(macroSlot, kNoMapping);
    mHost.SetStored(directSlot, detune);
    mManager.ReloadStoredSlots();
    EXPECT_EQ(TargetOf(Host::kMacro), kNoMapping);
    EXPECT_EQ(TargetOf(direct), detune);
}

// With a hardware controller, a load tells its manager the value of each hardware control's
// target and of each macro built from the defaults.
TEST_F(PresetLoad, ALoadKeepsTheHardwareControlsValuesForTheController)
{
    mHost.mHardwareValues.emplace();
    mHost.Set(Host::kCutoff, 0.3f);
    mHost.Set(Host::kMacro, 0.0f);
    PresetData preset;
    preset.mId.mInstrument = kInstrument;
    mHost.mPreset = preset;
    mManager.ReloadSlots(0);
    const uint32_t knob = mHost.Id("HwKnob");
    ASSERT_EQ(mHost.mHardwareValues->count(knob), 1u);
    EXPECT_FLOAT_EQ(mHost.mHardwareValues->at(knob), 0.3f);
    ASSERT_EQ(mHost.mHardwareValues->count(Host::kMacro), 1u);
    EXPECT_FLOAT_EQ(mHost.mHardwareValues->at(Host::kMacro), mHost.Float(Host::kMacro));
}

// Which slots a preset fills, in which order (the parts before the instrument holding them), and
// which slot is edited afterwards; a replaced part gives the instrument's macros their names again.
TEST_F(PresetLoad, APresetFillsItsSlotsPartsFirst)
{
    struct Case
    {
        const char* mWhat;
        int32_t mInstrument;
        bool mMulti;
        int32_t mPart1;
        int32_t mPart2;
        uint32_t mReplaced;
        bool mRestores;           // the preset manager keeps the slot "MapControllerTab" names
        std::vector<uint32_t> mOrder;
        uint32_t mEdited;
    };
    const Case cases[] = {
        {"one instrument", kInstrument, false, 0, 0, 0, false, {0}, 0},
        {"player, one part in part 1", 60, false, 5, 0, 0, false, {1}, 1},
        {"player, one part in part 2", 1, false, 0, 6, 0, false, {2}, 2},
        {"two parts", 60, true, 5, 6, 0, false, {1, 2, 0}, 0},
        {"part 2 emptied", 60, true, 5, 0, 2, false, {1}, 1},
        {"part 1 emptied", 60, true, 0, 6, 1, false, {2}, 2},
        {"part 1 replaced", 60, true, 5, 6, 1, false, {1, 2, 0}, 0},
        {"two parts, the edited slot kept", 60, true, 5, 6, 0, true, {1, 2, 0}, 2},
        {"one part: the slot loaded is edited", 60, false, 5, 0, 0, true, {1}, 1},
    };
    const uint32_t tab = mHost.Id("MapControllerTab");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        mHost.Set(tab, 2.0f / 3.0f);
        mHost.mRestoresEditedSlot = c.mRestores;
        mHost.SetName(mHost.Id("Macro1_Name"), "Mine");
        PresetData preset;
        preset.mId.mInstrument = c.mInstrument;
        preset.mId.mMode = c.mMulti ? JuceCorvaneLib::eMode_Multi : JuceCorvaneLib::eMode_Single;
        preset.mId.mInstrumentPart1 = c.mPart1;
        preset.mId.mInstrumentPart2 = c.mPart2;
        preset.mChildren.resize(2);
        preset.mChildren[0].mInstrument = c.mPart1;
        preset.mChildren[1].mInstrument = c.mPart2;
        // Macros of its own: the instrument's defaults stay out.
        preset.mDataValues["Macro1_Mapped1"] = StoredBytes(int32_t(Host::kLevel));
        mHost.SetStored(mHost.SlotParam("Mapped", 1), int32_t(Host::kLevel));
        mHost.mPreset = preset;
        std::vector<uint32_t> order;
        mManager.ReloadSlots(c.mReplaced, [&] { order.push_back(mManager.GetCurrentSlot()); });
        EXPECT_EQ(order, c.mOrder);
        EXPECT_EQ(mManager.GetEditedSlot(), c.mEdited);
        EXPECT_EQ(mManager.GetCurrentSlot(), c.mEdited);
        EXPECT_NEAR(mHost.Float(tab), float(c.mEdited) / 3.0f, 1e-6f);
        const bool renamed = c.mReplaced != 0 && c.mOrder.size() == 3;
        EXPECT_EQ(mManager.GetMacroDisplayName(0), renamed ? "Brightness" : "Mine");
    }
}

// The macro panel names the part of a part's destination ("P1 ", "P2 ") only while the edited
// preset is a player's preset with both parts filled.
TEST_F(PresetLoad, APartsDestinationIsNamedWithItsPartInATwoPartPreset)
{
    struct Case
    {
        int32_t mInstrument;
        bool mMulti;
        int32_t mPart2;
        uint32_t mTarget;
        const char* mPrefix;
    };
    const Case cases[] = {{60, true, 6, 2000005, "P2 "}, {1, true, 6, 1000005, "P1 "},  {60, true, 6, Host::kCutoff, ""},
                          {60, true, 0, 2000005, ""},    {60, false, 6, 2000005, ""}, {kInstrument, true, 6, 2000005, ""}};
    mHost.AddParamAt(1000005);
    mHost.AddParamAt(2000005);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mInstrument << " multi " << c.mMulti << " part 2 " << c.mPart2 << " target "
                                        << c.mTarget);
        PresetData preset;
        preset.mId.mInstrument = c.mInstrument;
        preset.mId.mMode = c.mMulti ? JuceCorvaneLib::eMode_Multi : JuceCorvaneLib::eMode_Single;
        preset.mId.mInstrumentPart1 = 5;
        preset.mId.mInstrumentPart2 = c.mPart2;
        mHost.mPreset = preset;
        const SelectorTarget shown = mManager.DescribeSelectorTarget(int32_t(Host::kMacro), int32_t(c.mTarget));
        EXPECT_EQ(shown.mPartPrefix, c.mPrefix);
        EXPECT_EQ(shown.mText, mHost.GetDescriptor(c.mTarget)->mDisplayName);
    }
}

// Another hardware controller connected reloads the slots: the hardware knob takes the
// destination the new controller's layout names, the macros keep what they store (the record may
// be older than the musician's edits). Not while the editor view is built, nor for a preset's or
// a state's own name; the view's end refreshes the macros' names it held back.
TEST_F(PresetLoad, AnotherControllerReloadsTheHardwareControlsNotTheMacros)
{
    const uint32_t knob = mHost.Id("HwKnob");
    const uint32_t name = mHost.Id("MidiControllerName");
    PresetData preset;
    preset.mId.mInstrument = kInstrument;   // a record without macros
    mHost.mPreset = preset;
    mManager.ReloadSlots(0);
    ASSERT_EQ(TargetOf(knob), int32_t(Host::kCutoff));
    mManager.SetMappedParameterModel(Host::kMacro, int32_t(Host::kLevel), 0);
    mHost.Set(mHost.Id("MIDI Controller"), 1.0f);   // the Tastra
    struct Step
    {
        bool mSuspended;
        int32_t mOrigin;
        int32_t mKnobTarget;
    };
    for (const Step& step : {Step{true, 2, int32_t(Host::kCutoff)}, Step{false, 4, int32_t(Host::kCutoff)},
                             Step{false, 2, int32_t(Host::kDetune)}})
    {
        SCOPED_TRACE(testing::Message() << "suspended " << step.mSuspended << " origin " << step.mOrigin);
        mManager.RefreshMappingDisplays(step.mSuspended);
        mHost.SetName(name, "Tastra");
        mHost.WriteValue(step.mOrigin, name, mHost.GetValue(name));
        EXPECT_EQ(TargetOf(knob), step.mKnobTarget);
        EXPECT_EQ(TargetOf(Host::kMacro), int32_t(Host::kLevel));
    }

    // A macro renamed while the view is built keeps its name until the view is done.
    mManager.RefreshMappingDisplays(true);
    mHost.SetName(mHost.Id("Macro1_Name"), "Air");
    mManager.FollowParamInSelector(mHost.Id("Macro1_Name"));
    EXPECT_NE(mManager.GetMacroDisplayName(0), "Air");
    mManager.RefreshMappingDisplays(false);
    EXPECT_EQ(mManager.GetMacroDisplayName(0), "Air");
}

} // namespace
} // namespace Corvane::VodizivUdo::Testing
