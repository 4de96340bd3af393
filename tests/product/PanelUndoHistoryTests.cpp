// The undo history on the product's panel as the bundle ships it, with the X server's pointer:
// two knob turns, then Undo and Redo in the bar and a row of the History list give back the values
// the host reads, the buttons enabled and their tooltips naming the step they would take; a save
// under a new name and a preset load, undone and redone, leave the bar naming the preset the sound
// is, with its modified mark, and the A/B comparison's two versions that sound.

#include "BoundElements.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplay.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplayList.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <unistd.h>

using Corvane::Test::UiSession;
using Corvane::Test::XdoTool;
using namespace std::chrono_literals;
using namespace Corvane::JuceCorvaneLib;

namespace
{

class PanelUndoHistory : public ProductTest::PanelInProcess
{
protected:
    // A screen that holds the panel widened by the history's strip.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(1600, 1000); }
    double Value(const std::string& inParam)
    {
        return mProduct.mPlugin->GetController()->getParamNormalized(Id(inParam));
    }
    bool HostReads(const std::string& inParam, double inValue)
    {
        return UiSession::RunUntil([&] { return std::abs(Value(inParam) - inValue) < 1e-6; }, 20s);
    }
    // 40 pixels up (a sixth of the range); waits until the history holds the turn as a step of its own and
    // takes the next change as a new one.
    void Turn(const std::string& inTitle, int inSteps)
    {
        auto& undo = mProduct.mController->GetUndoSystem();
        juce::Component* knob = Find(inTitle);
        ASSERT_NE(knob, nullptr) << inTitle;
        const juce::Point<int> centre = knob->getScreenBounds().getCentre();
        Drag(centre, centre - juce::Point<int>(0, 40));
        ASSERT_TRUE(UiSession::RunUntil(
            [&] { return undo.GetTransactionCount() == inSteps && !undo.IsEditInProgress() && undo.WouldStartNewTransaction(); },
            20s));
    }
    // The row's centre on the screen.
    void ClickRow(UndoSystemDisplayList& inList, int inRow)
    {
        const int h = inList.GetRowHeight();
        const juce::Point<int> at = inList.localPointToGlobal(juce::Point<int>(40, inRow * h + h / 2));
        ASSERT_TRUE(XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        ASSERT_TRUE(XdoTool({"click", "1"}));
    }
    // The screen's pixels in the area once the pointer is off the panel and they stop changing.
    juce::Image Settled(juce::Rectangle<int> inArea)
    {
        EXPECT_TRUE(XdoTool({"mousemove", "1590", "990"}));
        juce::Image last, shot;
        UiSession::RunUntil(
            [&] {
                UiSession::RunFor(100ms);
                shot = Corvane::Test::CaptureScreen(inArea);
                const bool same = last.isValid() && Corvane::Test::ComparePictures(shot, last, 0).mDifferingPixels == 0;
                last = shot;
                return same;
            },
            20s);
        return shot;
    }
    std::string Tooltip(Button* inButton) { return inButton != nullptr ? inButton->GetTooltipText() : "(none)"; }
    // The preset the bar names, with its modified mark.
    std::string Bar()
    {
        auto* shown = dynamic_cast<DeclarativeUI::SmartComponent*>(Find("Toolbar_Preset_Preset"));
        return shown != nullptr ? shown->GetText() : "(none)";
    }
    bool BarReads(const std::string& inText)
    {
        return UiSession::RunUntil([&] { return Bar() == inText; }, 20s);
    }
    // Waits until the history holds inSteps steps and takes the next change as a new one.
    bool HistoryHolds(int inSteps)
    {
        auto& undo = mProduct.mController->GetUndoSystem();
        return UiSession::RunUntil(
            [&] { return undo.GetTransactionCount() == inSteps && !undo.IsEditInProgress() && undo.WouldStartNewTransaction(); },
            20s);
    }
    // A click on the knob, then the digits typed into its value and Return.
    void Type(const std::string& inKnob, const std::string& inDigits)
    {
        auto* value = dynamic_cast<TextSlider*>(Find(inKnob + " Value"));
        ASSERT_NE(value, nullptr) << inKnob;
        Click(inKnob);
        ASSERT_TRUE(UiSession::RunUntil([&] { return value->mHasKeyboardFocus && value->hasKeyboardFocus(true); }, 20s));
        UiSession::RunFor(200ms);   // the click is a gesture of its own that changes nothing
        ASSERT_TRUE(XdoTool({"type", "--", inDigits}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return value->GetEditor().getText().toStdString() == inDigits; }, 20s));
        ASSERT_TRUE(XdoTool({"key", "Return"}));
    }
    // A click into the text box, its text selected and replaced by inText.
    void Fill(const std::string& inTitle, const std::string& inText)
    {
        auto* box = dynamic_cast<TextBox*>(Find(inTitle));
        ASSERT_NE(box, nullptr) << inTitle;
        Click(inTitle);
        ASSERT_TRUE(UiSession::RunUntil([&] { return box->hasKeyboardFocus(true); }, 20s)) << inTitle;
        ASSERT_TRUE(XdoTool({"key", "ctrl+a"}));
        ASSERT_TRUE(XdoTool({"type", "--", inText}));
        ASSERT_TRUE(UiSession::RunUntil([&] { return box->GetEntryText() == inText; }, 20s)) << box->GetEntryText();
    }
    // The History list's rows and the bar as they show, kept as pictures for the notes.
    void KeepHistoryPicture(const std::string& inName)
    {
        Corvane::Test::SavePicture(Settled(Find("Undo History")->getScreenBounds().withHeight(200)), "product", inName);
        Corvane::Test::SavePicture(Settled(Find("Preset Bar")->getScreenBounds()), "product", inName + "-bar");
    }
};

} // namespace

TEST_F(PanelUndoHistory, TheBarsButtonsAndTheHistoryListStepBackAndForth)
{
    std::this_thread::sleep_until(ProductTest::UndoHistoryOpens());
    auto* display = dynamic_cast<UndoSystemDisplay*>(Find("Undo Display"));
    auto* list = dynamic_cast<UndoSystemDisplayList*>(Find("Undo History List"));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(list, nullptr);
    Button* undoButton = display->GetUndoButton();
    Button* redoButton = display->GetRedoButton();
    ASSERT_NE(undoButton, nullptr);
    ASSERT_NE(redoButton, nullptr);
    ASSERT_NE(display->GetHistoryButton(), nullptr);
    auto& undo = mProduct.mController->GetUndoSystem();
    ASSERT_EQ(undo.GetTransactionCount(), 0);
    EXPECT_FALSE(undoButton->isEnabled());
    EXPECT_FALSE(redoButton->isEnabled());
    EXPECT_EQ(Tooltip(undoButton), "Undo");
    EXPECT_EQ(Tooltip(redoButton), "Redo");

    const double volume0 = Value("MasterVolume"), portamento0 = Value("Portamento");
    Turn("Master Volume", 1);
    Turn("Portamento", 2);
    const double volume1 = Value("MasterVolume"), portamento1 = Value("Portamento");
    ASSERT_GT(std::abs(volume1 - volume0), 0.1);
    ASSERT_GT(std::abs(portamento1 - portamento0), 0.1);
    EXPECT_TRUE(undoButton->isEnabled());
    EXPECT_FALSE(redoButton->isEnabled());
    EXPECT_EQ(Tooltip(undoButton), "Undo \"" + undo.GetTransactionName(2) + "\"");
    // Each step names its parameter by the parameter's own name and texts.
    EXPECT_EQ(undo.GetTransactionName(1).rfind("Master Volume : -6.00 dB > ", 0), 0u) << undo.GetTransactionName(1);
    EXPECT_EQ(undo.GetTransactionName(2).rfind("Glide : 0 ms > ", 0), 0u) << undo.GetTransactionName(2);

    // Undo takes the second turn back, Redo makes it again; the first stays.
    Click("Undo");
    EXPECT_TRUE(HostReads("Portamento", portamento0));
    EXPECT_NEAR(Value("MasterVolume"), volume1, 1e-6);
    EXPECT_TRUE(redoButton->isEnabled());
    EXPECT_EQ(Tooltip(redoButton), "Redo \"" + undo.GetTransactionName(2) + "\"");
    EXPECT_EQ(Tooltip(undoButton), "Undo \"" + undo.GetTransactionName(1) + "\"");
    Click("Redo");
    EXPECT_TRUE(HostReads("Portamento", portamento1));
    EXPECT_FALSE(redoButton->isEnabled());

    // History widens the panel by the list's strip: the initial state and the two turns, the last
    // one current.
    Click("ShowHistory");
    ASSERT_TRUE(UiSession::RunUntil([&] { return mRoot.getWidth() == 1460; }, 20s));
    ASSERT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(list->GetCellText(0, 0), "Initial State");
    EXPECT_EQ(list->GetCellText(1, 0), undo.GetTransactionName(1));
    EXPECT_EQ(list->GetCellText(2, 0), undo.GetTransactionName(2));
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{2});
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(display->getScreenBounds()), "product", "undo-buttons"));

    // The first row goes back to before both turns, the last forward to after them.
    ClickRow(*list, 0);
    EXPECT_TRUE(HostReads("MasterVolume", volume0));
    EXPECT_TRUE(HostReads("Portamento", portamento0));
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), 0);
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{0});
    EXPECT_FALSE(undoButton->isEnabled());
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(Find("Undo History")->getScreenBounds().withHeight(200)),
                                              "product", "undo-history-initial"));
    ClickRow(*list, 2);
    EXPECT_TRUE(HostReads("MasterVolume", volume1));
    EXPECT_TRUE(HostReads("Portamento", portamento1));
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{2});
    // Stepping added no step of its own.
    EXPECT_EQ(undo.GetTransactionCount(), 2);

    // History again narrows the panel to its own width.
    Click("ShowHistory");
    EXPECT_TRUE(UiSession::RunUntil([&] { return mRoot.getWidth() == 1200; }, 20s));
}

// From Init, 60 typed into Line 1 DCW, then the bar's Save with a new name: the history names the
// save as a save. Undo names Init again, modified, the sound still the one typed; Redo names the
// saved preset, unmodified, and the bar's Save then saves it (it is the user's, not a factory
// preset).
TEST_F(PanelUndoHistory, UndoAndRedoOfASaveNameThePresetTheSoundIs)
{
    std::this_thread::sleep_until(ProductTest::UndoHistoryOpens());
    auto& undo = mProduct.mController->GetUndoSystem();
    PresetManager& manager = *mProduct.mController->GetPresetManager();
    // A bank of this run's own: an earlier run's save would ask to be overwritten.
    const std::string bank = "Repro " + std::to_string(::getpid());
    ASSERT_TRUE(BarReads("Init"));
    ASSERT_EQ(undo.GetTransactionCount(), 0);
    Click("ShowHistory");
    ASSERT_TRUE(UiSession::RunUntil([&] { return mRoot.getWidth() == 1460; }, 20s));

    Type("Line 1 DCW", "60");
    ASSERT_TRUE(HistoryHolds(1));
    const double dcw = Value("Osc1_DCWBase");
    EXPECT_TRUE(BarReads("Init*"));

    Click("Preset Save Button");
    ASSERT_TRUE(UiSession::RunUntil([&] { return Find("PresetSavePopup")->isShowing(); }, 20s));
    Fill("PresetSavePopup Save Preset Name Editor", "Repro One");
    Fill("Save Pack text", bank);
    Click("PresetSavePopup Save Buttons Ok");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Find("PresetSavePopup")->isShowing(); }, 20s));
    ASSERT_TRUE(HistoryHolds(2));
    EXPECT_EQ(undo.GetTransactionName(2), "Preset Save : Repro One");
    EXPECT_TRUE(BarReads("Repro One"));
    KeepHistoryPicture("history-after-save");

    Click("Undo");
    EXPECT_TRUE(BarReads("Init*")) << Bar();
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), 1);
    EXPECT_NEAR(Value("Osc1_DCWBase"), dcw, 1e-6);
    KeepHistoryPicture("history-after-undo");

    Click("Redo");
    EXPECT_TRUE(BarReads("Repro One")) << Bar();
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), 2);
    EXPECT_NEAR(Value("Osc1_DCWBase"), dcw, 1e-6);
    KeepHistoryPicture("history-after-redo");

    // Another value, and the bar's Save writes it into the saved preset.
    Type("Line 1 DCW", "70");
    ASSERT_TRUE(HistoryHolds(3));
    EXPECT_TRUE(BarReads("Repro One*"));
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("Preset Toolbar"));
    ASSERT_NE(toolbar, nullptr);
    juce::PopupMenu menu;
    toolbar->BuildSettingsMenuSave(menu);
    const juce::PopupMenu::Item* save = nullptr;
    for (juce::PopupMenu::MenuItemIterator items(menu, true); items.next();)
        if (items.getItem().text == "Save Preset")
            save = &items.getItem();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled);
    save->action();
    EXPECT_TRUE(BarReads("Repro One"));
    PresetData saved;
    ASSERT_TRUE(ReadPresetFile(manager.GetCurrentPresetPath(), saved, 0)) << manager.GetCurrentPresetPath();
    EXPECT_EQ(saved.mId.mName, "Repro One");
    EXPECT_NEAR(saved.mValues.at("Osc1_DCWBase"), Value("Osc1_DCWBase"), 1e-6);
    EXPECT_GT(std::abs(Value("Osc1_DCWBase") - dcw), 0.05);
}

// A preset loaded from Init: Undo and Redo name the preset the sound is, and the A/B
// comparison's two versions are that sound after each, also after an undo across a switch, so
// that the switch to B never plays another preset than the bar names.
TEST_F(PanelUndoHistory, UndoAndRedoOfALoadLeaveBothVersionsThePresetTheBarNames)
{
    std::this_thread::sleep_until(ProductTest::UndoHistoryOpens());
    auto& undo = mProduct.mController->GetUndoSystem();
    ASSERT_TRUE(BarReads("Init"));
    const double init = Value("Osc1_DCWBase");
    // Loaded as the bar's list loads the preset chosen in it.
    auto& browser = dynamic_cast<PresetBrowserController&>(mProduct.mController->GetPresetManager()->GetPresetBrowserController());
    ASSERT_TRUE(browser.LoadPresetFromPath(1, 0, ProductTest::FactoryPresetPath("Finger Bass"), 3));
    // The load takes its new engines in while the host plays.
    ASSERT_TRUE(UiSession::RunUntil(
        [&] {
            mProduct.Play(1, 256);
            return undo.GetTransactionCount() == 1;
        },
        20s));
    ASSERT_TRUE(HistoryHolds(1));
    const std::string loaded = Bar();
    ASSERT_NE(loaded, "Init");
    const double next = Value("Osc1_DCWBase");
    ASSERT_GT(std::abs(next - init), 1e-3) << "the next preset's DCW is Init's";
    auto& ab = dynamic_cast<ButtonBase&>(*Find("AB Switch"));
    const auto sounds = [&](double inDcw) {
        return UiSession::RunUntil([&] { return std::abs(Value("Osc1_DCWBase") - inDcw) < 1e-6; }, 20s);
    };
    // The switch to the other version: the bar and the sound stay.
    const auto switches = [&](bool inToB, const std::string& inBar, double inDcw) {
        Click("AB Switch");
        EXPECT_TRUE(UiSession::RunUntil([&] { return ab.GetToggleState() == inToB; }, 20s));
        UiSession::RunFor(200ms);
        EXPECT_NEAR(Value("Osc1_DCWBase"), inDcw, 1e-6) << (inToB ? "B" : "A");
        EXPECT_EQ(Bar(), inBar);
    };

    Click("Undo");
    EXPECT_TRUE(BarReads("Init")) << Bar();
    EXPECT_TRUE(sounds(init));
    Click("Redo");
    EXPECT_TRUE(BarReads(loaded)) << Bar();
    EXPECT_TRUE(sounds(next));
    // (A click right after a step is not one of its own: the history takes it once it would.)
    ASSERT_TRUE(HistoryHolds(1));
    switches(true, loaded, next);
    ASSERT_TRUE(HistoryHolds(2)) << undo.GetTransactionCount();

    // Back across the switch and the load: Init, in both versions.
    Click("Undo");
    ASSERT_TRUE(UiSession::RunUntil([&] { return !ab.GetToggleState(); }, 20s));
    ASSERT_TRUE(HistoryHolds(2));
    Click("Undo");
    EXPECT_TRUE(BarReads("Init")) << Bar();
    EXPECT_TRUE(sounds(init));
    ASSERT_EQ(undo.GetCurrentTransactionNumber(), 0);
    ASSERT_TRUE(HistoryHolds(2));
    switches(true, "Init", init);
    switches(false, "Init", init);
}
