#pragma once
// The trace of a function as the shader program "common/FunctionTracer" draws it: a polyline
// with an antialiased line, a glow, a fill under it fading towards the bottom (or, bipolar, towards
// the middle line), and the feedback of
// a playing position (a smooth or hard scanner trailing behind it, or a vertical bar). The same
// picture is computed per pixel in software for views that have no OpenGL context, with the same
// formulas as the program (keep the two in step).
// Threads: DrawFunctionTrace on the thread of the current OpenGL context; the rest on any thread.

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace Corvane::JuceCorvaneLib {

class CorvaneContext;

// The program's inputs: its uniforms and the points it traces.
struct FunctionTrace
{
    enum FeedbackType : int
    {
        kSmoothScanner = 0,
        kHardScanner = 1,
        kVerticalBar = 2
    };

    // x, y pairs in pixels, y up from the bottom, x not decreasing; mPointCount pairs are used and
    // the storage may run on (spare zeros).
    std::vector<float> mVertices;
    int mPointCount = 0;

    float mThickness = 4.0f;
    float mGlowSize = 0.0f;
    bool mFillUnderCurve = true;
    bool mAlphaFill = true;   // the fill fades from the curve down to the bottom
    juce::Colour mColour;
    bool mCurveFeedback = false;   // the line takes the feedback colour in the scanned columns
    bool mFillFeedback = false;    // and so does the fill
    int mFeedbackType = kSmoothScanner;
    float mFeedbackWidth = 0.0f;   // the scanner's length, behind the position
    float mFeedbackX0 = 0.0f;      // the playing position
    float mFeedbackX1 = 0.0f;
    juce::Colour mFeedbackColour;
    float mMarginBottom = 1.0f;    // the fill stops this far above the bottom
    // A cycle: the scanner behind a position near the left edge goes on from the right edge.
    bool mLooped = false;
    // Values around a middle line: the fill lies between the curve and the middle of the height.
    bool mBipolar = false;
};

// What the program draws over an area of the size (pixels), as a premultiplied ARGB image: the
// columns from the first point to the last point plus the margin, like the program's strips.
juce::Image RenderFunctionTrace(const FunctionTrace& inTrace, int inWidth, int inHeight, int inMargin);

// A view's last software trace and its picture: painting the same trace again (the shape still,
// the feedback where it was) draws the picture already made instead of computing every pixel anew.
// Threads: the thread that paints the view.
class FunctionTraceCache
{
public:
    // RenderFunctionTrace's picture, made again only when an input differs from the last call's.
    const juce::Image& Render(const FunctionTrace& inTrace, int inWidth, int inHeight, int inMargin);
    // How many pictures were made (not taken from the cache) so far.
    int Renders() const { return mRenders; }

private:
    FunctionTrace mTrace;
    int mWidth = -1, mHeight = -1, mMargin = -1;
    juce::Image mImage;
    int mRenders = 0;
};

// Whether the two traces draw the same picture: equal settings and the same used points.
bool SameTrace(const FunctionTrace& inA, const FunctionTrace& inB);

// Draws the trace over the area of the current viewport (units of the current projection) with
// "common/FunctionTracer", in strips of up to 64 points that overlap by the margin, then goes
// back to the default program. Without the program (not found or not compiled, logged by the
// context) nothing is drawn.
void DrawFunctionTrace(CorvaneContext* inContext, const FunctionTrace& inTrace, juce::Rectangle<float> inArea,
                       int inMargin, float inTime);

} // namespace Corvane::JuceCorvaneLib
