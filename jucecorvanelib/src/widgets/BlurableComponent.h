#pragma once
// BlurableComponent ("blurable-component"): a container whose content can be shown motion-
// blurred. StartBlur captures the component with its children into an image and hides its named
// children; SetBlur then draws the capture blurred along x, along y or along x then y, with
// "common/BlurX" and "common/BlurY" in the view's OpenGL pass, or, without an OpenGL context,
// the same kernel in software; StopBlur shows the children again and gives them back their
// clicks.
// Threads: the blur control and painting on the message thread; the OpenGL pass and release on
// the view's render thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class BlurableComponent : public DeclarativeUI::SmartComponent
{
public:
    enum BlurMode : int32_t
    {
        kNone = 0,
        kHorizontal = 1,
        kVertical = 2,
        kBoth = 3,
    };
    // What one pass of the last OpenGL frame gave its program.
    struct Pass
    {
        std::string mProgram;
        float mSize = 0.0f;       // "width" (BlurX) or "height" (BlurY)
        float mBlurSize = 0.0f;   // "blurSize"
    };

    explicit BlurableComponent(const std::string& inName);
    ~BlurableComponent() override;

    // Captures the content and hides the named children; a second start before a stop does nothing.
    void StartBlur();
    // The strength b; the kernel's extent is b + 1 pixels (b / 2 + 1 for the x pass of kBoth).
    void SetBlur(BlurMode inMode, float inSize);
    void StopBlur();
    // The blur of a moving component (kHorizontal or kVertical): the first call captures it and
    // takes its clicks away; a changed mode or size shows at once.
    void SetMotionBlur(BlurMode inMode, float inSize);
    // Ends a motion blur (clicks given back); nothing when none is shown.
    void ClearMotionBlur();
    bool IsBlurActive() const { return mBlurMode != kNone || mCaptureRequested; }
    BlurMode GetBlurMode() const { return mBlurMode; }
    float GetBlurSize() const { return mBlurSize; }
    bool IsCaptureRequested() const { return mCaptureRequested; }

    void RefreshCachedImages() override;
    bool NeedsOpenGLRendering() const override;
    void RenderOpenGLWithinParentContext() override;
    void OpenGLContextClosing() override;
    void PaintContent(juce::Graphics& g) override;

    std::vector<Pass> GetLastPasses() const;
    // Frames drawn blurred with OpenGL since construction.
    int64_t GetBlurredFrameCount() const { return mBlurredFrames; }

private:
    bool HasOpenGLContext() const;
    void Capture();
    void DrawPass(const char* inProgram, const char* inSizeName, float inSize, float inBlurSize, GLuint inTexture,
                  std::vector<Pass>& ioPasses);

    std::atomic<bool> mTextureLoaded{false};
    bool mSavedClicks = true;
    bool mSavedChildClicks = true;
    juce::OpenGLTexture mSourceTexture;
    GLuint mIntermediateTexture = 0;
    GLuint mFramebuffer = 0;
    bool mIntermediateSet = false;
    // The capture, and the blur settings the render thread reads.
    mutable std::mutex mLock;
    juce::Image mCaptured;
    std::atomic<float> mBlurSize{0.0f};
    std::atomic<BlurMode> mBlurMode{kNone};
    std::atomic<bool> mCaptureRequested{false};
    std::vector<Pass> mLastPasses;
    std::atomic<int64_t> mBlurredFrames{0};
    // The software path's blurred copy and what it was made for.
    juce::Image mSoftwareBlurred;
    BlurMode mSoftwareMode = kNone;
    float mSoftwareSize = -1.0f;
};

} // namespace Corvane::JuceCorvaneLib
