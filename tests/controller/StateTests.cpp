// The plug-in state: a round trip through a fresh instance restores every saved parameter and the
// reserved entries; malformed, truncated and foreign streams are refused with nothing changed.

#include "ControllerTestUtils.h"

#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// A VST2 program ('FPCh') or bank ('FBCh') container in a 'CcnK' chunk, big-endian fields.
std::string Vst2Container(bool inBank, const std::string& inChunk)
{
    std::string bytes = "CcnK";
    // Appends the highest byte first by shifting 24, 16, 8 and 0 bits: 0x01020304 becomes 01 02 03
    // 04. Done by hand, the result does not depend on the byte order of the machine.
    auto be32 = [&bytes](uint32_t inValue) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(char((inValue >> shift) & 0xFF));
    };
    const size_t reserved = inBank ? 128 : 28;   // bank: future bytes; program: program name
    // The size counts what follows it: five fields of four bytes, the reserved block, the chunk's
    // length field and the chunk. A program with a 10-byte chunk gives 20 + 28 + 4 + 10 = 62, and
    // the whole string is 8 bytes longer.
    be32(uint32_t(5 * 4 + reserved + 4 + inChunk.size()));
    bytes += inBank ? "FBCh" : "FPCh";
    be32(1);
    bytes += "VxLm";
    be32(1);
    be32(1);
    bytes += std::string(reserved, '\0');
    // The length is written even for an empty chunk, so Vst2Container(true, "") ends with four
    // zero bytes and nothing after them.
    be32(uint32_t(inChunk.size()));
    return bytes + inChunk;
}

// Gives every automatable host parameter saved in the state a value away from its default.
size_t ChangeSavedParameters(BaseController& inController)
{
    // The count goes back to the caller, so a test can insist on a good number of changes; with
    // none, a round trip would prove nothing.
    size_t changed = 0;
    for (Steinberg::int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        inController.getParameterInfo(i, info);
        const BaseParameter* param = inController.FindParameter(info.id);
        const ParamDescriptor& descriptor = param->GetDescriptor();
        // Values that are not saved would not come back, non-float values have no halfway point to
        // compare with, and parameters that are not automatable are left alone.
        if (!descriptor.HasFlag(kFlagSavedInState) || !param->GetValue().IsFloat() || !descriptor.IsAutomatable())
            continue;
        // The target value lies on the other side of 0.5, at least 0.375 away. Both 0.125 and
        // 0.875 are exact in binary, so they survive being written as text and can be compared
        // with ==.
        const float value = param->GetValue().GetFloat() > 0.5f ? 0.125f : 0.875f;
        inController.ForceParamValue(SourceKind::kFramework, info.id, ParamValue(value));
        ++changed;
    }
    return changed;
}
} // namespace

TEST(ControllerState, RoundTripThroughAFreshInstance)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    ASSERT_GT(ChangeSavedParameters(*source.mController), 100u);
    const auto learnable = source.mController->GetParamIdFromName(
        source.mController->FindParameter(0)->GetDescriptor().mName);
    ASSERT_TRUE(learnable);
    ASSERT_TRUE(source.mController->AssignMidiController(*learnable, 21, 3, false));
    source.mController->MarkPresetModified(0, 0);
    const std::string bytes = StateBytes(*source.mController);
    // The archive must start at the first byte. The 22 is the length of the text
    // "serialization::archive" that follows it, as a text archive writes a string's length before
    // the string.
    ASSERT_EQ(bytes.rfind("22 serialization::archive", 0), 0u);

    // The reserved entries travel with the parameters.
    std::istringstream in(bytes);
    const auto record = Corvane::JuceCorvaneLib::ReadPresetArchive(in);
    // No preset was loaded into the source, and its state then carries this fixed name and bank.
    EXPECT_EQ(record.mId.mName, "STATE");
    EXPECT_EQ(record.mId.mBank, "STATE");
    // at() throws when the key is missing, so a lost entry fails the test instead of comparing an
    // empty string.
    EXPECT_EQ(record.mDataValues.at("__STATE__RESERVED__MODIFIED"), "1");
    EXPECT_EQ(record.mDataValues.at("__STATE__RESERVED__MIDICONFIG"),
              source.mController->GetMidiConfigs().GetCurrentMidiConfigAsXmlString());

    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    ASSERT_EQ(SetStateBytes(*target.mController, bytes), Steinberg::kResultOk);
    const ParamValues expected = SnapshotParams(*source.mController);
    const ParamValues restored = SnapshotParams(*target.mController);
    // Equal sizes are asserted first because the loop looks up every id of the source in the
    // target's snapshot.
    ASSERT_EQ(expected.size(), restored.size());
    for (const auto& [id, value] : expected)
    {
        const ParamDescriptor& descriptor = source.mController->FindParameter(id)->GetDescriptor();
        // Parameters outside the state keep the target's own values, which need not match the
        // source's.
        if (!descriptor.HasFlag(kFlagSavedInState))
            continue;
        SCOPED_TRACE(descriptor.mName);
        EXPECT_TRUE(restored.at(id) == value);
    }
    EXPECT_EQ(target.mController->GetMidiConfigs().GetCurrentMidiConfigAsXmlString(),
              source.mController->GetMidiConfigs().GetCurrentMidiConfigAsXmlString());
    EXPECT_EQ(target.mController->GetParamAssignedToController(21, 3), *learnable);
    // The mark is held in two places, the controller and the preset manager, and the restore has
    // to set both.
    EXPECT_TRUE(target.mController->IsPresetModified());
    EXPECT_TRUE(target.mController->GetPresetManager()->IsModified());
    // A second round trip gives the same bytes, those of the record brought up to date as every
    // restored state is.
    EXPECT_EQ(StateBytes(*target.mController), UpgradedStateBytes(bytes));
}

// A host restores states one after another (each read into the values the one before gave up):
// each gives its own values, to the parameters and to the preset manager's current preset, also
// after a state that lacks some of the names.
TEST(ControllerState, StatesRestoredInTurnEachGiveTheirOwnValues)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    // Saved before the parameters are changed, so the plain and changed states differ in more than
    // a hundred values and a mix-up between them cannot go unnoticed.
    const std::string plain = StateBytes(*source.mController);
    ASSERT_GT(ChangeSavedParameters(*source.mController), 100u);
    const std::string changed = StateBytes(*source.mController);
    // An earlier state without the parameters whose names begin with "A".
    std::istringstream in(changed);
    auto record = Corvane::JuceCorvaneLib::ReadPresetArchive(in);
    // erase() returns the iterator after the removed element and makes the old one invalid, so the
    // loop steps forward inside its body and has no increment of its own.
    for (auto entry = record.mValues.begin(); entry != record.mValues.end();)
        entry = entry->first.rfind("A", 0) == 0 ? record.mValues.erase(entry) : std::next(entry);
    std::ostringstream out;
    Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
    const std::string fewer = out.str();
    // Makes sure that names were really dropped; otherwise the case of missing names would not be
    // tested at all.
    ASSERT_LT(fewer.size(), changed.size());

    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    // The order covers the switches that matter: back and forth, the same state twice running, a
    // smaller one after a full one, and full ones again after that.
    for (const std::string* bytes : {&plain, &changed, &plain, &changed, &changed, &fewer, &plain, &changed})
    {
        ASSERT_EQ(SetStateBytes(*target.mController, *bytes), Steinberg::kResultOk);
        // The expectation is the upgraded record, since that is what a restore applies; names an
        // upgrade adds are then part of it.
        std::istringstream upgraded(UpgradedStateBytes(*bytes));
        const auto expected = Corvane::JuceCorvaneLib::ReadPresetArchive(upgraded);
        // The maps are compared whole, so a name left over from the previous state would fail here
        // even with a plausible value.
        EXPECT_EQ(target.mController->GetPresetManager()->GetCurrentPreset().mValues, expected.mValues);
        size_t compared = 0;
        for (const auto& [id, value] : SnapshotParams(*target.mController))
        {
            const BaseParameter* param = target.mController->FindParameter(id);
            const auto found = expected.mValues.find(param->GetDescriptor().mName);
            // A parameter whose name is not in the expected record has no value to be compared
            // with, which is the situation the shortened state creates.
            if (!param->GetDescriptor().HasFlag(kFlagSavedInState) || !value.IsFloat() || found == expected.mValues.end())
                continue;
            SCOPED_TRACE(param->GetDescriptor().mName);
            EXPECT_EQ(value.GetFloat(), found->second);
            ++compared;
        }
        // Guards against a loop that skips everything and passes without having compared anything.
        EXPECT_GT(compared, 100u);
    }
}

// The saved mark is the preset manager's, which also hears of changes the controller does not
// (a load whose rules changed values, a part selection).
TEST(ControllerState, SavedModifiedEntryIsThePresetManagersMark)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    struct Case
    {
        bool mManager;
        bool mController;
        const char* mEntry;
    };
    // The first two rows set the marks against each other, so only one of them can be the source
    // of the entry: manager alone gives "1", controller alone gives "0".
    for (const Case c : {Case{true, false, "1"}, Case{false, true, "0"}, Case{true, true, "1"}})
    {
        SCOPED_TRACE(std::to_string(c.mManager) + std::to_string(c.mController));
        // Both marks are set in every round, so no row depends on what the one before left.
        instance.mController->GetPresetManager()->SetModified(c.mManager);
        instance.mController->SetPresetModified(c.mController);
        std::istringstream in(StateBytes(*instance.mController));
        EXPECT_EQ(Corvane::JuceCorvaneLib::ReadPresetArchive(in).mDataValues.at("__STATE__RESERVED__MODIFIED"),
                  c.mEntry);
    }
}

TEST(ControllerState, StateSetOffTheMessageThreadIsAppliedThere)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    ChangeSavedParameters(*source.mController);
    const std::string bytes = StateBytes(*source.mController);
    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    const ParamValues before = SnapshotParams(*target.mController);
    // Starts as a failure, so a call that never ran cannot look like success. It is read only
    // after join(), which makes the other thread's write visible here without a lock.
    Steinberg::tresult result = Steinberg::kResultFalse;
    std::thread host([&] { result = SetStateBytes(*target.mController, bytes); });
    host.join();
    EXPECT_EQ(result, Steinberg::kResultOk);
    // The call has already reported success, yet no value has moved: off the message thread the
    // state is only taken in, and the dispatch below applies it.
    EXPECT_TRUE(SnapshotParams(*target.mController) == before);
    EXPECT_GE(target.mController->DispatchMessages(), 1u);
    EXPECT_FALSE(SnapshotParams(*target.mController) == before);

    // Two states set before the loop runs: the later one is what the instance holds after it.
    ControllerInstance blank;
    ASSERT_EQ(blank.Initialize(), Steinberg::kResultOk);
    const std::string defaults = StateBytes(*blank.mController);
    // One thread sets both states in sequence, so there is no doubt which is the later one.
    std::thread twice([&] {
        EXPECT_EQ(SetStateBytes(*target.mController, bytes), Steinberg::kResultOk);
        EXPECT_EQ(SetStateBytes(*target.mController, defaults), Steinberg::kResultOk);
    });
    twice.join();
    // At least one message is required, not two, so the controller is free to merge the waiting
    // states into one.
    EXPECT_GE(target.mController->DispatchMessages(), 1u);
    // The later state holds the defaults, and the target was at its defaults when the first
    // snapshot was taken, so the values must be back to that snapshot.
    EXPECT_TRUE(SnapshotParams(*target.mController) == before);
}

// A host may hold its own locks through setState and take them again in restartComponent (Ardour 7
// loading a preset then waits on itself): the restart for the new values comes after the call.
TEST(ControllerState, HostHearsOfRestoredValuesAfterItsSetStateCall)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    ChangeSavedParameters(*source.mController);
    const std::string bytes = StateBytes(*source.mController);
    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    const auto restarts = [&target] {
        size_t count = 0;
        // The value of an edit of kind 'r' is a set of restart flags, so the bit is masked out
        // rather than compared; a restart that reports other changes as well still counts.
        for (const auto& edit : target.mHost->TakeEdits())
            count += edit.kind == 'r' && (int32_t(edit.value) & Steinberg::Vst::kParamValuesChanged) != 0 ? 1 : 0;
        return count;
    };
    // The result is dropped on purpose: this takes out what was recorded during start-up, so the
    // counts below belong to the restore.
    restarts();
    const ParamValues before = SnapshotParams(*target.mController);
    ASSERT_EQ(SetStateBytes(*target.mController, bytes), Steinberg::kResultOk);
    // Shows that the values are already in place when no restart has been sent yet, so the zero
    // that follows means a deferred notice and not a restore that did nothing.
    EXPECT_FALSE(SnapshotParams(*target.mController) == before);
    EXPECT_EQ(restarts(), 0u);
    target.mController->DispatchMessages();
    // Exactly one restart covers the whole state, however many parameters it changed.
    EXPECT_EQ(restarts(), 1u);
}

// A restored state tells a parameter's listeners of the value it brings when it changes the value
// or when they last heard another one (a takeover position, a change they were not told of); a
// value they already hold they do not hear again.
TEST(ControllerState, RestoreTellsListenersWhatTheyDoNotHold)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    std::vector<VstParam*> params;
    // The search is used as a loop with a side effect: the predicate collects matches and answers
    // true only at the fourth, which ends it. Parameters with a mapping role or linked values are
    // left out, because changing one could move others and add notices to the record.
    FindVstParam(controller, [&](const VstParam& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        if (descriptor.HasFlag(kFlagSavedInState) && inParam.GetValue().IsFloat() && descriptor.IsAutomatable() &&
            descriptor.mMappingRoles == 0 && controller.GetLinkedParamValues(inParam.GetId(), 0.5f).empty())
            params.push_back(const_cast<VstParam*>(&inParam));
        return params.size() == 4;
    });
    ASSERT_EQ(params.size(), 4u);
    // Stores each notice with id and value in order of arrival, so the test can check the number
    // of calls and their target as well as the value.
    struct Recorder : IParamListener
    {
        void OnParamChanged(uint32_t inId, const ParamValue& inValue, int32_t) override
        {
            mHeard.emplace_back(inId, inValue.GetFloat());
        }
        std::vector<std::pair<uint32_t, float>> mHeard;
    } recorder;
    for (VstParam* param : params)
        controller.RegisterController(param->GetId(), &recorder);
    const std::string bytes = StateBytes(controller);

    struct Case
    {
        const char* mName;
        // Receives the parameter's id and the value it has in the saved state, and brings about
        // the situation before the restore.
        std::function<void(uint32_t, float)> mChange;
        bool mHeard;
    };
    const auto other = [](float inValue) { return inValue > 0.5f ? 0.125f : 0.875f; };
    // The last row ends on the saved value, so comparing values alone would find nothing to tell;
    // the listeners must hear it all the same because the way there was silent.
    const Case cases[] = {
        {"untouched", [](uint32_t, float) {}, false},
        {"edited", [&](uint32_t inId, float inValue) {
             controller.ForceParamValue(SourceKind::kFramework, inId, ParamValue(other(inValue)));
         }, true},
        {"takeover position shown", [&](uint32_t inId, float inValue) {
             controller.ApplyParamValue(SourceKind::kGhost, inId, ParamValue(other(inValue)));
         }, true},
        {"changed silently and back", [&](uint32_t inId, float inValue) {
             controller.ApplyParamValue(SourceKind::kSilent, inId, ParamValue(other(inValue)));
             controller.ApplyParamValue(SourceKind::kSilent, inId, ParamValue(inValue));
         }, true},
    };
    // Case i works on parameter i, so a new case needs one more parameter in the search above.
    // Separate parameters keep one case from influencing what the listeners of the next one last
    // heard.
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].mName);
        const uint32_t id = params[i]->GetId();
        const float saved = params[i]->GetValue().GetFloat();
        cases[i].mChange(id, saved);
        // Cleared after the change, so notices caused by the edit itself are not taken for those
        // of the restore.
        recorder.mHeard.clear();
        ASSERT_EQ(SetStateBytes(controller, bytes), Steinberg::kResultOk);
        EXPECT_TRUE(params[i]->GetValue() == saved);
        // The recorder listens to all four parameters, so this also demands silence for the three
        // the case did not touch.
        const std::vector<std::pair<uint32_t, float>> expected =
            cases[i].mHeard ? std::vector<std::pair<uint32_t, float>>{{id, saved}} : std::vector<std::pair<uint32_t, float>>{};
        EXPECT_EQ(recorder.mHeard, expected);
    }
    // The controller was given the address of a local object, and recorder is destroyed before
    // instance, so it has to be taken off the list first.
    for (VstParam* param : params)
        controller.UnregisterController(param->GetId(), &recorder);
}

namespace
{
// Counts the restores by the bindings of slot 0 to its engine that end them.
class BindCountingController : public BaseController
{
public:
    // Only slot 0 is counted, so a restore that binds several slots still adds one for that slot.
    void OnSlotEngineBound(uint32_t inSlot) override { mBinds += inSlot == 0 ? 1 : 0; }
    size_t mBinds = 0;
};
} // namespace

// A host restores the same bytes through the component and then through the controller, one
// object here: the second is applied again only when something changed since the first, and the
// instance holds the state's values and marks either way.
TEST(ControllerState, TheSameStateAgainIsAppliedOnlyWhenSomethingChangedSince)
{
    // The pointer is kept beside the instance it is handed to, because the test needs the derived
    // class to read mBinds.
    auto* counting = new BindCountingController();
    ControllerInstance instance(false, counting);
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *counting;
    ControllerInstance blank;
    ASSERT_EQ(blank.Initialize(), Steinberg::kResultOk);
    const std::string other = StateBytes(*blank.mController);
    ChangeSavedParameters(controller);
    const std::string bytes = StateBytes(controller);
    // Mapping roles and linked values are excluded again, so that moving this parameter and
    // putting it back really leaves all others alone.
    const VstParam* param = FindVstParam(controller, [&](const VstParam& inParam) {
        const ParamDescriptor& descriptor = inParam.GetDescriptor();
        return descriptor.HasFlag(kFlagSavedInState) && inParam.GetValue().IsFloat() && descriptor.IsAutomatable() &&
               descriptor.mMappingRoles == 0 && controller.GetLinkedParamValues(inParam.GetId(), 0.5f).empty();
    });
    ASSERT_NE(param, nullptr);
    const uint32_t id = param->GetId();
    // Always differs from the parameter's saved value: 0.125 when that is above 0.5, otherwise
    // 0.875.
    const float moved = param->GetValue().GetFloat() > 0.5f ? 0.125f : 0.875f;
    const auto learnable = controller.GetParamIdFromName(controller.FindParameter(0)->GetDescriptor().mName);
    ASSERT_TRUE(learnable);

    // The debug copies of the states, on in these tests, take every state set: off but in one case.
    CLog& logger = *CLog::GetInstance();
    // The level belongs to the one logger of the process. Restoring it in a destructor covers the
    // early returns of failed assertions too, so later tests that read the debug copies still get
    // them.
    struct DebugLevelBack
    {
        ~DebugLevelBack() { CLog::GetInstance()->SetCategoryLevel("state", 5, CLog::kDebug); }
    } back;
    logger.SetCategoryLevel("state", 5, CLog::kInfo);
    struct Case
    {
        const char* mName;
        std::function<void()> mBetween;
        bool mAppliedAgain;
    };
    // Detection cannot rest on comparing values: "an edit and back" ends where it began and still
    // needs the state applied again. A refused state, on the other hand, changed nothing and must
    // not cause another restore.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a state refused", [&] {
             EXPECT_EQ(SetStateBytes(controller, "22 serialization::archive x"), Steinberg::kResultFalse);
         }, false},
        {"the host sets a value", [&] { controller.setParamNormalized(id, moved); }, true},
        {"an edit and back", [&] {
             // Read at the time of the call and not when the table is built, so the parameter
             // returns to what the restore just gave it.
             const float held = param->GetValue().GetFloat();
             controller.ApplyParamValue(SourceKind::kSilent, id, ParamValue(moved));
             controller.ApplyParamValue(SourceKind::kSilent, id, ParamValue(held));
         }, true},
        {"a takeover position shown", [&] { controller.ApplyParamValue(SourceKind::kGhost, id, ParamValue(moved)); }, true},
        {"a block rendered", [&] {
             // An all-zero ProcessData has no samples and no buses. Even such an empty block
             // counts as something that happened since the restore.
             Steinberg::Vst::ProcessData flush{};
             EXPECT_EQ(controller.process(flush), Steinberg::kResultOk);
         }, true},
        {"the preset's modified mark turned", [&] {
             // The mark is turned rather than set, so it changes whichever way the state left it.
             auto& manager = *controller.GetPresetManager();
             manager.SetModified(!manager.IsModified());
         }, true},
        {"the debug copies on", [&] { logger.SetCategoryLevel("state", 5, CLog::kDebug); }, true},
        {"a MIDI controller learnt", [&] { EXPECT_TRUE(controller.AssignMidiController(*learnable, 22, 4, false)); }, true},
        {"another state", [&] { ASSERT_EQ(SetStateBytes(controller, other), Steinberg::kResultOk); }, true},
    };
    ASSERT_EQ(SetStateBytes(controller, bytes), Steinberg::kResultOk);
    // The state's values and marks: what a restore brings back.
    const std::string saved = StateBytes(controller);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Puts the instance into the same starting position for each case, whatever the case
        // before did to it.
        ASSERT_EQ(SetStateBytes(controller, bytes), Steinberg::kResultOk);
        c.mBetween();
        // Read after the step in between, because that step can be a restore itself, as in
        // "another state", and its bindings must not be counted.
        const size_t binds = counting->mBinds;
        ASSERT_EQ(SetStateBytes(controller, bytes), Steinberg::kResultOk);
        EXPECT_EQ(counting->mBinds > binds, c.mAppliedAgain);
        // Holds for both outcomes: when the second call is skipped the instance must already be in
        // the saved condition, and when it is applied it must return there.
        EXPECT_EQ(StateBytes(controller), saved);
        // Undoes the row that turns the debug copies on; left on, they would make the following
        // cases apply every state.
        logger.SetCategoryLevel("state", 5, CLog::kInfo);
    }
}

TEST(ControllerState, BadStreamsAreRefusedWithNothingChanged)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    ChangeSavedParameters(*source.mController);
    const std::string good = StateBytes(*source.mController);
    std::string badMidi = good;
    const std::string header = "<midiconfig";
    ASSERT_NE(badMidi.find(header), std::string::npos);

    const std::string emptyChunk = Vst2Container(true, "");   // a bank whose opaque chunk is empty
    // A state of the instrument whose upgrade needs its "Algorithm" value, without one.
    std::string notUpgradable;
    {
        // The blocks here and in the table start from a valid archive and change one thing, so a
        // refusal can be put down to that change.
        std::istringstream in(good);
        auto record = Corvane::JuceCorvaneLib::ReadPresetArchive(in);
        record.mId.mInstrument = 25;
        record.mValues.erase("Algorithm");
        std::ostringstream out;
        Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
        notUpgradable = out.str();
    }

    struct Case
    {
        const char* mName;
        std::string mBytes;
        Steinberg::tresult mResult;
    };
    // The empty stream is the only row that reports success, and it changes nothing either. The
    // other rows fail at different depths: no signature at all, a signature with nothing usable
    // behind it, an archive cut in the middle or just 3 bytes before its end, and one with bytes
    // left over. The noise row gives its length because its first byte is a zero.
    const Case cases[] = {
        {"empty stream", "", Steinberg::kResultOk},
        {"garbage", "this is not a plug-in state", Steinberg::kResultFalse},
        {"header then garbage", "22 serialization::archive 19 garbage garbage", Steinberg::kResultFalse},
        {"truncated", good.substr(0, good.size() / 2), Steinberg::kResultFalse},
        {"cut before the end", good.substr(0, good.size() - 3), Steinberg::kResultFalse},
        {"trailing bytes", good + " 7 7 7", Steinberg::kResultFalse},
        {"binary noise", std::string("\x00\xff\x10\x80", 4), Steinberg::kResultFalse},
        {"foreign prefix, no archive", "FOREIGN-PLUGIN-STATE 0001", Steinberg::kResultFalse},
        {"VST2 container with empty chunk", emptyChunk, Steinberg::kResultFalse},
        {"state the upgrade refuses", notUpgradable, Steinberg::kResultFalse},
    };
    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    const ParamValues before = SnapshotParams(*target.mController);
    const std::string midiBefore = target.mController->GetMidiConfigs().GetCurrentMidiConfigAsXmlString();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(SetStateBytes(*target.mController, c.mBytes), c.mResult);
        // A refused state might still have queued work; running the loop here brings it out before
        // the values are compared.
        target.mController->DispatchMessages();
        EXPECT_TRUE(SnapshotParams(*target.mController) == before);
        EXPECT_EQ(target.mController->GetMidiConfigs().GetCurrentMidiConfigAsXmlString(), midiBefore);
    }
    // A missing stream is treated like an empty one and accepted without effect.
    EXPECT_EQ(target.mController->setState(nullptr), Steinberg::kResultOk);
}

// A restored state is brought up to date as a preset file is: here its old category name.
TEST(ControllerState, RestoredStateIsUpgradedAsAPresetIs)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    // The instance's own state serves as the template, so apart from the edited identity the
    // record is one that would be accepted anyway.
    std::istringstream in(StateBytes(*instance.mController));
    auto record = Corvane::JuceCorvaneLib::ReadPresetArchive(in);
    record.mId.mName = "Old Keys";
    record.mId.mBank = "User";
    record.mId.mType = "Percussion";
    std::ostringstream out;
    Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
    ASSERT_EQ(SetStateBytes(*instance.mController, out.str()), Steinberg::kResultOk);

    std::istringstream saved(StateBytes(*instance.mController));
    const auto restored = Corvane::JuceCorvaneLib::ReadPresetArchive(saved);
    EXPECT_EQ(restored.mId.mName, "Old Keys");
    // "Percussion" went in and "Drums" comes out, while the name is untouched. Since the text is
    // read from a new save, the upgrade must have reached the instance and not just the parsed
    // copy.
    EXPECT_EQ(restored.mId.mType, "Drums");
}

TEST(ControllerState, MalformedMidiConfigurationRefusesTheState)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    ChangeSavedParameters(*source.mController);
    std::istringstream in(StateBytes(*source.mController));
    // The values in this record differ from the target's, so a configuration rejected only after
    // the parameters were applied would be noticed.
    auto record = Corvane::JuceCorvaneLib::ReadPresetArchive(in);
    // The texts in line form each spoil one thing, such as an extra word, a field of 121 or 16, or
    // a "nan" at the end. The last one puts a foreign line after its entry. The XML forms are
    // unclosed, wrongly rooted, or two documents in a row.
    const char* bad[] = {"", "LUMO_MIDI_ASSIGNMENTS 1\n7 0 12 0 1 extra\n", "LUMO_MIDI_ASSIGNMENTS 1\n121 0 12 0 1\n",
                         "LUMO_MIDI_ASSIGNMENTS 1\n7 16 12 0 1\n", "LUMO_MIDI_ASSIGNMENTS 1\n7 0 12 0 nan\n",
                         "LUMO_MIDI_ASSIGNMENTS 1\n7 0 -5 0 1\n'; DROP TABLE presets; --\n",
                         // The configuration manager's form must be a whole document under "rootnode".
                         "<rootnode><config name=\"x\">", "<other/>", "<rootnode/><rootnode/>"};
    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    const ParamValues before = SnapshotParams(*target.mController);
    // Nested far deeper than any configuration: the parser would run out of stack.
    std::string deep = "<rootnode>";
    // 30000 opening tags of 3 characters after the 10 of the root give 90010 characters, none of
    // them closed. The refusal has to come before anything descends level by level.
    for (int i = 0; i < 30000; ++i)
        deep += "<a>";
    std::vector<std::string> texts(std::begin(bad), std::end(bad));
    texts.push_back(deep);
    for (const std::string& text : texts)
    {
        // Cut to 80 characters, because the deep text would otherwise fill the report of a
        // failure.
        SCOPED_TRACE(text.substr(0, 80));
        // Overwrites the entry in the one shared record, so nothing else differs from round to
        // round.
        record.mDataValues["__STATE__RESERVED__MIDICONFIG"] = text;
        std::ostringstream out;
        Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
        EXPECT_EQ(SetStateBytes(*target.mController, out.str()), Steinberg::kResultFalse);
        EXPECT_TRUE(SnapshotParams(*target.mController) == before);
    }
}

TEST(ControllerState, ValuesThatAreNoNumbersRefuseTheStateAndOthersAreKeptInRange)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    // A parameter with an item count of zero is wanted, so that a value kept in range is expected
    // at exactly 1.0 or 0.0.
    VstParam* param = FindVstParam(*source.mController, [](const VstParam& inParam) {
        return inParam.GetValue().IsFloat() && inParam.GetDescriptor().HasFlag(kFlagSavedInState) &&
               DescriptorItemCount(inParam.GetDescriptor()) == 0;
    });
    ASSERT_NE(param, nullptr);
    const std::string name = param->GetDescriptor().mName;
    std::istringstream in(StateBytes(*source.mController));
    auto record = Corvane::JuceCorvaneLib::ReadPresetArchive(in);
    // The test replaces this parameter's text further down, so its name must be present in the
    // record under exactly this spelling.
    ASSERT_EQ(record.mValues.count(name), 1u);

    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    const ParamValues before = SnapshotParams(*target.mController);
    struct Case
    {
        const char* mText;   // the value as the archive holds it
        Steinberg::tresult mResult;
        float mApplied;
    };
    // The refused rows have to stay ahead of the accepted ones: they compare with a snapshot taken
    // before the loop, and an accepted row changes the target. The last column is not read for a
    // refused row.
    const Case cases[] = {
        {"nan", Steinberg::kResultFalse, 0.0f},
        {"inf", Steinberg::kResultFalse, 0.0f},
        {"-inf", Steinberg::kResultFalse, 0.0f},
        {"7.5", Steinberg::kResultOk, 1.0f},
        {"-2", Steinberg::kResultOk, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        // Set again for each row. 0.25 is exact in binary and is written as "0.25", which gives a
        // text that can be searched for.
        record.mValues[name] = 0.25f;
        std::ostringstream out;
        Corvane::JuceCorvaneLib::WritePresetArchive(out, record);
        std::string bytes = out.str();
        // The writer never writes such values: put the text in place of the written 0.25.
        const std::string written = name + " 0.25";
        const size_t at = bytes.find(written);
        ASSERT_NE(at, std::string::npos);
        // Replacing text of another length is fine here, since the number stands between blanks
        // without a length in front of it, and the name's own length does not change.
        bytes.replace(at, written.size(), name + " " + c.mText);
        EXPECT_EQ(SetStateBytes(*target.mController, bytes), c.mResult);
        const uint32_t id = param->GetId();
        // A refused state must leave every parameter alone, so the whole snapshot is checked; an
        // accepted one may move others, so only this parameter is looked at.
        if (c.mResult == Steinberg::kResultFalse)
            EXPECT_TRUE(SnapshotParams(*target.mController) == before);
        else
            EXPECT_EQ(target.mController->GetParamValue(id), c.mApplied);
    }
}

TEST(ControllerState, ArchiveAfterOtherBytesIsFound)
{
    ControllerInstance source;
    ASSERT_EQ(source.Initialize(), Steinberg::kResultOk);
    ChangeSavedParameters(*source.mController);
    const std::string good = StateBytes(*source.mController);
    ControllerInstance target;
    ASSERT_EQ(target.Initialize(), Steinberg::kResultOk);
    // The stream does not begin with the archive's signature, so the reader has to search for it.
    // The full snapshots are then compared to show that it was read from the right place.
    ASSERT_EQ(SetStateBytes(*target.mController, "wrapper prefix " + good), Steinberg::kResultOk);
    EXPECT_TRUE(SnapshotParams(*target.mController) == SnapshotParams(*source.mController));

    // The same archive as the opaque chunk of a VST2 program container.
    ControllerInstance fromVst2;
    ASSERT_EQ(fromVst2.Initialize(), Steinberg::kResultOk);
    // The archive starts at byte 60 here: 8 for the tag and size, 20 for the fields, 28 for the
    // name and 4 for the chunk's length.
    const std::string container = Vst2Container(false, good);
    ASSERT_EQ(SetStateBytes(*fromVst2.mController, container), Steinberg::kResultOk);
    EXPECT_TRUE(SnapshotParams(*fromVst2.mController) == SnapshotParams(*source.mController));
}

TEST(ControllerState, BusLayoutDefaultPresetOnlyForKnownLayoutsAndWithoutARestoredState)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    const ParamValues before = SnapshotParams(controller);
    // 0.0 (stereo) is a layout only the host family 10 reports; this host is not one.
    for (float layout : {0.3f, -1.0f, 0.0f})
    {
        SCOPED_TRACE(layout);
        EXPECT_FALSE(controller.LoadMonoStereoDefaultPreset(layout));
    }
    EXPECT_EQ(instance.mLog.Count("Unknown value sent to message eLoadMonoStereoDefaultPreset in BaseController, "
                                  "will not load a default preset."),
              3u);
    EXPECT_TRUE(SnapshotParams(controller) == before);

    // Posted from another thread, it waits for the message thread.
    std::thread host([&] { EXPECT_TRUE(controller.LoadMonoStereoDefaultPreset(0.7f)); });
    host.join();
    EXPECT_EQ(instance.mLog.Count("Unknown value sent to message eLoadMonoStereoDefaultPreset"), 3u);
    EXPECT_GE(controller.DispatchMessages(), 1u);
    EXPECT_EQ(instance.mLog.Count("Unknown value sent to message eLoadMonoStereoDefaultPreset"), 4u);

    // A known layout loads the default preset, which the preset manager then names as current.
    {
        const std::string file = Corvane::GetParentFolder(Corvane::Resources::GetInstance()->GetResourcesFolder()) +
                                 "/tmp/defaultpreset.pref";
        // The controller's own state, renamed, makes a complete preset file, so the load can be
        // recognised by its name and bank alone.
        std::istringstream in(StateBytes(controller));
        auto preset = Corvane::JuceCorvaneLib::ReadPresetArchive(in);
        preset.mId.mName = "Layout Default";
        preset.mId.mBank = "Factory";
        ASSERT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(file, preset));
        // Set beforehand so that its absence after the load proves that loading the default
        // cleared it.
        controller.GetPresetManager()->SetModified(true);
        // The result is kept in a variable so that the file can be deleted before the assertion,
        // which would leave the test at once on a failure.
        const bool loaded = controller.LoadMonoStereoDefaultPreset(0.5f);
        std::filesystem::remove(file);   // later instances of this process start without it
        ASSERT_TRUE(loaded);
        const auto& current = controller.GetPresetManager()->GetCurrentPreset().mId;
        EXPECT_EQ(current.mName, "Layout Default");
        EXPECT_EQ(current.mBank, "Factory");
        EXPECT_FALSE(controller.GetPresetManager()->IsModified());
        EXPECT_GE(instance.mLog.Find("[loadMonoStereoDefault] Bank:Factory Preset:Layout Default"), 0);
    }

    // A restored host state wins over any default.
    ASSERT_EQ(SetStateBytes(controller, StateBytes(controller)), Steinberg::kResultOk);
    // Counted before the call, since the successful load above has already logged this text; the
    // number must simply not grow.
    const size_t loads = instance.mLog.Count("[loadMonoStereoDefault]");
    EXPECT_FALSE(controller.LoadMonoStereoDefaultPreset(1.0f));
    EXPECT_EQ(instance.mLog.Count("[loadMonoStereoDefault]"), loads);
}
