#include "jucecorvanelib/src/widgets/BaseViewOpenGLAdapter.h"

namespace Corvane::JuceCorvaneLib
{

// The adapter draws nothing itself, so it does not ask for the OpenGL layer: the pass over its
// children is where it learns that it is rendered.
void BaseViewOpenGLAdapter::RenderOpenGLChildren(juce::Point<int> inOffset)
{
    if (!IsOpenGLRendered())
        RenderOpenGLWithinParentContext();
    SmartComponent::RenderOpenGLChildren(inOffset);
}

void BaseViewOpenGLAdapter::RenderOpenGLWithinParentContext()
{
    if (!mOpenGLInitialised)
        OpenGLContextCreated();
}

void BaseViewOpenGLAdapter::OpenGLContextCreated()
{
    mOpenGLInitialised = true;
    SmartComponent::OpenGLContextCreated();
}

} // namespace Corvane::JuceCorvaneLib
