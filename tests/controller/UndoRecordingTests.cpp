// How changes enter the undo history: name requests, edit gestures, preset loads recorded as one
// change, the controller's undo switches; the start-up timing record; internal parameters.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/VST3/StartupTiming.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// Clock units in one millisecond. The fake clock therefore counts nanoseconds, and 10'000 of these
// make ten seconds.
constexpr int64_t kUndoRecordingTestsMs = 1'000'000;

// A change that touches no parameter and reports success both ways. Only its text matters, since
// transaction names are built from it.
struct ValueChange : UndoableChange
{
    explicit ValueChange(std::string inText) : UndoableChange(std::move(inText)) {}
    bool Redo() override { return true; }
    bool Undo() override { return true; }
};

class UndoRecording : public ::testing::Test
{
protected:
    // Tests move time by adding to this field, which the undo system reads through the lambda. It
    // is declared before mUndo so that it has its value before the undo system is constructed.
    int64_t mNow = 10'000 * kUndoRecordingTestsMs;   // past the guard after the clear at time 0
    UndoSystem mUndo{[this] { return mNow; }};

    void Add(const std::string& inText) { mUndo.AddChange(std::make_unique<ValueChange>(inText)); }
};

struct CountingListener : UndoSystem::Listener
{
    void OnUndoHistoryChanged() override { ++mCalls; }
    int mCalls = 0;
};
} // namespace

TEST_F(UndoRecording, RequestedNameNamesTheNextTransactionWithinTheWindow)
{
    struct Case
    {
        int64_t mDelayMs;
        const char* mExpectedName;
    };
    // A change 100 ms after the request takes the requested name; at 150 ms the request has lapsed
    // and the transaction is named after its own change.
    for (const Case& c : {Case{100, "Randomize"}, Case{150, "b"}})
    {
        SCOPED_TRACE(c.mDelayMs);
        mNow += 1'000 * kUndoRecordingTestsMs;
        Add("a");
        // A full second separates this from "a", so that "b" opens a transaction of its own
        // instead of joining the previous one.
        mNow += 1'000 * kUndoRecordingTestsMs;
        mUndo.ProposeTransactionName("Randomize");
        mNow += c.mDelayMs * kUndoRecordingTestsMs;
        Add("b");
        // Transactions are numbered from 1, so the count is also the number of the newest one.
        EXPECT_EQ(mUndo.GetTransactionName(mUndo.GetTransactionCount()), c.mExpectedName);
    }
}

TEST_F(UndoRecording, EditGestureKeepsItsChangesTogetherAndItsEndStartsTheWindow)
{
    mUndo.OpenGesture(7);
    Add("a");
    mNow += 500 * kUndoRecordingTestsMs;
    Add("b");   // still inside the gesture
    mUndo.OpenGesture(8);   // a second gesture while one is open starts nothing new
    mNow += 500 * kUndoRecordingTestsMs;
    Add("c");
    // Ending 8 must not close the gesture opened as 7. If it did, "d" would come 550 ms after the
    // close and start a second transaction.
    mUndo.EndParamEdit(8);
    mNow += 500 * kUndoRecordingTestsMs;
    mUndo.EndParamEdit(7);
    mNow += 50 * kUndoRecordingTestsMs;
    Add("d");   // 50 ms after the end of the gesture
    ASSERT_EQ(mUndo.GetTransactionCount(), 1);
    EXPECT_EQ(mUndo.GetTransactionName(1), "a | b | c | d");
    mNow += 200 * kUndoRecordingTestsMs;
    // This is 250 ms after the gesture ended and 200 ms after "d", too late to join, so a second
    // transaction begins.
    Add("e");
    EXPECT_EQ(mUndo.GetTransactionCount(), 2);
    // A gesture that changed nothing leaves the window where it was.
    mUndo.OpenGesture(9);
    mNow += 100 * kUndoRecordingTestsMs;
    mUndo.EndParamEdit(9);
    mNow += 100 * kUndoRecordingTestsMs;
    // "f" comes 200 ms after "e" but only 100 ms after the empty gesture ended. The third
    // transaction shows that the time is counted from "e".
    Add("f");
    EXPECT_EQ(mUndo.GetTransactionCount(), 3);
}

class ControllerUndoRecording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        // The tests set and compare plain fractions such as 0.25 on this parameter, so it has to
        // be a float without an item list. It must also be saved in presets, or WholePreset would
        // leave it out.
        mParam = FindVstParam(Controller(), [](const VstParam& p) {
            return DescriptorItemCount(p.GetDescriptor()) == 0 && p.GetDescriptor().HasFlag(kFlagSavedInPreset) &&
                   p.GetValue().IsFloat();
        });
        ASSERT_NE(mParam, nullptr);
    }
    BaseController& Controller() { return *mInstance.mController; }

    // A preset that sets every float parameter of slot 0 to the value.
    Corvane::JuceCorvaneLib::PresetData WholePreset(const std::string& inName, float inValue)
    {
        Corvane::JuceCorvaneLib::PresetData preset;
        preset.mId.mName = inName;
        // Walks the parameters as a host sees them, by index, and uses the reported id to find the
        // controller's own object. Ids without an object, non-float values and parameters not
        // saved in presets are skipped; the rest are keyed by descriptor name.
        for (Steinberg::int32 i = 0; i < Controller().getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            Controller().getParameterInfo(i, info);
            const BaseParameter* param = Controller().FindParameter(info.id);
            if (param != nullptr && param->GetValue().IsFloat() && param->GetDescriptor().HasFlag(kFlagSavedInPreset))
                preset.mValues[param->GetDescriptor().mName] = inValue;
        }
        return preset;
    }

    ControllerInstance mInstance;
    VstParam* mParam = nullptr;
};

TEST_F(ControllerUndoRecording, PresetLoadIsOneChangeWhateverItSets)
{
    UndoSystem& undo = Controller().GetUndoSystem();
    const auto preset = WholePreset("Warm Pad", 0.25f);
    // With more than a hundred values in the preset, a load that recorded them one by one could
    // not pass as a single transaction.
    ASSERT_GT(preset.mValues.size(), 100u);
    ASSERT_TRUE(Controller().LoadPresetData(preset, 2));
    ASSERT_EQ(undo.GetTransactionCount(), 1);
    // The slot passed to the load, 2, appears as the part number, followed by the preset's name.
    EXPECT_EQ(undo.GetTransactionName(1), "Preset Load (Part 2) : Warm Pad");
    EXPECT_TRUE(undo.IsRecordingEnabled());
    EXPECT_EQ(Controller().GetParamValue(mParam->GetId()), 0.25f);
    ASSERT_TRUE(undo.Undo());
    EXPECT_NE(Controller().GetParamValue(mParam->GetId()), 0.25f);
}

TEST_F(ControllerUndoRecording, NothingElseIsRecordedWhileALoadIsRecorded)
{
    UndoSystem& undo = Controller().GetUndoSystem();
    Controller().BeginPresetLoadRecording(0);
    EXPECT_FALSE(undo.IsRecordingEnabled());
    // A GUI change made between the begin and end calls adds no transaction of its own. It becomes
    // part of the one that the end call adds.
    Controller().ForceParamValue(SourceKind::kGui, mParam->GetId(), ParamValue(0.875f));
    EXPECT_EQ(undo.GetTransactionCount(), 0);
    Controller().EndPresetLoadRecording();
    ASSERT_EQ(undo.GetTransactionCount(), 1);
    // Slot 0 yields no part number, and as no preset was loaded, nothing follows the colon.
    EXPECT_EQ(undo.GetTransactionName(1), "Preset Load : ");
    EXPECT_TRUE(undo.IsRecordingEnabled());
    // Undoing the load brings back the value from before the recording.
    const float before = mParam->GetDescriptor().mDefaultValue.GetFloat();
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(Controller().GetParamValue(mParam->GetId()), before);
}

TEST_F(ControllerUndoRecording, SwitchesAndListeners)
{
    UndoSystem& undo = Controller().GetUndoSystem();
    CountingListener listener;
    Controller().AddUndoListener(&listener);
    Controller().AddUndoListener(&listener);   // kept once
    ASSERT_TRUE(Controller().LoadPresetData(WholePreset("One", 0.5f)));
    // One call proves two things: the listener added twice is notified once, and the whole load
    // counts as one history change.
    EXPECT_EQ(listener.mCalls, 1);
    EXPECT_EQ(undo.GetTransactionCount(), 1);

    // The first argument switches recording, the second clears the history. With both false, the
    // transaction already recorded stays, while the next load adds none.
    Controller().SetUndoEnabled(false, false);
    EXPECT_FALSE(Controller().IsUndoEnabled());
    EXPECT_FALSE(undo.IsRecordingEnabled());
    ASSERT_TRUE(Controller().LoadPresetData(WholePreset("Two", 0.75f)));
    EXPECT_EQ(undo.GetTransactionCount(), 1);   // not recorded, history kept
    Controller().SetUndoEnabled(false, true);
    EXPECT_EQ(undo.GetTransactionCount(), 0);
    // The listener lives on this test's stack while the controller belongs to the fixture and
    // outlives it, so it has to be removed before the test returns.
    Controller().RemoveUndoListener(&listener);
    const int calls = listener.mCalls;
    Controller().SetUndoEnabled(false, true);
    EXPECT_EQ(listener.mCalls, calls);
    Controller().SetUndoEnabled(true, false);
    EXPECT_TRUE(undo.IsRecordingEnabled());
}

TEST(StartupTiming, MilestoneIsSecondsSinceTheBundleLoaded)
{
    PerformanceManagerImpl record;
    // The time point is measured against the bundle's load time and stored in seconds with its
    // unit: 2500 ms after loading becomes 2.5 and "s".
    RecordStartupMilestone(record, kBootFirstMessage, GetBundleLoadTime() + std::chrono::milliseconds(2500));
    const auto value = record.GetValue(kBootFirstMessage);
    ASSERT_TRUE(value.has_value());
    EXPECT_FLOAT_EQ(value->first, 2.5f);
    EXPECT_EQ(value->second, "s");
}

TEST(StartupTiming, OnlyTheFirstLiveControllerPostsTheBootMessage)
{
    // Being first depends on a process-wide count of live controllers, so one left over from
    // another test would take the role from the first instance below.
    ASSERT_EQ(BaseControllerInitFirst::GetLiveCount(), 0);
    ControllerInstance first;
    ControllerInstance second;
    // The second controller is dispatched while the first one's message is still waiting. It finds
    // nothing to deliver and gets no milestone, so the message belongs to the first controller
    // alone.
    EXPECT_EQ(second.mController->DispatchMessages(), 0u);
    EXPECT_FALSE(second.mController->GetPerformanceManager()->GetValue(kBootFirstMessage));
    EXPECT_EQ(first.mController->DispatchMessages(), 1u);
    const auto value = first.mController->GetPerformanceManager()->GetValue(kBootFirstMessage);
    ASSERT_TRUE(value.has_value());
    // The real elapsed time differs from run to run, so only its sign can be checked.
    EXPECT_GT(value->first, 0.0f);
}

TEST(InternalParameters, ChangesReachListenersButNotTheHost)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    const auto id = controller.GetReservedInternalParamId(ReservedInternal::kMidiChannel, 0);
    ASSERT_TRUE(id.has_value());
    ASSERT_NE(*id & kInternalParamBit, 0u);
    struct Recorder : IControllerParamListener
    {
        void OnParamChanged(uint32_t, const ParamValue& inValue, int32_t) override { mValues.push_back(inValue.GetFloat()); }
        std::vector<float> mValues;
    } recorder;
    controller.AddParamListener(*id, &recorder);
    // Discards the edits the host has gathered so far, so that the empty check below concerns only
    // the change made next.
    instance.mHost->TakeEdits();
    ASSERT_TRUE(controller.ForceParamValue(SourceKind::kFramework, *id, ParamValue(0.5f)));
    EXPECT_EQ(recorder.mValues, std::vector<float>{0.5f});
    EXPECT_TRUE(instance.mHost->TakeEdits().empty());
    // The recorder is declared after the instance and so is destroyed before it; left registered,
    // it would leave the controller with a dangling pointer.
    controller.RemoveParamListener(*id, &recorder);
}

// Writes 9 over the first byte through the copy and expects the prototype to keep its 1, which
// fails if the two share a block. The descriptor, in contrast, is shared by address and must
// outlive both parameters.
TEST(InternalParameters, CopyOwnsItsDataBlock)
{
    ParamDescriptor descriptor;
    InternalParam prototype(kInternalParamBit | 5, descriptor, nullptr);
    const uint8_t bytes[32] = {1, 2, 3};
    ParamValue data;
    data.SetData(bytes, sizeof(bytes));
    prototype.SetValue(data, SourceKind::kSilent, ParamNotifyMode::kNever);
    InternalParam copy(prototype);
    copy.GetValue();
    ParamValue changed = copy.GetValue();
    changed.GetData()[0] = 9;
    copy.SetValue(changed, SourceKind::kSilent, ParamNotifyMode::kNever);
    EXPECT_EQ(prototype.GetValue().GetData()[0], 1);
    EXPECT_EQ(copy.GetValue().GetData()[0], 9);
    EXPECT_EQ(copy.GetId(), prototype.GetId());
    EXPECT_EQ(&copy.GetDescriptor(), &prototype.GetDescriptor());
}

// A parameter named by its descriptor refers to the descriptor's name; one renamed holds its own,
// and a copy (made or assigned) keeps that name when the original is renamed or gone.
TEST(InternalParameters, CopyKeepsItsName)
{
    ParamDescriptor descriptor;
    descriptor.mName = "Filter_Cutoff_Envelope_Amount";
    descriptor.mDisplayName = "Filter Cutoff Envelope Amount";
    auto prototype = std::make_unique<InternalParam>(kInternalParamBit | 5, descriptor, nullptr);
    InternalParam named(*prototype);
    // Compares addresses, not text: a parameter without a name of its own returns the descriptor's
    // display name itself, so the descriptor has to outlive it.
    EXPECT_EQ(&named.GetName(), &descriptor.mDisplayName);
    prototype->SetName("A name of the parameter's own, not the descriptor's");
    InternalParam made(*prototype);
    InternalParam assigned(kInternalParamBit | 6, descriptor, nullptr);
    assigned = *prototype;
    prototype->SetName("Renamed after the copies were made");
    // Destroying the prototype before the names are read means that a copy merely referring to its
    // name would now refer to freed memory.
    prototype.reset();
    for (const InternalParam* copy : {&made, &assigned})
        EXPECT_EQ(copy->GetName(), "A name of the parameter's own, not the descriptor's");
    EXPECT_EQ(named.GetName(), "Filter Cutoff Envelope Amount");
}

TEST_F(ControllerUndoRecording, EditGesturesTellTheHostAndGroupTheirChanges)
{
    const uint32_t a = mParam->GetId();
    VstParam* other = FindVstParam(Controller(), [a](const VstParam& p) {
        return p.GetId() != a && p.GetDescriptor().HasFlag(kFlagSavedInPreset) && p.GetValue().IsFloat();
    });
    ASSERT_NE(other, nullptr);
    const uint32_t b = other->GetId();
    mInstance.mHost->TakeEdits();
    Controller().BeginEdit(SourceKind::kGui, a);
    // Opening b while a is still open is logged but not refused. The host is told of both, and b
    // becomes the parameter being edited.
    Controller().BeginEdit(SourceKind::kGui, b);
    EXPECT_GE(mInstance.mLog.Find("[BeginEdit] Currently editing param " + std::to_string(a) +
                                  " while receiving another param " + std::to_string(b)),
              0);
    // The mismatch is logged, yet the end of a still reaches the host, as the third of the four
    // edits checked below.
    Controller().EndEdit(SourceKind::kGui, a);
    EXPECT_GE(mInstance.mLog.Find("[EndEdit] Trying to end parameter " + std::to_string(a) +
                                  " while the edited parameter is " + std::to_string(b)),
              0);
    Controller().EndEdit(SourceKind::kGui, b);
    Controller().EndEdit(SourceKind::kGui, b);   // ended already: the host hears nothing more
    // Two gestures open together each end: a host never keeps a parameter touched.
    const auto edits = mInstance.mHost->TakeEdits();
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(edits[0].kind, 'b');
    EXPECT_EQ(edits[0].id, a);
    EXPECT_EQ(edits[1].kind, 'b');
    EXPECT_EQ(edits[1].id, b);
    EXPECT_EQ(edits[2].kind, 'e');
    EXPECT_EQ(edits[2].id, a);
    EXPECT_EQ(edits[3].kind, 'e');
    EXPECT_EQ(edits[3].id, b);

    // A GUI gesture keeps its changes in one transaction however long it lasts; a framework
    // gesture does not group. Controls edit through the parameter manager interface.
    UndoSystem& undo = Controller().GetUndoSystem();
    IParamManager& manager = Controller();
    MovedClock clock;
    // The changes themselves are of the GUI kind in both runs, so only the kind of gesture around
    // them differs. The 150 ms between them is long enough to split them unless the gesture holds
    // them together, and the 150 ms at the end keeps the next run apart.
    const auto editTwice = [&](int32_t inKind, float inFirst, float inSecond) {
        manager.BeginEdit(inKind, a);
        manager.ForceParamValue(SourceKind::kGui, a, ParamValue(inFirst));
        clock.Advance(std::chrono::milliseconds(150));
        manager.ForceParamValue(SourceKind::kGui, a, ParamValue(inSecond));
        manager.EndEdit(inKind, a);
        clock.Advance(std::chrono::milliseconds(150));
    };
    editTwice(SourceKind::kGui, 0.125f, 0.25f);
    EXPECT_EQ(undo.GetTransactionCount(), 1);
    editTwice(SourceKind::kFramework, 0.5f, 0.625f);
    // The GUI run left one transaction. In the framework run 0.5 and 0.625 are recorded
    // separately, which makes three.
    EXPECT_EQ(undo.GetTransactionCount(), 3);
}
