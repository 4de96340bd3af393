#include "jucecorvanelib/src/widgets/GLAnimatedImage.h"

namespace Corvane::JuceCorvaneLib
{

GLAnimatedImage::GLAnimatedImage(const std::string& inName) : SmartComponent(inName) {}

void GLAnimatedImage::UpdateLayout()
{
    mResetFrameCache = true;
}

void GLAnimatedImage::SetFrameSource(FrameSource::Ptr inSource, bool inReset)
{
    std::lock_guard<std::mutex> lock(mSourceLock);
    if (inReset)
        mResetFrameCache = true;
    mSource = std::move(inSource);
}

void GLAnimatedImage::RenderOpenGLWithinParentContext()
{
    if (mResetFrameCache.exchange(false))
        mFrameCache.clear();
    FrameSource::Ptr source;
    {
        std::lock_guard<std::mutex> lock(mSourceLock);
        source = mSource;
    }
    const int frame = mCurrentFrame;
    if (source == nullptr || frame < 0 || size_t(frame) >= source->mFrames.size())
        return;
    // The prepared frame is what the OpenGL pass draws.
    if (mFrameCache.find(frame) == mFrameCache.end())
        mFrameCache.emplace(frame, source->mFrames[size_t(frame)].createCopy());
}

} // namespace Corvane::JuceCorvaneLib
