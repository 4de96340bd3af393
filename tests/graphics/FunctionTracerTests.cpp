// The software twin of the "common/FunctionTracer" program: the line at full colour on its
// centre, the fill under it fading towards the bottom and nothing above (bipolar: between the
// curve and the middle line), the scanner's share of the feedback colour behind the playing
// position (wrapping round a looped cycle), and the columns the program's strips cover.
#include "jucecorvanelib/src/graphics/FunctionTracer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Corvane::JuceCorvaneLib;

namespace {

// A rising line from (0, 0) to (100, 50) in a 120 x 60 area (y up), blue, no glow.
FunctionTrace Ramp()
{
    FunctionTrace trace;
    trace.mVertices = {0.0f, 0.0f, 100.0f, 50.0f};
    trace.mPointCount = 2;
    trace.mThickness = 3.0f;
    trace.mColour = juce::Colour(0xff2080ff);
    trace.mFeedbackColour = juce::Colour(0xffffb300);
    trace.mFeedbackX0 = trace.mFeedbackX1 = -1000.0f;   // nothing played
    return trace;
}

// The pixel whose centre is (x + 0.5, y + 0.5) with y up.
juce::Colour At(const juce::Image& inImage, int inX, int inY)
{
    return inImage.getPixelAt(inX, inImage.getHeight() - 1 - inY);
}

} // namespace

TEST(FunctionTracer, LineFillAndEmptyAreaAbove)
{
    const FunctionTrace trace = Ramp();
    const juce::Image image = RenderFunctionTrace(trace, 120, 60, 3);
    // On the line: the line's colour, opaque.
    EXPECT_EQ(At(image, 60, 30), trace.mColour);
    // Above the line: nothing.
    EXPECT_EQ(At(image, 20, 40).getAlpha(), 0);
    // Under it the fill, a quarter of the colour's alpha at the curve, fading towards the bottom.
    const juce::Colour high = At(image, 80, 36);
    const juce::Colour low = At(image, 80, 4);
    EXPECT_NEAR(high.getAlpha(), 0.25 * 255 * 36.5 / 40.5, 2);
    EXPECT_LT(low.getAlpha(), high.getAlpha());
    EXPECT_EQ(At(image, 80, 0).getAlpha(), 0);   // the bottom margin
    // Right of the last point plus the margin the strips end.
    EXPECT_EQ(At(image, 110, 50).getAlpha(), 0);
}

TEST(FunctionTracer, FeedbackKinds)
{
    struct Row
    {
        int mType;
        int mColumn;           // pixel column looked at, on the line
        double mFeedbackShare;   // of the line's colour
    };
    // Played at x = 60 with a 40 pixel scanner: columns 20 to 60 behind it.
    const Row rows[] = {
        {FunctionTrace::kSmoothScanner, 59, 39.5 / 40},
        {FunctionTrace::kSmoothScanner, 40, 20.5 / 40},
        {FunctionTrace::kSmoothScanner, 70, 0.0},
        {FunctionTrace::kHardScanner, 21, 1.0},
        {FunctionTrace::kHardScanner, 10, 0.0},
        {FunctionTrace::kVerticalBar, 59, 1.0},
        {FunctionTrace::kVerticalBar, 40, 0.0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "type " << row.mType << " column " << row.mColumn);
        FunctionTrace trace = Ramp();
        trace.mFeedbackType = row.mType;
        trace.mFeedbackWidth = 40.0f;
        trace.mFeedbackX0 = trace.mFeedbackX1 = 60.0f;
        trace.mCurveFeedback = trace.mFillFeedback = true;
        const juce::Image image = RenderFunctionTrace(trace, 120, 60, 3);
        // The line's centre in that column.
        const juce::Colour line = At(image, row.mColumn, int((row.mColumn + 0.5f) * 0.5f));
        if (row.mType == FunctionTrace::kVerticalBar)
        {
            // The bar crosses the whole height, the line keeps its colour.
            EXPECT_EQ(At(image, row.mColumn, 55).getAlpha() > 100, row.mFeedbackShare > 0.0);
            EXPECT_EQ(line, trace.mColour);
            continue;
        }
        const juce::Colour expected = trace.mColour.interpolatedWith(trace.mFeedbackColour, float(row.mFeedbackShare));
        EXPECT_NEAR(line.getRed(), expected.getRed(), 2);
        EXPECT_NEAR(line.getGreen(), expected.getGreen(), 2);
        EXPECT_NEAR(line.getBlue(), expected.getBlue(), 2);
    }
}

TEST(FunctionTracer, BipolarFillLiesBetweenTheCurveAndTheMiddle)
{
    // A line crossing the middle (y 30 of 60): from 10 below it to 20 above it.
    FunctionTrace trace = Ramp();
    trace.mVertices = {0.0f, 20.0f, 100.0f, 50.0f};
    trace.mBipolar = true;
    const juce::Image image = RenderFunctionTrace(trace, 120, 60, 3);
    // Right of the crossing the fill hangs below the curve down to the middle, strongest at the
    // curve; below the middle nothing.
    EXPECT_NEAR(At(image, 80, 40).getAlpha(), 0.25 * 255 * 10.5 / 14.15, 2);
    EXPECT_LT(At(image, 80, 31).getAlpha(), At(image, 80, 40).getAlpha());
    EXPECT_EQ(At(image, 80, 25).getAlpha(), 0);
    // Left of it the fill rises from the curve up to the middle; under the curve nothing.
    EXPECT_GT(At(image, 10, 26).getAlpha(), 0);
    EXPECT_EQ(At(image, 10, 32).getAlpha(), 0);
    EXPECT_EQ(At(image, 10, 8).getAlpha(), 0);
}

TEST(FunctionTracer, ALoopedScannerGoesOnFromTheRightEdge)
{
    // Played at x = 10 with a 40 pixel scanner over a 120 pixel cycle: the 30 columns it lacks on
    // the left are the last ones on the right.
    for (const bool looped : {false, true})
    {
        SCOPED_TRACE(looped ? "looped" : "once");
        FunctionTrace trace = Ramp();
        trace.mVertices = {0.0f, 30.0f, 120.0f, 30.0f};
        trace.mFeedbackType = FunctionTrace::kHardScanner;
        trace.mFeedbackWidth = 40.0f;
        trace.mFeedbackX0 = trace.mFeedbackX1 = 10.0f;
        trace.mCurveFeedback = true;
        trace.mLooped = looped;
        const juce::Image image = RenderFunctionTrace(trace, 120, 60, 3);
        EXPECT_EQ(At(image, 5, 30), trace.mFeedbackColour);
        EXPECT_EQ(At(image, 100, 30), looped ? trace.mFeedbackColour : trace.mColour);
        EXPECT_EQ(At(image, 80, 30), trace.mColour);
    }
}

// The cache makes a picture only when the trace or the size differs from the last one, and its
// picture is the one RenderFunctionTrace makes.
TEST(FunctionTracer, CacheTracesAStillShapeOnce)
{
    FunctionTraceCache cache;
    FunctionTrace trace = Ramp();
    const juce::Image first = cache.Render(trace, 120, 60, 3);
    const juce::Image again = cache.Render(trace, 120, 60, 3);
    EXPECT_EQ(cache.Renders(), 1);
    EXPECT_TRUE(first == again) << "the same picture (shared pixels) for the same trace";
    const juce::Image direct = RenderFunctionTrace(trace, 120, 60, 3);
    for (int y = 0; y < 60; y += 7)
        for (int x = 0; x < 120; x += 5)
            ASSERT_EQ(first.getPixelAt(x, y), direct.getPixelAt(x, y)) << x << ", " << y;
    // Spare points past the count change nothing; each input that draws another picture does.
    trace.mVertices.push_back(7.0f);
    trace.mVertices.push_back(9.0f);
    cache.Render(trace, 120, 60, 3);
    EXPECT_EQ(cache.Renders(), 1);
    const std::function<void(FunctionTrace&)> changes[] = {
        [](FunctionTrace& t) { t.mFeedbackX0 = t.mFeedbackX1 = 60.0f; },
        [](FunctionTrace& t) { t.mVertices[3] += 1.0f; },
        [](FunctionTrace& t) { t.mColour = juce::Colours::red; },
        [](FunctionTrace& t) { t.mBipolar = !t.mBipolar; },
    };
    int expected = 1;
    for (const auto& change : changes)
    {
        change(trace);
        cache.Render(trace, 120, 60, 3);
        EXPECT_EQ(cache.Renders(), ++expected);
    }
    cache.Render(trace, 121, 60, 3);
    EXPECT_EQ(cache.Renders(), ++expected);
    cache.Render(trace, 121, 60, 4);
    EXPECT_EQ(cache.Renders(), ++expected);
}
