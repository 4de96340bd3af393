#pragma once
// BaseViewOpenGLAdapter: a plain container that announces the OpenGL context to the widgets
// placed in it, the first time it is rendered inside its parent's context (a slot's view is
// built after the context exists, so its widgets would not learn of it otherwise).
// Threads: the message thread; the OpenGL pass on the render thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <atomic>

namespace Corvane::JuceCorvaneLib
{

class BaseViewOpenGLAdapter : public DeclarativeUI::SmartComponent
{
public:
    using SmartComponent::SmartComponent;

    void RenderOpenGLChildren(juce::Point<int> inOffset) override;
    void RenderOpenGLWithinParentContext() override;
    void OpenGLContextCreated() override;
    bool IsOpenGLInitialised() const { return mOpenGLInitialised; }

private:
    std::atomic<bool> mOpenGLInitialised{false};
};

} // namespace Corvane::JuceCorvaneLib
