// Patch cables: the palette and the strokes of the tube, the rope's layout, sub-steps, settling
// and fading, the view's placement around the rope, and a picture.
#include "jucecorvanelib/src/widgets/CableRope.h"

#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace {

class Cables : public UiTest
{
protected:
    // Steps the rope for the simulated time, one step per 10 ms sub-step batch of a timer.
    static void Settle(CableRope& ioRope, int64_t& ioNow, int64_t inMs)
    {
        for (int64_t end = ioNow + inMs; ioNow < end;)
        {
            ioNow += 1000;
            ioRope.Step(ioNow);
        }
    }

    CablePhysics mPhysics;
};

} // namespace

TEST_F(Cables, ThePaletteRunsFromHalfToTwiceTheBrightness)
{
    CableStyle view("cable", 40);
    for (const auto& colour : view.GetPalette())
        EXPECT_EQ(colour.getARGB(), 0u);   // transparent black until coloured
    const juce::Colour base(0xe0c04020);
    view.SetCableColour(base);
    const auto& palette = view.GetPalette();
    const juce::Colour dark = base.withMultipliedBrightness(0.5f);
    const juce::Colour light = base.withMultipliedBrightness(2.0f).withMultipliedSaturation(0.5f);
    EXPECT_EQ(palette[0].getARGB(), dark.withAlpha(base.getAlpha()).getARGB());
    EXPECT_EQ(palette[255].getARGB(), light.getARGB());
    for (size_t i = 1; i < 256; ++i)
    {
        EXPECT_GE(palette[i].getRed(), palette[i - 1].getRed()) << i;
        EXPECT_EQ(palette[i].getAlpha(), 0xe0) << i;
    }
}

TEST_F(Cables, TheTubeIsStackedStrokesByThickness)
{
    struct Row
    {
        int mThickness;
        std::vector<CableStyle::Pass> mPasses;
    };
    const Row rows[] = {
        {5, {{0, 3.3333335f}, {170, 2.3333335f}, {255, 1.3333335f}}},
        {2, {{255, 1.3333334f}}},
        {1, {{0, 0.6666667f}}},
        {4, {{0, 2.6666667f}, {255, 1.6666667f}}},
        {0, {}},
        {-3, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mThickness);
        const auto passes = CableStyle::PassesForThickness(row.mThickness);
        ASSERT_EQ(passes.size(), row.mPasses.size());
        for (size_t n = 0; n < passes.size(); ++n)
        {
            EXPECT_EQ(passes[n].mPaletteIndex, row.mPasses[n].mPaletteIndex);
            EXPECT_FLOAT_EQ(passes[n].mWidth, row.mPasses[n].mWidth);
        }
    }
    CableStyle view("cable", 40);
    EXPECT_EQ(view.GetThickness(), 5);
    view.setBounds(3, 4, 50, 60);
    view.SetWidth(8);
    EXPECT_EQ(view.GetThickness(), 8);
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(3, 4, 50, 60));   // the bounds follow the rope
}

TEST_F(Cables, TheRopeStartsStraightBetweenFixedEnds)
{
    CableRope rope("Cable Input 1", &mPhysics, 10, 20, 205, 98);
    const auto& nodes = rope.GetNodes();
    ASSERT_EQ(nodes.size(), 40u);
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        EXPECT_NEAR(nodes[i].mX, 10 + 5.0 * double(i), 1e-9);
        EXPECT_NEAR(nodes[i].mY, 20 + 2.0 * double(i), 1e-9);
        EXPECT_EQ(nodes[i].mMovable, i != 0 && i != 39);
        EXPECT_EQ(nodes[i].mPrevious, i == 0 ? nullptr : &nodes[i - 1]);
        EXPECT_EQ(nodes[i].mNext, i == 39 ? nullptr : &nodes[i + 1]);
        EXPECT_DOUBLE_EQ(nodes[i].mInverseMass, 100.0);
    }
    bool clicks = true, childClicks = true;
    rope.GetView().getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks);
    EXPECT_EQ(rope.GetView().getName(), "Cable Input 1");

    // A node mass too small to divide by gives nodes that never move.
    mPhysics.mMass = 1e-26;
    rope.Reset(0, 0, 100, 0);
    rope.Step(50);
    for (const auto& node : rope.GetNodes())
    {
        EXPECT_EQ(node.mInverseMass, 0.0);
        EXPECT_EQ(node.mY, 0.0);
    }
}

TEST_F(Cables, TheRopeSettlesIntoTheSagOfItsSprings)
{
    mPhysics.mFingerActive = false;
    mPhysics.mFingerX = mPhysics.mFingerY = -1000;
    CableRope rope("cable", &mPhysics, 0, 100, 390, 100);
    int64_t now = 0;
    Settle(rope, now, 40000);
    // At rest the springs balance gravity: every second difference is -m*G/K, a parabola.
    const double c = mPhysics.mMass * mPhysics.mGravity / (2.0 * mPhysics.mSpringStrength);
    const auto& nodes = rope.GetNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        EXPECT_NEAR(nodes[i].mY, 100 + c * double(i) * double(39 - i), 0.05) << i;
        EXPECT_NEAR(nodes[i].mX, 10.0 * double(i), 0.05) << i;
    }

    // Jacks on one point: the middle falls and is pulled back, nothing divides by zero.
    rope.Reset(50, 50, 50, 50);
    Settle(rope, now, 40000);
    for (const auto& node : rope.GetNodes())
    {
        EXPECT_TRUE(std::isfinite(node.mX) && std::isfinite(node.mY));
        EXPECT_NEAR(node.mX, 50, 1e-9);
    }
    EXPECT_NEAR(rope.GetNodes()[20].mY, 50 + c * 20 * 19, 0.05);
}

TEST_F(Cables, OneSubStepPerTenMillisecondsAtMostAHundred)
{
    const auto positions = [](const CableRope& inRope) {
        std::vector<double> values;
        for (const auto& node : inRope.GetNodes())
        {
            values.push_back(node.mX);
            values.push_back(node.mY);
        }
        return values;
    };
    // The pointer pushes the cable in all of them.
    mPhysics.mFingerX = 100;
    mPhysics.mFingerY = 30;
    CableRope steady("a", &mPhysics, 0, 0, 300, 0), batched("b", &mPhysics, 0, 0, 300, 0),
        idle("c", &mPhysics, 0, 0, 300, 0), longIdle("d", &mPhysics, 0, 0, 300, 0);
    for (CableRope* rope : {&steady, &batched, &idle, &longIdle})
        rope->Step(10000);   // the first step after construction: 100 sub-steps
    for (int64_t t = 10010; t <= 10050; t += 10)
        steady.Step(t);
    batched.Step(10050);
    EXPECT_EQ(positions(steady), positions(batched));
    batched.Step(10055);   // less than 10 ms still runs one
    EXPECT_NE(positions(steady), positions(batched));

    idle.Step(11000 + 10000);
    longIdle.Step(10000 + 999999);
    EXPECT_EQ(positions(idle), positions(longIdle));
}

TEST_F(Cables, APointerRestingNearTheCableFadesIt)
{
    mPhysics.mFingerActive = false;
    CableRope rope("cable", &mPhysics, 0, 0, 400, 0);
    const auto alpha = [&] { return rope.GetView().getAlpha(); };
    // The component keeps its alpha as a byte: the steps of 0.1 drift by up to half a byte each.
    constexpr float kAlphaTolerance = 0.015f;
    EXPECT_FLOAT_EQ(alpha(), 1.0f);

    mPhysics.mFingerX = 200;
    mPhysics.mFingerY = 500;   // far
    rope.Step(1000);
    EXPECT_NEAR(alpha(), 0.8f, kAlphaTolerance);

    // On the cable's middle: nothing for 300 ms, then 0.1 less per step, down to 0.2.
    rope.Reset(0, 0, 400, 0);
    mPhysics.mFingerY = 10;
    rope.Step(1100);
    rope.Step(1300);
    EXPECT_NEAR(alpha(), 0.8f, kAlphaTolerance);
    const float expectedFaded[] = {0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.2f};
    int64_t now = 1301;
    for (float expected : expectedFaded)
    {
        rope.Reset(0, 0, 400, 0);
        rope.Step(now);
        now += 20;
        EXPECT_NEAR(alpha(), expected, kAlphaTolerance);
    }
    // Near a jack the pointer does not fade the cable; away it comes back to 0.8, not more.
    mPhysics.mFingerX = 10;
    mPhysics.mFingerY = 5;
    for (float expected : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.8f})
    {
        rope.Reset(0, 0, 400, 0);
        rope.Step(now += 20);
        EXPECT_NEAR(alpha(), expected, kAlphaTolerance);
    }

    // Held (the dragged cable with a button down) or with an active finger, nothing changes.
    mPhysics.mFingerX = 200;
    mPhysics.mFingerY = 10;
    rope.SetHold(true);
    rope.Step(now += 500);
    EXPECT_NEAR(alpha(), 0.8f, kAlphaTolerance);
    rope.SetHold(false);
    mPhysics.mFingerActive = true;
    rope.Step(now += 500);
    EXPECT_NEAR(alpha(), 0.8f, kAlphaTolerance);
}

TEST_F(Cables, TheViewSitsAroundTheRopeWithAMargin)
{
    CableRope rope("cable", &mPhysics, 20.4, 30.6, 137.6, 80.2);
    CableStyle& view = rope.GetView();
    view.UpdatePath(rope.GetNodes());
    EXPECT_EQ(view.GetPoints().front(), juce::Point<int>(20, 31));
    EXPECT_EQ(view.GetPoints().back(), juce::Point<int>(138, 80));
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(10, 21, 138 - 20 + 20, 80 - 31 + 20));
    const auto pathBounds = view.GetPath().getBounds();
    EXPECT_EQ(pathBounds.getTopLeft(), juce::Point<float>(10, 10));

    // Moves of up to 5 px keep the bounds; the path follows the points.
    rope.Reset(23, 33, 140, 84);
    view.UpdatePath(rope.GetNodes());
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(10, 21, 138, 69));
    EXPECT_EQ(view.GetPath().getBounds().getTopLeft(), juce::Point<float>(13, 12));
    rope.Reset(30, 33, 140, 84);
    view.UpdatePath(rope.GetNodes());
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(20, 23, 130, 71));
}

TEST_F(Cables, Picture)
{
    mPhysics.mFingerActive = false;
    mPhysics.mFingerX = mPhysics.mFingerY = -1000;
    CableRope red("red", &mPhysics, 20, 20, 220, 40);
    CableRope blue("blue", &mPhysics, 40, 100, 200, 30);
    red.GetView().SetCableColour(juce::Colour(0xffd03030));
    blue.GetView().SetCableColour(juce::Colour(0xff3070e0));
    blue.GetView().SetWidth(8);
    int64_t now = 0;
    for (CableRope* rope : {&red, &blue})
    {
        Settle(*rope, now, 5000);
        rope->GetView().UpdatePath(rope->GetNodes());
    }
    const auto picture = RenderPainted(240, 160, [&](juce::Graphics& g) {
        for (CableRope* rope : {&red, &blue})
        {
            const juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(rope->GetView().getPosition());
            rope->GetView().PaintContent(g);
        }
    });
    EXPECT_TRUE(MatchesPicture(picture, "widgets", "cables"));
}
