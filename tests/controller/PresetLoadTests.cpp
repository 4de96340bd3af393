// Preset files loaded through the controller's preset manager: the values reach the parameters
// and the host, synchronously and through the loader thread; a missing or unreadable file is
// reported and changes nothing; a saved preset loads back every parameter it holds.

#include "ControllerTestUtils.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/StateBrowserEntries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetManager;
using Corvane::JuceCorvaneLib::PresetToLoadInfo;

namespace
{
namespace fs = std::filesystem;
using Values = std::map<uint32_t, ParamValue>;

// Parameters that a preset carries and that a load gives back as saved.
bool RoundTrips(const ParamDescriptor& inDescriptor)
{
    // Snapshot and ChangePresetParameters share this filter, so the tests move only parameters
    // that they also compare. A parameter that a load resets, or that is saved only under a
    // condition, would make a correct load look wrong.
    return inDescriptor.HasFlag(kFlagSavedInPreset) && !inDescriptor.HasFlag(kFlagResetOnLoad) &&
           !inDescriptor.HasFlag(kFlagSavedInPresetIfUserChangeMacro);
}

// Visits in two passes: first the parameters listed to the host, by their VST3 index, then the
// internal ones of bank 0, whose ids are built from kInternalParamBit and a running index.
template <class Visit>
void ForEachSlot0Param(BaseController& inController, Visit inVisit)
{
    for (Steinberg::int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        inController.getParameterInfo(i, info);
        inVisit(*inController.FindParameter(info.id));
    }
    // There is no upper bound here: the first index without a parameter ends the walk, so internal
    // parameters behind a gap in the numbering would not be visited.
    for (uint32_t index = 0;; ++index)
    {
        BaseParameter* param = inController.GetParameterInBank(kInternalParamBit | index, 0);
        if (param == nullptr)
            break;
        inVisit(*param);
    }
}

// The map is keyed by id, so two snapshots can be compared directly, whatever order the parameters
// were visited in.
Values Snapshot(BaseController& inController)
{
    Values values;
    ForEachSlot0Param(inController, [&values](BaseParameter& inParam) {
        if (RoundTrips(inParam.GetDescriptor()))
            values.emplace(inParam.GetId(), inParam.GetValue());
    });
    return values;
}

// Ids whose values differ, for readable failures.
std::vector<uint32_t> Differences(const Values& inA, const Values& inB)
{
    std::vector<uint32_t> ids;
    // The loop finds ids of inA that are absent from inB or hold another value there. It cannot
    // see ids that only inB has.
    for (const auto& [id, value] : inA)
    {
        const auto other = inB.find(id);
        if (other == inB.end() || !(other->second == value))
            ids.push_back(id);
    }
    // Different sizes add kNoParamId as a marker, which covers ids found only in inB: with {1, 2}
    // against {1, 2, 3} the loop finds nothing, but the result is still not empty.
    if (inA.size() != inB.size())
        ids.push_back(kNoParamId);
    return ids;
}

// Moves every float parameter that a preset carries away from its value.
size_t ChangePresetParameters(BaseController& inController)
{
    size_t changed = 0;
    ForEachSlot0Param(inController, [&](BaseParameter& inParam) {
        if (!RoundTrips(inParam.GetDescriptor()) || !inParam.GetValue().IsFloat())
            return;
        // The target lies on the other side of 0.5, at least 0.25 away: 0.2 goes to 0.75, and 0.5
        // goes to 0.25. A fixed target could equal the present value and change nothing.
        const float value = inParam.GetValue().GetFloat() < 0.5f ? 0.75f : 0.25f;
        inController.ApplyParamValue(SourceKind::kSilent, inParam.GetId(), ParamValue(value));
        ++changed;
    });
    return changed;
}

// Gives each test its own controller and a folder for its preset files. The process id in the
// folder name keeps test processes that run at the same time apart; within one process the tests
// use the same path in turn, and TearDown removes it.
class PresetLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = fs::path(LUMO_BINARY_DIR) / ("preset-load-test-" + std::to_string(::getpid()));
        fs::create_directories(mFolder);
        // A fatal failure in SetUp keeps the test body from running, which matters because
        // Controller() and Manager() dereference the controller without a check.
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        ASSERT_NE(Manager(), nullptr);
    }
    void TearDown() override
    {
        // With an error code the removal reports failure instead of throwing, so a file that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    BaseController& Controller() { return *mInstance.mController; }
    PresetManager* Manager() { return Controller().GetPresetManager(); }

    // Saves the current sound as a preset file, with part presets of those names.
    std::string SaveCurrent(const std::string& inName, const std::vector<std::string>& inParts = {})
    {
        // Starts from the data of the current sound, so the file holds the parameter values as
        // they are now; only the name, the bank and the parts are replaced.
        PresetData preset = Manager()->GetCurrentPresetData();
        preset.mId.mName = inName;
        preset.mId.mBank = "Tests";
        // Assigning drops any parts the current data had, so the file lists exactly inParts, and
        // none with the default argument.
        preset.mChildren.assign(inParts.size(), Corvane::JuceCorvaneLib::PresetDataId());
        for (size_t i = 0; i < inParts.size(); ++i)
            preset.mChildren[i].mName = inParts[i];
        const std::string path = (mFolder / (inName + ".lumopreset")).string();
        // A non-fatal check, because the fatal macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(Corvane::JuceCorvaneLib::WritePresetFile(path, preset));
        return path;
    }

    fs::path mFolder;
    ControllerInstance mInstance;
};

// The name becomes the ending of the test's name, so it may hold only letters, digits and
// underscores.
struct LoadMode
{
    const char* name;
    bool async;
};

class PresetLoadRoundTrip : public PresetLoadTest, public ::testing::WithParamInterface<LoadMode>
{
};

TEST_P(PresetLoadRoundTrip, SavedPresetLoadsBackEveryParameterAndTellsTheHost)
{
    // Guards the comparison further down: if only a few parameters had moved, a load that restores
    // almost nothing could still pass.
    ASSERT_GT(ChangePresetParameters(Controller()), 100u);
    const Values saved = Snapshot(Controller());
    const std::string path = SaveCurrent("Round Trip", {"Bass", "Pad"});

    // A fresh instance starts from the defaults, then loads the file.
    ControllerInstance other;
    ASSERT_EQ(other.Initialize(), Steinberg::kResultOk);
    // The new instance must differ from the saved sound beforehand, or the equality after the load
    // would prove nothing.
    ASSERT_NE(Snapshot(*other.mController), saved);
    // Edits from the start-up are taken away here, so that those examined after the load belong to
    // the load.
    other.mHost->TakeEdits();
    PresetToLoadInfo request;
    request.mPath = path;
    request.mAsync = GetParam().async ? 1 : 0;
    PresetManager& manager = *other.mController->GetPresetManager();
    manager.RequestLoad(request);
    // An asynchronous load needs its messages dispatched on this thread before the preset becomes
    // current, so the loop pumps them until the name appears. After ten seconds it gives up, and
    // the checks below fail instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (manager.GetCurrentPreset().mId.mName != "Round Trip" && std::chrono::steady_clock::now() < deadline)
    {
        other.mController->DispatchMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    EXPECT_EQ(manager.GetCurrentPreset().mId.mName, "Round Trip");
    EXPECT_EQ(manager.GetCurrentPresetPath(), path);
    const Values loaded = Snapshot(*other.mController);
    // Equal sizes, together with a lookup of each saved id, mean that both snapshots hold the same
    // ids; a missing one would make at() throw.
    ASSERT_EQ(loaded.size(), saved.size());
    for (const auto& [id, value] : saved)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(loaded.at(id), value);
    }
    bool restarted = false;
    // For an 'r' entry the value is a set of restart flags, so one bit is tested and others may be
    // set beside it. One matching entry is enough.
    for (const auto& edit : other.mHost->TakeEdits())
        restarted = restarted || (edit.kind == 'r' && (int(edit.value) & Steinberg::Vst::kParamValuesChanged) != 0);
    EXPECT_TRUE(restarted);
    // The load is over: loading lowered, nothing in progress, the host state names the preset.
    EXPECT_FALSE(manager.IsPresetLoading());
    EXPECT_FALSE(manager.IsRequestInProgress());
    EXPECT_FALSE(other.mController->IsLoadingPreset());
    // The state given to the host is itself a preset archive, so the preset reader can parse it.
    // The part names must survive the way through file, load and state in their order.
    std::istringstream state(StateBytes(*other.mController));
    const PresetData hostState = Corvane::JuceCorvaneLib::ReadPresetArchive(state);
    EXPECT_EQ(hostState.mId.mName, "Round Trip");
    std::vector<std::string> parts;
    for (const auto& part : hostState.mChildren)
        parts.push_back(part.mName);
    EXPECT_EQ(parts, (std::vector<std::string>{"Bass", "Pad"}));
}

// Runs the same expectations for both modes, with the mode as the last part of the test name, as
// in PresetLoadRoundTrip.SavedPresetLoadsBackEveryParameterAndTellsTheHost/Synchronous.
INSTANTIATE_TEST_SUITE_P(Modes, PresetLoadRoundTrip,
                         ::testing::Values(LoadMode{"Synchronous", false}, LoadMode{"Asynchronous", true}),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

// The name serves both as the file name in the test folder and as the ending of the test name. The
// message is the log text that the test waits for.
struct BadFile
{
    const char* name;
    const char* content;   // null: no file at all
    const char* message;
};

class PresetLoadFailure : public PresetLoadTest, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(PresetLoadFailure, IsReportedAndChangesNothing)
{
    // Moves the sound off the defaults first, so that a failed load which resets the parameters
    // would be noticed.
    ChangePresetParameters(Controller());
    const Values before = Snapshot(Controller());
    const fs::path path = mFolder / GetParam().name;
    if (GetParam().content != nullptr)
        std::ofstream(path) << GetParam().content;
    for (bool async : {false, true})
    {
        SCOPED_TRACE(async ? "asynchronous" : "synchronous");
        // Cleared for each mode, or the asynchronous pass would find the message of the
        // synchronous one and end its wait at once.
        mInstance.mLog.Clear();
        PresetToLoadInfo request;
        request.mPath = path.string();
        request.mAsync = async ? 1 : 0;
        Manager()->RequestLoad(request);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The log entry is the signal to wait for, since a failed load leaves the preset name
        // empty. A negative position means that the message is not there yet.
        while (mInstance.mLog.Find(GetParam().message) < 0 && std::chrono::steady_clock::now() < deadline)
        {
            Controller().DispatchMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_GE(mInstance.mLog.Find(GetParam().message), 0);
        EXPECT_EQ(Differences(Snapshot(Controller()), before), std::vector<uint32_t>{});
        EXPECT_TRUE(Manager()->GetCurrentPreset().mId.mName.empty());
        EXPECT_FALSE(Manager()->IsRequestInProgress());
        EXPECT_FALSE(Manager()->IsPresetLoading());
    }
}

// A null content leaves the file unwritten. The garbage text has no archive signature, while the
// truncated one begins with that of a Boost text archive, whose leading 22 is the length of
// "serialization::archive", and then ends after a few numbers.
INSTANTIATE_TEST_SUITE_P(
    Files, PresetLoadFailure,
    ::testing::Values(BadFile{"missing", nullptr, "Error preset file does not exist at path: "},
                      BadFile{"garbage", "this is no preset archive", "Error could not read preset file"},
                      BadFile{"truncated", "22 serialization::archive 17 0 0 7 3 1 2", "Error could not read preset file"}),
    [](const auto& inInfo) { return std::string(inInfo.param.name); });

class PresetLoadUndo : public PresetLoadTest, public ::testing::WithParamInterface<LoadMode>
{
};

TEST_P(PresetLoadUndo, LoadIsOneUndoStepThatRestoresThePreviousSound)
{
    const Values defaults = Snapshot(Controller());
    ChangePresetParameters(Controller());
    const Values changed = Snapshot(Controller());
    const std::string path = SaveCurrent("Undoable");
    // Puts the parameters back to the defaults after the save, so that the load has a change to
    // make and its undo has a known sound to return to.
    ForEachSlot0Param(Controller(), [&](BaseParameter& inParam) {
        const auto found = defaults.find(inParam.GetId());
        if (found != defaults.end())
            Controller().ApplyParamValue(SourceKind::kSilent, inParam.GetId(), found->second);
    });
    UndoSystem& undo = Controller().GetUndoSystem();
    // Counted after the silent changes above, so that the load alone accounts for the one extra
    // transaction.
    const int transactions = undo.GetTransactionCount();

    PresetToLoadInfo request;
    request.mPath = path;
    request.mAsync = GetParam().async ? 1 : 0;
    Manager()->RequestLoad(request);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waiting for the name alone is not enough: the loading state must have ended as well before
    // the sound and the undo history are examined.
    while ((Manager()->GetCurrentPreset().mId.mName != "Undoable" || Manager()->IsPresetLoading()) &&
           std::chrono::steady_clock::now() < deadline)
    {
        Controller().DispatchMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(Differences(Snapshot(Controller()), changed), std::vector<uint32_t>{});
    // The load touches many parameters but must add a single transaction; the number of the newest
    // one equals the count.
    ASSERT_EQ(undo.GetTransactionCount(), transactions + 1);
    EXPECT_EQ(undo.GetTransactionName(transactions + 1), "Preset Load : Undoable");
    // Edits after the load are recorded again.
    EXPECT_TRUE(undo.IsRecordingEnabled());
    // One undo has to bring back the whole sound, and one redo the loaded one, which would fail if
    // the load were split over several steps.
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(Differences(Snapshot(Controller()), defaults), std::vector<uint32_t>{});
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(Differences(Snapshot(Controller()), changed), std::vector<uint32_t>{});
}

INSTANTIATE_TEST_SUITE_P(Modes, PresetLoadUndo,
                         ::testing::Values(LoadMode{"Synchronous", false}, LoadMode{"Asynchronous", true}),
                         [](const auto& inInfo) { return std::string(inInfo.param.name); });

} // namespace

namespace
{

// A save under another name makes the sound that preset, as a step of the history named for the
// save: its undo names the preset from before again, modified, its redo the saved one,
// unmodified; the host's state names the preset the bar names at each of them.
TEST_F(PresetLoadTest, ASaveUnderAnotherNameIsAStepNamedForTheSave)
{
    Manager()->SetPresetRootFolder(mFolder.string());
    PresetToLoadInfo request;
    // The preset is saved and loaded first so that the undo has a named preset to return to. No
    // messages are dispatched after the request, so the name must be current as soon as
    // RequestLoad returns.
    request.mPath = SaveCurrent("Opening");
    Manager()->RequestLoad(request);
    ASSERT_EQ(Manager()->GetCurrentPreset().mId.mName, "Opening");
    // Looks for a float parameter without a list of items, so that 0.25 and 0.75 are both plain
    // values for it, and one that presets carry, so that editing it concerns the saved sound.
    VstParam* param = FindVstParam(Controller(), [](const VstParam& p) {
        return DescriptorItemCount(p.GetDescriptor()) == 0 && p.GetDescriptor().IsAutomatable() &&
               p.GetDescriptor().HasFlag(kFlagSavedInPreset) && p.GetValue().IsFloat();
    });
    ASSERT_NE(param, nullptr);
    UndoSystem& undo = Controller().GetUndoSystem();
    MovedClock clock;
    // Moves the clock on by 130 ms before each action, without sleeping, so that the edit, the
    // save, the undo and the redo do not share one moment.
    const auto nextStep = [&] { clock.Advance(std::chrono::milliseconds(130)); };
    nextStep();
    const float edited = Controller().GetParamValue(param->GetId()) < 0.5f ? 0.75f : 0.25f;
    Controller().ForceParamValue(SourceKind::kGui, param->GetId(), ParamValue(edited));
    ASSERT_TRUE(Manager()->IsModified());
    // Taken after the edit, which may have a step of its own, so that the next step counted is the
    // one of the save.
    const int steps = undo.GetTransactionCount();

    nextStep();
    // A copy of the current preset's description in which only the name and the factory flag
    // change, so the rest is carried over from "Opening".
    PresetData info = Manager()->GetCurrentPreset();
    info.mId.mName = "Saved Copy";
    info.mId.mIsFactory = false;
    ASSERT_TRUE(Manager()->SaveCurrentPreset(info, 0, true)) << Manager()->GetLastSaveOutcome().problem;
    ASSERT_EQ(undo.GetTransactionCount(), steps + 1);
    EXPECT_EQ(undo.GetTransactionName(steps + 1), "Preset Save : Saved Copy");

    struct Expected
    {
        const char* mWhen;
        std::string mName;
        bool mModified;
    };
    // Compares the manager's view with the state record built for the host, where the modified
    // flag is the text "1" or "0", and makes sure that the sound itself has not moved.
    const auto check = [&](const Expected& inExpected) {
        SCOPED_TRACE(inExpected.mWhen);
        EXPECT_EQ(Manager()->GetCurrentPreset().mId.mName, inExpected.mName);
        EXPECT_EQ(Manager()->IsModified(), inExpected.mModified);
        const PresetData state = Controller().BuildStateRecord();
        EXPECT_EQ(state.mId.mName, inExpected.mName);
        EXPECT_EQ(state.mDataValues.at(StateKeys::kModified), inExpected.mModified ? "1" : "0");
        // The sound is the one saved throughout.
        EXPECT_EQ(Controller().GetParamValue(param->GetId()), edited);
    };
    check({"saved", "Saved Copy", false});
    nextStep();
    ASSERT_TRUE(undo.Undo());
    // The undo takes back the new name but not the edit made before the save, so "Opening" is
    // current again and differs from its file, which is why it counts as modified.
    check({"undone", "Opening", true});
    nextStep();
    ASSERT_TRUE(undo.Redo());
    check({"redone", "Saved Copy", false});
}

} // namespace
