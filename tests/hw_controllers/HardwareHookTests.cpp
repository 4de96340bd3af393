// The controller's hardware hook: which change sources act on the hardware, the steps of an
// encoder-driven parameter from the values an absolute knob of a generic controller sends (the
// relative encoders of the keyboards are driven through the product, HardwareScreensProductTests),
// and the preset controls without a preset browser.

#include "tests/controller/ControllerTestUtils.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Corvane::VodizivUdo;

TEST(HardwareHook, SourcesThatActOnTheHardwareAndRelativeEncoderSteps)
{
    ControllerTest::ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    for (int32_t source = -1; source <= 13; ++source)
        EXPECT_EQ(controller.IsSourceIgnoredByHardware(source), !(source == 0 || source == 5 || source == 11)) << source;

    // An absolute knob: nothing the first time, then the direction it moved; held at an end, the
    // direction of that end.
    ASSERT_EQ(controller.GetMidiControllerName(), "Generic MIDI Controller");
    const uint32_t browse = *controller.GetReservedHostParamId(5, 0);
    struct Case
    {
        float value;
        int32_t steps;
    };
    for (const Case& c : std::vector<Case>{{0.2f, 0}, {0.3f, 1}, {0.3f, -1}, {0.1f, -1}, {1.0f, 1}, {1.0f, 1}})
        EXPECT_EQ(controller.GetEncoderSteps(browse, c.value), c.steps) << c.value;
}

// Without a preset browser (its GUI document could not be read) the hardware's preset controls,
// moved by the host or by MIDI, are taken and do nothing, on a text display as on the entry-level
// keyboard: the current preset stays, and the display shows it again once a parameter's display
// ends.
TEST(HardwareHook, WithoutAPresetBrowserThePresetControlsAreTakenAndDoNothing)
{
    GetControllerServiceFactories().mOutputHWManager = [](BaseController& ioController) {
        return std::make_unique<OutputHWManager>(ioController);
    };
    ControllerTest::ControllerInstance instance;
    ASSERT_EQ(instance.Initialize(), Steinberg::kResultOk);
    BaseController& controller = *instance.mController;
    auto* hardware = dynamic_cast<OutputHWManager*>(controller.GetOutputHWManager());
    ASSERT_NE(hardware, nullptr);
    Corvane::JuceCorvaneLib::PresetManager& presets = *controller.GetPresetManager();
    presets.SetPresetBrowserController(nullptr);
    Corvane::JuceCorvaneLib::PresetData current;
    current.mId.mName = "Deep";
    current.mId.mType = "Bass";
    current.mId.mInstrument = BaseController::kInstrumentId;
    presets.SetCurrentPreset(current, "", 0);
    // What the manager writes to the display.
    struct Screens : IControllerParamListener
    {
        void OnParamChanged(uint32_t, const ParamValue& inValue, int32_t) override
        {
            mWritten.emplace_back(reinterpret_cast<const char*>(inValue.GetData()), size_t(inValue.GetSize()));
        }
        std::vector<std::string> mWritten;
    } screens;
    const uint32_t display = *controller.GetReservedInternalParamId(9, 0);
    controller.AddParamListener(display, &screens);
    // Runs the controller's message work until the manager's display and screen timers are over.
    const auto settle = [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (hardware->isTimerRunning(OutputHWManager::kParamDisplayEnd) || hardware->isTimerRunning(OutputHWManager::kScreenSet) ||
               hardware->isTimerRunning(OutputHWManager::kParamRefresh) || hardware->isTimerRunning(OutputHWManager::kParamRefreshAgain))
        {
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "the hardware's timers do not end";
            controller.RunMessageTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };

    // Select Preset Timeout to Browse Back, Previous and Next Preset, Shift, Save, the display
    // buttons and Back.
    std::vector<uint32_t> controls;
    for (uint32_t index = 4; index <= 33; ++index)
        if (index != 14 && index != 18 && index != 19 && (index < 20 || index > 21) && (index < 23 || index > 24))
            controls.push_back(index);
    for (const char* device : {"Generic MIDI Controller", "Tastra Essential mk3"})
    {
        SCOPED_TRACE(device);
        controller.SetCurrentMidiControllerName(device);
        for (const uint32_t index : controls)
        {
            const auto id = controller.GetReservedHostParamId(index, 0);
            ASSERT_TRUE(id.has_value()) << index;
            for (const float value : {1.0f, 0.25f, 0.0f})
            {
                EXPECT_EQ(controller.setParamNormalized(*id, value), Steinberg::kResultOk) << index;
                EXPECT_NO_THROW(controller.ForceParamValue(SourceKind::kMidi, *id, ParamValue(value))) << index;
            }
        }
        EXPECT_NO_THROW(settle());
        EXPECT_EQ(presets.GetCurrentPreset().mId.mName, "Deep");

        // A parameter on display, then the preset again.
        screens.mWritten.clear();
        hardware->ShowCurrentPreset(false);
        settle();
        const std::vector<std::string> preset = std::exchange(screens.mWritten, {});
        ASSERT_FALSE(preset.empty());
        hardware->OnMidiControllerValue(*controller.GetParamIdFromName("MasterVolume"), 7, true, true, 0.5f);
        EXPECT_NO_THROW(settle());
        ASSERT_GT(screens.mWritten.size(), preset.size());
        EXPECT_EQ(std::vector<std::string>(screens.mWritten.end() - std::ptrdiff_t(preset.size()), screens.mWritten.end()), preset);
    }
    controller.RemoveParamListener(display, &screens);
    GetControllerServiceFactories() = {};
}
