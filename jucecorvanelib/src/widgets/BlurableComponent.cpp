/*
 * Freezes a component into a picture and shows that picture blurred in place of the live content.
 * StartBlur raises the capture request and RefreshCachedImages serves it through Capture; SetBlur
 * then picks the direction and strength. With an OpenGL context the blur is drawn by
 * RenderOpenGLWithinParentContext and PaintContent leaves its layer empty; without one
 * PaintContent blurs a copy in software and caches it. The message thread and the render thread
 * share the picture under mLock and the mode, size and flags as atomics.
 */
#include "jucecorvanelib/src/widgets/BlurableComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/graphics/OpenGLGraphicalUtility.h"
#include "jucecorvanelib/src/graphics/SoftwareBlur.h"

#include <string_view>

namespace Corvane::JuceCorvaneLib
{

using namespace juce::gl;

namespace
{
constexpr float kBloom = 1.0f;
// The shaders' and the software kernel's sigma for an extent in pixels.
constexpr float kExtentPerSigma = 3.0f;

// The extents of the x and the y pass for a mode and a strength (0: no pass).
std::pair<float, float> Extents(BlurableComponent::BlurMode inMode, float inSize)
{
    // For a strength of 8, kHorizontal gives {9, 0}, kVertical {0, 9} and kBoth {5, 9}; the
    // software path divides these by kExtentPerSigma, so 9 becomes a sigma of 3.
    switch (inMode)
    {
    case BlurableComponent::kHorizontal: return {inSize + 1.0f, 0.0f};
    case BlurableComponent::kVertical: return {0.0f, inSize + 1.0f};
    case BlurableComponent::kBoth: return {0.5f * inSize + 1.0f, inSize + 1.0f};
    default: return {0.0f, 0.0f};
    }
}
} // namespace

BlurableComponent::BlurableComponent(const std::string& inName) : SmartComponent(inName)
{
    SetOpenGLRendered(true);
}

BlurableComponent::~BlurableComponent() = default;

void BlurableComponent::StartBlur()
{
    // A second start would save the already disabled click flags as the ones to restore, and the
    // component would stay deaf to the mouse after StopBlur.
    if (mBlurMode != kNone || mCaptureRequested)
        return;
    mTextureLoaded = false;
    bool childClicks = true;
    getInterceptsMouseClicks(mSavedClicks, childClicks);
    mSavedChildClicks = childClicks;
    setInterceptsMouseClicks(false, false);
    // Must be set before RefreshCachedImages, which captures only while the request stands.
    mCaptureRequested = true;
    // The view paints without a pass over its frozen pictures: the capture is made now.
    RefreshCachedImages();
}

void BlurableComponent::SetBlur(BlurMode inMode, float inSize)
{
    // The size is stored before the mode because the render thread reads them in the opposite
    // order: once it sees the new mode it also sees the new size.
    mBlurSize = inSize;
    mBlurMode = inMode;
    repaint();
    TriggerOpenGLRepaint();
}

void BlurableComponent::StopBlur()
{
    // These are the flags StartBlur saved, so a stop belongs after a start; ClearMotionBlur checks
    // for that.
    setInterceptsMouseClicks(mSavedClicks, mSavedChildClicks);
    for (const NamedChild& entry : GetNamedChildren())
        entry.child->juce::Component::setVisible(true);
    mBlurMode = kNone;
    mCaptureRequested = false;
    repaint();
    TriggerOpenGLRepaint();
}

void BlurableComponent::SetMotionBlur(BlurMode inMode, float inSize)
{
    // StartBlur leaves the mode at kNone, so on the first call a real mode differs from it and
    // SetBlur below runs.
    if (!IsBlurActive())
        StartBlur();
    if (inMode != mBlurMode || inSize != mBlurSize)
        SetBlur(inMode, inSize);
}

void BlurableComponent::ClearMotionBlur()
{
    if (IsBlurActive())
        StopBlur();
}

void BlurableComponent::Capture()
{
    // The capture shows the component as it paints itself, with its children.
    const BlurMode mode = mBlurMode.exchange(kNone);
    // Both the mode and the request must be off before rendering, otherwise PaintContent would
    // leave out the component's own content or draw the old capture into the new one.
    mCaptureRequested = false;
    juce::Image captured = RenderToCachedImage();
    mBlurMode = mode;
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mCaptured = captured;
    }
    // No strength of 0 or more equals -1, so the next software paint blurs the new capture instead
    // of reusing the cached copy.
    mSoftwareSize = -1.0f;
    // The children are hidden after the rendering, since hidden ones would be missing from the
    // picture; they would otherwise show sharp over the blur.
    for (const NamedChild& entry : GetNamedChildren())
        entry.child->juce::Component::setVisible(false);
}

void BlurableComponent::RefreshCachedImages()
{
    if (mCaptureRequested)
        Capture();
    SmartComponent::RefreshCachedImages();
}

bool BlurableComponent::NeedsOpenGLRendering() const
{
    // Without named children the component's own flag decides; with them, one child that needs
    // OpenGL is enough and the own flag does not count.
    if (GetNamedChildren().empty())
        return IsOpenGLRendered();
    for (const NamedChild& entry : GetNamedChildren())
        if (entry.child->NeedsOpenGLRendering())
            return true;
    return false;
}

bool BlurableComponent::HasOpenGLContext() const
{
    // The context may belong to an ancestor's drawable context, so the whole parent chain is
    // searched, starting with this component.
    for (const juce::Component* c = this; c != nullptr; c = c->getParentComponent())
        if (const auto* smart = dynamic_cast<const SmartComponent*>(c);
            smart != nullptr && smart->GetDrawableContext() != nullptr &&
            smart->GetDrawableContext()->mOpenGLContext != nullptr)
            return true;
    return false;
}

void BlurableComponent::PaintContent(juce::Graphics& g)
{
    if (mBlurMode == kNone && !mCaptureRequested)
    {
        SmartComponent::PaintContent(g);
        return;
    }
    // Under OpenGL the view's pass draws the blurred capture beneath this layer.
    if (mBlurMode == kNone || HasOpenGLContext())
        return;
    juce::Image captured;
    {
        const std::lock_guard<std::mutex> lock(mLock);
        captured = mCaptured;
    }
    if (!captured.isValid() || getWidth() <= 0)
        return;
    // The cached copy is valid for one mode and one strength; repaints with both unchanged skip
    // the costly blur.
    if (mSoftwareMode != mBlurMode || mSoftwareSize != mBlurSize)
    {
        // The capture may be larger than the component: 200 pixels for a width of 100 gives a
        // scale of 2, and an extent of 9 then needs a sigma of 9 * 2 / 3 = 6.
        const float scale = float(captured.getWidth()) / float(getWidth());
        const auto [x, y] = Extents(mBlurMode, mBlurSize);
        // A juce::Image shares its pixels when copied, so a real copy is needed to keep the blur
        // out of mCaptured, which the render thread may still upload.
        mSoftwareBlurred = captured.createCopy();
        SoftwareGaussianBlur(mSoftwareBlurred, x * scale / kExtentPerSigma, y * scale / kExtentPerSigma, kBloom);
        mSoftwareMode = mBlurMode;
        mSoftwareSize = mBlurSize;
    }
    g.drawImage(mSoftwareBlurred, getLocalBounds().toFloat());
}

void BlurableComponent::DrawPass(const char* inProgram, const char* inSizeName, float inSize, float inBlurSize,
                                 GLuint inTexture, std::vector<Pass>& ioPasses)
{
    // Selects the program, sets its uniforms and records the pass; with a texture of 0 it stops
    // there and the caller draws with the program left active.
    CorvaneContext* context = GetDrawableContext();
    CorvaneContext::UseShaderProgram(context, inProgram);
    // A program the context cannot give: the pass draws without its uniforms.
    if (juce::OpenGLShaderProgram* program = context != nullptr ? context->GetCurrentProgram() : nullptr)
    {
        const GLuint id = program->getProgramID();
        glUniform1f(glGetUniformLocation(id, inSizeName), inSize);
        glUniform1i(glGetUniformLocation(id, "texture0"), 0);
        glUniform1f(glGetUniformLocation(id, "blurSize"), inBlurSize);
        glUniform1f(glGetUniformLocation(id, "bloom"), kBloom);
    }
    ioPasses.push_back({inProgram, inSize, inBlurSize});
    if (inTexture != 0)
    {
        glActiveTexture(GL_TEXTURE0);
        // The x pass gives premultiplied colour, the y pass straight colour.
        glEnable(GL_BLEND);
        glBlendFunc(std::string_view(inProgram) == "common/BlurY" ? GL_SRC_ALPHA : GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        OpenGLGraphicalUtility::DrawTexture(inTexture, float(getWidth()), float(getHeight()), false, false);
        glPopMatrix();
    }
}

void BlurableComponent::RenderOpenGLWithinParentContext()
{
    const BlurMode mode = mBlurMode;
    if (mCaptureRequested || mode == kNone || !HasOpenGLContext())
        return;
    CorvaneContext* context = GetDrawableContext();
    juce::Image captured;
    {
        const std::lock_guard<std::mutex> lock(mLock);
        captured = mCaptured;
    }
    if (!captured.isValid())
        return;
    // The picture is uploaded once for each capture: StartBlur clears the flag for a new picture,
    // and a closing context clears it because its texture is gone.
    if (!mTextureLoaded)
    {
        mSourceTexture.loadImage(captured);
        mTextureLoaded = true;
    }
    // The kernel steps one texel of the capture, which is at the display's scale.
    const float w = float(mSourceTexture.getWidth());
    const float h = float(mSourceTexture.getHeight());
    // Read once, so that both passes of a frame use the same strength even if the message thread
    // changes it meanwhile.
    const float b = mBlurSize;
    std::vector<Pass> passes;
    if (mode == kHorizontal)
        DrawPass("common/BlurX", "width", w, b + 1.0f, mSourceTexture.getTextureID(), passes);
    else if (mode == kVertical)
        DrawPass("common/BlurY", "height", h, b + 1.0f, mSourceTexture.getTextureID(), passes);
    else
    {
        // Along x into the intermediate texture, then along y into the view.
        glActiveTexture(GL_TEXTURE0);
        // The names are made on first use, when a context is current, and reused until
        // OpenGLContextClosing deletes them.
        if (!mIntermediateSet)
        {
            glGenTextures(1, &mIntermediateTexture);
            glGenFramebuffers(1, &mFramebuffer);
            mIntermediateSet = true;
        }
        DrawPass("common/BlurX", "width", w, 0.5f * b + 1.0f, 0, passes);
        // The view's clipping would cut the intermediate picture, and blending would mix in what
        // the texture held before; the viewport covers the capture's size, not the component's.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, int(w), int(h));
        glDisable(GL_BLEND);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glMatrixMode(GL_PROJECTION);
        OpenGLGraphicalUtility::CopyTextureThroughFramebuffer(mSourceTexture.getTextureID(), mIntermediateTexture,
                                                              mFramebuffer, int(w), int(h), false, true);
        // The copy used a viewport of the capture's size, so the component's own must be back
        // before the y pass draws into the view.
        if (context != nullptr)
            context->SetComponentViewport();
        DrawPass("common/BlurY", "height", h, b + 1.0f, mIntermediateTexture, passes);
    }
    // What is drawn after this component must not run through a blur shader.
    CorvaneContext::UseShaderProgram(context, CorvaneContext::kDefaultProgram);
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mLastPasses = std::move(passes);
    }
    ++mBlurredFrames;
}

std::vector<BlurableComponent::Pass> BlurableComponent::GetLastPasses() const
{
    const std::lock_guard<std::mutex> lock(mLock);
    return mLastPasses;
}

void BlurableComponent::OpenGLContextClosing()
{
    // The OpenGL objects have to go while their context still exists. mCaptured stays, so a new
    // context can upload it again and the blur goes on.
    mSourceTexture.release();
    mTextureLoaded = false;
    if (mIntermediateSet)
    {
        glDeleteTextures(1, &mIntermediateTexture);
        glDeleteFramebuffers(1, &mFramebuffer);
        mIntermediateTexture = mFramebuffer = 0;
        mIntermediateSet = false;
    }
    SmartComponent::OpenGLContextClosing();
}

} // namespace Corvane::JuceCorvaneLib
