// The one operation every parameter change ends in: whether each source kind marks the preset
// modified, who hears of it and whether the host is told.

#include "ApplyTestDoubles.h"
#include "ControllerTestUtils.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInHandler.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "basictools/PathUtils.h"
#include "vodizivudo/src/VST3/ControllerDiagnostics.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// One row of expectations for a source kind, read against a preset whose modified marks were
// cleared just before the call. The flags are independent of each other: kind 8 reaches the
// listeners without marking the preset, and kind 1 does neither yet still answers true.
struct KindCase
{
    int32_t mKind;
    bool mModified;    // the current preset is marked modified
    bool mListeners;   // the parameter's listeners hear of it
    bool mHost;        // performEdit
    bool mGesture;     // beginEdit and endEdit around it
    // What ApplyParamValue returns. True does not mean that anyone was told: kinds 1 and 4 return
    // it with no mark, no listener call and no host edit.
    bool mResult;
    // The default lets the rows leave out the seventh value. Kind 6 is the one row that gives it,
    // so a new kind that does not store its value must spell out false as well.
    bool mStored = true;   // the parameter holds the new value (else only as its ghost)
};

// Kind 6 is the MIDI takeover position: shown as a ghost, never stored or sent, and the answer
// is false. (What enters the undo history is the recorder's business: UndoRecordingTests.)
const KindCase kKinds[] = {
    {0, true, true, false, false, true},    {1, false, false, false, false, true},
    {2, true, true, true, false, true},     {3, true, true, false, false, true},
    {4, false, false, false, false, true},  {5, true, true, false, false, true},
    {6, true, true, false, false, false, false}, {7, true, true, false, false, true},
    {8, false, true, false, false, true},   {9, true, true, true, false, true},
    {10, true, true, true, true, true},     {11, true, true, true, false, true},
    {12, true, true, true, false, true},
};

// GoogleTest builds a new fixture object for each test, so every TEST_F here starts from its own
// freshly initialised controller, and values, marks and listeners do not carry over from one test
// to the next.
class ApplyParamValue : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
    // controller without checking the initialisation again.
    void SetUp() override { ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk); }
    BaseController& Controller() { return *mInstance.mController; }

    ControllerInstance mInstance;
};

// Keeps the source kind of each call and drops the id and the value. That is enough to tell
// whether a listener was called, how often and under which kind. It is registered by plain
// pointer, so a test removes it before the object goes out of scope.
struct Recorder : IControllerParamListener
{
    void OnParamChanged(uint32_t, const ParamValue&, int32_t inKind) override { mKinds.push_back(inKind); }
    std::vector<int32_t> mKinds;
};

// What the preset manager tells its listeners of an edited preset.
struct PresetListener : Corvane::JuceCorvaneLib::IPresetManager::IListener
{
    // Left empty because the tests here judge by the slot and child pairs of OnPresetSelected
    // alone.
    void OnCurrentPresetChanged() override {}
    void OnPresetSelected(const Corvane::JuceCorvaneLib::PresetDataId&, int32_t inSlot, int32_t inChild) override
    {
        // The preset's id is dropped. A pair of 0 and -1 stands for the whole preset of slot 0,
        // and a pair of 0 and 1 for sub-preset 1 of that slot.
        mSelected.emplace_back(inSlot, inChild);
    }
    std::vector<std::pair<int32_t, int32_t>> mSelected;
};
} // namespace

TEST_F(ApplyParamValue, EachSourceKindAsItsTableSays)
{
    // The table holds for an ordinary parameter, so the filter leaves out descriptors that would
    // change its answers. One with kFlagNotSetModified, for instance, would leave the preset
    // unmarked where the table expects a mark. The value must be a float, since the loop applies
    // floats to it.
    VstParam* param = FindVstParam(Controller(), [](const VstParam& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        return inParam.GetValue().IsFloat() && descriptor.IsAutomatable() && descriptor.HasFlag(kFlagSavedInPreset) &&
               !descriptor.HasFlag(kFlagNotSetModified) && !descriptor.HasFlag(kFlagHistoryIgnoreFromUI) &&
               !descriptor.HasFlag(kFlagAudioSamplePath) && DescriptorItemCount(descriptor) == 0;
    });
    ASSERT_NE(param, nullptr);
    const uint32_t id = param->GetId();
    Recorder recorder;
    Controller().AddParamListener(id, &recorder);
    Corvane::JuceCorvaneLib::PresetManager* manager = Controller().GetPresetManager();
    ASSERT_NE(manager, nullptr);
    PresetListener presetListener;
    manager->AddListener(&presetListener);
    // Hands out whatever set-up has left waiting before the first row runs. Otherwise it would
    // arrive with the first row's own DispatchMessages and be counted as that row's doing.
    Controller().DispatchMessages();
    float value = 0.2f;
    for (const KindCase& c : kKinds)
    {
        SCOPED_TRACE("kind " + std::to_string(c.mKind));
        // Each step moves the value by at least 0.35, so that no row sends the value of the row
        // before: 0.2 becomes 0.55, then about 0, then 0.35, 0.7 and 0.15. The change matters
        // because most kinds would leave the preset unmarked if the value stayed the same.
        value = value > 0.5f ? value - 0.55f : value + 0.35f;
        // Needed for the kind that does not store: its row expects the parameter to still hold
        // this value after the call.
        const ParamValue before = param->GetValue();
        // The controller and the preset manager each keep a modified mark of their own. Both are
        // cleared here and both are checked below, so a change that sets just one of them fails.
        Controller().SetPresetModified(false);
        manager->SetModified(false);
        presetListener.mSelected.clear();
        // The result is dropped on purpose: taking the edits empties the host's record, so that
        // the row sees its own edits alone.
        mInstance.mHost->TakeEdits();
        recorder.mKinds.clear();

        EXPECT_EQ(Controller().ApplyParamValue(c.mKind, id, ParamValue(value)), c.mResult);
        // The preset listener is read after this call, because what it hears is delivered with the
        // dispatched messages.
        Controller().DispatchMessages();

        EXPECT_EQ(Controller().IsPresetModified(), c.mModified);
        EXPECT_EQ(manager->IsModified(), c.mModified);
        // The whole preset of slot 0, no sub-preset.
        EXPECT_EQ(presetListener.mSelected,
                  (c.mModified ? std::vector<std::pair<int32_t, int32_t>>{{0, -1}}
                               : std::vector<std::pair<int32_t, int32_t>>{}));
        // The stored value is compared exactly with the float that was sent. For kind 6 it must be
        // the old value, and the new one is looked for as the ghost instead.
        EXPECT_EQ(param->GetValue(), c.mStored ? ParamValue(value) : before);
        if (!c.mStored)
        {
            EXPECT_EQ(param->GetGhostValue(), ParamValue(value));
        }
        // Asks whether the listener was called at all, not how often.
        EXPECT_EQ(!recorder.mKinds.empty(), c.mListeners);
        // The host's edits of this parameter are joined into one string, a letter for each, so
        // that a single comparison covers their number and their order. Entries of kind 'r' and
        // edits of other parameters are passed over.
        std::string edits;
        for (const auto& edit : mInstance.mHost->TakeEdits())
            if (edit.id == id && edit.kind != 'r')
                edits += edit.kind;
        // Builds the expected string from the flags: kind 10 gives "bpe", kind 2 gives "p" and
        // kind 0 an empty string. An edit outside its gesture, such as "pbe", would fail.
        EXPECT_EQ(edits, std::string(c.mGesture ? "b" : "") + (c.mHost ? "p" : "") + (c.mGesture ? "e" : ""));
    }
    // Both listeners are locals, while the controller belongs to the fixture and is destroyed
    // after the test body ends. They are unregistered so that it keeps no pointer to a dead
    // object.
    Controller().RemoveParamListener(id, &recorder);
    manager->RemoveListener(&presetListener);
}

// An unchanged value marks the preset only when the host wrote it; a parameter that says it never
// modifies the preset never does.
TEST_F(ApplyParamValue, PresetModifiedFollowsTheValueAndTheDescriptor)
{
    // Slot 0's parameters, host-visible and internal.
    auto find = [this](bool inNotSetModified) -> BaseParameter* {
        // Walks the host-visible ids first and then the same indexes with the internal bit set.
        // Each walk starts at index 0 and stops at the first id without a parameter, so it relies
        // on the ids of a range following each other without a gap.
        for (uint32_t bit : {0u, kInternalParamBit})
            for (uint32_t index = 0;; ++index)
            {
                BaseParameter* param = Controller().FindParameter(bit | index);
                if (param == nullptr)
                    break;
                const ParamDescriptor& descriptor = param->GetDescriptor();
                // The parameter that should mark must also be saved in the preset. The silent one
                // needs no such flag, as kFlagNotSetModified is what is tested on it.
                if (param->GetValue().IsFloat() && descriptor.HasFlag(kFlagNotSetModified) == inNotSetModified &&
                    (inNotSetModified || descriptor.HasFlag(kFlagSavedInPreset)))
                    return param;
            }
        // Reached when neither range has a match. The ASSERT_NE checks below turn that into a
        // failure before the pointer is used.
        return nullptr;
    };
    BaseParameter* marking = find(false);
    BaseParameter* silent = find(true);
    ASSERT_NE(marking, nullptr);
    ASSERT_NE(silent, nullptr);
    Corvane::JuceCorvaneLib::PresetManager* manager = Controller().GetPresetManager();
    ASSERT_NE(manager, nullptr);
    // mSameValue sends the parameter's current value back to it, which separates the rule about
    // unchanged values from the one about the descriptor.
    struct Case
    {
        BaseParameter* mParam;
        int32_t mKind;
        bool mSameValue;
        bool mModified;
    };
    // The same unchanged value marks the preset when it comes from the host and does not when it
    // comes from the framework. The last row repeats the host case on the silent parameter, where
    // the descriptor's flag must win.
    const Case cases[] = {
        {marking, SourceKind::kFramework, true, false}, {marking, SourceKind::kHost, true, true},
        {marking, SourceKind::kFramework, false, true}, {silent, SourceKind::kFramework, false, false},
        {silent, SourceKind::kHost, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mParam->GetDescriptor().mName + " kind " + std::to_string(c.mKind) +
                     (c.mSameValue ? " same" : " new"));
        // Read anew in each row, since an earlier row may have changed the parameter. A new value
        // is 0.1 when the current one is above 0.5 and 0.9 otherwise, so it lies at least 0.4
        // away.
        const float current = c.mParam->GetValue().GetFloat();
        Controller().SetPresetModified(false);
        manager->SetModified(false);
        Controller().ApplyParamValue(c.mKind, c.mParam->GetId(),
                                     ParamValue(c.mSameValue ? current : (current > 0.5f ? 0.1f : 0.9f)));
        // Both marks are read straight after the call, with no DispatchMessages between. Setting
        // them is therefore part of ApplyParamValue itself, unlike telling the preset's listeners.
        EXPECT_EQ(Controller().IsPresetModified(), c.mModified);
        EXPECT_EQ(manager->IsModified(), c.mModified);
    }
}

// A parameter that holds data reaches the engine as its bytes whenever the kind sends it on.
TEST(ApplyParamValueData, DataValuesAreSentOnAsTheKindSays)
{
    ControllerInstance instance(true);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    // An engine index of ~0u means that the parameter is not bound to an engine parameter, and
    // kNotTransmitted that its value is not passed on. With either of them the rows that expect a
    // push could not succeed.
    BaseParameter* param = FindInternalParam(controller, [](const BaseParameter& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        return !inParam.GetValue().IsFloat() && descriptor.mEngineParamIndex != ~0u &&
               descriptor.mTransmission != kNotTransmitted && !descriptor.HasFlag(kFlagAudioSamplePath);
    });
    ASSERT_NE(param, nullptr);
    // The push is observed through the line it leaves in the log, which carries the parameter's
    // name. If the wording of that line changes, this text has to change with it.
    const std::string pushed = "Controller::pushToProcessQueue Data (" + param->GetDescriptor().mName + ")";
    struct Case
    {
        int32_t mKind;
        bool mSent;
    };
    uint8_t fill = 1;
    // Two kinds that send the value on and two that do not. The return value and the stored value
    // are the same for all four, so the log line is what tells them apart.
    for (const Case c : {Case{SourceKind::kFramework, true}, Case{11, true}, Case{SourceKind::kGui, false},
                         Case{SourceKind::kSilent, false}})
    {
        SCOPED_TRACE(c.mKind);
        // The new data has the size of the current data, but at least one byte, so that an empty
        // parameter gets something to send too. The fill byte goes up with each row: the first
        // sends bytes of 1 and the second bytes of 2, which makes each value differ from the one
        // before.
        const ParamValue value =
            DataValue(std::vector<uint8_t>(size_t(std::max<uint64_t>(param->GetValue().GetSize(), 1)), fill++));
        instance.mLog.Clear();
        EXPECT_TRUE(controller.ApplyParamValue(c.mKind, param->GetId(), value));
        EXPECT_EQ(param->GetValue(), value);
        // Exactly one push is expected, so a value sent twice fails like one that was not sent.
        // The whole log is printed on failure.
        EXPECT_EQ(instance.mLog.Count(pushed), c.mSent ? 1u : 0u) << instance.mLog.All();
    }
}

// A value of the other kind, or data larger than a fixed-size parameter holds, is refused: the
// parameter keeps its value, no undo step names it, and a gesture the host was told of is closed.
TEST(ApplyParamValueRefusal, WrongKindOrSizeChangesNothing)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    // No mapping roles, so that the mapping manager plays no part in what is logged, sent or
    // recorded for undo.
    VstParam* floatParam = FindVstParam(controller, [](const VstParam& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        return inParam.GetValue().IsFloat() && descriptor.IsAutomatable() && descriptor.HasFlag(kFlagSavedInPreset) &&
               !descriptor.HasFlag(kFlagHistoryIgnoreFromProcessor) && descriptor.mMappingRoles == 0;
    });
    ASSERT_NE(floatParam, nullptr);
    // Size limits apply to parameters without kFlagVariableSize, and the default value must hold
    // some bytes because its size is taken as the limit below.
    BaseParameter* dataParam = FindInternalParam(controller, [](const BaseParameter& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        return !inParam.GetValue().IsFloat() && !descriptor.HasFlag(kFlagVariableSize) &&
               descriptor.mDefaultValue.GetSize() > 0;
    });
    ASSERT_NE(dataParam, nullptr);
    // What the bytes contain plays no part in the refusals; the rows choose the size alone.
    const auto dataOf = [](size_t inSize) { return DataValue(std::vector<uint8_t>(inSize, 0x5A)); };
    struct Case
    {
        const char* mWhat;
        int32_t mKind;
        BaseParameter* mParam;
        ParamValue mValue;
        // The message the refusal must leave in the log, expected exactly once in each row.
        std::string mLog;
        const char* mEdits;   // what the host hears of the parameter
    };
    // The descriptor's default value sets how much the parameter can hold. With a default of 16
    // bytes the last row sends 20, and the log must name 20 as the size set and 16 as the
    // descriptor's size.
    const size_t dataSize = size_t(dataParam->GetDescriptor().mDefaultValue.GetSize());
    // In the gesture row the host has already been told that an edit begins when the value is
    // refused. The expected "be" therefore holds the closing end but no perform. The other rows
    // open no gesture, so the host hears nothing of the parameter.
    const Case cases[] = {
        {"data for a float, one host gesture", SourceKind::kHostGesture, floatParam, dataOf(4),
         "Invalid parameter type " + floatParam->GetDescriptor().mName, "be"},
        {"data for a float from the GUI", SourceKind::kGui, floatParam, dataOf(4),
         "Invalid parameter type " + floatParam->GetDescriptor().mName, ""},
        {"a float for data", SourceKind::kFramework, dataParam, ParamValue(0.5f),
         "Invalid parameter type " + dataParam->GetDescriptor().mName, ""},
        {"data larger than the parameter", SourceKind::kGui, dataParam, dataOf(dataSize + 4),
         "parameter value size set (" + std::to_string(dataSize + 4) +
             ") is bigger than the param data descriptor size (" + std::to_string(dataSize) + ")",
         ""},
    };
    UndoSystem& undo = controller.GetUndoSystem();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        const ParamValue before = c.mParam->GetValue();
        // Taken again for each row, and compared after the call: a refused change must add no
        // transaction, not even an empty one.
        const int steps = undo.GetTransactionCount();
        instance.mLog.Clear();
        // Empties the record of edits, so that the string built below holds what this one refused
        // call told the host.
        instance.mHost->TakeEdits();
        EXPECT_FALSE(controller.ApplyParamValue(c.mKind, c.mParam->GetId(), c.mValue));
        // A refusal must leave the old value whole. This covers data that is too large as well,
        // which may not be stored in a shortened form.
        EXPECT_EQ(c.mParam->GetValue(), before);
        EXPECT_EQ(undo.GetTransactionCount(), steps);
        EXPECT_EQ(instance.mLog.Count(c.mLog), 1u) << instance.mLog.All();
        std::string edits;
        for (const auto& edit : instance.mHost->TakeEdits())
            if (edit.id == c.mParam->GetId() && edit.kind != 'r')
                edits += edit.kind;
        EXPECT_EQ(edits, c.mEdits);
    }
}

// Host automation of one parameter is noted for the time of its application only.
TEST_F(ApplyParamValue, HostAutomationIsNotedWhileItIsApplied)
{
    // The parameter has to be automatable, since that is the kind of parameter a host can
    // automate.
    VstParam* param = FindVstParam(Controller(), [](const VstParam& inParam) {
        return inParam.GetValue().IsFloat() && inParam.GetDescriptor().IsAutomatable();
    });
    ASSERT_NE(param, nullptr);
    const uint32_t id = param->GetId();
    struct Case
    {
        int32_t mKind;
        // How many times the note is expected to be set, and also how many times it is reset: 1
        // and 1 for a host change, 0 and 0 for the others.
        size_t mNoted;
    };
    for (const Case c : {Case{SourceKind::kHost, 1}, Case{SourceKind::kFramework, 0}, Case{SourceKind::kGui, 0}})
    {
        SCOPED_TRACE(c.mKind);
        mInstance.mLog.Clear();
        // Picks a value clearly different from the current one, so that each row applies a real
        // change.
        Controller().ApplyParamValue(c.mKind, id, ParamValue(param->GetValue().GetFloat() > 0.5f ? 0.1f : 0.9f));
        EXPECT_EQ(mInstance.mLog.Count("Set mParamIdAutomation to " + std::to_string(id)), c.mNoted);
        // The reset has to show up by the time ApplyParamValue returns. A note left standing would
        // make later changes look as if they took place during this parameter's automation.
        EXPECT_EQ(mInstance.mLog.Count("Reset mParamIdAutomation to -1"), c.mNoted);
    }
    // Internal parameters are never host automation.
    mInstance.mLog.Clear();
    // The internal bit alone is the id of the first internal parameter of slot 0. Its own value is
    // sent back to it, so the call fits whether the parameter holds a float or data.
    Controller().ApplyParamValue(SourceKind::kHost, kInternalParamBit, Controller().FindParameter(kInternalParamBit)->GetValue());
    // The text stops before the id, so a note for whichever parameter would be counted.
    EXPECT_EQ(mInstance.mLog.Count("Set mParamIdAutomation to "), 0u);
}

// What is told to the host is logged with the parameter's name.
TEST_F(ApplyParamValue, PerformEditIsLoggedWithTheParameterName)
{
    VstParam* param = FindVstParam(Controller(), [](const VstParam& inParam) {
        return inParam.GetValue().IsFloat() && inParam.GetDescriptor().IsAutomatable();
    });
    ASSERT_NE(param, nullptr);
    mInstance.mLog.Clear();
    Controller().ApplyParamValue(SourceKind::kFramework, param->GetId(),
                                 ParamValue(param->GetValue().GetFloat() > 0.5f ? 0.1f : 0.9f));
    // For a parameter with id 12 named Cutoff the line would read "[performEdit] 12 Cutoff". It
    // must appear once for the one change made above.
    EXPECT_EQ(mInstance.mLog.Count("[performEdit] " + std::to_string(param->GetId()) + " " +
                                   param->GetDescriptor().mName),
              1u);
}

namespace
{
// A float parameter of slot 0 that is saved in presets and marks it modified.
VstParam* FindPresetParam(BaseController& inController, uint32_t inSkip = kNoParamId)
{
    // The id in inSkip is passed over, which lets a test ask for a second parameter different from
    // its first; the default kNoParamId skips none. Parameters with mapping roles are left out so
    // that a test can give the found one exactly the roles it needs.
    return FindVstParam(inController, [inSkip](const VstParam& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        return inParam.GetId() != inSkip && inParam.GetValue().IsFloat() && descriptor.IsAutomatable() &&
               descriptor.HasFlag(kFlagSavedInPreset) && !descriptor.HasFlag(kFlagNotSetModified) &&
               descriptor.mMappingRoles == 0 && DescriptorItemCount(descriptor) == 0;
    });
}

// Gives a value at least 0.25 away from the current one: 0.6 leads to 0.25, and 0.5 to 0.75.
// Applying it again and again switches between 0.25 and 0.75, so each call is a real change. Float
// parameters only, as it reads the value as a float.
float Other(const BaseParameter& inParam)
{
    return inParam.GetValue().GetFloat() > 0.5f ? 0.25f : 0.75f;
}

// Performs of one parameter told to the host.
size_t CountPerforms(Corvane::Host::HostContext& ioHost, uint32_t inId)
{
    size_t count = 0;
    // Taking the edits empties the record, so a caller clears it before the change and calls this
    // once after it. A second call, for another id, would no longer find the edits of the same
    // change.
    for (const auto& edit : ioHost.TakeEdits())
        count += edit.kind == 'p' && edit.id == inId ? 1 : 0;
    return count;
}
} // namespace

// GUI edits mark the preset only when the descriptor says they modify it; nothing marks it while
// a GUI is built, mappings are re-applied or the mapping manager updates; the mark names the
// descriptor's sub-preset.
TEST_F(ApplyParamValue, PresetModifiedWaitsForTheGuiTheMappingsAndTheDescriptor)
{
    VstParam* param = FindPresetParam(Controller());
    ASSERT_NE(param, nullptr);
    auto mapping = std::make_unique<MappingManagerDouble>();
    // The reference is taken before the pointer is moved into the controller. The controller then
    // owns the double, and the test goes on steering it through this reference.
    MappingManagerDouble& manager = *mapping;
    Controller().SetParamMappingManager(std::move(mapping));
    Corvane::JuceCorvaneLib::PresetManager* presets = Controller().GetPresetManager();
    ASSERT_NE(presets, nullptr);
    PresetListener listener;
    presets->AddListener(&listener);
    Controller().DispatchMessages();
    // Gives the test write access to the parameter's descriptor. What a row sets through it is
    // what the controller goes by in that row's call.
    DescriptorEdit edit(*param);
    struct Case
    {
        const char* mName;
        int32_t mKind;
        bool mGuiModifies;
        bool mGuiBuilding;
        bool mReinitialising;
        bool mBusy;
        int32_t mSubPreset;
        bool mModified;
    };
    // The first two rows differ in mGuiModifies alone. The third keeps it false but changes the
    // kind, which shows that the flag concerns GUI edits and no others. The next three each switch
    // on one of the states that hold the mark back, and the last names a sub-preset.
    const Case cases[] = {
        {"GUI edit of a parameter GUI edits modify", SourceKind::kGui, true, false, false, false, -1, true},
        {"GUI edit of a parameter GUI edits leave alone", SourceKind::kGui, false, false, false, false, -1, false},
        {"framework edit of that parameter", SourceKind::kFramework, false, false, false, false, -1, true},
        {"while a slot's GUI is built", SourceKind::kFramework, true, true, false, false, -1, false},
        {"while mappings are re-applied", SourceKind::kFramework, true, false, true, false, -1, false},
        {"while the mapping manager updates", 11, true, false, false, true, -1, false},
        {"a sub-preset's parameter", SourceKind::kFramework, true, false, false, false, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Every switch is written in every row, false ones included, so that a state set by one
        // row does not leak into the next.
        edit->mGuiModifiesPreset = c.mGuiModifies;
        edit->mSubPresetIndex = c.mSubPreset;
        // Slot 2 is the one being built, while the expected marks belong to slot 0. Building one
        // slot's GUI therefore has to hold back the marks of the other slots as well.
        Controller().SetSlotGuiBuilding(2, c.mGuiBuilding);
        Controller().SetReinitialisingMappings(c.mReinitialising);
        manager.mBusy = c.mBusy;
        Controller().SetPresetModified(false);
        presets->SetModified(false);
        listener.mSelected.clear();

        Controller().ApplyParamValue(c.mKind, param->GetId(), ParamValue(Other(*param)));
        Controller().DispatchMessages();

        EXPECT_EQ(presets->IsModified(), c.mModified);
        // The expected pair carries the row's own sub-preset: 0 and -1 for the whole preset, 0 and
        // 1 in the last row. Where no mark is expected, the listener must not be called at all.
        EXPECT_EQ(listener.mSelected, (c.mModified ? std::vector<std::pair<int32_t, int32_t>>{{0, c.mSubPreset}}
                                                   : std::vector<std::pair<int32_t, int32_t>>{}));
    }
    Controller().SetSlotGuiBuilding(2, false);
    Controller().SetReinitialisingMappings(false);
    presets->RemoveListener(&listener);
}

// A turned knob or the host's automation edits a parameter hundreds of times: the preset's
// listeners (whose information panel reads the preset file again) hear of the first edit of a part
// after its load, not of each one.
TEST_F(ApplyParamValue, TheListenersHearOfAPartsFirstEditAfterItsLoadOnly)
{
    VstParam* param = FindPresetParam(Controller());
    ASSERT_NE(param, nullptr);
    Corvane::JuceCorvaneLib::PresetManager* presets = Controller().GetPresetManager();
    ASSERT_NE(presets, nullptr);
    PresetListener listener;
    presets->AddListener(&listener);
    Controller().DispatchMessages();
    DescriptorEdit edit(*param);
    presets->SetModified(false);
    // Each edit sends a changed value and dispatches right away. A single notice after several
    // edits is therefore not the result of messages merged while they waited, but of the later
    // edits not being announced.
    const auto editTimes = [&](int32_t inSubPreset, int inCount) {
        edit->mSubPresetIndex = inSubPreset;
        for (int i = 0; i < inCount; ++i)
        {
            Controller().ApplyParamValue(SourceKind::kFramework, param->GetId(), ParamValue(Other(*param)));
            Controller().DispatchMessages();
        }
    };
    // Five edits of the whole preset should give one notice, the pair of 0 and -1.
    editTimes(-1, 5);
    // Another part's edit is told too, and a load (which clears the mark) starts again.
    editTimes(1, 3);
    // Clears the mark as a load does, which makes sub-preset 1 announce its next edit again. In
    // all, ten edits lead to three notices: one for the whole preset, one for sub-preset 1 and one
    // more for it after this line.
    presets->SetModified(false);
    editTimes(1, 2);
    EXPECT_EQ(listener.mSelected, (std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {0, 1}, {0, 1}}));
    // The mark itself must still be set, although most of the edits were not announced.
    EXPECT_TRUE(presets->IsModified());
    presets->RemoveListener(&listener);
}

// A parameter taking part in mappings asks the mapping manager, bit by bit of its mapping roles,
// for the sources that travel through mappings.
TEST_F(ApplyParamValue, MappingUpdatesFollowTheMappingRoles)
{
    VstParam* param = FindPresetParam(Controller());
    ASSERT_NE(param, nullptr);
    // A second parameter, different from the edited one, so that a value written to the target can
    // be told from the edit itself.
    VstParam* target = FindPresetParam(Controller(), param->GetId());
    ASSERT_NE(target, nullptr);
    auto mapping = std::make_unique<MappingManagerDouble>();
    MappingManagerDouble& manager = *mapping;
    // The parameter the double names when the controller looks up a mapping's target. The rows
    // whose calls begin with "find" depend on it.
    manager.mTarget = target->GetId();
    Controller().SetParamMappingManager(std::move(mapping));
    DescriptorEdit edit(*param);
    const std::string targetText = "target " + std::to_string(target->GetId());
    struct Case
    {
        uint64_t mRoles;
        uint64_t mMappingKind;
        int32_t mKind;
        // The calls the double must record, in this order and with none besides. An empty list
        // means that the manager is not asked at all.
        std::vector<std::string> mCalls;
        bool mTargetSet;   // the value went on to the looked-up target
    };
    // The same role can lead to different calls: with kRoleMappable, a mapping kind of 1 asks for
    // the source and kinds 2 and 4 for the plain update. When two roles are set, both are served,
    // the mappable one first. For the total value, the controller looks up the target and then
    // writes the value to it itself, while for the base value it asks the manager to.
    const Case cases[] = {
        {kRoleMappable, 1, SourceKind::kGui, {"source 3"}, false},
        {kRoleMappable, 4, SourceKind::kGui, {"plain"}, false},
        {kRoleMappingAmount, 1, SourceKind::kFramework, {"targets 2"}, false},
        {kRoleMappingMaxValue, 1, SourceKind::kHost, {"targets 0"}, false},
        {kRoleMappingBaseValue, 1, SourceKind::kMidi, {"find", targetText + " 5"}, false},
        {kRoleMappingTotalValue, 1, 11, {"find"}, true},
        {kRoleMacroName, 1, SourceKind::kHostGesture, {"selector"}, false},
        {kRoleMappable | kRoleMacroName, 2, 7, {"plain", "selector"}, false},
        // Sources that never travel through mappings, and a parameter without a role.
        {kRoleMappable | kRoleMappingAmount, 1, 9, {}, false},
        {kRoleMappable, 1, SourceKind::kGhost, {}, false},
        {kRoleMappable, 1, SourceKind::kPresetLoad, {}, false},
        {kRoleMappable, 1, SourceKind::kRule, {}, false},
        {kRoleMapAssignable, 1, SourceKind::kFramework, {}, false},
        {0, 1, SourceKind::kFramework, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("roles " + std::to_string(c.mRoles) + " kind " + std::to_string(c.mKind));
        edit->mMappingRoles = c.mRoles;
        edit->mNbMapping = c.mMappingKind;
        manager.mCalls.clear();
        // Read in each row because the total value's row changes the target. The later rows then
        // expect it to keep that new value, not the one it started with.
        const ParamValue targetBefore = target->GetValue();
        const float value = Other(*param);
        Controller().ApplyParamValue(c.mKind, param->GetId(), ParamValue(value));
        EXPECT_EQ(manager.mCalls, c.mCalls);
        // Where the target is set it must receive the very value given to the edited parameter,
        // not a scaled one.
        EXPECT_EQ(target->GetValue(), c.mTargetSet ? ParamValue(value) : targetBefore);
    }
}

// A macro that stands for the one target its mapping names is not reported to the host itself.
TEST_F(ApplyParamValue, APlainMacroAliasIsNotPerformedOnTheHost)
{
    VstParam* param = FindPresetParam(Controller());
    ASSERT_NE(param, nullptr);
    DescriptorEdit edit(*param);
    struct Case
    {
        uint64_t mRoles;
        int32_t mMappedIndex;
        uint64_t mMappingKind;
        size_t mPerforms;
    };
    // The first row meets all three conditions of an alias: the mappable role, a mapped index of
    // -1 and a mapping kind of 1. Each of the others breaks one of them, and the host must then
    // hear of the edit once.
    const Case cases[] = {
        {kRoleMappable, -1, 1, 0}, {kRoleMappable, 0, 1, 1}, {kRoleMappable, -1, 2, 1}, {0, -1, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mRoles) + " " + std::to_string(c.mMappedIndex) + " " +
                     std::to_string(c.mMappingKind));
        edit->mMappingRoles = c.mRoles;
        edit->mMappingIndex = c.mMappedIndex;
        edit->mNbMapping = c.mMappingKind;
        mInstance.mHost->TakeEdits();
        // The answer is true for the alias too: leaving the host out does not make the change a
        // failure.
        EXPECT_TRUE(Controller().ApplyParamValue(SourceKind::kFramework, param->GetId(), ParamValue(Other(*param))));
        EXPECT_EQ(CountPerforms(*mInstance.mHost, param->GetId()), c.mPerforms);
    }
}

namespace
{
// Links every change of one parameter to half its value on another.
class LinkingController : public BaseController
{
public:
    // Ids other than mSource have no links, and that includes mLinked. Setting the linked value
    // therefore leads to no further one, and the chain ends after a single step.
    std::vector<std::pair<uint32_t, float>> GetLinkedParamValues(uint32_t inId, float inValue) const override
    {
        if (inId != mSource)
            return {};
        return {{mLinked, inValue * 0.5f}};
    }
    // Both ids stay at kNoParamId until the test fills them in, because the parameters can be
    // looked up only once the controller has been initialised.
    uint32_t mSource = kNoParamId;
    uint32_t mLinked = kNoParamId;
};
} // namespace

// Linked values follow unless a part or the whole instrument is selected for editing; a part
// selection toggles the parameter's transfer twin instead (none in the shipped instrument).
TEST(ApplyParamValueLinks, LinkedValuesFollowWithoutAPartSelection)
{
    // Handed to the instance on the next line and not deleted by this test. The pointer is kept
    // because the two link members belong to the derived class.
    auto* linking = new LinkingController();
    ControllerInstance instance(false, linking);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    VstParam* source = FindPresetParam(*linking);
    ASSERT_NE(source, nullptr);
    VstParam* linked = FindPresetParam(*linking, source->GetId());
    ASSERT_NE(linked, nullptr);
    linking->mSource = source->GetId();
    linking->mLinked = linked->GetId();
    auto mapping = std::make_unique<MappingManagerDouble>();
    MappingManagerDouble& manager = *mapping;
    linking->SetParamMappingManager(std::move(mapping));
    Recorder recorder;
    linking->AddParamListener(linked->GetId(), &recorder);
    struct Case
    {
        const char* mName;
        // The first entry stands for the whole instrument, the other two for part 1 and part 2.
        // One true entry is enough to stop the link.
        std::array<bool, 3> mSelected;
        bool mFollows;
    };
    const Case cases[] = {{"nothing selected", {false, false, false}, true},
                          {"whole instrument", {true, false, false}, false},
                          {"part 1", {false, true, false}, false},
                          {"part 2", {false, false, true}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        manager.mSelected = c.mSelected;
        recorder.mKinds.clear();
        const ParamValue before = linked->GetValue();
        // The source switches between 0.25 and 0.75 from row to row, so its half switches between
        // 0.125 and 0.375. A link that wrongly followed would thus move the linked parameter off
        // the value it got in the first row.
        const float value = Other(*source);
        linking->ApplyParamValue(SourceKind::kGui, source->GetId(), ParamValue(value));
        EXPECT_EQ(linked->GetValue(), c.mFollows ? ParamValue(value * 0.5f) : before);
        // The linked parameter's listener hears the change once, under the kind given to the
        // source. It is read without DispatchMessages, so parameter listeners are called before
        // ApplyParamValue returns.
        EXPECT_EQ(recorder.mKinds, (c.mFollows ? std::vector<int32_t>{SourceKind::kGui} : std::vector<int32_t>{}));
    }
    linking->RemoveParamListener(linked->GetId(), &recorder);
}

// A framework change of the MIDI channel first stops everything that sounds.
TEST_F(ApplyParamValue, AFrameworkChangeOfTheMidiChannelPulsesAllSoundsOff)
{
    const auto channel = Controller().GetReservedInternalParamId(ReservedInternal::kMidiChannel, 0);
    const auto allSoundsOff = Controller().GetParamIdFromName("VST3_CtrlAllSoundsOff", 0);
    ASSERT_TRUE(channel);
    ASSERT_TRUE(allSoundsOff);
    VstParam* other = FindPresetParam(Controller());
    ASSERT_NE(other, nullptr);
    // Unlike Recorder this keeps the value beside the kind, because a pulse is recognised by its
    // two values in their order.
    struct Values : IControllerParamListener
    {
        void OnParamChanged(uint32_t, const ParamValue& inValue, int32_t inKind) override
        {
            mSeen.emplace_back(inValue.GetFloat(), inKind);
        }
        std::vector<std::pair<float, int32_t>> mSeen;
    } values;
    Controller().AddParamListener(*allSoundsOff, &values);
    using Seen = std::vector<std::pair<float, int32_t>>;
    // The pulse is a 1 followed by a 0, both reported as SourceKind::kFramework whichever kind
    // changed the channel. The closing 0 leaves the parameter ready for the next pulse.
    const Seen pulse{{1.0f, SourceKind::kFramework}, {0.0f, SourceKind::kFramework}};
    struct Case
    {
        uint32_t mId;
        int32_t mKind;
        bool mPulse;
    };
    // Kind 11 and kRpn are the changes that pulse here; SourceKind::kFramework does not, in spite
    // of its name. The last row sends kind 11 to another parameter, which shows that the channel
    // matters as well as the kind.
    for (const Case c : {Case{*channel, 11, true}, Case{*channel, SourceKind::kRpn, true},
                         Case{*channel, SourceKind::kFramework, false}, Case{*channel, SourceKind::kGui, false},
                         Case{other->GetId(), 11, false}})
    {
        SCOPED_TRACE(std::to_string(c.mId) + " kind " + std::to_string(c.mKind));
        values.mSeen.clear();
        const BaseParameter* param = Controller().FindParameter(c.mId);
        // The channel gets a changed value in every row, so a missing pulse cannot be put down to
        // an unchanged one.
        Controller().ApplyParamValue(c.mKind, c.mId, ParamValue(Other(*param)));
        EXPECT_EQ(values.mSeen, c.mPulse ? pulse : Seen{});
    }
    Controller().RemoveParamListener(*allSoundsOff, &values);
}

namespace
{
// The using declaration makes the base class's setter public here, so that a test can pretend to
// run in a chosen host family.
class HostFamilyController : public BaseController
{
public:
    using BaseController::SetPluginHostType;
};
} // namespace

// The host family that needs it hears back its own writes of the pitch bend and modulation wheel
// parameters (not automatable), and MIDI changes; other host writes are never told back.
TEST(ApplyParamValueHost, OneHostFamilyHearsBackItsPitchBendAndModWheelWrites)
{
    auto* controller = new HostFamilyController();
    ControllerInstance instance(false, controller);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    const auto pitchBend = controller->GetParamIdFromName("VST3_PitchBend", 0);
    const auto modWheel = controller->GetParamIdFromName("VST3_CtrlModWheel", 0);
    const auto afterTouch = controller->GetParamIdFromName("VST3_AfterTouch", 0);
    ASSERT_TRUE(pitchBend && modWheel && afterTouch);
    VstParam* automatable = FindPresetParam(*controller);
    ASSERT_NE(automatable, nullptr);
    // Guards the meaning of the first row: as pitch bend is not automatable, the edit the host
    // hears comes from the rule for its family and not from ordinary automation.
    ASSERT_FALSE(controller->FindParameter(*pitchBend)->GetDescriptor().IsAutomatable());
    struct Case
    {
        const char* mName;
        int32_t mFamily;
        uint32_t mId;
        int32_t mKind;
        size_t mPerforms;
    };
    // After-touch and the automatable parameter show that, among host writes, the echo stops at
    // the two named parameters. The family 0 rows repeat the pitch bend and the MIDI change and
    // expect no edit, so the family decides in both.
    const Case cases[] = {
        {"pitch bend", 3, *pitchBend, SourceKind::kHost, 1},
        {"modulation wheel", 3, *modWheel, SourceKind::kHost, 1},
        {"after-touch", 3, *afterTouch, SourceKind::kHost, 0},
        {"automatable parameter", 3, automatable->GetId(), SourceKind::kHost, 0},
        {"MIDI change", 3, automatable->GetId(), SourceKind::kMidi, 1},
        {"pitch bend, other family", 0, *pitchBend, SourceKind::kHost, 0},
        {"MIDI change, other family", 0, automatable->GetId(), SourceKind::kMidi, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        controller->SetPluginHostType(c.mFamily);
        instance.mHost->TakeEdits();
        const BaseParameter* param = controller->FindParameter(c.mId);
        controller->ApplyParamValue(c.mKind, c.mId, ParamValue(Other(*param)));
        EXPECT_EQ(CountPerforms(*instance.mHost, c.mId), c.mPerforms);
    }
}

// While the host automates one parameter, the host family that drops other edits meanwhile hears
// of none: a change that follows from the automated one goes to the engine directly.
TEST(ApplyParamValueHost, DuringAutomationOneHostFamilyHearsNoOtherEdit)
{
    auto* controller = new HostFamilyController();
    ControllerInstance instance(false, controller);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    VstParam* automated = FindPresetParam(*controller);
    ASSERT_NE(automated, nullptr);
    VstParam* follower = FindPresetParam(*controller, automated->GetId());
    ASSERT_NE(follower, nullptr);
    // Sets a second parameter from within the listener call of the first. That happens while
    // ApplyParamValue is still working on the automated parameter, which is the one moment at
    // which the rule tested here applies.
    struct Follow : IControllerParamListener
    {
        Follow(BaseController& ioController, uint32_t inTarget) : mController(ioController), mTarget(inTarget) {}
        void OnParamChanged(uint32_t, const ParamValue&, int32_t) override
        {
            // Calls back into the controller before the outer change has returned, so the
            // controller has to cope with being entered again from a listener.
            mController.ForceParamValue(SourceKind::kFramework, mTarget, ParamValue(mValue));
        }
        BaseController& mController;
        uint32_t mTarget;
        float mValue = 0.0f;
    } follow(*controller, follower->GetId());
    controller->AddParamListener(automated->GetId(), &follow);
    // The line names both parameters by id, the one held back and the one being automated. With
    // ids 7 and 3 it would begin with "dont performEdit 7" and end with parameter 3's automation.
    const std::string warning = "dont performEdit " + std::to_string(follower->GetId()) + " (" +
                                follower->GetDescriptor().mName + ") during parameter " +
                                std::to_string(automated->GetId()) + " automation. Send directly to the processor.";
    struct Case
    {
        const char* mName;
        int32_t mFamily;
        size_t mPerforms;
        size_t mWarnings;
    };
    // The two rows mirror each other: family 7 gets no edit and leaves one warning, while the
    // other family gets one edit and leaves none.
    for (const Case& c : {Case{"family 7", 7, 0, 1}, Case{"other family", 0, 1, 0}})
    {
        SCOPED_TRACE(c.mName);
        controller->SetPluginHostType(c.mFamily);
        instance.mHost->TakeEdits();
        instance.mLog.Clear();
        // Chosen anew for each row, so that the follower really changes when the listener sets it.
        follow.mValue = Other(*follower);
        controller->ApplyParamValue(SourceKind::kHost, automated->GetId(), ParamValue(Other(*automated)));
        // The controller holds the follower's new value in both rows; the family decides about the
        // edit to the host alone.
        EXPECT_EQ(follower->GetValue(), ParamValue(follow.mValue));
        EXPECT_EQ(CountPerforms(*instance.mHost, follower->GetId()), c.mPerforms);
        EXPECT_EQ(instance.mLog.Count(warning), c.mWarnings) << instance.mLog.All();
    }
    // The listener is a local that refers to the controller, and the controller is still alive
    // here, so the registration is taken back first.
    controller->RemoveParamListener(automated->GetId(), &follow);
}

// A settings-file parameter's value goes into its slot's settings record when it is sent on or
// edited in the GUI.
TEST_F(ApplyParamValue, SettingsFileValuesFollowIntoTheSlotRecord)
{
    const auto channel = Controller().GetReservedInternalParamId(ReservedInternal::kMidiChannel, 0);
    ASSERT_TRUE(channel);
    const BaseParameter* param = Controller().FindParameter(*channel);
    // The record is kept for parameters with this flag. Without it the rows that expect a stored
    // value would test nothing.
    ASSERT_TRUE(param->GetDescriptor().HasFlag(kFlagSavedInPrefFile));
    const std::string& name = param->GetDescriptor().mName;
    // Looks the entry up by the parameter's name and answers with nothing when there is none. A
    // row that expects no change can then compare missing with missing as well as value with
    // value.
    auto stored = [&]() -> std::optional<float> {
        for (const auto& [entry, value] : Controller().GetSlotPreferences(0).GetParamEntries())
            if (entry == name)
                return value;
        return std::nullopt;
    };
    struct Case
    {
        int32_t mKind;
        bool mStored;
    };
    float value = 0.0f;
    for (const Case c : {Case{SourceKind::kHost, false}, Case{SourceKind::kFramework, true}, Case{SourceKind::kGui, true},
                         Case{SourceKind::kMidi, false}})
    {
        SCOPED_TRACE(c.mKind);
        const std::optional<float> before = stored();
        // Switches between 0.25 and 0.5, both exact as floats. The host sends 0.25, which is not
        // recorded; the framework's 0.5 and then the GUI's 0.25 are. The MIDI change to 0.5 must
        // leave 0.25 in the record.
        value = value == 0.25f ? 0.5f : 0.25f;
        Controller().ApplyParamValue(c.mKind, *channel, ParamValue(value));
        EXPECT_EQ(stored(), c.mStored ? std::optional<float>(value) : before);
    }
}

#ifdef LUMO_ENGINE_LIBRARY
namespace
{
// The first internal parameter of slot 0 bound to an engine parameter, holding a float or data.
BaseParameter* FindBoundInternal(BaseController& inController, bool inFloat)
{
    // Takes parameters without mapping roles alone, so that whether a value passes is decided by
    // the gates the tests set and not by a role from the descriptor.
    return FindInternalParam(inController, [inFloat](const BaseParameter& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        return inParam.GetValue().IsFloat() == inFloat && descriptor.mEngineParamIndex != ~0u &&
               descriptor.mTransmission != kNotTransmitted && !descriptor.HasFlag(kFlagAudioSamplePath) &&
               descriptor.mMappingRoles == 0;
    });
}
} // namespace

// Parts and internal ids reach their slot's engine directly: not a part's mapped parameter on a
// framework change (its mapping carries it), nothing for a slot without engine or whose engine is
// being exchanged.
TEST(ApplyParamValueEngine, PartsAndInternalIdsReachTheEngineThroughTheSlotGates)
{
    ControllerInstance instance(true);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    BaseParameter* own = FindBoundInternal(controller, false);
    ASSERT_NE(own, nullptr);
    // Loads slot 0's own instrument into slot 1 too. Each parameter then has a twin there, and the
    // next line reaches it by adding the slot factor to the id.
    controller.ChangeSlotInstrument(1, controller.GetInstrumentId());
    const uint32_t partId = own->GetId() + kParamIdSlotFactor;
    BaseParameter* part = controller.FindParameter(partId);
    ASSERT_NE(part, nullptr);
    auto mapping = std::make_unique<MappingManagerDouble>();
    MappingManagerDouble& manager = *mapping;
    controller.SetParamMappingManager(std::move(mapping));
    // The rows write straight to this slot's engine flag and exchange state, so that each gate can
    // be opened and closed without running a real exchange.
    SlotData& partSlot = controller.GetSlotData(0, 1);
    const std::string pushed = "Controller::pushToProcessQueue Data (" + own->GetDescriptor().mName + ")";
    struct Case
    {
        const char* mName;
        uint32_t mId;
        int32_t mKind;
        bool mMapped;
        bool mPartEngine;
        int32_t mSwapState;
        bool mSent;
    };
    // A mapping holds back kind 11 and kRpn for a part, but neither kFramework for the part nor
    // kind 11 for slot 0. Of the exchange states, kRequested and kInProgress close the way to the
    // engine, while kIdle and kDone leave it open.
    const Case cases[] = {
        {"part, framework change", partId, 11, false, true, EngineSwap::kIdle, true},
        {"mapped part, framework change", partId, 11, true, true, EngineSwap::kIdle, false},
        {"mapped part, RPN change", partId, SourceKind::kRpn, true, true, EngineSwap::kIdle, false},
        {"mapped part, other change", partId, SourceKind::kFramework, true, true, EngineSwap::kIdle, true},
        {"mapped slot 0, framework change", own->GetId(), 11, true, true, EngineSwap::kIdle, true},
        {"part without engine", partId, SourceKind::kFramework, false, false, EngineSwap::kIdle, false},
        {"part whose engine is requested", partId, SourceKind::kFramework, false, true, EngineSwap::kRequested, false},
        {"part whose engine is exchanged", partId, SourceKind::kFramework, false, true, EngineSwap::kInProgress, false},
        {"part whose exchange is done", partId, SourceKind::kFramework, false, true, EngineSwap::kDone, true},
    };
    uint8_t fill = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The double treats as mapped the one id under test, or none at all.
        manager.mMapped = c.mMapped ? std::set<uint32_t>{c.mId} : std::set<uint32_t>{};
        partSlot.mHasEngine = c.mPartEngine;
        partSlot.mEngineSwapState.store(c.mSwapState);
        BaseParameter& param = *controller.FindParameter(c.mId);
        const ParamValue value =
            DataValue(std::vector<uint8_t>(size_t(std::max<uint64_t>(param.GetValue().GetSize(), 1)), fill++));
        instance.mLog.Clear();
        // The answer is true and the value is stored in every row, even where nothing is sent. A
        // closed gate holds back the push, not the change.
        EXPECT_TRUE(controller.ApplyParamValue(c.mKind, c.mId, value));
        EXPECT_EQ(param.GetValue(), value);
        EXPECT_EQ(instance.mLog.Count(pushed), c.mSent ? 1u : 0u);
    }
    // Takes back the state the rows set by hand before the instance is torn down.
    partSlot.mHasEngine = false;
    partSlot.mEngineSwapState.store(EngineSwap::kIdle);
}

// An engine-value override of an internal parameter replaces the value the engine gets; the
// controller keeps the value it was given.
TEST(ApplyParamValueEngine, AnOverrideValueReachesTheEngine)
{
    ControllerInstance instance(true);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    BaseParameter* param = FindBoundInternal(controller, true);
    ASSERT_NE(param, nullptr);
    const uint32_t id = param->GetId();
    PlugInHandler* engine = controller.GetPlugInsManager()->GetMainInstance(0).mHandler.get();
    ASSERT_NE(engine, nullptr);
    auto engineValue = [&] {
        // Starts at -1, which none of the values applied here equals, so a read that fails does
        // not pass for a real one.
        float value = -1.0f;
        EXPECT_TRUE(engine->GetParameterValue(param->GetDescriptor().mEngineParamIndex, &value));
        return value;
    };
    // The engine may keep a value on another scale than the controller. The test therefore first
    // learns what the engine reports for 0.8 and 0.2, and later compares with those two answers
    // instead of the plain numbers.
    controller.ApplyParamValue(SourceKind::kFramework, id, ParamValue(0.8f));
    const float high = engineValue();
    controller.ApplyParamValue(SourceKind::kFramework, id, ParamValue(0.2f));
    const float low = engineValue();
    // Were the two readings equal, the checks below could not tell an override from the value it
    // replaces.
    ASSERT_NE(high, low);

    EXPECT_TRUE(controller.SetEngineValueOverride(0, id, 0.8f));
    controller.ApplyParamValue(SourceKind::kFramework, id, ParamValue(0.3f));
    // The controller was given 0.3 but the engine reports what it did for 0.8, so the override
    // took the value's place on the way to the engine.
    EXPECT_EQ(engineValue(), high);
    EXPECT_EQ(param->GetValue(), ParamValue(0.3f));
    // Three overrides a slot; a fourth id is refused, an id already there is updated.
    EXPECT_TRUE(controller.SetEngineValueOverride(0, id + 1, 0.0f));
    EXPECT_TRUE(controller.SetEngineValueOverride(0, id + 2, 0.0f));
    EXPECT_FALSE(controller.SetEngineValueOverride(0, id + 3, 0.0f));
    // The table is full at this point, yet the call succeeds because the id already has an entry.
    // The new 0.2 replaces its earlier 0.8.
    EXPECT_TRUE(controller.SetEngineValueOverride(0, id, 0.2f));
    controller.ApplyParamValue(SourceKind::kFramework, id, ParamValue(0.9f));
    EXPECT_EQ(engineValue(), low);

    // The engine last held the low value. Reading the high one after 0.8 is applied thus shows
    // that the override of 0.2 is gone.
    controller.ClearEngineValueOverrides(0);
    controller.ApplyParamValue(SourceKind::kFramework, id, ParamValue(0.8f));
    EXPECT_EQ(engineValue(), high);
}
#endif

TEST(ControllerDiagnostics, FileNamesAfterTheLastSeparator)
{
    struct Case
    {
        const char* mPath;
        const char* mSeparators;
        const char* mName;
    };
    // Each character of the separator list counts by itself, so "/\\" splits at either slash. In
    // the third row the forward slash is not in the list and stays in the name. A path that ends
    // in a separator gives an empty name, and an empty list gives back the whole path.
    const Case cases[] = {
        {"/src/vodizivudo/BaseController.cpp", "/", "BaseController.cpp"},
        {"C:\\src\\BaseController.cpp", "/\\", "BaseController.cpp"},
        {"src/a\\b/c.cpp", "\\", "b/c.cpp"},
        {"BaseController.cpp", "/", "BaseController.cpp"},
        {"/src/", "/", ""},
        {"/src/x.cpp", "", "/src/x.cpp"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPath);
        EXPECT_EQ(Corvane::GetFileNameFromPath(c.mPath, c.mSeparators), c.mName);
    }
}

// An internal assertion is logged at error level and then thrown while the "internal" category
// admits level 5; above that it passes silently.
TEST(ControllerDiagnostics, InternalAssertLogsAndThrowsWhileTheCategoryAdmitsIt)
{
    LogCapture log;   // "internal" at level 0
    CLog* logger = CLog::GetInstance();
    ASSERT_NE(logger, nullptr);
    // The arguments reappear in the logged text: the expression "false", the name BaseController
    // and the number 42. The 5 is the level that is checked against the category.
    EXPECT_THROW(ReportInternalAssert(logger, "false", 5, 42, "BaseController"), std::logic_error);
    EXPECT_EQ(log.Count("assert fail  => false\nat file : BaseController:42\n"), 1u) << log.All();
    // With the category at 6, level 5 is no longer admitted, and the next call must neither throw
    // nor log.
    logger->SetCategoryLevel("internal", 8, 6);
    EXPECT_NO_THROW(ReportInternalAssert(logger, "false", 5, 43, "BaseController"));
    // The text stops before the expression, so a line from either call would count. The 1 is the
    // line of the first call.
    EXPECT_EQ(log.Count("assert fail  => "), 1u);
    // Back to 0, where level 5 is admitted. The last call then stays silent because it has no
    // logger and not because of the level.
    logger->SetCategoryLevel("internal", 8, 0);
    EXPECT_NO_THROW(ReportInternalAssert(nullptr, "false", 5, 44, "BaseController"));
}
