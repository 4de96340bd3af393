// The undo history's elements ("undosystemdisplay", "undosystemdisplaylist") built from small
// documents over a history of named steps: the buttons' enabled states and tooltips, clicks that
// step the history, the rows of the list, a row picked to jump, and the darker older rows.

#include "BuilderTestSupport.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplay.h"
#include "jucecorvanelib/src/widgets/UndoSystemDisplayList.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// A history of named steps: a jump moves the current position and tells the listeners.
class History : public IUndoSystemGetter, public IUndoSystem
{
public:
    // Listeners are held as plain pointers that the history does not own. Adding one twice
    // registers it once, and each has to remove itself before it is destroyed.
    void AddUndoSystemListener(Listener* inListener) override { mListeners.insert(inListener); }
    void RemoveUndoSystemListener(Listener* inListener) override { mListeners.erase(inListener); }
    IUndoSystem& GetUndoSystem() override { return *this; }
    // The index counts the steps applied: 0 is the state before the first step, and
    // GetTransactionCount() is the state after the last. There is therefore one more position than
    // there are steps.
    int GetCurrentTransactionIndex() const override { return mCurrent; }
    int GetTransactionCount() const override { return int(mNames.size()); }
    // Names are shifted by one against mNames because position 0 has no step of its own. With
    // {"A", "B"}, index 2 gives "B"; index 3 makes at() throw.
    std::string GetTransactionName(int inIndex) const override
    {
        return inIndex == 0 ? "Initial State" : mNames.at(size_t(inIndex - 1));
    }
    bool CanUndo() const override { return mCurrent > 0; }
    bool CanRedo() const override { return mCurrent < GetTransactionCount(); }
    // The && skips the jump when nothing can be undone. Otherwise the comma operator runs the jump
    // and then yields true.
    bool Undo() override { return CanUndo() && (GoToTransaction(mCurrent - 1), true); }
    bool Redo() override { return CanRedo() && (GoToTransaction(mCurrent + 1), true); }
    // A position out of range is ignored without being counted or announced. A jump to the current
    // position is still counted and announced.
    void GoToTransaction(int inIndex) override
    {
        if (inIndex < 0 || inIndex > GetTransactionCount())
            return;
        mCurrent = inIndex;
        ++mJumps;
        Tell();
    }
    // Replaces the whole history and tells the listeners, but does not count as a jump. The
    // position is not checked, so pass a value from 0 to the number of names.
    void Record(const std::vector<std::string>& inNames, int inCurrent)
    {
        mNames = inNames;
        mCurrent = inCurrent;
        Tell();
    }
    void Tell()
    {
        // The loop runs over a copy because a listener may add or remove itself while being told,
        // which would otherwise disturb the iteration.
        for (Listener* listener : std::set<Listener*>(mListeners))
            listener->UndoSystemChanged();
    }

    std::vector<std::string> mNames;
    int mCurrent = 0;
    // Counts accepted calls of GoToTransaction, including those made through Undo and Redo, so a
    // test can tell a click that jumped from one that did nothing.
    int mJumps = 0;
    std::set<Listener*> mListeners;
};

class HistoryManager : public IPresetManager
{
public:
    HistoryManager() : IPresetManager(nullptr) {}
    IUndoSystemGetter* GetUndoSystemGetter() override { return mGive ? &mHistory : nullptr; }
    History mHistory;
    // When false, the manager offers no history at all, which is a different case from an empty
    // history.
    bool mGive = true;
};

// A base class only for the sake of order: bases are constructed in the order listed and destroyed
// in reverse, so the manager exists before BuilderTest and outlives it. As a member of the fixture
// it would be destroyed before BuilderTest, which keeps a pointer to it.
struct ManagerHolder
{
    HistoryManager mManager;
};

class UndoHistoryElements : public ManagerHolder, public Corvane::Test::BuilderTest
{
protected:
    // The list's font from the shipped content.
    UndoHistoryElements() { Corvane::Resources::GetInstance()->AddNewResourcesPath(std::string(LUMO_BINARY_DIR) + "/content/resources/"); }
    // Builds a fresh document with inAttributes pasted into the display's opening tag. The result
    // is null when the build fails or "Display" is not of the expected type, so tests assert on it
    // first.
    UndoSystemDisplay* BuildDisplay(const std::string& inAttributes = "")
    {
        mPresetManager = &mManager;
        // The literal starts with the quote that closes the text attribute opened in the document
        // below: text="Undo is followed by " w="50" and so on. The three buttons share everything
        // after their captions.
        const std::string button = R"(" w="50" h="30" monostable="true" bg-color="FF323845" text-color="FFE6E9EF" text-disable-color="FF5A6272" text-fontsize="13"/>)";
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300"><undosystemdisplay title="Display" x="10" y="10" w="170" h="30" )" +
                   inAttributes + R"(><button title="Undo" x="0" y="0" text="Undo)" + button +
                   R"(<button title="Redo" x="55" y="0" text="Redo)" + button +
                   R"(<button title="ShowHistory" x="110" y="0" text="History)" + button +
                   "</undosystemdisplay></components></rootnode>"))
            return nullptr;
        return dynamic_cast<UndoSystemDisplay*>(Find("Display"));
    }
    // The list sits in a scroller 72 high. With rows of 24 it shows three at a time, so a history
    // of three steps, which has four positions, has to scroll.
    UndoSystemDisplayList* BuildList(const std::string& inAttributes = "")
    {
        mPresetManager = &mManager;
        if (!Build(R"(<rootnode><components x="0" y="0" w="400" h="300">)"
                   R"(<zoomablecomponent title="Scroll" x="0" y="0" w="240" h="72" attached_comp="List" zooming="0" scroll-x-on-drag="0">)"
                   R"(<undosystemdisplaylist title="List" x="0" y="0" w="240" h="72" bg-color="FF1E222A" text-color="FFFFFFFF" title-color="FFF2F4F8" header-color="FF8F98A8" bar-color="FF3A4150" font="Inter-Regular.ttf" fontsize-title="14" fontsize="13" scrollbar-width="6" row-height="24" )"
                   R"(bg-hover-color="FF2A2F3A" bg-active-color="FF2E6AB0" text-hover-color="FFFFFFFF" text-active-color="FFFFFFFF" text-color-grey="FFAEB6C4" )" +
                   inAttributes + "/></zoomablecomponent></components></rootnode>"))
            return nullptr;
        return dynamic_cast<UndoSystemDisplayList*>(Find("List"));
    }
    // A click with the pointer in the middle of the component.
    void Click(juce::Component& inComponent)
    {
        // MouseClick takes a point relative to the view, so the component's centre is converted
        // first.
        Corvane::Test::MouseClick(*mView, mView->getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre().toFloat()));
    }
    // Binding to the manager here is possible because ManagerHolder, a base, is already
    // constructed when the members are initialised.
    History& mHistory = mManager.mHistory;
};

// Gathers both buttons into one value, so that a single comparison covers them and a failure shows
// all four parts.
struct ButtonsState
{
    bool mUndoEnabled, mRedoEnabled;
    std::string mUndoTip, mRedoTip;
    bool operator==(const ButtonsState& o) const
    {
        return mUndoEnabled == o.mUndoEnabled && mRedoEnabled == o.mRedoEnabled && mUndoTip == o.mUndoTip &&
               mRedoTip == o.mRedoTip;
    }
};

// Found by GoogleTest when it prints a mismatch; without it the failure would show raw bytes.
std::ostream& operator<<(std::ostream& ioStream, const ButtonsState& inState)
{
    return ioStream << inState.mUndoEnabled << " " << inState.mRedoEnabled << " [" << inState.mUndoTip << "] ["
                    << inState.mRedoTip << "]";
}

ButtonsState StateOf(const UndoSystemDisplay& inDisplay)
{
    return {inDisplay.GetUndoButton()->isEnabled(), inDisplay.GetRedoButton()->isEnabled(),
            inDisplay.GetUndoButton()->GetTooltipText(), inDisplay.GetRedoButton()->GetTooltipText()};
}

} // namespace

TEST_F(UndoHistoryElements, TheButtonsFollowTheHistoryAndAClickStepsIt)
{
    UndoSystemDisplay* display = BuildDisplay();
    ASSERT_NE(display, nullptr) << Error();
    ASSERT_NE(display->GetHistoryButton(), nullptr);
    // An empty history is at position 0 of 0, so neither direction is possible and the tooltips
    // are the bare words.
    EXPECT_EQ(StateOf(*display), (ButtonsState{false, false, "Undo", "Redo"}));

    mHistory.Record({"Osc Level"}, 1);
    // Undo names the step at the current position, and Redo the one after it. Moving from 1 to 0
    // below therefore hands "Osc Level" from one tooltip to the other.
    EXPECT_EQ(StateOf(*display), (ButtonsState{true, false, "Undo \"Osc Level\"", "Redo"}));
    Click(*display->GetUndoButton());
    EXPECT_EQ(mHistory.mCurrent, 0);
    EXPECT_EQ(StateOf(*display), (ButtonsState{false, true, "Undo", "Redo \"Osc Level\""}));
    // The button is monostable, so a click leaves no toggle state behind.
    EXPECT_FALSE(display->GetUndoButton()->GetToggleState());
    Click(*display->GetRedoButton());
    EXPECT_EQ(mHistory.mCurrent, 1);

    // At the start of a longer history Redo names the first step; History steps nothing.
    mHistory.Record({"A", "B"}, 0);
    EXPECT_EQ(StateOf(*display), (ButtonsState{false, true, "Undo", "Redo \"A\""}));
    // The number of jumps is compared rather than the position, since a jump to the current
    // position would leave mCurrent unchanged.
    const int jumps = mHistory.mJumps;
    Click(*display->GetHistoryButton());
    EXPECT_EQ(mHistory.mJumps, jumps);

    // A button that shows only parameter names keeps the plain word.
    display->GetUndoButton()->mTooltipDisplayOnlyParamName = true;
    // Recording anew tells the display, which then rewrites the tooltips with the flag set. At
    // position 2 the step "B" could be named, yet Undo stays bare; Redo is bare because nothing
    // follows.
    mHistory.Record({"A", "B"}, 2);
    EXPECT_EQ(StateOf(*display), (ButtonsState{true, false, "Undo", "Redo"}));

    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*display), "builder", "undo-display"));
}

TEST_F(UndoHistoryElements, LongTooltipsAreCutToTheMaximumLength)
{
    struct Row
    {
        const char* mAttribute;
        const char* mStep;
        const char* mUndoTip;
    };
    // The limits 0, 2 and -5 give the same text: at least three bytes stay in front of the dots,
    // so the result can be longer than the limit itself.
    for (const Row& row : std::vector<Row>{
             {"", "Filter Cutoff", "Undo \"Filter Cutoff\""},
             // "Undo "Filter Cutoff"" has 20 bytes; texts of 10 bytes or more keep 7 and "...".
             {R"(tooltip-max-length="10")", "Filter Cutoff", "Undo \"F..."},
             {R"(tooltip-max-length="10")", "Cut", "Undo \"C..."},   // 10 bytes
             {R"(tooltip-max-length="10")", "Cu", "Undo \"Cu\""},     // 9 bytes stay
             {R"(tooltip-max-length="0")", "A", "Und..."},
             {R"(tooltip-max-length="2")", "A", "Und..."},
             {R"(tooltip-max-length="-5")", "A", "Und..."},
         })
    {
        SCOPED_TRACE(std::string(row.mAttribute) + " " + row.mStep);
        // Recorded before the build, so the tooltip has to come from the history as it stands when
        // the display is built; no later notification refreshes it.
        mHistory.Record({row.mStep}, 1);
        UndoSystemDisplay* display = BuildDisplay(row.mAttribute);
        ASSERT_NE(display, nullptr) << Error();
        EXPECT_EQ(display->GetUndoButton()->GetTooltipText(), row.mUndoTip);
    }
    // Defaults: 150 bytes or more keep 147 and "...".
    EXPECT_EQ(BuildDisplay()->Shorten(std::string(149, 'a')), std::string(149, 'a'));
    EXPECT_EQ(BuildDisplay()->Shorten(std::string(150, 'a')), std::string(147, 'a') + "...");
    // The value is one more than the largest signed 32-bit integer, and no display is returned for
    // it.
    EXPECT_FALSE(BuildDisplay(R"(tooltip-max-length="2147483648")"));
}

TEST_F(UndoHistoryElements, TheListShowsEveryPositionAndAPickedRowJumpsThere)
{
    mHistory.Record({"A", "B", "C"}, 3);
    UndoSystemDisplayList* list = BuildList();
    ASSERT_NE(list, nullptr) << Error();
    // One row per position: the initial state and three steps.
    ASSERT_EQ(list->GetRowCount(), 4);
    EXPECT_EQ(list->GetCellText(0, 0), "Initial State");
    EXPECT_EQ(list->GetCellText(3, 0), "C");
    // A row past the end gives an empty text instead of an error.
    EXPECT_EQ(list->GetCellText(4, 0), "");
    // Row numbers equal history positions, so the selected row is the current position.
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{3});
    // After a change of the history two rows above the current one stay in view.
    mHistory.Tell();
    const int h = list->GetRowHeight();
    // The current row is 3; two rows above it is row 1, whose top lies one row height down.
    EXPECT_EQ(list->GetScroller()->GetViewport().getViewPositionY(), h);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*Find("Scroll")), "builder", "undo-list"));

    // The first row goes back to the initial state; the list follows the history.
    Corvane::Test::MouseClick(*mView, mView->getLocalPoint(list, juce::Point<float>(100.0f, float(h) * 1.5f)));
    // The click at 1.5 row heights falls in the middle of row 1, which is position 1, the state
    // after step "A".
    EXPECT_EQ(mHistory.mCurrent, 1);
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{1});
    // Two rows above row 1 would be before the start, so the view stops at 0.
    EXPECT_EQ(list->GetScroller()->GetViewport().getViewPositionY(), 0);
    // Clearing the history leaves only position 0, so the row count and the selection have to
    // shrink with it.
    mHistory.Record({}, 0);
    ASSERT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(list->GetCellText(0, 0), "Initial State");
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{0});
}

// A step name wider than the list scrolls to its end while the pointer rests on its row (after a
// rest), rests there and starts over; a row whose name fits, or the pointer gone, puts it back.
// With the scroll off the name ends in an ellipsis and never moves.
TEST_F(UndoHistoryElements, ANameTooLongForTheListScrollsWhileThePointerRestsOnItsRow)
{
    const std::string longName = "Oscillator 2 Phase Distortion Envelope Depth Amount";
    // Two steps make three rows, which just fill the view, so hovering needs no scrolling. The
    // long name is in row 2 while the current position is 1.
    mHistory.Record({"Osc Level", longName}, 1);
    UndoSystemDisplayList* list = BuildList();
    ASSERT_NE(list, nullptr) << Error();
    ASSERT_TRUE(list->mScrollLongTexts);
    const int h = list->GetRowHeight();
    // Points at the vertical middle of a row, in the list's own coordinates.
    const auto hover = [&](int inRow) {
        Corvane::Test::MouseMove(*mView, mView->getLocalPoint(list, juce::Point<float>(100.0f, (float(inRow) + 0.5f) * float(h))));
    };
    // The offsets may be empty, which counts as not moved.
    const auto offset = [&] { return list->GetLongTextOffsets().empty() ? 0 : list->GetLongTextOffsets()[0]; };
    // The offset at which the end of the name meets the right edge of the column, negative when
    // the name is too wide. A column of 200 and a text 250.3 wide would give 200 - 251 = -51.
    const int overflow = list->GetColumnTextWidth(0) - int(std::ceil(ListFont("Inter-Regular.ttf", 13.0f).getStringWidthFloat(longName)));
    // The name must overflow clearly, or there would be too few steps to observe the movement.
    ASSERT_LT(overflow, -10);
    ASSERT_GT(overflow, -100);   // a cycle of two seconds at most

    hover(2);
    EXPECT_TRUE(list->IsLongTextScrolling());
    EXPECT_EQ(list->GetLongTextRow(), 2);
    // Scrolling is already active here, but the name has not moved yet because it rests first.
    EXPECT_EQ(offset(), 0);
    std::vector<int> seen;
    // The condition also records each new offset as it is polled, and does so before testing for
    // the end, so the final offset is in the list too.
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] {
        if (seen.empty() || seen.back() != offset())
            seen.push_back(offset());
        return offset() == overflow;
    }));
    // Leftwards only, a pixel or a few at a time.
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend())) << ::testing::PrintToString(seen);
    // More than four distinct offsets rule out a single leap to the end.
    EXPECT_GT(seen.size(), 4u);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*Find("Scroll")), "builder", "undo-list-long-name-scrolled"));
    // After the rest at the end, the name returns to its start while the pointer stays where it
    // is.
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return offset() == 0; }));

    hover(1);
    EXPECT_FALSE(list->IsLongTextScrolling());
    // For a name that fits, the list holds one zero offset for its single column, not an empty
    // vector.
    EXPECT_EQ(list->GetLongTextOffsets(), std::vector<int>{0});
    hover(2);
    // Waits until the name has really moved, so that the zero offset checked after the exit proves
    // a reset.
    ASSERT_TRUE(Corvane::Test::UiSession::RunUntil([&] { return offset() < 0; }));
    // The exit is delivered by calling the handler directly, with a position outside the 240 by 72
    // view.
    list->mouseExit(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {300.0f, 100.0f}, {},
                                     juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, list, list,
                                     juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false));
    EXPECT_FALSE(list->IsLongTextScrolling());
    EXPECT_EQ(offset(), 0);

    list->mScrollLongTexts = false;
    // The pointer was last over row 2, so it visits row 1 first to make the next move a fresh
    // entry with the scroll switched off.
    hover(1);
    hover(2);
    EXPECT_FALSE(list->IsLongTextScrolling());
    EXPECT_EQ(offset(), 0);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(*Find("Scroll")), "builder", "undo-list-long-name-ellipsis"));
}

TEST_F(UndoHistoryElements, OlderRowsAreDrawnDarkerUnlessTheGradientIsOff)
{
    mHistory.Record({"A", "B", "C"}, 3);
    // The colour is taken by value, so AdjustRowColours changes only this copy and its brightness
    // can be returned. Each call also checks that the secondary colour is left alone.
    const auto brightness = [](const UndoSystemDisplayList& inList, juce::Colour inColour, int inRow) {
        juce::Colour secondary(0xffaeb6c4);
        inList.AdjustRowColours(inColour, secondary, inRow);
        EXPECT_EQ(secondary, juce::Colour(0xffaeb6c4));
        return inColour.getBrightness();
    };
    UndoSystemDisplayList* list = BuildList();
    ASSERT_NE(list, nullptr) << Error();
    EXPECT_TRUE(list->mTextGradient);
    // The values rise evenly from 0.6 to 1.0 over the four rows: row 1 gives 0.6 + 0.4 * 1/3 =
    // 0.7333, and row 2 gives 0.6 + 0.4 * 2/3 = 0.8667.
    const float expected[] = {0.6f, 0.7333f, 0.8667f, 1.0f};
    for (int row = 0; row < 4; ++row)
        EXPECT_NEAR(brightness(*list, juce::Colours::white, row), expected[row], 0.01f) << row;
    // Darkening scales the brightness the colour already has, so black stays at 0.
    EXPECT_EQ(brightness(*list, juce::Colours::black, 1), 0.0f);
    // One row: full brightness, even from black.
    mHistory.Record({}, 0);
    EXPECT_EQ(brightness(*list, juce::Colours::black, 0), 1.0f);

    mHistory.Record({"A", "B", "C"}, 3);
    list = BuildList(R"(text-gradient="false")");
    ASSERT_NE(list, nullptr) << Error();
    // Row 0 is the oldest and would be at 0.6 with the gradient on, which makes it the clearest
    // row to check.
    EXPECT_EQ(brightness(*list, juce::Colours::white, 0), 1.0f);
}

TEST_F(UndoHistoryElements, WithoutAHistoryTheElementsStayAsBuilt)
{
    // Has to be set before the build, so that the elements find no history from the start.
    mManager.mGive = false;
    UndoSystemDisplay* display = BuildDisplay();
    ASSERT_NE(display, nullptr) << Error();
    // Without a history nothing updates the buttons, so Undo stays enabled; an empty history would
    // disable it.
    EXPECT_TRUE(display->GetUndoButton()->isEnabled());
    // Nothing is expected of this click except that it passes without a history to step.
    Click(*display->GetUndoButton());
    UndoSystemDisplayList* list = BuildList();
    ASSERT_NE(list, nullptr) << Error();
    EXPECT_EQ(list->GetRowCount(), 1);
    // The single row has no text, whereas an empty history would show "Initial State" there.
    EXPECT_EQ(list->GetCellText(0, 0), "");
}
