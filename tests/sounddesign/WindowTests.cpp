// The sound-design window's bands and pages over a private presets folder and database, on a
// private X server: the layout of the bands, the tab switches, the status bar's drawing and
// help texts, the pack selector's list, the validation groups (fold, selection, Fix All, the
// report), the Utilities page's layout, checks and parameter field, and the look-and-feel.

#include "SoundDesignFixture.h"

#include "jucecorvanelib/src/tools/SoundDesignUI/BottomInfoBar.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/FileQuestions.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/SoundDesignerWindow.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabExport.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabPresetValidator.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/TabUtils.h"
#include "jucecorvanelib/src/tools/SoundDesignUI/ToolbarSoundDesigner.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <chrono>
#include <filesystem>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;
using namespace Corvane::JuceCorvaneLib::Test;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
// Open() has to come first in a test, because C(), Idle() and Validate() all go through the window
// it makes. The window holds the address of the fixture's manager, so TearDown drops it while that
// manager still exists.
class SoundDesignWindowTest : public SoundDesignTest
{
protected:
    // The display is started once for the suite, with the same 1600 by 1000 that Open() hands to
    // the window.
    static void SetUpTestSuite() { UiSession::StartWithDisplay(1600, 1000); }
    void TearDown() override { window.reset(); }

    // The tests write their presets and set the manager's validator flag and parameter names
    // before this call, so the window finds them when it is built. Afterwards they work on the
    // controller through C(), since the fixture's own controller is gone.
    SoundDesignerWindow& Open()
    {
        Start();
        controller.reset();   // the window makes its own
        window = std::make_unique<SoundDesignerWindow>(&manager, true, 1600.0f, 1000.0f);
        window->Init();
        window->setBounds(0, 0, 1200, 800);
        window->setVisible(true);
        // The tests set the pack the window's controller works on.
        window->GetController().mPackName = "Deep Space";
        return *window;
    }
    SoundDesignerModeController& C() { return window->GetController(); }
    bool Idle() { return C().mTaskState.load() == eTask_Idle; }
    // Presses the refresh button and runs the message loop for up to 20 seconds until the task
    // state is idle again. It needs the validation page in front, as the button starts nothing on
    // the others. A failed ASSERT leaves only this helper, so the calling test goes on to its own
    // checks.
    void Validate()
    {
        window->GetToolbar().buttonClicked(&window->GetToolbar().GetRefreshButton());
        ASSERT_TRUE(UiSession::RunUntil([&] { return C().mTaskState.load() != eTask_Running && Idle(); }, 20s));
    }
    // Buttons are pressed through their listeners here (a toolkit click is posted, not sent);
    // the product's test clicks them with the pointer.
    // The leftmost run of the colour on the row, from x 0.
    static int FilledWidth(const juce::Image& image, int y, juce::Colour colour)
    {
        int x = 0;
        // The comparison is exact, so a blended edge pixel ends the run. The result is 0 when the
        // first pixel already differs, and the image's width when the whole row matches.
        while (x < image.getWidth() && image.getPixelAt(x, y) == colour)
            ++x;
        return x;
    }

    // Null until Open() has run.
    std::unique_ptr<SoundDesignerWindow> window;
};
} // namespace

// Sizes the content directly to check the bands, then walks the pages, and ends with the close
// callback and the window's place on a larger display.
TEST_F(SoundDesignWindowTest, TheBandsSplitTheHeightAndTheTabsDriveTheRefreshButton)
{
    auto& w = Open();
    ASSERT_EQ(w.GetTabs().getNumTabs(), 3);
    EXPECT_EQ(w.GetTabs().getTabbedButtonBar().getOrientation(), juce::TabbedButtonBar::TabsAtLeft);
    EXPECT_EQ(w.GetTabs().getTabBarDepth(), 40);
    EXPECT_EQ(C().mCurrentTab, 0);
    EXPECT_TRUE(w.GetToolbar().GetRefreshButton().isVisible());
    EXPECT_EQ(w.GetToolbar().GetRefreshButton().getButtonText(), "Validate/Refresh");
    // The validation page is built for the display, whatever the window's size.
    auto* validation = w.GetTabs().getTabContentComponent(0);
    ASSERT_NE(dynamic_cast<TabPresetValidator*>(validation), nullptr);

    // In each row the three bands add up to the height, so no pixel is lost to rounding. The
    // figures fit a top of a 32nd and a bottom of a 24th of the height, both rounded down: 700
    // gives 21 and 29 and leaves 650. At 20 both come to 0 and the pages take everything.
    const struct
    {
        int height, top, middle, bottom;
    } bands[] = {{700, 21, 650, 29}, {20, 0, 20, 0}, {960, 30, 890, 40}};
    for (const auto& b : bands)
    {
        // The content is resized rather than the window, so a title bar or border cannot take part
        // of the height under test.
        w.GetContent().setSize(900, b.height);
        EXPECT_EQ(w.GetToolbar().getBounds(), juce::Rectangle<int>(0, 0, 900, b.top)) << b.height;
        EXPECT_EQ(w.GetTabs().getBounds(), juce::Rectangle<int>(0, b.top, 900, b.middle)) << b.height;
        EXPECT_EQ(w.GetBottomBar().getBounds(), juce::Rectangle<int>(0, b.height - b.bottom, 900, b.bottom)) << b.height;
    }
    // The walk starts from page 0 and comes back to it last, so each step is a real change and the
    // button is seen both to hide and to return.
    const struct
    {
        int index;
        int32_t tab;
        bool refresh;
    } pages[] = {{1, 1, false}, {2, 2, false}, {0, 0, true}};
    for (const auto& p : pages)
    {
        w.GetTabs().setCurrentTabIndex(p.index);
        EXPECT_EQ(C().mCurrentTab, p.tab);
        EXPECT_EQ(w.GetToolbar().GetRefreshButton().isVisible(), p.refresh) << p.index;
    }
    // The refresh button validates only on the validation page.
    w.GetTabs().setCurrentTabIndex(2);
    // Calling the listener directly works although the button is hidden here, so this tests the
    // check on the page and not the visibility.
    w.GetToolbar().buttonClicked(&w.GetToolbar().GetRefreshButton());
    EXPECT_TRUE(Idle());
    // The close button does nothing until the opener installed its callback.
    w.closeButtonPressed();
    bool closed = false;
    w.mOnClose = [&] { closed = true; };
    w.closeButtonPressed();
    EXPECT_TRUE(closed);
    // The window is centred: (1920 - 720) / 2 = 600 pixels on the left, and the 135 spare rows
    // split into 68 above and 67 below.
    EXPECT_EQ(SoundDesignerWindowBounds(1920, 1080), juce::Rectangle<int>(600, 68, 720, 945));
}

TEST_F(SoundDesignWindowTest, InValidatorModeTheValidationPageIsAlone)
{
    // Set before Open(), because the tabs are built there.
    manager.validator = true;
    auto& w = Open();
    EXPECT_EQ(w.GetTabs().getTabNames(), juce::StringArray({"Validation"}));
}

// Sets the controller's state by hand, with no task behind it, so each state stays until the test
// changes it.
TEST_F(SoundDesignWindowTest, TheStatusBarDrawsProgressMessagesAndHelp)
{
    auto& w = Open();
    BottomInfoBar& bar = w.GetBottomBar();
    bar.setSize(400, 30);
    EXPECT_EQ(bar.GetLabel().getText(), "Please select a Pack and press Validate");
    EXPECT_FALSE(bar.isTimerRunning());
    const juce::Colour progress(0xFF03bcfa);
    C().mTaskState = eTask_Running;
    // A full bar is 300 of the 400 pixels, so 0.5 fills 150. Values outside 0 to 1 are clamped:
    // 1.2 draws like 1.0, and -0.3 draws nothing.
    for (const auto& [value, width] : std::vector<std::pair<double, int>>{{0.5, 150}, {1.2, 300}, {-0.3, 0}})
    {
        C().mProgress = value;
        EXPECT_EQ(FilledWidth(Corvane::Test::RenderComponent(bar), 1, progress), width) << value;
    }
    // The cancel button asks only a running task to stop.
    bar.buttonClicked(&bar.GetCancelButton());
    EXPECT_EQ(C().mTaskState.load(), eTask_CancelRequested);
    C().mTaskState = eTask_Finished;
    // A finished task has nothing left to cancel, so the press must not turn its state back into a
    // request.
    bar.buttonClicked(&bar.GetCancelButton());
    EXPECT_EQ(C().mTaskState.load(), eTask_Finished);
    C().mTaskState = eTask_Idle;

    bar.ShowMessage(eMessage_Error, "Broken");
    // 7 is not a message type the bar knows, so neither the text nor the colour of the error
    // before it may change.
    bar.ShowMessage(7, "Ignored");
    EXPECT_EQ(bar.GetLabel().getText(), "Broken");
    EXPECT_EQ(bar.GetStatusColour(), juce::Colour(0xFFFF0000));
    // Help covers the message only for a while. The bar has to keep the message and its colour
    // underneath, because HideHelp() puts both back.
    bar.ShowHelp("[HELP] Something");
    EXPECT_EQ(bar.GetLabel().getText(), "[HELP] Something");
    EXPECT_EQ(bar.GetStatusColour(), juce::Colour(0xFFDAA520));
    bar.HideHelp();
    EXPECT_EQ(bar.GetLabel().getText(), "Broken");
    EXPECT_EQ(bar.GetStatusColour(), juce::Colour(0xFFFF0000));

    // A message shown through the controller fades to black once idle, then the timer stops.
    C().SetMessage("Done", eMessage_Success);
    // Starts the bar's timer, which draws the fade and stops itself. The wait below would also end
    // at once if the timer had never started, so the fade of 1.0 checked after it is what proves
    // that it ran.
    C().ShowProgress();
    ASSERT_TRUE(UiSession::RunUntil([&] { return !bar.isTimerRunning(); }, 10s));
    EXPECT_EQ(bar.GetLabel().getText(), "Done");
    EXPECT_EQ(bar.GetFade(), 1.0f);
    EXPECT_FALSE(bar.GetCancelButton().isVisible());
    // At a fade of 1.0 nothing of the message colour is left in the background.
    EXPECT_EQ(Corvane::Test::RenderComponent(bar).getPixelAt(2, 2), juce::Colour(0xFF000000));
}

// Covers the order and ids of the entries, then what choosing one sets in the controller, and last
// that a choice on the validation page starts a validation.
TEST_F(SoundDesignWindowTest, ThePackSelectorListsPacksByBytesAndChoosingOneValidates)
{
    for (const char* pack : {"alpha", "Zeta"})
    {
        PresetData preset = CleanPreset(std::string("Pad ") + pack);
        preset.mId.mBank = pack;
        WritePreset(preset);
    }
    WritePreset(CleanPreset("Dark_Pad"));
    auto& w = Open();
    auto& selector = w.GetToolbar().GetPackSelector();
    // Filled by hand, so the list can be read without opening the box.
    selector.FillItems();
    std::vector<std::pair<std::string, int>> items;
    for (int i = 0; i < selector.getNumItems(); ++i)
        items.emplace_back(selector.getItemText(i).toStdString(), selector.getItemId(i));
    // In byte order capitals come before small letters, so "Zeta" stands before "alpha". Ids count
    // from 1, and the two fixed entries follow the packs: with three packs they get 4 and 5, so
    // their ids shift with the number of packs.
    EXPECT_EQ(items, (std::vector<std::pair<std::string, int>>{
                         {"Deep Space", 1}, {"Zeta", 2}, {"alpha", 3}, {"Full Result List", 4}, {"From Selection", 5}}));
    // "From Selection" selects the result list's rows, named as the full list.
    w.GetTabs().setCurrentTabIndex(1);
    // The synchronous notification runs the selector's listener before the call returns, so the
    // next lines can read the controller without running the message loop.
    selector.setSelectedId(5, juce::sendNotificationSync);
    EXPECT_EQ(C().mPackName, "Full Result List");
    EXPECT_TRUE(C().mUseResultList);
    EXPECT_TRUE(C().mUseSelectionOnly);
    EXPECT_TRUE(Idle());   // no validation away from the validation page
    w.GetTabs().setCurrentTabIndex(0);
    selector.setSelectedId(1, juce::sendNotificationSync);
    EXPECT_FALSE(C().mUseResultList);
    // Idle alone is also true before a task has begun, so the wait asks for the finding as well.
    // Finding 4 is the one for an underscore in the name, and "Dark_Pad" is the only such preset
    // in the pack.
    ASSERT_TRUE(UiSession::RunUntil([&] { return Idle() && C().mErrors.Count(4) == 1; }, 20s));
    // A cast to a reference throws if the page is of another type, so the test stops here and does
    // not go on with a null pointer.
    auto& page = dynamic_cast<TabPresetValidator&>(*w.GetTabs().getTabContentComponent(0));
    ASSERT_EQ(page.GetErrors().mGroups.size(), 1u);
    EXPECT_TRUE(page.GetErrorsFrame().isVisible());
}

// Four presets with the same finding make one group. The test folds it, then spoils one finding by
// hand to see that Fix All still handles those after it.
TEST_F(SoundDesignWindowTest, GroupsFoldSelectAloneAndFixAllGoesOnAfterAFailure)
{
    for (const char* name : {"A_Pad", "B_Pad", "C_Pad", "D_Pad"})
        WritePreset(CleanPreset(name));
    auto& w = Open();
    Validate();
    auto& page = dynamic_cast<TabPresetValidator&>(*w.GetTabs().getTabContentComponent(0));
    ASSERT_EQ(page.GetErrors().mGroups.size(), 1u);
    GroupPresetToValidate& group = *page.GetErrors().mGroups[0];
    EXPECT_EQ(group.GetTitle().getText(), "[Preset] name should not contain _ (4) ");
    // Four rows of 25, a title of 20 and a margin of 5 make 125. Folded, only the title's 20
    // remain.
    EXPECT_EQ(group.getHeight(), 4 * 25 + 20 + 5);
    EXPECT_TRUE(group.GetFixAllButton().isVisible());
    group.buttonClicked(&group.GetFoldButton());
    EXPECT_EQ(group.getHeight(), 20);
    group.buttonClicked(&group.GetFoldButton());
    EXPECT_EQ(group.getHeight(), 4 * 25 + 20 + 5);

    // The second finding cannot be saved (its pack would leave its folder): the others are fixed.
    auto findings = C().mErrors.mFindings.at(4);
    // This is a copy: the edit below reaches the page only once it is put back into the controller
    // and the page is filled again.
    ASSERT_EQ(findings.size(), 4u);
    page.GetErrors().Clear();
    // The second finding is B_Pad, so one preset comes before the failure and two come after it. A
    // loop that stopped at the failure would leave C_Pad and D_Pad with their old names.
    std::next(findings.begin())->preset.mId.mBank = "../Deep Space";
    C().mErrors.mFindings[4] = findings;
    page.FillContainerComponent(page.GetErrors(), C().mErrors);
    page.GetErrors().mGroups[0]->buttonClicked(&page.GetErrors().mGroups[0]->GetFixAllButton());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Idle(); }, 20s));
    // A partial failure is a warning, not an error, since the other presets were fixed.
    EXPECT_EQ(C().GetMessage(), std::make_pair(std::string("Some Fixes failed"), int32_t(eMessage_Warning)));
    const fs::path bank = fs::path(Root()) / "Lumo V" / "Factory" / "Deep Space";
    // Three presets have the space in their names, while B_Pad keeps its old one: the failed fix
    // must not lose the file.
    for (const char* name : {"A Pad", "C Pad", "D Pad", "B_Pad"})
        EXPECT_TRUE(fs::exists(bank / name)) << name;
    // The old name is gone, so the fix moved the preset and did not leave a copy.
    EXPECT_FALSE(fs::exists(bank / "A_Pad"));
    // The page was rebuilt from what is left.
    ASSERT_EQ(page.GetErrors().mGroups.size(), 1u);
    // Only the failed preset is left, so the group of four rows shrinks to one.
    EXPECT_EQ(page.GetErrors().mGroups[0]->getNumRows(), 1);
}

// Compares the report's text first, then the file that the export button writes.
TEST_F(SoundDesignWindowTest, TheValidationReportListsEveryFinding)
{
    PresetData preset = CleanPreset("Dark_Pad");
    preset.mId.mComment = "Warm, and slow.";
    preset.mId.mCharacteristics = {{"Moods", {"Dark", "Calm"}}, {"Styles", {"Warm"}}};
    WritePreset(preset);
    auto& w = Open();
    Validate();
    // The date is passed in, so the expected text does not depend on the clock.
    const std::string report = BuildValidationReport(C(), "Tue Dec 15 17:35:11 2026");
    // The comment loses its comma, "Warm, and slow." becoming "Warm and slow.", because a comma
    // would start a new column. The expected start ends at the error message; the styles are
    // checked apart.
    const std::string start = "Validation of bank Deep Space on Tue Dec 15 17:35:11 2026\n\n"
                              "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles\n"
                              "Dark_Pad,Maya Orlov,Deep Space,Lumo V,Pad,Warm and slow.,[Preset] name should not contain _";
    EXPECT_EQ(report.substr(0, start.size()), start) << report;
    // The values of both categories run on in one list without the category names: Dark and Calm
    // from Moods, then Warm from Styles.
    EXPECT_NE(report.find(", Dark, Calm, Warm\n"), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.size() - 2), "\n\n");
    // The button asks for the file, refused while a task runs.
    auto& page = dynamic_cast<TabPresetValidator&>(*w.GetTabs().getTabContentComponent(0));
    const std::string path = folder.File("report.csv");
    // Stands in for the file dialog and answers at once with the path, so the export is complete
    // when the button's handler returns and the file can be read straight away.
    SetFileQuestionAnswerer([&](const FileQuestion& question, FileAnswer answer) {
        EXPECT_EQ(question.title, "Export validation results");
        answer(path);
    });
    C().mTaskState = eTask_Running;
    page.buttonClicked(&page.GetExportButton());
    EXPECT_EQ(C().GetMessage().first, "A task is running. Wait or cancel it");
    // With the answerer in place a question would have led to a file, so its absence shows that
    // the running task was noticed before the export.
    EXPECT_FALSE(fs::exists(path));
    C().mTaskState = eTask_Idle;
    page.buttonClicked(&page.GetExportButton());
    // The answerer refers to this test's local path, so it is taken away before that goes out of
    // scope.
    SetFileQuestionAnswerer(nullptr);
    EXPECT_NE(ReadFile(path).find("Dark_Pad,Maya Orlov"), std::string::npos);
}

// Checks the places of the controls for one page size, then the parameter row's caption and value,
// and last the flags that the Check button sets.
TEST_F(SoundDesignWindowTest, TheUtilitiesPageLaysOutItsRowsAndChecksItsInputs)
{
    WritePreset(CleanPreset("Pad A"));
    auto& w = Open();
    auto& utilities = dynamic_cast<TabUtils&>(*w.GetTabs().getTabContentComponent(1));
    utilities.setBounds(0, 0, 1000, 640);   // R = 20
    // Each control here is one R high, and the rows start at 0, 2, 4, 10, 13.2 and 19.2 times R.
    // The macro buttons are 50 wide and stand side by side from 250, so number 4 starts at 250 + 4
    // * 50 = 450.
    const struct
    {
        juce::Component* control;
        juce::Rectangle<int> bounds;
    } places[] = {
        {&utilities.GetAffixEditor(), {200, 0, 300, 20}},       {&utilities.GetAffixPositionBox(), {500, 0, 200, 20}},
        {&utilities.GetAffixActionBox(), {700, 0, 200, 20}},    {&utilities.GetAffixButton(), {900, 0, 100, 20}},
        {&utilities.GetFormatNameButton(), {500, 40, 100, 20}}, {&utilities.GetInstrumentBox(), {500, 80, 400, 20}},
        {&utilities.GetRenameMacroButtons()[0], {250, 200, 50, 20}}, {&utilities.GetRenameMacroButtons()[4], {450, 200, 50, 20}},
        {&utilities.GetReformatAllButton(), {550, 200, 150, 20}}, {&utilities.GetCheckButton(), {0, 264, 100, 20}},
        {&utilities.GetParameterButton(), {700, 264, 100, 20}}, {&utilities.GetDesignersBox(), {200, 384, 200, 20}},
    };
    for (const auto& p : places)
        EXPECT_EQ(p.control->getBounds(), p.bounds) << p.control->getName();
    EXPECT_EQ(utilities.GetInstrumentBox().getText(), "");

    // The operator decides the caption and what the value field takes.
    utilities.GetOperatorBox().setSelectedId(7, juce::sendNotificationSync);
    // Operator 7 writes a value and operator 2 reads, and the caption follows the choice at once.
    EXPECT_EQ(utilities.GetParameterButton().getButtonText(), "SET");
    utilities.GetOperatorBox().setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(utilities.GetParameterButton().getButtonText(), "GET");
    // "1.2.3" has only digits and dots but is not a number, so the button has to check the whole
    // text. No task may start with it.
    utilities.GetValueEditor().setText("1.2.3", false);
    utilities.buttonClicked(&utilities.GetParameterButton());
    EXPECT_EQ(C().GetMessage(), std::make_pair(std::string("Wrong value"), int32_t(eMessage_Error)));
    EXPECT_TRUE(Idle());

    // One instrument throughout the selection.
    EXPECT_FALSE(C().mAllPresetsShareInstrument);
    // Check answers within the press, without a task to wait for. With a single preset the
    // instrument is trivially the same.
    utilities.buttonClicked(&utilities.GetCheckButton());
    EXPECT_TRUE(C().mAllPresetsShareInstrument);
    EXPECT_FALSE(C().mAllPresetsAreMultis);
    EXPECT_EQ(C().GetMessage().first, "All presets shared the same instrument");
}

// Drives the field with real pointer and key events from the X server, so it has to wait for
// showing, focus and popup before each next step.
TEST_F(SoundDesignWindowTest, TheParameterFieldOffersTheNamesThatHoldTheTypedText)
{
    for (int i = 1; i <= 20; ++i)
        manager.paramNames.push_back("Cutoff " + std::to_string(i));
    auto& w = Open();
    w.GetTabs().setCurrentTabIndex(1);
    auto& utilities = dynamic_cast<TabUtils&>(*w.GetTabs().getTabContentComponent(1));
    TypeaheadEditor& field = utilities.GetParameterEditor();
    ASSERT_TRUE(UiSession::RunUntil([&] { return field.isShowing(); }, 10s));
    // The position is read again for each click. The pause after the move lets the toolkit see
    // where the pointer is before the button goes down.
    const auto click = [&] {
        const juce::Point<int> at = field.getScreenBounds().getCentre();
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
        UiSession::RunFor(100ms);
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
        UiSession::RunFor(100ms);
    };
    // Before "Check" the field only hints at it.
    click();
    EXPECT_EQ(C().GetMessage(), std::make_pair(std::string("Press Check ! The instrument must be the same for all presets"),
                                               int32_t(eMessage_Error)));
    EXPECT_EQ(field.GetPopup(), nullptr);

    // Set by hand in place of pressing Check, which is covered by the test of the page's inputs.
    C().mAllPresetsShareInstrument = true;
    click();
    ASSERT_NE(field.GetPopup(), nullptr);
    EXPECT_EQ(field.GetPopup()->mItems.size(), 20u);
    // The popup grows with its rows only up to 15; the other five of the 20 are reached by
    // scrolling.
    EXPECT_EQ(field.GetPopup()->getHeight(), field.GetPopup()->mListBox.getRowHeight() * 15);
    // The keys go to whatever has the focus, so typing sooner could lose the first letters.
    ASSERT_TRUE(UiSession::RunUntil([&] { return field.GetTextEditor().hasKeyboardFocus(true); }, 5s));
    ASSERT_TRUE(Corvane::Test::XdoTool({"type", "--delay", "20", "CUTOFF 1"}));
    // The match ignores case and finds the text anywhere in a name: "CUTOFF 1" fits "Cutoff 1" and
    // "Cutoff 10" to "Cutoff 19", which makes 11.
    ASSERT_TRUE(UiSession::RunUntil([&] { return field.GetPopup() != nullptr && field.GetPopup()->mItems.size() == 11u; }, 10s));
    EXPECT_EQ(field.GetPopup()->mItems.front(), "Cutoff 1");
    EXPECT_EQ(field.GetPopup()->mItems.back(), "Cutoff 19");
    // Down moves into the list; return takes the first row and the popup goes.
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Down"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return field.GetPopup()->mListBox.getSelectedRow() == 0; }, 5s));
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return field.GetPopup() == nullptr; }, 5s));
    EXPECT_EQ(field.GetTextEditor().getText(), "Cutoff 1");
    // A click on a suggestion takes it (the window may first need a click to have the X focus back).
    field.GetTextEditor().setText("", false);
    // Goes on until the popup is open and the field has the focus, with at most three clicks. The
    // result of the wait inside is not used, since the loop's condition looks at both again.
    for (int attempt = 0; attempt < 3 && (field.GetPopup() == nullptr || !field.GetTextEditor().hasKeyboardFocus(true));
         ++attempt)
    {
        click();
        UiSession::RunUntil([&] { return field.GetTextEditor().hasKeyboardFocus(true); }, 2s);
    }
    ASSERT_NE(field.GetPopup(), nullptr);
    auto& list = field.GetPopup()->mListBox;
    // The row's place is relative to the list, so the list's screen position is added for the
    // pointer. The text is empty and the list unfiltered, so row 1 is "Cutoff 2".
    const juce::Point<int> second = list.getRowPosition(1, false).getCentre() + list.getScreenPosition();
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(second.x), std::to_string(second.y)}));
    UiSession::RunFor(100ms);
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return field.GetPopup() == nullptr; }, 5s));
    EXPECT_EQ(field.GetTextEditor().getText(), "Cutoff 2");
    // Text that matches nothing keeps the popup closed.
    field.GetTextEditor().setText("zzz", true);
    EXPECT_EQ(field.GetPopup(), nullptr);
}

TEST_F(SoundDesignWindowTest, AfterAUtilitiesTaskTheInstrumentLoadsTheSelectionsFirstPreset)
{
    WritePreset(CleanPreset("Pad A"));
    WritePreset(CleanPreset("Pad B"));
    auto& w = Open();
    w.GetTabs().setCurrentTabIndex(1);
    auto& utilities = dynamic_cast<TabUtils&>(*w.GetTabs().getTabContentComponent(1));
    const std::vector<PresetDataId> presets = C().GetPresets();
    ASSERT_EQ(presets.size(), 2u);
    // The path is taken before any task runs, to compare with what the manager is later asked to
    // load.
    const std::string first = Browser().GetPresetPath(presets.front(), true);
    // Runs one task to its end and then gives the pages their tick. Without that last pause, the
    // checks that nothing was loaded would pass before a load could happen.
    const auto renameAll = [&] {
        utilities.buttonClicked(&utilities.GetRenameMacroButtons()[0]);
        ASSERT_TRUE(UiSession::RunUntil([&] { return Idle() && C().GetMessage().first == "Rename Macros Done"; }, 20s));
        // The status bar's next tick tells the pages.
        UiSession::RunFor(100ms);
    };
    // Before the same-instrument check nothing is loaded.
    renameAll();
    EXPECT_TRUE(manager.loadedPaths.empty());
    utilities.buttonClicked(&utilities.GetCheckButton());
    ASSERT_TRUE(C().mAllPresetsShareInstrument);
    renameAll();
    ASSERT_TRUE(UiSession::RunUntil([&] { return !manager.loadedPaths.empty(); }, 10s));
    EXPECT_EQ(manager.loadedPaths, std::vector<std::string>{first});
    // Already the instrument's preset: not loaded again.
    PresetData current;
    current.mId = presets.front();
    // The instrument now reports the same preset and path as the selection's first, so the next
    // task must leave the count of loads at one.
    manager.SetCurrentPreset(current, first, 0);
    renameAll();
    EXPECT_EQ(manager.loadedPaths.size(), 1u);
}

// Draws the parts on one strip and compares it with a stored picture; the triangle's height is
// checked by pixels as well. It has no fixture, so it starts the display itself.
TEST(SoundDesignLookAndFeel, ScrollbarsButtonsAndFoldTriangles)
{
    UiSession::StartWithDisplay(1600, 1000);
    SDLookAndFeel lookAndFeel;
    // An opaque background gives the parts a known colour behind them, so the picture does not
    // depend on what an empty image holds.
    struct Strip : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF27272d)); }
    } strip;
    strip.setSize(330, 90);
    juce::ScrollBar vertical(true), horizontal(false), empty(true);
    for (juce::ScrollBar* bar : {&vertical, &horizontal, &empty})
    {
        bar->setLookAndFeel(&lookAndFeel);
        // With auto-hide on, a bar whose range covers everything would hide itself, and the third
        // bar could not be drawn.
        bar->setAutoHide(false);
        bar->setRangeLimits(0.0, 100.0);
        // The second number is a size, not an end: the thumb covers 20 to 50 of 100. The third bar
        // is then set to the full 0 to 100, the case with nothing to scroll.
        bar->setCurrentRange(20.0, 30.0);
        strip.addAndMakeVisible(bar);
    }
    empty.setCurrentRange(0.0, 100.0);
    vertical.setBounds(5, 5, 10, 80);
    horizontal.setBounds(25, 5, 80, 16);
    empty.setBounds(110, 5, 16, 80);
    juce::ToggleButton off, on;
    on.setToggleState(true, juce::dontSendNotification);
    juce::TextButton square("Fix"), left("L"), right("R"), disabled("Off");
    // The two buttons touch at x 230 and are marked as joined there, so the picture shows how the
    // shared edge is drawn.
    left.setConnectedEdges(juce::Button::ConnectedOnRight);
    right.setConnectedEdges(juce::Button::ConnectedOnLeft);
    disabled.setEnabled(false);
    for (juce::Button* button : std::initializer_list<juce::Button*>{&off, &on, &square, &left, &right, &disabled})
    {
        button->setLookAndFeel(&lookAndFeel);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
        strip.addAndMakeVisible(button);
    }
    off.setBounds(140, 5, 20, 30);
    on.setBounds(170, 5, 20, 30);
    square.setBounds(140, 50, 40, 20);
    left.setBounds(190, 50, 40, 20);
    right.setBounds(230, 50, 40, 20);
    disabled.setBounds(280, 50, 40, 20);
    const juce::Image picture = Corvane::Test::RenderComponent(strip);
    // The fold triangle hangs 20 wide and about 17 high from the top, whatever the button's height.
    const juce::Image offPicture = Corvane::Test::RenderComponent(off);
    // The button is 30 high, but down its middle the white ends between rows 14 and 19, so the
    // triangle is not stretched to the button.
    EXPECT_EQ(offPicture.getPixelAt(10, 14), juce::Colour(0xFFFFFFFF));
    EXPECT_NE(offPicture.getPixelAt(10, 19), juce::Colour(0xFFFFFFFF));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(picture, "sounddesign", "look-and-feel"));
    // No component may keep pointing to the look-and-feel, which is local to this test.
    for (juce::Component* child : strip.getChildren())
        child->setLookAndFeel(nullptr);
}
