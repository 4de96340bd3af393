// The function editor as the builder creates it, bound to a data parameter: the curve formula's
// cases, the 868-byte block written and read back (an empty block gives the default shape, written
// back), and editing with the private X server's pointer (a press adds and drags a point, the
// edge points of a non-cyclic function move only up and down, a double click deletes a point, a
// handle's drag bends its segment, magnetism to the grid); refused configurations and a picture.
#include "tests/builder/FunctionEditorFixture.h"
#include "tests/uitest/Pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::FunctionEditorWidget;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;
using namespace Corvane::Test::FunctionBlocks;

TEST(FunctionCurve, TheSegmentFormulaAtItsCases)
{
    const float pi = 3.14159265f;
    const struct
    {
        float mTension;
        bool mCosine;
        float mX;
        float mExpected;
    } cases[] = {
        {0.0f, false, 0.25f, 0.25f},                                  // straight
        {1000.0f, false, 0.99f, 0.0f},                                // a step at the end
        {-1000.0f, false, 0.01f, 1.0f},                               // a step at the start
        {5.0f, false, 0.5f, std::expm1(-2.5f) / std::expm1(-5.0f) * -1.0f + 1.0f},
        {-5.0f, false, 0.5f, std::expm1(-2.5f) / std::expm1(-5.0f)},
        {0.0f, true, 0.25f, 0.5f - 0.5f * std::cos(pi * 0.25f)},       // the raised cosine
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FunctionPoints::ComputeCurveValue(0.0f, 0.0f, 1.0f, 1.0f, c.mX, c.mTension, c.mCosine, 1000.0f),
                    c.mExpected, 1e-5f)
            << c.mTension << (c.mCosine ? " cosine" : "") << " at " << c.mX;
    // Equal x: the start level; 999 stays within the levels.
    EXPECT_FLOAT_EQ(FunctionPoints::ComputeCurveValue(0.5f, 0.2f, 0.5f, 0.9f, 0.5f, 0.0f, false, 1000.0f), 0.2f);
    for (float x = 0.0f; x <= 1.0f; x += 0.125f)
    {
        const float v = FunctionPoints::ComputeCurveValue(0.0f, 0.2f, 1.0f, 0.8f, x, 999.0f, false, 1000.0f);
        EXPECT_TRUE(v >= 0.2f && v <= 0.8f) << x << " " << v;
    }
}


TEST_F(FunctionEditorWidget, TheBlockIsReadAndWrittenBack)
{
    ASSERT_TRUE(BuildEditor(R"(edge-continuity="0")")) << mBuilder->GetLastError();
    // An empty block: the default flat line from edge to edge, written back at once.
    mBuilder->mJournal.clear();
    HostSets(std::string(FunctionPoints::kBlockSize, '\0'));
    EXPECT_EQ(mBuilder->mJournal, std::vector<std::string>{"data P0"});
    ASSERT_EQ(CountOf(Stored()), 2u);
    EXPECT_FLOAT_EQ(FloatAt(Stored(), 4), 0.0f);
    EXPECT_FLOAT_EQ(FloatAt(Stored(), 16), 1.0f);
    EXPECT_FLOAT_EQ(FloatAt(Stored(), 12), 0.5f);   // straight

    // Three points as stored, the middle segment bent by 500; reading never writes back.
    mBuilder->mJournal.clear();
    HostSets(BlockOf({{0.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.75f}, {1.0f, 0.0f, 0.5f}}));
    EXPECT_TRUE(mBuilder->mJournal.empty());
    const FunctionPoints& function = Widget().GetFunction();
    ASSERT_EQ(function.mPoints.size(), 3u);
    EXPECT_FLOAT_EQ(function.mPoints[1].mTension, 500.0f);
    EXPECT_NEAR(function.ValueAt(0.25f), 0.5f, 1e-6f);
    // Written again as 868 bytes, the unused entries zero.
    Widget().WriteFunction();
    ASSERT_EQ(Stored().size(), FunctionPoints::kBlockSize);
    EXPECT_EQ(Stored(), BlockOf({{0.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.75f}, {1.0f, 0.0f, 0.5f}}));
    // A count beyond what the bytes hold reads only what is there.
    std::string truncated = BlockOf({{0.0f, 0.25f, 0.5f}, {1.0f, 0.75f, 0.5f}});
    const uint32_t lie = 500;
    std::memcpy(truncated.data(), &lie, 4);
    truncated.resize(4 + 12 * 2);
    HostSets(truncated);
    EXPECT_EQ(Widget().GetFunction().mPoints.size(), 2u);
}

TEST_F(FunctionEditorWidget, APressAddsAndDragsPointsAndADoubleClickDeletesOne)
{
    ASSERT_TRUE(BuildEditor(R"(edge-continuity="0")")) << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.0f, 0.25f, 0.5f}, {1.0f, 0.25f, 0.5f}}));
    ASSERT_EQ(Widget().GetGridColumns(), 8);

    // A press on the line (away from its bend handle) adds a point there and the drag takes it up.
    Drag(At(0.4f, 0.25f), At(0.55f, 0.8f));
    ASSERT_EQ(CountOf(Stored()), 3u);
    EXPECT_NEAR(FloatAt(Stored(), 16), 0.55f, 0.02f);
    EXPECT_NEAR(FloatAt(Stored(), 20), 0.8f, 0.02f);
    // The first point of a non-cyclic function moves up and down only.
    Drag(At(0.0f, 0.25f), At(0.3f, 0.6f));
    EXPECT_FLOAT_EQ(FloatAt(Stored(), 4), 0.0f);
    EXPECT_NEAR(FloatAt(Stored(), 8), 0.6f, 0.02f);
    // Magnetism on: a point added 4 pixels right of a grid line (8 columns) lands on it.
    mBuilder->mParams[2].mIndex = 1;
    const juce::Point<int> nearLine = At(0.25f, 0.5f) + juce::Point<int>(4, 0);
    Drag(nearLine, nearLine);
    ASSERT_EQ(CountOf(Stored()), 4u);
    EXPECT_NEAR(FloatAt(Stored(), 16), 0.25f, 1e-4f);
    mBuilder->mParams[2].mIndex = 0;

    // The handle of the segment from the new point bends it: its bend leaves 0.5.
    const float bendBefore = FloatAt(Stored(), 24);
    BendHandle(1, -40);
    EXPECT_NE(FloatAt(Stored(), 24), bendBefore);

    // A double click on the point at 0.25 deletes it; on the last point nothing.
    for (const juce::Point<int> at : {At(0.25f, 0.5f), At(1.0f, 0.25f)})
    {
        ASSERT_TRUE(Move(at));
        ASSERT_TRUE(Corvane::Test::XdoTool({"click", "--repeat", "2", "--delay", "40", "1"}));
        UiSession::RunFor(300ms);
    }
    EXPECT_EQ(CountOf(Stored()), 3u);
    EXPECT_TRUE(UiSession::RunUntil([&] { return Widget().GetCurveLayer().getNumChildComponents() == 6; }, 5s));

    // The first segment bent for the picture: the curve follows the bend.
    BendHandle(0, 30);
    EXPECT_NE(FloatAt(Stored(), 12), 0.5f);
    ASSERT_TRUE(Move({500, 400}));
    UiSession::RunFor(200ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder", "function-editor", {16, 0.01}));
}

TEST_F(FunctionEditorWidget, ACyclicFunctionsLastPointDeletedGivesTheDefaultPointBack)
{
    ASSERT_TRUE(BuildEditor(R"(reset-value="0.75")")) << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.3f, 0.1f, 0.5f}}));
    const juce::Point<int> at = At(0.3f, 0.1f);
    ASSERT_TRUE(Move(at));
    ASSERT_TRUE(Corvane::Test::XdoTool({"click", "--repeat", "2", "--delay", "40", "1"}));
    ASSERT_TRUE(UiSession::RunUntil([&] { return CountOf(Stored()) == 1 && FloatAt(Stored(), 4) == 0.5f; }, 5s));
    EXPECT_FLOAT_EQ(FloatAt(Stored(), 8), 0.75f);

    // Refusals: an unknown feedback type (case counts), a missing function parameter.
    EXPECT_FALSE(BuildEditor(R"(feedback-type="Point")"));
    EXPECT_NE(Error().find("[FunctionEditor] Unknown feedback type Point"), std::string::npos) << Error();
    EXPECT_TRUE(BuildEditor(R"(feedback-type="point")")) << Error();
    EXPECT_FALSE(Build(R"(<gui><components x="0" y="0" w="PW" h="PH"><function-editor title="F" x="0" y="0" w="100" h="100"/></components></gui>)"));
    EXPECT_NE(Error().find("F: Missing required parameter function-data."), std::string::npos) << Error();
}

TEST_F(FunctionEditorWidget, ThePlaybackMarkerStandsOnTheCurveWithinItsSegment)
{
    ASSERT_TRUE(BuildEditor(R"(edge-continuity="0" feedback-color="FFFFE08A")", kFeedback)) << mBuilder->GetLastError();
    Show();
    HostSets(BlockOf({{0.0f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.5f}}));
    // Index 0 hides the marker, as does one beyond the points.
    const struct
    {
        float mPhase;
        int32_t mNext;
        bool mShown;
        float mX, mY;
    } cases[] = {{0.5f, 0, false, 0, 0}, {0.5f, 4, false, 0, 0}, {0.25f, 1, true, 0.125f, 0.25f}, {0.5f, 2, true, 0.75f, 0.5f}};
    for (const auto& c : cases)
    {
        mBuilder->mParams[6].mValue = c.mPhase;
        mBuilder->mParams[7].mIndex = c.mNext;
        Widget().ParameterValueChanged(6);
        Widget().ParameterValueChanged(7);
        const auto marker = Widget().GetFeedbackMarker(0);
        ASSERT_EQ(marker.has_value(), c.mShown) << c.mNext;
        if (!c.mShown)
            continue;
        EXPECT_NEAR(marker->getCentreX(), float(At(c.mX, c.mY).x), 1.0f) << c.mNext;
        EXPECT_NEAR(marker->getCentreY(), float(At(c.mX, c.mY).y), 1.0f) << c.mNext;
        EXPECT_FLOAT_EQ(marker->getWidth(), 10.0f);   // half the point size
    }
    EXPECT_FALSE(Widget().GetFeedbackMarker(1).has_value());   // one channel
    UiSession::RunFor(100ms);
    EXPECT_TRUE(Corvane::Test::MatchesPicture(Corvane::Test::RenderComponent(Widget()), "builder",
                                              "function-editor-feedback", {16, 0.01}));

    // Two channels need the second channel's roles.
    EXPECT_FALSE(BuildEditor(R"(stereo-feedback="1")", kFeedback));
    EXPECT_NE(Error().find("Mandatory param feedback-phase-additional not found "), std::string::npos) << Error();
}
