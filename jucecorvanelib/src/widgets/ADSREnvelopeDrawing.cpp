// The drawing of the ADSR envelope editor: the outline through its points, the feedback marker,
// the grid, and its two ways of being drawn. Without a feedback type the toolkit paints the curve
// with its fill, glow and marker. With one, the view's OpenGL pass draws background, grid and the
// curve with the feedback scanner through "common/FunctionTracer"; a view without an OpenGL
// context gets the same picture painted in software.
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"

#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/widgets/EnvelopeCurves.h"
#include "jucecorvanelib/src/widgets/GridLineColours.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace EC = EnvelopeCurves;
using namespace juce::gl;

namespace
{
using GridLineColours::ScaleAlpha;

void SetGLColour(juce::Colour inColour)
{
    glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(), inColour.getFloatAlpha());
}

// The grid counts drawn as such; larger counts draw this many lines.
constexpr uint64_t kMaxColumns = 254;
// Column loops run from 0 to n and draw both edges, so 254 columns give 255 lines; row loops leave
// both edges out, so 255 rows give 254.
constexpr uint64_t kMaxRows = 255;
} // namespace

// Stage k ends at point k, so callers pass a point index. A curve parameter takes precedence over
// the fixed curvature from the settings, and the delay stage falls to the default and stays
// straight.
float ADSREnvelope::CurveOf(int inStage) const
{
    switch (inStage)
    {
    case 2: return HasSlot(kAttackCurve) ? mDisplay[kAttackCurve] : 0.0f;
    case 3: return HasSlot(kDecayCurve) ? mDisplay[kDecayCurve] : mFakeDecayReleaseCurve;
    case 4:
        if (HasSlot(kReleaseCurve))
            return mDisplay[kReleaseCurve];
        // Zero counts as unset here: with a release setting of 0 and a decay setting of 3, the
        // release is drawn with 3.
        return mFakeReleaseCurve != 0.0f ? mFakeReleaseCurve : mFakeDecayReleaseCurve;
    default: return 0.0f;
    }
}

// Walks from point to point, carrying the end of one stage as the start of the next. All five
// points must exist, as they are dereferenced unchecked. Only move and line elements are added,
// which BuildFunctionTrace relies on when it reads one vertex per element.
juce::Path ADSREnvelope::BuildEnvelopePath() const
{
    juce::Path path;
    const juce::Point<int> start = mPoints[0]->GetCentre();
    path.startNewSubPath(start.toFloat());
    juce::Point<float> at = start.toFloat();
    for (int k = 1; k <= 4; ++k)
    {
        const juce::Point<float> target = mPoints[size_t(k)]->GetCentre().toFloat();
        // A sustain drawn as a line is a level stretch from point 3, and the release then starts
        // at its far end. GetFeedbackPoint applies the same offset, so the two must change
        // together.
        if (k == 4 && mSustainStyle == 2)
        {
            at = {at.x + SustainWidth(), at.y};
            path.lineTo(at);
        }
        const float c = CurveOf(k);
        const float dx = target.x - at.x;
        // A stage without width has no pixels to sample and would divide by zero, so it becomes
        // one straight, possibly vertical, line. Otherwise a stage from x 10 to 14 is sampled at t
        // 0.25, 0.5, 0.75 and 1.
        if (c == 0.0f || dx <= 0.0f)
            path.lineTo(target);
        else
            for (int j = 1; j <= int(dx); ++j)
                path.lineTo(at.x + float(j), float(EC::StageCurveY(at.y, target.y, c, double(j) / dx)));
        at = target;
    }
    return path;
}

bool ADSREnvelope::GetFeedbackPoint(juce::Point<float>& outPoint) const
{
    if (!HasSlot(kFeedbackCurrentPhase))
        return false;
    const int phase = int(mDisplay[kFeedbackCurrentPhase]);
    // Indexed by phase, entry 0 being filler. Phase 2 runs from point 0 or 1 onward by table: here
    // from point 1 to 2, the attack. Phase 4, the sustain, starts and ends at point 3, so its
    // marker keeps that x.
    static constexpr int kFrom[6] = {0, 0, 1, 2, 3, 3};
    static constexpr int kTo[6] = {0, 1, 2, 3, 3, 4};
    if (phase < 1 || phase > 5)
        return false;
    const juce::Point<float> from = mPoints[size_t(kFrom[phase])]->GetCentre().toFloat();
    const juce::Point<float> to = mPoints[size_t(kTo[phase])]->GetCentre().toFloat();
    // The release's run is shortened by the sustain line: from x 100 to 160 with a line of 20, t =
    // 0.5 gives 100 + 20 + 40 * 0.5 = 140.
    const float offset = phase == 5 && mSustainStyle == 2 ? SustainWidth() : 0.0f;
    // Phase 4 ends at point 3, for which CurveOf would return the decay's curvature, so the
    // sustain is forced straight.
    const float c = phase == 4 ? 0.0f : CurveOf(kTo[phase]);
    double t = 0.0;
    if (HasSlot(kFeedbackValue))
    {
        // The displayed value is a height in pixels above the bottom edge, while component y runs
        // downward.
        const float y = float(getHeight()) - mDisplay[kFeedbackValue];
        // On a level stage the height says nothing about progress and the division below would be
        // by zero, so the marker stays at the stage's start.
        if (to.y == from.y)
            t = 0.0;
        else
        {
            // Clamping keeps x inside the stage when the value overshoots its levels; the y handed
            // out is still the unclamped one.
            const double share = std::clamp(double(y - from.y) / double(to.y - from.y), 0.0, 1.0);
            // Where the stage's curve passes that level: the inverse of the stage curve.
            t = c == 0.0f ? share : std::log1p(share * std::expm1(double(c))) / double(c);
        }
        outPoint = {from.x + offset + ((to.x - from.x) - offset) * float(t), y};
        return true;
    }
    t = HasSlot(kFeedbackPhasePosition) ? mDisplay[kFeedbackPhasePosition] : 0.0;
    outPoint = {from.x + offset + ((to.x - from.x) - offset) * float(t), float(EC::StageCurveY(from.y, to.y, c, t))};
    return true;
}

juce::Colour ADSREnvelope::CurveBaseColour() const
{
    // A fully transparent disabled colour means that none is set, and the foreground stays in use.
    if (IsDisabledHere() && mDisableColour.getAlpha() != 0)
        return mDisableColour;
    return mDrawable.mForeground.GetColour();
}

float ADSREnvelope::ComponentScale() const
{
    const CorvaneContext* context = GetDrawableContext();
    return context != nullptr ? context->mScale : 1.0f;
}

FunctionTrace ADSREnvelope::BuildFunctionTrace() const
{
    FunctionTrace trace;
    const float width = float(getWidth());
    const float height = float(getHeight());
    const float scale = ComponentScale();
    const float shift = scale * 0.5f * mLineThickness;
    // The outline's vertices, y up; the first keeps half the line inside the left edge.
    const juce::Path path = BuildEnvelopePath();
    // The path holds only moves and lines, so x1 and y1 are the vertex of each element.
    for (juce::Path::Iterator it(path); it.next();)
    {
        trace.mVertices.push_back(it.x1 + shift);
        trace.mVertices.push_back(height - it.y1);
    }
    // Must be taken before the padding below, or the spare zeros would count as points of the
    // curve.
    trace.mPointCount = int(trace.mVertices.size() / 2);
    // 64 spare points: a strip's upload reads 64 points from its first.
    trace.mVertices.resize(trace.mVertices.size() + 128, 0.0f);

    trace.mThickness = scale * mLineThickness;
    trace.mGlowSize = mDrawGlow ? scale * 6.0f : 0.0f;
    trace.mColour = CurveBaseColour();
    const bool feedback = mFeedbackType != kNoFeedback;
    trace.mCurveFeedback = feedback;
    trace.mFillFeedback = feedback;
    // Type 3 (no feedback) is lowered to 2 to keep the value among the real scanner types; the two
    // flags above are what turn the feedback off.
    trace.mFeedbackType = std::min(mFeedbackType, int(kVerticalBar));
    // A negative width selects a quarter of the editor, 100 for a width of 400, and is not scaled
    // because it already follows the size.
    trace.mFeedbackWidth = mFeedbackWidth >= 0.0f ? scale * mFeedbackWidth : width * 0.25f;
    trace.mFeedbackColour = mFeedbackColour;
    // The played position; before any stage the first point, after the last none.
    juce::Point<float> marker;
    if (GetFeedbackPoint(marker))
        trace.mFeedbackX0 = marker.x;
    else if (HasSlot(kFeedbackCurrentPhase) && int(mDisplay[kFeedbackCurrentPhase]) == 0)
        trace.mFeedbackX0 = float(mPoints[0]->GetCentre().x);
    trace.mFeedbackX1 = trace.mFeedbackX0;
    return trace;
}

// Reads points and parameters, so it belongs on the message thread. The result holds its own copy
// of what the drawing needs, and the render thread never has to touch the points.
ADSREnvelope::OpenGLScene ADSREnvelope::BuildOpenGLScene() const
{
    OpenGLScene scene;
    scene.mTrace = BuildFunctionTrace();
    scene.mBackground = mDrawable.mBackground.GetColour();
    scene.mGrid = mGridColour;
    scene.mColumns = std::min(mHorizontalGrid, kMaxColumns);
    scene.mRows = std::min(mVerticalGrid, kMaxRows);
    scene.mWidth = float(getWidth());
    scene.mHeight = float(getHeight());
    // Room around the curve for the wider of line and glow, rounded up to whole pixels: 4 and 7.5
    // give 8.
    scene.mMargin = int(std::ceil(std::max(scene.mTrace.mThickness, scene.mTrace.mGlowSize)));
    return scene;
}

void ADSREnvelope::GeometryChanged()
{
    if (IsOpenGLRendered())
    {
        // Built before the lock is taken, so the render thread waits at most for a swap. The
        // replaced scene ends up in this local and is freed here after the lock is released.
        OpenGLScene scene = BuildOpenGLScene();
        {
            const std::lock_guard<std::mutex> lock(mSceneLock);
            std::swap(mScene, scene);
            mSceneChanged = true;
        }
        TriggerOpenGLRepaint();
    }
    repaint();
}

void ADSREnvelope::RenderOpenGLWithinParentContext()
{
    if (mFeedbackType == kNoFeedback)
        return;
    {
        // The newest scene is taken by a swap: this thread neither allocates nor frees.
        const std::lock_guard<std::mutex> lock(mSceneLock);
        // Without the flag, a second frame with no new scene would swap the older one back in.
        // After the swap the old buffers lie in mScene until GeometryChanged replaces them.
        if (mSceneChanged)
        {
            std::swap(mRenderScene, mScene);
            mSceneChanged = false;
        }
    }
    // Used without the lock from here on, as the message thread writes only mScene.
    const OpenGLScene& scene = mRenderScene;
    const float w = scene.mWidth;
    const float h = scene.mHeight;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with the origin at the bottom left, matching the trace's upward y.
    glOrtho(0, w, 0, h, -10, 10);
    SetGLColour(scene.mBackground);
    glRectf(0.0f, 0.0f, w, h);
    if (scene.mGrid.getAlpha() != 0)
    {
        const auto n = scene.mColumns;
        for (uint64_t i = 0; i <= n; ++i)
        {
            const float x = float(i) * w / float(n);
            SetGLColour(GridLineColours::Column(n, i, scene.mGrid));
            glRectf(x, 0.0f, x + 2.0f, h);
        }
        SetGLColour(GridLineColours::Row(scene.mGrid));
        // Inner lines only: 4 rows on a height of 200 give lines at 50, 100 and 150.
        for (uint64_t j = 1; j < scene.mRows; ++j)
        {
            const float y = float(j) * h / float(scene.mRows);
            glRectf(0.0f, y, w, y + 2.0f);
        }
    }
    const auto now = std::chrono::steady_clock::now();
    mAnimationTime += float(std::chrono::duration_cast<std::chrono::microseconds>(now - mLastFrameTime).count()) *
                      0.000001f;
    mLastFrameTime = now;
    DrawFunctionTrace(GetDrawableContext(), scene.mTrace, {0.0f, 0.0f, w, h}, scene.mMargin, mAnimationTime);
}

void ADSREnvelope::PaintSoftwareScene(juce::Graphics& g, const OpenGLScene& inScene) const
{
    const float w = inScene.mWidth;
    const float h = inScene.mHeight;
    if (inScene.mBackground.getAlpha() != 0)
        g.fillAll(inScene.mBackground);
    // The OpenGL pass's rectangles, y turned downward.
    if (inScene.mGrid.getAlpha() != 0)
    {
        const auto n = inScene.mColumns;
        for (uint64_t i = 0; i <= n; ++i)
        {
            g.setColour(GridLineColours::Column(n, i, inScene.mGrid));
            g.fillRect(float(i) * w / float(n), 0.0f, 2.0f, h);
        }
        g.setColour(GridLineColours::Row(inScene.mGrid));
        // A line that covers 50 to 52 from the bottom of a height of 200 has its top at 200 - 50 -
        // 2 = 148.
        for (uint64_t j = 1; j < inScene.mRows; ++j)
            g.fillRect(0.0f, h - float(j) * h / float(inScene.mRows) - 2.0f, w, 2.0f);
    }
    g.setOpacity(1.0f);   // an image is drawn with the opacity of the last colour
    g.drawImageAt(mTraceCache.Render(inScene.mTrace, getWidth(), getHeight(), inScene.mMargin), 0, 0);
}

void ADSREnvelope::PaintContent(juce::Graphics& g)
{
    if (mFeedbackType == kNoFeedback)
    {
        PaintEditorContent(g);
        return;
    }
    const CorvaneContext* context = GetDrawableContext();
    // With a context nothing is painted here, since RenderOpenGLWithinParentContext draws the
    // whole picture. The software scene is built afresh for each paint and needs neither mScene
    // nor its lock.
    if (context == nullptr || context->mOpenGLContext == nullptr)
        PaintSoftwareScene(g, BuildOpenGLScene());
}

void ADSREnvelope::PaintEditorContent(juce::Graphics& g)
{
    const float width = float(getWidth());
    const float height = float(getHeight());
    if (const juce::Colour background = mDrawable.mBackground.GetColour(); background.getAlpha() != 0)
        g.fillAll(background);
    const auto columns = std::min(mHorizontalGrid, kMaxColumns);
    const auto rows = std::min(mVerticalGrid, kMaxRows);
    for (uint64_t i = 0; i <= columns; ++i)
    {
        g.setColour(GridLineColours::Column(columns, i, mGridColour));
        // A one pixel outline on a rectangle two pixels wide leaves no gap, so it shows as a solid
        // line.
        g.drawRect(juce::Rectangle<float>(float(i) * (width - 2.0f) / float(columns) + 1.0f, 1.0f, 2.0f, height - 2.0f),
                   1.0f);
    }
    g.setColour(GridLineColours::Row(mGridColour));
    for (uint64_t j = 1; j < rows; ++j)
        g.drawRect(juce::Rectangle<float>(1.0f, float(j) * (height - 2.0f) / float(rows) + 1.0f, width - 2.0f, 2.0f),
                   1.0f);

    const juce::Colour foreground = CurveBaseColour();
    juce::Colour curve = foreground;
    switch (mEditState)
    {
    case 2: curve = mHighlightColour.withAlpha(juce::uint8(0x99)); break;
    case 1: curve = foreground.withAlpha(juce::uint8(0x4C)); break;
    case 0: curve = mDefaultColour; break;
    default: break;
    }
    juce::Path path = BuildEnvelopePath();
    if (mFillBelow && mEditState != 0)
    {
        // The fill closes a copy along the bottom edge; closing the original would make the stroke
        // below draw those edges too.
        juce::Path below = path;
        below.lineTo(float(mPoints[4]->GetCentre().x), height);
        below.lineTo(0.0f, height);
        below.closeSubPath();
        const juce::Colour fill =
            (mEditState == 2 ? mHighlightColour : foreground)
                .withAlpha(mPrettyAlpha ? mPrettyAlphaAmount : (mEditState == 3 ? 0.1f : 0.2f));
        if (mPrettyAlpha)
            g.setGradientFill(juce::ColourGradient(fill, 0.0f, 0.0f, fill.withAlpha(juce::uint8(0)), 0.0f,
                                                   0.9f * height, false));
        else
            g.setColour(fill);
        g.fillPath(below);
    }
    // Line and marker grow with the editor's height: at 300 over a reference of 200, a thickness
    // of 4 becomes 6. Without a reference height they keep their set sizes.
    const float scale = mReferenceHeight > 0 ? height / float(mReferenceHeight) : 1.0f;
    const float thickness = mLineThickness * scale;
    if (mEditState == 3 && mDrawGlow)
        ALookAndFeel::GetInstance()->StrokePathWithGlow(g, path, curve, thickness, 8.0f * thickness);
    else
    {
        g.setColour(curve);
        g.strokePath(path, juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    juce::Point<float> marker;
    if (mPoints[0] != nullptr && GetFeedbackPoint(marker))
    {
        const float size = mFeedbackPointSize * scale;
        g.setColour(mEditState == 3 ? foreground : ScaleAlpha(mEditState == 2 ? mHighlightColour : foreground, 0.4));
        g.fillEllipse(marker.x - size / 2.0f, marker.y - size / 2.0f, size, size);
    }
}

} // namespace Corvane::JuceCorvaneLib
