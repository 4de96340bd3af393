#pragma once
// IOpenGLBackground: a component of a view that draws the view's OpenGL background. The GUI
// document names it ("opengl-bg" on its components element); pictures of the whole view
// (SmartComponent::RenderToCachedImage) lay what it draws under the software painting.
// Threads: RenderOpenGLBackground runs on the view's OpenGL render thread, with the context active
// and the viewport and scissor set to the view's area, while the message thread waits for it.

namespace Corvane::JuceCorvaneLib
{

class IOpenGLBackground
{
public:
    virtual ~IOpenGLBackground() = default;
    // Draws the background over the view's area, inWidth x inHeight component units.
    virtual void RenderOpenGLBackground(int inWidth, int inHeight) = 0;
};

} // namespace Corvane::JuceCorvaneLib
