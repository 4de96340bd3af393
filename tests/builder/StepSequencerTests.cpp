// The step sequencer as the builder creates it, with the private X server's pointer: the draw, line
// and reset tools across its step bars (every touched step one gesture, closed at the release), a
// right press that lets the bar drag itself, the slots, the refused configurations and a picture.
#include "jucecorvanelib/src/widgets/StepSequencer.h"
#include "tests/builder/BuilderTestSupport.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::UiSession;

namespace
{

constexpr int kSteps = 8;
constexpr int kStepWidth = 20;
constexpr int kHeight = 100;

// P0 the active length and P1 the playing position (8 values each), P2 .. P9 the steps
// (continuous), P10 .. P27 links and accents.
class StepSequencerWidget : public Corvane::Test::BuilderTest
{
protected:
    static void SetUpTestSuite() { UiSession::StartWithDisplay(); }
    StepSequencerWidget()
    {
        mParams[0] = {"P0", std::vector<std::string>(8, "l"), 7};
        mParams[1] = {"P1", std::vector<std::string>(8, "p"), 0};
        for (uint32_t id = 2; id < 28; ++id)
            mParams[id] = {"P" + std::to_string(id), {}, 0, 0.5f};
    }
    static std::string Document(int inSliders, int inIds, const std::string& inAttributes)
    {
        std::string xml = R"(<gui><components x="0" y="0" w="PW" h="PH"><step-sequencer title="Seq" x="0" y="0" w=")" +
                          std::to_string(kStepWidth * inSliders) + R"(" h="100" )" + inAttributes + ">";
        for (int k = 0; k < inIds; ++k)
            xml += R"(<multiple_params param="P)" + std::to_string(k < 2 ? k : 8 + k) + R"("/>)";
        for (int k = 0; k < inSliders; ++k)
            xml += R"(<softbar title="Step )" + std::to_string(k) + R"(" param="P)" + std::to_string(2 + k) +
                   R"(" x=")" + std::to_string(kStepWidth * k) + R"(" y="0" w="18" h="100" bg-color="FF202428" fg-color="FF6FB7FF"/>)";
        return xml + "</step-sequencer></components></gui>";
    }
    bool BuildSequencer(const std::string& inAttributes = {})
    {
        return Build(Document(kSteps, 2, R"(max-step="8" min-step="1" link="0" accent="0" )" + inAttributes));
    }
    StepSequencer& Widget() { return dynamic_cast<StepSequencer&>(*Find("Seq")); }
    float Step(int inStep) { return mBuilder->mParams[uint32_t(2 + inStep)].mValue; }
    void SetSteps(float inValue)
    {
        for (int k = 0; k < kSteps; ++k)
            mBuilder->mParams[uint32_t(2 + k)].mValue = inValue;
    }
    void ShowOnScreen()
    {
        mView->setTopLeftPosition(40, 40);
        mView->addToDesktop(0);
        mView->setVisible(true);
        UiSession::RunUntil([&] { return mView->isShowing() && mView->getPeer() != nullptr; }, std::chrono::seconds(5));
    }
    // Middle of a step's bar at a height from the bottom (0..1, outside the bar beyond).
    static juce::Point<float> At(int inStep, float inValue)
    {
        return {float(kStepWidth * inStep) + 9.0f, float(kHeight) * (1.0f - inValue)};
    }
    // A drag with the X server's pointer and one of its buttons.
    void Drag(juce::Point<float> inFrom, juce::Point<float> inTo, const char* inButton = "1")
    {
        const auto move = [&](juce::Point<float> inAt) {
            const juce::Point<int> at = mView->localPointToGlobal(inAt).roundToInt();
            return Corvane::Test::XdoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
        };
        ASSERT_TRUE(move(inFrom));
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousedown", inButton}));
        for (int step = 1; step <= 16; ++step)
        {
            ASSERT_TRUE(move(inFrom + (inTo - inFrom) * float(step) / 16.0f));
            UiSession::RunFor(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(Corvane::Test::XdoTool({"mouseup", inButton}));
        UiSession::RunUntil([&] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); },
                            std::chrono::seconds(5));
        UiSession::RunFor(std::chrono::milliseconds(50));
    }
    // The journal of one gesture over the steps: each listed step one edit gesture (its begin,
    // its writes, its end), one gesture open at a time, no other step written.
    void ExpectOneGesturePerStep(const std::vector<int>& inSteps)
    {
        std::string open;
        std::map<std::string, int> begins;
        for (const std::string& line : mBuilder->mJournal)
        {
            const std::string head = line.substr(0, line.find(' ')), tail = line.substr(line.find(' ') + 1);
            if (head == "begin")
            {
                EXPECT_TRUE(open.empty()) << line;
                open = tail;
                ++begins[tail];
            }
            else if (head == "end")
            {
                EXPECT_EQ(tail, open);
                open.clear();
            }
            else
                EXPECT_EQ(head, open) << line;
        }
        EXPECT_TRUE(open.empty());
        for (int step : inSteps)
            EXPECT_EQ(begins["P" + std::to_string(2 + step)], 1) << step;
        EXPECT_EQ(begins.size(), inSteps.size());
    }
    void Call(const std::string& inSlot)
    {
        ASSERT_TRUE(Widget().RegisterSlotImpl(inSlot));
        boost::any_cast<std::function<void()>>(Widget().FindSlot(inSlot)->value)();
    }
};

} // namespace

TEST_F(StepSequencerWidget, TheRefusedConfigurationsNameTheirFault)
{
    const struct
    {
        int mSliders;
        int mIds;
        const char* mAttributes;
        const char* mError;   // empty: built
    } cases[] = {
        {8, 2, R"(max-step="1" link="0" accent="0")", "Invalid number of steps, must be at least 2"},
        {8, 17, R"(max-step="8")", "[StepSequencer] Not enough accent parameters given"},
        {8, 18, R"(max-step="8")", ""},
        {8, 9, R"(max-step="8" accent="0")", "[StepSequencer] Not enough link parameters given"},
        {8, 9, R"(max-step="8" link="0")", "[StepSequencer] Not enough accent parameters given"},
        {8, 10, R"(max-step="8" link="0")", ""},
        {15, 2, R"(max-step="16" link="0" accent="0")", "Incompatible number of steps and sliders in sequencer"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mAttributes + std::string(" ids ") + std::to_string(c.mIds));
        const bool built = Build(Document(c.mSliders, c.mIds, c.mAttributes));
        if (*c.mError == '\0')
            EXPECT_TRUE(built) << Error();
        else
        {
            EXPECT_FALSE(built);
            EXPECT_NE(Error().find(c.mError), std::string::npos) << Error();
        }
    }
}

TEST_F(StepSequencerWidget, TheToolsDrawAcrossTheStepsAsOneGesture)
{
    ASSERT_TRUE(BuildSequencer(R"(reset-value="0.25")")) << mBuilder->GetLastError();
    ShowOnScreen();
    // Draw: a drag from step 1 to step 5 at a quarter's height writes it into each step it
    // crosses, steps 0, 6 and 7 untouched; a drag rising over steps 6 and 7 leaves 7 above 6.
    mBuilder->mJournal.clear();
    Drag(At(1, 0.25f), At(5, 0.25f));
    for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(Step(k), 0.25f, 0.02f) << k;
    for (int k : {0, 6, 7})
        EXPECT_FLOAT_EQ(Step(k), 0.5f) << k;
    ExpectOneGesturePerStep({1, 2, 3, 4, 5});
    Drag(At(6, 0.6f), At(7, 0.9f));
    EXPECT_GT(Step(7), Step(6));
    EXPECT_NEAR(Step(7), 0.9f, 0.02f);

    // Line: pressed on step 2 at the bottom, dragged to step 6 past the top: 0, 0.25, 0.5, 0.75, 1.
    Widget().SelectCurrentTool(StepSequencer::kLine);
    SetSteps(0.5f);
    mBuilder->mJournal.clear();
    Drag(At(2, 0.0f) + juce::Point<float>(0.0f, -1.0f), At(6, 1.2f));
    for (int k = 2; k <= 6; ++k)
        EXPECT_NEAR(Step(k), 0.25f * float(k - 2), 0.02f) << k;
    // With the line tool a right press draws a line too.
    Drag(At(0, 1.0f) + juce::Point<float>(0.0f, 0.5f), At(2, 0.5f), "3");
    EXPECT_NEAR(Step(0), 1.0f, 0.02f);
    EXPECT_NEAR(Step(1), 0.75f, 0.02f);

    // Reset: every step crossed takes the reset value, wherever the pointer is.
    Widget().SelectCurrentTool(StepSequencer::kReset);
    SetSteps(0.9f);
    Drag(At(3, 0.1f), At(4, 0.9f));
    EXPECT_FLOAT_EQ(Step(3), 0.25f);
    EXPECT_FLOAT_EQ(Step(4), 0.25f);
    EXPECT_FLOAT_EQ(Step(5), 0.9f);

    // Tools other than 0, 1 and 2 are refused.
    for (int tool : {3, -1})
    {
        Widget().SelectCurrentTool(tool);
        EXPECT_EQ(Widget().GetSelectedTool(), StepSequencer::kReset);
    }
}

TEST_F(StepSequencerWidget, ARightPressWithTheDrawToolLetsTheBarDragItself)
{
    ASSERT_TRUE(BuildSequencer()) << mBuilder->GetLastError();
    ShowOnScreen();
    SetSteps(0.5f);
    // The bar under the press follows the drag from where it stood (finely, the right button),
    // across the other steps without writing them.
    Drag(At(2, 0.5f), At(5, 0.9f), "3");
    EXPECT_GT(Step(2), 0.5f);
    for (int k : {3, 4, 5})
        EXPECT_FLOAT_EQ(Step(k), 0.5f) << k;
    // For that gesture only: the next left drag draws again.
    EXPECT_EQ(Widget().GetActiveTool(), StepSequencer::kDraw);
    Drag(At(4, 0.1f), At(5, 0.1f));
    EXPECT_NEAR(Step(4), 0.1f, 0.03f);
}

TEST_F(StepSequencerWidget, TheSlotsEraseRandomizeAndRotateTheActiveSteps)
{
    ASSERT_TRUE(BuildSequencer()) << mBuilder->GetLastError();
    for (int k = 0; k < kSteps; ++k)
        mBuilder->mParams[uint32_t(2 + k)].mValue = 0.1f * float(k);
    // Active length 4 of 8 (index 3 of the length's 8 values): only steps 0 to 3 rotate.
    mBuilder->mParams[0].mIndex = 3;
    Widget().ParameterValueChanged(0);
    ASSERT_EQ(Widget().GetActiveLength(), 4u);
    mBuilder->mJournal.clear();
    Call("ShiftLeft");
    const float left[] = {0.1f, 0.2f, 0.3f, 0.0f, 0.4f, 0.5f, 0.6f, 0.7f};
    for (int k = 0; k < kSteps; ++k)
        EXPECT_NEAR(Step(k), left[k], 1e-6f) << k;
    ExpectOneGesturePerStep({0, 1, 2, 3});
    Call("ShiftRight");
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(Step(k), 0.1f * float(k), 1e-6f) << k;
    // An active length of 1 shifts nothing.
    mBuilder->mParams[0].mIndex = 0;
    Widget().ParameterValueChanged(0);
    mBuilder->mJournal.clear();
    Call("ShiftLeft");
    EXPECT_TRUE(mBuilder->mJournal.empty());

    Call("Randomize");
    for (int k = 0; k < kSteps; ++k)
        EXPECT_TRUE(Step(k) >= 0.0f && Step(k) < 1.0f) << k;
    mBuilder->mJournal.clear();
    Call("EraseAll");
    for (int k = 0; k < kSteps; ++k)
        EXPECT_FLOAT_EQ(Step(k), 0.5f) << k;
    ExpectOneGesturePerStep({0, 1, 2, 3, 4, 5, 6, 7});
}

TEST_F(StepSequencerWidget, ThePlayingStepTheActiveLengthAndTheGrid)
{
    // 32 divisions: full lines every 8, 0.675 at 4 mod 8, 0.35 elsewhere; 12 and 16 by 3 and 4.
    const struct
    {
        size_t mDivisions, mLine;
        float mFactor;
    } lines[] = {{32, 0, 1.0f},  {32, 8, 1.0f},  {32, 32, 1.0f}, {32, 4, 0.675f}, {32, 28, 0.675f},
                 {32, 5, 0.35f}, {16, 12, 1.0f}, {16, 6, 0.35f}, {12, 9, 1.0f},   {12, 4, 0.35f},
                 {8, 3, 1.0f},   {24, 16, 1.0f}, {24, 4, 0.35f}};
    for (const auto& line : lines)
        EXPECT_FLOAT_EQ(StepSequencer::GridLineFactor(line.mLine, line.mDivisions), line.mFactor)
            << line.mDivisions << " " << line.mLine;

    ASSERT_TRUE(BuildSequencer(R"(current-color="FFFFB000" accent-color="FFFF4060" axis-color="FF6FB7FF" grid-color="FF808890" horizontal-grid="8" vertical-grid="4" bg-color="FF101214")"))
        << mBuilder->GetLastError();
    // The position's value picks the playing step, coloured with the current colour.
    mBuilder->mParams[1].mIndex = 5;
    Widget().ParameterValueChanged(1);
    EXPECT_EQ(Widget().GetPlayingStep(), 5u);   // trunc(5 / 7 * 8)
    EXPECT_EQ(Widget().GetSteps()[5]->GetDrawable().mForeground.GetColour(), juce::Colour(0xFFFFB000u));
    EXPECT_EQ(Widget().GetSteps()[4]->GetDrawable().mForeground.GetColour(), juce::Colour(0xFF6FB7FFu));
    // Active length 6 of 8: the last two steps are dimmed.
    mBuilder->mParams[0].mIndex = 5;
    for (int k = 0; k < kSteps; ++k)
        mBuilder->mParams[uint32_t(2 + k)].mValue = 0.1f + 0.1f * float(k);
    Widget().ParameterValueChanged(0);
    EXPECT_EQ(Widget().GetActiveLength(), 6u);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder", "step-sequencer", {16, 0.01}));
}
