// The filter screen's OpenGL layer: the fill under the curve and the glow, drawn into the
// screen's texture.

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

void IFilterScreen::DrawFill(juce::Colour inColour, float inAlpha, float inWidth, float inHeight)
{
    glBegin(GL_QUADS);
    glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(), inAlpha);
    glVertex2f(0.0f, inHeight);
    glVertex2f(inWidth, inHeight);
    glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(), 0.0f);
    glVertex2f(inWidth, 0.15f * inHeight);
    glVertex2f(0.0f, 0.15f * inHeight);
    glEnd();
}

void IFilterScreen::RenderOpenGLIntoTexture(float inWidth, float inHeight)
{
    const std::vector<float>& values = GetValues();
    if (values.size() < 2)
        return;
    // x in half pixels: the points sit at their index.
    const float w2 = 2.0f * inWidth;
    glOrtho(0, w2, 0, inHeight, -1, 1);
    // The curve's points, then down below the bottom edge and back: the area under the curve.
    std::vector<float> area;
    area.reserve(2 * values.size() + 6);
    for (size_t i = 0; i < values.size(); ++i)
    {
        area.push_back(float(i));
        area.push_back(HeightOf(values[i], inHeight));
    }
    const float last = float(values.size() - 1);
    area.insert(area.end(), {last, -20.0f, 0.0f, -20.0f});
    const juce::Colour colour = GetFillColour();
    const float alpha = GetFillAlpha();
    OpenGLGraphicalUtility::StencilFill(
        area.data(), int(area.size() / 2), 0, 0, [&] { DrawFill(colour, alpha, w2, inHeight); }, GL_TRIANGLE_FAN);
    if (mDrawGlow)
        DrawGlow(values, inWidth, inHeight);
    OpenGLGraphicalUtility::CheckGLError(__FILE__, __LINE__);
}

void IFilterScreen::DrawGlow(const std::vector<float>& inValues, float inWidth, float inHeight)
{
    CorvaneContext* context = GetDrawableContext();
    if (context == nullptr || context->mOpenGLContext == nullptr || inWidth <= 0.0f || context->mRenderScale <= 0.0f)
        return;
    // The texture's pixels per pixel of the component.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float scale = float(viewport[2]) / inWidth;
    // The curve, three times as thick, in pixels of the component.
    OpenGLGraphicalUtility::Polyline points;
    points.reserve(inValues.size());
    for (size_t i = 0; i < inValues.size(); ++i)
        points.emplace_back(float(i) * 0.5f, HeightOf(inValues[i], inHeight));
    std::vector<float> strip;
    OpenGLGraphicalUtility::StrokePolyline(points, 3.0f * mLineThickness, strip);
    const juce::uint32 line = GetCurrentDrawable()->mForeground.GetColour().getARGB();

    // The blur's passes work in the texture's pixels; its result is premultiplied.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, inWidth * scale, 0, inHeight * scale, -1, 1);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mGlow.mSigma = kGlowSigma * scale / context->mRenderScale;
    mGlow.Apply(context, {0.0f, 0.0f, inWidth * scale, inHeight * scale}, [&] {
        glOrtho(0, inWidth, 0, inHeight, -1, 1);
        OpenGLGraphicalUtility::SetColour(line);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, strip.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(strip.size() / 2));
        glDisableClientState(GL_VERTEX_ARRAY);
    });
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void IFilterScreen::OpenGLContextClosing()
{
    mGlow.ReleaseFramebuffers();
    OpenGLRenderedSmartComponent::OpenGLContextClosing();
}

} // namespace Corvane::JuceCorvaneLib
