// MIDI learn: a selected parameter takes the next moved controller, the host is told, and the
// controller's values then drive the parameter through its MIDI-CC helper parameter.

#include "ControllerTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Each test starts from its own initialised controller, since googletest builds a new fixture
// object per test. SetUp picks the parameter to be learned and the first helper id; the tests then
// play the host, writing normalised values to helper ids and reading back assignments and values.
class MidiLearn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        // Parameters with an item list are passed over because the tests compare the resulting
        // value directly with floats such as 0.75f. Those comparisons also need the first match to
        // be a parameter whose value equals the normalised input.
        mParam = FindVstParam(Controller(), [](const VstParam& p) {
            return p.GetDescriptor().HasFlag(kFlagMidiAssignable) && p.GetDescriptor().IsAutomatable() &&
                   DescriptorItemCount(p.GetDescriptor()) == 0 && p.GetValue().IsFloat();
        });
        ASSERT_NE(mParam, nullptr);
        mHelper = Controller().GetFirstMidiHelperId();
        // A failed ASSERT in SetUp keeps googletest from running the test body, so the tests use
        // mParam and mHelper without checking them again.
        ASSERT_NE(mHelper, kNoParamId);
    }
    BaseController& Controller() { return *mInstance.mController; }
    // Helper ids lie in one block of 130 per channel, both numbers counted from zero: controller
    // 20 on channel 1 is mHelper + 130 + 20 = mHelper + 150. Nothing is range-checked here, so
    // controller 130 on channel 0 would give the id of controller 0 on channel 1.
    uint32_t HelperId(int32_t inController, int32_t inChannel) const
    {
        return mHelper + uint32_t(inChannel) * 130u + uint32_t(inController);
    }

    ControllerInstance mInstance;
    VstParam* mParam = nullptr;
    uint32_t mHelper = kNoParamId;
};
} // namespace

TEST_F(MidiLearn, MappingQueryAnswersHelperParameters)
{
    struct Case
    {
        Steinberg::int16 mChannel;
        Steinberg::int16 mController;
        Steinberg::tresult mResult;
    };
    // The accepted range is channels 0 to 15 and controllers 0 to 129. The table holds its last
    // corner, 15/129, and values just outside it: channel 16, controller 130 and channel -1.
    const Case cases[] = {{0, 7, Steinberg::kResultOk},   {2, 20, Steinberg::kResultOk},
                          {15, 129, Steinberg::kResultOk}, {16, 7, Steinberg::kResultFalse},
                          {0, 130, Steinberg::kResultFalse}, {-1, 7, Steinberg::kResultFalse}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mChannel) + "/" + std::to_string(c.mController));
        Steinberg::Vst::ParamID id = 0;
        ASSERT_EQ(Controller().getMidiControllerAssignment(0, c.mChannel, c.mController, id), c.mResult);
        if (c.mResult != Steinberg::kResultOk)
            continue;
        // The instrument can tie a controller to a parameter of its own, and that one is then
        // answered in place of the helper. Asking the descriptor first keeps the test valid for
        // either kind of controller.
        if (const auto fixed = Controller().GetInstrumentDescriptors()->GetMidiControllerParam(c.mController, c.mChannel))
            EXPECT_EQ(id, *fixed);
        else
            EXPECT_EQ(id, HelperId(c.mController, c.mChannel));
    }
}

TEST_F(MidiLearn, LearnAssignsTheNextControllerAndTellsTheHost)
{
    const uint32_t id = mParam->GetId();
    Controller().GetMidiConfigs().SetGlobalTakeoverMode(Corvane::JuceCorvaneLib::kTakeoverNone);   // values apply as they come
    Controller().SetLastSelectedParameterId(id, false, true);
    EXPECT_TRUE(Controller().IsMidiLearnModeOn());
    EXPECT_EQ(Controller().MIDICCAssignmentParamChanged(), id);
    // Drops the edits recorded so far, so that a restart found below comes from the learning write
    // alone.
    mInstance.mHost->TakeEdits();

    ASSERT_EQ(Controller().setParamNormalized(HelperId(20, 1), 0.5), Steinberg::kResultOk);
    EXPECT_EQ(Controller().GetParamAssignedToController(20, 1), id);
    bool restarted = false;
    // The flag is tested as a bit because one restart request may carry several, and the whole
    // list is searched because the request need not be the first edit.
    for (const auto& edit : mInstance.mHost->TakeEdits())
        restarted = restarted || (edit.kind == 'r' && (int(edit.value) & 0x20) != 0);
    EXPECT_TRUE(restarted);
    // The assignment change record names the parameter, controller and channel.
    const auto changed = Controller().GetReservedInternalParamId(ReservedInternal::kParamIdMidiAssignmentChanged, 0);
    ASSERT_TRUE(changed);
    const ParamValue& record = Controller().GetParamInterface(*changed).GetValue();
    ASSERT_EQ(record.GetSize(), 24u);
    int32_t fields[3];
    // Copying the bytes out avoids reading integers through a byte pointer that may not be aligned
    // for them. The size check above covers the 12 bytes read.
    std::memcpy(fields, record.GetData(), sizeof(fields));
    EXPECT_EQ(uint32_t(fields[0]), id);
    EXPECT_EQ(fields[1], 20);
    EXPECT_EQ(fields[2], 1);
    // The same controller again is already the parameter's only assignment: nothing to tell.
    ASSERT_EQ(Controller().setParamNormalized(HelperId(20, 1), 0.6), Steinberg::kResultOk);
    for (const auto& edit : mInstance.mHost->TakeEdits())
        EXPECT_NE(edit.kind, 'r');

    // Out of learn mode the controller drives the parameter through the helper the host maps it to.
    Controller().SetMidiLearnMode(false);
    Steinberg::Vst::ParamID mapped = kNoParamId;
    ASSERT_EQ(Controller().getMidiControllerAssignment(0, 1, 20, mapped), Steinberg::kResultOk);
    EXPECT_EQ(mapped, HelperId(20, 1));
    // 0.75 differs from the 0.5 and 0.6 sent while learning, and a float holds it exactly, so
    // plain equality is enough.
    ASSERT_EQ(Controller().setParamNormalized(HelperId(20, 1), 0.75), Steinberg::kResultOk);
    EXPECT_EQ(Controller().GetParamValue(id), 0.75f);
    // Another channel is not assigned.
    ASSERT_EQ(Controller().setParamNormalized(HelperId(20, 2), 0.25), Steinberg::kResultOk);
    // Channel 2's helper is mHelper + 280, not the assigned mHelper + 150, so the 0.25 must leave
    // the parameter at 0.75.
    EXPECT_EQ(Controller().GetParamValue(id), 0.75f);
}

TEST_F(MidiLearn, LearningAControllerMovesItFromItsPreviousParameter)
{
    // Item lists are not excluded here, because only this parameter's assignments are looked at
    // and never its value.
    VstParam* other = FindVstParam(Controller(), [this](const VstParam& p) {
        return p.GetId() != mParam->GetId() && p.GetDescriptor().HasFlag(kFlagMidiAssignable) &&
               p.GetDescriptor().IsAutomatable() && p.GetValue().IsFloat();
    });
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(Controller().AssignMidiController(other->GetId(), 30, 0, false));
    Controller().SetLastSelectedParameterId(mParam->GetId(), false, true);
    Controller().setParamNormalized(HelperId(30, 0), 0.5);
    EXPECT_EQ(Controller().GetParamAssignedToController(30, 0), mParam->GetId());
    // The assignment is checked from both sides: the controller must lead to the new parameter,
    // and the old parameter must no longer list any controller.
    EXPECT_TRUE(Controller().GetMidiConfigs().GetCurrentMidiConfig(false).GetParamCCs(other->GetId(), false).empty());
    // Removing through the selection gesture clears the parameter's assignment.
    Controller().SetLastSelectedParameterId(mParam->GetId(), true, false);
    EXPECT_EQ(Controller().GetParamAssignedToController(30, 0), kNoParamId);
    // A removal's record names the parameter alone: no controller, no channel, the full range,
    // no takeover, the user's configuration.
    ASSERT_TRUE(Controller().AssignMidiController(mParam->GetId(), -1, 3, false));
    const auto changed = Controller().GetReservedInternalParamId(ReservedInternal::kParamIdMidiAssignmentChanged, 0);
    ASSERT_TRUE(changed);
    const ParamValue& record = Controller().GetParamInterface(*changed).GetValue();
    ASSERT_EQ(record.GetSize(), 24u);
    int32_t fields[3];
    float range[2];
    std::memcpy(fields, record.GetData(), sizeof(fields));
    // The two floats follow the three 32-bit integers, at offset 3 * 4 = 12, and end where the
    // single bytes at 20 and 21 begin.
    std::memcpy(range, record.GetData() + 12, sizeof(range));
    EXPECT_EQ(uint32_t(fields[0]), mParam->GetId());
    EXPECT_EQ(fields[1], -1);
    // The removal was called with channel 3, so -1 here shows that the record does not simply
    // repeat the caller's argument.
    EXPECT_EQ(fields[2], -1);
    EXPECT_EQ(range[0], 0.0f);
    EXPECT_EQ(range[1], 1.0f);
    EXPECT_EQ(record.GetData()[20], 0);
    EXPECT_EQ(record.GetData()[21], 0);

    // Channel-mode controllers cannot be assigned; the refusal keeps the assignment there is.
    ASSERT_TRUE(Controller().AssignMidiController(mParam->GetId(), 30, 0, false));
    // 121 lies in the range 120 to 127 that the MIDI standard keeps for channel-mode messages.
    EXPECT_FALSE(Controller().AssignMidiController(mParam->GetId(), 121, 0, false));
    EXPECT_EQ(Controller().GetParamAssignedToController(30, 0), mParam->GetId());
}

// A host that writes from another thread: the learn and the value wait for the message thread.
TEST_F(MidiLearn, HelperWritesFromAnotherThreadRunOnTheMessageThread)
{
    const uint32_t id = mParam->GetId();
    Controller().GetMidiConfigs().SetGlobalTakeoverMode(Corvane::JuceCorvaneLib::kTakeoverNone);
    Controller().SetLastSelectedParameterId(id, false, true);
    // Runs what is already queued, so that the next dispatch shows the effect of the thread's
    // writes.
    Controller().DispatchMessages();
    // The valid write reports success before it has taken effect, while the out-of-range 1.5 is
    // refused at once on the calling thread. Joining right away keeps the captured references
    // valid and makes sure both calls are over before the checks.
    std::thread([&] {
        EXPECT_EQ(Controller().setParamNormalized(HelperId(26, 0), 0.5), Steinberg::kResultOk);
        EXPECT_EQ(Controller().setParamNormalized(HelperId(26, 0), 1.5), Steinberg::kResultFalse);
    }).join();
    // Still unassigned although the write has returned: the learn happens in the dispatch that
    // follows.
    EXPECT_EQ(Controller().GetParamAssignedToController(26, 0), kNoParamId);
    Controller().DispatchMessages();
    EXPECT_EQ(Controller().GetParamAssignedToController(26, 0), id);

    Controller().SetMidiLearnMode(false);
    std::thread([&] { Controller().setParamNormalized(HelperId(26, 0), 0.25); }).join();
    Controller().DispatchMessages();
    EXPECT_EQ(Controller().GetParamValue(id), 0.25f);
    // The helper keeps the written value as its own, besides passing it on to the assigned
    // parameter.
    EXPECT_DOUBLE_EQ(Controller().getParamNormalized(HelperId(26, 0)), 0.25);
}

TEST_F(MidiLearn, InternalParametersCannotBeLearned)
{
    const auto assign = Controller().GetReservedInternalParamId(ReservedInternal::kMidiChannel, 0);
    ASSERT_TRUE(assign);
    Controller().SetLastSelectedParameterId(*assign, false, true);
    // Only the internal parameter is ruled out as the learn target; what the controller reports
    // instead is left open.
    EXPECT_NE(Controller().MIDICCAssignmentParamChanged(), *assign);
}
