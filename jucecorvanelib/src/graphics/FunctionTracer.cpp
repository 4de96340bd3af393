/*
 * Draws a function's polyline with its fill, glow and playback feedback, either through a shader
 * program or per pixel in software. In software, RenderFunctionTrace picks the segments near each
 * column, Shade composes one pixel from them layer by layer, and FunctionTraceCache keeps the last
 * picture until SameTrace or the size reports a change. On the OpenGL path, DrawFunctionTrace
 * passes the same settings as uniforms and leaves the strips to DrawSegmentsWithShader. A new
 * setting therefore has to reach the struct, the comparison, Shade and the uniforms.
 */
#include "jucecorvanelib/src/graphics/FunctionTracer.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib {

namespace {

// Accumulator for one pixel, with the colour channels already multiplied by alpha; it starts fully
// transparent.
struct Rgba
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// Premultiplied "over" of a layer of straight colour and alpha.
void Over(Rgba& ioBelow, juce::Colour inColour, float inAlpha)
{
    // A half-opaque white layer over opaque black leaves 0.5 in the colour channels and an alpha
    // of 1.
    const float keep = 1.0f - inAlpha;
    ioBelow.r = inColour.getFloatRed() * inAlpha + ioBelow.r * keep;
    ioBelow.g = inColour.getFloatGreen() * inAlpha + ioBelow.g * keep;
    ioBelow.b = inColour.getFloatBlue() * inAlpha + ioBelow.b * keep;
    ioBelow.a = inAlpha + ioBelow.a * keep;
}

// The result is opaque because the callers blend the alpha separately and hand it to Over.
juce::Colour Mix(juce::Colour inA, juce::Colour inB, float inK)
{
    const auto mix = [inK](float inX, float inY) { return inX + (inY - inX) * inK; };
    return juce::Colour::fromFloatRGBA(mix(inA.getFloatRed(), inB.getFloatRed()),
                                       mix(inA.getFloatGreen(), inB.getFloatGreen()),
                                       mix(inA.getFloatBlue(), inB.getFloatBlue()), 1.0f);
}

// The share of the feedback colour in the column at x: the program's scanner and bar.
float FeedbackShare(const FunctionTrace& inTrace, float inX, float inTotalWidth)
{
    // Looped, the columns right of the position are those before it in the next cycle.
    if (inTrace.mLooped && inX > inTrace.mFeedbackX1)
        inX -= inTotalWidth;
    // The bar ignores the feedback width: it reaches from two pixels left of the first position up
    // to, but not including, the second.
    if (inTrace.mFeedbackType == FunctionTrace::kVerticalBar)
        return inX >= inTrace.mFeedbackX0 - 2.0f && inX < inTrace.mFeedbackX1 ? 1.0f : 0.0f;
    // The lower limit keeps the division below defined when the width is 0.
    const float fw = std::max(inTrace.mFeedbackWidth, 0.0001f);
    // Runs from 0 at the scanner's tail to 1 at the playing position. With the position at 100 and
    // a width of 40, column 80 gives (80 - 60) / 40 = 0.5, which the smooth scanner uses as it is
    // and the hard one raises to 1.
    const float s = (inX - (inTrace.mFeedbackX0 - fw)) / fw;
    if (s < 0.0f || inX > inTrace.mFeedbackX1)
        return 0.0f;
    return inTrace.mFeedbackType == FunctionTrace::kSmoothScanner ? std::clamp(s, 0.0f, 1.0f) : 1.0f;
}

// One pixel (centre p, y up) from the segments near its column; the fragment program's main.
Rgba Shade(const FunctionTrace& inTrace, const std::vector<int>& inSegments, float inX, float inY, float inTotalWidth,
           float inHeight)
{
    const float* v = inTrace.mVertices.data();
    // Far enough that a pixel with no segment nearby gets neither line nor glow.
    float d = 1.0e9f;
    bool found = false;
    float yc = 0.0f;
    for (const int i : inSegments)
    {
        const float ax = v[2 * i], ay = v[2 * i + 1], bx = v[2 * i + 2], by = v[2 * i + 3];
        const float abx = bx - ax, aby = by - ay;
        const float len2 = abx * abx + aby * aby;
        // Projects the pixel onto the segment and clamps to its ends; a segment of zero length is
        // treated as a point, which avoids dividing by 0.
        const float t = len2 > 0.0f ? std::clamp(((inX - ax) * abx + (inY - ay) * aby) / len2, 0.0f, 1.0f) : 0.0f;
        d = std::min(d, std::hypot(inX - ax - abx * t, inY - ay - aby * t));
        // The curve's height comes from the first segment that spans the column. Vertical segments
        // are left out, since the interpolation divides by their width, but they still count for
        // the distance.
        if (!found && bx > ax && inX >= ax && inX <= bx)
        {
            found = true;
            yc = ay + (by - ay) * ((inX - ax) / (bx - ax));
        }
    }
    const float k = FeedbackShare(inTrace, inX, inTotalWidth);
    // The bar is painted as a layer of its own, so it never tints the curve or the fill.
    const bool scanner = inTrace.mFeedbackType != FunctionTrace::kVerticalBar && k > 0.0f;
    const juce::Colour colour = inTrace.mColour;
    const juce::Colour feedback = inTrace.mFeedbackColour;

    Rgba acc;
    // Goes first, so that the fill and the line lie over the bar.
    if (inTrace.mFeedbackType == FunctionTrace::kVerticalBar && k > 0.0f)
        Over(acc, feedback, feedback.getFloatAlpha() * 0.6f);
    // The fill's base line and how far the pixel lies from it towards the curve (0..1).
    const float base = inTrace.mBipolar ? inHeight * 0.5f : 0.0f;
    // In the bipolar case a product that is not negative means that pixel and curve lie on the
    // same side of the middle. At height 100 with the curve at 80, a pixel at 60 is filled and one
    // at 40 is not.
    const bool filled = inTrace.mBipolar ? (inY - base) * (yc - base) >= 0.0f && std::abs(inY - base) <= std::abs(yc - base)
                                         : inY <= yc && inY >= inTrace.mMarginBottom;
    if (inTrace.mFillUnderCurve && found && filled)
    {
        // The divisor is at least 1, so a curve lying on the base line causes no division by 0.
        // With the base at 0 and the curve at 80, a pixel at 20 gets a shade of 0.25.
        const float shade =
            inTrace.mAlphaFill ? std::clamp(std::abs(inY - base) / std::max(std::abs(yc - base), 1.0f), 0.0f, 1.0f) : 1.0f;
        juce::Colour rgb = colour;
        float a = colour.getFloatAlpha() * 0.25f * shade;
        if (inTrace.mFillFeedback && scanner)
        {
            rgb = Mix(rgb, feedback, k);
            // Moves the alpha by the same share as the colour, towards half the feedback's alpha.
            a += (feedback.getFloatAlpha() * 0.5f * shade - a) * k;
        }
        Over(acc, rgb, a);
    }
    juce::Colour lineRgb = colour;
    float lineA = colour.getFloatAlpha();
    if (inTrace.mCurveFeedback && scanner)
    {
        lineRgb = Mix(colour, feedback, k);
        lineA += (feedback.getFloatAlpha() - lineA) * k;
    }
    const float half = inTrace.mThickness * 0.5f;
    // The glow starts outside the line's half thickness and fades with the square of the remaining
    // distance. A size of 0 skips the step and with it the division.
    if (inTrace.mGlowSize > 0.0f && d > half)
    {
        const float g = 1.0f - std::clamp((d - half) / inTrace.mGlowSize, 0.0f, 1.0f);
        Over(acc, lineRgb, lineA * 0.45f * g * g);
    }
    // Coverage falls from 1 to 0 over one pixel around the edge: a thickness of 4 is full up to a
    // distance of 1.5 and gone at 2.5.
    Over(acc, lineRgb, lineA * std::clamp(half - d + 0.5f, 0.0f, 1.0f));
    return acc;
}

} // namespace

bool SameTrace(const FunctionTrace& inA, const FunctionTrace& inB)
{
    // Counts just the points that the storage really holds, the same limit that
    // RenderFunctionTrace applies.
    const int count = std::min(inA.mPointCount, int(inA.mVertices.size() / 2));
    if (count != std::min(inB.mPointCount, int(inB.mVertices.size() / 2)))
        return false;
    // The equal counts established above guarantee that the second list is long enough for this
    // comparison.
    if (!std::equal(inA.mVertices.begin(), inA.mVertices.begin() + 2 * count, inB.mVertices.begin()))
        return false;
    // A setting left out of this list could change without the cache noticing, and the old picture
    // would stay on screen.
    return inA.mThickness == inB.mThickness && inA.mGlowSize == inB.mGlowSize &&
           inA.mFillUnderCurve == inB.mFillUnderCurve && inA.mAlphaFill == inB.mAlphaFill &&
           inA.mColour == inB.mColour && inA.mCurveFeedback == inB.mCurveFeedback &&
           inA.mFillFeedback == inB.mFillFeedback && inA.mFeedbackType == inB.mFeedbackType &&
           inA.mFeedbackWidth == inB.mFeedbackWidth && inA.mFeedbackX0 == inB.mFeedbackX0 &&
           inA.mFeedbackX1 == inB.mFeedbackX1 && inA.mFeedbackColour == inB.mFeedbackColour &&
           inA.mMarginBottom == inB.mMarginBottom && inA.mLooped == inB.mLooped && inA.mBipolar == inB.mBipolar;
}

// The returned reference points at the cached member, so the next call with other inputs replaces
// the picture behind it.
const juce::Image& FunctionTraceCache::Render(const FunctionTrace& inTrace, int inWidth, int inHeight, int inMargin)
{
    if (mImage.isValid() && inWidth == mWidth && inHeight == mHeight && inMargin == mMargin && SameTrace(inTrace, mTrace))
        return mImage;
    mImage = RenderFunctionTrace(inTrace, inWidth, inHeight, inMargin);
    mTrace = inTrace;
    mWidth = inWidth;
    mHeight = inHeight;
    mMargin = inMargin;
    ++mRenders;
    return mImage;
}

juce::Image RenderFunctionTrace(const FunctionTrace& inTrace, int inWidth, int inHeight, int inMargin)
{
    // The image is at least 1 by 1 and starts cleared, so whatever the loops skip stays
    // transparent.
    juce::Image image(juce::Image::ARGB, std::max(inWidth, 1), std::max(inHeight, 1), true,
                      juce::SoftwareImageType());
    const int count = std::min(inTrace.mPointCount, int(inTrace.mVertices.size() / 2));
    if (count <= 0)
        return image;
    const float* v = inTrace.mVertices.data();
    const float left = v[0];
    const float right = v[2 * (count - 1)] + float(inMargin);
    // Segments further than the line's half thickness and its glow from a column leave it alone.
    const float reach = inTrace.mThickness * 0.5f + inTrace.mGlowSize + 1.0f;
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
    std::vector<int> near;
    for (int column = 0; column < inWidth; ++column)
    {
        // Samples at the pixel's centre, as the row does below.
        const float x = float(column) + 0.5f;
        if (x < left || x > right)
            continue;
        near.clear();
        // Narrows the segments once per column, so Shade does not walk the whole polyline for each
        // pixel. The extra pixel in the reach covers the soft edge of the line.
        for (int i = 0; i + 1 < count; ++i)
            if (std::min(v[2 * i], v[2 * i + 2]) - reach <= x && x <= std::max(v[2 * i], v[2 * i + 2]) + reach)
                near.push_back(i);
        for (int row = 0; row < inHeight; ++row)
        {
            // Image rows count downwards while the trace counts upwards: row 0 of a height of 100
            // is sampled at y = 99.5.
            const Rgba c = Shade(inTrace, near, x, float(inHeight) - (float(row) + 0.5f), float(inWidth), float(inHeight));
            // Also keeps the divisions by alpha below from dividing by 0.
            if (c.a <= 0.0f)
                continue;
            // juce::Colour holds channels that are not multiplied by alpha, so the accumulated
            // ones are divided by it before they are rounded to bytes.
            const auto byte = [](float inValue) { return juce::uint8(std::lround(std::clamp(inValue, 0.0f, 1.0f) * 255.0f)); };
            // Premultiplied, as the image stores it.
            data.setPixelColour(column, row, juce::Colour::fromRGBA(byte(c.r / c.a), byte(c.g / c.a), byte(c.b / c.a),
                                                                    byte(c.a)));
        }
    }
    return image;
}

void DrawFunctionTrace(CorvaneContext* inContext, const FunctionTrace& inTrace, juce::Rectangle<float> inArea,
                       int inMargin, float inTime)
{
    using namespace juce::gl;
    CorvaneContext::UseShaderProgram(inContext, "common/FunctionTracer");
    juce::OpenGLShaderProgram* program = inContext != nullptr ? inContext->GetCurrentProgram() : nullptr;
    if (program != nullptr && inTrace.mPointCount > 0)
    {
        // Captures the trace by reference, so the callback must not outlive the caller's object.
        const auto setUniforms = [&inTrace, inTime](juce::OpenGLShaderProgram& ioProgram) {
            const GLuint id = ioProgram.getProgramID();
            const auto setFloat = [id](const char* inName, float inValue) {
                // OpenGL ignores a location of -1, so a uniform that the program does not contain
                // is passed over silently.
                glUniform1f(glGetUniformLocation(id, inName), inValue);
            };
            const auto setInt = [id](const char* inName, int inValue) {
                glUniform1i(glGetUniformLocation(id, inName), inValue);
            };
            const auto setColour = [id](const char* inName, juce::Colour inColour) {
                glUniform4f(glGetUniformLocation(id, inName), inColour.getFloatRed(), inColour.getFloatGreen(),
                            inColour.getFloatBlue(), inColour.getFloatAlpha());
            };
            setFloat("time", inTime);
            setInt("looped", inTrace.mLooped ? 1 : 0);
            setFloat("thickness", inTrace.mThickness);
            setFloat("glow_size", inTrace.mGlowSize);
            setInt("fill_under_curve", inTrace.mFillUnderCurve ? 1 : 0);
            setInt("alpha_fill", inTrace.mAlphaFill ? 1 : 0);
            setInt("bipolar", inTrace.mBipolar ? 1 : 0);
            setColour("color", inTrace.mColour);
            setInt("curve_feedback", inTrace.mCurveFeedback ? 1 : 0);
            setInt("fill_feedback", inTrace.mFillFeedback ? 1 : 0);
            setFloat("feedback_width", inTrace.mFeedbackWidth);
            setFloat("feedback_x0", inTrace.mFeedbackX0);
            setFloat("feedback_x1", inTrace.mFeedbackX1);
            setColour("feedback_color", inTrace.mFeedbackColour);
            setInt("feedback_type", inTrace.mFeedbackType);
            setInt("stereo", 0);
            setFloat("margin_bottom", inTrace.mMarginBottom);
        };
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // Moves the origin to the area's corner; the pushed matrix is restored afterwards, so
        // later drawing is not shifted.
        glTranslatef(inArea.getX(), inArea.getY(), 0.0f);
        OpenGLGraphicalUtility::DrawSegmentsWithShader(inTrace.mVertices.data(), inTrace.mPointCount, inMargin,
                                                       inArea.getWidth(), inArea.getHeight(), setUniforms, *program);
        glPopMatrix();
    }
    // Runs on both paths, so the default program is selected again even when nothing was drawn.
    CorvaneContext::UseShaderProgram(inContext, CorvaneContext::kDefaultProgram);
}

} // namespace Corvane::JuceCorvaneLib
