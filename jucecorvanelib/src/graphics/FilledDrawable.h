#pragma once
// The fill layers of a drawable (its background "bg-" and foreground "fg-"): a plain colour or a
// gradient filling a rectangle, an ellipse or a path.
// Threads: the message thread.

#include "jucecorvanelib/src/graphics/PaintedDrawable.h"

namespace Corvane::JuceCorvaneLib {

class FilledDrawable : public PaintedDrawable<FilledDrawable>
{
public:
    using PaintedDrawable::PaintedDrawable;

    // Section "filled-drawable": "color", "gradient" and the five gradient fields.
    static const DeclarativeUI::AttributesMap& GetClassAttributesMap();
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override { return GetClassAttributesMap(); }

    // Fills the own shape, else the effective area.
    void Draw(juce::Graphics& g) override;
    // Fills the shape with the layer's paint; a shape without width or height, or a transparent
    // plain colour, fills nothing. The graphics state is kept.
    void FillShape(juce::Graphics& g, const DrawableShape& inShape) const;
    void InitFromXML(const XmlNode* inNode, const XmlNode* inStyleNode, const SShared& inShared,
                     const std::string& inPrefix, bool inReadArea) override;

    void SetParent(IDrawable* inParent) override { mParent = dynamic_cast<FilledDrawable*>(inParent); }
    FilledDrawable* GetParent() const override { return static_cast<FilledDrawable*>(mParent); }
};

} // namespace Corvane::JuceCorvaneLib
