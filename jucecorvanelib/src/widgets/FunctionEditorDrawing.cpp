// The function editor's curve scene: built on the message thread, drawn by the view's OpenGL pass
// through "common/FunctionTracer" (background, grid, the curve with its glow, fill and playback
// scanners, the rubber band, the point markers) or, without an OpenGL context, painted in software
// by the point container with the same formulas. The points and handles are the container's
// children either way.
#include "jucecorvanelib/src/widgets/FunctionEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/widgets/GridLineColours.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

// PaintContent and RepaintCurve both decide by this test, so the background and the repaint
// request stay with the same renderer. The drawable context can be missing, hence the null check
// before its OpenGL context is read.
bool FunctionEditor::DrawsWithOpenGL() const
{
    const CorvaneContext* context = GetDrawableContext();
    return IsOpenGLRendered() && context != nullptr && context->mOpenGLContext != nullptr;
}

void FunctionEditor::RepaintCurve()
{
    mLayer->repaint();
    // The scene is built before the lock is taken. After the swap this local holds the replaced
    // scene, whose vectors are freed when the method returns, with the lock already released.
    CurveScene scene = BuildCurveScene();
    {
        // Taken by a swap on the render thread: that thread neither allocates nor frees.
        const std::lock_guard<std::mutex> lock(mSceneLock);
        std::swap(mScene, scene);
        mSceneChanged = true;
    }
    if (DrawsWithOpenGL())
        TriggerOpenGLRepaint();
}

// The result is x, y pairs in pixels with y up, while the screen mapping gives y down, so push
// flips every y. A bent segment gets about one vertex per pixel column, a straight one just its
// ends.
std::vector<float> FunctionEditor::BuildCurveVertices() const
{
    std::vector<float> vertices;
    const float m = mScreen.mMargin, w = mScreen.mWidth, h = mScreen.mHeight;
    const float period = w - 2.0f * m;
    const auto push = [&](float inX, float inY) {
        vertices.push_back(inX);
        vertices.push_back(h - inY);
    };
    const auto& points = mFunction.mPoints;
    const size_t count = points.size();
    if (count < 2)
    {
        // One point gives a flat line at its height, no point a flat line at half height, both
        // from margin to margin.
        const float y = count == 1 ? mScreen.ToPixelY(points[0].mY) : h / 2.0f;
        push(m, y);
        push(w - m, y);
        return vertices;
    }
    const auto at = [&](size_t inIndex) {
        return juce::Point<float>(mScreen.ToPixelX(points[inIndex].mX), mScreen.ToPixelY(points[inIndex].mY));
    };
    // A point's tension bends the segment that starts at it, so the segment across the period's
    // end uses the last point's.
    const auto tension = [&](size_t inIndex) {
        return std::clamp(points[inIndex].mTension, -mAttributes.mMaxTension, mAttributes.mMaxTension);
    };
    const auto value = [&](juce::Point<float> inFrom, juce::Point<float> inTo, float inX, float inTension) {
        return FunctionPoints::ComputeCurveValue(inFrom.x, inFrom.y, inTo.x, inTo.y, inX, inTension, mFunction.mCosine,
                                                 mAttributes.mMaxTension);
    };
    const juce::Point<float> first = at(0), last = at(count - 1);
    if (mFunction.mCyclic)
    {
        // Left of the first point: the segment from the last point a period earlier.
        const juce::Point<float> before = last - juce::Point<float>(period, 0.0f);
        // With a width of 220 and a margin of 10 the period is 200. A last point at 160 is taken
        // as lying at -40, and a first point at 40 makes the segment run from -40 to 40, of which
        // the part from 10 on is drawn.
        push(m, std::clamp(value(before, first, m, tension(count - 1)), m, h - m));
        for (float x = m + 1.0f; x < first.x; x += 1.0f)
            push(x, value(before, first, x, tension(count - 1)));
    }
    push(first.x, first.y);
    for (size_t i = 0; i < count; ++i)
    {
        const bool wrap = i + 1 == count;
        // The closing segment is drawn only for a cyclic function with room left of the margin.
        // With a width of 220 and a margin of 10 the limit is 209: a last point at 208.5 rounds up
        // to 209 and ends the curve, one at 207.3 does not.
        if (wrap && (!mFunction.mCyclic || std::ceil(last.x) >= std::floor(w - m - 1.0f)))
            break;
        const juce::Point<float> from = at(i);
        const juce::Point<float> to = wrap ? first + juce::Point<float>(period, 0.0f) : at(i + 1);
        // The wrapped segment aims at the first point one period later, which can lie beyond the
        // plot, so it is cut at the right margin.
        const float bound = wrap ? w - m : to.x;
        // Two points at the same x make a vertical step. Its end is enough, and nothing is
        // interpolated over a zero width.
        if (from.x == to.x)
        {
            push(to.x, to.y);
            continue;
        }
        if (mFunction.mCosine || std::abs(tension(i)) >= 1e-4f)
        {
            // From 10 to 12.5 this gives 11 and 12, and the push below adds the exact end at 12.5.
            // The wrapped segment ends at the margin and not on a point, so it gets no such end.
            for (float x = from.x + 1.0f; x <= bound; x += 1.0f)
                push(x, value(from, to, x, tension(i)));
            if (!wrap)
                push(to.x, to.y);
        }
        else
            push(bound, value(from, to, bound, tension(i)));
    }
    return vertices;
}

FunctionEditor::CurveScene FunctionEditor::BuildCurveScene() const
{
    CurveScene scene;
    const float s = GetScale();
    FunctionTrace& trace = scene.mTrace;
    trace.mVertices = BuildCurveVertices();
    // Counted before the padding is added, so the zeros are not part of the curve: 181 points are
    // 362 floats, padded to 490, and the count stays 181.
    trace.mPointCount = int(trace.mVertices.size() / 2);
    // A strip's upload reads 64 points from its first.
    trace.mVertices.resize(trace.mVertices.size() + 128, 0.0f);
    trace.mThickness = std::max(1.0f, 2.4f * s);
    trace.mGlowSize = 6.0f * s;
    trace.mFillUnderCurve = true;
    trace.mAlphaFill = true;
    trace.mColour = mAttributes.mCurveColour;
    trace.mCurveFeedback = trace.mFillFeedback = mFeedback[0].mNext != 0;
    // The trace shows point feedback as a smooth scanner. The dots themselves travel in
    // mPointMarkers and are drawn after the trace.
    trace.mFeedbackType = mAttributes.mFeedbackType == kFeedbackPoint ? kFeedbackSmoothScanner : mAttributes.mFeedbackType;
    // A negative width stands for a tenth of the editor's width, 30 pixels for an editor of 300.
    // Other widths follow the scale, and neither falls below one pixel.
    trace.mFeedbackWidth = std::max(1.0f, mAttributes.mFeedbackWidth < 0.0f ? float(getWidth()) * 0.1f
                                                                            : s * mAttributes.mFeedbackWidth);
    const auto markerX = [&](size_t inChannel) {
        const auto marker = GetFeedbackMarker(inChannel);
        return marker ? std::floor(marker->getCentreX()) : 0.0f;
    };
    trace.mFeedbackX0 = markerX(0);
    trace.mFeedbackX1 = mAttributes.mStereoFeedback ? markerX(1) : trace.mFeedbackX0;
    trace.mFeedbackColour = mAttributes.mFeedbackColour;
    trace.mMarginBottom = float(mAttributes.mPointSize) * 0.43f * s;
    // Room for the wider of line and glow, in whole pixels: at a scale of 1.3 the glow is 7.8, so
    // the margin is 8.
    scene.mTraceMargin = int(std::ceil(std::max(trace.mThickness, trace.mGlowSize)));
    scene.mBackground = GetDrawable().mBackground.GetColour();
    scene.mGrid = mAttributes.mGridColour;
    // At least one column and one row, because ForEachGridRectangle divides by both.
    scene.mColumns = std::max(1, mGridColumns);
    scene.mRows = std::max(1, mGridRows);
    scene.mBipolar = mBipolar;
    scene.mWidth = float(getWidth());
    scene.mHeight = float(getHeight());
    scene.mMargin = mScreen.mMargin;
    scene.mBand = mSelectionRectangle;
    // Other feedback types leave the markers empty, and so does a channel without a position. Both
    // renderers skip empty entries.
    if (mAttributes.mFeedbackType == kFeedbackPoint)
        for (size_t channel = 0; channel < 2; ++channel)
            if (const auto marker = GetFeedbackMarker(channel))
                scene.mPointMarkers[channel] = marker->getCentre();
    scene.mPointMarkerRadius = float(mAttributes.mFeedbackPointSize) * 0.5f * s;
    scene.mCurveColour = mAttributes.mCurveColour;
    return scene;
}

namespace
{
// The grid's rectangles (y down), in the order they are drawn, with their colours.
template <typename Draw>
void ForEachGridRectangle(const FunctionEditor::CurveScene& inScene, Draw inDraw)
{
    const float m = inScene.mMargin;
    const float width = inScene.mWidth - 2.0f * m, height = inScene.mHeight - 2.0f * m;
    // Declared outside the loop because the borders and the bipolar centre line reuse the colour
    // of the last column line.
    juce::Colour colour = inScene.mGrid;
    for (int k = 0; k <= inScene.mColumns; ++k)
    {
        colour = GridLineColours::Column(uint64_t(inScene.mColumns), uint64_t(k), inScene.mGrid);
        inDraw(juce::Rectangle<float>(m + float(k) * width / float(inScene.mColumns), m, 2.0f, height), colour);
    }
    inDraw(juce::Rectangle<float>(m, m, width, 2.0f), colour);
    inDraw(juce::Rectangle<float>(m, m + height, width, 2.0f), colour);
    if (inScene.mBipolar)
        inDraw(juce::Rectangle<float>(m, m + height / 2.0f, width, 2.0f), colour);
    for (int k = 1; k < inScene.mRows; ++k)
        inDraw(juce::Rectangle<float>(m, m + float(k) * height / float(inScene.mRows), width, 2.0f),
               GridLineColours::Row(inScene.mGrid));
}
} // namespace

void FunctionEditor::PaintCurveScene(juce::Graphics& g, const CurveScene& inScene) const
{
    // Margins that use up the whole width or height leave no plot to draw.
    if (inScene.mWidth - 2.0f * inScene.mMargin <= 0.0f || inScene.mHeight - 2.0f * inScene.mMargin <= 0.0f)
        return;
    ForEachGridRectangle(inScene, [&](juce::Rectangle<float> inArea, juce::Colour inColour) {
        g.setColour(inColour);
        g.fillRect(inArea);
    });
    g.setOpacity(1.0f);   // an image is drawn with the opacity of the last colour
    // The trace lies over the grid and under the rubber band and markers.
    // RenderOpenGLWithinParentContext keeps the same order, so a change here belongs there too.
    g.drawImageAt(mTraceCache.Render(inScene.mTrace, int(inScene.mWidth), int(inScene.mHeight), inScene.mTraceMargin),
                  0, 0);
    if (!inScene.mBand.isEmpty())
    {
        g.setColour(juce::Colours::white.withAlpha(0.5f));
        g.fillRect(inScene.mBand);
    }
    g.setColour(inScene.mCurveColour);
    for (const auto& marker : inScene.mPointMarkers)
        if (marker)
        {
            const float r = inScene.mPointMarkerRadius;
            g.fillEllipse(juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(*marker));
        }
}

void FunctionEditor::PaintContent(juce::Graphics& g)
{
    // With an OpenGL context the view's OpenGL pass draws the background too.
    if (!DrawsWithOpenGL())
        SmartComponent::PaintContent(g);
}

void FunctionEditor::RenderOpenGLWithinParentContext()
{
    {
        const std::lock_guard<std::mutex> lock(mSceneLock);
        // Without the flag, a second frame with no new scene would swap the older one back in.
        // When several scenes arrive between two frames, just the latest is drawn.
        if (mSceneChanged)
        {
            std::swap(mRenderScene, mScene);
            mSceneChanged = false;
        }
    }
    const CurveScene& scene = mRenderScene;
    // The size comes from the scene and not from the component, so it fits the vertices even if
    // the editor has been resized since.
    const float w = scene.mWidth, h = scene.mHeight;
    // glOrtho does not accept an empty range.
    if (w <= 0.0f || h <= 0.0f)
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one scene pixel with the origin at the bottom left, which is how
    // BuildCurveVertices wrote the curve.
    glOrtho(0, w, 0, h, -w, w);
    using GL = OpenGLGraphicalUtility;
    // y up: each rectangle flipped.
    const auto fill = [h](juce::Rectangle<float> inArea, juce::Colour inColour) {
        // In a scene 100 high, a rectangle from 10 to 30 below the top starts at 70 above the
        // bottom.
        GL::FillRect(inArea.getX(), h - inArea.getBottom(), inArea.getWidth(), inArea.getHeight(), inColour.getARGB());
    };
    if (scene.mBackground.getAlpha() != 0)
        fill({0.0f, 0.0f, w, h}, scene.mBackground);
    ForEachGridRectangle(scene, fill);
    const auto now = std::chrono::steady_clock::now();
    // Adds the real time since the last frame, so the trace's animation does not speed up with the
    // frame rate.
    mAnimationTime += std::chrono::duration<float>(now - mLastFrameTime).count();
    mLastFrameTime = now;
    DrawFunctionTrace(GetDrawableContext(), scene.mTrace, {0.0f, 0.0f, w, h}, scene.mTraceMargin, mAnimationTime);
    if (!scene.mBand.isEmpty())
        fill(scene.mBand.toFloat(), juce::Colours::white.withAlpha(0.5f));
    for (const auto& marker : scene.mPointMarkers)
        if (marker)
            GL::DrawCircle(scene.mCurveColour.getARGB(), {marker->x, h - marker->y}, scene.mPointMarkerRadius,
                           scene.mPointMarkerRadius);
}

} // namespace Corvane::JuceCorvaneLib
