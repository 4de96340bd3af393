// The debug window over the product's editor: Shift+D opens and closes it in debug mode, its
// controller listens to every named component of the panel; an Alt-click selects a knob (its
// bounds and its parameter show, the knob does not turn), a second one clears the selection; an
// Alt-click on a switch selects it without switching it; bounds typed with Return move the knob;
// the log level panel sets a category's level.

#include "DebugToolsFixture.h"

#include "basictools/Log.h"
#include "tests/common/LogCapture.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/debug/LogLevelEditor.h"
#include "jucecorvanelib/src/debug/SmartComponentMover.h"
#include "jucecorvanelib/src/debug/SmartComponentParamEditor.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"
#include "vodizivudo/src/GUI/VuvorBaseView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace DebugToolsTest;
using Corvane::JuceCorvaneLib::Button;

namespace
{

// A label of the panel: a click there does nothing but give the editor the keyboard.
constexpr const char* kQuietSpot = "Master Title";

// With a controller, each component must be flagged as inspected and have that controller among
// its listeners. With null the expectation turns round and no component may be flagged. Null
// entries of the table are skipped, and the const_casts only serve the lookups, which change
// nothing.
bool EveryComponentInspected(const Corvane::JuceCorvaneLib::UIBuilder& inBuilder, const DebugController* inController)
{
    for (const auto& [name, component] : const_cast<Corvane::JuceCorvaneLib::UIBuilder&>(inBuilder).GetShared().mSharedComponents)
    {
        if (component == nullptr)
            continue;
        // Without a controller this is false for each component, so the null case rests on the
        // flag alone.
        const bool listens = inController != nullptr && component->GetListeners().count(
                                                            const_cast<DebugController*>(inController)) != 0;
        if (component->mDebugInspected != (inController != nullptr) || listens != (inController != nullptr))
            return false;
    }
    return true;
}

} // namespace

// Runs three phases on one editor: open, close, and the same key once the marker that SetUp wrote
// has been removed. The last phase must come last, because the first two need the marker.
TEST_F(DebugTools, ShiftDOpensAndClosesTheDebugWindowOverTheWholePanelInDebugModeOnly)
{
    Click(*Find(kQuietSpot));
    Type("shift+d");
    ASSERT_TRUE(WaitFor([&] { return Tool() != nullptr && Tool()->isShowing(); })) << "no debug window";
    EXPECT_EQ(Tool()->getName(), "Debug Tool Window");
    EXPECT_EQ(Tool()->getBounds(), juce::Rectangle<int>(100, 100, 500, 680));
    EXPECT_GT(Builder().GetShared().mSharedComponents.size(), 100u);
    EXPECT_TRUE(EveryComponentInspected(Builder(), &Controller()));
    EXPECT_EQ(Controller().mView, dynamic_cast<Corvane::VodizivUdo::VuvorBaseView&>(*mView).GetComponent());
    EXPECT_EQ(Controller().GetWidgetEditorWindow(), nullptr);
    // The buttons' row of a 500 wide window.
    const int w = Controller().getWidth();
    EXPECT_EQ(w, 500);
    // With w = 500 the left edges are 30, 180 and 330. Each button is 140 wide, which leaves gaps
    // of 10 between them and 30 at both ends.
    EXPECT_EQ(Controller().GetRebuildButton().getBounds(), juce::Rectangle<int>(w / 5 - 70, 630, 140, 35));
    EXPECT_EQ(Controller().GetRepaintZonesButton().getBounds(), juce::Rectangle<int>(w / 2 - 70, 630, 140, 35));
    EXPECT_EQ(Controller().GetWidgetEditorButton().getBounds(), juce::Rectangle<int>(4 * w / 5 - 70, 630, 140, 35));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(Tool()->getScreenBounds()), "debugtools", "debug-window-empty"));

    // Clicked again so that the second Shift+D reaches the editor wherever the keyboard went when
    // the debug window opened.
    Click(*Find(kQuietSpot));
    Type("shift+d");
    ASSERT_TRUE(WaitFor([&] { return Tool() == nullptr; })) << "the debug window stayed";
    EXPECT_TRUE(EveryComponentInspected(Builder(), nullptr));

    // Without the marker the key is left to the host.
    std::filesystem::remove(std::filesystem::path(Corvane::Resources::GetInstance()->GetProgramDataFolder()) / "Corvane" /
                            "debugmode.txt");
    Click(*Find(kQuietSpot));
    Type("shift+d");
    // A window that must not appear gives no condition to wait for, so the test allows a fixed
    // time before it looks.
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(500));
    EXPECT_EQ(Tool(), nullptr);
}

// The knob goes through three clicks: a plain one that selects nothing, an Alt-click that selects
// it and a second Alt-click that clears it. Passing true to OpenDebugWindow would bring up the
// widget editor as well.
TEST_F(DebugTools, AltClickSelectsAKnobWithItsBoundsAndParameterAndASecondOneClearsIt)
{
    Builder().OpenDebugWindow(false);
    ASSERT_NE(Tool(), nullptr);
    SmartComponent* knob = Find("Master Volume");
    ASSERT_NE(knob, nullptr);
    const uint32_t id = mProduct.ParamId("MasterVolume");
    // Taken before the first click, so the comparison further down covers the plain click and the
    // Alt-click together.
    const double before = mProduct.mPlugin->GetController()->getParamNormalized(id);

    // A plain click is the knob's own.
    Click(*knob);
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(300));
    EXPECT_EQ(Controller().GetSelection(), nullptr);

    Click(*knob, "alt");
    ASSERT_TRUE(WaitFor([&] { return Controller().GetSelection() == knob; }));
    EXPECT_TRUE(knob->mHighlight);
    EXPECT_TRUE(knob->mDebugSelected);
    // The mover and, below, the parameter editor are held by reference through the second
    // Alt-click, so the same rows that are filled here are later found empty.
    const auto& mover = Controller().GetMover();
    const juce::Rectangle<int> bounds = knob->getBounds();
    EXPECT_EQ(mover.GetAttributeText("title"), "Master Volume");
    EXPECT_EQ(mover.GetAttributeText("x"), std::to_string(bounds.getX()));
    EXPECT_EQ(mover.GetAttributeText("y"), std::to_string(bounds.getY()));
    EXPECT_EQ(mover.GetAttributeText("w"), std::to_string(bounds.getWidth()));
    EXPECT_EQ(mover.GetAttributeText("h"), std::to_string(bounds.getHeight()));
    auto& controlled = dynamic_cast<Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled&>(*knob);
    const auto& params = Controller().GetParamEditor();
    char value[32];
    // The row shows four decimals, so a value of 0.5 is expected as "0.5000". The value comes from
    // the knob's own parameter controller, not from the plug-in's normalized one.
    std::snprintf(value, sizeof(value), "%.4f", double(controlled.GetParameterController(int32_t(id))->GetValue()));
    EXPECT_EQ(params.GetAttributeText("param"), controlled.GetParamName(int32_t(id)));
    // Without this, the comparison above would also pass with both names empty.
    EXPECT_FALSE(params.GetAttributeText("param").empty());
    EXPECT_EQ(params.GetAttributeText("val"), value);
    EXPECT_EQ(params.GetAttributeText("display_name"), controlled.GetParamDisplayName(int32_t(id)));
    EXPECT_DOUBLE_EQ(mProduct.mPlugin->GetController()->getParamNormalized(id), before) << "the knob turned";
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(Tool()->getScreenBounds()), "debugtools", "debug-window-knob"));
    // The picture covers the knob's parent, so whatever the highlight draws around the knob is
    // compared too.
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Settled(knob->getParentComponent()->getScreenBounds()), "debugtools",
                                              "panel-knob-highlighted"));

    Click(*knob, "alt");
    ASSERT_TRUE(WaitFor([&] { return Controller().GetSelection() == nullptr; }));
    EXPECT_FALSE(knob->mHighlight);
    EXPECT_FALSE(knob->mDebugSelected);
    for (const char* row : {"title", "x", "y", "w", "h"})
        EXPECT_EQ(mover.GetAttributeText(row), "") << row;
    EXPECT_EQ(params.GetAttributeText("param"), "");
}

// Moves the selection straight from the knob to the switch, without clearing it in between, and
// then checks that a plain click still works the switch while it is selected.
TEST_F(DebugTools, AltClickSelectsASwitchWithoutSwitchingItAndAnotherSelectionReplacesIt)
{
    Builder().OpenDebugWindow(false);
    auto* keys = dynamic_cast<Button*>(Find("Keyboard Switch"));
    ASSERT_NE(keys, nullptr);
    SmartComponent* knob = Find("Master Volume");
    Click(*knob, "alt");
    ASSERT_TRUE(WaitFor([&] { return Controller().GetSelection() == knob; }));

    Click(*keys, "alt");
    ASSERT_TRUE(WaitFor([&] { return Controller().GetSelection() == keys; }));
    // Read only after the selection has arrived, so the Alt-click has already been handled by
    // then.
    EXPECT_FALSE(keys->GetToggleState());
    EXPECT_FALSE(knob->mHighlight);
    // The mover listens to the selected component only, unlike the controller, which listens to
    // all named ones. The knob must therefore lose this listener when the switch gains it.
    EXPECT_EQ(knob->GetListeners().count(&Controller().GetMover()), 0u);
    EXPECT_EQ(keys->GetListeners().count(&Controller().GetMover()), 1u);
    EXPECT_EQ(Controller().GetParamEditor().GetAttributeText("param"), "") << "the switch is bound to no parameter";

    Click(*keys);
    EXPECT_TRUE(WaitFor([&] { return keys->GetToggleState(); })) << "a plain click switches it";
    EXPECT_EQ(Controller().GetSelection(), keys);
    // Switches the button off again before the test ends. The result of the wait is not checked,
    // so this step cannot fail the test.
    Click(*keys);
    WaitFor([&] { return !keys->GetToggleState(); });
}

// Types into two parts of the debug window in turn: the mover's x row, then the category and level
// rows of the log panel. Each field is selected with Ctrl+A first, so the typed text replaces the
// old content instead of joining it.
TEST_F(DebugTools, BoundsTypedWithReturnMoveTheSelectedKnobAndTheLogPanelSetsALevel)
{
    Builder().OpenDebugWindow(false);
    SmartComponent* knob = Find("Master Volume");
    Click(*knob, "alt");
    ASSERT_TRUE(WaitFor([&] { return Controller().GetSelection() == knob; }));
    const juce::Rectangle<int> before = knob->getBounds();

    Click(Controller().GetMover().FindAttributeEditor("x")->GetTextField());
    Type("ctrl+a");
    // The text goes in with "type" because "key", which Type uses, would read the plus sign as a
    // key combination. The field works out the sum, so x becomes 15.
    ASSERT_TRUE(Corvane::Test::XdoTool({"type", "12+3"}));
    Type("Return");
    ASSERT_TRUE(WaitFor([&] { return knob->getX() == 15; })) << knob->getX();
    EXPECT_EQ(knob->getY(), before.getY());
    EXPECT_EQ(knob->getWidth(), before.getWidth());

    // Logging on for the category, then its level set from the panel.
    const Corvane::Test::LogCapture capture({"debugtools"}, "debug-tools-log", true);
    auto& log = Controller().GetLogLevelEditor();
    // The order matters: level 2 passes after "debug" and must stop passing after "error", so the
    // second case cannot succeed on the setting left by the first.
    const struct
    {
        const char* mLevel;
        // What ShouldLog must answer for level 2. Level 4 has to pass in both cases.
        bool mNoticeLogged;
    } cases[] = {{"debug", true}, {"error", false}};
    for (const auto& c : cases)
    {
        // Both rows are filled by the same steps, and the row's address decides which text is
        // typed. The update button is clicked once both are in place.
        for (auto* row : {&log.GetCategoryRow(), &log.GetLevelRow()})
        {
            Click(row->GetTextField());
            Type("ctrl+a");
            ASSERT_TRUE(Corvane::Test::XdoTool({"type", row == &log.GetCategoryRow() ? "debugtools" : c.mLevel}));
        }
        Click(log.GetUpdateButton());
        EXPECT_TRUE(WaitFor([&] { return CLog::GetInstance()->ShouldLog("debugtools", 2) == c.mNoticeLogged; }))
            << c.mLevel;
        EXPECT_TRUE(CLog::GetInstance()->ShouldLog("debugtools", 4)) << c.mLevel;
    }
}

// A rebuild deletes the panel's components, so pointers from before it are not used again: the
// knob and the controller are looked up anew afterwards.
TEST_F(DebugTools, RebuildBuildsThePanelAgainAndReopensTheWindowWhereItWasAndRepaintZonesToggle)
{
    Builder().OpenDebugWindow(false);
    // Moved away from 100, 100, where Shift+D opens it, so that equal bounds after the rebuild
    // show a kept place and not the default one.
    Tool()->setTopLeftPosition(150, 120);
    const juce::Rectangle<int> bounds = Tool()->getBounds();
    // A SafePointer turns null when its component is deleted. That proves the old knob is gone,
    // which comparing addresses would not, since a new knob could be given the same one.
    juce::Component::SafePointer<SmartComponent> before(Find("Master Volume"));
    Click(*before, "alt");
    ASSERT_TRUE(WaitFor([&] { return Controller().GetSelection() == before.getComponent(); }));

    auto* top = dynamic_cast<Corvane::VodizivUdo::VuvorBaseView&>(*mView).GetComponent()->GetViewComponent();
    ASSERT_NE(top, nullptr);
    Click(Controller().GetRepaintZonesButton());
    ASSERT_TRUE(WaitFor([&] { return top->GetShowRepaintZones(); }));
    Click(Controller().GetRepaintZonesButton());
    ASSERT_TRUE(WaitFor([&] { return !top->GetShowRepaintZones(); }));

    Click(Controller().GetRebuildButton());
    // All three are needed: the old knob deleted, a debug window open again and a new knob in the
    // table. The checks below use the last two.
    ASSERT_TRUE(WaitFor([&] { return before.getComponent() == nullptr && Tool() != nullptr && Find("Master Volume") != nullptr; }))
        << "the panel was not built again";
    EXPECT_EQ(Tool()->getBounds(), bounds);
    EXPECT_EQ(Controller().GetSelection(), nullptr);
    EXPECT_TRUE(EveryComponentInspected(Builder(), &Controller()));
    Click(*Find("Master Volume"), "alt");
    EXPECT_TRUE(WaitFor([&] { return Controller().GetSelection() == Find("Master Volume"); }));
}

// Drags the knob with the pointer, then steps it with the keys, and each part starts from where
// the one before left the knob. Both must stay inside the parent's area.
TEST_F(DebugTools, AShiftDragMovesTheSelectedKnobInsideItsCellWithoutTurningItAndTheArrowKeysStepIt)
{
    Builder().OpenDebugWindow(false);
    SmartComponent* knob = Find("Master Volume");
    Click(*knob, "alt");
    ASSERT_TRUE(WaitFor([&] { return Controller().GetSelection() == knob; }));
    const uint32_t id = mProduct.ParamId("MasterVolume");
    const double value = mProduct.mPlugin->GetController()->getParamNormalized(id);
    const juce::Rectangle<int> cell = knob->getParentComponent()->getLocalBounds();
    const juce::Point<int> from = knob->getScreenBounds().getCentre();

    // 30 right and 10 down, stopped at the cell's right edge.
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(from.x), std::to_string(from.y)}));
    // Shift goes down before the button and comes up after it, so the press, the moves and the
    // release all belong to a Shift-drag.
    ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", "shift"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    // Five moves of 6 and 2 pixels make up the distance, so the drag arrives as a series of moves
    // and not as one jump.
    for (int step = 1; step <= 5; ++step)
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(from.x + 6 * step), std::to_string(from.y + 2 * step)}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", "shift"}));
    // The largest x that keeps the whole knob inside its cell. The y of 10 expected below is the
    // full way down, from a start at 0.
    const int right = cell.getWidth() - knob->getWidth();
    ASSERT_TRUE(WaitFor([&] { return knob->getX() == right && knob->getY() == 10; })) << knob->getBounds().toString();
    EXPECT_EQ(Controller().GetMover().GetAttributeText("x"), std::to_string(right));
    EXPECT_DOUBLE_EQ(mProduct.mPlugin->GetController()->getParamNormalized(id), value) << "the knob turned";

    // The mover has the keyboard since the Shift-press.
    Type("Right");
    Type("Left");
    Type("Up");
    // At the right edge, Right changes nothing, Left then gives right - 1, and Up takes y from 10
    // to 9. If Right had gone past the edge, Left would only have brought x back to right.
    ASSERT_TRUE(WaitFor([&] { return knob->getX() == right - 1 && knob->getY() == 9; })) << knob->getBounds().toString();
    // Its cell keeps the new place at its next layout.
    knob->getParentComponent()->resized();
    EXPECT_EQ(knob->getPosition(), juce::Point<int>(right - 1, 9));
}
