#pragma once
// OpenGLRenderedSmartComponent: a smart component whose software-painted look (its own painting
// and its children's) is kept in an OpenGL texture while its view renders with OpenGL. Repaints
// of the component or of a child only mark areas dirty; the view's OpenGL pass paints those
// areas again into the texture, and wherever the view's component layer is drawn again over the
// component (a sibling or a pop-up above it changed) the texture is drawn there as it is, so an
// unchanged component costs no software painting. The texture is drawn in the component layer,
// in the component's place among its siblings, so that what lies above it still covers it and it
// covers what lies below. Without an OpenGL context (or before one is made) there is no texture
// and the toolkit paints the component like any other.
//
// Subclasses paint as usual and may draw with OpenGL before the texture is brought up to date
// (RenderOpenGLBeforeTexture) and after (RenderOpenGLAfterTexture), in the view's OpenGL pass. A
// subclass that overrides UpdateLayout calls this one's or repaints its whole area.
//
// A subclass with an OpenGL layer (HasOpenGLLayer) has part of its look drawn with OpenGL into the
// texture itself, between two software layers: whenever the texture is painted, the whole
// component is painted (IsPaintingTexture is true meanwhile: the painting leaves out what the
// OpenGL layer draws), then RenderOpenGLIntoTexture draws into the texture (which has a stencil
// buffer), then PaintOverOpenGL paints over it. A picture without the texture paints everything
// in software.
//
// Threads: painting, layout and repaint requests on the message thread; the render pass and the
// hooks on the view's render thread. The texture is painted only while the render thread holds the
// message manager's lock (the frames the toolkit runs for component repaints), so component
// painting never runs beside the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Corvane::JuceCorvaneLib
{

class OpenGLRenderedSmartComponent : public DeclarativeUI::SmartComponent
{
public:
    // The texture: the toolkit's cached image of the component. In the view's component layer
    // (render thread) it draws the texture; in a software picture taken on the message thread it
    // paints the component as usual.
    class CachedTexture : public juce::CachedComponentImage
    {
    public:
        explicit CachedTexture(OpenGLRenderedSmartComponent& inOwner) : mOwner(inOwner) {}
        ~CachedTexture() override;

        void paint(juce::Graphics& g) override;
        bool invalidateAll() override;
        bool invalidate(const juce::Rectangle<int>& inArea) override;
        // Gives up the texture when an OpenGL context is current on the calling thread.
        void releaseResources() override;

        // The render pass's part (a context current): makes the texture for the size and scale and
        // paints the dirty area into it. False while there is no texture to draw.
        bool Update(float inScale);
        juce::Rectangle<int> GetTextureSize() const;
        juce::RectangleList<int> GetDirtyRegion() const;

    private:
        OpenGLRenderedSmartComponent& mOwner;
        mutable std::mutex mDirtyLock;
        juce::RectangleList<int> mDirty;
        // An image of the toolkit's OpenGL type (a frame buffer), device pixels, premultiplied;
        // made, painted and drawn on the render thread only.
        juce::Image mTexture;
        float mTextureScale = 1.0f;
        // The stencil buffer of an OpenGL layer, attached to the texture's frame buffer.
        GLuint mStencil = 0;
        juce::Rectangle<int> mStencilSize;
        bool mLayerUnavailable = false;
        void DrawOpenGLLayer(const juce::RectangleList<int>& inPixels, float inScale);
        bool AttachStencil();
        void ReleaseStencil();
    };

    explicit OpenGLRenderedSmartComponent(const std::string& inName);
    ~OpenGLRenderedSmartComponent() override;

    void RenderOpenGLWithinParentContext() override;
    // Installs a new texture (on the message thread, where the toolkit's cached image may change).
    void OpenGLContextCreated() override;
    // Gives up the texture's GL objects (the context is current) and removes the texture.
    void OpenGLContextClosing() override;
    // This component's look is toolkit painting: pictures of the view take it from the software
    // painting, not from the OpenGL layer.
    void RegisterInContext() override {}
    bool NeedsOpenGLRendering() const override { return false; }
    void UpdateLayout() override;

    // Drawn with OpenGL in the view's OpenGL pass, before and after the texture is brought up to
    // date (render thread).
    virtual void RenderOpenGLBeforeTexture() {}
    virtual void RenderOpenGLAfterTexture() {}

    // The OpenGL layer (see above). RenderOpenGLIntoTexture draws on the texture's frame buffer
    // with its viewport and an identity projection; inWidth and inHeight are the component's size.
    virtual bool HasOpenGLLayer() const { return false; }
    virtual void RenderOpenGLIntoTexture(float inWidth, float inHeight) { (void)inWidth, (void)inHeight; }
    virtual void PaintOverOpenGL(juce::Graphics& g) { (void)g; }
    bool IsPaintingTexture() const { return mPaintingTexture; }

    CachedTexture* GetCachedTexture() const { return mCachedTexture; }
    // Render passes that painted into the texture since construction.
    int64_t GetTextureUpdateCount() const { return mTextureUpdates; }

private:
    void InstallTexture();
    void RemoveTexture();

    std::atomic<CachedTexture*> mCachedTexture{nullptr};
    std::atomic<int64_t> mTextureUpdates{0};
    std::atomic<bool> mPaintingTexture{false};   // render thread, with the message thread held
};

} // namespace Corvane::JuceCorvaneLib
