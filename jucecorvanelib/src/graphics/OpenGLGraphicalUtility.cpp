// OpenGLGraphicalUtility's drawing on the current OpenGL context.
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib {

using namespace juce::gl;

namespace {

constexpr float kByte = 0.003921569f;

// inProgram must be the program in use: the location is looked up in it, but glUniform1f writes to
// the current program. A name the program lacks gives location -1, which GL ignores silently.
void SetUniform(GLuint inProgram, const char* inName, float inValue)
{
    glUniform1f(glGetUniformLocation(inProgram, inName), inValue);
}

// Samplers such as "texture0" accept only integer uniforms, so the literal 0 passed for them has
// to select this overload.
void SetUniform(GLuint inProgram, const char* inName, int inValue)
{
    glUniform1i(glGetUniformLocation(inProgram, inName), inValue);
}

// Texture row 0 lies at inY and v grows with y, which keeps a framebuffer's texture upright under
// a projection whose y points up.
void TexturedQuad(float inX, float inY, float inWidth, float inHeight)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(inX, inY);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(inX, inY + inHeight);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(inX + inWidth, inY + inHeight);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(inX + inWidth, inY);
    glEnd();
}

// The uniforms of a blur pass on the context's current program (none when it is missing).
void SetBlurUniforms(CorvaneContext* inContext, const char* inSizeName, float inSize, float inSigma,
                     float inGlowMultiplier)
{
    auto* program = inContext->GetCurrentProgram();
    if (program == nullptr)
        return;
    const GLuint id = program->getProgramID();
    // The size goes in unscaled, while the kernel's extent is scaled by mRenderScale: sigma 4 at
    // scale 2 gives 3 * 4 * 2 = 24.
    SetUniform(id, inSizeName, inSize);
    SetUniform(id, "texture0", 0);
    // The programs take the kernel's extent: three sigmas.
    SetUniform(id, "blurSize", 3.0f * inSigma * inContext->mRenderScale);
    SetUniform(id, "bloom", inGlowMultiplier);
}

// Colour blends as usual, but alpha accumulates as coverage: 0.5 drawn over 0.5 gives 0.5 * 0.5 +
// 0.5 = 0.75, where the colour factors would leave 0.5. A framebuffer cleared to transparent
// therefore ends with an alpha that can be composited later. Blending stays enabled afterwards.
void SeparateBlending()
{
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
}

} // namespace

// Alpha is the top byte: 0x80FF0000 becomes red 1 with alpha 0.502. The colour remains current
// after the call and also tints textures drawn under the default texture environment.
void OpenGLGraphicalUtility::SetColour(uint32_t inArgb)
{
    glColor4f(((inArgb >> 16) & 0xFF) * kByte, ((inArgb >> 8) & 0xFF) * kByte, (inArgb & 0xFF) * kByte,
              ((inArgb >> 24) & 0xFF) * kByte);
}

void OpenGLGraphicalUtility::FillRect(float inX, float inY, float inWidth, float inHeight, uint32_t inArgb)
{
    const float corners[] = {inX, inY, inX + inWidth, inY, inX + inWidth, inY + inHeight, inX, inY + inHeight};
    SetColour(inArgb);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The stride of 8 bytes is one x, y pair of floats. The pointer refers to client memory, so no
    // buffer may be bound to GL_ARRAY_BUFFER, or GL would read it as an offset. The local array
    // suffices because glDrawArrays reads it before returning.
    glVertexPointer(2, GL_FLOAT, 8, corners);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void OpenGLGraphicalUtility::DrawCircle(uint32_t inArgb, Point inCentre, float inRadiusX, float inRadiusY)
{
    const int n = CircleSegmentCount(inRadiusX, inRadiusY);
    const float angle = juce::MathConstants<float>::twoPi / static_cast<float>(n);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    std::vector<float> vertices;
    // The fan holds the centre and n + 1 rim points, the last repeating the first to close the
    // circle: 20 segments need 22 vertices.
    vertices.reserve(2 * static_cast<size_t>(n + 2));
    AppendPoint(vertices, inCentre);
    Point unit(0.0f, 1.0f);
    for (int i = 0; i <= n; ++i)
    {
        AppendPoint(vertices, {inCentre.x + unit.x * inRadiusX, inCentre.y + unit.y * inRadiusY});
        // Rotates the unit vector by one step, which spares a sine and cosine per vertex. Both
        // components are computed from the old vector before the assignment. The radii are applied
        // outside the rotation, so ellipses work too.
        unit = {unit.x * c - unit.y * s, unit.x * s + unit.y * c};
    }
    SetColour(inArgb);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, n + 2);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void OpenGLGraphicalUtility::DrawRing(uint32_t inArgb, Point inCentre, float inRadiusX, float inRadiusY,
                                      float inThickness)
{
    const int n = CircleSegmentCount(inRadiusX, inRadiusY);
    const float angle = juce::MathConstants<float>::twoPi / static_cast<float>(n);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The thickness straddles the radius: radius 10 with thickness 4 covers 8 to 12.
    const float half = inThickness / 2.0f;
    std::vector<float> vertices;
    vertices.reserve(4 * static_cast<size_t>(n + 1));
    Point unit(0.0f, 1.0f);
    for (int i = 0; i <= n; ++i)
    {
        AppendPoint(vertices, {inCentre.x + unit.x * (inRadiusX + half), inCentre.y + unit.y * (inRadiusY + half)});
        AppendPoint(vertices, {inCentre.x + unit.x * (inRadiusX - half), inCentre.y + unit.y * (inRadiusY - half)});
        unit = {unit.x * c - unit.y * s, unit.x * s + unit.y * c};
    }
    SetColour(inArgb);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    // Each step gives an outer and an inner vertex, and the step at i = n returns to the start so
    // that the strip closes.
    glDrawArrays(GL_QUAD_STRIP, 0, 2 * (n + 1));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void OpenGLGraphicalUtility::DrawGradientRing(int inSegments, uint32_t inInner, uint32_t inOuter, Point inCentre,
                                              float inRadius1, float inRadius2, float inStart, float inEnd)
{
    // The same condition makes ArcPoints add nothing, so without this return the loop would index
    // empty arcs.
    if (!(inStart < inEnd) || inSegments < 1)
        return;
    std::vector<Point> arc1, arc2;
    ArcPoints(arc1, inSegments, inCentre, inRadius1, inStart, inEnd);
    ArcPoints(arc2, inSegments, inCentre, inRadius2, inStart, inEnd);
    glBegin(GL_QUADS);
    for (int i = 0; i < inSegments; ++i)
    {
        // The corners go round the quad, along the first arc and back along the second, so the
        // colour fades across the ring. inInner belongs to inRadius1 even if that is the larger
        // radius.
        SetColour(inInner);
        glVertex2f(arc1[i].x, arc1[i].y);
        glVertex2f(arc1[i + 1].x, arc1[i + 1].y);
        SetColour(inOuter);
        glVertex2f(arc2[i + 1].x, arc2[i + 1].y);
        glVertex2f(arc2[i].x, arc2[i].y);
    }
    glEnd();
}

void OpenGLGraphicalUtility::DrawPolylineGlow(const Polyline& inPoints, uint32_t inColour1, uint32_t inColour2,
                                              float inWidth)
{
    const size_t n = inPoints.size();
    if (n < 3)
        return;
    // Exact equality, unlike the small tolerance in StrokePolyline: a line whose ends nearly meet
    // is treated as open here.
    const bool closed = inPoints.front() == inPoints.back();
    const auto unit = [](Point v) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        // Repeated points have no direction; returning zero avoids a division by zero and lets the
        // neighbouring segment decide the sum below.
        return length > 0.0f ? v / length : Point();
    };
    glBegin(GL_QUAD_STRIP);
    for (size_t i = 0; i < n; ++i)
    {
        Point arriving, leaving;
        if (i > 0)
            arriving = unit(inPoints[i] - inPoints[i - 1]);
        else if (closed)
            arriving = unit(inPoints[0] - inPoints[n - 2]);
        if (i + 1 < n)
            leaving = unit(inPoints[i + 1] - inPoints[i]);
        else if (closed)
            leaving = unit(inPoints[1] - inPoints[0]);
        // An open end has one segment only, so its direction serves for both sides and the band
        // ends square.
        if (i == 0 && !closed)
            arriving = leaving;
        if (i + 1 == n && !closed)
            leaving = arriving;
        // The band lies on the side (y, -x) of the travel direction: moving along (1, 0) offsets
        // by (0, -inWidth), and a negative width changes the side. The offset keeps the length
        // inWidth at corners, so the band narrows there. An exact reversal sums to zero and
        // pinches the band to the point.
        const Point sum = unit(arriving + leaving);
        SetColour(inColour1);
        glVertex2f(inPoints[i].x, inPoints[i].y);
        SetColour(inColour2);
        glVertex2f(inPoints[i].x + inWidth * sum.y, inPoints[i].y - inWidth * sum.x);
    }
    glEnd();
}

void OpenGLGraphicalUtility::DrawEdgeShade(float inWidth, float inHeight, float inBandWidth, float inBandHeight,
                                           float inStrength)
{
    // Clamps to 0..1 and rounds to a step an 8-bit channel can hold: 0.5 becomes 128 / 255 under
    // the default rounding mode.
    const float alpha = inStrength <= 0.0f ? 0.0f : inStrength >= 1.0f ? 1.0f : std::nearbyint(inStrength * 255.0f) / 255.0f;
    // Draws one black quad whose alpha runs from the shaded edge to 0. alongX selects the axis of
    // the fade and edgeAtStart the dark end. The caller must have blending enabled, or the quads
    // would paint plain black.
    const auto band = [&](float x0, float y0, float x1, float y1, bool alongX, bool edgeAtStart) {
        glBegin(GL_QUADS);
        const float a0 = edgeAtStart ? alpha : 0.0f;
        const float a1 = edgeAtStart ? 0.0f : alpha;
        if (alongX)
        {
            glColor4f(0, 0, 0, a0);
            glVertex2f(x0, y0);
            glVertex2f(x0, y1);
            glColor4f(0, 0, 0, a1);
            glVertex2f(x1, y1);
            glVertex2f(x1, y0);
        }
        else
        {
            glColor4f(0, 0, 0, a0);
            glVertex2f(x0, y0);
            glVertex2f(x1, y0);
            glColor4f(0, 0, 0, a1);
            glVertex2f(x1, y1);
            glVertex2f(x0, y1);
        }
        glEnd();
    };
    // The bands overlap in the corners, where both are blended and the shade is darker.
    band(0.0f, 0.0f, inBandWidth, inHeight, true, true);                        // left
    band(inWidth - inBandWidth, 0.0f, inWidth, inHeight, true, false);           // right
    band(0.0f, 0.0f, inWidth, inBandHeight, false, true);                        // bottom
    band(0.0f, inHeight - inBandHeight, inWidth, inHeight, false, false);        // top
}

void OpenGLGraphicalUtility::StencilFill(const float* inVertices, int inCount, int inFirst, int inStride,
                                         const std::function<void()>& inCover, GLenum inPrimitive)
{
    if (inVertices == nullptr || inCount == 0)
        return;
    // Works in two passes. The first writes only the stencil, the second lets inCover draw where
    // the stencil is odd. The target needs a stencil buffer, since without one the stencil test
    // passes everywhere and the cover would fill its whole shape.
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // GL_NEVER rejects every fragment, which still runs the stencil-fail operation. Each triangle
    // over a pixel therefore flips its bits: one layer leaves the low bit 1, two layers 0, three
    // layers 1.
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, inStride, inVertices);
    glDrawArrays(inPrimitive, inFirst, inCount);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Colour writes must be back on before the cover. All four channels are enabled, whatever mask
    // the caller had.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    // The first cover fragment resets the pixel's stencil, so a cover that overlaps itself still
    // blends each pixel once. inCover must leave the stencil state alone.
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    inCover();
    glDisable(GL_STENCIL_TEST);
    // Removes marks the cover did not reach. The clear, like the one at the start, is confined to
    // the scissor box when that test is enabled.
    glClear(GL_STENCIL_BUFFER_BIT);
}

void OpenGLGraphicalUtility::FillPath(const std::vector<float>& inVertices, juce::Rectangle<float> inArea,
                                      juce::Colour inColour, GLenum inPrimitive)
{
    if (inVertices.empty())
        return;
    // The rectangle is all that gets painted, so parts of the shape outside inArea stay empty; the
    // area has to enclose the vertices.
    const auto cover = [inArea, inColour] {
        FillRect(inArea.getX(), inArea.getY(), inArea.getWidth(), inArea.getHeight(), inColour.getARGB());
    };
    StencilFill(inVertices.data(), static_cast<int>(inVertices.size() / 2), 0, 0, cover, inPrimitive);
}

void OpenGLGraphicalUtility::DrawSegmentsWithShader(const float* inPoints, int inCount, int inOverlap,
                                                    float inTotalWidth, float inHeight,
                                                    const std::function<void(juce::OpenGLShaderProgram&)>& inUniforms,
                                                    juce::OpenGLShaderProgram& inProgram)
{
    // The program must already be in use, because this method only looks up locations in it.
    const GLuint program = inProgram.getProgramID();
    int iteration = 0;
    // The lowest float lets the first strip own everything from its left edge.
    float ownedFrom = -std::numeric_limits<float>::max();
    for (const auto& strip : ComputeShaderStrips(inPoints, inCount, inOverlap))
    {
        // Zeroed for each strip because all 128 floats are uploaded: a strip of 45 points fills 90
        // and leaves no values of the previous strip behind them.
        float segments[128] = {};
        std::copy(inPoints + 2 * strip.mFirst, inPoints + 2 * (strip.mFirst + strip.mCount), segments);
        glUniform1fv(glGetUniformLocation(program, "segments"), 128, segments);
        glUniform1i(glGetUniformLocation(program, "nb_segments"), strip.mCount);
        const float width = strip.mRightEdge - strip.mOffsetX;
        glUniform1fv(glGetUniformLocation(program, "width"), 1, &width);
        glUniform1fv(glGetUniformLocation(program, "total_width"), 1, &inTotalWidth);
        glUniform1fv(glGetUniformLocation(program, "offset_x"), 1, &strip.mOffsetX);
        glUniform1fv(glGetUniformLocation(program, "height"), 1, &inHeight);
        glUniform1i(glGetUniformLocation(program, "iter"), iteration++);
        glUniform1fv(glGetUniformLocation(program, "owned_from"), 1, &ownedFrom);
        // The next strip draws from where this one's quad ends: no pixel is blended twice.
        ownedFrom = strip.mRightEdge;
        // Runs once per strip after the standard uniforms, so the caller can override them, and
        // before glBegin, since uniforms cannot be set inside a glBegin and glEnd pair.
        inUniforms(inProgram);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(strip.mOffsetX, 0.0f);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(strip.mOffsetX, inHeight);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(strip.mRightEdge, inHeight);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(strip.mRightEdge, 0.0f);
        glEnd();
    }
}

// Returns the texture's id, or -1 without a framebuffer. The viewport, scissor, both matrices and
// blending stay changed; RenderToFramebufferKeepingState is the variant that puts state back.
int OpenGLGraphicalUtility::RenderToFramebuffer(juce::OpenGLFrameBuffer* inFramebuffer, juce::Colour inClear,
                                                const std::function<void()>& inDraw, int inWidth, int inHeight)
{
    if (inFramebuffer == nullptr)
        return -1;
    inFramebuffer->makeCurrentRenderingTarget();
    const int fw = inFramebuffer->getWidth();
    const int fh = inFramebuffer->getHeight();
    glViewport(0, 0, fw, fh);
    // glClear obeys the scissor box, so a box left by the caller would otherwise leave part of the
    // framebuffer uncleared.
    glScissor(0, 0, fw, fh);
    glEnable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A given size sets the drawing units apart from the pixels: 100 x 50 on a 200 x 100
    // framebuffer makes a unit two pixels. Unless both are positive, a unit is a pixel.
    const bool sized = inWidth > 0 && inHeight > 0;
    glOrtho(0, sized ? inWidth : fw, 0, sized ? inHeight : fh, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SeparateBlending();
    glClearColor(inClear.getFloatRed(), inClear.getFloatGreen(), inClear.getFloatBlue(), inClear.getFloatAlpha());
    glClear(GL_COLOR_BUFFER_BIT);
    inDraw();
    inFramebuffer->releaseAsRenderingTarget();
    glClearColor(0, 0, 0, 0);
    return static_cast<int>(inFramebuffer->getTextureID());
}

void OpenGLGraphicalUtility::RenderToFramebufferKeepingState(juce::OpenGLFrameBuffer* inFramebuffer,
                                                             const std::function<void()>& inDraw, uint32_t inClearArgb)
{
    if (inFramebuffer == nullptr)
        return;
    glPushMatrix();
    // Saves viewport, scissor, blending, clear colour and enables, but neither the framebuffer
    // binding nor the shader program, so callers such as GaussianBlur::Apply look after those
    // themselves.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    inFramebuffer->makeCurrentRenderingTarget();
    glViewport(0, 0, inFramebuffer->getWidth(), inFramebuffer->getHeight());
    glScissor(0, 0, inFramebuffer->getWidth(), inFramebuffer->getHeight());
    // Resets only the matrix of the current mode; inDraw supplies any projection it needs.
    glLoadIdentity();
    SeparateBlending();
    const juce::Colour clear(inClearArgb);
    glClearColor(clear.getFloatRed(), clear.getFloatGreen(), clear.getFloatBlue(), clear.getFloatAlpha());
    glClear(GL_COLOR_BUFFER_BIT);
    inDraw();
    inFramebuffer->releaseAsRenderingTarget();
    // Attributes come back first because they include the matrix mode: the matrix is then popped
    // from the stack it was pushed on, even if inDraw switched modes.
    glPopAttrib();
    glPopMatrix();
}

void OpenGLGraphicalUtility::DrawTexture(GLuint inTexture, float inWidth, float inHeight, bool inRotated, bool inClear)
{
    // glOrtho multiplies the current matrix, so the caller has to load the identity first, as
    // CopyTextureThroughFramebuffer does; repeated calls would compound.
    glOrtho(0, inWidth, 0, inHeight, -1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, inTexture);
    if (inClear)
        glClear(GL_COLOR_BUFFER_BIT);
    const float t[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Turns the image by 180 degrees: the corner at (0, 0) shows the texel corner (1, 1).
    const float r[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    const auto& coords = inRotated ? r : t;
    const float v[4][2] = {{0, 0}, {0, inHeight}, {inWidth, inHeight}, {inWidth, 0}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        glTexCoord2f(coords[i][0], coords[i][1]);
        glVertex2f(v[i][0], v[i][1]);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void OpenGLGraphicalUtility::CopyTextureThroughFramebuffer(GLuint inSource, GLuint inTarget, GLuint inFramebuffer,
                                                           int inWidth, int inHeight, bool inRotated, bool inClear)
{
    glActiveTexture(GL_TEXTURE0);
    glPushMatrix();
    glLoadIdentity();
    glBindFramebuffer(GL_FRAMEBUFFER, inFramebuffer);
    glBindTexture(GL_TEXTURE_2D, inTarget);
    // Allocates fresh storage on each call, discarding what inTarget held. inSource must be
    // another texture, since GL leaves sampling the texture being rendered to undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, inWidth, inHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and unusable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, inTarget, 0);
    // The viewport is not set here, so the caller's must already match the target's size.
    DrawTexture(inSource, static_cast<float>(inWidth), static_cast<float>(inHeight), inRotated, inClear);
    // Binds framebuffer 0, not the one bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPopMatrix();
}

const char* OpenGLGraphicalUtility::GLErrorName(GLenum inError)
{
    switch (inError)
    {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    // Other codes, such as GL_INVALID_FRAMEBUFFER_OPERATION, end here, which is why CheckGLError
    // logs the number as well.
    default: return "Unknown error";
    }
}

void OpenGLGraphicalUtility::CheckGLError(const char* inFile, int inLine)
{
    // glGetError returns one recorded error per call, hence the loop. The logged place is where
    // the check ran; the failing call may be anywhere since the previous check.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        CLOG_WARNING("gui", "[OpenGL Error] ", error, ": ", GLErrorName(error), " at ", inFile, ": ", inLine);
}

// The destructor ends here too, so a blur that holds framebuffers needs its context current when
// it is destroyed.
void OpenGLGraphicalUtility::GaussianBlur::ReleaseFramebuffers()
{
    for (auto* framebuffer : {&mFramebufferA, &mFramebufferB})
        if (*framebuffer != nullptr)
        {
            (*framebuffer)->release();
            framebuffer->reset();
        }
}

void OpenGLGraphicalUtility::GaussianBlur::Apply(CorvaneContext* inContext, juce::Rectangle<float> inArea,
                                                 const std::function<void()>& inDraw)
{
    if (inContext == nullptr || inContext->mOpenGLContext == nullptr)
        return;
    GLint target = 0;
    // Must be read before the first off-screen pass, which leaves the context's own framebuffer
    // bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const float w = inArea.getWidth();
    const float h = inArea.getHeight();
    // Only the size matters: an area that merely moves keeps its framebuffers.
    if (w != mLastArea.getWidth() || h != mLastArea.getHeight())
        ReleaseFramebuffers();
    const auto create = [&](std::unique_ptr<juce::OpenGLFrameBuffer>& ioFramebuffer) {
        if (ioFramebuffer != nullptr)
            return;
        ioFramebuffer = std::make_unique<juce::OpenGLFrameBuffer>();
        ioFramebuffer->initialise(*inContext->mOpenGLContext, juce::roundToInt(w), juce::roundToInt(h));
        ++mCreations;
    };
    create(mFramebufferA);
    // Unlike the pass below, this one sets no projection, so mapping into the framebuffer is left
    // to inDraw.
    RenderToFramebufferKeepingState(mFramebufferA.get(), inDraw, 0);
    create(mFramebufferB);

    // Vertical pass into B.
    RenderToFramebufferKeepingState(
        mFramebufferB.get(),
        [&] {
            glOrtho(0, w, 0, h, -1, 1);
            CorvaneContext::UseShaderProgram(inContext, "common/BlurY");
            SetBlurUniforms(inContext, "height", h, mSigma, mGlowMultiplier);
            // White keeps the texture's colours unchanged.
            glColor4f(1, 1, 1, 1);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, mFramebufferA != nullptr ? mFramebufferA->getTextureID() : 0);
            TexturedQuad(0, 0, w, h);
            glDisable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, 0);
            // glPopAttrib does not restore the program, so it is reset by hand.
            CorvaneContext::UseShaderProgram(inContext, CorvaneContext::kDefaultProgram);
        },
        0);

    // Horizontal pass onto the target current at the start (the frame buffers' release binds the
    // context's own).
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    CorvaneContext::UseShaderProgram(inContext, "common/BlurX");
    SetBlurUniforms(inContext, "width", w, mSigma, mGlowMultiplier);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mFramebufferB->getTextureID());
    // Uses the caller's matrices and blending, which the off-screen passes restored, and is the
    // only pass placed at the area's position.
    TexturedQuad(inArea.getX(), inArea.getY(), w, h);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    CorvaneContext::UseShaderProgram(inContext, CorvaneContext::kDefaultProgram);
    mLastArea = inArea;
}

} // namespace Corvane::JuceCorvaneLib
