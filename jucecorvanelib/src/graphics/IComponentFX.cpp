/*
 * Paints shadow effects through one shared path. Render checks the on switch, then either calls
 * the subclass's Draw directly or runs it once into an image and copies that image until something
 * releases it. Each Draw picks an outline from the drawable and hands it to DrawShadow, which
 * scales the settings and chooses a rasteriser. The cached image is the state shared between
 * painting, the switches and the component listener, and a move or resize of the component drops
 * it while caching is on.
 */
#include "jucecorvanelib/src/graphics/IComponentFX.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/graphics/ADrawable.h"
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib {

namespace {

// A path can hold only start points and close marks and so enclose nothing; one line or curve is
// enough to count as an outline.
bool HasSegment(const juce::Path& inPath)
{
    for (juce::Path::Iterator i(inPath); i.next();)
        if (i.elementType == juce::Path::Iterator::lineTo || i.elementType == juce::Path::Iterator::quadraticTo ||
            i.elementType == juce::Path::Iterator::cubicTo)
            return true;
    return false;
}

// The target as the source's class, or the mismatch logged and null.
template <class T>
T* TargetOfClass(IComponentFX& ioTarget, int inLine, const char* inClassName)
{
    auto* target = dynamic_cast<T*>(&ioTarget);
    if (target == nullptr)
        CLOG("gui", CLog::kError, "IComponentFX", ":", inLine, " [", "CopyToImpl", "] ", "Trying to copy an ",
             inClassName, " into a component FX that is not a ", inClassName, ".");
    return target;
}

} // namespace

IComponentFX::IComponentFX(juce::Component& inComponent, const ADrawable& inDrawable, int32_t inLayer)
    : mLayer(inLayer), mComponent(inComponent), mDrawable(inDrawable)
{
    mComponent.addComponentListener(this);
}

IComponentFX::~IComponentFX()
{
    // Called through the stored reference, so the component must still exist when the effect is
    // destroyed.
    mComponent.removeComponentListener(this);
}

void IComponentFX::componentMovedOrResized(juce::Component&, bool inWasMoved, bool inWasResized)
{
    if ((inWasMoved || inWasResized) && mUseCache)
        ReleaseCache();
}

void IComponentFX::SetUseCache(bool inUseCache)
{
    mUseCache = inUseCache;
    // Released in both directions: turning caching off frees the image, and turning it on makes
    // the next Render draw afresh.
    ReleaseCache();
}

void IComponentFX::SetOn(bool inOn)
{
    // Only the change from off to on drops the image; repeated calls with true keep it.
    if (inOn && !mOn)
        ReleaseCache();
    mOn = inOn;
}

float IComponentFX::GetScale() const
{
    return mDrawable.GetScale();
}

void IComponentFX::Render(juce::Graphics& g, juce::Rectangle<int> inArea)
{
    if (!mOn)
        return;
    if (!mUseCache)
    {
        Draw(g);
        return;
    }
    // Validity is the only test. A changed shadow setting or a different area size does not renew
    // the image, so whoever changes one has to call ReleaseCache.
    if (!mCachedImage.isValid())
    {
        // Starts fully transparent so that only the shadow covers what lies below; an image needs
        // at least one pixel each way, hence the minimum of 1 for an empty area.
        juce::Image image(juce::Image::ARGB, std::max(1, inArea.getWidth()), std::max(1, inArea.getHeight()), true);
        {
            juce::Graphics cached(image);
            // Moves the area's top left corner to pixel (0, 0): an area starting at (-8, -8)
            // shifts the drawing by (8, 8), and drawImageAt below undoes the shift.
            cached.setOrigin(-inArea.getX(), -inArea.getY());
            Draw(cached);
        }
        mCachedImage = image;
    }
    if (!g.getClipBounds().isEmpty())
        g.drawImageAt(mCachedImage, inArea.getX(), inArea.getY());
}

void IComponentFX::DrawShadow(juce::Graphics& g, const DrawableShape& inShape, const ShadowEffect& inShadow,
                              bool inAllowApproximation) const
{
    const float scale = GetScale();
    // Truncated to whole pixels: radius 5 at scale 0.75 gives 3.75 and so 3, while anything below
    // 1 becomes 0 and paints nothing.
    const int radius = int(inShadow.mRadius * scale);
    if (!inShadow.mEnabled || inShadow.mColour.getAlpha() == 0 || radius <= 0)
        return;
    const juce::DropShadow shadow(inShadow.mColour, radius,
                                  {int(float(inShadow.mOffset.x) * scale), int(float(inShadow.mOffset.y) * scale)});
    const bool hasArea = inShape.area.getWidth() > 0.0f && inShape.area.getHeight() > 0.0f;
    if (inAllowApproximation && inShape.type == DrawableShapeType::Rectangle)
    {
        if (hasArea)
            DrawShadowForRectangle(shadow, g, inShape.area, inShadow.mInner);
        // Returns even when the area has no size, so an empty rectangle does not go on to the path
        // rasteriser.
        return;
    }
    if (inAllowApproximation && inShape.type == DrawableShapeType::Ellipse)
    {
        if (hasArea)
            DrawShadowForEllipse(shadow, g, inShape.area, inShadow.mInner);
        return;
    }
    const juce::Path path = inShape.ToPath();
    if (HasSegment(path))
        DrawShadowForPath(shadow, g, path, inShadow.mInner);
}

juce::Rectangle<int> ComponentDropShadow::GetBounds() const
{
    const float scale = GetScale();
    // Rounded where DrawShadow truncates, so the bounds never grow by less than the painted
    // radius: 3.75 grows them by 4 for a radius of 3. At scale 1, a component at (10, 10) sized
    // 100 x 50 with radius 4 and offset (0, 2) gives (6, 8) sized 108 x 58.
    const int grow = int(std::lround(mShadow.mRadius * scale));
    const auto bounds = mComponent.getBounds();
    return {bounds.getX() + int(float(mShadow.mOffset.x) * scale) - grow,
            bounds.getY() + int(float(mShadow.mOffset.y) * scale) - grow, std::max(0, bounds.getWidth() + 2 * grow),
            std::max(0, bounds.getHeight() + 2 * grow)};
}

void ComponentDropShadow::Draw(juce::Graphics& g)
{
    DrawShadow(g, mDrawable.ComputeShape(std::nullopt), mShadow, mAllowApproximation);
}

IComponentFX* ComponentDropShadow::CopyToImpl(IComponentFX& ioTarget) const
{
    auto* target = TargetOfClass<ComponentDropShadow>(ioTarget, 143, "ComponentDropShadow");
    if (target == nullptr)
        return nullptr;
    // Only the shadow settings are copied; the target keeps its layer, its switches and its cached
    // image.
    auto& copy = *target;
    copy.mShadow = mShadow;
    copy.mAllowApproximation = mAllowApproximation;
    return target;
}

void ComponentInnerShadow::Draw(juce::Graphics& g)
{
    DrawShadow(g, mDrawable.GetInnerShape(), mShadow, mAllowApproximation);
}

IComponentFX* ComponentInnerShadow::CopyToImpl(IComponentFX& ioTarget) const
{
    auto* target = TargetOfClass<ComponentInnerShadow>(ioTarget, 195, "ComponentInnerShadow");
    if (target == nullptr)
        return nullptr;
    auto& copy = *target;
    copy.mShadow = mShadow;
    copy.mAllowApproximation = mAllowApproximation;
    return target;
}

void ComponentDualInnerShadow::Draw(juce::Graphics& g)
{
    // The order matters where the two overlap: the drop shadow of the inner outline is painted
    // over the inner shadow of the full outline.
    DrawShadow(g, mDrawable.ComputeShape(std::nullopt), mInnerShadow, mAllowApproximation);
    DrawShadow(g, mDrawable.GetInnerShape(), mDropShadow, mAllowApproximation);
}

IComponentFX* ComponentDualInnerShadow::CopyToImpl(IComponentFX& ioTarget) const
{
    auto* target = TargetOfClass<ComponentDualInnerShadow>(ioTarget, 263, "ComponentDualInnerShadow");
    if (target == nullptr)
        return nullptr;
    auto& copy = *target;
    copy.mDropShadow = mDropShadow;
    copy.mInnerShadow = mInnerShadow;
    copy.mAllowApproximation = mAllowApproximation;
    return target;
}

} // namespace Corvane::JuceCorvaneLib
