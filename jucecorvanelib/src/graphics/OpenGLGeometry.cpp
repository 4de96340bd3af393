// The CPU geometry of OpenGLGraphicalUtility: arcs, Bezier curves, flattened paths and strokes.
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"

#include <cmath>
#include <xmmintrin.h>

namespace Corvane::JuceCorvaneLib {
namespace {

using Point = OpenGLGraphicalUtility::Point;

// Reciprocal square root refined by one Newton step; 0 for 0.
float ReciprocalSqrt(float inValue)
{
    // Zero must not reach the estimate: its reciprocal root is infinite, and the refinement would
    // multiply infinity by zero and give NaN.
    if (inValue <= 0.0f)
        return 0.0f;
    const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(inValue)));
    // For 4 and an estimate of 0.49 this gives 0.49 * (1.5 - 0.4802) = 0.4997.
    return y * (1.5f - 0.5f * inValue * y * y);
}

Point Unit(Point inVector)
{
    return inVector * ReciprocalSqrt(inVector.x * inVector.x + inVector.y * inVector.y);
}

// Turns (1, 0) into (0, 1), so adding the result moves to the left of the direction when y points
// up.
Point Normal(Point inUnit)
{
    return {-inUnit.y, inUnit.x};
}

float Dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

// The join at a point between the unit directions before and after it.
void Join(Point inBefore, Point inAfter, Point inSegment, float inHalfWidth, Point& outDirection, float& outExtent)
{
    // The extent is 1.41 half widths at a right angle and 2.83 at this limit. Sharper turns end
    // square and StrokePolyline bevels them, so both must test the same limit.
    if (Dot(inBefore, inAfter) >= -0.75f)
    {
        const Point mitre = Unit(inBefore + inAfter);
        outDirection = Normal(mitre);
        outExtent = inHalfWidth / Dot(mitre, inSegment);
    }
    else
    {
        outDirection = Normal(inSegment);
        outExtent = inHalfWidth;
    }
}

} // namespace

void OpenGLGraphicalUtility::AppendPoint(std::vector<float>& ioVertices, Point inPoint)
{
    ioVertices.push_back(inPoint.x);
    ioVertices.push_back(inPoint.y);
}

void OpenGLGraphicalUtility::ArcPoints(std::vector<Point>& ioPoints, int inCount, Point inCentre, float inRadius,
                                       float inStart, float inEnd)
{
    ioPoints.reserve(ioPoints.size() + static_cast<size_t>(inCount) + 1);
    // The negated comparison also refuses a NaN angle.
    if (!(inStart < inEnd) || inCount < 1)
        return;
    const float step = (inEnd - inStart) * (1.0f / static_cast<float>(inCount));
    for (int i = 0; i <= inCount; ++i)
    {
        // Taking the angle from the index keeps rounding from building up along the arc.
        const float angle = inStart + static_cast<float>(i) * step;
        ioPoints.emplace_back(inCentre.x + inRadius * std::cos(angle), inCentre.y + inRadius * std::sin(angle));
    }
}

void OpenGLGraphicalUtility::BezierPoints(const std::vector<CubicSegment>& inSegments, std::vector<Point>& outPoints)
{
    outPoints.clear();
    outPoints.reserve(inSegments.size() * 20 + 1);
    // t stops short of 1 because joined segments share a point, which the next segment gives
    // exactly at t = 0.
    for (const auto& s : inSegments)
        for (float t = 0.0f; t < 1.0f; t += 0.05f)
        {
            const float u = 1.0f - t;
            outPoints.push_back(s[0] * (u * u * u) + s[1] * (3.0f * u * u * t) + s[2] * (3.0f * u * t * t) +
                                s[3] * (t * t * t));
        }
    if (!inSegments.empty())
        outPoints.push_back(inSegments.back()[3]);
}

void OpenGLGraphicalUtility::PathToPolylines(const juce::Path& inPath, std::vector<Polyline>& outPolylines)
{
    bool hasSegments = false;
    for (juce::Path::Iterator it(inPath); it.next();)
        if (it.elementType == juce::Path::Iterator::lineTo || it.elementType == juce::Path::Iterator::quadraticTo ||
            it.elementType == juce::Path::Iterator::cubicTo)
            hasSegments = true;
    if (!hasSegments)
        return;
    juce::PathFlatteningIterator it(inPath, juce::AffineTransform(), 0.6f);
    bool startNew = true;
    while (it.next())
    {
        if (startNew)
            outPolylines.emplace_back();
        auto& line = outPolylines.back();
        // Within a sub-path a segment's end is the next one's start, so only starts are stored.
        // The closing segment adds its end too, which repeats the first point and lets
        // StrokePolyline see the line as closed.
        line.emplace_back(it.x1, it.y1);
        startNew = it.closesSubPath;
        if (it.closesSubPath)
            line.emplace_back(it.x2, it.y2);
    }
}

void OpenGLGraphicalUtility::StrokePolyline(const Polyline& inPolyline, float inWidth, std::vector<float>& outVertices)
{
    outVertices.clear();
    const size_t n = inPolyline.size();
    if (n < 2)
        return;
    const float hw = inWidth * 0.5f;
    Polyline points = inPolyline;
    Polyline q;
    q.reserve(n + 2);
    // q gets one extra neighbour at each end. An open line is extended straight, so (0, 0), (10,
    // 0) gains (-10, 0) and (20, 0) and its ends stay square. A closed line borrows the points
    // across the seam, which is then joined like the other corners.
    if (n == 2 || points.front().getDistanceFrom(points.back()) > 0.0001f)
    {
        q.push_back(points[0] * 2.0f - points[1]);
        q.insert(q.end(), points.begin(), points.end());
        q.push_back(points[n - 1] * 2.0f - points[n - 2]);
    }
    else
    {
        points.back() = points.front();
        q.push_back(points[n - 2]);
        q.insert(q.end(), points.begin(), points.end());
        q.push_back(points[1]);
    }
    // One pass per segment; the last reads q[n + 1], the final padded entry.
    for (size_t i = 0; i + 1 < n; ++i)
    {
        const Point p = q[i];
        const Point l = q[i + 1];
        const Point m = q[i + 2];
        const Point r = q[i + 3];
        const Point u1 = Unit(l - p);
        const Point u2 = Unit(m - l);
        const Point u3 = Unit(r - m);
        if (Dot(u1, u2) < -0.75f)
        {
            // A sharp turn: a bevel triangle on the outer side.
            if (u1.x * u2.y - u1.y * u2.x < 0.0f)
            {
                AppendPoint(outVertices, l + Normal(u1) * hw);
                AppendPoint(outVertices, l + Normal(u2) * hw);
            }
            else
            {
                AppendPoint(outVertices, l - Normal(u2) * hw);
                AppendPoint(outVertices, l - Normal(u1) * hw);
            }
            AppendPoint(outVertices, l);
        }
        Point dl, dm;
        float el = 0.0f, em = 0.0f;
        Join(u1, u2, u2, hw, dl, el);
        Join(u2, u3, u2, hw, dm, em);
        // Width 4 from (0, 0) to (10, 0) gives (0, 2), (0, -2), (10, 2), (10, -2). At a mitred
        // join this first pair repeats the previous segment's last, so the strip continues through
        // triangles without area.
        AppendPoint(outVertices, l + dl * el);
        AppendPoint(outVertices, l - dl * el);
        AppendPoint(outVertices, m + dm * em);
        AppendPoint(outVertices, m - dm * em);
    }
}

int OpenGLGraphicalUtility::CircleSegmentCount(float inRadiusX, float inRadiusY)
{
    // Truncates: radius 50 gives 25 segments, radius 41 gives 20.
    return static_cast<int>(std::max(std::max(inRadiusX, inRadiusY) * 0.5f, 20.0f));
}

std::vector<OpenGLGraphicalUtility::ShaderStrip> OpenGLGraphicalUtility::ComputeShaderStrips(const float* inPoints,
                                                                                             int inCount,
                                                                                             int inOverlap)
{
    std::vector<ShaderStrip> strips;
    if (inPoints == nullptr || inCount <= 0)
        return strips;
    const float overlap = static_cast<float>(inOverlap);
    const auto x = [&](int i) { return inPoints[2 * i]; };
    int first = 0;
    int remaining = inCount;
    for (;;)
    {
        ShaderStrip strip;
        strip.mFirst = first;
        strip.mOffsetX = x(first);
        // 64 x, y pairs fill the 128 floats DrawSegmentsWithShader uploads, so the two limits must
        // change together.
        strip.mCount = std::min(remaining, 64);
        const int nominalLast = first + strip.mCount - 1;
        int last = nominalLast;
        if (remaining > 64)
        {
            // x must ascend. With x(i) = i, 100 points and overlap 4, last backs up from 63 to 59,
            // the right edge. The next strip then starts at 55, so both strips know the points
            // around x = 59.
            while (last > first && x(nominalLast) - x(last) < overlap)
                --last;
            strip.mRightEdge = x(last);
        }
        else
            strip.mRightEdge = x(inCount - 1) + overlap;
        strips.push_back(strip);
        if (strip.mCount >= remaining)
            break;
        int next = last;
        while (next > first + 1 && strip.mRightEdge - x(next) < overlap)
            --next;
        first = next;
        remaining = inCount - first;
    }
    return strips;
}

} // namespace Corvane::JuceCorvaneLib
