#pragma once
// GLAnimatedImage: the animated image drawn in the OpenGL pass. It plays the frames of a shared
// frame source and keeps the frames it has prepared for rendering in a cache by frame index. A
// change of layout, or a new source given with a reset, only marks the cache stale; the next
// rendering empties it before it draws, so every frame is prepared again.
// Threads: the frame source and the layout on the message thread; the rendering on the render
// thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <atomic>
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
    void RenderOpenGLWithinParentContext() override;

    void SetFrameSource(FrameSource::Ptr inSource, bool inReset);
    void SetCurrentFrame(int inFrame) { mCurrentFrame = inFrame; }
    bool IsFrameCacheResetPending() const { return mResetFrameCache; }
    size_t GetPreparedFrameCount() const { return mFrameCache.size(); }

private:
    std::mutex mSourceLock;
    FrameSource::Ptr mSource;
    std::atomic<int> mCurrentFrame{0};
    std::atomic<bool> mResetFrameCache{false};
    // Render thread only.
    std::unordered_map<int, juce::Image> mFrameCache;
};

} // namespace Corvane::JuceCorvaneLib
