// The click-and-drag selector built from a test GUI document on the private X server: a press on
// a step button and a drag across the row with the X server's pointer paints the pressed state
// onto every button passed, each written to its parameter as one edit; and its refusals.

#include "jucecorvanelib/src/actions/ClickAndDragSelector.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

namespace Corvane::Test
{
namespace
{
using namespace JuceCorvaneLib;

// Eight step buttons that press on the mouse down, a ninth outside the list, and the selector.
std::string SelectorDocument(const std::string& inSelector)
{
    std::string steps;
    for (int i = 1; i <= 9; ++i)
        steps += "<buttoncontrolled title=\"Step " + std::to_string(i) + "\" param=\"Step" + std::to_string(i) +
                 "\" x=\"" + std::to_string(10 + (i - 1) * 40) + "\" y=\"10\" w=\"36\" h=\"36\" bg-color=\"FF3B4252\"" +
                 " bg-active-color=\"FF88C0D0\"" + (i <= 8 ? " istrigonmousedown=\"1\"" : "") + "/>";
    return R"(<gui><components x="0" y="0" w="400" h="300" bg-color="FF1B1E24">
      <smartcomponent title="Row" x="0" y="40" w="380" h="60" bg-color="FF262B35">)" +
           steps + R"(</smartcomponent></components><actions>)" + inSelector + "</actions></gui>";
}

const std::string kSelector = R"(<click_and_drag_selector title="Painter" parent-name="Row">
      <for src="i" from="1" to="8"><children component="Step i"/></for></click_and_drag_selector>)";

class ClickAndDragSelectorTest : public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    ClickAndDragSelectorTest()
    {
        for (uint32_t i = 1; i <= 9; ++i)
            mParams[i] = {"Step" + std::to_string(i), {"Off", "On"}, 0};
    }
    ~ClickAndDragSelectorTest() override { juce::Desktop::setMousePosition(mPointer); }

    std::vector<int32_t> States() const
    {
        std::vector<int32_t> states;
        for (uint32_t i = 1; i <= 9; ++i)
            states.push_back(mBuilder->mParams.at(i).mIndex);
        return states;
    }
    // One gesture from the middle of the first step through the middles of the others, along
    // the row, four moves a step.
    std::vector<std::string> Paint(const std::vector<int>& inSteps)
    {
        SmartComponent& first = *Find("Step " + std::to_string(inSteps.front()));
        const auto centreOf = [&](int inStep) {
            return first.localPointToGlobal(first.getLocalBounds().getCentre() +
                                            juce::Point<int>((inStep - inSteps.front()) * 40, 0));
        };
        std::vector<juce::Point<int>> points{centreOf(inSteps.front())};
        for (size_t i = 1; i < inSteps.size(); ++i)
        {
            const juce::Point<int> from = centreOf(inSteps[i - 1]), to = centreOf(inSteps[i]);
            const int moves = 4 * std::abs(inSteps[i] - inSteps[i - 1]);
            for (int m = 1; m <= moves; ++m)
                points.push_back(from + (to - from) * m / moves);
        }
        return PointerGesture(points);
    }
    using SmartComponent = DeclarativeUI::SmartComponent;
    const juce::Point<int> mPointer = juce::Desktop::getMousePosition();
};

TEST_F(ClickAndDragSelectorTest, ADragPaintsThePressedStateAcrossTheRow)
{
    ASSERT_TRUE(Build(SelectorDocument(kSelector))) << mBuilder->GetLastError();
    ASSERT_EQ(dynamic_cast<ClickAndDragSelector&>(*mBuilder->GetAction("Painter")).GetChildren().size(), 8u);
    ShowOnScreen();

    // The third pressed turns on; the drag turns on each button up to the ninth, listed or not;
    // back over them in the same gesture nothing changes more.
    const std::vector<std::string> journal = Paint({3, 9, 5});
    ASSERT_TRUE(UiSession::RunUntil([&] { return States() == std::vector<int32_t>{0, 0, 1, 1, 1, 1, 1, 1, 1}; },
                                    std::chrono::seconds(5)))
        << ::testing::PrintToString(States());
    for (int i = 3; i <= 9; ++i)
    {
        SCOPED_TRACE(i);
        const std::string name = "Step" + std::to_string(i);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), name + " 1"), 1) << "one edit each";
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "begin " + name), 1);
    }

    // A press on a lit button turns it off, and the drag turns the others off.
    Paint({5, 1});
    EXPECT_TRUE(UiSession::RunUntil([&] { return States() == std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1, 1, 1}; },
                                    std::chrono::seconds(5)))
        << ::testing::PrintToString(States());
}

TEST_F(ClickAndDragSelectorTest, ARowItCannotPaintIsRefused)
{
    struct Case
    {
        std::string selector;
        const char* message;
    };
    const std::vector<Case> cases = {
        {R"(<click_and_drag_selector title="Painter"/>)", "Attribute (parent-name) required not defined"},
        {R"(<click_and_drag_selector title="Painter" parent-name="Column"/>)",
         "Parentcomponent Column not found for ClickAndDragSelector Painter"},
        {R"(<click_and_drag_selector title="Painter" parent-name="Row"><children/></click_and_drag_selector>)",
         "Attribute (component) required not defined"},
        {R"(<click_and_drag_selector title="Painter" parent-name="Row"><children component="Step 12"/></click_and_drag_selector>)",
         "Child component Step 12 not found for ClickAndDragSelector Painter"},
        {R"(<click_and_drag_selector title="Painter" parent-name="Row"><children component="Step 9"/></click_and_drag_selector>)",
         "Button Step 9 should be istrigonmousedown=\"1\" to be used on ClickAndDragSelector"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(Build(SelectorDocument(c.selector)));
        EXPECT_NE(mBuilder->GetLastError().find(c.message), std::string::npos) << mBuilder->GetLastError();
    }
}

} // namespace
} // namespace Corvane::Test
