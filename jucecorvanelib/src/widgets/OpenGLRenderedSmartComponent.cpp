#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

namespace
{
int Saturated(double inValue)
{
    return int(std::clamp(inValue, double(INT_MIN), double(INT_MAX)));
}

// The smallest pixel rectangle holding the area times the scale.
juce::Rectangle<int> ToPixels(const juce::Rectangle<int>& inArea, float inScale)
{
    const int left = Saturated(std::floor(double(inArea.getX()) * inScale));
    const int top = Saturated(std::floor(double(inArea.getY()) * inScale));
    const int right = Saturated(std::ceil(double(inArea.getRight()) * inScale));
    const int bottom = Saturated(std::ceil(double(inArea.getBottom()) * inScale));
    return juce::Rectangle<int>::leftTopRightBottom(left, top, right, bottom);
}

bool HoldsMessageManager()
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->currentThreadHasLockedMessageManager();
}

bool OnMessageThread()
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}
} // namespace

// ---- the texture ---------------------------------------------------------------------------------

OpenGLRenderedSmartComponent::CachedTexture::~CachedTexture()
{
    if (mOwner.mCachedTexture == this)
        mOwner.mCachedTexture = nullptr;
}

void OpenGLRenderedSmartComponent::CachedTexture::paint(juce::Graphics& g)
{
    // On the message thread this is a picture of the tree (a snapshot): painted as usual. Before
    // the render pass made the texture, the component layer paints it as usual too (the render
    // thread holds the message thread there).
    if (OnMessageThread() || !mTexture.isValid())
    {
        mOwner.paintEntireComponent(g, false);
        return;
    }
    g.drawImageTransformed(mTexture, juce::AffineTransform::scale(1.0f / mTextureScale));
}

bool OpenGLRenderedSmartComponent::CachedTexture::invalidateAll()
{
    const std::lock_guard<std::mutex> lock(mDirtyLock);
    mDirty.clear();
    if (mOwner.getWidth() > 0 && mOwner.getHeight() > 0)
        mDirty.add(mOwner.getLocalBounds());
    return true;
}

bool OpenGLRenderedSmartComponent::CachedTexture::invalidate(const juce::Rectangle<int>& inArea)
{
    const std::lock_guard<std::mutex> lock(mDirtyLock);
    mDirty.add(inArea);
    return true;
}

void OpenGLRenderedSmartComponent::CachedTexture::releaseResources()
{
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    ReleaseStencil();
    if (mTexture.isValid())
        mTexture = juce::Image();
}

void OpenGLRenderedSmartComponent::CachedTexture::ReleaseStencil()
{
    if (mStencil != 0)
        glDeleteRenderbuffers(1, &mStencil);
    mStencil = 0;
    mStencilSize = {};
}

bool OpenGLRenderedSmartComponent::CachedTexture::AttachStencil()
{
    juce::OpenGLFrameBuffer* target = juce::OpenGLImageType::getFrameBufferFrom(mTexture);
    if (target == nullptr)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target->getFrameBufferID());
    if (mStencil == 0 || mStencilSize != mTexture.getBounds())
    {
        ReleaseStencil();
        glGenRenderbuffers(1, &mStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, mStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, mTexture.getWidth(), mTexture.getHeight());
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        mStencilSize = mTexture.getBounds();
    }
    // A new texture of the same size has a frame buffer of its own.
    GLint attached = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &attached);
    if (GLuint(attached) != mStencil)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mStencil);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void OpenGLRenderedSmartComponent::CachedTexture::DrawOpenGLLayer(const juce::RectangleList<int>& inPixels,
                                                                  float inScale)
{
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // The toolkit's painting and the pass's other drawings leave buffers, programs, arrays,
    // textures and tests of their own set.
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (GLuint attribute = 0; attribute < 4; ++attribute)
        glDisableVertexAttribArray(attribute);
    for (const GLenum array : {GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY})
        glDisableClientState(array);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (const GLenum test : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_ALPHA_TEST, GL_CULL_FACE, GL_LIGHTING})
        glDisable(test);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    if (AttachStencil())
    {
        glViewport(0, 0, mTexture.getWidth(), mTexture.getHeight());
        const juce::Rectangle<int> area = inPixels.getBounds();
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.getX(), mTexture.getHeight() - area.getBottom(), area.getWidth(), area.getHeight());
        glEnable(GL_BLEND);
        // The texture is premultiplied: colours blend by their alpha, coverage adds up.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        mOwner.RenderOpenGLIntoTexture(float(mOwner.getWidth()), float(mOwner.getHeight()));
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    else
    {
        // No stencil for this frame buffer: from the next painting on, all of it in software.
        mLayerUnavailable = true;
        invalidateAll();
        juce::Component::SafePointer<juce::Component> owner(&mOwner);
        juce::MessageManager::callAsync([owner] {
            if (owner != nullptr)
                owner->repaint();
        });
    }
    glPopClientAttrib();
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    juce::Graphics g(mTexture);
    g.reduceClipRegion(inPixels);
    g.addTransform(juce::AffineTransform::scale(inScale));
    mOwner.PaintOverOpenGL(g);
}

juce::Rectangle<int> OpenGLRenderedSmartComponent::CachedTexture::GetTextureSize() const
{
    return mTexture.isValid() ? mTexture.getBounds() : juce::Rectangle<int>();
}

juce::RectangleList<int> OpenGLRenderedSmartComponent::CachedTexture::GetDirtyRegion() const
{
    const std::lock_guard<std::mutex> lock(mDirtyLock);
    return mDirty;
}

bool OpenGLRenderedSmartComponent::CachedTexture::Update(float inScale)
{
    const int width = int(float(mOwner.getWidth()) * inScale);
    const int height = int(float(mOwner.getHeight()) * inScale);
    if (!mTexture.isValid() || mTexture.getWidth() != width || mTexture.getHeight() != height)
    {
        mTexture = juce::Image();
        if (width <= 0 || height <= 0)
            return false;   // tried again at the next pass
        mTexture = juce::Image(juce::OpenGLImageType().create(juce::Image::ARGB, width, height, true));
        if (!mTexture.isValid())
            return false;
        mTextureScale = inScale;
        invalidateAll();
    }

    // An OpenGL layer is drawn over the whole component: so is everything under it.
    if (mOwner.HasOpenGLLayer() && !mLayerUnavailable && !GetDirtyRegion().isEmpty())
        invalidateAll();
    juce::RectangleList<int> dirty;
    {
        const std::lock_guard<std::mutex> lock(mDirtyLock);
        dirty = mDirty;
    }
    if (dirty.isEmpty())
        return true;
    // The component is painted only while the message thread is held (the toolkit's frames for
    // component repaints); a frame of another kind asks for such a frame.
    if (!HoldsMessageManager())
    {
        juce::Component::SafePointer<juce::Component> owner(&mOwner);
        juce::MessageManager::callAsync([owner] {
            if (owner != nullptr)
                owner->repaint();
        });
        return true;
    }
    {
        const std::lock_guard<std::mutex> lock(mDirtyLock);
        mDirty.clear();
    }
    juce::RectangleList<int> pixels;
    for (const auto& area : dirty)
        pixels.add(ToPixels(area, inScale).getIntersection(mTexture.getBounds()));
    for (const auto& area : pixels)
        mTexture.clear(area);
    const bool layered = mOwner.HasOpenGLLayer() && !mLayerUnavailable;
    mOwner.mPaintingTexture = layered;
    {
        juce::Graphics g(mTexture);
        g.reduceClipRegion(pixels);
        g.addTransform(juce::AffineTransform::scale(inScale));
        mOwner.paintEntireComponent(g, false);
    }
    mOwner.mPaintingTexture = false;
    if (layered)
        DrawOpenGLLayer(pixels, inScale);
    ++mOwner.mTextureUpdates;
    return true;
}

// ---- the component -------------------------------------------------------------------------------

OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent(const std::string& inName) : SmartComponent(inName)
{
    SetOpenGLRendered(true);
}

OpenGLRenderedSmartComponent::~OpenGLRenderedSmartComponent()
{
    // The toolkit deletes its cached image in its own destructor, once this one has run, and the
    // texture's destructor writes to this component: the texture goes while the component is whole.
    if (mCachedTexture != nullptr)
        setCachedComponentImage(nullptr);
}

void OpenGLRenderedSmartComponent::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    if (CachedTexture* texture = mCachedTexture)
        texture->invalidateAll();
}

void OpenGLRenderedSmartComponent::InstallTexture()
{
    auto* texture = new CachedTexture(*this);
    setCachedComponentImage(texture);   // deletes a previous one
    mCachedTexture = texture;
    repaint();
}

void OpenGLRenderedSmartComponent::RemoveTexture()
{
    mCachedTexture = nullptr;
    setCachedComponentImage(nullptr);
    repaint();
}

void OpenGLRenderedSmartComponent::OpenGLContextCreated()
{
    SmartComponent::OpenGLContextCreated();
    // The toolkit's cached image changes on the message thread only.
    if (OnMessageThread())
    {
        InstallTexture();
        return;
    }
    juce::Component::SafePointer<OpenGLRenderedSmartComponent> self(this);
    juce::MessageManager::callAsync([self] {
        // The context may have closed again meanwhile.
        if (self != nullptr && self->GetDrawableContext() != nullptr &&
            self->GetDrawableContext()->mOpenGLContext != nullptr)
            self->InstallTexture();
    });
}

void OpenGLRenderedSmartComponent::OpenGLContextClosing()
{
    if (CachedTexture* texture = mCachedTexture)
        texture->releaseResources();
    if (OnMessageThread())
        RemoveTexture();
    else
    {
        juce::Component::SafePointer<OpenGLRenderedSmartComponent> self(this);
        juce::MessageManager::callAsync([self] {
            if (self != nullptr)
                self->RemoveTexture();
        });
    }
    SmartComponent::OpenGLContextClosing();
}

void OpenGLRenderedSmartComponent::RenderOpenGLWithinParentContext()
{
    CachedTexture* texture = mCachedTexture;
    CorvaneContext* context = GetDrawableContext();
    if (texture == nullptr || context == nullptr)
        return;
    const auto hook = [](auto&& inDraw) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        inDraw();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
    };
    hook([this] { RenderOpenGLBeforeTexture(); });
    if (juce::OpenGLContext::getCurrentContext() != nullptr)
    {
        // The toolkit's painting binds frame buffers and programs of its own: the pass gets its
        // target, viewport, scissor and program back.
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_SCISSOR_BIT | GL_VIEWPORT_BIT);
        glDisable(GL_SCISSOR_TEST);
        texture->Update(context->mRenderScale);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glPopAttrib();
        glUseProgram(0);
        context->mCurrentProgramName = CorvaneContext::kDefaultProgram;
        context->SetComponentViewport();
    }
    hook([this] { RenderOpenGLAfterTexture(); });
}

} // namespace Corvane::JuceCorvaneLib
