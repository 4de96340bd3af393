// The screens of controllers with a plain text display, as keyed lines in the "Hardware Display"
// parameter: a preset (instrument or part line, the loaded preset's mark, sub-type, liked mark),
// the filter being browsed (brackets, centring).

#include "AnnouncementRecorder.h"
#include "HardwareDisplayText.h"
#include "ScreenTreeSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/PresetBrowser/BrowseNode.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/Midi/ControllerDescription.h"

using namespace Corvane::VodizivUdo;
using namespace HardwareTest;
using Corvane::JuceCorvaneLib::PresetData;

namespace
{
PresetData Preset(const std::string& inName, int32_t inInstrument, const std::string& inType, const std::string& inSubtype)
{
    PresetData preset;
    preset.mId.mName = inName;
    preset.mId.mInstrument = inInstrument;
    preset.mId.mType = inType;
    preset.mId.mSubtype = inSubtype;
    return preset;
}

class TextDisplay : public ScreenTree
{
protected:
    std::string Shown() const { return HardwareDisplayText(*mInstance.mController); }
    std::string Loaded() const { return mInstance.mController->GetPresetManager()->GetCurrentPreset().mId.mName; }
};
} // namespace

TEST_F(TextDisplay, APresetShowsItsInstrumentNameMarkAndType)
{
    const std::string own = Corvane::JuceCorvaneLib::GetInstrumentName(37, true);
    ASSERT_FALSE(own.empty());
    PresetData liked = Preset("Warm Pad", 37, "Pad", "");
    liked.mId.mIsFavorite = true;
    PresetData contained = Preset("Split", 60, "Keys", "Stage");
    contained.mId.mInstrumentPart1 = 0;
    contained.mId.mInstrumentPart2 = 37;
    struct Case
    {
        PresetData preset;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // Another preset than the loaded one: a blank before its name; its type, the liked mark.
        {liked, TextLines({{1, own}, {2, " Warm Pad"}, {3, "Pad"}, {4, "F "}})},
        // A single-part container shows the instrument it holds; the sub-type before the type.
        {contained, TextLines({{1, own}, {2, " Split"}, {3, "Stage"}, {4, ""}})},
        // No instrument: "Preset"; no name: the browsing prompt.
        {Preset("", 0, "Bass", ""), TextLines({{1, "Preset"}, {2, " Browse to load"}, {3, "Bass"}, {4, ""}})},
    };
    for (const Case& c : cases)
    {
        mManager->ShowPreset(c.preset);
        EXPECT_EQ(Shown(), c.expected) << c.preset.mId.mName;
    }
    // While part 1 is filled: the part and the instrument of the preset's first part ("Replace"
    // without one), no liked mark.
    mManager->SetPartSlotTarget(1);
    PresetData parts = Preset("Layers", 60, "Pad", "");
    parts.mId.mIsFavorite = true;
    mManager->ShowPreset(parts);
    EXPECT_EQ(Shown(), TextLines({{1, "Part1 Replace"}, {2, " Layers"}, {3, "Pad"}, {4, ""}}));
    parts.mChildren.push_back(Preset("Lower", 37, "", "").mId);
    mManager->ShowPreset(parts);
    EXPECT_EQ(Shown(), TextLines({{1, "Part1 " + own}, {2, " Layers"}, {3, "Pad"}, {4, ""}}));
    mManager->SetPartSlotTarget(0);

    // The loaded preset is marked.
    mManager->ShowCurrentPreset(false);
    const std::string name = Loaded().empty() ? "Browse to load" : Loaded();
    EXPECT_NE(Shown().find(std::string("\x02*") + name + std::string(1, '\0')), std::string::npos) << Shown();
}

TEST_F(TextDisplay, TheBrowsedFilterIsBracketedAndCentred)
{
    Corvane::JuceCorvaneLib::BrowseDisplayTexts texts;
    texts.contextText = "Types";
    texts.itemText = "Bass";
    mManager->ShowBrowseTexts(texts);
    // Titles between "<" and ">", centred in 14 bytes; the value centred in 16; line 3 repeats
    // line 1 when there is no third text.
    EXPECT_EQ(Shown(), TextLines({{1, "<    Types >"}, {2, "      Bass"}, {3, "<    Types >"}}));
    texts.extraText = "F ";
    texts.isCurrent = true;
    texts.itemText = "A name that is far too long";
    mManager->ShowBrowseTexts(texts);
    EXPECT_EQ(Shown(), TextLines({{1, "<    Types >"}, {2, "*A name that is "}, {3, "F "}}));
}

// A moved parameter: its name, value text, an empty line, then the controller's number and the
// position; a value the knob has not caught yet is marked; another parameter waits until the one
// on display has been there 200 ms; a pedal moves it without a screen.
TEST_F(TextDisplay, AMovedParameterShowsItsNameValueAndTheControllerItCameThrough)
{
    const auto& controller = *mInstance.mController;
    const uint32_t volume = *controller.GetParamIdFromName("MasterVolume", 0);
    const uint32_t poly = *controller.GetParamIdFromName("PolyMode", 0);
    const std::string volumeName = controller.GetParameterInBank(volume, 0)->GetName();
    const auto screen = [&](const std::string& inValue, char inController, char inPosition) {
        return TextLines({{1, volumeName}, {2, inValue}, {3, ""}, {4, std::string("c") + inController + inPosition + ";"}});
    };
    // The knob's value has reached the parameter when the manager hears of it.
    mInstance.mController->setParamNormalized(volume, 1.0);
    mInstance.mController->setParamNormalized(poly, 1.0);
    mManager->OnMidiControllerValue(volume, 7, false, true, 1.0f);
    const std::string full = Shown();
    ASSERT_EQ(full.substr(0, volumeName.size() + 2), TextLines({{1, volumeName}}).substr(0, volumeName.size() + 2));
    const std::string fullText = full.substr(volumeName.size() + 3, full.find('\0', volumeName.size() + 3) - volumeName.size() - 3);
    ASSERT_FALSE(fullText.empty());
    EXPECT_EQ(full, screen(fullText, 7, 127));

    // Not taken yet: marked (the refresh timer sends the newest).
    mManager->OnMidiControllerValue(volume, 7, true, false, 1.0f);
    ASSERT_TRUE(PumpUntil([&] { return Shown() == screen(fullText + "*", 7, 127); })) << Shown();

    // Another parameter at once is not shown.
    mManager->OnMidiControllerValue(poly, 8, false, true, 0.0f);
    ASSERT_TRUE(PumpUntil([&] { return !mManager->isTimerRunning(OutputHWManager::kParamRefreshAgain); }));
    EXPECT_EQ(Shown().substr(0, volumeName.size() + 2), TextLines({{1, volumeName}}).substr(0, volumeName.size() + 2));

    // A pedal, once the display has ended: nothing is sent, neither now nor by the refresh.
    ASSERT_TRUE(PumpUntil([&] { return !mManager->isTimerRunning(OutputHWManager::kParamDisplayEnd); }));
    mManager->SetHardwareDisplayText("resting", false);
    mManager->OnMidiControllerValue(poly, 64, false, true, 1.0f);
    ASSERT_TRUE(PumpUntil([&] { return !mManager->isTimerRunning(OutputHWManager::kParamRefreshAgain) &&
                                       !mManager->isTimerRunning(OutputHWManager::kParamRefresh); }));
    EXPECT_EQ(Shown().substr(0, 7), "resting");
    // The same parameter from a knob shows it.
    ASSERT_TRUE(PumpUntil([&] { return !mManager->isTimerRunning(OutputHWManager::kParamHold); }));
    mManager->OnMidiControllerValue(poly, 9, false, true, 1.0f);
    const std::string polyName = controller.GetParameterInBank(poly, 0)->GetName();
    EXPECT_EQ(Shown().substr(0, polyName.size() + 2), TextLines({{1, polyName}}).substr(0, polyName.size() + 2)) << Shown();
    EXPECT_NE(Shown().find(std::string("c\x09\x7F;")), std::string::npos) << Shown();
}

// The open editor shows what the display shows: the moved parameter's name and value while it is
// on display, nothing once the display has ended.
TEST_F(TextDisplay, TheEditorsHardwareStatusFollowsTheParameterOnDisplay)
{
    struct View : IEditorView
    {
        void OnGuiValueSet(uint32_t, float) override {}
        void OnGuiEditBegan(uint32_t, float) override {}
        void OnGuiEditEnded(uint32_t, float) override {}
        void ShowPartEditor(uint32_t) override {}
        void SetHardwareStatusText(const std::string& inText) override { mTexts.push_back(inText); }
        std::vector<std::string> mTexts;
    } view;
    auto& controller = *mInstance.mController;
    controller.SetEditorView(&view);
    const uint32_t volume = *controller.GetParamIdFromName("MasterVolume", 0);
    const std::string name = controller.GetParameterInBank(volume, 0)->GetName();
    controller.setParamNormalized(volume, 1.0);
    mManager->OnMidiControllerValue(volume, 7, false, true, 1.0f);
    ASSERT_TRUE(PumpUntil([&] { return !view.mTexts.empty(); }));
    EXPECT_EQ(view.mTexts.front().rfind(name + " ", 0), 0u) << view.mTexts.front();
    EXPECT_GT(view.mTexts.front().size(), name.size() + 1);
    ASSERT_TRUE(PumpUntil([&] { return !mManager->isTimerRunning(OutputHWManager::kParamDisplayEnd); }));
    EXPECT_EQ(view.mTexts.back(), "");
    controller.SetEditorView(nullptr);
}

// A screen reader is told a moved parameter by its name and value, then only its value, at most
// each 300 ms, while the parameter stays the same.
TEST_F(TextDisplay, AMovedParameterIsToldByNameThenByValue)
{
    AnnouncementRecorder recorder;
    std::vector<std::string>& told = recorder.Told();
    auto& controller = *mInstance.mController;
    const uint32_t volume = *controller.GetParamIdFromName("MasterVolume", 0);
    const std::string name = controller.GetParameterInBank(volume, 0)->GetName();
    const auto move = [&](double inValue) {
        controller.setParamNormalized(volume, inValue);
        mManager->OnMidiControllerValue(volume, 7, false, true, float(inValue));
    };
    move(1.0);
    ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].substr(0, name.size() + 1), name + " ");
    const std::string loudest = told[0].substr(name.size() + 1);
    EXPECT_FALSE(loudest.empty());
    // Moved again after a pause of more than 300 ms: only the value is told.
    const auto refreshing = [&] {
        return mManager->isTimerRunning(OutputHWManager::kParamRefresh) ||
               mManager->isTimerRunning(OutputHWManager::kParamRefreshAgain);
    };
    ASSERT_TRUE(PumpUntil([&] { return !refreshing(); }));
    const auto quiet = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return std::chrono::steady_clock::now() - quiet > std::chrono::milliseconds(320); }));
    move(1.0);
    ASSERT_TRUE(PumpUntil([&] { return told.size() > 1 || !refreshing(); }));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), loudest);
}

// A like on a text display: "Liked" or "Unliked" and the name on the first and third lines for
// 2 s, then the preset that was on display; nothing on a controller whose description asks for
// no like animation.
TEST_F(TextDisplay, ALikeShowsForTwoSecondsThenThePresetReturns)
{
    mManager->ShowPreset(Preset("Warm Pad", 37, "Pad", ""));
    const std::string preset = Shown();
    struct Case
    {
        bool liked;
        std::string text;
    };
    for (const Case& c : {Case{true, "Liked Warm Pad"}, Case{false, "Unliked Warm Pad"}})
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(mManager->ShowLiked(c.liked, "Warm Pad"));
        EXPECT_EQ(Shown(), TextLines({{1, c.text}, {2, ""}, {3, c.text}}));
        ASSERT_TRUE(PumpUntil([&] { return Shown() == preset; }, std::chrono::seconds(4)));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    }

    struct NoLikeAnimation : IOutputMidiManager
    {
        bool OpenPort(const std::string&) override { return false; }
        std::string GetPortName() const override { return {}; }
        IMidiOutputPortFactory* GetPortFactory() override { return nullptr; }
        IMidiOutputPort* GetCurrentOutputPort() override { return nullptr; }
        bool WantsPortFailureNotice() const override { return false; }
        uint32_t GetCurrentControllerCapabilities() const override { return kFlagDontDisplayLikeAnimation; }
    };
    const ControllerServiceFactories saved = GetControllerServiceFactories();
    GetControllerServiceFactories().mOutputMidiManager = [](BaseController&) {
        return std::make_unique<NoLikeAnimation>();
    };
    mInstance.mController->CreateOutputMidiManager();
    GetControllerServiceFactories() = saved;
    EXPECT_FALSE(mManager->ShowLiked(true, "Warm Pad"));
    EXPECT_EQ(Shown(), preset);
    EXPECT_FALSE(mManager->isTimerRunning(OutputHWManager::kLikedEnd));
}
