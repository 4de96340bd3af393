// The manager's questions about sources over a table with two macros and three controls of one
// mapping slot that drive one another: which macro a parameter leads to, whether a source's
// target is a macro, whether it may be mapped again, whether any of its slots is used, what a
// selector is told of its macro and of the control its control drives, what a family's page
// offers, and the dump of a mapping.

#include "tests/macros/MappingConfigFolder.h"
#include "tests/macros/MappingTestHost.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Corvane::VodizivUdo::Testing
{
namespace
{
using Host = MappingTestHost;

// The knob's page offers a macro, a control that leads to one, a placeholder and two targets.
constexpr const char* kConfig =
    "<rootnode><param name=\"__Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"
    "<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"
    "<param name=\"Knob_Mapped\" dest_slot=\"current\"><dest name=\"Cutoff\"/><dest name=\"Macro2\"/>"
    "<dest name=\"Direct\"/><dest name=\"-\"/><dest name=\"Level\"/></param></rootnode>";

struct QueriesFixture : ::testing::Test
{
    Host mHost{true};
    ParamMappingMgr mManager{mHost};
    uint32_t mKnob = mHost.Id("Knob");
    uint32_t mDirect = mHost.Id("Direct");
    uint32_t mHwKnob = mHost.Id("HwKnob");

    // Macro 1 drives Level from its second slot; Direct drives macro 2 (which drives nothing),
    // the hardware knob drives Direct, the knob drives Cutoff.
    void SetUp() override
    {
        const ConfigFolder folder(kConfig);
        mManager.Init(kInstrument, folder.Path());
        mManager.BuildSlot(0, kInstrument);
        mManager.ApplyMappingsToAllSlots();
        mManager.SetMappedParameterModel(Host::kMacro, int32_t(Host::kLevel), 1);
        mManager.SetMappedParameterModel(mDirect, int32_t(Host::kSecondMacro), 0);
        mManager.SetMappedParameterModel(mHwKnob, int32_t(mDirect), 0);
        mManager.SetMappedParameterModel(mKnob, int32_t(Host::kCutoff), 0);
    }
};

TEST_F(QueriesFixture, WhatASourceLeadsToAndWhetherItMayBeMappedAgain)
{
    struct Case
    {
        const char* mWhat;
        uint32_t mId;
        std::optional<size_t> mMacroNumber;
        bool mTargetIsMacro;
        bool mRemappable;
        bool mAnySlotUsed;
    };
    const Case cases[] = {
        // A macro whose first slot is empty has no first target: it may be mapped while the
        // instrument is edited.
        {"macro 1", Host::kMacro, 1, false, true, true},
        {"macro 2, nothing mapped", Host::kSecondMacro, 2, false, true, false},
        {"control driving macro 2", mDirect, 2, true, false, true},
        {"control driving that control", mHwKnob, 2, false, false, true},
        {"control driving a plain target", mKnob, std::nullopt, false, true, true},
        {"no source", Host::kCutoff, std::nullopt, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(mManager.GetMacroNumber(c.mId), c.mMacroNumber);
        EXPECT_EQ(mManager.TargetIsMultiSource(c.mId), c.mTargetIsMacro);
        EXPECT_EQ(mManager.CanRemapSource(c.mId), c.mRemappable);
        EXPECT_EQ(mManager.AnyMappingSlotUsed(c.mId), c.mAnySlotUsed);
    }
}

// A preset may store one target in two slots of a macro: it is listed once per slot, as a
// source of the target and as a mapping on it.
TEST_F(QueriesFixture, ATargetStoredInTwoSlotsOfAMacroIsListedForEach)
{
    mHost.SetStored(mHost.SlotParam("Mapped", 4), int32_t(Host::kLevel));
    mManager.ReloadStoredSlots();
    EXPECT_EQ(mManager.GetSourcesMappedTo(int32_t(Host::kLevel)),
              (std::vector<int32_t>{int32_t(Host::kMacro), int32_t(Host::kMacro)}));
    SlotMappingList list;
    mManager.CollectMappingsOfParam(int32_t(Host::kLevel), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].mAmount, int32_t(mHost.SlotParam("Amount", 2)));
    EXPECT_EQ(list[1].mAmount, int32_t(mHost.SlotParam("Amount", 4)));
}

// Controls that drive one another pass a move on to the end of the chain; a chain that leads
// back to where it started ends instead of running on.
TEST_F(QueriesFixture, AChainOfControlsMovesWhatItsLastDrivesAndACircleEnds)
{
    mManager.SetMappedParameterModel(mDirect, int32_t(Host::kDetune), 0);
    mHost.Set(Host::kDetune, 0.2f);
    mHost.Change(3, mHwKnob, 0.7f);
    mManager.UpdateMacroDrivenParamsFromSource(mHwKnob, 3);
    EXPECT_FLOAT_EQ(mHost.Float(mDirect), 0.7f);
    EXPECT_FLOAT_EQ(mHost.Float(Host::kDetune), 0.7f);

    mManager.SetMappedParameterModel(mKnob, int32_t(mHwKnob), 0);
    mManager.SetMappedParameterModel(mDirect, int32_t(mKnob), 0);
    EXPECT_EQ(mManager.GetMacroNumber(mKnob), std::nullopt);
    mHost.Change(3, mKnob, 0.4f);
    mManager.UpdateMacroDrivenParamsFromSource(mKnob, 3);
    EXPECT_FLOAT_EQ(mHost.Float(mHwKnob), 0.4f);
    EXPECT_FLOAT_EQ(mHost.Float(mDirect), 0.4f);
}

// A selector is told whether the macro it shows drives anything: its target's when the target
// is a macro, its source's own while it has no target; nothing when neither is a macro.
TEST_F(QueriesFixture, ASelectorIsToldWhetherTheMacroItShowsDrivesAnything)
{
    struct Case
    {
        const char* mWhat;
        uint32_t mSource;
        int32_t mTarget;
        std::optional<bool> mMacroDefined;
    };
    const Case cases[] = {
        {"macro with a slot used", Host::kMacro, kNoMapping, true},
        {"macro without", Host::kSecondMacro, kNoMapping, false},
        {"macro shown with a plain target", Host::kMacro, int32_t(Host::kLevel), std::nullopt},
        {"control on a macro without", mDirect, int32_t(Host::kSecondMacro), false},
        {"control on a macro with", mDirect, int32_t(Host::kMacro), true},
        {"control without a target", mKnob, kNoMapping, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(mManager.DescribeSelectorTarget(int32_t(c.mSource), c.mTarget).mMacroDefined, c.mMacroDefined);
    }
}

// A family's page never offers a macro, nor a control that leads to one, nor the placeholder.
TEST_F(QueriesFixture, APageOffersNoMacroNorWhatLeadsToOne)
{
    std::vector<int32_t> offered;
    for (const ParamMappingMgr::MappingCandidate& candidate : mManager.ListMappingCandidates(mKnob))
        offered.push_back(candidate.mId);
    EXPECT_EQ(offered, (std::vector<int32_t>{int32_t(Host::kCutoff), int32_t(Host::kLevel)}));
}

struct ShownTargets : IParamSelectorLabel
{
    void ShowTarget(const SelectorTarget& inTarget) override { mTexts.push_back(inTarget.mText); }
    void ShowAssignMode(bool) override {}
    void EnableClick() override {}
    int32_t GetMappingIndex() const override { return -1; }
    std::vector<std::string> mTexts;
};

// A control's selector names what the control it drives leads to, and follows when that one is
// mapped anew.
TEST_F(QueriesFixture, AControlsSelectorFollowsTheControlItDrives)
{
    ShownTargets selector;
    mManager.RecordParamSelector(mHwKnob, &selector);
    for (const uint32_t target : {Host::kLevel, Host::kDetune})
    {
        mManager.SetMappedParameterModel(mDirect, int32_t(target), 0);
        ASSERT_FALSE(selector.mTexts.empty());
        EXPECT_EQ(selector.mTexts.back(), mManager.GetParamMappingLabel(int32_t(target), false));
    }
    mManager.RemoveParamSelector(&selector);
}

TEST_F(QueriesFixture, TheDumpOfAMappingNamesWhatItDrivesTwoLevelsDeep)
{
    struct Case
    {
        uint32_t mId;
        const char* mExpected;
    };
    const Case cases[] = {
        {mHwKnob, "ParamName: HwKnob mappable : 1\nMapped: Direct\nMapped - NbMapping: 1\nMapped - Mappable:1\n"
                  "MappedMapped: Macro2\n"},
        {mDirect, "ParamName: Direct mappable : 1\nMapped: Macro2\nMapped - NbMapping: 4\nMapped - Mappable:1\n"
                  "MappedMapped: NONE\n"},
        {mKnob, "ParamName: Knob mappable : 1\nMapped: Cutoff\nMapped - NbMapping: 1\nMapped - Mappable:0\n"},
        {Host::kCutoff, "ParamName: Cutoff mappable : 0\n"},
    };
    for (const Case& c : cases)
    {
        std::ostringstream out;
        mManager.DumpParamMapping(c.mId, out);
        EXPECT_EQ(out.str(), c.mExpected);
    }
}

} // namespace
} // namespace Corvane::VodizivUdo::Testing
