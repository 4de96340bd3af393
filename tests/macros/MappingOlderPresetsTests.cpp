// Mappings of presets that older versions saved, brought into force by a load: targets of
// two-part presets numbered as the preset player numbered them before 5.2.0 and 5.8.5, and macro
// amounts left at a default beside their range.

#include "tests/macros/MappingConfigFolder.h"
#include "tests/macros/MappingTestHost.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <gtest/gtest.h>

namespace Corvane::VodizivUdo::Testing
{
namespace
{
using Host = MappingTestHost;

constexpr uint32_t kInternal = 0x80000000u;
constexpr uint32_t kFirstMacro = 7;   // "__Macro1" in the parts' instruments

struct OlderPresets : ::testing::Test
{
    Host mHost{true};
    ParamMappingMgr mManager{mHost};

    void SetUp() override
    {
        mHost.AddPartInstrument(22, kFirstMacro);
        mHost.AddPartInstrument(96, kFirstMacro);
        for (uint32_t id : {60005u, 1000005u, 2000005u, 1000000u + kFirstMacro + 1, 2000000u + kFirstMacro + 1, 1001181u,
                            kInternal | 2000143u})
            mHost.AddParamAt(id);
        const ConfigFolder folder(Host::kKnobConfig);
        mManager.Init(kInstrument, folder.Path());
        mManager.BuildSlot(0, kInstrument);
        mManager.ApplyMappingsToAllSlots();
    }
};

// Slot 0's knob (a family whose ids are relative to slot 0) stores a target; a load of a two-part
// preset saved by an older player reads it as that version numbered it. One-part presets, presets this plug-in converted, and
// newer versions keep what is stored.
TEST_F(OlderPresets, ALoadRenumbersTheTargetsOfOlderTwoPartPresets)
{
    struct Case
    {
        const char* mVersion;
        bool mMulti;
        bool mConverted;
        int32_t mPart1;
        int32_t mPart2;
        uint32_t mStored;
        uint32_t mLoaded;
    };
    const Case cases[] = {
        {"5.1.9", true, false, 0, 0, 60005, 1000005},            // 60,000 ids a slot
        {"5.1.9", true, false, 0, 0, 2000005, 2000005},          // already of this numbering
        {"5.2.0", true, false, 0, 0, 60005, 60005},
        {"5.1.9", false, false, 0, 0, 60005, 60005},             // a one-part preset
        {"5.1.9", true, true, 0, 0, 60005, 60005},               // converted by this plug-in
        {"", true, false, 0, 0, 60005, 1000005},                 // no version: older than all
        {"5.1.0", true, false, 22, 0, 1001181, 1000000 + kFirstMacro + 1},
        {"5.8.4", true, false, 0, 96, kInternal | 2000143, 2000000 + kFirstMacro + 1},
        {"5.8.5", true, false, 0, 96, kInternal | 2000143, kInternal | 2000143},
        {"5.8.4", true, false, 96, 0, kInternal | 2000143, kInternal | 2000143},   // part 2 is not one of them
    };
    const uint32_t knob = mHost.Id("Knob");
    const uint32_t slot = mHost.Id("Knob_Mapped1");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mVersion << " multi " << c.mMulti << " converted " << c.mConverted
                                        << " stored " << c.mStored);
        mHost.mPresetVersion = IMappingHost::PresetVersion{c.mMulti, c.mConverted, c.mVersion, c.mPart1, c.mPart2};
        mHost.SetStored(slot, int32_t(c.mStored));
        mManager.ReloadSlots();
        int32_t target = kNoMapping;
        mManager.FindTargetAt(knob, 0, target);
        EXPECT_EQ(uint32_t(target), c.mLoaded);
        EXPECT_EQ(uint32_t(mHost.Stored(slot)), c.mLoaded);
    }
    // A stored id of no slot is dropped, whatever the versions.
    mHost.SetStored(slot, 3000001);
    mManager.ReloadSlots();
    EXPECT_EQ(mHost.Stored(slot), kNoMapping);
}

// A load repairs a macro slot's amount left at a default (0.5 or 1) to what its range gives; any
// other amount stays.
TEST_F(OlderPresets, ALoadGivesAnAmountLeftAtADefaultWhatItsRangeGives)
{
    struct Case
    {
        float mAmount;
        float mMinimum;
        float mMaximum;
        float mLoaded;
    };
    const Case cases[] = {{1.0f, 0.2f, 0.6f, 0.7f}, {0.5f, 0.8f, 0.1f, 0.15f}, {1.0f, 0.0f, 1.0f, 1.0f},
                          {0.8f, 0.2f, 0.6f, 0.8f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mAmount << " " << c.mMinimum << " .. " << c.mMaximum);
        mHost.SetStored(mHost.SlotParam("Mapped", 2), int32_t(Host::kCutoff));
        mHost.Set(mHost.SlotParam("Amount", 2), c.mAmount);
        mHost.Set(mHost.SlotParam("Min", 2), c.mMinimum);
        mHost.Set(mHost.SlotParam("Max", 2), c.mMaximum);
        mManager.ReloadSlots();
        EXPECT_NEAR(mHost.Float(mHost.SlotParam("Amount", 2)), c.mLoaded, 1e-6f);
    }
}

} // namespace
} // namespace Corvane::VodizivUdo::Testing
