// The screens of a hardware controller with a display through the product, its port a recording
// double: choosing the controller builds the shipped screens and shows the preset on them, a
// knob it moves shows the parameter's popup, and browsing from the hardware walks the preset
// database. Each screen message reaches the port as the body of the controller's display message.

#include "ProductInProcess.h"

#include "tests/hw_controllers/AnnouncementRecorder.h"
#include "tests/hw_controllers/HardwareDisplayText.h"
#include "tests/presetdb/BrowserViewDoubles.h"
#include "tests/common/LogCapture.h"
#include "tests/common/WaitFor.h"
#include "tests/midi_output/MidiOutputDoubles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Midi/ControllerOutputMidi.h"
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3Browser.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"
#include "vodizivudo/src/VST3/ControllerParams.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <cmath>

using namespace Corvane::VodizivUdo;
using namespace MidiOutputTest;
using ProductTest::ProductInProcess;

namespace
{
constexpr double kHardwareScreensProductTestsRate = 48000.0;
constexpr int32_t kHardwareScreensProductTestsBlock = 256;
// The display action of the controller's description: protocol 3, its global patch id, 0x60.
const Bytes kDisplayHeader = {0x7F, 0x42, 0x00, 0x40, 0x60};

class ProductHardwareScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = GetControllerServiceFactories();
        mRecord.mDevices = {"Midi Through Port-0", "Tastra mk3"};
        GetControllerServiceFactories().mOutputMidiManager = [this](BaseController& ioController) {
            return MakeControllerOutputMidiManager(ioController, std::make_unique<RecordingFactory>(mRecord));
        };
        mProduct = std::make_unique<ProductInProcess>(kHardwareScreensProductTestsRate, kHardwareScreensProductTestsBlock);
        ASSERT_TRUE(mProduct->mPlugin);
        mManager = dynamic_cast<OutputHWManager*>(mProduct->mController->GetOutputHWManager());
        ASSERT_NE(mManager, nullptr);
        Corvane::Test::LogCapture log({"controllers"}, "product-hw-screens", true);
        mProduct->mController->SelectMidiControllerByName("Tastra mk3");
        ASSERT_NE(mManager->GetSysexBrowser(), nullptr) << log.All() << mProduct->mController->GetControllersXMLPath();
    }
    void TearDown() override
    {
        mProduct.reset();
        GetControllerServiceFactories() = mSaved;
    }
    // The display messages the port received, as screen message bodies.
    std::vector<Bytes> Screens() const
    {
        std::vector<Bytes> screens;
        for (const Bytes& message : mRecord.Sent())
        {
            const Bytes header = Sysex(kDisplayHeader);
            if (message.size() > header.size() && std::equal(header.begin(), header.end() - 1, message.begin()))
                screens.emplace_back(message.begin() + long(header.size() - 1), message.end() - 1);
        }
        return screens;
    }
    // Runs the message thread's work (the screens' timers are part of it).
    bool ScreenArrives(const std::function<bool(const Bytes&)>& inMatch)
    {
        return Corvane::Test::WaitFor([&] {
            mProduct->RunMessageTimers();
            const std::vector<Bytes> screens = Screens();
            return std::any_of(screens.begin(), screens.end(), inMatch);
        });
    }

    Corvane::JuceCorvaneLib::PresetBrowserController& Browser() const
    {
        return dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController&>(
            mProduct->mController->GetPresetManager()->GetPresetBrowserController());
    }
    // The start-up population of the database runs on its own thread, then the list is queried.
    bool ListFilled()
    {
        const bool populated = Corvane::Test::WaitFor(
            [&] {
                mProduct->RunMessageTimers();
                return !Browser().IsDatabaseBusy();
            },
            std::chrono::seconds(30));
        Browser().filterPresetList(true, false);
        return populated;
    }

    // The usage events of the hardware recorded so far: "Event", then its content when it has
    // one (a text as it stands, anything else as JSON).
    std::vector<std::string> HardwareEvents() const
    {
        std::vector<std::string> events;
        const nlohmann::json& document = mProduct->mController->GetPresetManager()->GetStatistics().GetDocument();
        if (document.contains("Events"))
            for (const nlohmann::json& event : document["Events"])
                if (event.value("Category", "") == "HW")
                {
                    std::string text = event.value("Event", "");
                    if (event.contains("content") && event["content"].is_string())
                        text += " " + event["content"].get<std::string>();
                    else if (event.contains("content") && !event["content"].is_null())
                        text += " " + event["content"].dump();
                    events.push_back(text);
                }
        return events;
    }

    ControllerServiceFactories mSaved;
    PortRecord mRecord;
    std::unique_ptr<ProductInProcess> mProduct;
    OutputHWManager* mManager = nullptr;
};

std::string Dump(const std::vector<Bytes>& inMessages)
{
    std::string text;
    char hex[4];
    for (const Bytes& message : inMessages)
    {
        for (const uint8_t byte : message)
        {
            std::snprintf(hex, sizeof(hex), "%02X ", byte);
            text += hex;
        }
        text += "\n";
    }
    return text;
}

std::string TextField(const Bytes& inBody, uint8_t inId)
{
    for (size_t i = 1; i + 1 < inBody.size(); ++i)
        if (inBody[i] == inId && (i == 1 || inBody[i - 1] == 0))
        {
            std::string text;
            for (size_t k = i + 1; k < inBody.size() && inBody[k] != 0; ++k)
                text.push_back(char(inBody[k]));
            return text;
        }
    return {};
}
} // namespace

TEST_F(ProductHardwareScreens, TheShippedScreensShowThePresetAndAMovedKnob)
{
    // The preset screen: the loaded preset's name on its first line, the instrument's icon left.
    const std::string name = mManager->GetLoadedPresetId().mName;
    EXPECT_TRUE(ScreenArrives([&](const Bytes& inBody) {
        return (inBody[0] == 16 || inBody[0] == 17) && TextField(inBody, 0) == (name.empty() ? "Browse to load" : name);
    }));

    // A knob of the controller moves the master volume: the popup shows its value and name.
    const uint32_t volume = *mProduct->mController->GetParamIdFromName("MasterVolume");
    const auto at = uint8_t(std::lround(mProduct->mController->GetParamValue(volume) * 127.0));
    mProduct->Play(1, kHardwareScreensProductTestsBlock, {{0, {0xB0, 21, at}}});
    mRecord.Clear();
    mProduct->Play(1, kHardwareScreensProductTestsBlock, {{0, {0xB0, 21, 127}}});
    ASSERT_TRUE(Corvane::Test::WaitFor([&] {
        mProduct->RunMessageTimers();
        return mProduct->mController->GetParamValue(volume) == 1.0f;
    }));
    const ParamDescriptor& descriptor = *mProduct->mController->GetSlotParamDescriptor(volume);
    const std::string valueText = DescriptorValueText(descriptor, 1.0f);
    const std::string paramName = mProduct->mController->GetParameterInBank(volume, 0)->GetName();
    Bytes popup = {28, 0};
    popup.insert(popup.end(), valueText.begin(), valueText.end());
    popup.insert(popup.end(), {0, 1});
    popup.insert(popup.end(), paramName.begin(), paramName.end());
    // Value 127, colour set: the browser's colour of no part (the blue of a single preset).
    popup.insert(popup.end(), {0, 2, 127, 0, 3, 1, 0, 4, 0x01, 0x5D, 0x7C, 0});
    EXPECT_TRUE(ScreenArrives([&](const Bytes& inBody) { return inBody == popup; })) << Dump(Screens()) << "\nwanted\n"
                                                                                  << Dump({popup});
}

TEST_F(ProductHardwareScreens, TheBrowseEncoderWalksThePresetDatabaseAndItsPressLoads)
{
    Corvane::JuceCorvaneLib::PresetManager& presets = *mProduct->mController->GetPresetManager();
    auto& browser = Browser();
    ASSERT_TRUE(ListFilled());
    const std::vector<Corvane::JuceCorvaneLib::PresetDataId> list = browser.GetResultListPresets();
    ASSERT_GE(list.size(), 2u);
    const auto loaded = std::find(list.begin(), list.end(), presets.GetCurrentPresetData().mId);
    const size_t next = loaded == list.end() ? 1 : std::min<size_t>(size_t(loaded - list.begin()) + 1, list.size() - 1);
    const std::string nextName = list[next].mName;
    ASSERT_NE(nextName, presets.GetCurrentPresetData().mId.mName);

    // One detent clockwise of the relative encoder (65/127): the next preset of the database is
    // on the screen, not loaded, and the encoder's parameter is back at its rest value.
    const uint32_t browse = *mProduct->mController->GetReservedHostParamId(5, 0);
    const uint32_t validate = *mProduct->mController->GetReservedHostParamId(6, 0);
    mRecord.Clear();
    mProduct->mController->SetParamValue(SourceKind::kMidi, browse, ParamValue(65.0f / 127.0f));
    EXPECT_TRUE(ScreenArrives([&](const Bytes& inBody) {
        return (inBody[0] == 16 || inBody[0] == 17) && TextField(inBody, 0) == nextName;
    })) << Dump(Screens());
    EXPECT_FLOAT_EQ(mProduct->mController->GetParamValue(browse), 64.0f / 127.0f);
    EXPECT_NE(presets.GetCurrentPresetData().mId.mName, nextName);

    // The encoder pressed and released: the highlighted preset loads once the browse delay passed.
    mProduct->mController->SetParamValue(SourceKind::kMidi, validate, ParamValue(1.0f));
    mProduct->mController->SetParamValue(SourceKind::kMidi, validate, ParamValue(0.0f));
    EXPECT_TRUE(Corvane::Test::WaitFor([&] {
        mProduct->RunMessageTimers();
        return presets.GetCurrentPresetData().mId.mName == nextName;
    }));
}

TEST_F(ProductHardwareScreens, AnotherControllerClosesTheBrowsingAndTheBrowserShowsItsNameAndPort)
{
    auto& browser = Browser();
    EXPECT_EQ(browser.GetMidiControllerName(), "Tastra mk3");
    EXPECT_EQ(mProduct->mController->GetSettings().at("MidiController"), "Tastra mk3");

    // The controller browses the categories when the user chooses another one: its browsing ends.
    browser.HardwareBrowseStart();
    ASSERT_TRUE(browser.IsBrowsing());
    mProduct->mController->SelectMidiControllerByName("Kibo 3");
    EXPECT_FALSE(browser.IsBrowsing());
    EXPECT_EQ(browser.GetMidiControllerName(), "Kibo 3");
    EXPECT_EQ(mProduct->mController->GetSettings().at("MidiController"), "Kibo 3");

    // Every state the port reports reaches the browser's focus button.
    for (const uint32_t state : {2u, 0u, 5u, 1u})
    {
        mProduct->mController->SetMidiControllerLockState(state);
        EXPECT_EQ(browser.GetMidiFocusButtonState(), int32_t(state));
    }
}

TEST_F(ProductHardwareScreens, APartsOctaveOrTranspositionShowsOnThePartPopupOrAsText)
{
    // With the screens: the part popup, its direction in byte 6 (81 down, 82 none, 83 up).
    for (const auto& [part, text, transpose, steps, line1, direction] :
         {std::tuple{1, "+1", false, 1, "Part 1 - Oct", 83}, std::tuple{2, "-3", true, -1, "Part 2 - Transp", 81}})
    {
        mRecord.Clear();
        mManager->ShowPartOctaveOrTranspose(part, text, transpose, steps);
        EXPECT_TRUE(ScreenArrives([&, line1 = line1, text = text, direction = direction](const Bytes& inBody) {
            const Bytes tail = {0, 6, uint8_t(direction), 0};
            return inBody[0] == 27 && TextField(inBody, 0) == line1 && TextField(inBody, 3) == text &&
                   inBody.size() > tail.size() && std::equal(tail.begin(), tail.end(), inBody.end() - long(tail.size()));
        })) << Dump(Screens());
    }
    // A controller without screens gets the two lines as text on its display parameter.
    mProduct->mController->SelectMidiControllerByName("Kibo 3");
    ASSERT_EQ(mManager->GetSysexBrowser(), nullptr);
    mManager->ShowPartOctaveOrTranspose(1, "+2", false, 1);
    const auto display = mProduct->mController->GetReservedInternalParamId(9, 0);
    ASSERT_TRUE(display);
    const auto bytes = mProduct->mController->GetParamValueView(*display);
    ASSERT_TRUE(bytes);
    const std::string shown(reinterpret_cast<const char*>(bytes->first),
                            strnlen(reinterpret_cast<const char*>(bytes->first), size_t(bytes->second)));
    EXPECT_EQ(shown, "Part 1 Oct:\n+2");
}

TEST_F(ProductHardwareScreens, TheHardwaresBrowseButtonsAndEncodersActOnTheBrowser)
{
    Corvane::JuceCorvaneLib::PresetManager& presets = *mProduct->mController->GetPresetManager();
    auto& browser = Browser();
    ASSERT_TRUE(ListFilled());
    const auto host = [&](uint32_t inIndex) { return *mProduct->mController->GetReservedHostParamId(inIndex, 0); };
    const auto press = [&](uint32_t inIndex) {
        mProduct->mController->SetParamValue(SourceKind::kMidi, host(inIndex), ParamValue(1.0f));
        mProduct->mController->SetParamValue(SourceKind::kMidi, host(inIndex), ParamValue(0.0f));
    };

    // The filter encoder walks the categories of the browse tree, Back starts the walk again and
    // the press enters.
    browser.HardwareBrowseStart();
    const std::string start = browser.GetBrowseDisplayTexts().itemText;
    mProduct->mController->SetParamValue(SourceKind::kMidi, host(7), ParamValue(65.0f / 127.0f));
    const std::string moved = browser.GetBrowseDisplayTexts().itemText;
    EXPECT_NE(moved, start);
    EXPECT_FLOAT_EQ(mProduct->mController->GetParamValue(host(7)), 64.0f / 127.0f);
    // Back from the editor does nothing; from the hardware the walk starts again at the top.
    mProduct->mController->SetParamValue(SourceKind::kGui, host(13), ParamValue(1.0f));
    mProduct->mController->SetParamValue(SourceKind::kGui, host(13), ParamValue(0.0f));
    EXPECT_EQ(browser.GetBrowseDisplayTexts().itemText, moved);
    press(13);
    EXPECT_EQ(browser.GetBrowseDisplayTexts().itemText, start);
    // The press acts from the hardware only.
    mProduct->mController->SetParamValue(SourceKind::kMidi, host(7), ParamValue(65.0f / 127.0f));
    mProduct->mController->SetParamValue(SourceKind::kGui, host(8), ParamValue(1.0f));
    mProduct->mController->SetParamValue(SourceKind::kGui, host(8), ParamValue(0.0f));
    EXPECT_EQ(browser.GetBrowseDisplayTexts().itemText, moved);
    press(8);
    EXPECT_NE(browser.GetBrowseDisplayTexts().itemText, moved);
    browser.HardwareBrowseExit(false);

    // Next twice, then previous: each press loads the preset beside the loaded one and shows it
    // on the hardware's preset screen.
    const auto next = [&](uint32_t inButton) {
        const std::string before = presets.GetCurrentPresetData().mId.mName;
        mRecord.Clear();
        press(inButton);
        EXPECT_TRUE(Corvane::Test::WaitFor([&] {
            mProduct->RunMessageTimers();
            return presets.GetCurrentPresetData().mId.mName != before;
        }));
        const std::string now = presets.GetCurrentPresetData().mId.mName;
        EXPECT_TRUE(ScreenArrives([&](const Bytes& inBody) {
            return (inBody[0] == 16 || inBody[0] == 17) && TextField(inBody, 0) == now;
        })) << Dump(Screens());
        return now;
    };
    next(16);
    const std::string second = next(16);
    next(16);
    EXPECT_EQ(next(15), second);

    // The controller asks for the current values: they reach its port (only when it asks).
    mRecord.Clear();
    mProduct->mController->SetParamValue(SourceKind::kGui, host(14), ParamValue(1.0f));
    mProduct->mController->SetParamValue(SourceKind::kGui, host(14), ParamValue(0.0f));
    mProduct->RunMessageTimers();
    const size_t unasked = mRecord.Sent().size();
    press(14);
    EXPECT_TRUE(Corvane::Test::WaitFor([&] {
        mProduct->RunMessageTimers();
        return mRecord.Sent().size() > unasked;
    }));

    // The timed selection's encoder: at rest or at 0 nothing moves; a turn up selects and loads
    // the next preset and puts the encoder back at rest.
    const uint32_t timeout = host(4);
    for (const float rest : {64.0f / 127.0f, 0.0f})
    {
        mProduct->mController->SetParamValue(SourceKind::kMidi, timeout, ParamValue(rest));
        mProduct->RunMessageTimers();
        EXPECT_EQ(presets.GetCurrentPresetData().mId.mName, second);
        EXPECT_FLOAT_EQ(mProduct->mController->GetParamValue(timeout), rest);
    }
    mProduct->mController->SetParamValue(SourceKind::kMidi, timeout, ParamValue(1.0f));
    EXPECT_FLOAT_EQ(mProduct->mController->GetParamValue(timeout), 64.0f / 127.0f);
    EXPECT_TRUE(Corvane::Test::WaitFor([&] {
        mProduct->RunMessageTimers();
        return presets.GetCurrentPresetData().mId.mName != second;
    }));
}

// Shift held lets the encoder walk the filters and its release goes back to the preset; the
// active-filter button leaves the filters for the current preset and shows it on the hardware;
// the presses are counted among the hardware's usage, from the hardware only.
TEST_F(ProductHardwareScreens, ShiftAndTheActiveFilterButtonAndTheirUsage)
{
    auto& browser = Browser();
    ASSERT_TRUE(ListFilled());
    BaseController& controller = *mProduct->mController;
    const auto host = [&](uint32_t inIndex) { return *controller.GetReservedHostParamId(inIndex, 0); };
    const auto set = [&](int32_t inSource, uint32_t inId, float inValue) {
        controller.SetParamValue(inSource, inId, ParamValue(inValue));
    };

    const uint32_t shift = host(17);
    set(SourceKind::kGui, shift, 1.0f);
    EXPECT_FALSE(browser.IsBrowsing());
    set(SourceKind::kGui, shift, 0.0f);
    set(SourceKind::kMidi, shift, 1.0f);
    EXPECT_TRUE(browser.IsBrowsing());
    set(SourceKind::kMidi, shift, 0.0f);
    EXPECT_FALSE(browser.IsBrowsing());

    set(SourceKind::kMidi, shift, 1.0f);
    mRecord.Clear();
    set(SourceKind::kMidi, host(11), 1.0f);
    set(SourceKind::kMidi, host(11), 0.0f);
    EXPECT_FALSE(browser.IsBrowsing());
    EXPECT_TRUE(ScreenArrives([&](const Bytes& inBody) { return inBody[0] == 16 || inBody[0] == 17; }))
        << Dump(Screens());

    set(SourceKind::kMidi, host(16), 1.0f);
    set(SourceKind::kMidi, host(16), 0.0f);
    EXPECT_EQ(HardwareEvents(),
              (std::vector<std::string>{"Active Filter Preset", "Next"}));
}

// The filter buttons beside Shift, from the hardware only: the multi-filter press is refused and
// its button goes back off; a snapshot button (odd values) leaves the filters and counts its
// snapshot, the even values between presses do nothing; the category button walks the filter
// categories.
TEST_F(ProductHardwareScreens, TheMultiFilterSnapshotAndCategoryButtons)
{
    auto& browser = Browser();
    ASSERT_TRUE(ListFilled());
    BaseController& controller = *mProduct->mController;
    const auto host = [&](uint32_t inIndex) { return *controller.GetReservedHostParamId(inIndex, 0); };
    const auto set = [&](int32_t inSource, uint32_t inId, float inValue) {
        controller.SetParamValue(inSource, inId, ParamValue(inValue));
    };

    const uint32_t multi = host(9);
    set(SourceKind::kGui, multi, 1.0f);
    EXPECT_EQ(controller.GetParamFloatValue(0, multi), 1.0f);
    set(SourceKind::kGui, multi, 0.0f);
    set(SourceKind::kMidi, multi, 1.0f);
    EXPECT_EQ(controller.GetParamFloatValue(0, multi), 0.0f);

    const uint32_t shift = host(17), snapshot = host(20);
    struct Case
    {
        float value;
        bool leaves;
    };
    for (const Case& c : {Case{3.0f / 128.0f, true}, Case{4.0f / 128.0f, false}, Case{1.0f, true},
                          Case{0.0f, false}})
    {
        set(SourceKind::kMidi, shift, 1.0f);
        ASSERT_TRUE(browser.IsBrowsing());
        set(SourceKind::kMidi, snapshot, c.value);
        EXPECT_EQ(browser.IsBrowsing(), !c.leaves) << c.value;
        set(SourceKind::kMidi, shift, 0.0f);
    }
    set(SourceKind::kMidi, shift, 1.0f);
    set(SourceKind::kGui, snapshot, 5.0f / 128.0f);
    EXPECT_TRUE(browser.IsBrowsing());
    set(SourceKind::kMidi, shift, 0.0f);

    const uint32_t category = host(12);
    set(SourceKind::kGui, category, 1.0f);
    EXPECT_FALSE(browser.IsBrowsing());
    set(SourceKind::kGui, category, 0.0f);
    set(SourceKind::kMidi, category, 1.0f);
    EXPECT_TRUE(browser.IsBrowsing());
    set(SourceKind::kMidi, category, 0.0f);
    set(SourceKind::kMidi, category, 1.0f);
    EXPECT_TRUE(browser.IsBrowsing());

    EXPECT_EQ(HardwareEvents(),
              (std::vector<std::string>{"Snapshot 2", "Snapshot 64", "Active Filter Category", "Active Filter Category"}));
}

// The like button likes the preset the hardware highlights: the loaded one through the browser
// (its flag on the current preset and on the screens), another one in the database's row; the
// liked filter keeps only the liked presets and the screens hear the liked mode. Entering the
// part-filling state keeps the current sound in a temporary preset file.
TEST_F(ProductHardwareScreens, TheLikeButtonTheLikedFilterAndTheTemporaryPreset)
{
    Corvane::JuceCorvaneLib::PresetManager& presets = *mProduct->mController->GetPresetManager();
    auto& browser = Browser();
    ASSERT_TRUE(ListFilled());
    MidiControllerBrowser& screens = *mManager->GetSysexBrowser();
    std::vector<std::string> heard;
    boost::signals2::scoped_connection like =
        screens.mLikeChanged.connect([&](int inValue) { heard.push_back("like " + std::to_string(inValue)); });
    boost::signals2::scoped_connection mode =
        screens.mLikedModeChanged.connect([&](int inValue) { heard.push_back("mode " + std::to_string(inValue)); });
    const auto slot = [&](const std::string& inName) { return screens.FindSlot(inName)->value; };
    const auto likeHighlighted = [&] { boost::any_cast<std::function<void()>>(slot("LikeHighlightedPreset"))(); };
    const auto likedFilter = [&](int inValue) { boost::any_cast<std::function<void(int)>>(slot("SetLikedFilter"))(inValue); };

    // A preset of the list loaded from the hardware, then liked.
    mManager->BrowsePreset(1, false);
    const std::string loaded = mManager->GetBrowsedPreset().mId.mName;
    mManager->LoadHighlightedPreset();
    // The engine applies it and tells the controller, which shows it on the hardware.
    ASSERT_TRUE(Corvane::Test::WaitFor([&] {
        mProduct->Play(1, kHardwareScreensProductTestsBlock);
        return presets.GetCurrentPresetData().mId.mName == loaded && !mManager->IsBrowsingOtherPreset();
    }));
    const bool wasLiked = presets.GetCurrentPresetData().mId.mIsFavorite;
    heard.clear();
    likeHighlighted();
    EXPECT_EQ(presets.GetCurrentPresetData().mId.mIsFavorite, !wasLiked);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "like " + std::to_string(int(!wasLiked))), heard.end());

    // Another preset highlighted: its row is liked, the loaded one stays as it is.
    mManager->BrowsePreset(1, false);
    ASSERT_TRUE(mManager->IsBrowsingOtherPreset());
    const Corvane::JuceCorvaneLib::PresetDataId other = mManager->GetBrowsedPreset().mId;
    // The step goes on from the loaded preset's row, to the preset after it.
    EXPECT_NE(other.mName, loaded);
    heard.clear();
    likeHighlighted();
    // The list is a copy: its row is read from one copy kept here.
    const std::vector<Corvane::JuceCorvaneLib::PresetDataId> rows = browser.GetResultListPresets();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& inId) { return inId.mName == other.mName; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->mIsFavorite, !other.mIsFavorite);
    EXPECT_EQ(heard, std::vector<std::string>{"like " + std::to_string(int(!other.mIsFavorite))});
    EXPECT_EQ(presets.GetCurrentPresetData().mId.mIsFavorite, !wasLiked);

    // The liked filter lists the liked presets, and only them; off again, the list is whole. (The
    // likes toggle, and the data folder keeps them from earlier runs: how many are liked now is
    // read from the whole list.)
    const std::vector<Corvane::JuceCorvaneLib::PresetDataId> all = browser.GetResultListPresets();
    const size_t whole = all.size();
    const auto isLiked = [](const Corvane::JuceCorvaneLib::PresetDataId& inId) { return inId.mIsFavorite; };
    const size_t liked = size_t(std::count_if(all.begin(), all.end(), isLiked));
    ASSERT_LT(liked, whole);
    heard.clear();
    likedFilter(1);
    const auto listed = [&](auto inCondition) {
        return Corvane::Test::WaitFor([&] {
            mProduct->RunMessageTimers();
            return !browser.IsDatabaseBusy() && inCondition(browser.GetResultListPresets());
        });
    };
    EXPECT_TRUE(listed([&](const auto& inList) {
        return inList.size() == liked && std::all_of(inList.begin(), inList.end(), isLiked);
    }));
    likedFilter(0);
    EXPECT_TRUE(listed([&](const auto& inList) { return inList.size() == whole; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"mode 1", "mode 0"}));

    // The current sound kept for the part being filled.
    const std::string path = mManager->SaveTemporaryPreset();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

// The shipped screens' filters page: its button lists the types of the database, the encoder
// walks them, the press lists the chosen type's sub-types, and Back goes up to the types and from
// there back to the preset page. The filter categories have values while the plug-in's browser
// shows its filter panels: a recording view stands for the editor's.
TEST_F(ProductHardwareScreens, TheFiltersPageWalksTheTypesAndTheirSubtypes)
{
    ASSERT_TRUE(ListFilled());
    Corvane::JuceCorvaneLib::Test::RecordingView view(Corvane::JuceCorvaneLib::Test::AllPanelNames());
    Browser().setBrowserComponent(&view);
    Browser().SetBrowserVisible(true);
    Browser().GetPanelBinding().UpdateSmartFilledControllers(false);
    struct Unbind
    {
        Corvane::JuceCorvaneLib::PresetBrowserController& browser;
        ~Unbind()
        {
            browser.SetBrowserVisible(false);
            browser.resetBrowserComponent();
        }
    } unbind{Browser()};
    BaseController& controller = *mProduct->mController;
    const auto host = [&](uint32_t inIndex) { return *controller.GetReservedHostParamId(inIndex, 0); };
    const auto press = [&](uint32_t inIndex) {
        controller.SetParamValue(SourceKind::kMidi, host(inIndex), ParamValue(1.0f));
        controller.SetParamValue(SourceKind::kMidi, host(inIndex), ParamValue(0.0f));
    };
    const std::vector<std::string>& types = Browser().GetFilters().mTypes.mItems;
    const auto title = [](const Bytes& inBody) { return (inBody[0] == 40 || inBody[0] == 20) ? TextField(inBody, 0) : ""; };

    // Display button 6 is the filters page.
    mRecord.Clear();
    press(30);
    ASSERT_TRUE(ScreenArrives([&](const Bytes& inBody) { return title(inBody) == "TYPES"; })) << Dump(Screens());
    auto& screens = dynamic_cast<Tastra3Browser&>(*mManager->GetSysexBrowser());
    EXPECT_EQ(screens.GetState(), Tastra3Browser::kBrowsingFilters);
    std::vector<std::string> listed;
    for (const std::string& type : types)
        if (!type.empty())
            listed.push_back(type);
    ASSERT_GE(listed.size(), 2u);

    // One detent: the list's selection moves to the browser's next type.
    mRecord.Clear();
    controller.SetParamValue(SourceKind::kMidi, host(5), ParamValue(65.0f / 127.0f));
    const std::string highlighted = Browser().GetBrowseDisplayTexts().itemText;
    const auto row = std::find(listed.begin(), listed.end(), highlighted);
    ASSERT_NE(row, listed.end()) << highlighted;
    const auto selected = uint8_t(row - listed.begin());
    EXPECT_TRUE(ScreenArrives([&](const Bytes& inBody) {
        return inBody.size() >= 4 && inBody[0] == 21 && inBody[inBody.size() - 4] == 3 &&
               inBody[inBody.size() - 2] == selected;
    })) << Dump(Screens());

    // The press enters the type: its sub-types under its name.
    mRecord.Clear();
    press(6);
    EXPECT_TRUE(ScreenArrives([&](const Bytes& inBody) { return title(inBody) == highlighted; })) << Dump(Screens());
    EXPECT_EQ(mManager->GetRememberedFilterSelection(), highlighted);

    // Back: the types again, then the preset page.
    mRecord.Clear();
    press(33);
    EXPECT_TRUE(ScreenArrives([&](const Bytes& inBody) { return title(inBody) == "TYPES"; })) << Dump(Screens());
    mRecord.Clear();
    press(33);
    EXPECT_TRUE(ScreenArrives([&](const Bytes& inBody) { return inBody[0] == 16 || inBody[0] == 17; })) << Dump(Screens());
    EXPECT_EQ(screens.GetState(), Tastra3Browser::kBrowsingPresets);
}

// A controller with a plain text display and a filter icon: Shift from the hardware starts the
// filter walk, and the display shows the level, the highlighted value between "<" and ">" and
// the icon line.
TEST_F(ProductHardwareScreens, ATextDisplayShowsTheFilterWalkWithItsIcon)
{
    ASSERT_TRUE(ListFilled());
    BaseController& controller = *mProduct->mController;
    controller.SelectMidiControllerByName("Kibo 3");
    ASSERT_EQ(controller.GetMidiControllerName(), "Kibo 3");
    EXPECT_EQ(mManager->GetSysexBrowser(), nullptr);
    controller.SetParamValue(SourceKind::kMidi, *controller.GetReservedHostParamId(17, 0), ParamValue(1.0f));
    const Corvane::JuceCorvaneLib::BrowseDisplayTexts texts = Browser().GetBrowseDisplayTexts();
    ASSERT_FALSE(texts.itemText.empty());
    const std::string level = texts.contextText.substr(0, 16);
    EXPECT_EQ(HardwareTest::HardwareDisplayText(controller),
              HardwareTest::TextLines({{1, level},
                                       {2, "<" + OutputHWManager::CentreText(texts.itemText.substr(0, 16), 14) + ">"},
                                       {3, texts.extraText.empty() ? level : texts.extraText},
                                       {4, "i\x01"}}));
}

// The hardware's browsing is counted among its usage, and told: the preset encoder says what it
// browses once, then each preset's name; its press tells the load.
TEST_F(ProductHardwareScreens, TheHardwaresBrowsingIsCountedAndAnnounced)
{
    ASSERT_TRUE(ListFilled());
    ASSERT_GE(Browser().GetResultListPresets().size(), 3u);
    HardwareTest::AnnouncementRecorder recorder;
    std::vector<std::string>& told = recorder.Told();
    BaseController& controller = *mProduct->mController;
    const auto host = [&](uint32_t inIndex) { return *controller.GetReservedHostParamId(inIndex, 0); };
    const auto set = [&](uint32_t inIndex, float inValue) {
        controller.SetParamValue(SourceKind::kMidi, host(inIndex), ParamValue(inValue));
    };

    // Two detents of the preset encoder, then its press.
    set(5, 65.0f / 127.0f);
    const std::string first = mManager->GetBrowsedPreset().mId.mName;
    set(5, 65.0f / 127.0f);
    const std::string second = mManager->GetBrowsedPreset().mId.mName;
    ASSERT_TRUE(mManager->IsBrowsingOtherPreset());
    EXPECT_EQ(told, (std::vector<std::string>{"Browsing presets, " + first, second}));
    told.clear();
    set(6, 1.0f);
    set(6, 0.0f);
    // The release loads once the browse delay has passed.
    EXPECT_TRUE(Corvane::Test::WaitFor([&] {
        mProduct->RunMessageTimers();
        return !told.empty();
    }));
    EXPECT_EQ(told, std::vector<std::string>{"Load " + second});

    // The filter encoder and its press; a turn that moves nothing is not counted.
    set(7, 65.0f / 127.0f);
    set(7, 64.0f / 127.0f);
    set(8, 1.0f);
    set(8, 0.0f);
    EXPECT_EQ(HardwareEvents(), (std::vector<std::string>{"Browse Preset", "Browse Preset", "Validate Preset",
                                                          "Browse Filter", "Validate Filter"}));
}

// A controller chosen, or the editor opened, shows the current preset on the hardware; the editor
// reads the screens' document again. While Shift is held with Previous or Next, the screen keeps
// the filter being walked instead.
TEST_F(ProductHardwareScreens, TheScreensAreRefreshedWithThePresetUnlessShiftWalksTheFilters)
{
    ASSERT_TRUE(ListFilled());
    BaseController& controller = *mProduct->mController;
    const auto host = [&](uint32_t inIndex) { return *controller.GetReservedHostParamId(inIndex, 0); };
    constexpr uint32_t kNext = 16, kShift = 17;

    // The editor's view rebuilds the tree: the root hidden here is a new, visible one after.
    struct Editor : IControllerEditor
    {
        void ShowPartEditor(uint32_t) override {}
        Steinberg::IPlugView* CreateView() override { return nullptr; }
        void OnViewDestroyed(Steinberg::Vst::EditorView*) override {}
        bool LoadGuiXML(int32_t) override { return true; }
        int32_t RebuildEditor() override { return 0; }
    };
    GetControllerServiceFactories().mEditor = [](BaseController&) { return std::make_unique<Editor>(); };
    ASSERT_NE(mManager->GetRootComponent(), nullptr);
    mManager->GetRootComponent()->SetVisible(false);
    EXPECT_EQ(controller.createView("editor"), nullptr);
    ASSERT_NE(mManager->GetRootComponent(), nullptr);
    EXPECT_TRUE(mManager->GetRootComponent()->IsVisible());
    EXPECT_NE(mManager->GetSysexBrowser(), nullptr);

    // A text display shows the current preset as soon as it is chosen.
    controller.SelectMidiControllerByName("Kibo 3");
    ASSERT_EQ(mManager->GetSysexBrowser(), nullptr);
    const std::string presetScreen = HardwareTest::HardwareDisplayText(controller);
    EXPECT_NE(presetScreen.find(std::string("\x02*") + mManager->GetPresetDisplayName(
                                    controller.GetPresetManager()->GetCurrentPresetData()) + std::string(1, '\0')),
              std::string::npos)
        << presetScreen;

    // Shift walks the filters; held with Next, a refresh keeps the walk on the screen.
    controller.SetParamValue(SourceKind::kMidi, host(kShift), ParamValue(1.0f));
    const std::string walkScreen = HardwareTest::HardwareDisplayText(controller);
    ASSERT_NE(walkScreen, presetScreen);
    controller.SetParamValue(SourceKind::kFramework, host(kNext), ParamValue(1.0f));
    mManager->ShowCurrentPreset(false);
    ASSERT_EQ(HardwareTest::HardwareDisplayText(controller), presetScreen);
    mManager->RefreshBrowser(true);
    EXPECT_EQ(HardwareTest::HardwareDisplayText(controller), walkScreen);
    // Next released: the refresh shows the preset again.
    controller.SetParamValue(SourceKind::kFramework, host(kNext), ParamValue(0.0f));
    mManager->RefreshBrowser(true);
    EXPECT_EQ(HardwareTest::HardwareDisplayText(controller), presetScreen);
}

// A macro that drives nothing is shown as "Unassigned" with its value from 0 to 127.
TEST_F(ProductHardwareScreens, AnUnassignedMacroShowsItsValueFrom0To127)
{
    BaseController& controller = *mProduct->mController;
    controller.SelectMidiControllerByName("Kibo 3");
    ASSERT_EQ(mManager->GetSysexBrowser(), nullptr);
    const IParamMappingManager* mappings = controller.GetParamMappingMgr();
    ASSERT_NE(mappings, nullptr);
    std::optional<uint32_t> unassigned;
    for (const char* name : {"Macro1", "Macro2", "Macro3", "Macro4"})
    {
        const uint32_t id = *controller.GetParamIdFromName(name, 0);
        bool drives = false;
        for (size_t slot = 0; slot < 4; ++slot)
            drives = drives || mappings->GetMappedParamIdAt(id, slot).has_value();
        if (!drives)
        {
            unassigned = id;
            break;
        }
    }
    ASSERT_TRUE(unassigned.has_value()) << "every macro of the start-up sound drives a parameter";
    controller.setParamNormalized(*unassigned, 0.5);
    mManager->OnMidiControllerValue(*unassigned, 20, false, true, 0.5f);
    const std::string expected = HardwareTest::TextLines({{1, "Unassigned"}, {2, "63"}, {3, ""}, {4, "c\x14\x3F;"}});
    EXPECT_EQ(HardwareTest::HardwareDisplayText(controller), expected);
    // Its refreshes keep it so.
    ASSERT_TRUE(Corvane::Test::WaitFor([&] {
        mProduct->RunMessageTimers();
        return !mManager->isTimerRunning(OutputHWManager::kParamRefresh) &&
               !mManager->isTimerRunning(OutputHWManager::kParamRefreshAgain);
    }));
    EXPECT_EQ(HardwareTest::HardwareDisplayText(controller), expected);
}
