// The envelope editors' geometry against its closed forms (stage and segment curves, handle
// heights, drag laws, stage lengths and levels), the loop rules of the loopable envelope as
// tables of operations and the effects they ask for, and the loop pins with their attributes.
#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"
#include "jucecorvanelib/src/widgets/EnvelopeLoop.h"
#include "jucecorvanelib/src/widgets/LooperPin.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/uitest/UiSession.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;
namespace EC = Corvane::JuceCorvaneLib::EnvelopeCurves;

TEST(EnvelopeCurves, StagesAndSegmentsFollowTheirExponentialForms)
{
    // A stage of curvature 3 over 100 pixels rising from 200 to 100, sampled half way.
    EXPECT_NEAR(EC::StageCurveY(200, 100, 3, 0.5), 200 - 100 * std::expm1(1.5) / std::expm1(3), 1e-9);
    EXPECT_NEAR(EC::StageCurveY(200, 100, 3, 0.5), 181.76, 0.01);
    struct Row
    {
        double mCurvature, mT, mExpected;
    };
    const Row handles[] = {
        {0, 0.25, 175},                                      // straight
        {1000, 0.5, 200}, {-1000, 0.5, 100},                 // steps
        {-2, 0.5, 200 - 100 * std::expm1(-1) / std::expm1(-2)},
        {2, 0.5, 100 + 100 * std::expm1(-1) / std::expm1(-2)},
        {700, 0.5, 200},                                     // the mirrored form does not overflow
    };
    for (const Row& row : handles)
        EXPECT_NEAR(EC::StageHandleY(200, 100, row.mCurvature, row.mT), row.mExpected, 1e-6) << row.mCurvature;
    // The positive form equals the plain one where both are finite.
    EXPECT_NEAR(EC::StageHandleY(200, 100, 2, 0.3), EC::StageCurveY(200, 100, 2, 0.3), 1e-9);

    const Row segments[] = {
        {0, 25, 175},   {1000, 50, 200}, {-1000, 50, 100},
        {-3, 50, 200 - 100 * std::expm1(-1.5) / std::expm1(-3)},
        {3, 50, 100 + 100 * std::expm1(-1.5) / std::expm1(-3)},
    };
    for (const Row& row : segments)
        EXPECT_NEAR(EC::SegmentCurveY(0, 200, 100, 100, row.mCurvature, row.mT), row.mExpected, 1e-6) << row.mCurvature;
    EXPECT_EQ(EC::SegmentCurveY(40, 200, 40, 100, 3, 40), 200);
    EXPECT_FLOAT_EQ(EC::TensionFromCurve(0.5f, 10), 0);
    EXPECT_FLOAT_EQ(EC::TensionFromCurve(0.0f, 10), -10);
    EXPECT_FLOAT_EQ(EC::TensionFromCurve(1.0f, 10), 10);
    EXPECT_FLOAT_EQ(EC::CurveFromTension(-5, 10), 0.25f);
    EXPECT_FLOAT_EQ(EC::CurveFromTension(3, 0), 0);
    // Zoom: -1 turns a plain editor upside down; bipolar editors zoom about the middle.
    EXPECT_DOUBLE_EQ(EC::ZoomY(30, 100, -1, false), 70);
    EXPECT_DOUBLE_EQ(EC::ZoomY(30, 100, 0.5, false), 65);
    EXPECT_DOUBLE_EQ(EC::ZoomY(30, 100, 2, true), 10);
}

TEST(EnvelopeCurves, HandleDragsBendByAnExponentialLaw)
{
    struct Row
    {
        float mBend, mLast, mNew;
        bool mFine, mStartAbove;
        float mMax, mExpected;
    };
    const float e = std::exp(1.0f);
    const Row rows[] = {
        {0, 0, -50, false, false, 10, 1 / e - 1},     // 50 px up on a falling stage: e^-1 - 1
        {0, 0, -50, false, true, 10, e - 1},          // the same on a rising stage bends the other way
        {0, 0, -500, true, false, 10, 1 / e - 1},     // fine: ten times the travel
        {0, 0, -50, false, true, 0.95f, 0.95f},       // clamped to the maximum
        {-0.5f, -50, -50, false, false, 10, -0.5f},   // no travel, no change
        {-0.5f, 0, 50, false, false, 10, 1 - 1.5f / e},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(EC::BendFromDrag(row.mBend, row.mLast, row.mNew, row.mFine, row.mStartAbove, row.mMax), row.mExpected,
                    1e-5)
            << row.mBend << " " << row.mNew;
}

TEST(EnvelopeCurves, StageLengthsAndLevels)
{
    struct Row
    {
        double mValue, mPlain, mPlainMax;
        bool mRates, mLinear;
        double mExpected;
    };
    const Row rows[] = {
        {0.25, 7.5, 30, false, false, 0.25}, {0.25, 7.5, 30, false, true, 0.25},
        {0.5, 3.75, 30, false, true, 0.125}, {0.25, 7.5, 30, true, false, 0.75},
        {1.0, 30, 30, true, true, 0.0},      {0.0, 0, 30, true, true, 1.0},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(EC::StageFraction(row.mValue, row.mPlain, row.mPlainMax, row.mRates, row.mLinear), row.mExpected);
    EXPECT_DOUBLE_EQ(EC::LevelHeight(0.5, 100, 20, false), 45);
    EXPECT_DOUBLE_EQ(EC::LevelHeight(0.5, 100, 20, true), 50);
    for (const bool bipolar : {false, true})
        for (const double level : {0.0, 0.3, 1.0})
            EXPECT_NEAR(EC::LevelFromY(100 - EC::LevelHeight(level, 100, 20, bipolar), 100, 20, bipolar), level, 1e-12);
    EXPECT_EQ(EC::LevelFromY(-30, 100, 20, false), 1.0);
    EXPECT_EQ(EC::LevelFromY(130, 100, 20, false), 0.0);
}

namespace {
std::string Describe(const EnvelopeLoop& inLoop, const EnvelopeLoop::Effects& inEffects)
{
    std::string text = std::to_string(inLoop.mStart) + ".." + std::to_string(inLoop.mEnd);
    if (inEffects.mWriteStart)
        text += " writeStart";
    if (inEffects.mWriteSustain)
        text += " writeSustain=" + std::to_string(inEffects.mSustainValue);
    if (inEffects.mClamped)
        text += " clamped";
    return text;
}
} // namespace

TEST(EnvelopeLoop, PinsAndIndicesStayInTheirRanges)
{
    EXPECT_EQ(EnvelopeLoop::NearestPoint(52, {0, 40, 60, 100}), 2);
    EXPECT_EQ(EnvelopeLoop::NearestPoint(50, {0, 40, 60, 100}), 1);   // a tie keeps the lower index
    EXPECT_EQ(EnvelopeLoop::NearestPoint(50, {0}), 0);

    struct Row
    {
        bool mEmpty, mOnLast;
        int mStart, mEnd, mKind, mNearest;
        const char* mExpected;
    };
    // Five active points.
    const Row drags[] = {
        {false, false, 1, 3, 1, 0, "1..2 writeSustain=2"},   // the end stops after the start
        {true, false, 1, 3, 1, 0, "1..1 writeSustain=1"},    // on it with an empty loop
        {false, false, 1, 2, 1, 4, "1..3 writeSustain=3"},   // and before the last point
        {false, true, 1, 2, 1, 4, "1..4 writeSustain=4"},    // or on it
        {false, false, 0, 2, 0, 4, "1..2 writeStart"},       // the start stops before the end
        {true, false, 0, 2, 0, 4, "2..2 writeStart"},
        {false, false, 1, 3, 1, 3, "1..3"},                  // over its own point: nothing
    };
    for (const Row& row : drags)
    {
        EnvelopeLoop loop(row.mEmpty, row.mOnLast);
        loop.mStart = row.mStart;
        loop.mEnd = row.mEnd;
        EXPECT_EQ(Describe(loop, loop.DragPin(row.mKind, row.mNearest, 5)), row.mExpected)
            << row.mKind << " to " << row.mNearest;
    }
}

TEST(EnvelopeLoop, TheLoopFollowsItsParametersAndThePoints)
{
    EnvelopeLoop loop(false, false);
    EXPECT_EQ(Describe(loop, {}), "0..1");
    // Hidden: a sustain on the last point is pulled back and written.
    EXPECT_EQ(Describe(loop, loop.SustainChanged(4, 0, 5)), "0..3 writeSustain=3");
    loop.mShown = true;
    // Shown: beyond the range, clamped, written and logged.
    EXPECT_EQ(Describe(loop, loop.SustainChanged(4, 1, 5)), "1..3 writeSustain=3 clamped");
    EXPECT_EQ(Describe(loop, loop.SustainChanged(2, 1, 5)), "1..2");
    // At or before the start: the start moves below it.
    EXPECT_EQ(Describe(loop, loop.SustainChanged(1, 1, 5)), "0..1 writeStart");
    // A start at or after the end pushes the end.
    EXPECT_EQ(Describe(loop, loop.LoopStartChanged(2, 2, 5)), "2..3 writeSustain=3");
    // Adding a point at or before the sustain point keeps the same point sustained.
    EXPECT_EQ(Describe(loop, loop.PointAdded(1)), "3..4 writeStart writeSustain=4");
    // Removing the loop start point moves the start to the point before.
    EXPECT_EQ(Describe(loop, loop.PointRemoved(3, 5)), "2..3 writeStart writeSustain=3");
    EnvelopeLoop hidden(false, false);
    EnvelopeLoop::Effects effects;
    EXPECT_TRUE(hidden.SetLoopEnd(2, 5, effects, true));
    EXPECT_EQ(Describe(hidden, effects), "0..2 writeSustain=2");
    EXPECT_FALSE(hidden.SetLoopEnd(4, 5, effects, true));
}

namespace {
struct PinOwner : LooperPin::Owner
{
    void OnPinPressed(int inKind) override { mLines.push_back("press " + std::to_string(inKind)); }
    void OnPinReleased(int inKind) override { mLines.push_back("release " + std::to_string(inKind)); }
    void OnPinDragged(int inKind, juce::Point<int> inAt) override
    {
        mLines.push_back("drag " + std::to_string(inKind) + " " + inAt.toString().toStdString());
    }
    std::vector<std::string> mLines;
};

juce::MouseEvent PinEvent(juce::Point<float> inDown, juce::Point<float> inAt)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inAt, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            nullptr, nullptr, juce::Time(), inDown, juce::Time(), 1, true);
}
} // namespace

TEST(LooperPins, APinReportsItsKindAndWhereItWouldGo)
{
    Corvane::Test::UiSession::Start();
    PinOwner owner;
    LooperPin pin("end", 1, &owner);
    pin.setBounds(40, 0, 10, 10);
    pin.mouseDown(PinEvent({5, 5}, {5, 5}));
    pin.mouseDrag(PinEvent({5, 5}, {17.6f, 4}));
    pin.mouseDrag(PinEvent({5, 5}, {5, 5}));
    pin.mouseUp(PinEvent({5, 5}, {5, 5}));
    EXPECT_EQ(owner.mLines, (std::vector<std::string>{"press 1", "drag 1 53, -1", "drag 1 40, 0", "release 1"}));

    Corvane::JuceCorvaneLib::SShared shared;
    std::string text = R"(<mseg pin-size="0.1" loop-color="ff00ff00" loop-on-last-point="true"/>)";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    LooperPinAttributes attributes;
    attributes.ReadAttributes(document.first_node(), shared);
    EXPECT_FLOAT_EQ(attributes.mPinSize, 0.1f);
    EXPECT_EQ(attributes.mLoopColour.getARGB(), 0xff00ff00u);
    EXPECT_TRUE(attributes.mLoopOnLastPoint);
    // The others keep their defaults.
    EXPECT_EQ(attributes.mPinColour.getARGB(), 0xffffffffu);
    EXPECT_FALSE(attributes.mSupportEmptyLoop);
    EXPECT_FLOAT_EQ(attributes.mPinLineSize, 1.77f);
}
