// The entry-level keyboard's screens through the real manager over a controller whose instrument
// has the parts' settings, the part selection and the LED parameters the shipped one lacks: the
// paced screen sets, the range, part and prompt screens byte by byte, the screen buttons and
// their LEDs, and the part button. The process-wide descriptor table is extended once, so these
// tests have a binary of their own.

#include "tests/controller/ControllerTestUtils.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
using Corvane::JuceCorvaneLib::PresetData;

namespace
{
const char* const kEntryLevel = "Tastra Essential mk3";

void ExtendInstrumentOnce()
{
    static const bool extended = [] {
        std::vector<std::string> notes, channels, octaves;
        for (int k = 0; k < 128; ++k)
            notes.push_back(std::to_string(k));
        for (int k = 1; k <= 16; ++k)
            channels.push_back("Ch " + std::to_string(k));
        for (int k = -4; k <= 4; ++k)
            octaves.push_back(std::to_string(k));
        AddInstrumentParameters({"MapControllerTab"});
        AddInstrumentParameters({"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote"}, notes);
        AddInstrumentParameters({"Slot1_MidiChannel", "Slot2_MidiChannel"}, channels);
        AddInstrumentParameters({"Slot1_TransposeOctave", "Slot2_TransposeOctave"}, octaves);
        AddInstrumentParameters({"HardwareDisplayLEDControl1", "HardwareDisplayLEDControl2",
                                 "HardwareDisplayLEDControl3", "HardwareDisplayLEDControl4"},
                                {"Off", "Lit", "Held", "Blink"});
        AddInstrumentParameters({"HardwarePartLEDControl"}, {"0", "1", "2", "3", "4", "5", "6"});
        return true;
    }();
    (void)extended;
}

std::string Bytes(std::initializer_list<int> inBytes)
{
    std::string bytes;
    for (int b : inBytes)
        bytes.push_back(char(b));
    return bytes;
}

// What the manager writes: every screen message, and the LEDs as "name=state".
struct Recorder : IControllerParamListener
{
    void OnParamChanged(uint32_t inId, const ParamValue& inValue, int32_t) override
    {
        if (inId == mDisplay)
        {
            mScreens.emplace_back(reinterpret_cast<const char*>(inValue.GetData()), size_t(inValue.GetSize()));
            return;
        }
        for (const auto& [id, name, items] : mLeds)
            if (id == inId)
                mLedStates.push_back(name + "=" + std::to_string(int(std::lround(inValue.GetFloat() * float(items)))));
    }
    uint32_t mDisplay = 0;
    std::vector<std::tuple<uint32_t, std::string, int>> mLeds;
    std::vector<std::string> mScreens;
    std::vector<std::string> mLedStates;
};

class EntryLevelScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExtendInstrumentOnce();
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        GetControllerServiceFactories().mOutputHWManager = [](BaseController& ioController) {
            return std::make_unique<OutputHWManager>(ioController);
        };
        Controller().CreateOutputHWManager();
        mManager = dynamic_cast<OutputHWManager*>(Controller().GetOutputHWManager());
        ASSERT_NE(mManager, nullptr);
        ChooseController(kEntryLevel);
        mRecorder.mDisplay = *Controller().GetReservedInternalParamId(9, 0);
        Controller().AddParamListener(mRecorder.mDisplay, &mRecorder);
        for (int i = 1; i <= 4; ++i)
            ListenLed("HardwareDisplayLEDControl" + std::to_string(i), 4);
        ListenLed("HardwarePartLEDControl", 7);
    }
    void TearDown() override
    {
        Controller().RemoveParamListener(mRecorder.mDisplay, &mRecorder);
        for (const auto& led : mRecorder.mLeds)
            Controller().RemoveParamListener(std::get<0>(led), &mRecorder);
        GetControllerServiceFactories() = {};
    }
    BaseController& Controller() { return *mInstance.mController; }
    uint32_t Id(const std::string& inName) { return *Controller().GetParamIdFromName(inName, 0); }
    void ListenLed(const std::string& inName, int inItems)
    {
        mRecorder.mLeds.emplace_back(Id(inName), inName, inItems);
        Controller().AddParamListener(Id(inName), &mRecorder);
    }
    // The controller description the MIDI output selected. Chosen, it shows the current preset;
    // its screens and LEDs are let settle (their timers run out) before the test goes on.
    void ChooseController(const std::string& inName)
    {
        Controller().SetCurrentMidiControllerName(inName);
        ASSERT_EQ(Controller().GetCurrentMidiControllerName(), inName);
        ASSERT_TRUE(PumpUntil([&] {
            return !mManager->isTimerRunning(OutputHWManager::kScreenSet) &&
                   !mManager->isTimerRunning(OutputHWManager::kLedRefresh);
        }));
    }
    void SetStep(const std::string& inName, int inStep)
    {
        const size_t count = Controller().FindParameter(Id(inName))->GetItemCount();
        Controller().ForceParamValue(SourceKind::kFramework, Id(inName), ParamValue((float(inStep) + 0.5f) / float(count)));
    }
    void SetValue(const std::string& inName, float inValue)
    {
        Controller().ForceParamValue(SourceKind::kFramework, Id(inName), ParamValue(inValue));
    }
    // Runs the controller's message work until the condition holds; false after five seconds.
    template <class Pred>
    bool PumpUntil(Pred inPred)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!inPred())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            Controller().RunMessageTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The screens written since the last take, once the pacing timer is over.
    std::vector<std::string> TakeScreens()
    {
        EXPECT_TRUE(PumpUntil([this] { return !mManager->isTimerRunning(OutputHWManager::kScreenSet); }));
        mRecorder.mLedStates.clear();
        return std::exchange(mRecorder.mScreens, {});
    }
    std::string Bar() { return OutputHWManager::EncodeButtonBar(mManager->GetEntryLevelBrowser().GetLabels()); }
    TastraE3Browser::StateId State() { return mManager->GetEntryLevelBrowser().GetCurrentId(); }
    void SetCurrentPreset(int32_t inPart1, int32_t inPart2, bool inMulti)
    {
        PresetData preset;
        preset.mId.mName = "Layers";
        preset.mId.mInstrument = inMulti ? 60 : BaseController::kInstrumentId;
        preset.mId.mMode = inMulti ? Corvane::JuceCorvaneLib::eMode_Multi : Corvane::JuceCorvaneLib::eMode_Single;
        preset.mId.mInstrumentPart1 = inPart1;
        preset.mId.mInstrumentPart2 = inPart2;
        Controller().GetPresetManager()->SetCurrentPreset(preset, "", 0);
        mManager->ShowCurrentPreset(false);
    }

    ControllerInstance mInstance;
    OutputHWManager* mManager = nullptr;
    Recorder mRecorder;
};
} // namespace

// At most one screen set each 33 ms: the first at once, of those arriving meanwhile only the
// last, when the interval ends; empty screens are not sent.
TEST_F(EntryLevelScreens, ScreenSetsArePacedAndTheLastOneWaiting)
{
    TakeScreens();
    mManager->SendScreenSet({"a", "", "c"});
    mManager->SendScreenSet({"x", "y", "z"});
    mManager->SendScreenSet({"p", "q", "r"});
    EXPECT_EQ(mRecorder.mScreens, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(TakeScreens(), (std::vector<std::string>{"a", "c", "p", "q", "r"}));
    EXPECT_EQ(mManager->GetScreenSet()[1], "q");
}

// The range editor: the four range ends, the field and the mode as single bytes, the split
// point (or "Multi Part") or the edited end with its note as the popup, then the button bar.
TEST_F(EntryLevelScreens, TheRangeEditorShowsTheSplitOrTheEditedEnd)
{
    struct Case
    {
        const char* name;
        std::array<int, 4> notes;
        int32_t field;
        bool editing;
        std::string popup;   // empty: none sent
    };
    const std::vector<Case> cases = {
        {"part 2 above", {0, 59, 60, 127}, 0, false, "Split Point: B2"},
        {"part 2 below", {60, 127, 0, 59}, 0, false, "Split Point: C3"},
        {"overlapping", {0, 70, 60, 127}, 0, false, "Multi Part"},
        {"gap", {0, 50, 60, 127}, 0, false, "Multi Part"},
        {"editing part 2 start", {0, 59, 60, 127}, 2, true, "Part 2 Start: C3"},
        {"editing part 1 stop", {0, 59, 60, 127}, 1, true, "Part 1 Stop: B2"},
        {"editing no field", {0, 59, 60, 127}, 5, true, ""},
    };
    const char* const ends[] = {"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < 4; ++i)
            SetStep(ends[i], c.notes[i]);
        TakeScreens();
        mManager->ShowSplitInfo(c.field, c.editing);
        EXPECT_EQ(State(), TastraE3Browser::kEditingParts);
        std::vector<std::string> expected = {Bytes({29, 1, c.notes[0], 0, 2, c.notes[1], 0, 3, c.notes[2], 0, 4,
                                                    c.notes[3], 0, 5, c.field, 0, 6, c.editing ? 1 : 0, 0})};
        if (!c.popup.empty())
            expected.push_back(OutputHWManager::EncodePopupLine(0, c.popup));
        expected.push_back(Bar());
        EXPECT_EQ(mRecorder.mScreens, expected);
        // Editing the parts lights the part button's editing state.
        EXPECT_NE(std::find(mRecorder.mLedStates.begin(), mRecorder.mLedStates.end(), "HardwarePartLEDControl=4"),
                  mRecorder.mLedStates.end());
        EXPECT_EQ(mManager->GetRangeEditField(), c.field);
    }
    EXPECT_EQ(mManager->GetEntryLevelBrowser().GetLabels()[3].text, "P2");
}

// A part's octave and MIDI channel screens and the removal prompt.
TEST_F(EntryLevelScreens, PartSettingsAndTheRemovalPrompt)
{
    const std::string editing1 = OutputHWManager::EncodePopupLine(0, "Editing part 1");
    struct Case
    {
        const char* name;
        std::function<void()> show;
        std::vector<std::string> screens;   // without the bar
    };
    const std::vector<Case> cases = {
        {"top octave", [&] { SetValue("Slot1_TransposeOctave", 1.0f); mManager->ShowPartOctave(1); },
         {Bytes({30, 1}) + "Octave" + Bytes({0, 2}) + "4" + Bytes({0}), editing1}},
        {"bottom octave", [&] { SetValue("Slot1_TransposeOctave", 0.0f); mManager->ShowPartOctave(1); },
         {Bytes({30, 1}) + "Octave" + Bytes({0, 2}) + "-4" + Bytes({0}), editing1}},
        {"no such part", [&] { mManager->ShowPartOctave(3); },
         {Bytes({30, 1}) + "Octave" + Bytes({0, 2}) + "0" + Bytes({0}),
          OutputHWManager::EncodePopupLine(0, "Editing part 3")}},
        {"channel by its name", [&] { SetStep("Slot2_MidiChannel", 2); mManager->ShowPartMidiChannel(2); },
         {Bytes({30, 1}) + "Midi Ch." + Bytes({0, 2}) + "Ch 3" + Bytes({0}),
          OutputHWManager::EncodePopupLine(0, "Editing part 2")}},
        {"removal prompt", [&] { mManager->ShowRemovePart2Prompt(); },
         {Bytes({26, 1}) + "Remove Part 2 ?" + Bytes({0, 3, 10, 0})}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TakeScreens();
        c.show();
        std::vector<std::string> expected = c.screens;
        expected.push_back(Bar());
        EXPECT_EQ(mRecorder.mScreens, expected);
    }
    // Other controllers have no such screens.
    ChooseController("Tastra mk3");
    TakeScreens();
    mManager->ShowPartOctave(1);
    mManager->ShowRemovePart2Prompt();
    EXPECT_TRUE(mRecorder.mScreens.empty());
}

// The screen buttons through the manager: the state acts, then the button's LED is held bright
// while pressed (unless its label has it off) and back to the label's on release; the encoder
// goes to the state first.
TEST_F(EntryLevelScreens, ScreenButtonsAndTheEncoderGoThroughTheStates)
{
    mManager->ShowPartRanges();
    TakeScreens();
    mManager->OnContextButton(3, true);
    EXPECT_EQ(State(), TastraE3Browser::kRemovePart2);
    EXPECT_EQ(mRecorder.mScreens.front(), Bytes({26, 1}) + "Remove Part 2 ?" + Bytes({0, 3, 10, 0}));
    // All four LEDs from the new labels, then the pressed one: its label has it off.
    ASSERT_GE(mRecorder.mLedStates.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(mRecorder.mLedStates.end() - 5, mRecorder.mLedStates.end()),
              (std::vector<std::string>{"HardwareDisplayLEDControl1=1", "HardwareDisplayLEDControl2=1",
                                        "HardwareDisplayLEDControl3=0", "HardwareDisplayLEDControl4=0",
                                        "HardwareDisplayLEDControl4=0"}));
    TakeScreens();
    // The prompt keeps the encoder: nothing is browsed or shown.
    mManager->BrowsePresetsFromHardware(1);
    mManager->ValidatePresetFromHardware(true);
    mManager->ValidatePresetFromHardware(false);
    mManager->OnContextButton(2, true);
    mManager->OnContextButton(2, false);
    EXPECT_EQ(State(), TastraE3Browser::kRemovePart2);
    EXPECT_TRUE(mRecorder.mScreens.empty());

    mManager->OnContextButton(0, true);
    EXPECT_EQ(State(), TastraE3Browser::kEditingParts);
    EXPECT_EQ(mRecorder.mLedStates.back(), "HardwareDisplayLEDControl1=2");
    mManager->OnContextButton(0, false);
    EXPECT_EQ(mRecorder.mLedStates.back(), "HardwareDisplayLEDControl1=1");

    // In the range editor a press of the encoder edits the field's note, a turn moves it.
    SetStep("Slot1_LowNote", 10);
    TakeScreens();
    mManager->ValidatePresetFromHardware(true);
    ASSERT_FALSE(mRecorder.mScreens.empty());
    EXPECT_EQ(mRecorder.mScreens[1], OutputHWManager::EncodePopupLine(0, "Part 1 Start: A#-2"));
    TakeScreens();
    mManager->BrowsePresetsFromHardware(2);
    EXPECT_EQ(StepIndexOf(128, Controller().GetParamValue(Id("Slot1_LowNote"))), 12u);
    ASSERT_FALSE(mRecorder.mScreens.empty());
    EXPECT_EQ(mRecorder.mScreens[0][2], char(12));
}

// The part button on the entry-level keyboard: a short press on a preset without two parts says
// so; on a two-part preset it cycles the controlled part; held, it prompts for the split point
// and its release opens the range editor.
TEST_F(EntryLevelScreens, ThePartButton)
{
    const uint32_t tab = Id("MapControllerTab");
    const auto shortPress = [&] {
        TakeScreens();
        Controller().ApplyParamValue(SourceKind::kMidi, tab, ParamValue(1.0f));
        Controller().ApplyParamValue(SourceKind::kMidi, tab, ParamValue(0.0f));
    };
    const std::string longPressHint = Bytes({0, 2}) + "Long press to edit" + Bytes({0, 3, 0, 0});
    SetCurrentPreset(0, 0, false);
    shortPress();
    EXPECT_EQ(mRecorder.mScreens, std::vector<std::string>{Bytes({23, 1}) + "No Part" + longPressHint});
    SetCurrentPreset(BaseController::kInstrumentId, 0, false);
    shortPress();
    EXPECT_EQ(mRecorder.mScreens, std::vector<std::string>{Bytes({23, 1}) + "Single part" + longPressHint});

    // Two parts: part 1, part 2, then both; the keyboard controls the part and its labels say
    // which; the part LED follows the preset screen.
    SetCurrentPreset(BaseController::kInstrumentId, BaseController::kInstrumentId, true);
    struct Step
    {
        int32_t part;
        TastraE3Browser::StateId state;
        std::string label1;
    };
    for (const Step& step : {Step{1, TastraE3Browser::kControllingPart, "P1"},
                             Step{2, TastraE3Browser::kControllingPart, "P2"},
                             Step{0, TastraE3Browser::kBrowsingPresets, ""}})
    {
        SCOPED_TRACE(step.part);
        shortPress();
        EXPECT_EQ(int(std::lround(Controller().GetParamValue(tab) * 3.0f)), step.part);
        EXPECT_EQ(State(), step.state);
        EXPECT_EQ(mManager->GetEntryLevelBrowser().GetLabels()[1].text, step.label1);
        // The preset screen shows the part controlled, and then the keyboard says so.
        if (step.part != 0)
        {
            ASSERT_FALSE(mRecorder.mScreens.empty());
            const std::string controlled = "Controlling Part " + std::to_string(step.part);
            EXPECT_EQ(mRecorder.mScreens.front(),
                      OutputHWManager::EncodeScreen(28, {{1, "Layers"}, {2, controlled}, {3, Bytes({9})}}, false));
            EXPECT_EQ(mRecorder.mScreens.back(), Bytes({23, 1}) + "Controlling P" + std::to_string(step.part) +
                                                     Bytes({0, 2}) + "Long press to edit" + Bytes({0}));
        }
    }

    // Held for a second: the prompt; the release opens the range editor.
    TakeScreens();
    Controller().ApplyParamValue(SourceKind::kMidi, tab, ParamValue(1.0f));
    const std::string prompt =
        Bytes({18, 1}) + "Split point setting" + Bytes({0, 2}) + "Press a key to set split\nOr release button to edit" +
        Bytes({0});
    ASSERT_TRUE(PumpUntil([&] { return !mRecorder.mScreens.empty(); }));
    EXPECT_EQ(mRecorder.mScreens.front(), prompt);
    TakeScreens();
    Controller().ApplyParamValue(SourceKind::kMidi, tab, ParamValue(0.0f));
    EXPECT_EQ(State(), TastraE3Browser::kEditingParts);
    ASSERT_FALSE(mRecorder.mScreens.empty());
    EXPECT_EQ(mRecorder.mScreens.front()[0], char(29));
}

// The preset screen: the current preset (code 28) or another (31) with its subtype or type and
// the type's code; the part and screen-button LEDs follow the current preset at most each 100 ms.
// The filter screen shows only while the keyboard browses filters.
TEST_F(EntryLevelScreens, PresetAndFilterScreens)
{
    PresetData current;
    current.mId.mName = "Deep";
    current.mId.mType = "Bass";
    current.mId.mInstrument = BaseController::kInstrumentId;
    Controller().GetPresetManager()->SetCurrentPreset(current, "", 0);
    TakeScreens();
    mManager->ShowCurrentPreset(false);
    ASSERT_EQ(mRecorder.mScreens.size(), 3u);
    EXPECT_EQ(mRecorder.mScreens[0], Bytes({28, 1}) + "Deep" + Bytes({0, 2}) + "Bass" + Bytes({0, 3, 4, 0}));
    EXPECT_EQ(mRecorder.mScreens[1], OutputHWManager::EncodePopupLine(0, ""));
    EXPECT_EQ(mRecorder.mScreens[2], Bar());
    EXPECT_EQ(mManager->GetEntryLevelBrowser().GetLabels()[0].text, "Types");
    const std::vector<std::string> leds = {"HardwarePartLEDControl=0", "HardwareDisplayLEDControl1=1",
                                           "HardwareDisplayLEDControl2=1", "HardwareDisplayLEDControl3=1",
                                           "HardwareDisplayLEDControl4=1"};
    EXPECT_EQ(std::vector<std::string>(mRecorder.mLedStates.begin(), mRecorder.mLedStates.begin() + 5), leds);
    // Within the 100 ms the LEDs wait for the timer, once.
    mRecorder.mLedStates.clear();
    mManager->ShowCurrentPreset(false);
    mManager->ShowCurrentPreset(false);
    const auto partLeds = [&] {
        return std::count(mRecorder.mLedStates.begin(), mRecorder.mLedStates.end(), "HardwarePartLEDControl=0");
    };
    EXPECT_EQ(partLeds(), 0);
    ASSERT_TRUE(PumpUntil([&] { return partLeds() > 0; }));
    ASSERT_TRUE(PumpUntil([&] { return !mManager->isTimerRunning(OutputHWManager::kLedRefresh); }));
    EXPECT_EQ(partLeds(), 1);

    // Another preset: its subtype, the code of its type ("Template" has none).
    PresetData other;
    other.mId.mName = "Warm";
    other.mId.mType = "Template";
    other.mId.mSubtype = "Soft";
    TakeScreens();
    mManager->ShowPreset(other);
    ASSERT_FALSE(mRecorder.mScreens.empty());
    EXPECT_EQ(mRecorder.mScreens[0], Bytes({31, 1}) + "Warm" + Bytes({0, 2}) + "Soft" + Bytes({0, 3, 0, 0}));
    // Browsing another preset leaves the LEDs alone.
    EXPECT_TRUE(mRecorder.mLedStates.empty() ||
                std::find(mRecorder.mLedStates.begin(), mRecorder.mLedStates.end(), "HardwarePartLEDControl=0") ==
                    mRecorder.mLedStates.end());

    Corvane::JuceCorvaneLib::BrowseDisplayTexts texts;
    texts.itemText = "Bass";
    texts.contextText = "Strings";
    TakeScreens();
    mManager->ShowBrowseTexts(texts);
    EXPECT_TRUE(mRecorder.mScreens.empty());
    mManager->GetEntryLevelBrowser().GoTo(TastraE3Browser::kBrowsingFilters);
    TakeScreens();
    mManager->ShowBrowseTexts(texts);
    ASSERT_EQ(mRecorder.mScreens.size(), 3u);
    EXPECT_EQ(mRecorder.mScreens[0], Bytes({27, 1}) + "Bass" + Bytes({0, 3, 3, 0}));
    EXPECT_EQ(mRecorder.mScreens[1], OutputHWManager::EncodePopupLine(50, "Strings"));
}

// A playlist preset on the screen: its numbered text with its song's name below, as the
// current preset's screen; the other controllers' text lines show the song around it.
TEST_F(EntryLevelScreens, APlaylistPresetWithItsSong)
{
    Corvane::JuceCorvaneLib::BrowseDisplayTexts texts;
    texts.itemText = "3 Strings";
    texts.contextText = "Verse";
    TakeScreens();
    mManager->ShowPlaylistPreset(texts);
    ASSERT_EQ(mRecorder.mScreens.size(), 3u);
    EXPECT_EQ(mRecorder.mScreens[0], Bytes({28, 1}) + "3 Strings" + Bytes({0, 2}) + "Verse" + Bytes({0, 3, 0}));
    EXPECT_EQ(mRecorder.mScreens[1], OutputHWManager::EncodePopupLine(0, ""));

    ChooseController("Kibo 3");
    EXPECT_TRUE(mManager->IsKibo3());
    EXPECT_FALSE(mManager->IsTastraEssentialMk3());
    TakeScreens();
    mManager->ShowPlaylistPreset(texts);
    EXPECT_EQ(TakeScreens(), std::vector<std::string>{OutputHWManager::EncodeScreenLines({{1, "Verse"}, {2, "3 Strings"}, {3, "Verse"}})});
}

// A moved parameter on the entry-level screen: a name of 13 bytes whole, one of 14 or more cut
// to 13 and "..."; the position as a byte; when the display ends the screens before it return.
TEST_F(EntryLevelScreens, AMovedParameterAndTheScreensAfterIt)
{
    mManager->ShowPartRanges();
    TakeScreens();
    const OutputHWManager::ScreenSet before = mManager->GetScreenSet();
    mManager->OnMidiControllerValue(Id("Slot1_LowNote"), 10, true, true, 1.0f);
    ASSERT_FALSE(mRecorder.mScreens.empty());
    EXPECT_EQ(mRecorder.mScreens[0], OutputHWManager::EncodeScreen(20, {{1, "Slot1_LowNote"}, {2, "127"}, {3, Bytes({127})}}, true));
    ASSERT_TRUE(PumpUntil([&] { return !mManager->isTimerRunning(OutputHWManager::kParamHold); }));
    mRecorder.mScreens.clear();
    mManager->OnMidiControllerValue(Id("Slot1_TransposeOctave"), 10, false, true, 0.0f);
    ASSERT_FALSE(mRecorder.mScreens.empty());
    EXPECT_EQ(mRecorder.mScreens[0],
              OutputHWManager::EncodeScreen(21, {{1, "Slot1_Transpo..."}, {2, "-4"}, {3, Bytes({0})}}, true));
    ASSERT_TRUE(PumpUntil([&] { return !mManager->isTimerRunning(OutputHWManager::kParamDisplayEnd); }));
    ASSERT_GE(mRecorder.mScreens.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(mRecorder.mScreens.end() - 3, mRecorder.mScreens.end()),
              (std::vector<std::string>(before.begin(), before.end())));
}

// The split point: on the entry-level keyboard a two-line screen (the note's name, "Off", or
// nothing for a note beyond the keyboard); other controllers get a plain text.
TEST_F(EntryLevelScreens, TheSplitPoint)
{
    struct Case
    {
        const char* controller;
        int32_t note;
        bool enabled;
        std::string screen;
    };
    const std::string tail = Bytes({0, 2, 0, 3, 0, 0});
    const std::vector<Case> cases = {
        {kEntryLevel, 60, true, Bytes({23, 1}) + "Split Point : C3" + tail},
        {kEntryLevel, 0, true, Bytes({23, 1}) + "Split Point : C-2" + tail},
        {kEntryLevel, 130, true, Bytes({23, 1}) + "Split Point : " + tail},
        {kEntryLevel, 60, false, Bytes({23, 1}) + "Split Point : Off" + tail},
        {"Tastra mk3", 59, true, "Split Point:\nB2"},
        {"Tastra mk3", 59, false, "Split Point:\nOff"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.controller) + " " + std::to_string(c.note));
        ChooseController(c.controller);
        TakeScreens();
        mManager->ShowSplitPoint(c.note, c.enabled);
        EXPECT_EQ(mRecorder.mScreens, std::vector<std::string>{c.screen});
    }
}

// The part the preset browser fills: the keyboard adds or replaces it (its state, the target's
// text as the preset screen's popup with its icon, the part LED of the part being filled) until
// the slot goes back to none, which shows the current preset again.
TEST_F(EntryLevelScreens, ThePartSlotTarget)
{
    const auto partLed = [&](int inState) {
        return PumpUntil([&] {
            return std::find(mRecorder.mLedStates.begin(), mRecorder.mLedStates.end(),
                             "HardwarePartLEDControl=" + std::to_string(inState)) != mRecorder.mLedStates.end();
        });
    };
    struct Case
    {
        int32_t part1, part2;
        bool multi;
        int32_t slot;
        std::string text;
        int led;
    };
    const int32_t kind = BaseController::kInstrumentId;
    for (const Case& c : {Case{kind, 0, false, 2, "Adding Part 2", 6}, Case{kind, kind, true, 1, "Replacing Part 1", 5},
                          Case{0, 0, false, 1, "Adding Part 1", 5}})
    {
        SCOPED_TRACE(c.text);
        SetCurrentPreset(c.part1, c.part2, c.multi);
        TakeScreens();
        mManager->SetPartSlotTarget(c.slot);
        EXPECT_EQ(State(), TastraE3Browser::kAddingOrReplacingPart);
        EXPECT_EQ(mManager->GetPartTargetText(), c.text);
        ASSERT_GE(mRecorder.mScreens.size(), 2u);
        EXPECT_EQ(mRecorder.mScreens[0][0], char(28));
        EXPECT_EQ(mRecorder.mScreens[1], OutputHWManager::EncodePopupLine(42, c.text));
        EXPECT_TRUE(partLed(c.led));

        // None: the current preset as it is, no target popup, browsing presets.
        TakeScreens();
        mManager->SetPartSlotTarget(0);
        EXPECT_EQ(State(), TastraE3Browser::kBrowsingPresets);
        ASSERT_GE(mRecorder.mScreens.size(), 2u);
        EXPECT_EQ(mRecorder.mScreens[1], OutputHWManager::EncodePopupLine(0, ""));
        EXPECT_TRUE(partLed(c.multi ? 1 : 0));
    }
}

// "MapControllerTab" set from the editor or the host: on a two-part preset the keyboard controls
// part 1 or 2 and says so (part LED 2 or 3); 0 controls both (LED 1) and says nothing more.
TEST_F(EntryLevelScreens, APartSelectedElsewhere)
{
    const uint32_t tab = Id("MapControllerTab");
    SetCurrentPreset(BaseController::kInstrumentId, BaseController::kInstrumentId, true);
    struct Step
    {
        int32_t source;
        float value;
        TastraE3Browser::StateId state;
        int led;
        std::string said;   // empty: the button bar comes last
    };
    for (const Step& step : {Step{SourceKind::kGui, 0.33333334f, TastraE3Browser::kControllingPart, 2, "Controlling P1"},
                             Step{SourceKind::kHost, 0.6666667f, TastraE3Browser::kControllingPart, 3, "Controlling P2"},
                             Step{SourceKind::kGui, 0.0f, TastraE3Browser::kBrowsingPresets, 1, ""}})
    {
        SCOPED_TRACE(step.value);
        TakeScreens();
        Controller().ApplyParamValue(step.source, tab, ParamValue(step.value));
        EXPECT_EQ(State(), step.state);
        ASSERT_FALSE(mRecorder.mScreens.empty());
        EXPECT_NE(std::find(mRecorder.mLedStates.begin(), mRecorder.mLedStates.end(),
                            "HardwarePartLEDControl=" + std::to_string(step.led)),
                  mRecorder.mLedStates.end());
        if (step.said.empty())
            EXPECT_EQ(mRecorder.mScreens.back(), Bar());
        else
            EXPECT_EQ(mRecorder.mScreens.back(), Bytes({23, 1}) + step.said + Bytes({0, 2}) + "Long press to edit" + Bytes({0}));
    }
    // A preset without two parts: nothing to control.
    SetCurrentPreset(BaseController::kInstrumentId, 0, false);
    TakeScreens();
    Controller().ApplyParamValue(SourceKind::kGui, tab, ParamValue(0.33333334f));
    EXPECT_EQ(State(), TastraE3Browser::kBrowsingPresets);
    EXPECT_NE(std::find(mRecorder.mLedStates.begin(), mRecorder.mLedStates.end(), "HardwarePartLEDControl=0"),
              mRecorder.mLedStates.end());
}
