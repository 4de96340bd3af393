// The trance-gate editor as the builder creates it, edited with the private X server's pointer on
// its ring: clicks switch steps on at the press and off at the release, a right click switches an
// on step off, drags paint, extend (ties) and erase, and reversing a drag undoes it; the ring's
// gaps and centre let the mouse through; tied runs draw as one segment; refused configurations.
#include "jucecorvanelib/src/widgets/TranceGateSequencerEditor.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

constexpr float kPi = 3.14159265f;

// P0 the steps and P1 the ties (32 bytes each), P2 the step count (31 values), P3 the current step
// (32 values).
class TranceGateEditing : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    TranceGateEditing()
    {
        mParams[0] = {"P0", {}, 0, 0.0f, std::string(32, '\0')};
        mParams[1] = {"P1", {}, 0, 0.0f, std::string(32, '\0')};
        mParams[2] = {"P2", std::vector<std::string>(31, "n"), 6};
        mParams[3] = {"P3", std::vector<std::string>(32, "c"), 0};
    }
    static std::string Editor(const std::string& inParams)
    {
        return R"(<gui><components x="0" y="0" w="PW" h="PH"><trance-gate-sequencer-editor title="TG" x="0" y="0" w="200" h="200" step-off-color="FF2A2E36" step-on-color="FF6FB7FF" step-hover-color="FF3A4150" step-current-color-on="FFFFB000" step-current-color-off="FF5A4A20">)" +
               inParams + "</trance-gate-sequencer-editor></components></gui>";
    }
    static std::string Roles()
    {
        return R"(<multiple_params param="P0" title="steps"/><multiple_params param="P1" title="ties"/><multiple_params param="P2" title="nb-steps"/><multiple_params param="P3" title="current-step"/>)";
    }
    TranceGateSequencerEditor& Widget() { return dynamic_cast<TranceGateSequencerEditor&>(*Find("TG")); }
    void Load()
    {
        ASSERT_TRUE(Build(Editor(Roles()))) << mBuilder->GetLastError();
        Widget().ParameterValueChanged(-1);
        ASSERT_EQ(Widget().GetStepCount(), 8);
        mView->setTopLeftPosition(40, 40);
        mView->addToDesktop(0);
        mView->setVisible(true);
        UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, 5s);
    }
    // The middle of the ring at an angle (radians clockwise from twelve o'clock), in the view.
    static juce::Point<float> AtAngle(float inAngle)
    {
        return {100.0f + 88.0f * std::sin(inAngle), 100.0f - 88.0f * std::cos(inAngle)};
    }
    static float Middle(int inStep) { return (float(inStep) + 0.5f) * kPi / 4.0f; }
    bool Move(juce::Point<float> inLocal)
    {
        const juce::Point<int> at = mView->localPointToGlobal(inLocal).roundToInt();
        return Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
    }
    void Mouse(const char* inAction, const char* inButton)
    {
        ASSERT_TRUE(Corvane::Test::XdoTool({inAction, inButton}));
        const bool down = std::string(inAction) == "mousedown";
        UiSession::RunUntil([&] { return juce::Desktop::getInstance().getMainMouseSource().getCurrentModifiers().isAnyMouseButtonDown() == down; }, 5s);
        UiSession::RunFor(30ms);
    }
    void Click(int inStep, const char* inButton = "1")
    {
        ASSERT_TRUE(Move(AtAngle(Middle(inStep))));
        Mouse("mousedown", inButton);
        Mouse("mouseup", inButton);
    }
    // A drag around the ring through the middles of the steps, from one step to another (the
    // shorter way round is not taken: the angle moves by the sign of the difference).
    void DragAround(const std::vector<int>& inSteps, const char* inButton = "1")
    {
        ASSERT_TRUE(Move(AtAngle(Middle(inSteps.front()))));
        Mouse("mousedown", inButton);
        for (size_t i = 1; i < inSteps.size(); ++i)
            for (int k = 1; k <= 6; ++k)
            {
                const float from = Middle(inSteps[i - 1]), to = Middle(inSteps[i]);
                ASSERT_TRUE(Move(AtAngle(from + (to - from) * float(k) / 6.0f)));
                UiSession::RunFor(10ms);
            }
        Mouse("mouseup", inButton);
    }
    std::string On()
    {
        std::string steps;
        for (int i = 0; i < 8; ++i)
            steps += mBuilder->mParams[0].mData[size_t(i)] != 0 ? '1' : '.';
        return steps;
    }
    std::string Ties()
    {
        std::string ties;
        for (int i = 0; i < 8; ++i)
            ties += mBuilder->mParams[1].mData[size_t(i)] != 0 ? '1' : '.';
        return ties;
    }
};

} // namespace

TEST_F(TranceGateEditing, ClicksAndDragsOnTheRingEditTheGates)
{
    Load();
    // A left click switches an off step on at the press (the pattern written, steps, ties and
    // count in that order) and an on step off at the release.
    mBuilder->mJournal.clear();
    Click(1);
    EXPECT_EQ(On(), ".1......");
    EXPECT_EQ(mBuilder->mJournal, (std::vector<std::string>{"data P0", "data P1", "data P2"}));
    Click(1);
    EXPECT_EQ(On(), "........");
    // A right click on an off step writes nothing.
    mBuilder->mJournal.clear();
    Click(2, "3");
    EXPECT_TRUE(mBuilder->mJournal.empty());

    // A left drag from the off step 4 clockwise to 6 switches them on; back to 4 undoes 5 and 6;
    // on counter-clockwise past it switches 3 on.
    DragAround({4, 6});
    EXPECT_EQ(On(), "....111.");
    DragAround({4, 6, 4, 3});
    EXPECT_EQ(On(), "...1111.");
    // Step 4 already on in the second drag: it extended 4 to 6 with ties, undid them, then
    // extended the gate backwards over 3.
    EXPECT_EQ(Ties(), "...1....");

    // A left drag from the on step 3 extends its gate to 5: one segment drawn from step 3.
    DragAround({3, 5});
    EXPECT_EQ(Ties(), "...11...");
    EXPECT_FALSE(Widget().GetDrawPath(3).isEmpty());
    EXPECT_TRUE(Widget().GetDrawPath(4).isEmpty());
    EXPECT_TRUE(Widget().GetDrawPath(5).isEmpty());
    // A right drag erases what it crosses, ties included.
    DragAround({4, 5}, "3");
    EXPECT_EQ(On(), "...1..1.");
    EXPECT_EQ(Ties(), "........");
    // A right click switches an on step off at once.
    Click(6, "3");
    EXPECT_EQ(On(), "...1....");

    // The centre and the gaps between segments let the mouse through.
    EXPECT_FALSE(Widget().hitTest(100, 100));
    const juce::Point<int> gap = AtAngle(kPi / 4.0f).roundToInt();
    EXPECT_FALSE(Widget().hitTest(gap.x, gap.y));
    EXPECT_TRUE(Widget().hitTest(int(AtAngle(Middle(2)).x), int(AtAngle(Middle(2)).y)));

    // The current step's parameter highlights its step.
    mBuilder->mParams[3].mIndex = 3;
    Widget().ParameterValueChanged(3);
    EXPECT_EQ(Widget().GetCurrentStep(), 3);
    ASSERT_TRUE(Move({300.0f, 300.0f}));
    UiSession::RunFor(100ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder", "trance-gate", {16, 0.01}));
}

TEST_F(TranceGateEditing, TheCountTheMergedRunsAndTheRefusedConfigurations)
{
    Load();
    // nb-steps value k / 30 gives k + 2 steps.
    for (int k : {0, 1, 15, 29, 30})
    {
        mBuilder->mParams[2].mIndex = k;
        Widget().ParameterValueChanged(2);
        EXPECT_EQ(Widget().GetStepCount(), k + 2) << k;
    }
    // Steps 3, 4, 5 on, tied on 3 and 4: one segment from step 3; tie 4 cleared: 3-4 and 5. A tie
    // on the last step joins nothing across twelve o'clock.
    mBuilder->mParams[2].mIndex = 6;
    Widget().ParameterValueChanged(2);
    std::string on(32, '\0'), ties(32, '\0');
    on[3] = on[4] = on[5] = on[7] = on[0] = 1;
    ties[3] = ties[4] = ties[7] = 1;
    mBuilder->mParams[0].mData = on;
    mBuilder->mParams[1].mData = ties;
    Widget().ParameterValueChanged(-1);
    EXPECT_FALSE(Widget().GetDrawPath(3).isEmpty());
    EXPECT_TRUE(Widget().GetDrawPath(4).isEmpty());
    EXPECT_TRUE(Widget().GetDrawPath(5).isEmpty());
    EXPECT_FALSE(Widget().GetDrawPath(7).isEmpty());
    EXPECT_FALSE(Widget().GetDrawPath(0).isEmpty());
    mBuilder->mParams[1].mData[4] = 0;
    Widget().ParameterValueChanged(1);
    EXPECT_TRUE(Widget().GetDrawPath(4).isEmpty());
    EXPECT_FALSE(Widget().GetDrawPath(5).isEmpty());

    const std::pair<std::string, std::string> refused[] = {
        {R"(<multiple_params param="P0" title="steps"/><multiple_params param="P2" title="nb-steps"/>)",
         "TG: Missing required parameter ties."},
        {R"(<multiple_params param="P0" title="steps"/><multiple_params param="P1" title="ties"/><multiple_params param="P2" title="count"/>)",
         "TG : unsupported parameter count"},
    };
    for (const auto& [params, error] : refused)
    {
        EXPECT_FALSE(Build(Editor(params)));
        EXPECT_NE(Error().find(error), std::string::npos) << Error();
    }
}
