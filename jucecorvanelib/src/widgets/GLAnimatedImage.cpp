/*
 * Shows one image at a time through a texture that is uploaded once and then reused. The setters
 * store an image or a frame source under mSourceLock and may raise mResetFrameCache. The rendering
 * copies the current image out under the same lock, carries out a pending reset, then finds or
 * makes the image's entry in mFrameCache and draws it. The lock does not cover that map, so
 * changes to it belong on the render thread.
 */
#include "jucecorvanelib/src/widgets/GLAnimatedImage.h"

#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"

using namespace juce::gl;

namespace Corvane::JuceCorvaneLib
{

GLAnimatedImage::GLAnimatedImage(const std::string& inName) : SmartComponent(inName)
{
    SetOpenGLRendered(true);
    mFrameCache.max_load_factor(1.0f);
}

void GLAnimatedImage::UpdateLayout()
{
    mResetFrameCache = true;
}

void GLAnimatedImage::SetImage(const juce::Image& inImage, bool inClearCache)
{
    if (inClearCache)
        mResetFrameCache = true;
    juce::Image previous;
    {
        std::lock_guard<std::mutex> lock(mSourceLock);
        previous = mImage;   // released outside the lock
        mImage = inImage;
    }
}

void GLAnimatedImage::SetFrameSource(FrameSource::Ptr inSource, bool inReset)
{
    std::lock_guard<std::mutex> lock(mSourceLock);
    if (inReset)
        mResetFrameCache = true;
    mSource = std::move(inSource);
}

void GLAnimatedImage::FreeFrames()
{
    // A texture frees itself in the context current now, the one it was made in.
    mFrameCache.clear();
}

bool GLAnimatedImage::HoldsTextures() const
{
    // Entries prepared without a current context have no texture yet and can be dropped without
    // one.
    for (const auto& entry : mFrameCache)
        if (entry.second.mTexture != nullptr)
            return true;
    return false;
}

void GLAnimatedImage::RenderOpenGLWithinParentContext()
{
    juce::Image image;
    {
        std::lock_guard<std::mutex> lock(mSourceLock);
        image = mImage;
        const int frame = mCurrentFrame;
        if (!image.isValid() && mSource != nullptr && frame >= 0 && size_t(frame) < mSource->mFrames.size())
            image = mSource->mFrames[size_t(frame)];
    }
    juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
    // Textures are freed only where their context is current; until then the reset waits.
    if (mResetFrameCache && (context != nullptr || !HoldsTextures()))
    {
        // Lowered before the freeing, so that a request arriving meanwhile stays up for the next
        // rendering.
        mResetFrameCache = false;
        FreeFrames();
    }
    if (!image.isValid())
        return;
    PreparedFrame& prepared = mFrameCache[image.getPixelData()];
    if (!prepared.mImage.isValid())
        prepared.mImage = image;
    // Without a current context the frame is kept for the first rendering that has one.
    if (context == nullptr)
        return;
    // Pixels changed in place keep the same key, so they are not uploaded again until a reset.
    if (prepared.mTexture == nullptr)
    {
        prepared.mTexture = std::make_unique<juce::OpenGLTexture>();
        prepared.mTexture->loadImage(prepared.mImage);
        ++mTextureUploads;
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    OpenGLGraphicalUtility::DrawTexture(prepared.mTexture->getTextureID(), float(getWidth()), float(getHeight()), false,
                                        false);
    // glPopMatrix acts on the selected stack, so GL_PROJECTION must still be selected after
    // DrawTexture.
    glPopMatrix();
}

void GLAnimatedImage::OpenGLContextClosing()
{
    FreeFrames();
    SmartComponent::OpenGLContextClosing();
}

} // namespace Corvane::JuceCorvaneLib
