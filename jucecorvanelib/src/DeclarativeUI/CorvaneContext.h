#pragma once
// The OpenGL side of a view's drawing context: the toolkit's OpenGL context, the shader programs
// by name with the current one, and the render scale. The smart components' context builds on it.
// Threads: the view's OpenGL render thread.

#include <juce_opengl/juce_opengl.h>

#include <map>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib {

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
};

} // namespace Corvane::JuceCorvaneLib
