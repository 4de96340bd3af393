// The mapping manager over a table of parameters: slot records built from the descriptors, the
// arithmetic of amounts, curves and the clamp, mapping edits, stored mappings brought back, and
// the mapping configuration file.

#include "tests/macros/MappingConfigFolder.h"
#include "tests/macros/MappingTestHost.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/CException.h"
#include "basictools/xml_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Corvane::VodizivUdo::Testing
{
namespace
{
using Host = MappingTestHost;

struct Fixture : ::testing::Test
{
    Host mHost;
    ParamMappingMgr mManager{mHost};

    void SetUp() override
    {
        const ConfigFolder folder("<rootnode/>");
        mManager.Init(kInstrument, folder.Path());
        mManager.BuildSlot(0, kInstrument);
        mManager.ApplyMappingsToAllSlots();
    }
    void Map(int32_t inSlot, uint32_t inTarget, uint32_t inMacro = Host::kMacro)
    {
        mManager.SetMappedParameterModel(inMacro, int32_t(inTarget), inSlot - 1);
    }
    // The macro moved by the musician, as the controller hands it to the manager.
    void MoveMacro(float inValue, uint32_t inMacro = Host::kMacro)
    {
        mHost.Change(3, inMacro, inValue);
        mManager.UpdateMacroDrivenParams(inMacro);
    }
};

TEST_F(Fixture, SlotRecordHoldsTheMacroFamiliesWithTheirParameters)
{
    const SlotRecord& record = mManager.GetSlot(0);
    ASSERT_EQ(record.mMacroParams, (std::vector<int32_t>{int32_t(Host::kMacro), int32_t(Host::kSecondMacro)}));
    ASSERT_EQ(record.mFamilies.count("Macro1_Mapped"), 1u);
    const MappingFamily& family = record.mFamilies.at("Macro1_Mapped");
    ASSERT_EQ(family.mSlotParams.size(), size_t(kSlots));
    for (int32_t k = 1; k <= kSlots; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(family.mSlotParams[k - 1], int32_t(mHost.SlotParam("Mapped", k)));
        EXPECT_EQ(family.mSources[k - 1], int32_t(Host::kMacro));
        EXPECT_EQ(family.mAmounts[k - 1], int32_t(mHost.SlotParam("Amount", k)));
        EXPECT_EQ(family.mMinimums[k - 1], int32_t(mHost.SlotParam("Min", k)));
        const MacroEnvelope& curve = family.mCurves[k - 1];
        EXPECT_EQ(curve.mPointIndexParam, int32_t(mHost.Curve(k, "Points")));
        EXPECT_EQ(curve.mXParams.size(), size_t(kPoints));
        EXPECT_EQ(curve.mYParams.back(), int32_t(mHost.Curve(k, "Y3")));
    }
    EXPECT_EQ(family.mPointCount, uint64_t(kPoints));
}

// One mapping slot on a target: base + f(s) x (2a - 1), clamped to [0, 1].
TEST_F(Fixture, ModulationFollowsAmountCurveAndClamp)
{
    struct Case
    {
        const char* mWhat;
        uint32_t mTarget;
        float mBase, mAmount, mSource;
        // Curve: segments in use (of 2) and the points.
        int32_t mSegments;
        float mX[3], mY[3];
        float mExpected;
    };
    const Case cases[] = {
        {"A = 0 contributes nothing", Host::kCutoff, 0.3f, 0.5f, 0.9f, 1, {0, 1, 1}, {0, 1, 1}, 0.3f},
        {"A = 1 adds the source", Host::kCutoff, 0.2f, 1.0f, 0.5f, 1, {0, 1, 1}, {0, 1, 1}, 0.7f},
        {"A = 2a - 1 scales", Host::kCutoff, 0.2f, 0.75f, 0.8f, 1, {0, 1, 1}, {0, 1, 1}, 0.6f},
        {"a = 0 subtracts the curve", Host::kCutoff, 0.9f, 0.0f, 0.5f, 1, {0, 1, 1}, {0, 1, 1}, 0.4f},
        {"clamped at 1", Host::kCutoff, 0.8f, 1.0f, 0.5f, 1, {0, 1, 1}, {0, 1, 1}, 1.0f},
        {"clamped at 0", Host::kCutoff, 0.2f, 0.0f, 0.5f, 1, {0, 1, 1}, {0, 1, 1}, 0.0f},
        {"source 1 takes the last point", Host::kCutoff, 0.0f, 1.0f, 1.0f, 1, {0, 1, 1}, {0, 0.6f, 1}, 0.6f},
        {"bent curve, first segment", Host::kCutoff, 0.0f, 1.0f, 0.25f, 2, {0, 0.5f, 1}, {0, 0.8f, 1}, 0.4f},
        {"bent curve, second segment", Host::kCutoff, 0.0f, 1.0f, 0.75f, 2, {0, 0.5f, 1}, {0, 0.8f, 1}, 0.9f},
        {"a switch takes the segment's start", Host::kSwitch, 0.0f, 1.0f, 0.75f, 2, {0, 0.5f, 1}, {0, 0.3f, 1},
         0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Map(1, c.mTarget);
        mHost.Set(Host::kMacro, c.mSource);
        mHost.Set(mHost.SlotParam("Amount", 1), c.mAmount);
        mHost.Set(mHost.Curve(1, "Points"), float(c.mSegments) / float(kPoints));
        for (int32_t i = 0; i < kPoints; ++i)
        {
            mHost.Set(mHost.Curve(1, "X" + std::to_string(i + 1)), c.mX[i]);
            mHost.Set(mHost.Curve(1, "Y" + std::to_string(i + 1)), c.mY[i]);
        }
        mManager.ApplyModulation(2, int32_t(c.mTarget), c.mBase);
        EXPECT_NEAR(mHost.Float(c.mTarget), c.mExpected, 1e-5f);
        // Beside it: minimum = base, maximum = base + A (not clamped), the displays.
        EXPECT_NEAR(mHost.Float(mHost.SlotParam("Base", 1)), c.mBase, 1e-6f);
        EXPECT_NEAR(mHost.Float(mHost.SlotParam("Value", 1)), c.mExpected, 1e-5f);
        EXPECT_NEAR(mHost.Float(mHost.SlotParam("Min", 1)), c.mBase, 1e-6f);
        EXPECT_EQ(mManager.GetMappingCount(Host::kMacro), uint64_t(kSlots));
        Map(1, uint32_t(kNoMapping));
    }
}

TEST_F(Fixture, OneMacroMovesThreeTargetsEachByItsSlot)
{
    mHost.Set(Host::kCutoff, 0.0f);
    mHost.Set(Host::kLevel, 0.0f);
    mHost.Set(Host::kDetune, 0.0f);
    mHost.Set(Host::kMacro, 0.0f);
    Map(1, Host::kCutoff);
    Map(2, Host::kLevel);
    Map(3, Host::kDetune);
    // Cutoff: the whole range; Level: inverted range from 0.8; Detune: a bent curve.
    mHost.Change(3, mHost.SlotParam("Min", 2), 0.8f);
    mManager.UpdateMappingTargets(mHost.SlotParam("Min", 2), 3);
    mHost.Change(3, mHost.SlotParam("Max", 2), 0.2f);
    mManager.UpdateMappingTargets(mHost.SlotParam("Max", 2), 3);
    EXPECT_NEAR(mHost.Float(mHost.SlotParam("Amount", 2)), 0.2f, 1e-6f);   // (0.2 - 0.8) / 2 + 0.5
    mHost.Set(mHost.Curve(3, "Points"), 2.0f / 3.0f);
    mHost.Set(mHost.Curve(3, "X2"), 0.5f);
    mHost.Set(mHost.Curve(3, "Y2"), 0.1f);
    const struct
    {
        float mMacro, mCutoff, mLevel, mDetune;
    } steps[] = {{0.0f, 0.0f, 0.8f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.1f}, {1.0f, 1.0f, 0.2f, 1.0f},
                 {0.25f, 0.25f, 0.65f, 0.05f}};
    mHost.mGestures.clear();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.mMacro);
        MoveMacro(step.mMacro);
        EXPECT_NEAR(mHost.Float(Host::kCutoff), step.mCutoff, 1e-5f);
        EXPECT_NEAR(mHost.Float(Host::kLevel), step.mLevel, 1e-5f);
        EXPECT_NEAR(mHost.Float(Host::kDetune), step.mDetune, 1e-5f);
    }
    // The targets' values reach the host and the engine (origin 9), none as a gesture.
    const auto told = std::count(mHost.mWrites.begin(), mHost.mWrites.end(),
                                 std::pair<uint32_t, int32_t>(Host::kCutoff, ParamMappingMgr::kOriginTold));
    EXPECT_GE(told, 4);
    EXPECT_TRUE(mHost.mGestures.empty());
}

TEST_F(Fixture, AssigningKeepsTheTargetsWhereTheyAre)
{
    mHost.Set(Host::kCutoff, 0.6f);
    mHost.Set(Host::kLevel, 0.3f);
    Map(1, Host::kCutoff);
    // The first target places the macro where the straight slot gives its value back.
    EXPECT_NEAR(mHost.Float(Host::kMacro), 0.6f, 1e-6f);
    EXPECT_NEAR(mHost.Float(Host::kCutoff), 0.6f, 1e-6f);
    Map(2, Host::kLevel);
    // The second bends its curve through (macro, value) instead.
    EXPECT_NEAR(mHost.Float(Host::kMacro), 0.6f, 1e-6f);
    EXPECT_NEAR(mHost.Float(Host::kLevel), 0.3f, 1e-5f);
    EXPECT_NEAR(mHost.Float(mHost.Curve(2, "X2")), 0.6f, 1e-6f);
    EXPECT_NEAR(mHost.Float(mHost.Curve(2, "Y2")), 0.3f, 1e-6f);
    EXPECT_TRUE(mHost.IsListened(Host::kCutoff));
    EXPECT_EQ(mHost.Stored(mHost.SlotParam("Mapped", 1)), int32_t(Host::kCutoff));
}

TEST_F(Fixture, ATargetBelongsToOneMacroSlotAtMost)
{
    Map(2, Host::kCutoff);
    Map(1, Host::kCutoff, Host::kSecondMacro);
    EXPECT_EQ(mHost.Stored(mHost.SlotParam("Mapped", 2)), kNoMapping);
    EXPECT_EQ(mHost.Stored(mHost.SlotParam("Mapped", 1, "Macro2")), int32_t(Host::kCutoff));
    int32_t target = 0;
    EXPECT_FALSE(mManager.FindTargetAt(Host::kMacro, 1, target));
    EXPECT_TRUE(mManager.FindTargetAt(Host::kSecondMacro, 0, target));
    EXPECT_EQ(target, int32_t(Host::kCutoff));
    // Clearing a slot gives the target back its value without the slot's modulation.
    MoveMacro(1.0f, Host::kSecondMacro);
    const float before = mHost.Float(Host::kCutoff);
    Map(1, uint32_t(kNoMapping), Host::kSecondMacro);
    MoveMacro(0.0f, Host::kSecondMacro);
    EXPECT_FLOAT_EQ(mHost.Float(Host::kCutoff), before);
}

TEST_F(Fixture, ATargetEditedByHandKeepsItsModulationAndMovesItsBase)
{
    mHost.Set(Host::kCutoff, 0.0f);
    mHost.Set(Host::kMacro, 0.0f);
    Map(1, Host::kCutoff);
    mHost.Set(mHost.SlotParam("Amount", 1), 0.75f);   // A = 0.5
    MoveMacro(0.4f);
    EXPECT_NEAR(mHost.Float(Host::kCutoff), 0.2f, 1e-6f);
    // The musician sets the target to 0.9: its base becomes 0.7 and the macro still adds 0.2.
    mHost.Change(3, Host::kCutoff, 0.9f);
    EXPECT_NEAR(mManager.FindBaseValue(int32_t(Host::kCutoff)).value_or(-1.0f), 0.7f, 1e-6f);
    MoveMacro(0.0f);
    EXPECT_NEAR(mHost.Float(Host::kCutoff), 0.7f, 1e-6f);
}

TEST_F(Fixture, StoredMappingsComeBackAfterALoad)
{
    // A preset or a state brings the mapping-slot parameters (origin 8: the manager hears nothing).
    mHost.SetStored(mHost.SlotParam("Mapped", 1), int32_t(Host::kLevel));
    mHost.SetStored(mHost.SlotParam("Mapped", 2), 987654);   // no such parameter
    mHost.Set(mHost.SlotParam("Amount", 1), 1.0f);
    mHost.Set(Host::kMacro, 0.5f);
    mHost.Set(Host::kLevel, 0.8f);
    mManager.ReloadSlots();
    int32_t target = kNoMapping;
    ASSERT_TRUE(mManager.FindTargetAt(Host::kMacro, 0, target));
    EXPECT_EQ(target, int32_t(Host::kLevel));
    EXPECT_TRUE(mHost.IsListened(Host::kLevel));
    EXPECT_EQ(mHost.Stored(mHost.SlotParam("Mapped", 2)), kNoMapping);
    EXPECT_TRUE(mManager.ConsumeMappingChanged());
    // The loaded value is kept: the base is what the macro does not add.
    EXPECT_NEAR(mHost.Float(Host::kLevel), 0.8f, 1e-6f);
    EXPECT_NEAR(mManager.FindBaseValue(int32_t(Host::kLevel)).value_or(-1.0f), 0.3f, 1e-6f);
    MoveMacro(0.0f);
    EXPECT_NEAR(mHost.Float(Host::kLevel), 0.3f, 1e-6f);
}

TEST_F(Fixture, TheInstrumentsMacroRequestsReloadASlotAndRefuseAMacroItDoesNotHave)
{
    // A preset applied by the sound-design tools: its mapping reaches the parameters unheard.
    mHost.SetStored(mHost.SlotParam("Mapped", 1), int32_t(Host::kCutoff));
    mHost.Set(mHost.SlotParam("Amount", 1), 1.0f);
    EXPECT_FALSE(mHost.IsListened(Host::kCutoff));
    mManager.ReloadSlotMacros(0, 1, true);
    int32_t target = kNoMapping;
    ASSERT_TRUE(mManager.FindTargetAt(Host::kMacro, 0, target));
    EXPECT_EQ(target, int32_t(Host::kCutoff));
    EXPECT_TRUE(mHost.IsListened(Host::kCutoff));
    EXPECT_EQ(mManager.GetCurrentSlot(), 0u);
    EXPECT_FALSE(mManager.IsBusy());
    mManager.ReloadSlotMacros(5, 0, false);   // no such slot: nothing to reload
    // The slot has two macros: a third cannot be generated; without the hardware controller's
    // controls all of them keep what they map.
    EXPECT_FALSE(mManager.GenerateMacros(1, 2, true));
    EXPECT_TRUE(mManager.GenerateMacros(1, 0, false));
    ASSERT_TRUE(mManager.FindTargetAt(Host::kMacro, 0, target));
    EXPECT_EQ(target, int32_t(Host::kCutoff));
}

TEST_F(Fixture, ClearingASlotUnmapsTheTargetsInIt)
{
    Map(1, Host::kCutoff);
    mManager.ClearSlot(0, false);
    EXPECT_FALSE(mHost.IsListened(Host::kCutoff));
    EXPECT_TRUE(mManager.GetSlot(0).mFamilies.empty());
}

// --- The configuration file ------------------------------------------------------------------

struct ConfigCase
{
    const char* mWhat;
    const char* mXml;
    bool mLoaded;
    std::vector<std::string> mFamilies;
};

class MappingConfigTest : public ::testing::TestWithParam<ConfigCase>
{
};

TEST_P(MappingConfigTest, FamiliesOfTheFile)
{
    const ConfigCase& c = GetParam();
    Host host;
    ParamMappingMgr manager(host);
    xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(c.mXml, false);
    const auto* root = document->first_node("rootnode");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(manager.LoadMappedParams(*root, std::string(), 0), c.mLoaded);
    std::vector<std::string> names;
    for (const MappedParam& family : manager.GetDefinitions())
        names.push_back(family.mName);
    EXPECT_EQ(names, c.mFamilies);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, MappingConfigTest,
    ::testing::Values(
        ConfigCase{"nested blocks chain their prefixes",
                   "<rootnode><block name=\"A\" nbblock=\"1\"><block name=\"B\" nbblock=\"2\">"
                   "<param name=\"p\" dest_slot=\"current\"><dest name=\"x\"/></param></block></block>"
                   "<block name=\"Z\" nbblock=\"0\"><param name=\"q\" dest_slot=\"0\"><dest name=\"x\"/></param>"
                   "</block></rootnode>",
                   true, {"A_B1_p", "A_B2_p"}},
        ConfigCase{"an empty name takes the block's",
                   "<rootnode><block name=\"Knob\" nbblock=\"2\"><param name=\"\" dest_slot=\"any\">"
                   "<dest name=\"x\"/></param></block></rootnode>",
                   true, {"Knob1", "Knob2"}},
        // A family that fails to read leaves nothing behind; those before it stay.
        ConfigCase{"a param with two kinds of children",
                   "<rootnode><param name=\"ok\" dest_slot=\"0\"><dest name=\"x\"/></param>"
                   "<param name=\"bad\" dest_slot=\"0\"><dest name=\"x\"/><slot id=\"0\"/></param></rootnode>",
                   false, {"ok"}},
        ConfigCase{"a slot without destination",
                   "<rootnode><param name=\"ok\" dest_slot=\"0\"><dest name=\"x\"/></param>"
                   "<param name=\"bad\" dest_slot=\"0\"><slot id=\"1\"><dest name=\"y\"/></slot><slot id=\"0\"/>"
                   "</param></rootnode>",
                   false, {"ok"}},
        ConfigCase{"an instrument page of an unknown instrument",
                   "<rootnode><param name=\"ok\" dest_slot=\"0\"><dest name=\"x\"/></param>"
                   "<param name=\"bad\" dest_slot=\"0\"><instrument name=\"Brandel V\"><dest name=\"y\"/></instrument>"
                   "<instrument name=\"Nothing V\"><dest name=\"y\"/></instrument></param></rootnode>",
                   false, {"ok"}}),
    [](const auto& inInfo) { return "Case" + std::to_string(inInfo.index); });

// Assign mode: a touched parameter becomes a destination of the edited macro, in the first of the
// free slots after its last used one, and assign mode ends with the press.
TEST_F(Fixture, ATouchedParameterBecomesADestinationOfTheEditedMacro)
{
    const uint32_t mode = mHost.Id("MapAssignModeOn");
    const uint32_t edited = mHost.Id("Macro Edited");
    struct Case
    {
        const char* mWhat;
        float mEdited;                       // "Macro Edited": 0 Macro 1, 1 Macro 2
        std::vector<uint32_t> mBefore;       // the macro's slots, kNoMapping for a free one
        uint32_t mTouched;
        bool mAssigned;
        int32_t mSlot;                       // where it lands (from 1)
    };
    const uint32_t none = uint32_t(kNoMapping);
    const Case cases[] = {
        {"into the first slot of an empty macro", 0.0f, {}, Host::kCutoff, true, 1},
        {"after the last used slot, not into a gap", 0.0f, {Host::kLevel, none, Host::kDetune}, Host::kCutoff, true, 4},
        {"the other macro when it is edited", 1.0f, {}, Host::kCutoff, true, 1},
        {"not twice into the same macro", 0.0f, {Host::kCutoff}, Host::kCutoff, false, 0},
        {"not into a macro whose last slot is used", 0.0f, {none, none, none, Host::kLevel}, Host::kCutoff, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        for (uint32_t macro : {Host::kMacro, Host::kSecondMacro})
            for (int32_t k = 1; k <= kSlots; ++k)
                Map(k, none, macro);
        for (size_t k = 0; k < c.mBefore.size(); ++k)
            Map(int32_t(k + 1), c.mBefore[k]);
        mHost.Change(11, edited, c.mEdited);
        mManager.SetAssignMode(true);
        ASSERT_TRUE(mManager.IsAssignModeOn());
        EXPECT_EQ(mManager.AssignParamToMacro(c.mTouched), c.mAssigned);
        EXPECT_FALSE(mManager.IsAssignModeOn());
        EXPECT_EQ(mHost.Float(mode), 0.0f);
        const char* macro = c.mEdited > 0.5f ? "Macro2" : "Macro1";
        if (c.mAssigned)
            EXPECT_EQ(mHost.Stored(mHost.SlotParam("Mapped", c.mSlot, macro)), int32_t(c.mTouched));
    }

    // A destination the macro drives already, or the one just assigned, is published as the
    // parameter being worked on when the panel refreshes (the end of assign mode clears it);
    // no parameter at all changes nothing.
    const uint32_t published = mHost.Id("CurrentMapAssignTargetParamId");
    struct Panel : MacroContentPanelHooks
    {
        explicit Panel(const Host& inHost, uint32_t inPublished) : mHost(inHost), mPublished(inPublished) {}
        void OnMappingsChanged() override { mSeen.push_back(mHost.Float(mPublished)); }
        const Host& mHost;
        uint32_t mPublished;
        std::vector<float> mSeen;
    } panel(mHost, published);
    mManager.SetPanelHooks(&panel);
    for (int32_t k = 1; k <= kSlots; ++k)
        Map(k, none);
    mHost.Change(11, edited, 0.0f);
    Map(1, Host::kLevel);
    for (const uint32_t touched : {Host::kLevel, Host::kCutoff})
    {
        SCOPED_TRACE(touched);
        panel.mSeen.clear();
        EXPECT_EQ(mManager.AssignParamToMacro(touched), touched == Host::kCutoff);
        EXPECT_NE(std::find(panel.mSeen.begin(), panel.mSeen.end(), float(touched)), panel.mSeen.end());
    }
    mHost.Set(published, -1.0f);
    EXPECT_FALSE(mManager.AssignParamToMacro(uint32_t(kNoMapping)));
    EXPECT_EQ(mHost.Float(published), -1.0f);
    EXPECT_EQ(mHost.Stored(mHost.SlotParam("Mapped", 3)), -1);
    mManager.SetPanelHooks(nullptr);
}

// Entering assign mode leaves MIDI learn and marks what the edited macro drives for the widgets;
// leaving it clears the marks.
TEST_F(Fixture, AssignModeLeavesMidiLearnAndMarksTheMacrosDestinations)
{
    Map(1, Host::kCutoff);
    Map(2, Host::kLevel, Host::kSecondMacro);
    mHost.Set(mHost.Id("MIDI Assign"), 1.0f);
    mHost.mMarks.clear();
    mManager.SetAssignMode(true);
    EXPECT_EQ(mHost.Float(mHost.Id("MIDI Assign")), 0.0f);
    using Marks = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(mHost.mMarks, (Marks{{kNoMapping, 0}, {int32_t(Host::kCutoff), 1}}));
    mHost.mMarks.clear();
    mManager.SetAssignMode(false);
    EXPECT_EQ(mHost.mMarks, (Marks{{kNoMapping, 0}}));

    // Learning MIDI controllers ends assign mode; the panel's toolbar hears of every change of it.
    struct Panel : MacroContentPanelHooks
    {
        void OnMappingsChanged() override {}
        void UpdateToolbarEnablement() override { ++mToolbarUpdates; }
        int mToolbarUpdates = 0;
    } panel;
    mManager.SetPanelHooks(&panel);
    mManager.SetAssignMode(true);
    mHost.Change(3, mHost.Id("MIDI Assign"), 1.0f);
    EXPECT_FALSE(mManager.IsAssignModeOn());
    EXPECT_TRUE(mManager.IsMidiAssignOn());
    mHost.Change(3, mHost.Id("MIDI Assign"), 0.0f);
    EXPECT_FALSE(mManager.IsMidiAssignOn());
    EXPECT_EQ(panel.mToolbarUpdates, 2);
    mManager.SetPanelHooks(nullptr);

    // Another macro chosen by a gesture publishes no destination any more.
    const uint32_t published = mHost.Id("CurrentMapAssignTargetParamId");
    mManager.SetCurrentAssignTarget(int32_t(Host::kCutoff));
    mManager.SelectEditedMacro(1);
    EXPECT_FLOAT_EQ(mHost.Float(published), -1.0f);
}

// The target being edited: a macro has none of its own (its destinations are marked one by
// one), a stepped first destination is told apart, and a change of assign mode publishes none.
TEST_F(Fixture, AMacroIsNoTargetOfItsOwnAndItsSteppedDestinationIsToldApart)
{
    const uint32_t published = mHost.Id("CurrentMapAssignTargetParamId");
    struct Case
    {
        const char* mWhat;
        uint32_t mFirst;
        bool mStepped;
    };
    const Case cases[] = {
        {"a continuous destination", Host::kCutoff, false},
        {"a switch", Host::kSwitch, true},
        {"none", uint32_t(kNoMapping), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Map(1, c.mFirst);
        mManager.SetCurrentAssignTarget(int32_t(Host::kLevel));
        EXPECT_EQ(mHost.Float(published), float(Host::kLevel));
        EXPECT_EQ(mManager.UpdateCurrentAssignTarget(Host::kMacro, false), kNoMapping);
        EXPECT_EQ(mHost.Float(published), float(Host::kLevel));
        EXPECT_EQ(mManager.UpdateCurrentAssignTarget(Host::kMacro, true), kNoMapping);
        EXPECT_EQ(mHost.Float(published), -1.0f);
        EXPECT_EQ(mManager.MapsToSteppedParam(Host::kMacro), c.mStepped);
        // A destination of a macro is no mapping source; without one, slot 0 counts as plain.
        EXPECT_TRUE(mManager.HasPlainTarget(Host::kMacro));
    }
    EXPECT_FALSE(mManager.HasPlainTarget(Host::kCutoff));
    mManager.SetCurrentAssignTarget(int32_t(Host::kLevel));
    mManager.SetAssignMode(true);
    EXPECT_EQ(mHost.Float(published), -1.0f);
    EXPECT_EQ(mManager.GetCurrentAssignTarget(), kNoMapping);
}

// What the macro families hold, for the controller's questions: the edited macro's family, and
// whether any macro drives a parameter, or an internal one (its id has bit 31 set).
TEST_F(Fixture, MacroFamilyQueriesFollowTheEditedMacroAndTheStoredTargets)
{
    EXPECT_FALSE(mManager.AnyMacroSlotMapped());
    EXPECT_FALSE(mManager.AnyMacroSlotMappedToInternal());
    Map(2, Host::kLevel, Host::kSecondMacro);
    EXPECT_TRUE(mManager.AnyMacroSlotMapped());
    EXPECT_FALSE(mManager.AnyMacroSlotMappedToInternal());
    // "Macro Edited" of two macros: 0 selects Macro 1, 0.99 and 1 select Macro 2.
    const std::pair<float, int32_t> cases[] = {{0.0f, kNoMapping}, {0.99f, int32_t(Host::kLevel)}, {1.0f, int32_t(Host::kLevel)}};
    for (const auto& [edited, second] : cases)
    {
        SCOPED_TRACE(edited);
        mHost.Change(11, mHost.Id("Macro Edited"), edited);
        MappingFamily family;
        ASSERT_TRUE(mManager.CopySelectedMacroFamily(family));
        ASSERT_EQ(family.mTargets.size(), size_t(kSlots));
        EXPECT_EQ(family.mTargets[1], second);
        MappingFamily ofEditedSlot;
        ASSERT_TRUE(mManager.CopySelectedMacroFamilyOfEditedSlot(ofEditedSlot));
        EXPECT_EQ(ofEditedSlot.mTargets, family.mTargets);
    }
    mHost.SetStored(mHost.SlotParam("Mapped", 3), int32_t(0x80000002u));
    EXPECT_TRUE(mManager.AnyMacroSlotMappedToInternal());
    // The controller asks them through the manager's interface.
    const IParamMappingManager& asked = mManager;
    EXPECT_TRUE(asked.HasMacroWithAssignedTarget());
    EXPECT_TRUE(asked.HasMacroWithSpecialTarget());

    std::vector<int32_t> handled;
    EXPECT_FALSE(ParamMappingMgr::AddUniqueId(handled, 7));
    EXPECT_TRUE(ParamMappingMgr::AddUniqueId(handled, 7));
    EXPECT_FALSE(ParamMappingMgr::AddUniqueId(handled, 8));
    EXPECT_EQ(handled, (std::vector<int32_t>{7, 8}));
}

// A destination's selector as the manager sees it: what it was told, in order.
struct RecordingSelector : IParamSelectorLabel
{
    explicit RecordingSelector(int32_t inIndex) : mIndex(inIndex) {}
    void ShowTarget(const SelectorTarget& inTarget) override { mShown.push_back(inTarget); }
    void ShowAssignMode(bool inOn) override { mAssignMode.push_back(inOn); }
    void EnableClick() override { ++mClicksEnabled; }
    int32_t GetMappingIndex() const override { return mIndex; }
    int32_t mIndex;
    std::vector<SelectorTarget> mShown;
    std::vector<bool> mAssignMode;
    int mClicksEnabled = 0;
};

// The manager tells each selector of a macro its own slot's target (its text, that it has one,
// its steps), every selector assign mode, and that it takes clicks again after a load.
TEST_F(Fixture, SelectorsAreToldTheirTargetAssignModeAndTheEndOfALoad)
{
    RecordingSelector first(0);
    RecordingSelector second(1);
    mManager.RecordParamSelector(Host::kMacro, &first);
    mManager.RecordParamSelector(Host::kMacro, &second);
    struct Case
    {
        int32_t mTarget;
        bool mDefined;
        int32_t mSteps;
    };
    for (const Case& step : {Case{int32_t(Host::kSwitch), true, 2}, Case{int32_t(Host::kCutoff), true, 0},
                             Case{kNoMapping, false, 0}})
    {
        mManager.SetMappedParameterModel(Host::kMacro, step.mTarget, 0);
        ASSERT_FALSE(first.mShown.empty());
        const SelectorTarget& shown = first.mShown.back();
        EXPECT_EQ(shown.mDefined, step.mDefined) << step.mTarget;
        EXPECT_EQ(shown.mSteps, step.mSteps) << step.mTarget;
        // Whether the macro drives anything is told only while the slot shows none of its own.
        EXPECT_EQ(shown.mMacroDefined, step.mDefined ? std::nullopt : std::optional<bool>(false));
        EXPECT_FALSE(shown.mBipolar);
        EXPECT_EQ(shown.mText, step.mDefined ? mManager.GetParamMappingLabel(step.mTarget, false) : std::string());
    }
    EXPECT_TRUE(second.mShown.empty());

    mManager.SetAssignMode(true);
    mManager.SetAssignMode(false);
    EXPECT_EQ(first.mAssignMode, (std::vector<bool>{true, false}));
    EXPECT_EQ(second.mAssignMode, (std::vector<bool>{true, false}));

    mManager.ReloadSlots();
    EXPECT_EQ(first.mClicksEnabled, 1);
    EXPECT_EQ(second.mClicksEnabled, 1);
    mManager.RemoveParamSelector(&first);
    mManager.RemoveParamSelector(&second);
}

// A macro's name is the text of its name parameter up to the first zero byte; without one the
// macro shows its parameter's name. A preset's or a state's names come with its values.
TEST_F(Fixture, AMacroIsCalledByItsNameParameter)
{
    const uint32_t name = mHost.Id("Macro1_Name");
    EXPECT_EQ(mManager.GetMacroDisplayName(0), "Macro1");
    mHost.SetName(name, "Brightness");
    mManager.FollowParamInSelector(name);
    EXPECT_EQ(mManager.GetMacroDisplayName(0), "Brightness");
    EXPECT_EQ(mManager.GetMacroDisplayName(1), "Macro2");
    mHost.SetName(mHost.Id("Macro2_Name"), "Air");
    mHost.SetName(name, "");
    mManager.ReloadSlots();
    EXPECT_EQ(mManager.GetMacroDisplayName(0), "Macro1");
    EXPECT_EQ(mManager.GetMacroDisplayName(1), "Air");
}

TEST(MappingConfig, FileGivesFamiliesThenOneFamilyPerMacro)
{
    Host host;
    {
        const ConfigFolder folder("<rootnode><param name=\"Direct\" dest_slot=\"current\">"
                                  "<dest name=\"Cutoff\" min=\"0.2\"/></param></rootnode>");
        ParamMappingMgr manager(host);
        manager.Init(kInstrument, folder.Path());
        std::vector<std::string> names;
        for (const MappedParam& family : manager.GetDefinitions())
            names.push_back(family.mName + ":" + std::to_string(family.mMacroIndex) + ":" +
                            std::to_string(family.mDestSlot));
        EXPECT_EQ(names, (std::vector<std::string>{"Direct:0:-1", "Macro1_Mapped:0:-2", "Macro2_Mapped:1:-2"}));
        EXPECT_EQ(manager.GetDefinitions()[0].mPages.at(0).at(0).mEnvelope.mMin, "0.2");
    }
    // No file: no family at all, not even the macros'; a file without "rootnode" stops the start.
    ParamMappingMgr without(host);
    EXPECT_TRUE(without.Init(kInstrument, "/nonexistent-folder"));
    EXPECT_TRUE(without.GetDefinitions().empty());
    const ConfigFolder folder("<other/>");
    ParamMappingMgr broken(host);
    EXPECT_THROW(broken.Init(kInstrument, folder.Path()), CException);
}

} // namespace
} // namespace Corvane::VodizivUdo::Testing
