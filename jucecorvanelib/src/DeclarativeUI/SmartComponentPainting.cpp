// How a smart component paints itself with the toolkit's software graphics: the drawable of its
// state, its background image (SVG icons tinted with the text colour), noise, border, text, extra
// drawables and foreground, its effects on their three layers, the excluded region, the disabled
// and highlight overlays, and the frozen state that paints a cached picture instead.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"

#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/IOpenGLBackground.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
// Clips the region out of the graphics for the lifetime of the object (none when inactive).
class ExcludedRegion
{
public:
    ExcludedRegion(juce::Graphics& g, const float (&inRegion)[4], int inWidth, int inHeight) : mGraphics(g)
    {
        if (!(inRegion[2] > 0.0f && inRegion[3] > 0.0f))
            return;
        mActive = true;
        g.saveState();
        g.excludeClipRegion({int(float(inWidth) * inRegion[0]), int(float(inHeight) * inRegion[1]),
                             int(float(inWidth) * inRegion[2]), int(float(inHeight) * inRegion[3])});
    }
    ~ExcludedRegion()
    {
        if (mActive)
            mGraphics.restoreState();
    }
    ExcludedRegion(const ExcludedRegion&) = delete;
    ExcludedRegion& operator=(const ExcludedRegion&) = delete;

private:
    juce::Graphics& mGraphics;
    bool mActive = false;
};
} // namespace

juce::Rectangle<int> SmartComponent::GetPaintedBounds() const
{
    juce::Rectangle<int> bounds = getBounds();
    if (mPaintingBounds[2] > 0.0 && mPaintingBounds[3] > 0.0)
    {
        const double w = bounds.getWidth();
        const double h = bounds.getHeight();
        bounds = juce::Rectangle<int>(bounds.getX() + int(w * mPaintingBounds[0]),
                                      bounds.getY() + int(h * mPaintingBounds[1]), int(w * mPaintingBounds[2]),
                                      int(h * mPaintingBounds[3]));
    }
    if (mComponentFX != nullptr)
    {
        juce::Rectangle<int> effects;
        for (const auto& effect : mComponentFX->GetEffects())
        {
            const juce::Rectangle<int> area = effect->GetBounds();
            if (!area.isEmpty())
                effects = effects.isEmpty() ? area : effects.getUnion(area);
        }
        if (!effects.isEmpty())
            bounds = bounds.isEmpty() ? effects : bounds.getUnion(effects);
    }
    return bounds;
}

void SmartComponent::RenderEffects(juce::Graphics& g, int32_t inLayer)
{
    if (mComponentFX == nullptr)
        return;
    const juce::Rectangle<int> area = GetPaintedBounds() - getPosition();
    for (const auto& effect : mComponentFX->GetEffects())
        if (effect->mLayer == inLayer)
            effect->Render(g, area);
}

void SmartComponent::UpdateAncestorPaintsFromCache()
{
    if (const SmartComponent* parent = FindSmartParent())
        mAncestorPaintsFromCache = parent->IsPaintedFromCachedImage();
}

std::optional<juce::Path> SmartComponent::GetChildrenClipPath()
{
    if (!mClipChildren)
        return std::nullopt;
    return mClipInsideBorders ? GetInnerShape() : GetShape();
}

void SmartComponent::ClipToAncestorOutlines(juce::Graphics& g)
{
    for (juce::Component* ancestor = getParentComponent(); ancestor != nullptr;
         ancestor = ancestor->getParentComponent())
        if (auto* smart = dynamic_cast<SmartComponent*>(ancestor))
            if (std::optional<juce::Path> outline = smart->GetChildrenClipPath())
            {
                const juce::Point<int> origin = getLocalPoint(ancestor, juce::Point<int>());
                outline->applyTransform(juce::AffineTransform::translation(float(origin.x), float(origin.y)));
                g.reduceClipRegion(*outline);
            }
}

void SmartComponent::paint(juce::Graphics& g)
{
    ClipToAncestorOutlines(g);
    const ExcludedRegion excluded(g, mExcludedRegion, getWidth(), getHeight());
    UpdateAncestorPaintsFromCache();
    if (mPaintFromCachedImage)
    {
        if (mCachedImage.isValid())
            g.drawImage(mCachedImage, 0, 0, getWidth(), getHeight(), 0, 0, mCachedImage.getWidth(),
                        mCachedImage.getHeight());
        return;
    }
    // The frozen ancestor's picture already holds this component.
    if (mAncestorPaintsFromCache)
        return;
    mCachedImage = {};
    RenderEffects(g, 0);
    PrePaint();
    PaintContent(g);
    RenderEffects(g, 1);
}

void SmartComponent::paintOverChildren(juce::Graphics& g)
{
    if (mPaintFromCachedImage)
        return;
    ClipToAncestorOutlines(g);
    {
        const ExcludedRegion excluded(g, mExcludedRegion, getWidth(), getHeight());
        if (!mAncestorPaintsFromCache)
            PaintOverlay(g);
    }
    if (!mAncestorPaintsFromCache)
        RenderEffects(g, 2);
}

void SmartComponent::PaintContent(juce::Graphics& g)
{
    const auto localBounds = getLocalBounds();
    if (mContentImage.isValid())
    {
        g.drawImage(mContentImage, 0, 0, getWidth(), getHeight(), 0, 0, mContentImage.getWidth(),
                    mContentImage.getHeight());
        return;
    }
    ADrawable& d = *GetCurrentDrawable();
    const ADrawable::Shape shape = d.ComputeShape(std::nullopt);
    d.mBackground.FillShape(g, shape);

    // Background image, inside its margins.
    const float s = GetScale();
    const juce::Rectangle<float> imageArea(2.0f * mBgImageMarginX * s, 2.0f * mBgImageMarginY * s,
                                           std::max(0.0f, float(getWidth()) - 4.0f * mBgImageMarginX * s),
                                           std::max(0.0f, float(getHeight()) - 4.0f * mBgImageMarginY * s));
    // Images follow rounded corners when asked.
    const bool clipCorners = mBgImageCorners && d.GetRoundedCornersSize() > 0.0f && d.GetRoundedCorners() != 0;
    const std::string name = GetImageAttributeText(GetCurrentBackgroundImageKey());
    if (name.size() > 3 && name.compare(name.size() - 4, 4, ".svg") == 0)
    {
        if (juce::Drawable* icon = CorvaneImageManager::GetInstance()->GetDrawable(name))
        {
            // SVG icons take the text colour where they are black.
            const juce::Colour tint = d.mText.GetColour();
            icon->replaceColour(juce::Colours::black, tint);
            icon->drawWithin(g, imageArea, juce::RectanglePlacement::centred, 1.0f);
            icon->replaceColour(tint, juce::Colours::black);
        }
    }
    else if (const juce::Image image = GetImageAttribute(GetCurrentBackgroundImageKey()); image.isValid())
    {
        const juce::Graphics::ScopedSaveState state(g);
        if (clipCorners)
            g.reduceClipRegion(shape.ToPath());
        g.drawImage(image, imageArea, juce::RectanglePlacement::stretchToFit, false);
    }

    if (mBgNoise)
        if (const juce::Image noise = GetImageAttribute("bg-noise-texture"); noise.isValid())
        {
            const juce::Graphics::ScopedSaveState state(g);
            if (clipCorners)
                g.reduceClipRegion(shape.ToPath());
            g.setTiledImageFill(noise, 0, 0, mBgNoiseAlpha);
            g.fillRect(localBounds);
        }

    d.PaintStroke(g);
    d.PaintText(g);
    for (const auto& drawable : mDrawables)
        drawable->Draw(g);
    d.mForeground.FillShape(g, shape);
}

void SmartComponent::PaintDisabledOverlay(juce::Graphics& g)
{
    if (IsDisabledHere() && mDisableColour != juce::Colour(0x00FFFFFFu))
        mDrawable.FillShape(g, mDisableColour);
}

void SmartComponent::PaintOverlay(juce::Graphics& g)
{
    if (mEditorHighlight)
    {
        const juce::Colour colour = getLookAndFeel().findColour(juce::TextEditor::highlightColourId).withAlpha(1.0f);
        mDrawable.FillShape(g, colour.withAlpha(juce::uint8(0x33)));
        mDrawable.StrokeBorder(g, colour, mDrawable.GetArea(), 1.0f);
    }
    if (!mHighlight)
        return;
    const juce::Colour red(0xFFFF0000u);
    mDrawable.FillShape(g, red.withAlpha(juce::uint8(0x33)));
    mDrawable.StrokeBorder(g, red, mDrawable.GetArea(), 3.0f);
}

bool SmartComponent::IsPaintedFromCachedImage() const
{
    return mPaintFromCachedImage || mAncestorPaintsFromCache;
}

void SmartComponent::SetFrozen(bool inFrozen)
{
    mPaintFromCachedImage = inFrozen;
    mCachedImageNeedsRefresh = true;
    if (!inFrozen)
        RepaintPaintedBounds();
}

void SmartComponent::RefreshCachedImages()
{
    if (mPaintFromCachedImage && mCachedImageNeedsRefresh)
    {
        mPaintFromCachedImage = false;
        mCachedImage = RenderToCachedImage();
        mPaintFromCachedImage = true;
        mCachedImageNeedsRefresh = false;
        return;
    }
    for (int i = 0; i < getNumChildComponents(); ++i)
        if (auto* child = dynamic_cast<SmartComponent*>(getChildComponent(i)); child != nullptr && child->isVisible())
            child->RefreshCachedImages();
}

namespace
{
// The longest a picture waits for the render thread. The toolkit renders every OpenGL context of
// the process on one thread; while another view of the process waits there for the message
// thread (to paint its components), the render thread cannot come to this view's work until the
// message thread is free again. The picture then goes without its OpenGL layer.
constexpr auto kReadBackWait = std::chrono::seconds(2);

// What the render thread hands back, shared with it: the waiting side gives up by setting
// mCancelled, after which the work touches nothing of the picture's.
struct ReadBack
{
    std::mutex mLock;
    std::condition_variable mDone;
    bool mFinished = false;
    bool mCancelled = false;
    juce::Image mLayer;
};

// Runs the drawing on the render thread, between two frames and with the context's lock against
// the view's own pass, over the area (0, 0, width, height) cleared transparent, and reads what it
// drew back (rows top first). Null when the render thread did not come to it in time.
juce::Image DrawAndReadBack(CorvaneContext& ioContext, int inWidth, int inHeight, const std::function<void()>& inDraw)
{
    auto readBack = std::make_shared<ReadBack>();
    CorvaneContext* context = &ioContext;
    const std::function<void()>* draw = &inDraw;
    ioContext.mOpenGLContext->executeOnGLThread(
        [readBack, context, draw, inWidth, inHeight](juce::OpenGLContext&) {
            // Held for the whole work: the waiting side cannot give up meanwhile, so what the
            // pointers name lives while they are used.
            const std::lock_guard<std::mutex> state(readBack->mLock);
            if (readBack->mCancelled)
                return;
            using namespace juce::gl;
            const std::lock_guard<std::mutex> lock(context->mRenderLock);
            context->mTransform = {};
            context->PushClipViewport({0, 0, inWidth, inHeight});
            context->SetComponentViewport();
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            (*draw)();
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            const juce::Rectangle<int> area = context->GetTopScissor();
            juce::Image pixels(juce::Image::ARGB, std::max(1, area.getWidth()), std::max(1, area.getHeight()), true);
            {
                const juce::Image::BitmapData data(pixels, juce::Image::BitmapData::writeOnly);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                // Rows come bottom first: the loop flips them.
                std::vector<juce::uint8> row(size_t(pixels.getWidth()) * 4);
                for (int y = 0; y < pixels.getHeight(); ++y)
                {
                    glReadPixels(area.getX(), area.getY() + y, pixels.getWidth(), 1, GL_BGRA, GL_UNSIGNED_BYTE,
                                 row.data());
                    std::memcpy(data.getLinePointer(pixels.getHeight() - 1 - y), row.data(), row.size());
                }
            }
            context->PopClipViewport();
            readBack->mLayer = pixels;
            readBack->mFinished = true;
            readBack->mDone.notify_all();
        },
        false);
    std::unique_lock<std::mutex> state(readBack->mLock);
    if (!readBack->mDone.wait_for(state, kReadBackWait, [&] { return readBack->mFinished; }))
    {
        readBack->mCancelled = true;
        CLOG("gui", CLog::kWarning, "[RenderToCachedImage] the OpenGL layer was not drawn in time: the picture goes without it");
        return {};
    }
    return readBack->mLayer;
}

// Pictures of the component read OpenGL layers back: it is the root of a view with an attached
// context in which something draws with OpenGL.
bool ReadsOpenGLBack(const SmartComponent& inComponent)
{
    const CorvaneContext* context = inComponent.GetDrawableContext();
    return context != nullptr && context->mOpenGLContext != nullptr && context->mNeedsFullViewImage &&
           context->mRoot == &inComponent && inComponent.NeedsOpenGLRendering() &&
           context->mOpenGLContext->isAttached() && inComponent.isVisible();
}
} // namespace

juce::Image SmartComponent::RenderToCachedImage()
{
    const auto* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForPoint(localPointToGlobal(juce::Point<int>()));
    if (display == nullptr)
        return {};
    // The view's OpenGL background lies under everything the toolkit paints. Its component is
    // looked up here, on the message thread, which waits while the render thread draws it.
    IOpenGLBackground* background = mDrawableContext != nullptr ? mDrawableContext->GetOpenGLBackground() : nullptr;
    if (background != nullptr && !ReadsOpenGLBack(*this))
        background = nullptr;
    juce::Image snapshot;
    if (background == nullptr)
        snapshot = createComponentSnapshot(getLocalBounds(), true, float(display->scale));
    else
    {
        // The toolkit's snapshot of an opaque component is opaque black where nothing paints; over
        // the background that is left clear.
        const float scale = float(display->scale);
        snapshot = juce::Image(juce::Image::ARGB, std::max(1, juce::roundToInt(scale * float(getWidth()))),
                               std::max(1, juce::roundToInt(scale * float(getHeight()))), true);
        juce::Graphics g(snapshot);
        g.addTransform(juce::AffineTransform::scale(float(snapshot.getWidth()) / float(std::max(1, getWidth())),
                                                    float(snapshot.getHeight()) / float(std::max(1, getHeight()))));
        paintEntireComponent(g, true);
    }
    juce::Image image(juce::Image::ARGB, snapshot.getWidth(), snapshot.getHeight(), true);
    juce::Graphics g(image);
    bool renderThreadAnswered = true;
    if (background != nullptr)
    {
        const int width = getWidth(), height = getHeight();
        const juce::Image layer = DrawAndReadBack(*mDrawableContext, width, height, [&] {
            using namespace juce::gl;
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
            background->RenderOpenGLBackground(width, height);
        });
        renderThreadAnswered = layer.isValid();
        g.drawImage(layer, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    g.drawImageAt(snapshot, 0, 0);
    // The OpenGL layer of the view: what the components draw with OpenGL, read back and laid
    // over the software picture (not waited for again when the render thread did not answer).
    if (const juce::Image layer = renderThreadAnswered ? RenderOpenGLLayer() : juce::Image(); layer.isValid())
        g.drawImage(layer, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    return image;
}

juce::Image SmartComponent::RenderOpenGLLayer()
{
    if (!ReadsOpenGLBack(*this))
        return {};
    return DrawAndReadBack(*mDrawableContext, getWidth(), getHeight(), [this] { RenderOpenGLChildren({0, 0}); });
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
