#pragma once
// Visual effects painted with a component: drop shadows around its outline and inner shadows
// inside it, on one of three layers (0 before the content, 1 after the content and before the
// children, 2 after the children), optionally rendered once into a cached image that is dropped
// when the component moves or changes size. The outline comes from the component's drawable,
// the pixels from the shadow rasterisers.
// Threads: the message thread (painting and building).

#include "jucecorvanelib/src/graphics/ShadowEffect.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib {

class ADrawable;
struct DrawableShape;

class IComponentFX : public juce::ComponentListener
{
public:
    // The effect listens to the component from now to its destruction. The drawable gives the
    // outline and the look scale: a smart component passes itself for both.
    IComponentFX(juce::Component& inComponent, const ADrawable& inDrawable, int32_t inLayer);
    ~IComponentFX() override;
    IComponentFX(const IComponentFX&) = delete;
    IComponentFX& operator=(const IComponentFX&) = delete;

    void componentMovedOrResized(juce::Component& inComponent, bool inWasMoved, bool inWasResized) override;
    // The area the effect paints on, in the parent's coordinates.
    virtual juce::Rectangle<int> GetBounds() const = 0;
    virtual std::string GetTypeName() const = 0;
    virtual void Draw(juce::Graphics& g) = 0;
    // Copies the parameters into an effect of the same class and returns it; another class is
    // logged and gives null.
    virtual IComponentFX* CopyToImpl(IComponentFX& ioTarget) const = 0;

    // Paints the effect for the component's paint steps; the area is the component's painting
    // area relative to its own origin.
    void Render(juce::Graphics& g, juce::Rectangle<int> inArea);
    void ReleaseCache() { mCachedImage = {}; }
    void SetUseCache(bool inUseCache);
    // Switching an effect on again drops its cached image.
    void SetOn(bool inOn);

    juce::Component& GetComponent() const { return mComponent; }
    const ADrawable& GetDrawable() const { return mDrawable; }
    bool HasCachedImage() const { return mCachedImage.isValid(); }

    int32_t mLayer;
    bool mOn = true;
    bool mUseCache = true;

protected:
    // The component's look scale.
    float GetScale() const;
    // One shadow of the outline: gradient fills for rectangles and ellipses when allowed, the
    // blurred mask of the outline's path otherwise.
    void DrawShadow(juce::Graphics& g, const DrawableShape& inShape, const ShadowEffect& inShadow,
                    bool inAllowApproximation) const;

    juce::Component& mComponent;
    const ADrawable& mDrawable;
    juce::Image mCachedImage;
};

class ComponentDropShadow : public IComponentFX
{
public:
    static constexpr const char* kTypeName = "drop-shadow";
    ComponentDropShadow(juce::Component& inComponent, const ADrawable& inDrawable)
        : IComponentFX(inComponent, inDrawable, 0)
    {
    }
    // The component's bounds grown by the scaled radius and moved by the scaled offset.
    juce::Rectangle<int> GetBounds() const override;
    std::string GetTypeName() const override { return kTypeName; }
    void Draw(juce::Graphics& g) override;
    IComponentFX* CopyToImpl(IComponentFX& ioTarget) const override;

    DropShadowEffect mShadow;
    bool mAllowApproximation = true;
};

class ComponentInnerShadow : public IComponentFX
{
public:
    static constexpr const char* kTypeName = "inner-shadow";
    ComponentInnerShadow(juce::Component& inComponent, const ADrawable& inDrawable)
        : IComponentFX(inComponent, inDrawable, 1)
    {
    }
    juce::Rectangle<int> GetBounds() const override { return mComponent.getBounds(); }
    std::string GetTypeName() const override { return kTypeName; }
    void Draw(juce::Graphics& g) override;
    IComponentFX* CopyToImpl(IComponentFX& ioTarget) const override;

    InnerShadowEffect mShadow;
    bool mAllowApproximation = true;
};

// An inner shadow of the outline followed by a drop shadow of the inner outline: a groove.
class ComponentDualInnerShadow : public IComponentFX
{
public:
    static constexpr const char* kTypeName = "dual-inner-shadow";
    ComponentDualInnerShadow(juce::Component& inComponent, const ADrawable& inDrawable)
        : IComponentFX(inComponent, inDrawable, 1)
    {
    }
    juce::Rectangle<int> GetBounds() const override { return mComponent.getBounds(); }
    std::string GetTypeName() const override { return kTypeName; }
    void Draw(juce::Graphics& g) override;
    IComponentFX* CopyToImpl(IComponentFX& ioTarget) const override;

    DropShadowEffect mDropShadow;
    InnerShadowEffect mInnerShadow;
    bool mAllowApproximation = true;
};

} // namespace Corvane::JuceCorvaneLib
