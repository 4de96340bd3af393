// The loopable multi-point envelope editor over fake parameters: the loop's start and end pins
// dragged from point to point, the sustain point by double click while the loop is hidden, the
// loop kept on its points while points come and go, the two index parameters from outside, and a
// picture of the loop.
#include "MultiPointFixture.h"

#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"
#include "tests/common/LogCapture.h"

using namespace Corvane::Test;

namespace {

// Loop start id 70, sustain 71 (16 steps of a point index each), loop display 72.
class LoopableEditor : public MultiPointEditor
{
protected:
    LoopableEditor()
    {
        mIds["Start"] = 70;
        mIds["Sustain"] = 71;
        mIds["Display"] = 72;
        mBank.mSteps[70] = 4;
        mBank.mSteps[71] = 4;
        // Four points: 0, 100, 200 and the last at 400 (x 0.25, 0.5); the sustain point 1.
        mBank.mValues[kCount] = 1.0f;
        mBank.mValues[71] = Index(1);
    }

    std::unique_ptr<LoopableMultipointEnvelopEditor> BuildLoopable(const std::string& inAttributes,
                                                                  int inWidth = 400, int inHeight = 116,
                                                                  bool inWithLook = false)
    {
        const std::string params = Params(4, {{"Start", "Loop Start"}, {"Sustain", "Sustain Point"},
                                              {"Display", "Display Sust Point"}});
        return BuildAs<LoopableMultipointEnvelopEditor>(inAttributes, params, inWidth, inHeight, inWithLook);
    }

    static void DragPin(LooperPin& ioPin, float inDx)
    {
        const juce::Point<float> at{1.0f, 1.0f};
        ioPin.mouseDown(Event(at, at));
        ioPin.mouseDrag(Event(at, at + juce::Point<float>(inDx, 0.0f)));
        ioPin.mouseUp(Event(at, at + juce::Point<float>(inDx, 0.0f)));
    }
    static float Index(int inIndex) { return float(inIndex) / 3.0f; }
};

} // namespace

TEST_F(LoopableEditor, PinsMoveFromPointToPointWithinTheLoopRules)
{
    auto editor = BuildLoopable(R"(pin-size="0.1")");
    // From point 0 to the sustain point 1, hidden: the sustain mark on point 1.
    EXPECT_EQ(editor->GetLoopStart(), 0);
    EXPECT_EQ(editor->GetLoopEnd(), 1);
    EXPECT_FALSE(editor->GetStartPin().isVisible());
    EXPECT_TRUE(editor->GetPoint(1).mSustainMark);
    mBank.HostSets(*editor, 72, 1.0f);
    ASSERT_TRUE(editor->IsLoopShown());
    EXPECT_FALSE(editor->GetPoint(1).mSustainMark);
    ASSERT_TRUE(editor->GetEndPin().isVisible());
    // The end pin's right edge on point 1, the start pin's left edge on point 0; 11 px squares.
    EXPECT_EQ(editor->GetEndPin().getBounds(), juce::Rectangle<int>(100 - 11, 0, 11, 11));
    EXPECT_EQ(editor->GetStartPin().getBounds(), juce::Rectangle<int>(0, 0, 11, 11));

    // The end pin dragged to the right stops at the second-to-last point; its drag is one edit.
    mBank.mJournal.clear();
    DragPin(editor->GetEndPin(), 300.0f);
    EXPECT_EQ(editor->GetLoopEnd(), 2);
    EXPECT_FLOAT_EQ(mBank.mValues[71], Index(2));
    EXPECT_EQ(mBank.mJournal, (std::vector<std::string>{"begin 71", "set 71", "end 71"}));
    // To the left it stops one point after the start; the start pin stops one before the end.
    DragPin(editor->GetEndPin(), -300.0f);
    EXPECT_EQ(editor->GetLoopEnd(), 1);
    DragPin(editor->GetStartPin(), 300.0f);
    EXPECT_EQ(editor->GetLoopStart(), 0);

    // With an empty loop allowed and the loop on the last point.
    auto free = BuildLoopable(R"(support-empty-loop="1" loop-on-last-point="1")");
    mBank.HostSets(*free, 72, 1.0f);
    DragPin(free->GetEndPin(), 400.0f);
    EXPECT_EQ(free->GetLoopEnd(), 3);
    DragPin(free->GetStartPin(), 400.0f);
    EXPECT_EQ(free->GetLoopStart(), 3);
}

TEST_F(LoopableEditor, TheLoopStaysOnItsPointsAsPointsComeAndGo)
{
    mBank.mValues[70] = Index(1);
    mBank.mValues[71] = Index(2);
    auto editor = BuildLoopable("");
    mBank.HostSets(*editor, 72, 1.0f);
    ASSERT_EQ(editor->GetLoopStart(), 1);
    ASSERT_EQ(editor->GetLoopEnd(), 2);
    // Removing the loop start point moves the start to the point before it, the end with it.
    DragWith(editor->GetPoint(1), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(editor->GetActiveCount(), 3);
    EXPECT_EQ(editor->GetLoopStart(), 0);
    EXPECT_EQ(editor->GetLoopEnd(), 1);
    EXPECT_FLOAT_EQ(mBank.mValues[70], Index(0));
    EXPECT_FLOAT_EQ(mBank.mValues[71], Index(1));
    // A point added before the sustain point: the same point stays the sustain point.
    const juce::Point<float> press{50.0f, 58.0f};
    editor->mouseDown(Event(press, press, juce::ModifierKeys::leftButtonModifier));
    editor->mouseUp(Event(press, press, juce::ModifierKeys::leftButtonModifier));
    ASSERT_EQ(editor->GetActiveCount(), 4);
    EXPECT_EQ(editor->GetLoopEnd(), 2);
    EXPECT_FLOAT_EQ(mBank.mValues[71], Index(2));
}

TEST_F(LoopableEditor, TheSustainPointByDoubleClickAndFromOutside)
{
    auto editor = BuildLoopable("");
    // Hidden: a double click makes point 2 the sustain point and writes it as one edit.
    mBank.mJournal.clear();
    editor->GetPoint(2).mouseDoubleClick(Event({}, {}));
    EXPECT_EQ(editor->GetLoopEnd(), 2);
    EXPECT_FLOAT_EQ(mBank.mValues[71], Index(2));
    EXPECT_EQ(mBank.mJournal, (std::vector<std::string>{"begin 71", "set 71", "end 71"}));
    EXPECT_TRUE(editor->GetPoint(2).mSustainMark);
    EXPECT_FALSE(editor->GetPoint(1).mSustainMark);
    // A sustain value on the last point is pulled back to the point before it and written back.
    mBank.HostSets(*editor, 71, Index(3));
    EXPECT_EQ(editor->GetLoopEnd(), 2);
    EXPECT_FLOAT_EQ(mBank.mValues[71], Index(2));

    // Shown: the double click does nothing; a sustain value out of range is clamped and logged.
    mBank.HostSets(*editor, 72, 1.0f);
    editor->GetPoint(1).mouseDoubleClick(Event({}, {}));
    EXPECT_EQ(editor->GetLoopEnd(), 2);
    LogCapture log({"gui"}, "loopable_envelope");
    mBank.HostSets(*editor, 71, Index(3));
    EXPECT_EQ(editor->GetLoopEnd(), 2);
    EXPECT_FLOAT_EQ(mBank.mValues[71], Index(2));
    EXPECT_TRUE(log.Contains("[MSEG] Pt 2"));

    // Out of the edited state the pins hide and the loop is not painted, whatever the display says.
    editor->SetStatus(1);
    EXPECT_FALSE(editor->GetStartPin().isVisible());
    EXPECT_FALSE(editor->GetEndPin().isVisible());
}

TEST_F(LoopableEditor, PictureOfTheLoop)
{
    mBank.mValues[70] = Index(1);
    mBank.mValues[71] = Index(2);
    mBank.mValues[72] = 1.0f;
    mBank.mValues[kCurve + 1] = 0.75f;
    auto editor = BuildLoopable(R"(x="0" y="0" w="240" h="90" bg-color="ff1e2127" loop-color="334fc3f7"
                                   pin-color="ffffb300" pin-size="0.12")",
                                240, 90, true);
    editor->setVisible(true);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*editor), "widgets", "loopable_envelope"));
}
