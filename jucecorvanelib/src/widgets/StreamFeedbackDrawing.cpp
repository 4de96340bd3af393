// The stream feedback tracer's geometry (one column a pixel, only the new columns computed, the
// others scrolled), its OpenGL drawing and its software painting of the same geometry, the grid,
// and the envelope follower's threshold line.
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/widgets/OpenGLPixelFrame.h"
#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Point = juce::Point<float>;

// The alpha factors of an audio envelope's gradient at the left and right of its rows (bottom,
// middle when bipolar, top).
struct GradientRow
{
    // Height of the row in pixels counted upwards from the bottom edge, the direction the stored
    // points use as well.
    float mY;
    float mLeft, mRight;
};

// The left factor is half the right one in each row, so the older part of the envelope looks
// fainter than the newest. The strongest row is the centre line when bipolar and the bottom
// otherwise.
std::vector<GradientRow> AudioGradient(bool inBipolar, float inHeight)
{
    if (inBipolar)
        return {{0.0f, 0.4f, 0.8f}, {inHeight / 2.0f, 0.5f, 1.0f}, {inHeight, 0.4f, 0.8f}};
    return {{0.0f, 0.5f, 1.0f}, {inHeight, 0.4f, 0.8f}};
}

// A value stream's fill: opaque (the gradient alpha) at the edges, clear at the base line.
std::vector<GradientRow> ValueGradient(bool inBipolar, float inHeight, float inAlpha)
{
    // The zero in the middle row makes the fill fade out towards the centre line from above and
    // from below.
    if (inBipolar)
        return {{0.0f, inAlpha, inAlpha}, {inHeight / 2.0f, 0.0f, 0.0f}, {inHeight, inAlpha, inAlpha}};
    return {{0.0f, inAlpha, inAlpha}, {inHeight, 0.0f, 0.0f}};
}


// One GL_QUAD_STRIP over the widget with the rows' colours.
void DrawGradientCover(const std::vector<GradientRow>& inRows, juce::Colour inColour, float inWidth)
{
    using namespace juce::gl;
    // Each row supplies a left and a right vertex, so two rows form one quad and three rows form
    // two. The cover spans the full width; the stencil of the calling fill trims it to the
    // stream's shape.
    glBegin(GL_QUAD_STRIP);
    for (const GradientRow& row : inRows)
    {
        // OpenGL gives a vertex the colour current when it is issued, so the colour has to be set
        // before each of the two vertices. The factors scale the alpha the stream's colour already
        // has.
        OpenGLGraphicalUtility::SetColour(inColour.withMultipliedAlpha(row.mLeft).getARGB());
        glVertex2f(0.0f, row.mY);
        OpenGLGraphicalUtility::SetColour(inColour.withMultipliedAlpha(row.mRight).getARGB());
        glVertex2f(inWidth, row.mY);
    }
    glEnd();
}

// The same gradient for the software path (y down): vertical through the rows, the horizontal
// change taken as the mean of the two sides.
juce::ColourGradient SoftwareGradient(const std::vector<GradientRow>& inRows, juce::Colour inColour, float inHeight)
{
    juce::ColourGradient gradient;
    // The gradient runs from the bottom edge to the top one, so a row's height divided by the
    // total height is directly its position. For a unipolar audio stream this gives alpha (0.5 +
    // 1.0) / 2 = 0.75 at 0 and 0.6 at 1.
    gradient.point1 = {0.0f, inHeight};
    gradient.point2 = {0.0f, 0.0f};
    // A widget of zero height would divide by zero, so its rows all go to position 0.
    for (const GradientRow& row : inRows)
        gradient.addColour(inHeight > 0.0f ? row.mY / inHeight : 0.0,
                           inColour.withMultipliedAlpha((row.mLeft + row.mRight) / 2.0f));
    return gradient;
}

// Turns points measured upwards into JUCE's downward coordinates by subtracting y from the height.
// An empty list gives an empty path, which keeps front() from being called on it.
juce::Path PathOf(const std::vector<Point>& inPoints, float inHeight, bool inClose)
{
    juce::Path path;
    if (inPoints.empty())
        return path;
    path.startNewSubPath(inPoints.front().x, inHeight - inPoints.front().y);
    for (size_t i = 1; i < inPoints.size(); ++i)
        path.lineTo(inPoints[i].x, inHeight - inPoints[i].y);
    if (inClose)
        path.closeSubPath();
    return path;
}
} // namespace

// Fifth-degree curve between inY0 and inY1 for inX from 0 to 1. It gives inY0 at 0 and inY1 at 1,
// with slopes (inY1 - inMinus1) / 2 and (inY2 - inY0) / 2 at the ends, so neighbouring segments
// join without a kink. The values 0, 0, 1, 1 give 0.5 halfway. The last line evaluates it by
// nested multiplication.
float StreamFeedbackTracer::Interpolate(float inMinus1, float inY0, float inY1, float inY2, float inX)
{
    const float c0 = inY0;
    const float c1 = (inY1 - inMinus1) / 2.0f;
    const float c2 = (inMinus1 + inY1) / 2.0f - inY0;
    const float c3 = 4.5f * (inY1 - inY0) - 1.5f * (inY2 - inMinus1);
    const float c4 = 2.5f * (inY2 - inMinus1) - 7.5f * (inY1 - inY0);
    const float c5 = 3.0f * (inY1 - inY0) - (inY2 - inMinus1);
    return ((((c5 * inX + c4) * inX + c3) * inX + c2) * inX + c1) * inX + c0;
}

void StreamFeedbackTracer::ComputeGeometry()
{
    // The OpenGL drawing reads the same points under this lock. The mutex is not recursive, so a
    // caller must have released it before coming here.
    const std::lock_guard<std::mutex> lock(mDrawLock);
    const auto w = size_t(std::max(getWidth(), 0));
    const float half = float(getHeight()) / 2.0f;
    const float u = mUsableHeight;
    const float scale = GetScale();
    const size_t pending = std::min(mPending, w);
    for (Stream& stream : mStreams)
    {
        const size_t n = stream.mHistory.size();
        // Skips a stream with no history yet, or whose point array was not sized for the present
        // width by UpdateLayout. An audio stream needs two points a column, a value stream one.
        if (n == 0 || w == 0 || stream.mPoints.size() != (stream.mAudio ? 2 * w : w))
            continue;
        auto& p = stream.mPoints;
        // When the whole width is pending, every column is computed anew and there is nothing
        // worth moving.
        if (pending < w)
        {
            // Scroll: the older columns move left by the new ones.
            std::move(p.begin() + std::ptrdiff_t(pending), p.begin() + std::ptrdiff_t(w), p.begin());
            // The lower edge is stored from right to left, so moving it left on screen means
            // moving it towards the end of the array. With 100 columns and 3 new ones, column 10
            // goes from index 189 to 192, the place of column 7; copying backwards keeps the
            // overlapping ranges intact.
            if (stream.mAudio)
                std::move_backward(p.begin() + std::ptrdiff_t(w), p.end() - std::ptrdiff_t(pending), p.end());
            // The points also carry their own x, which must follow the move. The columns on the
            // right get a fresh x in the loop below.
            for (Point& point : p)
                point.x -= float(pending);
        }
        const float perColumn = float(n) / float(w);
        const float t = scale * stream.mLineThickness;
        // The interpolation looks one value back and two ahead, so at the ends of the history the
        // missing neighbours count as 0.
        const auto at = [&](long inIndex) {
            return inIndex < 0 || size_t(inIndex) >= n ? 0.0f : stream.mHistory[size_t(inIndex)];
        };
        float position = 0.0f;
        size_t begin = 0;
        // Columns that need no work are still walked through, because position and begin add up
        // from the left edge and decide which values a column covers.
        for (size_t i = 0; i < w; ++i)
        {
            const float next = position + perColumn;
            // A fractional share is levelled out between columns: at 2.5 values a column, the
            // first takes values 0 and 1, the second takes 2 to 4. The bound n guards against
            // rounding in the running sum.
            const size_t end = std::min(n, size_t(next));
            if (i >= w - pending)
            {
                float low = 0.0f, high = 0.0f, value = 0.0f;
                // With at least one value a column the extremes are kept, so a short peak stays
                // visible. Otherwise the curve is interpolated, as it is for a column that
                // received no whole value.
                if (perColumn >= 1.0f && end > begin)
                {
                    const auto [mn, mx] = std::minmax_element(stream.mHistory.begin() + std::ptrdiff_t(begin),
                                                              stream.mHistory.begin() + std::ptrdiff_t(end));
                    low = *mn;
                    high = *mx;
                    // The middle is halfway between the extremes and not the average of the
                    // values: -0.2 and 0.6 give 0.2 however many values lie between them.
                    value = stream.mKind == ValueKind::Max ? high : stream.mKind == ValueKind::Min ? low : (low + high) / 2.0f;
                }
                else
                {
                    // With 50 values over 100 columns, column 3 stands at position 1.5 and is read
                    // halfway between values 1 and 2.
                    const auto k = long(std::floor(position));
                    value = Interpolate(at(k - 1), at(k), at(k + 1), at(k + 2), position - float(k));
                    low = high = value;
                }
                const float x = float(i);
                if (stream.mAudio)
                {
                    // The envelope always reaches the zero line, so a column whose values run from
                    // 0.3 to 0.5 is filled from 0 to 0.5.
                    const float hi = std::max(high, 0.0f);
                    const float lo = std::min(low, 0.0f);
                    // A height of 100 with a usable height of 90 puts a bipolar 1 at 95, 0 at 50
                    // and -1 at 5. Values beyond the range are clamped to its ends.
                    const float top = mBipolar ? std::clamp(hi, -1.0f, 1.0f) * u / 2.0f + half : std::clamp(hi, 0.0f, 1.0f) * u;
                    // The lower edge stays at least one line thickness under the upper one;
                    // without that, silence would give an area of no height and disappear.
                    const float bottom = std::min(
                        mBipolar ? std::clamp(lo, -1.0f, 1.0f) * u / 2.0f + half : std::clamp(lo, 0.0f, 1.0f) * u, top - t);
                    p[i] = {x, top};
                    // Top edge left to right, then bottom edge right to left, makes the array one
                    // continuous outline that can be filled or stroked as it stands.
                    p[2 * w - 1 - i] = {x, bottom};
                }
                else
                    p[i] = {x, mBipolar ? std::clamp(value, -1.0f, 1.0f) * u / 2.0f + half : std::clamp(value, 0.0f, 1.0f) * u};
            }
            position = next;
            begin = end;
        }
    }
    // All columns are now up to date; a further call without new data shifts by 0 and computes
    // nothing.
    mPending = 0;
}

void StreamFeedbackTracer::PaintContent(juce::Graphics& g)
{
    const bool openGL = DrawsWithOpenGL();
    // Over the OpenGL pass only the grid is painted; without OpenGL the streams too.
    // The drawable's fill colour is the base line's: only the background is filled, as the OpenGL
    // pass fills it.
    if (!openGL)
    {
        g.fillAll(GetDrawable().mBackground.GetColour());
        PaintStreams(g);
    }
    const float w = float(getWidth());
    const float u = mUsableHeight;
    // Rounded to whole pixels so that grid lines stay sharp; a scaled thickness under 0.5 becomes
    // 0 and draws no line.
    const auto t = float(std::lround(mGridThickness * GetScale()));
    g.setColour(mGridColour);
    // Times are measured from the left edge: with 4 seconds shown over 400 pixels, 1 second lies
    // at x = 100.
    for (const float time : mXGrid)
        g.fillRect(std::floor(time * w / mSecondsShown), 0.0f, t, float(getHeight()));
    const float base = mBipolar ? -1.0f : 0.0f;
    // Converts a grid value to JUCE's downward y. In bipolar mode, with a margin of 5 and a usable
    // height of 90, the value 1 lands at 5, 0 at 50 and -1 at 95.
    const float k = mBipolar ? 0.5f * u : u;
    for (const float value : mYGrid)
        g.fillRect(0.0f, std::floor((base - value) * k + mMargin + u), w, t);
}

void StreamFeedbackTracer::PaintStreams(juce::Graphics& g) const
{
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float half = h / 2.0f;
    const float s = GetScale();
    g.setColour(GetDrawable().mForeground.GetColour());
    // The base line is two scaled pixels thick, centred on the middle when bipolar and resting on
    // the bottom edge otherwise.
    if (mBipolar)
        g.fillRect(0.0f, h - (half + s), w, 2.0f * s);
    else
        g.fillRect(0.0f, h - 2.0f * s, w, 2.0f * s);
    // Audio streams first, then the value streams, each again upside down when mirrored.
    for (const bool audio : {true, false})
        for (const Stream& stream : mStreams)
        {
            if (stream.mAudio != audio || !stream.mShown || stream.mPoints.empty() || stream.mHistory.empty())
                continue;
            for (int copy = 0; copy < (stream.mMirror ? 2 : 1); ++copy)
            {
                // Restores the graphics state at the end of each copy, including when the audio
                // branch leaves early, so the flip cannot reach the next stream.
                juce::Graphics::ScopedSaveState state(g);
                if (copy == 1)
                    g.addTransform(juce::AffineTransform::verticalFlip(h));
                const float t = s * stream.mLineThickness;
                if (stream.mAudio)
                {
                    const juce::Path envelope = PathOf(stream.mPoints, h, true);
                    if (stream.mPlain)
                        g.setColour(stream.mColour);
                    else
                        g.setGradientFill(SoftwareGradient(AudioGradient(mBipolar, h), stream.mColour, h));
                    g.fillPath(envelope);
                    if (stream.mLineColour.getAlpha() != 0)
                    {
                        // A bipolar envelope is outlined all round. A unipolar one has just its
                        // first half stroked, which is the upper edge, and leaves its path open.
                        const size_t edge = mBipolar ? stream.mPoints.size() : stream.mPoints.size() / 2;
                        g.setColour(stream.mLineColour);
                        g.strokePath(PathOf({stream.mPoints.begin(), stream.mPoints.begin() + std::ptrdiff_t(edge)}, h,
                                            mBipolar),
                                     juce::PathStrokeType(t));
                    }
                    continue;
                }
                const juce::Path line = PathOf(stream.mPoints, h, false);
                if (stream.mGradient)
                {
                    juce::Path fill = line;
                    const float base = mBipolar ? half : 0.0f;
                    // The curve is extended down to the base line at the right edge, then back
                    // beneath its first point, which turns the open line into an area. The stroke
                    // below uses the untouched line, so these sides get no outline.
                    fill.lineTo(w, h - base);
                    fill.lineTo(stream.mPoints.front().x, h - base);
                    fill.closeSubPath();
                    g.setGradientFill(SoftwareGradient(ValueGradient(mBipolar, h, stream.mGradientAlpha), stream.mColour, h));
                    g.fillPath(fill);
                }
                g.setColour(stream.mColour);
                // Butt ends keep the stroke from reaching past the first and last points.
                g.strokePath(line, juce::PathStrokeType(t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            }
        }
}

void StreamFeedbackTracer::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    if (!isShowing() || BeginPixelFrame(*this) == nullptr)
        return;
    const float w = float(getWidth());
    const float h = float(getHeight());
    const float half = h / 2.0f;
    const float s = GetScale();
    // Held until the last stream is drawn, so the message thread cannot scroll or resize the
    // points in the middle of a frame.
    const std::lock_guard<std::mutex> lock(mDrawLock);
    OpenGLGraphicalUtility::FillRect(0.0f, 0.0f, w, h, GetDrawable().mBackground.GetColour().getARGB());
    const uint32_t baseColour = GetDrawable().mForeground.GetColour().getARGB();
    if (mBipolar)
        OpenGLGraphicalUtility::FillRect(0.0f, half - s, w, 2.0f * s, baseColour);
    else
        OpenGLGraphicalUtility::FillRect(0.0f, 0.0f, w, 2.0f * s, baseColour);
    for (const bool audio : {true, false})
        for (const Stream& stream : mStreams)
        {
            if (stream.mAudio != audio || !stream.mShown || stream.mPoints.empty() || stream.mHistory.empty())
                continue;
            for (int copy = 0; copy < (stream.mMirror ? 2 : 1); ++copy)
            {
                // The mirrored copy swaps bottom and top in the projection, so y = 0 lies at the
                // upper edge and the same points are drawn upside down. The identity has to be
                // loaded first because glOrtho multiplies the current matrix.
                if (copy == 1)
                {
                    glMatrixMode(GL_PROJECTION);
                    glPushMatrix();
                    glLoadIdentity();
                    glOrtho(0.0, double(w), double(h), 0.0, -1.0, 1.0);
                    glMatrixMode(GL_MODELVIEW);
                }
                if (stream.mAudio)
                    DrawAudioStream(stream, w, h);
                else
                    DrawValueStream(stream, w, h);
                if (copy == 1)
                {
                    // Brings back the upright projection for the streams that follow, and for
                    // anything a derived class draws afterwards.
                    glMatrixMode(GL_PROJECTION);
                    glPopMatrix();
                    glMatrixMode(GL_MODELVIEW);
                }
            }
        }
}

void StreamFeedbackTracer::DrawAudioStream(const Stream& inStream, float inWidth, float inHeight)
{
    using namespace juce::gl;
    const float t = GetScale() * inStream.mLineThickness;
    mVertices.clear();
    for (const Point& point : inStream.mPoints)
        OpenGLGraphicalUtility::AppendPoint(mVertices, point);
    // Repeats the first point to close the outline for the fan.
    OpenGLGraphicalUtility::AppendPoint(mVertices, inStream.mPoints.front());
    if (inStream.mPlain)
        OpenGLGraphicalUtility::FillPath(mVertices, {0.0f, 0.0f, inWidth, inHeight}, inStream.mColour, GL_TRIANGLE_FAN);
    else
        OpenGLGraphicalUtility::StencilFill(
            mVertices.data(), int(mVertices.size() / 2), 0, 0,
            [&] { DrawGradientCover(AudioGradient(mBipolar, inHeight), inStream.mColour, inWidth); }, GL_TRIANGLE_FAN);
    if (inStream.mLineColour.getAlpha() == 0)
        return;
    const size_t edge = mBipolar ? inStream.mPoints.size() : inStream.mPoints.size() / 2;
    // The same vertex buffer serves the fill and then the stroke, so the fill must have been drawn
    // before this call.
    OpenGLGraphicalUtility::StrokePolyline({inStream.mPoints.begin(), inStream.mPoints.begin() + std::ptrdiff_t(edge)}, t,
                                           mVertices);
    DrawStrip(mVertices, inStream.mLineColour.getARGB());
}

void StreamFeedbackTracer::DrawValueStream(const Stream& inStream, float inWidth, float inHeight)
{
    using namespace juce::gl;
    if (inStream.mGradient)
    {
        const float base = mBipolar ? inHeight / 2.0f : 0.0f;
        mVertices.clear();
        for (const Point& point : inStream.mPoints)
            OpenGLGraphicalUtility::AppendPoint(mVertices, point);
        // Two corners on the base line close the area under the curve, in the same order as in the
        // software painting.
        OpenGLGraphicalUtility::AppendPoint(mVertices, {inWidth, base});
        OpenGLGraphicalUtility::AppendPoint(mVertices, {inStream.mPoints.front().x, base});
        OpenGLGraphicalUtility::StencilFill(
            mVertices.data(), int(mVertices.size() / 2), 0, 0,
            [&] { DrawGradientCover(ValueGradient(mBipolar, inHeight, inStream.mGradientAlpha), inStream.mColour, inWidth); },
            GL_TRIANGLE_FAN);
    }
    OpenGLGraphicalUtility::StrokePolyline(inStream.mPoints, GetScale() * inStream.mLineThickness, mVertices);
    DrawStrip(mVertices, inStream.mColour.getARGB());
}

// ---- the envelope follower's threshold ----------------------------------------------------------

void EnvFollowerVisualizer::PaintContent(juce::Graphics& g)
{
    // The base class paints first so that the threshold lies above the streams. With OpenGL the
    // line is left to the render pass, or it would appear twice.
    StreamFeedbackTracer::PaintContent(g);
    if (!mDisplayThreshold || DrawsWithOpenGL())
        return;
    g.setColour(mThresholdColour);
    // ThresholdLineY gives the lower edge measured upwards, so the thickness is subtracted too.
    // With height 100, thickness 2 and threshold 0.5 that edge is at 49 and the rectangle starts
    // at 100 - 49 - 2 = 49.
    g.fillRect(0.0f, float(getHeight()) - ThresholdLineY() - ThresholdLineThickness(), float(getWidth()),
               ThresholdLineThickness());
}

void EnvFollowerVisualizer::RenderOpenGLWithinParentContext()
{
    StreamFeedbackTracer::RenderOpenGLWithinParentContext();
    // The base pass may have returned without drawing and does not report it, so visibility and
    // context are tested again here.
    if (!mDisplayThreshold || !isShowing() || GetDrawableContext() == nullptr)
        return;
    OpenGLGraphicalUtility::FillRect(0.0f, ThresholdLineY(), float(getWidth()), ThresholdLineThickness(),
                                     mThresholdColour.getARGB());
}

} // namespace Corvane::JuceCorvaneLib
