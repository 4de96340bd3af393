// The mouse-bounds scroll built from a test GUI document, on the private X server: the editor
// whose point is held, or the ruler it scrolls, destroyed while the action's steps run (the
// pointer still held): the steps and drags that follow do nothing, and the action's end touches
// neither component. Also under AddressSanitizer, which sees any use of the freed component.

#include "jucecorvanelib/src/actions/MouseBoundsScroll.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/TimeRuler.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Input.h"

#include <gtest/gtest.h>

namespace Corvane::Test
{
namespace
{
using namespace JuceCorvaneLib;
using namespace std::chrono_literals;

// A ruler three times the strip's width once zoomed, over an envelope editor of the strip's width.
const char* const kMouseBoundsScrollTestsDocument = R"(<gui><components x="0" y="0" w="440" h="300" bg-color="FF1B1E24">
      <smartcomponent title="Strip" x="20" y="40" w="400" h="160" bg-color="FF262B35">
        <timeruler title="Ruler" x="0" y="0" w="400" h="30" ruler_height="30" max_time="12" bg-color="FF2E3440"
          fg-color="FFD8DEE9" text-color="FFD8DEE9" text-fontsize="11"/>
        <adsrenvelope title="Envelope" x="0" y="40" w="400" h="110" point-size="20">
          <multiple_params param="Attack" title="attack"/><multiple_params param="Decay" title="decay"/>
          <multiple_params param="Sustain" title="sustain"/><multiple_params param="Release" title="release"/>
        </adsrenvelope>
      </smartcomponent></components><actions>
        <mouseboundsscroll title="Scroll" dragged-comp="Envelope" time-ruler="Ruler"/>
      </actions></gui>)";

class MouseBoundsScrollLifetime : public BuilderTest
{
public:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }

protected:
    MouseBoundsScrollLifetime()
    {
        mParams[10] = {"Attack", {}, 0, 0.25f};
        mParams[11] = {"Decay", {}, 0, 0.25f};
        mParams[12] = {"Sustain", {}, 0, 0.5f};
        mParams[13] = {"Release", {}, 0, 0.25f};
    }
    MouseBoundsScroll& Action() const { return dynamic_cast<MouseBoundsScroll&>(*mBuilder->GetAction("Scroll")); }
    static bool Move(juce::Point<int> inTo)
    {
        return XdoTool({"mousemove", std::to_string(inTo.x), std::to_string(inTo.y)});
    }
};

TEST_F(MouseBoundsScrollLifetime, AComponentDestroyedWhileTheStepsRunIsForgotten)
{
    for (const std::string destroyed : {"Envelope", "Ruler"})
    {
        SCOPED_TRACE(destroyed);
        ASSERT_TRUE(Build(kMouseBoundsScrollTestsDocument)) << mBuilder->GetLastError();
        ShowOnScreen();
        auto& ruler = dynamic_cast<TimeRuler&>(*Find("Ruler"));
        auto& envelope = dynamic_cast<ADSREnvelope&>(*Find("Envelope"));
        ASSERT_TRUE((CallSlot<void(double, double)>(ruler, "NewZoom", 1.0 / 3.0, 0.25)));
        ASSERT_EQ(ruler.getX(), -300);

        // The attack point held and dragged left: the steps run.
        DraggablePoint& attack = envelope.GetPoint(2);
        const juce::Point<int> from = attack.localPointToGlobal(attack.getLocalBounds().getCentre());
        ASSERT_TRUE(Move(from));
        ASSERT_TRUE(XdoTool({"mousedown", "1"}));
        for (int step = 1; step <= 4 && !Action().isTimerRunning(); ++step)
        {
            ASSERT_TRUE(Move(from + juce::Point<int>(2 * step, 0)));
            UiSession::RunUntil([&] { return Action().isTimerRunning(); }, 2s);
        }
        ASSERT_TRUE(Action().isTimerRunning());

        // Gone while the button is held.
        Find("Strip")->ReleaseNamedChild(destroyed).reset();
        const auto* survivor = destroyed == "Ruler" ? static_cast<juce::Component*>(Find("Envelope")) : Find("Ruler");
        ASSERT_NE(survivor, nullptr);
        const int rulerX = destroyed == "Envelope" ? ruler.getX() : 0;
        // A step as the timer makes it does nothing now.
        for (int step = 0; step < 3; ++step)
            Action().timerCallback();
        if (destroyed == "Envelope")
        {
            EXPECT_EQ(ruler.getX(), rulerX) << "no step moves the ruler";
            EXPECT_TRUE(Action().isTimerRunning()) << "no release reaches the action any more";
        }
        else
        {
            // The editor still follows the pointer; its drags run no step.
            const int before = envelope.mScrollX;
            ASSERT_TRUE(Move(from + juce::Point<int>(-30, 0)));
            EXPECT_TRUE(UiSession::RunUntil([&] { return envelope.mScrollX != before; }, 10s));
        }
        ASSERT_TRUE(XdoTool({"mouseup", "1"}));
        if (destroyed == "Ruler")
            EXPECT_TRUE(UiSession::RunUntil([&] { return !Action().isTimerRunning(); }, 5s));
        // The next build ends the action and its view.
    }
}

} // namespace
} // namespace Corvane::Test
