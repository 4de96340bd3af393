// The third-generation controller's screen components built from XML, with the messages they
// send: the display buttons (look, icon, texts, the light off when hidden), press, pulse and
// long press, tab groups, the browser's states and global colour, two-line screens and popups.

#include "ScreenTreeSupport.h"

#include "vodizivudo/src/Midi/Controllers/SysexButton.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3ListView.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3Screen2L.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3Browser.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3SysexButton.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3SysexButtonControlled.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3ParamControlScreen.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "tests/common/LogCapture.h"

using namespace Corvane::VodizivUdo;
using namespace HardwareTest;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;

namespace
{
std::string InBrowser(const std::string& inChildren)
{
    return "<tastra3_browser title=\"B\">" + inChildren + "</tastra3_browser>";
}

// Records the named void and int signals of a component in order.
struct SignalLog
{
    void Listen(DUI::Signals& ioSignals, const std::string& inName)
    {
        const DUI::SignalInfo* info = ioSignals.FindSignal(inName);
        ASSERT_NE(info, nullptr) << inName;
        if (info->type == DUI::e_void_void)
            mConnections.emplace_back(boost::any_cast<DUI::Signal<void()>*>(info->value)->connect(
                [this, inName] { mHeard.push_back(inName); }));
        else
            mConnections.emplace_back(boost::any_cast<DUI::Signal<void(int)>*>(info->value)->connect(
                [this, inName](int inValue) { mHeard.push_back(inName + " " + std::to_string(inValue)); }));
    }
    std::vector<std::string> mHeard;
    std::vector<boost::signals2::scoped_connection> mConnections;
};
} // namespace

TEST_F(ScreenTree, DisplayButtonMessages)
{
    struct Case
    {
        std::string attributes;
        bool toggled;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"index=\"2\" style=\"active\" text=\"Pads\"", false, {3, 0, 2, 0, 1, 1, 0, 2, 0, 0, 5, 'P', 'a', 'd', 's', 0, 6, 0}},
        {"index=\"2\" style=\"active\" text=\"Pads\" text-active=\"Bass\" color-active=\"FFFF0000\"", true,
         {3, 0, 3, 0, 1, 1, 0, 2, 1, 0, 4, 0x7F, 0x01, 0x01, 0, 5, 'B', 'a', 's', 's', 0, 6, 0}},
        {"index=\"0\" text=\"Fourteen chars\"", false,
         {1, 0, 1, 0, 1, 1, 0, 2, 0, 0, 5, 'F', 'o', 'u', 'r', 't', 'e', 'e', 'n', ' ', 'c', 0, 6, 0}},
        {"index=\"1\" icon=\"search\"", false, {2, 0, 10, 0, 2, 0, 0, 3, 22, 0}},
        {"index=\"1\" icon=\"search\"", true, {2, 0, 12, 0, 2, 0, 0, 3, 22, 0}},
        {"index=\"1\" icon-active=\"validate\" text=\"OK\"", false, {2, 0, 1, 0, 1, 1, 0, 2, 0, 0, 5, 'O', 'K', 0, 6, 0}},
        {"index=\"1\" icon-active=\"validate\" text=\"OK\"", true,
         {2, 0, 1, 0, 1, 1, 0, 2, 0, 0, 3, 15, 0, 5, 'O', 'K', 0, 6, 0}},
        {"index=\"4\" style=\"on\" icon=\"edit\"", true, {5, 0, 11, 0, 2, 0, 0, 3, 24, 0}},
        {"index=\"4\" style=\"on\" text=\"x\"", false, {5, 0, 3, 0, 1, 1, 0, 2, 0, 0, 5, 'x', 0, 6, 0}},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Build(InBrowser("<tastra3_button title=\"K\" " + c.attributes + "/>"))) << c.attributes;
        auto& button = Find<Tastra3SysexButton>("K");
        if (c.toggled)
            button.SetToggle(true, false);
        mSent.clear();
        button.DisplayImpl();
        ASSERT_EQ(mSent.size(), 1u) << c.attributes;
        EXPECT_EQ(mSent[0], c.expected) << c.attributes << (c.toggled ? " (on)" : " (off)");
    }
    // Hidden, a button switches its light off: kind index + 1 with field 0 = 0.
    ASSERT_TRUE(Build(InBrowser("<tastra3_button title=\"K\" index=\"7\"/>")));
    mSent.clear();
    Find("K").SetVisible(false);
    EXPECT_EQ(mSent, std::vector<Bytes>{Bytes({8, 0, 0, 0})});
}

TEST_F(ScreenTree, ButtonsToggleOnReleasePulseAndLongPress)
{
    ASSERT_TRUE(Build(InBrowser("<tastra3_button title=\"Plain\" index=\"0\"/>"
                                "<tastra3_button title=\"Pulse\" index=\"1\" monostable=\"1\"/>"
                                "<tastra3_button title=\"Hold\" index=\"2\" action-on-long-press=\"1\"/>"
                                "<tastra3_back_button title=\"Back\" monostable=\"0\"/>")));
    SignalLog plain, pulse, hold, back;
    for (const char* name : {"ToggleOn", "ToggleOff", "ButtonPressed", "ButtonLongPressed"})
    {
        plain.Listen(Find("Plain"), name);
        pulse.Listen(Find("Pulse"), name);
        hold.Listen(Find("Hold"), name);
    }
    back.Listen(Find("Back"), "ToggleOn");
    back.Listen(Find("Back"), "ToggleOff");

    Button(0, true);
    Button(0, false);
    EXPECT_EQ(plain.mHeard, (std::vector<std::string>{"ButtonPressed 1", "ToggleOn", "ButtonPressed 0"}));
    EXPECT_TRUE(Find<SysexButton>("Plain").IsToggled());
    Button(1, true);
    Button(1, false);
    EXPECT_EQ(pulse.mHeard, (std::vector<std::string>{"ButtonPressed 1", "ToggleOn", "ToggleOff", "ButtonPressed 0"}));
    EXPECT_FALSE(Find<SysexButton>("Pulse").IsToggled());

    // Held 500 ms: one long press, and the release then does not toggle.
    Button(2, true);
    EXPECT_TRUE(PumpUntil([&] { return hold.mHeard.size() == 2; }));
    Button(2, false);
    EXPECT_EQ(hold.mHeard, (std::vector<std::string>{"ButtonPressed 1", "ButtonLongPressed", "ButtonPressed 0"}));
    EXPECT_FALSE(Find<SysexButton>("Hold").IsToggled());

    // An index no button has is left to others; Back answers its own event, monostable whatever
    // its element says.
    HardwareEvent event;
    event.type = HardwareEvent::kButton;
    event.index = 5;
    EXPECT_FALSE(mManager->DispatchHardwareEvent(event));
    event.type = HardwareEvent::kBack;
    event.pressed = true;
    EXPECT_TRUE(mManager->DispatchHardwareEvent(event));
    event.pressed = false;
    mManager->DispatchHardwareEvent(event);
    EXPECT_EQ(back.mHeard, (std::vector<std::string>{"ToggleOn", "ToggleOff"}));
}

TEST_F(ScreenTree, TabGroupsShowTheComponentsOfTheirState)
{
    const std::string tabs = InBrowser("<tastra3_button title=\"T0\" index=\"0\"/><tastra3_button title=\"Tab One\" index=\"1\"/>"
                                       "<syxcomponent title=\"Shared\"/><syxcomponent title=\"OnlyZero\"/>"
                                       "<syxcomponent title=\"OnlyOne\"/>");
    const auto group = [](const std::string& inAllOff) {
        return "<tab_group title=\"G\"" + inAllOff + "><default index=\"1\"/>"
               "<controller control=\"T0\"><component name=\"Shared\"/><component name=\"OnlyZero\"/></controller>"
               "<controller control=\"Tab One\" title=\"Second\"><component name=\"Shared\"/><component name=\"OnlyOne\"/>"
               "</controller></tab_group>";
    };
    ASSERT_TRUE(Build(tabs, group("")));
    // Built: the default state entered exclusively hides the other state's components.
    EXPECT_FALSE(Find("OnlyZero").IsVisible());
    EXPECT_FALSE(Find("Shared").IsVisible());   // it is the other state's too
    EXPECT_TRUE(Find("OnlyOne").IsVisible());
    EXPECT_TRUE(Find<SysexButton>("Tab One").IsToggled());
    // The first button: its state's own components appear, the shared one is left alone.
    Button(0, true);
    Button(0, false);
    EXPECT_TRUE(Find("OnlyZero").IsVisible());
    EXPECT_FALSE(Find("OnlyOne").IsVisible());
    EXPECT_FALSE(Find<SysexButton>("Tab One").IsToggled());
    // Pressing the active tab again: it lights again and the state stays.
    Button(0, true);
    Button(0, false);
    EXPECT_TRUE(Find<SysexButton>("T0").IsToggled());
    EXPECT_TRUE(Find("OnlyZero").IsVisible());

    // With an all-off state, pressing the active tab moves there.
    ASSERT_TRUE(Build(tabs, group(" all-off-idx=\"0\"")));
    Button(1, true);
    Button(1, false);
    EXPECT_TRUE(Find<SysexButton>("T0").IsToggled());
    EXPECT_TRUE(Find("OnlyZero").IsVisible());
}

TEST_F(ScreenTree, BrowserStatesHistoryAndGlobalColour)
{
    ASSERT_TRUE(Build(InBrowser("")));
    auto& browser = dynamic_cast<Tastra3Browser&>(*mManager->GetSysexBrowser());
    SignalLog states;
    states.Listen(browser, "StateChanged");
    // The first colour that differs from blue is sent as kind 0.
    mSent.clear();
    browser.SetState(Tastra3Browser::kKeyboardSettings, false);
    ASSERT_FALSE(mSent.empty());
    EXPECT_EQ(mSent.back(), (Bytes{0, 0, 0x7F, 0x3C, 0x18, 0}));   // orange FF792F
    browser.SetState(Tastra3Browser::kEditPreset, false);
    browser.SetState(Tastra3Browser::kRemovePart2, false);
    // Back through the history, then home.
    auto undo = [&] { std::function<void()>(boost::any_cast<std::function<void()>>(browser.FindSlot("UndoState")->value))(); };
    undo();
    undo();
    EXPECT_EQ(browser.GetState(), Tastra3Browser::kKeyboardSettings);
    undo();
    EXPECT_EQ(browser.GetState(), Tastra3Browser::kBrowsingPresets);
    EXPECT_EQ(states.mHeard, (std::vector<std::string>{"StateChanged 4", "StateChanged 5", "StateChanged 3",
                                                        "StateChanged 5", "StateChanged 4", "StateChanged 0"}));
    // A state that does not exist, and the current one, change nothing.
    browser.SetState(6, false);
    browser.SetState(0, false);
    EXPECT_EQ(states.mHeard.size(), 6u);

    // The refresh event switches the eight button lights off, kinds 1 to 8.
    mSent.clear();
    HardwareEvent refresh;
    refresh.type = HardwareEvent::kRefresh;
    EXPECT_TRUE(mManager->DispatchHardwareEvent(refresh));
    ASSERT_GE(mSent.size(), 8u);
    for (uint8_t k = 0; k < 8; ++k)
        EXPECT_EQ(mSent[k], (Bytes{uint8_t(k + 1), 0, 0, 0}));
}

TEST_F(ScreenTree, TwoLineScreensAndPopups)
{
    ASSERT_TRUE(Build(InBrowser("<tastra3_screen2l title=\"S\" text-l1=\"One\" text-l2=\"Two\" color-l1=\"FFFFFFFF\"/>"
                                "<tastra3_screen2l title=\"Icons\" icon-left=\"settings\" icon-right=\"edit\"/>"
                                "<tastra3_screen2l title=\"RightOnly\" icon-right=\"delete\" icon-left=\"Settings\"/>"
                                "<tastra3_popup title=\"Param\" event-type=\"param-value\"/>"
                                "<tastra3_popup title=\"Split\" event-type=\"split-point\" text-l1=\"SPLIT\"/>"
                                "<tastra3_popup title=\"Part\" event-type=\"part-shift\"/>")));
    const auto render = [&](const std::string& inName) {
        mSent.clear();
        Find(inName).DisplayImpl();
        return mSent.empty() ? Bytes() : mSent.back();
    };
    EXPECT_EQ(render("S"), (Bytes{12, 0, 'O', 'n', 'e', 0, 1, 1, 0, 2, 0x7F, 0x7F, 0x7F, 0, 3, 'T', 'w', 'o', 0, 4, 0, 0}));
    EXPECT_EQ(render("Icons"), (Bytes{17, 0, 0, 1, 0, 0, 3, 0, 4, 0, 0, 6, 66, 0, 7, 77, 0, 8, 0, 0}));
    EXPECT_EQ(render("RightOnly")[0], 12);   // a right icon alone is not shown

    // "SetLineText": the first line of the text; an index beyond the two lines is logged.
    Corvane::Test::LogCapture log({"controllers"}, "sysex-screens", true);
    auto setLine = boost::any_cast<std::function<void(const std::string&, int)>>(Find("S").FindSlot("SetLineText")->value);
    setLine("Top\nhidden", 1);
    EXPECT_EQ(Find<Tastra3Screen2L>("S").GetLine(1).text, "Top");
    setLine("x", 2);
    EXPECT_TRUE(log.Contains("Cannot change line text at index=2 on Tastra3Screen2L S")) << log.All();

    // Popups render when their event arrives, and only then.
    mSent.clear();
    Find("Param").Display(true);
    EXPECT_TRUE(mSent.empty());
    HardwareEvent param;
    param.type = HardwareEvent::kParameter;
    param.paramName = "Cutoff";
    param.valueText = "0.50";
    param.value127 = 63;
    EXPECT_TRUE(mManager->DispatchHardwareEvent(param));
    ASSERT_FALSE(mSent.empty());
    EXPECT_EQ(mSent.back(), (Bytes{28, 0, '0', '.', '5', '0', 0, 1, 'C', 'u', 't', 'o', 'f', 'f', 0, 2, 63, 0, 3, 1, 0,
                                   4, 0x01, 0x5D, 0x7C, 0}));

    HardwareEvent split;
    split.type = HardwareEvent::kSplitPoint;
    split.split = 0x0145;
    mManager->DispatchHardwareEvent(split);
    EXPECT_EQ(mSent.back(), (Bytes{24, 0, 'S', 'P', 'L', 'I', 'T', ' ', 'A', '3', 0, 1, 0, 0, 3, 'O', 'N', 0, 4, 0, 0}));
    split.split = 0x0045;
    mManager->DispatchHardwareEvent(split);
    EXPECT_EQ(mSent.back()[15], 'O');
    EXPECT_EQ(mSent.back()[16], 'F');

    HardwareEvent part;
    part.type = HardwareEvent::kPartShift;
    part.part = 1;
    part.text = "-2";
    part.amount = -2;
    mManager->DispatchHardwareEvent(part);
    const Bytes& shift = mSent.back();
    EXPECT_EQ(shift[0], 27);
    EXPECT_EQ(Bytes(shift.end() - 3, shift.end()), (Bytes{6, 81, 0}));
    part.amount = 0;
    mManager->DispatchHardwareEvent(part);
    EXPECT_EQ(mSent.back()[mSent.back().size() - 2], 82);
}

TEST_F(ScreenTree, MoreMenuRowsRunTheBrowsersActions)
{
    ASSERT_TRUE(Build(InBrowser("<tastra3_more_menu title=\"More\"/>")));
    auto& menu = Find<Tastra3MoreMenu>("More");
    auto& browser = dynamic_cast<Tastra3Browser&>(*mManager->GetSysexBrowser());
    std::vector<std::string> rows;
    for (const Tastra3ListRow& row : menu.GetList().rows)
        rows.push_back(row.text);
    EXPECT_EQ(rows, (std::vector<std::string>{"EDIT PRESET", "ADD PART 2", "KEYBOARD SETTINGS"}));
    // Turning by +10 from the first row stops at the last; releasing the encoder runs its row.
    HardwareEvent turn;
    turn.type = HardwareEvent::kEncoderTurn;
    turn.step = 10;
    mSent.clear();
    EXPECT_TRUE(mManager->DispatchHardwareEvent(turn));
    EXPECT_EQ(menu.GetList().selected, 2u);
    EXPECT_EQ(mSent, std::vector<Bytes>{Bytes({21, 3, 0, 2, 0})});
    HardwareEvent release;
    release.type = HardwareEvent::kEncoderPress;
    mManager->DispatchHardwareEvent(release);
    EXPECT_EQ(browser.GetState(), Tastra3Browser::kKeyboardSettings);
}

// The part the preset browser fills and the split point reach a screen tree as its signals,
// state and event: the hot-swapped part, the target's text and the adding state; the split-point
// popup shows the note.
TEST_F(ScreenTree, PartTargetAndSplitPointThroughTheManager)
{
    ASSERT_TRUE(Build(InBrowser("<tastra3_popup title=\"Split\" event-type=\"split-point\" text-l1=\"SPLIT\"/>")));
    auto& browser = dynamic_cast<Tastra3Browser&>(*mManager->GetSysexBrowser());
    SignalLog signals;
    signals.Listen(browser, "HotswappedSlotChanged");
    std::vector<std::string> texts;
    boost::signals2::scoped_connection text =
        browser.mSetTextForAddOrReplaceSlot.connect([&](const std::string& inText) { texts.push_back(inText); });
    mManager->SetPartSlotTarget(2);
    EXPECT_EQ(browser.GetState(), Tastra3Browser::kAddingOrReplacingPart);
    EXPECT_EQ(texts, std::vector<std::string>{"Adding Part 2"});
    mManager->SetPartSlotTarget(0);
    EXPECT_EQ(signals.mHeard, (std::vector<std::string>{"HotswappedSlotChanged 2", "HotswappedSlotChanged 0"}));
    EXPECT_EQ(texts.size(), 1u);

    mSent.clear();
    mManager->ShowSplitPoint(69, true);
    ASSERT_FALSE(mSent.empty());
    EXPECT_EQ(mSent.back(), (Bytes{24, 0, 'S', 'P', 'L', 'I', 'T', ' ', 'A', '3', 0, 1, 0, 0, 3, 'O', 'N', 0, 4, 0, 0}));
    mManager->ShowSplitPoint(69, false);
    EXPECT_EQ(mSent.back()[15], 'O');
    EXPECT_EQ(mSent.back()[16], 'F');
}

// A parameter button: its second line is the parameter's value (shown and announced when the
// value text changes); on, it takes the encoder (turns move the parameter, a press asks the
// screen to reset) and a long press puts the default back. With "param-control-state" its light
// is the parameter's on/off state and a press switches the parameter.
TEST_F(ScreenTree, AParameterButtonFollowsItsParameter)
{
    BaseController& controller = *mInstance.mController;
    const uint32_t volume = *controller.GetParamIdFromName("MasterVolume", 0);
    controller.SetParamValue(SourceKind::kFramework, volume, ParamValue(0.2f));
    ASSERT_TRUE(Build(InBrowser("<tastra3_buttoncontrolled title=\"Vol\" index=\"2\" param=\"MasterVolume\" text=\"VOL\"/>"
                                "<tastra3_buttoncontrolled title=\"Lit\" index=\"3\" param=\"MasterVolume\" "
                                "param-control-state=\"1\" text=\"ON\"/>")));
    auto& button = Find<Tastra3SysexButtonControlled>("Vol");
    const ParamDescriptor& descriptor = *controller.GetSlotParamDescriptor(volume);
    const std::string noUnit;
    const auto text = [&](float inValue) { return DescriptorValueText(descriptor, inValue, nullptr, &noUnit); };
    EXPECT_EQ(button.GetValueText(), text(0.2f));
    std::vector<std::pair<std::string, int>> announced;
    boost::signals2::scoped_connection announce =
        boost::any_cast<DUI::Signal<void(const std::string&, int)>*>(button.FindSignal("SendParamValueAndIndex")->value)
            ->connect([&](const std::string& inText, int inIndex) { announced.emplace_back(inText, inIndex); });
    int resets = 0;
    boost::signals2::scoped_connection reset = boost::any_cast<DUI::Signal<void()>*>(button.FindSignal("ResetControl")->value)
                                                   ->connect([&] { ++resets; });

    // A new value: announced with the button's index and sent on its second line (10 bytes).
    mSent.clear();
    controller.SetParamValue(SourceKind::kFramework, volume, ParamValue(0.4f));
    EXPECT_EQ(announced, (std::vector<std::pair<std::string, int>>{{text(0.4f), 2}}));
    const Bytes expected = Join({{3, 0, 1, 0, 1, 2, 0, 2, 0, 0, 5}, Text("VOL"), {0, 6}, Text(text(0.4f).substr(0, 10)), {0}});
    EXPECT_TRUE(PumpUntil([&] { return std::find(mSent.begin(), mSent.end(), expected) != mSent.end(); }));

    // Off, the encoder is not its; on, a turn moves the parameter and a press asks for a reset.
    HardwareEvent turn;
    turn.type = HardwareEvent::kEncoderTurn;
    turn.step = 3;
    EXPECT_FALSE(mManager->DispatchHardwareEvent(turn));
    Button(2, true);
    Button(2, false);
    ASSERT_TRUE(button.IsToggled());
    EXPECT_TRUE(mManager->DispatchHardwareEvent(turn));
    EXPECT_NEAR(controller.GetParamValue(volume), 0.4f + 3.0f / 127.0f, 1e-5);
    HardwareEvent press;
    press.type = HardwareEvent::kEncoderPress;
    press.pressed = true;
    EXPECT_TRUE(mManager->DispatchHardwareEvent(press));
    press.pressed = false;
    EXPECT_TRUE(mManager->DispatchHardwareEvent(press));
    EXPECT_EQ(resets, 2);
    // Held, the default comes back (and the release switches the button off as any release).
    Button(2, true);
    ASSERT_TRUE(PumpUntil([&] { return controller.GetParamValue(volume) == descriptor.mDefaultValue.GetFloat(); }));
    Button(2, false);
    EXPECT_FALSE(button.IsToggled());

    // The light of an on/off parameter: the parameter lights it, writing nothing back; a press
    // turns it off and writes 0 once.
    auto& lit = Find<Tastra3SysexButtonControlled>("Lit");
    controller.SetParamValue(SourceKind::kFramework, volume, ParamValue(0.2f));
    EXPECT_FALSE(lit.IsToggled());
    controller.SetParamValue(SourceKind::kFramework, volume, ParamValue(0.8f));
    EXPECT_TRUE(lit.IsToggled());
    EXPECT_FLOAT_EQ(controller.GetParamValue(volume), 0.8f);
    Button(3, true);
    Button(3, false);
    EXPECT_FALSE(lit.IsToggled());
    EXPECT_FLOAT_EQ(controller.GetParamValue(volume), 0.0f);

    // A name the instrument does not have, and none at all.
    Corvane::Test::LogCapture log({"controllers"}, "sysex-param-button", true);
    EXPECT_FALSE(Build(InBrowser("<tastra3_buttoncontrolled title=\"X\" param=\"NoSuchParameter\"/>")));
    EXPECT_TRUE(log.Contains("Tastra3SysexButtonControlled - Unknown parameter for comp X")) << log.All();
    EXPECT_FALSE(Build(InBrowser("<tastra3_buttoncontrolled title=\"Y\"/>")));
    EXPECT_TRUE(log.Contains("Attribute (param) required not defined")) << log.All();
}

// The keyboard-settings and preset-editing screens: a title view while the active control has
// no parameter (the encoder is swallowed), a value view with the parameter's name once one is
// active; the value texts fill in for the active parameter only; Back returns home from the
// preset editing only.
TEST_F(ScreenTree, KeyboardSettingsAndPresetEditingScreens)
{
    ASSERT_TRUE(Build(InBrowser("<tastra3_keyboard_settings title=\"KB\" color-l1=\"FFFF0000\" color-l2=\"FF00FF00\"/>"
                                "<tastra3_edit_preset title=\"EP\"/>")));
    auto& browser = dynamic_cast<Tastra3Browser&>(*mManager->GetSysexBrowser());
    SysexComponent& keyboard = Find("KB");
    SysexComponent& edit = Find("EP");
    // One screen shows at a time, as their tab group would have it.
    edit.SetVisible(false);
    const auto slotOf = [](SysexComponent& inScreen, const std::string& inName) { return inScreen.FindSlot(inName)->value; };
    const auto setActive = [&](SysexComponent& inScreen, int inControl) {
        boost::any_cast<std::function<void(int)>>(slotOf(inScreen, "SetActiveControl"))(inControl);
    };
    const auto setParam = [&](SysexComponent& inScreen, int inControl, int inParam) {
        boost::any_cast<std::function<void(int, int)>>(slotOf(inScreen, "SetControlActiveParam"))(inControl, inParam);
    };
    const auto setValue = [&](SysexComponent& inScreen, const std::string& inText, int inControl, int inParam) {
        boost::any_cast<std::function<void(const std::string&, int, int)>>(slotOf(inScreen, "SetParamValue"))(
            inText, inControl, inParam);
    };
    // The last message, once the screens' refresh pacing let the latest content out.
    const auto last = [&] {
        EXPECT_TRUE(PumpUntil([&] { return !keyboard.isTimerRunning(0) && !edit.isTimerRunning(0); }));
        return mSent.empty() ? Bytes() : mSent.back();
    };

    mSent.clear();
    setActive(keyboard, 1);
    EXPECT_EQ(last(), Join({{16, 0}, Text("KEYBOARD SETTINGS"), {0, 1, 1, 0, 2, 0x7F, 1, 1, 0, 3}, Text("EDITING PRESET"),
                            {0, 4, 0, 0, 6, 66, 0}}));
    HardwareEvent turn;
    turn.type = HardwareEvent::kEncoderTurn;
    turn.step = 1;
    EXPECT_TRUE(mManager->DispatchHardwareEvent(turn));

    // Part 2's transposition: its value on line 1, the name in the second line's colour.
    setValue(keyboard, "+2", 1, 2);
    setParam(keyboard, 1, 3);
    EXPECT_EQ(last(), Join({{14, 0, 0, 1, 0, 0, 3}, Text("TRANSPOSE"), {0, 4, 1, 0, 5, 1, 0x7F, 1, 0}}));
    setValue(keyboard, "C3", 1, 0);
    mSent.clear();
    setValue(keyboard, "+2", 1, 2);
    EXPECT_EQ(last(), Join({{14, 0}, Text("+2"), {0, 1, 0, 0, 3}, Text("TRANSPOSE"), {0, 4, 1, 0, 5, 1, 0x7F, 1, 0}}));
    EXPECT_FALSE(mManager->DispatchHardwareEvent(turn));

    // Bad arguments are logged and change nothing.
    Corvane::Test::LogCapture log({"controllers"}, "sysex-param-screens", true);
    setParam(keyboard, 0, 5);
    setActive(keyboard, 2);
    EXPECT_TRUE(log.Contains("[SYXML] Tastra3 Param Control Screen KB - Trying to set an active parameter that does "
                             "not exists 5 for control 0"))
        << log.All();
    EXPECT_TRUE(log.Contains("[SYXML] Tastra3 Param Control Screen KB - Trying to update the active control with a non "
                             "existing value 2"))
        << log.All();

    // The preset editing: the master's title, then its treble.
    keyboard.SetVisible(false);
    edit.SetVisible(true);
    mSent.clear();
    setActive(edit, 2);
    EXPECT_EQ(last(), Join({{16, 0}, Text("EDIT PRESET"), {0, 1, 0, 0, 3}, Text("EDITING MASTER"), {0, 4, 0, 0, 6, 77, 0}}));
    setParam(edit, 2, 3);
    EXPECT_EQ(last(), Join({{14, 0, 0, 1, 0, 0, 3}, Text("TREBLE"), {0, 4, 0, 0}}));

    // Back: home from the preset editing; the keyboard settings leave it to others.
    HardwareEvent back;
    back.type = HardwareEvent::kBack;
    back.pressed = true;
    browser.SetState(Tastra3Browser::kEditPreset, false);
    EXPECT_TRUE(mManager->DispatchHardwareEvent(back));
    EXPECT_EQ(browser.GetState(), Tastra3Browser::kBrowsingPresets);
    keyboard.SetVisible(true);
    edit.SetVisible(false);
    browser.SetState(Tastra3Browser::kKeyboardSettings, false);
    EXPECT_FALSE(mManager->DispatchHardwareEvent(back));
    EXPECT_EQ(browser.GetState(), Tastra3Browser::kKeyboardSettings);
}

// The playlist view lists the preset browser's playlists as they were when it was built; choosing
// one from the controller is not offered yet and says so.
TEST_F(ScreenTree, ThePlaylistViewListsThePlaylists)
{
    ASSERT_TRUE(Build(InBrowser("<tastra3_playlist_view title=\"P\"/>")));
    auto& view = Find<Tastra3PlaylistView>("P");
    EXPECT_EQ(view.GetList().title, "Playlists");
    const std::vector<std::string> names = mManager->GetPlaylistNames();
    ASSERT_EQ(view.GetList().rows.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(view.GetList().rows[i].text, names[i]);
    Corvane::Test::LogCapture log({"controllers"}, "sysex-playlists", true);
    HardwareEvent release;
    release.type = HardwareEvent::kEncoderPress;
    EXPECT_TRUE(mManager->DispatchHardwareEvent(release));
    EXPECT_TRUE(log.Contains("TODO: setting active playlist not implemented")) << log.All();
}
