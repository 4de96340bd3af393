// The knob mover as the builder makes it from a view's XML, ticked by the test: the fake
// sliders' positions and the fake widgets' transparency at each tick of a reveal and a
// conceal, its signals, stopping and starting again, and the declarations it refuses.
#include "jucecorvanelib/src/actions/KnobMover.h"

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/builder/SlotCalls.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

struct SignalCount : DeclarativeUI::Slots
{
    SignalCount()
    {
        RegisterSlot<void()>("Ended", DeclarativeUI::e_void_void, [this] { ++mEnded; });
        RegisterSlot<void()>("Last", DeclarativeUI::e_void_void, [this] { mLastAt.push_back(mTick); });
    }
    int mEnded = 0;
    int mTick = 0;
    std::vector<int> mLastAt;
};

class KnobMovers : public Corvane::Test::BuilderTest
{
protected:
    KnobMovers() { mParams[0] = {"Cutoff", {}, 0, 0.8f}; }
    // A panel with a knob at 0.8 and a label, an overlay over it, and the mover of the type.
    KnobMover* BuildMover(const std::string& inType, const std::string& inChildren = kChildren)
    {
        const std::string text = R"(<gui><components x="0" y="0" w="400" h="300">
            <smartcomponent title="Panel" x="0" y="0" w="200" h="100">
              <knob title="Cutoff Knob" x="10" y="10" w="40" h="40" param="Cutoff"/>
              <button title="Mode" x="60" y="10" w="40" h="20"/>
              <smartcomponent title="Caption" x="110" y="10" w="60" h="20" text="Cutoff"/>
            </smartcomponent>
            <smartcomponent title="Overlay" x="0" y="0" w="200" h="100"/></components>
          <actions><knob-mover title="Reveal" component="Overlay" time-ms="100" nb-step="10" type=")" +
                                 inType + R"(">)" + inChildren + "</knob-mover></actions></gui>";
        if (!Build(text))
            return nullptr;
        auto* mover = dynamic_cast<KnobMover*>(mBuilder->GetAction("Reveal"));
        if (mover != nullptr)
        {
            EXPECT_TRUE(DeclarativeUI::SignalConnector(*mover, mSignals).Connect("AnimationEnded", "Ended"));
            EXPECT_TRUE(DeclarativeUI::SignalConnector(*mover, mSignals).Connect("AnimationLastStep", "Last"));
        }
        return mover;
    }
    void Tick(KnobMover& ioMover)
    {
        ++mSignals.mTick;
        ioMover.timerCallback();
    }
    static constexpr const char* kChildren = R"(<knob title="Cutoff Knob"/><smartcomponent title="Caption"/>)";
    SignalCount mSignals;
};

} // namespace

// Ten steps: nine animated ticks (the caption's alpha 0, 0.1 ... 0.8, the knob a tenth of the way
// from the middle to its 0.8 each), the last told on the ninth; the tenth ends the run.
TEST_F(KnobMovers, ARevealSweepsTheKnobsAndFadesTheWidgetsIn)
{
    KnobMover* mover = BuildMover("show");
    ASSERT_NE(mover, nullptr) << Error();
    ASSERT_EQ(mover->GetFakeSliders().size(), 1u);
    ASSERT_EQ(mover->GetFakeComponents().size(), 1u);
    FakeSlider& knob = *mover->GetFakeSliders().front();
    FakeComponent& caption = *mover->GetFakeComponents().front();
    EXPECT_EQ(knob.getName(), "Fake Cutoff Knob");
    EXPECT_EQ(knob.getBounds(), Find("Cutoff Knob")->getBounds());
    EXPECT_EQ(knob.getParentComponent(), Find("Overlay"));
    EXPECT_FALSE(Find("Overlay")->isVisible()) << "hidden until asked";

    ASSERT_TRUE(Corvane::Test::CallSlot<void()>(*mover, "StartAnimation"));
    EXPECT_TRUE(Find("Overlay")->isVisible());
    EXPECT_TRUE(knob.isVisible() && caption.isVisible());
    EXPECT_FLOAT_EQ(knob.mCurrent, 0.5f);
    EXPECT_FLOAT_EQ(knob.mEnd, 0.8f);
    EXPECT_FLOAT_EQ(caption.getAlpha(), 0.0f);
    for (int tick = 0; tick < 9; ++tick)
    {
        SCOPED_TRACE(tick);
        Tick(*mover);
        EXPECT_NEAR(caption.getAlpha(), float(tick) / 10.0f, 1.0f / 255.0f);
        EXPECT_NEAR(knob.mCurrent, 0.5f + 0.03f * float(tick + 1), 1e-5f);
        EXPECT_TRUE(Find("Overlay")->isVisible());
    }
    EXPECT_EQ(mSignals.mLastAt, std::vector<int>{9});
    EXPECT_EQ(mSignals.mEnded, 0);
    Tick(*mover);
    EXPECT_EQ(mSignals.mEnded, 1);
    EXPECT_FALSE(Find("Overlay")->isVisible());
    EXPECT_FALSE(knob.isVisible());
    EXPECT_EQ(mover->GetStep(), 0);
}

// A conceal sweeps from the shown value toward the middle and fades out; a stop freezes it, and
// a start again resets positions and transparency but keeps the ticks done.
TEST_F(KnobMovers, AConcealAndAStopHalfWay)
{
    KnobMover* mover = BuildMover("hide");
    ASSERT_NE(mover, nullptr) << Error();
    FakeSlider& knob = *mover->GetFakeSliders().front();
    FakeComponent& caption = *mover->GetFakeComponents().front();
    mover->StartAnimation();
    EXPECT_FLOAT_EQ(knob.mCurrent, 0.8f);
    EXPECT_FLOAT_EQ(caption.getAlpha(), 1.0f);
    for (int tick = 0; tick < 4; ++tick)
        Tick(*mover);
    EXPECT_NEAR(knob.mCurrent, 0.68f, 1e-5f);
    EXPECT_NEAR(caption.getAlpha(), 0.7f, 1.0f / 255.0f);
    ASSERT_TRUE(Corvane::Test::CallSlot<void()>(*mover, "StopAnimation"));
    EXPECT_FALSE(mover->isTimerRunning());
    EXPECT_TRUE(Find("Overlay")->isVisible()) << "frozen where it was";

    mover->StartAnimation();
    EXPECT_FLOAT_EQ(knob.mCurrent, 0.8f);
    EXPECT_EQ(mover->GetStep(), 4);
    for (int tick = 4; tick < 9; ++tick)
        Tick(*mover);
    EXPECT_EQ(mSignals.mEnded, 0);
    Tick(*mover);
    EXPECT_EQ(mSignals.mEnded, 1) << "the second run is shorter by the ticks already done";
}

TEST_F(KnobMovers, RefusedDeclarations)
{
    struct Case
    {
        const char* mType;
        const char* mChildren;
        const char* mError;
    };
    for (const Case& c : {Case{"show", R"(<knob title="Mode"/>)", "The child component Mode is not a slider."},
                          {"show", R"(<knob title="Nobody"/>)", "The child component Nobody has not been found."},
                          {"show", R"(<slider title="Cutoff Knob"/>)", "[Fake Animator] Unknown node slider"},
                          {"blink", "", "Invalid type for knob mover: valid types are 'show' and 'hide'."}})
    {
        SCOPED_TRACE(c.mError);
        EXPECT_EQ(BuildMover(c.mType, c.mChildren), nullptr);
        EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
    }
}
