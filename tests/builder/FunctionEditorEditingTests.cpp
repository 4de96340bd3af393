// Editing the function editor's function as a whole and by selection: doubling, mirroring and
// shifting as tables; with the private X server's pointer, the rubber band and Ctrl clicks that
// select, the delete key, the moves of a selection, the background and point menus, the sustain
// and loop pins of the loopable envelope mode; each gesture one undo step; slots and pictures.
#include "jucecorvanelib/src/UIBuilder/MiniFileBrowser.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/builder/FunctionEditorFixture.h"
#include "tests/product/PanelMenus.h"
#include "tests/uitest/Pictures.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::FunctionEditorWidget;
using Corvane::Test::UiSession;
using namespace Corvane::Test::FunctionBlocks;
using namespace std::chrono_literals;

namespace
{
using Points = std::vector<FunctionPoint>;

// Takes the points as they come, without sorting or checking them, so a table row must list its
// points in the order the edit expects. The function is cyclic unless told otherwise, and the edit
// tables below rely on that default.
FunctionPoints Function(const Points& inPoints, bool inCyclic = true)
{
    FunctionPoints function;
    function.mPoints = inPoints;
    function.mCyclic = inCyclic;
    return function;
}

// The size check comes first and is fatal, because the loop indexes both vectors by the expected
// size. It ends only this helper: the calling test goes on with its next case, which is why each
// message carries the case's name. Tension gets a wider tolerance than the coordinates.
void ExpectPoints(const Points& inActual, const Points& inExpected, const std::string& inCase)
{
    ASSERT_EQ(inActual.size(), inExpected.size()) << inCase;
    for (size_t i = 0; i < inExpected.size(); ++i)
    {
        EXPECT_NEAR(inActual[i].mX, inExpected[i].mX, 1e-6f) << inCase << " point " << i;
        EXPECT_NEAR(inActual[i].mY, inExpected[i].mY, 1e-6f) << inCase << " point " << i;
        EXPECT_NEAR(inActual[i].mTension, inExpected[i].mTension, 1e-3f) << inCase << " point " << i;
    }
}

// Counts the steps that were opened, by the prefix "undo begin"; rfind with position 0 can match
// only at the very start of an entry. Whether they were closed as well is left to Balanced, so the
// tests that expect a step ask both.
size_t UndoSteps(const std::vector<std::string>& inJournal)
{
    return size_t(std::count_if(inJournal.begin(), inJournal.end(),
                                [](const std::string& inEntry) { return inEntry.rfind("undo begin", 0) == 0; }));
}

// Every gesture that a step opens is closed by it.
bool Balanced(const std::vector<std::string>& inJournal)
{
    // Runs up on "begin " and down on "end ". The entries of the undo step itself start with "undo
    // " and match neither prefix, so they don't disturb the sum.
    int open = 0;
    for (const std::string& entry : inJournal)
        open += entry.rfind("begin ", 0) == 0 ? 1 : entry.rfind("end ", 0) == 0 ? -1 : 0;
    // An empty journal passes. Otherwise the last entry has to be exactly "undo end", so a gesture
    // still being written after the undo step was closed fails here even if its own begin and end
    // match.
    return open == 0 && (inJournal.empty() || inJournal.back() == "undo end");
}
} // namespace

// Runs the edits on plain FunctionPoints values, with no widget and no X server. Each table row
// holds a function before the edit, the edit, and the points expected after it.
TEST(FunctionPointsEdits, DoublingMirroringAndShiftingTheWholeFunction)
{
    const Points two = {{0.2f, 0.3f, 100.0f}, {0.6f, 0.8f, -50.0f}};
    // Points on both edges and three different tensions, so that the mirrored result shows which
    // segment each tension came from.
    const Points three = {{0.0f, 0.0f, 10.0f}, {0.25f, 1.0f, 20.0f}, {1.0f, 0.5f, 30.0f}};
    const struct
    {
        const char* mName;
        Points mBefore;
        // Changes the function in place. The rows for Double and Shift also check the return value
        // inside the lambda, since the loop below sees only the points.
        std::function<void(FunctionPoints&)> mEdit;
        // Worked rows: doubling maps x to x / 2 and (x + 1) / 2, so 0.2 gives 0.1 and 0.6.
        // Mirroring left to right maps 0.25 to 0.75, and that point takes -10, the negated tension
        // of the point formerly before it. Shifting by 0.25 takes 0.9 to 1.15 and so to 0.15,
        // which makes it the first point.
        Points mAfter;
    } cases[] = {
        // Twice over the width, each copy with its segment's tension.
        {"double", two, [](FunctionPoints& ioF) { EXPECT_TRUE(ioF.Double(32)); },
         {{0.1f, 0.3f, 100.0f}, {0.3f, 0.8f, -50.0f}, {0.6f, 0.3f, 100.0f}, {0.8f, 0.8f, -50.0f}}},
        // Left to right: the order reversed, each segment runs backwards (its tension negated),
        // the last one along the old wrap-around segment.
        {"horizontal", three, [](FunctionPoints& ioF) { ioF.MirrorHorizontal(); },
         {{0.0f, 0.5f, -20.0f}, {0.75f, 1.0f, -10.0f}, {1.0f, 0.0f, -30.0f}}},
        {"vertical", three, [](FunctionPoints& ioF) { ioF.MirrorVertical(); },
         {{0.0f, 1.0f, 10.0f}, {0.25f, 0.0f, 20.0f}, {1.0f, 0.5f, 30.0f}}},
        // Shifted forwards: the point past the end wraps to the start, before the others.
        {"shift forwards", {{0.1f, 0.1f, 1.0f}, {0.5f, 0.5f, 2.0f}, {0.9f, 0.9f, 3.0f}},
         [](FunctionPoints& ioF) { EXPECT_EQ(ioF.Shift(0.25f), 1); },
         {{0.9f + 0.25f - 1.0f, 0.9f, 3.0f}, {0.35f, 0.1f, 1.0f}, {0.75f, 0.5f, 2.0f}}},
        {"shift backwards", {{0.1f, 0.1f, 1.0f}, {0.5f, 0.5f, 2.0f}, {0.9f, 0.9f, 3.0f}},
         [](FunctionPoints& ioF) { EXPECT_EQ(ioF.Shift(-0.25f), -1); },
         {{0.25f, 0.5f, 2.0f}, {0.9f - 0.25f, 0.9f, 3.0f}, {0.1f - 0.25f + 1.0f, 0.1f, 1.0f}}},
    };
    for (const auto& c : cases)
    {
        FunctionPoints function = Function(c.mBefore);
        c.mEdit(function);
        ExpectPoints(function.mPoints, c.mAfter, c.mName);
    }

    // Mirrored twice: the function back as it was.
    FunctionPoints mirrored = Function(three);
    // The first pass leaves the tensions -20, -10, -30 and the second turns them into 10, 20, 30.
    // A tension handed to the wrong neighbour, or negated only once, would show up here.
    mirrored.MirrorHorizontal();
    mirrored.MirrorHorizontal();
    ExpectPoints(mirrored.mPoints, three, "mirrored twice");
    // Doubling stops at half the limit: 17 points of 32 stay, 16 become 32.
    for (const size_t count : {size_t(17), size_t(16)})
    {
        FunctionPoints function;
        for (size_t i = 0; i < count; ++i)
            function.mPoints.push_back({float(i) / float(count), 0.5f, 0.0f});
        // The return value tells whether the function was doubled. 2 * 17 = 34 would exceed 32, so
        // the call reports false and must leave the points alone; 2 * 16 = 32 meets the limit
        // exactly and is still allowed.
        EXPECT_EQ(function.Double(32), count == 16) << count;
        EXPECT_EQ(function.mPoints.size(), count == 16 ? 32u : count) << count;
    }
}

// Follows one selection from the rubber band to its deletion, then tries the key with nothing
// selected and with an edge point selected. The later parts work on the three points that the
// first deletion leaves.
TEST_F(FunctionEditorWidget, ARubberBandSelectsAndTheDeleteKeyRemovesTheSelectionInOneUndoStep)
{
    // Each test that expects an undo step sets this before it calls BuildEditor.
    mWithUndo = true;
    // With edge-continuity at 0 the function is not cyclic: its first and last points are edge
    // points, which the delete key must not remove.
    ASSERT_TRUE(BuildEditor(R"(edge-continuity="0")")) << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.0f, 0.2f, 0.5f}, {0.25f, 0.5f, 0.5f}, {0.5f, 0.8f, 0.5f}, {0.75f, 0.5f, 0.5f}, {1.0f, 0.2f, 0.5f}}));

    // Ctrl and a drag from the background: the points and handles whose centres lie inside; the
    // band shows while the button is held.
    mBuilder->mJournal.clear();
    // The band runs from (0.15, 0.95) to (0.15 + 0.45, 0.95 - 0.55) = (0.6, 0.4). Points 1 at
    // (0.25, 0.5) and 2 at (0.5, 0.8) lie inside, with the segment between them; point 0 lies left
    // of it and point 3, at x 0.75, right of it.
    ASSERT_TRUE(Move(At(0.15f, 0.95f)));
    // Ctrl goes down before the button and comes up after it, so the whole drag counts as a Ctrl
    // drag.
    ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", "Control_L"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    // Ten short moves with the event loop running in between, so the widget sees a drag in
    // progress and not one jump.
    for (int step = 1; step <= 10; ++step)
    {
        ASSERT_TRUE(Move(At(0.15f + 0.045f * float(step), 0.95f - 0.055f * float(step))));
        UiSession::RunFor(10ms);
    }
    // The wait and the picture have to come before the mouse button is released, since the
    // rectangle is empty again afterwards, as checked below.
    ASSERT_TRUE(UiSession::RunUntil([&] { return !Widget().GetSelectionRectangle().isEmpty(); }, 5s));
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder",
                                              "function-editor-rubber-band", {16, 0.01}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", "Control_L"}));
    UiSession::RunFor(100ms);
    EXPECT_EQ(Widget().GetSelectedPoints(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Widget().GetSelectedSegments(), (std::vector<int>{1}));
    EXPECT_TRUE(Widget().GetSelectionRectangle().isEmpty());
    // Selecting changes no parameter, so it must leave no gesture and no undo step behind.
    EXPECT_TRUE(mBuilder->mJournal.empty());
    // The pointer is parked at the same place before each picture of the widget that is taken with
    // no button held, so the picture doesn't depend on where the last gesture ended.
    ASSERT_TRUE(Move({500, 400}));
    UiSession::RunFor(200ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder",
                                              "function-editor-selection", {16, 0.01}));

    // The delete key removes both points: one undo step.
    EXPECT_TRUE(Corvane::Test::PressKey(*mView, juce::KeyPress(juce::KeyPress::deleteKey)));
    // Compares what was stored for the host, not the widget's own copy. Points 1 and 2 are gone
    // and the old point 3 has moved up to index 1.
    EXPECT_EQ(PointsOf(Stored()), (std::vector<std::array<float, 2>>{{0.0f, 0.2f}, {0.75f, 0.5f}, {1.0f, 0.2f}}));
    EXPECT_EQ(UndoSteps(mBuilder->mJournal), 1u);
    EXPECT_TRUE(Balanced(mBuilder->mJournal));
    // The selection is kept as indices, so it has to be dropped with the points: 1 and 2 would now
    // name two other points.
    EXPECT_TRUE(Widget().GetSelectedPoints().empty());
    // Without a selection the key is not taken; a selected edge point of a non-cyclic function
    // stays (a Ctrl click selects it).
    EXPECT_FALSE(Corvane::Test::PressKey(*mView, juce::KeyPress(juce::KeyPress::backspaceKey)));
    // The click below needs the components of the new function in place. Three points give 6
    // children in this layer, just as four points give 8 in the test of the loop pins.
    ASSERT_TRUE(UiSession::RunUntil([&] { return Widget().GetCurveLayer().getNumChildComponents() == 6; }, 5s));
    ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", "Control_L"}));
    Click(At(0.0f, 0.2f));
    ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", "Control_L"}));
    EXPECT_EQ(Widget().GetSelectedPoints(), std::vector<int>{0});
    // The key counts as taken because something was selected, even though no point may go. The
    // selection is cleared all the same, while the count stays at 3.
    EXPECT_TRUE(Corvane::Test::PressKey(*mView, juce::KeyPress(juce::KeyPress::backspaceKey)));
    EXPECT_EQ(CountOf(Stored()), 3u);
    EXPECT_TRUE(Widget().GetSelectedPoints().empty());
}

// Shows that a selection is moved by dragging one of its points, and that the plain click at the
// end acts on the selection instead of adding a point.
TEST_F(FunctionEditorWidget, ASelectionMovesTogetherAndAPressBesideItLetsItGo)
{
    mWithUndo = true;
    ASSERT_TRUE(BuildEditor(R"(edge-continuity="0")")) << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.0f, 0.2f, 0.5f}, {0.25f, 0.3f, 0.5f}, {0.5f, 0.2f, 0.5f}, {0.75f, 0.4f, 0.5f}, {1.0f, 0.2f, 0.5f}}));

    // Ctrl clicks select points 1 and 3; a drag of point 1 moves both by the same travel.
    ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", "Control_L"}));
    Click(At(0.25f, 0.3f));
    Click(At(0.75f, 0.4f));
    ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", "Control_L"}));
    // Fatal, because the drag below proves nothing about moving together unless both points are
    // selected. The second Ctrl click added to the selection and did not replace it.
    ASSERT_EQ(Widget().GetSelectedPoints(), (std::vector<int>{1, 3}));
    mBuilder->mJournal.clear();
    // The travel is taken in whole pixels, hence the tolerance of 0.01 below. It amounts to +0.05
    // across and +0.4 in value, so point 3 goes from (0.75, 0.4) to (0.8, 0.8).
    const juce::Point<int> travel = At(0.3f, 0.7f) - At(0.25f, 0.3f);
    Drag(At(0.25f, 0.3f), At(0.25f, 0.3f) + travel);
    const auto points = PointsOf(Stored());
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points[1][0], 0.3f, 0.01f);
    EXPECT_NEAR(points[1][1], 0.7f, 0.01f);
    EXPECT_NEAR(points[3][0], 0.8f, 0.01f);
    EXPECT_NEAR(points[3][1], 0.8f, 0.01f);
    // Two points moved, yet undoing has to bring both back at once.
    EXPECT_EQ(UndoSteps(mBuilder->mJournal), 1u);
    EXPECT_TRUE(Balanced(mBuilder->mJournal));

    // A press on the background lets the selection go and adds no point.
    Click(At(0.6f, 0.95f));
    EXPECT_TRUE(Widget().GetSelectedPoints().empty());
    EXPECT_EQ(CountOf(Stored()), 5u);
}

// Works on a cyclic function and drives the menu with real right clicks. The entries are chosen
// one after another on the same function, so each result is the next one's input.
TEST_F(FunctionEditorWidget, TheBackgroundMenuFlipsDuplicatesResetsAndDeletesTheSelection)
{
    mWithUndo = true;
    ASSERT_TRUE(BuildEditor("")) << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.2f, 0.3f, 0.5f}, {0.6f, 0.8f, 0.5f}}));
    int resets = 0;
    // The signal has to be registered before FindSignal can hand it out. It comes wrapped in a
    // boost::any, and any_cast throws unless the type matches exactly, so the signature written
    // here must be that of the widget's signal.
    ASSERT_TRUE(Widget().RegisterSignalImpl("FunctionReset"));
    boost::any_cast<DeclarativeUI::Signal<void()>*>(Widget().FindSignal("FunctionReset")->value)->connect([&] {
        ++resets;
    });

    // Has to stay clear of the points of all steps, because a right click on a point opens the
    // point menu instead.
    const juce::Point<int> background = At(0.95f, 0.05f);
    using Pairs = std::vector<std::array<float, 2>>;
    // The steps build on each other and can't be reordered. The flip turns 0.3 and 0.8 into 0.7
    // and 0.2, the mirror then moves x 0.6 to 0.4 and 0.2 to 0.8, and duplicating halves these to
    // 0.2 and 0.4 with copies at 0.7 and 0.9.
    const struct
    {
        const char* mItem;
        Pairs mAfter;
    } steps[] = {
        {"Vertical Flip", {{0.2f, 0.7f}, {0.6f, 0.2f}}},
        {"Horizontal Flip", {{0.4f, 0.2f}, {0.8f, 0.7f}}},
        {"Duplicate", {{0.2f, 0.2f}, {0.4f, 0.7f}, {0.7f, 0.2f}, {0.9f, 0.7f}}},
        {"Reset", {{0.5f, 0.0f}}},
    };
    for (const auto& step : steps)
    {
        mBuilder->mJournal.clear();
        Click(background, 3);
        ProductTest::ChooseMenuItemByText(step.mItem);
        // Fatal on a different count, which also keeps the loop below from reading past the end of
        // the expected points.
        ASSERT_TRUE(UiSession::RunUntil([&] { return CountOf(Stored()) == step.mAfter.size(); }, 5s)) << step.mItem;
        const Pairs points = PointsOf(Stored());
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t k = 0; k < 2; ++k)
                EXPECT_NEAR(points[i][k], step.mAfter[i][k], 1e-5f) << step.mItem << " point " << i;
        EXPECT_EQ(UndoSteps(mBuilder->mJournal), 1u) << step.mItem;
        EXPECT_TRUE(Balanced(mBuilder->mJournal)) << step.mItem;
        // The counter runs on through all the steps and is not cleared, so this expectation holds
        // only while "Reset" is the last of them. The three entries before it must not raise the
        // signal.
        EXPECT_EQ(resets, std::string(step.mItem) == "Reset" ? 1 : 0) << step.mItem;
    }

    // With points selected the menu offers only their deletion; deleting the only point of a
    // cyclic function gives the default point back.
    HostSets(BlockOf({{0.2f, 0.3f, 0.5f}, {0.6f, 0.8f, 0.5f}, {0.8f, 0.5f, 0.5f}}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"keydown", "Control_L"}));
    Click(At(0.2f, 0.3f));
    Click(At(0.8f, 0.5f));
    ASSERT_TRUE(Corvane::Test::XdoTool({"keyup", "Control_L"}));
    // An index of -1 means that the menu has no such entry. The menu is built directly here,
    // without opening it.
    EXPECT_EQ(ProductTest::MenuEntryIndex(Widget().BuildBackgroundMenu(), "Reset"), -1);
    Click(background, 3);
    ProductTest::ChooseMenuItemByText("Delete selected points");
    EXPECT_EQ(PointsOf(Stored()), (Pairs{{0.6f, 0.8f}}));
}

// Covers the two indices that bound the loop, the sustain point as its end and the loop start.
// Parameter 3 holds the first and parameter 4 the second, and both are compared with the widget's
// own values after each kind of change.
TEST_F(FunctionEditorWidget, TheLoopPinsFollowThePointMenuTheirDragsAndTheDeletedPoints)
{
    mWithUndo = true;
    ASSERT_TRUE(BuildEditor(R"(edge-continuity="0" loop-color="4066CCFF" pin-color="FFFFD060")", kPins))
        << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.0f, 0.1f, 0.5f}, {0.2f, 0.6f, 0.5f}, {0.45f, 0.3f, 0.5f}, {0.7f, 0.5f, 0.5f}, {1.0f, 0.1f, 0.5f}}));
    ASSERT_TRUE(Widget().RegisterSlotImpl("SetFunctionMode"));
    const auto setMode = boost::any_cast<std::function<void(int)>>(Widget().FindSlot("SetFunctionMode")->value);
    // Mode 2 shows both pins; mode 1, used at the end of this test, hides them.
    setMode(2);
    EXPECT_TRUE(Widget().GetPin(0).isVisible() && Widget().GetPin(1).isVisible());

    // The point menu sets the loop's end and start; each writes its index (of the 32 points).
    const struct
    {
        float mX, mY;
        const char* mItem;
        // Both indices are expected after each choice, so setting one must leave the other as it
        // was: the first row still has the start at 0, the second keeps the end at 3.
        int32_t mSustain, mLoopStart;
    } choices[] = {{0.7f, 0.5f, "Set loop end", 3, 0}, {0.2f, 0.6f, "Set loop start", 3, 1}};
    for (const auto& choice : choices)
    {
        mBuilder->mJournal.clear();
        Click(At(choice.mX, choice.mY), 3);
        ProductTest::ChooseMenuItemByText(choice.mItem);
        EXPECT_EQ(Widget().GetSustainPoint(), choice.mSustain) << choice.mItem;
        EXPECT_EQ(Widget().GetLoopStartPoint(), choice.mLoopStart) << choice.mItem;
        // The widget's value and the written parameter are checked apart, since either could
        // change without the other.
        EXPECT_EQ(mBuilder->mParams[3].mIndex, choice.mSustain) << choice.mItem;
        EXPECT_EQ(mBuilder->mParams[4].mIndex, choice.mLoopStart) << choice.mItem;
        EXPECT_EQ(UndoSteps(mBuilder->mJournal), 1u) << choice.mItem;
        EXPECT_TRUE(Balanced(mBuilder->mJournal)) << choice.mItem;
    }
    ASSERT_TRUE(Move({500, 400}));
    UiSession::RunFor(200ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder",
                                              "function-editor-loop", {16, 0.01}));

    // The end pin dragged onto the last point stops one before it; onto point 2 it moves there.
    const auto dragPin = [&](int inKind, float inToX) {
        // Kind 0 is the pin of the loop's start, kind 1 that of its end. Its centre is read anew
        // for each drag because the pin moves with its point.
        LooperPin& pin = Widget().GetPin(inKind);
        const juce::Point<int> centre = mView->getLocalPoint(&pin, pin.getLocalBounds().getCentre());
        // Drops the centre half a pin's width beside the target, to the right for the start pin
        // and to the left for the end pin. The start pin's left edge or the end pin's right edge
        // then lies on the wanted x. The height stays the same.
        Drag(centre, {At(inToX, 0.0f).x + (inKind == 0 ? 1 : -1) * pin.getWidth() / 2, centre.y});
    };
    dragPin(1, 1.0f);
    EXPECT_EQ(Widget().GetSustainPoint(), 3);
    // Cleared only now, so that the single undo step counted below belongs to the second drag.
    mBuilder->mJournal.clear();
    dragPin(1, 0.45f);
    EXPECT_EQ(Widget().GetSustainPoint(), 2);
    EXPECT_EQ(mBuilder->mParams[3].mIndex, 2);
    EXPECT_EQ(UndoSteps(mBuilder->mJournal), 1u);
    EXPECT_TRUE(Balanced(mBuilder->mJournal));
    // The start pin never passes the end: onto point 3 it stays before the sustain point.
    dragPin(0, 0.7f);
    // The sustain point is 2 by now, so 1 is the highest index the start can take, although the
    // pin was dropped at point 3.
    EXPECT_EQ(Widget().GetLoopStartPoint(), 1);
    dragPin(0, 0.0f);
    EXPECT_EQ(Widget().GetLoopStartPoint(), 0);

    // A point deleted before the loop: both indices follow their points.
    dragPin(0, 0.2f);
    ASSERT_EQ(Widget().GetLoopStartPoint(), 1);
    // A function with an extra point at 0.1, before the loop. The points at 0.2 and 0.45 now have
    // the indices 2 and 3.
    HostSets(BlockOf({{0.0f, 0.1f, 0.5f}, {0.1f, 0.3f, 0.5f}, {0.2f, 0.6f, 0.5f}, {0.45f, 0.3f, 0.5f}, {1.0f, 0.1f, 0.5f}}));
    mBuilder->mParams[3].mIndex = 3;
    mBuilder->mParams[4].mIndex = 2;
    // Writing the parameters alone tells the widget nothing; these calls do. The end goes first:
    // while the old sustain index 2 still stood, a loop start of 2 would not lie before it.
    Widget().ParameterValueChanged(3);
    Widget().ParameterValueChanged(4);
    Click(At(0.1f, 0.3f), 3);
    ProductTest::ChooseMenuItemByText("Delete point");
    EXPECT_EQ(CountOf(Stored()), 4u);
    // The indices drop from 3 and 2 to 2 and 1 and so still name the points at 0.45 and 0.2. The
    // parameters have to follow as well, or the host would keep a loop one point too far on.
    EXPECT_EQ(Widget().GetSustainPoint(), 2);
    EXPECT_EQ(Widget().GetLoopStartPoint(), 1);
    EXPECT_EQ(mBuilder->mParams[3].mIndex, 2);
    EXPECT_EQ(mBuilder->mParams[4].mIndex, 1);

    // The envelope mode: no pins, a line through the sustain point.
    setMode(1);
    EXPECT_FALSE(Widget().GetPin(0).isVisible() || Widget().GetPin(1).isVisible());
    ASSERT_TRUE(UiSession::RunUntil([&] { return Widget().GetCurveLayer().getNumChildComponents() == 8; }, 5s));
    ASSERT_TRUE(Move({500, 400}));
    UiSession::RunFor(200ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder",
                                              "function-editor-sustain", {16, 0.01}));
}

// Calls the slots directly, without the pointer. The editor is built anew for each part, because
// the attributes and roles it is built with decide which slots exist and what they accept.
TEST_F(FunctionEditorWidget, SlotsSetTheModesColoursAndShiftOnlyACyclicFunction)
{
    // The envelope modes need their roles; "Shift" exists only for a cyclic function.
    ASSERT_TRUE(BuildEditor(R"(edge-continuity="0")")) << mBuilder->GetLastError();
    // Registering reports false for a slot that the widget does not offer.
    EXPECT_FALSE(Widget().RegisterSlotImpl("Shift"));
    ASSERT_TRUE(Widget().RegisterSlotImpl("SetFunctionMode"));
    const auto setMode = boost::any_cast<std::function<void(int)>>(Widget().FindSlot("SetFunctionMode")->value);
    try
    {
        setMode(1);
        // Reached only if setMode did not throw. The failure is not fatal, so the rest of the test
        // still runs.
        ADD_FAILURE() << "the envelope mode without a sustain point";
    }
    catch (const Corvane::CException& inError)
    {
        // Looks for the message inside the text, so the exception may put more around it.
        EXPECT_NE(std::string(inError.what()).find(
                      "[FunctionEditor] Must declare parameter sustain-point to use the envelope mode"),
                  std::string::npos)
            << inError.what();
    }

    // The preset path: the root folder (the samples folder, none here) joined with the text.
    mParams[8] = {"P8", {}, 0, 0.0f, std::string(64, '\0')};
    for (const bool samples : {false, true})
    {
        ASSERT_TRUE(BuildEditor(samples ? R"(is-sample-path="1" preset-folder="lfo")" : R"(preset-folder="lfo")",
                                R"(<multiple_params param="P8" title="current-preset-path"/>)"))
            << mBuilder->GetLastError();
        const std::string root = Widget().GetAttributes().mRootFolder;
        EXPECT_EQ(root.empty(), samples);
        // Joining an empty root with "lfo" gives plain "lfo", so one expectation serves both
        // rounds.
        EXPECT_EQ(Widget().GetAttributes().mPresetFolder, (std::filesystem::path(root) / "lfo").string());
        ASSERT_TRUE(Widget().RegisterSlotImpl("SetCurrentPresetRelativeToPresetRootFolder"));
        boost::any_cast<std::function<void(const std::string&)>>(
            Widget().FindSlot("SetCurrentPresetRelativeToPresetRootFolder")->value)("lfo/a.xml");
        const std::string& path = mBuilder->mParams[8].mData;
        // The parameter is a text buffer of fixed size padded with zero characters, so only the
        // part before the first one counts. The text is joined to the root folder and not to the
        // preset folder, which is why it names "lfo" itself.
        EXPECT_EQ(path.substr(0, path.find('\0')), (std::filesystem::path(root) / "lfo/a.xml").string());
    }

    ASSERT_TRUE(BuildEditor("")) << mBuilder->GetLastError();
    HostSets(BlockOf({{0.1f, 0.2f, 0.5f}, {0.9f, 0.6f, 0.5f}}));
    Widget().ParameterValueChanged(1);   // 8 columns: one step is 1/8
    ASSERT_TRUE(Widget().RegisterSlotImpl("Shift"));
    const auto shift = boost::any_cast<std::function<void(int)>>(Widget().FindSlot("Shift")->value);
    shift(0);   // any direction but -1 moves forwards
    // One step is 0.125: 0.9 + 0.125 - 1 = 0.025 puts the second point first, with its value 0.6,
    // and 0.1 + 0.125 = 0.225 follows it.
    const auto shifted = PointsOf(Stored());
    ASSERT_EQ(shifted.size(), 2u);
    EXPECT_NEAR(shifted[0][0], 0.025f, 1e-6f);
    EXPECT_EQ(shifted[0][1], 0.6f);
    EXPECT_NEAR(shifted[1][0], 0.225f, 1e-6f);
    shift(-1);
    // The step back undoes the wrap: 0.025 - 0.125 + 1 = 0.9 goes to the end again, and 0.225 -
    // 0.125 = 0.1 is the first point's x once more.
    EXPECT_NEAR(FloatAt(Stored(), 4), 0.1f, 1e-6f);
    // Colours from hexadecimal texts; a number sign reads no number: transparent white.
    using Text = const std::string&;
    ASSERT_TRUE(Widget().RegisterSlotImpl("SetPointColor"));
    const auto pointColour = boost::any_cast<std::function<void(Text)>>(Widget().FindSlot("SetPointColor")->value);
    for (const auto& [text, argb] : {std::pair<std::string, uint32_t>{"80ff0000", 0x80FF0000u}, {"#80ff0000", 0x00FFFFFFu}})
    {
        pointColour(text);
        ASSERT_NE(Widget().GetPointComponent(0), nullptr);
        EXPECT_EQ(Widget().GetPointComponent(1)->mPointColour.getARGB(), argb) << text;
    }
}

// Drawing replaces the function inside whole columns, so the result depends on which columns the
// pointer crosses and not on its exact x. Parameter 5 holds the draw mode: 1 draws steps, 2 draws
// ramps, and 0 turns the pencil off.
TEST_F(FunctionEditorWidget, ThePencilDrawsTheColumnsItCrossesInOneUndoStep)
{
    mWithUndo = true;
    // The installed fonts: the pencil cursor's icon font among them.
    Corvane::Resources::GetInstance()->AddNewResourcesPath(std::string(LUMO_BINARY_DIR) + "/content/resources/");
    ASSERT_TRUE(BuildEditor(R"(edge-continuity="0")", kPencil)) << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.0f, 0.25f, 0.5f}, {1.0f, 0.25f, 0.5f}}));
    using Pairs = std::vector<std::array<float, 2>>;
    const struct
    {
        int32_t mMode;
        float mToX;   // the drag from column 3 at 0.75 ends here (8 columns)
        // Column 3 spans 3/8 = 0.375 to 0.5, and column 4 goes on to 0.625. Two points at the same
        // x make a vertical edge, and their order matters: in the first row 0.375 goes from the
        // old level 0.25 up to 0.75, and 0.5 comes back down.
        Pairs mAfter;
    } cases[] = {
        // A step in column 3 between the old levels at its edges.
        {1, 0.45f, {{0.0f, 0.25f}, {0.375f, 0.25f}, {0.375f, 0.75f}, {0.5f, 0.75f}, {0.5f, 0.25f}, {1.0f, 0.25f}}},
        // Dragged on into column 4: a ramp up in each, the old level kept between them.
        {2, 0.55f,
         {{0.0f, 0.25f}, {0.375f, 0.25f}, {0.375f, 0.0f}, {0.5f, 0.75f}, {0.5f, 0.25f}, {0.5f, 0.0f},
          {0.625f, 0.75f}, {0.625f, 0.25f}, {1.0f, 0.25f}}},
    };
    for (const auto& c : cases)
    {
        // Back to the flat line for each mode, or the second drag would draw over the first one's
        // step.
        HostSets(BlockOf({{0.0f, 0.25f, 0.5f}, {1.0f, 0.25f, 0.5f}}));
        mBuilder->mParams[5].mIndex = c.mMode;
        Widget().ParameterValueChanged(5);
        EXPECT_EQ(Widget().GetDrawMode(), c.mMode);
        // The pencil's own cursor while drawing.
        EXPECT_NE(Widget().getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CrosshairCursor)) << c.mMode;
        mBuilder->mJournal.clear();
        // Starts at 0.43, inside column 3. The end at 0.45 stays in that column, the one at 0.55
        // reaches column 4.
        Drag(At(0.43f, 0.75f), At(c.mToX, 0.75f));
        const Pairs points = PointsOf(Stored());
        ASSERT_EQ(points.size(), c.mAfter.size()) << c.mMode;
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t k = 0; k < 2; ++k)
                EXPECT_NEAR(points[i][k], c.mAfter[i][k], 0.01f) << c.mMode << " point " << i;
        EXPECT_EQ(UndoSteps(mBuilder->mJournal), 1u) << c.mMode;
        EXPECT_TRUE(Balanced(mBuilder->mJournal)) << c.mMode;
    }
    ASSERT_TRUE(Move({500, 400}));
    UiSession::RunFor(200ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder",
                                              "function-editor-pencil", {16, 0.01}));

    mBuilder->mParams[5].mIndex = 0;
    Widget().ParameterValueChanged(5);
    EXPECT_EQ(Widget().getMouseCursor(), juce::MouseCursor(juce::MouseCursor::CrosshairCursor));

    // The cursor is the icon font's pencil, black on transparent, its tip at the hot spot's
    // corner (bottom left).
    const juce::Image pencil = Widget().PencilImage();
    // Counts the pixels that are more than half opaque, and among them those in the lower left, x
    // below 10 and y from 20 on, where the tip must be.
    int inked = 0, nearTip = 0;
    for (int y = 0; y < pencil.getHeight(); ++y)
        for (int x = 0; x < pencil.getWidth(); ++x)
            if (const juce::Colour pixel = pencil.getPixelAt(x, y); pixel.getAlpha() > 128)
            {
                ++inked;
                nearTip += x < 10 && y >= 20 ? 1 : 0;
                // The alpha is set to full before comparing, so the softened edge pixels count as
                // black too.
                EXPECT_EQ(pixel.withAlpha(juce::uint8(255)), juce::Colours::black) << x << ", " << y;
            }
    // An image left blank, for instance without the icon's glyph, would pass the colour check with
    // no pixel to test; the two minimum counts make it fail.
    EXPECT_GT(inked, 100);
    EXPECT_GT(nearTip, 5);
    juce::Image shown(juce::Image::ARGB, 120, 120, true);
    {
        // The inner block ends the Graphics before the image is compared. Low resampling quality
        // takes the nearest pixel, so the fourfold enlargement from 30 to 120 shows each pixel as
        // a plain square, and the white ground makes the transparent ones visible.
        juce::Graphics g(shown);
        g.fillAll(juce::Colours::white);
        g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
        g.drawImage(pencil, 0, 0, 120, 120, 0, 0, 30, 30);
    }
    EXPECT_TRUE(Corvane::Test::MatchesPicture(shown, "builder", "function-editor-pencil-cursor"));

    // A fast drag over many columns stops adding points at the limit.
    ASSERT_TRUE(BuildEditor(R"(edge-continuity="0" points-limit="12")", kPencil)) << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.0f, 0.25f, 0.5f}, {1.0f, 0.25f, 0.5f}}));
    mBuilder->mParams[5].mIndex = 1;
    Widget().ParameterValueChanged(5);
    ASSERT_TRUE(Move(At(0.05f, 0.75f)));
    ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", "1"}));
    // The press alone already draws in column 0 and takes the count from 2 to 5. Waiting for that
    // makes sure the drag has begun before the pointer jumps.
    ASSERT_TRUE(UiSession::RunUntil([&] { return CountOf(Stored()) == 5; }, 5s));
    // A single jump from column 0 to column 7, so the columns between are crossed in one move and
    // the limit has to hold within that move.
    ASSERT_TRUE(Move(At(0.95f, 0.75f)));
    UiSession::RunFor(100ms);
    ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", "1"}));
    UiSession::RunFor(100ms);
    EXPECT_LE(CountOf(Stored()), 12u);
    // The widget's function and the stored block must stop at the same count; points kept in one
    // but not in the other would put them out of step.
    EXPECT_EQ(CountOf(Stored()), Widget().GetFunction().mPoints.size());
}

// The editor's menu only offers the copy targets; the copying is announced by a signal of the copy
// button, which is what the test listens to.
TEST_F(FunctionEditorWidget, TheBackgroundMenuCopiesToTheBlocksOfTheEditorsCopyButton)
{
    ASSERT_TRUE(BuildEditor("", R"(<copyblockcomp title="Copy" x="0" y="0" w="1" h="1" index="1" nb-blocks="3" block-name="Env"/>)"))
        << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.5f, 0.5f, 0.5f}}));
    std::vector<std::pair<int, int>> copies;
    auto* copy = dynamic_cast<DeclarativeUI::SmartComponent*>(Find("Copy"));
    ASSERT_NE(copy, nullptr);
    boost::any_cast<DeclarativeUI::Signal<void(int, int)>*>(copy->FindSignal("PerformCopyPaste")->value)
        ->connect([&](int inFrom, int inTo) { copies.emplace_back(inFrom, inTo); });

    Click(At(0.9f, 0.1f), 3);
    juce::Component* submenu = nullptr;
    // The predicate also stores the entry it finds, so the pointer can be sent to it afterwards.
    ASSERT_TRUE(UiSession::RunUntil([&] { return (submenu = ProductTest::FindMenuItem("Copy to")) != nullptr; }, 10s));
    // Resting on the entry opens its submenu, which holds the entry chosen next.
    ProductTest::PointAt(submenu->getScreenBounds().getCentre());
    ProductTest::ChooseMenuItemByText("Copy to Env 3");
    // The signal counts blocks from 0, while the attributes and the menu count from 1: index="1"
    // is block 0 and "Env 3" is block 2.
    EXPECT_EQ(copies, (std::vector<std::pair<int, int>>{{0, 2}}));
}

// Joins three widgets: the editor's menu, the file browser that adds "Save as..." to it, and the
// popup that asks for the name. The path comes back through the browser's signal, and writing the
// file is left to whoever receives it.
TEST_F(FunctionEditorWidget, TheBackgroundMenuSavesTheFunctionAsAFileOfTheEditorsBrowser)
{
    ASSERT_TRUE(BuildEditor("",
                            R"(<mini_file_browser title="Files" x="0" y="0" w="1" h="1" extension=".xml">)"
                            R"(<folder path="functions" create-if-doesnt-exist="1"/></mini_file_browser>)"
                            R"(<copyblockcomp title="Copy" x="0" y="0" w="1" h="1" index="1" nb-blocks="2" block-name="Env"/>)",
                            R"(<text-input-popup title="TextInputPopup" x="20" y="40" w="280" h="120" bg-color="FF23252B">
                                 <label title="TextInputPopup Title" x="10" y="8" w="200" h="22" text-color="FFFFFFFF"/>
                                 <label title="TextInputPopup Message" x="10" y="8" w="20" h="22"/>
                                 <textbox title="TextInputPopup Text Entry" x="10" y="40" w="260" h="24" editable="true" text-color="FFFFFFFF"/>
                                 <label title="TextInputPopup Buttons 1" x="180" y="86" w="90" h="24" bg-color="FF5E81AC"/>
                                 <label title="TextInputPopup Buttons 2" x="10" y="86" w="90" h="24" bg-color="FF4C566A"/>
                               </text-input-popup>)"))
        << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.5f, 0.5f, 0.5f}}));
    auto* browser = dynamic_cast<MiniFileBrowser*>(Find("Files"));
    auto* input = dynamic_cast<TextInputPopup*>(Find("TextInputPopup"));
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(input, nullptr);
    std::vector<std::string> saved;
    ASSERT_TRUE(browser->RegisterSignalImpl("SaveFile"));
    boost::any_cast<DeclarativeUI::Signal<void(const std::string&)>*>(browser->FindSignal("SaveFile")->value)
        ->connect([&](const std::string& inPath) { saved.push_back(inPath); });

    // The browser's entry comes after the editor's own and before "Copy to".
    const juce::PopupMenu menu = Widget().BuildBackgroundMenu();
    // Comparing neighbouring indices fixes the order and also shows that no other entry has
    // slipped in between.
    EXPECT_EQ(ProductTest::MenuEntryIndex(menu, "Save as..."), ProductTest::MenuEntryIndex(menu, "Vertical Flip") + 1);
    EXPECT_EQ(ProductTest::MenuEntryIndex(menu, "Copy to"), ProductTest::MenuEntryIndex(menu, "Save as...") + 1);

    // Chosen with the pointer, it asks for a name; the name typed and confirmed is the file to
    // write in the browser's folder, and the browser's current file. The function is unchanged.
    const std::string before = Stored();
    mBuilder->mJournal.clear();
    Click(At(0.9f, 0.1f), 3);
    ProductTest::ChooseMenuItemByText("Save as...");
    // Open alone is not enough: the popup also has to be showing, because the next click goes to a
    // place on the screen.
    ASSERT_TRUE(UiSession::RunUntil([&] { return input->IsOpen() && input->isShowing(); }, 10s));
    juce::Component* entry = input->GetTextEntry();
    ASSERT_NE(entry, nullptr);
    // The click puts the keyboard focus into the text entry, so the keys sent next arrive there.
    // Selecting all and erasing removes any text it already holds.
    Click(mView->getLocalPoint(entry, entry->getLocalBounds().getCentre()));
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "ctrl+a", "BackSpace"}));
    ASSERT_TRUE(Corvane::Test::XdoTool({"type", "Ramp"}));
    // The keys arrive through the X server some time after they are sent. Pressing Return before
    // the whole name is in would confirm a shorter one.
    ASSERT_TRUE(UiSession::RunUntil([&] { return input->GetTextEntry()->GetText() == "Ramp"; }, 10s));
    ASSERT_TRUE(Corvane::Test::XdoTool({"key", "Return"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return !saved.empty(); }, 10s));
    const std::string path = mFolder + "/functions/Ramp.xml";
    // The typed "Ramp" got the browser's folder in front and its extension ".xml" behind.
    // Comparing the whole list also shows that the signal came exactly once.
    EXPECT_EQ(saved, std::vector<std::string>{path});
    EXPECT_EQ(browser->GetCurrentFile(), path);
    EXPECT_FALSE(input->IsOpen());
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(UndoSteps(mBuilder->mJournal), 0u);
}
