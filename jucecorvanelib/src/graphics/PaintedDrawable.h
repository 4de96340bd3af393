#pragma once
// What the fill and the stroke layers share: a plain colour, a gradient with the switch that
// selects it, and a shape of their own, each inherited from the same layer up the chain, and the
// setting of that paint on a graphics context.
// Threads: the message thread, like every drawable.

#include "jucecorvanelib/src/graphics/Gradient.h"
#include "jucecorvanelib/src/graphics/IDrawable.h"

#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib {

// D is the layer class (FilledDrawable or StrokeDrawable): its GetParent gives the same layer of
// the parent drawable.
template <class D>
class PaintedDrawable : public IDrawable
{
public:
    using IDrawable::IDrawable;

    static const Gradient& DefaultGradient()
    {
        static const Gradient kDefault;
        return kDefault;
    }
    static const DrawableShape& DefaultShape()
    {
        static const DrawableShape kDefault;
        return kDefault;
    }

    // Inherited values (transparent black, no gradient, the default gradient).
    juce::Colour GetColour() const { return Inherited(Self(), &PaintedDrawable::mColour, juce::Colour()); }
    bool GetGradientEnabled() const { return Inherited(Self(), &PaintedDrawable::mGradientEnabled, false); }
    const Gradient& GetGradient() const
    {
        const D* holder = FindHolder(Self(), &PaintedDrawable::mGradient);
        return holder != nullptr ? *holder->mGradient : DefaultGradient();
    }
    const DrawableShape& GetInheritedShape() const
    {
        const D* holder = FindHolder(Self(), &PaintedDrawable::mShape);
        return holder != nullptr ? *holder->mShape : DefaultShape();
    }

    // Setters notify only when the value changes.
    void SetColour(juce::Colour inColour) { Assign(mColour, inColour); }
    // Back to the inherited colour.
    void ClearColour()
    {
        if (mColour.has_value())
        {
            mColour.reset();
            NotifyRepaint();
        }
    }
    void SetGradientEnabled(bool inEnabled) { Assign(mGradientEnabled, inEnabled); }
    void SetGradient(const Gradient& inGradient)
    {
        if (mGradient && !(*mGradient != inGradient))
            return;
        mGradient = inGradient;
        NotifyRepaint();
    }
    void SetShape(const DrawableShape& inShape) { Assign(mShape, inShape); }
    // The own gradient for changes in place, made first from the inherited one; no notification.
    Gradient& GetOwnGradientForWrite()
    {
        if (!mGradient)
            mGradient = GetGradient();
        return *mGradient;
    }

    const std::optional<juce::Colour>& GetOwnColour() const { return mColour; }
    const std::optional<Gradient>& GetOwnGradient() const { return mGradient; }
    const std::optional<bool>& GetOwnGradientEnabled() const { return mGradientEnabled; }

protected:
    const D* Self() const { return static_cast<const D*>(this); }

    // Sets the layer's paint for the area: the gradient when switched on, else the plain colour.
    // False (nothing set) for a plain colour that is fully transparent.
    bool ApplyPaint(juce::Graphics& g, juce::Rectangle<float> inArea) const
    {
        if (GetGradientEnabled())
        {
            GetGradient().SetFill(g, inArea, GetColour());
            return true;
        }
        const juce::Colour colour = GetColour();
        if (colour.getAlpha() == 0)
            return false;
        g.setColour(colour);
        return true;
    }

    // "color", "gradient" and the gradient attributes behind the prefix; an absent one becomes
    // unset.
    void ReadPaintFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                          const std::string& inPrefix);

    std::optional<juce::Colour> mColour;
    std::optional<Gradient> mGradient;
    std::optional<bool> mGradientEnabled;
    std::optional<DrawableShape> mShape;
};

} // namespace Corvane::JuceCorvaneLib
