// The controller's services to the hardware-controller handling: the value a button press stands
// for (the press-only keyboard in the one host that passes its presses on unchanged), the macro
// queries and the slot reload passed on to the mapping manager, and the refresh of a browser
// view that is not on screen.

#include "tests/controller/ControllerTestUtils.h"
#include "tests/controller/HardwareManagerDouble.h"
#include "tests/presetdb/BrowserViewDoubles.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <gtest/gtest.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
namespace JCL = Corvane::JuceCorvaneLib;

namespace
{
struct ServiceOutput : IOutputMidiManager
{
    explicit ServiceOutput(std::string inName, std::string inInput = {}, std::string inOutput = {})
        : mName(std::move(inName)), mInput(std::move(inInput)), mOutput(std::move(inOutput))
    {
    }
    std::string GetInputPortName() const override { return mInput; }
    std::string GetOutputPortName() const override { return mOutput; }
    bool OpenPort(const std::string&) override { return false; }
    std::string GetPortName() const override { return {}; }
    IMidiOutputPortFactory* GetPortFactory() override { return nullptr; }
    IMidiOutputPort* GetCurrentOutputPort() override { return nullptr; }
    bool WantsPortFailureNotice() const override { return false; }
    std::string GetCurrentDeviceName() const override { return mName; }
    std::string mName;
    std::string mInput;
    std::string mOutput;
};

struct ServiceHardware : HardwareManagerDouble
{
    void ValidatePresetFromHardware(bool inPressed) override { mPresses.push_back(inPressed); }
    std::vector<bool> mPresses;
};

struct ServiceMappings : IParamMappingManager
{
    std::optional<uint32_t> GetMappedParamId(uint32_t) const override { return std::nullopt; }
    std::optional<uint32_t> GetMappedParamIdAt(const std::string&, bool) const override { return std::nullopt; }
    size_t GetMappingsOfParam(uint32_t, MappingList&) const override { return 0; }
    void ClearSlot(uint32_t) override {}
    void SwapSlotRecords(uint32_t) override {}
    void ReloadSlotMacros(uint32_t inSlot, uint64_t inIndex, bool inSingle) override
    {
        mReloads.push_back(std::to_string(inSlot) + " " + std::to_string(inIndex) + (inSingle ? " one" : " all"));
    }
    bool HasMacroWithAssignedTarget() const override { return mAssigned; }
    bool HasMacroWithSpecialTarget() const override { return mSpecial; }
    bool mAssigned = false;
    bool mSpecial = false;
    std::vector<std::string> mReloads;
};

struct ServiceBrowserView : JCL::Test::RecordingView
{
    ServiceBrowserView() : RecordingView(JCL::Test::AllPanelNames()) {}
    void RefreshBrowseState() override { ++mRefreshes; }
    int mRefreshes = 0;
};

class HardwareServices : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk); }
    void TearDown() override { GetControllerServiceFactories() = {}; }
    BaseController& Controller() { return *mInstance.mController; }

    ControllerInstance mInstance;
};
} // namespace

// Every press of the press-only keyboard in host 10 alternates 1 and 0, per button; another
// keyboard, another host or no output manager leave the value as it came.
TEST_F(HardwareServices, ButtonPressesToggleOnlyForThePressOnlyKeyboardInItsHost)
{
    struct Case
    {
        int32_t mHost;
        const char* mController;   // null: no output manager
        std::vector<float> mExpected;
    };
    const std::vector<float> sent = {1.0f, 1.0f, 0.7f, 1.0f};
    const Case kCases[] = {
        {10, "Pipit", {1.0f, 0.0f, 1.0f, 0.0f}},
        {0, "Pipit", sent},
        {21, "Pipit", sent},
        {10, "Kibo mkII", sent},
        {10, nullptr, sent},
    };
    uint32_t button = 9000;   // a button of its own each case: the toggled states live for the process
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mHost) + " " + (c.mController != nullptr ? c.mController : "none"));
        Controller().SetHostCode(c.mHost);
        const ServiceOutput output(c.mController != nullptr ? c.mController : "");
        std::vector<float> got;
        for (const float value : sent)
            got.push_back(Controller().GetToggledButtonValue(c.mController != nullptr ? &output : nullptr, button, value));
        EXPECT_EQ(got, c.mExpected);
        ++button;
    }
    // Two buttons keep their states apart.
    Controller().SetHostCode(10);
    const ServiceOutput pipit("Pipit");
    EXPECT_EQ(Controller().GetToggledButtonValue(&pipit, 1, 1.0f), 1.0f);
    EXPECT_EQ(Controller().GetToggledButtonValue(&pipit, 2, 1.0f), 1.0f);
    EXPECT_EQ(Controller().GetToggledButtonValue(&pipit, 1, 1.0f), 0.0f);
}

// The hardware's preset validation takes the toggled value: the press-only keyboard's presses
// validate and release in turn, while another keyboard's values are pressed as they come.
TEST_F(HardwareServices, ValidatePresetTakesTheToggledPress)
{
    for (const char* controller : {"Pipit", "Kibo mkII"})
    {
        SCOPED_TRACE(controller);
        GetControllerServiceFactories().mOutputMidiManager = [controller](BaseController&) {
            return std::make_unique<ServiceOutput>(controller);
        };
        ServiceHardware* hardware = nullptr;
        GetControllerServiceFactories().mOutputHWManager = [&hardware](BaseController&) {
            auto made = std::make_unique<ServiceHardware>();
            hardware = made.get();
            return made;
        };
        Controller().CreateOutputMidiManager();
        Controller().CreateOutputHWManager();
        ASSERT_NE(hardware, nullptr);
        Controller().SetHostCode(10);
        const auto validate = Controller().GetReservedHostParamId(6, 0);
        ASSERT_TRUE(validate.has_value());
        // Distinct values so that every press is heard; each stands for a press.
        for (const float value : {1.0f, 0.9f, 0.8f})
            Controller().ForceParamValue(SourceKind::kMidi, *validate, ParamValue(value));
        const std::vector<bool> expected =
            std::string(controller) == "Pipit" ? std::vector<bool>{true, false, true} : std::vector<bool>{true, true, true};
        EXPECT_EQ(hardware->mPresses, expected);
    }
}

// The macro queries and the reload of a slot's stored mappings reach the mapping manager; without
// one there is no macro and nothing to reload.
TEST_F(HardwareServices, MacroQueriesAndSlotReloadReachTheMappingManager)
{
    EXPECT_FALSE(Controller().HasMacroWithAssignedTarget());
    EXPECT_FALSE(Controller().HasMacroWithSpecialTarget());
    Controller().LoadCurrentMappingSlot(1, 2, true);

    auto made = std::make_unique<ServiceMappings>();
    ServiceMappings& mappings = *made;
    Controller().SetParamMappingManager(std::move(made));
    for (const auto& [assigned, special] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}})
    {
        mappings.mAssigned = assigned;
        mappings.mSpecial = special;
        EXPECT_EQ(Controller().HasMacroWithAssignedTarget(), assigned);
        EXPECT_EQ(Controller().HasMacroWithSpecialTarget(), special);
    }
    Controller().LoadCurrentMappingSlot(1, 2, true);
    Controller().LoadCurrentMappingSlot(0, 0, false);
    EXPECT_EQ(mappings.mReloads, (std::vector<std::string>{"1 2 one", "0 0 all"}));
    Controller().SetParamMappingManager(nullptr);
}

// A browser view that is not on screen takes the browsing state; one on screen refreshes itself.
TEST_F(HardwareServices, BrowserViewIsRefreshedOnlyWhileHidden)
{
    auto* browser = dynamic_cast<JCL::PresetBrowserController*>(&Controller().GetPresetManager()->GetPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    Controller().RefreshBrowserViewIfHidden();   // no view: nothing to refresh

    // A view built and not shown yet is refreshed; once on screen it is not.
    ServiceBrowserView view;
    browser->setBrowserComponent(&view);
    Controller().RefreshBrowserViewIfHidden();
    EXPECT_EQ(view.mRefreshes, 1);
    browser->SetBrowserVisible(true);
    const int shown = view.mRefreshes;
    Controller().RefreshBrowserViewIfHidden();
    EXPECT_EQ(view.mRefreshes, shown);
    browser->resetBrowserComponent();
    browser->SetBrowserVisible(false);

    // Without a browser there is no view.
    Controller().GetPresetManager()->SetPresetBrowserController(nullptr);
    EXPECT_NO_THROW(Controller().RefreshBrowserViewIfHidden());
}

// The browser's view opened: the hardware manager has the browser select its first preset when
// none is (in playlist mode, the playlist's current entry); without a browser it cannot.
TEST_F(HardwareServices, AnOpenedBrowserSelectsItsFirstPresetThroughTheHardwareManager)
{
    struct Playlists : JCL::Test::FakePlaylists
    {
        void SelectCurrentEntry() override { ++mSelections; }
        int mSelections = 0;
    };
    auto* browser = dynamic_cast<JCL::PresetBrowserController*>(&Controller().GetPresetManager()->GetPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    auto made = std::make_unique<Playlists>();
    Playlists& playlists = *made;
    playlists.mode = true;
    ASSERT_EQ(ControllerTest::ReplacePlaylistsAfterScan(Controller(), std::move(made)), browser);
    OutputHWManager hardware(Controller());
    hardware.NotifyBrowserOpened();
    EXPECT_EQ(playlists.mSelections, 1);
    // Without a browser there is nothing to select.
    Controller().GetPresetManager()->SetPresetBrowserController(nullptr);
    EXPECT_NO_THROW(hardware.NotifyBrowserOpened());
}

// The hardware's first preset: only once the controller's port is known (its input, else its
// output); in playlist mode the first preset entry becomes current unless one is.
TEST_F(HardwareServices, TheFirstPresetIsSelectedOnceTheControllersPortIsKnown)
{
    struct Playlists : JCL::Test::FakePlaylists
    {
        Playlists() : FakePlaylists({"#Intro", "a", "#Verse", "b"}) { mode = true; }
        void SelectCurrentEntry() override { mSelected.push_back(cursor); }
        std::vector<int32_t> mSelected;
    };
    auto* browser = dynamic_cast<JCL::PresetBrowserController*>(&Controller().GetPresetManager()->GetPresetBrowserController());
    ASSERT_NE(browser, nullptr);
    auto made = std::make_unique<Playlists>();
    Playlists& playlists = *made;
    ASSERT_EQ(ControllerTest::ReplacePlaylistsAfterScan(Controller(), std::move(made)), browser);
    struct Case
    {
        std::string mInput;
        std::string mOutput;
        int32_t mCursorBefore;
        int32_t mCursorAfter;
        std::vector<int32_t> mSelected;
    };
    const Case kCases[] = {
        {"", "", -1, -1, {}},          // no port: nothing
        {"Keys In", "", -1, 1, {1}},   // the first preset entry, after the song's header
        {"", "Keys Out", 0, 1, {1}},   // on a header
        {"Keys In", "", 3, 3, {}},     // on a preset already
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mInput + "/" + c.mOutput + " " + std::to_string(c.mCursorBefore));
        GetControllerServiceFactories().mOutputMidiManager = [&c](BaseController&) {
            return std::make_unique<ServiceOutput>("Kibo mkII", c.mInput, c.mOutput);
        };
        Controller().CreateOutputMidiManager();
        playlists.cursor = c.mCursorBefore;
        playlists.mSelected.clear();
        OutputHWManager hardware(Controller());
        static_cast<JCL::IOutputHWManager&>(hardware).SelectFirstPreset();   // as the browser asks
        EXPECT_EQ(playlists.cursor, c.mCursorAfter);
        EXPECT_EQ(playlists.mSelected, c.mSelected);
    }
}
