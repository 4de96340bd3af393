#pragma once
// The stroke layer of a drawable (its border "border-", and lines): the outline of a rectangle,
// an ellipse or a path drawn with a thickness, solid or dashed, in a plain colour or a gradient.
// Threads: the message thread.

#include "jucecorvanelib/src/graphics/PaintedDrawable.h"

namespace Corvane::JuceCorvaneLib {

class StrokeDrawable : public PaintedDrawable<StrokeDrawable>
{
public:
    using PaintedDrawable::PaintedDrawable;

    // Section "stroke-drawable": "thickness", "color", "gradient", "dash-length" and the five
    // gradient fields; lines keep it.
    static const DeclarativeUI::AttributesMap& GetClassAttributesMap();
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override { return GetClassAttributesMap(); }

    // Strokes the own shape, else the effective area.
    void Draw(juce::Graphics& g) override;
    // Strokes the outline of the shape (a rectangle from its bottom-left corner upwards, where
    // dashes start). Nothing for a shape without width or height or without a thickness.
    void StrokeShape(juce::Graphics& g, const DrawableShape& inShape) const;
    // Whether a stroke would show nothing: no thickness, or a transparent paint.
    bool IsInvisible() const;
    void InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                     const std::string& inPrefix, bool inReadArea) override;

    // Inherited lengths times the scale, 0 when no drawable of the chain sets them.
    float GetThickness() const { return InheritedLength(this, &StrokeDrawable::mThickness).value_or(0.0f); }
    float GetDashLength() const { return InheritedLength(this, &StrokeDrawable::mDashLength).value_or(0.0f); }
    bool HasThickness() const { return FindHolder(this, &StrokeDrawable::mThickness) != nullptr; }
    // The line width used: the thickness, raised to 0.1 when positive and thinner; 0 when unset.
    float GetLineWidth() const;
    // Pixel values, stored divided by this drawable's scale.
    void SetThickness(float inPixels) { Assign(mThickness, inPixels / GetScale()); }
    void SetDashLength(float inPixels) { Assign(mDashLength, inPixels / GetScale()); }

    void SetParent(IDrawable* inParent) override { mParent = dynamic_cast<StrokeDrawable*>(inParent); }
    StrokeDrawable* GetParent() const override { return static_cast<StrokeDrawable*>(mParent); }

protected:
    // Reads the stroke's own attributes behind the prefix (the area apart).
    void ReadStrokeFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                           const std::string& inPrefix);

    std::optional<float> mThickness;    // unscaled pixels
    std::optional<float> mDashLength;   // unscaled pixels
};

} // namespace Corvane::JuceCorvaneLib
