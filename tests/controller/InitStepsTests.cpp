// What initialisation sets up beyond the parameters: the default preset a fresh instance starts
// on, the values kept in the settings file, the listening to the reserved parameters, the MIDI
// configurations and the hardware-controller choice, the usage record, the host-dependent engine
// data switches and the accessibility file.

#include "ControllerTestUtils.h"
#include "HardwareManagerDouble.h"
#include "tests/common/Sanitizers.h"

#include "basictools/Resources.h"
#include "basictools/XMLReader.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/PresetFileUtils.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Params/Preferences.h"
#include "vodizivudo/src/VST3/StartupChoices.h"

#if defined(LUMO_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
namespace fs = std::filesystem;

namespace
{
// The folder that holds the instance's resources copy, its "tmp" and "preset" folders.
fs::path InstanceRoot()
{
    // Normalising keeps a trailing separator, which leaves the path without a file name.
    // "/a/resources/" is first cut to "/a/resources" and then to "/a"; without the extra step the
    // result would be the resources folder itself.
    fs::path resources = fs::path(Corvane::Resources::GetInstance()->GetResourcesFolder()).lexically_normal();
    if (!resources.has_filename())
        resources = resources.parent_path();
    return resources.parent_path();
}

std::string ReadFile(const fs::path& inPath)
{
    // A file that cannot be opened gives an empty string rather than an error, so a missing file
    // shows up in the caller's comparison.
    std::ifstream file(inPath);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

float ValueOf(BaseController& inController, const std::string& inName)
{
    // An unknown name records a failure but lets the test go on. The -1 returned then lies outside
    // the 0 to 1 range of parameter values, so it cannot pass for a real one.
    const auto id = inController.GetParamIdFromName(inName);
    EXPECT_TRUE(id.has_value()) << inName;
    return id ? inController.GetParamValue(*id) : -1.0f;
}

float DefaultOf(BaseController& inController, const std::string& inName)
{
    uint64_t flags = 0;
    float value = -1.0f;
    std::string name;
    // The default comes back through the value argument of GetParamInfo. The && keeps an empty id
    // from being dereferenced, and the value then stays at -1.
    const auto id = inController.GetParamIdFromName(inName);
    EXPECT_TRUE(id && inController.GetParamInfo(*id, flags, value, name)) << inName;
    return value;
}
} // namespace

// The shipped presets hold a default: a fresh instance's values are those of the first featured
// preset; without installed presets the instance keeps the descriptors' defaults.
TEST(StartupDefaultPreset, FreshInstanceStartsOnTheInstalledDefaultPreset)
{
    const fs::path shipped = fs::path(LUMO_SOURCE_DIR) / "data" / "preset";
    std::map<std::string, float> descriptorState;
    {
        // The first run has no presets and records the descriptors' defaults as the baseline for
        // both cases below. Its scope ends the instance before the next one is constructed.
        ControllerInstance instance;
        // The folder has to go before Initialize, which is where the default preset is looked up.
        fs::remove_all(InstanceRoot() / "preset");
        ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
        EXPECT_TRUE(instance.mController->GetDefaultPreset().mId.mName.empty());
        EXPECT_GE(instance.mLog.Find("Load default preset failed - init preset path empty"), 0);
        descriptorState = instance.mController->BuildStateRecord().mValues;
    }

    struct Case
    {
        const char* featured;   // null: the shipped list
        bool differsFromDescriptors;
    } cases[] = {
        {nullptr, false},
        {"<rootnode><item path=\"Lumo V/Factory/Lumo V Factory/Bell Tower\"/></rootnode>", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.featured != nullptr ? c.featured : "shipped");
        ControllerInstance instance;
        const fs::path presets = InstanceRoot() / "preset";
        // The preset folder is rebuilt for each case, so that the featured list written by one
        // case cannot reach another.
        fs::remove_all(presets);
        fs::create_directories(presets);
        fs::copy(shipped / "Lumo V", presets / "Lumo V", fs::copy_options::recursive);
        if (c.featured != nullptr)
            std::ofstream(presets / "Lumo V" / "presets.featured.xml", std::ios::trunc) << c.featured;

        // The first featured item is the default preset.
        Corvane::XMLReader featured((presets / "Lumo V" / "presets.featured.xml").string());
        // The test works out the expected preset itself, from the same list and before the
        // controller starts. The item's path is relative to the preset folder, so "Lumo
        // V/Factory/Lumo V Factory/Bell Tower" is opened below it.
        ASSERT_TRUE(featured.loaded);
        const xml_tools::Node* item = featured.root->first_node("item");
        ASSERT_NE(item, nullptr);
        std::ifstream presetFile(presets / xml_tools::GetAttribute(item, "path"), std::ios::binary);
        ASSERT_TRUE(presetFile.is_open());
        const auto preset = Corvane::JuceCorvaneLib::ReadPresetDataFromStream(presetFile);

        ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
        BaseController& controller = *instance.mController;
        EXPECT_EQ(controller.GetDefaultPreset().mId.mName, preset.mId.mName);
        EXPECT_EQ(controller.GetDefaultPreset().mId.mBank, preset.mId.mBank);

        const auto state = controller.BuildStateRecord().mValues;
        size_t compared = 0, changedByPreset = 0;
        for (const auto& [name, value] : preset.mValues)
        {
            // A preset may hold names that the state record lacks, and these are passed over. The
            // count checked after the loop makes sure that the comparison did not run on next to
            // nothing.
            const auto found = state.find(name);
            if (found == state.end())
                continue;
            SCOPED_TRACE(name);
            ++compared;
            // Values in the file may lie outside the parameter range: a stored 1.2 is expected as
            // 1.0 in the controller.
            EXPECT_FLOAT_EQ(found->second, std::clamp(value, 0.0f, 1.0f));
            if (descriptorState.at(name) != found->second)
                ++changedByPreset;
        }
        EXPECT_GT(compared, 100u);
        // Up to five changed values still count as equal to the descriptors. The shipped default
        // has to stay within that margin, and Bell Tower has to change at least six.
        EXPECT_EQ(changedByPreset > 5, c.differsFromDescriptors) << changedByPreset;
        // Starting on the default preset is no user edit: nothing to undo, nothing modified.
        EXPECT_FALSE(controller.IsPresetModified());
        EXPECT_FALSE(controller.GetUndoSystem().CanUndo());
        // The controller is shut down before the folder it loaded its preset from is deleted.
        controller.terminate();
        fs::remove_all(presets);
    }
}

// The settings file of slot 0 gives its parameters their values at start-up (only those kept
// there, and only numbers); terminate writes the current values back.
TEST(StartupPreferences, KeptValuesAreAppliedAndSavedBack)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    const fs::path file = InstanceRoot() / "tmp" / "plugin.pref.xml";
    fs::create_directories(file.parent_path());
    // The entries cover one rule each: two parameters that are kept here, one that is not, a name
    // that does not exist, a value that is no number, and a view setting that is no parameter. The
    // temporary stream closes at the end of the statement, so the file is complete before
    // Initialize reads it.
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>"
                           "<param name=\"MIDI Channel\" value=\"0.500000\"/>"
                           "<param name=\"MIDITakeOverMode\" value=\"0.000000\"/>"
                           "<param name=\"MasterVolume\" value=\"0.123000\"/>"
                           "<param name=\"No Such Parameter\" value=\"0.500000\"/>"
                           "<param name=\"GlobalInputMidiChannel\" value=\"nan\"/>"
                           "<gui name=\"Zoom\" value=\"0.250000\"/></rootnode>";
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);

    struct Case
    {
        const char* name;
        float expected;   // < 0: the descriptor's default
    } cases[] = {
        {"MIDI Channel", 0.5f},
        {"MIDITakeOverMode", 0.0f},
        {"MasterVolume", -1.0f},             // not kept in the settings file
        {"GlobalInputMidiChannel", -1.0f},   // not a number in the file
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A negative expectation stands for the descriptor's default. MasterVolume therefore has
        // to ignore the 0.123 in the file, and "nan" must not reach the parameter.
        EXPECT_FLOAT_EQ(ValueOf(controller, c.name), c.expected >= 0.0f ? c.expected : DefaultOf(controller, c.name));
    }

    const auto channel = controller.GetParamIdFromName("MIDI Channel");
    ASSERT_TRUE(channel);
    // 0.25 differs from the 0.5 that was read at start-up, so finding it in the file later proves
    // that the current value was written and not that the old text was left in place.
    ASSERT_TRUE(controller.ForceParamValue(SourceKind::kGui, *channel, ParamValue(0.25f)));
    ASSERT_EQ(controller.terminate(), Steinberg::kResultOk);

    Preferences saved;
    // SetPath is given the resources folder, not the file, although the settings were written to
    // the "tmp" folder beside it.
    saved.SetPath((InstanceRoot() / "resources").string());
    ASSERT_TRUE(saved.Load());
    std::map<std::string, float> entries(saved.GetParamEntries().begin(), saved.GetParamEntries().end());
    EXPECT_FLOAT_EQ(entries.at("MIDI Channel"), 0.25f);
    EXPECT_FLOAT_EQ(entries.at("MIDITakeOverMode"), 0.0f);
    // The unreadable entry did not cost the parameter its place: terminate writes it out along
    // with the others.
    EXPECT_EQ(entries.count("GlobalInputMidiChannel"), 1u);
    float zoom = 0.0f;
    // The view setting has to survive the round trip, although nothing in this test touched it
    // between loading and saving.
    EXPECT_TRUE(saved.GetGuiPref("Zoom", zoom));
    EXPECT_FLOAT_EQ(zoom, 0.25f);
}

// Every reserved parameter is heard once, the blocks with all their ids; a new initialisation
// after terminate listens to the same set again, not twice.
TEST(StartupReservedListening, EachReservedParameterOnceAcrossReinitialisation)
{
    ControllerInstance instance;
    BaseController& controller = *instance.mController;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    const auto& listened = controller.GetListenedReservedIds();
    // The number is copied now because terminate empties the set, and the second start is compared
    // with it at the end.
    const size_t count = listened.size();
    ASSERT_GT(count, 0u);

    // A block is a run of consecutive ids beginning at its first one. A size of 128 from id f
    // covers f to f + 127.
    struct Block
    {
        std::optional<uint32_t> first;
        uint32_t size;
    } blocks[] = {
        {controller.GetReservedSlotParamId(ReservedSlot::kKeyboardNote1, 0), 128},
        {controller.GetReservedSlotParamId(ReservedSlot::kSlotActive1, 0), 2},
        {controller.GetReservedHostParamId(ReservedHost::kProgramChange, 0), 16},
        {controller.GetReservedInternalParamId(ReservedInternal::kEnableAccessibility, 0), 1},
        {controller.GetReservedInternalParamId(ReservedInternal::kMidiAssign, 0), 1},
    };
    for (const Block& block : blocks)
    {
        // A reserved parameter that the instrument does not have gives an empty id, and its block
        // is skipped. Within a block, ids without a parameter behind them are passed over too, so
        // the check asks for listening just where there is something to hear.
        if (!block.first)
            continue;
        SCOPED_TRACE(*block.first);
        for (uint32_t k = 0; k < block.size; ++k)
            if (controller.FindParameter(*block.first + k) != nullptr)
                EXPECT_EQ(listened.count(*block.first + k), 1u) << k;
    }

    ASSERT_EQ(controller.terminate(), Steinberg::kResultOk);
    EXPECT_EQ(controller.GetListenedReservedIds().size(), 0u);
    // The same instance is started again, so what the first run left behind would show in the
    // count.
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    EXPECT_EQ(controller.GetListenedReservedIds().size(), count);
}

TEST(StartupChoices, MidiControllerChoice)
{
    // With devices connected, the preferred name is taken if it is among them, even without a
    // configuration, and otherwise the first device is: "Pads" beats an absent "Keys 49". With no
    // device the preferred name needs a configuration, or the generic controller is chosen. In the
    // last case the current name does not keep "Keys 49" ahead of the first device.
    struct Case
    {
        std::vector<std::string> devices;
        const char* preferred;
        bool preferredHasConfiguration;
        const char* current;
        const char* expected;
    } cases[] = {
        {{}, "", false, "", "Generic MIDI Controller"},
        {{}, "Keys 49", true, "", "Keys 49"},
        {{}, "Keys 49", false, "", "Generic MIDI Controller"},
        {{"Pads"}, "Keys 49", true, "Keys 49", "Pads"},
        {{"Pads", "Keys 49"}, "Keys 49", false, "Keys 49", "Keys 49"},
        {{"Pads", "Keys 49"}, "", false, "Keys 49", "Pads"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.devices.size()) + " devices, preferred " + c.preferred);
        EXPECT_EQ(ChooseMidiControllerName(c.devices, c.preferred, c.preferredHasConfiguration, c.current), c.expected);
    }

    // A name's value is its index divided by the number of names less one. "Pads" is at index 2 of
    // five, so 2 / 4 = 0.5, and "Knobs" gives 4 / 4 = 1.
    const std::vector<std::string> names = {"None", "Keys 49", "Pads", "Generic MIDI Controller", "Knobs"};
    EXPECT_EQ(StepValueOfName(names, "None"), 0.0f);
    EXPECT_EQ(StepValueOfName(names, "Pads"), 0.5f);
    EXPECT_EQ(StepValueOfName(names, "Knobs"), 1.0f);
    // With a single name the divisor would be zero, so this case has to give 0 and not a value
    // that is no number.
    EXPECT_EQ(StepValueOfName({"Only"}, "Only"), 0.0f);
    EXPECT_FALSE(StepValueOfName(names, "Unknown").has_value());
}

TEST(StartupChoices, EngineDataSwitchesPerHostCode)
{
    // Codes 1 and 4 turn both switches on, and code 14 turns both off whether or not the plug-in
    // is wrapped. The other rows end with the first on and the second off, among them code 2 under
    // the wrapper.
    struct Case
    {
        int32_t hostCode;
        bool makerWrapper;
        bool first, second;
    } cases[] = {
        {0, false, true, false},  {1, false, true, true},  {4, false, true, true},  {2, true, true, false},
        {5, false, true, false},  {14, false, false, false}, {14, true, false, false}, {13, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.hostCode) + (c.makerWrapper ? " wrapped" : ""));
        const EngineDataSwitches switches = ApplyHostToEngineDataSwitches({}, c.hostCode, c.makerWrapper);
        EXPECT_EQ(switches.mFirst, c.first);
        EXPECT_EQ(switches.mSecond, c.second);
    }
    EXPECT_TRUE(IsMakerWrapperName("VST3-AU Wrapper"));
    EXPECT_FALSE(IsMakerWrapperName("Lumo Test Host"));
}

namespace
{
// Test and doubles share this record. The test fills in the devices, the current device and the
// descriptions, which the doubles hand out, and the doubles write the rest. It is kept apart from
// them because the controller owns and destroys the doubles, while the test still reads the record
// afterwards.
struct MidiCalls
{
    std::vector<std::string> devices;
    std::string currentDevice;
    bool outputPrepared = false;
    bool outputConnected = false;
    std::vector<std::string> descriptions;   // what the controllers file describes
    int live = 0;                             // doubles not destroyed yet
    std::vector<std::string> hardware;   // what the hardware-controller manager heard, in order
};

// The double offers no ports, so start-up gets its device names and controller descriptions from
// the shared record and needs no MIDI hardware.
struct FakeOutput : IOutputMidiManager
{
    explicit FakeOutput(MidiCalls& ioCalls) : mCalls(ioCalls) { ++mCalls.live; }
    ~FakeOutput() override { --mCalls.live; }
    bool OpenPort(const std::string&) override { return false; }
    std::string GetPortName() const override { return {}; }
    IMidiOutputPortFactory* GetPortFactory() override { return nullptr; }
    IMidiOutputPort* GetCurrentOutputPort() override { return nullptr; }
    bool WantsPortFailureNotice() const override { return false; }
    void ConnectAssignmentManager(Corvane::JuceCorvaneLib::IMidiAssignmentManager* inManager) override
    {
        // This holds the latest state: a later call with null turns it back to false, while the
        // prepared flag below stays set once it is raised.
        mCalls.outputConnected = inManager != nullptr;
    }
    void PreparePorts() override { mCalls.outputPrepared = true; }
    std::vector<std::string> FindDevices() override { return mCalls.devices; }
    std::string GetCurrentDeviceName() const override { return mCalls.currentDevice; }
    std::vector<std::string> ReadControllerFiles(const std::string&, bool) override { return mCalls.descriptions; }
    MidiCalls& mCalls;
};

// The three calls go into one list because their order matters to the tests. The browser answer
// stays at the base's false, so start-up has to manage with that.
struct FakeHardware : HardwareManagerDouble
{
    explicit FakeHardware(MidiCalls& ioCalls) : mCalls(ioCalls) { ++mCalls.live; }
    ~FakeHardware() override { --mCalls.live; }
    void PrepareSoftConnect(bool inReady) override { mCalls.hardware.push_back(inReady ? "prepare" : "unprepared"); }
    void SendSoftConnect(bool inActive) override { mCalls.hardware.push_back(inActive ? "connect" : "disconnect"); }
    void NotifyPluginStops() override { mCalls.hardware.push_back("stops"); }
    MidiCalls& mCalls;
};

// Installs the doubles for one test and puts the services back as they were.
struct InstalledMidiServices
{
    // The old set is copied in the initialiser, before the body replaces two of its entries. The
    // lambdas refer to the record passed in, which therefore has to outlive this object.
    explicit InstalledMidiServices(MidiCalls& ioCalls) : mSaved(GetControllerServiceFactories())
    {
        GetControllerServiceFactories().mOutputMidiManager = [&ioCalls](BaseController&) {
            return std::make_unique<FakeOutput>(ioCalls);
        };
        GetControllerServiceFactories().mOutputHWManager = [&ioCalls](BaseController&) {
            return std::make_unique<FakeHardware>(ioCalls);
        };
    }
    // The whole set is put back, so a factory that a test installs after this object was made goes
    // as well. The tests declare this object before the controller instance, so the restore runs
    // after the controller is gone.
    ~InstalledMidiServices() { GetControllerServiceFactories() = mSaved; }
    ControllerServiceFactories mSaved;
};

const nlohmann::json& SessionData(BaseController& inController)
{
    // The result refers into a document owned by the preset manager, so it must not be used after
    // terminate. A missing record throws and fails the test.
    return inController.GetPresetManager()->GetStatistics().GetDocument().at("session_data");
}
} // namespace

// Without controller descriptions and devices the generic controller is chosen: its factory
// layout becomes the current configuration and the usage record names it; the record names the
// product, its version, the wrapper and the host.
TEST(StartupUsageRecord, WithoutControllersTheGenericControllerIsNamed)
{
    ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    // The reference is fetched after Initialize, since the preset manager and its record come into
    // being there.
    const nlohmann::json& session = SessionData(*instance.mController);
    EXPECT_EQ(session.at("AppName"), "Lumo V");
    EXPECT_EQ(session.at("Version_Id"), "1.9.4.6366");
    EXPECT_EQ(session.at("wrapper"), "Lumo Test Host");
    // A host outside the host table is named by its executable.
    EXPECT_EQ(session.at("host"), "controller_tests");
    EXPECT_EQ(session.at("controller"), "Generic MIDI Controller");
    EXPECT_EQ(session.at("rev"), 2);
    const auto& configs = instance.mController->GetMidiConfigs();
    EXPECT_EQ(configs.GetCurrentMidiConfigName(), "Generic");
    EXPECT_TRUE(configs.GetPreferCurrentConfig());
    EXPECT_TRUE(configs.HasMidiConfig(Corvane::JuceCorvaneLib::MidiConfigManager::kEmptyConfigKey));
}

// The factory, user and controller configurations are read, the controller file with the
// parameter names of slot 0 and the user's edits of its editable entries; the output manager
// prepares its ports, the chosen hardware controller reaches the usage record and the hardware
// controller is connected.
TEST(StartupUsageRecord, MidiConfigurationsAndTheChosenController)
{
    // Both files assign controller 70 on channel 0. The controllers file names MasterVolume, which
    // has id 0, and the user file sets id 5. The case without a user file therefore expects 0, and
    // the one with it expects 5.
    struct Case
    {
        std::vector<std::string> devices;
        bool userFile;
        const char* expected;
        int32_t expectedParam;
    } cases[] = {
        {{}, false, "Generic MIDI Controller", 0},
        {{"Keys 49"}, true, "Keys 49", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        MidiCalls calls;
        calls.devices = c.devices;
        InstalledMidiServices services(calls);
        ControllerInstance instance;
        const fs::path controllers = InstanceRoot() / "resources" / "controllers" / "controllers.prefmidi.xml";
        fs::create_directories(controllers.parent_path());
        std::ofstream(controllers) << "<rootnode><midiconfig name=\"Kibo 3\"><assignment controller=\"70\" "
                                      "param=\"MasterVolume\" channel=\"0\" editable=\"1\"/></midiconfig></rootnode>";
        const fs::path userFile = Corvane::JuceCorvaneLib::GetControllersPrefMidiPath();
        fs::create_directories(userFile.parent_path());
        // The user file is at a path that does not come from the instance's folder, so a leftover
        // could reach this case. It is removed before the case as well as after it.
        fs::remove(userFile);
        if (c.userFile)
            std::ofstream(userFile) << "<rootnode><midiconfig name=\"Kibo 3\" factory=\"1\"><assignment "
                                       "controller=\"70\" paramid=\"5\" channel=\"0\" editable=\"1\"/></midiconfig></rootnode>";
        // The XML files are read again here, after the controllers file has been written, so that
        // Initialize finds it among them.
        instance.mController->LoadXMLFiles("Lumo V");

        ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
        const auto& configs = instance.mController->GetMidiConfigs();
        // This has to be an assertion that stops the test, because calling front on an empty list
        // is undefined.
        ASSERT_EQ(configs.GetFallbackConfigs().size(), 1u);
        EXPECT_EQ(configs.GetFallbackConfigs().front().GetCCAssignmentInfo(70, 0).paramId, c.expectedParam);
        EXPECT_TRUE(calls.outputConnected);
        EXPECT_TRUE(calls.outputPrepared);
        EXPECT_EQ(instance.mController->GetMidiControllerName(), c.expected);
        EXPECT_EQ(SessionData(*instance.mController).at("controller"), c.expected);
        // The hardware hears the choice is made, then the soft connect; at the end, that the
        // plug-in stops.
        EXPECT_EQ(calls.hardware, (std::vector<std::string>{"prepare", "connect"}));

        // Terminating explicitly, while the record can still be compared, shows that "stops" comes
        // once and last and that no "disconnect" is sent.
        instance.mController->terminate();
        EXPECT_EQ(calls.hardware, (std::vector<std::string>{"prepare", "connect", "stops"}));
        fs::remove_all(controllers.parent_path());
        fs::remove(userFile);
        // Reading the files again after the deletion brings what is loaded back in line with the
        // disk, so the next case does not start with this one's configuration.
        instance.mController->LoadXMLFiles("Lumo V");
    }
}

// The accessibility file decides the parameter at start-up and is created with the parameter's
// value when missing; a later change from outside the controller is written back.
TEST(StartupAccessibility, FileReadOrCreatedAndChangesWrittenBack)
{
    // Start-up does not rewrite a file that exists: "1\n" keeps its line break, and "yes" counts
    // as off but stays as it is. With no file the parameter keeps 1, and "1" is written.
    struct Case
    {
        const char* fileText;   // null: no file
        float expectedValue;
        const char* expectedFile;
    } cases[] = {
        {nullptr, 1.0f, "1"},
        {"0", 0.0f, "0"},
        {"1\n", 1.0f, "1\n"},
        {"yes", 0.0f, "yes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fileText != nullptr ? c.fileText : "no file");
        ControllerInstance instance;
        BaseController& controller = *instance.mController;
        // The path comes from the controller, so the instance has to exist first, and the file has
        // to be in place before Initialize reads it.
        const fs::path file = controller.GetAccessibilityStatePath();
        if (c.fileText != nullptr)
            std::ofstream(file) << c.fileText;
        ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
        const auto id = controller.GetReservedInternalParamId(ReservedInternal::kEnableAccessibility, 0);
        ASSERT_TRUE(id);
        EXPECT_EQ(controller.GetParamValue(*id), c.expectedValue);
        // The static answer has to agree with this instance's parameter, since callers can ask for
        // it without a controller at hand.
        EXPECT_EQ(BaseController::IsAccessibilityEnabled(), c.expectedValue > 0.5f);
        EXPECT_EQ(ReadFile(file), c.expectedFile);

        // The opposite value guarantees a real change. The file is then replaced as a whole: "1\n"
        // becomes "0" without a line break, and "yes" becomes "1".
        const float flipped = c.expectedValue > 0.5f ? 0.0f : 1.0f;
        ASSERT_TRUE(controller.ForceParamValue(SourceKind::kHost, *id, ParamValue(flipped)));
        EXPECT_EQ(ReadFile(file), flipped > 0.5f ? "1" : "0");
        EXPECT_EQ(BaseController::IsAccessibilityEnabled(), flipped > 0.5f);
    }
}

namespace
{
// The mapping manager as the start-up uses it, recording what it is asked.
struct StartupMappings : IParamMappingManager
{
    StartupMappings(BaseController& inController, std::vector<std::string>& ioCalls, bool inAccepts)
        : mController(inController), mCalls(ioCalls), mAccepts(inAccepts)
    {
    }
    // The destructor writes to the test's list too, so that list has to outlive the manager. Being
    // the last entry, this one shows that the manager has gone.
    ~StartupMappings() override { mCalls.push_back("destroyed"); }
    std::optional<uint32_t> GetMappedParamId(uint32_t) const override { return std::nullopt; }
    std::optional<uint32_t> GetMappedParamIdAt(const std::string&, bool) const override { return std::nullopt; }
    size_t GetMappingsOfParam(uint32_t, MappingList&) const override { return 0; }
    void ClearSlot(uint32_t inSlot) override { mCalls.push_back("clear " + std::to_string(inSlot)); }
    void SwapSlotRecords(uint32_t inSlot) override { mCalls.push_back("swap " + std::to_string(inSlot)); }
    void InitializeSlot(uint32_t inSlot, int32_t inInstrument) override
    {
        mCalls.push_back("init " + std::to_string(inSlot) + " " + std::to_string(inInstrument));
    }
    void SetControllerDescriptions(const std::vector<std::string>& inNames) override
    {
        // The names are joined with commas into one entry, so "Keys 49" and "Pads" are recorded as
        // "descriptions Keys 49,Pads".
        std::string names;
        for (const std::string& name : inNames)
            names += (names.empty() ? "" : ",") + name;
        mCalls.push_back("descriptions " + names);
    }
    bool AcceptsSlotInstrument(uint32_t inSlot, int32_t inInstrument) override
    {
        mCalls.push_back("accepts " + std::to_string(inSlot) + " " + std::to_string(inInstrument));
        // The answer is fixed by the test. A false here makes Initialize return kResultFalse, and
        // the slot is not initialised.
        return mAccepts;
    }
    void SetMappingInProgress(bool inOn) override { mCalls.push_back(inOn ? "in progress" : "done"); }
    // A macro drives a parameter the preset saves, as the mappings do at start-up.
    void ApplyMappingsToAllSlots() override
    {
        // The flag is sampled during the call, because it is expected to be down again once
        // Initialize has returned.
        mCalls.push_back(mController.IsReinitialisingMappings() ? "apply all, reinitialising" : "apply all");
        // The parameter must be one whose change could mark the preset as modified: saved in
        // presets, a float, and without the flag that exempts it. With an exempt one, the later
        // check for an unmodified preset would pass without proving a thing.
        VstParam* driven = FindVstParam(mController, [](const VstParam& inParam) {
            return inParam.GetDescriptor().HasFlag(kFlagSavedInPreset) && inParam.GetValue().IsFloat() &&
                   !inParam.GetDescriptor().HasFlag(kFlagNotSetModified);
        });
        // A fatal assertion leaves just this method, not the test. The id then keeps its invalid
        // initial value.
        ASSERT_NE(driven, nullptr);
        mDrivenId = driven->GetId();
        // The new value is at least 0.25 away from the current one: 0.6 goes to 0.25, and 0.5 goes
        // to 0.75. The change is therefore a real one whatever the default preset holds.
        mDrivenValue = driven->GetValue().GetFloat() > 0.5f ? 0.25f : 0.75f;
        mController.ApplyParamValue(SourceKind::kFramework, mDrivenId, ParamValue(mDrivenValue));
    }
    uint32_t mDrivenId = ~0u;
    float mDrivenValue = -1.0f;
    BaseController& mController;
    std::vector<std::string>& mCalls;
    bool mAccepts;
};

// A controllers file in the instance's resources, so that start-up reads the hardware
// descriptions; removed again with the object.
struct InstalledControllersFile
{
    // Members are initialised before the body runs, so the path is ready here. It is built from
    // the instance's folder, so the controller instance has to exist before this object.
    explicit InstalledControllersFile(BaseController& ioController) : mController(ioController)
    {
        fs::create_directories(mFile.parent_path());
        // An empty root is enough: the file has to be there, while the descriptions come from the
        // output manager's double.
        std::ofstream(mFile) << "<rootnode/>";
        mController.LoadXMLFiles("Lumo V");
    }
    // The test declares this object after the controller instance, so it is destroyed first and
    // the controller is still there for the reload.
    ~InstalledControllersFile()
    {
        fs::remove_all(mFile.parent_path());
        mController.LoadXMLFiles("Lumo V");
    }
    BaseController& mController;
    const fs::path mFile = InstanceRoot() / "resources" / "controllers" / "controllers.prefmidi.xml";
};
} // namespace

// The mapping manager hears the hardware-controller descriptions, takes slot 0's instrument (a
// refusal fails the start-up) and, once everything else is set up, drives its macros with the
// controller re-initialising its mappings.
TEST(StartupMappings, SlotZeroAndMacrosGoThroughTheMappingManager)
{
    for (const bool accepts : {true, false})
    {
        SCOPED_TRACE(accepts ? "accepted" : "refused");
        MidiCalls midi;
        // FakeOutput returns these from ReadControllerFiles. From there they have to reach both
        // the mapping manager and the controller's own list of names.
        midi.descriptions = {"Keys 49", "Pads"};
        InstalledMidiServices services(midi);
        std::vector<std::string> calls;
        // This is installed after the services object took its copy, so that object's destructor
        // removes this factory together with its own two.
        GetControllerServiceFactories().mParamMappingMgr = [&calls, accepts](BaseController& ioController) {
            return std::make_unique<StartupMappings>(ioController, calls, accepts);
        };
        ControllerInstance instance;
        BaseController& controller = *instance.mController;
        InstalledControllersFile file(controller);

        EXPECT_EQ(instance.Initialize(), accepts ? Steinberg::kResultOk : Steinberg::kResultFalse);
        // Both runs begin with the descriptions and then the question about slot 0. A refusal ends
        // the list there; with an acceptance the slot is initialised, and applying the mappings
        // comes last.
        std::vector<std::string> expected = {"descriptions Keys 49,Pads", "accepts 0 37"};
        if (accepts)
            expected.insert(expected.end(),
                            {"init 0 37", "swap 0", "swap 0", "in progress", "apply all, reinitialising"});
        // The comparison runs while the controller still holds the manager, even after a refused
        // start, so "destroyed" is not in the list yet.
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(controller.GetControllerDescriptionNames(), midi.descriptions);
        EXPECT_FALSE(controller.IsReinitialisingMappings());
        // What the macros drive at start-up was saved already: the preset stays unmodified.
        if (accepts)
        {
            // The driven parameter was picked inside the double, so the test goes back to the
            // object to learn its id and value.
            const auto* mappings = dynamic_cast<StartupMappings*>(controller.GetParamMappingMgr());
            ASSERT_NE(mappings, nullptr);
            // The driven value has to hold after start-up and still not count as an edit. Checking
            // just the modified flag would also pass if the value had been lost.
            EXPECT_EQ(controller.GetParamValue(mappings->mDrivenId), mappings->mDrivenValue);
            EXPECT_FALSE(controller.IsPresetModified());
        }
        EXPECT_EQ(instance.mLog.Find("macros not available"), -1);
    }
}

// A first start after an installation that left marker files reports each marker once, in a
// fixed order, and deletes it; a marker that cannot be deleted is logged and kept.
TEST(StartupInstallCheck, EachMarkerIsReportedOnceAndDeleted)
{
    // The files are listed with "postdbc_ko.info" first but expected with "predbc_ko.info" first,
    // so the reported order cannot be simply the order in which they were created.
    struct Case
    {
        const char* name;
        std::vector<std::string> files;
        const char* folder;   // a marker that is a folder with content
        std::vector<std::string> reported;
    } cases[] = {
        {"no marker", {}, nullptr, {}},
        {"both markers", {"postdbc_ko.info", "predbc_ko.info"}, nullptr, {"predbc_ko.info", "postdbc_ko.info"}},
        {"a folder marker", {}, "postdbc_ko.info", {"postdbc_ko.info"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ControllerInstance instance;
        const fs::path install = InstanceRoot() / "Install";
        // The folder is emptied before each case, so the case without markers really starts with
        // none.
        fs::remove_all(install);
        fs::create_directories(install);
        for (const std::string& file : c.files)
            std::ofstream(install / file) << "1";
        if (c.folder != nullptr)
        {
            fs::create_directories(install / c.folder);
            // A folder with something in it cannot be removed the way a single file can, which
            // brings about the failed deletion without changing permissions.
            std::ofstream(install / c.folder / "inner") << "1";
        }
        ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);

        std::vector<std::string> reported;
        const nlohmann::json& document = instance.mController->GetPresetManager()->GetStatistics().GetDocument();
        // The document has no "Events" entry until something is reported, and reading a missing
        // key with at throws. Events of other categories are left out, so that further start-up
        // reports do not upset the comparison.
        if (document.contains("Events"))
            for (const nlohmann::json& event : document.at("Events"))
                if (event.at("Category") == "Install")
                {
                    reported.push_back(event.at("Event"));
                    EXPECT_EQ(event.at("rev"), 1);
                }
        EXPECT_EQ(reported, c.reported);
        for (const std::string& file : c.files)
            EXPECT_FALSE(fs::exists(install / file)) << file;
        // Without a folder marker both sides are false, and the && keeps a null name from being
        // made into a path. With one, the folder has to be still there.
        EXPECT_EQ(c.folder != nullptr && fs::exists(install / c.folder), c.folder != nullptr);
        // Find gives a negative number when the text is not in the log, so the message has to
        // appear in the folder case and be absent from the other two.
        EXPECT_EQ(instance.mLog.Find("Failed to remove install check file: ") >= 0, c.folder != nullptr);
        fs::remove_all(install);
    }
}

// terminate lets go of every service the controller created and of its parameters; what the
// controller still owns goes with it, and nothing is left unreachable (checked under
// AddressSanitizer's leak checker).
TEST(ControllerTerminate, ServicesAndParametersGoAndNothingLeaks)
{
    // The record, the services and the list of calls are declared outside the inner block, because
    // the doubles write to them while the instance is being torn down.
    MidiCalls midi;
    InstalledMidiServices services(midi);
    std::vector<std::string> mappingCalls;
    GetControllerServiceFactories().mParamMappingMgr = [&mappingCalls](BaseController& ioController) {
        return std::make_unique<StartupMappings>(ioController, mappingCalls, true);
    };
    {
        ControllerInstance instance;
        BaseController& controller = *instance.mController;
        ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
        // The two are the MIDI output double and the hardware double, each counted by its
        // constructor.
        EXPECT_EQ(midi.live, 2);
        // A second slot is filled so that terminate has more to clear than what start-up sets up
        // in slot 0.
        controller.ChangeSlotInstrument(1, controller.GetInstrumentId());
        ASSERT_TRUE(controller.HasSlotInstrument(1));

        ASSERT_EQ(controller.terminate(), Steinberg::kResultOk);
        // The instance still exists here, so the count shows that terminate itself released the
        // doubles and did not leave them to the controller's destructor.
        EXPECT_EQ(midi.live, 0);
        // The list must hold something before back is called, which is undefined on an empty one.
        ASSERT_FALSE(mappingCalls.empty());
        EXPECT_EQ(mappingCalls.back(), "destroyed");
        EXPECT_EQ(controller.GetPresetManager(), nullptr);
        EXPECT_EQ(controller.getParameterCount(), 0);
        // Unused slots are checked along with the two that were filled. The rules belong to a slot
        // and not to a bank, so the inner loop looks at the same ones once per bank.
        for (uint32_t slot = 0; slot < kControllerSlotCount; ++slot)
            for (uint32_t bank = 0; bank < kSlotBankCount; ++bank)
            {
                SCOPED_TRACE(std::to_string(bank) + "/" + std::to_string(slot));
                EXPECT_EQ(controller.GetSlotData(bank, slot).mInstrumentId, 0);
                EXPECT_TRUE(controller.GetSlotData(bank, slot).mInternalParameters.empty());
                EXPECT_TRUE(controller.GetSlotRules(slot).mParamActions.empty());
            }
    }
#if defined(LUMO_ADDRESS_SANITIZER)
    // The check comes after the inner block, when the instance is gone and what it failed to free
    // has become unreachable. This form returns a result instead of ending the process, so a leak
    // is reported as an ordinary test failure.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}
