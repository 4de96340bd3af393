#pragma once
// GLAnimatedImage: one image at a time, drawn with OpenGL in its parent's OpenGL pass. The frames
// are handed to it from outside, one SetImage after another (or as a shared frame source and the
// index of the current frame); it has no timing of its own. Each distinct image shown, known by its
// pixel data, is uploaded into a texture once and kept, so that cycling through an animation's
// frames uploads each frame only once. A change of layout, a new source given with a reset or an
// image given with the clear request only marks the cache stale; the next rendering empties it
// before it draws. The closing OpenGL context frees every texture. Nothing is painted in software.
// Threads: images, the source and the layout on the message thread; the rendering and the
// context's closing on the render thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class GLAnimatedImage : public DeclarativeUI::SmartComponent
{
public:
    struct FrameSource : juce::ReferenceCountedObject
    {
        using Ptr = juce::ReferenceCountedObjectPtr<FrameSource>;
        std::vector<juce::Image> mFrames;
    };

    explicit GLAnimatedImage(const std::string& inName);

    // Marks the prepared frames stale; nothing else.
    void UpdateLayout() override;
    void PaintContent(juce::Graphics&) override {}
    void RenderOpenGLWithinParentContext() override;
    void OpenGLContextClosing() override;

    // The frame to show (a null image shows nothing); inClearCache empties the cache at the next
    // rendering. An image given here is shown before the frame source's.
    void SetImage(const juce::Image& inImage, bool inClearCache);
    void SetFrameSource(FrameSource::Ptr inSource, bool inReset);
    void SetCurrentFrame(int inFrame) { mCurrentFrame = inFrame; }
    bool IsFrameCacheResetPending() const { return mResetFrameCache; }
    size_t GetPreparedFrameCount() const { return mFrameCache.size(); }
    int64_t GetTextureUploadCount() const { return mTextureUploads; }

private:
    struct PreparedFrame
    {
        juce::Image mImage;   // keeps the pixel data the cache is keyed by alive
        std::unique_ptr<juce::OpenGLTexture> mTexture;
    };
    void FreeFrames();
    bool HoldsTextures() const;

    std::mutex mSourceLock;
    juce::Image mImage;
    FrameSource::Ptr mSource;
    std::atomic<int> mCurrentFrame{0};
    std::atomic<bool> mResetFrameCache{false};
    std::atomic<int64_t> mTextureUploads{0};
    // Render thread only, by the identity of the frame's pixel data.
    std::unordered_map<const juce::ImagePixelData*, PreparedFrame> mFrameCache;
};

} // namespace Corvane::JuceCorvaneLib
