#pragma once
// The OpenGL side of a view's drawing context: the toolkit's OpenGL context, the shader programs
// by name with the current one, and the render scale. The smart components' context builds on it.
// Threads: the view's OpenGL render thread.

#include <juce_opengl/juce_opengl.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Corvane::JuceCorvaneLib {

class IOpenGLBackground;

namespace DeclarativeUI
{
class SmartComponent;
}

class CorvaneContext
{
public:
    static const std::string kDefaultProgram;   // "common/Default": the fixed-function pipeline

    explicit CorvaneContext(juce::OpenGLContext* inOpenGLContext = nullptr, float inRenderScale = 1.0f)
        : mOpenGLContext(inOpenGLContext), mRenderScale(inRenderScale)
    {
    }

    // Activates the program of that name, compiled once from shaders/<name>/vertex.glsl and
    // fragment.glsl of the resources. An empty name or the current program does nothing; the
    // default program is the fixed-function pipeline. A program that cannot be read or compiled
    // is logged once, remembered as missing, and leaves the fixed-function pipeline active.
    static void UseShaderProgram(CorvaneContext* inContext, const std::string& inName);
    // The current program, null for the default one or a missing one.
    juce::OpenGLShaderProgram* GetCurrentProgram() const;
    // Releases the programs (when the OpenGL context closes).
    void ReleasePrograms();

    juce::OpenGLContext* mOpenGLContext;
    float mRenderScale;
    // The look scale of the view: drawables multiply their lengths by it.
    float mScale = 1.0f;
    std::string mCurrentProgramName;
    std::map<std::string, std::unique_ptr<juce::OpenGLShaderProgram>> mPrograms;
    // The largest display scale (at least 1), set by the view at each frame.
    float mDesktopScale = 1.0f;

    // ---- the view's OpenGL pass (render thread) ----------------------------------------------
    // Pushes the rectangle (component units, y up from the root's bottom) times the rendering
    // scale as viewport, and its intersection with the current scissor rectangle as scissor.
    void PushClipViewport(juce::Rectangle<int> inArea);
    void PopClipViewport();
    // Applies the top scissor rectangle and viewport (nothing when a stack is empty).
    void SetComponentViewport() const;
    juce::Rectangle<int> GetTopScissor() const { return mScissors.empty() ? juce::Rectangle<int>() : mScissors.back(); }
    bool HasClipViewport() const { return !mScissors.empty(); }

    // The view's top component (null: components render their children at their positions).
    DeclarativeUI::SmartComponent* mRoot = nullptr;
    // The transform of the pass, reset by the view at each frame.
    juce::AffineTransform mTransform;
    // Held by the view's render callback for a frame, and by the message thread while it uses
    // the OpenGL context itself (pictures of components): the two never use it at once.
    std::mutex mRenderLock;
    // Some component draws with OpenGL: pictures of the view read the OpenGL layers back.
    bool mNeedsFullViewImage = false;

    // ---- the view's OpenGL background (message thread) ---------------------------------------
    // The component of the view that draws it; null when none, and once it is gone.
    void SetOpenGLBackground(juce::Component* inComponent) { mOpenGLBackground = inComponent; }
    // The background, null when none or when its component went.
    IOpenGLBackground* GetOpenGLBackground() const;

private:
    juce::Component::SafePointer<juce::Component> mOpenGLBackground;
    std::deque<juce::Rectangle<int>> mScissors;
    std::deque<juce::Rectangle<int>> mViewports;
};

} // namespace Corvane::JuceCorvaneLib
