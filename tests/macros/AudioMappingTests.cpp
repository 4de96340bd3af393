// The macros as the audio thread expands them: the values it gives the targets are the ones the
// message thread's arithmetic writes; it allocates nothing and takes no lock, also while the
// message thread publishes new mappings; and it is given every published change.

#include "tests/common/AllocationCounter.h"
#include "tests/common/LockCounter.h"
#include "tests/macros/MappingTestHost.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace Corvane::VodizivUdo::Testing
{
namespace
{
using Host = MappingTestHost;

struct AudioFixture : ::testing::Test
{
    Host mHost;
    ParamMappingMgr mManager{mHost};
    std::vector<MappedValue> mExpanded;

    std::filesystem::path mFolder;

    void SetUp() override
    {
        // A folder of its own: tests of this fixture run side by side.
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-audio-mapping-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        std::ofstream(mFolder / "mapping.pref.xml") << "<rootnode/>";
        mManager.Init(kInstrument, mFolder.string());
        mManager.BuildSlot(0, kInstrument);
        mManager.ApplyMappingsToAllSlots();
        mExpanded.reserve(16);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    void Change(uint32_t inId, float inValue)
    {
        mHost.Change(3, inId, inValue);
        mManager.UpdateMappingTargets(inId, 3);
    }
    // Macro 1: Cutoff over the whole range from 0.4 (clamped at 1), Level on an inverted range
    // from 0.8 down to 0.2, Detune on a curve through (0.5, 0.1), the switch on a step at 0.5.
    void AssignFour()
    {
        for (uint32_t target : {Host::kCutoff, Host::kLevel, Host::kDetune, Host::kSwitch})
            mHost.Set(target, 0.0f);
        mHost.Set(Host::kMacro, 0.0f);
        const uint32_t targets[] = {Host::kCutoff, Host::kLevel, Host::kDetune, Host::kSwitch};
        for (int32_t k = 0; k < 4; ++k)
            mManager.SetMappedParameterModel(Host::kMacro, int32_t(targets[k]), k);
        Change(mHost.SlotParam("Min", 1), 0.4f);
        Change(mHost.SlotParam("Amount", 1), 1.0f);
        Change(mHost.SlotParam("Min", 2), 0.8f);
        Change(mHost.SlotParam("Max", 2), 0.2f);
        for (int32_t slot : {3, 4})
        {
            mHost.Set(mHost.Curve(slot, "X2"), 0.5f);
            mHost.Set(mHost.Curve(slot, "Y2"), slot == 3 ? 0.1f : 0.0f);
            Change(mHost.Curve(slot, "Points"), 2.0f / 3.0f);
        }
    }
    // The audio thread's values for a macro value, by target.
    std::map<uint32_t, float> Expand(float inMacro)
    {
        mExpanded.clear();
        mManager.GetAudioTable().TakeMappingsChanged();
        mManager.GetAudioTable().ExpandMapping(Host::kMacro, inMacro, mExpanded);
        std::map<uint32_t, float> values;
        for (const MappedValue& value : mExpanded)
            values[value.mParamId] = value.mValue;
        return values;
    }
};

TEST_F(AudioFixture, TheAudioThreadGivesTheTargetsTheValuesTheMessageThreadWrites)
{
    AssignFour();
    const struct
    {
        float mMacro;
        float mCutoff, mLevel, mDetune, mSwitch;
    } steps[] = {{0.0f, 0.4f, 0.8f, 0.0f, 0.0f},
                 {0.25f, 0.65f, 0.65f, 0.05f, 0.0f},
                 {0.5f, 0.9f, 0.5f, 0.1f, 0.0f},
                 {0.75f, 1.0f, 0.35f, 0.55f, 0.0f},
                 {1.0f, 1.0f, 0.2f, 1.0f, 1.0f}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.mMacro);
        const std::map<uint32_t, float> audio = Expand(step.mMacro);
        ASSERT_EQ(audio.size(), 4u);
        mHost.Change(3, Host::kMacro, step.mMacro);
        mManager.UpdateMacroDrivenParams(Host::kMacro);
        const std::pair<uint32_t, float> expected[] = {{Host::kCutoff, step.mCutoff}, {Host::kLevel, step.mLevel},
                                                       {Host::kDetune, step.mDetune}, {Host::kSwitch, step.mSwitch}};
        for (const auto& [target, value] : expected)
        {
            EXPECT_NEAR(audio.at(target), value, 1e-5f) << target;
            EXPECT_NEAR(mHost.Float(target), value, 1e-5f) << target;
        }
    }
    // The slot of each target by mapping number, an empty slot none.
    IAudioParamMappings& table = mManager.GetAudioTable();
    EXPECT_EQ(table.GetMappedParamIdAt(Host::kMacro, 1), std::optional<uint32_t>(Host::kLevel));
    mManager.SetMappedParameterModel(Host::kMacro, kNoMapping, 1);
    EXPECT_EQ(Expand(0.5f).count(Host::kLevel), 0u);
    EXPECT_EQ(table.GetMappedParamIdAt(Host::kMacro, 1), std::nullopt);
    EXPECT_EQ(table.GetMappedParamIdAt(Host::kSecondMacro, 0), std::nullopt);
}

TEST_F(AudioFixture, ARebasedTargetAndAnotherMacroOnItAreInTheAudioValues)
{
    mHost.Set(Host::kCutoff, 0.0f);
    mHost.Set(Host::kMacro, 0.0f);
    mManager.SetMappedParameterModel(Host::kMacro, int32_t(Host::kCutoff), 0);
    Change(mHost.SlotParam("Amount", 1), 0.75f);   // A = 0.5
    // The musician sets Cutoff by hand: its base follows, the audio thread adds the macro to it.
    mHost.Change(3, Host::kCutoff, 0.3f);
    EXPECT_NEAR(Expand(0.4f).at(Host::kCutoff), 0.5f, 1e-5f);
    EXPECT_FALSE(mManager.GetAudioTable().TakeMappingsChanged());
    mHost.Change(3, Host::kCutoff, 0.6f);
    EXPECT_TRUE(mManager.GetAudioTable().TakeMappingsChanged());
    EXPECT_NEAR(Expand(0.4f).at(Host::kCutoff), 0.8f, 1e-5f);
}

TEST_F(AudioFixture, ExpandingAllocatesAndLocksNothingWhileNewMappingsArePublished)
{
    AssignFour();
    IAudioParamMappings& table = mManager.GetAudioTable();
    std::atomic<bool> done{false};
    std::atomic<int> published{0};
    // The message thread edits Cutoff's amount back and forth, one publication each.
    std::thread editor([&] {
        for (int i = 0; i < 400; ++i)
        {
            Change(mHost.SlotParam("Amount", 1), i % 2 == 0 ? 0.75f : 1.0f);
            published.fetch_add(1);
        }
        done = true;
    });
    size_t allocations = 0;
    size_t locks = 0;
    bool consistent = true;
    while (!done)
    {
        Corvane::Test::ScopedAllocationCounter allocationCounter;
        Corvane::Test::ScopedLockCounter lockCounter;
        mExpanded.clear();
        table.TakeMappingsChanged();
        if (table.HasMappings())
            table.ExpandMapping(Host::kMacro, 0.5f, mExpanded);
        table.GetMappedParamIdAt(Host::kMacro, 0);
        table.GetMappingContribution(Host::kCutoff);
        allocations += allocationCounter.Count();
        locks += lockCounter.Count();
        // Cutoff from 0.4 with A = 0.5 or 1 at macro 0.5: one description or the other, never a mix.
        for (const MappedValue& value : mExpanded)
            if (value.mParamId == Host::kCutoff)
                consistent = consistent && (std::abs(value.mValue - 0.65f) < 1e-5f || std::abs(value.mValue - 0.9f) < 1e-5f);
    }
    editor.join();
    EXPECT_EQ(allocations, 0u);
    if (Corvane::Test::ScopedLockCounter::Available())
    {
        EXPECT_EQ(locks, 0u);
    }
    EXPECT_TRUE(consistent);
    EXPECT_EQ(published.load(), 400);
    // The last publication (A = 1) is the one the audio thread ends with.
    EXPECT_NEAR(Expand(0.5f).at(Host::kCutoff), 0.9f, 1e-5f);
}

} // namespace
} // namespace Corvane::VodizivUdo::Testing
