// The animation action as the builder makes it from a view's XML, stepped by the test: the
// transparency and visibility of its widget at each step for "hide" and "show", its signals, the
// first visibility change, cancelling, pausing and reversing, pictures of a fade half way, and
// the declarations it refuses.
#include "jucecorvanelib/src/actions/Animation.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/SlotCalls.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

// What the animation's signals told.
struct SignalJournal : DeclarativeUI::Slots
{
    SignalJournal()
    {
        for (const char* name : {"AnimationStarted", "AnimationEnded", "AnimationLastStep"})
            RegisterSlot<void()>(name, DeclarativeUI::e_void_void, [this, name] { mHeard.push_back(name); });
    }
    std::vector<std::string> mHeard;
};

class Animations : public Corvane::Test::BuilderTest
{
protected:
    // A white pad of 40 x 20 in the middle of a black stage, and the animation over the pad.
    Animation* BuildAnimation(const std::string& inAttributes, const char* inPad = "smartcomponent")
    {
        const std::string text = std::string(R"(<gui><components x="0" y="0" w="400" h="300">
            <smartcomponent title="Stage" x="0" y="0" w="60" h="40" bg-color="FF000000">
              <)") + inPad + R"( title="Pad" x="10" y="10" w="40" h="20" bg-color="FFFFFFFF"/>
            </smartcomponent></components>
          <actions><animation title="Fade" component="Pad" )" +
                                 inAttributes + "/></actions></gui>";
        if (!Build(text))
            return nullptr;
        auto* animation = dynamic_cast<Animation*>(mBuilder->GetAction("Fade"));
        if (animation != nullptr)
            for (const char* name : {"AnimationStarted", "AnimationEnded", "AnimationLastStep"})
                EXPECT_TRUE(DeclarativeUI::SignalConnector(*animation, mJournal).Connect(name, name));
        return animation;
    }
    DeclarativeUI::SmartComponent& Pad() const { return *Find("Pad"); }
    SignalJournal mJournal;
};

} // namespace

// "hide" with a fade: the request keeps the pad visible, five steps take it from opaque to
// transparent (the last one told), and the step after them hides it and tells the end once.
TEST_F(Animations, HideFadesOutThenHides)
{
    Animation* animation = BuildAnimation(R"(time-ms="100" nb-step="5" type="hide" alpha-fading="1")");
    ASSERT_NE(animation, nullptr) << Error();
    Pad().setVisible(false);
    EXPECT_FALSE(Pad().isVisible()) << "the first change after the view is built does not animate";
    Pad().setVisible(true);
    ASSERT_TRUE(Pad().isVisible());
    EXPECT_TRUE(mJournal.mHeard.empty());

    Pad().setVisible(false);
    EXPECT_TRUE(Pad().isVisible()) << "the pad stays while the steps play";
    EXPECT_TRUE(animation->IsRunning());
    EXPECT_EQ(mJournal.mHeard, std::vector<std::string>{"AnimationStarted"});
    EXPECT_FLOAT_EQ(Pad().getAlpha(), 1.0f) << "the first step at once";
    for (const float alpha : {0.75f, 0.5f, 0.25f, 0.0f})
    {
        SCOPED_TRACE(alpha);
        animation->timerCallback();
        EXPECT_NEAR(Pad().getAlpha(), alpha, 1.0f / 255.0f);
        EXPECT_TRUE(Pad().isVisible());
        if (alpha == 0.5f)
        {
            const juce::Image half = Corvane::Test::RenderComponent(*Find("Stage"));
            EXPECT_NEAR(half.getPixelAt(30, 20).getRed(), 128, 3) << "white at half over black";
            EXPECT_TRUE(Corvane::Test::MatchesPicture(half, "layout", "fade-half"));
        }
    }
    EXPECT_EQ(mJournal.mHeard.back(), "AnimationLastStep");
    animation->timerCallback();
    EXPECT_FALSE(Pad().isVisible());
    EXPECT_FALSE(animation->IsRunning());
    EXPECT_EQ(mJournal.mHeard,
              (std::vector<std::string>{"AnimationStarted", "AnimationLastStep", "AnimationEnded"}));
    EXPECT_EQ(animation->GetCurrentStep(), 0) << "reset at the end";

    Pad().setVisible(false);
    EXPECT_EQ(mJournal.mHeard.size(), 3u) << "the visibility already asked for is refused";

    mJournal.mHeard.clear();
    ASSERT_NE(BuildAnimation(R"(time-ms="100" nb-step="5" type="hide" trig-even-on-first-time="1")"), nullptr)
        << Error();
    Pad().setVisible(false);
    EXPECT_TRUE(Pad().isVisible()) << "with trig-even-on-first-time the first change animates";
    EXPECT_EQ(mJournal.mHeard, std::vector<std::string>{"AnimationStarted"});
}

// "show": the pad is visible at once and fades in. An explicit negative "alpha-begin" switches
// the fade off; the curve eases the transparency between its ends.
TEST_F(Animations, ShowAppearsAtOnceAndFadesIn)
{
    struct Case
    {
        const char* mAttributes;
        float mFirstAlpha;
        float mSecondAlpha;
    };
    for (const Case& c : {Case{R"(alpha-fading="1")", 0.0f, 0.5f},
                          {R"(alpha-fading="1" alpha-begin="-1")", 1.0f, 1.0f},
                          {R"(alpha-begin="0.2" alpha-end="0.6" easing="InQuad")", 0.04f, 0.16f}})
    {
        SCOPED_TRACE(c.mAttributes);
        mJournal.mHeard.clear();
        Animation* animation = BuildAnimation(std::string(R"(time-ms="60" nb-step="3" type="show" )") + c.mAttributes);
        ASSERT_NE(animation, nullptr) << Error();
        Pad().setVisible(false);
        EXPECT_FALSE(Pad().isVisible()) << "hiding, a show animation lets the pad go";
        Pad().setVisible(true);
        EXPECT_TRUE(Pad().isVisible());
        EXPECT_NEAR(Pad().getAlpha(), c.mFirstAlpha, 1.0f / 255.0f);
        animation->timerCallback();
        EXPECT_NEAR(Pad().getAlpha(), c.mSecondAlpha, 1.0f / 255.0f);
        animation->timerCallback();
        animation->timerCallback();
        EXPECT_FALSE(animation->IsRunning());
        EXPECT_TRUE(Pad().isVisible());
    }
}

// A cancel swallows exactly the next request; a speed of 0 pauses the run and a later speed
// resumes it with a step at once; reversing during a run mirrors the step.
TEST_F(Animations, CancelPauseAndReverse)
{
    Animation* animation = BuildAnimation(R"(time-ms="100" nb-step="5" type="hide" alpha-fading="1")");
    ASSERT_NE(animation, nullptr) << Error();
    Pad().setVisible(false);
    Pad().setVisible(true);
    ASSERT_TRUE(Corvane::Test::CallSlot<void()>(*animation, "CancelAnimation"));
    Pad().setVisible(false);
    EXPECT_TRUE(mJournal.mHeard.empty());
    EXPECT_TRUE(Pad().isVisible()) << "the cancelled request changes nothing";
    Pad().setVisible(false);
    EXPECT_EQ(mJournal.mHeard, std::vector<std::string>{"AnimationStarted"}) << "only one request is swallowed";

    ASSERT_EQ(animation->GetCurrentStep(), 1);
    ASSERT_TRUE(Corvane::Test::CallSlot<void(double)>(*animation, "SetRelativeSpeed", 0.0));
    EXPECT_FALSE(animation->IsRunning());
    ASSERT_TRUE(Corvane::Test::CallSlot<void(double)>(*animation, "SetRelativeSpeed", 2.0));
    EXPECT_TRUE(animation->IsRunning());
    EXPECT_EQ(animation->GetCurrentStep(), 2) << "resumed with a step at once";
    EXPECT_NEAR(Pad().getAlpha(), 0.75f, 1.0f / 255.0f);

    ASSERT_TRUE(Corvane::Test::CallSlot<void(int)>(*animation, "SetReversed", 1));
    EXPECT_EQ(animation->GetCurrentStep(), 2) << "5 - 1 - 2";
    animation->timerCallback();
    EXPECT_NEAR(Pad().getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_EQ(animation->GetCurrentStep(), 3);
}

TEST_F(Animations, RefusedDeclarations)
{
    struct Case
    {
        const char* mAttributes;
        const char* mError;
    };
    for (const Case& c : {Case{R"(time-ms="10" nb-step="2" type="on")", "Fade should be a button to have access to type on or off"},
                          {R"(time-ms="10" nb-step="2" type="blink")", "Type not known for animation Fade. Enabled are show or hide"},
                          {R"(nb-step="2" type="show")", "Attribute (time-ms) required not defined"},
                          {R"(time-ms="10" nb-step="2" type="show" img-path="nowhere/strip")", "Can't find image strip nowhere/strip for slider Pad"}})
    {
        SCOPED_TRACE(c.mAttributes);
        EXPECT_EQ(BuildAnimation(c.mAttributes), nullptr);
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}
