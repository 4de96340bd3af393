// Parameter application with parameters the shipped instrument lacks (the transfer twins of a
// parameter for parts 1 and 2, the three mono-configuration parameters and the two parts'
// settings that the hardware's buttons shift) and with its keyboard-note parameters. The process-wide descriptor table of the instrument is extended once,
// so these tests have a binary of their own.

#include "ApplyTestDoubles.h"
#include "ControllerTestUtils.h"

#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"
#include "vodizivudo/src/VST3/ComputerKeyboardNotes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{
// The parameter whose transfer twins are added.
const char* const kTransferred = "Osc1_Pan";

void ExtendInstrumentOnce()
{
    static const bool extended = [] {
        std::vector<std::string> names;
        for (int part = 1; part <= 2; ++part)
            names.push_back("SlotTransfer" + std::to_string(part) + "_" + kTransferred);
        for (const char* name : {"Mono", "MonoInput", "MonoOutput", "TransposeMinus", "TransposePlus", "ControlPartShortcuts",
                                 "ControllerTabSelect1", "ControllerTabSelect2", "ControllerTabSelect3"})
            names.emplace_back(name);
        AddInstrumentParameters(names);
        AddInstrumentParameters({"Slot1_TransposeOctave", "Slot2_TransposeOctave", "Slot1_Transpose", "Slot2_Transpose"},
                                {"-2", "-1", "0", "+1", "+2"});
        std::vector<std::string> channels, notes;
        for (int k = 1; k <= 16; ++k)
            channels.push_back(std::to_string(k));
        for (int k = 0; k < 128; ++k)
            notes.push_back(std::to_string(k));
        AddInstrumentParameters({"Slot1_MidiChannel", "Slot2_MidiChannel"}, channels);
        AddInstrumentParameters({"HardwareUndoLEDControl", "HardwareRedoLEDControl", "HardwareSaveLEDControl"},
                                {"Off", "On", "Held"});
        // Off and lit, in the colours of parts 1 and 2.
        AddInstrumentParameters({"HWOctaveMinusLEDColor", "HWOctavePlusLEDColor", "HWTransposeMinusLEDColor",
                                 "HWTransposePlusLEDColor"},
                                {"Off 1", "Off 2", "Lit 1", "Lit 2"});
        AddInstrumentParameters({"Slot1_LowNote", "Slot1_HighNote", "Slot2_LowNote", "Slot2_HighNote"}, notes);
        return true;
    }();
    (void)extended;
}

class ApplyTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExtendInstrumentOnce();
        mInstance = std::make_unique<ControllerInstance>();
        ASSERT_EQ(mInstance->Initialize(), Steinberg::kResultOk);
    }
    void TearDown() override
    {
        GetControllerServiceFactories() = {};
        Controller().WriteAccessibilityState(false);
    }
    BaseController& Controller() { return *mInstance->mController; }
    // The hardware manager as it is with the third-generation controller (this instrument has no
    // controller descriptions to choose it from).
    void InstallThirdGenerationManager()
    {
        struct ThirdGeneration : OutputHWManager
        {
            using OutputHWManager::OutputHWManager;
            bool IsTastra3() const override { return true; }
        };
        GetControllerServiceFactories().mOutputHWManager = [](BaseController& ioController) {
            return std::make_unique<ThirdGeneration>(ioController);
        };
        Controller().CreateOutputHWManager();
    }
    const BaseParameter& Param(const std::string& inName)
    {
        const auto id = Controller().GetParamIdFromName(inName, 0);
        EXPECT_TRUE(id) << inName;
        return *Controller().FindParameter(*id);
    }

    std::unique_ptr<ControllerInstance> mInstance;
};
} // namespace

// With a part selected for editing, changing a parameter toggles its transfer twin once, shows
// the part and the new state on the hardware and announces it while announcements are on.
TEST_F(ApplyTransfer, APartSelectionTogglesTheTransferTwinOnce)
{
    std::vector<std::string> shown;
    GetControllerServiceFactories().mOutputHWManager = [&shown](BaseController&) {
        auto hardware = std::make_unique<HardwareDouble>();
        hardware->mShown = &shown;
        return hardware;
    };
    Controller().CreateOutputHWManager();
    EditorViewDouble editor;
    Controller().SetEditorView(&editor);
    auto mapping = std::make_unique<MappingManagerDouble>();
    MappingManagerDouble& manager = *mapping;
    Controller().SetParamMappingManager(std::move(mapping));

    const BaseParameter& edited = Param(kTransferred);
    const BaseParameter& twin1 = Param(std::string("SlotTransfer1_") + kTransferred);
    const BaseParameter& twin2 = Param(std::string("SlotTransfer2_") + kTransferred);
    const std::string& display = edited.GetDescriptor().mDisplayName;
    struct Case
    {
        const char* mName;
        bool mPart1;
        bool mPart2;
        bool mClearList;
        bool mAnnouncements;
        float mTwin1;
        float mTwin2;
        const char* mText;   // empty: nothing shown
    };
    const Case cases[] = {
        {"part 1", true, false, true, true, 1.0f, 0.0f, "Part 1 On"},
        {"part 1 again: transferred already", true, false, false, true, 1.0f, 0.0f, ""},
        {"part 2, announcements off", false, true, true, false, 1.0f, 1.0f, "Part 2 On"},
        {"both parts", true, true, true, true, 0.0f, 1.0f, "Part 1 & 2 : Off"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        manager.mSelected = {false, c.mPart1, c.mPart2};
        if (c.mClearList)
            manager.mTransferred.clear();
        Controller().WriteAccessibilityState(c.mAnnouncements);
        shown.clear();
        editor.mAnnounced.clear();
        Controller().ApplyParamValue(SourceKind::kGui, edited.GetId(),
                                     ParamValue(edited.GetValue().GetFloat() > 0.5f ? 0.25f : 0.75f));
        EXPECT_EQ(twin1.GetValue(), ParamValue(c.mTwin1));
        EXPECT_EQ(twin2.GetValue(), ParamValue(c.mTwin2));
        const std::string text = c.mText;
        EXPECT_EQ(shown, text.empty() ? std::vector<std::string>{} : std::vector<std::string>{display + ":\n" + text});
        EXPECT_EQ(editor.mAnnounced, text.empty() || !c.mAnnouncements ? std::vector<std::string>{}
                                                                        : std::vector<std::string>{display + " " + text});
    }
    Controller().SetEditorView(nullptr);
}

// A note played through the keyboard-note parameters (the console lists it, a host with the
// vendor extension hears the key), and the release of every note that a framework change of the
// MIDI channel sends after its all-sounds-off pulse.
TEST_F(ApplyTransfer, KeyboardNotesArePlayedAndAllReleasedWithTheMidiChannel)
{
    const auto first = Controller().GetReservedSlotParamId(ReservedSlot::kKeyboardNote1, 0);
    ASSERT_TRUE(first);
    struct Console : IRemoteController
    {
        void SetNotePlayed(uint32_t inNote, bool inPlayed) override { mPlayed[inNote] = inPlayed; }
        std::map<uint32_t, bool> mPlayed;
    };
    auto console = std::make_unique<Console>();
    Console& played = *console;
    Controller().SetRemoteController(std::move(console));
    std::vector<std::string> keys;
    Controller().GetNKSHostNotifier().SetHostInterface([&](int32_t inIndex, intptr_t inSize, void* inPayload) {
        const auto* bytes = static_cast<const uint8_t*>(inPayload);
        keys.push_back(std::to_string(inIndex & 0xFFFF) + ":" + std::to_string(bytes[0]) + "," +
                       std::to_string(inSize > 1 ? bytes[1] : 255));
        return intptr_t(1);
    });
    Corvane::Host::HostContext& host = *mInstance->mHost;
    host.TakeEdits();
    SendComputerKeyboardNote(Controller(), 48, true);
    std::string gesture;
    for (const auto& edit : host.TakeEdits())
        if (edit.id == *first + 48)
            gesture += edit.kind;
    EXPECT_EQ(gesture, "bpe");
    EXPECT_EQ(Controller().FindParameter(*first + 48)->GetValue(), ParamValue(100.0f / 127.0f));
    EXPECT_EQ(played.mPlayed, (std::map<uint32_t, bool>{{48, true}}));
    EXPECT_EQ(keys, std::vector<std::string>{"19:48,1"});

    const auto channel = Controller().GetReservedInternalParamId(ReservedInternal::kMidiChannel, 0);
    ASSERT_TRUE(channel);
    Controller().ApplyParamValue(11, *channel, ParamValue(0.5f));
    std::vector<uint32_t> released;
    for (const auto& edit : host.TakeEdits())
        if (edit.kind == 'p' && edit.id >= *first && edit.id < *first + 128 && edit.value == 0.0)
            released.push_back(edit.id - *first);
    ASSERT_EQ(released.size(), 128u);
    for (uint32_t note = 0; note < 128; ++note)
        EXPECT_EQ(released[note], note);
    EXPECT_EQ(Controller().FindParameter(*first + 48)->GetValue(), ParamValue(0.0f));
    // Every key is let go.
    EXPECT_EQ(played.mPlayed.size(), 128u);
    EXPECT_TRUE(std::none_of(played.mPlayed.begin(), played.mPlayed.end(), [](const auto& inKey) { return inKey.second; }));
    ASSERT_EQ(keys.size(), 129u);
    EXPECT_EQ(keys[1 + 48], "19:48,0");
    Controller().GetNKSHostNotifier().SetHostInterface(nullptr);
    // Notes beyond the keyboard are not played.
    SendComputerKeyboardNote(Controller(), 128, true);
    SendComputerKeyboardNote(Controller(), -1, true);
    EXPECT_TRUE(host.TakeEdits().empty());
}

// The host's channel layout: "Mono" only when input and output both are, each side on its own.
TEST_F(ApplyTransfer, MonoConfigurationSetsItsThreeParameters)
{
    struct Case
    {
        bool mInput;
        bool mOutput;
        float mMono;
        float mMonoInput;
        float mMonoOutput;
    };
    const Case cases[] = {
        {true, false, 0.0f, 1.0f, 0.0f},
        {true, true, 1.0f, 1.0f, 1.0f},
        {false, true, 0.0f, 0.0f, 1.0f},
        {false, false, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mInput) + "/" + std::to_string(c.mOutput));
        EXPECT_TRUE(Controller().SetMonoConfiguration(c.mInput, c.mOutput));
        EXPECT_EQ(Param("Mono").GetValue(), ParamValue(c.mMono));
        EXPECT_EQ(Param("MonoInput").GetValue(), ParamValue(c.mMonoInput));
        EXPECT_EQ(Param("MonoOutput").GetValue(), ParamValue(c.mMonoOutput));
    }
}

namespace
{
// What the controller asks the hardware to show of the parts' settings.
struct PartsHardware : HardwareManagerDouble
{
    void ShowPartOctaveOrTranspose(int32_t inPart, const std::string& inText, bool inTranspose, int32_t inSteps) override
    {
        mShown->push_back("part " + std::to_string(inPart) + (inTranspose ? " transpose " : " octave ") + inText +
                          " by " + std::to_string(inSteps));
    }
    void ShowEditingPart(int32_t inPart, const std::string& inText) override
    {
        mShown->push_back("part " + std::to_string(inPart) + " channel " + inText);
    }
    int32_t GetRangeEditField() const override { return *mRangeField; }
    void ShowPartRanges() override { mShown->push_back("ranges"); }
    int32_t GetEditedPartOnScreen() const override { return *mPartOnScreen; }

    std::vector<std::string>* mShown = nullptr;
    const int32_t* mRangeField = nullptr;
    const int32_t* mPartOnScreen = nullptr;
};
} // namespace

// The octave and transpose buttons, pressed on the hardware, shift the selected parts (or the
// part its part-edit screen shows) one value, within the values, and show and announce it.
TEST_F(ApplyTransfer, TheOctaveAndTransposeButtonsShiftTheSelectedParts)
{
    std::vector<std::string> shown;
    int32_t rangeField = -1, partOnScreen = -1;
    GetControllerServiceFactories().mOutputHWManager = [&](BaseController&) {
        auto hardware = std::make_unique<PartsHardware>();
        hardware->mShown = &shown;
        hardware->mRangeField = &rangeField;
        hardware->mPartOnScreen = &partOnScreen;
        return hardware;
    };
    Controller().CreateOutputHWManager();
    EditorViewDouble editor;
    Controller().SetEditorView(&editor);
    Controller().WriteAccessibilityState(true);
    auto mapping = std::make_unique<MappingManagerDouble>();
    MappingManagerDouble& manager = *mapping;
    Controller().SetParamMappingManager(std::move(mapping));

    const auto host = [&](uint32_t inIndex) { return *Controller().GetReservedHostParamId(inIndex, 0); };
    const uint32_t octMinus = host(18), octPlus = host(19);
    const auto transposeMinus = Controller().GetReservedSlotParamId(65, 0);
    const auto transposePlus = Controller().GetReservedSlotParamId(66, 0);
    const BaseParameter& octave1 = Param("Slot1_TransposeOctave");
    const BaseParameter& octave2 = Param("Slot2_TransposeOctave");
    const BaseParameter& transpose1 = Param("Slot1_Transpose");
    const BaseParameter& transpose2 = Param("Slot2_Transpose");
    for (const BaseParameter* param : {&octave1, &octave2, &transpose1, &transpose2})
        Controller().ForceParamValue(SourceKind::kFramework, param->GetId(), ParamValue(0.5f));   // "0"
    const auto text = [](const BaseParameter& inParam) {
        return (*inParam.GetItemNames())[StepIndexOf(inParam.GetItemCount(), inParam.GetValue().GetFloat())];
    };

    struct Case
    {
        const char* mName;
        uint32_t mButton;
        int32_t mSource;
        float mValue;
        std::array<bool, 2> mSelected;
        int32_t mOnScreen;
        std::array<const char*, 4> mTexts;   // octave 1, octave 2, transpose 1, transpose 2 afterwards
        std::vector<std::string> mShown;
    };
    const Case cases[] = {
        {"octave up, part 1", octPlus, SourceKind::kMidi, 1.0f, {true, false}, -1, {"+1", "0", "0", "0"},
         {"part 1 octave +1 by 1"}},
        {"from the editor: nothing", octPlus, SourceKind::kGui, 1.0f, {true, false}, -1, {"+1", "0", "0", "0"}, {}},
        {"released: nothing", octMinus, SourceKind::kMidi, 0.0f, {true, false}, -1, {"+1", "0", "0", "0"}, {}},
        {"no part: nothing", octMinus, SourceKind::kMidi, 1.0f, {false, false}, -1, {"+1", "0", "0", "0"}, {}},
        {"part 2 on the screen", octMinus, SourceKind::kMidi, 1.0f, {false, false}, 1, {"+1", "-1", "0", "0"},
         {"part 2 octave -1 by -1"}},
        {"up to the top", octPlus, SourceKind::kMidi, 1.0f, {true, false}, -1, {"+2", "-1", "0", "0"},
         {"part 1 octave +2 by 1"}},
        {"at the top it stays", octPlus, SourceKind::kMidi, 1.0f, {true, false}, -1, {"+2", "-1", "0", "0"},
         {"part 1 octave +2 by 1"}},
        {"transpose down, both parts", transposeMinus.value_or(0), SourceKind::kMidi, 1.0f, {true, true}, -1,
         {"+2", "-1", "-1", "-1"}, {"part 1 transpose -1 by -1", "part 2 transpose -1 by -1"}},
        {"transpose up, part 2", transposePlus.value_or(0), SourceKind::kMidi, 1.0f, {false, true}, -1,
         {"+2", "-1", "-1", "0"}, {"part 2 transpose 0 by 1"}},
    };
    ASSERT_TRUE(transposeMinus && transposePlus);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        manager.mSelected = {false, c.mSelected[0], c.mSelected[1]};
        partOnScreen = c.mOnScreen;
        shown.clear();
        editor.mAnnounced.clear();
        Controller().ApplyParamValue(c.mSource, c.mButton, ParamValue(c.mValue));
        EXPECT_EQ(text(octave1), c.mTexts[0]);
        EXPECT_EQ(text(octave2), c.mTexts[1]);
        EXPECT_EQ(text(transpose1), c.mTexts[2]);
        EXPECT_EQ(text(transpose2), c.mTexts[3]);
        EXPECT_EQ(shown, c.mShown);
        EXPECT_EQ(editor.mAnnounced.size(), c.mShown.size());
    }
    EXPECT_EQ(octave1.GetValue().GetFloat(), 1.0f);
    // One announcement in full: the kind, the part, the value.
    manager.mSelected = {false, true, false};
    editor.mAnnounced.clear();
    Controller().ApplyParamValue(SourceKind::kMidi, octMinus, ParamValue(1.0f));
    EXPECT_EQ(editor.mAnnounced, std::vector<std::string>{"Octave Part 1 +1"});

    // A part's MIDI channel and the key-range end the range editor moves, within their values.
    const BaseParameter& channel1 = Param("Slot1_MidiChannel");
    shown.clear();
    Controller().ShiftPartMidiChannel(1, 1);
    Controller().ShiftPartMidiChannel(1, 100);
    Controller().ShiftPartMidiChannel(3, 1);
    EXPECT_EQ(channel1.GetValue().GetFloat(), 1.0f);
    Controller().ShiftPartMidiChannel(1, -100);
    EXPECT_EQ(channel1.GetValue().GetFloat(), 0.0f);
    EXPECT_EQ(shown, (std::vector<std::string>{"part 1 channel 2", "part 1 channel 16", "part 1 channel 1"}));
    const BaseParameter& high2 = Param("Slot2_HighNote");
    shown.clear();
    Controller().ShiftSplitNote(5);   // no range end being edited
    rangeField = 3;
    Controller().ShiftSplitNote(5);
    EXPECT_EQ(text(high2), "5");
    EXPECT_FLOAT_EQ(high2.GetValue().GetFloat(), 5.0f / 127.0f);
    EXPECT_EQ(shown, std::vector<std::string>{"ranges"});
    Controller().SetEditorView(nullptr);
}

// With the part shortcuts on, the octave and transpose LEDs light on the side of zero where the
// shortcut part's setting lies, in that part's colour (the third-generation controller's part
// shortcuts).
TEST_F(ApplyTransfer, ThePartShortcutLedsShowWhereThePartsSettingsLie)
{
    InstallThirdGenerationManager();
    auto& hardware = dynamic_cast<OutputHWManager&>(*Controller().GetOutputHWManager());
    const auto set = [&](const char* inName, float inValue) {
        Controller().ForceParamValue(SourceKind::kFramework, Param(inName).GetId(), ParamValue(inValue));
    };
    const auto item = [&](const char* inName) {
        const BaseParameter& led = Param(inName);
        return (*led.GetItemNames())[StepIndexOf(led.GetItemCount(), led.GetValue().GetFloat())];
    };
    set("Slot1_TransposeOctave", 0.1f);   // "-2"
    set("Slot1_Transpose", 0.5f);         // "0"
    set("Slot2_TransposeOctave", 0.7f);   // "+1"
    set("Slot2_Transpose", 0.5f);
    struct Case
    {
        int mPart;
        bool mOn;
        std::array<const char*, 4> mLeds;   // octave minus, octave plus, transpose minus, transpose plus
    };
    const Case cases[] = {
        {0, true, {"Lit 1", "Off 1", "Off 1", "Off 1"}},
        {1, true, {"Off 2", "Lit 2", "Off 2", "Off 2"}},
        {0, false, {"Off 2", "Lit 2", "Off 2", "Off 2"}},   // shortcuts off: the LEDs stay
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPart);
        hardware.OnPartShortcut(c.mPart, c.mOn);
        EXPECT_EQ(item("HWOctaveMinusLEDColor"), std::string(c.mLeds[0]));
        EXPECT_EQ(item("HWOctavePlusLEDColor"), std::string(c.mLeds[1]));
        EXPECT_EQ(item("HWTransposeMinusLEDColor"), std::string(c.mLeds[2]));
        EXPECT_EQ(item("HWTransposePlusLEDColor"), std::string(c.mLeds[3]));
    }
}

// The undo and redo buttons: their LEDs say whether there is a step to take and light brighter
// while held; the release on the hardware takes the step, one from the editor does not.
TEST_F(ApplyTransfer, TheUndoAndRedoButtonsTakeStepsAndTheirLedsFollowTheHistory)
{
    GetControllerServiceFactories().mOutputHWManager = [](BaseController& ioController) {
        return std::make_unique<OutputHWManager>(ioController);
    };
    Controller().CreateOutputHWManager();
    const auto led = [&](const char* inName) {
        const BaseParameter& param = Param(inName);
        return (*param.GetItemNames())[StepIndexOf(param.GetItemCount(), param.GetValue().GetFloat())];
    };
    const auto leds = [&] { return led("HardwareUndoLEDControl") + "/" + led("HardwareRedoLEDControl"); };
    EXPECT_EQ(leds(), "Off/Off");

    int value = 0;
    Controller().GetUndoSystem().AddFunctionChange([&] { return ++value, true; }, [&] { return --value, true; }, "step");
    EXPECT_EQ(leds(), "On/Off");
    const uint32_t undo = *Controller().GetReservedHostParamId(23, 0), redo = *Controller().GetReservedHostParamId(24, 0);
    const auto button = [&](uint32_t inId, int32_t inSource, float inValue) {
        Controller().ApplyParamValue(inSource, inId, ParamValue(inValue));
        return leds();
    };
    EXPECT_EQ(button(undo, SourceKind::kMidi, 1.0f), "Held/Off");
    EXPECT_EQ(button(undo, SourceKind::kMidi, 0.0f), "Off/On");
    EXPECT_EQ(value, -1);
    EXPECT_EQ(button(redo, SourceKind::kGui, 1.0f), "Off/Held");
    EXPECT_EQ(button(redo, SourceKind::kGui, 0.0f), "Off/On");   // the editor's release takes no step
    EXPECT_EQ(value, -1);
    EXPECT_EQ(button(redo, SourceKind::kMidi, 1.0f), "Off/Held");
    EXPECT_EQ(button(redo, SourceKind::kMidi, 0.0f), "On/Off");
    EXPECT_EQ(value, 0);
}

// The save button's light on the keyboard that has one: dark for a factory preset, dim for a user
// preset with changes, lit while the button is held, from any source.
TEST_F(ApplyTransfer, TheSaveButtonsLightShowsAChangedPresetThatCanBeSaved)
{
    InstallThirdGenerationManager();
    auto& presets = *Controller().GetPresetManager();
    IOutputHWManager& hardware = *Controller().GetOutputHWManager();
    const uint32_t save = *Controller().GetReservedHostParamId(22, 0);
    const auto light = [&](int32_t inSource, float inValue) {
        Controller().ApplyParamValue(inSource, save, ParamValue(inValue));
        const BaseParameter& param = Param("HardwareSaveLEDControl");
        return (*param.GetItemNames())[StepIndexOf(param.GetItemCount(), param.GetValue().GetFloat())];
    };
    presets.EditCurrentPreset().mId.mIsFactory = true;
    presets.SetModified(true);
    hardware.SetSaveIndicator(true);
    EXPECT_EQ(light(SourceKind::kMidi, 1.0f), "Off");

    Corvane::JuceCorvaneLib::PresetData mine = presets.GetCurrentPresetData();
    mine.mId.mName = "Hardware Save Light";
    mine.mId.mBank = "User";
    mine.mId.mIsFactory = false;
    mine.mId.mPlaylistPreset = 0;
    ASSERT_TRUE(presets.SavePresetFileAndUpdatePresetList(mine, 0, true, false));
    presets.EditCurrentPreset().mId = mine.mId;
    presets.SetModified(true);
    hardware.SetSaveIndicator(true);
    for (const int32_t source : {SourceKind::kMidi, SourceKind::kGui})
    {
        EXPECT_EQ(light(source, 0.0f), "On") << source;
        EXPECT_EQ(light(source, 1.0f), "Held") << source;
    }
    // Saved (no changes left): dark again.
    hardware.SetSaveIndicator(false);
    EXPECT_EQ(light(SourceKind::kMidi, 0.0f), "Off");
}

// The hardware's three tab buttons: a press from the hardware is counted among its usage with the
// tab's name; one from the editor, or a release, is not.
TEST_F(ApplyTransfer, TheTabButtonsCountTheirPressesFromTheHardware)
{
    auto& presets = *Controller().GetPresetManager();
    const uint32_t tab1 = Param("ControllerTabSelect1").GetId();
    for (const uint32_t offset : {0u, 1u, 2u})
        for (const int32_t source : {SourceKind::kGui, SourceKind::kMidi})
        {
            Controller().ApplyParamValue(source, tab1 + offset, ParamValue(1.0f));
            Controller().ApplyParamValue(source, tab1 + offset, ParamValue(0.0f));
        }
    std::vector<std::string> events;
    for (const nlohmann::json& event : presets.GetStatistics().GetDocument().value("Events", nlohmann::json::array()))
        if (event.value("Category", "") == "HW")
            events.push_back(event.value("Event", "") + " " + event.value("content", ""));
    EXPECT_EQ(events, (std::vector<std::string>{"Pressed Live", "Pressed Part 1", "Pressed Part 2"}));
}
