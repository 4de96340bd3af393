#pragma once
// Drawing helpers of the widgets that render with OpenGL, and the CPU geometry they draw.
//
// The GL operations draw on the context current on the calling thread (a view's OpenGL render
// pass) with the fixed-function pipeline plus framebuffers, stencil and shader programs. Colours
// become glColor4f with each 8-bit channel times 1/255. The geometry operations need no context.
// Threads: GL operations on the thread that owns the current context; geometry on any thread.

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib {

class CorvaneContext;

class OpenGLGraphicalUtility
{
public:
    using Point = juce::Point<float>;
    using Polyline = std::vector<Point>;
    using CubicSegment = std::array<Point, 4>;

    // Geometry -----------------------------------------------------------------------------
    // n + 1 points from start to end angle (nothing when start >= end); n >= 1.
    static void ArcPoints(std::vector<Point>& ioPoints, int inCount, Point inCentre, float inRadius, float inStart,
                          float inEnd);
    // 20 points per cubic segment (t = 0, 0.05, ... 0.95), then the last segment's end.
    static void BezierPoints(const std::vector<CubicSegment>& inSegments, std::vector<Point>& outPoints);
    // The path flattened with tolerance 0.6 into polylines, one per closed sub-path.
    static void PathToPolylines(const juce::Path& inPath, std::vector<Polyline>& outPolylines);
    // Vertices of a GL_TRIANGLE_STRIP covering the polyline with the width: mitred joins, a bevel
    // on turns sharper than dot(u1, u2) = -0.75.
    static void StrokePolyline(const Polyline& inPolyline, float inWidth, std::vector<float>& outVertices);
    static void AppendPoint(std::vector<float>& ioVertices, Point inPoint);
    // Segments of DrawCircle and DrawRing: max(rx, ry) / 2, at least 20.
    static int CircleSegmentCount(float inRadiusX, float inRadiusY);

    // Strips of DrawSegmentsWithShader: up to 64 points each, consecutive strips sharing at least
    // the overlap in x.
    struct ShaderStrip
    {
        int mFirst = 0;
        int mCount = 0;
        float mOffsetX = 0.0f;
        float mRightEdge = 0.0f;
    };
    static std::vector<ShaderStrip> ComputeShaderStrips(const float* inPoints, int inCount, int inOverlap);

    // Immediate-mode drawing ------------------------------------------------------------------
    static void SetColour(uint32_t inArgb);
    static void FillRect(float inX, float inY, float inWidth, float inHeight, uint32_t inArgb);
    static void DrawCircle(uint32_t inArgb, Point inCentre, float inRadiusX, float inRadiusY);
    static void DrawRing(uint32_t inArgb, Point inCentre, float inRadiusX, float inRadiusY, float inThickness);
    static void DrawGradientRing(int inSegments, uint32_t inInner, uint32_t inOuter, Point inCentre, float inRadius1,
                                 float inRadius2, float inStart, float inEnd);
    static void DrawPolylineGlow(const Polyline& inPoints, uint32_t inColour1, uint32_t inColour2, float inWidth);
    static void DrawEdgeShade(float inWidth, float inHeight, float inBandWidth, float inBandHeight, float inStrength);
    // Even-odd fill: the cover drawing reaches the pixels covered an odd number of times.
    static void StencilFill(const float* inVertices, int inCount, int inFirst, int inStride,
                            const std::function<void()>& inCover, GLenum inPrimitive);
    static void FillPath(const std::vector<float>& inVertices, juce::Rectangle<float> inArea, juce::Colour inColour,
                         GLenum inPrimitive);
    // Draws one quad per strip (texture coordinates 0..1 across it) with the program, after the
    // uniforms "segments" (the strip's x, y pairs), "nb_segments", "width", "total_width",
    // "offset_x", "height", "iter" and "owned_from" (the x where the previous strip's quad ends:
    // the strip leaves the pixels left of it to that strip) and then the caller's.
    static void DrawSegmentsWithShader(const float* inPoints, int inCount, int inOverlap, float inTotalWidth,
                                       float inHeight, const std::function<void(juce::OpenGLShaderProgram&)>& inUniforms,
                                       juce::OpenGLShaderProgram& inProgram);

    // Off-screen rendering ---------------------------------------------------------------------
    static int RenderToFramebuffer(juce::OpenGLFrameBuffer* inFramebuffer, juce::Colour inClear,
                                   const std::function<void()>& inDraw, int inWidth, int inHeight);
    static void RenderToFramebufferKeepingState(juce::OpenGLFrameBuffer* inFramebuffer,
                                                const std::function<void()>& inDraw, uint32_t inClearArgb);
    static void DrawTexture(GLuint inTexture, float inWidth, float inHeight, bool inRotated, bool inClear);
    static void CopyTextureThroughFramebuffer(GLuint inSource, GLuint inTarget, GLuint inFramebuffer, int inWidth,
                                              int inHeight, bool inRotated, bool inClear);

    // Logs and clears every pending GL error.
    static void CheckGLError(const char* inFile, int inLine);
    static const char* GLErrorName(GLenum inError);

    // A separable Gaussian blur through two framebuffers kept between frames.
    class GaussianBlur
    {
    public:
        GaussianBlur(float inSigma = 4.0f, float inGlowMultiplier = 1.0f)
            : mSigma(inSigma), mGlowMultiplier(inGlowMultiplier)
        {
        }
        ~GaussianBlur() { ReleaseFramebuffers(); }
        // Draws what inDraw draws, blurred, into the area of the current target. Without the
        // blur programs (a failed compile) the drawing is shown unblurred.
        void Apply(CorvaneContext* inContext, juce::Rectangle<float> inArea, const std::function<void()>& inDraw);
        void ReleaseFramebuffers();
        int GetFramebufferCreations() const { return mCreations; }

        float mSigma;
        float mGlowMultiplier;

    private:
        std::unique_ptr<juce::OpenGLFrameBuffer> mFramebufferA, mFramebufferB;
        juce::Rectangle<float> mLastArea;
        int mCreations = 0;
    };
};

} // namespace Corvane::JuceCorvaneLib
