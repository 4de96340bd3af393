// The click-and-drag selector over rows of sliders, built from test GUI documents on the private
// X server and driven with its pointer: the drag is handed from the pressed slider to the slider
// under the pointer, which takes the value at the pointer, each slider reached making one edit.

#include "jucecorvanelib/src/actions/ClickAndDragSelector.h"
#include "jucecorvanelib/src/widgets/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

namespace Corvane::Test
{
namespace
{
using namespace JuceCorvaneLib;

constexpr int kLeft = 10, kTop = 20, kWidth = 30, kClickAndDragSliderTestsHeight = 100;

// Five adjacent sliders "S1".."S5" on parameters of the same names inside "Row"; the first four
// are the selector's children, the fifth only lies in the row.
std::string DragSliderDocument(const std::string& inElement)
{
    std::string sliders;
    for (int i = 1; i <= 5; ++i)
        sliders += "<" + inElement + " title=\"S" + std::to_string(i) + "\" param=\"S" + std::to_string(i) +
                   "\" x=\"" + std::to_string(kLeft + (i - 1) * kWidth) + "\" y=\"" + std::to_string(kTop) +
                   "\" w=\"" + std::to_string(kWidth) + "\" h=\"" + std::to_string(kClickAndDragSliderTestsHeight) + "\"" +
                   (i <= 4 ? " istrigonmousedown=\"1\"" : "") + "/>";
    return R"(<gui><components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <smartcomponent title="Row" x="20" y="40" w="200" h="160" bg-color="FF262B35">)" +
           sliders + R"(</smartcomponent></components><actions>
      <click_and_drag_selector title="Selector" parent-name="Row">
        <for src="i" from="1" to="4"><children component="Si"/></for></click_and_drag_selector></actions></gui>)";
}

const std::string kBars = R"(fader style="kVerticalBar" fg-color="FF88C0D0" bg-color="FF3B4252")";
const std::string kFaders = R"(slider type="fader" fader-size="10" fader-color="FFD0D0D8" bg-color="FF3B4252")";

class ClickAndDragSliderTest : public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    ClickAndDragSliderTest()
    {
        for (uint32_t i = 1; i <= 5; ++i)
            mParams[i] = {"S" + std::to_string(i), {}, 0, 0.5f};
    }
    ~ClickAndDragSliderTest() override
    {
        XdoTool({"keyup", "shift"});
        juce::Desktop::setMousePosition(mPointer);
    }

    float Value(int inSlider) const { return mBuilder->mParams.at(uint32_t(inSlider)).mValue; }
    // The screen point over a slider's middle at a height of its range (outside it beyond 0..1).
    juce::Point<int> At(int inSlider, float inHeight) const
    {
        const auto& row = *Find("Row");
        return row.localPointToGlobal(juce::Point<int>(kLeft + (inSlider - 1) * kWidth + kWidth / 2,
                                                       kTop + juce::roundToInt(float(kClickAndDragSliderTestsHeight) * (1.0f - inHeight))));
    }
    // Straight moves through the points, a few pixels a step, with the button held from the first
    // to the last; Shift held from the move to the point of that index on.
    std::vector<std::string> Gesture(const std::vector<juce::Point<int>>& inPoints, size_t inShiftFrom = SIZE_MAX)
    {
        const auto move = [](juce::Point<int> inAt) {
            EXPECT_TRUE(XdoTool({"mousemove", std::to_string(inAt.x), std::to_string(inAt.y)}));
            UiSession::RunFor(std::chrono::milliseconds(20));
        };
        mBuilder->mJournal.clear();
        move(inPoints.front());
        EXPECT_TRUE(XdoTool({"mousedown", "1"}));
        for (size_t i = 1; i < inPoints.size(); ++i)
        {
            if (i == inShiftFrom)
            {
                EXPECT_TRUE(XdoTool({"keydown", "shift"}));
            }
            const juce::Point<int> from = inPoints[i - 1], to = inPoints[i];
            const int steps = std::max(1, juce::roundToInt(from.getDistanceFrom(to) / 5.0f));
            for (int s = 1; s <= steps; ++s)
                move(from + (to - from) * s / steps);
        }
        EXPECT_TRUE(XdoTool({"mouseup", "1"}));
        if (inShiftFrom != SIZE_MAX)
        {
            EXPECT_TRUE(XdoTool({"keyup", "shift"}));
        }
        UiSession::RunUntil([] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); },
                            std::chrono::seconds(5));
        UiSession::RunFor(std::chrono::milliseconds(20));
        return mBuilder->mJournal;
    }
    static int Count(const std::vector<std::string>& inJournal, const std::string& inEntry)
    {
        return int(std::count(inJournal.begin(), inJournal.end(), inEntry));
    }
    // Each slider reached made exactly one edit; the others none.
    static void ExpectOneEditEach(const std::vector<std::string>& inJournal, const std::vector<int>& inReached)
    {
        for (int i = 1; i <= 5; ++i)
        {
            SCOPED_TRACE("S" + std::to_string(i));
            const int edits = std::count(inReached.begin(), inReached.end(), i) > 0 ? 1 : 0;
            EXPECT_EQ(Count(inJournal, "begin S" + std::to_string(i)), edits) << ::testing::PrintToString(inJournal);
            EXPECT_EQ(Count(inJournal, "end S" + std::to_string(i)), edits);
        }
    }

    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(ClickAndDragSliderTest, ADragAcrossBarsSetsEachToThePointersHeight)
{
    ASSERT_TRUE(Build(DragSliderDocument(kBars))) << mBuilder->GetLastError();
    ShowOnScreen();

    // Pressed on S1 and carried sideways: S2 and S3 follow the pointer's height. Above the row the
    // pointer is over no slider: the drag goes to the slider under its x at the height of the
    // press, S4 and then S5 (not a child), each at the top.
    const auto journal = Gesture({At(1, 0.5f), At(2, 0.5f), At(2, 0.8f), At(3, 0.8f), At(3, 0.2f), At(4, 0.2f),
                                  At(4, 1.3f), At(5, 1.3f)});
    EXPECT_NEAR(Value(1), 0.5f, 0.011f) << "the pressed bar keeps its value";
    EXPECT_NEAR(Value(2), 0.8f, 0.011f);
    EXPECT_NEAR(Value(3), 0.2f, 0.011f);
    EXPECT_FLOAT_EQ(Value(4), 1.0f);
    EXPECT_FLOAT_EQ(Value(5), 1.0f);
    ExpectOneEditEach(journal, {1, 2, 3, 4, 5});
    EXPECT_TRUE(MatchesPicture(RenderComponent(*Find("Row")), "builder", "click-and-drag-bars"));

    // Every slider reached drags itself again, the one outside the children too: 50 pixels down
    // of the 250 a range takes.
    ExpectOneEditEach(Gesture({At(5, 0.5f), At(5, 0.0f)}), {5});
    EXPECT_NEAR(Value(5), 0.8f, 0.011f);
    Gesture({At(3, 0.5f), At(3, 1.0f)});
    EXPECT_NEAR(Value(3), 0.4f, 0.011f);
    EXPECT_NEAR(Value(2), 0.8f, 0.011f) << "a press drags no neighbour";
}

TEST_F(ClickAndDragSliderTest, ShiftKeepsTheDragOnTheBarItReached)
{
    ASSERT_TRUE(Build(DragSliderDocument(kBars))) << mBuilder->GetLastError();
    ShowOnScreen();

    // Handed to S2, then with Shift held the pointer crosses S3 to S4: S2 follows its height alone.
    const auto journal = Gesture({At(1, 0.5f), At(2, 0.5f), At(2, 0.6f), At(3, 0.7f), At(4, 0.9f)}, 2);
    EXPECT_NEAR(Value(2), 0.9f, 0.011f);
    for (int i : {1, 3, 4, 5})
        EXPECT_FLOAT_EQ(Value(i), 0.5f) << "S" << i;
    ExpectOneEditEach(journal, {1, 2});
}

TEST_F(ClickAndDragSliderTest, ADragAcrossFadersJumpsEachToThePointer)
{
    ASSERT_TRUE(Build(DragSliderDocument(kFaders))) << mBuilder->GetLastError();
    ShowOnScreen();

    // Pressed on S1's handle and carried to S2 and S3: each jumps to the pointer, as a press of its
    // own would, while S1 stays put; back over S2 it follows again.
    const auto journal =
        Gesture({At(1, 0.5f), At(2, 0.5f), At(2, 0.8f), At(3, 0.8f), At(3, 0.3f), At(2, 0.3f), At(2, 0.7f)});
    EXPECT_NEAR(Value(1), 0.5f, 0.011f);
    EXPECT_NEAR(Value(2), 0.7f, 0.011f);
    EXPECT_NEAR(Value(3), 0.3f, 0.011f);
    ExpectOneEditEach(journal, {1, 2, 3});
    // Their parameter tooltips, held back during the drag, are back.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(dynamic_cast<ISlider&>(*Find("S" + std::to_string(i))).IViewControlled::mTooltipEnabled);
    EXPECT_TRUE(MatchesPicture(RenderComponent(*Find("Row")), "builder", "click-and-drag-faders"));
}

// The value a press carries, read while the button is held.
TEST_F(ClickAndDragSliderTest, APressCarriesTheSlidersPosition)
{
    struct Case
    {
        const char* slider;
        std::vector<std::string> names;
        float value;
        float dragValue;
    };
    const std::vector<Case> cases = {
        {R"(fader style="kVerticalBar")", {}, 0.3f, 0.3f},
        {R"(fader style="kVerticalBar" style-reverse="1")", {}, 0.3f, 0.7f},
        {R"(fader style="kVerticalBar")", {"a", "b", "c", "d", "e"}, 0.5f, 0.5f},
        {R"(fader style="kVerticalBar")", {"a", "b", "c", "d"}, 0.6f, 2.0f / 3.0f},
        {R"(slider type="fader" fader-size="10" reverse="1")", {}, 0.25f, 0.75f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.slider);
        for (uint32_t i = 1; i <= 5; ++i)
            mParams[i] = {"S" + std::to_string(i), c.names, c.names.empty() ? 0 : int32_t(c.value * float(c.names.size())), c.value};
        ASSERT_TRUE(Build(DragSliderDocument(c.slider))) << mBuilder->GetLastError();
        auto& selector = dynamic_cast<ClickAndDragSelector&>(*mBuilder->GetAction("Selector"));
        selector.onSmartComponentClicked(Find("S2"), DeclarativeUI::SmartComponent::SyntheticMouseEvent());
        EXPECT_NEAR(selector.GetDragValue(), c.dragValue, 1e-5f);
        selector.onSmartComponentMouseUp(Find("S2"), DeclarativeUI::SmartComponent::SyntheticMouseEvent());
        EXPECT_EQ(selector.GetDragValue(), -1.0f);
    }
}

} // namespace
} // namespace Corvane::Test
