// The undo history on the product's panel as the bundle ships it, with the X server's pointer:
// two knob turns, then Undo and Redo in the bar and a row of the History list give back the values
// the host reads, the buttons enabled and their tooltips naming the step they would take.

#include "BoundElements.h"
#include "PanelInProcess.h"

#include "jucecorvanelib/src/widgets/UndoSystemDisplay.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplayList.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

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
    EXPECT_EQ(undo.GetTransactionName(2).rfind("Portamento", 0), 0u) << undo.GetTransactionName(2);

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
