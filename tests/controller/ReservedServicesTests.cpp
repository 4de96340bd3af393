// Services around the reserved parameters: presence queries, rules attached to and detached
// from reserved parameters, the GUI visibility the editor reports, the hardware-controller
// choice reset, and the preset browser refresh.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/actions/IParamAction.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Keeps the parameter id of each notification in the order of arrival and drops the value, so a
// test can tell both how often the rule ran and for which parameter.
struct CountingRule : IParamAction
{
    void OnParamChanged(uint32_t inId, const ParamValue&, int32_t) override { mHeard.push_back(inId); }
    std::vector<uint32_t> mHeard;
};

class ReservedServices : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests may take an
    // initialised controller for granted.
    void SetUp() override { ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk); }
    BaseController& Controller() { return *mInstance.mController; }
    // Goes from table index and slot to the parameter id, then to its current value. The id is
    // dereferenced unchecked, so pass only an index whose entry exists in that slot.
    float Value(uint32_t inTableCIndex, uint32_t inSlot = 0)
    {
        return Controller().GetParamValue(*Controller().GetReservedInternalParamId(inTableCIndex, inSlot));
    }
    ControllerInstance mInstance;
};
} // namespace

TEST_F(ReservedServices, PresenceFollowsTheIdTables)
{
    EXPECT_TRUE(Controller().HasReservedInternalParam(ReservedInternal::kMidiAssign, 0));
    EXPECT_FALSE(Controller().HasReservedInternalParam(10, 0));   // the entry without a name
    EXPECT_FALSE(Controller().HasReservedInternalParam(25, 0));
    // Slots run from 0 to 2, so slot 3 is the first one refused even though index 0 is a low one.
    EXPECT_FALSE(Controller().HasReservedInternalParam(0, 3));
    EXPECT_TRUE(Controller().HasReservedHostParam(3, 0));   // "VST_ProgramChange_0"
    EXPECT_FALSE(Controller().HasReservedHostParam(34, 0));
    EXPECT_FALSE(Controller().HasReservedHostParam(0, 3));
    EXPECT_EQ(Controller().GetPresetLoadTargetMode(), 0);
    // The shipped instrument declares none of "Mono", "MonoInput" and "MonoOutput".
    EXPECT_FALSE(Controller().SetMonoConfiguration(true, true));
}

TEST_F(ReservedServices, RulesAttachToReservedParameters)
{
    // The rule lives on the stack and dies before the fixture's controller, so both successful
    // attachments below are undone before the body ends.
    CountingRule rule;
    const uint32_t index = ReservedInternal::kMidiChannel;
    const uint32_t id = *Controller().GetReservedInternalParamId(index, 0);
    ASSERT_TRUE(Controller().AttachParamActionToReservedInternal(index, 0, &rule));
    Controller().ForceParamValue(SourceKind::kFramework, id, ParamValue(0.5f));
    // The list is compared right after the call, with no message dispatch between: the rule is
    // told synchronously, and exactly once.
    EXPECT_EQ(rule.mHeard, std::vector<uint32_t>{id});
    ASSERT_TRUE(Controller().DetachParamActionFromReservedInternal(index, 0, &rule));
    // The value differs from the 0.5 set before, so the silence that follows comes from the
    // detachment and not from an unchanged value.
    Controller().ForceParamValue(SourceKind::kFramework, id, ParamValue(0.25f));
    EXPECT_EQ(rule.mHeard.size(), 1u);
    // A second detach finds no registration and changes nothing; an absent entry says so.
    EXPECT_TRUE(Controller().DetachParamActionFromReservedInternal(index, 0, &rule));
    EXPECT_FALSE(Controller().AttachParamActionToReservedInternal(10, 0, &rule));
    EXPECT_FALSE(Controller().DetachParamActionFromReservedInternal(10, 0, &rule));

    const auto slotId = Controller().GetReservedSlotParamId(ReservedSlot::kMpeEnabled, 0);
    ASSERT_TRUE(slotId);
    ASSERT_TRUE(Controller().AttachParamActionToReservedSlotParam(ReservedSlot::kMpeEnabled, 0, &rule));
    Controller().ForceParamValue(SourceKind::kFramework, *slotId, ParamValue(1.0f));
    // Only the last entry is compared, because the list still holds the id heard in the first half
    // of the test.
    EXPECT_EQ(rule.mHeard.back(), *slotId);
    EXPECT_TRUE(Controller().DetachParamActionFromReservedSlotParam(ReservedSlot::kMpeEnabled, 0, &rule));
    EXPECT_FALSE(Controller().AttachParamActionToReservedSlotParam(69, 0, &rule));
}

TEST_F(ReservedServices, GuiVisibilityAndMidiControllerReset)
{
    Controller().SetGuiVisible(true);
    // Visibility is kept twice, as a byte per slot and as a reserved parameter; both must follow
    // each call.
    EXPECT_TRUE(Controller().IsSlotGuiVisible(0));
    EXPECT_EQ(Value(ReservedInternal::kGuiVisible), 1.0f);
    // Parts have no instrument GUI here: their bytes stay clear.
    EXPECT_FALSE(Controller().IsSlotGuiVisible(1));
    // A slot far beyond the last one is answered with false.
    EXPECT_FALSE(Controller().IsSlotGuiVisible(7));
    Controller().SetGuiVisible(false);
    EXPECT_FALSE(Controller().IsSlotGuiVisible(0));
    EXPECT_EQ(Value(ReservedInternal::kGuiVisible), 0.0f);

    const uint32_t midiController = *Controller().GetReservedInternalParamId(ReservedInternal::kMidiController, 0);
    // The parameter is moved away from zero first, otherwise the reset would have nothing to show.
    Controller().ForceParamValue(SourceKind::kFramework, midiController, ParamValue(0.5f));
    Controller().ResetMidiControllerParam();
    EXPECT_EQ(Controller().GetParamValue(midiController), 0.0f);
}

TEST(ReservedServicesUninitialised, GuiVisibleByteOnlyAndNoBrowser)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    // Before initialisation the call still sets the byte of slot 0, which is all that is checked
    // here.
    controller.SetGuiVisible(true);
    EXPECT_TRUE(controller.IsSlotGuiVisible(0));
    // Without the preset manager's browser there is nothing to refresh.
    EXPECT_NO_THROW(controller.RefreshPresetBrowser());
}

namespace
{
struct IdleView : IEditorView
{
    void ShowPartEditor(uint32_t) override {}
};
} // namespace

TEST(ControllerDestruction, AnEditorViewStillSetIsReportedAndDestructionGoesOn)
{
    IdleView view;
    // The first pass clears the view and is the control: it expects no report. The second keeps it
    // and expects exactly one. Each pass has its own instance, and so its own log.
    for (const bool keepView : {false, true})
    {
        SCOPED_TRACE(keepView);
        ControllerInstance instance;
        ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
        instance.mController->SetEditorView(&view);
        if (!keepView)
            instance.mController->SetEditorView(nullptr);
        // Read before the release, since the destructor logs the count while the controller is
        // still among the users; read afterwards, it could be lower than the logged number.
        const int64_t logUsers = CLog::GetUserCount();
        instance.mController = nullptr;   // the last reference: the controller goes now
        EXPECT_EQ(instance.mLog.Count("Condition failed  => mPlugView == 0"), keepView ? 1u : 0u);
        // The controller still holds the logger when it says how many do.
        EXPECT_GE(instance.mLog.Find("[~BaseController]"), 0);
        EXPECT_GE(instance.mLog.Find(" FirstCtorLastDtor::Id " + std::to_string(logUsers)), 0) << instance.mLog.All();
    }
}

TEST_F(ReservedServices, SettersRefuseSlotsBeyondTheLast)
{
    const std::string report = "[GetSlotIdFromParamId] out of range slot id \n[LOG] ## outSlotId = 3\n[LOG] ## mSlotNb = 3";
    // Both ids lead to slot 3, one past the last. The second adds the top bit, giving 2150483653,
    // and the report still names slot 3, so that bit does not count towards the slot.
    const uint32_t ids[] = {3'000'005u, 0x80000000u | 3'000'005u};
    for (const uint32_t id : ids)
    {
        SCOPED_TRACE(id);
        // The log keeps the reports of the previous id, so the check is relative: one more report
        // from each of the two setters.
        const size_t before = mInstance.mLog.Count(report);
        EXPECT_FALSE(Controller().ForceParamValue(SourceKind::kFramework, id, ParamValue(0.5f)));
        EXPECT_FALSE(Controller().SetParamValue(SourceKind::kFramework, id, ParamValue(0.5f)));
        EXPECT_EQ(mInstance.mLog.Count(report), before + 2) << mInstance.mLog.All();
    }
}
