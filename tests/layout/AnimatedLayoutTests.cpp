// The animated layout and the component animator as the builder makes them from a view's XML,
// moved on a clock the test sets: where the components stand at each tick, when the container
// takes its new size, what a second request does to a moving component, and the refused
// declarations with their texts.
#include "jucecorvanelib/src/actions/AnimatedLayout.h"
#include "jucecorvanelib/src/actions/AnimationClock.h"
#include "jucecorvanelib/src/actions/ComponentAnimator.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/SlotCalls.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

constexpr int64_t kMs = 1000000;

class AnimatedLayouts : public Corvane::Test::BuilderTest
{
protected:
    AnimatedLayouts()
    {
        AnimationClock::Set([this] { return mNow; });
    }
    ~AnimatedLayouts() override { AnimationClock::Set(nullptr); }

    // Components A, B, C of widths 100, 50 and 30 in a container "Box" of a 400 x 300 view, and
    // the action of that element over them.
    template <class T>
    T* BuildAction(const std::string& inElement, const std::string& inAttributes, const std::string& inChildren)
    {
        const std::string text = R"(<gui><components x="0" y="0" w="400" h="300">
            <smartcomponent title="Box" x="10" y="10" w="200" h="60">
              <smartcomponent title="A" x="0" y="0" w="100" h="20"/>
              <smartcomponent title="B" x="0" y="0" w="50" h="40"/>
              <smartcomponent title="C" x="0" y="0" w="30" h="10"/>
            </smartcomponent></components>
          <actions><)" + inElement + R"( title="Moves" component="Box" )" +
                                 inAttributes + ">" + inChildren + "</" + inElement + "></actions></gui>";
        if (!Build(text))
            return nullptr;
        return dynamic_cast<T*>(mBuilder->GetAction("Moves"));
    }
    // One tick at the given milliseconds after the first.
    void TickAt(AnimatedLayout& ioLayout, int64_t inMilliseconds)
    {
        mNow = kStart + inMilliseconds * kMs;
        ioLayout.timerCallback();
    }
    juce::Point<int> At(const char* inName) const { return Find(inName)->getPosition(); }

    static constexpr int64_t kStart = 1000 * kMs;
    int64_t mNow = kStart;
};

const char* const kRow = R"(<smartcomponent title="A"/><smartcomponent title="B"/><smartcomponent title="C"/>)";

} // namespace

// Hiding B in a row of A, B, C: C glides from 150 to 100 over the 200 ms a child declares, each
// tick placing it in proportion to the whole milliseconds gone; the container keeps its width
// while C moves and shrinks when the move ends. Shown again, the container grows at once.
TEST_F(AnimatedLayouts, AHiddenComponentsNeighbourGlidesIntoItsPlace)
{
    AnimatedLayout* layout = BuildAction<AnimatedLayout>(
        "animated-layout", R"(horizontal="1")",
        R"(<smartcomponent title="A"/><smartcomponent title="B" time-ms="200" nb-step="4"/><smartcomponent title="C"/>)");
    ASSERT_NE(layout, nullptr) << Error();
    EXPECT_EQ(layout->GetDuration(), 200);
    EXPECT_EQ(layout->GetStepCount(), 4);
    EXPECT_EQ(At("C"), juce::Point<int>(150, 0)) << "the view's first arrangement is placed at once";
    EXPECT_FALSE(layout->IsMoving());

    Find("B")->setVisible(false);
    ASSERT_TRUE(layout->IsMoving());
    EXPECT_EQ(Find("Box")->getWidth(), 180) << "a shrinking container waits for the move";
    struct Tick
    {
        double mMilliseconds;
        int mX;
    };
    // 0.9 ms more adds nothing: only whole milliseconds count.
    for (const Tick& tick : {Tick{0, 150}, {50, 137}, {50.9, 137}, {100, 125}, {150, 112}, {201, 100}})
    {
        SCOPED_TRACE(tick.mMilliseconds);
        mNow = kStart + int64_t(tick.mMilliseconds * double(kMs));
        layout->timerCallback();
        EXPECT_EQ(At("C").x, tick.mX);
        EXPECT_TRUE(layout->IsMoving());
        EXPECT_EQ(Find("Box")->getWidth(), 180);
    }
    TickAt(*layout, 202);
    EXPECT_EQ(At("C"), juce::Point<int>(100, 0)) << "exactly on its target";
    EXPECT_FALSE(layout->IsMoving());
    EXPECT_EQ(Find("Box")->getWidth(), 130) << "the move's end applies the container's size";
    EXPECT_FALSE(Find("B")->isVisible());

    Find("B")->setVisible(true);
    EXPECT_EQ(Find("Box")->getWidth(), 180) << "a growing container grows at once";
    EXPECT_EQ(At("C"), juce::Point<int>(100, 0)) << "C starts from where it stands";
    TickAt(*layout, 300);
    TickAt(*layout, 501);
    EXPECT_EQ(At("C"), juce::Point<int>(150, 0));
}

// The first item and a hidden component take their places at once; only the position of the
// others is animated, their size is theirs at the first call (the layout does not follow its
// components here, to see the placements alone).
TEST_F(AnimatedLayouts, TheFirstItemAndHiddenComponentsArePlacedAtOnce)
{
    AnimatedLayout* layout =
        BuildAction<AnimatedLayout>("animated-layout", R"(horizontal="1" listen-comps="0")", kRow);
    ASSERT_NE(layout, nullptr) << Error();
    layout->SetComponentBounds(Find("A"), 5, 0, 100, 40);
    EXPECT_EQ(At("A"), juce::Point<int>(5, 0));
    Find("C")->juce::Component::setVisible(false);
    layout->SetComponentBounds(Find("C"), 7, 3, 30, 40);
    EXPECT_EQ(Find("C")->getBounds(), juce::Rectangle<int>(7, 3, 30, 40));
    EXPECT_FALSE(layout->IsMoving());

    layout->SetComponentBounds(Find("B"), 60, 0, 70, 30);
    EXPECT_EQ(Find("B")->getBounds(), juce::Rectangle<int>(100, 0, 70, 30)) << "new size, old place";
    TickAt(*layout, 0);
    TickAt(*layout, 250);
    EXPECT_EQ(At("B"), juce::Point<int>(80, 0)) << "half of the default 500 ms";
    TickAt(*layout, 501);
    EXPECT_EQ(At("B"), juce::Point<int>(60, 0));
    EXPECT_FALSE(layout->IsMoving());
}

// The timing on the items: the last item carrying "time-ms" and "nb-step" wins, one lacking
// either changes nothing; another element stops the view with its name.
TEST_F(AnimatedLayouts, TimingOnTheItemsAndRefusedChildren)
{
    struct Case
    {
        const char* mChildren;
        int mDuration;
        int mSteps;
    };
    for (const Case& c : {Case{R"(<smartcomponent title="A" time-ms="80" nb-step="2"/><smartcomponent title="B"/>
                                  <smartcomponent title="C" time-ms="120" nb-step="3"/>)",
                               120, 3},
                          {R"(<smartcomponent title="A" time-ms="80"/><smartcomponent title="B"/>
                              <smartcomponent title="C"/>)",
                           500, 10},
                          {R"(<smartcomponent title="A" time-ms="fast" nb-step="2"/><smartcomponent title="B"/>
                              <smartcomponent title="C"/>)",
                           0, 2}})
    {
        SCOPED_TRACE(c.mChildren);
        AnimatedLayout* layout = BuildAction<AnimatedLayout>("animated-layout", R"(horizontal="1")", c.mChildren);
        ASSERT_NE(layout, nullptr) << Error();
        EXPECT_EQ(layout->GetDuration(), c.mDuration);
        EXPECT_EQ(layout->GetStepCount(), c.mSteps);
    }
// Without a duration a move arrives at its first tick.
    AnimatedLayout* layout = dynamic_cast<AnimatedLayout*>(mBuilder->GetAction("Moves"));
    Find("B")->setVisible(false);
    TickAt(*layout, 0);
    EXPECT_EQ(At("C").x, 100);
    EXPECT_FALSE(layout->IsMoving());

    for (const char* element : {"animated-layout", "component-animator"})
    {
        SCOPED_TRACE(element);
        EXPECT_EQ(BuildAction<AnimatedLayout>(element, R"(horizontal="1")", std::string(kRow) + "<group/>"), nullptr);
        EXPECT_NE(Error().find(std::string(element) == "animated-layout" ? "[LAYOUT] Unknown node group"
                                                                         : "[ComponentAnimator] Unknown node group"),
                  std::string::npos)
            << Error();
    }
}

// A component with a position pair toggles between its initial and its final position, chosen
// by where it stands (within 10 pixels of the initial one on both axes); the fractions are of
// the container's size at the time of the request.
TEST_F(AnimatedLayouts, TheAnimatorTogglesAComponentBetweenItsPositions)
{
    ComponentAnimator* animator = BuildAction<ComponentAnimator>(
        "component-animator", R"(horizontal="1" listen-comps="0")",
        R"(<smartcomponent title="A"/><smartcomponent title="B" time-ms="100" nb-step="5" initial-pos-x="0.1"
               initial-pos-y="0" final-pos-x="0.5" final-pos-y="0.5"/><smartcomponent title="C"/>)");
    ASSERT_NE(animator, nullptr) << Error();
    const juce::Point<int> before = At("A");
    Find("Box")->setSize(200, 40);
    // B is the only one moving: A stands at its place in the row and C too.
    struct Case
    {
        juce::Point<int> mFrom;
        juce::Point<int> mTo;
    };
    for (const Case& c : {Case{{30, 10}, {100, 20}}, {{31, 0}, {20, 0}}, {{100, 20}, {20, 0}}})
    {
        SCOPED_TRACE(c.mFrom.toString());
        Find("B")->setTopLeftPosition(c.mFrom);
        animator->AnimateComponent(*Find("B"), 0, 0, 50, 40);
        ASSERT_TRUE(animator->IsMoving());
        TickAt(*animator, 0);
        TickAt(*animator, 101);
        EXPECT_EQ(At("B"), c.mTo);
        EXPECT_FALSE(animator->IsMoving());
    }
    EXPECT_EQ(At("A"), before);
    Find("Box")->setSize(100, 40);
    Find("B")->setTopLeftPosition(10, 0);
    animator->AnimateComponent(*Find("B"), 0, 0, 50, 40);
    TickAt(*animator, 200);
    TickAt(*animator, 301);
    EXPECT_EQ(At("B"), juce::Point<int>(50, 20)) << "half of the new width and height";
}

// "animate" while B moves sends it back along its path in the time it has travelled; a component
// already at its target gets no move.
TEST_F(AnimatedLayouts, ASecondRequestSendsAMovingComponentBack)
{
    ComponentAnimator* animator = BuildAction<ComponentAnimator>(
        "component-animator", R"(horizontal="1" listen-comps="0")",
        R"(<smartcomponent title="A"/><smartcomponent title="B" time-ms="100" nb-step="5" initial-pos-x="0"
               initial-pos-y="0" final-pos-x="0.5" final-pos-y="0"/><smartcomponent title="C"/>)");
    ASSERT_NE(animator, nullptr) << Error();
    Find("Box")->setSize(200, 40);
    for (const char* name : {"A", "B", "C"})
        Find(name)->setTopLeftPosition(0, 0);
    auto* slots = dynamic_cast<DeclarativeUI::Slots*>(animator);
    ASSERT_NE(slots, nullptr);
    ASSERT_TRUE(Corvane::Test::CallSlot<void()>(*slots, "animate"));
    // A (first, at 0) needs no move; B goes to 100; C to 150 (after A and B).
    EXPECT_EQ(animator->GetMoves().size(), 2u);
    TickAt(*animator, 0);
    TickAt(*animator, 40);
    EXPECT_EQ(At("B").x, 40);
    ASSERT_TRUE(Corvane::Test::CallSlot<void()>(*slots, "animate"));
    EXPECT_EQ(animator->GetMoves().size(), 2u) << "the moves are reversed, none added";
    // Back from 100 with the 60 ms it has not travelled counted as gone.
    TickAt(*animator, 41);
    EXPECT_EQ(At("B").x, 39);
    TickAt(*animator, 61);
    EXPECT_EQ(At("B").x, 19);
    TickAt(*animator, 82);
    EXPECT_EQ(At("B").x, 0);
    EXPECT_EQ(At("C").x, 0) << "C came back as well";
    EXPECT_FALSE(animator->IsMoving());
    EXPECT_EQ(At("A").x, 0);
}
