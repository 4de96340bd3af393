// Geometry for OpenGL drawing and shapes, against closed forms; SysEx builders byte for byte.
#include "jucecorvanelib/src/SysExMessages.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/graphics/ShapeDescription.h"
#include "jucecorvanelib/src/graphics/SoftwareBlur.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Corvane::JuceCorvaneLib;
using G = OpenGLGraphicalUtility;
using P = juce::Point<float>;

namespace {

// Compares value by value within the tolerance. The size check comes first because the loop
// indexes both vectors; when it fails, ASSERT leaves this helper only and the calling test goes
// on.
void ExpectVertices(const std::vector<float>& inActual, const std::vector<float>& inExpected, float inTolerance)
{
    ASSERT_EQ(inActual.size(), inExpected.size());
    for (size_t i = 0; i < inActual.size(); ++i)
        EXPECT_NEAR(inActual[i], inExpected[i], inTolerance) << "value " << i;
}

} // namespace

TEST(Geometry, ArcPointsLieOnTheCircleAtEvenAngles)
{
    std::vector<P> points;
    // Four segments over half a circle step by pi/4 and keep both ends, hence five points; the
    // second and fourth lie at 45 degrees from the x axis, where both coordinates have the size
    // sqrt(0.5).
    G::ArcPoints(points, 4, {0.0f, 0.0f}, 1.0f, 0.0f, juce::MathConstants<float>::pi);
    const float r = std::sqrt(0.5f);
    const P expected[] = {{1, 0}, {r, r}, {0, 1}, {-r, r}, {-1, 0}};
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-6f);
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-6f);
    }
    G::ArcPoints(points, 8, {3.0f, 4.0f}, 2.0f, 1.0f, 1.0f);   // start == end: nothing more
    EXPECT_EQ(points.size(), 5u);
    // Eight segments add nine points behind the five already there, 5 + 9 = 14, so the new ones
    // start at index 5.
    G::ArcPoints(points, 8, {3.0f, 4.0f}, 2.0f, 0.5f, 2.5f);   // appended, on the circle
    ASSERT_EQ(points.size(), 14u);
    for (size_t i = 5; i < 14; ++i)
        EXPECT_NEAR(points[i].getDistanceFrom({3.0f, 4.0f}), 2.0f, 1e-5f);
}

TEST(Geometry, BezierPointsFollowTheCubicFormula)
{
    const G::CubicSegment a{P(0, 0), P(0, 10), P(10, 10), P(10, 0)};
    const G::CubicSegment b{P(10, 0), P(20, -5), P(25, 5), P(30, 0)};
    // The stray point shows that the output is replaced, not appended to: the result must start at
    // a[0] and hold 21 points.
    std::vector<P> points{P(99, 99)};
    G::BezierPoints({a}, points);
    ASSERT_EQ(points.size(), 21u);
    EXPECT_EQ(points.front(), a[0]);
    EXPECT_EQ(points.back(), a[3]);
    // t = 0.5: (P0 + 3 P1 + 3 P2 + P3) / 8
    EXPECT_NEAR(points[10].x, 5.0f, 1e-4f);
    // y = (0 + 3 * 10 + 3 * 10 + 0) / 8 = 7.5, and x = (0 + 0 + 30 + 10) / 8 = 5. Index 10 is t =
    // 0.5 because a segment takes 20 steps.
    EXPECT_NEAR(points[10].y, 7.5f, 1e-4f);
    // Segment b starts where a ends, and the shared point is stored once: 20 + 20 + 1 = 41, with
    // the joint at index 20.
    G::BezierPoints({a, b}, points);
    EXPECT_EQ(points.size(), 41u);
    EXPECT_EQ(points[20], b[0]);
    EXPECT_EQ(points.back(), b[3]);
}

TEST(Geometry, PathsFlattenIntoOnePolylinePerClosedSubPath)
{
    std::vector<G::Polyline> polylines;
    juce::Path triangle;
    triangle.addTriangle(0, 0, 10, 0, 0, 10);
    G::PathToPolylines(triangle, polylines);
    ASSERT_EQ(polylines.size(), 1u);
    ASSERT_EQ(polylines[0].size(), 4u);   // three corners and the closing point
    EXPECT_EQ(polylines[0].front(), polylines[0].back());

    juce::Path onlyMoves;
    onlyMoves.startNewSubPath(1, 1);
    onlyMoves.closeSubPath();
    // Emptied by hand, so the triangle's polyline cannot be counted whether or not the call clears
    // its output.
    polylines.clear();
    G::PathToPolylines(onlyMoves, polylines);
    EXPECT_TRUE(polylines.empty());

    // A curve becomes many points within the tolerance of the curve.
    juce::Path circle;
    circle.addEllipse(0, 0, 100, 100);
    polylines.clear();
    G::PathToPolylines(circle, polylines);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_GT(polylines[0].size(), 20u);
    for (const auto& p : polylines[0])
        EXPECT_NEAR(p.getDistanceFrom({50, 50}), 50.0f, 0.7f);
}

TEST(Geometry, StrokedPolylinesHaveMitredAndBevelledJoins)
{
    std::vector<float> v;
    G::StrokePolyline({P(0, 0), P(10, 0)}, 2.0f, v);
    // With width 2 the half width is 1. Each end of the segment gives a pair of vertices, first at
    // y + 1 and then at y - 1, two floats per vertex.
    ExpectVertices(v, {0, 1, 0, -1, 10, 1, 10, -1}, 1e-3f);

    // One point has no segment to stroke. The vector still holds the eight values from above, so
    // an empty result also shows that old output is dropped.
    G::StrokePolyline({P(0, 0)}, 2.0f, v);
    EXPECT_TRUE(v.empty());

    // A closed square: every corner mitred at hw * sqrt(2) from the corner.
    G::StrokePolyline({P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)}, 2.0f, v);
    // Four segments with four vertices of two floats each.
    ASSERT_EQ(v.size(), 4u * 8u);
    // Four floats are one outer and inner pair. Both lie sqrt(2) from the corner on opposite
    // sides, which puts them 2 * sqrt(2), about 2.83, apart.
    for (size_t i = 0; i < v.size(); i += 4)
    {
        const P outer(v[i], v[i + 1]);
        const P inner(v[i + 2], v[i + 3]);
        EXPECT_NEAR(outer.getDistanceFrom(inner), 2.0f * std::sqrt(2.0f), 1e-3f) << i;
    }

    // A U-turn: a bevel triangle on the outer side, then the quad with the segment's own normal.
    G::StrokePolyline({P(0, 0), P(10, 0), P(0, 0.5f)}, 2.0f, v);
    // Two quads of eight floats and one triangle of six make 22.
    ASSERT_EQ(v.size(), 2u * 8u + 6u);
    // The first quad takes floats 0 to 7 and the bevel 8 to 13, so the bevel's third vertex is at
    // 12 and 13.
    const P tip(v[8 + 4], v[8 + 5]);
    EXPECT_NEAR(tip.x, 10.0f, 1e-3f);   // the bevel's third vertex is the turning point
    EXPECT_NEAR(tip.y, 0.0f, 1e-3f);
}

TEST(Geometry, CircleSegmentsAndShaderStrips)
{
    EXPECT_EQ(G::CircleSegmentCount(10, 10), 20);   // 22 vertices in the fan
    EXPECT_EQ(G::CircleSegmentCount(100, 30), 50);  // 52 vertices

    std::vector<float> points;
    for (int i = 0; i < 200; ++i)
    {
        points.push_back(static_cast<float>(i));
        points.push_back(std::sin(i * 0.1f));
    }
    // 64 points still fit into one strip. Its right edge is the last x, 63, plus the 3 given as
    // the last argument.
    const auto one = G::ComputeShaderStrips(points.data(), 64, 3);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].mCount, 64);
    EXPECT_FLOAT_EQ(one[0].mRightEdge, 63.0f + 3.0f);

    const auto many = G::ComputeShaderStrips(points.data(), 200, 3);
    // At most 64 points per strip means that 200 points need at least four, as three hold 192.
    // Neighbouring strips must also overlap by at least 3 in x.
    ASSERT_GE(many.size(), 4u);
    for (size_t i = 0; i < many.size(); ++i)
    {
        EXPECT_LE(many[i].mCount, 64);
        if (i > 0)
            EXPECT_GE(many[i - 1].mRightEdge - many[i].mOffsetX, 3.0f) << "strip " << i;
    }
    // The last strip has to end exactly at point 200, so no tail points are lost.
    EXPECT_EQ(many.back().mFirst + many.back().mCount, 200);
    EXPECT_TRUE(G::ComputeShaderStrips(points.data(), 0, 3).empty());
}

TEST(Shapes, PathsOfRectanglesAndEllipses)
{
    ShapeDescription rectangle;
    rectangle.mX = 20;
    rectangle.mY = 5;
    // A negative width runs to the left: from x = 20 the rectangle covers 10 to 20, and the path's
    // bounds come out with a positive width.
    rectangle.mWidth = -10;
    rectangle.mHeight = 4;
    const auto bounds = ShapeDescription::ToPath(rectangle).getBounds();
    EXPECT_EQ(bounds, juce::Rectangle<float>(10, 5, 10, 4));
    EXPECT_TRUE(ShapeDescription::DiffersFromDefault(rectangle));
    EXPECT_FALSE(ShapeDescription::DiffersFromDefault(ShapeDescription{}));

    ShapeDescription ellipse;
    ellipse.mKind = ShapeDescription::kEllipse;
    ellipse.mX = 0;
    ellipse.mY = 0;
    ellipse.mWidth = 40;
    ellipse.mHeight = 20;
    const auto path = ShapeDescription::ToPath(ellipse);
    EXPECT_TRUE(path.getBounds().expanded(0.01f).contains(juce::Rectangle<float>(0, 0, 40, 20)));
    EXPECT_TRUE(path.contains(20, 10));
    // The point is inside the bounds but outside the curve: (19 / 20)^2 + (9 / 10)^2 is about
    // 1.71, more than 1. A plain rectangle would fail here.
    EXPECT_FALSE(path.contains(1, 1));

    ShapeDescription custom;
    custom.mKind = ShapeDescription::kPath;
    custom.mPath.addStar({0, 0}, 5, 2, 4);
    EXPECT_TRUE(ShapeDescription::DiffersFromDefault(custom));
    EXPECT_EQ(ShapeDescription::ToPath(custom).getBounds(), custom.mPath.getBounds());
}

TEST(Blur, TheKernelIsANormalisedGaussian)
{
    const auto kernel = GaussianKernel(2.0f);
    // Six weights on each side of the centre make 13, with the peak at index 6.
    ASSERT_EQ(kernel.size(), 13u);   // radius ceil(3 sigma) = 6
    float total = 0.0f;
    for (float w : kernel)
        total += w;
    EXPECT_NEAR(total, 1.0f, 1e-5f);
    // The ratio cancels the normalisation: exp(-2^2 / (2 * 2^2)) = exp(-0.5), about 0.607.
    EXPECT_NEAR(kernel[6 + 2] / kernel[6], std::exp(-0.5f), 1e-5f);   // one sigma away
}

TEST(SysEx, DataBytesAndFramedMessages)
{
    std::vector<uint8_t> bytes;
    // Data bytes keep their low seven bits: 0x85 becomes 0x05 and -1 becomes 0x7F.
    AppendSysExDataByte(bytes, 0x85);
    AppendSysExDataByte(bytes, -1);
    AppendSysExDataByte(bytes, 0x12);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x05, 0x7F, 0x12}));

    const struct
    {
        // A leading 0xF0 is not doubled, while a closing 0xF7 is added in each case, also for
        // empty input and after a 0xF7 that is already there.
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    } cases[] = {
        {{0x01, 0x02, 0x03}, {0xF0, 0x01, 0x02, 0x03, 0xF7}},
        {{0xF0, 0x7E}, {0xF0, 0x7E, 0xF7}},
        {{0x01, 0xF7}, {0xF0, 0x01, 0xF7, 0xF7}},
        {{}, {0xF0, 0xF7}},
    };
    // Taken by value because MakeSysExMessage frames the vector it is given in place, as the
    // comparison of in and out shows, and the table is const.
    for (auto c : cases)
    {
        const auto message = MakeSysExMessage(c.in);
        EXPECT_EQ(c.in, c.out);
        // Must hold before the bytes are compared, since std::equal reads as many raw bytes as out
        // has.
        ASSERT_EQ(message.getRawDataSize(), static_cast<int>(c.out.size()));
        EXPECT_TRUE(std::equal(c.out.begin(), c.out.end(), message.getRawData()));
        EXPECT_EQ(message.getTimeStamp(), 0.0);
    }
}
