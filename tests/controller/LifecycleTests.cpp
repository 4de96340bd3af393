// Initialisation with the shipped resources runs its steps in order; terminate releases
// everything and allows a new initialisation.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/VST3/PerformanceManager.h"
#include "vodizivudo/src/VST3/PerformanceScopedTimer.h"
#include "vodizivudo/src/VST3/Timing.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <gtest/gtest.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

// Drives a BaseController from first initialise to terminate and checks its log lines, counts and
// result codes. Each controller test builds its own ControllerInstance, which supplies the
// controller, the host context and the captured log, so no test relies on the state another
// leaves. Parameters, units, buses and audio are asked for only after Initialize has succeeded,
// while the file lookup and interface queries run on a controller that has not been initialised.
// The timing tests need no controller: they let a timer go out of scope and look for its line in a
// LogCapture. The editor test puts a recording view in place of a real editor and compares the
// calls that terminate makes on it.
TEST(ControllerLifecycle, InitializeRunsTheStepsInOrder)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    EXPECT_TRUE(instance.mController->IsInitialized());
    EXPECT_EQ(instance.mController->GetInstrumentId(), 37);
    EXPECT_EQ(instance.mController->GetHostName(), "Lumo Test Host");
    EXPECT_NE(instance.mController->GetPresetManager(), nullptr);
    const char* steps[] = {"ui toolkit",         "message listener",      "host context",
                           "tmp folder",         "preset manager",        "preferences",
                           "preset browser",     "hardware controllers",  "content loader",
                           "host name",          "parameter xml",         "slot 0 parameters",
                           "units and program lists", "parameter actions", "processing",
                           "state or defaults",  "preference parameters", "reserved parameter listening",
                           "host family",        "midi configurations",   "soft connect",
                           "macros",             "part activity",         "usage record",
                           "engine data switches", "accessibility", "install check"};
    // Starts below the lowest position a hit can have, so a first step found at 0 still passes.
    int previous = -1;
    for (const char* step : steps)
    {
        SCOPED_TRACE(step);
        const int at = instance.mLog.Find(std::string("[initialize] step: ") + step);
        // Strictly greater means that each step has to be logged after the one before it. It is an
        // ASSERT because the next round compares against this position and would mean nothing
        // after a miss.
        ASSERT_GT(at, previous);
        previous = at;
    }
    // Subsystems that are not there say so instead of pretending.
    EXPECT_GE(instance.mLog.Find("MIDI output not available: no output devices"), 0);
    EXPECT_GE(instance.mLog.Find("engine hosting not available"), 0);
    EXPECT_GE(instance.mLog.Find("macro mapping slot not available"), 0);
    EXPECT_GE(instance.mLog.Find("macros not available"), 0);
    EXPECT_GE(instance.mLog.Find("NKS host interface not available"), 0);
}

TEST(ControllerLifecycle, TerminateReleasesAndAllowsReinitialisation)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    // Kept as the yardstick for the repeated initialise and for the one after terminate.
    const Steinberg::int32 count = controller.getParameterCount();
    EXPECT_GT(count, 2080);
    // A second initialize of an initialised controller outside the maker's wrappers is a no-op.
    EXPECT_EQ(instance.Initialize(), Steinberg::kResultOk);
    EXPECT_EQ(controller.getParameterCount(), count);

    EXPECT_EQ(controller.terminate(), Steinberg::kResultOk);
    EXPECT_FALSE(controller.IsInitialized());
    // The getters stay callable after terminate and answer with null or zero, and a second
    // terminate still reports success.
    EXPECT_EQ(controller.GetPresetManager(), nullptr);
    EXPECT_EQ(controller.getParameterCount(), 0);
    EXPECT_EQ(controller.getUnitCount(), 0);
    EXPECT_EQ(controller.terminate(), Steinberg::kResultOk);

    // The same object is used again. Parameters left over from the first run would push the count
    // above the first one, so an equal count shows that terminate emptied the list.
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    EXPECT_EQ(controller.getParameterCount(), count);
}

// The installation's files are found from the plug-in file's base name; the hardware-controller
// descriptions fall back to the common file, and are absent without either file.
TEST(ControllerFiles, InstallationFilesFollowTheBaseName)
{
    namespace fs = std::filesystem;
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    // Read before the loop changes the base name. The path is already set here although Initialize
    // has not been called.
    const fs::path folder = fs::path(controller.GetParamXMLPath()).parent_path();
    const fs::path controllers = folder / "controllers";
    const std::string own = "controllers.prefmidi.xml", common = "controllers-common.prefmidi.xml";
    // The second case carries a file extension, yet the paths expected below start with the bare
    // base name, so the extension has to be dropped. The third case has both controller files
    // present and expects the product's own one to win over the common one.
    struct Case
    {
        const char* name;
        std::vector<std::string> files;   // under "controllers"
        std::string expectedControllers;
    } cases[] = {
        {"Lumo V", {}, ""},
        {"Lumo V.so", {common}, common},
        {"Lumo V", {common, own}, own},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name + std::to_string(c.files.size()));
        fs::create_directories(controllers);
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete on disk before LoadXMLFiles looks for it.
        for (const std::string& file : c.files)
            std::ofstream(controllers / file) << "<rootnode/>";
        // The log keeps growing over the rounds, so the check below compares with this count
        // instead of expecting zero.
        const size_t noActions = instance.mLog.Count("There's no parameter actions XML.");
        controller.LoadXMLFiles(c.name);
        EXPECT_EQ(fs::path(controller.GetParamXMLPath()), folder / "Lumo V.xml");
        EXPECT_EQ(fs::path(controller.GetGUIXMLPath()), folder / "Lumo V_gui.xml");
        // With no file to find, the path has to be an empty string and not the bare folder path.
        EXPECT_EQ(controller.GetControllersXMLPath(),
                  c.expectedControllers.empty() ? std::string() : (controllers / c.expectedControllers).string());
        // The product ships its actions file beside the parameter XML, as the installed bundle does.
        EXPECT_EQ(fs::path(controller.GetParamActionsXMLPath()), folder / "Lumo V_actions.xml");
        EXPECT_EQ(instance.mLog.Count("There's no parameter actions XML."), noActions);
        // Removed in every round so that a file from one case cannot be found by the next.
        fs::remove_all(controllers);
    }
    // The last round stored the path of a controller file that has just been deleted; loading
    // again replaces it.
    controller.LoadXMLFiles("Lumo V");
}

TEST(ControllerLifecycle, MissingParameterXmlFails)
{
    ControllerInstance instance;
    // The base name has to be changed before Initialize, since that is the call that fails when
    // the parameter XML cannot be found.
    instance.mController->LoadXMLFiles("No Such Product");
    EXPECT_EQ(instance.Initialize(), Steinberg::kResultFalse);
    EXPECT_FALSE(instance.mController->IsInitialized());
    instance.mController->LoadXMLFiles("Lumo V");
}

TEST(ControllerLifecycle, BusesAndUnits)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    EXPECT_EQ(controller.getBusCount(Steinberg::Vst::kAudio, Steinberg::Vst::kOutput), 1);
    EXPECT_EQ(controller.getBusCount(Steinberg::Vst::kEvent, Steinberg::Vst::kInput), 1);
    // An impossible id, so the 16 expected below must have been written by the call.
    Steinberg::Vst::UnitID unit = -1;
    // Channels count from 0 while unit 0 is the root, so channel 15 belongs to unit 16. Channel 16
    // is past the last one and is refused.
    EXPECT_EQ(controller.getUnitByBus(Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0, 15, unit), Steinberg::kResultOk);
    EXPECT_EQ(unit, 16);
    EXPECT_EQ(controller.getUnitByBus(Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0, 16, unit),
              Steinberg::kResultFalse);
    // The root, a unit per MIDI channel for its program changes, then the parameter groups.
    const auto programChange = controller.GetReservedHostParamId(ReservedHost::kProgramChange, 0);
    // This is an index, not an id. With program changes the root and 16 channel units come first,
    // so the groups start at index 17; without them they follow the root at index 1.
    const Steinberg::int32 firstGroupUnit = programChange ? 17 : 1;
    EXPECT_EQ(controller.getProgramListCount(), programChange ? 16 : 0);
    std::map<Steinberg::Vst::UnitID, Steinberg::Vst::UnitInfo> units;
    for (Steinberg::int32 i = 0; i < controller.getUnitCount(); ++i)
    {
        Steinberg::Vst::UnitInfo info{};
        ASSERT_EQ(controller.getUnitInfo(i, info), Steinberg::kResultOk);
        // Group ids start at 17 in both layouts. Without channel units, index 1 gives 1 - 1 + 17 =
        // 17 and index 2 gives 18; with them, index and id are equal.
        EXPECT_EQ(info.id, i < firstGroupUnit ? i : i - firstGroupUnit + 17);
        units[info.id] = info;
    }
    // Makes sure that at least one group unit exists, because the lookup of id 17 on the next line
    // would throw otherwise.
    ASSERT_GT(controller.getUnitCount(), firstGroupUnit);
    EXPECT_EQ(units.at(17).parentUnitId, Steinberg::Vst::kRootUnitId);
    // Counts the parameters whose group name was really compared, so the loop cannot pass without
    // having checked one.
    size_t grouped = 0;
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        controller.getParameterInfo(i, info);
        const ParamDescriptor& descriptor = controller.FindParameter(info.id)->GetDescriptor();
        SCOPED_TRACE(descriptor.mName);
        // Each parameter must point to a listed unit. Stopping here keeps the name lookup below
        // from throwing.
        ASSERT_EQ(units.count(info.unitId), 1u);
        // The 16 program change parameters have consecutive ids, one per channel. The first
        // belongs to unit 1, and the one with offset 15 to unit 16.
        if (programChange && info.id >= *programChange && info.id < *programChange + 16)
        {
            EXPECT_EQ(info.unitId, Steinberg::Vst::UnitID(info.id - *programChange + 1));
            continue;
        }
        const std::string unitName = Steinberg::Vst::StringConvert::convert(units.at(info.unitId).name, 128);
        // A group without a parent must be named exactly like its unit, and a parameter with
        // neither name sits in the root. For parameters with a parent group, only the existence of
        // the unit is checked.
        if (descriptor.mParentGroupName.empty() && !descriptor.mGroupName.empty())
        {
            EXPECT_EQ(unitName, descriptor.mGroupName);
            ++grouped;
        }
        else if (descriptor.mGroupName.empty() && descriptor.mParentGroupName.empty())
        {
            EXPECT_EQ(info.unitId, Steinberg::Vst::kRootUnitId);
        }
    }
    EXPECT_GT(grouped, 0u);
    // Called directly on a controller that is still initialised, so units and program lists can go
    // without a terminate.
    controller.ReleaseUnitsAndProgramLists();
    EXPECT_EQ(controller.getUnitCount(), 0);
    EXPECT_EQ(controller.getProgramListCount(), 0);
}

TEST(ControllerLifecycle, ProcessWithoutEngineIsSilent)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 64, 48000.0};
    ASSERT_EQ(controller.setupProcessing(setup), Steinberg::kResultOk);
    // Filled with 1.0 so that the zeros found later must have been written by process.
    std::vector<float> left(64, 1.0f), right(64, 1.0f);
    float* channels[] = {left.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers out{};
    out.numChannels = 2;
    out.channelBuffers32 = channels;
    Steinberg::Vst::ProcessData data{};
    data.numSamples = 64;
    data.numOutputs = 1;
    data.outputs = &out;
    EXPECT_EQ(controller.process(data), Steinberg::kResultOk);
    for (float sample : left)
        ASSERT_EQ(sample, 0.0f);
    // One bit per channel: 1 for the left and 2 for the right give 3 when both are marked silent.
    EXPECT_EQ(out.silenceFlags, 3u);
}

TEST(ScopedTiming, LogsElapsedTimeInItsUnit)
{
    LogCapture log;
    CLog::GetInstance()->SetCategoryLevel("timing", 6, 0);
    {
        // The line is written when the timer leaves this block, which is why the search comes
        // after it. The text shows 0 ms because an empty block takes less than a millisecond.
        Corvane::CTiming timing("PutProcessorInstanceInSlot Lumo", 1, true);
    }
    EXPECT_GE(log.Find("PutProcessorInstanceInSlot Lumo : 0 ms"), 0);
    // The fraction is dropped: 2.5 ms is 2 ms or 2500 micros.
    EXPECT_EQ(Corvane::CTiming::FormatLine("X", 2'500'000 / 1'000'000, "ms"), "X : 2 ms");
    EXPECT_EQ(Corvane::CTiming::FormatLine("X", 2'500'000 / 1'000, "micros"), "X : 2500 micros");
    // Deriving gives access to the start and stop values. Setting them 2,500,000 nanoseconds apart
    // makes the result independent of the real clock.
    struct Micro : Corvane::CTiming
    {
        Micro() : CTiming("m", 1, false) { mStop = mStart + 2'500'000; }
    } micro;
    // The false passed to the constructor selects microseconds, where true gave ms above:
    // 2,500,000 / 1,000 = 2500.
    EXPECT_EQ(micro.ElapsedInUnit(), 2500);
    EXPECT_STREQ(micro.GetUnitText(), "micros");
}

TEST(ScopedTiming, PerformanceTimerRecordsWholeMilliseconds)
{
    struct Sink : Corvane::VodizivUdo::IPerformanceManager
    {
        void RecordValue(const std::string& inKey, const std::string& inUnit, float inValue) override
        {
            // Key and unit are joined into one string, so a single comparison checks both; the
            // value goes to the same index of the other list.
            records.push_back(inKey + " " + inUnit);
            values.push_back(inValue);
        }
        std::vector<std::string> records;
        std::vector<float> values;
    } sink;
    LogCapture log;
    CLog::GetInstance()->SetCategoryLevel("timing", 6, 0);
    {
        // The sink is declared outside this block because the timer reports to it on leaving the
        // block.
        Corvane::VodizivUdo::Performance::ScopedTimer timer("Load Preset", &sink, 1);
        // sleep_for waits at least the time given, so 3 is a sure lower bound, while a busy
        // machine may take longer.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    { Corvane::VodizivUdo::Performance::ScopedTimer quiet("No Manager", nullptr, 1); }
    ASSERT_EQ(sink.records, std::vector<std::string>{"Load Preset ms"});
    EXPECT_GE(sink.values[0], 3.0f);
    // Equal to its own floor, so the value is a whole number of milliseconds even though it is
    // passed as a float.
    EXPECT_EQ(sink.values[0], std::floor(sink.values[0]));
    EXPECT_GE(log.Find("Load Preset : "), 0);
    // A timer with a null manager still logs its line, and the single record expected above shows
    // that it adds nothing to the sink.
    EXPECT_GE(log.Find("No Manager : "), 0);
}

TEST(ControllerInterfaces, QueriesAnswerTheSameObject)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    // Queries also arrive through a base interface pointer, whose address may differ from that of
    // the controller itself.
    Steinberg::Vst::IEditController* edit = &controller;
    void* viaEdit = nullptr;
    void* viaPrimary = nullptr;
    // A successful query adds one reference for the caller, so both results are released further
    // down.
    const auto before = controller.getRefCount();
    ASSERT_EQ(edit->queryInterface(Steinberg::Vst::IMidiMapping::iid, &viaEdit), Steinberg::kResultOk);
    EXPECT_EQ(controller.getRefCount(), before + 1);
    ASSERT_EQ(controller.queryInterface(Steinberg::Vst::IMidiMapping::iid, &viaPrimary), Steinberg::kResultOk);
    EXPECT_EQ(viaEdit, viaPrimary);
    // The out pointer must hold the address of the IMidiMapping part, since callers cast the void
    // pointer straight to that type.
    EXPECT_EQ(viaEdit, static_cast<void*>(static_cast<Steinberg::Vst::IMidiMapping*>(&controller)));
    static_cast<Steinberg::Vst::IMidiMapping*>(viaEdit)->release();
    static_cast<Steinberg::Vst::IMidiMapping*>(viaPrimary)->release();

    static constexpr Steinberg::TUID kLatency = V3_ID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
    // Preset to a non-null address to show that this refusal leaves the caller's pointer as it
    // was.
    void* untouched = &controller;
    EXPECT_EQ(controller.queryInterface(kLatency, &untouched), Steinberg::kNoInterface);
    EXPECT_EQ(untouched, static_cast<void*>(&controller));
    static constexpr Steinberg::TUID kUnknown = V3_ID(1, 2, 3, 4);
    void* none = nullptr;
    EXPECT_NE(controller.queryInterface(kUnknown, &none), Steinberg::kResultOk);
    void* component = nullptr;
    ASSERT_EQ(controller.queryInterface(Steinberg::Vst::IComponent::iid, &component), Steinberg::kResultOk);
    static_cast<Steinberg::Vst::IComponent*>(component)->release();
}

namespace
{
// What the controller asks of the open editor.
struct EditorCalls : IEditorView
{
    void ShowPartEditor(uint32_t) override {}
    void OnGuiValueSet(uint32_t, float) override { mCalls.push_back("value"); }
    void UnloadSlotGui(uint32_t inSlot, bool inNotify) override
    {
        // Slot and flag go into the text, for example "unload 1 notify", so comparing the list
        // checks order and arguments together.
        mCalls.push_back("unload " + std::to_string(inSlot) + (inNotify ? " notify" : ""));
    }
    void NotifyViewRemoved() override { mCalls.push_back("removed"); }
    // The editor's preset views still reach the preset manager while they go.
    void ReleaseEditor() override
    {
        // If the preset manager is already gone, "late" is recorded, which matches no expected
        // list and so fails the test.
        mCalls.push_back(mController != nullptr && mController->GetPresetManager() != nullptr ? "release" : "late");
    }
    // Set by the test before terminate; while it is null, ReleaseEditor records "late".
    BaseController* mController = nullptr;
    std::vector<std::string> mCalls;
};
} // namespace

// terminate takes the editor down before the rules and parameters it shows go: the parts' GUIs,
// then the rest of the editor; the one wrapper that keeps a handler on the view hears first that
// the view goes. The controller forgets the view.
TEST(ControllerLifecycle, TerminateReleasesTheEditor)
{
    struct Case
    {
        const char* host;
        std::vector<std::string> expected;
    } cases[] = {
        {"Lumo Test Host", {"unload 1 notify", "unload 2 notify", "release"}},
        {"VST3-AU Wrapper", {"removed", "unload 1 notify", "unload 2 notify", "release"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.host);
        ControllerInstance instance;
        // Replaced before Initialize, which is when the host name is taken up. The false lets the
        // pointer adopt the reference that new already created instead of adding a second one.
        instance.mHost = Steinberg::IPtr<Corvane::Host::HostContext>(new Corvane::Host::HostContext(c.host), false);
        BaseController& controller = *instance.mController;
        ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
        // Declared after the instance and therefore destroyed before it, so the controller must
        // not use the view any more once terminate has returned.
        EditorCalls editor;
        editor.mController = &controller;
        controller.SetEditorView(&editor);
        controller.NotifyGuiValueSet(0, 0.0f);
        // Drops whatever was recorded during the set-up, so the list compared below holds only the
        // calls made by terminate.
        editor.mCalls.clear();

        EXPECT_EQ(controller.terminate(), Steinberg::kResultOk);
        EXPECT_EQ(editor.mCalls, c.expected);
        editor.mCalls.clear();
        // The same notification as before terminate; an empty list now shows that the view is no
        // longer reached.
        controller.NotifyGuiValueSet(0, 0.0f);
        EXPECT_TRUE(editor.mCalls.empty());
    }
}
