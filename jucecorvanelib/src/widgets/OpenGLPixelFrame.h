#pragma once
// The OpenGL pass's frame of the stream views, knobs and band displays: the component's viewport
// with an orthographic projection in pixels, and a triangle strip drawn from a client vertex array.
// Threads: the view's OpenGL render thread (a context current).

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>

#include <vector>

namespace Corvane::JuceCorvaneLib
{

// x from 0 to the width; y up from the bottom edge, or down from the top with inYDown.
inline void SetPixelFrame(CorvaneContext& ioContext, float inWidth, float inHeight, double inDepth = 1.0,
                          bool inYDown = false)
{
    using namespace juce::gl;
    ioContext.SetComponentViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, double(inWidth), inYDown ? double(inHeight) : 0.0, inYDown ? 0.0 : double(inHeight), -inDepth, inDepth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The component's context with the pixel frame of its size set; null (nothing set) while the
// component draws without an OpenGL context.
inline CorvaneContext* BeginPixelFrame(DeclarativeUI::SmartComponent& inComponent, double inDepth = 1.0,
                                       bool inYDown = false)
{
    CorvaneContext* context = inComponent.GetDrawableContext();
    if (context == nullptr || context->mOpenGLContext == nullptr)
        return nullptr;
    SetPixelFrame(*context, float(inComponent.getWidth()), float(inComponent.getHeight()), inDepth, inYDown);
    return context;
}

// x, y pairs of a GL_TRIANGLE_STRIP in the colour.
inline void DrawStrip(const std::vector<float>& inVertices, uint32_t inArgb)
{
    using namespace juce::gl;
    if (inVertices.size() < 4)
        return;
    OpenGLGraphicalUtility::SetColour(inArgb);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, inVertices.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(inVertices.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace Corvane::JuceCorvaneLib
