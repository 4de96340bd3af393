// The multiple-step component animator as the builder makes it from a view's XML, ticked by the
// test on a clock it sets: where a component is drawn at each tick of a two-step sequence, the
// way back on a second request, the jump to the end while disabled, a one-way animator's refused
// backward request, and its signals.
#include "jucecorvanelib/src/actions/MultipleStepComponentAnimator.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/actions/AnimationClock.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/SlotCalls.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

constexpr int64_t kMultiStepAnimatorTestsMs = 1000000;

struct MultiStepSignalJournal : DeclarativeUI::Slots
{
    MultiStepSignalJournal()
    {
        RegisterSlot<void(int)>("Running", DeclarativeUI::e_void_int, [this](int inValue) { mRunning.push_back(inValue); });
        RegisterSlot<void()>("Ended", DeclarativeUI::e_void_void, [this] { ++mEnded; });
        RegisterSlot<void(int)>("Direction", DeclarativeUI::e_void_int, [this](int inValue) { mDirections.push_back(inValue); });
    }
    std::vector<int> mRunning;
    int mEnded = 0;
    std::vector<int> mDirections;
};

class StepAnimators : public Corvane::Test::BuilderTest
{
protected:
    StepAnimators()
    {
        AnimationClock::Set([this] { return mNow; });
        mParams[0] = {"Card Disable", {"Off", "On"}, 0};
    }
    ~StepAnimators() override { AnimationClock::Set(nullptr); }

    // A card of 50 x 50 on a 200 x 100 stage: right along the top in 100 ms, then down in 100 ms.
    MultipleStepComponentAnimator* BuildAnimator(const std::string& inAttributes, const std::string& inRoot = "Stage")
    {
        const std::string text = R"(<gui><components x="0" y="0" w="400" h="300">
            <smartcomponent title="Stage" x="0" y="0" w="200" h="100">
              <smartcomponent title="Card" x="0" y="0" w="50" h="50"/>
            </smartcomponent></components>
          <actions><ms-component-animator title="Slide" component=")" +
                                 inRoot + "\" " + inAttributes + R"(>
            <smartcomponent title="Card">
              <step time-ms="100" initial-pos-x="0" initial-pos-y="0" initial-width="0.25" initial-height="0.5"
                    final-pos-x="0.5" final-pos-y="0" final-width="0.25" final-height="0.5" draw-as-image="false"/>
              <step time-ms="100" initial-pos-x="0.5" initial-pos-y="0" initial-width="0.25" initial-height="0.5"
                    final-pos-x="0.5" final-pos-y="0.5" final-width="0.25" final-height="0.5"/>
              <step initial-pos-x="1"/>
            </smartcomponent></ms-component-animator></actions></gui>)";
        if (!Build(text))
            return nullptr;
        auto* animator = dynamic_cast<MultipleStepComponentAnimator*>(mBuilder->GetAction("Slide"));
        if (animator != nullptr)
        {
            DeclarativeUI::SignalConnector connector(*animator, mJournal);
            EXPECT_TRUE(connector.Connect("mscompanim_isrunning", "Running"));
            EXPECT_TRUE(connector.Connect("mscompanim_ended", "Ended"));
            EXPECT_TRUE(connector.Connect("mscompanim_direction", "Direction"));
        }
        return animator;
    }
    void TickAt(MultipleStepComponentAnimator& ioAnimator, int64_t inMilliseconds)
    {
        mNow = kStart + inMilliseconds * kMultiStepAnimatorTestsMs;
        ioAnimator.timerCallback();
    }
    // Where the card is drawn (its bounds through its transform).
    juce::Point<int> Drawn() const { return Find("Card")->getBoundsInParent().getPosition(); }

    static constexpr int64_t kStart = 1000 * kMultiStepAnimatorTestsMs;
    int64_t mNow = kStart;
    MultiStepSignalJournal mJournal;
};

} // namespace

// Forward: step 0 from (0, 0) to (100, 0), then step 1 down to (100, 50); the card's own bounds
// never change. The step without "time-ms" is skipped.
TEST_F(StepAnimators, ASequencePlaysItsStepsInTurn)
{
    MultipleStepComponentAnimator* animator = BuildAnimator("");
    ASSERT_NE(animator, nullptr) << Error();
    ASSERT_EQ(animator->GetSteps().begin()->second.size(), 2u);
    ASSERT_TRUE(Corvane::Test::CallSlot<void()>(*animator, "animateVoid"));
    EXPECT_EQ(mJournal.mDirections, std::vector<int>{1});
    struct Tick
    {
        int64_t mMilliseconds;
        juce::Point<int> mDrawn;
    };
    // A step's first tick starts its clock.
    for (const Tick& tick : {Tick{50, {50, 0}}, {101, {100, 0}}, {151, {100, 0}}, {201, {100, 25}}, {252, {100, 50}}})
    {
        SCOPED_TRACE(tick.mMilliseconds);
        TickAt(*animator, tick.mMilliseconds);
        EXPECT_EQ(Drawn(), tick.mDrawn);
    }
    EXPECT_EQ(Find("Card")->getBounds(), juce::Rectangle<int>(0, 0, 50, 50));
    EXPECT_TRUE(animator->GetRuns().empty());
    EXPECT_EQ(mJournal.mEnded, 1);
    EXPECT_EQ(mJournal.mRunning.back(), 0);
    EXPECT_EQ(std::count(mJournal.mRunning.begin(), mJournal.mRunning.end(), 1), 6) << "one per tick";
}

// A tutorial starting while the card moves puts it at the end of its path at once; while the
// tutorial runs a request jumps to its end, after it the card moves again.
TEST_F(StepAnimators, ATutorialHoldsTheCardAtItsEnds)
{
    MultipleStepComponentAnimator* animator = BuildAnimator("");
    ASSERT_NE(animator, nullptr) << Error();
    animator->Animate(1);
    TickAt(*animator, 40);
    ASSERT_EQ(Drawn(), juce::Point<int>(40, 0));
    animator->SetTutorialRunning(true);
    EXPECT_EQ(Drawn(), juce::Point<int>(100, 50)) << "the end of the last step";
    EXPECT_TRUE(animator->GetRuns().empty());
    EXPECT_EQ(mJournal.mEnded, 1);
    animator->Animate(0);
    EXPECT_EQ(Drawn(), juce::Point<int>(0, 0)) << "back to the start of the first step at once";
    EXPECT_TRUE(animator->GetRuns().empty());
    animator->SetTutorialRunning(false);
    animator->Animate(1);
    TickAt(*animator, 90);
    EXPECT_FALSE(animator->GetRuns().empty());
}

// A second request while the card moves sends it back in the time it has played; a backward
// request on a resting card plays the steps in reverse.
TEST_F(StepAnimators, ASecondRequestSendsTheCardBack)
{
    MultipleStepComponentAnimator* animator = BuildAnimator("");
    ASSERT_NE(animator, nullptr) << Error();
    animator->Animate(1);
    TickAt(*animator, 40);
    EXPECT_EQ(Drawn(), juce::Point<int>(40, 0));
    animator->Animate(1);
    TickAt(*animator, 41);
    EXPECT_EQ(Drawn(), juce::Point<int>(39, 0)) << "back from (100, 0) with 60 of its 100 ms counted";
    TickAt(*animator, 81);
    EXPECT_EQ(Drawn(), juce::Point<int>(0, 0));
    EXPECT_TRUE(animator->GetRuns().empty()) << "the way back ends before step 0";

    animator->SetStepState(*Find("Card"), 1, true);
    EXPECT_EQ(Drawn(), juce::Point<int>(100, 50));
    animator->Animate(0);
    TickAt(*animator, 131);
    EXPECT_EQ(Drawn(), juce::Point<int>(100, 25)) << "step 1 backwards";
}

// Disabled, a request jumps to the end at once and the animation ends; a one-way animator refuses
// backward requests but still tells their direction.
TEST_F(StepAnimators, DisabledRequestsJumpAndOneWayRefusesBackward)
{
    MultipleStepComponentAnimator* animator = BuildAnimator(R"(param="Card Disable")");
    ASSERT_NE(animator, nullptr) << Error();
    mBuilder->mParams[0].mIndex = 1;
    mBuilder->mParams[0].mValue = 1.0f;
    animator->ParameterValueChanged(0);
    ASSERT_TRUE(animator->IsDisabled());
    animator->Animate(1);
    EXPECT_EQ(Drawn(), juce::Point<int>(100, 50));
    EXPECT_EQ(mJournal.mRunning, std::vector<int>{0});
    EXPECT_EQ(mJournal.mEnded, 1);
    animator->Animate(0);
    EXPECT_EQ(Drawn(), juce::Point<int>(0, 0));

    MultipleStepComponentAnimator* oneWay = BuildAnimator(R"(is-one-way="1")");
    ASSERT_NE(oneWay, nullptr) << Error();
    mJournal.mDirections.clear();
    oneWay->Animate(0);
    EXPECT_TRUE(oneWay->GetRuns().empty());
    EXPECT_EQ(mJournal.mDirections, std::vector<int>{0});
}

TEST_F(StepAnimators, RefusedDeclarations)
{
    EXPECT_EQ(BuildAnimator("", "Nowhere"), nullptr);
    EXPECT_NE(Error().find("The Animator root component Nowhere has not been found."), std::string::npos) << Error();
}
