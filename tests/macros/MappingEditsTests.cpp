// Mapping edits over a table of parameters with a knob of one mapping slot beside the macros: a
// parameter assigned to the knob being edited, mappings made by names, an older preset's macro
// ranges repaired, the host's titles of the sources following their targets, and the link rules.

#include "tests/macros/MappingConfigFolder.h"
#include "tests/macros/MappingTestHost.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace Corvane::VodizivUdo::Testing
{
namespace
{
using Host = MappingTestHost;

struct EditsFixture : ::testing::Test
{
    Host mHost{true};
    ParamMappingMgr mManager{mHost};
    uint32_t mKnob = mHost.Id("Knob");

    void SetUp() override
    {
        const ConfigFolder folder(Host::kKnobConfig);
        mManager.Init(kInstrument, folder.Path());
        mManager.BuildSlot(0, kInstrument);
        mManager.ApplyMappingsToAllSlots();
    }
    int32_t TargetOf(uint32_t inSource, size_t inIndex = 0) const
    {
        int32_t target = kNoMapping;
        mManager.FindTargetAt(inSource, inIndex, target);
        return target;
    }
    float Published() const { return mHost.Float(mHost.Id("CurrentMapAssignTargetParamId")); }
};

// The knob being assigned takes the parameter touched next into its one slot; the target is
// published and the knob stays the one being assigned. A macro driving the knob keeps the new
// target where it was. The knob's title in the host follows its target.
TEST_F(EditsFixture, TheControlBeingAssignedTakesTheParameterAndItsName)
{
    mManager.AssignToMapAssignTarget(int32_t(Host::kLevel));   // no control being assigned: nothing
    EXPECT_EQ(TargetOf(mKnob), kNoMapping);

    ASSERT_EQ(mManager.UpdateCurrentAssignTarget(mKnob, false), int32_t(mKnob));
    mHost.Set(Host::kLevel, 0.3f);
    mManager.AssignToMapAssignTarget(int32_t(Host::kLevel));
    EXPECT_EQ(TargetOf(mKnob), int32_t(Host::kLevel));
    EXPECT_FLOAT_EQ(Published(), float(Host::kLevel));
    EXPECT_EQ(mManager.GetCurrentAssignTarget(), int32_t(mKnob));
    EXPECT_EQ(mHost.mTitles[mKnob], "Level");
    EXPECT_TRUE(mHost.IsListened(Host::kLevel));

    // Macro 1 drives the knob; the knob moves on to Cutoff, which keeps its value.
    mManager.SetMappedParameterModel(Host::kMacro, int32_t(mKnob), 0);
    mHost.Set(Host::kCutoff, 0.65f);
    mManager.AssignToMapAssignTarget(int32_t(Host::kCutoff));
    EXPECT_EQ(TargetOf(mKnob), int32_t(Host::kCutoff));
    EXPECT_NEAR(mHost.Float(Host::kCutoff), 0.65f, 1e-6f);
    EXPECT_EQ(mHost.mTitles[mKnob], "Cutoff");

    // Freed, the knob shows its own name again; a macro has no single target to be named after.
    mManager.AssignToMapAssignTarget(kNoMapping);
    EXPECT_EQ(TargetOf(mKnob), kNoMapping);
    EXPECT_EQ(mHost.mTitles[mKnob], "");
    EXPECT_FLOAT_EQ(Published(), -1.0f);
    EXPECT_EQ(mHost.mTitles[Host::kMacro], "");
}

// A control moving its target applies the instrument's links of that target: the linked
// parameter takes its value while it holds the awaited one, and the second pair follows only then.
TEST_F(EditsFixture, AControlMovingItsTargetAppliesTheTargetsLinks)
{
    mManager.SetMappedParameterModel(mKnob, int32_t(Host::kCutoff), 0);
    auto move = [&](float inValue) {
        mHost.Change(3, mKnob, inValue);
        mManager.UpdateMacroDrivenParamsFromSource(mKnob, 3);
    };
    mHost.Set(Host::kSwitch, 0.0f);
    mHost.Set(Host::kLevel, 0.2f);
    move(0.7f);
    EXPECT_NEAR(mHost.Float(Host::kCutoff), 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(mHost.Float(Host::kSwitch), 1.0f);
    EXPECT_FLOAT_EQ(mHost.Float(Host::kLevel), 0.9f);
    // Switched on already: the link waits for 0, so nothing of it applies.
    mHost.Set(Host::kLevel, 0.5f);
    move(0.4f);
    EXPECT_FLOAT_EQ(mHost.Float(Host::kLevel), 0.5f);
    // A link whose first parameter does not exist applies nothing.
    mManager.SetMappedParameterModel(mKnob, int32_t(Host::kDetune), 0);
    move(0.3f);
    EXPECT_NEAR(mHost.Float(Host::kDetune), 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(mHost.Float(Host::kLevel), 0.5f);
}

// A load gives the direct control its default destination, the alternative the instrument's
// parameters choose; once the musician changed the direct mappings, loads keep them.
TEST_F(EditsFixture, ALoadGivesTheDirectControlTheDestinationItsConditionsChoose)
{
    const uint32_t direct = mHost.Id("Direct");
    // The start-up's load: Switch stands at 0.5, its second step.
    EXPECT_EQ(TargetOf(direct), int32_t(Host::kLevel));
    mHost.Set(Host::kSwitch, 0.0f);
    mManager.ReloadSlots();
    EXPECT_EQ(TargetOf(direct), int32_t(Host::kCutoff));
    mHost.Set(Host::kSwitch, 1.0f);
    mManager.ReloadSlots();
    EXPECT_EQ(TargetOf(direct), int32_t(Host::kLevel));
    EXPECT_TRUE(mHost.IsListened(Host::kLevel));
    // Moving the control moves its target directly.
    mHost.Change(3, direct, 0.35f);
    mManager.UpdateMacroDrivenParamsFromSource(direct, 3);
    EXPECT_NEAR(mHost.Float(Host::kLevel), 0.35f, 1e-6f);

    EXPECT_TRUE(mManager.MapByNames("Direct", "Detune", -1, 0));
    EXPECT_FLOAT_EQ(mHost.Float(mHost.Id("HardwareMappingChanged")), 1.0f);
    mHost.Set(Host::kSwitch, 0.0f);
    mManager.ReloadSlots();
    EXPECT_EQ(TargetOf(direct), int32_t(Host::kDetune));
    EXPECT_EQ(mManager.GetSlot(0).mFamilies.at("__Mapped__").mExtraTargetNames, std::set<std::string>{"Detune"});
    // The control's menu offers it from now on, after the family's own destination.
    std::vector<int32_t> offered;
    for (const ParamMappingMgr::MappingCandidate& candidate : mManager.ListMappingCandidates(direct))
        offered.push_back(candidate.mId);
    EXPECT_EQ(offered, (std::vector<int32_t>{int32_t(Host::kCutoff), int32_t(Host::kDetune)}));
    mHost.Set(mHost.Id("HardwareMappingChanged"), 0.0f);
    mManager.ReloadSlots();
    EXPECT_EQ(TargetOf(direct), int32_t(Host::kCutoff));
}

// A load gives the hardware knob its default destination, or the one the connected
// controller's layout names, and the knob the value of what it drives.
TEST_F(EditsFixture, ALoadGivesTheHardwareKnobTheDestinationOfTheControllersLayout)
{
    const uint32_t knob = mHost.Id("HwKnob");
    EXPECT_EQ(TargetOf(knob), int32_t(Host::kCutoff));
    mHost.Set(mHost.Id("MIDI Controller"), 1.0f);
    mManager.ReloadSlots();
    EXPECT_EQ(TargetOf(knob), int32_t(Host::kDetune));
    EXPECT_EQ(mHost.Stored(mHost.Id("__HW_Mapped__1")), int32_t(Host::kDetune));
    // The knob shows the value of what it drives.
    mHost.Set(Host::kDetune, 0.15f);
    mManager.ReloadSlots();
    EXPECT_FLOAT_EQ(mHost.Float(knob), 0.15f);
    // Changed by the musician: the load keeps it.
    mManager.SetMappedParameterModel(knob, int32_t(Host::kLevel), 0);
    mHost.Set(mHost.Id("HardwareMappingChanged"), 1.0f);
    mManager.ReloadSlots();
    EXPECT_EQ(TargetOf(knob), int32_t(Host::kLevel));
}

// Which alternative of a destination the parameters choose.
TEST_F(EditsFixture, TheParametersChooseADestinationsAlternative)
{
    auto condition = [](const char* inIf, const char* inParam) {
        MappingCondition c;
        c.mIfParam = inIf;
        c.mParam = inParam;
        return c;
    };
    struct Case
    {
        const char* mWhat;
        MappingCondition mCondition;
        float mSwitch, mLevel;
        const char* mChosen;
    };
    MappingCondition discrete = condition("Switch", "A");
    discrete.mDiscreteValue = 1.0f;
    MappingCondition greater = condition("Level", "B");
    greater.mGreaterThan = 0.5f;
    MappingCondition narrowed = greater;
    narrowed.mAndIf = "Switch";
    narrowed.mAndNotDiscreteValue = 1.0f;
    MappingCondition orElse = discrete;
    orElse.mElseParam = "E";
    MappingCondition unknown = condition("Nothing", "U");
    unknown.mValue = 0.0f;
    const Case cases[] = {
        {"always", condition("1", "One"), 0.0f, 0.0f, "One"},
        {"discrete value met", discrete, 1.0f, 0.0f, "A"},
        {"discrete value missed", discrete, 0.0f, 0.0f, "Cutoff"},
        {"at the threshold", greater, 0.0f, 0.5f, "B"},
        {"below the threshold", greater, 0.0f, 0.4f, "Cutoff"},
        {"narrowed by a second parameter", narrowed, 1.0f, 0.9f, "Cutoff"},
        {"the second parameter agrees", narrowed, 0.0f, 0.9f, "B"},
        {"missed with an else", orElse, 0.0f, 0.0f, "E"},
        {"an unknown parameter", unknown, 0.0f, 0.0f, "Cutoff"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        mHost.Set(Host::kSwitch, c.mSwitch);
        mHost.Set(Host::kLevel, c.mLevel);
        MappingDest dest;
        dest.mName = "Cutoff";
        dest.mConditions = {c.mCondition, condition("1", "Fallback")};
        const std::string expected = std::string(c.mChosen) == "Cutoff" ? "Fallback" : c.mChosen;
        EXPECT_EQ(mManager.SelectDestinationVariant(dest, 0).mName, expected);
        dest.mConditions.pop_back();
        EXPECT_EQ(mManager.SelectDestinationVariant(dest, 0).mName, c.mChosen);
    }
}

// What a mapping calls a parameter: the instrument's display rule while it holds, a macro's
// name, and for a control of one slot the name of what it drives.
TEST_F(EditsFixture, AMappingCallsAParameterByItsRulesAndAControlByWhatItDrives)
{
    mHost.Set(Host::kSwitch, 0.0f);
    EXPECT_EQ(mManager.GetParamMappingLabel(int32_t(Host::kLevel)), "Loudness");
    mHost.Set(Host::kSwitch, 1.0f);
    EXPECT_EQ(mManager.GetParamMappingLabel(int32_t(Host::kLevel)), "Level");
    mHost.SetName(mHost.Id("Macro1_Name"), "Brightness");
    mManager.FollowParamInSelector(mHost.Id("Macro1_Name"));
    EXPECT_EQ(mManager.GetParamMappingLabel(int32_t(Host::kMacro)), "Brightness");
    EXPECT_EQ(mManager.GetParamMappingLabel(int32_t(mKnob)), "");
    mManager.SetMappedParameterModel(mKnob, int32_t(Host::kMacro), 0);
    EXPECT_EQ(mManager.GetParamMappingLabel(int32_t(mKnob)), "Brightness");
    EXPECT_EQ(mHost.mTitles[mKnob], "Brightness");
}

// A family's prefix of the part a target lies in comes with what the editor shows of it, apart
// from the name, for a selector or a menu that shows prefixes; a mapping control declared for a
// part is offered under that part; a parameter the instrument names bipolar is shown so.
TEST(MappingPrefixes, TheFamilysPartPrefixAndAControlsPartGoWithWhatIsOffered)
{
    std::string config = Host::kKnobConfig;
    const std::string knob = "<param name=\"Knob_Mapped\" dest_slot=\"current\"><dest name=\"Cutoff\"/>";
    ASSERT_NE(config.find(knob), std::string::npos);
    config.replace(config.find(knob), knob.size(),
                   "<param name=\"Knob_Mapped\" dest_slot=\"current\" prefix_slot0=\"Synth \"><dest name=\"Cutoff\"/>"
                   "<dest name=\"Direct\"/><bipolar name=\"Detune\"/>");
    Host host(true);
    ParamMappingMgr manager(host);
    const ConfigFolder folder(config);
    manager.Init(kInstrument, folder.Path());
    manager.BuildSlot(0, kInstrument);
    manager.ApplyMappingsToAllSlots();
    const uint32_t control = host.Id("Knob");
    // The direct control, declared for part 1, drives Level after the load.
    const_cast<ParamDescriptor*>(host.GetDescriptor(host.Id("Direct")))->mMappedSlot = 1;

    struct Offered
    {
        int32_t mId;
        int32_t mPart;
        std::string mPrefix;
        std::string mLabel;
        bool operator==(const Offered& inOther) const
        {
            return std::tie(mId, mPart, mPrefix, mLabel) == std::tie(inOther.mId, inOther.mPart, inOther.mPrefix, inOther.mLabel);
        }
    };
    std::vector<Offered> offered;
    for (const ParamMappingMgr::MappingCandidate& candidate : manager.ListMappingCandidates(control))
        offered.push_back({candidate.mId, candidate.mPart, candidate.mPrefix, candidate.mLabel});
    const std::vector<Offered> expected = {{int32_t(Host::kCutoff), 0, "Synth ", "Cutoff"},
                                           {int32_t(host.Id("Direct")), 1, "Synth ", "Level"}};
    EXPECT_EQ(offered, expected);

    // Macro 1 drives the knob, the knob Cutoff: the macro's selector is told the knob's prefix.
    manager.SetMappedParameterModel(control, int32_t(Host::kCutoff), 0);
    manager.SetMappedParameterModel(Host::kMacro, int32_t(control), 0);
    const SelectorTarget shown = manager.DescribeSelectorTarget(int32_t(Host::kMacro), int32_t(control));
    EXPECT_EQ(shown.mPrefix, "Synth ");
    EXPECT_EQ(shown.mText, "Cutoff");
    EXPECT_EQ(manager.GetParamMappingLabel(int32_t(control)), "Synth Cutoff");
    EXPECT_EQ(manager.GetParamMappingLabel(int32_t(control), false), "Cutoff");
    // The instrument names Detune bipolar: its selectors draw it from the centre.
    EXPECT_FALSE(shown.mBipolar);
    EXPECT_TRUE(manager.DescribeSelectorTarget(int32_t(Host::kMacro), int32_t(Host::kDetune)).mBipolar);
}

// A mapping the musician picks or clears in a menu marks the edited preset modified, whether or
// not its slot parameter's write does.
TEST_F(EditsFixture, AMappingPickedInAMenuMarksThePresetModified)
{
    for (const int32_t target : {int32_t(Host::kLevel), kNoMapping})
    {
        const int before = mHost.mPresetModified;
        mManager.SetMappedParameterModelAndNotify(Host::kMacro, target, 0);
        EXPECT_EQ(TargetOf(Host::kMacro), target);
        EXPECT_EQ(mHost.mPresetModified, before + 1);
    }
}

TEST_F(EditsFixture, MappingByNames)
{
    mHost.Set(Host::kCutoff, 0.4f);
    mManager.SetMappedParameterModel(mKnob, int32_t(Host::kCutoff), 0);
    mManager.SetAssignMode(true);
    struct Case
    {
        const char* mSource;
        const char* mTarget;
        int32_t mIndex, mDepth;
        bool mFound;
        uint32_t mChecked;     // the source whose slot is looked at
        size_t mSlot;
        int32_t mExpected;     // its target afterwards
    };
    const int32_t knob = int32_t(mKnob);
    const Case cases[] = {
        {"Macro1", "Level", 1, 0, true, Host::kMacro, 1, int32_t(Host::kLevel)},
        // A source of one slot takes -1 for its slot.
        {"Knob", "Detune", -1, 0, true, mKnob, 0, int32_t(Host::kDetune)},
        {"Knob", "Cutoff", -1, 0, true, mKnob, 0, int32_t(Host::kCutoff)},
        // A target that is a source itself stands for its own target as deep as asked.
        {"Macro1", "Knob", 0, 1, true, Host::kMacro, 0, int32_t(Host::kCutoff)},
        {"Macro1", "Knob", 2, 0, true, Host::kMacro, 2, knob},
        // An unknown target clears the slot; an unknown source or a plain parameter maps nothing.
        {"Macro1", "Nothing", 1, 0, false, Host::kMacro, 1, kNoMapping},
        {"Nothing", "Level", 1, 0, false, Host::kMacro, 2, knob},
        {"Cutoff", "Level", 0, 0, false, Host::kMacro, 0, int32_t(Host::kCutoff)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mSource) + " -> " + c.mTarget);
        const int modified = mHost.mPresetModified;
        EXPECT_EQ(mManager.MapByNames(c.mSource, c.mTarget, c.mIndex, c.mDepth), c.mFound);
        EXPECT_EQ(TargetOf(c.mChecked, c.mSlot), c.mExpected);
        // Any source found is a change of the edited preset.
        EXPECT_EQ(mHost.mPresetModified - modified, std::string(c.mSource) == "Nothing" ||
                                                            std::string(c.mSource) == "Cutoff"
                                                        ? 0
                                                        : 1);
    }
    EXPECT_FALSE(mManager.IsAssignModeOn());
}

// A preset of an older version may store a macro slot's range outside [0, 1]: the repair maps
// that slot again (the whole range, its target keeping its value), others stay as they
// are, and the repaired macro becomes the edited one.
TEST_F(EditsFixture, AnOlderPresetsMacroRangesOutsideTheUnitAreRepaired)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* mWhat;
        float mMin, mMax;
        bool mRepaired;
    };
    const Case cases[] = {
        {"within the unit", 0.2f, 0.9f, false},
        {"minimum below 0", -0.2f, 0.8f, true},
        {"maximum above 1", 0.1f, 1.3f, true},
        {"minimum not a number", nan, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        mManager.SelectEditedMacro(0);
        mHost.Set(Host::kCutoff, 0.6f);
        mHost.Set(Host::kLevel, 0.3f);
        mManager.SetMappedParameterModel(Host::kSecondMacro, int32_t(Host::kCutoff), 0);
        mManager.SetMappedParameterModel(Host::kSecondMacro, int32_t(Host::kLevel), 1);
        // The preset's values, as a load writes them.
        mHost.Set(mHost.SlotParam("Min", 2, "Macro2"), c.mMin);
        mHost.Set(mHost.SlotParam("Max", 2, "Macro2"), c.mMax);
        mHost.Set(mHost.SlotParam("Min", 1, "Macro2"), 0.25f);
        const float level = mHost.Float(Host::kLevel);
        EXPECT_EQ(mManager.FixMacroMappings(0, 1), c.mRepaired);
        EXPECT_EQ(mManager.GetEditedMacro(), 1u);
        EXPECT_EQ(TargetOf(Host::kSecondMacro, 1), int32_t(Host::kLevel));
        EXPECT_NEAR(mHost.Float(Host::kLevel), level, 1e-5f);
        EXPECT_FLOAT_EQ(mHost.Float(mHost.SlotParam("Min", 1, "Macro2")), 0.25f);
        if (c.mRepaired)
        {
            EXPECT_FLOAT_EQ(mHost.Float(mHost.SlotParam("Min", 2, "Macro2")), 0.0f);
            EXPECT_FLOAT_EQ(mHost.Float(mHost.SlotParam("Max", 2, "Macro2")), 1.0f);
        }
        EXPECT_FALSE(mManager.FixMacroMappings(0, 1));   // once is enough
        mManager.SetMappedParameterModel(Host::kSecondMacro, kNoMapping, 0);
        mManager.SetMappedParameterModel(Host::kSecondMacro, kNoMapping, 1);
    }
    // No such macro, or a slot without instrument: nothing to repair.
    EXPECT_FALSE(mManager.FixMacroMappings(0, 7));
    EXPECT_FALSE(mManager.FixMacroMappings(1, 0));
}

// The instrument's default macros, built when the loaded values hold no macro of their own:
// the names, the targets, the curves (a middle point, or steps) and the ranges (widened to take
// the target's value in); a parameter two defaults name goes to the later macro.
TEST(DefaultMacros, ALoadWithoutMacrosBuildsTheInstrumentsDefaults)
{
    Host host;
    host.Set(Host::kCutoff, 0.9f);
    host.Set(Host::kLevel, 0.4f);
    host.Set(Host::kMacro, 0.0f);
    host.Set(Host::kSecondMacro, 0.0f);
    const ConfigFolder folder(
        "<rootnode><defaultmappingmacro name=\"Defaults\">"
        "<macro name=\"Brightness\"><dest name=\"Cutoff\" min=\"0.2\" max=\"_CUR_ - 0.3\" env_ymid=\"0.3\"/>"
        "<dest name=\"Detune\"/></macro>"
        "<macro name=\"Timbre\"><dest name=\"Level\" env_step1=\"0.1\" env_step2=\"0.7\" min=\"0.8\" max=\"0.1\"/>"
        "<dest name=\"Detune\"/><dest name=\"Nothing\"/></macro>"
        "</defaultmappingmacro></rootnode>");
    ParamMappingMgr manager(host);
    manager.Init(kInstrument, folder.Path());
    manager.BuildSlot(0, kInstrument);
    manager.ApplyMappingsToAllSlots();
    ASSERT_EQ(manager.GetDefaultMacros().size(), 2u);
    auto target = [&](uint32_t inMacro, size_t inIndex) {
        int32_t found = kNoMapping;
        manager.FindTargetAt(inMacro, inIndex, found);
        return found;
    };
    EXPECT_EQ(manager.GetMacroDisplayName(0), "Brightness");
    EXPECT_EQ(manager.GetMacroDisplayName(1), "Timbre");
    EXPECT_EQ(target(Host::kMacro, 0), int32_t(Host::kCutoff));
    EXPECT_EQ(target(Host::kMacro, 1), kNoMapping);   // Detune went to Timbre
    EXPECT_EQ(target(Host::kSecondMacro, 0), int32_t(Host::kLevel));
    EXPECT_EQ(target(Host::kSecondMacro, 1), int32_t(Host::kDetune));
    EXPECT_EQ(target(Host::kSecondMacro, 2), kNoMapping);
    // Cutoff at 0.9: the range 0.2 .. 0.6 (a formula) widens to 0.9; the curve bends through
    // (0.5, 0.3). Level at 0.4 with the inverted range 0.8 .. 0.1: steps 0.1, 0.7.
    EXPECT_NEAR(host.Float(host.SlotParam("Min", 1)), 0.2f, 1e-6f);
    EXPECT_NEAR(host.Float(host.SlotParam("Max", 1)), 0.9f, 1e-6f);
    EXPECT_NEAR(host.Float(host.Curve(1, "X2")), 0.5f, 1e-6f);
    EXPECT_NEAR(host.Float(host.Curve(1, "Y2")), 0.3f, 1e-6f);
    EXPECT_NEAR(host.Float(host.SlotParam("Min", 1, "Macro2")), 0.8f, 1e-6f);
    EXPECT_NEAR(host.Float(host.SlotParam("Max", 1, "Macro2")), 0.1f, 1e-6f);
    EXPECT_NEAR(host.Float(host.Curve(1, "Y1", "Macro2")), 0.1f, 1e-6f);
    EXPECT_NEAR(host.Float(host.Curve(1, "X2", "Macro2")), 0.5f, 1e-6f);
    EXPECT_NEAR(host.Float(host.Curve(1, "Y2", "Macro2")), 0.7f, 1e-6f);
    EXPECT_NEAR(host.Float(host.Curve(1, "Y3", "Macro2")), 0.7f, 1e-6f);
    // The targets keep their values.
    EXPECT_NEAR(host.Float(Host::kCutoff), 0.9f, 1e-5f);
    EXPECT_NEAR(host.Float(Host::kLevel), 0.4f, 1e-5f);

    // Values that hold macros of their own keep them.
    manager.SetMappedParameterModel(Host::kMacro, int32_t(Host::kSwitch), 1);
    manager.ReloadSlots();
    EXPECT_EQ(target(Host::kMacro, 1), int32_t(Host::kSwitch));

    // One macro reloaded alone (a sound designer's rebuild of a preset's macros) is built from
    // its defaults again; the other keeps what it stores.
    manager.SetMappedParameterModel(Host::kSecondMacro, kNoMapping, 0);
    manager.ReloadSlotMacros(0, 1, true);
    EXPECT_EQ(target(Host::kSecondMacro, 0), int32_t(Host::kLevel));
    EXPECT_EQ(target(Host::kSecondMacro, 1), int32_t(Host::kDetune));
    EXPECT_EQ(target(Host::kMacro, 1), int32_t(Host::kSwitch));
    // All of them reloaded: nothing is rebuilt.
    manager.SetMappedParameterModel(Host::kSecondMacro, kNoMapping, 0);
    manager.ReloadSlotMacros(0, 1, false);
    EXPECT_EQ(target(Host::kSecondMacro, 0), kNoMapping);
    EXPECT_EQ(ParamMappingMgr::EvaluateMacroFormula("nonsense(", 0.5f, 0.0f), -1.0f);
    EXPECT_EQ(ParamMappingMgr::EvaluateMacroFormula("", 0.5f, 0.25f), 0.25f);
}

} // namespace
} // namespace Corvane::VodizivUdo::Testing
